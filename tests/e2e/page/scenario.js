// End-to-end: the browser version, served as static files from a local server and loaded into a
// browser engine (engines.js: chromium, Firefox or WebKit), driven by real mouse and keyboard
// input, and checked by what the page shows (screenshots, read pixel by pixel) and by its
// console.
//
// usage: node scenario.js PAGE-FOLDER DOCS-FOLDER --geometry FILE [--engine NAME] [--screenshots DIR]
//
// DOCS-FOLDER holds the desktop's renderings of the windows, which the page's must match; FILE is
// where the windows' components are (render_windows --geometry).
'use strict';
const fs = require('fs');
const path = require('path');
const { PNG } = require('pngjs');
const { WATCH, openEngine } = require('./engines');
const { Screen, serve, served } = require('./pagehost');
const { windowsFrom, shift, pointOn, region, finder } = require('./windows');
const { dark, red, ink, look, settledShot } = require('./pixels');
const { scrolledBy } = require('./kept');
const { checks, options, run } = require('./checks');
const { exposeInstance, spoilKey, expectLogged } = require('./errorbox');
const { drawingWatched } = require('./drawing');

const [site, docs, ...rest] = process.argv.slice(2);
const { geometry, screenshots: shots, engine: engineName = 'chromium' } = options(rest);
const VIEWPORT = { width: 1280, height: 1024 };
const { selection: SELECTION, sheet: SHEET, frame: FRAME } = windowsFrom(geometry);
const SCORE = SHEET.rect(SHEET.line('score')),
    SCORE_CAPTION = SHEET.rect(SHEET.line('caption')),
    PASS_HINT = SHEET.rect(SHEET.line('passHint'));

// Run first in the page: how many device pixels the page has drawn on its canvases or uploaded
// as WebGL textures, so that the count means the same whichever way the page composes.
const DRAWN =
    'window.orvanelDrawn = 0;\n' +
    drawingWatched((name, area) => {
        window.orvanelDrawn += area;
    });

// The engine the page runs in: what it printed is in engine.problems and engine.console.
let engine = null;
const { check, poll } = checks(() => engine);
const windows = finder(() => engine, { selection: SELECTION, sheet: SHEET, frame: FRAME }, poll);

// How much of the ink in the page's `rect` (client coordinates of `window`) and in the desktop's
// rendering `reference` (the same rect) has no ink in the other within a pixel. Glyph edges fall
// a little differently (a few per cent); a missing character or a shifted widget is far more.
function inkMismatch(screen, window, reference, [rx, ry, rw, rh]) {
    const ref = new Screen(PNG.sync.read(fs.readFileSync(reference)));
    const refPixel = (x, y) => ref.pixel(x, y);
    const inkNear = (get, x, y) => {
        for (let dy = -1; dy <= 1; ++dy)
            for (let dx = -1; dx <= 1; ++dx) if (ink(get(x + dx, y + dy))) return true;
        return false;
    };
    const pagePixel = (x, y) => screen.pixel(window.x + x, window.y + y);
    let inked = 0,
        lost = 0;
    for (let y = ry + 1; y < ry + rh - 1; ++y) {
        for (let x = rx + 1; x < rx + rw - 1; ++x) {
            const inPage = ink(pagePixel(x, y)),
                inRef = ink(refPixel(x, y));
            inked += inPage || inRef ? 1 : 0;
            if ((inPage && !inkNear(refPixel, x, y)) || (inRef && !inkNear(pagePixel, x, y))) ++lost;
        }
    }
    return lost / inked;
}

async function main() {
    console.log(`# in ${engineName}`);
    const server = await serve(path.resolve(site), { first: (engineName === 'webkit' ? WATCH : '') + DRAWN });
    const address = `http://127.0.0.1:${server.address().port}/`;
    engine = await openEngine(engineName, VIEWPORT);
    try {
        await scenario(address);
        await keyboardRoad(address);
        if (engineName === 'chromium') {
            await zoomedRoad(address);
            await errorBox(address);
            await withoutWhatItNeeds(address);
            for (const [name, { encoding, bytes }] of served)
                console.log(`served ${name}: ${bytes} bytes, ${encoding}`);
        }
    } finally {
        await engine.close();
        server.close();
    }
}

async function click(at, window, name) {
    await engine.click(...pointOn(at, window, name));
}

async function shoot(name) {
    if (shots) {
        await new Promise(resolve => setTimeout(resolve, 300));
        fs.writeFileSync(path.join(shots, `page-${name}.png`), await engine.shot());
    }
}

