#include "search.h"

#include "addresssearch.h"
#include "codepoint.h"
#include "ideographs.h"
#include "defaultglyph.h"
#include "entries.h"
#include "lookalikes.h"
#include "meanings.h"

#include <QLoggingCategory>
#include <QHash>
#include <QSet>
#include <algorithm>

#include <map>

Q_LOGGING_CATEGORY(lcSearch, "glyvant.search", QtInfoMsg)

namespace {
using Kind = SearchOutcome::Kind;
using Column = RecordList::Column;

SearchOutcome radicals(const std::vector<RadicalForm> &forms, CharacterData &data)
{
    SearchOutcome o;
    o.kind = Kind::Radicals;
    o.entries.reserve(forms.size());
    // Forms of one radical are usually listed together: ask once per radical.
    std::map<qint64, std::vector<RadicalForm>> formsOf;
    for (const RadicalForm &f : forms) {
        auto it = formsOf.find(f.radical);
        if (it == formsOf.end())
            it = formsOf.emplace(f.radical, data.formsOfRadical(f.radical)).first;
        o.entries.push_back(RadicalEntry(f, it->second));
    }
    return o;
}

// The records found, when the record list holds the first of them.
std::optional<SearchOutcome> resultList(const std::vector<GlyphRecord> &found, CharacterData &data,
                                        const RecordList &records)
{
    if (found.empty() || records.find(Column::MJcode, found.front().mjcode) < 0)
        return std::nullopt;
    SearchOutcome o;
    o.kind = Kind::ResultList;
    o.entries.reserve(found.size());
    for (const GlyphRecord &r : found)
        o.entries.push_back(ResultEntry(r, data));
    o.locate = RecordLocation{Column::MJcode, found.front().mjcode};
    o.selected = IndexOfMJCode(o.entries, found.front().mjcode);
    return o;
}

// The family at the first record with that code, when there is one.
std::optional<SearchOutcome> familyAt(Column column, const QString &text, CharacterData &data,
                                      const RecordList &records)
{
    const int row = records.find(column, text);
    if (row < 0)
        return std::nullopt;
    SearchOutcome o = FamilyOf(records.row(row), data);
    o.locate = RecordLocation{column, text};
    return o;
}

// found: hentaigana the search text already matched, if any.
SearchOutcome hentaiganaList(const QString &text, std::vector<HentaiganaRecord> found, CharacterData &data,
                             const RecordList &records)
{
    const bool all = text == QStringLiteral("0");
    if (all)
        found = data.allHentaigana();
    if (found.empty())
        found = data.hentaiganaMatching(text);
    if (found.empty())
        found = data.hentaiganaOfParent(text.size() == 1 ? QStringLiteral("U+") + HexCode(text.at(0).unicode())
                                                         : QStringLiteral("U+") + text);
    if (found.empty() && CanBeReading(text))
        found = data.hentaiganaWithReading(text);
    if (found.empty())
        return EmptyOutcome(records);
    data.addKanaSources(found);
    SearchOutcome o;
    o.kind = Kind::Hentaigana;
    o.columns = all ? kGlyphColumns : kPairColumns;
    for (const HentaiganaRecord &h : found) {
        o.entries.push_back(HentaiganaEntry(h));
        if (!all)
            o.entries.push_back(ParentEntry(h));
    }
    return o;
}


// A reading typed in the other kana script (へん for ヘン) is tried once more
// when the first finds nothing; the swap is asked only where the database may
// hold the swapped reading: without the reading index each try scans every
// record. used: the reading that found them.
template <typename Lookup>
std::vector<GlyphRecord> inEitherScript(const QString &reading, ReadingScope scope, CharacterData &data, Lookup lookup,
                                        QString *used)
{
    if (!CanBeReading(reading))
        return {};
    *used = reading;
    std::vector<GlyphRecord> found = lookup(reading);
    if (!found.empty())
        return found;
    const QString swapped = swapKanaScript(reading);
    if (swapped != reading && readingMayMatch(data.database(), swapped, scope)) {
        found = lookup(swapped);
        *used = swapped;
    }
    return found;
}

// How many the reading finds in the other kana script, where the typed one
// found some: the input methods give hiragana, most on-readings are katakana.
template <typename Lookup>
int foundInOtherScript(const QString &reading, ReadingScope scope, CharacterData &data, Lookup lookup)
{
    const QString swapped = swapKanaScript(reading);
    try {
        if (swapped == reading || !readingMayMatch(data.database(), swapped, scope))
            return 0;
        return int(lookup(swapped).size());
    } catch (const DbError &) { // an offer only adds to what was found
        return 0;
    }
}

std::vector<RadicalForm> radicalFormsNamedInEitherScript(const QString &start, CharacterData &data, QString *used)
{
    if (!CanBeReading(start)) // no radical name: an empty list
        return {};
    *used = start;
    std::vector<RadicalForm> forms = data.radicalFormsNamed(start);
    if (forms.empty())
        if (const QString swapped = swapKanaScript(start); swapped != start) {
            forms = data.radicalFormsNamed(swapped);
            *used = swapped;
        }
    return forms;
}

QString readingMatched(const QString &reading) { return QStringLiteral("読み ") + reading; }

std::optional<FollowUp> otherScriptOffer(const QString &text, const QString &reading, int count,
                                         Qt::KeyboardModifiers held)
{
    if (count <= 0)
        return std::nullopt;
    return FollowUp{swapKanaScript(text), held, QStringLiteral("%1 %2 字").arg(swapKanaScript(reading)).arg(count)};
}

// Where every interpretation above found nothing: another address of a
// glyph (compatibility form, registry or standard code, components).
std::optional<SearchOutcome> otherAddress(const QString &text, CharacterData &data, const RecordList &records)
{
    const auto hit = findByOtherAddress(text, data.database());
    if (!hit || hit->mjCodes.isEmpty())
        return std::nullopt;
    auto o = hit->kind == AddressHit::Kind::FamilyAt ? familyAt(Column::MJcode, hit->mjCodes.front(), data, records)
                                                      : resultList(data.recordsWithCodes(hit->mjCodes), data, records);
    if (o)
        o->matched = hit->matched;
    return o;
}

// A name or any other text of two or more characters that nothing found:
// the family of each of its characters in the text's order, each from its
// default glyph (渡邉: 渡's family, then 邉's).
std::optional<SearchOutcome> familiesOfEach(const QString &text, CharacterData &data, const RecordList &records)
{
    // Names are short; a pasted page is no name, and a family a character
    // would take it seconds to list.
    constexpr qsizetype kLongestName = 16;
    const QList<uint> cps = text.toUcs4();
    if (cps.size() < 2 || cps.size() > kLongestName)
        return std::nullopt;
    SearchOutcome o;
    o.kind = Kind::Family;
    QStringList named;
    QSet<char32_t> shown;
    auto selectorOrMark = [](char32_t c) { return IsSelector(c) || c == 0x3005; }; // 々
    // Names only: a text with kana, Latin letters or digits is no name.
    if (!std::all_of(cps.begin(), cps.end(), [&](char32_t c) { return IsIdeograph(c) || selectorOrMark(c); }))
        return std::nullopt;
    for (const uint cp : cps) {
        if (selectorOrMark(cp) || shown.contains(cp))
            continue;
        const int row = records.find(Column::Ucs, QStringLiteral("U+") + HexCode(cp));
        if (row < 0)
            continue;
        shown.insert(cp);
        SearchOutcome family = FamilyOf(records.row(row), data);
        const char32_t c = cp;
        std::optional<QString> base;
        try {
            base = defaultGlyphOf(data.database(), QString::fromUcs4(&c, 1));
        } catch (const DbError &) { // then the family in its own order
        }
        const int at = base ? IndexOfMJCode(family.entries, *base) : -1;
        if (at > 0)
            std::rotate(family.entries.begin(), family.entries.begin() + at, family.entries.begin() + at + 1);
        if (o.entries.empty())
            o.locate = RecordLocation{Column::MJcode, records.row(row).mjcode};
        o.entries.insert(o.entries.end(), family.entries.begin(), family.entries.end());
        named << QString::fromUcs4(&c, 1);
    }
    if (named.size() < 2)
        return std::nullopt;
    o.matched = QStringLiteral("文字ごと ") + named.join(QStringLiteral("・"));
    if (o.locate)
        o.selected = std::max(0, IndexOfMJCode(o.entries, o.locate->text));
    return o;
}

// A strict component search that finds no more than this many offers the
// loose one: a screen of the grid, five columns by four rows.
constexpr int kFewComponents = 20;

QString countLabel(const QString &matched, int count) { return QStringLiteral("%1 %2 字").arg(matched).arg(count); }

// A text of ideographs or components, with each reading it has: a name (each
// character's family), the components held together, and the same with
// look-alike parts folded. Each is computed once, when asked for.
class IdeographText {
public:
    IdeographText(const QString &text, std::vector<ComponentCount> parts, CharacterData &data,
                  const RecordList &records)
        : text(text), parts(std::move(parts)), data(data), records(records)
    {
    }
    const std::optional<SearchOutcome> &name()
    {
        if (!nameDone) {
            nameOutcome = familiesOfEach(text, data, records);
            nameDone = true;
        }
        return nameOutcome;
    }
    const std::optional<SearchOutcome> &strict()
    {
        if (!strictDone) {
            strictOutcome = resultList(data.recordsWithCodes(defaultGlyphsContaining(data.database(), parts)), data,
                                       records);
            if (strictOutcome)
                strictOutcome->matched = componentsMatched(parts);
            strictDone = true;
        }
        return strictOutcome;
    }
    const std::optional<SearchOutcome> &loose()
    {
        if (!looseDone) {
            if (const auto choices = LooseParts(parts); !choices.empty()) {
                looseOutcome = resultList(
                    data.recordsWithCodes(defaultGlyphsContainingAny(data.database(), choices)), data, records);
                if (looseOutcome)
                    looseOutcome->matched = looseMatched(choices);
            }
            looseDone = true;
        }
        return looseOutcome;
    }
    // A name is typed in whole characters; a side form (氵, 阝) says the
    // text is components.
    bool namedFirst()
    {
        if (!name())
            return false;
        for (const ComponentCount &p : parts)
            if (isSideForm(data.database(), p.part.toUcs4().value(0)))
                return false;
        return true;
    }
    std::optional<SearchOutcome> as(TextReading reading)
    {
        std::optional<SearchOutcome> o;
        switch (reading) {
        case TextReading::Characters: o = name(); break;
        case TextReading::Components: o = strict(); break;
        case TextReading::LookAlikes: o = loose(); break;
        case TextReading::Chosen:
            // The other reading where the first finds nothing.
            if (namedFirst() || (!strict() && name()))
                return as(TextReading::Characters);
            return as(TextReading::Components);
        }
        if (!o) {
            // Nothing strict: say so, and offer what the loose search finds.
            if (reading != TextReading::Components || !loose())
                return std::nullopt;
            o = EmptyOutcome(records);
            o->matched = countLabel(componentsMatched(parts), 0);
        }
        o->offer = offerBeside(reading);
        return o;
    }

private:
    std::optional<FollowUp> offer(TextReading reading, const std::optional<SearchOutcome> &o)
    {
        if (!o)
            return std::nullopt;
        return FollowUp{text, {}, countLabel(o->matched, o->count()), reading};
    }
    // Beside a name the components, or the loose search where they find
    // nothing; beside the components the name, or the loose search where
    // they find nothing, or few and the text is no name; beside the loose
    // search the strict one or the name.
    std::optional<FollowUp> offerBeside(TextReading shown)
    {
        switch (shown) {
        case TextReading::Characters:
            if (strict())
                return offer(TextReading::Components, strict());
            return offer(TextReading::LookAlikes, loose());
        case TextReading::Components: {
            const bool looseAdds = loose() && loose()->count() > (strict() ? strict()->count() : 0);
            if ((!strict() || !name()) && looseAdds && (!strict() || strict()->count() <= kFewComponents))
                return offer(TextReading::LookAlikes, loose());
            return offer(TextReading::Characters, name());
        }
        case TextReading::LookAlikes:
            if (strict())
                return offer(TextReading::Components, strict());
            return offer(TextReading::Characters, name());
        case TextReading::Chosen: break;
        }
        return std::nullopt;
    }

