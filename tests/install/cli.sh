#!/usr/bin/env bash
# The command line, without a display: help and version, a wrong option, and
# a database that is nowhere, which must say where it looked and fail.
# usage: cli.sh PROGRAM VERSION
set -uo pipefail
program=$(readlink -f "$1") version=$2
. "$(dirname "$0")/lib.sh"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

run() { # args... -> $rc, $out, $err
  "$program" "$@" >"$work/out" 2>"$work/err"
  rc=$?
  out=$(cat "$work/out") err=$(cat "$work/err")
}

run --help
[ $rc -eq 0 ] && grep -q -- '--database <FILE>' <<<"$out" && grep -q -- '--version' <<<"$out" && [ -z "$err" ] \
  && pass "--help prints the options on stdout, exit 0" || fail "--help: rc $rc, out '$out', err '$err'"
run --version
[ $rc -eq 0 ] && [ "$out" = "glyvant $version" ] && pass "--version prints 'glyvant $version'" \
  || fail "--version: rc $rc, '$out'"
run --no-such-option
[ $rc -eq 2 ] && [ -z "$out" ] && grep -q "Unknown option 'no-such-option'" <<<"$err" && grep -q -- "--help" <<<"$err" \
  && pass "an unknown option is named on stderr, exit 2" || fail "unknown option: rc $rc, err '$err'"
run some-file.db3
[ $rc -eq 2 ] && grep -q "some-file.db3" <<<"$err" && pass "a stray argument is refused, exit 2" \
  || fail "stray argument: rc $rc, err '$err'"

# Nothing anywhere: every place of the search order is named, in order.
mkdir -p "$work/home" "$work/cwd" "$work/bin"
cp "$program" "$work/bin/glyvant"
(cd "$work/cwd" && HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/dirs1:$work/dirs2" \
  "$work/bin/glyvant" >"$work/out" 2>"$work/err")
rc=$?
expected="glyvant: データベースのファイルが見つかりません． 

探した場所：
$work/cwd/IPAmj.db3
$work/bin/IPAmj.db3
$work/data/glyvant/IPAmj.db3
$work/dirs1/glyvant/IPAmj.db3
$work/dirs2/glyvant/IPAmj.db3"
[ $rc -eq 1 ] && [ "$(cat "$work/err")" = "$expected" ] \
  && pass "no database: the message and the five places on stderr, exit 1" \
  || fail "no database: rc $rc, stderr: $(cat "$work/err")"
[ -z "$(ls -A "$work/home")" ] && [ ! -e "$work/bin/glyvant.ini" ] && pass "no database: no settings written" \
  || fail "no database: settings written"

(cd "$work/cwd" && "$work/bin/glyvant" --database "missing.db3" >"$work/out" 2>"$work/err")
rc=$?
[ $rc -eq 1 ] && grep -qx "$work/cwd/missing.db3" "$work/err" && [ "$(grep -c '^/' "$work/err")" -eq 1 ] \
  && pass "--database with a missing file names only that file, exit 1" \
  || fail "--database missing: rc $rc, stderr: $(cat "$work/err")"
finish
