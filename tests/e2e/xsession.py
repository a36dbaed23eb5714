"""A private X server with a window manager, and real input into it, for driving the program as a
user would: Xvfb, openbox, xdotool, wmctrl, and the server's own frame buffer for looking."""

import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time


# The program writes a line of its own, under its name, only as it shows its error box.
INTERNAL_ERROR = re.compile(r"^orvanel: .*$", re.M)


class ProgramFailed(AssertionError):
    """The program under test showed its error box, or died: waiting on is pointless."""


def printed(process):
    """What a started process has printed so far. Read without moving the file offset, which the
    file shares with the process writing to it."""
    fd = process.log.fileno()
    return os.pread(fd, os.fstat(fd).st_size, 0).decode(errors="replace")


def raise_if_failed(process):
    """Stops a test at once, quoting the program, once it has shown its error box or died."""
    text = printed(process)
    error = INTERNAL_ERROR.search(text)
    if error:
        raise ProgramFailed(f"the program showed its error box: {error.group(0)}")
    code = process.poll()
    if code not in (None, 0):
        raise ProgramFailed(f"the program ended with status {code}; it printed:\n{text}")


def _cpu_ticks(pid):
    """The processor time a process and every process it started have used, in clock ticks; 0
    for one that is gone. (Under Wine the program is a child of the process started.)"""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        ticks = int(fields[11]) + int(fields[12])  # utime, stime
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/children") as f:
                ticks += sum(_cpu_ticks(int(child)) for child in f.read().split())
        return ticks
    except (OSError, IndexError, ValueError):
        return 0


def watch_all():
    """raise_if_failed for every program started in an open session: any wait calls it."""
    for session in XSession.open_sessions:
        for process in session.programs:
            raise_if_failed(process)


