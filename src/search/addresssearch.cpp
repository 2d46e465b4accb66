/*
 * Reads a search text as several kinds of glyph address and looks the readings up in the database.
 * The parsers check the form of a text and bring it to the one spelling the lookup uses; a text
 * that does not fit gives nullopt or an empty list, and they touch no database. findByOtherAddress
 * runs them in a fixed order and stops at the first reading that yields a glyph, so a well-formed
 * text without a match falls through to the next. swapKanaScript is a separate conversion outside
 * that path.
 */
#include "addresssearch.h"

#include "shrinkmap.h"

#include "codepoint.h"
#include "ideographs.h"
#include "searchkey.h"

#include <QHash>
#include <QSet>
#include <initializer_list>

namespace {
// The vowel a long-vowel mark repeats after a hiragana, written as the kana
// that spells it; 0 where there is none (ん, っ).
char16_t lengthenedVowel(char16_t hiragana)
{
    struct Row {
        const char16_t *kana;
        char16_t vowel;
    };
    static const Row rows[] = {
        {u"あぁかがさざただなはばぱまやゃらわゎゕ", u'あ'}, {u"いぃきぎしじちぢにひびぴみりゐ", u'い'},
        {u"うぅくぐすずつづぬふぶぷむゆゅるゔ", u'う'},     {u"えぇけげせぜてでねへべぺめれゑゖ", u'え'},
        {u"おぉこごそぞとどのほぼぽもよょろを", u'う'},
    };
    // Each row is walked up to its terminating zero, so a zero argument matches nothing. ろ is
    // found in the last row, which makes ロー into ろう.
    for (const Row &r : rows)
        for (const char16_t *k = r.kana; *k; ++k)
            if (*k == hiragana)
                return r.vowel;
    return 0;
}

bool isHex(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }
// A plain range, because QChar::isDigit would also accept the digits of other scripts.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool allOf(const QString &s, bool (*pred)(QChar))
{
    for (QChar c : s)
        if (!pred(c))
            return false;
    // An empty text fails, so a kind's name with nothing after it is no code.
    return !s.isEmpty();
}

// A short number is accepted only after its kind's name and is padded on the left: 1340 at width 6
// becomes 001340. A bare number must have the full width, or every short number would read as a
// code.
std::optional<QString> digitsCode(const QString &s, int width, bool named)
{
    if (!allOf(s, isDigit) || s.size() > width || (!named && s.size() != width))
        return std::nullopt;
    return s.rightJustified(width, u'0');
}

std::optional<QString> jukiCode(QString s, bool named)
{
    // "J+" has to be tested before "J": otherwise the plus would stay in the text and fail the hex
    // test. After the kind's name the prefix may be missing, so 5C30 becomes J+5C30.
    if (s.startsWith(QLatin1String("J+")))
        s = s.mid(2);
    else if (s.startsWith(u'J'))
        s = s.mid(1);
    else if (!named)
        return std::nullopt;
    if (s.size() != 4 || !allOf(s, isHex))
        return std::nullopt;
    return QStringLiteral("J+") + s.toUpper();
}

std::optional<QString> nyukanCode(QString s, bool named)
{
    if (s.startsWith(QLatin1String("0X")) || s.startsWith(QLatin1String("0x")))
        s = s.mid(2);
    else if (!named)
        return std::nullopt;
    if (s.size() < 4 || s.size() > 5 || !allOf(s, isHex))
        return std::nullopt;
    // The x is lower case while the digits are upper case; a typed 0X prefix is brought to this
    // one spelling.
    return QStringLiteral("0x") + s.toUpper();
}

// Numbers between hyphens; a Japanese input method may give a long-vowel
// mark or a dash for the hyphen.
std::vector<int> hyphenated(const QString &s)
{
    std::vector<int> out;
    QString cur;
    // Closes one field. A field that is empty, longer than two digits or not a number becomes -1
    // instead of being dropped, so the number of fields stays right and the range checks reject
    // it. The digit test is needed besides toInt, which would take "+5".
    auto flush = [&]() {
        bool ok = false;
        const int v = cur.toInt(&ok);
        out.push_back(ok && allOf(cur, isDigit) && cur.size() <= 2 ? v : -1);
        cur.clear();
    };
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == u'-' || (u >= 0x2010 && u <= 0x2015) || u == 0x2212 || u == 0x30FC)
            flush();
        else
            cur += c;
    }
    // The last field has no hyphen after it. An empty text still gives one field, -1.
    flush();
    return out;
}

