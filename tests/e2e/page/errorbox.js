// The program's error box, brought about on purpose in chromium.
'use strict';

// The error box, which the shipped keys never raise, brought about on purpose (chromium only):
// exposeInstance makes the program's instance reachable as window.orvanelInstance in every page
// the engine opens from then on; spoilKey then makes every byte of the shipped key (choices 1, 2,
// 3, 4 down the paper), wherever the program holds it, 200, a choice no question has, and gives
// where it was; expectLogged awaits the line the program logs and takes it, with anything else
// the page reported meanwhile, off the page's problems, and gives them.
async function exposeInstance(engine) {
    await engine.page.evaluateOnNewDocument(() => {
        let factory = null;
        Object.defineProperty(window, 'createQtAppInstance', {
            configurable: true,
            get: () =>
                factory &&
                (options => factory(options).then(instance => (window.orvanelInstance = instance))),
            set: value => {
                factory = value;
            },
        });
    });
}

function spoilKey(engine) {
    return engine.evaluate(`(() => {
        const heap = window.orvanelInstance.HEAPU8, found = [];
        for (let i = 0; i + 92 <= heap.length; ++i) {
            let q = 0;
            while (q < 92 && heap[i + q] === q % 4 + 1)
                ++q;
            if (q === 92)
                found.push(i);
        }
        for (const at of found)
            heap.fill(200, at, at + 92);
        return found;
    })()`);
}

async function expectLogged(engine, text) {
    for (let waited = 0; !engine.problems.some(p => p.includes(text)); waited += 100) {
        if (waited > 10000)
            throw new Error(`${text} is not logged (${engine.problems.join(' | ') || 'nothing'})`);
        await new Promise(resolve => setTimeout(resolve, 100));
    }
    return engine.problems.splice(0);
}

module.exports = { exposeInstance, spoilKey, expectLogged };
