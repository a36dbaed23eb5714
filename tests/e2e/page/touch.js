// End-to-end on a phone and a tablet: Debian's chromium, headless, emulating each device (its
// screen, pixel density and touch screen), takes the whole scenario by taps and one-finger drags
// alone, is pinched to twice its size and back, and is turned on its side and back with the sheet
// open. Checked by what the page shows.
//
// usage: node touch.js PAGE-FOLDER --geometry FILE [--screenshots DIR]
'use strict';
const path = require('path');
const { openEngine, fingerDrag } = require('./engines');
const { serve } = require('./pagehost');
const { windowsFrom, shift, pointOn, region, finder } = require('./windows');
const { dark, red, look } = require('./pixels');
const { keptState, scrolledBy } = require('./kept');
const { checks, options, run } = require('./checks');

const [site, ...rest] = process.argv.slice(2);
const { geometry, screenshots: shots } = options(rest);
const { selection: SELECTION, sheet: SHEET, frame: FRAME } = windowsFrom(geometry);
const SCORE = SHEET.rect(SHEET.line('score')),
    PASS_HINT = SHEET.rect(SHEET.line('passHint')),
    HEADING = SHEET.rect(SHEET.heading);

const DEVICES = [
    { name: 'phone', width: 390, height: 844, scale: 3 },
    { name: 'tablet', width: 820, height: 1180, scale: 2 },
];
// How often the sheet is opened and closed by taps in a row: a lost tap shows as a sheet that
// does not open, or does not close.
const OPENINGS = 8;

let engine = null;
const { check, poll } = checks(() => engine);
const windows = finder(() => engine, { selection: SELECTION, sheet: SHEET, frame: FRAME }, poll);

async function tap(at, window, name, offset) {
    await engine.page.touchscreen.tap(...pointOn(at, window, name, offset));
}

// A finger put down at `from`, moved to `to` and lifted there (`touch`: where the page shows them,
// zoomed or not).
const drag = (from, to) => fingerDrag(touch, from, to);

// The page's zoom as the browser shows it (1: a CSS pixel to a device-independent one), and the
// part of the page it shows: its corner and size, in CSS pixels.
async function zoomed() {
    return JSON.parse(
        await engine.evaluate(
            'JSON.stringify([visualViewport.scale, visualViewport.offsetLeft, ' +
                'visualViewport.offsetTop, visualViewport.width, visualViewport.height])',
        ),
    );
}

// Touch points go in where the page shows them: in CSS pixels, from the corner of the part of the
// page the zoom shows. Each point is a finger, by its place in `points`; each finger put down has
// an identifier of its own, as browsers give them.
let cdp = null;
let fingerIds = [];
let lastFingerId = 100;
async function touch(type, points) {
    const [, left, top] = await zoomed();
    while (fingerIds.length < points.length) fingerIds.push(++lastFingerId);
    await cdp.send('Input.dispatchTouchEvent', {
        type,
        touchPoints: points.map(([x, y], i) => ({ x: x - left, y: y - top, id: fingerIds[i] })),
    });
    if (type === 'touchEnd') fingerIds = [];
}

// Two fingers put down about `at`, moved apart to `spread` times as far (or together, below 1)
// and lifted: a pinch, within the part of the page the zoom shows. The second finger comes down
// a moment after the first, as a hand puts them down.
async function pinch(at, spread) {
    const [, left, top, ...shown] = await zoomed();
    const widest = shown[0] * 0.8;
    const [from, to] = spread > 1 ? [widest / spread, widest] : [widest, widest * spread];
    const middle = [
        Math.min(Math.max(at[0], left + widest / 2 + 2), left + shown[0] - widest / 2 - 2),
        Math.min(Math.max(at[1], top + 2), top + shown[1] - 2),
    ];
    const fingers = d => [
        [middle[0] - d / 2, middle[1]],
        [middle[0] + d / 2, middle[1]],
    ];
    await touch('touchStart', fingers(from).slice(0, 1));
    await new Promise(resolve => setTimeout(resolve, 30));
    await touch('touchStart', fingers(from));
    const steps = 12;
    for (let i = 1; i <= steps; ++i) {
        await touch('touchMove', fingers(from + ((to - from) * i) / steps));
        await new Promise(resolve => setTimeout(resolve, 16));
    }
    await touch('touchEnd', []);
    await new Promise(resolve => setTimeout(resolve, 300));
}

