#!/usr/bin/env bash
# Runs a command on a display of its own with a real window manager: Xvfb on
# a free display number (several test runs may share the machine) and
# openbox on it. Both end with the command; its exit status is returned.
set -u
fdfile=$(mktemp)
exec 3>"$fdfile"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$fdfile" ] && break
    sleep 0.1
done
display=$(tr -d '\n' <"$fdfile")
rm -f "$fdfile"
if [ -z "$display" ]; then
    kill "$xvfb" 2>/dev/null
    echo "Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
openbox >/dev/null 2>&1 &
wm=$!
# openbox owns the screen's manager selection once it runs.
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
"$@"
status=$?
kill "$wm" "$xvfb" 2>/dev/null
wait "$wm" "$xvfb" 2>/dev/null
exit $status
