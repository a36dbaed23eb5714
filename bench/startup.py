#!/usr/bin/python3
"""Start-up and handler timings of the real orvanel program, against baselines measured in the same
run.

usage: startup.py [--runs N] [--deb PATH] [--also NAME=PATH ...] BUILD_DIR

Every figure comes from bench/probe.cpp preloaded into an unchanged binary, so what is measured is
exactly what users run: BUILD_DIR/app/orvanel as built and, with --deb, the binary installed from
the package (unpacked into a scratch folder; it is the stripped /usr/bin/orvanel). The baselines are
bench/baseline.cpp: one empty Qt window, and one showing a line of Japanese in IPAPGothic (the fair
baseline, since every Japanese Qt program pays for that font).

Cold start runs from just before the process is started to the end of the first paint of its
first window, with the peak resident memory at that moment. The runs of all programs are
interleaved, in a rotating order, so that a slow moment of the machine falls on all of them alike;
medians are given, and the first run of each on its own, since that is what a user meets first.

Two kinds of display server, both Xvfb:
- desktop-like: started with -noreset and with a D-Bus session bus, as a desktop session has.
  Without -noreset, Xvfb resets each time its last client leaves (~70 ms), and the next program to
  connect waits for it; without a session bus libdbus may spawn dbus-launch on every start. Both
  would be charged to whichever program starts next, not to the program.
- only client: a server that resets, with nothing else connected, as under xvfb-run or a fresh
  nested server (the session bus stays, so that only the server differs). A program that opens and closes a connection of its own before Qt connects pays
  for one reset here; runs are spaced so that each starts after the last one's reset is over.

Handlers: fresh processes, each timing the answer sheet's first showing (on its own row: every
session pays it once), later showings and each sheet button, click to end of repaint.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def start_xvfb(noreset):
    read_fd, write_fd = os.pipe()
    args = ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"]
    if noreset:
        args.append("-noreset")
    xvfb = subprocess.Popen(args, pass_fds=(write_fd,), stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as r:
        number = r.readline().strip()
    if not number:
        sys.exit("Xvfb did not start")
    return xvfb, ":" + number


def start_session_bus():
    out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                          "--print-pid=1"], capture_output=True, text=True, check=True).stdout
    address, pid = out.split()[:2]
    return address, int(pid)


def cold_start(command, env):
    started = time.monotonic_ns()
    r = subprocess.run(command, env=env, capture_output=True, text=True, timeout=60)
    for line in r.stdout.splitlines():
        if line.startswith("painted "):
            _, painted, peak = line.split()
            return (int(painted) - started) / 1e6, int(peak) / 1024
    sys.exit(f"{command[0]} printed no first paint: {r.stdout} {r.stderr}")


def measure(subjects, env, runs, spacing):
    times = {name: [] for name, _ in subjects}
    peaks = {name: [] for name, _ in subjects}
    for run in range(runs):
        order = subjects[run % len(subjects):] + subjects[:run % len(subjects)]
        for name, command in order:
            if spacing:
                time.sleep(spacing)
            ms, mib = cold_start(command, env)
            times[name].append(ms)
            peaks[name].append(mib)
    return times, peaks


def report(title, subjects, times, peaks):
    baseline = statistics.median(times["baseline, Japanese text"])
    baseline_mib = statistics.median(peaks["baseline, Japanese text"])
    print(f"\n{title}")
    print(f"{'program':34} {'median ms':>9} {'first ms':>9} {'peak MiB':>9} "
          f"{'× text baseline':>12} {'× memory':>9}")
    for name, _ in subjects:
        ms, mib = statistics.median(times[name]), statistics.median(peaks[name])
        print(f"{name:34} {ms:9.1f} {times[name][0]:9.1f} {mib:9.1f} {ms / baseline:12.2f} "
              f"{mib / baseline_mib:9.2f}")


def handlers(name, binary, env, processes):
    rows = {}
    firsts = []
    for _ in range(processes):
        r = subprocess.run([binary], env=dict(env, ORVANEL_PROBE="handlers"), capture_output=True,
                           text=True, timeout=120)
        for line in r.stdout.splitlines():
            what, value = line.split()
            if what == "sheet-first":
                firsts.append(float(value))
            else:
                rows.setdefault(what, []).append(float(value))
    print(f"\nhandlers of {name}, click to end of repaint ({processes} fresh processes)")
    print(f"{'':34} {'median ms':>9}")
    print(f"{'sheet, first showing':34} {statistics.median(firsts):9.2f}   each: "
          + " ".join(f"{v:.1f}" for v in firsts))
    for what, values in rows.items():
        print(f"{what:34} {statistics.median(values):9.2f}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--deb", help="also measure the binary installed from this package")
    parser.add_argument("--also", action="append", default=[], metavar="NAME=PATH",
                        help="also measure another build of the program (an older one, say)")
    parser.add_argument("build")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    probe = os.path.join(build, "bench", "liborvanel_probe.so")
    baseline = os.path.join(build, "bench", "baseline")
    subjects = [("baseline, empty window", [baseline]),
                ("baseline, Japanese text", [baseline, "--text"]),
                ("orvanel (built)", [os.path.join(build, "app", "orvanel")])]
    scratch = tempfile.mkdtemp(prefix="orvanel-bench-")
    try:
        if args.deb:
            subprocess.run(["dpkg-deb", "-x", args.deb, scratch], check=True)
            subjects.append(("orvanel (installed from .deb)",
                             [os.path.join(scratch, "usr", "bin", "orvanel")]))
        for extra in args.also:
            name, _, path = extra.partition("=")
            subjects.append((name, [os.path.abspath(path)]))
        base = {k: v for k, v in os.environ.items()
                if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                             "LD_PRELOAD")}
        base["LD_PRELOAD"] = probe
        print(f"{os.cpu_count()} cores; {args.runs} interleaved runs a program")

        address, bus = start_session_bus()
        xvfb, display = start_xvfb(noreset=True)
        try:
            env = dict(base, DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=address)
            for name, command in subjects:  # warm the file cache; not counted
                cold_start(command, env)
            times, peaks = measure(subjects, env, args.runs, spacing=0)
            report("cold start, exec to first paint: desktop-like server (-noreset, session bus)",
                   subjects, times, peaks)
            for name, command in subjects[2:]:
                handlers(name, command[0], env, processes=7)
        finally:
            xvfb.terminate()
            xvfb.wait()

        xvfb, display = start_xvfb(noreset=False)
        try:
            env = dict(base, DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=address)
            times, peaks = measure(subjects, env, args.runs, spacing=0.4)
            report("cold start, exec to first paint: the program as the server's only client",
                   subjects, times, peaks)
        finally:
            xvfb.terminate()
            xvfb.wait()
            os.kill(bus, 15)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
