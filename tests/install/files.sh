#!/usr/bin/env bash
# What cmake --install lays out, checked as a desktop would use it: the
# desktop entry and the AppStream data validate, the manual page renders
# without warnings, every file lands in its place, and the installed program,
# started by its desktop entry from a new home, finds its database in the
# data folder and keeps its settings in the user's configuration folder.
# usage: files.sh BUILD_DIR APP_ID
set -uo pipefail
build=$(readlink -f "$1") id=$2
. "$(dirname "$0")/lib.sh"
need desktop-file-validate appstreamcli man cmake identify sqlite3

out=$(desktop-file-validate "$build/packaging/$id.desktop" 2>&1) && [ -z "$out" ] \
  && pass "desktop-file-validate: no complaint" || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net "$build/packaging/$id.metainfo.xml" 2>&1) \
  && pass "appstreamcli validate" || fail "appstreamcli validate: $out"
for page in glyvant glyvant-makedb glyvant-shrink; do
  out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$build/packaging/$page.1" 2>&1 >/dev/null) \
    && [ -z "$out" ] && pass "manual page $page.1 renders without warnings" || fail "manual page $page.1: $out"
done

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 \
  || { fail "cmake --install: $(tail -5 "$work/install.log")"; finish; }
missing=()
# Without GLYVANT_MOJIDATA the build makes no database, and installs none.
[ -n "${GLYVANT_MOJIDATA:-}" ] && [ ! -f "$prefix/share/glyvant/IPAmj.db3" ] && missing+=(share/glyvant/IPAmj.db3)
for f in bin/glyvant bin/glyvant-makedb bin/glyvant-shrink share/glyvant/radical-names.tsv \
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" share/man/man1/glyvant.1.gz \
  share/man/man1/glyvant-makedb.1.gz share/man/man1/glyvant-shrink.1.gz \
  share/doc/glyvant/copyright "share/icons/hicolor/scalable/apps/$id.svg"; do
  [ -f "$prefix/$f" ] || missing+=("$f")
done
for size in 16 22 24 32 48 64 128 256; do
  f="share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ "$(identify -format '%wx%h' "$prefix/$f" 2>/dev/null)" = "${size}x${size}" ] || missing+=("$f")
done
[ ${#missing[@]} -eq 0 ] && pass "cmake --install puts every file in place" || fail "not installed: ${missing[*]}"
grep -q 'CC BY-SA 2.1 JP\|CC-BY-SA-2.1-JP' "$prefix/share/doc/glyvant/copyright" \
  && pass "the licences name the database's CC BY-SA 2.1 JP" || fail "copyright file without the database licence"
out=$(appstreamcli validate-tree --no-net "$prefix" 2>&1) && pass "appstreamcli validate-tree of the installed files" \
  || fail "appstreamcli validate-tree: $out"

# The installed glyvant-makedb reads the radical names of its data folder
# (marked here, so that the sources' copy cannot stand in for it).
if [ -n "${GLYVANT_MOJIDATA:-}" ] && [ -f "$GLYVANT_MOJIDATA" ]; then
  sed -i 's/^1\t一:1:いち$/1\t一:1:いちいち/' "$prefix/share/glyvant/radical-names.tsv"
  (cd "$work" && "$prefix/bin/glyvant-makedb" --mojidata "$GLYVANT_MOJIDATA" --output "$work/made.db3" >/dev/null 2>&1) \
    && [ "$(sqlite3 "$work/made.db3" 'select name from busyu where busyuNo=1')" = "一部(いちいち)" ] \
    && pass "installed glyvant-makedb reads the radical names installed beside it" || fail "installed glyvant-makedb"
fi

# The installed glyvant-shrink finds the installed database from elsewhere.
if [ -f "$prefix/share/glyvant/IPAmj.db3" ]; then
  got=$(cd "$work" && printf '\xe9\x82\x89\xf3\xa0\x84\x8f' \
    | XDG_DATA_DIRS="$prefix/share" XDG_DATA_HOME="$work/none" "$prefix/bin/glyvant-shrink" --to x0213 2>&1)
  [ "$got" = "$(printf '\xe9\x82\x89')" ] && pass "installed glyvant-shrink reduces with the installed database" \
    || fail "installed glyvant-shrink: $got"
fi

if [ ! -f "$prefix/share/glyvant/IPAmj.db3" ]; then
  echo "no database installed (the build had no GLYVANT_MOJIDATA): start by the desktop entry skipped"
  [ $failures -eq 0 ] && exit 77
  finish
fi
start_x
export XDG_DATA_DIRS="$prefix/share:/usr/local/share:/usr/share"
export PATH="$prefix/bin:$PATH"
launch_from_desktop_entry "$prefix/share/applications/$id.desktop" "$prefix/share/glyvant/IPAmj.db3" "$prefix/bin"
finish
