#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite, starting the
# services the tests need: an X server (Xvfb, Mesa's software OpenGL); the audio tests start
# their own JACK servers on its dummy driver. Set QW_BUILD_DIR to build elsewhere than build-test/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${QW_BUILD_DIR:-$root/build-test}
jobs=$(nproc)

bash scripts/install-deps.sh test

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQW_BUILD_TESTS=ON
cmake --build "$build" -j"$jobs"

services=$(mktemp -d /tmp/quorlin-services-XXXXXX)
cleanup() {
  for pidfile in "$services"/*.pid; do
    [ -f "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null || true
  done
  rm -rf "$services"
}
trap cleanup EXIT

source scripts/xvfb.sh
start_xvfb "$services" 1920x1200x24
echo "X server on $DISPLAY"

# JACK: every test that needs a real audio stream starts its own JACK server on the dummy
# driver (tests/support/JackServer.h), one at a time, so nothing is started here.

export QW_TEST_OUTPUT=${QW_TEST_OUTPUT:-$root/tests-output}
mkdir -p "$QW_TEST_OUTPUT"

status=0
(cd "$build" && ctest --output-on-failure -j"$jobs" --timeout 600) 2>&1 | tee "$services/ctest.log" ||
  status=1

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, the threaded tests under
# ThreadSanitizer, and a short run of every fuzz target from its seeds. QW_QUICK=1 skips them.
if [ "${QW_QUICK:-0}" != 1 ]; then
  rm -f build-asan/ctest.log build-tsan/ctest.log
  QW_JOBS=$jobs bash scripts/sanitize.sh all || status=1
  bash scripts/fuzz.sh 20 || status=1
  bash scripts/test-install.sh || status=1
fi

# The failed assertions of every suite, last, where a long output's tail shows them.
logs=("$services/ctest.log")
[ "${QW_QUICK:-0}" = 1 ] || logs+=(build-asan/ctest.log build-tsan/ctest.log)
[ "$status" -eq 0 ] || bash scripts/failure-digest.sh "${logs[@]}"

# One closing line for the whole run: the plain suite's counts, and whether all else held.
summary=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$services/ctest.log" |
  tail -n1 || true)
failed=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
total=$(echo "$summary" | sed -E 's/.* failed out of ([0-9]+).*/\1/')
skipped=$(grep -c -E '^\s+[0-9]+ - .*\(Skipped\)$' "$services/ctest.log" || true)
if [ -n "$summary" ]; then
  [ "$status" -eq 0 ] || echo "The sanitizer or fuzzing runs failed: see above."
  echo "$((total - failed - skipped)) passed, $failed failed, $skipped skipped"
fi
exit $status
