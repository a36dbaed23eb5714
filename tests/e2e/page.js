// End-to-end: the browser version, served as static files from a local server and loaded into
// Debian's chromium, headless, driven by real mouse input through puppeteer-core, and checked by
// what the page shows (screenshots, read pixel by pixel) and by its console.
//
// usage: node page.js PAGE-FOLDER DOCS-FOLDER [--screenshots DIR]
//
// DOCS-FOLDER holds the desktop's renderings of the windows, which the page's must match.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { PNG } = require('pngjs');
const { Screen, launch, look, serve, served } = require('./pagehost');

const [site, docs, ...rest] = process.argv.slice(2);
const shots = rest[0] === '--screenshots' ? rest[1] : null;
const VIEWPORT = { width: 1280, height: 1024 };

// Points of the selection window's client area, as on the desktop.
const SELECTION_WIDTH = 442;
const START = [120, 272];
const EXIT = [316, 272];
const YEAR = { 0: [100, 89], 3: [100, 203], 7: [280, 203] };

// Points of the sheet's client area (its content is not scrolled).
const STANDARD = [368, 24], ALL = [448, 24], ANSWERS = [544, 24], CLEAR = [408, 64];
const PASS_HINT = [768, 48, 190, 18];
const SCORE = [662, 47, 26, 19];
const SCORE_CAPTION = [696, 48, 48, 18]; // "問正解", always there once the sheet has painted
// The first questions of the morning column, the same for every year.
const MORNING = [0, 80, 330, 560];

function choiceBox(q, c) {
    return [8 + 16 + 8 + 40 * (c - 1), 88 + 32 + 48 * (q - 1) + 16];
}

// What the page served and printed.
const problems = [];
const consoleLines = []; // all of it, shown when the test fails

function fail(what) {
    throw new Error(what);
}

function ok(what) {
    console.log('ok -', what);
}

function check(condition, what) {
    if (problems.length)
        fail(`the page reported a problem: ${problems.join(' | ')}`);
    if (!condition)
        fail(what);
    ok(what);
}

async function poll(condition, what, seconds = 20) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
        if (problems.length)
            fail(`the page reported a problem: ${problems.join(' | ')}`);
        const result = await condition();
        if (result)
            return result;
        if (Date.now() > deadline)
            fail(`${what} (not within ${seconds} s)`);
        await new Promise(resolve => setTimeout(resolve, 100));
    }
}

const dark = p => p[0] + p[1] + p[2] < 200;
const red = p => p[0] > 200 && p[1] < 80 && p[2] < 80;
const ink = p => p[0] + p[1] + p[2] < 300;

// How much of the ink in the page's `rect` (client coordinates of `window`) and in the desktop's
// rendering `reference` (the same rect) has no ink in the other within a pixel. Glyph edges fall
// a little differently (a few per cent); a missing character or a shifted widget is far more.
function inkMismatch(screen, window, reference, [rx, ry, rw, rh]) {
    const ref = new Screen(PNG.sync.read(fs.readFileSync(reference)));
    const refPixel = (x, y) => ref.pixel(x, y);
    const inkNear = (get, x, y) => {
        for (let dy = -1; dy <= 1; ++dy)
            for (let dx = -1; dx <= 1; ++dx)
                if (ink(get(x + dx, y + dy)))
                    return true;
        return false;
    };
    const pagePixel = (x, y) => screen.pixel(window.x + x, window.y + y);
    let inked = 0, lost = 0;
    for (let y = ry + 1; y < ry + rh - 1; ++y) {
        for (let x = rx + 1; x < rx + rw - 1; ++x) {
            const inPage = ink(pagePixel(x, y)), inRef = ink(refPixel(x, y));
            inked += inPage || inRef ? 1 : 0;
            if ((inPage && !inkNear(refPixel, x, y)) || (inRef && !inkNear(pagePixel, x, y)))
                ++lost;
        }
    }
    return lost / inked;
}

