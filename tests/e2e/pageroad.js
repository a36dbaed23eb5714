// What the page's tests share: where things are in the program's two windows (client
// coordinates, as on the desktop), the colours they are told by, and checks that fail as soon as
// the page reports a problem.
'use strict';

// Points of the selection window's client area.
const SELECTION_WIDTH = 442;
const START = [120, 272];
const EXIT = [316, 272];
const YEAR = { 0: [100, 89], 3: [100, 203], 7: [280, 203] };

// Points of the sheet's content (as the sheet opens, not scrolled).
const STANDARD = [368, 24], ALL = [448, 24], ANSWERS = [544, 24], CLEAR = [408, 64];
const PASS_HINT = [768, 48, 190, 18];
const SCORE = [662, 47, 26, 19];
const SCORE_CAPTION = [696, 48, 48, 18]; // "問正解", always there once the sheet has painted
const HEADING = [8, 8, 240, 30]; // the year's heading, "平成19年度学科試験"
// The first questions of the morning column, the same for every year.
const MORNING = [0, 80, 330, 560];
// The sheet's content, whole.
const SHEET_CONTENT = { width: 1121, height: 1241 };

// The top left of choice c of question q (1 to 15, the first column).
function choiceBox(q, c) {
    return [8 + 16 + 8 + 40 * (c - 1), 88 + 32 + 48 * (q - 1) + 16];
}

// Where a click or a tap on choice c of question q lands: on its check box.
function choicePoint(q, c) {
    const [x, y] = choiceBox(q, c);
    return [x + 6, y + 8];
}

// The inside of that check box, dark where it is ticked.
function choiceTick(q, c) {
    const [x, y] = choiceBox(q, c);
    return [x + 3, y + 4, 9, 9];
}

// The choice's number beside the box, red where it is a correct answer being shown.
function choiceNumber(q, c) {
    const [x, y] = choiceBox(q, c);
    return [x + 14, y, 19, 17];
}

const dark = p => p[0] + p[1] + p[2] < 200;
const red = p => p[0] > 200 && p[1] < 80 && p[2] < 80;
const ink = p => p[0] + p[1] + p[2] < 300;

// A rect of a window's client area (or of content scrolled by `offset`) on the screen.
function shift(window, [x, y, w, h], offset = [0, 0]) {
    return [window.x + x - offset[0], window.y + y - offset[1], w, h];
}

// The pixels of a rect, as one value to compare.
function region(screen, window, rect) {
    const [x, y, w, h] = shift(window, rect);
    const values = [];
    for (let j = y; j < y + h; ++j)
        for (let i = x; i < x + w; ++i)
            values.push(screen.pixel(i, j).join(','));
    return values.join(';');
}

// check, ok and poll, failing at once on any problem the page reported (`problems()`).
function checks(problems) {
    const fail = what => {
        throw new Error(what);
    };
    const ok = what => console.log('ok -', what);
    const noProblem = () => {
        if (problems().length)
            fail(`the page reported a problem: ${problems().join(' | ')}`);
    };
    const check = (condition, what) => {
        noProblem();
        if (!condition)
            fail(what);
        ok(what);
    };
    const poll = async (condition, what, seconds = 20) => {
        const deadline = Date.now() + seconds * 1000;
        for (;;) {
            noProblem();
            const result = await condition();
            if (result)
                return result;
            if (Date.now() > deadline)
                fail(`${what} (not within ${seconds} s)`);
            await new Promise(resolve => setTimeout(resolve, 100));
        }
    };
    return { check, ok, poll, fail };
}

module.exports = {
    SELECTION_WIDTH, START, EXIT, YEAR, STANDARD, ALL, ANSWERS, CLEAR, PASS_HINT, SCORE, SCORE_CAPTION,
    HEADING, MORNING, SHEET_CONTENT, choicePoint, choiceTick, choiceNumber, dark, red, ink, shift,
    region, checks,
};
