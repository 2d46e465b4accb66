/*
 * Answers questions about characters by running SQL on the open database and folding the rows into
 * plain values; nothing is kept between calls. The public look-ups that need the address tables
 * ask for them first and fall back to an empty result on an older file, and the format version
 * picks the statement where the component tables changed shape. A component search goes from typed
 * parts to their full forms, to the holders of each form, to an intersection of sorted sets, and
 * then to default glyphs. glyphInfo() gathers one glyph from many tables through the small readers
 * above it.
 */
#include "addressdata.h"

#include "codepoint.h"
#include "dbformat.h"
#include "shrinkmap.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <limits>
#include <map>
#include <sqlite3.h>
#include <tuple>

namespace {
// The name returned here is joined into SQL text by glyphsWithCode(), so it has to stay a fixed
// literal. The switch has no default, which lets a compiler warn when a new kind is added without
// its column.
const char *columnOf(CodeKind kind)
{
    switch (kind) {
    case CodeKind::Koseki: return "koseki";
    case CodeKind::Toki: return "toki";
    case CodeKind::Juki: return "juki";
    case CodeKind::NyukanSeiji: return "nyukan_seiji";
    case CodeKind::NyukanGaiji: return "nyukan_gaiji";
    case CodeKind::JisX0213: return "x0213";
    case CodeKind::JisX0212: return "x0212";
    case CodeKind::Daikanwa: return "daikanwa";
    }
    // Reached only by a value outside the cases above; without it the function would end with no
    // return value.
    return "koseki";
}

// The current row's columns by name, for the "select *" statements: a
// column the file lacks reads as absent.
class Row {
public:
    // Holds a reference only: the statement must outlive the Row, and each call reads whatever row
    // the statement stands on at that moment.
    explicit Row(const Statement &st) : st(st) {}
    QString text(std::string_view name) const
    {
        const int c = st.column(name);
        return c < 0 ? QString() : st.text(c);
    }
    qint64 integer(std::string_view name) const
    {
        const int c = st.column(name);
        return c < 0 ? 0 : st.integer(c);
    }
    // The builder stores an absent value as NULL, which reads as "" or 0.
    std::optional<QString> optionalText(std::string_view name) const
    {
        const QString v = text(name);
        return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
    }
    // Zero and negative numbers count as absent too, so a missing column, a NULL and a stored 0
    // all end as nullopt.
    std::optional<int> optionalNumber(std::string_view name) const
    {
        const qint64 v = integer(name);
        return v > 0 ? std::optional<int>(int(v)) : std::nullopt;
    }

private:
    const Statement &st;
};

// "・ヘン・あたり・" -> ヘン, あたり
QStringList dottedList(const QString &s)
{
    // The marks at both ends would give empty entries: "・ヘン・あたり・" splits into four pieces, and
    // skipping the empty ones leaves two.
    QStringList out = s.split(QChar(0x30FB), Qt::SkipEmptyParts);
    return out;
}

// The statement passed in must take its one value as :Val1 and give the count as its first column.
int countOf(Database &db, std::string_view sql, const QString &value)
{
    Statement st(db, sql);
    st.bind("Val1", value);
    return st.next() ? int(st.integer(0)) : 0;
}

// The row with the lowest rowid supplies the character when a radical has several forms; a number
// without a row gives an empty text.
QString radicalCharacter(Database &db, int number)
{
    Statement st(db, "select ucs from busyu where busyuNo=:Val1 order by rowid limit 1");
    st.bind("Val1", number);
    return st.next() ? st.text(0) : QString();
}
}

