// Starts the program in the page: says what the browser lacks if it cannot run it, loads the
// program and starts it on the page's screen with the tab's session and the screen readers'
// mirror, keeps the page for offline use, and says so when the program has ended or stopped.
/* global OrvanelSession, OrvanelMirror, orvanelLeavePinchToBrowser, createQtAppInstance */
'use strict';
(() => {
    const screen = document.getElementById('screen');
    const status = document.getElementById('status');
    const message = document.getElementById('message');
    const loading = document.getElementById('loading');
    const restart = document.getElementById('restart');
    restart.addEventListener('click', () => location.reload());

    // Over the program's screen: while it loads, and once it has ended.
    function say(text, canRestart) {
        message.textContent = text;
        loading.hidden = true;
        restart.hidden = !canRestart;
        status.hidden = false;
        screen.hidden = true;
        if (canRestart) restart.focus();
    }

    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
        say(
            'このブラウザーは WebAssembly に対応していないため、Orvanel 過去問題採点を動かせません。' +
                'Chrome、Edge、Firefox、Safari の新しい版で開いてください。',
            false,
        );
        return;
    }
    if (!document.createElement('canvas').getContext('webgl')) {
        say(
            'このブラウザーでは WebGL が使えないため、Orvanel 過去問題採点を表示できません。' +
                'ブラウザーの設定でハードウェア アクセラレーションを有効にしてください。',
            false,
        );
        return;
    }

    // Offline after one visit: the service worker keeps the page's files (sw.js). Where a browser
    // has none, or refuses it (a private window), the page works as before, online.
    if ('serviceWorker' in navigator) {
        navigator.serviceWorker
            .register('sw.js', { updateViaCache: 'none' })
            .catch(error => console.warn('orvanel: no offline copy:', error.message));
    }

    // The program's files by this page's version, which the service worker keeps them under.
    const version = document.documentElement.dataset.version;
    const session = new OrvanelSession(version);
    orvanelLeavePinchToBrowser(screen);
    OrvanelMirror.keepQtTextFieldFromReaders();
    // What screen readers read of the program: its windows, mirrored beside the canvas.
    const mirror = new OrvanelMirror(screen);

    let ended = false;
    const program = document.createElement('script');
    program.src = `orvanel.js?v=${version}`;
    program.onerror = () =>
        say('Orvanel 過去問題採点を読み込めませんでした。ネットワークを確かめてから、もう一度お試しください。', true);
    program.onload = () => {
        createQtAppInstance({
            qtContainerElements: [screen],
            locateFile: file => `${file}?v=${version}`,
            // The message stays over the program's screen until the program runs.
            onRuntimeInitialized: () => {
                status.hidden = true;
            },
            print: text => console.log(text),
            printErr: text => console.warn(text),
            orvanelSession: session,
            orvanelMirror: mirror,
            onExit: () => {
                ended = true;
                session.forget();
                say('Orvanel 過去問題採点を終了しました。', true);
            },
            onAbort: what => {
                if (ended) return;
                ended = true;
                console.error('orvanel: stopped:', what);
                say('Orvanel 過去問題採点は、エラーのため止まりました。', true);
            },
        })
            .then(instance => mirror.connect(instance))
            .catch(error => {
                console.error('orvanel: could not start:', error);
                say('Orvanel 過去問題採点を起動できませんでした。', true);
            });
    };
    document.body.appendChild(program);
})();
