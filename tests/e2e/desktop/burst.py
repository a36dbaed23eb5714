"""A burst of random real input: thousands of clicks at random points of whichever window is up,
key presses on the sheet, and now and then closing the sheet by its close box. The program must
still be running and answering at the end, and leave through 終了 with status 0.

The input goes through the X server's XTest extension, as a user's mouse and keyboard would, from
one connection that stays open: a few milliseconds an action, where a command-line tool started
per action would spend tens.

usage: burst.py --geometry FILE [--actions N] [--seconds S] [--seed K] PATH-TO-ORVANEL
"""

import argparse
import os
import random
import sys
import time

from Xlib import X, XK, display, error
from Xlib.ext import xtest

# The drivers' shared helpers, beside this folder.
sys.path.insert(1, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import drive
from drive import exit_status
from xsession import XSession, check

# Keys a user might hit on the sheet. No modifiers: those belong to the window manager.
KEYS = ["Tab", "space", "Return", "Up", "Down", "Left", "Right", "1", "a", "Escape", "BackSpace"]
BATCH = 40  # actions between two looks at which window is up
PACE = 0.003  # seconds between two actions: the program keeps up, and the order stays a user's


def inside(rect, x, y):
    rx, ry, rw, rh = rect
    return rx <= x < rx + rw and ry <= y < ry + rh


class Input:
    """Real pointer and keyboard input into the X server, through XTest."""

    def __init__(self, display_name):
        self.d = display.Display(display_name)
        if not self.d.has_extension("XTEST"):
            raise RuntimeError("the X server has no XTest extension")
        self.root = self.d.screen().root

    def close(self):
        self.d.close()

    def click(self, wid, x, y):
        """Left click at (x, y) of the client area of window `wid`; False, and no click, when the
        window has gone since it was looked up: closing windows is part of a burst."""
        try:
            origin = self.d.create_resource_object("window", wid).translate_coords(self.root, 0, 0)
        except (error.BadWindow, error.BadDrawable):
            return False
        # translate_coords gives the root's origin in the window's coordinates: negate it.
        xtest.fake_input(self.d, X.MotionNotify, x=x - origin.x, y=y - origin.y)
        xtest.fake_input(self.d, X.ButtonPress, 1)
        xtest.fake_input(self.d, X.ButtonRelease, 1)
        self.d.sync()
        return True

    def key(self, name):
        code = self.d.keysym_to_keycode(XK.string_to_keysym(name))
        xtest.fake_input(self.d, X.KeyPress, code)
        xtest.fake_input(self.d, X.KeyRelease, code)
        self.d.sync()
        return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--geometry", required=True)
    parser.add_argument("--actions", type=int, default=2000)
    parser.add_argument("--seconds", type=float, default=40.0)
    parser.add_argument("--seed", type=int, default=11)
    parser.add_argument("binary")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    drive.use_geometry(args.geometry)
    selection, sheet_window = drive.SELECTION, drive.SHEET

    # The exit button is the only point whose click ends the run early; it is left out of the
    # burst and pressed on purpose at the end.
    exit_button = selection.rect(selection.command("end"))

    with XSession() as x:
        program = x.start(args.binary)
        x.wait_visible(selection.title)
        real = Input(x.env["DISPLAY"])
        done, started, checked = 0, time.monotonic(), 0
        batches = {sheet_window.title: 0, selection.title: 0}  # batches sent to each window
        while done < args.actions and time.monotonic() - started < args.seconds:
            if done >= checked:
                check(program.poll() is None, f"alive after {done} actions")
                checked += 600
            sheet = x.visible_window(sheet_window.title)
            main_window = x.visible_window(selection.title)
            if sheet is None and main_window is None:
                time.sleep(0.05)  # between one window hiding and the other showing
                continue
            batches[sheet_window.title if sheet is not None else selection.title] += 1
            for _ in range(min(BATCH, args.actions - done)):
                if sheet is not None:
                    if rng.random() < 0.6:
                        sent = real.click(sheet, *(rng.randrange(v) for v in sheet_window.client))
                    else:
                        sent = real.key(rng.choice(KEYS))
                else:
                    px, py = (rng.randrange(v) for v in selection.client)
                    while inside(exit_button, px, py):
                        px, py = (rng.randrange(v) for v in selection.client)
                    sent = real.click(main_window, px, py)
                if not sent:
                    break  # the window went: look again which one is up
                done += 1
                time.sleep(PACE)
            if sheet is not None and rng.random() < 0.15:
                x.close_box(sheet_window.title)  # the sheet may have gone meanwhile: nothing to close then
        real.close()
        elapsed = time.monotonic() - started
        check(program.poll() is None, f"alive after {done} random actions in {elapsed:.0f} s")
        # Random clicks on the selection window start the sheet now and then; had the input not
        # reached the program, the sheet would never have come up.
        check(batches[sheet_window.title] > 3 and batches[selection.title] > 3,
              f"the burst reached both windows ({batches[selection.title]} batches on the selection "
              f"window, {batches[sheet_window.title]} on the sheet)")

        # Still answering: the sheet closes on request and the selection window comes back.
        if x.visible_window(sheet_window.title) is not None:
            x.close_box(sheet_window.title)
        main_window = x.wait_visible(selection.title)
        x.click(main_window, *selection.point(selection.command("start")))
        x.wait_visible(sheet_window.title)
        x.close_box(sheet_window.title)
        main_window = x.wait_visible(selection.title)
        check(x.visible_window(selection.title) == main_window, "the program still answers after the burst")
        x.click(main_window, *selection.point(selection.command("end")))
        code = exit_status(program)
        check(code == 0, f"'終了' ends it with status 0 (got {code})")


if __name__ == "__main__":
    main()