// Rows and cells of the JIS grid of 94 by 94 count from 1.
bool kuten(int v) { return v >= 1 && v <= 94; }

std::optional<QString> x0213Code(const QString &s)
{
    const auto n = hyphenated(s);
    if (n.size() != 3 || (n[0] != 1 && n[0] != 2) || !kuten(n[1]) || !kuten(n[2]))
        return std::nullopt;
    // Row and cell are padded to two digits: 1-5-3 becomes 1-05-03. Three fields are required here
    // and two in x0212Code, so no text reads as both.
    return QString::asprintf("%d-%02d-%02d", n[0], n[1], n[2]);
}

std::optional<QString> x0212Code(const QString &s)
{
    const auto n = hyphenated(s);
    if (n.size() != 2 || !kuten(n[0]) || !kuten(n[1]))
        return std::nullopt;
    return QString::asprintf("%02d-%02d", n[0], n[1]);
}

// 7594, 補611, 11606' (a primed number is another character than 11606).
std::optional<QString> daikanwaCode(const QString &s)
{
    QString body = s, primes;
    // Takes the primes off the end, folding the typographic ones to apostrophes; a double prime
    // counts as two, so 11606″ and 11606'' give the same code.
    while (!body.isEmpty()) {
        const char16_t u = body.back().unicode();
        if (u == u'\'' || u == 0x2019 || u == 0x2032)
            primes += u'\'';
        else if (u == 0x2033)
            primes += QStringLiteral("''");
        else
            break;
        body.chop(1);
    }
    const QString supplement = QStringLiteral("補");
    const bool inSupplement = body.startsWith(supplement);
    if (inSupplement)
        body = body.mid(supplement.size());
    // Refusing a leading zero keeps a bare 001340 from being a number of this kind, while 445000
    // still passes. A lone 補 fails too, as no digits remain.
    if (!allOf(body, isDigit) || body.startsWith(u'0') || primes.size() > 2 || body.size() > 6)
        return std::nullopt;
    return (inSupplement ? supplement : QString()) + body + primes;
}

// named tells whether the kind's name stood before the code. It loosens the numeric, juki and
// nyukan forms; the last three forms are the same either way.
std::optional<QString> codeOf(CodeKind kind, const QString &s, bool named)
{
    switch (kind) {
    case CodeKind::Koseki: return digitsCode(s, 6, named);
    case CodeKind::Toki: return digitsCode(s, 8, named);
    case CodeKind::Juki: return jukiCode(s, named);
    case CodeKind::NyukanSeiji:
    case CodeKind::NyukanGaiji: return nyukanCode(s, named);
    case CodeKind::JisX0213: return x0213Code(s);
    case CodeKind::JisX0212: return x0212Code(s);
    case CodeKind::Daikanwa: return daikanwaCode(s);
    }
    return std::nullopt;
}

