#pragma once
// The search: from a prepared key and the modifier keys held to what the
// window shows. No widget in sight.
#include "addressdata.h"
#include "characterdata.h"
#include "glyphentry.h"
#include "recordlist.h"
#include "searchkey.h"

#include <Qt>
#include <optional>

// Columns of the glyph grid; hentaigana beside their parent kana take two.
constexpr int kGlyphColumns = 5;
constexpr int kPairColumns = 2;

// A record the record list moves to.
struct RecordLocation {
    RecordList::Column column = RecordList::Column::MJcode;
    QString text;
    bool operator==(const RecordLocation &) const = default;
};

// Another search the window offers beside an outcome, by one key or a click:
// the reading in the other kana script, or another reading of a number.
struct FollowUp {
    QString text;               // the search text to run
    Qt::KeyboardModifiers held; // the keys it runs with
    QString label;              // what the offer says, e.g. "ホウ 1045 字"
    bool operator==(const FollowUp &) const = default;
};

struct SearchOutcome {
    enum class Kind {
        Family,     // every glyph of the located record's code point and of its old/new partner
        ResultList, // the records found, the record list at the first
        Radicals,   // radical forms; the record list stays
        Hentaigana, // hentaigana, each beside its parent kana unless all are listed
        Empty,      // nothing found: an empty grid, the record list stays where it is
    };
    Kind kind = Kind::Empty;
    GlyphList entries;
    int columns = kGlyphColumns;
    int selected = 0;                     // the entry made current
    std::optional<RecordLocation> locate; // where the record list moves first
    // What the text was found as, where the search tried more than one
    // thing: "読み ホウ", "部品 木 + 寸", "戸籍統一文字番号 445000"; empty otherwise.
    QString matched;
    std::optional<FollowUp> offer;
    // What the title counts: a hentaigana and its parent kana count once.
    int count() const { return int(entries.size()) / (columns == kPairColumns ? 2 : 1); }
};

// What a search for the key finds with these modifiers held (Shift, Ctrl).
// records: the record list as it is, for the rows a locate would find.
// Throws DbError.
SearchOutcome Search(const SearchKey &key, Qt::KeyboardModifiers held, CharacterData &data, const RecordList &records);

// The component search for parts picked in the palette rather than typed:
// the list and the line a typed search of them shows, one part included;
// Empty when no character holds them all.
SearchOutcome ComponentList(const std::vector<ComponentCount> &parts, CharacterData &data, const RecordList &records);

// The hentaigana list for a text (a kana, a code, a reading, "0" for all).
SearchOutcome HentaiganaList(const QString &text, CharacterData &data, const RecordList &records);

// The family of a record: its code point's glyphs with those of its old or
// new partner, the record's own glyph current.
SearchOutcome FamilyOf(const RecordList::Row &record, CharacterData &data);

// Nothing found: the record list is located at its current record again.
SearchOutcome EmptyOutcome(const RecordList &records);