    QString text;
    std::vector<ComponentCount> parts;
    CharacterData &data;
    const RecordList &records;
    bool nameDone = false, strictDone = false, looseDone = false;
    std::optional<SearchOutcome> nameOutcome, strictOutcome, looseOutcome;
};

std::optional<SearchOutcome> componentsOrName(const QString &text, TextReading reading, CharacterData &data,
                                              const RecordList &records)
{
    auto parts = parseComponents(text);
    if (!parts)
        return std::nullopt;
    if (!data.database().hasAddressTables())
        return familiesOfEach(text, data, records);
    IdeographText read(text, std::move(*parts), data, records);
    return read.as(reading);
}

// Latin words: the characters whose English meaning holds them, best first.
std::optional<SearchOutcome> byMeaning(const QStringList &words, CharacterData &data, const RecordList &records)
{
    if (words.isEmpty())
        return std::nullopt;
    // The longest word narrows the scan most.
    const QString longest = *std::max_element(words.begin(), words.end(),
                                              [](const QString &a, const QString &b) { return a.size() < b.size(); });
    QStringList codes;
    for (const MeaningRow &r : RankedByMeaning(baseCharactersMeaning(data.database(), longest), words))
        codes << r.mjcode;
    if (codes.isEmpty())
        return std::nullopt;
    // Kept in the ranked order, not the record list's.
    std::vector<GlyphRecord> found = data.recordsWithCodes(codes);
    QHash<QString, qsizetype> at;
    for (qsizetype i = 0; i < codes.size(); ++i)
        at.insert(codes[i], i);
    std::stable_sort(found.begin(), found.end(), [&](const GlyphRecord &a, const GlyphRecord &b) {
        return at.value(a.mjcode) < at.value(b.mjcode);
    });
    auto o = resultList(found, data, records);
    if (o)
        o->matched = QStringLiteral("意味 ") + words.join(u' ');
    return o;
}
}