struct KindName {
    const char16_t *name;
    // More than one kind where the name leaves it open: after 入管 the same number is read as both.
    std::initializer_list<CodeKind> kinds;
};
// Longer names before the names they begin with. Blanks are gone after
// preparation ("JIS X 0213" arrives as "JISX0213") and letters are upper case.
const KindName kKindNames[] = {
    {u"戸籍統一文字番号", {CodeKind::Koseki}},
    {u"戸籍統一文字", {CodeKind::Koseki}},
    {u"戸籍", {CodeKind::Koseki}},
    {u"登記統一文字番号", {CodeKind::Toki}},
    {u"登記統一文字", {CodeKind::Toki}},
    {u"登記", {CodeKind::Toki}},
    {u"住基ネット統一文字コード", {CodeKind::Juki}},
    {u"住基ネット", {CodeKind::Juki}},
    {u"住基", {CodeKind::Juki}},
    {u"入管正字コード", {CodeKind::NyukanSeiji}},
    {u"入管正字", {CodeKind::NyukanSeiji}},
    {u"入管外字コード", {CodeKind::NyukanGaiji}},
    {u"入管外字", {CodeKind::NyukanGaiji}},
    {u"入管", {CodeKind::NyukanSeiji, CodeKind::NyukanGaiji}},
    {u"JISX0213", {CodeKind::JisX0213}},
    {u"X0213", {CodeKind::JisX0213}},
    {u"JISX0212", {CodeKind::JisX0212}},
    {u"X0212", {CodeKind::JisX0212}},
    {u"補助漢字", {CodeKind::JisX0212}},
    {u"大漢和辞典", {CodeKind::Daikanwa}},
    {u"大漢和", {CodeKind::Daikanwa}},
};

// The order in which a bare text is tried, and so the order in which the glyphs found for it are
// listed.
const CodeKind kAllKinds[] = {CodeKind::Koseki,   CodeKind::Toki,     CodeKind::Juki,
                              CodeKind::NyukanSeiji, CodeKind::NyukanGaiji, CodeKind::JisX0213,
                              CodeKind::JisX0212, CodeKind::Daikanwa};

}

QString swapKanaScript(const QString &text)
{
    // Indexed by the offset from U+31F0, one entry for each of the sixteen code points; the range
    // test below must match its length.
    static const char16_t smallKatakana[] = u"くしすとぬはひふへほむらりるれろ"; // ㇰ to ㇿ
    // What the latest kana became decides the fate of a long-vowel mark; lastHiragana holds the
    // hiragana side of that kana whichever way it was swapped.
    enum class Became { Other, Katakana, Hiragana } last = Became::Other;
    char16_t lastHiragana = 0;
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u >= 0x3041 && u <= 0x3096) {
            // The two blocks run in parallel, 0x60 apart: へ U+3078 becomes ヘ U+30D8.
            out += QChar(char16_t(u + 0x60));
            last = Became::Katakana;
            lastHiragana = u;
        } else if (u >= 0x30A1 && u <= 0x30F6) {
            out += QChar(char16_t(u - 0x60));
            last = Became::Hiragana;
            lastHiragana = char16_t(u - 0x60);
        } else if (u >= 0x31F0 && u <= 0x31FF) { // small katakana without a hiragana twin
            out += QChar(smallKatakana[u - 0x31F0]);
            last = Became::Hiragana;
            lastHiragana = smallKatakana[u - 0x31F0];
        } else if (u == 0x309D || u == 0x309E) { // ゝゞ: the vowel stays that of the kana before
            out += QChar(char16_t(u + 0x60));
        } else if (u == 0x30FD || u == 0x30FE) {
            // The state is left alone here as well, so ハヽー becomes はゝあ.
            out += QChar(char16_t(u - 0x60));
        } else if (u == 0x30FC && last == Became::Hiragana && lengthenedVowel(lastHiragana)) {
            // The state stays as it was, so a second mark repeats the vowel again: ムーー becomes
            // むうう. After ん or っ there is no vowel, and the mark falls through to be copied.
            out += QChar(lengthenedVowel(lastHiragana));
        } else {
            out += ch;
            // A copied long-vowel mark keeps the state; another character ends it, so the mark in
            // ム・ー stays a mark.
            if (u != 0x30FC)
                last = Became::Other;
        }
    }
    return out;
}

