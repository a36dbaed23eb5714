// How long a tap on the browser version takes to show, as a candidate meets it: on the sheet of
// 平成19年度, taps on choice boxes and on each of the sheet's commands (通常採点, 全採点, 正解表示,
// 正解消去), on a phone (390x844 at three device pixels to one, by touch) and on a desktop (1280x900,
// by mouse), with the CPU as it is and four times slower (Lighthouse's mobile setting); and a
// one-finger drag of the sheet on the phone, 20 moves over one second.
//
// Each tap is timed two ways:
//   to the frame   from the release's timestamp (the finger or the button lifted, where a tap does
//                  what it does; the time it was down is not the page's) to the end of the first
//                  frame the page draws once every event of the tap has been handled (a message
//                  posted from the frame's first draw runs once the frame's work is done): any
//                  engine, the same way.
//   event timing   the longest Event Timing entry of the tap (Interaction to Next Paint, as
//                  chromium reports it: from the input to the frame presented after it), and the
//                  time its handlers took; where the engine has the API. Entries under 16 ms are
//                  not reported by the API: such a tap counts as 16.
// The handlers' time is what the page's listeners took for the tap's events, Qt's included; what
// Qt then does from timers, and the frame, is the rest.
//
// The drag's figure is the time from the finger put down until the last move has been delivered
// to the page (the browser acknowledges each input once the page has handled it), and the frame
// after it drawn.
//
// Chromium is timed on both devices at both CPU rates; Firefox and WebKit, which cannot slow
// their CPU or emulate a phone's screen, on the desktop by mouse (under xvfb-run). Another build
// of the page can take its turns too (--also=NAME=FOLDER), say the page before a change.
//
// usage (as docs/benchmarks.md runs it: a session bus, and an X server that stays up between
// clients, as a desktop's does):
//   NODE_PATH=build/wasm/tests/npm/node_modules dbus-run-session -- \
//     xvfb-run -a -s "-screen 0 1400x1100x24 -noreset" \
//     node bench/page_taps.js build/wasm/page --geometry build/wasm/geometry.json \
//     [--rounds N] [--engines chromium,firefox,webkit] [--also=NAME=FOLDER]
'use strict';
const path = require('path');
const { openEngine, WATCH, fingerDrag } = require('../tests/e2e/page/engines');
const { serve } = require('../tests/e2e/page/pagehost');
const { windowsFrom, pointOn, finder } = require('../tests/e2e/page/windows');
const { scrolledBy } = require('../tests/e2e/page/kept');
const { checks, options } = require('../tests/e2e/page/checks');
const { medianAndWorst } = require('./statistics');
const { drawingWatched } = require('../tests/e2e/page/drawing');

const args = process.argv.slice(2);
const also = args.filter(a => a.startsWith('--also='));
const [site, ...rest] = args.filter(a => !also.includes(a));
const { geometry, rounds = '5', engines: engineList = 'chromium,firefox,webkit' } = options(rest);
const WINDOWS = windowsFrom(geometry);
const { selection: SELECTION, sheet: SHEET } = WINDOWS;

const PHONE = {
    name: 'phone',
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
};
const DESKTOP = { name: 'desktop', viewport: { width: 1280, height: 900 } };

// Run first in the page: every input event's timestamp and when its handlers were done (a
// listener on the window in capture, before the page's own, and in bubbling, after them), the
// end of each frame the page draws, and chromium's Event Timing entries.
const TIMING = `
(() => {
  const taps = (window.orvanelTaps = { inputs: [], frames: [], timed: [] });
  const kinds = ['pointerdown', 'pointerup', 'touchstart', 'touchend', 'touchmove', 'mousedown',
                 'mouseup', 'click'];
  const opened = new Map();
  for (const kind of kinds) {
    addEventListener(kind, e => opened.set(e, performance.now()), { capture: true, passive: true });
    addEventListener(kind, e => taps.inputs.push({ kind, at: e.timeStamp,
      handlers: performance.now() - (opened.get(e) ?? performance.now()), done: performance.now() }),
      { passive: true });
  }
  let pending = false;
  const drawn = () => {
    if (pending) return;
    pending = true;
    const channel = new MessageChannel();
    channel.port1.onmessage = () => { pending = false; taps.frames.push(performance.now()); };
    channel.port2.postMessage(0);
  };
  taps.drawn = drawn;
  taps.eventTiming = !!window.PerformanceObserver &&
    (PerformanceObserver.supportedEntryTypes || []).includes('event');
  if (taps.eventTiming)
    new PerformanceObserver(list => {
      for (const e of list.getEntries())
        taps.timed.push({ at: e.startTime, duration: e.duration,
                          handlers: e.processingEnd - e.processingStart });
    }).observe({ type: 'event', durationThreshold: 16, buffered: true });
})();
`;

// Each draw on the page's canvases marks its frame (a texture upload is followed by the draw
// that uses it).
const DRAWS = drawingWatched(name => {
    if (!name.startsWith('tex')) window.orvanelTaps.drawn();
});

