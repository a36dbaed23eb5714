// What the page draws, watched from inside it: every call that puts pixels on one of its canvases
// (2D, or WebGL as a page built with an earlier Qt composed), with the device pixels it covers.
// The tests and benchmarks that count, time or wait for drawing all watch it this one way; each
// says what to do with a draw. Run first in the page (pagehost's `first`), before the page's own.
'use strict';

// Runs in the page: `onDraw(name, area)` is called before each drawing call, with the method's
// name and the device pixels it covers (0 for a WebGL draw call, which covers what the shaders
// say). Both functions go to the page as their text: they may use nothing but their arguments and
// the page's own globals.
function watchDrawing(onDraw) {
    const size = image => image.width * image.height;
    const areas = {
        putImageData: ([data, , , , , w, h]) => (w === undefined ? size(data) : w * h),
        fillRect: ([, , w, h]) => w * h,
        drawImage: what =>
            what.length > 5 ? what[7] * what[8] : what.length === 5 ? what[3] * what[4] : size(what[0]),
        texImage2D: what => (what.length >= 8 ? what[3] * what[4] : size(what[5])),
        texSubImage2D: what => (what.length >= 9 ? what[4] * what[5] : size(what[6])),
        drawArrays: () => 0,
        drawElements: () => 0,
    };
    const gl = ['texImage2D', 'texSubImage2D', 'drawArrays', 'drawElements'];
    const kinds = [
        [window.CanvasRenderingContext2D, ['putImageData', 'fillRect', 'drawImage']],
        [window.WebGLRenderingContext, gl],
        [window.WebGL2RenderingContext, gl],
    ];
    for (const [kind, names] of kinds) {
        for (const name of kind ? names : []) {
            const draw = kind.prototype[name];
            if (!draw) continue;
            kind.prototype[name] = function (...what) {
                onDraw(name, Math.abs(areas[name](what)));
                return draw.apply(this, what);
            };
        }
    }
}

// The script that runs `onDraw` for every draw of the page, for pagehost's `first`.
function drawingWatched(onDraw) {
    return `(${watchDrawing})(${onDraw});\n`;
}

module.exports = { drawingWatched };
