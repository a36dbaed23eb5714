// Starts the program in the page: says what the browser lacks if it cannot run it, downloads the
// program with a bar that says how far it has come, starts it on the page's screen with the tab's
// session and the screen readers' mirror, keeps the page for offline use once it runs, and says so
// when the program has ended or stopped.
/* global OrvanelSession, OrvanelMirror, orvanelLeavePinchToBrowser, createQtAppInstance */
'use strict';
(() => {
    const screen = document.getElementById('screen');
    const status = document.getElementById('status');
    const message = document.getElementById('message');
    const loading = document.getElementById('loading');
    const amount = document.getElementById('amount');
    const heard = document.getElementById('heard');
    const restart = document.getElementById('restart');
    restart.addEventListener('click', () => location.reload());

    // The program's files by this page's version, which the service worker keeps them under, and
    // the program's size as the build made it.
    const version = document.documentElement.dataset.version;
    const programBytes = Number(document.documentElement.dataset.programBytes);
    const programFile = `orvanel.wasm?v=${version}`;

    // Over the program's screen: while it loads, and once it has ended.
    function say(text, canRestart) {
        message.textContent = text;
        loading.hidden = true;
        amount.textContent = '';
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
    // The canvas's 2D context, which the program draws with, is looked for where the program made
    // its own, once it has: one made here first would be made without the program's settings.
    const cannotDraw = () =>
        say('このブラウザーでは画面を描画できないため、Orvanel 過去問題採点を表示できません。', false);
    const draws = () => {
        const canvas = screen.querySelector('canvas');
        return Boolean(canvas && canvas.getContext('2d'));
    };
    // The program's files did not come, or did not load.
    const couldNotLoad = () =>
        say(
            'Orvanel 過去問題採点を読み込めませんでした。ネットワークを確かめてから、もう一度お試しください。',
            true,
        );
    if (typeof createQtAppInstance !== 'function') {
        couldNotLoad();
        return;
    }

    // How far the program's download has come, in the bar, as a short text (「1.2 / 6.9 MB」),
    // and to screen readers at each quarter. What is counted is the program as it arrives,
    // unpacked, whatever compression the host sent it in, against its size as the page knows it;
    // where more arrives than that (a host that serves another file), the bar no longer claims to
    // know the total and says only what has come.
    const megabytes = bytes => (bytes / 1e6).toFixed(1);
    let quarterSaid = 0;
    function downloaded(bytes) {
        const known = Number.isFinite(programBytes) && programBytes > 0 && bytes <= programBytes;
        if (known) {
            loading.max = programBytes;
            loading.value = bytes;
            amount.textContent = `${megabytes(bytes)} / ${megabytes(programBytes)} MB`;
            const quarter = Math.floor((4 * bytes) / programBytes);
            if (quarter > quarterSaid && quarter < 4) {
                quarterSaid = quarter;
                heard.textContent = `読み込み ${25 * quarter}%`;
            }
        } else {
            loading.removeAttribute('value');
            amount.textContent = `${megabytes(bytes)} MB`;
        }
    }
    // Downloaded: the bar stays full while the program starts, which the message says.
    function starting() {
        message.textContent = 'Orvanel 過去問題採点を起動しています…';
        heard.textContent = '';
    }

    // The program, fetched by the page itself (asked for with the page: index.html preloads it),
    // so that its bytes can be counted as they arrive and compiled as they do.
    async function program() {
        const response = await fetch(programFile, { credentials: 'same-origin' });
        if (!response.ok) throw new Error(`${programFile}: ${response.status} ${response.statusText}`);
        keepForOffline(response.clone());
        downloaded(0);
        if (!response.body) return response;
        const reader = response.body.getReader();
        let received = 0;
        const counted = new ReadableStream({
            async pull(controller) {
                const { done, value } = await reader.read();
                if (done) {
                    starting();
                    controller.close();
                    return;
                }
                received += value.byteLength;
                downloaded(received);
                controller.enqueue(value);
            },
            cancel: reason => reader.cancel(reason),
        });
        return new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
    }

    async function instantiate(imports) {
        const response = await program();
        if (typeof WebAssembly.instantiateStreaming === 'function')
            return WebAssembly.instantiateStreaming(response, imports);
        const bytes = await response.arrayBuffer();
        starting();
        return WebAssembly.instantiate(bytes, imports);
    }

    // Offline after one visit: the service worker keeps the page's files (sw.js). The program it
    // need not download again, as it has just come: it is kept for the worker here, and the
    // worker is asked for once the program runs, so that it takes nothing from the program's own
    // download. Where a browser has no worker, or refuses it (a private window), the page works
    // as before, online.
    let kept = Promise.resolve();
    function keepForOffline(response) {
        if (!('caches' in window)) return;
        kept = caches
            .open(`orvanel-${version}`)
            .then(cache => cache.put(programFile, response))
            .catch(() => {}); // the worker fetches it itself
    }
    function goOffline() {
        if (!('serviceWorker' in navigator)) return;
        kept.then(() =>
            navigator.serviceWorker
                .register('sw.js', { updateViaCache: 'none' })
                .catch(error => console.warn('orvanel: no offline copy:', error.message)),
        );
    }

    const session = new OrvanelSession(version);
    orvanelLeavePinchToBrowser(screen);
    OrvanelMirror.keepQtTextFieldFromReaders();
    // What screen readers read of the program: its windows, mirrored beside the canvas.
    const mirror = new OrvanelMirror(screen);

    let ended = false;
    createQtAppInstance({
        qtContainerElements: [screen],
        locateFile: file => `${file}?v=${version}`,
        instantiateWasm(imports, receive) {
            instantiate(imports)
                .then(({ instance, module }) => receive(instance, module))
                .catch(error => {
                    console.error('orvanel: could not load:', error);
                    couldNotLoad();
                });
            return {};
        },
        // The message stays over the program's screen until the program runs.
        onRuntimeInitialized: () => {
            status.hidden = true;
            goOffline();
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
            if (!draws()) {
                cannotDraw();
                return;
            }
            console.error('orvanel: stopped:', what);
            say('Orvanel 過去問題採点は、エラーのため止まりました。', true);
        },
    })
        .then(instance => {
            mirror.connect(instance);
            // The program has shown its first window, and asked for its first frame, in which it
            // makes its context: looked for once that frame has run.
            requestAnimationFrame(() => {
                if (!ended && !draws()) {
                    ended = true;
                    cannotDraw();
                }
            });
        })
        .catch(error => {
            console.error('orvanel: could not start:', error);
            say('Orvanel 過去問題採点を起動できませんでした。', true);
        });
})();
