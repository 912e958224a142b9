# Sourced by the scripts that need an X server of their own (Xvfb with Mesa's software OpenGL).
#
#   start_xvfb DIR SCREEN      e.g. start_xvfb "$work" 1920x1200x24
#
# -noreset keeps the server from resetting whenever its last client leaves; -displayfd lets it
# pick a free display number and tell it once it is ready. Leaves the server's pid in
# DIR/xvfb.pid (for the caller's cleanup) and its output in DIR/xvfb.log, and exports DISPLAY.
# Ends the script when the server is not up within ten seconds.
start_xvfb() {
  local dir=$1 screen=$2
  exec 3> "$dir/display"
  Xvfb -displayfd 3 -noreset -screen 0 "$screen" -nolisten tcp > "$dir/xvfb.log" 2>&1 &
  echo $! > "$dir/xvfb.pid"
  exec 3>&-
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    sleep 0.1
  done
  [ -s "$dir/display" ] || { echo "Xvfb did not start"; cat "$dir/xvfb.log"; exit 1; }
  export DISPLAY=":$(head -n1 "$dir/display")"
}
