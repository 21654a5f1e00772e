#!/usr/bin/env bash
# Sets up a Debian 12 machine for Corvane, builds it, and then runs the program or the tests.
#   scripts/setup.sh run    install what is missing, build (release) and start corvane
#   scripts/setup.sh test   install what is missing, build (sanitizers) and run every test
#   scripts/setup.sh deps   only install what is missing
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
caller="$(pwd)"
cd "$here"

packages=(
    cmake ninja-build lld g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-serialport-dev
    qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
    assistant-qt6 qt6-documentation-tools
    libqscintilla2-qt6-dev libclang-14-dev libclang-common-14-dev clang-format clang-14
    xvfb xauth poppler-utils
    gcc-arm-none-eabi libnewlib-arm-none-eabi qemu-system-arm gdb-multiarch
    gcc-avr binutils-avr avr-libc arduino-core-avr arduino-builder libsimavr-dev
    python3
)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

jobs="$(nproc 2>/dev/null || echo 2)"

build() {
    local dir="$1"; shift
    # Ninja and lld keep a one-file change quick to rebuild and relink. A tree
    # configured earlier with another generator is configured afresh.
    if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
        rm -rf "$dir"
    fi
    cmake -S . -B "$dir" -G Ninja \
        -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld \
        "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
    deps)
        install_missing
        ;;
    run)
        install_missing
        build build/release -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_TESTS=OFF
        shift
        # The program finds its own files (translations, manual, libraries)
        # beside itself in build/release; it starts in the folder the script
        # was called from, so that its file dialogs open where the user
        # works, and a folder given first is taken relative to that folder.
        program="$here/build/release/src/corvane"
        cd "$caller"
        if [ $# -gt 0 ] && [ -d "$1" ]; then
            set -- "$(cd "$1" && pwd)" "${@:2}"
        fi
        if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
            exec "$program" "$@"
        else
            exec xvfb-run -a "$program" "$@"
        fi
        ;;
    test)
        install_missing
        build build/test -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON
        cd build/test
        exec ctest --output-on-failure -j "$jobs"
        ;;
    *)
        echo "usage: $0 run|test|deps" >&2
        exit 2
        ;;
esac
