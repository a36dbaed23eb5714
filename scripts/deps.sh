#!/usr/bin/env bash
# Installs the Debian packages that the given purposes need, if any is missing. As root it runs
# apt-get; otherwise it prints the exact line to run and stops.
#   deps.sh PURPOSE...
#     run      build the program and start it (scripts/run.sh)
#     test     every test of the Linux program (scripts/test.sh, with run)
#     windows  the Windows program, its tests under Wine and its packages (scripts/windows.sh)
#     wasm     the browser version, and its tests in three engines (scripts/browser.sh)
#     fuzz     the fuzz targets, with clang's libFuzzer (bench/fuzz_session.sh)
#     fresh    a fresh Debian root to run the README's commands in (scripts/fresh-debian.sh)
set -euo pipefail

# Each package once, with the purposes that need it.
table=$(
    cat <<'EOF'
cmake g++ make pkgconf qt6-base-dev qt6-base-dev-tools  run windows wasm
libxcb1-dev                       run                   # the program's check for an X display
fonts-ipafont-gothic              run windows wasm      # the Japanese font the windows are drawn in
fonts-noto-cjk                    run                   # the font's second stand-in
qt6-translations-l10n             run windows wasm      # Qt's own texts in Japanese
qt6-wayland                       run test              # native Wayland
xvfb xauth                        test windows wasm     # a real X server
python3                           test windows wasm     # the drivers that are not the page's own
python3-xlib                      test windows          # real input into a real X server
openbox xdotool wmctrl x11-utils  test windows wasm     # a window manager, and tools to drive it
valgrind file                     test
clang-format                      test                  # the C++ code's form, a test
npm                               test wasm             # Prettier and ESLint; the page's test drivers
ccache                            test windows          # a compiler cache kept between builds
devscripts dpkg-dev               test windows          # hardening-check; dpkg-architecture
weston                            test                  # a headless Wayland compositor
lintian desktop-file-utils appstream  test              # the package as Debian's checkers see it
git faketime diffoscope-minimal   test windows          # the packages built again elsewhere, later
dbus at-spi2-core                 test wasm             # a session bus and the accessibility bus
python3-pyatspi                   wasm                  # the page as the accessibility bus carries it
orca speech-dispatcher speech-dispatcher-espeak-ng  test wasm  # a real screen reader
g++-mingw-w64-x86-64-posix mingw-w64-tools  windows     # the cross compiler
ninja-build zstd                  windows wasm          # Qt for the other system: built, or its prebuilt archive unpacked
qt6-l10n-tools                    windows wasm          # lconvert: Qt's texts cut to what the program shows
librsvg2-bin                      windows wasm          # the icons, drawn from the scalable one
wine wine64 icoutils nsis         windows               # the tests under Wine, the .exe's icon, the installer
emscripten patch                  wasm                  # the compiler, and the mends of Qt's page layer
fonttools zopfli brotli           wasm                  # the font cut down; precompressed copies
unicode-cldr-core                 wasm                  # Qt's locale data cut down to the program's
node-terser                       wasm                  # the program's glue minified
chromium firefox-esr webkit2gtk-driver  wasm            # the three engines the page is tested in
clang libclang-rt-14-dev          fuzz                  # libFuzzer and clang's sanitizers
mmdebstrap                        fresh                 # a Debian root from Debian's archive alone
EOF
)

purposes=(run test windows wasm fuzz fresh)
if [ $# -eq 0 ]; then
    echo "usage: deps.sh PURPOSE... (${purposes[*]})" >&2
    exit 2
fi
for purpose in "$@"; do
    if [[ " ${purposes[*]} " != *" $purpose "* ]]; then
        echo "deps.sh: unknown purpose '$purpose' (${purposes[*]})" >&2
        exit 2
    fi
done

# The packages of every line that names a purpose asked for, each once, in the table's order.
packages=()
while read -ra words; do
    names=()
    wanted=false
    for word in ${words[@]+"${words[@]}"}; do
        if [[ " ${purposes[*]} " == *" $word "* ]]; then
            [[ " $* " == *" $word "* ]] && wanted=true
        else
            names+=("$word")
        fi
    done
    if $wanted; then
        for name in "${names[@]}"; do
            [[ " ${packages[*]-} " == *" $name "* ]] || packages+=("$name")
        done
    fi
done < <(sed 's/#.*//' <<<"$table")

# What is installed, by name and by what it provides: a Node.js of another origin that bundles
# npm provides npm, and conflicts with Debian's npm, so it counts as npm here.
installed=" $(dpkg-query -W -f='${db:Status-Abbrev} ${Package}, ${Provides}\n' |
    sed -nE 's/^ii +//p' | sed -E 's/ \([^)]*\)//g; s/,/ /g' | tr -s ' \n' '  ') "
missing=()
for p in "${packages[@]}"; do
    [[ "$installed" == *" $p "* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "These Debian packages are missing; install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