const statusShown = async () => !(await engine.evaluate("document.getElementById('status').hidden"));

async function scenario(address) {
    await engine.open(address);
    check(
        (await engine.evaluate('document.title')) === 'Orvanel 過去問題採点',
        "the page's title is the program's",
    );
    let main = await windows.selection('the selection window shows, framed, with its title bar');
    let screen = await look(engine);
    // The year group: the buttons below it differ by the focus frame alone, which the desktop's
    // rendering, never focused, does not have.
    const selectionLost = inkMismatch(screen, main, path.join(docs, 'selection.png'), [
        0,
        0,
        SELECTION.client[0],
        SELECTION.rect(SELECTION.command('start'))[1],
    ]);
    check(
        selectionLost < 0.1,
        `the selection window looks as on the desktop (${(100 * selectionLost).toFixed(1)}% of its ink differs)`,
    );
    check(!(await statusShown()), 'the loading message is gone once the program runs');

    await click(main, SELECTION, SELECTION.year(3));
    await shoot('selection');
    await click(main, SELECTION, SELECTION.command('start'));
    let sheet = await windows.sheet('starting opens the sheet');
    check((await look(engine)).titleBar().width === sheet.width, 'starting hides the selection window');

    screen = await poll(async () => {
        const s = await look(engine);
        return s.count(shift(sheet, SCORE_CAPTION), dark) > 20 && s.count(shift(sheet, SCORE), red) > 5
            ? s
            : null;
    }, 'the sheet paints its score line');
    const sheetLost = inkMismatch(screen, sheet, path.join(docs, 'sheet-content.png'), SHEET.rect('Panel1'));
    check(
        sheetLost < 0.1,
        `the sheet's morning questions look as on the desktop (${(100 * sheetLost).toFixed(1)}% of their ink differs)`,
    );
    const zero = region(screen, sheet, SCORE);
    check(screen.count(shift(sheet, PASS_HINT), dark) === 0, 'no pass hint on a fresh sheet');
    const indicator = (q, c) => shift(sheet, SHEET.tick(SHEET.box(q, c)));
    const redText = (s, q, c) => s.count(shift(sheet, SHEET.caption(SHEET.box(q, c))), red);
    const before = screen.count(indicator(1, 1), dark);

    for (const q of [1, 2, 3]) await click(sheet, SHEET, SHEET.box(q, q)); // right answers
    await click(sheet, SHEET, SHEET.box(4, 1)); // a wrong one
    await poll(
        async () => (await look(engine)).count(indicator(1, 1), dark) > before + 4,
        'a click ticks a choice box',
    );

    // A tick draws again what it changed on the page's screen, the box (and the box the focus
    // left), not the window, its frame or the screen.
    const [width, height] = SHEET.rect(SHEET.box(5, 1)).slice(2);
    const boxArea = width * height * (await engine.evaluate('devicePixelRatio')) ** 2;
    for (const [what, want] of [
        ['a tick', true],
        ['taking it back', false],
    ]) {
        await new Promise(resolve => setTimeout(resolve, 500));
        await engine.evaluate('window.orvanelDrawn = 0');
        await click(sheet, SHEET, SHEET.box(5, 1));
        await poll(async () => {
            const s = await look(engine);
            return s.count(indicator(5, 1), dark) > before + 4 === want;
        }, `${what} shows`);
        await new Promise(resolve => setTimeout(resolve, 500));
        const drawn = await engine.evaluate('window.orvanelDrawn');
        check(
            drawn > 0 && drawn <= 4 * boxArea,
            `${what} draws ${(drawn / boxArea).toFixed(1)} times a box's area of the screen (4 at the most)`,
        );
    }

    await click(sheet, SHEET, SHEET.command('standardScoring'));
    screen = await poll(async () => {
        const s = await look(engine);
        return s.count(shift(sheet, PASS_HINT), dark) > 40 && region(s, sheet, SCORE) !== zero ? s : null;
    }, 'standard scoring shows the pass hint and a score');
    const standard = region(screen, sheet, SCORE);
    check(screen.count(shift(sheet, SCORE), red) > 10, 'the score is red');
    await shoot('scored');

    // Loaded again in the middle of the scenario, as a phone's browser loads a page it put away, the
    // page comes back as it was, to the pixel.
    const beforeReload = await settledShot(engine);
    await engine.reload();
    sheet = await windows.sheet('loaded again, the page shows the sheet');
    await poll(
        async () => (await settledShot(engine)).equals(beforeReload),
        'loaded again, the page shows the same window, ticks and score, to the pixel',
    );

    await click(sheet, SHEET, SHEET.command('allScoring'));
    screen = await poll(async () => {
        const s = await look(engine);
        return s.count(shift(sheet, PASS_HINT), dark) === 0 ? s : null;
    }, 'scoring all hides the pass hint');
    check(region(screen, sheet, SCORE) === standard, 'all-question scoring gives the same 3 here');
    check(redText(screen, 1, 1) === 0, 'no answer is red before showing answers');

    await click(sheet, SHEET, SHEET.command('answers'));
    screen = await poll(async () => {
        const s = await look(engine);
        return redText(s, 1, 1) > 5 && redText(s, 2, 2) > 5 ? s : null;
    }, 'showing answers turns the correct choices red');
    check(redText(screen, 4, 1) === 0, 'a wrong choice stays black');
    await shoot('highlighted');

    await click(sheet, SHEET, SHEET.command('clear'));
    await poll(async () => {
        const s = await look(engine);
        return (
            s.count(indicator(1, 1), dark) === before &&
            redText(s, 1, 1) === 0 &&
            region(s, sheet, SCORE) === zero
        );
    }, 'clearing unticks the boxes, removes the red and resets the score to 0');

    await click(sheet, SHEET, SHEET.command('answers'));
    await click(sheet, SHEET, SHEET.box(5, 1));
    await engine.click(...sheet.closeBox);
    main = await windows.selection('closing the sheet by its close box brings back the selection window');

    await click(main, SELECTION, SELECTION.year(7));
    await click(main, SELECTION, SELECTION.command('start'));
    sheet = await windows.sheet('the sheet opens again');
    await poll(async () => {
        const s = await look(engine);
        return (
            s.count(shift(sheet, SCORE_CAPTION), dark) > 20 &&
            s.count(indicator(5, 1), dark) === before &&
            redText(s, 1, 1) === 0
        );
    }, 'the sheet opens fresh for the next year');
    await engine.click(...sheet.closeBox);
    main = await windows.selection('the selection window is back');

    await click(main, SELECTION, SELECTION.command('end'));
    await poll(statusShown, "'終了' ends the program");
    const message = await engine.evaluate("document.getElementById('message').textContent");
    check(
        message === 'Orvanel 過去問題採点を終了しました。',
        `'終了' ends the program, and the page says so: ${message}`,
    );
    check(
        !(await engine.evaluate("document.getElementById('restart').hidden")),
        'the page offers to start again',
    );
    await poll(async () => (await look(engine)).titleBar() === null, 'no window is left');

    const restart = await engine.evaluate(
        "(r => [r.x + r.width / 2, r.y + r.height / 2])(document.getElementById('restart').getBoundingClientRect())",
    );
    await engine.clickToLoad(...restart);
    await windows.selection('starting again shows the selection window');
    check(engine.problems.length === 0, 'the console shows no error');
}

