// How long the browser version takes to show its first window: from navigation to the first
// screenshot that shows the selection window's title bar, in a fresh headless chromium with an
// empty profile each run (nothing cached), and once more on a reload in the same browser (the
// module from the browser's cache). Also when the runtime was up (the loading message gone).
// Screenshots are taken back to back, so a figure is late by up to one screenshot (printed).
//
// usage: NODE_PATH=build/wasm/tests/npm/node_modules node bench/page_start.js build/wasm/page [RUNS]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch, look, serve } = require('../tests/e2e/pagehost');

const [site, runs = '5'] = process.argv.slice(2);

async function firstWindow(page, address) {
    const start = Date.now();
    await page.goto(address, { waitUntil: 'domcontentloaded' });
    let running = null, shot = 0;
    for (;;) {
        const before = Date.now();
        const screen = await look(page);
        shot = Date.now() - before;
        if (running === null && await page.$eval('#status', e => e.hidden))
            running = before - start;
        if (screen.titleBar())
            return { painted: Date.now() - start, running, shot };
    }
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
    const server = await serve(path.resolve(site));
    const address = `http://127.0.0.1:${server.address().port}/`;
    const cold = [], warm = [];
    for (let i = 0; i < Number(runs); ++i) {
        const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'orvanel-bench-'));
        const browser = await launch(profile, { width: 1280, height: 1024 });
        try {
            const page = await browser.newPage();
            cold.push(await firstWindow(page, address));
            warm.push(await firstWindow(page, address));
        } finally {
            await browser.close();
            fs.rmSync(profile, { recursive: true, force: true });
        }
    }
    server.close();
    const row = (name, list) => console.log(
        `${name.padEnd(28)} ${String(median(list.map(r => r.painted))).padStart(6)} ms` +
        `   runtime up ${String(median(list.map(r => r.running))).padStart(5)} ms` +
        `   (runs: ${list.map(r => r.painted).join(', ')}; one screenshot ${median(list.map(r => r.shot))} ms)`);
    console.log('navigation to the first painted window, headless chromium, median');
    row('first load, empty cache', cold);
    row('reload, same browser', warm);
    console.log(`first run on its own: ${cold[0].painted} ms`);
}

main().catch(error => {
    console.error(error);
    process.exit(1);
});
