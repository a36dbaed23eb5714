#!/usr/bin/env bash
# Runs the README's two commands as a newcomer would, on a Debian machine made fresh from Debian's
# archive alone: a minimal root (mmdebstrap, as Debian's own builders make theirs) with git, this
# repository cloned into it at HEAD, then scripts/run.sh and scripts/test.sh in it, in a chroot.
# Nothing of this machine goes in but its apt sources (the same mirrors, for the suite asked for)
# and its CA certificates, so that the root's package clients reach their registries as this
# machine's do. What this machine's image has and Debian lacks is not there, so a missing install
# step fails here. Run it before a change to what is installed lands (docs/testing.md).
#   fresh-debian.sh SUITE [run|test|both] [--keep]
#     SUITE   bookworm (Debian 12) or trixie (Debian 13)
#     run     scripts/run.sh must build the program and start it: with no display in the root it
#             says how to get one and exits with status 2, which is what it should do there
#     test    scripts/test.sh must pass
#     --keep  leave the root in /var/tmp to look into (it is removed otherwise)
set -euo pipefail
cd "$(dirname "$0")/.."
usage() {
    echo "usage: fresh-debian.sh bookworm|trixie [run|test|both] [--keep]" >&2
    exit 2
}
[ $# -ge 1 ] || usage
suite=$1
what=both
keep=false
for arg in "${@:2}"; do
    case "$arg" in
    run | test | both) what=$arg ;;
    --keep) keep=true ;;
    *) usage ;;
    esac
done
case "$suite" in bookworm | trixie) ;; *) usage ;; esac
if [ "$(id -u)" -ne 0 ]; then
    echo "fresh-debian.sh: a chroot needs root" >&2
    exit 2
fi
scripts/deps.sh fresh

# This machine's apt sources, one line each, with its own release's name turned into the suite's
# (bookworm-security becomes trixie-security, and so on).
# shellcheck source=/dev/null
host=$(. /etc/os-release && echo "$VERSION_CODENAME")
sources=$(mktemp)
{
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        # deb822: a stanza's URIs, Suites and Components, for each stanza of Types deb.
        awk 'function flush() {
                 if (types ~ /(^| )deb( |$)/)
                     for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++)
                         print "deb " u[i] " " s[j] " " comps
                 types = ""; nu = 0; ns = 0; comps = "" }
             /^[[:space:]]*$/ { flush(); next }
             /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
             /^URIs:/ { nu = split(substr($0, 6), u, " ") }
             /^Suites:/ { ns = split(substr($0, 8), s, " ") }
             /^Components:/ { sub(/^Components:[[:space:]]*/, ""); comps = $0 }
             END { flush() }' "$f"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$f" ] && grep -E '^deb ' "$f" || true
    done
} | awk -v host="$host" -v suite="$suite" '
    { n = split($3, parts, "-"); if (parts[1] != host) next
      $3 = suite substr($3, length(host) + 1); print }' >"$sources"
if ! [ -s "$sources" ]; then
    echo "fresh-debian.sh: no apt source of this machine's release ($host) to take the mirrors from" >&2
    exit 1
fi

root=$(mktemp -d "/var/tmp/orvanel-fresh-$suite.XXXXXX")
cleanup() {
    local status=$?
    for m in dev/shm dev/pts dev sys run; do
        mountpoint -q "$root/$m" && umount -l "$root/$m"
    done
    rm -f "$sources"
    if $keep; then
        echo "fresh-debian.sh: the root is kept in $root"
    elif ! findmnt -R "$root" >/dev/null; then
        rm -rf --one-file-system "$root"
    fi
    exit "$status"
}
trap cleanup EXIT

echo "fresh-debian.sh: making a fresh Debian $suite root in $root"
mmdebstrap --quiet --variant=minbase --include=git,ca-certificates \
    --customize-hook='mkdir -p "$1/usr/local/share/ca-certificates"' \
    --customize-hook="copy-in /etc/ssl/certs/ca-certificates.crt /usr/local/share/ca-certificates/" \
    --customize-hook='chroot "$1" update-ca-certificates >/dev/null 2>&1' \
    "$suite" "$root" "$sources"
# What a machine running this system has: its kernel's file systems, devices and name lookup.
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
mount -t tmpfs tmpfs "$root/dev/shm"
mount -t tmpfs tmpfs "$root/run"

git clone --quiet "file://$(pwd)" "$root/root/orvanel"
# In a process namespace of its own, with its own /proc: a fresh machine sees none of this one's
# processes (Orca, for one, will not start where it sees another Orca of the same user).
in_root() {
    unshare --pid --fork --kill-child --mount-proc="$root/proc" \
        chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        /bin/bash -c "cd /root/orvanel && $1"
}

# Runs one of the README's commands in the root, saying how long it took; its status in `exited`.
readme_command() {
    local start=$SECONDS
    echo "fresh-debian.sh: $1 on Debian $suite"
    set +e
    in_root "$1" 2>&1 | tee "$root/$(basename "$1" .sh).log"
    exited=${PIPESTATUS[0]}
    set -e
    echo "fresh-debian.sh: $1 exited with $exited after $((SECONDS - start)) s"
}

status=0
if [ "$what" != test ]; then
    readme_command scripts/run.sh
    if [ "$exited" -ne 2 ] || ! [ -x "$root/root/orvanel/build/default/app/orvanel" ]; then
        echo "fresh-debian.sh: FAIL: run.sh should build the program and stop, with status 2, for want of a display" >&2
        status=1
    fi
fi
if [ "$what" != run ] && [ "$status" -eq 0 ]; then
    readme_command scripts/test.sh
    [ "$exited" -eq 0 ] || status=1
fi
[ "$status" -eq 0 ] && echo "fresh-debian.sh: Debian $suite: PASS" || echo "fresh-debian.sh: Debian $suite: FAIL"
exit "$status"