// The browser zoomed to 200 % (Ctrl +) once the page runs, and back (Ctrl -): the page is laid
// out half as wide and high in CSS pixels, each two device pixels wide, and the windows are drawn
// twice as large, each whole on the screen; the scenario by mouse works there as at 100 %.
async function zoomedRoad(address) {
    await engine.open(address);
    let main = await windows.selection('at 100 %, the selection window shows');
    // As the browser zooms: the same window, its CSS pixels larger, and no reload.
    const zoom = async percent => {
        await engine.page.setViewport({
            width: (VIEWPORT.width * 100) / percent,
            height: (VIEWPORT.height * 100) / percent,
            deviceScaleFactor: percent / 100,
        });
        return poll(
            async () => {
                const [width, ratio] = JSON.parse(
                    await engine.evaluate('JSON.stringify([innerWidth, devicePixelRatio])'),
                );
                const window =
                    width === (VIEWPORT.width * 100) / percent && ratio === percent / 100
                        ? await windows.selection(`at ${percent} %, the selection window shows`)
                        : null;
                return window &&
                    FRAME.wholeOnScreen(window, SELECTION.client[1], width, (VIEWPORT.height * 100) / percent)
                    ? window
                    : null;
            },
            `zoomed to ${percent} %, the page is ${(VIEWPORT.width * 100) / percent} CSS pixels wide and the selection window shows whole`,
        );
    };
    main = await zoom(200);
    const density = () =>
        engine.evaluate(
            "(c => c.width / c.getBoundingClientRect().width)(document.querySelector('#screen canvas'))",
        );
    check((await density()) === 2, 'at 200 %, the program draws two device pixels to each of its own, sharp');
    await shoot('zoomed-selection');
    await click(main, SELECTION, SELECTION.year(3));
    await click(main, SELECTION, SELECTION.command('start'));
    const sheet = await windows.sheet('at 200 %, starting opens the sheet');
    // The sheet is wider than the page now: what a command shows is brought into view, and the
    // program says how far it panned the sheet for that.
    const at = async name => shift(sheet, SHEET.rect(name), await scrolledBy(engine));
    const tick = async (q, c) => shift(sheet, SHEET.tick(SHEET.box(q, c)), await scrolledBy(engine));
    const redText = async (s, q, c) =>
        s.count(shift(sheet, SHEET.caption(SHEET.box(q, c)), await scrolledBy(engine)), red);
    const [before] = await poll(async () => {
        const s = await look(engine);
        return s.count(await at(SHEET.heading), dark) > 20 ? [s.count(await tick(1, 1), dark)] : null;
    }, 'at 200 %, the sheet paints');
    for (const q of [1, 2, 3]) await click(sheet, SHEET, SHEET.box(q, q));
    await poll(
        async () => (await look(engine)).count(await tick(1, 1), dark) > before + 4,
        'at 200 %, a click ticks a choice box',
    );
    await click(sheet, SHEET, SHEET.command('standardScoring'));
    await poll(async () => {
        const s = await look(engine);
        return (
            s.count(await at(SHEET.line('score')), red) > 10 &&
            s.count(await at(SHEET.line('passHint')), dark) > 40
        );
    }, 'at 200 %, standard scoring brings the score line into view: a red score and the pass hint');
    await shoot('zoomed-scored');
    await engine.click(...pointOn(sheet, SHEET, SHEET.command('answers'), await scrolledBy(engine)));
    await poll(
        async () => (await redText(await look(engine), 2, 2)) > 5,
        'at 200 %, showing answers brings them into view, the correct choices red',
    );
    await shoot('zoomed-highlighted');
    await engine.click(...pointOn(sheet, SHEET, SHEET.command('clear'), await scrolledBy(engine)));
    await poll(async () => {
        const s = await look(engine);
        return s.count(await tick(1, 1), dark) === before && (await redText(s, 2, 2)) === 0;
    }, 'at 200 %, clearing unticks the boxes and removes the red');
    await engine.click(...sheet.closeBox);
    await windows.selection('at 200 %, closing the sheet brings back the selection window');
    main = await zoom(100);
    check((await density()) === 1, 'back at 100 %, the program draws a device pixel to each of its own');
    check(engine.problems.length === 0, 'zoomed in and out, the console shows no error');
}

