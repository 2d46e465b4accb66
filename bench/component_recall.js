// The steps of component_recall.sh: draw the inputs, ask the peer, score.
'use strict';
const fs = require('fs');
const lines = (f) => fs.readFileSync(f, 'utf8').split('\n').slice(0, -1);

// A fixed draw: the same 200 inputs on every run over the same database.
function mulberry32(seed) {
  return () => {
    seed |= 0; seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
const isPart = (c) => {
  const u = c.codePointAt(0);
  return (u >= 0x3400 && u <= 0x4dbf) || (u >= 0x4e00 && u <= 0x9fff) || (u >= 0x20000 && u <= 0x3ffff) ||
    (u >= 0x2e80 && u <= 0x2fdf) || (u >= 0x31c0 && u <= 0x31e5);
};
function directParts(ids, self) {
  const out = [];
  let unencoded = false;
  for (const c of ids) {
    if (c === '{' || c === '}') unencoded = c === '{';
    else if (!unencoded && isPart(c) && c !== self) out.push(c);
  }
  return out;
}

function draw(charsFile, formsFile) {
  const chars = lines(charsFile).map((l) => l.split('|'));
  const full = new Map();
  for (const [form, part] of lines(formsFile).map((l) => l.split('|')))
    if (!full.has(form) && form.codePointAt(0) >= 0x3400) full.set(form, part);
  const random = mulberry32(20);
  const out = [];
  const seen = new Set();
  while (out.length < 200) {
    const [ch, ids] = chars[Math.floor(random() * chars.length)];
    let parts = directParts(ids, ch);
    if (parts.length < 2) continue;
    if (out.length % 2 === 1) parts = parts.map((p) => full.get(p) || p);
    const text = parts.join('');
    if (seen.has(text)) continue;
    seen.add(text);
    out.push(text);
  }
  process.stdout.write(out.join('\n') + '\n');
}

async function peer(inputsFile) {
  const db = require('@mandel59/mojidata-api').createNodeDb();
  for (const text of lines(inputsFile)) {
    // One pattern a distinct part, as often as typed (木*2): every part
    // anywhere in the character, not the parts side by side.
    const counts = new Map();
    for (const c of text) counts.set(c, (counts.get(c) || 0) + 1);
    const found = await db.idsfind([...counts].map(([c, n]) => (n > 1 ? `${c}*${n}` : c)));
    process.stdout.write(found.filter((c) => [...c].length === 1).join('') + '\n');
  }
}

function score(charsFile, inputsFile, oursFile, peerFile, oldFile) {
  const universe = new Set(lines(charsFile).map((l) => l.split('|')[0]));
  const inputs = lines(inputsFile), ours = lines(oursFile), theirs = lines(peerFile), old = lines(oldFile);
  let both = 0, oursN = 0, peerN = 0, lost = 0, recallSum = 0, precisionSum = 0, recallN = 0, precisionN = 0;
  const losses = [], differences = [];
  inputs.forEach((text, i) => {
    const a = new Set([...ours[i]]);
    const b = new Set([...theirs[i]].filter((c) => universe.has(c)));
    const common = [...a].filter((c) => b.has(c)).length;
    both += common; oursN += a.size; peerN += b.size;
    if (b.size) { recallSum += common / b.size; recallN++; }
    if (a.size) { precisionSum += common / a.size; precisionN++; }
    if (old.length) {
      const gone = [...old[i]].filter((c) => !a.has(c));
      if (gone.length) { lost++; losses.push(`${text}: no longer finds ${gone.slice(0, 10).join('')}`); }
    }
    const missed = [...b].filter((c) => !a.has(c)), extra = [...a].filter((c) => !b.has(c));
    // What the input costs the two means, to list the costliest first.
    const cost = (b.size ? missed.length / b.size : 0) + (a.size ? extra.length / a.size : 0);
    if (missed.length || extra.length)
      differences.push({cost, line: `${text}: missed ${missed.slice(0, 10).join('')} (${missed.length}), extra ${extra.slice(0, 10).join('')} (${extra.length})`});
  });
  differences.sort((x, y) => y.cost - x.cost);
  const f = (x) => x.toFixed(3);
  console.log(`inputs ${inputs.length}; found by us ${oursN}, by the peer ${peerN}, by both ${both}`);
  console.log(`recall ${f(both / peerN)} (mean per input ${f(recallSum / recallN)})`);
  console.log(`precision ${f(both / oursN)} (mean per input ${f(precisionSum / precisionN)})`);
  if (old.length) console.log(`inputs whose earlier finds are not all found now: ${lost}`);
  for (const w of losses) console.log('  ' + w);
  console.log('differences, costliest first:');
  for (const d of differences) console.log(`  ${d.cost.toFixed(3)} ${d.line}`);
}

// Look-alike cases: characters whose description holds a part that has a
// look-alike, typed with the look-alike instead (吉 ⿱士口 as 土口). alikesFile:
// a line per character of charsFile's descriptions, that character and its
// look-alikes. Writes "character|input" lines, a fixed draw of 100.
function lookalike(charsFile, partsFile, alikesFile) {
  const chars = lines(charsFile).map((l) => l.split('|'));
  const parts = lines(partsFile), alikes = lines(alikesFile);
  const others = new Map();
  parts.forEach((p, i) => { const a = [...alikes[i]]; if (a.length > 1) others.set(p, a.slice(1)); });
  const random = mulberry32(30);
  const out = [];
  const seen = new Set();
  for (let tries = 0; out.length < 100 && tries < 100000; tries++) {
    const [ch, ids] = chars[Math.floor(random() * chars.length)];
    const direct = directParts(ids, ch);
    const at = direct.findIndex((p) => others.has(p));
    if (direct.length < 2 || at < 0 || seen.has(ch)) continue;
    seen.add(ch);
    const swapped = [...direct];
    const choices = others.get(direct[at]);
    swapped[at] = choices[Math.floor(random() * choices.length)];
    out.push(`${ch}|${swapped.join('')}`);
  }
  process.stdout.write(out.join('\n') + '\n');
}

function lookscore(casesFile, strictFile, looseFile) {
  const cases = lines(casesFile).map((l) => l.split('|'));
  const strict = lines(strictFile), loose = lines(looseFile);
  let s = 0, l = 0, sSize = 0, lSize = 0;
  cases.forEach(([ch], i) => {
    if ([...strict[i]].includes(ch)) s++;
    if ([...loose[i]].includes(ch)) l++;
    sSize += [...strict[i]].length; lSize += [...loose[i]].length;
  });
  const n = cases.length;
  console.log(`look-alike cases ${n}: the character found by the strict search ${s}, by the loose one ${l}` +
              ` (loose recall ${(l / n).toFixed(3)}); mean list ${(sSize / n).toFixed(1)} strict, ${(lSize / n).toFixed(1)} loose`);
}

const [step, ...args] = process.argv.slice(2);
if (step === 'draw') draw(...args);
else if (step === 'peer') peer(...args).catch((e) => { console.error(e); process.exit(1); });
else if (step === 'score') score(...args);
else if (step === 'lookalike') lookalike(...args);
else if (step === 'lookscore') lookscore(...args);
else { console.error('steps: draw, peer, score, lookalike, lookscore'); process.exit(2); }
