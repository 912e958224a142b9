#!/usr/bin/env bash
# Memory checks under valgrind's memcheck, without a sound card:
#  1. one headless story from its start to the song's end, with random keys: the real GamePlay
#     on the real data and song, drawn into the recording drawer (tests_story,
#     Soak.OneWholeStory);
#  2. the real game in a window on a private X server (Xvfb, Mesa's software OpenGL), a short
#     story through both places and back: the OpenGL drawer, the fonts and the window system too.
# Each must end with no memory error and nothing definitely lost. Memory that libraries which
# are not ours keep is suppressed by tests/fixtures/valgrind/libraries.supp, each entry with its
# reason. (The long soak, 200 000 frames with resident memory flat, is part of the test suite.)
# Builds into build-leakcheck/ (set QW_BUILD_DIR to build elsewhere); QW_JOBS sets the compile
# jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${QW_BUILD_DIR:-$root/build-leakcheck}
jobs=${QW_JOBS:-2}

bash scripts/install-deps.sh test

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQW_BUILD_TESTS=ON > /dev/null
cmake --build "$build" -j"$jobs" --target tests_story QuorlinsWar

scratch=$(mktemp -d /tmp/quorlin-leakcheck-XXXXXX)
cleanup() {
  [ -f "$scratch/xvfb.pid" ] && kill "$(cat "$scratch/xvfb.pid")" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

memcheck=(valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite
  --error-exitcode=1 --num-callers=40 --keep-debuginfo=yes
  --suppressions="$root/tests/fixtures/valgrind/libraries.supp")
timings=()

begin=$SECONDS
echo "== memcheck: one headless story"
"${memcheck[@]}" "$build/tests/tests_story" --gtest_filter=Soak.OneWholeStory
timings+=("headless story $((SECONDS - begin)) s")

begin=$SECONDS
echo "== memcheck: the game in a window, a short story"
source scripts/xvfb.sh
start_xvfb "$scratch" 1920x1200x24
mkdir -p "$scratch/data" "$scratch/home"
cp -r data/. "$scratch/data/"
# The hospital, the tea break, the glitch back to the future, the hospital again, the end.
printf '6.0\nSlide\n6.5\nTeaBreak\n7.0\nDrums\n8.0\nVocals\n9.0\nEnd\n' \
  > "$scratch/data/sounds/times.txt"
# The game ends by itself on the end cue; the time limit only guards against a hang.
env -u XDG_CONFIG_HOME HOME="$scratch/home" \
  QUORLINSWAR_DATA="$scratch/data" \
  timeout 1800 "${memcheck[@]}" "$build/QuorlinsWar" -win -w 640 -h 400 -ns \
  | { grep -v '^ImageLoader: Image 24bit' || true; }
timings+=("game in a window $((SECONDS - begin)) s")

echo "memcheck clean: ${timings[*]}"
