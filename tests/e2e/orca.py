"""Orca, GNOME's screen reader, for the drivers that take a scenario with it: under Xvfb and openbox,
on a private session bus with the accessibility bus and speech-dispatcher (its audio into ALSA's
null device), driven by real key presses. What Orca speaks is read from its debug log, which it
writes to a terminal of ours so that every line arrives as it is written. And what Orca must say
on the way through the sheet, wherever the sheet runs: on the desktop (desktop/screenreader.py)
and in the page (page/screenreader.py).

Only the processes started here are stopped, by their ids. Orca will not start beside another
Orca of the same user, and --replace would end that one: the scenario then fails instead.
"""

import os
import pty
import re
import shutil
import subprocess
import tempfile
import threading
import time

from xsession import check, watch_all

# An utterance in Orca's debug log, with the voice it is spoken in after it: straight after the
# closing quote up to Orca 43 (Debian 12's), after a space from Orca 48 (Debian 13's) on.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(\{.*\})?\s*$")
# Orca's key to ask for the title: Insert (its modifier) with Enter on the keypad.
TITLE = ("keydown", "Insert", "key", "KP_Enter", "keyup", "Insert")


class ScreenReader:
    """Orca, with what it needs, on the display of an XSession."""

    def __init__(self, x):
        self.home = tempfile.mkdtemp(prefix="orvanel-sr-")
        runtime = os.path.join(self.home, "run")
        os.mkdir(runtime, 0o700)
        self.processes = []
        self.lines = []
        bus = self._start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          stdout=subprocess.PIPE, text=True)
        address = bus.stdout.readline().strip()
        speechd_config = os.path.join(self.home, "speech-dispatcher")
        os.mkdir(speechd_config)
        os.symlink("/etc/speech-dispatcher/modules", os.path.join(speechd_config, "modules"))
        with open(os.path.join(speechd_config, "speechd.conf"), "w") as f:
            f.write('AudioOutputMethod "alsa"\nAudioALSADevice "null"\n'
                    'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                    'DefaultModule espeak-ng\n')
        socket = os.path.join(runtime, "speechd.sock")
        x.env.update(DBUS_SESSION_BUS_ADDRESS=address, HOME=self.home, XDG_RUNTIME_DIR=runtime,
                     XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                     XDG_DATA_HOME=os.path.join(self.home, "data"),
                     SPEECHD_ADDRESS="unix_socket:" + socket, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        x.env.pop("LANGUAGE", None)
        self._start(["speech-dispatcher", "--run-single", "--timeout", "0", "-C", speechd_config,
                     "-c", "unix_socket", "-S", socket, "-L", self.home,
                     "-P", os.path.join(self.home, "speechd.pid")], env=x.env)
        # Orca's debug file is opened like any file, block-buffered, unless it is a terminal.
        # (The terminal stays open here too: the reading ends once no one has it open.)
        master, self.terminal = pty.openpty()
        threading.Thread(target=self._read, args=(master,), daemon=True).start()
        self.orca = self._start(["/usr/bin/python3", "/usr/bin/orca", "--debug-file",
                                 os.ttyname(self.terminal)], env=x.env)
        try:
            self.wait_for("Screen reader on", since=0)
        except BaseException:
            self.close()
            raise

    def _start(self, args, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        process = subprocess.Popen(args, stderr=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    def _read(self, master):
        pending = b""
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                return
            if not chunk:
                return
            *complete, pending = (pending + chunk).split(b"\n")
            self.lines.extend(line.decode(errors="replace").rstrip("\r") for line in complete)

    def close(self):
        # Orca first, or it would start a speech server of its own once ours is gone.
        for process in [self.orca] + [p for p in self.processes if p is not self.orca]:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        os.close(self.terminal)
        shutil.rmtree(self.home, ignore_errors=True)

    def mark(self):
        return len(self.lines)

    def spoken(self, since):
        """The utterances since `mark`, in order, each without the space and the full stop that
        Orca puts at the end of some: Orca 43 says a key's echo with a space after it ("tab ")
        and ends an object's name and role with a full stop, Orca 48 not always (a question's
        panel, entered); what the program names a thing has neither."""
        return [m.group(1).strip().removesuffix(".") for line in self.lines[since:]
                for m in [SPEECH.search(line)] if m]

    # How long Orca may stay silent, having not said what it was to say, before the wait ends: it
    # has said what it will. It answers a key within a second.
    QUIET = 6.0

    def settle(self, quiet=1.0, timeout=30.0):
        """Waits until Orca has written nothing for `quiet` seconds: it has dealt with every
        event it was sent."""
        deadline = time.monotonic() + timeout
        count, since = len(self.lines), time.monotonic()
        while time.monotonic() < deadline and time.monotonic() - since < quiet:
            time.sleep(0.05)
            if len(self.lines) != count:
                count, since = len(self.lines), time.monotonic()

    def wait_for(self, text, since, timeout=20.0):
        """Waits for an utterance containing `text` (or, where `text` is a function, one that it
        accepts); all utterances since `mark`. Fails at once where the program shows its error box
        or dies, and as soon as Orca has been silent for QUIET seconds without saying it (or after
        `timeout` at the most)."""
        wanted = text if callable(text) else lambda utterance: text in utterance
        deadline = time.monotonic() + timeout
        heard, quiet_since = None, time.monotonic()
        while time.monotonic() < deadline:
            watch_all()
            if self.orca.poll() is not None:
                raise AssertionError(f"Orca ended with status {self.orca.returncode}")
            said = self.spoken(since)
            if any(wanted(utterance) for utterance in said):
                # What follows in the same breath, where it is a text that was waited for.
                time.sleep(0.3 if isinstance(text, str) and text else 0.05)
                return self.spoken(since)
            if said != heard:
                heard, quiet_since = said, time.monotonic()
            elif time.monotonic() - quiet_since > self.QUIET:
                break
            time.sleep(0.05)
        raise AssertionError(f"Orca did not say {text!r}; it said {self.spoken(since)}")


def said(reader, x, keys, expect, quote=True):
    """Sends real keys and waits for Orca to say `expect` (a text, or a function that accepts
    what it waits for); what it said."""
    since = reader.mark()
    x.run("xdotool", *keys)
    speech = reader.wait_for(expect, since)
    if quote:
        print(f"   {' '.join(k for k in keys if k not in ('key', 'keydown', 'keyup'))}: "
              + " / ".join(speech))
    return speech


# What Orca must say on the way through the sheet, wherever it runs, from where the reader is to
# where the next step starts.

def questions_said_once(reader, x):
    """Four Tabs on from question 5's first box: question 6's number said once, the sitting's
    heading not again."""
    speech = []
    for _ in range(4):
        speech += said(reader, x, ["key", "Tab"], "問題", quote=False)
    print("   Tab x4: " + " / ".join(speech))
    check(speech.count("問題6 panel") == 1, "entering question 6, Orca says 問題6 once")
    check(not any("午前の部" in s for s in speech), "and does not repeat the sitting")


def scores_said(reader, x, to_next_button):
    """On 通常採点, 1 question right: Space there, on 全採点 and on 正解表示 (each reached by
    `to_next_button`), and the score, then the new caption, said. What was said last."""
    speech = said(reader, x, ["key", "space"], "60問中")
    check(any("60問中 1 問正解 正解36問以上が合格圏内" in s for s in speech),
          "after 通常採点 Orca says 「60問中 1 問正解 正解36問以上が合格圏内」")
    said(reader, x, to_next_button, "全採点")
    speech = said(reader, x, ["key", "space"], "92問中")
    check(any("92問中 1 問正解" in s for s in speech), "after 全採点 Orca says 「92問中 1 問正解」")
    said(reader, x, to_next_button, "正解表示")
    speech = said(reader, x, ["key", "space"], "正解消去")
    check(any("正解消去" in s for s in speech), "after 正解表示 Orca says its new caption, 正解消去")
    return speech


def afternoon_box_said(reader, x):
    """On from 正解表示, with the answers shown, by Tab: 回答クリア, then the afternoon's first box,
    said with its question, choice, state and as the correct answer, and ticked by Space. What was
    said of the box."""
    said(reader, x, ["key", "Tab"], "回答クリア")
    speech = said(reader, x, ["key", "Tab"], "問題57 選択肢1")
    check(any("問題57 選択肢1 check box not checked" in s for s in speech),
          "an afternoon box is spoken with its question, choice and state")
    check(any("正解（赤の太字で表示）" in s for s in speech),
          "a correct box, shown, is spoken as the correct answer")
    check(said(reader, x, ["key", "space"], "checked")[-1] == "checked", "space on it: 'checked'")
    return speech
