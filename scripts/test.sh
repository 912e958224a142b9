#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite, starting the
# services the tests need: an X server (Xvfb, Mesa's software OpenGL); the audio tests start
# their own JACK servers on its dummy driver. Set QW_BUILD_DIR to build elsewhere than build-test/,
# QW_JOBS for the compile and test jobs (default: one per core).
#
# QW_STAGES names the stages to run, out of "plain tidy asan tsan fuzz install" (default all;
# QW_QUICK=1 is "plain tidy"). QW_TEST_FOLDERS limits the plain, asan and tsan stages to the test
# programs of those folders of tests/ (e.g. "drawing app"): only they and the game are built, and
# only their tests run. QW_EXCLUDE_LABELS (a ctest label expression, e.g. "^servers$") leaves the
# tests of those labels out of the same three stages.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${QW_BUILD_DIR:-$root/build-test}
jobs=${QW_JOBS:-$(nproc)}
all_stages="plain tidy asan tsan fuzz install"
if [ "${QW_QUICK:-0}" = 1 ]; then
  run_stages=${QW_STAGES:-plain tidy}
else
  run_stages=${QW_STAGES:-$all_stages}
fi
for name in $run_stages; do
  [[ " $all_stages " == *" $name "* ]] || {
    echo "QW_STAGES: no stage called $name (the stages: $all_stages)" >&2
    exit 2
  }
done
wanted() { [[ " $run_stages " == *" $1 "* ]]; }
# The folders' labels; the desktop sound server tests of binary/ carry the label "servers".
folder_labels=
folder_targets=()
if [ -n "${QW_TEST_FOLDERS:-}" ]; then
  folder_targets=(--target QuorlinsWar)
  for folder in $QW_TEST_FOLDERS; do
    [ -d "tests/$folder" ] || {
      echo "QW_TEST_FOLDERS: no folder tests/$folder" >&2
      exit 2
    }
    folder_targets+=(--target "tests_$folder")
    folder_labels=${folder_labels:+$folder_labels|}$folder
    [ "$folder" != binary ] || folder_labels=$folder_labels\|servers
  done
  export QW_TEST_LABELS="^($folder_labels)\$"
fi

bash scripts/install-deps.sh test

# Each stage's seconds, its build included, for the closing lines.
plain_begin=$SECONDS
if wanted plain; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQW_BUILD_TESTS=ON -DQW_WERROR=ON
  cmake --build "$build" -j"$jobs" "${folder_targets[@]}"
fi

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
# driver (tests/support/sound/JackServer.h), one at a time, so nothing is started here.

export QW_TEST_OUTPUT=${QW_TEST_OUTPUT:-$root/tests-output}
mkdir -p "$QW_TEST_OUTPUT"

