"""The page with a real screen reader: GNOME's Orca reading Firefox ESR, under Xvfb and openbox,
driven by real key presses as a blind candidate would press them, and held to what the desktop's
screen-reader test holds the program to (orca.py): the windows' titles, the year as the
sheet opens, each question's number, each box with its state, the score as soon as it is shown,
and a correct answer shown said in words.

Orca reads a web page in its browse mode: Tab and Space go to the page, and so to the program; the
arrow keys move Orca's own cursor, and Space there activates what it is on; b and Shift+b move it
to the next and the previous button.

usage: screenreader.py PAGE-FOLDER
"""

import os
import sys
import threading

# The drivers' shared helpers, beside this folder.
sys.path.insert(1, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from atspi import Browser, serve
from orca import ScreenReader, afternoon_box_said, questions_said_once, said, scores_said
from xsession import XSession, check


def use_the_page(x, reader, url, program):
    # The program's module arrives once Orca has dealt with the browser's start, as it does over a
    # phone's network. Started on the page over loopback, Firefox opens its window, its toolbars
    # and its tabs while the program is already moving the focus into the page: Orca, behind on
    # all of that, then drops the document's own focus for the newer one and takes the page's
    # first button as its focus without a word, as it would any page's focus set in that moment.
    since = reader.mark()
    browser = Browser("firefox", url, x.env)
    try:
        reader.wait_for("Mozilla Firefox frame", since, timeout=60)
        reader.settle()
        program.set()
        speech = reader.wait_for("選択して開始", since, timeout=60)
        print("   loaded: " + " / ".join(speech))
        check(any("Orvanel dialog" in s for s in speech),
              "as the page loads, Orca says the selection window's title, 'Orvanel'")
        said(reader, x, ["key", "Tab"], "平成22年度")
        said(reader, x, ["key", "Down"], "平成21年度")
        check("selected" in said(reader, x, ["key", "space"], "selected")[-1],
              "Space on a year chooses it: 'selected'")
        said(reader, x, ["key", "Tab"], "終了")
        said(reader, x, ["key", "Tab"], "選択して開始")

        speech = said(reader, x, ["key", "Return"], "回答用紙")
        check(any("回答用紙 平成21年度学科試験" in s for s in speech),
              "opening the sheet, Orca says its title and the year, 回答用紙 平成21年度学科試験")
        check(any("問題5 選択肢1 check box not checked" in s for s in speech),
              "a morning box is spoken with its question, choice and state")
        check(said(reader, x, ["key", "space"], "checked")[-1] == "checked", "space on it: 'checked'")

        questions_said_once(reader, x)

        # Back to the sheet's buttons with Orca's own cursor, and Space there presses them.
        # Orca says the button it moves to at once, and moves the browser's focus there; the
        # browser's focus event comes back some 70 ms later. A key pressed before it comes makes
        # Orca take that late event for a move of the page's own and go back to the button it
        # left. So each step waits for the button said, and for Orca to have dealt with the rest.
        for _ in range(8):
            since = reader.mark()
            said(reader, x, ["key", "shift+b"], lambda utterance: utterance.endswith("push button"))
            reader.settle()
            if reader.spoken(since)[-1] == "通常採点 push button":
                break
        else:
            check(False, "Orca's previous-button key reaches 通常採点")
        scores_said(reader, x, ["key", "b"])
        afternoon_box_said(reader, x)
    finally:
        browser.close()


def main():
    program = threading.Event()
    server = serve(os.path.abspath(sys.argv[-1]), program)
    try:
        with XSession() as x:
            reader = ScreenReader(x)
            try:
                use_the_page(x, reader, f"http://127.0.0.1:{server.server_address[1]}/", program)
            finally:
                reader.close()
    finally:
        server.shutdown()
    print("screen reader in the page: all passed")


if __name__ == "__main__":
    main()
