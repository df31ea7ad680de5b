#!/usr/bin/env bash
# Runs the framed boxes' test program: framed_boxes.sh <program> [its options]. The program gets
# a virtual screen of its own, 1024x768, with openbox framing its windows, and openbox shares
# one processor with busy loops as on a loaded desktop: a window manager that lags behind is
# what shows where a box stands before it is framed. Whatever is missing fails the test.
set -euo pipefail
program=$1
shift

temp=$(mktemp -d "${TMPDIR:-/tmp}/framed-boxes.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$temp"
}
trap cleanup EXIT

# Runs a command until it succeeds, for at most `seconds` by the clock: on a loaded machine
# each try may take much longer than the pause between tries.
within() {
  local seconds=$1 start
  shift
  start=$(date +%s%N)
  until "$@"; do
    (( $(date +%s%N) - start < seconds * 1000000000 )) || return 1
    sleep 0.05
  done
}

# Xvfb picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$temp/display" 2>"$temp/xvfb.log" &
pids+=($!)
if ! within 10 test -s "$temp/display"; then
  echo "framed_boxes: Xvfb did not start:" >&2
  cat "$temp/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(cat "$temp/display")"

# The last processor this run may use, for openbox and the busy loops. Openbox announces
# itself on the screen before it has done starting, and a window mapped meanwhile may stay
# unmanaged until some other event wakes it: the program starts once openbox has run its
# startup command, as it does right before it begins to handle events.
cpu=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | tail -n 1 | sed 's/.*-//')
XDG_CONFIG_HOME="$temp" XDG_CACHE_HOME="$temp" taskset -c "$cpu" openbox --sm-disable \
  --startup "touch '$temp/openbox.started'" 2>"$temp/openbox.log" &
pids+=($!)
if ! within 10 test -e "$temp/openbox.started"; then
  echo "framed_boxes: openbox did not start:" >&2
  cat "$temp/openbox.log" >&2
  exit 1
fi
for _ in 1 2; do
  taskset -c "$cpu" bash -c 'while :; do :; done' &
  pids+=($!)
done

QT_QPA_PLATFORM=xcb "$program" "$@"
