// End-to-end: nothing is lost when the browser puts the page away. In Debian's chromium, headless,
// on a desktop's viewport and an emulated phone's: half the scenario, then the page loaded again (as a
// phone's browser does with a page it discarded in the background), by a reload, by back and
// forward, and frozen and resumed; each time the same window, ticks and score come back, by their
// pixels and by the state the page keeps. A new tab starts afresh, and so does the page after 終了.
// Spoiled states in the tab's storage are refused with a line in the console, never a page error.
//
// usage: node restore.js PAGE-FOLDER --geometry FILE [--viewport desktop|phone]
//   --viewport: that viewport's scenario alone, and the spoiled states on the desktop's (CTest runs the
//   two side by side)
'use strict';
const path = require('path');
const { PNG } = require('pngjs');
const { openEngine } = require('./engines');
const { serve } = require('./pagehost');
const { windowsFrom, shift, pointOn, finder } = require('./windows');
const { dark, red, look, settledShot, CssScreen } = require('./pixels');
const { OrvanelSession, keptRecord, keptState, scrolledBy } = require('./kept');
const { checks, options, run } = require('./checks');

const [site, ...rest] = process.argv.slice(2);
const { geometry, viewport: only } = options(rest);
const { selection: SELECTION, sheet: SHEET, frame: FRAME } = windowsFrom(geometry);
const SCORE = SHEET.rect(SHEET.line('score')),
    PASS_HINT = SHEET.rect(SHEET.line('passHint'));

