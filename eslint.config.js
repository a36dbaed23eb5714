// ESLint for the page's own JavaScript (page/), the test drivers (tests/), the benchmarks (bench/)
// and the build's tools (tools/): the recommended rules, each file in the environment it runs in.
'use strict';
const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
    { ignores: ['build/**', '**/node_modules/**'] },
    js.configs.recommended,
    {
        // The page's scripts: classic scripts in the browser, each defining what the next uses.
        files: ['page/**/*.js'],
        languageOptions: {
            sourceType: 'script',
            globals: { ...globals.browser, module: 'readonly' },
        },
    },
    {
        // The service worker's template, which the build stamps into sw.js.
        files: ['page/sw.js.in'],
        languageOptions: { sourceType: 'script', globals: globals.serviceworker },
    },
    {
        // The drivers, benchmarks and tools run under node; what they hand the page to run is the
        // browser's.
        files: ['tests/**/*.js', 'bench/**/*.js', 'tools/**/*.js', 'eslint.config.js'],
        languageOptions: {
            sourceType: 'commonjs',
            globals: { ...globals.node, ...globals.browser },
        },
    },
    {
        rules: {
            'no-unused-vars': ['error', { caughtErrors: 'none' }],
            eqeqeq: ['error', 'always'],
            'no-var': 'error',
            'prefer-const': 'error',
        },
    },
];
