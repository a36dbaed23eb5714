#!/usr/bin/python3
"""The tests' own test: a few faults, each put into a scratch copy of the program on purpose, and
the end-to-end tests that cover them run on that build. Each test must fail, and within 30 seconds
of the wrong step: the time is taken from the last step the test passed to its failure, from its
own lines, each stamped as it is printed, to its first words of failure. A fault that the
windows meet while the build writes where their components are ends the build itself: then the
build is the test, and it must end at once with the error box's words. Not part of CI: run by hand
(it builds the program for each system once, then again after each fault, incrementally).

usage: faults.py [--presets default,wasm,windows] [--tests REGEX] [--faults REGEX] [--clean]

The copy is made under build/faults/ from this tree as it is (committed or not); its builds stay
there, so that a second run rebuilds only what a fault touches. Prints one line a fault and test:
the fault, the CTest name, whether it failed, its whole time, the time from its last passing step
to the failure, and the failure's own words.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)

# The page's restore tests compare a session brought back against the same build driven afresh:
# a fault that the program makes the same way both times is not theirs to see.
RESTORE = ("e2e_page_restore_desktop", "e2e_page_restore_phone")

# Each fault: what it is, the one change to the program's source that makes it, and the tests
# that cannot see it (not run for it).
FAULTS = [
    ("a wrong answer shown", "ui/unit2.cpp",
     "ChoiceBoxNumber(QuestionNo, AnswerKey[QuestionNo])",
     "ChoiceBoxNumber(QuestionNo, AnswerKey[QuestionNo] % 4 + 1)", RESTORE),
    ("a score off by one", "ui/unit2.cpp",
     "forms::setCaption(ui.Label19, QString::number(result.total));",
     "forms::setCaption(ui.Label19, QString::number(result.total + 1));", RESTORE),
    ("a reset that raises an error", "ui/unit2.cpp",
     "QCheckBox *box = lookUpBox(BoxNo);",
     "QCheckBox *box = lookUpBox(BoxNo + 1);", ()),
    ("the sheet never opens", "ui/unit1.cpp",
     "Unit2::Form2->show(); // resets the sheet for the year chosen above",
     "; // the sheet is not shown", ()),
    ("the first window never opens", "app/main.cpp",
     "windows.form1.show();",
     "; // the selection window is not shown", ()),
]

# The long tests of each build, as CTest names them.
TESTS = {
    "default": ["e2e_drive", "e2e_screenreader"],
    "windows": ["e2e_drive_wine"],
    "wasm": ["e2e_page_scenario", "e2e_page_scenario_firefox", "e2e_page_scenario_webkit", "e2e_page_touch",
             "e2e_page_restore_desktop", "e2e_page_restore_phone", "e2e_page_accessibility",
             "e2e_page_atspi_firefox", "e2e_page_atspi_webkit", "e2e_page_screenreader"],
}

PASSED = re.compile(r"^\s*(ok -|ok\b|PASS)")
# A test's first words of failure: its own FAIL line, an uncaught error, the error box, a timeout.
FAILED = re.compile(r"FAIL|AssertionError|Error:|error box|Timeout")


def copy_tree(target):
    """The source tree as it is now, committed or not (what git does not ignore), into `target`;
    files that have not changed are left as they are, so that a build there stays incremental."""
    files = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=SOURCE,
                           check=True, capture_output=True).stdout.decode().split("\0")
    for name in filter(None, files):
        source, copy = os.path.join(SOURCE, name), os.path.join(target, name)
        if not os.path.exists(source):
            continue  # deleted, not yet committed
        with open(source, "rb") as f:
            data = f.read()
        if os.path.exists(copy):
            with open(copy, "rb") as f:
                if f.read() == data:
                    continue
        os.makedirs(os.path.dirname(copy), exist_ok=True)
        shutil.copy(source, copy)  # a new time, so that the build sees the change


def build(tree, preset, check=True):
    """Builds `preset` in the copy; (built, seconds, the error box's words if one ended it)."""
    start = time.monotonic()
    # (ninja prints a failed step's words on its standard output, make on its standard error)
    process = subprocess.run([os.path.join(tree, "scripts", "build.sh"), preset, "--no-test"],
                             cwd=tree, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             text=True, errors="replace", check=False)
    if process.returncode != 0 and check:
        sys.exit(f"faults.py: the {preset} build fails without a fault:\n{process.stdout}")
    box = next((line.strip() for line in process.stdout.splitlines() if "error box" in line), "")
    return process.returncode == 0, time.monotonic() - start, box[:160]


def run_test(tree, preset, test):
    """Runs one CTest test; (failed, seconds in all, seconds from its last passing step to the
    first line that says it failed, those words)."""
    start = time.monotonic()
    process = subprocess.Popen(["ctest", "--preset", preset, "-R", f"^{test}$", "-V"], cwd=tree,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                               errors="replace")
    last_pass = start
    failed_at = None
    failure = ""
    for line in process.stdout:
        now = time.monotonic()
        text = re.sub(r"^\d+: ", "", line.rstrip())
        if failed_at is None and PASSED.match(text):
            last_pass = now
        elif failed_at is None and re.search(FAILED, text):
            failed_at = now
            failure = text.strip()[:160]
    process.wait()
    end = time.monotonic()
    after = (failed_at if failed_at is not None else end) - last_pass
    return process.returncode != 0, end - start, after, failure


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--presets", default="default,wasm,windows")
    parser.add_argument("--tests", default=".", help="only the tests whose name matches")
    parser.add_argument("--faults", default=".", help="only the faults whose words match")
    parser.add_argument("--clean", action="store_true", help="remove the copy and its builds after")
    args = parser.parse_args()
    presets = args.presets.split(",")
    tree = os.path.join(SOURCE, "build", "faults", "src")
    copy_tree(tree)
    # The tests' npm packages and the host's tools are as a first build makes them.
    for preset in presets:
        build(tree, preset)
    print(f"{'fault':32} {'test':26} {'failed':6} {'whole':>7} {'after':>7}  first words")
    worst = 0.0
    for what, path, right, wrong, blind in FAULTS:
        if not re.search(args.faults, what):
            continue
        file = os.path.join(tree, path)
        with open(file, encoding="utf-8") as f:
            text = f.read()
        if right not in text:
            sys.exit(f"faults.py: {path} no longer has {right!r}; the fault needs mending")
        with open(file, "w", encoding="utf-8") as f:
            f.write(text.replace(right, wrong, 1))
        try:
            for preset in presets:
                # The build runs the windows itself (render_windows): a fault they meet there must
                # end the build at once, with the error's words, and there is no test to run.
                built, seconds, box = build(tree, preset, check=False)
                if not built:
                    worst = worst if box else float("inf")
                    print(f"{what:32} {preset + ' build':26} {'yes' if box else 'NO':6} "
                          f"{seconds:6.1f}s {'':7}  {box or 'the build failed without an error box'}",
                          flush=True)
                    continue
                for test in TESTS[preset]:
                    if not re.search(args.tests, test) or test in blind:
                        continue
                    failed, whole, after, words = run_test(tree, preset, test)
                    worst = max(worst, after) if failed else float("inf")
                    print(f"{what:32} {test:26} {'yes' if failed else 'NO':6} {whole:6.1f}s "
                          f"{after:6.1f}s  {words}", flush=True)
        finally:
            with open(file, "w", encoding="utf-8") as f:
                f.write(text)
    for preset in presets:
        build(tree, preset)  # as the tree is, for the next run
    if args.clean:
        shutil.rmtree(os.path.dirname(tree))
    print(f"every test failed, at most {worst:.1f} s after its last passing step"
          if worst != float("inf") else "a test did not fail")
    return 0 if worst <= 30 else 1


if __name__ == "__main__":
    sys.exit(main())