namespace {
// A code found as a code point, an MJ code or a stroke count that is also a
// registry or dictionary code (4888 is U+4888 and 大漢和 4888): that reading,
// offered with the glyphs it finds.
std::optional<FollowUp> otherReadingOfTheCode(const QString &text, CharacterData &data)
{
    if (!data.database().hasAddressTables())
        return std::nullopt;
    // An offer only adds to what was found: a file that lacks what it needs
    // offers nothing.
    try {
        for (const CodeQuery &q : parseCodeQueries(text)) {
            const int n = int(glyphsWithCode(data.database(), q.kind, q.code).size());
            if (n > 0) {
                const QString named = codeKindName(q.kind) + QLatin1Char(' ') + q.code;
                return FollowUp{named, {}, QStringLiteral("%1 %2 字").arg(named).arg(n)};
            }
        }
    } catch (const DbError &) {
    }
    return std::nullopt;
}
}

SearchOutcome EmptyOutcome(const RecordList &records)
{
    SearchOutcome o;
    if (records.current() >= 0)
        o.locate = RecordLocation{Column::MJcode, records.value(Column::MJcode)};
    return o;
}

SearchOutcome FamilyOf(const RecordList::Row &record, CharacterData &data)
{
    const OldNewPair pair = data.oldNewPairOf(RemoveFirst(record.ucs, QStringLiteral("U+")));
    SearchOutcome o;
    o.kind = Kind::Family;
    for (const GlyphRecord &r : data.familyRecords(record.ucs, PartnerCode(record.ucs, pair.olducs, pair.newucs)))
        o.entries.push_back(FamilyEntry(r, pair));
    o.selected = IndexOfMJCode(o.entries, record.mjcode);
    return o;
}

