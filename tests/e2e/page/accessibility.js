// End-to-end: the page as a screen reader gets it, in Debian's chromium, headless. The whole scenario
// is taken through the browser's accessibility tree alone (the DevTools protocol's
// Accessibility.queryAXTree and getFullAXTree), with no mouse and no coordinates: each part found
// by its role and name, activated by the click a reader's activation is, its state read from the
// tree. A tick by mouse shows in the tree too, a reader's focus moves the program's and brings the
// box into view, the program's moves the reader's, and axe-core finds nothing wrong with either
// window or with the error box.
//
// usage: node accessibility.js PAGE-FOLDER --geometry FILE
'use strict';
const fs = require('fs');
const path = require('path');
const { openEngine } = require('./engines');
const { serve } = require('./pagehost');
const { windowsFrom, shift, pointOn, finder } = require('./windows');
const { dark, look } = require('./pixels');
const { scrolledBy } = require('./kept');
const { checks, options, run } = require('./checks');
const { exposeInstance, spoilKey, expectLogged } = require('./errorbox');

const [site, ...rest] = process.argv.slice(2);
const { selection: SELECTION, sheet: SHEET, frame: FRAME } = windowsFrom(options(rest).geometry);
const AXE = path.join(path.dirname(require.resolve('axe-core')), 'axe.min.js');

let engine = null;
let cdp = null;
const { check, poll } = checks(() => engine);
const windows = finder(() => engine, { selection: SELECTION, sheet: SHEET, frame: FRAME }, poll);

// The tree as a reader gets it: the nodes that are not ignored, with their role, name,
// description and properties.
async function tree() {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    return nodes
        .filter(n => !n.ignored)
        .map(n => ({
            id: n.nodeId,
            parent: n.parentId,
            dom: n.backendDOMNodeId,
            role: n.role?.value,
            name: n.name?.value ?? '',
            description: n.description?.value ?? '',
            ...Object.fromEntries((n.properties || []).map(p => [p.name, p.value.value])),
        }));
}

// The text of the first status region whose text `wanted` accepts, once one says such a text: a
// reader hears a status region's text, whichever region it is.
function statusSaying(wanted, what) {
    return poll(async () => {
        const nodes = await tree();
        const texts = nodes
            .filter(n => n.role === 'status')
            .map(s =>
                nodes
                    .filter(n => n.parent === s.id)
                    .map(n => n.name)
                    .join(''),
            );
        return texts.find(wanted) || null;
    }, what);
}

// The nodes of a role and name, as a reader looks one up.
async function query(role, name) {
    const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
    const { nodes } = await cdp.send('Accessibility.queryAXTree', {
        nodeId: root.nodeId,
        role,
        accessibleName: name,
    });
    return nodes.filter(n => !n.ignored);
}

async function one(role, name) {
    const found = await poll(
        async () => ((await query(role, name)).length ? query(role, name) : null),
        `there is a ${role} 「${name}」`,
    );
    check(found.length === 1, `one ${role} 「${name}」 (${found.length})`);
    return found[0];
}

const property = (node, name) => (node.properties || []).find(p => p.name === name)?.value.value;

// What a reader does to a node: activates it (the click a reader's activation is), or moves to it.
async function on(node, what) {
    const { object } = await cdp.send('DOM.resolveNode', { backendNodeId: node.backendDOMNodeId });
    await cdp.send('Runtime.callFunctionOn', {
        objectId: object.objectId,
        functionDeclaration:
            what === 'focus' ? 'function () { this.focus(); }' : 'function () { this.click(); }',
    });
}

const activate = async (role, name) => on(await one(role, name), 'activate');

async function checked(name) {
    const [node] = await query('checkbox', name);
    return property(node, 'checked');
}

// Counts by role, for the figures.
async function roles(what) {
    const counts = {};
    for (const node of await tree()) counts[node.role] = (counts[node.role] || 0) + 1;
    console.log(
        `   ${what}: ${Object.entries(counts)
            .map(([role, n]) => `${role} ${n}`)
            .join(', ')}`,
    );
    return counts;
}

async function axe(what) {
    if (!(await engine.evaluate('typeof axe !== "undefined"')))
        // Run as the debugger runs it, which the page's content policy does not govern (an
        // inline script tag would be refused).
        await engine.page.evaluate(fs.readFileSync(AXE, 'utf8'));
    // Beyond axe's defaults: WCAG 2.2's AA rules, best practice, and the experimental rules.
    const result = await engine.evaluate(`axe.run(document, {
        runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa',
                                         'best-practice', 'experimental'] },
    }).then(r => ({ violations: r.violations.map(v => v.id + ': ' + v.nodes.length + ' ' + v.help),
                    passes: r.passes.length }))`);
    check(
        result.violations.length === 0,
        `axe-core finds no violation on ${what} (${result.passes} rules passed)${result.violations.length ? ': ' + result.violations.join(' | ') : ''}`,
    );
}

