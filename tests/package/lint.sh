#!/usr/bin/env bash
# Builds the .deb from the release build and requires Debian's own checkers to accept it whole:
# lintian, desktop-file-validate on the desktop entry and appstreamcli on the metainfo, as the
# package installs them.
#   lint.sh BUILD_DIR
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb=$(ls "$out"/orvanel_*.deb)
echo "built $(basename "$deb")"

# Every error or warning fails; informational tags do not. (lintian notes on stderr that it runs
# as root, which CI does.)
lintian --fail-on error,warning "$deb"
echo "lintian: no errors, no warnings"

dpkg-deb -x "$deb" "$out/root"
desktop-file-validate "$out/root/usr/share/applications/orvanel.desktop"
echo "desktop-file-validate: clean"

report=$(appstreamcli validate --no-net --pedantic \
    "$out/root/usr/share/metainfo/org.orvanel.orvanel.metainfo.xml" 2>&1) || true
echo "$report"
# Pedantic notes do not change appstreamcli's status, so any note at all fails here, with one
# exception: AppStream before 1.0 (Debian 12's 0.16) does not know the <developer> element that
# 1.0 asks for in place of <developer_name>, and says so in a note of its own.
notes=$(grep -E '^[EWIP]:' <<<"$report" || true)
if [ "$(appstreamcli --version | sed -nE 's/^AppStream version: ([0-9]+)\..*/\1/p')" = 0 ]; then
    notes=$(grep -vE '^I: org\.orvanel\.orvanel:[0-9]+: unknown-tag developer$' <<<"$notes" || true)
fi
if [ -n "$notes" ] || ! grep -q 'Validation was successful' <<<"$report"; then
    echo "appstreamcli: not clean" >&2
    exit 1
fi
