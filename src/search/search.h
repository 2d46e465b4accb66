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

// Which reading a text of ideographs is searched as where it reads as both
// components and a name.
enum class TextReading {
    Chosen,     // the one the text itself suggests (see Search)
    Characters, // the family of each character in turn (a name)
    Components, // the characters that hold all of them
    LookAlikes, // the same, look-alike parts (士 土) folded
};

// Another search the window offers beside an outcome, by one key or a click:
// the reading in the other kana script, another reading of a number, or the
// other reading of a text of ideographs.
struct FollowUp {
    QString text;               // the search text to run
    Qt::KeyboardModifiers held; // the keys it runs with
    QString label;              // what the offer says, e.g. "ホウ 1045 字"
    TextReading reading = TextReading::Chosen;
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
// A text of 2 to 16 ideographs that nothing else finds reads as a name
// (each character's family) and as components; the one not shown is offered
// with its count. The name comes first where every character has a family
// of its own and none is a side form (氵, 扌): a name is typed with whole
// characters, components often with side forms. reading picks one of them.
// The strict component search offers the loose one (look-alike parts folded)
// where it finds nothing or few. Latin words that nothing else takes search
// the English meanings. Throws DbError.
SearchOutcome Search(const SearchKey &key, Qt::KeyboardModifiers held, CharacterData &data, const RecordList &records,
                     TextReading reading = TextReading::Chosen);

// The component search for parts picked in the palette rather than typed:
// the list and the line a typed search of them shows, one part included,
// with the same offers; Empty when no character holds them all.
SearchOutcome ComponentList(const std::vector<ComponentCount> &parts, CharacterData &data, const RecordList &records);

// The hentaigana list for a text (a kana, a code, a reading, "0" for all).
SearchOutcome HentaiganaList(const QString &text, CharacterData &data, const RecordList &records);

// The family of a record: its code point's glyphs with those of its old or
// new partner, the record's own glyph current.
SearchOutcome FamilyOf(const RecordList::Row &record, CharacterData &data);

// Nothing found: the record list is located at its current record again.
SearchOutcome EmptyOutcome(const RecordList &records);