// Gives one notice at most, so the order of the tests matters. A file without the address tables
// may also predate the shrink map; its broader notice comes first and already names the shrink map
// among the features lost.
QString outdatedDatabaseNotice(const Database &db)
{
    if (db.isOpen() && db.formatVersion() > kDatabaseFormatVersion)
        return QStringLiteral("データベース %1 の形式 (版 %2) は，このプログラムが知っている形式 (版 %3) より新しいものです．"
                              "このプログラムは知っている表と列だけを読みます：新しい形式で変わったところがあれば，"
                              "検索，レコード一覧，文字の詳しい情報と部品による検索が正しく出ないことがあります．"
                              "新しい版のプログラムを使うか，このプログラムのセットアップのコマンドでデータベースを作り直してください．")
            .arg(db.path())
            .arg(db.formatVersion())
            .arg(kDatabaseFormatVersion);
    // The notices below name a file, so a database that is not open has to leave before them.
    if (!db.isOpen())
        return {};
    if (!db.hasAddressTables())
        return QStringLiteral("データベース %1 は古い形式です．戸籍・登記・住基ネット・入管・JIS・大漢和の番号，互換漢字と "
                              "SVS，部品による検索と，文字の詳しい情報，MJ縮退マップによる縮退を使うには，セットアップのコマンドで"
                              "データベースを作り直してください．")
            .arg(db.path());
    if (db.formatVersion() < kShrinkMapVersion)
        return QStringLiteral("データベース %1 は MJ縮退マップを持たない古い形式です．縮退先の表示と，縮退先から元の字形を探す"
                              "検索を使うには，セットアップのコマンドでデータベースを作り直してください．")
            .arg(db.path());
    return {};
}

// Compares for equality, so the code must arrive in its stored form: "J+5C30" finds glyphs where
// "5C30" does not. One code may give several glyphs.
QStringList glyphsWithCode(Database &db, CodeKind kind, const QString &code)
{
    if (!db.hasAddressTables() || code.isEmpty())
        return {};
    // The column name comes from the enumeration, never from the user's text.
    const std::string sql = std::string("select m.MJcode from mjinfo i join mj m on m.MJcode=i.MJcode where i.") +
                            columnOf(kind) + "=:Val1 order by m.ucsnum, m.ivs";
    Statement st(db, sql);
    st.bind("Val1", code);
    QStringList out;
    while (st.next())
        out << st.text(0);
    return out;
}

// The whole sequence is the key, selector included, and is compared as given. Only the first row
// is read, so an alias is expected to name one glyph.
std::optional<QString> glyphOfAlias(Database &db, const QString &sequence)
{
    if (!db.hasAddressTables() || sequence.isEmpty())
        return std::nullopt;
    Statement st(db, "select MJcode from glyphalias where alias=:Val1");
    st.bind("Val1", sequence);
    if (!st.next())
        return std::nullopt;
    return st.text(0);
}

// Keeps the order of the holders, so a sorted list stays sorted. With 木 1, 林 2 and 森 3, asking for
// 2 times gives 林 and 森.
std::vector<char32_t> HoldingAtLeast(const PartHolders &holders, int times)
{
    std::vector<char32_t> out;
    for (const auto &[whole, n] : holders)
        if (n >= times)
            out.push_back(whole);
    return out;
}

// The sets must be in ascending order, as std::set_intersection requires. For {1,2,5}, {2,5,9} and
// {7}, what is left goes from {1,2,5} to {2,5} to nothing. A count of 0 gives an empty result, not
// every character.
std::vector<char32_t> CharactersInAll(size_t count, const std::function<std::vector<char32_t>(size_t)> &set)
{
    std::vector<char32_t> left;
    for (size_t i = 0; i < count; ++i) {
        std::vector<char32_t> next = set(i);
        // The first set is taken whole; intersecting it with the still empty "left" would end
        // every search at once.
        if (i > 0) {
            std::vector<char32_t> both;
            std::set_intersection(left.begin(), left.end(), next.begin(), next.end(), std::back_inserter(both));
            next = std::move(both);
        }
        left = std::move(next);
        // Making a set can cost several statements, and no later set can bring a character back
        // once the intersection is empty.
        if (left.empty())
            break;
    }
    return left;
}

