"""The Windows installer under Wine, in a fresh Wine prefix: installed silently for the current
user, the installed program started from where the installer put it and closed, then uninstalled
silently; afterwards neither the program's files and folder nor its Start-menu entry nor its
uninstall registry key may be left.

usage: installer.py --geometry FILE PATH-TO-SETUP.EXE
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

# The drivers' shared helpers, beside this folder.
sys.path.insert(1, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import drive
from drive import exit_status
from xsession import XSession, check

KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\org.orvanel.orvanel"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--geometry", required=True)
    parser.add_argument("setup")
    args = parser.parse_args()
    drive.use_geometry(args.geometry)
    setup = os.path.abspath(args.setup)
    prefix = tempfile.mkdtemp(prefix="orvanel-wine-")
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all")
    env.pop("DISPLAY", None)

    def wine(*args, check_status=True):
        run = subprocess.run(["wine", *args], env=env, capture_output=True, text=True,
                             timeout=120)
        if check_status and run.returncode != 0:
            raise AssertionError(f"wine {' '.join(args)}: status {run.returncode}\n{run.stderr}")
        return run

    def unix_to_wine(path):
        return subprocess.run(["winepath", "-w", path], env=env, capture_output=True, text=True,
                              check=True).stdout.strip()

    def unix(path):
        return subprocess.run(["winepath", "-u", path], env=env, capture_output=True, text=True,
                              check=True).stdout.strip()

    def settle():
        # The installer and the uninstaller hand on to copies of themselves: wait for every
        # program of the prefix to end.
        subprocess.run(["wineserver", "-w"], env=env, timeout=120, check=True)

    try:
        subprocess.run(["wineboot", "--init"], env=env, timeout=120, check=True,
                       capture_output=True)
        settle()
        wine(setup, "/S", "/CurrentUser")
        settle()
        # Exported, since reg's own output turns Japanese into question marks.
        exported = os.path.join(prefix, "key.reg")
        wine("reg", "export", KEY, unix_to_wine(exported), check_status=False)
        entry = open(exported, encoding="utf-16").read() if os.path.exists(exported) else ""
        check('"DisplayName"="Orvanel 過去問題採点"' in entry
              and '"Publisher"="The Orvanel developers"' in entry
              and '"DisplayVersion"="1.0.0"' in entry and '"DisplayIcon"=' in entry,
              "installing adds an 'Apps & features' entry with name, version, publisher and icon")
        location = next(line.split("=", 1)[1].strip('"').replace("\\\\", "\\")
                        for line in entry.splitlines() if line.startswith('"InstallLocation"'))
        folder = unix(location)
        installed = sorted(os.path.relpath(os.path.join(d, f), folder)
                           for d, _, files in os.walk(folder) for f in files)
        check([f for f in installed if not f.startswith("licenses" + os.sep)]
              == ["orvanel.exe", "uninstall.exe"]
              and os.path.join("licenses", "README.txt") in installed,
              f"the program is installed for the current user, in {location}: one executable, "
              f"its uninstaller and its licences (found {installed})")
        start_menu = unix(wine("cmd", "/c", "echo %APPDATA%").stdout.strip()
                          + r"\Microsoft\Windows\Start Menu\Programs")
        shortcut = os.path.join(start_menu, "Orvanel 過去問題採点.lnk")
        check(os.path.exists(shortcut), "the Start menu has an entry for it")

        with XSession() as x:
            env["DISPLAY"] = x.env["DISPLAY"]
            program = x.start("wine", os.path.join(folder, "orvanel.exe"), env=env)
            x.wait_visible(drive.SELECTION.title)
            x.close_box(drive.SELECTION.title)
            code = exit_status(program)
            check(code == 0, f"the installed program starts and closes (status {code})")
            settle()
        env.pop("DISPLAY")

        wine(os.path.join(folder, "uninstall.exe"), "/S", "/CurrentUser")
        settle()
        check(not os.path.exists(folder), "uninstalling removes the program's files and folder")
        check(not os.path.exists(shortcut), "and its Start-menu entry")
        check(wine("reg", "query", KEY, check_status=False).returncode != 0,
              "and its uninstall registry key")
    finally:
        subprocess.run(["wineserver", "-k"], env=env, capture_output=True)
        shutil.rmtree(prefix, ignore_errors=True)
    print("installer under Wine: all passed")


if __name__ == "__main__":
    main()
