#!/usr/bin/env bash
# Runs a command in a brand-new Debian root, as on a machine that has only just been set up:
# debootstrap's minbase with git, ca-certificates and sudo, and a clone of this repository's
# HEAD (what is not committed is not there; from a git worktree, that worktree's HEAD).
#
#   scripts/test-in-debian.sh bookworm|trixie [command ...]
#
# The command (default: the README's test command, bash scripts/test.sh) runs as root in the
# clone's folder, with a clean environment (but for QW_JOBS, which the test command reads, so
# that a run can leave cores to others); its exit status is this script's. Needs root (else
# it asks sudo) and the Debian mirror.
#
# The debootstrap base is made once and kept in
# ${XDG_CACHE_HOME:-$HOME/.cache}/quorlinswar/debian/<release>/ (QW_DEBIAN_REFRESH=1 makes it
# anew); every run works on a fresh copy of it, which is removed afterwards (QW_DEBIAN_KEEP=1
# keeps it and says where; QW_DEBIAN_WORK names the folder for the copies, default /var/tmp).
# The packages apt downloads are kept beside the base for later runs. QW_DEBIAN_MIRROR names the
# Debian mirror (default http://deb.debian.org/debian).
# /proc, /sys, /dev and a private /dev/shm are mounted only inside a mount namespace of the run's
# own, and the run has its own process and System V IPC namespaces: when the run ends, or is
# killed, no mount and no process of it (X server, JACK server) is left behind.
set -euo pipefail

usage() {
  echo "usage: $0 bookworm|trixie [command ...]" >&2
  exit 2
}
[ $# -ge 1 ] || usage
release=$1
shift
case $release in bookworm | trixie) ;; *) usage ;; esac
[ $# -gt 0 ] || set -- bash scripts/test.sh

repo=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=QW_DEBIAN_REFRESH,QW_DEBIAN_KEEP,QW_DEBIAN_MIRROR,QW_DEBIAN_WORK,QW_JOBS \
    bash "$repo/scripts/test-in-debian.sh" "$release" "$@"
fi

bash "$repo/scripts/install-deps.sh" test

mirror=${QW_DEBIAN_MIRROR:-http://deb.debian.org/debian}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quorlinswar/debian
base=$cache/$release
archives=$cache/$release-archives
mkdir -p "$cache" "$archives"

# Several runs may start at once: one makes the base, the others wait for it.
exec 9> "$cache/$release.lock"
flock 9
if [ ! -f "$base/.complete" ] || [ "${QW_DEBIAN_REFRESH:-0}" = 1 ]; then
  echo "Making the $release base in $base"
  rm -rf --one-file-system "$base" "$base.new"
  debootstrap --variant=minbase --include=git,ca-certificates,sudo "$release" "$base.new" \
    "$mirror" > "$cache/$release-debootstrap.log" 2>&1 || {
    tail -n 30 "$cache/$release-debootstrap.log"
    echo "debootstrap failed; the whole log is $cache/$release-debootstrap.log" >&2
    exit 1
  }
  # The sources a new installation has: the release, its updates and its security updates.
  security=${mirror%/debian}/debian-security
  cat > "$base.new/etc/apt/sources.list" << EOF
deb $mirror $release main
deb $mirror $release-updates main
deb $security $release-security main
EOF
  # No service is started by a package's installation: nothing would stop it in a root that
  # has no init. The tests start the servers they need themselves.
  printf '#!/bin/sh\nexit 101\n' > "$base.new/usr/sbin/policy-rc.d"
  chmod 755 "$base.new/usr/sbin/policy-rc.d"
  rm -f "$base.new"/var/cache/apt/archives/*.deb
  touch "$base.new/.complete"
  mv "$base.new" "$base"
fi
flock -u 9

# The copies of runs that were killed outright, whose own clean-up never ran.
workroot=${QW_DEBIAN_WORK:-/var/tmp}
for stale in "$workroot"/quorlinswar-debian-*; do
  [ -f "$stale/pid" ] || continue
  kill -0 "$(cat "$stale/pid")" 2> /dev/null && continue
  findmnt -rn -o TARGET | grep -q "^$stale/" && continue
  rm -rf --one-file-system "$stale"
done
work=$(mktemp -d "$workroot/quorlinswar-debian-$release-XXXXXX")
echo $$ > "$work/pid"
root=$work/root
inner=
cleanup() {
  # unshare ignores SIGTERM while it waits for its child; killed, it takes the whole run along.
  if [ -n "$inner" ]; then
    kill -KILL "$inner" 2> /dev/null || true
    wait "$inner" 2> /dev/null || true
  fi
  if [ "${QW_DEBIAN_KEEP:-0}" = 1 ]; then
    echo "The root is kept in $root"
  else
    # --one-file-system: should anything still be mounted there, it is not followed.
    rm -rf --one-file-system "$work"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

cp -a "$base" "$root"
rm -f "$root/.complete"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# Earlier runs' downloads, copied in; the new ones are copied back afterwards. Copies rather than
# a shared folder: apt locks its archive folder and would fail at once in a second run.
find "$archives" -maxdepth 1 -name '*.deb' -exec cp -t "$root/var/cache/apt/archives/" {} +

commit=$(git -C "$repo" rev-parse HEAD)
git clone -q --no-hardlinks --no-checkout "$repo" "$root/root/quorlinswar"
git -C "$root/root/quorlinswar" checkout -q --detach "$commit"
echo "Running in a fresh $release root ($root), at $(git -C "$repo" log -1 --format='%h %s')"
echo "+ $*"

# setpriv --pdeathsig: the run ends with this script even when the script is killed outright.
status=0
setpriv --pdeathsig KILL unshare --mount --propagation private --pid --ipc --fork --kill-child \
  bash -c '
    set -e
    root=$1
    shift
    # The root a mount point of its own: a run inside it can then make its own namespace
    # (unshare cannot make "/" private where it is no mount point), as the install test does.
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o nosuid,nodev,mode=1777 shm "$root/dev/shm"
    exec chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin ${QW_JOBS:+QW_JOBS=$QW_JOBS} \
      bash -c "cd /root/quorlinswar && exec \"\$@\"" run "$@"
  ' run "$root" "$@" &
inner=$!
wait "$inner" || status=$?
inner=

for deb in "$root"/var/cache/apt/archives/*.deb; do
  [ -f "$deb" ] || continue
  name=$(basename "$deb")
  [ -f "$archives/$name" ] && continue
  cp "$deb" "$archives/.$name.part" && mv "$archives/.$name.part" "$archives/$name"
done
echo "The command ended with status $status in the $release root"
exit $status
