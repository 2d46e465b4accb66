#!/usr/bin/env bash
# Run by hand, not in CI: does a word processor show a copied glyph in IPAmj
# Mincho, marked Japanese? The program under Xvfb with openbox copies its
# composing line (渡 + 邉 U+9089 U+E010F); LibreOffice Writer pastes it through
# its own Paste command (bench/writer_paste.py over its UNO socket) and saves
# the document as flat ODF, whose pasted run must carry the font and the
# language for Asian text; a plain-text target must get the same bytes.
# Needs libreoffice-writer and python3-uno (not installed by the set-up).
# usage: writer_paste.sh PROGRAM DATABASE PASTETARGET
set -uo pipefail
program=$(readlink -f "$1") database=$(readlink -f "$2") paste_target=$(readlink -f "$3")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../scripts/xdisplay.sh"
for tool in soffice Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 77; }
done
python3 -c 'import uno' 2>/dev/null || { echo "missing python3-uno"; exit 77; }

work=$(mktemp -d)
pids=()
trap 'stop_pids "${pids[@]}"; rm -rf "$work"' EXIT
start_display "$work" || { echo "no display"; exit 1; }
export HOME="$work/home" && mkdir -p "$HOME" "$work/bin" "$work/data"
cp "$program" "$work/bin/glyvant"
ln -s "$database" "$work/data/IPAmj.db3"
{ printf '\xff\xfe'; printf '[ComposeLine]\r\nGlyphs=6E21 9089+E010F\r\nOpen=1\r\n' | iconv -f UTF-8 -t UTF-16LE; } >"$work/bin/glyvant.ini"
expected=$(printf '\xe6\xb8\xa1\xe9\x82\x89\xf3\xa0\x84\x8f')

(cd "$work/data" && exec "$work/bin/glyvant") >"$work/main.log" 2>&1 &
pids+=($!)
wait_until 30 eval 'main=$(xdotool search --onlyvisible --name "^Glyvant" | head -1); [ -n "$main" ]' \
  || { echo "no main window"; exit 1; }
xdotool windowactivate --sync "$main"
xdotool mousemove --window "$main" 60 66 click 1
xdotool key --clearmodifiers ctrl+c
wait_until 10 eval '"$paste_target" --show-html | grep -q "lang=\"ja\""' || { echo "no rich-text form on the clipboard"; exit 1; }
echo "clipboard text/html: $("$paste_target" --show-html)"

port=$((20000 + RANDOM % 10000))
soffice --invisible --norestore --nologo "-env:UserInstallation=file://$work/lo" \
  "--accept=socket,host=localhost,port=$port;urp;" >"$work/soffice.log" 2>&1 &
pids+=($!)
python3 "$here/writer_paste.py" "$port" "$work/pasted.fodt" || { echo "the paste in Writer failed"; exit 1; }
# The paragraph's automatic text style: its Asian font and language.
grep -o '<style:text-properties[^>]*>' "$work/pasted.fodt" | grep -E 'font-name-asian|language-asian' | sort -u
font=$(grep -c 'style:font-name-asian="IPAmj\(明朝\|Mincho\)"' "$work/pasted.fodt")
lang=$(grep -c 'style:language-asian="ja"' "$work/pasted.fodt")
text=$(grep -c "$expected" "$work/pasted.fodt")
echo "Asian font IPAmj Mincho: $font, Asian language ja: $lang, the exact characters: $text"
ok=0
[ "$font" -gt 0 ] && [ "$lang" -gt 0 ] && [ "$text" -gt 0 ] || ok=1
# A plain-text target gets the very bytes.
field="$work/field.out"
"$paste_target" field >"$field" 2>/dev/null &
pids+=($!)
wait_until 30 eval 'f=$(xdotool search --onlyvisible --name "^field$" | head -1); [ -n "$f" ]' && xdotool windowactivate --sync "$f" \
  && xdotool key ctrl+v
if wait_until 10 eval '[ "$(tail -n 1 "$field")" = "$expected" ]'; then
  echo "plain text: the same bytes"
else
  echo "plain text: '$(tail -n 1 "$field")'"
  ok=1
fi
exit $ok