namespace {
// Four bytes an item: the code point in three, most significant first, then
// the count. A value whose length is no multiple of four is cut to one.
PartHolders unpackParts(std::string_view blob)
{
    PartHolders out;
    out.reserve(blob.size() / 4);
    // An item is read only when all four of its bytes are there: a value of 10 bytes gives two
    // items, and the last two bytes are passed over.
    for (size_t i = 0; i + 4 <= blob.size(); i += 4) {
        // The step through unsigned char matters where char is signed: a byte of 0x80 or more
        // would otherwise widen with its upper bits set and spoil the code point.
        const auto b = [&](size_t k) { return char32_t(static_cast<unsigned char>(blob[i + k])); };
        // The bytes 00 6C 34 02 become U+6C34 held twice. One byte for the count means no item can
        // say more than 255.
        out.emplace_back((b(0) << 16) | (b(1) << 8) | b(2), int(b(3)));
    }
    return out;
}

// The full forms a typed part counts as (氵 → 水); the part itself when it is
// no other's form.
std::vector<char32_t> fullFormsOf(Database &db, char32_t part)
{
    // Newer files key the forms by code point number, older ones by the character as text. One
    // form may stand for several parts (阝 for 阜 and 邑), hence a list.
    std::vector<char32_t> out;
    if (db.formatVersion() >= kPartIndexVersion) {
        Statement st(db, "select part from partform where form=:Val1");
        st.bind("Val1", qint64(part));
        while (st.next())
            out.push_back(char32_t(st.integer(0)));
    } else {
        Statement st(db, "select part from componentfold where ch=:Val1");
        st.bind("Val1", CodePointToText(part));
        while (st.next())
            if (const QList<uint> cps = st.text(0).toUcs4(); cps.size() == 1)
                out.push_back(cps.front());
    }
    // Guarantees at least one entry, so a caller can look up holders without treating ordinary
    // parts apart.
    if (out.empty())
        out.push_back(part);
    std::sort(out.begin(), out.end());
    return out;
}

PartHolders holdersOf(Database &db, char32_t part)
{
    if (db.formatVersion() >= kPartIndexVersion) {
        // One row carries all holders of the part, packed. They come out in the order they were
        // stored, while the older table below is sorted after reading.
        Statement st(db, "select wholes from partindex where part=:Val1");
        st.bind("Val1", qint64(part));
        return st.next() ? unpackParts(st.bytes(0)) : PartHolders{};
    }
    PartHolders out;
    Statement st(db, "select whole, n from component where part=:Val1");
    // The older table holds texts: "U+6C34" loses its first two characters and is parsed as
    // "0x6C34". A whole that does not parse is left out.
    st.bind("Val1", CodePointToText(part));
    while (st.next())
        if (const auto cp = ParseInteger(QStringLiteral("0x") + st.text(0).mid(2)))
            out.emplace_back(char32_t(*cp), int(st.integer(1)));
    // Sorting has to be by number, because as text "U+20000" would stand before "U+4E00".
    std::sort(out.begin(), out.end());
    return out;
}

// The base characters that hold all the parts, in code-point order. One
// look-up per distinct typed form, and none once nothing is left: any number
// of parts ends in bounded time.
std::vector<char32_t> charactersHolding(Database &db, const std::vector<ComponentChoice> &parts)
{
    // Typed forms of one component count together (水氵 is 水 twice).
    std::map<std::vector<char32_t>, int> wanted;
    // Forms are folded before anything is counted, so that different spellings of one component
    // meet under the same key of the map.
    for (const ComponentChoice &p : parts) {
        std::vector<char32_t> full;
        for (char32_t f : p.forms)
            for (char32_t g : fullFormsOf(db, f))
                full.push_back(g);
        // The vector serves as a map key, so it needs one fixed order and no repeats; otherwise 土
        // or 士 and 士 or 土 would be two keys.
        std::sort(full.begin(), full.end());
        full.erase(std::unique(full.begin(), full.end()), full.end());
        // A component without any form can be held by nothing, which makes the whole search empty.
        if (full.empty())
            return {};
        // Only identical sets add up. "土 or 士" once and 土 once remain two conditions, each tested
        // by itself.
        wanted[full] += p.count;
    }
    // CharactersInAll() asks for its sets by number, which a map cannot serve, so the entries are
    // copied to a vector.
    const std::vector<std::pair<std::vector<char32_t>, int>> each(wanted.begin(), wanted.end());
    return CharactersInAll(each.size(), [&](size_t i) {
        std::vector<char32_t> holding;
        // One form alone must reach the count; counts of different forms are not added. For "土 or
        // 士" twice, one 土 and one 士 do not suffice.
        for (char32_t f : each[i].first)
            for (char32_t whole : HoldingAtLeast(holdersOf(db, f), each[i].second))
                holding.push_back(whole);
        // A character may be found through several forms, so the joined list can hold repeats and
        // be out of order, while the intersection needs it sorted.
        std::sort(holding.begin(), holding.end());
        holding.erase(std::unique(holding.begin(), holding.end()), holding.end());
        return holding;
    });
}
}

