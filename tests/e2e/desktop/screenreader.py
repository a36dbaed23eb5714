"""The program with a real screen reader: Orca (orca.py) reading the program on the desktop,
driven by real key presses.

usage: screenreader.py PATH-TO-ORVANEL
"""

import os
import sys

# The drivers' shared helpers, beside this folder.
sys.path.insert(1, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from orca import TITLE, ScreenReader, afternoon_box_said, questions_said_once, said, scores_said
from xsession import XSession, check


def main():
    binary = os.path.abspath(sys.argv[-1])
    with XSession() as x:
        reader = ScreenReader(x)
        try:
            use_the_sheet(x, reader, binary)
        finally:
            reader.close()
    print("screen reader: all passed")


def use_the_sheet(x, reader, binary):
    start = reader.mark()
    program = x.start(binary, env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
    main = x.wait_visible("Orvanel")
    x.run("xdotool", "windowactivate", "--sync", str(main), check=False)
    # The first key only once Orca has taken the window in (it says its title): a loaded machine
    # can find Orca still on the window's activation, and a focus that moves meanwhile goes unsaid.
    reader.wait_for("Orvanel", since=start)
    said(reader, x, ["key", "Tab"], "平成22年度")
    said(reader, x, ["key", "Down"], "平成21年度")
    speech = said(reader, x, TITLE, "Orvanel")
    check("Orvanel" in speech, "Orca speaks the selection window's title, 'Orvanel'")
    said(reader, x, ["key", "shift+Tab"], "選択して開始")

    speech = said(reader, x, ["key", "Return"], "問題5 選択肢1")
    x.wait_visible("回答用紙")
    check(any("回答用紙" in s for s in speech) and any("平成21年度学科試験" in s for s in speech),
          "opening the sheet, Orca says its title and the year, 平成21年度学科試験")
    title = said(reader, x, TITLE, "回答用紙")
    check("回答用紙" in title, "Orca speaks the sheet's title, '回答用紙'")
    check(any("問題5 選択肢1 check box not checked" in s for s in speech),
          "a morning box is spoken with its question, choice and state")
    check(said(reader, x, ["key", "space"], "checked")[-1] == "checked",
          "space on it: 'checked'")

    questions_said_once(reader, x)

    # The keyboard order runs through every morning box, then the four buttons, then the
    # afternoon: from 問題6 選択肢1, 220 presses to 通常採点.
    # Orca sees each key before the program does; one at a time, as it answers, none is lost.
    # Each Tab waits for where the focus went, not only for Orca's echo of the key, which Orca 48
    # says well before it.
    for _ in range(230):
        focus = said(reader, x, ["key", "Tab"], lambda utterance: utterance != "tab", quote=False)[-1]
        if "通常採点" in focus:
            break
    # (Orca 43 names the role "push button", Orca 48 "button".)
    check(focus in ("通常採点 push button", "通常採点 button"),
          f"Tab reaches 通常採点 (Orca said {focus!r})")
    speech = scores_said(reader, x, ["key", "Tab"])
    check(any(s.endswith("正解消去") for s in speech), "said as the button's name, 正解消去")
    speech = afternoon_box_said(reader, x)
    check("問題57 panel" in speech, "entering question 57, Orca says 問題57")
    check(program.poll() is None, "the program still runs")


if __name__ == "__main__":
    main()