const pause = ms => new Promise(resolve => setTimeout(resolve, ms));

class Session {
    constructor(engine, device) {
        this.engine = engine;
        this.device = device;
        const { poll } = checks(() => engine);
        this.windows = finder(
            () => engine,
            WINDOWS,
            (condition, what, seconds) => poll(condition, what, seconds),
        );
        this.touch = device === PHONE;
    }

    // The page's own records, and the page's clock now.
    async records() {
        return this.engine
            .evaluate('JSON.stringify({ ...window.orvanelTaps, now: performance.now() })')
            .then(JSON.parse);
    }

    async press([x, y]) {
        if (this.touch) await this.engine.page.touchscreen.tap(x, y);
        else await this.engine.click(x, y);
    }

    // Until the page has drawn nothing for a while: animations (a pan brought by a command) done.
    async settle() {
        let frames = -1;
        for (let i = 0; i < 40; ++i) {
            await pause(150);
            const now = (await this.records()).frames.length;
            if (now === frames) break;
            frames = now;
        }
        await pause(350); // and not taken for the second tap of a double tap
    }

    // One tap at `point`: its times, from the page's records.
    async tap(point) {
        const before = await this.records();
        const since = before.now;
        await this.press(point);
        await this.settle();
        const after = await this.records();
        const inputs = after.inputs.filter(e => e.at >= since).sort((a, b) => a.at - b.at);
        if (!inputs.length) throw new Error(`a tap at ${point} reached no listener`);
        const released = inputs.filter(e => ['pointerup', 'touchend', 'mouseup'].includes(e.kind));
        const start = (released.length ? released : inputs)[0].at;
        const frame = after.frames.find(f => f > Math.max(...inputs.map(e => e.done)));
        const timed = after.timed.filter(e => e.at >= since);
        this.eventTiming = after.eventTiming;
        return {
            toFrame: frame === undefined ? null : frame - start,
            handlers: inputs.reduce((sum, e) => sum + e.handlers, 0),
            eventTiming: timed.length ? Math.max(16, ...timed.map(e => e.duration)) : 16,
            timedHandlers: timed.reduce((sum, e) => Math.max(sum, e.handlers), 0),
        };
    }

    async open(address) {
        await this.engine.open(address);
        const main = await this.windows.selection('the selection window shows', 60);
        await this.press(pointOn(main, SELECTION, SELECTION.year(3)));
        await pause(300);
        await this.press(pointOn(main, SELECTION, SELECTION.command('start')));
        this.sheet = await this.windows.sheet('the sheet of 平成19年度 shows', 30);
        await this.settle();
    }

    // The part of the page the sheet's content shows in, less its scroll bars.
    async view() {
        const height = await this.engine.evaluate('innerHeight');
        return {
            x: this.sheet.x,
            y: this.sheet.y,
            width: this.sheet.width - SHEET.scrollBar,
            height: height - this.sheet.y - WINDOWS.frame.border - SHEET.scrollBar,
        };
    }

    // Where component `name` is on the page: panned into view first where it is not (by a drag
    // that is not timed), as a candidate on a phone reaches 正解表示 or a box past the screen's edge.
    async point(name) {
        const view = await this.view();
        const inside = ([x, y]) =>
            x >= view.x + 4 && x < view.x + view.width - 4 && y >= view.y + 4 && y < view.y + view.height - 4;
        for (let tries = 0; tries < 8; ++tries) {
            const offset = await scrolledBy(this.engine);
            const at = pointOn(this.sheet, SHEET, name, offset);
            if (inside(at)) return at;
            const middle = [view.x + view.width / 2, view.y + view.height / 2];
            const by = [0, 1].map(i => Math.max(-150, Math.min(150, middle[i] - at[i])));
            await this.pan(
                middle.map((m, i) => m - by[i] / 2),
                middle.map((m, i) => m + by[i] / 2),
            );
        }
        throw new Error(`${name} cannot be brought into view`);
    }

    // A finger put down at `from`, moved to `to` in steps, at rest, and lifted.
    async pan(from, to) {
        const cdp = await this.engine.page.createCDPSession();
        const send = (type, points) =>
            cdp.send('Input.dispatchTouchEvent', {
                type,
                touchPoints: points.map(([x, y]) => ({ x, y, id: 2 })),
            });
        await fingerDrag(send, from, to);
        await cdp.detach();
        await this.settle();
    }