# Each stage's counts, "passed failed skipped", and seconds, for the closing lines.
stages=()
counts=()
seconds=()
ctest_counts() { # log: passed failed skipped of the ctest run it holds, or nothing
  local summary failed total skipped
  summary=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" 2>/dev/null |
    tail -n1 || true)
  [ -n "$summary" ] || return 0
  failed=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
  total=$(echo "$summary" | sed -E 's/.* failed out of ([0-9]+).*/\1/')
  skipped=$(grep -c -E '^\s+[0-9]+ - .*\(Skipped\)$' "$1" || true)
  echo "$((total - failed - skipped)) $failed $skipped"
}
# A stage that failed without failing any test it counted (a build that broke, a report outside
# the listed libraries) counts one failure more, so that the counts and the exit status agree.
stage() { # name status counts begin (the stage's $SECONDS at its start)
  local name=$1 result=$2 passed failed skipped
  read -r passed failed skipped <<< "${3:-0 0 0}"
  if [ "$result" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; fi
  stages+=("$name")
  counts+=("$passed $failed $skipped")
  seconds+=("$((SECONDS - $4))")
}

# ctest's own options for the plain suite (QW_CTEST_ARGS, e.g. "-R ^Antialiasing"), after the
# folders' labels.
read -r -a ctest_args <<< "${QW_CTEST_ARGS:-}"
[ -z "${QW_TEST_LABELS:-}" ] || ctest_args=(-L "$QW_TEST_LABELS" "${ctest_args[@]}")
[ -z "${QW_EXCLUDE_LABELS:-}" ] || ctest_args=(-LE "$QW_EXCLUDE_LABELS" "${ctest_args[@]}")
logs=()
if wanted plain; then
  result=0
  (cd "$build" && ctest --output-on-failure -j"$jobs" --timeout 600 "${ctest_args[@]}") 2>&1 |
    tee "$services/ctest.log" || result=1
  stage plain $result "$(ctest_counts "$services/ctest.log")" $plain_begin
  logs+=("$services/ctest.log")
fi

# clang-tidy with the repository's checks over src/ (scripts/tidy.sh): one check that passes or
# fails like a test.
if wanted tidy; then
  begin=$SECONDS
  result=0
  bash scripts/tidy.sh 2>&1 | tee "$services/tidy.log" || result=1
  stage tidy $result "$((1 - result)) $result 0" $begin
fi

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, the threaded tests under
# ThreadSanitizer, and a short run of every fuzz target from its seeds (QW_FUZZ_SECONDS each,
# default 20).
if wanted asan; then
  begin=$SECONDS
  rm -f build-asan/ctest.log
  result=0
  QW_JOBS=$jobs bash scripts/sanitize.sh asan || result=1
  stage asan $result "$(ctest_counts build-asan/ctest.log)" $begin
  logs+=(build-asan/ctest.log)
fi
if wanted tsan; then
  begin=$SECONDS
  rm -f build-tsan/ctest.log build-tsan/reports.log
  result=0
  QW_JOBS=$jobs bash scripts/sanitize.sh tsan || result=1
  # The reports judged after the run: those outside the listed libraries fail as tests do.
  reports=$(grep -E '^ThreadSanitizer reports: ' build-tsan/reports.log 2>/dev/null || true)
  read -r passed failed skipped <<< "$(ctest_counts build-tsan/ctest.log)"
  bad=$(echo "$reports" | sed -nE 's/.*, ([0-9]+) failing$/\1/p')
  stage tsan $result "${passed:-0} $((${failed:-0} + ${bad:-0})) ${skipped:-0}" $begin
  logs+=(build-tsan/ctest.log)
fi
if wanted fuzz; then
  begin=$SECONDS
  result=0
  QW_JOBS=$jobs bash scripts/fuzz.sh "${QW_FUZZ_SECONDS:-20}" 2>&1 | tee "$services/fuzz.log" ||
    result=1
  fuzz=$(sed -nE 's/^Fuzz targets: ([0-9]+) passed, ([0-9]+) failed$/\1 \2 0/p' "$services/fuzz.log")
  stage fuzz $result "$fuzz" $begin
fi
# The package installed with apt-get on a brand-new Debian 13 root, its window drawn.
if wanted install; then
  begin=$SECONDS
  result=0
  bash scripts/test-install.sh 2>&1 | tee "$services/install.log" || result=1
  stage install $result "$((1 - result)) $result 0" $begin
fi

passed=0 failed=0 skipped=0
for i in "${!stages[@]}"; do
  read -r p f s <<< "${counts[$i]}"
  passed=$((passed + p)) failed=$((failed + f)) skipped=$((skipped + s))
done

# The failed assertions of every suite, last, where a long output's tail shows them.
[ "$failed" -eq 0 ] || bash scripts/failure-digest.sh "${logs[@]}"

# Every stage's counts, then one closing line for them all; the exit status agrees with it.
left_out=
for name in $all_stages; do wanted "$name" || left_out="$left_out $name"; done
[ -z "$left_out" ] || echo "Stages not run:$left_out."
[ -z "${QW_TEST_FOLDERS:-}" ] || echo "Test folders run: $QW_TEST_FOLDERS."
[ -z "${QW_EXCLUDE_LABELS:-}" ] || echo "Test labels left out: $QW_EXCLUDE_LABELS."
for i in "${!stages[@]}"; do
  read -r p f s <<< "${counts[$i]}"
  unit=tests
  [ "${stages[$i]}" != fuzz ] || unit="fuzz targets"
  printf '  %-6s %s %s passed, %s failed, %s skipped (%s s)\n' "${stages[$i]}:" "$unit" "$p" "$f" \
    "$s" "${seconds[$i]}"
done
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
