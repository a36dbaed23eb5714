// The program's windows are drawn for a desktop, and the selection window is some 450 pixels wide
// with its frame (the page is told how wide as it is put together). On a screen narrower than that
// and a margin of 5 pixels each side (a phone held upright) the page is laid out that wide and
// the browser shrinks it to fit, so that both windows show whole; elsewhere it is the device's
// width. Again when the device is turned.
'use strict';
(() => {
    const viewport = document.querySelector('meta[name=viewport]');
    const narrowest = Number(viewport.dataset.selectionWidth) + 2 * 5;
    const fit = () => {
        const upright = matchMedia('(orientation: portrait)').matches;
        const sides = [screen.width, screen.height].sort((a, b) => a - b);
        const width = upright ? sides[0] : sides[1];
        const content = width < narrowest ? `width=${narrowest}` : 'width=device-width, initial-scale=1';
        if (viewport.content !== content) viewport.content = content;
    };
    fit();
    addEventListener('resize', fit);
})();
