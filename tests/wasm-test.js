// Runs a test program built for WebAssembly under node, as the wasm preset's emulator. Qt builds
// programs as modules for a page to start (MODULARIZE), not as scripts that run themselves, so
// this starts one with the test's arguments and ends with its exit code.
'use strict';
const fs = require('fs');
const path = require('path');

const [program, ...args] = process.argv.slice(2);
const start = require(path.resolve(program));
start({
    arguments: args,
    // Read here: the module would fetch() it, which node has but cannot point at a file.
    wasmBinary: fs.readFileSync(path.resolve(program).replace(/\.js$/, '.wasm')),
    print: text => process.stdout.write(text + '\n'),
    printErr: text => process.stderr.write(text + '\n'),
    onExit: code => process.exit(code),
    onAbort: what => {
        process.stderr.write(`aborted: ${what}\n`);
        process.exit(134);
    },
}).catch(error => {
    process.stderr.write(`could not start: ${error}\n`);
    process.exit(1);
});
