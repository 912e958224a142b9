#!/usr/bin/env bash
# The test suite under the sanitizers, built with gcc:
#   asan  build-asan/: AddressSanitizer (with leak checking) and UndefinedBehaviorSanitizer, the
#         whole suite through ctest;
#   tsan  build-tsan/: ThreadSanitizer, the programs whose tests run threads: tests_audio (the
#         decoder, the audio stream), tests_app and tests_binary (the game's own executable).
#
#   scripts/sanitize.sh [asan|tsan|all]      (default all)
#
# Needs an X server, as scripts/test.sh starts it: DISPLAY exported. The audio tests start their
# own JACK servers. Leaks of libraries that are not ours (Mesa, libX11) are suppressed by
# tests/fixtures/sanitizers/lsan.supp, ThreadSanitizer reports inside libraries that are not ours
# (Mesa, SDL 2, libdb, PulseAudio) are judged against tests/fixtures/sanitizers/tsan-libraries,
# each entry with its reason; nothing of ours is. Set QW_JOBS for the compile jobs (default 2).
# QW_TEST_FOLDERS (with QW_TEST_LABELS, their ctest labels; scripts/test.sh sets both) limits
# both runs to the test programs of those folders: only they and the game are built.
# QW_EXCLUDE_LABELS (a ctest label expression, e.g. "^servers$") leaves the tests of those labels
# out of both runs.
#
# SDL 2 (under sdl12-compat, Debian 13) loads libdbus itself; what libdbus keeps for the whole
# process has been reported as a leak at exit. SDL's hint SDL_SHUTDOWN_DBUS_ON_QUIT has it call
# dbus_shutdown() in SDL_Quit, which frees that memory: the hint SDL gives for checking leaks, set
# here only (the game leaves it alone, as SDL advises: other libraries in the process, PulseAudio's
# client among them, may still use D-Bus after SDL_Quit). lsan.supp names libdbus as well.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
which=${1:-all}
jobs=${QW_JOBS:-2}
supp=$root/tests/fixtures/sanitizers
case $which in asan | tsan | all) ;; *)
  echo "usage: $0 [asan|tsan|all]" >&2
  exit 2
  ;;
esac
for variable in DISPLAY; do
  if [ -z "${!variable:-}" ]; then
    echo "$variable is not set: start Xvfb first (scripts/test.sh does)" >&2
    exit 2
  fi
done
export JACK_NO_AUDIO_RESERVATION=${JACK_NO_AUDIO_RESERVATION:-1}
export QW_TEST_OUTPUT=${QW_TEST_OUTPUT:-$root/tests-output}
mkdir -p "$QW_TEST_OUTPUT"

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export SDL_SHUTDOWN_DBUS_ON_QUIT=1

# The test programs a limited run builds, and the labels it runs.
folder_programs=()
for folder in ${QW_TEST_FOLDERS:-}; do folder_programs+=("tests_$folder"); done
folder_ctest=()
[ -z "${QW_TEST_LABELS:-}" ] || folder_ctest=(-L "$QW_TEST_LABELS")
[ -z "${QW_EXCLUDE_LABELS:-}" ] || folder_ctest+=(-LE "$QW_EXCLUDE_LABELS")
timings=()

configure_and_build() { # build-dir sanitizers [targets...]
  local build=$1 sanitize=$2
  shift 2
  local targets=()
  for target in "$@"; do targets+=(--target "$target"); done
  CC=gcc CXX=g++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQW_BUILD_TESTS=ON \
    -DQW_SANITIZE="$sanitize" > /dev/null
  cmake --build "$build" -j"$jobs" "${targets[@]}" > "$build/sanitize-build.log" 2>&1 || {
    tail -n 60 "$build/sanitize-build.log"
    echo "Building $build failed; the whole log is $build/sanitize-build.log"
    return 1
  }
}

