// How long the browser version takes to show its first window, beside a bare page built with the
// same Qt (bench/page_baseline.cpp: one framed window with one label), in each browser engine: from
// navigation to the first screenshot that shows a window's title bar. Every run is a fresh browser
// with an empty profile (nothing cached), and the program and the baseline take turns, so that both
// meet the machine in the same state. The page is served from loopback: no network time.
//
// The program is timed twice: starting afresh, and loaded again in a tab that kept a session (the
// sheet of 平成19年度 with an answer ticked in every question and scored, the answers shown), as a
// phone's browser loads a page it put away: its first window is then the sheet, restored.
//
// A screenshot costs 0.2 to 0.9 s, far too coarse for a figure: the figure is when the page first
// drew a window's pixels on its canvas (putImageData or drawImage; before a window shows, the page
// only fills the screen's background, with fillRect, which is not counted), as the page's own
// clock tells it from navigation, read once a screenshot has shown the window's title bar. The
// page is served with a few lines run first in it that note that time.
//
// Another build of the page can take its turns too (--also=NAME=FOLDER), say the page as it was
// before a change, so that the change's cost is measured in the same run.
//
// usage: cmake --build --preset wasm --target page_baseline
//        NODE_PATH=build/wasm/tests/npm/node_modules \
//          node bench/page_start.js build/wasm/page build/wasm/bench [RUNS] [ENGINE...] [--also=NAME=FOLDER]
// Firefox and WebKit need a display: run under xvfb-run.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { openEngine } = require('../tests/e2e/page/engines');
const { serve } = require('../tests/e2e/page/pagehost');
const { look } = require('../tests/e2e/page/pixels');
const { OrvanelSession } = require('../tests/e2e/page/kept');
const { median } = require('./statistics');
const { drawingWatched } = require('../tests/e2e/page/drawing');

// Run first in the page (serve()'s `first`): notes the time of the first draw of a window's pixels
// on a canvas, in 2D as Qt's page now draws, or with WebGL as a page built with an earlier Qt did
// (not the screen's background, filled before any window shows, nor a texture's upload).
const FIRST_DRAW = drawingWatched(name => {
    if (name !== 'fillRect' && !name.startsWith('tex') && window.orvanelFirstDraw === undefined)
        window.orvanelFirstDraw = performance.now();
});

// Run first in the page, for the restored runs: the session the tab kept, as this
// version of the page keeps it.
function keptSession() {
    const version = fs
        .readFileSync(path.join(site, 'sw.js'), 'utf8')
        .match(/const VERSION = '([0-9a-f]+)'/)[1];
    const ticked = Array.from({ length: 92 }, (_, q) => 4 * q + (q % 4) + 1);
    const state = JSON.stringify({
        answersShown: true,
        focus: 'Button3',
        format: 1,
        scored: 'standard',
        scroll: [0, 0],
        ticked,
        tickedWhenScored: ticked,
        window: 'sheet',
        year: 3,
    });
    return `sessionStorage.setItem('${OrvanelSession.key}', ${JSON.stringify(OrvanelSession.record(version, state))});`;
}

const args = process.argv.slice(2);
const also = args.filter(a => a.startsWith('--also='));
const [site, floorBuild, runs = '5', ...engineNames] = args.filter(a => !also.includes(a));
const others = also.map(a => a.slice('--also='.length).split('='));
const engines = engineNames.length ? engineNames : ['chromium', 'firefox', 'webkit'];

// The page with the baseline in the program's place, compressed as the program is.
function baselineSite() {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'orvanel-baseline-'));
    fs.cpSync(site, folder, { recursive: true });
    // The page loads orvanel.js, and fetches the module itself (start.js), by the program's name.
    for (const [from, to] of [
        ['page_baseline.js', 'orvanel.js'],
        ['page_baseline.wasm', 'orvanel.wasm'],
    ]) {
        const data = fs.readFileSync(path.join(floorBuild, from));
        fs.writeFileSync(path.join(folder, to), data);
        fs.writeFileSync(path.join(folder, `${to}.gz`), zlib.gzipSync(data, { level: 9 }));
        fs.writeFileSync(path.join(folder, `${to}.br`), zlib.brotliCompressSync(data));
    }
    return folder;
}

async function firstWindow(engineName, address) {
    const engine = await openEngine(engineName, { width: 1280, height: 1024 });
    try {
        const start = Date.now();
        await engine.open(address);
        while (!(await look(engine)).titleBar()) {
            if (Date.now() - start > 60000) throw new Error(`no window in ${engineName} within a minute`);
        }
        return Math.round(await engine.evaluate('window.orvanelFirstDraw'));
    } finally {
        await engine.close();
    }
}

async function main() {
    const baseline = baselineSite();
    const program = await serve(path.resolve(site), { first: FIRST_DRAW });
    const restored = await serve(path.resolve(site), { first: FIRST_DRAW + keptSession() });
    const bare = await serve(baseline, { first: FIRST_DRAW });
    const pages = [
        ['program', program],
        ['restored', restored],
        ...others.map(([name, folder]) => [name, serve(path.resolve(folder), { first: FIRST_DRAW })]),
        ['baseline', bare],
    ];
    for (const page of pages) page[1] = await page[1];
    console.log(`first window after navigation, fresh browser and empty profile each run, ${runs} runs`);
    console.log('engine     page       first run   median ms   ratio to the baseline');
    try {
        for (const engineName of engines) {
            const results = Object.fromEntries(pages.map(([name]) => [name, []]));
            for (let i = 0; i < Number(runs); ++i) {
                for (const [name, server] of i % 2 ? [...pages].reverse() : pages)
                    results[name].push(
                        await firstWindow(engineName, `http://127.0.0.1:${server.address().port}/`),
                    );
            }
            const baselineMedian = median(results.baseline);
            for (const [name] of pages) {
                const list = results[name];
                const m = median(list);
                console.log(
                    `${engineName.padEnd(10)} ${name.padEnd(10)} ${String(list[0]).padStart(9)}` +
                        `   ${String(m).padStart(9)}   ${(m / baselineMedian).toFixed(2).padStart(5)}` +
                        `   (runs: ${list.join(', ')})`,
                );
            }
        }
    } finally {
        for (const [, server] of pages) server.close();
        fs.rmSync(baseline, { recursive: true, force: true });
    }
}

main().catch(error => {
    console.error(error);
    process.exit(1);
});