async function scenario(address) {
    await engine.open(address);
    check(
        (await engine.evaluate('document.documentElement.lang')) === 'ja',
        'the page is in Japanese (lang="ja")',
    );
    await one('dialog', 'Orvanel');
    const counts = await roles('the selection window');
    check(
        counts.dialog === 1 && counts.radiogroup === 1 && counts.radio === 8,
        'the selection window is a dialog named by its title, the years a radio group of eight radios',
    );
    const group = await one('radiogroup', '過去問題');
    check(group, 'the radio group is named 過去問題');
    check(
        property(await one('radio', '平成22年度'), 'checked') === 'true',
        '平成22年度 is chosen as the program starts',
    );
    check(
        property(await one('button', '選択して開始'), 'focused') === true,
        "the reader's focus is where the program's is: on 選択して開始",
    );
    check(
        (await engine.evaluate('document.querySelector("canvas").getAttribute("aria-hidden")')) === 'true' &&
            (await engine.evaluate('document.querySelector("canvas").tabIndex')) === -1 &&
            !(await engine.evaluate('document.querySelector("canvas").isContentEditable')),
        'the canvas is hidden from the tree, and takes no focus',
    );
    await axe('the selection window');

    await activate('radio', '平成19年度');
    await poll(
        async () => property((await query('radio', '平成19年度'))[0], 'checked') === 'true',
        'activated, the radio 平成19年度 is chosen',
    );
    await activate('button', '選択して開始');
    await one('dialog', '回答用紙');
    await poll(
        async () => (await query('dialog', 'Orvanel')).length === 0,
        'the sheet is a dialog named by its title, and the selection window has left the tree',
    );
    const sheet = await roles('the sheet');
    check(
        sheet.group >= 92 + 7 + 2 && sheet.checkbox === 368 && sheet.status === 2,
        "the sheet: its 368 check boxes, grouped per question, and a status region (beside the page's own, " +
            'where a window that comes up is said)',
    );
    const said = await statusSaying(
        text => text.startsWith('回答用紙'),
        'the page says the window that came up',
    );
    check(said === '回答用紙 平成19年度学科試験', `the page says the window that came up: 「${said}」`);
    const nodes = await tree();
    const byId = new Map(nodes.map(n => [n.id, n]));
    const grouped = nodes
        .filter(n => n.role === 'checkbox')
        .every(n => {
            const [, q] = n.name.match(/^問題(\d+) 選択肢[1-4]$/) || [];
            return q && byId.get(n.parent)?.role === 'group' && byId.get(n.parent)?.name === `問題${q}`;
        });
    check(grouped, 'each check box is named by its question and choice, in a group named as its question');
    const texts = nodes.filter(n => n.role === 'StaticText').map(n => n.name);
    check(
        [
            '平成19年度学科試験',
            '全92問中 60問を選択し、解答して下さい。',
            '問正解',
            '15問のうち10問を',
            '選択して解答',
        ].every(text => texts.includes(text)),
        'the texts a sighted user reads are there as text',
    );
    check(!texts.includes('正解36問以上が合格圏内'), 'the pass hint, hidden, is not');
    await axe('the sheet');

    for (const name of ['問題1 選択肢1', '問題2 選択肢2', '問題3 選択肢4'])
        await on(await one('checkbox', name), 'activate');
    await poll(
        async () =>
            (await checked('問題1 選択肢1')) === 'true' && (await checked('問題3 選択肢4')) === 'true',
        'activated, the check boxes are ticked',
    );
    // A tick by mouse changes the tree too.
    const at = await windows.sheet('the sheet shows');
    await engine.click(...pointOn(at, SHEET, SHEET.box(4, 4)));
    await poll(
        async () => (await checked('問題4 選択肢4')) === 'true',
        'a tick by mouse shows in the tree at once',
    );

    await activate('button', '通常採点');
    const status = await statusSaying(text => text.includes('問正解'), 'the status region says the score');
    // Three right: 1, 2 and 4; 3 has a wrong choice.
    check(
        status === '60問中 3 問正解 正解36問以上が合格圏内',
        `the status region reads 「${status}」, the program's score`,
    );
    check(
        (await tree()).some(n => n.role === 'StaticText' && n.name === '正解36問以上が合格圏内'),
        'the pass hint, shown, is in the tree',
    );

    await activate('button', '正解表示');
    await one('button', '正解消去');
    const shown = await poll(async () => {
        const marked = (await tree()).filter(
            n => n.role === 'checkbox' && n.description === '正解（赤の太字で表示）',
        );
        return marked.length === 92 ? marked : null;
    }, 'shown, the 92 correct answers are told apart in the tree by their description');
    check(
        shown.every(n => {
            const [, q, c] = n.name.match(/^問題(\d+) 選択肢(\d)$/);
            return Number(c) === ((Number(q) - 1) % 4) + 1;
        }),
        'and they are the correct ones',
    );

    // The reader moves to a box far down the sheet: the program's focus goes with it, and the
    // sheet brings it into view.
    const far = await one('checkbox', '問題86 選択肢1');
    await on(far, 'focus');
    await poll(
        async () => (await scrolledBy(engine))[1] > 0,
        'a box the reader moves to is scrolled into view',
    );
    const [x, y, , h] = shift(at, SHEET.tick(SHEET.box(86, 1)), await scrolledBy(engine));
    check(y > at.y && y + h < at.y + 1000, `and shows on the screen (at ${x}, ${y})`);
    // The program's focus moves the reader's: a Tab goes on to the box's next choice.
    await engine.keys('Tab');
    await poll(
        async () => property((await query('checkbox', '問題86 選択肢2'))[0], 'focused') === true,
        "Tab moves the program's focus, and the reader's goes with it",
    );
    await engine.keys('Space');
    await poll(
        async () => (await checked('問題86 選択肢2')) === 'true',
        'Space on the focused element ticks its box',
    );
    const before = (await look(engine)).count(
        shift(at, SHEET.tick(SHEET.box(86, 2)), await scrolledBy(engine)),
        dark,
    );
    check(before > 4, 'and the tick shows on the canvas');

    await activate('button', '回答クリア');
    await poll(
        async () => (await tree()).filter(n => n.role === 'checkbox' && n.checked === 'true').length === 0,
        'after 回答クリア no box is ticked',
    );
    check(
        (await tree()).every(n => n.description !== '正解（赤の太字で表示）'),
        'and none is shown as correct',
    );

    // The frame's close box is a button of the window's.
    await on(await one('button', '閉じる'), 'activate');
    await one('dialog', 'Orvanel');
    check(
        (await query('dialog', '回答用紙')).length === 0,
        'its close box closes the sheet, and the selection window is back',
    );
    await activate('button', '終了');
    await poll(() => engine.evaluate("!document.getElementById('status').hidden"), '終了 ends the program');
    check(
        (await tree()).every(n => n.role !== 'dialog'),
        'and no window is left in the tree',
    );
    check(engine.problems.length === 0, 'the console shows no error');
}

