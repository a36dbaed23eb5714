// The program's windows as a screen reader meets them in the page: a mirror of the shown windows in
// the DOM, over the program's canvas, which the browser's own accessibility tree carries to
// whatever reader the user has. The program keeps it in step (mirror.cpp): a
// window shown is a dialog named by its title, with an element for each of its parts, placed over
// it, with its name, description and state; what changes is changed at once. The other way, what
// the reader does reaches the program: a click (a reader's activation, VoiceOver's double tap) is
// a click on the widget, a move of the reader's focus moves the program's, and the keys pressed
// while an element has the focus are the program's, as they are on its canvas.
//
// The mirror itself shows nothing and takes no pointer: what is seen and touched is the canvas.
// What the program sends it (show, hide, update, focus) is written down in README.md.
'use strict';
// eslint-disable-next-line no-unused-vars
class OrvanelMirror {
    constructor(screen) {
        this.screen = screen;
        this.root = document.createElement('div');
        this.root.id = 'mirror';
        screen.appendChild(this.root);
        this.program = null;
        this.canvas = null;
        this.windows = new Map(); // id → element of each window shown
        this.focused = null; // the element of the widget with the program's focus
        this.movingFocus = false;
        // Where the windows that come up are said.
        this.said = this.root.appendChild(document.createElement('div'));
        this.said.setAttribute('role', 'status');

        // Keys pressed on an element are the program's: handed to its canvas, where it listens.
        const forward = event => {
            if (!this.canvas) return;
            const copy = new KeyboardEvent(event.type, {
                key: event.key,
                code: event.code,
                location: event.location,
                repeat: event.repeat,
                ctrlKey: event.ctrlKey,
                shiftKey: event.shiftKey,
                altKey: event.altKey,
                metaKey: event.metaKey,
                bubbles: true,
                cancelable: true,
            });
            this.canvas.dispatchEvent(copy);
            if (copy.defaultPrevented) event.preventDefault();
        };
        this.root.addEventListener('keydown', forward);
        this.root.addEventListener('keyup', forward);
        // On each element a reader can activate, not on the mirror as a whole: a browser offers a
        // reader the click action (Firefox, for one) only on an element that listens for it.
        this.click = event => {
            event.preventDefault();
            const element = event.currentTarget;
            this.act(element.dataset.node, element.dataset.close ? 'close' : 'press');
        };
        this.root.addEventListener('focusin', event => {
            const element = event.target.closest('[data-node]');
            if (element && !this.movingFocus && !element.dataset.close)
                this.act(element.dataset.node, 'focus');
        });
    }

    // On an Android device Qt's page layer adds a text field of its own to the page, off the screen,
    // to bring up the phone's keyboard for typing; the program has nothing to type, and a screen
    // reader would stop on it as a field with no name. It is kept out of the readers' way.
    static keepQtTextFieldFromReaders() {
        new MutationObserver(() => {
            for (const field of document.querySelectorAll('body > input:not([aria-hidden])')) {
                field.inert = true;
                field.tabIndex = -1;
                field.setAttribute('aria-hidden', 'true');
            }
        }).observe(document.body, { childList: true });
    }

    // The running program, which the reader's actions go to.
    connect(program) {
        this.program = program;
    }

    act(id, what) {
        if (this.program) this.program.orvanelMirrorAction(Number(id), what);
    }

    // The canvas, once the program has made it: no part of the reader's tree (the mirror is), and no
    // place for the keyboard's focus, which stays with the mirror's element of the focused widget
    // when the canvas is clicked or tapped.
    adoptCanvas() {
        if (this.canvas) return;
        this.canvas = this.screen.querySelector('canvas');
        if (!this.canvas) return;
        this.canvas.setAttribute('aria-hidden', 'true');
        this.canvas.contentEditable = 'false';
        this.canvas.addEventListener('mousedown', event => event.preventDefault());
    }

    static place(element, [x, y, width, height]) {
        Object.assign(element.style, {
            left: `${x}px`,
            top: `${y}px`,
            width: `${width}px`,
            height: `${height}px`,
        });
    }