// The same scenario by keys, as on the desktop: Tab moves along the windows' order, the arrows
// along the years, Space ticks a box or presses a button, and Enter presses the focused button.
async function keyboardRoad(address) {
    await engine.open(address);
    await windows.selection('the selection window shows');
    // Focus starts on the start button; Tab to the years, Down to the second, Tab round to start.
    await engine.keys('Tab', 'ArrowDown', 'Tab', 'Tab', 'Enter');
    const sheet = await windows.sheet('by keys: Tab, Down and Enter open the sheet');
    const indicator = (q, c) => shift(sheet, SHEET.tick(SHEET.box(q, c)));
    const fresh = await poll(async () => {
        const s = await look(engine);
        return s.count(shift(sheet, SCORE_CAPTION), dark) > 20 ? s : null;
    }, 'the sheet paints');
    const unticked = fresh.count(indicator(5, 1), dark);
    await engine.keys('Space'); // the first box in the keyboard order is question 5's first choice
    await poll(
        async () => (await look(engine)).count(indicator(5, 1), dark) > unticked + 4,
        'by keys: Space ticks the focused box',
    );
    // Question 5's first box starts the order; 224 boxes on, the scoring buttons.
    await engine.keys(...Array(224).fill('Tab'), 'Space');
    await poll(
        async () => (await look(engine)).count(shift(sheet, PASS_HINT), dark) > 40,
        'by keys: Tab reaches 通常採点, and Space scores',
    );
    await engine.keys('Tab', 'Enter');
    await poll(
        async () => (await look(engine)).count(shift(sheet, PASS_HINT), dark) === 0,
        'by keys: Enter on 全採点 scores all, and the pass hint goes',
    );
    await engine.click(...sheet.closeBox);
    await windows.selection('the selection window is back');
    // From the start button on to 終了, past the years. (Forwards: WebKit's WebDriver sends
    // Shift+Tab as a key it cannot name.)
    await engine.keys('Tab', 'Tab', 'Enter');
    await poll(statusShown, "by keys: Tab and Enter reach '終了'");
    check(engine.problems.length === 0, 'the console shows no error');
}

