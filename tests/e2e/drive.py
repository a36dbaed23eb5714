"""End-to-end: the real program in a real X server with a window manager, driven by real mouse
and keyboard input, checked by window titles and by what the screen shows.

usage: drive.py [--valgrind | --wine] [--screenshots DIR] PATH-TO-ORVANEL

With --wine, PATH-TO-ORVANEL is the Windows program, run under Wine in the same X server.
"""

import os
import subprocess
import sys
import time

from xsession import XSession, printed, watch_all

SELECTION = "Orvanel"
SHEET = "回答用紙"

# Points of the selection window's client area.
START = (120, 272)
EXIT = (316, 272)
YEAR = {0: (100, 89), 3: (100, 203), 7: (280, 203)}

# Points of the sheet's client area (its content is not scrolled).
STANDARD, ALL, ANSWERS, CLEAR = (368, 24), (448, 24), (544, 24), (408, 64)
PASS_HINT = (768, 48, 190, 18)
SCORE = (662, 47, 26, 19)
SCORE_CAPTION = (696, 48, 48, 18)  # "問正解", always there once the sheet has painted


def choice_box(q, c):
    """Top-left of check box c of question q for the first questions of the morning column."""
    assert 1 <= q <= 10
    return 8 + 16 + 8 + 40 * (c - 1), 88 + 32 + 48 * (q - 1) + 16


def count(pixels, test):
    return sum(1 for row in pixels for p in row if test(p))


def dark(p):
    return sum(p) < 200


def red(p):
    return p[0] > 200 and p[1] < 80 and p[2] < 80


def settled(x, wid, rect):
    """The pixels of `rect` once two looks a moment apart agree: not a paint caught midway."""
    last = x.pixels(wid, *rect)
    for _ in range(100):
        time.sleep(0.3)
        now = x.pixels(wid, *rect)
        if now == last:
            return now
        last = now
    return last


def indicator(q, c):
    bx, by = choice_box(q, c)
    return bx + 3, by + 4, 9, 9  # inside the check box's square


def tick_marks(x, sheet, q, c):
    return count(x.pixels(sheet, *indicator(q, c)), dark)


def red_text(x, sheet, q, c):
    bx, by = choice_box(q, c)
    return count(x.pixels(sheet, bx + 14, by, 19, 17), red)


def check(condition, what, timeout=20.0):
    """Passes when `condition` holds; a callable is polled until it does, since the program
    repaints in its own time (slowly under valgrind), or until the program shows its error box or
    dies."""
    deadline = time.monotonic() + timeout
    while callable(condition) and not condition() and time.monotonic() < deadline:
        watch_all()
        time.sleep(0.1)
    watch_all()
    if not (condition() if callable(condition) else condition):
        raise AssertionError(what)
    print("ok -", what)


def exit_status(program):
    """Waits for the program to end; its status, with what it printed if that was not 0."""
    try:
        program.wait(60)
    except subprocess.TimeoutExpired:
        program.kill()
        raise
    if program.returncode != 0:
        print(printed(program), file=sys.stderr)
    return program.returncode


def shoot(x, shots, name):
    """A screenshot of the whole screen as `shots`/wine-`name`.png, when asked for."""
    if shots:
        time.sleep(0.5)
        x.screenshot(os.path.join(shots, f"wine-{name}.png"))


