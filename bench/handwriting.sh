#!/bin/bash
# Accuracy and time of the handwriting recogniser with data nobody here
# wrote: the stroke medians of the npm package hanzi-writer-data (Make Me a
# Hanzi, Arphic Public License; fetched into a temporary folder, never kept),
# for the JIS X 0208 kanji it covers, each fed stroke by stroke on a square of
# the pad's size. Its stroke orders and some forms are Chinese: the misses are
# listed apart where the stroke count differs from the database's, and those
# that two neighbouring strokes swapped would find are counted. Run by
# hand, after the set-up:
#   bash bench/handwriting.sh build [VERSION]
set -euo pipefail
build=${1:?usage: handwriting.sh BUILD_DIR [HANZI_WRITER_DATA_VERSION]}
version=${2:-2.0.1}
bench=$build/bench/bench_handwriting
db=$build/data/IPAmj.db3
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target bench_handwriting)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "hanzi-writer-data@$version" >/dev/null && tar xzf hanzi-writer-data-*.tgz)
# The stroke count of each code point's first glyph.
: >"$work/strokes"
if [ -f "$db" ]; then
    sqlite3 -separator $'\t' "$db" \
        "select char(ucsnum), kakusu from mj m where ivs = (select min(ivs) from mj where ucsnum = m.ucsnum) group by ucsnum" \
        >"$work/strokes"
fi
"$bench" "$work/package" "$work/strokes"