SearchOutcome ComponentList(const std::vector<ComponentCount> &parts, CharacterData &data, const RecordList &records)
{
    if (parts.empty())
        return EmptyOutcome(records);
    QString text;
    for (const ComponentCount &p : parts)
        text += p.part.repeated(p.count);
    IdeographText read(text, parts, data, records);
    auto o = read.as(TextReading::Components);
    return o ? *o : EmptyOutcome(records);
}

SearchOutcome HentaiganaList(const QString &text, CharacterData &data, const RecordList &records)
{
    return hentaiganaList(text, {}, data, records);
}

namespace {
SearchOutcome interpret(const SearchKey &key, Qt::KeyboardModifiers held, CharacterData &data, const RecordList &records)
{
    const QString &text = key.text;
    // "U+" or "MJ" alone means nothing.
    if (text.isEmpty())
        return EmptyOutcome(records);
    // A hentaigana, by its glyph, code or MJ code, whatever the keys.
    if (auto found = data.hentaiganaMatching(text); !found.empty())
        return hentaiganaList(text, std::move(found), data, records);

    const bool shift = held.testFlag(Qt::ShiftModifier), ctrl = held.testFlag(Qt::ControlModifier);
    const bool shiftOnly = shift && !ctrl, ctrlOnly = ctrl && !shift, none = !shift && !ctrl;

    // The radical of the first character: its forms (Shift) or its records (Ctrl).
    if (!key.startsWithDigitOrKana) {
        const qint64 radical = data.radicalOfCharacter(HexCode(key.firstCode));
        if (radical == 0 && (shift || ctrl))
            return EmptyOutcome(records);
        if (radical > 0 && shiftOnly && key.number < 0) {
            // 邑 (163) and 阜 (170) share the form 阝: list both.
            return radicals(radical == 163 ? data.radicalFormsOfBoth(radical, 170) : data.radicalFormsByStrokes(radical),
                            data);
        }
        if (radical > 0 && ctrlOnly) {
            // 木 lists the radical's records, 木4 those of four strokes; 木0 or 木12画 neither.
            std::vector<GlyphRecord> found;
            if (key.digitPos > 1 && key.number > 0)
                found = data.recordsOfRadical(radical, key.number);
            else if (key.digitPos == -1)
                found = data.recordsOfRadical(radical);
            if (auto o = resultList(found, data, records))
                return *o;
        }
    }
    // Without keys: a glyph, a code point, the code as text, an MJ code.
    if (none) {
        if (const auto found = data.recordsWithGlyph(text); !found.empty())
            if (auto o = familyAt(Column::MJcode, found.front().mjcode, data, records))
                return *o;
        if (key.digitPos == -1)
            if (auto o = familyAt(Column::Ucs, QStringLiteral("U+") + HexCode(SingleCodePoint(key)), data, records))
                return *o;
        if (auto o = familyAt(Column::Ucs, QStringLiteral("U+") + text, data, records)) {
            o->matched = QStringLiteral("U+") + text;
            return *o;
        }
        if (auto o = familyAt(Column::MJcode, QStringLiteral("MJ") + text, data, records)) {
            o->matched = QStringLiteral("MJ") + text;
            return *o;
        }
    }
    // A number: radicals of that stroke count (Shift, 0 for all), or records.
    if (key.digitPos == 1 && key.isWholeNumber) {
        if (shiftOnly)
            return radicals(key.number == 0 ? data.allRadicalForms() : data.radicalFormsWithStrokes(key.number), data);
        if (key.number >= 1 && key.number <= 64)
            if (auto o = resultList(data.recordsWithStrokes(key.number), data, records)) {
                o->matched = QStringLiteral("画数 %1").arg(key.number);
                return *o;
            }
    }
    // A reading: radical names (Shift), readings and radical names with an
    // optional stroke count (Ctrl), or readings.
    const Qt::KeyboardModifiers keys = held & (Qt::ShiftModifier | Qt::ControlModifier);
    QString used;
    if (shiftOnly) {
        SearchOutcome o = radicals(radicalFormsNamedInEitherScript(text, data, &used), data);
        if (!o.entries.empty()) {
            o.matched = QStringLiteral("部首名 ") + used;
            if (used == text)
                if (const QString swapped = swapKanaScript(text); swapped != text)
                    try {
                        o.offer = otherScriptOffer(text, text, int(data.radicalFormsNamed(swapped).size()), keys);
                    } catch (const DbError &) { // an offer only adds to what was found
                    }
        }
        return o;
    }
    std::vector<GlyphRecord> found;
    QString reading = text;
    int other = 0;
    if (ctrlOnly) {
        reading = key.digitPos > 1 ? text.left(key.digitPos - 1) : text;
        const auto scope = ReadingScope::ReadingsAndRadicalNames;
        auto lookup = [&](const QString &r) {
            return reading == text ? data.recordsWithReadingOrRadicalName(r)
                                   : data.recordsWithReadingOrRadicalName(r, key.number);
        };
        found = inEitherScript(reading, scope, data, lookup, &used);
        if (!found.empty() && used == reading)
            other = foundInOtherScript(reading, scope, data, lookup);
    } else {
        auto lookup = [&](const QString &r) { return data.recordsWithReading(r); };
        found = inEitherScript(text, ReadingScope::Readings, data, lookup, &used);
        if (!found.empty() && used == text)
            other = foundInOtherScript(text, ReadingScope::Readings, data, lookup);
    }
    if (auto o = resultList(found, data, records)) {
        o->matched = readingMatched(used);
        o->offer = otherScriptOffer(text, reading, other, keys);
        return *o;
    }
    return EmptyOutcome(records);
}
}

