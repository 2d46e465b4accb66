#include "addressdata.h"

#include "codepoint.h"
#include "dbformat.h"

namespace {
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
    return "koseki";
}

QStringList column(Query &q, const QString &name)
{
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.text(name);
    return out;
}

// The builder stores an absent value as NULL, which reads as "" or 0.
std::optional<QString> optionalText(const Query &q, const QString &name)
{
    const QString v = q.text(name);
    return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
}

std::optional<int> optionalNumber(const Query &q, const QString &name)
{
    const qint64 v = q.integer(name);
    return v > 0 ? std::optional<int>(int(v)) : std::nullopt;
}

// "・ヘン・あたり・" -> ヘン, あたり
QStringList dottedList(const QString &s)
{
    QStringList out = s.split(QChar(0x30FB), Qt::SkipEmptyParts);
    return out;
}

int countOf(Database &db, const QString &sql, const QString &value)
{
    Query q(&db);
    q.setSql(sql);
    q.bindText(QStringLiteral("Val1"), value);
    q.open();
    return q.recordCount() ? int(q.integer(QStringLiteral("n"))) : 0;
}

QString radicalCharacter(Database &db, int number)
{
    Query q(&db);
    q.setSql(QStringLiteral("select ucs from busyu where busyuNo=:Val1 order by rowid limit 1"));
    q.bindInt(QStringLiteral("Val1"), number);
    q.open();
    return q.recordCount() ? q.text(QStringLiteral("ucs")) : QString();
}
}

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
    if (!db.isOpen() || db.hasAddressTables())
        return {};
    return QStringLiteral("データベース %1 は古い形式です．戸籍・登記・住基ネット・入管・JIS・大漢和の番号，互換漢字と "
                          "SVS，部品による検索と，文字の詳しい情報を使うには，セットアップのコマンドで"
                          "データベースを作り直してください．")
        .arg(db.path());
}

QStringList glyphsWithCode(Database &db, CodeKind kind, const QString &code)
{
    if (!db.hasAddressTables() || code.isEmpty())
        return {};
    Query q(&db);
    // The column name comes from the enumeration, never from the user's text.
    q.setSql(QStringLiteral("select m.MJcode from mjinfo i join mj m on m.MJcode=i.MJcode where i.%1=:Val1 "
                            "order by m.ucsnum, m.ivs")
                 .arg(QLatin1String(columnOf(kind))));
    q.bindText(QStringLiteral("Val1"), code);
    q.open();
    return column(q, QStringLiteral("MJcode"));
}

std::optional<QString> glyphOfAlias(Database &db, const QString &sequence)
{
    if (!db.hasAddressTables() || sequence.isEmpty())
        return std::nullopt;
    Query q(&db);
    q.setSql(QStringLiteral("select MJcode from glyphalias where alias=:Val1"));
    q.bindText(QStringLiteral("Val1"), sequence);
    q.open();
    if (q.recordCount() == 0)
        return std::nullopt;
    return q.text(QStringLiteral("MJcode"));
}

std::optional<QString> componentForm(Database &db, const QString &part)
{
    if (!db.hasAddressTables() || part.isEmpty())
        return std::nullopt;
    Query q(&db);
    q.setSql(QStringLiteral("select part from component where part=:Val1 limit 1"));
    q.bindText(QStringLiteral("Val1"), part);
    q.open();
    if (q.recordCount())
        return part;
    q.setSql(QStringLiteral("select part from componentfold where ch=:Val1"));
    q.bindText(QStringLiteral("Val1"), part);
    q.open();
    if (q.recordCount())
        return q.text(QStringLiteral("part"));
    return std::nullopt;
}

