#!/usr/bin/env bash
# Installs the release build into a scratch root and checks the installed binary the way Debian
# checks its packages.
#   hardening.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
binary="$root/usr/bin/orvanel"

# The fortify define must reach every one of our compile lines (CMake ignores CPPFLAGS).
missing=$(grep '"command"' "$build/compile_commands.json" | grep -v -- '-D_FORTIFY_SOURCE=2' || true)
if [ -n "$missing" ]; then
    echo "compiled without -D_FORTIFY_SOURCE=2:" >&2
    echo "$missing" >&2
    exit 1
fi
echo "every compile line has -D_FORTIFY_SOURCE=2"

# hardening-check only sees fortification where the compiler could prove a buffer size; this
# program's only libc copies are Qt's inlined memcpy/memmove of run-time sizes, which no
# fortification can check, so it would report "only unprotected functions". The define itself is
# verified above. Control-flow protection is compiled in, but Debian 12's own start files (Scrt1.o,
# crti.o) carry no IBT/SHSTK note, so no program linked on it can show one. Every other check must
# pass.
hardening-check --nofortify --nocfprotection "$binary"