def typical_use(x, binary, wrapper=(), qt_x11=True, shots=None):
    """`qt_x11`: the program draws through Qt's own X11 platform, whose window properties (size
    hints, icon, frame decorations) are checked too; under Wine, Wine sets those. `shots`: a
    folder for screenshots of the windows under Wine."""
    program = x.start(*wrapper, binary)
    main = x.wait_visible(SELECTION)
    check(x.title(main) == SELECTION, "the selection window's frame reads 'Orvanel'")
    check(x.geometry(main)[2:] == (442, 310), "the selection window is 442 x 310")
    if qt_x11:
        window_properties(x, main)

    x.click(main, *YEAR[3])
    shoot(x, shots, "selection")
    x.click(main, *START)
    sheet = x.wait_visible(SHEET)
    check(x.title(sheet) == SHEET, "the sheet's frame reads '回答用紙'")
    x.wait_gone(SELECTION)
    check(x.visible_window(SELECTION) is None, "starting hides the selection window")

    # The window may reach the screen in pieces; wait for the whole score line, red "0" included.
    check(lambda: count(x.pixels(sheet, *SCORE_CAPTION), dark) > 20
          and count(x.pixels(sheet, *SCORE), red) > 5, "the sheet paints its score line")
    zero = settled(x, sheet, SCORE)
    check(lambda: count(x.pixels(sheet, *PASS_HINT), dark) == 0, "no pass hint on a fresh sheet")
    before = count(settled(x, sheet, indicator(1, 1)), dark)
    for q in (1, 2, 3):
        x.click(sheet, choice_box(q, q)[0] + 6, choice_box(q, q)[1] + 8)  # right answers
    x.click(sheet, choice_box(4, 1)[0] + 6, choice_box(4, 1)[1] + 8)  # a wrong one
    check(lambda: tick_marks(x, sheet, 1, 1) > before + 4, "a click ticks a choice box")

    # Minimising and restoring is the window system's doing, not a new showing: marks stay.
    ticked = tick_marks(x, sheet, 1, 1)
    x.run("xdotool", "windowminimize", "--sync", str(sheet))
    x.run("wmctrl", "-i", "-a", hex(sheet))
    sheet = x.wait_visible(SHEET)
    check(lambda: tick_marks(x, sheet, 1, 1) == ticked, "minimising and restoring keeps the marks")

    x.click(sheet, *STANDARD)
    check(lambda: count(x.pixels(sheet, *PASS_HINT), dark) > 40, "standard scoring shows the pass hint")
    check(lambda: x.pixels(sheet, *SCORE) != zero, "standard scoring changes the score")
    standard = settled(x, sheet, SCORE)
    check(count(standard, red) > 10, "the score is red")

    x.click(sheet, *ALL)
    check(lambda: count(x.pixels(sheet, *PASS_HINT), dark) == 0, "scoring all hides the pass hint")
    check(lambda: x.pixels(sheet, *SCORE) == standard, "all-question scoring gives the same 3 here")

    check(red_text(x, sheet, 1, 1) == 0, "no answer is red before showing answers")
    x.click(sheet, *ANSWERS)
    check(lambda: red_text(x, sheet, 1, 1) > 5 and red_text(x, sheet, 2, 2) > 5,
          "showing answers turns the correct choices red")
    check(red_text(x, sheet, 4, 1) == 0, "a wrong choice stays black")
    shoot(x, shots, "highlighted")

    x.click(sheet, *CLEAR)
    check(lambda: tick_marks(x, sheet, 1, 1) == before, "clearing unticks the boxes")
    check(lambda: red_text(x, sheet, 1, 1) == 0, "clearing removes the red")
    check(lambda: x.pixels(sheet, *SCORE) == zero, "clearing resets the score to 0")

    x.click(sheet, *ANSWERS)
    x.click(sheet, choice_box(5, 1)[0] + 6, choice_box(5, 1)[1] + 8)
    x.close_box(SHEET)
    x.wait_gone(SHEET)
    main = x.wait_visible(SELECTION)
    check(x.visible_window(SELECTION) == main,
          "closing the sheet by its close box brings back the selection window")
    check(program.poll() is None, "closing the sheet does not end the program")

    x.click(main, *YEAR[7])
    x.click(main, *START)
    sheet = x.wait_visible(SHEET)
    check(lambda: tick_marks(x, sheet, 5, 1) == before and red_text(x, sheet, 1, 1) == 0,
          "the sheet opens fresh for the next year")
    x.close_box(SHEET)
    main = x.wait_visible(SELECTION)

    x.click(main, *EXIT)
    code = exit_status(program)
    check(code == 0, f"'終了' ends the program with status 0 (got {code})")


def window_properties(x, main):
    icon = x.run("xprop", "-id", str(main), "_NET_WM_ICON").stdout
    check(all(f"Icon ({s} x {s})" in icon for s in ICON_SIZES),
          "the window carries the program's own icon, drawn at "
          f"{', '.join(map(str, ICON_SIZES))} px")
    allowed = x.run("xprop", "-id", str(main), "_NET_WM_ALLOWED_ACTIONS").stdout
    motif = x.run("xprop", "-id", str(main), "_MOTIF_WM_HINTS").stdout.split("=")[1].split(",")
    decorations = int(motif[2], 16)
    check("_NET_WM_ACTION_CLOSE" in allowed and "MAXIMIZE" not in allowed
          and "RESIZE" not in allowed and not decorations & (0x20 | 0x40),
          "the selection window's frame has a close box but no minimise or maximise box")


def close_box_ends_program(x, binary, wrapper=()):
    program = x.start(*wrapper, binary)
    x.wait_visible(SELECTION)
    x.close_box(SELECTION)
    code = exit_status(program)
    check(code == 0, f"the main window's close box ends the program with status 0 (got {code})")


def keyboard_only(x, binary):
    program = x.start(binary)
    main = x.wait_visible(SELECTION)
    # Focus starts on the start button; Tab to the years, Down to the second, back to start.
    x.keys(main, "Tab", "Down", "Tab", "Tab", "Return")
    sheet = x.wait_visible(SHEET)
    x.keys(sheet, "space")  # the first box in the keyboard order is question 5's first choice
    check(lambda: tick_marks(x, sheet, 5, 1) > 4, "space ticks the focused box")
    x.close_box(SHEET)
    main = x.wait_visible(SELECTION)
    x.keys(main, "shift+Tab", "Return")  # from the start button back to 終了
    code = exit_status(program)
    check(code == 0, f"keyboard alone reaches 終了 (got {code})")


