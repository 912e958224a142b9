#!/usr/bin/env bash
# The install test: the Debian package as a player installs it, on a brand-new Debian root
# (scripts/test-in-debian.sh, Debian 13 by default).
#
#   scripts/test-install.sh [bookworm|trixie]
#
# In the fresh root the package is built (scripts/package.sh), and every package the build
# installed is purged again, so the root has exactly the packages it started with. Then
# apt-get install ./quorlinswar_*.deb must bring everything the game needs: the program finds
# all its libraries and the OpenGL drivers before anything else is installed. Then, under Xvfb,
# /usr/games/quorlinswar -win -ns is started from an empty folder with no repository in it, its
# window must show a drawn frame of the future (photographed into shots/install-<release>.png),
# Escape must end it with status 0, and apt-get remove must leave no file of the package behind.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

if [ "${1:-}" != --inside ]; then
  release=${1:-trixie}
  mkdir -p "$repo/shots"
  log=$(mktemp /tmp/quorlin-install-XXXXXX.log)
  status=0
  QW_DEBIAN_KEEP=1 bash scripts/test-in-debian.sh "$release" \
    env QW_JOBS="${QW_JOBS:-6}" QW_RELEASE="$release" bash scripts/test-install.sh --inside 2>&1 |
    tee "$log" || status=1
  # The root is kept so that the photograph can be taken out of it; then it goes.
  root=$(sed -n 's/^The root is kept in //p' "$log" | tail -n1)
  rm -f "$log"
  if [ -n "$root" ] && [ -d "$root" ]; then
    cp "$root"/root/shots/*.png "$repo/shots/" 2> /dev/null || true
    rm -rf --one-file-system "$(dirname "$root")"
  fi
  [ -f "$repo/shots/install-$release.png" ] && echo "Screenshot: $repo/shots/install-$release.png"
  [ "$status" -eq 0 ] && echo "Install test on $release: passed" || echo "Install test on $release: FAILED"
  exit $status
fi

# ---- inside the fresh root, as root, in the clone's folder
release=$QW_RELEASE
export DEBIAN_FRONTEND=noninteractive
step() { echo "== $*"; }
fail() {
  echo "FAIL: $*"
  [ -f "${game_log:-}" ] && cat "$game_log"
  exit 1
}
packages() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" {print $2}' | sort; }

fresh=$(packages)

step "Building the package"
bash scripts/package.sh /root/out > /root/package.log 2>&1 || { tail -n 40 /root/package.log; fail "package.sh failed"; }
deb=$(ls /root/out/quorlinswar_*.deb)
echo "Built $deb"

step "Purging what the build installed"
# Every package that was not there before, by name: autoremove would keep those that a package
# of the fresh root recommends, which debootstrap had left out. The build brings systemd-sysv,
# which apt protects like an essential package; the fresh root had none of them, and the check
# after the purge shows that nothing of it went.
added=$(comm -13 <(echo "$fresh") <(packages))
apt-get purge -y -qq --allow-remove-essential $added > /root/purge.log 2>&1 || {
  cat /root/purge.log
  apt-get purge -s $added 2>&1 | grep -iA4 essential || true
  fail "the purge failed"
}
[ "$(packages)" = "$fresh" ] || fail "the root does not have its fresh packages again: $(diff <(echo "$fresh") <(packages) | grep '^[<>]' | tr '\n' ' ')"
echo "The root has its $(echo "$fresh" | wc -l) fresh packages again"

step "apt-get install $deb"
apt-get install -y -q "$deb" > /root/install.log 2>&1 || { cat /root/install.log; fail "apt-get install failed"; }
pulled=$(comm -13 <(echo "$fresh") <(packages))
echo "Installed $(echo "$pulled" | wc -l) packages: $(echo $pulled)"
missing=$(ldd /usr/games/quorlinswar | grep 'not found' || true)
[ -z "$missing" ] || fail "libraries the package did not bring: $missing"
ls /usr/lib/*/dri/swrast_dri.so > /dev/null 2>&1 || fail "the package did not bring the OpenGL drivers (Mesa's DRI)"
ls /usr/share/fonts/truetype/*/*.ttf > /dev/null 2>&1 || fail "the package did not bring a TrueType font"
dpkg -L quorlinswar > /root/files.txt

step "Starting /usr/games/quorlinswar -win -ns under Xvfb"
apt-get install -y -q --no-install-recommends xvfb xauth xdotool imagemagick > /root/tools.log 2>&1 ||
  { cat /root/tools.log; fail "the X tools did not install"; }
work=$(mktemp -d /tmp/quorlin-install-XXXXXX)
mkdir "$work/empty" "$work/home"
source scripts/xvfb.sh
start_xvfb "$work" 1280x800x24
xvfb_pid=$(cat "$work/xvfb.pid")
game_log=$work/game.log
# A folder with no repository in it or above it: only the installed data can be found.
cd "$work/empty"
! git rev-parse --git-dir > /dev/null 2>&1 || fail "$work/empty is inside a repository"
HOME=$work/home /usr/games/quorlinswar -win -ns > "$game_log" 2>&1 &
game=$!
window=$(bash "$repo/scripts/game-window.sh" "$game" 30 || true)
[ -n "$window" ] || fail "the game showed no window"
echo "Window $window: $(xdotool getwindowname "$window")"
# The first frame is white while the textures load; then the future is drawn, sandy and warm.
warmth() { convert "$1" -resize '1x1!' -format '%[fx:int(255*(r-b))]' info:; }
drawn=
for _ in $(seq 300); do
  import -window "$window" -depth 8 "ppm:$work/now.ppm" 2> /dev/null || true
  if [ -s "$work/now.ppm" ] && [ "$(warmth "$work/now.ppm")" -gt 25 ]; then
    drawn=1
    break
  fi
  kill -0 "$game" 2> /dev/null || fail "the game ended before it drew a frame"
  sleep 0.2
done
[ -n "$drawn" ] || fail "the window showed no drawn frame within a minute"
mkdir -p /root/shots
convert "$work/now.ppm" "/root/shots/install-$release.png"
echo "Photographed a drawn frame: shots/install-$release.png ($(identify -format '%wx%h' "$work/now.ppm"))"

xdotool windowfocus --sync "$window" key Escape
for _ in $(seq 100); do
  kill -0 "$game" 2> /dev/null || break
  sleep 0.1
done
if kill -0 "$game" 2> /dev/null; then
  kill "$game"
  fail "Escape did not end the game"
fi
wait "$game" && game_status=0 || game_status=$?
[ "$game_status" -eq 0 ] || fail "the game ended with status $game_status"
echo "Escape ended the game with status 0; it printed:"
sed 's/^/  /' "$game_log"
kill "$xvfb_pid" 2> /dev/null || true
cd /root/quorlinswar

step "apt-get remove quorlinswar"
apt-get remove -y -q quorlinswar > /root/remove.log 2>&1 || { cat /root/remove.log; fail "apt-get remove failed"; }
left=()
while read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  # A folder that another package has too (/usr/share/icons/hicolor/...) stays, rightly.
  if [ -d "$path" ] && [ ! -L "$path" ] && dpkg -S "$path" > /dev/null 2>&1; then continue; fi
  left+=("$path")
done < /root/files.txt
[ ${#left[@]} -eq 0 ] || fail "apt-get remove left behind: ${left[*]}"
echo "Nothing of the package's $(wc -l < /root/files.txt) paths is left but folders of other packages"
