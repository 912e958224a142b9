#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# in build-fuzz/, then runs each for a while on a copy of its seeds (tests/fixtures/fuzz-seeds/).
#
#   scripts/fuzz.sh [seconds per target, default 20] [target ...]
#
# 0 seconds only replays the seeds (and the crash-* inputs kept among them). Fails when any target
# crashes, hangs (5 s on one input), leaks or runs out of memory (2 GB); the input that did it is
# kept in build-fuzz/findings/<target>/ with the target's log. Set QW_FUZZ_BUILD_DIR to build
# elsewhere, QW_JOBS for the number of compile jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-20}
[ $# -gt 0 ] && shift
build=${QW_FUZZ_BUILD_DIR:-$root/build-fuzz}
jobs=${QW_JOBS:-2}
all_targets=(fuzz_settings_file fuzz_command_line fuzz_cue_file fuzz_dialogue_file
  fuzz_item_definition fuzz_image_loader fuzz_replay_file)
if [ $# -gt 0 ]; then targets=("$@"); else targets=("${all_targets[@]}"); fi
if ! [[ $seconds =~ ^[0-9]+$ ]]; then
  echo "usage: $0 [seconds per target] [target ...]" >&2
  exit 2
fi

started=$SECONDS
# The compiler's output goes to a log: clang warns about things gcc does not, in code outside fuzz/.
mkdir -p "$build"
buildlog="$build/fuzz-build.log"
if ! { CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DQW_BUILD_FUZZERS=ON -DQW_BUILD_TESTS=OFF -DQW_SANITIZE=address,undefined &&
       cmake --build "$build" -j"$jobs" --target fuzzers; } > "$buildlog" 2>&1; then
  tail -n 60 "$buildlog"
  echo "Building the fuzzers failed; the whole log is $buildlog"
  exit 1
fi
for target in "${targets[@]}"; do
  [ -x "$build/fuzz/$target" ] || { echo "no such fuzz target: $target" >&2; exit 2; }
done
echo "Built in $((SECONDS - started)) s"

# The targets write every input to a file and read it back: in memory that is twice as fast.
scratch_root=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_root=/dev/shm
work=$(mktemp -d "$scratch_root/quorlin-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:print_stacktrace=1:${ASAN_OPTIONS:-}
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}
if [ "$seconds" -eq 0 ]; then length=(-runs=0); else length=(-max_total_time="$seconds"); fi

# The longest input a target is given: past every line buffer of its format. libFuzzer would
# otherwise take the longest seed, and the item definitions' three long lines made that 15 KB,
# which the factory reads twice over on every execution.
max_len() {
  case $1 in
    fuzz_item_definition) echo -max_len=4096 ;;
    *) echo -max_len=8192 ;;
  esac
}

failed=()
summary=()
for target in "${targets[@]}"; do
  dir="$work/$target"
  mkdir -p "$dir/corpus" "$dir/artifacts" "$dir/tmp"
  cp "$root/tests/fixtures/fuzz-seeds/$target"/* "$dir/corpus/"
  seeds=$(ls "$dir/corpus" | wc -l)
  echo "== $target: ${seconds} s from $seeds seeds"
  begin=$SECONDS
  status=0
  (cd "$dir" && TMPDIR="$dir/tmp" "$build/fuzz/$target" "${length[@]}" "$(max_len "$target")" -timeout=5 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/artifacts/" corpus \
    > "$dir/log" 2>&1) || status=$?
  took=$((SECONDS - begin))
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")
  executions=${executions:-?}
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log")
  corpus=$(ls "$dir/corpus" | wc -l)
  line=$(printf '%-22s %12s executions %8s/s %5d s  corpus %d -> %d' "$target" "$executions" \
    "${rate:-?}" "$took" "$seeds" "$corpus")
  if [ "$status" -ne 0 ] || [ -n "$(ls "$dir/artifacts")" ]; then
    keep="$build/findings/$target"
    mkdir -p "$keep"
    cp "$dir/artifacts"/* "$keep/" 2>/dev/null || true
    cp "$dir/log" "$keep/$target.log"
    grep -E -A25 'ERROR:|runtime error|check failed|ALARM|out-of-memory|Deadly signal' \
      "$dir/log" | head -60 || tail -40 "$dir/log"
    echo "FAILED (exit $status): input and log kept in $keep"
    failed+=("$target")
    line="$line  FAILED"
  fi
  echo "$line"
  summary+=("$line")
done

echo
echo "Fuzzing summary ($((SECONDS - started)) s in all):"
printf '  %s\n' "${summary[@]}"
echo "Fuzz targets: $((${#targets[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed: ${failed[*]}"
  exit 1
fi
