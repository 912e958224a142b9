#!/usr/bin/env bash
# The game's window, found the one way the tests and the scripts all find it: the first visible
# window that carries the game's process id (_NET_WM_PID, which SDL sets on it), on $DISPLAY.
#
#   scripts/game-window.sh PID [SECONDS]
#
# Prints the window's id (as xdotool and import take it) once it shows, looked for every 0.05 s
# for at most SECONDS (default 30; 0 looks once) while the process runs; prints nothing and exits
# 1 when none showed. Polled, not xdotool's own --sync wait: one search that meets a window going
# away (as the game sets its video mode) ends in an X error at once, and the wait with it.
set -u
pid=${1:?usage: $0 PID [SECONDS]}
seconds=${2:-30}
tries=$((seconds * 20))
while :; do
  window=$(xdotool search --onlyvisible --pid "$pid" 2> /dev/null | head -n1)
  if [ -n "$window" ]; then
    echo "$window"
    exit 0
  fi
  # Gone, or ended and not yet reaped by its parent (a zombie keeps its pid): no window to come.
  state=$(sed -E 's/.*\) ([A-Za-z]).*/\1/' "/proc/$pid/stat" 2> /dev/null || true)
  if [ -z "$state" ] || [ "$state" = Z ] || [ "$tries" -le 0 ]; then
    exit 1
  fi
  tries=$((tries - 1))
  sleep 0.05
done
