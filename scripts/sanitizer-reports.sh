#!/usr/bin/env bash
# Reads the ThreadSanitizer reports of a run (log_path files, one per process) and fails on every
# report that is not wholly inside the libraries LIST names.
#
#   scripts/sanitizer-reports.sh LIST REPORT-FILE ...
#
# A report is a listed library's when, in each of its stacks (the accesses, the locks taken, the
# call that went wrong; not where memory, a mutex or a thread was made, nor the sleep TSan took
# for a hand-over), the first frame outside
# the sanitizer's own runtime that is in our code or in a listed library is in a listed library:
# the library did it, and our functions are at most further down, as its callers. A report in
# which one of our own functions comes first (the game's or a test's: frames of the executables,
# not of shared libraries) fails, whatever the list says, and so does one that reaches no listed
# library at all. Every failing report is printed whole; the others are counted by library.
set -euo pipefail
[ $# -ge 1 ] || {
  echo "usage: $0 LIST [REPORT-FILE ...]" >&2
  exit 2
}
list=$1
shift
[ -f "$list" ] || {
  echo "no such list: $list" >&2
  exit 2
}
[ $# -gt 0 ] || {
  echo "ThreadSanitizer reports: none"
  exit 0
}

awk -v list="$list" '
function basename(path) { sub(/.*\//, "", path); return path }
function listed(module,   i) {
  for (i = 1; i <= patterns; ++i)
    if (module ~ pattern[i]) return name[i]
  return ""
}
# The frame decides the stack: "" (go on to the next frame), "ours", or a listed library.
function judge(frame,   module, m) {
  if (frame ~ /libsanitizer\/|compiler-rt\//) return ""
  if (!match(frame, /\(([^()]*)\+0x[0-9a-f]+\)/)) return ""
  module = basename(substr(frame, RSTART + 1, RLENGTH - 2))
  sub(/\+0x[0-9a-f]+$/, "", module)
  if (module ~ /^lib(tsan|clang_rt\.tsan)/) return ""
  m = listed(module)
  if (m != "") return m
  if (module !~ /\.so(\.|$)/) return "ours"
  return ""
}
function endStack() {
  if (inStack) {
    if (verdict == "") verdict = "none"
    if (counted) stacks[++nstacks] = verdict
    else made[++nmade] = verdict
  }
  inStack = 0
}
function endReport(   i, bad, libs) {
  endStack()
  bad = ""
  libs = ""
  # A report whose only stacks are where things were made (a thread never joined) is judged
  # by those.
  if (nstacks == 0) {
    for (i = 1; i <= nmade; ++i) stacks[++nstacks] = made[i]
  }
  if (nstacks == 0) bad = "no stack to judge it by"
  for (i = 1; i <= nstacks; ++i) {
    if (stacks[i] == "ours") bad = "our own code made the access"
    else if (stacks[i] == "none" && bad == "") bad = "no listed library in a stack"
    else if (index(" " libs " ", " " stacks[i] " ") == 0) libs = libs (libs == "" ? "" : " ") stacks[i]
  }
  if (bad != "") {
    ++failed
    printf "== %s (%s):\n%s\n", bad, FILENAME, text
  } else {
    ++suppressed
    bylib[libs]++
  }
  inReport = 0
}
BEGIN {
  while ((getline line < list) > 0) {
    if (line ~ /^[ \t]*(#|$)/) continue
    gsub(/[ \t]/, "", line)
    name[++patterns] = line
    re = line
    gsub(/\./, "\\.", re)
    gsub(/\*/, ".*", re)
    pattern[patterns] = "^" re "$"
  }
}
/^WARNING: ThreadSanitizer:/ {
  if (inReport) endReport()
  inReport = 1
  text = $0
  nstacks = 0
  nmade = 0
  inStack = 0
  ++reports
  next
}
!inReport { next }
{ text = text "\n" $0 }
/^SUMMARY: ThreadSanitizer:/ { endReport(); next }
/^    #[0-9]+ / {
  if (!inStack) { inStack = 1; counted = 1; verdict = "" }
  if (verdict == "") verdict = judge($0)
  next
}
/^  [^ ].*:$/ {
  endStack()
  inStack = 1
  verdict = ""
  counted = ($0 !~ /created at:$|created by .* at:$|allocated by .*:$|^  Location is|^  As if synchronized/)
  next
}
/^$/ { endStack(); next }
END {
  if (inReport) endReport()
  printf "ThreadSanitizer reports: %d, %d inside listed libraries", reports, suppressed
  for (l in bylib) printf " (%s: %d)", l, bylib[l]
  printf ", %d failing\n", failed
  exit failed > 0
}
' "$@"