// Two fingers zoom the page to twice its size over the sheet, where one finger then ticks and
// pans as at the page's own size, and back. The fingers start on a box: the first, put down alone
// a moment before the second, presses nothing.
async function zoomIn(device, name, sheet) {
    const [initial] = await zoomed();
    const kept = JSON.stringify(await keptState(engine));
    const over = pointOn(sheet, SHEET, SHEET.box(5, 1));
    let scale = initial;
    for (let tries = 0; scale < 2 * initial && tries < 8; ++tries) {
        await pinch(over, 2.5);
        [scale] = await zoomed();
    }
    check(
        scale >= 2 * initial,
        `${name}: pinched out, the page shows ${(scale / initial).toFixed(1)} times its size`,
    );
    check(
        JSON.stringify(await keptState(engine)) === kept,
        `${name}: the fingers of the pinch ticked nothing, pressed nothing and panned nothing`,
    );
    await shoot(device, 'zoomed');

    const number = 4 * (5 - 1) + 1;
    const ticked = async () => (await keptState(engine)).ticked.includes(number);
    for (const want of [true, false]) {
        // A tap of its own, not the second of a double tap.
        await new Promise(resolve => setTimeout(resolve, 600));
        await touch('touchStart', [over]);
        await touch('touchEnd', []);
        await poll(
            async () => (await ticked()) === want,
            `${name}: zoomed, a tap ${want ? 'ticks' : 'unticks'} the box under the finger`,
        );
    }
    const page = await zoomed();
    await drag([over[0] + 20, over[1] + 60], [over[0] - 20, over[1] + 20]);
    const panned = await scrolledBy(engine);
    check(
        panned[0] > 0 && panned[1] > 0 && JSON.stringify(await zoomed()) === JSON.stringify(page),
        `${name}: zoomed, one finger pans the sheet (by ${panned}), and the page stays`,
    );
    await drag([over[0] - 20, over[1] + 20], [over[0] + 20, over[1] + 60]);
    check(JSON.stringify(await scrolledBy(engine)) === '[0,0]', `${name}: zoomed, the sheet is panned back`);

    for (let tries = 0; scale > initial * 1.01 && tries < 8; ++tries) {
        await pinch(over, 1 / 2.5);
        [scale] = await zoomed();
    }
    check(scale <= initial * 1.01, `${name}: pinched in, the page is back at its own size`);
}

async function shoot(device, name) {
    if (shots) {
        await new Promise(resolve => setTimeout(resolve, 300));
        await engine.page.screenshot({ path: path.join(shots, `page-${device.name}-${name}.png`) });
    }
}

function viewport(device, landscape = false) {
    const [width, height] = landscape ? [device.height, device.width] : [device.width, device.height];
    return {
        width,
        height,
        deviceScaleFactor: device.scale,
        isMobile: true,
        hasTouch: true,
        isLandscape: landscape,
    };
}

// The page's layout size: wider than the device where the page shrinks to fit.
async function layout() {
    return engine.evaluate('({ width: innerWidth, height: innerHeight })');
}

