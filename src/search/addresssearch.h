#pragma once
// The addresses a glyph has beyond its character, code point and MJ code:
// what a search tries only after every other interpretation found nothing.
// No widgets here.
#include "addressdata.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Hiragana become katakana and katakana hiragana (へん → ヘン, マナブ → まなぶ);
// small kana stay small, the iteration marks swap too. A long-vowel mark
// stays after a kana that becomes katakana (めーとる → メートル) and becomes
// the vowel after one that becomes hiragana (ムー → むう; お-row → う,
// え-row → え). Everything else is left as it is; a text without kana comes
// back unchanged.
QString swapKanaScript(const QString &text);

// A registry or standard code as the search looks it up.
struct CodeQuery {
    CodeKind kind;
    QString code; // in the stored form
    bool operator==(const CodeQuery &) const = default;
};
// Every reading of a prepared search text as a code: with the name of its
// kind in front (戸籍001340, 住基J+5C30, 大漢和7594, 入管5063, X02131-78-21), or
// bare, where a bare text may be a code of several kinds (a six-digit
// number: 戸籍 and 大漢和).
std::vector<CodeQuery> parseCodeQueries(const QString &searchText);

// The text another address of one glyph may be stored as: the text itself
// when it is one or two code points, or the character of a typed code point
// (FA67, U+FA67).
QStringList aliasCandidates(const QString &searchText);

// Two or more ideographs or components with how often each was typed
// (木木 → 木 twice); nullopt for any other text.
std::optional<std::vector<ComponentCount>> parseComponents(const QString &searchText);

// What the line over the grid names for a component search: "部品 木 + 寸",
// "部品 木×2".
QString componentsMatched(const std::vector<ComponentCount> &parts);

struct AddressHit {
    enum class Kind {
        FamilyAt,  // record mode: the family of the one glyph in mjCodes, located at it
        ResultList // the glyphs in mjCodes, in this order
    } kind;
    QStringList mjCodes;
    QString matched; // the address found: "戸籍統一文字番号 445000", "部品 木 + 寸"
};

// The name of a code kind as the window shows it (戸籍統一文字番号, JIS X 0213).
QString codeKindName(CodeKind kind);

// The character of a reverse shrink search: 縮退 and one character, or its
// code point (縮退辺, 縮退U+8FBA, 縮退8FBA); nullopt for any other text.
std::optional<char32_t> parseShrinkTarget(const QString &searchText);

// The search text as the search box holds it after preparation, tried in
// this order until one finds something: the glyphs the MJ shrink map reduces
// to a character (縮退 and the character), by table; another text of one glyph (family
// at that glyph), a registry or standard code (every glyph carrying it,
// kind by kind, in code-point order), components (the default glyph of every
// character holding them all, by stroke count). nullopt when none finds
// anything, or when the database has no address tables.
std::optional<AddressHit> findByOtherAddress(const QString &searchText, Database &db);