    // A one-finger drag of the sheet: 20 moves over a second, and the time until the last was
    // delivered and its frame drawn.
    async drag(direction) {
        const cdp = await this.engine.page.createCDPSession();
        const view = await this.view();
        const [x, y] = [view.x + view.width / 2, view.y + view.height / 2];
        const at = ([dx, dy]) => [{ x: x + direction * dx, y: y + direction * dy, id: 1 }];
        const start = await this.records();
        const t0 = Date.now();
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at([0, 0]) });
        for (let i = 1; i <= 20; ++i) {
            const wait = t0 + 50 * i - Date.now();
            if (wait > 0) await pause(wait);
            await cdp.send('Input.dispatchTouchEvent', {
                type: 'touchMove',
                touchPoints: at([-4 * i, -6 * i]),
            });
        }
        const delivered = Date.now() - t0;
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        await this.settle();
        const after = await this.records();
        const lastMove = after.inputs.filter(e => e.kind === 'touchmove' && e.at >= start.now).pop();
        const frame = lastMove && after.frames.find(f => f > lastMove.done);
        const firstInput = after.inputs.find(e => e.at >= start.now);
        await cdp.detach();
        return { delivered, toFrame: frame && firstInput ? frame - firstInput.at : null };
    }
}

// One engine on one device at one CPU rate: every kind of tap, `rounds` times.
async function measure(engineName, device, rate, address) {
    const engine = await openEngine(engineName, device.viewport);
    try {
        if (rate > 1) {
            const cdp = await engine.page.createCDPSession();
            await cdp.send('Emulation.setCPUThrottlingRate', { rate });
        }
        const session = new Session(engine, device);
        await session.open(address);
        const kinds = {
            box: [],
            通常採点: [],
            全採点: [],
            正解表示: [],
            正解消去: [],
        };
        const boxes = [
            [1, 1],
            [2, 3],
            [3, 2],
            [4, 4],
            [5, 1],
            [6, 2],
        ];
        for (let round = 0; round < Number(rounds); ++round) {
            // The boxes where the sheet opened (正解表示 of the round before brings them back).
            for (const [q, c] of boxes)
                kinds.box.push(await session.tap(await session.point(SHEET.box(q, c))));
            for (const [kind, command] of [
                ['通常採点', 'standardScoring'],
                ['全採点', 'allScoring'],
                ['正解表示', 'answers'],
                ['正解消去', 'answers'],
            ])
                kinds[kind].push(await session.tap(await session.point(SHEET.command(command))));
        }
        const drags = [];
        if (device === PHONE && engineName === 'chromium')
            for (let i = 0; i < 3; ++i) drags.push(await session.drag(i % 2 ? -1 : 1));
        return { kinds, drags, eventTiming: session.eventTiming };
    } finally {
        await engine.close();
    }
}

const round = v => (v === null || v === undefined ? '-' : String(Math.round(v)));

function report(label, { kinds, drags, eventTiming }) {
    for (const [kind, taps] of Object.entries(kinds)) {
        const frame = medianAndWorst(taps.map(t => t.toFrame ?? Infinity));
        const handlers = medianAndWorst(taps.map(t => t.handlers));
        const timed = medianAndWorst(taps.map(t => t.eventTiming));
        const timedHandlers = medianAndWorst(taps.map(t => t.timedHandlers));
        console.log(
            `${label} ${kind.padEnd(6, '　')}` +
                `${round(frame.median).padStart(7)} ${round(frame.worst).padStart(6)}` +
                `${round(handlers.median).padStart(7)} ${round(handlers.worst).padStart(5)}` +
                (eventTiming
                    ? `${round(timed.median).padStart(8)} ${round(timed.worst).padStart(6)}` +
                      `${round(timedHandlers.median).padStart(7)} ${round(timedHandlers.worst).padStart(5)}`
                    : '       -      -      -     -') +
                `   (${taps.length} taps)`,
        );
    }
    for (const drag of drags)
        console.log(
            `${label} drag: 20 moves over 1 s delivered in ${drag.delivered} ms, ` +
                `its last frame drawn ${round(drag.toFrame)} ms after the finger went down`,
        );
}

async function main() {
    const pages = [['program', site], ...also.map(a => a.slice('--also='.length).split('='))];
    const servers = [];
    for (const [name, folder] of pages) {
        servers.push([name, await serve(path.resolve(folder), { first: TIMING + DRAWS + WATCH })]);
    }
    const engines = engineList.split(',');
    console.log(`taps on the sheet of 平成19年度, ${rounds} rounds of 6 boxes and the 4 commands`);
    console.log(
        'page      engine   device  CPU kind      to the frame    handlers   event timing   handlers',
    );
    console.log(
        '                                          median worst  median worst  median worst  median worst (ms)',
    );
    try {
        for (const engineName of engines) {
            const configurations =
                engineName === 'chromium'
                    ? [
                          [PHONE, 1],
                          [PHONE, 4],
                          [DESKTOP, 1],
                          [DESKTOP, 4],
                      ]
                    : [[DESKTOP, 1]];
            for (const [device, rate] of configurations) {
                // Each page in turn, in the same state of the machine.
                for (const [name, server] of servers) {
                    const address = `http://127.0.0.1:${server.address().port}/`;
                    const result = await measure(engineName, device, rate, address);
                    const label = `${name.padEnd(9)} ${engineName.padEnd(8)} ${device.name.padEnd(7)} ${rate}x`;
                    report(label, result);
                }
            }
        }
    } finally {
        for (const [, server] of servers) server.close();
    }
}

main().catch(error => {
    console.error(error);
    process.exit(1);
});