async function scenario(address, device) {
    engine = await openEngine('chromium', viewport(device));
    cdp = await engine.page.createCDPSession();
    const page = engine.page;
    await engine.open(address);
    const name = `${device.name} (${device.width}x${device.height} at ${device.scale}x)`;
    console.log(`# ${name}`);

    let main = await windows.selection(`${name}: the selection window shows`, 10);
    let screen = await layout();
    check(
        FRAME.wholeOnScreen(main, SELECTION.client[1], screen.width, screen.height),
        `${name}: the selection window shows whole, in a page laid out ${screen.width}x${screen.height}`,
    );
    await tap(main, SELECTION, SELECTION.year(3));
    await shoot(device, 'selection');

    // Opened and closed by taps, again and again. The last tap comes after a touch the browser
    // cancelled, and with the same touch id, as a browser may give it: a page layer that kept
    // the cancelled touch as pressed takes the tap for a move of it, and the tap is lost.
    let sheet = null;
    for (let i = 1; i <= OPENINGS; ++i) {
        if (i === OPENINGS) {
            const session = await page.createCDPSession();
            const touch = async (type, [x, y] = [0, 0]) =>
                session.send('Input.dispatchTouchEvent', {
                    type,
                    touchPoints: type === 'touchStart' ? [{ x: main.x + x, y: main.y + y, id: 7 }] : [],
                });
            await touch('touchStart', SELECTION.point(SELECTION.year(0)));
            await touch('touchCancel');
            await touch('touchStart', SELECTION.point(SELECTION.command('start')));
            await touch('touchEnd');
        } else {
            await tap(main, SELECTION, SELECTION.command('start'));
        }
        sheet = await windows.sheet(`${name}: tap ${i} on 選択して開始 opens the sheet`, 10);
        if (i === OPENINGS) break;
        await page.touchscreen.tap(...sheet.closeBox);
        main = await windows.selection(`${name}: a tap on the sheet's close box (${i}) closes it`, 10);
    }
    screen = await layout();
    const clientHeight = () => screen.height - sheet.y - FRAME.border;
    check(
        FRAME.wholeOnScreen(sheet, clientHeight(), screen.width, screen.height) &&
            sheet.width >= screen.width - 2 * FRAME.border - 1,
        `${name}: the sheet fills the screen, its frame whole (${sheet.width} wide)`,
    );

    const opened = await poll(async () => {
        const s = await look(engine);
        return s.count(shift(sheet, HEADING), dark) > 30 ? s : null;
    }, `${name}: the sheet paints`);
    const indicator = (s, q, c, offset) => s.count(shift(sheet, SHEET.tick(SHEET.box(q, c)), offset), dark);
    const unticked = indicator(opened, 1, 1);
    await zoomIn(device, name, sheet);
    for (const q of [1, 2, 3]) await tap(sheet, SHEET, SHEET.box(q, q)); // right answers
    await tap(sheet, SHEET, SHEET.box(4, 1)); // a wrong one
    await poll(async () => indicator(await look(engine), 1, 1) > unticked + 4, `${name}: a tap ticks a box`);
    await shoot(device, 'ticked');

    // One-finger drags pan the sheet: the content follows the finger, and stays where the finger
    // came to rest before it was lifted; the program keeps how far it is panned (`offset`).
    const viewWidth = sheet.width - SHEET.scrollBar;
    const viewHeight = clientHeight() - SHEET.scrollBar;
    const most = [Math.max(0, SHEET.content[0] - viewWidth), Math.max(0, SHEET.content[1] - viewHeight)];
    let offset = [0, 0];
    const panTo = async (x, y) => {
        offset = await scrolledBy(engine);
        const target = [
            Math.min(most[0], Math.max(0, Math.round(x))),
            Math.min(most[1], Math.max(0, Math.round(y))),
        ];
        while (offset[0] !== target[0] || offset[1] !== target[1]) {
            const step = [0, 1].map(i => Math.max(-200, Math.min(200, target[i] - offset[i])));
            const from = [sheet.x + viewWidth / 2 + step[0] / 2, sheet.y + viewHeight / 2 + step[1] / 2];
            await drag(from, [from[0] - step[0], from[1] - step[1]]);
            offset = [offset[0] + step[0], offset[1] + step[1]];
        }
        check(
            JSON.stringify(await scrolledBy(engine)) === JSON.stringify(target),
            `${name}: dragged to ${target}, the sheet stays where the finger came to rest`,
        );
    };
    const onScreen = ([x, y, w, h]) =>
        x >= sheet.x && x + w <= sheet.x + viewWidth && y >= sheet.y && y + h <= sheet.y + viewHeight;
    // A component of the sheet's header brought into view, if it is not: panned to the middle.
    const panToShow = async name => {
        if (!onScreen(shift(sheet, SHEET.rect(name), await scrolledBy(engine))))
            await panTo(SHEET.point(name)[0] - viewWidth / 2, 0);
        offset = await scrolledBy(engine);
    };

    // 通常採点 tapped with the sheet's top left in view: its score line with the pass hint, where it
    // lies off the screen to the right (a phone's, a tablet's), is brought into view, as a finger
    // would pan it; where it shows already, the sheet stays as it is.
    const band = [0, 0, viewWidth, 60]; // the top of what the sheet shows
    const asOpened = region(await look(engine), sheet, band);
    const offScreen = !onScreen(shift(sheet, SCORE)) || !onScreen(shift(sheet, PASS_HINT));
    await tap(sheet, SHEET, SHEET.command('standardScoring'));
    const scored = await poll(async () => {
        offset = await scrolledBy(engine);
        const s = await look(engine);
        return onScreen(shift(sheet, SCORE, offset)) &&
            onScreen(shift(sheet, PASS_HINT, offset)) &&
            s.count(shift(sheet, SCORE, offset), red) > 5 &&
            s.count(shift(sheet, PASS_HINT, offset), dark) > 40
            ? s
            : null;
    }, `${name}: after a tap on 通常採点 the score and its pass hint show on the screen`);
    if (offScreen)
        check(
            region(scored, sheet, band) !== asOpened && offset[0] > 0 && offset[1] === 0,
            `${name}: the score line lay off the screen, and the sheet was panned ${offset[0]} pixels to it, no lower`,
        );
    else
        check(
            offset[0] === 0 && offset[1] === 0,
            `${name}: the score line showed already, and the sheet stayed`,
        );
    await shoot(device, 'scored');
    await panTo(0, 0);
    await poll(
        async () => (await look(engine)).count(shift(sheet, HEADING), dark) > 30,
        `${name}: a drag to the right brings the sheet's left back, its heading in view`,
    );
    await panTo(most[0], 0);
    await poll(
        async () => (await look(engine)).count(shift(sheet, PASS_HINT, offset), dark) > 40,
        `${name}: a drag to the left brings the score line into view again`,
    );

    await panToShow(SHEET.command('allScoring'));
    await tap(sheet, SHEET, SHEET.command('allScoring'), offset);
    await poll(
        async () => (await look(engine)).count(shift(sheet, PASS_HINT, await scrolledBy(engine)), dark) === 0,
        `${name}: a tap on 全採点 scores all, and the pass hint goes`,
    );
    await panToShow(SHEET.command('answers'));
    await tap(sheet, SHEET, SHEET.command('answers'), offset);

    // 正解表示 brings the first answer shown into view (question 1's, at the sheet's left).
    await poll(
        async () => onScreen(shift(sheet, SHEET.rect(SHEET.box(1, 1)), await scrolledBy(engine))),
        `${name}: a tap on 正解表示 brings the first answer shown into view`,
    );
    await panTo(0, 0);
    const redText = (s, q, c) => s.count(shift(sheet, SHEET.caption(SHEET.box(q, c))), red);
    await poll(async () => {
        const s = await look(engine);
        return redText(s, 1, 1) > 5 && redText(s, 2, 2) > 5 && redText(s, 4, 1) === 0;
    }, `${name}: dragged back, the correct answers show red after a tap on 正解表示`);
    await shoot(device, 'highlighted');

    const top = region(await look(engine), sheet, band);
    await panTo(0, most[1]);
    await poll(
        async () => region(await look(engine), sheet, band) !== top,
        `${name}: a drag upwards brings the sheet's lower part into view (${most[1]} pixels down)`,
    );
    await panTo(0, 0);
    await tap(sheet, SHEET, SHEET.command('clear'));
    await poll(async () => {
        const s = await look(engine);
        return (
            indicator(s, 1, 1) <= unticked + 1 &&
            redText(s, 1, 1) === 0 &&
            s.count(shift(sheet, HEADING), dark) > 30
        );
    }, `${name}: dragged back down, a tap on 回答クリア clears the sheet`);

    // Turned on its side and back, with the sheet open: it fits the screen each way.
    for (const landscape of [true, false]) {
        await page.setViewport(viewport(device, landscape));
        const way = landscape ? 'on its side' : 'upright again';
        sheet = await poll(async () => {
            screen = await layout();
            const bar = (await look(engine)).titleBar();
            // As wide as the screen, or as the sheet where the screen is wider.
            if (
                !bar ||
                !windows.isSheet(bar.width) ||
                Math.abs(
                    bar.width - Math.min(screen.width - 2 * FRAME.border, SHEET.content[0] + SHEET.scrollBar),
                ) > 1
            )
                return null;
            const window = FRAME.clientBelow(bar);
            return FRAME.wholeOnScreen(
                window,
                screen.height - window.y - FRAME.border,
                screen.width,
                screen.height,
            )
                ? window
                : null;
        }, `${name}: turned ${way}, the sheet fits the screen`);
        if (landscape) await shoot(device, 'landscape');
    }

    await page.touchscreen.tap(...sheet.closeBox);
    main = await windows.selection(`${name}: a tap on the close box brings back the selection window`, 10);
    screen = await layout();
    check(
        FRAME.wholeOnScreen(main, SELECTION.client[1], screen.width, screen.height),
        `${name}: the selection window is back, whole`,
    );
    await tap(main, SELECTION, SELECTION.command('end'));
    await poll(
        () => engine.evaluate("!document.getElementById('status').hidden"),
        `${name}: a tap on 終了 ends the program`,
    );
    check(engine.problems.length === 0, `${name}: the console shows no error`);
    await engine.close();
    engine = null;
}

async function main() {
    const server = await serve(path.resolve(site));
    try {
        for (const device of DEVICES) await scenario(`http://127.0.0.1:${server.address().port}/`, device);
    } finally {
        if (engine) await engine.close();
        server.close();
    }
}

run(main, () => engine);