async function main() {
    for (const name of ['index.html', 'orvanel.js', 'orvanel.wasm']) {
        const original = fs.readFileSync(path.join(site, name));
        check(zlib.gunzipSync(fs.readFileSync(path.join(site, name + '.gz'))).equals(original)
              && zlib.brotliDecompressSync(fs.readFileSync(path.join(site, name + '.br'))).equals(original),
              `${name}.gz and ${name}.br hold ${name} as it is`);
    }

    const server = await serve(path.resolve(site));
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'orvanel-chromium-'));
    const browser = await launch(profile, VIEWPORT);
    try {
        const page = await browser.newPage();
        page.on('console', message => {
            const text = message.text();
            consoleLines.push(`${message.type()}: ${text}`);
            if (message.type() === 'error' || text.startsWith('orvanel:'))
                problems.push(`console ${message.type()}: ${text}`);
        });
        page.on('pageerror', error => {
            problems.push(`page error: ${error.message}`);
            consoleLines.push(`page error: ${error.stack}`);
        });
        await road(page, `http://127.0.0.1:${server.address().port}/`);
        await withoutWhatItNeeds(browser, `http://127.0.0.1:${server.address().port}/`);
    } finally {
        await browser.close();
        server.close();
        fs.rmSync(profile, { recursive: true, force: true });
    }
    for (const [name, { encoding, bytes }] of served)
        console.log(`served ${name}: ${bytes} bytes, ${encoding}`);
}

// The active window's client area, from its title bar: Qt's page draws a 4-pixel border, then
// the 18-pixel title bar, then 4 pixels more above the client area.
async function activeWindow(page, width, what) {
    return poll(async () => {
        const bar = (await look(page)).titleBar();
        if (!bar || bar.height !== 18 || !width(bar.width))
            return null;
        return { x: bar.x, y: bar.y + 22, width: bar.width, closeBox: [bar.x + bar.width - 9, bar.y + 9] };
    }, what);
}

const isSelection = w => w === SELECTION_WIDTH;
const isSheet = w => w > 1000;

async function click(page, window, [x, y]) {
    await page.mouse.click(window.x + x, window.y + y);
}

async function shoot(page, name) {
    if (shots) {
        await new Promise(resolve => setTimeout(resolve, 300));
        await page.screenshot({ path: path.join(shots, `page-${name}.png`) });
    }
}

