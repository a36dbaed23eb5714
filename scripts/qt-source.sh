#!/usr/bin/env bash
# Unpacks Debian's own source of the Qt the Linux build links (qt6-base, the same version as the
# installed qt6-base-dev) into the cache, once, and prints its folder. The Windows and browser
# builds of Qt start from it.
#
# apt needs a deb-src entry for that, and the machine's apt configuration is not ours to change:
# a private sources list, made from the machine's own (the same mirrors, with deb-src), and a
# private state folder are used instead.
#   qt-source.sh            prints the folder, after unpacking it if needed
set -euo pipefail
source "$(dirname "$0")/qt-common.sh"
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
dir="$cache/src/qt6-base-$version"
if [ -f "$dir/.unpacked" ]; then
    echo "$dir"
    exit 0
fi

apt_dir="$cache/apt"
rm -rf "$apt_dir" "$dir"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources" "$cache/src"
# deb822 files: every "Types: deb" stanza again as deb-src; one-line files likewise.
for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] && sed -E 's/^Types:.*$/Types: deb-src/' "$f" >"$apt_dir/sources/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] && sed -nE 's/^deb (.*)$/deb-src \1/p' "$f" >>"$apt_dir/sources/machine.list"
done
apt_options=(-o "Dir::Etc::sourcelist=$apt_dir/sources/machine.list"
             -o "Dir::Etc::sourceparts=$apt_dir/sources"
             -o "Dir::State::Lists=$apt_dir/lists"
             -o "Dir::Cache::archives=$apt_dir/archives")
mkdir -p "$apt_dir/archives/partial"
apt-get "${apt_options[@]}" update -qq >&2
work=$(mktemp -d "$cache/src/unpack.XXXXXX")
(cd "$work" && apt-get "${apt_options[@]}" source -qq "qt6-base=$version" >&2)
mv "$work"/qt6-base-*/ "$dir"
rm -rf "$work"
touch "$dir/.unpacked"
echo "$dir"
