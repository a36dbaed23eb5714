#!/usr/bin/env bash
# Packs the Qt caches this machine has built (scripts/build-qt-windows.sh, build-qt-wasm.sh) into
# FOLDER, as the prebuilt archives that scripts/build-qt.sh unpacks instead of building
# (ORVANEL_QT_PREBUILT):
# one FOLDER/qt-NAME-VERSION-KEY.tar.zst each. The same cache gives the same bytes: names in
# order, owner root, every time the epoch.
#   pack-qt-cache.sh FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "$1" && cd "$1" && pwd)
for script in build-qt-windows.sh build-qt-wasm.sh; do
    prefix=$(ORVANEL_QT_CACHED_ONLY=1 "$here/scripts/$script") || continue
    folder=$(basename "$prefix")
    tar -C "$(dirname "$prefix")" --sort=name --owner=0 --group=0 --numeric-owner \
        --mtime=@0 -c "$folder" | zstd -q -19 -T0 >"$out/$folder.tar.zst"
    ls -l "$out/$folder.tar.zst"
done
