// The three browser engines the page is taken through, behind one small interface, so that one
// scenario serves them all:
//   chromium  Debian's chromium, headless, through puppeteer-core (the DevTools protocol);
//   firefox   Debian's Firefox ESR in a real window (run under Xvfb), through puppeteer-core's
//             WebDriver BiDi;
//   webkit    WebKitGTK's MiniBrowser in a real window (under Xvfb), through its WebDriver
//             (WebKitWebDriver), spoken to as plain HTTP.
// Each gives: open(url), reload(), evaluate(expression), click(x, y), clickToLoad(x, y) (a click
// that loads a page), keys(...names), shot() (a PNG of the page as shown), problems (what the
// page's console reported as errors, and unhandled failures), console (all it printed) and close().
// Points are the page's CSS pixels.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const CHROMIUM_ARGS = [
    // No network beyond the local server; WebGL in software, as a headless machine has no GPU.
    '--no-sandbox',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--enable-unsafe-swiftshader',
];

// Key names as the scenario says them, and as WebDriver sends them.
const WEBDRIVER_KEYS = { Tab: '\uE004', Enter: '\uE007', Space: ' ', ArrowDown: '\uE015', Shift: '\uE008' };

// Lines of the console that are the engine's own chatter, not the page's: software WebGL's
// performance notes.
const chatter = text => text.includes('GPU stall due to ReadPixels');

// What every engine keeps of its screenshots: the last one, and how many were taken, so that a
// wait can tell whether the page has changed without taking another.
const keepsShots = {
    shots: 0,
    lastShot: null,
    kept(shot) {
        this.shots += 1;
        this.lastShot = shot;
        return shot;
    },
};

class PuppeteerEngine {
    constructor(browser, page, profile) {
        Object.assign(this, keepsShots);
        this.browser = browser;
        this.page = page;
        this.profile = profile;
        this.problems = [];
        this.console = [];
        page.on('console', message => {
            const text = message.text();
            if (chatter(text)) return;
            this.console.push(`${message.type()}: ${text}`);
            if (message.type() === 'error' || text.startsWith('orvanel:'))
                this.problems.push(`console ${message.type()}: ${text}`);
        });
        page.on('pageerror', error => {
            this.problems.push(`page error: ${error.message}`);
            this.console.push(`page error: ${error.stack}`);
        });
    }

    async open(url) {
        await this.page.goto(url);
    }

    async reload() {
        await this.page.reload();
    }

    async evaluate(expression) {
        return this.page.evaluate(expression);
    }

    async click(x, y) {
        await this.page.mouse.click(x, y);
    }

    // A click that loads a page anew.
    async clickToLoad(x, y) {
        await Promise.all([this.page.waitForNavigation(), this.page.mouse.click(x, y)]);
    }

    async keys(...names) {
        for (const name of names) {
            const [modifier, key] = name.includes('+') ? name.split('+') : [null, name];
            if (modifier) await this.page.keyboard.down(modifier);
            await this.page.keyboard.press(key === 'Space' ? ' ' : key);
            if (modifier) await this.page.keyboard.up(modifier);
        }
    }

    // (In chromium encoded for speed, not size: a phone's screen at three device pixels to one is
    // a large image, and the tests take many. WebDriver BiDi has no such choice.)
    async shot() {
        const speed = this.browser.protocol === 'cdp' ? { optimizeForSpeed: true } : {};
        return this.kept(Buffer.from(await this.page.screenshot({ type: 'png', ...speed })));
    }

    // A new tab of the same browser, in place of this one, which closes: the page starts there
    // with a session storage of its own, empty, as in any new tab.
    async newTab() {
        const tab = new PuppeteerEngine(this.browser, await this.browser.newPage(), this.profile);
        await this.page.close();
        return tab;
    }

    async close() {
        await this.browser.close();
        fs.rmSync(this.profile, { recursive: true, force: true });
    }
}

