#!/usr/bin/env bash
# Builds the .deb from the release build, installs it with apt as a user would, and drives the
# installed program under Xvfb. Needs root (apt-get install); removes the package afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/default
rm -f "$build"/orvanel_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/orvanel_*.deb)
echo "built $deb"
dpkg-deb -I "$deb" | grep -E '^ (Package|Version|Depends):'

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "./$deb" >/dev/null
trap 'apt-get remove -y -qq orvanel >/dev/null' EXIT

test -x /usr/bin/orvanel
test -f /usr/share/applications/orvanel.desktop
test -f /usr/share/metainfo/org.orvanel.orvanel.metainfo.xml
test -f /usr/share/icons/hicolor/scalable/apps/orvanel.svg
for icon in packaging/icons/orvanel-*.png; do
    size=${icon##*-}
    size=${size%.png}
    cmp "$icon" "/usr/share/icons/hicolor/${size}x${size}/apps/orvanel.png"
done
test -f /usr/share/doc/orvanel/copyright
test -f /usr/share/man/man1/orvanel.1.gz
grep -q '^Name=Orvanel 過去問題採点$' /usr/share/applications/orvanel.desktop
# Debian's own Python, which sees Debian's python3-xlib, as the tests run it (CMake's SYSTEM_PYTHON3).
/usr/bin/python3 tests/e2e/desktop/drive.py --geometry "$build/geometry.json" /usr/bin/orvanel
echo "the installed package works"
