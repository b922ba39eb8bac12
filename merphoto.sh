#!/usr/bin/env bash
# Sets up a Debian 12 machine for MerPhoto and builds it.
#   ./merphoto.sh run    install what is missing, build, start the editor
#   ./merphoto.sh test   install what is missing, build with sanitizers, run all tests
set -euo pipefail
cd "$(dirname "$0")"

install_missing() {
    local wanted missing=()
    mapfile -t wanted < <(grep -v -e '^#' -e '^[[:space:]]*$' tools/debian-packages.txt)
    for pkg in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

build() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" --parallel "$(nproc)"
}

case "${1:-}" in
run)
    install_missing
    build build/release -DCMAKE_BUILD_TYPE=Release -DMERPHOTO_TESTS=OFF -DMERPHOTO_BENCH=OFF
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        exec xvfb-run -a build/release/src/merphoto
    fi
    exec build/release/src/merphoto
    ;;
test)
    install_missing
    build build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERPHOTO_SANITIZE=ON
    QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure --parallel "$(nproc)" --timeout 600
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