async function road(page, address) {
    await page.goto(address);
    check(await page.title() === 'Orvanel 過去問題採点', "the page's title is the program's");
    let main = await activeWindow(page, isSelection, 'the selection window shows, framed, with its title bar');
    let screen = await look(page);
    // The year group: the buttons below it differ by the focus frame alone, which the desktop's
    // rendering, never focused, does not have.
    const selectionLost = inkMismatch(screen, main, path.join(docs, 'selection.png'), [0, 0, SELECTION_WIDTH, 250]);
    check(selectionLost < 0.1,
          `the selection window looks as on the desktop (${(100 * selectionLost).toFixed(1)}% of its ink differs)`);
    check(await page.$eval('#status', e => e.hidden), 'the loading message is gone once the program runs');

    await click(page, main, YEAR[3]);
    await shoot(page, 'selection');
    await click(page, main, START);
    let sheet = await activeWindow(page, isSheet, 'starting opens the sheet');
    check((await look(page)).titleBar().width === sheet.width, 'starting hides the selection window');

    screen = await poll(async () => {
        const s = await look(page);
        return s.count(shift(sheet, SCORE_CAPTION), dark) > 20 && s.count(shift(sheet, SCORE), red) > 5 ? s : null;
    }, 'the sheet paints its score line');
    const sheetLost = inkMismatch(screen, sheet, path.join(docs, 'sheet-content.png'), MORNING);
    check(sheetLost < 0.1,
          `the sheet's morning questions look as on the desktop (${(100 * sheetLost).toFixed(1)}% of their ink differs)`);
    const zero = region(screen, sheet, SCORE);
    check(screen.count(shift(sheet, PASS_HINT), dark) === 0, 'no pass hint on a fresh sheet');
    const indicator = (q, c) => { const [x, y] = choiceBox(q, c); return shift(sheet, [x + 3, y + 4, 9, 9]); };
    const redText = (s, q, c) => { const [x, y] = choiceBox(q, c); return s.count(shift(sheet, [x + 14, y, 19, 17]), red); };
    const before = screen.count(indicator(1, 1), dark);

    for (const q of [1, 2, 3])
        await click(page, sheet, [choiceBox(q, q)[0] + 6, choiceBox(q, q)[1] + 8]); // right answers
    await click(page, sheet, [choiceBox(4, 1)[0] + 6, choiceBox(4, 1)[1] + 8]); // a wrong one
    await poll(async () => (await look(page)).count(indicator(1, 1), dark) > before + 4, 'a click ticks a choice box');
    ok('a click ticks a choice box');

    await click(page, sheet, STANDARD);
    screen = await poll(async () => {
        const s = await look(page);
        return s.count(shift(sheet, PASS_HINT), dark) > 40 && region(s, sheet, SCORE) !== zero ? s : null;
    }, 'standard scoring shows the pass hint and a score');
    ok('standard scoring shows the pass hint and a score');
    const standard = region(screen, sheet, SCORE);
    check(screen.count(shift(sheet, SCORE), red) > 10, 'the score is red');
    await shoot(page, 'scored');

    await click(page, sheet, ALL);
    screen = await poll(async () => {
        const s = await look(page);
        return s.count(shift(sheet, PASS_HINT), dark) === 0 ? s : null;
    }, 'scoring all hides the pass hint');
    ok('scoring all hides the pass hint');
    check(region(screen, sheet, SCORE) === standard, 'all-question scoring gives the same 3 here');
    check(redText(screen, 1, 1) === 0, 'no answer is red before showing answers');

    await click(page, sheet, ANSWERS);
    screen = await poll(async () => {
        const s = await look(page);
        return redText(s, 1, 1) > 5 && redText(s, 2, 2) > 5 ? s : null;
    }, 'showing answers turns the correct choices red');
    ok('showing answers turns the correct choices red');
    check(redText(screen, 4, 1) === 0, 'a wrong choice stays black');
    await shoot(page, 'highlighted');

    await click(page, sheet, CLEAR);
    await poll(async () => {
        const s = await look(page);
        return s.count(indicator(1, 1), dark) === before && redText(s, 1, 1) === 0
            && region(s, sheet, SCORE) === zero;
    }, 'clearing unticks the boxes, removes the red and resets the score to 0');
    ok('clearing unticks the boxes, removes the red and resets the score to 0');

    await click(page, sheet, ANSWERS);
    await click(page, sheet, [choiceBox(5, 1)[0] + 6, choiceBox(5, 1)[1] + 8]);
    await page.mouse.click(...sheet.closeBox);
    main = await activeWindow(page, isSelection, 'closing the sheet by its close box brings back the selection window');
    ok('closing the sheet by its close box brings back the selection window');

    await click(page, main, YEAR[7]);
    await click(page, main, START);
    sheet = await activeWindow(page, isSheet, 'the sheet opens again');
    await poll(async () => {
        const s = await look(page);
        return s.count(shift(sheet, SCORE_CAPTION), dark) > 20 && s.count(indicator(5, 1), dark) === before
            && redText(s, 1, 1) === 0;
    }, 'the sheet opens fresh for the next year');
    ok('the sheet opens fresh for the next year');
    await page.mouse.click(...sheet.closeBox);
    main = await activeWindow(page, isSelection, 'the selection window is back');
    ok('the selection window is back');

    await click(page, main, EXIT);
    await poll(() => page.$eval('#status', e => !e.hidden), "'終了' ends the program");
    const message = await page.$eval('#message', e => e.textContent);
    check(message === 'Orvanel 過去問題採点を終了しました。', `'終了' ends the program, and the page says so: ${message}`);
    check(await page.$eval('#restart', e => !e.hidden), 'the page offers to start again');
    check((await look(page)).titleBar() === null, 'no window is left');

    await Promise.all([page.waitForNavigation(), page.click('#restart')]);
    await activeWindow(page, isSelection, 'starting again shows the selection window');
    ok('starting again shows the selection window');
    check(problems.length === 0, 'the console shows no error');
}

// A browser without WebAssembly, or without WebGL, gets a message in Japanese, not a blank page.
async function withoutWhatItNeeds(browser, address) {
    const cases = [
        ['WebAssembly', () => { delete window.WebAssembly; }, 'WebAssembly に対応していない'],
        ['WebGL', () => { HTMLCanvasElement.prototype.getContext = () => null; }, 'WebGL が使えない'],
    ];
    for (const [lacking, remove, said] of cases) {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(remove);
        await page.goto(address);
        const message = await page.$eval('#message', e => e.textContent);
        const shown = await page.$eval('#status', e => !e.hidden);
        check(shown && message.includes(said), `without ${lacking} the page says so: ${message}`);
        await page.close();
    }
}

function shift(window, [x, y, w, h]) {
    return [window.x + x, window.y + y, w, h];
}

function region(screen, window, rect) {
    const [x, y, w, h] = shift(window, rect);
    const values = [];
    for (let j = y; j < y + h; ++j)
        for (let i = x; i < x + w; ++i)
            values.push(screen.pixel(i, j).join(','));
    return values.join(';');
}

main().catch(error => {
    console.error('FAIL -', error.message);
    console.error(`the page's console, last lines:\n  ${consoleLines.slice(-30).join('\n  ')}`);
    process.exit(1);
});
