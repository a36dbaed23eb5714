"""The page as the desktop's accessibility bus carries it to a screen reader: Firefox ESR or
WebKitGTK's MiniBrowser, in a real window under Xvfb with a session bus and the accessibility bus
(AT-SPI), shows the page from a local server, and the whole scenario is taken through AT-SPI alone:
each part found by its role and name, activated by its accessible action, its state read from the
tree, as Orca would. Shared with the Orca test (screenreader.py): the server and the browsers.

usage: atspi.py ENGINE PAGE-FOLDER      ENGINE: firefox or webkit
"""

import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import pyatspi

# The drivers' shared helpers, beside this folder.
sys.path.insert(1, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from xsession import check

MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
TITLE = "Orvanel 過去問題採点"  # the page's, which the browser's document takes
CORRECT = "正解（赤の太字で表示）"


# What a careful host sends with every file (docs/building.md), as the node tests' host does.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "page",
                       "content-security-policy.txt"), encoding="utf-8") as policy:
    HOST_HEADERS = {
        "Content-Security-Policy": policy.read().strip() + "; frame-ancestors 'none'",
        "X-Content-Type-Options": "nosniff",
        "Referrer-Policy": "no-referrer",
    }


def serve(folder, program=None):
    """The page's folder on loopback, as any static host serves it, with the headers a careful
    host sends; the server, already serving. Where `program` is a threading.Event, the program's
    module is sent only once it is set, as over a slow network."""
    class Quiet(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                          ".wasm": "application/wasm", ".webmanifest": "application/manifest+json"}

        def do_GET(self):
            if program is not None and self.path.startswith("/orvanel.wasm"):
                program.wait(60)
            super().do_GET()

        def log_message(self, *args):
            pass

        def end_headers(self):
            for name, value in HOST_HEADERS.items():
                self.send_header(name, value)
            super().end_headers()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(Quiet, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Browser:
    """Firefox ESR with a fresh profile, or WebKitGTK's MiniBrowser, showing `url`, its
    accessibility on. `env` is the environment of the display and buses to run it in."""

    def __init__(self, engine, url, env):
        self.profile = tempfile.mkdtemp(prefix="orvanel-browser-")
        env = dict(env, GNOME_ACCESSIBILITY="1", HOME=self.profile)
        if engine == "firefox":
            with open(os.path.join(self.profile, "user.js"), "w") as f:
                for pref, value in (("browser.shell.checkDefaultBrowser", "false"),
                                    ("browser.startup.homepage_override.mstone", '"ignore"'),
                                    ("browser.aboutwelcome.enabled", "false"),
                                    ("datareporting.policy.dataSubmissionEnabled", "false"),
                                    ("toolkit.telemetry.reportingpolicy.firstRun", "false"),
                                    ("app.update.disabledForTesting", "true"),
                                    ("network.captive-portal-service.enabled", "false"),
                                    # No hidden New Tab loading beside the page: Orca takes its
                                    # load for a document's and says so ("Finished loading New
                                    # Tab") as the page starts.
                                    ("browser.newtab.preload", "false")):
                    f.write(f'user_pref("{pref}", {value});\n')
            args = ["firefox-esr", "--no-remote", "--profile", self.profile, url]
        else:
            # The page's console too, to tell why where the program does not come up.
            args = [MINIBROWSER, "--enable-write-console-messages-to-stdout=true", url]
        self.output = tempfile.TemporaryFile()
        self.process = subprocess.Popen(args, env=env, stdout=self.output,
                                        stderr=subprocess.STDOUT)

    def last_output(self, lines=30):
        """The browser's last words (its warnings and, in WebKit, the page's console)."""
        self.output.seek(0)
        return self.output.read().decode(errors="replace").splitlines()[-lines:]

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.output.close()
        shutil.rmtree(self.profile, ignore_errors=True)


def walk(node, depth=0):
    """Every node under `node`, depth first, as (node, role name, name)."""
    try:
        yield node, node.getRoleName(), node.name
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:  # a node that went while it was read
        return
    for child in children:
        if child is not None and depth < 80:
            yield from walk(child, depth + 1)


def document():
    """The browser's document of the page, once it is there."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        for node, role, name in walk(app) if app is not None else ():
            if role == "document web" and name == TITLE:
                return node
    return None


def wait(what, get, timeout=20.0):
    """Polls `get` until it gives something; that. (20 s, as the page's other tests wait for a
    window: a program that has not shown one by then will not.)"""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = get()
        if found:
            return found
        time.sleep(0.2)
    raise AssertionError(f"{what} (not within {timeout:.0f} s)")


def find(role, name):
    """The nodes of the page with that role and name."""
    page = document()
    return [node for node, r, n in walk(page) if r == role and n == name] if page else []


def one(role, name):
    nodes = wait(f"there is a {role} 「{name}」", lambda: find(role, name))
    check(len(nodes) == 1, f"one {role} 「{name}」 ({len(nodes)})")
    return nodes[0]


def has(node, state):
    return node.getState().contains(state)


def activate(node):
    """The node's own accessible action, as a reader activates it. (Firefox may answer that a
    node has none the first time it is asked, and then do nothing: it finds its actions lazily.)"""
    action = node.queryAction()
    wait(f"「{node.name}」 has its action", lambda: action.nActions > 0, timeout=10)
    what = f"「{node.name}」: {action.getName(0)}"  # before the action, which may close its window
    check(action.doAction(0), what)


def texts_under(node):
    """What a node reads, its own text and that of what it holds."""
    out = []
    for child, role, name in walk(node):
        try:
            text = child.queryText()
            out.append(text.getText(0, text.characterCount))
        except NotImplementedError:
            if name and role != "status bar":
                out.append(name)
    return "".join(out).replace("\ufffc", "")


def roles(what):
    counts = {}
    for _, role, _ in walk(document()):
        counts[role] = counts.get(role, 0) + 1
    print(f"   {what}: " + ", ".join(f"{role} {n}" for role, n in sorted(counts.items())))
    return counts


def scenario():
    one("dialog", "Orvanel")
    counts = roles("the selection window")
    check(counts.get("radio button") == 8, "the selection window is a dialog, its years eight radios")
    check(has(one("radio button", "平成22年度"), pyatspi.STATE_CHECKED), "平成22年度 is chosen")
    check(has(one("push button", "選択して開始"), pyatspi.STATE_FOCUSED),
          "the reader's focus is where the program's is: on 選択して開始")

    activate(one("radio button", "平成19年度"))
    wait("activated, 平成19年度 is chosen",
         lambda: has(find("radio button", "平成19年度")[0], pyatspi.STATE_CHECKED))
    check(True, "activated, 平成19年度 is chosen")
    activate(one("push button", "選択して開始"))
    sheet = one("dialog", "回答用紙")
    wait("the selection window leaves the tree", lambda: not find("dialog", "Orvanel"))
    check(True, "the sheet is a dialog named by its title, and the selection window has left the tree")
    counts = roles("the sheet")
    check(counts.get("check box") == 368, "the sheet has its 368 check boxes")
    boxes = [(node, name) for node, role, name in walk(sheet) if role == "check box"]
    check(all(name.startswith(node.parent.name + " ") and node.parent.name.startswith("問題")
              for node, name in boxes), "each is named by its question and choice, in a group named as its question")

    for name in ("問題1 選択肢1", "問題2 選択肢2", "問題3 選択肢4"):
        activate(one("check box", name))
    wait("activated, the boxes are ticked",
         lambda: all(has(find("check box", n)[0], pyatspi.STATE_CHECKED)
                     for n in ("問題1 選択肢1", "問題2 選択肢2", "問題3 選択肢4")))
    check(True, "activated, the boxes are ticked")

    activate(one("push button", "通常採点"))
    status = wait("the status region says the score", lambda: [
        t for node, role, _ in walk(document()) if role == "status bar"
        for t in [texts_under(node)] if "問正解" in t])[0]
    check(status == "60問中 2 問正解 正解36問以上が合格圏内",
          f"the status region reads 「{status}」, the program's score")

    activate(one("push button", "正解表示"))
    one("push button", "正解消去")
    shown = wait("shown, the correct answers are told apart by their description", lambda: [
        name for node, role, name in walk(document())
        if role == "check box" and node.description == CORRECT] or None)
    check(len(shown) == 92 and all(int(n.split("選択肢")[1]) == (int(n[2:].split(" ")[0]) - 1) % 4 + 1
                                   for n in shown),
          f"shown, the {len(shown)} correct answers are told apart by their description")

    # The reader moves to a box: the program's focus goes with it.
    far = one("check box", "問題86 選択肢1")
    far.queryComponent().grabFocus()
    wait("the reader's focus on a box", lambda: has(find("check box", "問題86 選択肢1")[0],
                                                      pyatspi.STATE_FOCUSED))
    check(True, "the reader's focus moves to a box far down the sheet")

    activate(one("push button", "回答クリア"))
    wait("after 回答クリア no box is ticked", lambda: not any(
        has(node, pyatspi.STATE_CHECKED) for node, role, _ in walk(document()) if role == "check box"))
    check(True, "after 回答クリア no box is ticked")

    activate(one("push button", "閉じる"))
    one("dialog", "Orvanel")
    check(not find("dialog", "回答用紙"), "the close box closes the sheet; the selection window is back")
    activate(one("push button", "終了"))
    wait("終了 ends the program", lambda: not find("dialog", "Orvanel"))
    check(True, "終了 ends the program, and no window is left in the tree")


def main():
    engine, folder = sys.argv[1], sys.argv[2]
    server = serve(os.path.abspath(folder))
    browser = Browser(engine, f"http://127.0.0.1:{server.server_address[1]}/", os.environ)
    try:
        wait(f"{engine} shows the page", document, timeout=60)
        print(f"ok - {engine} shows the page")
        scenario()
    except AssertionError:
        # What the page showed a reader, and what the browser said, when the test gave up.
        page = document()
        print("the page read: " + (texts_under(page) if page else "(no document)"))
        print("the browser said:\n  " + "\n  ".join(browser.last_output()))
        raise
    finally:
        browser.close()
        server.shutdown()
    print(f"through AT-SPI in {engine}: all passed")


if __name__ == "__main__":
    main()
