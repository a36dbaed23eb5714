#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, if any is missing;
# with "windows", those of the Windows build too, and with "wasm" those of the browser version.
# As root it runs apt-get; otherwise it prints the exact line to run and stops.
set -euo pipefail

packages=(
    # build
    cmake g++ make pkgconf qt6-base-dev qt6-base-dev-tools libxcb1-dev
    # what the program renders its fixed Japanese font with
    fonts-ipafont-gothic fonts-noto-cjk
    # tests: a real X server, a window manager, real input, leak checks, the packaged binary
    python3 python3-xlib xvfb xauth openbox xdotool wmctrl x11-utils valgrind devscripts dpkg-dev file
    # Wayland, natively: a headless compositor and Qt's Wayland platform; Qt's texts in Japanese
    weston qt6-wayland qt6-translations-l10n
    # the package as Debian's checkers see it, and built again elsewhere, later, to the same bytes
    lintian desktop-file-utils appstream git faketime diffoscope-minimal
    # the start-up benchmark's desktop-like session (a session bus)
    dbus
    # a real screen reader, its speech server and voice, and the accessibility bus
    orca speech-dispatcher speech-dispatcher-espeak-ng at-spi2-core
)

# The Windows build: the MinGW-w64 cross compiler, Ninja for building Qt (zstd to unpack a seed
# of it), lconvert to cut Qt's texts down to what the program shows, Wine for its tests, icotool
# and rsvg-convert for its icon, and NSIS for its installer.
# The browser version: emscripten and Ninja (patch for Qt's page layer), lconvert and fonttools to
# cut Qt's texts and the font down to what the page shows, zopfli and brotli for its precompressed
# copies, rsvg-convert for its app icons, and the three engines its tests take it through:
# chromium, Firefox ESR and WebKitGTK (its WebDriver, with the MiniBrowser it drives).
for road in "$@"; do
    case "$road" in
    windows)
        packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools ninja-build zstd dpkg-dev
                   qt6-l10n-tools wine wine64 icoutils librsvg2-bin nsis) ;;
    wasm)
        packages+=(emscripten ninja-build zstd patch qt6-l10n-tools fonttools zopfli brotli
                   librsvg2-bin chromium firefox-esr webkit2gtk-driver) ;;
    *)
        echo "deps.sh: unknown build '$road' (windows, wasm)" >&2
        exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
        missing+=("$p")
    fi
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
