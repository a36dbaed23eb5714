// The user's session for this tab (the year, the window, every tick, what the last command
// showed), kept in the tab's own storage after every change, so that a page the browser put away
// and loads again (a phone's background tab, a reload) comes back as the user left it. The program
// writes and reads it (session/sessionkeeper.cpp); what it holds is written down in README.md.
//
// Only the version of the page that saved it reads it back; closing the tab forgets it, and so
// does 終了. A browser that keeps no storage for the page runs it as before.
'use strict';
class OrvanelSession {
    // Kept under this key, as a record of the page's version and the program's state, a line each.
    static key = 'orvanel-session';

    static record(version, state) {
        return `${version}\n${state}`;
    }

    // A record's version and state; null where it is none.
    static parse(record) {
        const cut = record.indexOf('\n');
        return cut < 0 ? null : { version: record.slice(0, cut), state: record.slice(cut + 1) };
    }

    constructor(version) {
        this.version = version;
    }

    static storage(use, otherwise) {
        try {
            return use(sessionStorage);
        } catch {
            return otherwise;
        }
    }

    // What this version of the page saved for the tab; null where it saved nothing.
    load() {
        const saved = OrvanelSession.storage(s => s.getItem(OrvanelSession.key), null);
        if (saved === null) return null;
        const record = OrvanelSession.parse(saved);
        if (record?.version !== this.version) {
            console.info('The session saved by another version of the page is not restored.');
            return null;
        }
        return record.state;
    }

    save(text) {
        OrvanelSession.storage(s => s.setItem(OrvanelSession.key, OrvanelSession.record(this.version, text)));
    }

    forget() {
        OrvanelSession.storage(s => s.removeItem(OrvanelSession.key));
    }
}

// The page's tests read and write records as the page does.
if (typeof module === 'object') module.exports = OrvanelSession;
