/*
 * Runs the searches for glyph records, radical forms and hentaigana, and turns their rows into
 * record structs. Most methods bind their values to a statement and pass it to readAll(), which
 * finds the columns by name and collects the rows in the statement's order. Searches by reading
 * use the reading index where it can answer and a LIKE scan otherwise. All methods share the one
 * database that open() opens, so open() has to succeed before any search.
 */
#include "characterdata.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace {
// Columns are found by name once per run: a reordered table reads the same.
struct GlyphColumns {
    // The numbers found here fit only statements with the same column layout, so a new object is
    // made for each statement.
    explicit GlyphColumns(const Statement &st)
        : mjcode(st.column("MJcode")), ucs(st.column("ucs")), ivs(st.column("ivs")), font(st.column("font")),
          strokes(st.column("kakusu")), readings(st.column("yomi")), category(st.column("sesaku"))
    {
    }
    GlyphRecord read(const Statement &st) const
    {
        // The values fill the record by position; their order must follow the order of its fields.
        return {st.text(mjcode), st.text(ucs),      st.text(ivs),     st.text(font),
                st.integer(strokes), st.text(readings), st.text(category)};
    }
    int mjcode, ucs, ivs, font, strokes, readings, category;
};

struct RadicalColumns {
    explicit RadicalColumns(const Statement &st)
        : radical(st.column("busyuNo")), strokes(st.column("kakusu")), form(st.column("ucs")), name(st.column("name")),
          publicName(st.column("name_public"))
    {
    }
    RadicalForm read(const Statement &st) const
    {
        // The form shown comes from the column ucs, not from code, the column radicalOfCharacter()
        // searches.
        return {st.integer(radical), st.integer(strokes), st.text(form), st.text(name), st.text(publicName)};
    }
    int radical, strokes, form, name, publicName;
};

struct HentaiganaColumns {
    explicit HentaiganaColumns(const Statement &st)
        : ucs(st.column("ucs")), font(st.column("font")), mjcode(st.column("MJcode")), readings(st.column("yomi")),
          parent(st.column("ucsparent"))
    {
    }
    HentaiganaRecord read(const Statement &st) const
    {
        // The last value starts empty because no column read here supplies it.
        return {st.text(ucs), st.text(font), st.text(mjcode), st.text(readings), st.text(parent), {}};
    }
    int ucs, font, mjcode, readings, parent;
};

// The statement must have its values bound before it comes here. The record type follows from what
// read() returns, so a new table needs only its own columns struct. No rows give an empty vector.
template <typename Columns>
auto readAll(Statement &st)
{
    const Columns columns(st);
    std::vector<decltype(columns.read(st))> out;
    while (st.next())
        out.push_back(columns.read(st));
    return out;
}

// The mark on both sides limits the match to a whole reading: "みず" matches "・スイ・みず・" but not
// "・みずうみ・". A % or _ in the text is not escaped and works as a wildcard.
QString dotted(const QString &reading) { return QStringLiteral("%・") + reading + QStringLiteral("・%"); }

// Whether the reading index gives the statement's rows for this text: not for
// wildcards or a "・", which the pattern would match across words.
bool indexed(const Database &db, const QString &reading)
{
    // An empty text goes to the scan as well, and so does any search on a file that has no reading
    // index.
    return db.hasReadingIndex() && !reading.isEmpty() && !reading.contains(u'%') && !reading.contains(u'_') &&
           !reading.contains(QChar(0x30FB));
}

// The rows of "yomi like '%・reading・%' [or buname_public like …] order by
// kakusu" from the index: SQLite sorts that scan stably, so ties keep the
// table's row order.
std::vector<GlyphRecord> indexedReadingRows(Database &db, const QString &reading, int widestKind)
{
    // The subquery with "in" gives a record once even if the word is filed for it under more than
    // one kind; a join would repeat it.
    Statement st(db, "select * from mj where rowid in (select mjrow from readingrow where word=:Val1 and "
                     "kind<=:Val2) order by kakusu, rowid ");
    st.bind("Val1", reading);
    st.bind("Val2", widestKind);
    return readAll<GlyphColumns>(st);
}
}

void CharacterData::open(const QString &path)
{
    // The error is logged with the path and then thrown on unchanged, so the caller still has to
    // handle it.
    try {
        db.open(path);
    } catch (const DbError &e) {
        qCInfo(lcData).noquote() << "refused" << path << "-" << e.message();
        throw;
    }
    qCDebug(lcData).noquote() << "opened" << path << "format" << db.formatVersion();
}

// Returns 0 when the code is no radical's form; radical numbers start at 1, so 0 cannot be
// mistaken for one.
qint64 CharacterData::radicalOfCharacter(const QString &hexCode)
{
    Statement st(db, "select * from busyu where code=:Val1 ");
    st.bind("Val1", hexCode);
    return st.next() ? st.integer(st.column("busyuNo")) : 0;
}

