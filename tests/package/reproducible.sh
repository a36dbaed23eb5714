#!/usr/bin/env bash
# The packages are reproducible: built again from a copy of the source at another path, with the
# clock more than a year ahead and another umask, locale and time zone (what Debian's reprotest
# varies that matters to this build), they come out byte for byte the same as from the build tree
# under test. On a difference, diffoscope says where.
#
# The copy is a git checkout of its own, whose one commit has the time of the source's last
# commit, and it is built in a folder outside it with no SOURCE_DATE_EPOCH set: packing finds the
# time the way a user's build does.
#   reproducible.sh SOURCE_DIR BUILD_DIR PRESET     PRESET: default (the .deb) or windows (the
#                                                   zip and the installer)
set -euo pipefail
src=$(realpath "$1")
build=$(realpath "$2")
preset=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
epoch=$(git -C "$src" log -1 --format=%ct)

pack() { # pack BUILD-TREE INTO-FOLDER [COMMAND-PREFIX...]
    local tree=$1 into=$2
    shift 2
    if [ "$preset" = windows ]; then
        "$@" cmake --build "$tree" --target installer >/dev/null
        (cd "$tree" && "$@" cpack -B "$into" >/dev/null)
        cp "$tree"/orvanel-*-setup.exe "$into"/
        # The installer adds its sum to the build tree's SHA256SUMS; the zip's are in $into.
        grep -- '-setup\.exe$' "$tree/SHA256SUMS" >>"$into/SHA256SUMS"
    else
        (cd "$tree" && "$@" cpack -G DEB -B "$into" >/dev/null)
    fi
}

# Control: the build tree under test, as it is, at the last commit's time.
SOURCE_DATE_EPOCH=$epoch pack "$build" "$work/control"

# Experiment: the source as git sees it in the working tree (changes not yet committed included),
# copied to a deeper path of another length and committed there at the same time, built with
# only what packaging needs.
copy="$work/another/path/to/the/source"
mkdir -p "$copy"
(cd "$src" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 cp --parents -t "$copy")
(
    cd "$copy"
    git init -q
    git add -A
    GIT_AUTHOR_DATE="@$epoch" GIT_COMMITTER_DATE="@$epoch" git -c user.name=test \
        -c user.email=test@localhost commit -q -m copy
)
(
    unset SOURCE_DATE_EPOCH
    umask 0002
    later() {
        env TZ=GMT-14 LANG=fr_CH.UTF-8 LC_ALL=fr_CH.UTF-8 LANGUAGE=fr_CH:fr \
            faketime -f +400d "$@"
    }
    later cmake -S "$copy" --preset "$preset" -B "$work/experiment-build" \
        -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
    if [ "$preset" = windows ]; then
        later cmake --build "$work/experiment-build" -j2 --target orvanel >/dev/null
    else
        later cmake --build "$work/experiment-build" -j2 --target orvanel compressed_docs >/dev/null
    fi
    pack "$work/experiment-build" "$work/experiment" later
)

status=0
for control in "$work"/control/*.deb "$work"/control/*.zip "$work"/control/*.exe; do
    [ -e "$control" ] || continue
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
