// What the page shows, pixel by pixel: the colours the tests look for, the page's screen read in
// its CSS pixels, and a screenshot once the page has settled.
'use strict';
const { PNG } = require('pngjs');
const { Screen } = require('./pagehost');

const dark = p => p[0] + p[1] + p[2] < 200;
const red = p => p[0] > 200 && p[1] < 80 && p[2] < 80;
const ink = p => p[0] + p[1] + p[2] < 300;

// What the page shows, read in the page's CSS pixels however dense the device's are.
class CssScreen extends Screen {
    constructor(png, perCssPixel) {
        super(png);
        this.f = perCssPixel;
        this.dense = new Screen(png);
    }

    pixel(x, y) {
        return this.dense.pixel(
            Math.min(this.png.width - 1, Math.round(x * this.f)),
            Math.min(this.png.height - 1, Math.round(y * this.f)),
        );
    }

    titleBar() {
        return this.css(this.dense.titleBar());
    }

    titleBarRun(fits) {
        return this.css(this.dense.titleBarRun(width => fits(width / this.f)));
    }

    css(box) {
        if (!box) return null;
        const out = {};
        for (const [key, value] of Object.entries(box)) out[key] = Math.round(value / this.f);
        return out;
    }
}

// A screenshot of the page once it has settled: two a moment apart that agree.
async function settledShot(engine) {
    let last = await engine.shot();
    for (let i = 0; i < 20; ++i) {
        await new Promise(resolve => setTimeout(resolve, 250));
        const now = await engine.shot();
        if (now.equals(last)) return now;
        last = now;
    }
    return last;
}

async function look(engine) {
    const png = PNG.sync.read(await engine.shot());
    return new CssScreen(png, png.width / (await engine.evaluate('innerWidth')));
}

module.exports = { dark, red, ink, CssScreen, settledShot, look };
