#!/bin/bash
# Recall and precision of the component search against the IDS search of the
# npm package @mandel59/mojidata-api, on a fixed random draw of 200 inputs:
# the parts of one description of a character drawn from the database, every
# other input with side forms typed as the radical's full form (氵 → 水).
# Run by hand, after the set-up:
#   bash bench/component_recall.sh build [OLD_DATABASE]
# With OLD_DATABASE, also counts the inputs whose earlier finds the current
# database no longer finds. The peer's answers are compared over the MJ base
# characters only. Needs node and npm (the set-up installs them).
# The peer reads every description down to strokes and finds a typed part
# wherever its strokes occur, so it counts shapes that descriptions cannot
# tell apart as one (士 and 土, 由 and 田, 末 and 未, 䒑 and 艹, 丄 and the top
# of 亠) and finds strokes inside parts kept whole here (亅 in 氵, 乙 in 刂);
# it does not fold a side form into a full form typed for it (阝 and 邑, 𤣩
# and 玉, ⺊ and 卜), and it takes all parts from one description. Those
# differences stay; the list of differences shows them.
set -euo pipefail
build=${1:?usage: component_recall.sh BUILD_DIR [OLD_DATABASE]}
old=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
db=$build/data/IPAmj.db3
query=$build/bench/componentquery
[ -x "$query" ] || { echo "build $query first (cmake --build $build --target componentquery)" >&2; exit 1; }
peer=${XDG_CACHE_HOME:-$HOME/.cache}/glyvant/mojidata-api
if [ ! -d "$peer/node_modules/@mandel59/mojidata-api" ]; then
    mkdir -p "$peer"
    npm install --prefix "$peer" --no-save --no-audit --no-fund @mandel59/mojidata-api@2.0.0 >&2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sqlite3 "$db" "select font, ids from basechar where ids is not null order by ucsnum" >"$work/chars"
sqlite3 "$db" "select char(form), char(part) from partform" >"$work/forms"
node "$here/component_recall.js" draw "$work/chars" "$work/forms" >"$work/inputs"
"$query" "$db" <"$work/inputs" >"$work/ours"
if [ -n "$old" ]; then "$query" "$old" <"$work/inputs" >"$work/old"; else : >"$work/old"; fi
NODE_PATH="$peer/node_modules" node "$here/component_recall.js" peer "$work/inputs" >"$work/peer"
node "$here/component_recall.js" score "$work/chars" "$work/inputs" "$work/ours" "$work/peer" "$work/old"
# Look-alike parts typed for one another (吉 as 土口): how often the strict
# search finds the character (never, as a rule) and the loose one offered
# beside it does.
cut -d'|' -f2 "$work/chars" | LC_ALL=C.UTF-8 grep -o . | LC_ALL=C.UTF-8 sort -u >"$work/parts"
"$query" --alikes "$db" <"$work/parts" >"$work/alikes"
node "$here/component_recall.js" lookalike "$work/chars" "$work/parts" "$work/alikes" >"$work/swapped"
cut -d'|' -f2 "$work/swapped" | "$query" "$db" >"$work/strict"
cut -d'|' -f2 "$work/swapped" | "$query" --loose "$db" >"$work/loose"
node "$here/component_recall.js" lookscore "$work/swapped" "$work/strict" "$work/loose"
