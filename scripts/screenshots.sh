#!/usr/bin/env bash
# Screenshots of the real game as a player sees it:
#
#     scripts/screenshots.sh [outdir]        (default: tests-output/screenshots)
#
# Runs the built game (QW_GAME, or build-test/QuorlinsWar, or build/QuorlinsWar) in a window on
# an X server of its own, on a copy of the data folder whose cue file tells a short story, and
# plays it with real key presses (xdotool), photographing it (ImageMagick's import):
#   01-future-title.png   the future at the start, with the title
#   02-ward.png           the hospital ward on the first visit
#   03-dialogue.png       a patient's line in the text box (step up to them, press space)
#   04-glitch.png         a frame of the scribbled glitch on the way back to the future
#   05-funeral.png        the future of the first return: the funeral
#   06-peaceful-future.png  the future after a good game, when the test suite is built beside
#                         the game: its tests_story plays a whole story with the scripted
#                         player and the real drawer and keeps that frame
#
#     scripts/screenshots.sh --appstream
#
# takes the same pictures and keeps the first three, stripped of their time stamps, as the
# software centres' screenshots in packaging/screenshots/ (named by the metainfo).
#
# The game starts from the seed in QUORLINSWAR_SEED (here QW_SEED, default 1700000000), so
# that the same ward comes up every time: in it a patient stands right in front of the player's
# starting place.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
if [ "${1:-}" = --appstream ]; then
  shots=$(mktemp -d /tmp/quorlin-appstream-XXXXXX)
  bash "$0" "$shots"
  mkdir -p packaging/screenshots
  for name in 01-future-title 02-ward 03-dialogue; do
    convert "$shots/$name.png" -strip "packaging/screenshots/$name.png"
  done
  rm -rf "$shots"
  echo "packaging/screenshots: 01-future-title.png 02-ward.png 03-dialogue.png"
  exit 0
fi
out=${1:-$root/tests-output/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
seed=${QW_SEED:-1700000000}

game=${QW_GAME:-}
for candidate in build-test/QuorlinsWar build/QuorlinsWar; do
  if [ -z "$game" ] && [ -x "$candidate" ]; then game=$root/$candidate; fi
done
[ -n "$game" ] || { echo "No game: build it first (cmake --build build-test)."; exit 1; }
for tool in Xvfb xdotool import convert compare; do
  command -v "$tool" > /dev/null || { echo "Missing $tool (scripts/install-deps.sh test)."; exit 1; }
done

work=$(mktemp -d /tmp/quorlin-screens-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The data with a short story: the ward at 20 s on the cue clock (by then the title has faded:
# it counts down 500 frames of the future), back to the future, the funeral, at 36 s, the end
# at 42 s.
cp -r data "$work/data"
printf '20.0\nSlide\n36.0\nDrums\n42.0\nEnd\n' > "$work/data/sounds/times.txt"

source scripts/xvfb.sh
start_xvfb "$work" 1280x800x24
pids+=("$(cat "$work/xvfb.pid")")

mkdir -p "$work/home"
HOME="$work/home" QUORLINSWAR_DATA="$work/data" QUORLINSWAR_SEED="$seed" \
  "$game" -win -w 1280 -h 800 -ns > "$work/game.log" 2>&1 &
game_pid=$!
pids+=($game_pid)
window=$(bash scripts/game-window.sh "$game_pid" 20 || true)
[ -n "$window" ] || { echo "The game opened no window"; cat "$work/game.log"; exit 1; }

# Photographs go first to quick uncompressed files, made into PNG at the end: a PNG of a busy
# screen takes the best part of two seconds to write.
shot() { import -window root -depth 8 "ppm:$1"; }
# Which place a picture shows, told by its colour, whatever the sway: the sandy future is warm
# (much more red than blue), the ward is a cool grey.
warmth() { convert "$1" -resize '1x1!' -format '%[fx:int(255*(r-b))]' info:; }
in_future() { [ "$(warmth "$1")" -gt 25 ]; }
# Photographs until the place shown passes the test, for at most a minute.
await() {
  for _ in $(seq 600); do
    shot "$work/now.ppm"
    "$@" "$work/now.ppm" && return 0
    sleep 0.1
  done
  echo "Gave up waiting: $*"
  return 1
}
clear_future() { [ "$(warmth "$1")" -gt 40 ]; }
not_future() { ! in_future "$1"; }
# The share of near-black pixels, in millionths: the glitch's scribbles.
blackness() { convert "$1" -colorspace Gray -threshold 12% -format '%[fx:int((1-mean)*1000000)]' info:; }
keys() { xdotool windowfocus --sync "$window" "$@"; }

# The white loading screen, then the future behind a white veil that clears in three seconds.
await clear_future
shot "$work/01-future-title.ppm"

# The ward comes up at about 19 s.
await not_future
sleep 1
shot "$work/02-ward.ppm"

# A patient stands just north of the player: a step towards them, then space.
keys keydown Up sleep 0.25 keyup Up
sleep 0.3
keys key space
sleep 0.6
shot "$work/03-dialogue.ppm"
keys key space

# Then watch for the way back: "Drums" at 36 s on the cue clock starts 15 frames (half a
# second) of black scribbles over the ward, and then the future comes back with the funeral,
# looking much like its first picture. Photograph as fast as we can until then, and keep the
# frame with the most black in it.
for i in $(seq 1 3000); do
  frame="$work/watch-$i.ppm"
  shot "$frame"
  rm -f "$work/watch-$((i - 60)).ppm"
  if [ $((i % 8)) = 0 ] && in_future "$frame"; then
    break
  fi
done
sleep 1
shot "$work/05-funeral.ppm"
best=""
best_black=0
for frame in "$work"/watch-*.ppm; do
  in_future "$frame" && continue
  black=$(blackness "$frame")
  if [ "$black" -gt "$best_black" ]; then best=$frame; best_black=$black; fi
done
if [ -n "$best" ]; then cp "$best" "$work/04-glitch.ppm"; else echo "No glitch frame caught."; fi

# The game ends by itself at its "End" cue.
for _ in $(seq 300); do
  kill -0 "$game_pid" 2> /dev/null || break
  sleep 0.1
done

# The peaceful future: a whole good game, played by the scripted player and drawn by the real
# drawer, from the test suite built beside the game.
tests_story=$(dirname "$game")/tests/tests_story
if [ -x "$tests_story" ]; then
  QW_TEST_OUTPUT="$work/tests" "$tests_story" --gtest_filter='Screens.ThePeacefulFuture*' \
    > "$work/tests.log" 2>&1 || { echo "tests_story failed:"; tail -20 "$work/tests.log"; }
  if [ -f "$work/tests/screens/peaceful-future.ppm" ]; then
    convert "$work/tests/screens/peaceful-future.ppm" "$out/06-peaceful-future.png"
  fi
else
  echo "No $tests_story: build the tests for the peaceful future."
fi

for picture in "$work"/0*.ppm; do
  convert "$picture" "$out/$(basename "$picture" .ppm).png"
done
ls -1 "$out"