QStringList defaultGlyphsContaining(Database &db, const std::vector<ComponentCount> &parts)
{
    if (!db.hasAddressTables() || parts.empty())
        return {};
    // One index range for the first part; every further part is one
    // primary-key probe per candidate.
    QString sql = QStringLiteral("select m.MJcode from component c0");
    QString where = QStringLiteral(" where c0.part=:p0 and c0.n>=:n0");
    for (size_t i = 1; i < parts.size(); ++i) {
        const QString c = QStringLiteral("c%1").arg(i);
        sql += QStringLiteral(" join component %1 on %1.part=:p%2 and %1.whole=c0.whole and %1.n>=:n%2").arg(c).arg(i);
    }
    sql += QStringLiteral(" join basechar b on b.ucs=c0.whole join mj m on m.MJcode=b.MJcode") + where +
           QStringLiteral(" order by m.kakusu, b.ucsnum");
    Query q(&db);
    q.setSql(sql);
    for (size_t i = 0; i < parts.size(); ++i) {
        q.bindText(QStringLiteral("p%1").arg(i), parts[i].part);
        q.bindInt(QStringLiteral("n%1").arg(i), parts[i].count);
    }
    q.open();
    return column(q, QStringLiteral("MJcode"));
}

bool readingMayMatch(Database &db, const QString &reading, ReadingScope scope)
{
    if (!db.hasAddressTables() || reading.isEmpty() || reading.contains(u'%') || reading.contains(u'_') ||
        reading.contains(QChar(0x30FB)))
        return true;
    Query q(&db);
    // word is compared without regard to ASCII case, as LIKE does.
    q.setSql(QStringLiteral("select 1 as found from readingword where word=:Val1 and kind<=:Val2 limit 1"));
    q.bindText(QStringLiteral("Val1"), reading);
    q.bindInt(QStringLiteral("Val2"), scope == ReadingScope::Readings ? 1 : 2);
    q.open();
    return q.recordCount() > 0;
}

