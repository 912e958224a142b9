#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh built, as the desktop and Debian's tools see
# it once installed. One check a call:
#
#   tests/packaging/check.sh CHECK FOLDER     FOLDER holds the one quorlinswar_*.deb
#
#   layout    the files are where Debian's games policy and the desktop put them, the program is
#             stripped, and every library it links comes from a package it depends on
#   desktop   desktop-file-validate on the menu entry, whose Icon and Exec are in the package
#   appstream appstreamcli validate --no-net on the metainfo, then on the whole tree
#   lintian   lintian finds no error (every tag it finds is printed)
#   manual    man -l renders the manual page without a warning, and it names every option of
#             the program's --help
set -euo pipefail
check=$1
packages=("$2"/quorlinswar_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || {
  echo "Expected one package in $2, found: ${packages[*]}"
  exit 1
}
deb=${packages[0]}
work=$(mktemp -d /tmp/quorlin-package-XXXXXX)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
dpkg-deb -x "$deb" "$tree"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

case $check in
layout)
  expected=(
    usr/games/quorlinswar
    usr/share/games/quorlinswar/sounds/music.ogg
    usr/share/games/quorlinswar/sounds/times.txt
    usr/share/applications/quorlinswar.desktop
    usr/share/metainfo/net.hollowmere.quorlinswar.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/quorlinswar.svg
    usr/share/man/man6/quorlinswar.6.gz
    usr/share/doc/quorlinswar/copyright
    usr/share/doc/quorlinswar/changelog.gz
  )
  for size in 16 22 24 32 48 64 128 256 512; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/quorlinswar.png")
  done
  for file in "${expected[@]}"; do
    [ -f "$tree/$file" ] || fail "$file is not in the package"
  done
  for folder in items patients people; do
    [ -n "$(ls -A "$tree/usr/share/games/quorlinswar/$folder" 2>/dev/null)" ] ||
      fail "the data folder's $folder is missing or empty"
  done
  # Nothing outside the two trees Debian gives a game, and nothing of the build tree's names.
  stray=$(cd "$tree" && find . -type f | grep -vE '^\./usr/(games|share)/' || true)
  [ -z "$stray" ] || fail "files outside usr/games and usr/share: $stray"
  [ ! -e "$tree/usr/bin" ] || fail "usr/bin is in the package"
  for file in $(find "$tree/usr/share/icons" -name '*.png'); do
    size=$(basename "$(dirname "$(dirname "$file")")")
    actual=$(identify -format '%wx%h' "$file")
    [ "$actual" = "$size" ] || fail "$file is $actual, not $size"
  done
  program=$tree/usr/games/quorlinswar
  [ -x "$program" ] || fail "the program is not executable"
  file -b "$program" | grep -q ', stripped' || fail "the program is not stripped: $(file -b "$program")"
  gzip -t "$tree/usr/share/man/man6/quorlinswar.6.gz" "$tree/usr/share/doc/quorlinswar/changelog.gz" ||
    fail "a compressed file does not decompress"

  # Each library the program links must belong to a package named in Depends (its own name, or
  # one of a set of alternatives).
  depends=$(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed -E 's/^ *([^ (]+).*/\1/' | sort -u)
  echo "Depends: $(dpkg-deb -f "$deb" Depends)"
  while read -r soname path; do
    [ -n "$path" ] || { fail "$soname is not found on this machine"; continue; }
    owner=
    for candidate in "$path" "$(realpath "$path")" "${path#/usr}" "/usr$path"; do
      owner=$(dpkg -S "$candidate" 2>/dev/null | head -n1 | cut -d: -f1) && [ -n "$owner" ] && break
    done
    if [ -z "$owner" ]; then
      fail "no package owns $path ($soname)"
    elif ! grep -qxF "$owner" <<< "$depends"; then
      fail "$soname comes from $owner, which Depends does not name"
    else
      echo "$soname: $owner"
    fi
  done < <(ldd "$program" | sed -nE 's/^\s*(\S+) => (\S*) .*/\1 \2/p' |
    grep -F -f <(objdump -p "$program" | awk '/NEEDED/ {print $2}'))
  ;;
desktop)
  entry=$tree/usr/share/applications/quorlinswar.desktop
  desktop-file-validate "$entry" || fail "desktop-file-validate found faults"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ "$icon" = quorlinswar ] || fail "Icon=$icon"
  ls "$tree"/usr/share/icons/hicolor/*/apps/"$icon".png > /dev/null 2>&1 ||
    fail "no icon named $icon in the package"
  exec=$(sed -n 's/^Exec=//p' "$entry" | cut -d' ' -f1)
  [ -x "$tree/usr/games/$exec" ] || fail "Exec=$exec is not the program in usr/games"
  echo "desktop-file-validate: no faults in $(basename "$entry")"
  ;;
appstream)
  appstreamcli validate --no-net --pedantic "$tree"/usr/share/metainfo/*.metainfo.xml ||
    fail "the metainfo does not validate"
  appstreamcli validate-tree --no-net --pedantic "$tree" || fail "the installed tree does not validate"
  ;;
lintian)
  lintian --fail-on error --display-info --pedantic "$deb" || fail "lintian found errors"
  ;;
manual)
  page=$tree/usr/share/man/man6/quorlinswar.6.gz
  # In the C locale man writes plain hyphens, which the option names below are matched against.
  warnings=$(LC_ALL=C MANWIDTH=80 man -l --warnings=all "$page" 2>&1 > "$work/page.txt") || fail "man -l failed"
  [ -z "$warnings" ] || fail "man -l warned: $warnings"
  grep -q '^NAME' "$work/page.txt" || fail "the rendered page has no NAME section"
  # The help text needs no display; its settings file goes into a folder of this check's own.
  help=$(XDG_CONFIG_HOME=$work/config "$tree/usr/games/quorlinswar" --help)
  options=$(grep -oE -- '(^| )--?[a-z-]+' <<< "$help" | tr -d ' ' | sort -u)
  [ -n "$options" ] || fail "the program's --help lists no options"
  for option in $options; do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" "$work/page.txt" ||
      fail "the manual page does not describe $option"
  done
  echo "man -l: $(wc -l < "$work/page.txt") lines, options described: $(echo $options)"
  ;;
*)
  echo "usage: $0 layout|desktop|appstream|lintian|manual FOLDER" >&2
  exit 2
  ;;
esac
[ "$failures" -eq 0 ] || exit 1