status=0
if [ "$which" != tsan ]; then
  begin=$SECONDS
  echo "== AddressSanitizer and UndefinedBehaviorSanitizer: the whole suite in build-asan/"
  # The leak suppressions name library functions; they would hide our own leaks if we called
  # those functions ourselves.
  if grep -rnwE 'strdup|XGetVisualInfo' src tests --include='*.cpp' --include='*.h' ||
    grep -rnE '\bdbus_[a-z_]+ *\(' src tests --include='*.cpp' --include='*.h'; then
    echo "Our code calls a function that $supp/lsan.supp suppresses leaks of" >&2
    exit 1
  fi
  # Mesa unloads its driver when SDL closes the display, leaving two blocks LeakSanitizer can no
  # longer name ("<unknown module>") and so cannot be told are Mesa's. Preloaded, the driver stays
  # to the end, its blocks stay reachable and every report keeps its library's name. ASan then no
  # longer comes first among the libraries, which is harmless: the driver defines no malloc.
  preload=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n1 || true)
  # ALSA's plugins (alsa-plugins: PulseAudio, PipeWire, JACK, and the a52 and rate converters
  # through FFmpeg) are opened while PortAudio lists the devices and closed again; what the
  # libraries they bring in allocate in their constructors is then reported from
  # "<unknown module>". Preloaded, they stay loaded and that memory stays reachable.
  for module in /usr/lib/*/alsa-lib/libasound_module_*.so; do
    [ -f "$module" ] && preload=${preload:+$preload:}$module
  done
  export ASAN_OPTIONS=halt_on_error=1:print_stacktrace=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:verify_asan_link_order=0
  # print_suppressions=0: the tables would end the game's output, which the tests read.
  export LSAN_OPTIONS=print_suppressions=0:suppressions=$supp/lsan.supp
  targets=()
  [ ${#folder_programs[@]} -eq 0 ] || targets=(QuorlinsWar "${folder_programs[@]}")
  configure_and_build build-asan address,undefined "${targets[@]}"
  (cd build-asan && LD_PRELOAD=$preload ctest --output-on-failure -j"$jobs" --timeout 900 \
    "${folder_ctest[@]}") 2>&1 | tee build-asan/ctest.log || status=1
  timings+=("asan: $((SECONDS - begin)) s")
  unset ASAN_OPTIONS LSAN_OPTIONS
fi

if [ "$which" != asan ]; then
  begin=$SECONDS
  # tests_binary: the game's own executable, built with the sanitizer, started in a window, its
  # story played through JACK. Its start-ups with broken data, its quits during the start, its
  # photographed run and its starts on other desktops (BrokenData, QuitDuringStart, GameScreens,
  # Desktops) are left to the plain and AddressSanitizer stages: many starts of a game that the
  # sanitizer slows down, waited for by the clock.
  programs=(tests_audio tests_app tests_binary)
  unthreaded='^(Cases/BrokenData|Stages/QuitDuringStart|GameScreens|Desktops)\.'
  if [ ${#folder_programs[@]} -gt 0 ]; then
    chosen=()
    for program in "${programs[@]}"; do
      [[ " ${folder_programs[*]} " == *" $program "* ]] && chosen+=("$program")
    done
    programs=("${chosen[@]}")
  fi
  echo "== ThreadSanitizer: ${programs[*]} in build-tsan/"
  # Mesa's software renderer, SDL 2 under sdl12-compat and libdb under JACK are not built with
  # the sanitizer, and TSan reports races and lock orders inside them that are theirs alone. So
  # every process writes its reports to a file of its own and goes on (a report no longer ends a
  # test or the game it runs); afterwards each report is judged against the libraries of
  # $supp/tsan-libraries, and one that our own code takes part in fails the run.
  #
  # The tests that play through a desktop sound server (label "servers") are left out: ALSA's
  # PipeWire plugin copies the ring buffer our callback fills, handing it over with atomics of
  # its own that TSan cannot see, so every such game reads as a race between our callback and
  # the plugin; and the sanitizer's slowness starves the stream they measure against the clock.
  # They run in the plain and AddressSanitizer stages.
  reports=$root/build-tsan/reports
  rm -rf "$reports"
  mkdir -p "$reports"
  export TSAN_OPTIONS=halt_on_error=0:exitcode=0:second_deadlock_stack=1:history_size=4:log_path=$reports/tsan:log_exe_name=1
  configure_and_build build-tsan thread "${programs[@]}"
  labels=$(printf '%s\n' "${programs[@]}" | sed 's/^tests_//' | paste -sd'|')
  (cd build-tsan && ctest --output-on-failure -j"$jobs" --timeout 900 -L "^($labels)\$" \
    -LE "^servers\$${QW_EXCLUDE_LABELS:+|$QW_EXCLUDE_LABELS}" -E "$unthreaded") 2>&1 |
    tee build-tsan/ctest.log || status=1
  shopt -s nullglob
  bash scripts/sanitizer-reports.sh "$supp/tsan-libraries" "$reports"/tsan.* 2>&1 |
    tee build-tsan/reports.log || status=1
  shopt -u nullglob
  timings+=("tsan: $((SECONDS - begin)) s")
  unset TSAN_OPTIONS
fi

echo "Sanitizer runs: ${timings[*]}"
exit $status
