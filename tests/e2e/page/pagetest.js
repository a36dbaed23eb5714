// What every test of the page shares, in one place: the engines it runs in and the host that
// serves it (engines.js, pagehost.js), where the program's components are (the file the build
// writes with render_windows --geometry, as geometry.py reads it for the desktop's drivers),
// finding the program's windows on the page, reading what the page shows, checks that report
// themselves and fail at once on any problem the page reported, and how a test ends.
'use strict';
const fs = require('fs');
const { PNG } = require('pngjs');
const { WATCH, openEngine } = require('./engines');
const { Screen, serve, served } = require('./pagehost');

// One window of the program, as its components' places describe it: client coordinates, the
// sheet's in its content as it opens, not scrolled.
class Window {
    constructor(described) {
        this.title = described.title;
        this.client = described.client;
        this.components = described.components;
        this.content = described.content || described.client;
        this.scrollBar = described.scrollBar || 0;
    }

    rect(name) {
        return this.components[name].rect;
    }

    // Where a click or a tap on a component lands: a check box or radio button on its indicator,
    // anything else in its middle.
    point(name) {
        const [x, y, w, h] = this.components[name].indicator || this.components[name].rect;
        return [x + Math.floor(w / 2), y + Math.floor(h / 2)];
    }

    // The inside of a check box's indicator, dark where it is ticked.
    tick(name) {
        const [x, y, w, h] = this.components[name].indicator;
        return [x + 2, y + 2, w - 4, h - 4];
    }

    // A check box's caption, red where it is a correct answer being shown.
    caption(name) {
        return this.components[name].caption;
    }
}

// The selection window and the sheet, from the file the build wrote.
function windowsFrom(file) {
    const described = JSON.parse(fs.readFileSync(file, 'utf8'));
    return { selection: new Window(described.selection), sheet: new Window(described.sheet) };
}

const box = (q, c) => `CheckBox${4 * (q - 1) + c}`;
const year = index => `RadioGroup1.${index}`;

const dark = p => p[0] + p[1] + p[2] < 200;
const red = p => p[0] > 200 && p[1] < 80 && p[2] < 80;
const ink = p => p[0] + p[1] + p[2] < 300;

// What the page shows, read in the page's CSS pixels however dense the device's are.
class CssScreen extends Screen {
    constructor(png, perCssPixel) {
        super(png);
        this.f = perCssPixel;
        this.dense = new Screen(png);
    }

    pixel(x, y) {
        return this.dense.pixel(
            Math.min(this.png.width - 1, Math.round(x * this.f)),
            Math.min(this.png.height - 1, Math.round(y * this.f)),
        );
    }

    titleBar() {
        return this.css(this.dense.titleBar());
    }

    titleBarRun(fits) {
        return this.css(this.dense.titleBarRun(width => fits(width / this.f)));
    }

    css(box) {
        if (!box) return null;
        const out = {};
        for (const [key, value] of Object.entries(box)) out[key] = Math.round(value / this.f);
        return out;
    }
}

// A screenshot of the page once it has settled: two a moment apart that agree.
async function settledShot(engine) {
    let last = await engine.shot();
    for (let i = 0; i < 20; ++i) {
        await new Promise(resolve => setTimeout(resolve, 250));
        const now = await engine.shot();
        if (now.equals(last)) return now;
        last = now;
    }
    return last;
}

async function look(engine) {
    const png = PNG.sync.read(await engine.shot());
    return new CssScreen(png, png.width / (await engine.evaluate('innerWidth')));
}

// The session the page keeps for its tab, its record read as the page reads it (page/session.js):
// the record as the program last saved it (keptRecord; of a page of the engine's, or any other
// puppeteer page: { version, state }), or its state, parsed (keptState); null where none is kept.
const OrvanelSession = require('../../../page/session.js');
async function keptRecord(page) {
    const kept = await page.evaluate(`sessionStorage.getItem('${OrvanelSession.key}')`);
    return kept === null ? null : OrvanelSession.parse(kept);
}
async function keptState(page) {
    const record = await keptRecord(page);
    return record === null ? null : JSON.parse(record.state);
}

// How far the sheet's content is panned, as the program keeps it, once it has come to rest.
async function scrolledBy(engine) {
    let last = null;
    for (;;) {
        const now = JSON.stringify((await keptState(engine))?.scroll ?? [0, 0]);
        if (now === last) return JSON.parse(now);
        last = now;
        await new Promise(resolve => setTimeout(resolve, 100));
    }
}

// Qt's page frames a window with a 4-pixel border, an 18-pixel title bar and 4 pixels more above
// the client area; the close box is the last square of the title bar.
const FRAME = { border: 4, titleBar: 18 };
function clientBelow(bar) {
    return {
        x: bar.x,
        y: bar.y + FRAME.titleBar + FRAME.border,
        width: bar.width,
        closeBox: [bar.x + bar.width - FRAME.titleBar / 2, bar.y + FRAME.titleBar / 2],
    };
}

