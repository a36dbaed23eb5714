// What keeping the session costs the page at each tick: the program in Debian's chromium, headless,
// ticks and unticks boxes by real mouse clicks, once with its session kept for the tab (as the page
// runs) and once without (the page's session taken away before the program starts), the two taking
// turns in fresh browsers. The figure is the main thread's busy time per tick, as the browser counts
// it (CDP Performance.getMetrics: TaskDuration, ScriptDuration), and within it the time the page
// spends writing the state into the tab's storage; beside it, the state's size.
//
// usage: NODE_PATH=build/wasm/tests/npm/node_modules \
//          node bench/page_session.js build/wasm/page build/wasm/geometry.json [ROUNDS] [TICKS]
'use strict';
const path = require('path');
const { openEngine } = require('../tests/e2e/page/engines');
const { serve } = require('../tests/e2e/page/pagehost');
const { windowsFrom, pointOn, finder } = require('../tests/e2e/page/windows');
const { checks } = require('../tests/e2e/page/checks');
const { median } = require('./statistics');

const [site, geometry, rounds = '5', ticks = '100'] = process.argv.slice(2);
const { selection: SELECTION, sheet: SHEET, frame: FRAME } = windowsFrom(geometry);

// Run first in the page: times every save of the session (what the page's script spends in the
// tab's storage), or, for the runs without, takes the session away from the program.
const timeSaves = () => {
    window.orvanelSaves = [];
    let factory = null;
    Object.defineProperty(window, 'createQtAppInstance', {
        configurable: true,
        get: () =>
            factory &&
            (options => {
                const save = options.orvanelSession.save.bind(options.orvanelSession);
                options.orvanelSession.save = text => {
                    const start = performance.now();
                    save(text);
                    window.orvanelSaves.push([performance.now() - start, text.length]);
                };
                return factory(options);
            }),
        set: value => {
            factory = value;
        },
    });
};
const noSession = () => {
    let factory = null;
    Object.defineProperty(window, 'createQtAppInstance', {
        configurable: true,
        get: () => factory && (options => factory({ ...options, orvanelSession: undefined })),
        set: value => {
            factory = value;
        },
    });
};

async function busyPerTick(address, kept) {
    const engine = await openEngine('chromium', { width: 1280, height: 1024 });
    try {
        const { poll } = checks(() => engine);
        const windows = finder(() => engine, { selection: SELECTION, sheet: SHEET, frame: FRAME }, poll);
        await engine.page.evaluateOnNewDocument(kept ? timeSaves : noSession);
        await engine.open(address);
        const main = await windows.selection('the selection window shows');
        await engine.click(...pointOn(main, SELECTION, SELECTION.year(3)));
        await engine.click(...pointOn(main, SELECTION, SELECTION.command('start')));
        const sheet = await windows.sheet('the sheet opens');
        await new Promise(resolve => setTimeout(resolve, 1000));
        const cdp = await engine.page.createCDPSession();
        await cdp.send('Performance.enable');
        const metrics = async () =>
            Object.fromEntries(
                (await cdp.send('Performance.getMetrics')).metrics.map(({ name, value }) => [name, value]),
            );
        await engine.evaluate('window.orvanelSaves && (window.orvanelSaves.length = 0)');
        const before = await metrics();
        for (let i = 0; i < Number(ticks); ++i) {
            await engine.click(...pointOn(sheet, SHEET, SHEET.box(1 + (i % 20), 1 + (i % 4))));
            // Until the page has drawn what the click changed.
            await engine.evaluate(
                'new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)))',
            );
        }
        const after = await metrics();
        const saves = await engine.evaluate('window.orvanelSaves || []');
        return {
            task: (1000 * (after.TaskDuration - before.TaskDuration)) / Number(ticks),
            script: (1000 * (after.ScriptDuration - before.ScriptDuration)) / Number(ticks),
            saves: saves.length,
            storage: saves.reduce((sum, [ms]) => sum + ms, 0) / Math.max(1, saves.length),
            bytes: saves.length ? Math.max(...saves.map(([, bytes]) => bytes)) : 0,
        };
    } finally {
        await engine.close();
    }
}

async function main() {
    const server = await serve(path.resolve(site));
    const address = `http://127.0.0.1:${server.address().port}/`;
    const runs = { kept: [], without: [] };
    try {
        for (let i = 0; i < Number(rounds); ++i) {
            for (const kept of i % 2 ? [false, true] : [true, false])
                runs[kept ? 'kept' : 'without'].push(await busyPerTick(address, kept));
        }
    } finally {
        server.close();
    }
    console.log(`main thread busy per tick (ms, median of ${rounds} fresh browsers, ${ticks} ticks each)`);
    for (const [name, list] of Object.entries(runs))
        console.log(
            `${name.padEnd(8)} task ${median(list.map(r => r.task)).toFixed(3)}` +
                `   script ${median(list.map(r => r.script)).toFixed(3)}` +
                `   (tasks: ${list.map(r => r.task.toFixed(2)).join(', ')})`,
        );
    const kept = runs.kept;
    console.log(
        `saves per tick ${(median(kept.map(r => r.saves)) / Number(ticks)).toFixed(2)}, ` +
            `each ${(1000 * median(kept.map(r => r.storage))).toFixed(1)} µs in the tab's storage, ` +
            `state up to ${Math.max(...kept.map(r => r.bytes))} bytes`,
    );
}

main().catch(error => {
    console.error(error);
    process.exit(1);
});
