// Minifies the program's JavaScript glue for the page, with Debian's terser (node-terser): the
// names inside it shortened, the code compressed. What the glue reaches by name from outside
// (createQtAppInstance, Module's properties) it reaches as strings, which stay as they are.
//   node tools/minify_js.js IN OUT      (NODE_PATH at Debian's node modules, /usr/share/nodejs)
'use strict';
const fs = require('fs');
const { minify } = require('terser');

const [input, output] = process.argv.slice(2);
minify(fs.readFileSync(input, 'utf8'), {
    ecma: 2020,
    compress: { passes: 2 },
    mangle: true,
    format: { comments: false },
})
    .then(result => fs.writeFileSync(output, result.code))
    .catch(error => {
        console.error(`minify_js: ${input}: ${error.message}`);
        process.exit(1);
    });
