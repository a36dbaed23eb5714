// End-to-end: the page's first visit on a slow network, in Debian's chromium. The host paces every
// response, as a slow network would (the browser's own network emulation does not slow the
// service worker's fetches), and serves the program with brotli, with gzip, or as it is. While the
// program downloads, the page's bar says how far: it starts near nothing, rises step by step to
// the program's size, with a short text of megabytes beside it, and screen readers hear it at each
// quarter; then the page says the program starts, and the selection window shows. Where the page
// cannot know the total, it says what has come and no more.
//
// usage: node loading.js PAGE-FOLDER --geometry FILE
'use strict';
const fs = require('fs');
const path = require('path');
const { openEngine, serve, windowsFrom, checks, finder, options, run } = require('./pagetest');

const [site, ...rest] = process.argv.slice(2);
const { selection: SELECTION, sheet: SHEET } = windowsFrom(options(rest).geometry);
// Slow enough that the bar is seen at many steps, fast enough for a test: 6.4 Mbit/s.
const PACE = 800000;

let engine = null;
const { check, poll } = checks(() => engine);
const windows = finder(() => engine, { selection: SELECTION, sheet: SHEET }, poll);

// What the loading message shows, every tenth of a second, until the program's window is up.
async function watchLoading() {
    const seen = [];
    for (;;) {
        const now = await engine.evaluate(`(() => {
            const bar = document.getElementById('loading');
            return {
                shown: !document.getElementById('status').hidden,
                value: bar.hasAttribute('value') ? bar.value : null,
                max: bar.max,
                amount: document.getElementById('amount').textContent,
                message: document.getElementById('message').textContent,
                heard: document.getElementById('heard').textContent,
            };
        })()`);
        seen.push(now);
        if (!now.shown) return seen;
        if (seen.length > 1200) throw new Error('the page still loads after two minutes');
        await new Promise(resolve => setTimeout(resolve, 100));
    }
}

async function firstVisit(encodings, what) {
    const server = await serve(path.resolve(site), { encodings, pace: PACE });
    const address = `http://127.0.0.1:${server.address().port}/`;
    engine = await openEngine('chromium', { width: 1280, height: 1024 });
    try {
        const total = fs.statSync(path.join(site, 'orvanel.wasm')).size;
        const navigated = engine.page.goto(address, { waitUntil: 'domcontentloaded' });
        await navigated;
        const seen = await watchLoading();
        const counted = seen.filter(s => s.value !== null);
        check(counted.length >= 5, `${what}: the bar says how far at ${counted.length} moments`);
        check(
            counted[0].value <= 0.15 * total,
            `${what}: it starts near nothing (${counted[0].value} bytes)`,
        );
        check(
            counted.every((s, i) => i === 0 || s.value >= counted[i - 1].value) &&
                counted.every(s => s.max === total),
            `${what}: it only rises, towards the program's size, ${total} bytes`,
        );
        const steps = new Set(counted.map(s => s.value)).size;
        check(steps >= 5, `${what}: step by step (${steps} different places)`);
        check(
            counted.some(s => s.value === total),
            `${what}: it reaches the whole program`,
        );
        const mb = bytes => (bytes / 1e6).toFixed(1);
        check(
            counted.every(s => s.amount === `${mb(s.value)} / ${mb(total)} MB`),
            `${what}: beside it, how much of how much (${counted.at(-1).amount})`,
        );
        const heard = [...new Set(seen.map(s => s.heard).filter(Boolean))];
        check(
            JSON.stringify(heard) === JSON.stringify(['読み込み 25%', '読み込み 50%', '読み込み 75%']),
            `${what}: a screen reader hears it at each quarter: ${heard.join(', ')}`,
        );
        check(
            seen.some(s => s.message === 'Orvanel 過去問題採点を起動しています…'),
            `${what}: once it has come, the page says the program starts`,
        );
        await windows.selection(`${what}: then the selection window shows`);
        const encoding = await engine.evaluate(
            "performance.getEntriesByName(new URL(document.querySelector('link[rel=preload]').href).href)[0].encodedBodySize",
        );
        console.log(`   ${what}: ${encoding} bytes of the program on the wire, in ${seen.length / 10} s`);
        check(engine.problems.length === 0, `${what}: the console shows no error`);
    } finally {
        await engine.close();
        engine = null;
        server.close();
    }
}

// A page that cannot know the program's size (here its stamp is taken away before the page's
// scripts run) says what has come, with no total and no bar that claims one.
async function totalUnknown() {
    const server = await serve(path.resolve(site), { pace: PACE * 4 });
    const address = `http://127.0.0.1:${server.address().port}/`;
    engine = await openEngine('chromium', { width: 1280, height: 1024 });
    try {
        await engine.page.evaluateOnNewDocument(() => {
            document.addEventListener(
                'readystatechange',
                () => delete document.documentElement.dataset.programBytes,
                { once: true },
            );
        });
        await engine.page.goto(address, { waitUntil: 'domcontentloaded' });
        const seen = (await watchLoading()).filter(s => /MB$/.test(s.amount));
        check(
            seen.length > 0 && seen.every(s => s.value === null && /^\d+\.\d MB$/.test(s.amount)),
            `not knowing the total, the page says only what has come (${seen.at(-1)?.amount})`,
        );
        await windows.selection('and the selection window shows');
        check(engine.problems.length === 0, 'the console shows no error');
    } finally {
        await engine.close();
        engine = null;
        server.close();
    }
}

async function main() {
    await firstVisit(['br'], 'brotli');
    await firstVisit(['gzip'], 'gzip');
    await firstVisit([], 'no compression');
    await totalUnknown();
}

run(main, () => engine);
