// The page's host for its tests and its benchmark: a static server on loopback, as any host would
// serve the folder, and what the page shows, pixel by pixel.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

// What was served, by file name: its encoding and size on the wire.
const served = new Map();

// What a careful host sends with every file of the page (docs/building.md): the page's own content
// policy, and what only a header can say: no framing of the page by another, no guessing of types,
// no address of the page sent along with a request.
const POLICY = fs
    .readFileSync(path.join(__dirname, '../../../page/content-security-policy.txt'), 'utf8')
    .trim();
const HOST_HEADERS = {
    'Content-Security-Policy': `${POLICY}; frame-ancestors 'none'`,
    'X-Content-Type-Options': 'nosniff',
    'Referrer-Policy': 'no-referrer',
};

// Served first in the head of every HTML page, before the page's own scripts: any breach of the
// content policy is said in the console, as an error the tests fail on. With `first`, what else a
// test needs there first.
const FIRST = `addEventListener('securitypolicyviolation', e => console.error(
    'orvanel: the content policy was violated:', e.violatedDirective, e.blockedURI || '(inline)',
    e.sourceFile ? e.sourceFile + ':' + e.lineNumber + ':' + e.columnNumber : ''));`;

// A static host, as any would be: the precompressed copy where the browser takes it, of those
// `encodings` the host serves (brotli and gzip, or one, or neither), with the headers a careful
// host sends. The server's `site` can be changed while it runs: `root`, the folder it serves (a
// new version of the page), and `offline`, which drops every request as a network that is gone
// would. `first`, if given, is script run first in every HTML page, before the page's own.
// `pace`, if given, paces every response to that many bytes a second, as a slow network does.
function serve(root, { first = '', encodings = ['br', 'gzip'], pace } = {}) {
    const types = {
        '.html': 'text/html; charset=utf-8',
        '.js': 'text/javascript',
        '.css': 'text/css',
        '.wasm': 'application/wasm',
        '.svg': 'image/svg+xml',
        '.png': 'image/png',
        '.txt': 'text/plain; charset=utf-8',
        '.webmanifest': 'application/manifest+json',
    };
    const suffixes = { br: '.br', gzip: '.gz' };
    const server = http.createServer((request, response) => {
        const site = server.site;
        const pathname = decodeURIComponent(new URL(request.url, 'http://h').pathname);
        // The tests' own script, there even offline: the page as kept for offline use asks for it.
        if (pathname === '/__first.js')
            return response
                .writeHead(200, { ...HOST_HEADERS, 'Content-Type': 'text/javascript' })
                .end(`${FIRST}\n${first}`);
        if (site.offline) return request.socket.destroy();
        let file = path.join(site.root, path.normalize(pathname));
        if (!file.startsWith(site.root)) return response.writeHead(403).end();
        if (file.endsWith('/')) file += 'index.html';
        const accepted = request.headers['accept-encoding'] || '';
        const headers = {
            ...HOST_HEADERS,
            'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        };
        let body = file;
        const html = path.extname(file) === '.html';
        for (const encoding of encodings) {
            if (!html && accepted.includes(encoding) && fs.existsSync(file + suffixes[encoding])) {
                body = file + suffixes[encoding];
                headers['Content-Encoding'] = encoding;
                break;
            }
        }
        fs.readFile(body, (error, data) => {
            if (error) return response.writeHead(404).end();
            if (html)
                data = Buffer.from(
                    data.toString().replace('<head>', '<head>\n<script src="/__first.js"></script>'),
                );
            served.set(path.basename(file), {
                encoding: headers['Content-Encoding'] || 'none',
                bytes: data.length,
            });
            headers['Content-Length'] = data.length;
            response.writeHead(200, headers);
            if (!pace) return response.end(data);
            // A tenth of a second's worth at a time.
            const step = Math.max(1, Math.round(pace / 10));
            const send = at => {
                if (response.destroyed) return;
                if (at + step >= data.length) return response.end(data.subarray(at));
                response.write(data.subarray(at, at + step));
                setTimeout(send, 100, at + step);
            };
            send(0);
        });
    });
    server.site = { root, offline: false };
    return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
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
        for (let j = y; j < y + h; ++j) for (let i = x; i < x + w; ++i) n += test(this.pixel(i, j)) ? 1 : 0;
        return n;
    }

    // The bounding box of the active window's title bar, which Qt's page draws in this blue (an
    // inactive one is grey); null when no window is active.
    titleBar() {
        let [x0, y0, x1, y1] = [Infinity, Infinity, -1, -1];
        for (let y = 0; y < this.png.height; ++y) {
            for (let x = 0; x < this.png.width; ++x) {
                if (titleBlue(this.pixel(x, y))) {
                    ((x0 = Math.min(x0, x)), (y0 = Math.min(y0, y)));
                    ((x1 = Math.max(x1, x)), (y1 = Math.max(y1, y)));
                }
            }
        }
        return x1 < 0 ? null : { x: x0, y: y0, width: x1 - x0 + 1, height: y1 - y0 + 1 };
    }

    // The topmost run of title bar blue along a row whose width `fits` takes, as { x, y, width }:
    // one window's bar where another's, drawn active too, would widen titleBar()'s box.
    titleBarRun(fits) {
        for (let y = 0; y < this.png.height; ++y) {
            let run = 0;
            for (let x = 0; x <= this.png.width; ++x) {
                if (x < this.png.width && titleBlue(this.pixel(x, y))) {
                    ++run;
                    continue;
                }
                if (run && fits(run)) return { x: x - run, y, width: run };
                run = 0;
            }
        }
        return null;
    }
}

const titleBlue = ([r, g, b]) => r === 48 && g === 140 && b === 198;

module.exports = { Screen, serve, served };
