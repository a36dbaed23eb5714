#!/usr/bin/env bash
# The packages are reproducible: built again from a copy of the source at another path, with the
# clock more than a year ahead and another umask, locale and time zone (what Debian's reprotest
# varies that matters to this build), they come out byte for byte the same as from the build tree
# under test. On a difference, diffoscope says where.
#   reproducible.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$(realpath "$1")
build=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Both packings use the same time, as two builds of one commit do (the last commit's, by default).
SOURCE_DATE_EPOCH=$(git -C "$src" log -1 --format=%ct)
export SOURCE_DATE_EPOCH

# Control: the build tree under test, as it is.
(cd "$build" && cpack -G DEB -B "$work/control" >/dev/null)

# Experiment: the source as git sees it in the working tree (changes not yet committed included),
# copied to a deeper path of another length, built with only what packaging needs.
copy="$work/another/path/to/the/source"
mkdir -p "$copy"
(cd "$src" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 cp --parents -t "$copy")
(
    umask 0002
    later() {
        env TZ=GMT-14 LANG=fr_CH.UTF-8 LC_ALL=fr_CH.UTF-8 LANGUAGE=fr_CH:fr \
            faketime -f +400d "$@"
    }
    later cmake -S "$copy" -B "$work/experiment-build" -G "Unix Makefiles" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
    later cmake --build "$work/experiment-build" -j2 --target orvanel compressed_docs >/dev/null
    cd "$work/experiment-build" && later cpack -G DEB -B "$work/experiment" >/dev/null
)

status=0
for control in "$work"/control/*.deb; do
    name=$(basename "$control")
    experiment="$work/experiment/$name"
    read -r a _ < <(sha256sum "$control")
    read -r b _ < <(sha256sum "$experiment")
    echo "$name"
    echo "  control    $a"
    echo "  experiment $b"
    if [ "$a" != "$b" ]; then
        status=1
        echo "  DIFFERENT; where, by diffoscope (first 80 lines):"
        diffoscope --no-progress --text - "$control" "$experiment" 2>&1 | head -n 80 || true
    fi
done
# The sums file lists exactly what was built, with the sums above.
(cd "$work/experiment" && sha256sum --check --strict SHA256SUMS)
[ "$status" -eq 0 ] && echo "reproducible: identical packages"
exit "$status"