std::vector<RadicalForm> CharacterData::radicalFormsByStrokes(qint64 radical)
{
    Statement st(db, "select * from busyu where busyuNo=:Val1 order by kakusu ");
    st.bind("Val1", radical);
    return readAll<RadicalColumns>(st);
}

// Grouped by radical number, so the lower number comes first whichever argument held it. Equal
// arguments give each form once.
std::vector<RadicalForm> CharacterData::radicalFormsOfBoth(qint64 radical, qint64 other)
{
    Statement st(db, "select * from busyu where busyuNo=:Val1 or busyuNo=:Val2 order by busyuNo, kakusu");
    st.bind("Val1", radical);
    st.bind("Val2", other);
    return readAll<RadicalColumns>(st);
}

// Sets no order; radicalFormsByStrokes() is the one to use where the order of the forms matters.
std::vector<RadicalForm> CharacterData::formsOfRadical(qint64 radical)
{
    Statement st(db, "select * from busyu where busyuNo=:Val1");
    st.bind("Val1", radical);
    return readAll<RadicalColumns>(st);
}

std::vector<RadicalForm> CharacterData::allRadicalForms()
{
    Statement st(db, "select * from busyu order by kakusu ");
    return readAll<RadicalColumns>(st);
}

std::vector<RadicalForm> CharacterData::radicalFormsWithStrokes(qint64 strokes)
{
    Statement st(db, "select * from busyu where kakusu=:Val1 order by busyuNo ");
    st.bind("Val1", strokes);
    return readAll<RadicalColumns>(st);
}

// No mark closes the pattern, so the text needs to be only the start of one of the names: "さん"
// finds "・さんずい・".
std::vector<RadicalForm> CharacterData::radicalFormsNamed(const QString &start)
{
    Statement st(db, "select * from busyu  where name_public like :Val1 order by kakusu ");
    st.bind("Val1", QStringLiteral("%・") + start + QStringLiteral("%"));
    return readAll<RadicalColumns>(st);
}

std::vector<GlyphRecord> CharacterData::recordsOfRadical(qint64 radical)
{
    Statement st(db, "select * from mj where busyuNo=:Val1 order by kakusu ");
    st.bind("Val1", radical);
    return readAll<GlyphColumns>(st);
}

// The strokes are those of the whole glyph, the same column glyphInfo() reports as the total, not
// the strokes beside the radical.
std::vector<GlyphRecord> CharacterData::recordsOfRadical(qint64 radical, qint64 strokes)
{
    Statement st(db, "select * from mj where busyuNo=:Val1 and kakusu=:Val2 ");
    st.bind("Val1", radical);
    st.bind("Val2", strokes);
    return readAll<GlyphColumns>(st);
}

// The sequence is compared whole, so a character with a selector and the same character without
// one find different records.
std::vector<GlyphRecord> CharacterData::recordsWithGlyph(const QString &glyph)
{
    Statement st(db, "select * from mj where font=:Val1 ");
    st.bind("Val1", glyph);
    return readAll<GlyphColumns>(st);
}

std::vector<GlyphRecord> CharacterData::recordsWithCodes(const QStringList &mjCodes)
{
    // One run for the whole list (a component search lists thousands): a
    // look-up per code through the MJcode index, the list's order kept by
    // walking the list in the outer loop; codes without a record are left out.
    if (mjCodes.isEmpty())
        return {};
    // For an array, json_each gives the index as key, which serves as the place in the list. A
    // code listed twice gives its record at both places.
    Statement st(db, "select mj.*, listed.key as listedAt from json_each(:Val1) as listed "
                     "cross join mj on mj.MJcode = listed.value");
    st.bind("Val1", QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(mjCodes)).toJson(QJsonDocument::Compact)));
    // readAll() does not fit here, since each row's place has to be read along with its record.
    const GlyphColumns columns(st);
    const int at = st.column("listedAt");
    std::vector<std::pair<qint64, GlyphRecord>> found;
    found.reserve(size_t(mjCodes.size()));
    while (st.next())
        found.emplace_back(st.integer(at), columns.read(st));
    // The loop order gives the list's order; should a planner not, sort.
    auto byPlace = [](const auto &a, const auto &b) { return a.first < b.first; };
    // The check is one pass over the rows, so the usual case costs no sort.
    if (!std::is_sorted(found.begin(), found.end(), byPlace))
        std::stable_sort(found.begin(), found.end(), byPlace);
    std::vector<GlyphRecord> out;
    out.reserve(found.size());
    for (auto &f : found)
        out.push_back(std::move(f.second));
    return out;
}

std::vector<GlyphRecord> CharacterData::recordsWithStrokes(qint64 strokes)
{
    Statement st(db, "select * from mj where kakusu=:Val1  order by busyuNo");
    st.bind("Val1", strokes);
    return readAll<GlyphColumns>(st);
}

