// End-to-end: the page's first visit on a slow network, in each browser engine. The host paces
// every response, as a slow network would (chromium's network emulation does not slow the service
// worker's fetches), and serves the program with brotli (and, in chromium, with gzip, or as it
// is). While the program downloads, the page's bar says how far: it starts near nothing, rises
// step by step to the program's size, with a short text of megabytes beside it, and screen readers
// hear it at each quarter; then the page says the program starts, and the selection window shows.
// Where the page cannot know the total, it says what has come and no more.
//
// What the loading message showed is recorded by the page itself, at every change, by a few lines
// the host runs in it before its own scripts: no engine's driver is quick enough to see every
// step from outside, and WebKit's waits for the page to load before it answers.
//
// usage: node loading.js PAGE-FOLDER --geometry FILE [--engine NAME]
'use strict';
const fs = require('fs');
const path = require('path');
const { openEngine } = require('./engines');
const { serve } = require('./pagehost');
const { windowsFrom, finder } = require('./windows');
const { checks, options, run } = require('./checks');

const [site, ...rest] = process.argv.slice(2);
const { geometry, engine: engineName = 'chromium' } = options(rest);
const { selection: SELECTION, sheet: SHEET, frame: FRAME } = windowsFrom(geometry);
// Slow enough that the bar is seen at many steps, fast enough for a test: 6.4 Mbit/s.
const PACE = 800000;

let engine = null;
const { check, poll } = checks(() => engine);
const windows = finder(() => engine, { selection: SELECTION, sheet: SHEET, frame: FRAME }, poll);

// Run first in the page: each state of the loading message, as it changes, in orvanelLoading.
const RECORD = `
window.orvanelLoading = [];
new MutationObserver(() => {
    const [status, bar, amount, message, heard] = ['status', 'loading', 'amount', 'message', 'heard'].map(
        id => document.getElementById(id),
    );
    if (!heard) return; // not yet all parsed
    const now = {
        shown: !status.hidden,
        value: bar.hasAttribute('value') ? bar.value : null,
        max: bar.max,
        amount: amount.textContent,
        message: message.textContent,
        heard: heard.textContent,
    };
    const last = window.orvanelLoading[window.orvanelLoading.length - 1];
    if (!last || JSON.stringify(last) !== JSON.stringify(now)) window.orvanelLoading.push(now);
}).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
`;

// The page with the program's size taken from its stamp before the page's own scripts run.
const UNSTAMPED = `
document.addEventListener('readystatechange', () => delete document.documentElement.dataset.programBytes, {
    once: true,
});
`;

// Visits the page from a host that sends the program in `encodings` at `pace`, until the
// selection window shows, and gives `judge` what the loading message showed, as it changed.
async function visit(what, { encodings, pace, first = '' }, judge) {
    const server = await serve(path.resolve(site), { encodings, pace, first: RECORD + first });
    engine = await openEngine(engineName, { width: 1280, height: 1024 });
    try {
        await engine.open(`http://127.0.0.1:${server.address().port}/`);
        await windows.selection(`${what}: the selection window shows`);
        check(engine.problems.length === 0, `${what}: the console shows no error`);
        judge(await engine.evaluate('window.orvanelLoading'));
    } finally {
        await engine.close();
        engine = null;
        server.close();
    }
}

async function firstVisit(encodings, what) {
    const total = fs.statSync(path.join(site, 'orvanel.wasm')).size;
    await visit(what, { encodings, pace: PACE }, seen => judgeCounted(what, total, seen));
}

function judgeCounted(what, total, seen) {
    const counted = seen.filter(s => s.shown && s.value !== null);
    check(counted.length >= 5, `${what}: the bar says how far at ${counted.length} moments`);
    check(counted[0].value <= 0.15 * total, `${what}: it starts near nothing (${counted[0].value} bytes)`);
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
}

// A page that cannot know the program's size says what has come, with no total and no bar that
// claims one.
async function totalUnknown() {
    await visit('not knowing the total', { pace: PACE * 4, first: UNSTAMPED }, states => {
        const seen = states.filter(s => s.shown && /MB$/.test(s.amount));
        check(
            seen.length > 0 && seen.every(s => s.value === null && /^\d+\.\d MB$/.test(s.amount)),
            `not knowing the total, the page says only what has come (${seen.at(-1)?.amount})`,
        );
    });
}

async function main() {
    await firstVisit(['br'], 'brotli');
    // What the host sends, and what the page knows of the total, change nothing an engine does
    // differently (each counts the program as its fetch unpacks it): chromium takes those tests.
    if (engineName !== 'chromium') return;
    await firstVisit(['gzip'], 'gzip');
    await firstVisit([], 'no compression');
    await totalUnknown();
}

run(main, () => engine);
