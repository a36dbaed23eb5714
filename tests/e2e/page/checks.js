// How a test of the page checks, and ends: checks that report themselves and fail at once on any
// problem the page reported, the test's options, and its main run to the end.
'use strict';
const { look } = require('./pixels');

// The checks of a test of the page `engine()` runs in: each reports itself ("ok - ...") and
// fails at once, with what the page reported, on any problem the page's console showed.
//   check(condition, what)   passes where condition holds
//   poll(condition, what)    awaits condition() until it gives something, and gives that; fails
//                            as soon as the program's windows show and stay as they are for
//                            QUIET seconds without it (the program has done what it will do),
//                            or after `seconds` at the most. A wait for what does not show on the
//                            screen (a worker, a stored session) says { settles: false }.
//   ok(what)                 says a step passed that the test saw by other means
const QUIET = 4;
function checks(engine) {
    const fail = what => {
        throw new Error(what);
    };
    const ok = what => console.log('ok -', what);
    const noProblem = () => {
        const problems = engine().problems;
        if (problems.length) fail(`the page reported a problem: ${problems.join(' | ')}`);
    };
    const check = (condition, what) => {
        noProblem();
        if (!condition) fail(what);
        ok(what);
    };
    const poll = async (condition, what, seconds = 20, { settles = true } = {}) => {
        const deadline = Date.now() + seconds * 1000;
        let shown = null;
        let since = Date.now();
        for (;;) {
            noProblem();
            const shots = engine().shots;
            const result = await condition();
            if (result) {
                ok(what);
                return result;
            }
            if (Date.now() > deadline) fail(`${what} (not within ${seconds} s)`);
            if (settles) {
                // What the condition looked at, or a look of its own where it looked at nothing.
                const now = engine().shots > shots ? engine().lastShot : await engine().shot();
                if (!shown || !now.equals(shown)) {
                    shown = now;
                    since = Date.now();
                } else if (Date.now() - since > QUIET * 1000 && (await look(engine())).titleBar()) {
                    fail(`${what} (the page has shown the same for ${QUIET} s without it)`);
                }
            }
            await new Promise(resolve => setTimeout(resolve, 100));
        }
    };
    return { check, ok, poll, fail };
}

// The options after a test's fixed arguments: --name value.
function options(args) {
    const named = {};
    for (let i = 0; i + 1 < args.length; i += 2) named[args[i].replace(/^--/, '')] = args[i + 1];
    return named;
}

// Runs a test's main; on a failure says what failed and the page's last lines, and exits 1.
function run(main, engine) {
    main().catch(error => {
        console.error('FAIL -', error.message);
        const lines = engine()?.console;
        if (lines) console.error(`the page's console, last lines:\n  ${lines.slice(-30).join('\n  ')}`);
        process.exit(1);
    });
}

module.exports = { checks, options, run };
