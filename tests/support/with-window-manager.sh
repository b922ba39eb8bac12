#!/bin/sh
# Runs a command on a display of its own (a free one, as several test runs
# may share the machine) that openbox manages, and answers its exit status.
set -eu
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (package xvfb)" >&2; exit 1; }
command -v openbox >/dev/null || { echo "openbox is missing (package openbox)" >&2; exit 1; }
exec xvfb-run -a -s "-screen 0 1280x900x24" sh -c '
    ready=$(mktemp -u)
    openbox --sm-disable --startup "touch $ready" &
    wm=$!
    tries=0
    while [ ! -e "$ready" ] && [ $tries -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
    [ -e "$ready" ] || { echo "openbox did not start" >&2; kill $wm; exit 1; }
    rm -f "$ready"
    status=0
    "$@" || status=$?
    kill $wm 2>/dev/null || true
    exit $status
' sh "$@"
