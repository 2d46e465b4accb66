#include "search.h"

#include "addresssearch.h"
#include "entries.h"

#include <map>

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
    o.selected = IndexOfCode(o.entries, found.front().mjcode);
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
// hold the swapped reading: without the reading index each try scans every record.
template <typename Lookup>
std::vector<GlyphRecord> inEitherScript(const QString &reading, ReadingScope scope, CharacterData &data, Lookup lookup)
{
    if (!CanBeReading(reading))
        return {};
    std::vector<GlyphRecord> found = lookup(reading);
    if (!found.empty())
        return found;
    const QString swapped = swapKanaScript(reading);
    if (swapped != reading && readingMayMatch(data.database(), swapped, scope))
        found = lookup(swapped);
    return found;
}

std::vector<RadicalForm> radicalFormsNamedInEitherScript(const QString &start, CharacterData &data)
{
    if (!CanBeReading(start)) // no radical name: an empty list
        return {};
    std::vector<RadicalForm> forms = data.radicalFormsNamed(start);
    if (forms.empty())
        if (const QString swapped = swapKanaScript(start); swapped != start)
            forms = data.radicalFormsNamed(swapped);
    return forms;
}

// Where every interpretation above found nothing: another address of a
// glyph (compatibility form, registry or standard code, components).
std::optional<SearchOutcome> otherAddress(const QString &text, CharacterData &data, const RecordList &records)
{
    const auto hit = findByOtherAddress(text, data.database());
    if (!hit || hit->mjCodes.isEmpty())
        return std::nullopt;
    if (hit->kind == AddressHit::Kind::FamilyAt)
        return familyAt(Column::MJcode, hit->mjCodes.front(), data, records);
    return resultList(data.recordsWithCodes(hit->mjCodes), data, records);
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
    o.selected = IndexOfCode(o.entries, record.mjcode);
    return o;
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
        if (auto o = familyAt(Column::Ucs, QStringLiteral("U+") + text, data, records))
            return *o;
        if (auto o = familyAt(Column::MJcode, QStringLiteral("MJ") + text, data, records))
            return *o;
    }
    // A number: radicals of that stroke count (Shift, 0 for all), or records.
    if (key.digitPos == 1 && key.isWholeNumber) {
        if (shiftOnly)
            return radicals(key.number == 0 ? data.allRadicalForms() : data.radicalFormsWithStrokes(key.number), data);
        if (key.number >= 1 && key.number <= 64)
            if (auto o = resultList(data.recordsWithStrokes(key.number), data, records))
                return *o;
    }
    // A reading: radical names (Shift), readings and radical names with an
    // optional stroke count (Ctrl), or readings.
    if (shiftOnly)
        return radicals(radicalFormsNamedInEitherScript(text, data), data);
    std::vector<GlyphRecord> found;
    if (ctrlOnly) {
        const QString reading = key.digitPos > 1 ? text.left(key.digitPos - 1) : text;
        const auto scope = ReadingScope::ReadingsAndRadicalNames;
        found = reading == text
                    ? inEitherScript(reading, scope, data,
                                     [&](const QString &r) { return data.recordsWithReadingOrRadicalName(r); })
                    : inEitherScript(reading, scope, data, [&](const QString &r) {
                          return data.recordsWithReadingOrRadicalName(r, key.number);
                      });
    } else {
        found = inEitherScript(text, ReadingScope::Readings, data,
                               [&](const QString &r) { return data.recordsWithReading(r); });
    }
    if (auto o = resultList(found, data, records))
        return *o;
    return EmptyOutcome(records);
}
}

SearchOutcome Search(const SearchKey &key, Qt::KeyboardModifiers held, CharacterData &data, const RecordList &records)
{
    SearchOutcome o = interpret(key, held, data, records);
    if (o.kind == Kind::Empty && !key.text.isEmpty())
        if (auto other = otherAddress(key.text, data, records))
            return *other;
    return o;
}