// The program's error box, in the tree: an alert dialog over the sheet, the only window a reader
// can reach until it is closed. (The key is spoiled in the program's memory, as in page.js.)
async function errorBox(address) {
    await exposeInstance(engine);
    await engine.open(address);
    await one('dialog', 'Orvanel');
    await activate('button', '選択して開始');
    await one('dialog', '回答用紙');
    const spoiled = await spoilKey(engine);
    await activate('button', '通常採点');
    // The overflow is logged, as it must be: expected here, so taken off the page's problems.
    await expectLogged(engine, '整数オーバーフロー');
    const alert = await one('alertdialog', 'Orvanel 過去問題採点');
    check(property(alert, 'modal') === true, 'an error shows an alert dialog, modal');
    check(
        (await tree()).some(
            n => n.role === 'StaticText' && n.name.includes('整数オーバーフローが発生しました。'),
        ),
        'its message is in the tree',
    );
    check(
        (await query('checkbox', '問題1 選択肢1')).length === 0,
        "while it shows, the sheet is out of the reader's reach",
    );
    await axe('the error box');
    await activate('button', 'OK');
    await poll(async () => (await query('alertdialog', 'Orvanel 過去問題採点')).length === 0, 'OK closes it');
    check((await query('checkbox', '問題1 選択肢1')).length === 1, 'and the sheet is back in reach');
    await engine.evaluate(`(found => { for (const at of found) for (let q = 0; q < 92; ++q)
        window.orvanelInstance.HEAPU8[at + q] = q % 4 + 1; })(${JSON.stringify(spoiled)})`);
}

// On an Android phone, where Qt's page layer adds a text field of its own for the phone's
// keyboard: nothing in the tree that the program does not show, and axe-core finds nothing wrong.
// In a new tab, where the program starts afresh: the tab before keeps the session its page saved,
// and that page saves it again on any change (the viewport's, for one), so storage cleared there
// could be written again before the next page loads, and that page would show what it restored.
async function androidPhone(address) {
    engine = await engine.newTab();
    cdp = await engine.page.createCDPSession();
    await cdp.send('Accessibility.enable');
    await engine.page.setUserAgent(
        'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 ' +
            '(KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36',
    );
    await engine.page.setViewport({
        width: 412,
        height: 915,
        deviceScaleFactor: 2.6,
        isMobile: true,
        hasTouch: true,
    });
    await engine.open(address);
    await one('dialog', 'Orvanel');
    check(
        (await engine.evaluate("document.querySelectorAll('body > input').length")) === 1,
        "on an Android phone, Qt's page layer has its text field in the page",
    );
    const fields = (await tree()).filter(n => n.role === 'textbox');
    check(fields.length === 0, `and it is not in the tree (${fields.length} text fields there)`);
    await axe('the selection window on an Android phone');
}

async function main() {
    const server = await serve(path.resolve(site));
    const address = `http://127.0.0.1:${server.address().port}/`;
    engine = await openEngine('chromium', { width: 1280, height: 1024 });
    cdp = await engine.page.createCDPSession();
    await cdp.send('Accessibility.enable');
    try {
        await scenario(address);
        await errorBox(address);
        await androidPhone(address);
    } finally {
        await engine.close();
        server.close();
    }
}

run(main, () => engine);
