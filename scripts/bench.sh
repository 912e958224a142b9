#!/usr/bin/env bash
# Builds and runs the performance suite (bench/) and prints its table: each figure of this run
# against its reference from the same run, with the goal and whether it is met. Not part of the
# test suite and installs nothing: run scripts/install-deps.sh test first (Google Benchmark,
# Xvfb and Mesa, vorbis-tools for oggdec). Starts its own Xvfb when DISPLAY is unset.
#
#   scripts/bench.sh [--quick] [Google Benchmark options, e.g. --benchmark_out=bench.json]
#
# --quick runs fewer frames and blocks (a check that the suite works, not figures). The full
# report of every benchmark is left in <build>/bench-output.txt. Set QW_BUILD_DIR to build
# elsewhere than build-bench/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${QW_BUILD_DIR:-$root/build-bench}
jobs=$(( $(nproc) < 2 ? 1 : 2 ))

services=$(mktemp -d /tmp/quorlin-bench-XXXXXX)
cleanup() {
  if [ -f "$services/xvfb.pid" ]; then kill "$(cat "$services/xvfb.pid")" 2>/dev/null || true; fi
  rm -rf "$services"
}
trap cleanup EXIT

# Quiet configure; its log is shown only when it fails.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQW_BUILD_BENCHMARKS=ON -DQW_BUILD_TESTS=OFF \
  > "$services/cmake.log" 2>&1 || { cat "$services/cmake.log"; exit 1; }
# The bench program brings the game and the swap counter its loop rows preload.
cmake --build "$build" --target quorlin_bench -j"$jobs"

if [ -z "${DISPLAY:-}" ]; then
  source scripts/xvfb.sh
  start_xvfb "$services" 1920x1200x24
fi

# The benchmarks' own report and the game's start-up lines go to a log; the table to the screen.
log="$build/bench-output.txt"
echo "Running the benchmarks on $DISPLAY (a few minutes); full report in $log"
status=0
"$build/bench/quorlin_bench" "$@" > "$log" 2>&1 || status=$?
if grep -q '^Renderer:' "$log"; then
  sed -n '/^Renderer:/,$p' "$log"
else
  tail -n 40 "$log"
fi

# Cue to heard, per sound server: the desktop sound tests' own measurement of each cue against
# the moment the server's sink played it (private PulseAudio and PipeWire servers with null
# sinks, and a private JACK server on its dummy driver). It needs a tests build (QW_TEST_BUILD_DIR, build-test/ unless set).
tests_binary=${QW_TEST_BUILD_DIR:-$root/build-test}/tests/tests_binary
echo
echo "Cue to heard, ms (goal: median within 15, every cue within 35)"
if [ -x "$tests_binary" ]; then
  "$tests_binary" --gtest_filter='Servers/DesktopSound.TheStoryKeepsToTheMusicItsPlayerHears/*' \
    2>&1 | sed -n 's/^\([A-Za-z]*\), cue to heard: median \([-0-9.]*\) ms, p10 \([-0-9.]*\), p90 \([-0-9.]*\), worst \([-0-9.]*\) over \([0-9]*\) cues.*/  \1: median \2, p10 \3, p90 \4, worst \5 (\6 cues)/p' || true
else
  echo "  left out: no tests build at $tests_binary"
fi
exit "$status"
