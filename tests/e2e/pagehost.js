// The page's host and browser for its test and its benchmark: a static server on loopback, as any
// host would serve the folder; Debian's chromium, headless; and what the page shows.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { PNG } = require('pngjs');

// What was served, by file name: its encoding and size on the wire.
const served = new Map();

// A static host, as any would be: the precompressed copy where the browser takes it.
function serve(root) {
    const types = {
        '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
        '.svg': 'image/svg+xml', '.png': 'image/png', '.txt': 'text/plain; charset=utf-8',
    };
    const server = http.createServer((request, response) => {
        let file = path.join(root, path.normalize(decodeURIComponent(new URL(request.url, 'http://h').pathname)));
        if (!file.startsWith(root))
            return response.writeHead(403).end();
        if (file.endsWith('/'))
            file += 'index.html';
        const accepted = request.headers['accept-encoding'] || '';
        const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' };
        let body = file;
        for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
            if (accepted.includes(encoding) && fs.existsSync(file + suffix)) {
                body = file + suffix;
                headers['Content-Encoding'] = encoding;
                break;
            }
        }
        fs.readFile(body, (error, data) => {
            if (error)
                return response.writeHead(404).end();
            served.set(path.basename(file), { encoding: headers['Content-Encoding'] || 'none', bytes: data.length });
            response.writeHead(200, headers).end(data);
        });
    });
    return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// A fresh browser with its own empty profile: nothing cached.
function launch(profile, viewport) {
    return puppeteer.launch({
        executablePath: '/usr/bin/chromium',
        headless: true,
        userDataDir: profile,
        defaultViewport: viewport,
        // No network beyond the local server; WebGL in software, as a headless machine has no GPU.
        args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync',
               '--enable-unsafe-swiftshader'],
    });
}

// What the page shows, pixel by pixel.
class Screen {
    constructor(png) {
        this.png = png;
    }

    pixel(x, y) {
        const i = (y * this.png.width + x) * 4;
        return [this.png.data[i], this.png.data[i + 1], this.png.data[i + 2]];
    }

    count([x, y, w, h], test) {
        let n = 0;
        for (let j = y; j < y + h; ++j)
            for (let i = x; i < x + w; ++i)
                n += test(this.pixel(i, j)) ? 1 : 0;
        return n;
    }

    // The bounding box of the active window's title bar, which Qt's page draws in this blue (an
    // inactive one is grey); null when no window is active.
    titleBar() {
        let [x0, y0, x1, y1] = [Infinity, Infinity, -1, -1];
        for (let y = 0; y < this.png.height; ++y) {
            for (let x = 0; x < this.png.width; ++x) {
                const [r, g, b] = this.pixel(x, y);
                if (r === 48 && g === 140 && b === 198) {
                    x0 = Math.min(x0, x), y0 = Math.min(y0, y);
                    x1 = Math.max(x1, x), y1 = Math.max(y1, y);
                }
            }
        }
        return x1 < 0 ? null : { x: x0, y: y0, width: x1 - x0 + 1, height: y1 - y0 + 1 };
    }
}

async function look(page) {
    return new Screen(PNG.sync.read(await page.screenshot({ type: 'png' })));
}

module.exports = { Screen, launch, look, serve, served };
