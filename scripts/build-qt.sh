#!/usr/bin/env bash
# Builds Debian's own Qt source (scripts/qt-source.sh) for another system, once per machine, into
# the cache, and prints the folder it is installed in. The folder's name holds the source's
# version and a digest of the configure options and the compiler, so that a change of either
# builds anew and a warm cache costs nothing. Used by build-qt-windows.sh and build-qt-wasm.sh.
#   build-qt.sh NAME TOOLCHAIN-FILE COMPILER-VERSION [--patch FILE]... [--locales "LANGUAGE..."]
#               CMAKE-OPTION...
# With ORVANEL_QT_CACHED_ONLY=1 it only prints a folder already built, and fails otherwise.
#
# A prebuilt archive is a cache and nothing more: where ORVANEL_QT_PREBUILT names a folder holding
# qt-NAME-VERSION-KEY.tar.zst (the cache folder packed by scripts/pack-qt-cache.sh, made on
# another machine from these same scripts), that archive is unpacked instead of building, when its
# name is exactly the folder this build would make. Any other archive is passed over, and Qt is
# built from source as without one.
#
# Each --patch FILE (before the CMake options) is applied to a copy of the source, and its text
# is part of the key: the few mends a platform layer of this Qt needs, kept beside the scripts.
# With --locales, that copy's locale data is cut down to the C locale and those languages
# (scripts/qt_locale_data.py, from Debian's CLDR, whose version is part of the key too).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/qt-common.sh"
name=$1
toolchain=$2
compiler=$3
shift 3
patches=()
while [ "${1:-}" = --patch ]; do
    patches+=("$2")
    shift 2
done
locales=
if [ "${1:-}" = --locales ]; then
    locales=$2
    shift 2
fi

# The key is worked out from the installed version, so that a warm cache or a prebuilt archive
# answers without Qt's source being fetched and unpacked: only a build needs it.
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
# The host's Qt (cmake/qt-host.cmake) counts by what it says, not by where this tree is.
host="$here/cmake/qt-host.cmake"
key=$( (echo "qt6-base-$version"; printf '%s\n' "$@"; echo "$compiler"; cat "$host"
        [ ${#patches[@]} -eq 0 ] || cat "${patches[@]}"
        [ -z "$locales" ] || { echo "locales $locales"; cat "$here/scripts/qt_locale_data.py"
                               dpkg-query -W -f='${Version}' unicode-cldr-core; }) |
      sha256sum | cut -c1-12)
folder="qt-$name-$version-$key"
prefix="$cache/$folder"
if [ -f "$prefix/.built" ]; then
    echo "$prefix"
    exit 0
elif [ "${ORVANEL_QT_CACHED_ONLY:-}" = 1 ]; then
    echo "Qt ($name) is not in the cache: no $prefix" >&2
    exit 3
fi

archive=${ORVANEL_QT_PREBUILT:+$ORVANEL_QT_PREBUILT/$folder.tar.zst}
if [ -n "$archive" ] && [ -f "$archive" ]; then
    # Unpacked beside the cache folder and moved in whole, so that a broken archive leaves no
    # half folder that looks built. Qt's installed files name their own folder in places, so the
    # archive must have been made for this very cache folder.
    echo "Unpacking Qt ($name) from the prebuilt archive $archive" >&2
    mkdir -p "$cache"
    work=$(mktemp -d "$cache/prebuilt.XXXXXX")
    if zstd -dc "$archive" | tar -x -C "$work" && [ -f "$work/$folder/.built" ] &&
        grep -qrF "$prefix" "$work/$folder/lib/cmake"; then
        rm -rf "$prefix"
        mv "$work/$folder" "$prefix"
        rm -rf "$work"
        echo "$prefix"
        exit 0
    fi
    rm -rf "$work"
    echo "The prebuilt archive is not a Qt built for $prefix; building from source instead" >&2
elif [ -n "$archive" ]; then
    echo "No prebuilt archive for $folder in $ORVANEL_QT_PREBUILT; building from source" >&2
fi

src=$("$here/scripts/qt-source.sh")
build="$cache/build/qt-$name-$key"
rm -rf "$prefix" "$build" "$build.src"
mkdir -p "$build"
if [ ${#patches[@]} -gt 0 ] || [ -n "$locales" ]; then
    # A copy of hard links: patch, and Qt's locale tooling, write each file they change anew, and
    # leave the shared source as Debian has it.
    cp -al "$src" "$build.src"
    src="$build.src"
    for patch in "${patches[@]}"; do
        patch -p1 -s -d "$src" <"$patch"
    done
    if [ -n "$locales" ]; then
        # shellcheck disable=SC2086 # one word a language
        /usr/bin/python3 "$here/scripts/qt_locale_data.py" "$src" $locales
    fi
fi
echo "Building Qt ($name) into $prefix; this takes a while, once" >&2
cmake -G Ninja -S "$src" -B "$build" -C "$host" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$build/configure.log" 2>&1 ||
    { tail -n 40 "$build/configure.log" >&2; exit 1; }
cmake --build "$build" --parallel "$(nproc)" >"$build/build.log" 2>&1 ||
    { tail -n 40 "$build/build.log" >&2; exit 1; }
cmake --install "$build" >/dev/null
rm -rf "$build" "$build.src"
touch "$prefix/.built"
echo "$prefix"
