// Two fingers are the browser's, to zoom the page: a second finger makes the touch a pinch. The
// program is told that its touch is cancelled, as when a browser takes a touch for a gesture of its
// own, and hears of no finger again until all are lifted, so that nothing the first finger was on
// is pressed.
//
// Qt's page layer prevents the default of every touch it takes; where the first finger's
// touchstart is prevented, the browser takes no pinch of it, so that one is left alone (the lift
// is still prevented, and a tap is no mouse click as well). Neither is a move the browser gives as
// one it will not let be prevented: trying only puts an error in the console.
'use strict';
// eslint-disable-next-line no-unused-vars
function orvanelLeavePinchToBrowser(screen) {
    let pinching = false;
    const fingers = event => {
        if (event.type === 'touchstart' || !event.cancelable)
            Object.defineProperty(event, 'preventDefault', { value: () => {} });
        if (!pinching && event.touches.length < 2) return;
        if (!pinching && typeof TouchEvent === 'function') {
            event.target.dispatchEvent(
                new TouchEvent('touchcancel', {
                    bubbles: true,
                    changedTouches: Array.from(event.touches),
                    touches: [],
                    targetTouches: [],
                }),
            );
        }
        pinching = event.touches.length > 0;
        event.stopPropagation();
    };
    for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
        screen.addEventListener(type, fingers, { capture: true });
}
