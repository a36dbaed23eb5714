#!/bin/sh
# Runs a QtTest program built for Windows under Wine (the tests' CMAKE_CROSSCOMPILING_EMULATOR).
# - Wine does not hand variables named QT_* on to Windows programs, so cmd sets them there.
# - Under Wine a Windows program's standard output into a pipe is lost, so the report goes to a
#   file, shown once the test ends.
# - Paths are named as Wine's Z: drive names them (the root of the Unix tree) without asking
#   winepath, a Wine program of its own that fails now and then on a busy machine.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
exe=$(windows_path "$(realpath "$1")")
shift
report=$(mktemp)
settings=$(env | sed -n 's/^\(QT_[A-Za-z0-9_]*=[^&|<>^"]*\)$/set \1\&\& /p' | tr -d '\n')
wine cmd /c "$settings$exe -o $(windows_path "$report"),txt $*"
status=$?
cat "$report"
rm -f "$report"
exit $status
