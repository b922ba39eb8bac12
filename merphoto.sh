#!/usr/bin/env bash
# Sets up a Debian 12 machine for MerPhoto and builds it.
#   ./merphoto.sh run    install what is missing, build, start the editor
#   ./merphoto.sh test   install what is missing, build with sanitizers, run all tests, then
#                        the model, tools and view tests again under ThreadSanitizer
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

# build DIR [TARGET...] -- CMAKE-OPTION...
build() {
    local dir=$1 targets=(); shift
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do targets+=(--target "$1"); shift; done
    shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
}

# The workers' tests once more under ThreadSanitizer, each executable split
# into shards that run side by side; a failing shard's output is shown.
tsan_tests() {
    local shards logs failed=0 pids=() names=()
    shards=$(nproc)
    logs=$(mktemp -d)
    for t in test_model test_tools test_view test_imageops; do
        for ((i = 0; i < shards; ++i)); do
            QT_QPA_PLATFORM=offscreen OMP_NUM_THREADS=1 GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i \
                TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp second_deadlock_stack=1" \
                "build/tsan/tests/$t" --gtest_brief=1 >"$logs/$t.$i" 2>&1 &
            pids+=($!)
            names+=("$t.$i")
        done
    done
    for i in "${!pids[@]}"; do
        if ! wait "${pids[$i]}"; then
            echo "ThreadSanitizer run ${names[$i]} failed:"
            cat "$logs/${names[$i]}"
            failed=1
        fi
    done
    rm -rf "$logs"
    [ $failed -eq 0 ] && echo "ThreadSanitizer: the model, tools, view and image operations tests passed"
    return $failed
}

case "${1:-}" in
run)
    install_missing
    build build/release -- -DCMAKE_BUILD_TYPE=Release -DMERPHOTO_TESTS=OFF -DMERPHOTO_BENCH=OFF
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        exec xvfb-run -a build/release/src/merphoto
    fi
    exec build/release/src/merphoto
    ;;
test)
    install_missing
    build build/test -- -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERPHOTO_SANITIZE=ON
    ctest --test-dir build/test --output-on-failure --parallel "$(nproc)" --timeout 600
    build build/tsan test_model test_tools test_view test_imageops -- -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERPHOTO_TSAN=ON \
        -DMERPHOTO_BENCH=OFF
    tsan_tests
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
