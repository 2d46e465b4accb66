#pragma once
// Look-ups in the address tables of the character database: the registry and
// standard codes of a glyph, the other texts that stand for one glyph, the
// components of characters, and everything known of one glyph.
#include "database.h"
#include "shrinkrow.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The once-only notice for a file made before the address tables, naming the
// features that need a rebuilt database, or for a file of a newer format
// than this program knows, naming what may not work; empty otherwise.
QString outdatedDatabaseNotice(const Database &db);

// The registry and standard codes a glyph carries, each stored in one form:
// 戸籍統一文字番号 "001340", 登記統一文字番号 "00001340", 住基ネット統一文字コード
// "J+5C30", 入管正字コード and 入管外字コード "0x5063", JIS X 0213 "1-78-21",
// JIS X 0212 "16-01", 大漢和辞典 "7594", "補611" or "11606'".
enum class CodeKind { Koseki, Toki, Juki, NyukanSeiji, NyukanGaiji, JisX0213, JisX0212, Daikanwa };

// MJ codes of every glyph carrying the code (in its stored form), in the
// record list's code-point order.
QStringList glyphsWithCode(Database &db, CodeKind kind, const QString &code);

// The MJ code of the glyph another text stands for: a compatibility
// ideograph, a standardized variation sequence (base + U+FE00…FE0F), or a
// duplicated IVS.
std::optional<QString> glyphOfAlias(Database &db, const QString &sequence);

// A part that a character must contain at least count times.
struct ComponentCount {
    QString part;
    int count = 1;
};
// The default glyph of every base character that holds all the parts (down
// to strokes, as often as counted, by any of its descriptions), by stroke
// count, then code point. A radical's full and side forms count as one part
// (水 氵 氺); so do a radical character and its ideograph (⺡ 氵).
QStringList defaultGlyphsContaining(Database &db, const std::vector<ComponentCount> &parts);
// A part that may be any of several forms (土 or 士), at least count times.
struct ComponentChoice {
    std::vector<char32_t> forms;
    int count = 1;
};
// The same for parts of which each may be any of its forms.
QStringList defaultGlyphsContainingAny(Database &db, const std::vector<ComponentChoice> &parts);
// Base characters with how often they hold a part, in code-point order.
using PartHolders = std::vector<std::pair<char32_t, int>>;
// The characters of holders that hold the part at least times times.
std::vector<char32_t> HoldingAtLeast(const PartHolders &holders, int times);
// The characters in every one of count sets, in code-point order; set(i)
// gives the i-th, sorted. No set is asked for once none is left.
std::vector<char32_t> CharactersInAll(size_t count, const std::function<std::vector<char32_t>(size_t)> &set);
// A component of the component tables that stands for no other (氵 counts
// as 水, so only 水 stands for both), with what a palette shows of it.
struct TableComponent {
    char32_t part = 0;
    int strokes = 0;               // of its default glyph, or the component's own count
    std::vector<char32_t> forms;   // the side forms and radical characters that count as it
    PartHolders holders;
};
// The components held by at least minHolders base characters (a character
// counts as holding itself) whose stroke count is known, in no set order.
// Empty on a file without the component tables by code point.
std::vector<TableComponent> componentsHeldAtLeast(Database &db, int minHolders);
// Whether a part is only a form of another (氵 of 水, 阝 of 阜 and 邑), not a
// character in the 常用 or 人名用 lists (戸 counts as 戶, yet names use it).
// False on a file without the component tables by code point.
bool isSideForm(Database &db, char32_t part);
// A base character whose English meaning holds a word, with what ranks it.
struct MeaningRow {
    QString mjcode;     // its default glyph
    QString definition; // Unihan's kDefinition
    int strokes = 0;
    QString x0213;      // its JIS X 0213 code, empty without one
    QString policy;     // the list it is in: 常用漢字, 人名用漢字 or empty
    char32_t ucs = 0;
};
// Every base character whose meaning holds the text anywhere, letter case
// aside; the caller keeps those that hold it as a word. Empty without the
// address tables.
std::vector<MeaningRow> baseCharactersMeaning(Database &db, const QString &text);
// The number of base characters (code points of mj); 0 without the address tables.
qint64 baseCharacterCount(Database &db);
// The parts of a base character as its descriptions name them, down to
// strokes, the most frequent first.
std::vector<ComponentCount> partsOfCharacter(Database &db, char32_t whole);

// Whether a reading statement (pattern "%・" + reading + "・%" over the
// readings, and with RadicalNames over the radical names too) can find a row
// at all. False only where the database knows the whole reading occurs
// nowhere, so the statement, a scan of every record, can be left out; true
// for a text with the wildcards % or _ or a "・" in it, and on a file without
// the address tables.
enum class ReadingScope { Readings, ReadingsAndRadicalNames };
bool readingMayMatch(Database &db, const QString &reading, ReadingScope scope);

struct RadicalEntry {
    int number = 0;    // 1 to 214
    QString character; // the radical's own form
    std::optional<int> innerStrokes;
    bool filedUnder = false; // the radical of the glyph's record (mj.busyuNo)
};
struct FormPartner {
    enum class Role { OldForm, NewForm } role; // what the partner is to this glyph
    QString character;
};

// Everything the information about one glyph shows. Values that are not
// known are absent (nullopt or an empty list), never empty texts.
struct GlyphInfo {
    QString mjCode;
    QString glyph;     // base character, and its selector when it has one
    QString codePoint; // "U+9089"
    std::optional<QString> selector; // "E0110"
    bool hentaigana = false;

    std::optional<QString> compatibilityIdeograph; // 対応する互換漢字
    std::optional<QString> standardizedVariant;    // 実装したSVS
    std::optional<QString> koseki, toki, juki, nyukanSeiji, nyukanGaiji, jisX0213, jisX0212, daikanwa;
    std::optional<int> nihongoKanjiJiten, shinDaijiten, daijigen, daikangorin;

    std::vector<RadicalEntry> radicals; // in MJ's order
    std::optional<int> totalStrokes;
    QStringList readings;
    std::optional<QString> kanjiPolicy; // 常用漢字 or 人名用漢字
    std::optional<QString> meaning;     // English, from Unihan
    std::optional<QString> description; // ideographic description sequence
    std::vector<ComponentCount> components; // every part, down to strokes
    std::vector<FormPartner> partners;      // old and new forms
    int familySize = 0;                     // glyphs sharing the base character
    std::optional<int> variantCount;        // variant characters of the base
    std::optional<QString> version, note;   // MJ文字図形バージョン, 備考
    std::vector<ShrinkRow> shrinkRows;      // the MJ shrink map's rows, in its order

    std::optional<QString> kanaSource; // 字母 of a hentaigana
    QStringList soundValues;           // of a hentaigana
};

// nullopt when no glyph or hentaigana has the MJ code. On a file without the
// address tables, the values the five character tables hold.
std::optional<GlyphInfo> glyphInfo(Database &db, const QString &mjCode);