QStringList defaultGlyphsContaining(Database &db, const std::vector<ComponentCount> &parts)
{
    std::vector<ComponentChoice> choices;
    for (const ComponentCount &p : parts) {
        // Each part must be exactly one code point. Any other text ends the search with no result,
        // since dropping the part would widen the search instead.
        const QList<uint> cps = p.part.toUcs4();
        if (cps.size() != 1)
            return {};
        choices.push_back({{char32_t(cps.front())}, p.count});
    }
    return defaultGlyphsContainingAny(db, choices);
}

QStringList defaultGlyphsContainingAny(Database &db, const std::vector<ComponentChoice> &parts)
{
    if (!db.hasAddressTables() || parts.empty())
        return {};
    const std::vector<char32_t> found = charactersHolding(db, parts);
    if (found.empty())
        return {};
    // All codes travel as one JSON array in a single parameter, so one statement serves however
    // many characters were found. The "U+" form is what basechar.ucs is compared with.
    QJsonArray codes;
    for (char32_t c : found)
        codes.append(QStringLiteral("U+") + HexCode(c));
    // In SQLite a cross join keeps the written order of the tables: the listed codes are walked
    // outermost and basechar is looked up for each.
    Statement st(db, "select b.MJcode, m.kakusu, b.ucsnum from json_each(:Val1) as listed "
                     "cross join basechar b on b.ucs = listed.value join mj m on m.MJcode = b.MJcode");
    st.bind("Val1", QString::fromUtf8(QJsonDocument(codes).toJson(QJsonDocument::Compact)));
    std::vector<std::tuple<qint64, qint64, QString>> rows;
    rows.reserve(found.size());
    while (st.next())
        rows.emplace_back(st.integer(1), st.integer(2), st.text(0));
    // Tuples compare field by field: strokes, then code point, then MJ code. 木 (4 strokes, U+6728)
    // comes before 水 (4, U+6C34), and both before 氷 (5, U+6C37).
    std::sort(rows.begin(), rows.end());
    QStringList out;
    out.reserve(qsizetype(rows.size()));
    for (const auto &r : rows)
        out << std::get<2>(r);
    return out;
}