// Whether a window's frame lies wholly on a screen of `width` by `height`, its client area
// `clientHeight` high.
function wholeOnScreen(window, clientHeight, width, height) {
    return (
        window.x - FRAME.border >= 0 &&
        window.y - FRAME.titleBar - 2 * FRAME.border >= 0 &&
        window.x + window.width + FRAME.border <= width &&
        window.y + clientHeight + FRAME.border <= height
    );
}

// A rect of a window's client area (or of its content scrolled by `offset`) on the page.
function shift(window, [x, y, w, h], offset = [0, 0]) {
    return [window.x + x - offset[0], window.y + y - offset[1], w, h];
}

// Where on the page a click or tap on a component of the program's window `window` lands, the
// window shown there as `at` (its content scrolled by `offset`).
function pointOn(at, window, name, offset = [0, 0]) {
    const [x, y] = window.point(name);
    return [at.x + x - offset[0], at.y + y - offset[1]];
}

// The pixels of a rect, as one value to compare.
function region(screen, window, rect, offset) {
    const [x, y, w, h] = shift(window, rect, offset);
    const values = [];
    for (let j = y; j < y + h; ++j) for (let i = x; i < x + w; ++i) values.push(screen.pixel(i, j).join(','));
    return values.join(';');
}

// The checks of a test of the page `engine()` runs in: each reports itself ("ok - ...") and
// fails at once, with what the page reported, on any problem the page's console showed.
//   check(condition, what)   passes where condition holds
//   poll(condition, what)    awaits condition() until it gives something, and gives that; fails
//                            as soon as the program's windows show and stay as they are for
//                            QUIET seconds without it (the program has done what it will do),
//                            or after `seconds` at the most. A wait for what does not show on the
//                            screen (a worker, a stored session) says { settles: false }.
//   ok(what)                 says a step passed that the test saw by other means
const QUIET = 4;
function checks(engine) {
    const fail = what => {
        throw new Error(what);
    };
    const ok = what => console.log('ok -', what);
    const noProblem = () => {
        const problems = engine().problems;
        if (problems.length) fail(`the page reported a problem: ${problems.join(' | ')}`);
    };
    const check = (condition, what) => {
        noProblem();
        if (!condition) fail(what);
        ok(what);
    };
    const poll = async (condition, what, seconds = 20, { settles = true } = {}) => {
        const deadline = Date.now() + seconds * 1000;
        let shown = null;
        let since = Date.now();
        for (;;) {
            noProblem();
            const shots = engine().shots;
            const result = await condition();
            if (result) {
                ok(what);
                return result;
            }
            if (Date.now() > deadline) fail(`${what} (not within ${seconds} s)`);
            if (settles) {
                // What the condition looked at, or a look of its own where it looked at nothing.
                const now = engine().shots > shots ? engine().lastShot : await engine().shot();
                if (!shown || !now.equals(shown)) {
                    shown = now;
                    since = Date.now();
                } else if (Date.now() - since > QUIET * 1000 && (await look(engine())).titleBar()) {
                    fail(`${what} (the page has shown the same for ${QUIET} s without it)`);
                }
            }
            await new Promise(resolve => setTimeout(resolve, 100));
        }
    };
    return { check, ok, poll, fail };
}

// A test's windows, found on the page by their title bars, which Qt's page draws in the active
// window's blue: the selection window by its width, the sheet as any wider one.
function finder(engine, windows, poll) {
    const isSelection = width => Math.abs(width - windows.selection.client[0]) <= 1;
    const isSheet = width => width > windows.selection.client[0] + 2;
    // The active window's client area once it shows, framed, and `isIt` takes its width.
    const active = (isIt, what, seconds) =>
        poll(
            async () => {
                const bar = (await look(engine())).titleBar();
                return bar && Math.abs(bar.height - FRAME.titleBar) <= 1 && isIt(bar.width)
                    ? clientBelow(bar)
                    : null;
            },
            what,
            seconds,
        );
    return {
        isSelection,
        isSheet,
        selection: (what, seconds) => active(isSelection, what, seconds),
        sheet: (what, seconds) => active(isSheet, what, seconds),
    };
}

// The options after a test's fixed arguments: --name value.
function options(args) {
    const named = {};
    for (let i = 0; i + 1 < args.length; i += 2) named[args[i].replace(/^--/, '')] = args[i + 1];
    return named;
}

// Runs a test's main; on a failure says what failed and the page's last lines, and exits 1.
function run(main, engine) {
    main().catch(error => {
        console.error('FAIL -', error.message);
        const lines = engine()?.console;
        if (lines) console.error(`the page's console, last lines:\n  ${lines.slice(-30).join('\n  ')}`);
        process.exit(1);
    });
}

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

module.exports = {
    WATCH,
    openEngine,
    Screen,
    serve,
    served,
    windowsFrom,
    box,
    year,
    dark,
    red,
    ink,
    look,
    settledShot,
    OrvanelSession,
    keptRecord,
    keptState,
    scrolledBy,
    CssScreen,
    FRAME,
    clientBelow,
    wholeOnScreen,
    shift,
    pointOn,
    region,
    checks,
    finder,
    options,
    run,
    exposeInstance,
    spoilKey,
    expectLogged,
};
