// End-to-end on a phone and a tablet: Debian's chromium, headless, emulating each device (its
// screen, pixel density and touch screen), takes the whole road by taps and one-finger drags
// alone, and is turned on its side and back with the sheet open. Checked by what the page shows.
//
// usage: node touch.js PAGE-FOLDER [--screenshots DIR]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { PNG } = require('pngjs');
const { CHROMIUM_ARGS } = require('./engines');
const { Screen, serve } = require('./pagehost');
const {
    SELECTION_WIDTH, START, EXIT, YEAR, STANDARD, ALL, ANSWERS, CLEAR, PASS_HINT, SCORE,
    HEADING, SHEET_CONTENT, choicePoint, choiceTick, choiceNumber, dark, red, shift, region, checks,
} = require('./pageroad');

const [site, ...rest] = process.argv.slice(2);
const shots = rest[0] === '--screenshots' ? rest[1] : null;

const DEVICES = [
    { name: 'phone', width: 390, height: 844, scale: 3 },
    { name: 'tablet', width: 820, height: 1180, scale: 2 },
];
// How often the sheet is opened and closed by taps in a row: a lost tap shows as a sheet that
// does not open, or does not close.
const OPENINGS = 8;
const SCROLL_BAR = 16;
const SELECTION_HEIGHT = 310;

let problems = [];
let consoleLines = [];
const { check, ok, poll } = checks(() => problems);

// What the page shows, read in the page's CSS pixels however dense the device's are.
class CssScreen extends Screen {
    constructor(png, perCssPixel) {
        super(png);
        this.f = perCssPixel;
        this.dense = new Screen(png);
    }

    pixel(x, y) {
        return this.dense.pixel(Math.min(this.png.width - 1, Math.round(x * this.f)),
                                Math.min(this.png.height - 1, Math.round(y * this.f)));
    }

    titleBar() {
        const bar = this.dense.titleBar();
        const css = v => Math.round(v / this.f);
        return bar && { x: css(bar.x), y: css(bar.y), width: css(bar.width), height: css(bar.height) };
    }
}

async function look(page) {
    const png = PNG.sync.read(Buffer.from(await page.screenshot({ type: 'png' })));
    return new CssScreen(png, png.width / await page.evaluate(() => innerWidth));
}

// The active window's client area, from its title bar.
async function activeWindow(page, isIt, what) {
    return poll(async () => {
        const screen = await look(page);
        const bar = screen.titleBar();
        if (!bar || Math.abs(bar.height - 18) > 1 || !isIt(bar.width))
            return null;
        return { x: bar.x, y: bar.y + 22, width: bar.width, closeBox: [bar.x + bar.width - 9, bar.y + 9] };
    }, what, 10);
}
const isSelection = w => Math.abs(w - SELECTION_WIDTH) <= 1;
const isSheet = w => w > SELECTION_WIDTH + 2;

async function tap(page, window, [x, y]) {
    await page.touchscreen.tap(window.x + x, window.y + y);
}

// A finger put down at `from`, moved to `to` in steps, and lifted there.
async function drag(page, from, to) {
    const steps = 12;
    await page.touchscreen.touchStart(...from);
    for (let i = 1; i <= steps; ++i) {
        await page.touchscreen.touchMove(from[0] + (to[0] - from[0]) * i / steps,
                                         from[1] + (to[1] - from[1]) * i / steps);
        await new Promise(resolve => setTimeout(resolve, 16));
    }
    // At rest before it is lifted: a drag, not a flick.
    await new Promise(resolve => setTimeout(resolve, 300));
    await page.touchscreen.touchEnd();
}

async function shoot(page, device, name) {
    if (shots) {
        await new Promise(resolve => setTimeout(resolve, 300));
        await page.screenshot({ path: path.join(shots, `page-${device.name}-${name}.png`) });
    }
}

// Whether a window's frame (4 pixels round the client area, the 18-pixel title bar and 4 more
// above the client area) lies wholly on a screen of `width` by `height`.
function whole(window, clientHeight, width, height) {
    return window.x - 4 >= 0 && window.y - 26 >= 0 && window.x + window.width + 4 <= width
        && window.y + clientHeight + 4 <= height;
}

async function emulate(page, device, landscape = false) {
    const [width, height] = landscape ? [device.height, device.width] : [device.width, device.height];
    await page.setViewport({ width, height, deviceScaleFactor: device.scale, isMobile: true, hasTouch: true,
                             isLandscape: landscape });
}

// The page's layout size: wider than the device where the page shrinks to fit.
async function layout(page) {
    return page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
}