def screens(binary, shots=None):
    """On every size of screen, both windows open wholly on it under a real window manager: the
    selection window centred, frame and all; the sheet at (210, 115) where its frame fits, else
    moved up and left just enough, and wide enough for the whole sheet where the screen is."""
    cases = [(1024, 768, 1), (1366, 768, 1), (1920, 1080, 1), (2560, 1600, 1), (1920, 1080, 2)]
    for width, height, scale in cases:
        name = f"{width}x{height}" + (f" at scale {scale}" if scale != 1 else "")
        with XSession(width, height) as x:
            program = x.start(binary, env={"QT_SCALE_FACTOR": str(scale)})
            main = x.wait_visible(SELECTION)
            # At a scale above 1 a frame of odd device pixels is not a whole logical pixel: allow
            # for the rounding.
            tol = 2 * (scale - 1)

            def centred():
                fx, fy, fw, fh = x.frame(main)
                return (abs(2 * fx + fw - width) <= 2 * scale
                        and abs(2 * fy + fh - height) <= 2 * scale)

            check(centred, f"{name}: the selection window's frame is centred on the screen")
            x.click(main, START[0] * scale, START[1] * scale)
            sheet = x.wait_visible(SHEET)

            def expected():
                """The sheet's frame and client size, and where it should be and how large,
                worked out from the screen and the frame: wide enough for the content and a
                vertical scroll bar, if it needs one; the frame at (210, 115) or moved up and left
                just enough."""
                fx, fy, fw, fh = x.frame(sheet)
                _, _, cw, ch = x.geometry(sheet)
                mw, mh = fw - cw, fh - ch  # what the frame adds
                content_w, content_h, bar = 1121 * scale, 1241 * scale, 16 * scale
                vertical = content_h > height - mh
                want_w = min(content_w + (bar if vertical else 0), width - mw)
                want_h = min(content_h + (bar if want_w < content_w else 0), height - mh)
                want_x = max(0, min(210 * scale, width - (want_w + mw)))
                want_y = max(0, min(115 * scale, height - (want_h + mh)))
                return (fx, fy, fw, fh, cw, ch), (want_x, want_y, want_w, want_h)

            def on_screen():
                (fx, fy, fw, fh, _, _), _ = expected()
                return fx >= 0 and fy >= 0 and fx + fw <= width and fy + fh <= height

            def as_expected():
                (fx, fy, _, _, cw, ch), (want_x, want_y, want_w, want_h) = expected()
                return all(abs(a - b) <= tol for a, b in
                           ((cw, want_w), (ch, want_h), (fx, want_x), (fy, want_y)))

            check(on_screen, f"{name}: the sheet's frame lies wholly on the screen")
            check(as_expected, f"{name}: the sheet shows as much as the screen allows, its "
                               f"frame at (210, 115) or moved just enough")
            (fx, fy, _, _, cw, ch), _ = expected()
            print(f"   {name}: the sheet opens {cw}x{ch} with its frame at {fx},{fy}"
                  + (", the whole width in view" if cw >= (1121 + 16) * scale - tol else ""))
            if shots and scale == 1 and (width, height) in ((1024, 768), (1920, 1080)):
                x.screenshot(os.path.join(shots, f"x11-{width}x{height}.png"))
            program.kill()
            program.wait()


def no_display(binary):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    for name, extra in (("no display", {}), ("a stale DISPLAY", {"DISPLAY": ":9997"})):
        r = subprocess.run([binary], env=dict(env, **extra), capture_output=True, text=True,
                           timeout=30)
        check(r.returncode == 2 and "xvfb-run" in r.stderr,
              f"with {name} the program says how to get a display, without crashing")


HERE = os.path.dirname(os.path.abspath(__file__))
# The sizes drawn by hand for the program's icon: the files say which.
ICON_SIZES = sorted(int(name[len("orvanel-"):-len(".png")])
                    for name in os.listdir(os.path.join(HERE, "../../packaging/icons"))
                    if name.startswith("orvanel-") and name.endswith(".png"))
VALGRIND = ("valgrind", "--leak-check=full", "--errors-for-leak-kinds=definite",
            "--error-exitcode=3", "--quiet",
            "--suppressions=" + os.path.join(HERE, "..", "valgrind.supp"))


def main():
    binary = os.path.abspath(sys.argv[-1])
    if "--valgrind" in sys.argv:
        # One whole road of use in the real program, under valgrind's memory checks: any invalid
        # access or definitely lost block turns the exit status non-zero.
        with XSession() as x:
            typical_use(x, binary, VALGRIND)
        print("end-to-end under valgrind: all passed")
        return
    shots = sys.argv[sys.argv.index("--screenshots") + 1] if "--screenshots" in sys.argv else None
    if "--wine" in sys.argv:
        # The Windows program: the same road of use, by window titles and what the screen shows.
        with XSession() as x:
            typical_use(x, binary, ("wine",), qt_x11=False, shots=shots)
            close_box_ends_program(x, binary, ("wine",))
        print("end-to-end under Wine: all passed")
        return
    no_display(binary)
    screens(binary, shots)
    with XSession() as x:
        typical_use(x, binary)
        close_box_ends_program(x, binary)
        keyboard_only(x, binary)
    print("end-to-end: all passed")


if __name__ == "__main__":
    main()