std::vector<CodeQuery> parseCodeQueries(const QString &searchText)
{
    const QString text = NormalizeSearchText(searchText);
    std::vector<CodeQuery> out;
    for (const KindName &k : kKindNames) {
        const QString name = QString::fromUtf16(k.name);
        if (!text.startsWith(name))
            continue;
        QString rest = text.mid(name.size());
        if (rest.startsWith(u':'))
            rest = rest.mid(1);
        for (CodeKind kind : k.kinds)
            if (const auto code = codeOf(kind, rest, true))
                out.push_back({kind, *code});
        // The first name that matches settles it: if what follows is no valid code, the result is
        // empty and the bare readings are not tried.
        return out;
    }
    // 445000 passes as 戸籍 and as 大漢和 and gives two queries; 001340 gives one.
    for (CodeKind kind : kAllKinds)
        if (const auto code = codeOf(kind, text, false))
            out.push_back({kind, *code});
    return out;
}

QStringList aliasCandidates(const QString &searchText)
{
    const QString text = NormalizeSearchText(searchText);
    QStringList out;
    const auto cps = text.toUcs4();
    // Counted in code points, so an ideograph outside the basic plane is one although it takes two
    // UTF-16 units. This and the hex reading below exclude each other, since that one needs at
    // least four characters.
    if (cps.size() == 1 || cps.size() == 2)
        out << text;
    const QString digits = text.startsWith(QLatin1String("U+")) ? text.mid(2) : text;
    if (digits.size() >= 4 && digits.size() <= 6 && allOf(digits, isHex)) {
        const uint cp = digits.toUInt(nullptr, 16);
        // Surrogates and values past the end of Unicode are not characters; 110000 is refused
        // here.
        if (cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF))
            out << CodePointToText(char32_t(cp));
    }
    return out;
}

std::optional<std::vector<ComponentCount>> parseComponents(const QString &searchText)
{
    // Compatibility ideographs become the ideographs descriptions use.
    const auto cps = NormalizeSearchText(searchText).normalized(QString::NormalizationForm_C).toUcs4();
    if (cps.size() < 2)
        return std::nullopt;
    std::vector<ComponentCount> parts;
    // Maps a character to its index in parts, which keeps the order of first typing and stays
    // valid while the vector grows. 木木寸 gives 木 with 2, then 寸 with 1.
    QHash<char32_t, size_t> at; // a pasted page may hold thousands of distinct characters
    for (char32_t c : cps) {
        // One character that is no component rejects the whole text instead of being skipped.
        if (!IsComponent(c))
            return std::nullopt;
        if (const auto it = at.constFind(c); it != at.constEnd()) {
            ++parts[*it].count;
        } else {
            at.insert(c, parts.size());
            parts.push_back({CodePointToText(c), 1});
        }
    }
    return parts;
}

QString codeKindName(CodeKind kind)
{
    // With blanks removed, these names are also in kKindNames, so a code shown to the user can be
    // typed back; keep the two in step.
    switch (kind) {
    case CodeKind::Koseki: return QStringLiteral("戸籍統一文字番号");
    case CodeKind::Toki: return QStringLiteral("登記統一文字番号");
    case CodeKind::Juki: return QStringLiteral("住基ネット統一文字コード");
    case CodeKind::NyukanSeiji: return QStringLiteral("入管正字コード");
    case CodeKind::NyukanGaiji: return QStringLiteral("入管外字コード");
    case CodeKind::JisX0213: return QStringLiteral("JIS X 0213");
    case CodeKind::JisX0212: return QStringLiteral("JIS X 0212");
    case CodeKind::Daikanwa: return QStringLiteral("大漢和");
    }
    return {};
}

QString componentsMatched(const std::vector<ComponentCount> &parts)
{
    QStringList named;
    for (const ComponentCount &c : parts)
        named << (c.count > 1 ? QStringLiteral("%1×%2").arg(c.part).arg(c.count) : c.part);
    return QStringLiteral("部品 ") + named.join(QStringLiteral(" + "));
}

