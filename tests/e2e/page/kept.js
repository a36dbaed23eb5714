// The session the page keeps for its tab, as the tests read it.
'use strict';

// The session the page keeps for its tab, its record read as the page reads it (page/session.js):
// the record as the program last saved it (keptRecord; of a page of the engine's, or any other
// puppeteer page: { version, state }), or its state, parsed (keptState); null where none is kept.
const OrvanelSession = require('../../../page/session.js');
async function keptRecord(page) {
    const kept = await page.evaluate(`sessionStorage.getItem('${OrvanelSession.key}')`);
    return kept === null ? null : OrvanelSession.parse(kept);
}
async function keptState(page) {
    const record = await keptRecord(page);
    return record === null ? null : JSON.parse(record.state);
}

// How far the sheet's content is panned, as the program keeps it, once it has come to rest.
async function scrolledBy(engine) {
    let last = null;
    for (;;) {
        const now = JSON.stringify((await keptState(engine))?.scroll ?? [0, 0]);
        if (now === last) return JSON.parse(now);
        last = now;
        await new Promise(resolve => setTimeout(resolve, 100));
    }
}

module.exports = { OrvanelSession, keptRecord, keptState, scrolledBy };
