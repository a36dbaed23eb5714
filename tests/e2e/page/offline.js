// End-to-end: the page as an installed app, offline. In Debian's chromium, headless: the page is
// installable (its manifest, as the browser reads it), one visit keeps every file of it, and with
// the network gone it opens again and takes the scenario. A new version, once served, replaces the
// old one whole at the next visit, and then works offline in its turn.
//
// usage: node offline.js PAGE-FOLDER WEB-SOURCE-FOLDER CMAKE --geometry FILE
//   WEB-SOURCE-FOLDER holds the page's sources (index.html, sw.js.in, stamp.cmake): the test makes
//   a second version of the page from them.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { openEngine } = require('./engines');
const { serve } = require('./pagehost');
const { windowsFrom, shift, pointOn, finder } = require('./windows');
const { dark, look } = require('./pixels');
const { checks, options, run } = require('./checks');

const [site, webSource, cmake, ...rest] = process.argv.slice(2);
const { geometry } = options(rest);
const { selection: SELECTION, sheet: SHEET, frame: FRAME } = windowsFrom(geometry);
let engine = null;
const { check, poll } = checks(() => engine);
const windows = finder(() => engine, { selection: SELECTION, sheet: SHEET, frame: FRAME }, poll);

// The page's files as its worker keeps them: the version in their names, and the cache's name.
function versionOf(folder) {
    return fs.readFileSync(path.join(folder, 'sw.js'), 'utf8').match(/const VERSION = '([0-9a-f]+)'/)[1];
}

// A copy of the page with another index.html: another version, stamped as the build stamps one.
function anotherVersion() {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'orvanel-page-v2-'));
    fs.cpSync(site, folder, { recursive: true });
    const index = path.join(os.tmpdir(), `${path.basename(folder)}-index.html`);
    fs.writeFileSync(
        index,
        fs
            .readFileSync(path.join(webSource, 'index.html'), 'utf8')
            .replace('</body>', '<!-- the next version -->\n</body>'),
    );
    execFileSync(cmake, [
        `-DSITE=${folder}`,
        `-DINDEX=${index}`,
        `-DWORKER=${path.join(webSource, 'sw.js.in')}`,
        `-DPOLICY=${path.join(webSource, 'content-security-policy.txt')}`,
        `-DGEOMETRY=${geometry}`,
        '-P',
        path.join(webSource, 'stamp.cmake'),
    ]);
    // The stamp writes index.html and sw.js anew: their compressed copies are the old version's.
    const stale = ['index.html', 'sw.js'].flatMap(name => [`${name}.gz`, `${name}.br`]);
    for (const file of stale.map(name => path.join(folder, name)).concat(index)) fs.rmSync(file);
    return folder;
}

// Which version of the program the page loaded: the version in the names it fetched.
async function loadedVersion() {
    return engine.evaluate(`(performance.getEntriesByType('resource').map(e => e.name)
        .find(name => name.includes('orvanel.wasm?v=')) || '').split('?v=')[1]`);
}

// The page's caches, once its worker is in charge of the page.
async function keptVersions() {
    return poll(
        () =>
            engine.evaluate(`(async () => navigator.serviceWorker.controller
        ? (await caches.keys()).filter(name => name.startsWith('orvanel-')) : null)()`),
        'the service worker takes charge of the page',
        20,
        { settles: false },
    );
}

// Opens the sheet, ticks a box and scores it: the program runs, whatever served it.
async function shortRoad(main, what) {
    const click = async (at, window, name) => engine.click(...pointOn(at, window, name));
    await click(main, SELECTION, SELECTION.year(3));
    await click(main, SELECTION, SELECTION.command('start'));
    const sheet = await windows.sheet(`${what}: the sheet opens`);
    await click(sheet, SHEET, SHEET.box(1, 1));
    await click(sheet, SHEET, SHEET.command('standardScoring'));
    await poll(
        async () => (await look(engine)).count(shift(sheet, SHEET.rect(SHEET.line('passHint'))), dark) > 40,
        `${what}: the sheet scores`,
    );
}

async function main() {
    const server = await serve(path.resolve(site));
    const address = `http://127.0.0.1:${server.address().port}/`;
    const next = anotherVersion();
    engine = await openEngine('chromium', { width: 1280, height: 1024 });
    try {
        const session = await engine.page.createCDPSession();
        await engine.open(address);
        await windows.selection('the page shows the selection window');
        const errors = (await session.send('Page.getInstallabilityErrors')).installabilityErrors;
        check(
            errors.length === 0,
            `the page can be installed as an app${errors.length ? `: ${JSON.stringify(errors)}` : ''}`,
        );
        const manifest = JSON.parse((await session.send('Page.getAppManifest')).data);
        check(
            manifest.name === 'Orvanel 過去問題採点' &&
                manifest.display === 'standalone' &&
                ['192x192', '512x512'].every(size => manifest.icons.some(icon => icon.sizes === size)),
            "its manifest names it 「Orvanel 過去問題採点」, standalone, with the program's icon at 192 and 512 pixels",
        );

        const first = versionOf(site);
        check(
            JSON.stringify(await keptVersions()) === JSON.stringify([`orvanel-${first}`]),
            `one visit keeps the page in one cache, named by its files' content (orvanel-${first})`,
        );
        const kept =
            await engine.evaluate(`(async () => (await (await caches.open('orvanel-${first}')).keys())
            .map(request => new URL(request.url).pathname + new URL(request.url).search))()`);
        check(
            [
                '/',
                `/orvanel.js?v=${first}`,
                `/orvanel.wasm?v=${first}`,
                '/manifest.webmanifest',
                '/orvanel-192.png',
            ].every(file => kept.includes(file)),
            `it holds every file of the page: ${kept.join(' ')}`,
        );

        server.site.offline = true;
        await engine.open(address);
        let main = await windows.selection('with no network, the page opens again');
        await shortRoad(main, 'offline');

        server.site.offline = false;
        server.site.root = path.resolve(next);
        const second = versionOf(next);
        await engine.open(address);
        await windows.selection('a new version opens');
        check(
            (await loadedVersion()) === second,
            `online again, the new version served (${second}) runs at once`,
        );
        await poll(
            async () => JSON.stringify(await keptVersions()) === JSON.stringify([`orvanel-${second}`]),
            'the new version replaces the old one in the cache, whole',
            20,
            { settles: false },
        );

        server.site.offline = true;
        await engine.open(address);
        main = await windows.selection('offline, the new version opens');
        check((await loadedVersion()) === second, 'offline, the new version opens from the cache');
        await shortRoad(main, 'offline, the new version');
        check(engine.problems.length === 0, 'the console shows no error');
    } finally {
        await engine.close();
        server.close();
        fs.rmSync(next, { recursive: true, force: true });
    }
}

run(main, () => engine);