class XSession:
    open_sessions = []

    def __init__(self, width=1280, height=1024):
        self.programs = []
        self.fbdir = tempfile.mkdtemp(prefix="orvanel-x-")
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            # -noreset: a desktop's server stays up between clients. Without it, each short-lived
            # client (xprop, xdotool) leaving it alone resets it, and the window manager or the
            # program connecting meanwhile is refused.
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset", "-fbdir", self.fbdir],
            pass_fds=(write_fd,), stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as r:
            number = r.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + number)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.wm = None
        try:
            self._start_window_manager()
        except BaseException:
            self.close()
            raise
        XSession.open_sessions.append(self)

    def _start_window_manager(self):
        """Starts openbox and waits until it is ready: it announces what it supports and has set
        the work area, as a desktop session's window manager has before any program starts (a
        program that connects earlier meets a display without one). One that dies on the way, as
        one starting beside others under load now and then does, is started again."""
        def ready():
            if self.wm.poll() is not None:
                raise ChildProcessError("openbox exited")
            supported = self.run("xprop", "-root", "_NET_SUPPORTED", check=False).stdout
            workarea = self.run("xprop", "-root", "_NET_WORKAREA", check=False).stdout
            return "_NET_FRAME_EXTENTS" in supported and "=" in workarea

        for attempt in range(3):
            log = tempfile.TemporaryFile(mode="w+")
            self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                       stdout=log, stderr=subprocess.STDOUT)
            try:
                self._wait(ready, "window manager", timeout=20)
                return
            except (ChildProcessError, AssertionError):
                self.wm.kill()
                self.wm.wait()
                log.seek(0)
                print(f"openbox did not come up (attempt {attempt + 1}):", log.read(),
                      file=sys.stderr)
                if attempt == 2:
                    raise
                time.sleep(0.5)

    def close(self):
        if self in XSession.open_sessions:
            XSession.open_sessions.remove(self)
        for p in (self.wm, self.xvfb):
            if p is None:
                continue
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
        shutil.rmtree(self.fbdir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, exc_type, *exc):
        if exc_type is not None:
            self.report_programs()
        self.close()

    def report_programs(self):
        """What each program started here did, for a test that failed: a failure of the program
        shows there, one of the test does not."""
        for process in self.programs:
            code = process.poll()
            state = "still running" if code is None else f"ended with status {code}"
            text = printed(process).strip()
            print(f"{' '.join(process.args)}: {state}; it printed "
                  + (f"this:\n{text}" if text else "nothing"), file=sys.stderr)

    def run(self, *args, check=True):
        return subprocess.run(args, env=self.env, capture_output=True, text=True, check=check,
                              timeout=30)

    def start(self, *args, env=None):
        """Starts a client, with `env` added to its environment; what it prints goes to a file (a
        pipe nobody reads would stall it), kept as the process's `log` attribute."""
        log = tempfile.TemporaryFile(mode="w+")
        process = subprocess.Popen(args, env=dict(self.env, **(env or {})), stdout=log,
                                   stderr=subprocess.STDOUT)
        process.log = log
        self.programs.append(process)
        return process

    def _wait(self, condition, what, timeout=60.0):
        """Waits until `condition` holds; fails at once where a program shows its error box or
        dies, and as soon as the programs have done nothing for QUIET seconds without it: a
        window that has not come by then will not (or after `timeout` at the most)."""
        deadline = time.monotonic() + timeout
        worked, since = None, time.monotonic()
        while time.monotonic() < deadline:
            watch_all()
            if condition():
                return
            now = time.monotonic()
            work = sum(_cpu_ticks(process.pid) for process in self.programs)
            if work != worked:
                worked, since = work, now
            elif now - since >= QUIET:
                raise AssertionError(f"no {what}: the programs have done nothing for "
                                     f"{QUIET:.0f} s without it")
            time.sleep(0.05)
        raise AssertionError(f"timed out waiting for {what}")

    # Windows, by their exact title.
    def visible_window(self, title):
        out = self.run("xdotool", "search", "--onlyvisible", "--name", f"^{title}$",
                       check=False).stdout.split()
        return int(out[0]) if out else None

    def wait_visible(self, title):
        found = []

        def mapped_and_placed():
            # A window being reparented by the window manager may be briefly unviewable, so the
            # id and its geometry are taken together, and again until both are there.
            wid = self.visible_window(title)
            if wid is not None and self.geometry(wid) is not None:
                found[:] = [wid]
                return True
            return False

        self._wait(mapped_and_placed, f"window {title!r}")
        time.sleep(0.3)  # mapped comes before painted
        return found[0]

    def wait_gone(self, title):
        self._wait(lambda: self.visible_window(title) is None, f"{title!r} to disappear")

    def frame(self, wid):
        """The window manager's frame around a client window, on the screen: x, y, width,
        height."""
        x, y, w, h = self.geometry(wid)
        out = self.run("xprop", "-id", str(wid), "_NET_FRAME_EXTENTS").stdout
        # _NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 20, 5   (left, right, top, bottom)
        left, right, top, bottom = (int(v) for v in out.split("=", 1)[1].split(","))
        return x - left, y - top, w + left + right, h + top + bottom

    def title(self, wid):
        out = self.run("xprop", "-id", str(wid), "_NET_WM_NAME").stdout
        # _NET_WM_NAME(UTF8_STRING) = "回答用紙"
        return out.split("=", 1)[1].strip().strip('"')

    def geometry(self, wid):
        """Client area on the screen: x, y, width, height (None while unmapped)."""
        out = self.run("xwininfo", "-id", str(wid), check=False).stdout
        values = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        try:
            return tuple(int(values[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                                 "Width", "Height"))
        except (KeyError, ValueError):
            return None

    # Real input.
    def click(self, wid, x, y):
        self.run("xdotool", "mousemove", "--window", str(wid), str(x), str(y), "click", "1")
        # Park the pointer where it covers nothing we look at: the frame buffer shows it.
        self.run("xdotool", "mousemove", "0", "0")
        time.sleep(0.15)

    def keys(self, wid, *keys):
        self.run("xdotool", "windowactivate", "--sync", str(wid), check=False)
        self.run("xdotool", "key", "--delay", "60", *keys)
        time.sleep(0.15)

    def close_box(self, title):
        """What the close box of the frame does: the window manager asks the client to close.
        False when no such window was there (any more) to close."""
        return self.run("wmctrl", "-c", title, check=False).returncode == 0

    # Looking at the screen.
    def _framebuffer(self):
        """The screen as Xvfb keeps it in its frame buffer file (XWD, 32 bits a pixel, BGRX):
        the bytes, their width and height, the bytes a line, and where the pixels start."""
        with open(os.path.join(self.fbdir, "Xvfb_screen0"), "rb") as f:
            data = f.read()
        header_size, _, _, _, width, height = struct.unpack(">6I", data[:24])
        bytes_per_line = struct.unpack(">I", data[48:52])[0]
        ncolors = struct.unpack(">I", data[76:80])[0]
        return data, width, height, bytes_per_line, header_size + ncolors * 12

    def pixels(self, wid, x, y, w, h):
        """RGB triples of a rectangle of a window's client area, as the server shows it."""
        wx, wy, _, _ = self.geometry(wid)
        data, _, _, bytes_per_line, start = self._framebuffer()
        rows = []
        for row in range(wy + y, wy + y + h):
            line = []
            for col in range(wx + x, wx + x + w):
                off = start + row * bytes_per_line + col * 4
                line.append((data[off + 2], data[off + 1], data[off]))
            rows.append(line)
        return rows

    def screenshot(self, path):
        """The whole screen as a PNG file."""
        import zlib
        data, width, height, bytes_per_line, start = self._framebuffer()
        raw = bytearray()
        for row in range(height):
            raw.append(0)
            line = data[start + row * bytes_per_line: start + row * bytes_per_line + width * 4]
            for i in range(0, width * 4, 4):
                raw += bytes((line[i + 2], line[i + 1], line[i]))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
        png = (b"\x89PNG\r\n\x1a\n" +
               chunk(b"IHDR", struct.pack(">2I5B", width, height, 8, 2, 0, 0, 0)) +
               chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b""))
        with open(path, "wb") as f:
            f.write(png)


# How long the screen may stay as it is, a condition not met, before a check gives up on it: the
# program has done what it will do. Longer where it runs slowly (valgrind).
QUIET = 3.0


def _screen():
    """What the open session's screen shows now, as a digest to compare; None without one."""
    if not XSession.open_sessions:
        return None
    return hashlib.md5(XSession.open_sessions[-1]._framebuffer()[0]).digest()


def check(condition, what, timeout=20.0):
    """Passes when `condition` holds; a callable is polled until it does, since the program
    repaints in its own time (slowly under valgrind); it fails at once where the program shows its
    error box or dies, and as soon as the screen has stayed as it is for QUIET seconds without the
    condition (or after `timeout` at the most)."""
    deadline = time.monotonic() + timeout
    shown, since = None, time.monotonic()
    while callable(condition) and not condition():
        watch_all()
        now = time.monotonic()
        screen = _screen()
        if screen is None or screen != shown:
            shown, since = screen, now
        elif now - since >= QUIET:
            raise AssertionError(f"{what} (the screen has shown the same for {QUIET:.0f} s without it)")
        if now >= deadline:
            break
        time.sleep(0.1)
    watch_all()
    if not (condition() if callable(condition) else condition):
        raise AssertionError(what)
    print("ok -", what)