std::optional<char32_t> parseShrinkTarget(const QString &searchText)
{
    static const QString prefix = QStringLiteral("縮退");
    if (!searchText.startsWith(prefix))
        return std::nullopt;
    const QString rest = searchText.mid(prefix.size());
    const QList<uint> cps = rest.toUcs4();
    // One character is taken as itself, even a digit: 縮退8 asks for the character 8. Blanks and
    // control characters are refused, and 縮退 alone matches neither form.
    if (cps.size() == 1 && cps[0] > 0x20)
        return char32_t(cps[0]);
    // The search key has dropped a first "U+" already: 縮退8FBA.
    const QString digits = rest.startsWith(QLatin1String("U+"), Qt::CaseInsensitive) ? rest.mid(2) : rest;
    if (digits.size() >= 4 && digits.size() <= 6) {
        bool ok = false;
        const uint cp = digits.toUInt(&ok, 16);
        if (ok && cp > 0x20 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF))
            return char32_t(cp);
    }
    return std::nullopt;
}

namespace {
// Every glyph reducing to the target, by table; the line names each table with its count.
std::optional<AddressHit> reducingGlyphs(char32_t target, Database &db)
{
    // The loop below needs the rows grouped by table, since it closes a count when the next row's
    // table differs. Rows of tables A, A, B give "A 2" and "B 1"; a table met in two separate runs
    // would be named twice.
    const std::vector<ReducingGlyph> found = glyphsReducingTo(db, target);
    if (found.empty())
        return std::nullopt;
    QStringList codes, tables;
    int count = 0;
    for (size_t i = 0; i < found.size(); ++i) {
        // A glyph that occurs in several tables is listed once but counted in each of them.
        if (!codes.contains(found[i].mjCode))
            codes << found[i].mjCode;
        ++count;
        if (i + 1 == found.size() || found[i + 1].row.table != found[i].row.table) {
            tables << QStringLiteral("%1 %2").arg(QString::fromUtf8(ShrinkTableName(found[i].row.table))).arg(count);
            count = 0;
        }
    }
    // The three values go in with one arg call, so a % as the target is not taken for a place
    // marker.
    return AddressHit{AddressHit::Kind::ResultList, codes,
                      QStringLiteral("縮退先 %1 (U+%2)：%3")
                          .arg(QString::fromUcs4(&target, 1), HexCode(target), tables.join(QStringLiteral("，")))};
}
}

std::optional<AddressHit> findByOtherAddress(const QString &searchText, Database &db)
{
    if (!db.hasAddressTables())
        return std::nullopt;
    // A valid target that no glyph reduces to does not end the search; the text goes on to the
    // later readings.
    if (const auto target = parseShrinkTarget(searchText))
        if (auto hit = reducingGlyphs(*target, db))
            return hit;
    for (const QString &alias : aliasCandidates(searchText))
        if (const auto mj = glyphOfAlias(db, alias)) {
            QStringList codes;
            for (const uint cp : alias.toUcs4())
                codes << QStringLiteral("U+") + HexCode(cp);
            return AddressHit{AddressHit::Kind::FamilyAt, {*mj}, QStringLiteral("互換・異体の符号 ") + codes.join(u' ')};
        }

    QStringList listed, kinds;
    // A glyph can carry codes of several kinds; it is listed once, where it was first found.
    QSet<QString> seen;
    for (const CodeQuery &q : parseCodeQueries(searchText)) {
        const QStringList carrying = glyphsWithCode(db, q.kind, q.code);
        // Names just the readings that found something, so the line shown does not mention a kind
        // without a glyph.
        if (!carrying.isEmpty())
            kinds << codeKindName(q.kind) + QLatin1Char(' ') + q.code;
        for (const QString &mj : carrying)
            if (!seen.contains(mj)) {
                seen.insert(mj);
                listed << mj;
            }
    }
    if (!listed.isEmpty())
        return AddressHit{AddressHit::Kind::ResultList, listed, kinds.join(QStringLiteral("・"))};

    if (const auto typed = parseComponents(searchText)) {
        const QStringList found = defaultGlyphsContaining(db, *typed);
        if (!found.isEmpty())
            return AddressHit{AddressHit::Kind::ResultList, found, componentsMatched(*typed)};
    }
    return std::nullopt;
}