std::vector<TableComponent> componentsHeldAtLeast(Database &db, int minHolders)
{
    std::vector<TableComponent> out;
    if (!db.hasAddressTables() || db.formatVersion() < kPartIndexVersion)
        return out;
    try {
        // A part's own stroke count where mj has no glyph of it: older files
        // lack the table, and their palette leaves such parts out.
        const char *ownStrokes = db.formatVersion() >= kPartStrokeVersion
                                     ? "(select s.strokes from partstroke s where s.part=p.part)"
                                     : "null";
        // A holder takes four bytes, so the length test counts holders without unpacking: at least
        // 3 holders means at least 12 bytes. The stroke count comes from the default glyph first
        // and from the part's own count second. Parts that are forms of another are excluded here
        // and attached to their full part below.
        Statement st(db, std::string("select p.part, p.wholes, coalesce((select m.kakusu from basechar b join mj m on "
                                     "m.MJcode=b.MJcode where b.ucs=printf('U+%04X', p.part)), ")
                             + ownStrokes + ") as strokes from partindex p where length(p.wholes)>=:Val1*4 "
                                            "and p.part not in (select form from partform)");
        // A minimum of zero or less is treated as 1.
        st.bind("Val1", qint64(std::max(1, minHolders)));
        std::map<char32_t, size_t> at;
        while (st.next()) {
            // No stroke count, or none a character can have: left out.
            const qint64 strokes = st.integer(2);
            if (strokes <= 0 || strokes > std::numeric_limits<int>::max())
                continue;
            const auto part = char32_t(st.integer(0));
            // Remembers the place in the list rather than a pointer, because push_back may move
            // the elements as the list grows.
            at[part] = out.size();
            out.push_back({part, int(strokes), {}, unpackParts(st.bytes(1))});
        }
        // Forms of a part that was left out above find no entry and are passed over. The order by
        // makes each list of forms ascend.
        Statement forms(db, "select form, part from partform order by form");
        while (forms.next())
            if (const auto it = at.find(char32_t(forms.integer(1))); it != at.end())
                out[it->second].forms.push_back(char32_t(forms.integer(0)));
    } catch (const DbError &e) {
        // Tables of the format's version that are missing or hold what the
        // builder never writes: the file is not as built.
        if (e.damagedFile())
            throw;
        // Rewords the remaining database errors with the format version and the first message, all
        // under the code SQLITE_FORMAT.
        throw DbError(QStringLiteral("部品の表が，この版 (%1) のデータベースの形になっていません: %2")
                          .arg(db.formatVersion())
                          .arg(e.message()),
                      SQLITE_FORMAT);
    }
    return out;
}

bool isSideForm(Database &db, char32_t part)
{
    if (!db.hasAddressTables() || db.formatVersion() < kPartIndexVersion)
        return false;
    // Both conditions use the same parameter, so one bind serves them. A NULL sesaku is not <> ''
    // in SQL, so such a record does not count as listed.
    Statement st(db, "select exists (select 1 from partform where form=:Val1) "
                     "and not exists (select 1 from mj where ucsnum=:Val1 and sesaku<>'')");
    st.bind("Val1", qint64(part));
    return st.next() && st.integer(0) != 0;
}

std::vector<MeaningRow> baseCharactersMeaning(Database &db, const QString &text)
{
    std::vector<MeaningRow> out;
    if (!db.hasAddressTables() || text.isEmpty())
        return out;
    QString pattern = text;
    // The backslash has to be doubled first; done last, it would also double the ones just put
    // before % and _. "50%" becomes "50\%" and matches a percent sign literally.
    pattern.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    // The left join keeps characters that have no row in mjinfo; their JIS X 0213 code is then
    // empty.
    Statement st(db, "select b.MJcode, b.definition, m.kakusu, i.x0213, b.ucsnum, m.sesaku from basechar b "
                     "join mj m on m.MJcode = b.MJcode left join mjinfo i on i.MJcode = b.MJcode "
                     "where b.definition like :Val1 escape '\\'");
    st.bind("Val1", QLatin1Char('%') + pattern + QLatin1Char('%'));
    // Columns are read by position, and the last two are swapped against the select: 5 is sesaku,
    // 4 is the code point. Changing the select list means changing these numbers.
    while (st.next())
        out.push_back({st.text(0), st.text(1), int(st.integer(2)), st.text(3), st.text(5), char32_t(st.integer(4))});
    return out;
}

qint64 baseCharacterCount(Database &db)
{
    if (!db.hasAddressTables())
        return 0;
    Statement st(db, "select count(*) from basechar");
    return st.next() ? st.integer(0) : 0;
}

