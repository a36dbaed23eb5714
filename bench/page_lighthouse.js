// Lighthouse's mobile audit of the page's first visit, as a phone on a slow network meets it: a
// mid-range phone (CPU slowed 4×) on slow 4G (1.6 Mbit/s, 150 ms round trips), simulated, the page
// served from loopback with its precompressed copies, in Debian's chromium, each run a fresh
// profile. Prints the scores and timings of every run and their medians, and what was downloaded.
//
// usage: node bench/page_lighthouse.js PAGE-FOLDER [RUNS]
//   with NODE_PATH at bench/lighthouse/node_modules (`npm ci` there) and tests' packages:
//   NODE_PATH=bench/lighthouse/node_modules:build/wasm/tests/npm/node_modules
'use strict';
const path = require('path');
const { pathToFileURL } = require('url');
const { serve } = require('../tests/e2e/page/pagehost');
const { median } = require('./statistics');

const [site, runs = '3'] = process.argv.slice(2);

async function audit(lighthouse, chromeLauncher, url) {
    const chrome = await chromeLauncher.launch({
        chromePath: '/usr/bin/chromium',
        chromeFlags: [
            '--headless=new',
            '--no-sandbox',
            '--disable-gpu',
            '--enable-unsafe-swiftshader',
            '--no-first-run',
            '--disable-background-networking',
            '--disable-component-update',
            '--disable-sync',
        ],
    });
    try {
        const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error' });
        const { categories, audits, runtimeError } = result.lhr;
        // A run Lighthouse could not score counts for nothing: said, and left out.
        if (categories.performance.score === null)
            return { error: runtimeError?.message || 'no performance score' };
        const bytes = audits['total-byte-weight'].details.items.map(item => [
            path.basename(new URL(item.url).pathname) || 'index.html',
            item.totalBytes,
        ]);
        return {
            performance: categories.performance.score,
            fcp: audits['first-contentful-paint'].numericValue,
            lcp: audits['largest-contentful-paint'].numericValue,
            si: audits['speed-index'].numericValue,
            tbt: audits['total-blocking-time'].numericValue,
            tti: audits.interactive.numericValue,
            bytes: audits['total-byte-weight'].numericValue,
            files: bytes,
            longTasks: (audits['long-tasks'].details?.items || []).map(t => [
                path.basename(new URL(t.url, 'http://x/').pathname) || t.url,
                Math.round(t.startTime),
                Math.round(t.duration),
            ]),
            work: (audits['mainthread-work-breakdown'].details?.items || []).map(i => [
                i.group,
                Math.round(i.duration),
            ]),
        };
    } finally {
        await chrome.kill();
    }
}

async function main() {
    // ES modules, found where NODE_PATH says (which import() itself does not read).
    const load = name => import(pathToFileURL(require.resolve(name)).href);
    const { default: lighthouse } = await load('lighthouse/core/index.js');
    const chromeLauncher = await load('chrome-launcher');
    const server = await serve(path.resolve(site));
    const url = `http://127.0.0.1:${server.address().port}/`;
    const results = [];
    try {
        for (let run = 1; run <= Number(runs); ++run) {
            const r = await audit(lighthouse, chromeLauncher, url);
            if (r.error) {
                console.log(`run ${run}: not scored (${r.error}), left out`);
                continue;
            }
            results.push(r);
            console.log(
                `run ${run}: performance ${r.performance.toFixed(2)}, FCP ${r.fcp.toFixed(0)} ms, ` +
                    `LCP ${r.lcp.toFixed(0)} ms, SI ${r.si.toFixed(0)} ms, TBT ${r.tbt.toFixed(0)} ms, ` +
                    `TTI ${r.tti.toFixed(0)} ms, ${r.bytes} bytes`,
            );
            // Where a run's blocking time came from: its long tasks in order, duration@start (ms).
            const tasks = [...r.longTasks].sort((a, b) => a[1] - b[1]);
            console.log(
                `  long tasks: ${tasks.map(([, start, duration]) => `${duration}@${start}`).join(' ')}`,
            );
        }
    } finally {
        server.close();
    }
    const m = key => median(results.map(r => r[key]));
    console.log(`\nmedian of ${results.length}:`);
    console.log(`| performance | ${m('performance').toFixed(2)} |`);
    console.log(`| first contentful paint | ${(m('fcp') / 1000).toFixed(1)} s |`);
    console.log(`| largest contentful paint | ${(m('lcp') / 1000).toFixed(1)} s |`);
    console.log(`| speed index | ${(m('si') / 1000).toFixed(1)} s |`);
    console.log(`| total blocking time | ${m('tbt').toFixed(0)} ms |`);
    console.log(`| time to interactive | ${(m('tti') / 1000).toFixed(1)} s |`);
    console.log(`| bytes downloaded | ${m('bytes')} |`);
    console.log("\nthe last run's long tasks (what ran, start, duration in ms):");
    for (const [what, start, duration] of results.at(-1).longTasks)
        console.log(`  ${what}: ${start} ${duration}`);
    console.log('its main thread, by kind (ms):');
    for (const [group, duration] of results.at(-1).work) console.log(`  ${group}: ${duration}`);
    console.log('\nwhat the last run downloaded (bytes on the wire):');
    for (const [file, bytes] of results.at(-1).files) console.log(`  ${file}: ${bytes}`);
}

main().catch(error => {
    console.error(error);
    process.exit(1);
});
