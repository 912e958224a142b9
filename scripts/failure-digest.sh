#!/usr/bin/env bash
# Prints the gist of the failures in ctest logs: each failed test's line, and each assertion
# that failed with the few lines after it, without the sound libraries' chatter (ALSA probing
# a machine without a sound card, JACK clients looking for a server). CI shows only the ends
# of a long output, so test.sh prints this last.
#   scripts/failure-digest.sh LOG [LOG ...]
set -euo pipefail
for log in "$@"; do
  [ -f "$log" ] || continue
  grep -qE '\*\*\*(Failed|Timeout|Exception)|: Failure$|ERROR: (Address|Thread|Leak)Sanitizer|runtime error:' "$log" ||
    continue
  echo "== Failures in $log"
  grep -vE '^(ALSA lib |Cannot connect to server|jack server is not running|JackShmReadWritePtr)' "$log" |
    awk '
      /\*\*\*(Failed|Timeout|Exception)/ { print; next }
      /: Failure$|ERROR: (Address|Thread|Leak)Sanitizer|runtime error:/ { left = 25 }
      left > 0 { print "    " $0; left--; if (left == 0) print "    ..." }
    ' | head -n 200 || true
done