std::vector<ComponentCount> partsOfCharacter(Database &db, char32_t whole)
{
    std::vector<ComponentCount> out;
    if (!db.hasAddressTables())
        return out;
    // The packed parts are returned in their stored order with no sorting here; only the older
    // table is ordered by the statement. A character without a row has no parts in either case.
    if (db.formatVersion() >= kPartIndexVersion) {
        Statement st(db, "select parts from partsof where whole=:Val1");
        st.bind("Val1", qint64(whole));
        if (st.next())
            for (const auto &[part, n] : unpackParts(st.bytes(0)))
                out.push_back({CodePointToText(part), n});
        return out;
    }
    Statement st(db, "select part, n from component where whole=:Val1 order by n desc, part");
    st.bind("Val1", QStringLiteral("U+") + HexCode(whole));
    while (st.next())
        out.push_back({st.text(0), int(st.integer(1))});
    return out;
}

bool readingMayMatch(Database &db, const QString &reading, ReadingScope scope)
{
    // A wrong "true" costs only a scan, but a wrong "false" would lose rows, so every text the
    // word table cannot decide is answered with true.
    if (!db.hasAddressTables() || reading.isEmpty() || reading.contains(u'%') || reading.contains(u'_') ||
        reading.contains(QChar(0x30FB)))
        return true;
    // word is compared without regard to ASCII case, as LIKE does.
    Statement st(db, "select 1 from readingword where word=:Val1 and kind<=:Val2 limit 1");
    st.bind("Val1", reading);
    // The scopes nest: the wider one accepts every kind the narrower one does.
    st.bind("Val2", scope == ReadingScope::Readings ? 1 : 2);
    return st.next();
}

namespace {
// The codes and book numbers of the glyph information table.
void readInfoRow(Database &db, GlyphInfo &g)
{
    Statement st(db, "select * from mjinfo where MJcode=:Val1");
    st.bind("Val1", g.mjCode);
    // Without a row the glyph keeps its defaults, so every field set below stays absent.
    if (!st.next())
        return;
    const Row r(st);
    g.koseki = r.optionalText("koseki");
    g.toki = r.optionalText("toki");
    g.juki = r.optionalText("juki");
    g.nyukanSeiji = r.optionalText("nyukan_seiji");
    g.nyukanGaiji = r.optionalText("nyukan_gaiji");
    g.jisX0213 = r.optionalText("x0213");
    g.jisX0212 = r.optionalText("x0212");
    g.daikanwa = r.optionalText("daikanwa");
    g.nihongoKanjiJiten = r.optionalNumber("nihongo_kanji_jiten");
    g.shinDaijiten = r.optionalNumber("shin_daijiten");
    g.daijigen = r.optionalNumber("daijigen");
    g.daikangorin = r.optionalNumber("daikangorin");
    g.compatibilityIdeograph = r.optionalText("compat");
    g.standardizedVariant = r.optionalText("svs");
    g.version = r.optionalText("version");
    g.note = r.optionalText("note");
}

// Serves codes that mj does not have. Radicals, strokes and family size stay at their defaults.
std::optional<GlyphInfo> hentaiganaInfo(Database &db, const QString &mjCode)
{
    Statement st(db, "select * from hentaikana where MJcode=:Val1");
    st.bind("Val1", mjCode);
    if (!st.next())
        return std::nullopt;
    GlyphInfo g;
    g.mjCode = mjCode;
    g.hentaigana = true;
    const Row r(st);
    g.glyph = r.text("font");
    g.codePoint = r.text("ucs");
    g.soundValues = dottedList(r.text("yomi"));
    // kanasource is asked only on a file with the address tables; elsewhere the hentaigana is
    // returned without its source and 戸籍 number.
    if (db.hasAddressTables()) {
        Statement source(db, "select * from kanasource where MJcode=:Val1");
        source.bind("Val1", mjCode);
        if (source.next()) {
            const Row s(source);
            g.kanaSource = s.optionalText("jibo");
            g.koseki = s.optionalText("koseki");
        }
    }
    return g;
}
}

