"""End-to-end: the real program in a real X server with a window manager, driven by real mouse
and keyboard input, checked by window titles and by what the screen shows. Where the program's
components are comes from the windows themselves (geometry.py).

usage: drive.py --geometry FILE [--valgrind | --wine] [--screenshots DIR] PATH-TO-ORVANEL

With --wine, PATH-TO-ORVANEL is the Windows program, run under Wine in the same X server.
"""

import argparse
import os
import subprocess
import sys
import time

# The drivers' shared helpers, beside this folder.
sys.path.insert(1, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import geometry
import xsession
from xsession import XSession, check, printed

# The two windows, as geometry.load gives them: set by use_geometry before anything is driven.
SELECTION = SHEET = None


def use_geometry(path):
    global SELECTION, SHEET
    SELECTION, SHEET = geometry.load(path)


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


def tick_marks(x, sheet, q, c):
    return count(x.pixels(sheet, *SHEET.tick(SHEET.box(q, c))), dark)


def red_text(x, sheet, q, c):
    return count(x.pixels(sheet, *SHEET.caption(SHEET.box(q, c))), red)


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


class Shots:
    """Screenshots of the whole screen into `folder`, named `prefix` and the step, when asked
    for: the same scenario is shot on X11 and under Wine."""

    def __init__(self, folder=None, prefix=""):
        self.folder, self.prefix = folder, prefix

    def take(self, x, step):
        if self.folder:
            time.sleep(0.5)
            x.screenshot(os.path.join(self.folder, f"{self.prefix}{step}.png"))


def click(x, wid, window, name):
    """A click on a component of `window` by its name."""
    x.click(wid, *window.point(name))


def typical_use(x, binary, wrapper=(), qt_x11=True, shots=Shots()):
    """`qt_x11`: the program draws through Qt's own X11 platform, whose window properties (size
    hints, icon, frame decorations) are checked too; under Wine, Wine sets those."""
    program = x.start(*wrapper, binary)
    main = x.wait_visible(SELECTION.title)
    check(x.title(main) == SELECTION.title, f"the selection window's frame reads '{SELECTION.title}'")
    check(x.geometry(main)[2:] == SELECTION.client,
          f"the selection window is {SELECTION.client[0]} x {SELECTION.client[1]}")
    if qt_x11:
        window_properties(x, main)

    score, score_caption, pass_hint = (
        SHEET.rect(SHEET.score_line(role)) for role in ("score", "caption", "passHint")
    )
    click(x, main, SELECTION, SELECTION.year(3))
    shots.take(x, "selection")
    click(x, main, SELECTION, SELECTION.command("start"))
    sheet = x.wait_visible(SHEET.title)
    check(x.title(sheet) == SHEET.title, f"the sheet's frame reads '{SHEET.title}'")
    x.wait_gone(SELECTION.title)
    check(x.visible_window(SELECTION.title) is None, "starting hides the selection window")

    # The window may reach the screen in pieces; wait for the whole score line, red "0" included.
    check(lambda: count(x.pixels(sheet, *score_caption), dark) > 20
          and count(x.pixels(sheet, *score), red) > 5, "the sheet paints its score line")
    zero = settled(x, sheet, score)
    check(lambda: count(x.pixels(sheet, *pass_hint), dark) == 0, "no pass hint on a fresh sheet")
    before = count(settled(x, sheet, SHEET.tick(SHEET.box(1, 1))), dark)
    for q in (1, 2, 3):
        click(x, sheet, SHEET, SHEET.box(q, q))  # right answers
    click(x, sheet, SHEET, SHEET.box(4, 1))  # a wrong one
    check(lambda: tick_marks(x, sheet, 1, 1) > before + 4, "a click ticks a choice box")

    # Minimising and restoring is the window system's doing, not a new showing: marks stay.
    ticked = tick_marks(x, sheet, 1, 1)
    x.run("xdotool", "windowminimize", "--sync", str(sheet))
    x.run("wmctrl", "-i", "-a", hex(sheet))
    sheet = x.wait_visible(SHEET.title)
    check(lambda: tick_marks(x, sheet, 1, 1) == ticked, "minimising and restoring keeps the marks")

    click(x, sheet, SHEET, SHEET.command("standardScoring"))
    check(lambda: count(x.pixels(sheet, *pass_hint), dark) > 40, "standard scoring shows the pass hint")
    check(lambda: x.pixels(sheet, *score) != zero, "standard scoring changes the score")
    standard = settled(x, sheet, score)
    check(count(standard, red) > 10, "the score is red")
    shots.take(x, "scored")

    click(x, sheet, SHEET, SHEET.command("allScoring"))
    check(lambda: count(x.pixels(sheet, *pass_hint), dark) == 0, "scoring all hides the pass hint")
    check(lambda: x.pixels(sheet, *score) == standard, "all-question scoring gives the same 3 here")

    check(red_text(x, sheet, 1, 1) == 0, "no answer is red before showing answers")
    click(x, sheet, SHEET, SHEET.command("answers"))
    check(lambda: red_text(x, sheet, 1, 1) > 5 and red_text(x, sheet, 2, 2) > 5,
          "showing answers turns the correct choices red")
    check(red_text(x, sheet, 4, 1) == 0, "a wrong choice stays black")
    shots.take(x, "highlighted")

    click(x, sheet, SHEET, SHEET.command("clear"))
    check(lambda: tick_marks(x, sheet, 1, 1) == before, "clearing unticks the boxes")
    check(lambda: red_text(x, sheet, 1, 1) == 0, "clearing removes the red")
    check(lambda: x.pixels(sheet, *score) == zero, "clearing resets the score to 0")

    click(x, sheet, SHEET, SHEET.command("answers"))
    click(x, sheet, SHEET, SHEET.box(5, 1))
    x.close_box(SHEET.title)
    x.wait_gone(SHEET.title)
    main = x.wait_visible(SELECTION.title)
    check(x.visible_window(SELECTION.title) == main,
          "closing the sheet by its close box brings back the selection window")
    check(program.poll() is None, "closing the sheet does not end the program")

    click(x, main, SELECTION, SELECTION.year(7))
    click(x, main, SELECTION, SELECTION.command("start"))
    sheet = x.wait_visible(SHEET.title)
    check(lambda: tick_marks(x, sheet, 5, 1) == before and red_text(x, sheet, 1, 1) == 0,
          "the sheet opens fresh for the next year")
    x.close_box(SHEET.title)
    main = x.wait_visible(SELECTION.title)

    click(x, main, SELECTION, SELECTION.command("end"))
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
    x.wait_visible(SELECTION.title)
    x.close_box(SELECTION.title)
    code = exit_status(program)
    check(code == 0, f"the main window's close box ends the program with status 0 (got {code})")


def keyboard_only(x, binary):
    program = x.start(binary)
    main = x.wait_visible(SELECTION.title)
    # Focus starts on the start button; Tab to the years, Down to the second, back to start.
    x.keys(main, "Tab", "Down", "Tab", "Tab", "Return")
    sheet = x.wait_visible(SHEET.title)
    x.keys(sheet, "space")  # the first box in the keyboard order is question 5's first choice
    check(lambda: tick_marks(x, sheet, 5, 1) > 4, "space ticks the focused box")
    x.close_box(SHEET.title)
    main = x.wait_visible(SELECTION.title)
    x.keys(main, "shift+Tab", "Return")  # from the start button back to 終了
    code = exit_status(program)
    check(code == 0, f"keyboard alone reaches 終了 (got {code})")


def screens(binary, shots=None):
    """On every size of screen, both windows open wholly on it under a real window manager: the
    selection window centred, frame and all; the sheet at its designed place where its frame
    fits, else moved up and left just enough, and showing as much of its content as the screen
    has space for, with no more than its scroll bars beside it."""
    cases = [(1024, 768, 1), (1366, 768, 1), (1920, 1080, 1), (2560, 1600, 1), (1920, 1080, 2)]
    for width, height, scale in cases:
        name = f"{width}x{height}" + (f" at scale {scale}" if scale != 1 else "")
        with XSession(width, height) as x:
            program = x.start(binary, env={"QT_SCALE_FACTOR": str(scale)})
            main = x.wait_visible(SELECTION.title)
            # At a scale above 1 a frame of odd device pixels is not a whole logical pixel: allow
            # for the rounding.
            tol = 2 * (scale - 1)

            def centred():
                fx, fy, fw, fh = x.frame(main)
                return (abs(2 * fx + fw - width) <= 2 * scale
                        and abs(2 * fy + fh - height) <= 2 * scale)

            check(centred, f"{name}: the selection window's frame is centred on the screen")
            start = SELECTION.point(SELECTION.command("start"))
            x.click(main, start[0] * scale, start[1] * scale)
            sheet = x.wait_visible(SHEET.title)
            content_w, content_h = (v * scale for v in SHEET.content)
            bar = SHEET.scroll_bar * scale
            at_x, at_y = (v * scale for v in SHEET.designed_position)

            def on_screen():
                fx, fy, fw, fh = x.frame(sheet)
                return fx >= 0 and fy >= 0 and fx + fw <= width and fy + fh <= height

            def placed_and_sized():
                fx, fy, fw, fh = x.frame(sheet)
                _, _, cw, ch = x.geometry(sheet)
                # Along each side: at its designed place, or moved back just enough that the
                # frame ends at the screen's edge.
                placed = all(pos <= at + tol and (abs(pos - at) <= tol or abs(pos + size - edge) <= tol)
                             for pos, size, at, edge in ((fx, fw, at_x, width), (fy, fh, at_y, height)))
                # The whole content, and the scroll bar across it that the other side needs, or
                # the whole screen; never more than the content and its scroll bars.
                wide = cw + tol >= content_w + (bar if ch < content_h else 0) or fw + tol >= width
                tall = ch + tol >= content_h + (bar if cw < content_w else 0) or fh + tol >= height
                return (placed and wide and tall
                        and cw <= content_w + bar + tol and ch <= content_h + bar + tol)

            check(on_screen, f"{name}: the sheet's frame lies wholly on the screen")
            check(placed_and_sized, f"{name}: the sheet shows as much as the screen allows, its "
                                    f"frame at {SHEET.designed_position} or moved just enough")
            fx, fy, _, _ = x.frame(sheet)
            _, _, cw, ch = x.geometry(sheet)
            print(f"   {name}: the sheet opens {cw}x{ch} with its frame at {fx},{fy}"
                  + (", the whole width in view" if cw >= content_w + bar - tol else ""))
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
                    for name in os.listdir(os.path.join(HERE, "../../../packaging/icons"))
                    if name.startswith("orvanel-") and name.endswith(".png"))