async function road(browser, address, device) {
    const page = await browser.newPage();
    problems = [];
    consoleLines = [];
    page.on('console', message => {
        const text = message.text();
        if (text.includes('GPU stall due to ReadPixels'))
            return;
        consoleLines.push(`${message.type()}: ${text}`);
        if (message.type() === 'error' || text.startsWith('orvanel:'))
            problems.push(`console ${message.type()}: ${text}`);
    });
    page.on('pageerror', error => problems.push(`page error: ${error.message}`));
    await emulate(page, device);
    await page.goto(address);
    const name = `${device.name} (${device.width}x${device.height} at ${device.scale}x)`;
    console.log(`# ${name}`);

    let main = await activeWindow(page, isSelection, `${name}: the selection window shows`);
    let screen = await layout(page);
    check(whole(main, SELECTION_HEIGHT, screen.width, screen.height),
          `${name}: the selection window shows whole, in a page laid out ${screen.width}x${screen.height}`);
    await tap(page, main, YEAR[3]);
    await shoot(page, device, 'selection');

    // Opened and closed by taps, again and again. The last tap comes after a touch the browser
    // cancelled, and with the same touch id, as a browser may give it: a page layer that kept
    // the cancelled touch as pressed takes the tap for a move of it, and the tap is lost.
    let sheet = null;
    for (let i = 1; i <= OPENINGS; ++i) {
        if (i === OPENINGS) {
            const session = await page.createCDPSession();
            const touch = async (type, [x, y] = [0, 0]) => session.send('Input.dispatchTouchEvent', {
                type, touchPoints: type === 'touchStart' ? [{ x: main.x + x, y: main.y + y, id: 7 }] : [] });
            await touch('touchStart', YEAR[0]);
            await touch('touchCancel');
            await touch('touchStart', START);
            await touch('touchEnd');
        } else {
            await tap(page, main, START);
        }
        sheet = await activeWindow(page, isSheet, `${name}: tap ${i} on 選択して開始 opens the sheet`);
        if (i === OPENINGS)
            break;
        await page.touchscreen.tap(...sheet.closeBox);
        main = await activeWindow(page, isSelection, `${name}: a tap on the sheet's close box (${i}) closes it`);
    }
    ok(`${name}: ${OPENINGS} taps on 選択して開始 opened the sheet, the last after a cancelled touch, ` +
       `and ${OPENINGS - 1} on its close box closed it`);
    screen = await layout(page);
    const clientHeight = () => screen.height - sheet.y - 4;
    check(whole(sheet, clientHeight(), screen.width, screen.height) && sheet.width >= screen.width - 8 - 1,
          `${name}: the sheet fills the screen, its frame whole (${sheet.width} wide)`);

    const look1 = await poll(async () => {
        const s = await look(page);
        return s.count(shift(sheet, HEADING), dark) > 30 ? s : null;
    }, `${name}: the sheet paints`);
    const indicator = (s, q, c, offset) => s.count(shift(sheet, choiceTick(q, c), offset), dark);
    const unticked = indicator(look1, 1, 1);
    for (const q of [1, 2, 3])
        await tap(page, sheet, choicePoint(q, q)); // right answers
    await tap(page, sheet, choicePoint(4, 1)); // a wrong one
    await poll(async () => indicator(await look(page), 1, 1) > unticked + 4, `${name}: a tap ticks a box`);
    ok(`${name}: a tap ticks a box`);
    await tap(page, sheet, STANDARD);
    await shoot(page, device, 'ticked');

    // One-finger drags pan the sheet: the content follows the finger, and stays where the finger
    // came to rest before it was lifted. `offset` is how far the content has been panned.
    const viewWidth = sheet.width - SCROLL_BAR;
    const viewHeight = clientHeight() - SCROLL_BAR;
    const most = [Math.max(0, SHEET_CONTENT.width - viewWidth), Math.max(0, SHEET_CONTENT.height - viewHeight)];
    let offset = [0, 0];
    const panTo = async (x, y) => {
        const target = [Math.min(most[0], Math.max(0, Math.round(x))), Math.min(most[1], Math.max(0, Math.round(y)))];
        while (offset[0] !== target[0] || offset[1] !== target[1]) {
            const step = [0, 1].map(i => Math.max(-200, Math.min(200, target[i] - offset[i])));
            const from = [sheet.x + viewWidth / 2 + step[0] / 2, sheet.y + viewHeight / 2 + step[1] / 2];
            await drag(page, from, [from[0] - step[0], from[1] - step[1]]);
            offset = [offset[0] + step[0], offset[1] + step[1]];
        }
    };
    const inView = ([x, y]) => [x - offset[0], y - offset[1]];

    const band = [0, 0, viewWidth, 60]; // the top of what the sheet shows
    const asOpened = region(await look(page), sheet, band);
    await panTo(most[0], 0);
    const scored = await poll(async () => {
        const s = await look(page);
        return s.count(shift(sheet, SCORE, offset), red) > 5 && s.count(shift(sheet, PASS_HINT, offset), dark) > 40
            ? s : null;
    }, `${name}: a drag to the left brings the score line into view, scored with its pass hint`);
    ok(`${name}: a drag to the left brings the score line into view, scored with its pass hint`);
    check(region(scored, sheet, band) !== asOpened, `${name}: the sheet's top shows what lay to the right (${most[0]} pixels)`);
    await shoot(page, device, 'scored');

    await panTo(ALL[0] - viewWidth / 2, 0);
    await tap(page, sheet, inView(ALL));
    await panTo(most[0], 0);
    await poll(async () => (await look(page)).count(shift(sheet, PASS_HINT, offset), dark) === 0,
               `${name}: a tap on 全採点 scores all, and the pass hint goes`);
    ok(`${name}: a tap on 全採点 scores all, and the pass hint goes`);
    await panTo(ANSWERS[0] - viewWidth / 2, 0);
    await tap(page, sheet, inView(ANSWERS));

    await panTo(0, 0);
    const redText = (s, q, c) => s.count(shift(sheet, choiceNumber(q, c)), red);
    await poll(async () => {
        const s = await look(page);
        return redText(s, 1, 1) > 5 && redText(s, 2, 2) > 5 && redText(s, 4, 1) === 0;
    }, `${name}: dragged back, the correct answers show red after a tap on 正解表示`);
    ok(`${name}: dragged back, the correct answers show red after a tap on 正解表示`);
    await shoot(page, device, 'highlighted');

    const top = region(await look(page), sheet, band);
    await panTo(0, most[1]);
    await poll(async () => region(await look(page), sheet, band) !== top,
               `${name}: a drag upwards brings the sheet's lower part into view`);
    ok(`${name}: a drag upwards brings the sheet's lower part into view (${most[1]} pixels down)`);
    await panTo(0, 0);
    await tap(page, sheet, CLEAR);
    await poll(async () => {
        const s = await look(page);
        return indicator(s, 1, 1) <= unticked + 1 && redText(s, 1, 1) === 0 && s.count(shift(sheet, HEADING), dark) > 30;
    }, `${name}: dragged back down, a tap on 回答クリア clears the sheet`);
    ok(`${name}: dragged back down, a tap on 回答クリア clears the sheet`);

    // Turned on its side and back, with the sheet open: it fits the screen each way.
    for (const landscape of [true, false]) {
        await emulate(page, device, landscape);
        const way = landscape ? 'on its side' : 'upright again';
        sheet = await poll(async () => {
            screen = await layout(page);
            const s = await look(page);
            const bar = s.titleBar();
            // As wide as the screen, or as the sheet where the screen is wider.
            if (!bar || !isSheet(bar.width)
                || Math.abs(bar.width - Math.min(screen.width - 8, SHEET_CONTENT.width + SCROLL_BAR)) > 1)
                return null;
            const window = { x: bar.x, y: bar.y + 22, width: bar.width, closeBox: [bar.x + bar.width - 9, bar.y + 9] };
            return whole(window, screen.height - window.y - 4, screen.width, screen.height) ? window : null;
        }, `${name}: turned ${way}, the sheet fits the screen`);
        ok(`${name}: turned ${way}, the sheet fits the ${screen.width}x${screen.height} screen`);
        if (landscape)
            await shoot(page, device, 'landscape');
    }

    await page.touchscreen.tap(...sheet.closeBox);
    main = await activeWindow(page, isSelection, `${name}: a tap on the close box brings back the selection window`);
    screen = await layout(page);
    check(whole(main, SELECTION_HEIGHT, screen.width, screen.height), `${name}: the selection window is back, whole`);
    await tap(page, main, EXIT);
    await poll(() => page.$eval('#status', e => !e.hidden), `${name}: a tap on 終了 ends the program`);
    ok(`${name}: a tap on 終了 ends the program`);
    check(problems.length === 0, `${name}: the console shows no error`);
    await page.close();
}

async function main() {
    const server = await serve(path.resolve(site));
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'orvanel-touch-'));
    const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
                                             args: CHROMIUM_ARGS, userDataDir: profile, defaultViewport: null });
    try {
        for (const device of DEVICES)
            await road(browser, `http://127.0.0.1:${server.address().port}/`, device);
    } finally {
        await browser.close();
        server.close();
        fs.rmSync(profile, { recursive: true, force: true });
    }
}

main().catch(error => {
    console.error('FAIL -', error.message);
    console.error(`the page's console, last lines:\n  ${consoleLines.slice(-30).join('\n  ')}`);
    process.exit(1);
});
