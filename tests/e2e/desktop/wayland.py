"""The real program on Wayland: under weston's headless backend, with Qt's native Wayland
platform, driven from inside its own process by the preloaded wayland_driver library.

usage: wayland.py PATH-TO-ORVANEL PATH-TO-DRIVER-LIBRARY
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

# The drivers' shared helpers, beside this folder.
sys.path.insert(1, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from xsession import INTERNAL_ERROR, printed


def main():
    binary, driver = sys.argv[1], sys.argv[2]
    runtime = tempfile.mkdtemp(prefix="orvanel-wl-")  # XDG_RUNTIME_DIR, private as it must be
    os.chmod(runtime, 0o700)
    socket = "wayland-orvanel"
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
    env.update(XDG_RUNTIME_DIR=runtime)
    compositor = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", f"--socket={socket}", "--idle-time=0",
         "--width=1920", "--height=1080"],
        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 30
        while not os.path.exists(os.path.join(runtime, socket)):
            if compositor.poll() is not None or time.monotonic() > deadline:
                sys.exit("weston did not start")
            time.sleep(0.05)
        env.update(WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="wayland", LD_PRELOAD=driver)
        if "ASAN_OPTIONS" in env:  # the driver comes before the sanitizer's runtime
            env["ASAN_OPTIONS"] += ":verify_asan_link_order=0"
        log = tempfile.TemporaryFile()
        program = subprocess.Popen([binary], env=env, stdout=log, stderr=subprocess.STDOUT)
        program.log = log
        deadline = time.monotonic() + 20
        while program.poll() is None:
            # The driver cannot get past the program's error box: stop as soon as it shows.
            error = INTERNAL_ERROR.search(printed(program))
            if error or time.monotonic() > deadline:
                program.kill()
                program.wait()
                print(printed(program), file=sys.stderr)
                sys.exit(f"the program showed its error box: {error.group(0)}" if error
                         else "the program on Wayland did not end within 20 s")
            time.sleep(0.05)
        out = printed(program)
        print(out, end="")
        if program.returncode != 0 or "not ok" in out or "pressing 終了" not in out:
            sys.exit(f"the program on Wayland failed (status {program.returncode})")
        print("ok - 終了 ends the program with status 0")
        print("wayland: all passed")
    finally:
        compositor.terminate()
        compositor.wait()
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    main()