// An error inside a handler, which the shipped keys never raise: the sheet's key is spoiled in the
// program's memory (reached through the page's instance, so chromium only), and scoring overflows.
// The program logs it and shows its error box over the sheet, which takes no input until Enter
// closes the box; then the sheet goes on.
async function errorBox(address) {
    await exposeInstance(engine);
    await engine.open(address);
    const main = await windows.selection('the selection window shows');
    await click(main, SELECTION, SELECTION.year(0));
    await click(main, SELECTION, SELECTION.command('start'));
    const sheet = await windows.sheet('the sheet opens');
    const indicator = (q, c) => shift(sheet, SHEET.tick(SHEET.box(q, c)));
    const unticked = (
        await poll(async () => {
            const s = await look(engine);
            return s.count(shift(sheet, SCORE_CAPTION), dark) > 20 ? s : null;
        }, 'the sheet paints')
    ).count(indicator(1, 1), dark);

    // The shipped key (choices 1, 2, 3, 4 down the paper) wherever it is held: every byte of it
    // made 200, a choice no question has.
    const spoiled = await spoilKey(engine);
    check(spoiled.length > 0, "the key is found in the program's memory");

    await click(sheet, SHEET, SHEET.command('standardScoring'));
    const logged = 'orvanel: 整数オーバーフローが発生しました。';
    const reported = await expectLogged(engine, logged); // expected here
    check(reported.length === 1, `only the overflow is logged: ${reported.join(' | ')}`);
    // Qt's page draws the sheet's title bar as active still: the box is told by its own, narrower.
    const boxBar = screen => screen.titleBarRun(width => width > 100 && width < 600);
    const errorBar = await poll(
        async () => boxBar(await look(engine)),
        'an overflow in a handler shows the error box',
    );
    await shoot('error');

    await click(sheet, SHEET, SHEET.box(1, 1));
    await new Promise(resolve => setTimeout(resolve, 500));
    const screen = await look(engine);
    check(
        boxBar(screen)?.width === errorBar.width && screen.count(indicator(1, 1), dark) === unticked,
        'the sheet takes no click while the error box shows',
    );

    await engine.keys('Enter');
    await poll(async () => !boxBar(await look(engine)), 'Enter closes the error box');
    await windows.sheet('the sheet is active again');
    await engine.evaluate(`(found => {
        for (const at of found)
            for (let q = 0; q < 92; ++q)
                window.orvanelInstance.HEAPU8[at + q] = q % 4 + 1;
    })(${JSON.stringify(spoiled)})`);
    await click(sheet, SHEET, SHEET.command('standardScoring'));
    await poll(
        async () => (await look(engine)).count(shift(sheet, PASS_HINT), dark) > 40,
        'with its key sound again, the sheet scores',
    );
    check(engine.problems.length === 0, 'the console shows no error');
}

// A browser without WebAssembly, or that gives the page no canvas to draw on, gets a message in
// Japanese, not a blank page.
async function withoutWhatItNeeds(address) {
    const browser = engine.browser;
    const cases = [
        [
            'WebAssembly',
            () => {
                delete window.WebAssembly;
            },
            'WebAssembly に対応していない',
        ],
        [
            'a canvas to draw on',
            () => {
                HTMLCanvasElement.prototype.getContext = () => null;
            },
            '画面を描画できない',
        ],
    ];
    for (const [lacking, remove, said] of cases) {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(remove);
        await page.goto(address);
        // (Where the program has started first, once its first frame has run.)
        await page
            .waitForFunction(text => document.querySelector('#message').textContent.includes(text), {}, said)
            .catch(() => {});
        const message = await page.$eval('#message', e => e.textContent);
        const shown = await page.$eval('#status', e => !e.hidden);
        check(shown && message.includes(said), `without ${lacking} the page says so: ${message}`);
        await page.close();
    }
}

run(main, () => engine);
