#!/usr/bin/env bash
# Install the Debian packages named on the command line that are not yet installed.
# Quiet and fast when everything is already there; uses sudo when not root. When another
# program (an automatic update, a software centre) holds the package manager's lock, waits
# for it, up to RW2_APT_LOCK_WAIT seconds (default 600), instead of failing at once.
set -euo pipefail
missing=()
for pkg in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

wait_seconds=${RW2_APT_LOCK_WAIT:-600}
deadline=$((SECONDS + wait_seconds))
locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock)

# The package manager's locks are fcntl locks, which flock(1) does not see: look for them in
# /proc/locks by device and inode instead.
lock_held() {
  local file id
  for file in "${locks[@]}"; do
    [ -e "$file" ] || continue
    id=$(stat -c '%Hd %Ld %i' "$file" | { read -r major minor inode; printf '%02x:%02x:%s' "$major" "$minor" "$inode"; })
    if awk -v id="$id" '$6 == id { found = 1 } END { exit !found }' /proc/locks; then return 0; fi
  done
  return 1
}

wait_for_locks() {
  lock_held || return 0
  echo "The package manager is busy (another program holds its lock): waiting up to ${wait_seconds} s …"
  while lock_held; do
    if [ $SECONDS -ge $deadline ]; then
      echo "The package manager's lock is still held after ${wait_seconds} s; try again later." >&2
      exit 1
    fi
    sleep 2
  done
}

# apt-get itself waits for the dpkg lock for what is left of the time, should another program
# take it between the look above and apt-get's own attempt.
apt_get() {
  wait_for_locks
  local left=$((deadline - SECONDS))
  [ $left -gt 0 ] || left=1
  $SUDO apt-get -o DPkg::Lock::Timeout="$left" "$@"
}

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
