"""End-to-end: the windows look as the program draws them whatever the desktop's theme. In one X
server the program runs under no desktop theme, then under a dark one as a Plasma desktop gives it
(its colours, a font and a widget style in kdeglobals, which Qt's own KDE theme reads); both of its
windows must show the very same pixels. A bare Qt program under that theme turns dark, so the theme
does reach Qt programs there.

usage: theme.py --geometry FILE PATH-TO-ORVANEL PATH-TO-A-BARE-QT-PROGRAM
"""

import argparse
import os
import sys
import tempfile

# The drivers' shared helpers, beside this folder.
sys.path.insert(1, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import drive
from drive import click, exit_status, settled
from xsession import XSession, check

# Breeze Dark's colours, as Plasma writes them, with a font and a style of its own.
DARK = """\
[General]
font=DejaVu Sans,14,-1,5,50,0,0,0,0,0
widgetStyle=Fusion

[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252

[Colors:View]
BackgroundNormal=27,30,32
BackgroundAlternate=35,38,41
ForegroundNormal=252,252,252
ForegroundLink=29,153,243

[Colors:Window]
BackgroundNormal=32,35,38
ForegroundNormal=252,252,252
"""


def desktop(config):
    """The environment of a Plasma session whose settings are in the folder `config`."""
    return {"XDG_CURRENT_DESKTOP": "KDE", "KDE_SESSION_VERSION": "5", "KDE_FULL_SESSION": "true",
            "XDG_CONFIG_HOME": config}


def both_windows(x, binary, env):
    """What the program's two windows show, started with `env` added: the selection window's
    client area, and the sheet's, opened for a year with a few boxes ticked, scored and the
    answers shown."""
    sel, sheet_ = drive.SELECTION, drive.SHEET
    program = x.start(binary, env=env)
    main = x.wait_visible(sel.title)
    check(lambda: x.geometry(main)[2:] == sel.client, "the selection window shows")
    x.run("xdotool", "mousemove", "0", "0")  # the pointer, which Xvfb draws, out of the way
    selection = settled(x, main, (0, 0, *sel.client))
    click(x, main, sel, sel.year(3))
    click(x, main, sel, sel.command("start"))
    sheet = x.wait_visible(sheet_.title)
    for q in (1, 2, 3):
        click(x, sheet, sheet_, sheet_.box(q, q))
    click(x, sheet, sheet_, sheet_.command("standardScoring"))
    click(x, sheet, sheet_, sheet_.command("answers"))
    hint = sheet_.rect(sheet_.score_line("passHint"))
    check(lambda: any(sum(p) < 200 for row in x.pixels(sheet, *hint) for p in row),
          "the sheet is scored, its pass hint shown")
    _, _, width, height = x.geometry(sheet)
    x.run("xdotool", "mousemove", "0", "0")
    shown = settled(x, sheet, (0, 0, width, height))
    x.close_box(sheet_.title)
    main = x.wait_visible(sel.title)
    click(x, main, sel, sel.command("end"))
    check(exit_status(program) == 0, "the program ends")
    return selection, shown


def dark_bare_window(x, binary, env):
    """Whether a bare Qt program, started with `env` added, paints its window dark: it is found
    by its class, its title being left to the platform."""
    program = x.start(binary, env=env)
    name = os.path.basename(binary)
    # The pointer, which Xvfb draws into the very frame buffer read here, rests at the screen's
    # middle, and so over the window's: its white inside is no colour of the theme's.
    x.run("xdotool", "mousemove", "0", "0")

    def middle():
        found = x.run("xdotool", "search", "--onlyvisible", "--classname", f"^{name}$",
                      check=False).stdout.split()
        geometry = x.geometry(int(found[0])) if found else None
        if geometry is None:
            return None
        _, _, width, height = geometry
        return x.pixels(int(found[0]), width // 2, height // 2, 1, 1)[0][0]

    check(lambda: (pixel := middle()) is not None and sum(pixel) < 200,
          "a bare Qt window under the dark theme is dark")
    x.programs.remove(program)  # ended here, not failed
    program.kill()
    program.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--geometry", required=True,
                        help="where the windows' components are (render_windows --geometry)")
    parser.add_argument("binary")
    parser.add_argument("bare")
    args = parser.parse_args()
    drive.use_geometry(args.geometry)
    with tempfile.TemporaryDirectory(prefix="orvanel-theme-") as config:
        with open(os.path.join(config, "kdeglobals"), "w", encoding="utf-8") as f:
            f.write(DARK)
        with tempfile.TemporaryDirectory(prefix="orvanel-plain-") as plain, XSession() as x:
            dark_bare_window(x, os.path.abspath(args.bare), desktop(config))
            light = both_windows(x, os.path.abspath(args.binary), desktop(plain))
            themed = both_windows(x, os.path.abspath(args.binary), desktop(config))
            check(themed[0] == light[0], "the selection window looks the same under the dark theme")
            check(themed[1] == light[1], "so does the sheet, scored with the answers shown")
    print("end-to-end under a dark desktop theme: all passed")


if __name__ == "__main__":
    main()