const VIEWPORTS = [
    { name: 'desktop', width: 1280, height: 1024 },
    { name: 'phone', width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
];

let engine = null;
const { check, poll } = checks(() => engine);
const windows = finder(() => engine, { selection: SELECTION, sheet: SHEET, frame: FRAME }, poll);

const pause = ms => new Promise(resolve => setTimeout(resolve, ms));
// The record the page keeps for the tab, as text, to compare whole.
const saved = () => engine.evaluate(`sessionStorage.getItem('${OrvanelSession.key}')`);

// The page as it shows once it has settled, repainted whole, and what of it may differ in another
// screenshot that shows the same. Where a page's pixel is no whole number of the device's (a
// phone's page, scaled to fit), Qt's partial repaints leave seams a device pixel wide that a whole
// repaint does not (the phase of a dotted focus frame, the edge of a scroll bar's thumb moved):
// there the screen is made a pixel shorter and then as it was, which repaints the program whole
// and changes nothing else. The edge of the sheet's horizontal thumb falls a device pixel either
// way even so; there the scroll bars are left out, their place checked by the state kept, which
// holds the scroll exactly.
async function shown(viewport) {
    const [width, height] = await engine.evaluate('[innerWidth, innerHeight]');
    const perCssPixel = (viewport.deviceScaleFactor * viewport.width) / width;
    if (Number.isInteger(perCssPixel)) return { png: await settledShot(engine), masks: [], perCssPixel };
    await engine.page.setViewport({ ...viewport, height: viewport.height - 1 });
    await settledShot(engine);
    await engine.page.setViewport(viewport);
    const png = await settledShot(engine);
    const bar = new CssScreen(PNG.sync.read(png), perCssPixel).titleBar();
    const masks = [];
    if (bar && windows.isSheet(bar.width)) {
        const sheet = FRAME.clientBelow(bar);
        const clientHeight = height - sheet.y - FRAME.border,
            thick = SHEET.scrollBar;
        masks.push(
            [sheet.x + sheet.width - thick, sheet.y, thick, clientHeight],
            [sheet.x, sheet.y + clientHeight - thick, sheet.width, thick],
        );
    }
    return { png, masks, perCssPixel };
}

// How many device pixels of `a` differ from `b`, but within `masks` (CSS pixels, one more each
// way).
function differing(a, b, masks, perCssPixel) {
    const [x, y] = [PNG.sync.read(a), PNG.sync.read(b)];
    if (x.width !== y.width || x.height !== y.height) return Infinity;
    const f = perCssPixel;
    const masked = (i, j) =>
        masks.some(
            ([mx, my, mw, mh]) =>
                i >= (mx - 1) * f && i <= (mx + mw + 1) * f && j >= (my - 1) * f && j <= (my + mh + 1) * f,
        );
    let n = 0;
    for (let at = 0; at < x.data.length; at += 4) {
        if (
            (x.data[at] !== y.data[at] ||
                x.data[at + 1] !== y.data[at + 1] ||
                x.data[at + 2] !== y.data[at + 2]) &&
            !masked((at / 4) % x.width, Math.floor(at / 4 / x.width))
        )
            ++n;
    }
    return n;
}

// Waits for the page to load again and show the window it showed before, then for it to be the
// same to the pixel, with the same state kept (`state`, or what the page keeps now).
async function sameAfter(what, before, load, state = null) {
    state = state ?? (await saved());
    await load();
    await poll(async () => (await look(engine)).titleBar(), `${what}: the program shows again`);
    await poll(async () => {
        const now = await shown(engine.viewport);
        return differing(now.png, before.png, now.masks, now.perCssPixel) === 0;
    }, `${what}: the page shows exactly what it showed, to the pixel`);
    check(
        (await saved()) === state,
        `${what}: the state kept for the tab is the same (${state.length} bytes)`,
    );
}

async function click(at, window, name) {
    if (engine.touch) await engine.page.touchscreen.tap(...pointOn(at, window, name));
    else await engine.click(...pointOn(at, window, name));
}

async function scenario(address, viewport) {
    engine = await openEngine('chromium', viewport);
    engine.touch = Boolean(viewport.hasTouch);
    engine.viewport = { deviceScaleFactor: 1, ...viewport };
    const on = viewport.name;
    console.log(`# ${on} (${viewport.width}x${viewport.height})`);
    await engine.open(address);
    let main = await windows.selection(`${on}: the selection window shows`);
    await click(main, SELECTION, SELECTION.year(3));
    await click(main, SELECTION, SELECTION.command('start'));
    let sheet = await windows.sheet(`${on}: the sheet opens`);
    // Ticks in three sections: right answers to 1, 2 and 49, a wrong one to 3.
    for (const [q, c] of [
        [1, 1],
        [2, 2],
        [3, 4],
        [49, 1],
    ])
        await click(sheet, SHEET, SHEET.box(q, c));
    await poll(
        async () => (await look(engine)).count(shift(sheet, SHEET.tick(SHEET.box(49, 1))), dark) > 4,
        `${on}: the boxes are ticked`,
    );
    await sameAfter(`${on}, ticked, reloaded`, await shown(engine.viewport), () => engine.reload());

    // On a phone the score line lies far to the right of the screen: the sheet brings it into
    // view once 通常採点 is tapped.
    const scoreOnScreen = async () => {
        const [x, y, w, h] = shift(sheet, SCORE, await scrolledBy(engine));
        const [width, height] = await engine.evaluate('[innerWidth, innerHeight]');
        return x >= 0 && y >= 0 && x + w <= width && y + h <= height ? [x, y, w, h] : null;
    };
    if (engine.touch)
        check(
            !(await scoreOnScreen()),
            `${on}: with the sheet's top left in view, the score line is off the screen`,
        );
    await click(sheet, SHEET, SHEET.command('standardScoring'));
    await poll(async () => {
        const at = await scoreOnScreen();
        return (
            at &&
            (await look(engine)).count(at, red) > 5 &&
            (await look(engine)).count(shift(sheet, PASS_HINT, await scrolledBy(engine)), dark) > 40
        );
    }, `${on}: after 通常採点 the score and the pass hint show on the screen`);
    await sameAfter(`${on}, scored, reloaded`, await shown(engine.viewport), () => engine.reload());

    await click(sheet, SHEET, SHEET.command('allScoring'));
    await pause(500);
    await sameAfter(`${on}, 全採点, reloaded`, await shown(engine.viewport), () => engine.reload());

    await click(sheet, SHEET, SHEET.command('answers'));
    await pause(500);
    const highlighted = await shown(engine.viewport);
    await sameAfter(`${on}, 正解表示, reloaded`, highlighted, () => engine.reload());

    // Back and forward: the page comes back from the browser's back/forward cache where it is
    // kept there, as it was, or else loaded again and restored.
    // A page kept in the back/forward cache hears pageshow with persisted set, and keeps its
    // scripts' state; one loaded again has neither.
    await engine.evaluate("addEventListener('pageshow', e => { window.orvanelPersisted = e.persisted; })");
    const kept = await saved();
    await engine.page.goto('about:blank');
    await sameAfter(`${on}, away and back`, highlighted, () => engine.page.goBack(), kept);
    const cached = await engine.evaluate('window.orvanelPersisted === true');
    console.log(
        `   ${on}: the page came back ${cached ? 'from the back/forward cache' : 'by a new load, restored'}`,
    );
    await engine.page.goForward();
    await sameAfter(`${on}, forward and back again`, highlighted, () => engine.page.goBack(), kept);

    const cdp = await engine.page.createCDPSession();
    await sameAfter(`${on}, frozen and resumed`, highlighted, async () => {
        await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
        await pause(500);
        await cdp.send('Page.setWebLifecycleState', { state: 'active' });
    });
    // Chromium's emulated touch screen takes no more touches once a page has been frozen and
    // resumed, a plain page's as well: the phone's scenario goes on by mouse.
    engine.touch = false;

    await click(sheet, SHEET, SHEET.command('clear'));
    await pause(500);
    await sameAfter(`${on}, cleared, reloaded`, await shown(engine.viewport), () => engine.reload());

    // A new tab of the same browser starts afresh.
    const tab = await engine.browser.newPage();
    await tab.setViewport(viewport);
    await tab.goto(address);
    await poll(() => keptRecord(tab), `${on}: a new tab keeps a session of its own`, 20, { settles: false });
    const state = await keptState(tab);
    check(
        state.window === 'selection' && state.year === 0 && state.ticked.length === 0,
        `${on}: a new tab starts afresh, at the selection window`,
    );
    await tab.close();

    // 終了 ends the session: the page loaded again starts at the selection window.
    await engine.reload();
    sheet = await windows.sheet(`${on}: the sheet is back once more`);
    await engine.click(...sheet.closeBox);
    main = await windows.selection(`${on}: closing the sheet brings back the selection window`);
    await click(main, SELECTION, SELECTION.command('end'));
    await poll(
        () => engine.evaluate("!document.getElementById('status').hidden"),
        `${on}: 終了 ends the program`,
    );
    check((await saved()) === null, `${on}: 終了 forgets the session`);
    await engine.reload();
    await windows.selection(`${on}: loaded again after 終了, the page starts at the selection window`);
    check(engine.problems.length === 0, `${on}: the console shows no error`);
    await engine.close();
    engine = null;
}

// Spoiled states in the tab's storage: each one refused, the page at the selection window as on a
// first visit, with a line in the console that says why, and no page error.
async function spoiled(address) {
    engine = await openEngine('chromium', VIEWPORTS[0]);
    await engine.open(address);
    await windows.selection('the selection window shows');
    const { version } = OrvanelSession.parse(await saved()); // the page's, as it keeps the session
    const record = state => OrvanelSession.record(version, state);
    const good =
        '{"answersShown":false,"focus":"Button1","format":1,"scored":"standard","scroll":[0,0],' +
        '"ticked":[1,6],"tickedWhenScored":[1,6],"window":"sheet","year":3}';
    const cases = [
        ['cut short', record(good.slice(0, 60)), 'not a state'],
        ['edited by hand', record(good.replace('"ticked":[1,6]', '"ticked":[6,1]')), 'box'],
        [
            'an older version of the page',
            OrvanelSession.record('0123456789abcdef', good),
            'another version of the page',
        ],
        [
            'an older version of the state',
            record(good.replace('"format":1', '"format":0')),
            'another version',
        ],
        ['a year out of range', record(good.replace('"year":3', '"year":9')), 'year'],
        ['a box out of range', record(good.replace('"ticked":[1,6]', '"ticked":[1,400]')), 'box'],
        ['empty', record(''), 'empty'],
        ['oversized', record(good.replace('"Button1"', `"${'B'.repeat(100000)}"`)), 'longer than any'],
    ];
    for (const [what, value, why] of cases) {
        await engine.evaluate(`sessionStorage.setItem('${OrvanelSession.key}', ${JSON.stringify(value)})`);
        const from = engine.console.length;
        await engine.reload();
        await windows.selection(`${what}: the page starts at the selection window`);
        const said = await poll(
            async () => engine.console.slice(from).find(line => line.includes('not restored')),
            `${what}: the console says the saved session is not restored`,
            20,
            { settles: false },
        );
        check(said.includes(why), `${what}: and why (${said.slice(said.indexOf(':') + 2)})`);
        check(
            (await keptState(engine)).window === 'selection',
            `${what}: what is kept now is the fresh start`,
        );
    }
    check(engine.problems.length === 0, 'no spoiled state is a page error');
    await engine.close();
    engine = null;
}

async function main() {
    const server = await serve(path.resolve(site));
    const address = `http://127.0.0.1:${server.address().port}/`;
    try {
        for (const viewport of VIEWPORTS.filter(v => !only || v.name === only))
            await scenario(address, viewport);
        if (!only || only === VIEWPORTS[0].name) await spoiled(address);
    } finally {
        if (engine) await engine.close();
        server.close();
    }
}

run(main, () => engine);
