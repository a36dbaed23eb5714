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

# Control-flow protection, as dpkg-buildflags hands it out: -fcf-protection on amd64, whose every
# object then carries the IBT/SHSTK property note. The linked program cannot show that note,
# because the linker keeps it only where every input has it, and Debian's own start files (glibc's
# Scrt1.o, crti.o, crtn.o) carry none, on Debian 12 and 13 alike. So each of our objects is checked
# instead.
architecture=$(dpkg --print-architecture)
if [ "$architecture" = amd64 ]; then
    objects=$(find "$build" -name '*.o' -not -path '*/CMakeFiles/CMakeScratch/*' \
        -not -path '*/CMakeFiles/[0-9]*/*')
    unmarked=()
    for object in $objects; do
        readelf -n "$object" | grep -q 'x86 feature: IBT, SHSTK' || unmarked+=("$object")
    done
    if [ ${#unmarked[@]} -gt 0 ]; then
        echo "objects built without -fcf-protection (no IBT/SHSTK note):" >&2
        printf '  %s\n' "${unmarked[@]}" >&2
        exit 1
    fi
    echo "every one of our $(wc -w <<<"$objects") objects has control-flow protection (IBT, SHSTK)"
fi

# hardening-check only sees fortification where the compiler could prove a buffer size; this
# program's only libc copies are Qt's inlined memcpy/memmove of run-time sizes, which no
# fortification can check, so it would report "only unprotected functions". The define itself is
# verified above, and control-flow protection just now. Debian 13's hardening-check also looks for
# AArch64's branch protection (BTI and PAC, from -mbranch-protection) on every architecture: on
# amd64 -fcf-protection is its counterpart. Every other check must pass.
options=(--nofortify --nocfprotection)
usage=$(hardening-check --help 2>&1 || true) # (which exits with 1)
if [ "$architecture" != arm64 ] && grep -q -- --nobranchprotection <<<"$usage"; then
    options+=(--nobranchprotection)
fi
hardening-check "${options[@]}" "$binary"