    // Name, description and state, as the program last said them.
    static describe(element, node) {
        const role = element.dataset.role;
        if (['dialog', 'alertdialog', 'group', 'radiogroup'].includes(role)) {
            element.setAttribute('aria-label', node.name);
        } else if (role === 'status') {
            // Read out as it changes, and as it is shown again though its text be the same.
            if (node.announce || element.textContent !== node.name) OrvanelMirror.say(element, node.name);
        } else if (role) {
            let label = element.firstChild;
            if (!label || label.nodeType !== Node.TEXT_NODE)
                label = element.insertBefore(document.createTextNode(''), element.firstChild);
            label.data = node.name;
        }
        let description = element.querySelector(':scope > .description');
        if (node.description) {
            if (!description) {
                description = element.appendChild(document.createElement('span'));
                description.className = 'description';
                description.id = `${element.id}-description`;
                description.hidden = true;
                element.setAttribute('aria-describedby', description.id);
            }
            description.textContent = node.description;
        } else if (description) {
            description.remove();
            element.removeAttribute('aria-describedby');
        }
        if ('checked' in node) element.setAttribute('aria-checked', String(node.checked));
        if (node.disabled) element.setAttribute('aria-disabled', 'true');
        else element.removeAttribute('aria-disabled');
        element.hidden = node.hidden;
    }

    build(node) {
        const element = document.createElement('div');
        element.id = `orvanel-${node.id}`;
        element.dataset.node = node.id;
        element.dataset.role = node.role; // a text has no role of its own: it is read as it stands
        if (node.role && node.role !== 'text') element.setAttribute('role', node.role);
        if (node.focusable && ['button', 'checkbox', 'radio'].includes(node.role)) {
            element.tabIndex = -1;
            element.addEventListener('click', this.click);
        }
        OrvanelMirror.place(element, node.rect);
        OrvanelMirror.describe(element, node);
        for (const child of node.children) element.appendChild(this.build(child));
        return element;
    }

    show(text) {
        this.adoptCanvas();
        const node = JSON.parse(text);
        const element = this.build(node);
        if (node.modal) {
            element.setAttribute('aria-modal', 'true');
            for (const other of this.windows.values()) other.inert = true;
        }
        // The frame's close box, which the canvas draws: a button of the window's.
        const close = element.appendChild(document.createElement('div'));
        close.setAttribute('role', 'button');
        close.dataset.node = node.id;
        close.dataset.close = 'true';
        close.tabIndex = -1;
        close.textContent = '閉じる';
        close.addEventListener('click', this.click);
        OrvanelMirror.place(close, node.close);
        this.windows.set(node.id, element);
        this.root.appendChild(element);
        // What a window that comes up is, said as the desktop's reader says it when a window is
        // activated: its title, and what it is about (the sheet's year). Focus moves on into the
        // window at once, and a reader (Orca) passes over a dialog the focus has only gone through.
        OrvanelMirror.say(this.said, node.description ? `${node.name} ${node.description}` : node.name);
    }

    // Has a live region read `text` out, though it said the same before: emptied first.
    static say(region, text) {
        const label = region.firstChild || region.appendChild(document.createTextNode(''));
        label.data = '';
        setTimeout(() => {
            label.data = text;
        }, 50);
    }

    hide(text) {
        const { id } = JSON.parse(text);
        const element = this.windows.get(id);
        if (!element) return;
        this.windows.delete(id);
        const modal = element.getAttribute('aria-modal') === 'true';
        element.remove();
        if (modal) for (const other of this.windows.values()) other.inert = false;
    }

    update(text) {
        for (const node of JSON.parse(text).nodes) {
            const element = document.getElementById(`orvanel-${node.id}`);
            if (!element) continue;
            if (node.rect) OrvanelMirror.place(element, node.rect);
            if ('name' in node) OrvanelMirror.describe(element, node);
        }
    }

    // The program's focus moved: the reader's goes with it, and so do the keys. The element with the
    // focus is the one the browser's Tab reaches from outside.
    focus(text) {
        const element = document.getElementById(`orvanel-${JSON.parse(text).id}`);
        if (!element || !element.hasAttribute('tabindex')) return;
        if (this.focused && this.focused !== element) this.focused.tabIndex = -1;
        this.focused = element;
        element.tabIndex = 0;
        this.movingFocus = true;
        element.focus({ preventScroll: true });
        this.movingFocus = false;
    }
}