namespace {
const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Family: return "family";
    case Kind::ResultList: return "result list";
    case Kind::Radicals: return "radicals";
    case Kind::Hentaigana: return "hentaigana";
    case Kind::Empty: break;
    }
    return "nothing";
}

SearchOutcome searchEveryAddress(const SearchKey &key, Qt::KeyboardModifiers held, CharacterData &data,
                                 const RecordList &records, TextReading reading)
{
    if (reading != TextReading::Chosen) {
        auto o = componentsOrName(key.text, reading, data, records);
        return o ? *o : EmptyOutcome(records);
    }
    SearchOutcome o = interpret(key, held, data, records);
    if (o.kind != Kind::Empty && !o.offer && !held)
        o.offer = otherReadingOfTheCode(key.text, data);
    if (o.kind != Kind::Empty || key.text.isEmpty())
        return o;
    // With Shift or Ctrl, a first character without a radical means nothing,
    // whatever else the text could be.
    if (held & (Qt::ShiftModifier | Qt::ControlModifier))
        if (!key.startsWithDigitOrKana && data.radicalOfCharacter(HexCode(key.firstCode)) == 0)
            return o;
    if (auto read = componentsOrName(key.text, TextReading::Chosen, data, records))
        return *read;
    if (auto other = otherAddress(key.text, data, records))
        return *other;
    if (auto names = familiesOfEach(key.text, data, records))
        return *names;
    const QStringList words = !key.words.isEmpty() ? key.words : LatinWords(key.text).value_or(QStringList{});
    if (auto meant = byMeaning(words, data, records))
        return *meant;
    return o;
}
}

SearchOutcome Search(const SearchKey &key, Qt::KeyboardModifiers held, CharacterData &data, const RecordList &records,
                     TextReading reading)
{
    SearchOutcome o = searchEveryAddress(key, held, data, records, reading);
    qCDebug(lcSearch).noquote() << key.text << "held" << int(held) << "->" << kindName(o.kind) << o.entries.size()
                                << "glyphs" << (o.matched.isEmpty() ? QString() : QStringLiteral("as ") + o.matched);
    return o;
}