// A free port on loopback, for the WebDriver server.
function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.on('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

// WebKitGTK through its WebDriver. Its console reaches no WebDriver command, so the page is served
// with a few lines first in its head (serve()'s `first`) that keep what the console would show as
// an error, and any unhandled failure, in window.orvanelProblems; problems reads them.
class WebKitEngine {
    static async start(viewport) {
        const port = await freePort();
        const driver = spawn('/usr/bin/WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
            stdio: ['ignore', 'ignore', 'pipe'],
        });
        const base = `http://127.0.0.1:${port}`;
        const engine = new WebKitEngine(driver, base);
        for (let tries = 0; ; ++tries) {
            try {
                await fetch(`${base}/status`);
                break;
            } catch (error) {
                if (tries > 100) throw new Error(`WebKitWebDriver did not start: ${error.message}`);
                await new Promise(resolve => setTimeout(resolve, 100));
            }
        }
        const session = await engine.call('POST', '/session', {
            capabilities: {
                alwaysMatch: {
                    'webkitgtk:browserOptions': {
                        binary: '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
                        args: ['--automation'],
                    },
                },
            },
        });
        engine.session = `/session/${session.sessionId}`;
        await engine.call('POST', `${engine.session}/window/rect`, {
            x: 0,
            y: 0,
            width: viewport.width,
            height: viewport.height,
        });
        return engine;
    }

    constructor(driver, base) {
        Object.assign(this, keepsShots);
        this.driver = driver;
        this.base = base;
        this.seen = [];
        this.console = [];
    }

    async call(method, where, body) {
        const response = await fetch(this.base + where, {
            method,
            headers: { 'Content-Type': 'application/json' },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const answer = await response.json();
        if (!response.ok) throw new Error(`WebDriver ${method} ${where}: ${JSON.stringify(answer.value)}`);
        return answer.value;
    }

    get problems() {
        return this.seen;
    }

    // Brings the page's record of problems over; the scenario asks often enough.
    async gather() {
        const found = await this.call('POST', `${this.session}/execute/sync`, {
            script: 'const p = window.orvanelProblems || []; window.orvanelProblems = []; return p;',
            args: [],
        }).catch(() => []);
        this.seen.push(...found);
        this.console.push(...found);
    }

    async open(url) {
        await this.call('POST', `${this.session}/url`, { url });
    }

    async reload() {
        await this.call('POST', `${this.session}/refresh`, {});
    }

    async evaluate(expression) {
        await this.gather();
        return this.call('POST', `${this.session}/execute/sync`, {
            script: `return (${expression});`,
            args: [],
        });
    }

    async click(x, y) {
        await this.call('POST', `${this.session}/actions`, {
            actions: [
                {
                    type: 'pointer',
                    id: 'mouse',
                    parameters: { pointerType: 'mouse' },
                    actions: [
                        { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
                        { type: 'pointerDown', button: 0 },
                        { type: 'pause', duration: 50 },
                        { type: 'pointerUp', button: 0 },
                    ],
                },
            ],
        });
        await this.call('DELETE', `${this.session}/actions`);
    }

    // A click that loads a page anew: WebDriver's next command waits for the load.
    async clickToLoad(x, y) {
        await this.click(x, y);
    }

    async keys(...names) {
        const strokes = [];
        for (const name of names) {
            const [modifier, key] = name.includes('+') ? name.split('+') : [null, name];
            if (modifier) strokes.push({ type: 'keyDown', value: WEBDRIVER_KEYS[modifier] });
            strokes.push(
                { type: 'keyDown', value: WEBDRIVER_KEYS[key] },
                { type: 'keyUp', value: WEBDRIVER_KEYS[key] },
            );
            if (modifier) strokes.push({ type: 'keyUp', value: WEBDRIVER_KEYS[modifier] });
        }
        await this.call('POST', `${this.session}/actions`, {
            actions: [{ type: 'key', id: 'keyboard', actions: strokes }],
        });
        await this.call('DELETE', `${this.session}/actions`);
    }

    async shot() {
        await this.gather();
        return this.kept(Buffer.from(await this.call('GET', `${this.session}/screenshot`), 'base64'));
    }

    async close() {
        await this.call('DELETE', this.session).catch(() => {});
        this.driver.kill();
    }
}

// What is run first in the page for an engine whose console cannot be listened to (serve()'s
// `first`): what the console shows as an error (and the page's own warnings), and unhandled
// failures, kept for `problems`.
const WATCH = `
window.orvanelProblems = [];
(() => {
  const keep = what => window.orvanelProblems.push(what);
  const error = console.error.bind(console), warn = console.warn.bind(console);
  console.error = (...what) => { keep('console error: ' + what.join(' ')); error(...what); };
  console.warn = (...what) => { if (String(what[0]).startsWith('orvanel:')) keep('console warn: ' + what.join(' ')); warn(...what); };
  addEventListener('error', e => keep('page error: ' + e.message));
  addEventListener('unhandledrejection', e => keep('unhandled rejection: ' + e.reason));
})();
`;

async function openEngine(name, viewport) {
    if (name === 'webkit') return WebKitEngine.start(viewport);
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), `orvanel-${name}-`));
    const options =
        name === 'firefox'
            ? {
                  browser: 'firefox',
                  protocol: 'webDriverBiDi',
                  executablePath: '/usr/bin/firefox-esr',
                  headless: false,
              }
            : { executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS };
    const browser = await puppeteer.launch({ ...options, userDataDir: profile, defaultViewport: viewport });
    const [page] = await browser.pages();
    return new PuppeteerEngine(browser, page || (await browser.newPage()), profile);
}

// A finger put down at `from`, moved to `to` in six steps a frame apart, at rest a moment (a drag,
// not a flick) and lifted; `send(type, points)` hands each touch event to the engine. (Each move
// repaints the page's screen, at three device pixels to one on a phone: a few do.)
async function fingerDrag(send, from, to) {
    const steps = 6;
    await send('touchStart', [from]);
    for (let i = 1; i <= steps; ++i) {
        await send('touchMove', [from.map((f, k) => f + ((to[k] - f) * i) / steps)]);
        await new Promise(resolve => setTimeout(resolve, 16));
    }
    await new Promise(resolve => setTimeout(resolve, 300));
    await send('touchEnd', []);
}

module.exports = { WATCH, openEngine, fingerDrag };
