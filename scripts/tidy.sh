#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over every source file of src/, from the
# compile database of a build folder of its own, and fails on the first warning (the checks are
# those that pass today, so any warning is new). Needs Debian's clang-tidy package (clang-tidy 14
# on Debian 12, 19 on Debian 13).
#
#   scripts/tidy.sh            # build-tidy/, or QW_BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${QW_BUILD_DIR:-$root/build-tidy}
jobs=${QW_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}

for tool in clang-tidy run-clang-tidy; do
  command -v "$tool" > /dev/null || { echo "tidy.sh: $tool is missing (package clang-tidy)"; exit 1; }
done

# The database, and the generated headers of the embedded images that the sources include.
cmake -S . -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DQW_BUILD_TESTS=OFF > /dev/null
cmake --build "$build" --target quorlin_assets -j"$jobs" > /dev/null

log=$(mktemp /tmp/quorlin-tidy-XXXXXX)
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy -clang-tidy-binary "$(command -v clang-tidy)" -p "$build" -j"$jobs" -quiet \
  "$root/src/" > "$log" 2>&1 || status=$?
# Only the findings, not the counts of suppressed warnings in system headers.
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^/.*: (warning|error): ' || true)
if [ -n "$findings" ] || [ "$status" -ne 0 ]; then
  echo "$findings"
  [ -n "$findings" ] || tail -n 20 "$log"
  echo "tidy.sh: clang-tidy found problems in src/"
  exit 1
fi
echo "tidy.sh: src/ is clean"
