#!/usr/bin/env bash
# The Debian package: built by cpack, installed with apt on this machine,
# started by its desktop entry from a new home, and removed without a trace.
# Installing system-wide needs root or passwordless sudo; without either, or
# when a glyvant package is installed already, the check is skipped (77).
# usage: package.sh BUILD_DIR APP_ID
set -uo pipefail
build=$(readlink -f "$1") id=$2
. "$(dirname "$0")/lib.sh"
need cpack dpkg-deb apt-get desktop-file-validate flock

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || { echo "neither root nor passwordless sudo: package install check skipped"; exit 77; }
  sudo_cmd=(sudo -n)
fi
# One install check at a time on this machine, whichever build it comes from.
exec 9>"${TMPDIR:-/tmp}/glyvant-package-check.lock"
flock -w 900 9 || { fail "another package check held the lock for 15 minutes"; finish; }
if dpkg-query -W -f='${Status}' glyvant 2>/dev/null | grep -q "install ok installed"; then
  echo "a glyvant package is installed on this machine already: not replacing it, package check skipped"
  exit 77
fi

cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 \
  || { fail "cpack: $(tail -5 "$work/cpack.log")"; finish; }
deb=$(ls "$work"/pkg/glyvant_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] && pass "cpack built $(basename "$deb")" || { fail "no glyvant_*.deb"; finish; }
depends=$(dpkg-deb -f "$deb" Depends)
lacking=()
for d in fonts-ipamj-mincho qt6-qpa-plugins libqt6widgets6 libqt6gui6 libqt6core6 libsqlite3-0 libharfbuzz0b; do
  grep -q "\b$d\b" <<<"$depends" || lacking+=("$d")
done
[ ${#lacking[@]} -eq 0 ] && pass "Depends: $depends" || fail "Depends lacks ${lacking[*]}: $depends"
files=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\.||')
grep -qx /usr/share/glyvant/IPAmj.db3 <<<"$files" && pass "the database is inside" || fail "no database in the package"

# apt-get as the README's 'apt install ./glyvant_*.deb' (apt's own command
# line is not meant for scripts); it waits for a busy package database.
remove_package() {
  if dpkg-query -W -f='${Status}' glyvant 2>/dev/null | grep -q installed; then
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -q -o DPkg::Lock::Timeout=300 glyvant \
      >>"$work/apt.log" 2>&1
  fi
}
cleanup_hooks+=(remove_package)
cp "$deb" "$work/glyvant.deb" && chmod 644 "$work/glyvant.deb" && chmod 755 "$work"
if "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=300 \
  "$work/glyvant.deb" >"$work/apt.log" 2>&1; then
  pass "apt-get install ./$(basename "$deb")"
else
  fail "apt-get install: $(tail -5 "$work/apt.log")"
  finish
fi
[ "$(command -v glyvant)" = /usr/bin/glyvant ] && pass "glyvant is /usr/bin/glyvant" || fail "glyvant is '$(command -v glyvant)'"
out=$(desktop-file-validate "/usr/share/applications/$id.desktop" 2>&1) && [ -z "$out" ] \
  && pass "installed desktop entry validates" || fail "installed desktop entry: $out"

start_x
unset XDG_DATA_DIRS XDG_DATA_HOME
launch_from_desktop_entry "/usr/share/applications/$id.desktop" /usr/share/glyvant/IPAmj.db3 /usr/bin .cfg/new

remove_package
if dpkg-query -W -f='${Status}' glyvant 2>/dev/null | grep -q "installed\|config-files"; then
  fail "still known to dpkg after purge: $(dpkg-query -W -f='${Status}' glyvant)"
else
  pass "apt-get remove --purge glyvant"
fi
left=()
while read -r f; do
  [ -n "$f" ] && [ "$f" != / ] || continue
  case "$f" in
    /usr/share/glyvant/ | /usr/share/doc/glyvant/) [ -e "$f" ] && left+=("$f") ;;
    */) ;; # folders shared with other packages
    *) [ -e "$f" ] && left+=("$f") ;;
  esac
done <<<"$files"
[ -e /usr/bin/glyvant.ini ] && left+=(/usr/bin/glyvant.ini)
[ ${#left[@]} -eq 0 ] && pass "no file of the package is left" || fail "left behind: ${left[*]}"
finish
