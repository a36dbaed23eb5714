"""The page with a real screen reader: GNOME's Orca reading Firefox ESR, under Xvfb and openbox,
driven by real key presses as a blind candidate would press them, and held to what the desktop's
screen-reader test holds the program to (screenreader.py): the windows' titles, the year as the
sheet opens, each question's number, each box with its state, the score as soon as it is shown,
and a correct answer shown said in words.

Orca reads a web page in its browse mode: Tab and Space go to the page, and so to the program; the
arrow keys move Orca's own cursor, and Space there activates what it is on; b and Shift+b move it
to the next and the previous button.

usage: pagescreenreader.py PAGE-FOLDER
"""

import os
import sys

from drive import check
from pageatspi import Browser, serve
from screenreader import ScreenReader, said
from xsession import XSession


def use_the_page(x, reader, url):
    since = reader.mark()
    browser = Browser("firefox", url, x.env)
    try:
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

        speech = []
        for _ in range(4):
            speech += said(reader, x, ["key", "Tab"], "問題", quote=False)
        print("   Tab x4: " + " / ".join(speech))
        check(speech.count("問題6 panel.") == 1, "entering question 6, Orca says 問題6 once")
        check(not any("午前の部" in s for s in speech), "and does not repeat the sitting")

        # Back to the sheet's buttons with Orca's own cursor, and Space there presses them.
        for _ in range(8):
            if "通常採点" in said(reader, x, ["key", "shift+b"], "", quote=False)[-1]:
                break
        speech = said(reader, x, ["key", "space"], "60問中")
        check(any("60問中 1 問正解 正解36問以上が合格圏内" in s for s in speech),
              "after 通常採点 Orca says 「60問中 1 問正解 正解36問以上が合格圏内」")
        said(reader, x, ["key", "b"], "全採点")
        speech = said(reader, x, ["key", "space"], "92問中")
        check(any("92問中 1 問正解" in s for s in speech), "after 全採点 Orca says 「92問中 1 問正解」")
        said(reader, x, ["key", "b"], "正解表示")
        speech = said(reader, x, ["key", "space"], "正解消去")
        check(any("正解消去" in s for s in speech), "after 正解表示 Orca says its new caption, 正解消去")

        # On from 正解表示, where the focus is, by Tab: 回答クリア, then the afternoon's first box.
        said(reader, x, ["key", "Tab"], "回答クリア")
        speech = said(reader, x, ["key", "Tab"], "問題57 選択肢1")
        check(any("問題57 選択肢1 check box not checked" in s for s in speech),
              "an afternoon box is spoken with its question, choice and state")
        check(any("正解（赤の太字で表示）" in s for s in speech),
              "a correct box, shown, is spoken as the correct answer")
        check(said(reader, x, ["key", "space"], "checked")[-1] == "checked", "space on it: 'checked'")
    finally:
        browser.close()


def main():
    server = serve(os.path.abspath(sys.argv[-1]))
    try:
        with XSession() as x:
            reader = ScreenReader(x)
            try:
                use_the_page(x, reader, f"http://127.0.0.1:{server.server_address[1]}/")
            finally:
                reader.close()
    finally:
        server.shutdown()
    print("screen reader in the page: all passed")


if __name__ == "__main__":
    main()