// The mj record comes first because the later look-ups use its glyph and code point. A code mj
// lacks is tried as a hentaigana, and only when that fails too is the result nullopt.
std::optional<GlyphInfo> glyphInfo(Database &db, const QString &mjCode)
{
    GlyphInfo g;
    g.mjCode = mjCode;
    const bool full = db.hasAddressTables();
    int filed = 0;
    {
        Statement st(db, "select * from mj where MJcode=:Val1");
        st.bind("Val1", mjCode);
        if (!st.next())
            return hentaiganaInfo(db, mjCode);
        const Row r(st);
        g.glyph = r.text("font");
        g.codePoint = r.text("ucs");
        const QString ivs = r.text("ivs");
        // From "9089_E0110" the part after the underscore, "E0110", is kept; an ivs without an
        // underscore leaves the selector absent.
        if (const qsizetype sep = ivs.indexOf(QLatin1Char('_')); sep >= 0)
            g.selector = ivs.mid(sep + 1);
        g.totalStrokes = r.optionalNumber("kakusu");
        g.readings = dottedList(r.text("yomi"));
        g.kanjiPolicy = r.optionalText("sesaku");
        filed = int(r.integer("busyuNo"));
    }
    // The tables below key one character in three ways: itaiji by the character itself without a
    // selector, oldnewucs by bare digits ("9089"), mj and basechar by "U+9089".
    const CodePoints cps = TextToUCS4(g.glyph);
    const QString base = cps.empty() ? QString() : CodePointToText(cps.front());
    const QString baseHex = g.codePoint.mid(2);

    if (full) {
        readInfoRow(db, g);
        {
            Statement st(db, "select * from mjradical where MJcode=:Val1 order by seq");
            st.bind("Val1", mjCode);
            while (st.next()) {
                const Row row(st);
                RadicalEntry r;
                r.number = int(row.integer("busyuNo"));
                // Tests the text first because integer() turns NULL into 0, which would pass for a
                // known count of zero strokes.
                if (!row.text("naikakusu").isEmpty())
                    r.innerStrokes = int(row.integer("naikakusu"));
                r.filedUnder = r.number == filed;
                g.radicals.push_back(r);
            }
        }
        {
            Statement st(db, "select * from basechar where ucs=:Val1");
            st.bind("Val1", g.codePoint);
            if (st.next()) {
                const Row r(st);
                g.meaning = r.optionalText("definition");
                g.description = r.optionalText("ids");
            }
        }
        if (!cps.empty())
            g.components = partsOfCharacter(db, cps.front());
    }
    // Covers older files and glyphs without rows in mjradical: the record's own radical stands
    // alone, its inner strokes unknown.
    if (g.radicals.empty() && filed > 0)
        g.radicals.push_back({filed, QString(), std::nullopt, true});
    for (RadicalEntry &r : g.radicals)
        r.character = radicalCharacter(db, r.number);

    {
        Statement st(db, "select * from \"oldnewucs\" where newucs=:Val1 or olducs=:Val1");
        st.bind("Val1", baseHex);
        while (st.next()) {
            const Row r(st);
            // The role is the partner's, so it is the reverse of the glyph's side. In a row with
            // new 56FD and old 570B, 国 gets 國 as OldForm, and 國 gets 国 as NewForm.
            const bool isNew = r.text("newucs") == baseHex;
            const QString other = r.text(isNew ? "olducs" : "newucs");
            if (const auto cp = ParseInteger(QStringLiteral("0x") + other))
                g.partners.push_back({isNew ? FormPartner::Role::OldForm : FormPartner::Role::NewForm,
                                      CodePointToText(char32_t(*cp))});
        }
    }
    // The glyph's own record is among those counted.
    g.familySize = countOf(db, "select count(*) from mj where ucs=:Val1", g.codePoint);
    if (const int v = countOf(db, "select count(*) from itaiji where ucs=:Val1", base); v > 0)
        g.variantCount = v;
    g.shrinkRows = shrinkRowsOfGlyph(db, mjCode);
    return g;
}