VALGRIND = ("valgrind", "--leak-check=full", "--errors-for-leak-kinds=definite",
            "--error-exitcode=3", "--quiet",
            "--suppressions=" + os.path.join(HERE, "..", "..", "valgrind.supp"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--geometry", required=True,
                        help="where the windows' components are (render_windows --geometry)")
    parser.add_argument("--valgrind", action="store_true")
    parser.add_argument("--wine", action="store_true")
    parser.add_argument("--screenshots", metavar="DIR")
    parser.add_argument("binary")
    args = parser.parse_args()
    use_geometry(args.geometry)
    binary = os.path.abspath(args.binary)
    if args.valgrind:
        # One whole scenario in the real program, under valgrind's memory checks: any invalid
        # access or definitely lost block turns the exit status non-zero. The program answers
        # some twenty times slower there.
        xsession.QUIET = 15.0
        with XSession() as x:
            typical_use(x, binary, VALGRIND)
        print("end-to-end under valgrind: all passed")
        return
    if args.wine:
        # The Windows program: the same scenario, by window titles and what the screen shows.
        with XSession() as x:
            typical_use(x, binary, ("wine",), qt_x11=False, shots=Shots(args.screenshots, "wine-"))
            close_box_ends_program(x, binary, ("wine",))
        print("end-to-end under Wine: all passed")
        return
    no_display(binary)
    screens(binary, args.screenshots)
    with XSession() as x:
        typical_use(x, binary, shots=Shots(args.screenshots, "x11-"))
        close_box_ends_program(x, binary)
        keyboard_only(x, binary)
    print("end-to-end: all passed")


if __name__ == "__main__":
    main()