// Kind 1 limits the index to readings, matching the scan below, which looks at yomi alone.
std::vector<GlyphRecord> CharacterData::recordsWithReading(const QString &reading)
{
    if (indexed(db, reading))
        return indexedReadingRows(db, reading, 1);
    Statement st(db, "select * from mj where yomi like :Val1 order by kakusu ");
    st.bind("Val1", dotted(reading));
    return readAll<GlyphColumns>(st);
}

// Kind 2 lets radical names in as well, as the second LIKE does in the scan.
std::vector<GlyphRecord> CharacterData::recordsWithReadingOrRadicalName(const QString &reading)
{
    if (indexed(db, reading))
        return indexedReadingRows(db, reading, 2);
    Statement st(db, "select * from mj where yomi like :Val1 or buname_public like :Val2 order by kakusu ");
    st.bind("Val1", dotted(reading));
    st.bind("Val2", dotted(reading));
    return readAll<GlyphColumns>(st);
}

std::vector<GlyphRecord> CharacterData::recordsWithReadingOrRadicalName(const QString &reading, qint64 strokes)
{
    // The parentheses are needed because "and" binds tighter than "or": without them a match in
    // yomi would pass with any stroke count.
    Statement st(db, "select * from mj where (yomi like :Val1 or buname_public like :Val2) and kakusu=:Val3 ");
    st.bind("Val1", dotted(reading));
    st.bind("Val2", dotted(reading));
    st.bind("Val3", strokes);
    return readAll<GlyphColumns>(st);
}

// Both families come as one list ordered by ivs, not one after the other. A partner equal to ucs
// adds nothing, as each record is tested once.
std::vector<GlyphRecord> CharacterData::familyRecords(const QString &ucs, const QString &partnerUcs)
{
    Statement st(db, "select * from mj where (ucs=:Val1 or ucs=:Val2)  order by ivs");
    st.bind("Val1", ucs);
    st.bind("Val2", partnerUcs);
    return readAll<GlyphColumns>(st);
}

// The code may stand on either side, but the pair is given old form first: both 570B and 56FD give
// 570B, 56FD. Only the first row is used, and without one the pair is empty.
OldNewPair CharacterData::oldNewPairOf(const QString &hexCode)
{
    Statement st(db, "select * from \"oldnewucs\" where newucs=:Val1 or olducs=:Val1");
    st.bind("Val1", hexCode);
    if (!st.next())
        return {};
    return {st.text(st.column("olducs")), st.text(st.column("newucs"))};
}

// Looks at the new side alone, so a code that appears only as an old form gives false.
bool CharacterData::isNewForm(const QString &hexCode)
{
    Statement st(db, "select * from \"oldnewucs\" where newucs=:Val1 ");
    st.bind("Val1", hexCode);
    return st.next();
}

// One text is tried in three ways: "1B002" is compared with the glyph as it is, with the code
// point as "U+1B002" and with the MJ code as "MJ1B002".
std::vector<HentaiganaRecord> CharacterData::hentaiganaMatching(const QString &text)
{
    Statement st(db, "select * from hentaikana where font=:Val1 or ucs=:Val2 or MJcode=:Val3 ");
    st.bind("Val1", text);
    st.bind("Val2", QStringLiteral("U+") + text);
    st.bind("Val3", QStringLiteral("MJ") + text);
    return readAll<HentaiganaColumns>(st);
}

std::vector<HentaiganaRecord> CharacterData::allHentaigana()
{
    Statement st(db, "select * from hentaikana order by ucs ");
    return readAll<HentaiganaColumns>(st);
}

std::vector<HentaiganaRecord> CharacterData::hentaiganaOfParent(const QString &ucs)
{
    Statement st(db, "select * from hentaikana where ucsparent=:Val1 ");
    st.bind("Val1", ucs);
    return readAll<HentaiganaColumns>(st);
}

std::vector<HentaiganaRecord> CharacterData::hentaiganaWithReading(const QString &reading)
{
    Statement st(db, "select * from hentaikana where yomi like :Val1 order by ucs ");
    st.bind("Val1", dotted(reading));
    return readAll<HentaiganaColumns>(st);
}

// Fills the records in place. One without a row in kanasource, and every one on a file without the
// address tables, keeps the source it came with.
void CharacterData::addKanaSources(std::vector<HentaiganaRecord> &records)
{
    if (records.empty() || !db.hasAddressTables())
        return;
    for (HentaiganaRecord &h : records) {
        Statement st(db, "select jibo from kanasource where MJcode=:Val1 ");
        st.bind("Val1", h.mjcode);
        if (st.next())
            h.source = st.text(0);
    }
}

// The key is the character itself, not its hex code. The column is found once before the loop, and
// a character without variants gives an empty list.
QStringList CharacterData::variantsOf(const QString &character)
{
    Statement st(db, "select * from itaiji where ucs=:Val1 ");
    st.bind("Val1", character);
    const int variant = st.column("ivucs");
    QStringList out;
    while (st.next())
        out << st.text(variant);
    return out;
}
