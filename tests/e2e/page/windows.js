// The program's windows as the tests meet them on the page: where their components are (the file
// the build writes with render_windows --geometry, as geometry.py reads it for the desktop's
// drivers), how the page frames them, and finding them on the page by their title bars.
'use strict';
const fs = require('fs');
const { look } = require('./pixels');

// One window of the program, as its components' places describe it: client coordinates, the
// sheet's in its content as it opens, not scrolled.
// The component `roles` gives a role; a role it does not have fails at once, by its name.
function named(roles, role, what) {
    if (!(role in roles)) throw new Error(`geometry.json names no ${what} '${role}'`);
    return roles[role];
}

class Window {
    constructor(described) {
        this.title = described.title;
        this.client = described.client;
        this.components = described.components;
        this.content = described.content || described.client;
        this.scrollBar = described.scrollBar || 0;
        this.years = described.years || [];
        this.choiceBoxes = described.choiceBoxes || [];
        this.commands = described.commands || {};
        this.scoreLine = described.scoreLine || {};
        this.heading = described.heading;
    }

    // The name of the sheet's check box of choice c of question q.
    box(q, c) {
        return this.choiceBoxes[q - 1][c - 1];
    }

    // The name of the selection window's item of year `index`.
    year(index) {
        return this.years[index];
    }

    // The name of a command's button, by its role (tools/render_windows.cpp says each).
    command(role) {
        return named(this.commands, role, 'command');
    }

    // The name of a label of the sheet's score line, by its role.
    line(role) {
        return named(this.scoreLine, role, "score line's label");
    }

    rect(name) {
        return this.components[name].rect;
    }

    // Where a click or a tap on a component lands: a check box or radio button on its indicator,
    // anything else in its middle.
    point(name) {
        return this.components[name].point;
    }

    // The inside of a check box's indicator, dark where it is ticked.
    tick(name) {
        return this.components[name].tick;
    }

    // A check box's caption, red where it is a correct answer being shown.
    caption(name) {
        return this.components[name].caption;
    }
}

// How the page frames a window, as the program says (`pageFrame`): a border, a title bar, and the
// border again between the title bar and the client area; the close box is the title bar's last
// square.
class Frame {
    constructor({ border, titleBar }) {
        this.border = border;
        this.titleBar = titleBar;
    }

    // A window's client area, below its title bar `bar` as the screen shows it.
    clientBelow(bar) {
        return {
            x: bar.x,
            y: bar.y + this.titleBar + this.border,
            width: bar.width,
            closeBox: [bar.x + bar.width - this.titleBar / 2, bar.y + this.titleBar / 2],
        };
    }

    // Whether a window's frame lies wholly on a screen of `width` by `height`, its client area
    // `clientHeight` high.
    wholeOnScreen(window, clientHeight, width, height) {
        return (
            window.x - this.border >= 0 &&
            window.y - this.titleBar - 2 * this.border >= 0 &&
            window.x + window.width + this.border <= width &&
            window.y + clientHeight + this.border <= height
        );
    }
}

// The selection window, the sheet and the page's frame round them, from the file the build wrote.
function windowsFrom(file) {
    const described = JSON.parse(fs.readFileSync(file, 'utf8'));
    return {
        selection: new Window(described.selection),
        sheet: new Window(described.sheet),
        frame: new Frame(described.pageFrame),
    };
}

// A rect of a window's client area (or of its content scrolled by `offset`) on the page.
function shift(window, [x, y, w, h], offset = [0, 0]) {
    return [window.x + x - offset[0], window.y + y - offset[1], w, h];
}

// Where on the page a click or tap on a component of the program's window `window` lands, the
// window shown there as `at` (its content scrolled by `offset`).
function pointOn(at, window, name, offset = [0, 0]) {
    const [x, y] = window.point(name);
    return [at.x + x - offset[0], at.y + y - offset[1]];
}

// The pixels of a rect, as one value to compare.
function region(screen, window, rect, offset) {
    const [x, y, w, h] = shift(window, rect, offset);
    const values = [];
    for (let j = y; j < y + h; ++j) for (let i = x; i < x + w; ++i) values.push(screen.pixel(i, j).join(','));
    return values.join(';');
}

// A test's windows, found on the page by their title bars, which Qt's page draws in the active
// window's blue: the selection window by its width, the sheet as any wider one.
function finder(engine, windows, poll) {
    const isSelection = width => Math.abs(width - windows.selection.client[0]) <= 1;
    const isSheet = width => width > windows.selection.client[0] + 2;
    // The active window's client area once it shows, framed, and `isIt` takes its width.
    const active = (isIt, what, seconds) =>
        poll(
            async () => {
                const bar = (await look(engine())).titleBar();
                return bar && Math.abs(bar.height - windows.frame.titleBar) <= 1 && isIt(bar.width)
                    ? windows.frame.clientBelow(bar)
                    : null;
            },
            what,
            seconds,
        );
    return {
        isSelection,
        isSheet,
        selection: (what, seconds) => active(isSelection, what, seconds),
        sheet: (what, seconds) => active(isSheet, what, seconds),
    };
}

module.exports = {
    windowsFrom,
    shift,
    pointOn,
    region,
    finder,
};