std::optional<GlyphInfo> glyphInfo(Database &db, const QString &mjCode)
{
    GlyphInfo g;
    g.mjCode = mjCode;
    const bool full = db.hasAddressTables();
    Query q(&db);
    q.setSql(QStringLiteral("select * from mj where MJcode=:Val1"));
    q.bindText(QStringLiteral("Val1"), mjCode);
    q.open();
    if (q.recordCount() == 0) {
        q.setSql(QStringLiteral("select * from hentaikana where MJcode=:Val1"));
        q.bindText(QStringLiteral("Val1"), mjCode);
        q.open();
        if (q.recordCount() == 0)
            return std::nullopt;
        g.hentaigana = true;
        g.glyph = q.text(QStringLiteral("font"));
        g.codePoint = q.text(QStringLiteral("ucs"));
        g.soundValues = dottedList(q.text(QStringLiteral("yomi")));
        if (full) {
            q.setSql(QStringLiteral("select * from kanasource where MJcode=:Val1"));
            q.bindText(QStringLiteral("Val1"), mjCode);
            q.open();
            if (q.recordCount()) {
                g.kanaSource = optionalText(q, QStringLiteral("jibo"));
                g.koseki = optionalText(q, QStringLiteral("koseki"));
            }
        }
        return g;
    }

    g.glyph = q.text(QStringLiteral("font"));
    g.codePoint = q.text(QStringLiteral("ucs"));
    const QString ivs = q.text(QStringLiteral("ivs"));
    if (const qsizetype sep = ivs.indexOf(QLatin1Char('_')); sep >= 0)
        g.selector = ivs.mid(sep + 1);
    g.totalStrokes = optionalNumber(q, QStringLiteral("kakusu"));
    g.readings = dottedList(q.text(QStringLiteral("yomi")));
    g.kanjiPolicy = optionalText(q, QStringLiteral("sesaku"));
    const int filed = int(q.integer(QStringLiteral("busyuNo")));
    const CodePoints cps = TextToUCS4(g.glyph);
    const QString base = cps.empty() ? QString() : CodePointToText(cps.front());
    const QString baseHex = g.codePoint.mid(2);

    if (full) {
        q.setSql(QStringLiteral("select * from mjinfo where MJcode=:Val1"));
        q.bindText(QStringLiteral("Val1"), mjCode);
        q.open();
        if (q.recordCount()) {
            g.koseki = optionalText(q, QStringLiteral("koseki"));
            g.toki = optionalText(q, QStringLiteral("toki"));
            g.juki = optionalText(q, QStringLiteral("juki"));
            g.nyukanSeiji = optionalText(q, QStringLiteral("nyukan_seiji"));
            g.nyukanGaiji = optionalText(q, QStringLiteral("nyukan_gaiji"));
            g.jisX0213 = optionalText(q, QStringLiteral("x0213"));
            g.jisX0212 = optionalText(q, QStringLiteral("x0212"));
            g.daikanwa = optionalText(q, QStringLiteral("daikanwa"));
            g.nihongoKanjiJiten = optionalNumber(q, QStringLiteral("nihongo_kanji_jiten"));
            g.shinDaijiten = optionalNumber(q, QStringLiteral("shin_daijiten"));
            g.daijigen = optionalNumber(q, QStringLiteral("daijigen"));
            g.daikangorin = optionalNumber(q, QStringLiteral("daikangorin"));
            g.compatibilityIdeograph = optionalText(q, QStringLiteral("compat"));
            g.standardizedVariant = optionalText(q, QStringLiteral("svs"));
            g.version = optionalText(q, QStringLiteral("version"));
            g.note = optionalText(q, QStringLiteral("note"));
        }
        q.setSql(QStringLiteral("select * from mjradical where MJcode=:Val1 order by seq"));
        q.bindText(QStringLiteral("Val1"), mjCode);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            RadicalEntry r;
            r.number = int(q.integer(QStringLiteral("busyuNo")));
            if (!q.text(QStringLiteral("naikakusu")).isEmpty())
                r.innerStrokes = int(q.integer(QStringLiteral("naikakusu")));
            r.filedUnder = r.number == filed;
            g.radicals.push_back(r);
        }
        q.setSql(QStringLiteral("select * from basechar where ucs=:Val1"));
        q.bindText(QStringLiteral("Val1"), g.codePoint);
        q.open();
        if (q.recordCount()) {
            g.meaning = optionalText(q, QStringLiteral("definition"));
            g.description = optionalText(q, QStringLiteral("ids"));
        }
        q.setSql(QStringLiteral("select part, n from component where whole=:Val1 order by n desc, part"));
        q.bindText(QStringLiteral("Val1"), g.codePoint);
        q.open();
        for (q.first(); !q.eof(); q.next())
            g.components.push_back({q.text(QStringLiteral("part")), int(q.integer(QStringLiteral("n")))});
    }
    if (g.radicals.empty() && filed > 0)
        g.radicals.push_back({filed, QString(), std::nullopt, true});
    for (RadicalEntry &r : g.radicals)
        r.character = radicalCharacter(db, r.number);

    q.setSql(QStringLiteral("select * from \"oldnewucs\" where newucs=:Val1 or olducs=:Val1"));
    q.bindText(QStringLiteral("Val1"), baseHex);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const bool isNew = q.text(QStringLiteral("newucs")) == baseHex;
        const QString other = q.text(isNew ? QStringLiteral("olducs") : QStringLiteral("newucs"));
        if (const auto cp = ParseInteger(QStringLiteral("0x") + other))
            g.partners.push_back({isNew ? FormPartner::Role::OldForm : FormPartner::Role::NewForm,
                                  CodePointToText(char32_t(*cp))});
    }
    g.familySize = countOf(db, QStringLiteral("select count(*) as n from mj where ucs=:Val1"), g.codePoint);
    if (const int v = countOf(db, QStringLiteral("select count(*) as n from itaiji where ucs=:Val1"), base); v > 0)
        g.variantCount = v;
    return g;
}
