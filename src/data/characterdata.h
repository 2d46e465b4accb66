#pragma once
// Every question the program asks the character database, each a named
// function that answers with values. The statement texts live here only.
#include "database.h"

#include <QString>
#include <QStringList>
#include <vector>

// A row of table mj: one MJ glyph.
struct GlyphRecord {
    QString mjcode;   // MJ028000
    QString ucs;      // U+9089
    QString ivs;      // 9089_E010F, or empty without a selector
    QString font;     // the glyph as text
    qint64 strokes = 0;
    QString readings; // "・"-delimited
    QString category; // 常用漢字, 人名用漢字 or empty
};

// A row of table busyu: one form of a radical.
struct RadicalForm {
    qint64 radical = 0; // the radical's number (1-214)
    qint64 strokes = 0;
    QString form;       // the form as text
    QString name;       // e.g. 水部(みず・さんずい・したみず)
    QString publicName; // "・"-delimited names of this form
};

// A row of table hentaikana.
struct HentaiganaRecord {
    QString ucs; // U+1B017
    QString font;
    QString mjcode;
    QString readings;
    QString parent; // code of the kana it stands for, U+304B
    QString source; // its 字母 (佳 for 𛀙); empty when the database has none
};

// An old and a new form of a Joyo kanji, as hexadecimal code points.
struct OldNewPair {
    QString olducs;
    QString newucs;
};

class CharacterData {
public:
    // Opens the database file for reading only; throws DbError.
    // Says under the data logging category what was opened or refused: the
    // window's connection, on the main thread (the record list's first rows
    // may be read on another before the application exists).
    void open(const QString &path);
    void close() { db.close(); }
    bool isOpen() const { return db.isOpen(); }
    Database &database() { return db; }

    // Every function below throws DbError when the database cannot answer.

    // The radical filed under a character's code (hexadecimal), 0 for none.
    qint64 radicalOfCharacter(const QString &hexCode);
    // The forms of one radical, by stroke count.
    std::vector<RadicalForm> radicalFormsByStrokes(qint64 radical);
    // The forms of two radicals, by radical and stroke count.
    std::vector<RadicalForm> radicalFormsOfBoth(qint64 radical, qint64 other);
    // The forms of one radical in table order, for its description line.
    std::vector<RadicalForm> formsOfRadical(qint64 radical);
    std::vector<RadicalForm> allRadicalForms();
    std::vector<RadicalForm> radicalFormsWithStrokes(qint64 strokes);
    // Forms one of whose names starts with the text (a LIKE pattern).
    std::vector<RadicalForm> radicalFormsNamed(const QString &start);

    std::vector<GlyphRecord> recordsOfRadical(qint64 radical);
    std::vector<GlyphRecord> recordsOfRadical(qint64 radical, qint64 strokes);
    std::vector<GlyphRecord> recordsWithGlyph(const QString &glyph);
    // The records of these MJ codes, in the order given; unknown codes are left out.
    std::vector<GlyphRecord> recordsWithCodes(const QStringList &mjCodes);
    std::vector<GlyphRecord> recordsWithStrokes(qint64 strokes);
    // Readings and radical names are LIKE patterns: % and _ are wildcards.
    std::vector<GlyphRecord> recordsWithReading(const QString &reading);
    std::vector<GlyphRecord> recordsWithReadingOrRadicalName(const QString &reading);
    std::vector<GlyphRecord> recordsWithReadingOrRadicalName(const QString &reading, qint64 strokes);
    // The records of a code point and of its old or new partner, by selector.
    std::vector<GlyphRecord> familyRecords(const QString &ucs, const QString &partnerUcs);

    // The pair a code point (hexadecimal) belongs to; empty when none.
    OldNewPair oldNewPairOf(const QString &hexCode);
    // Whether the code point is the new form of a pair.
    bool isNewForm(const QString &hexCode);

    // Hentaigana whose glyph is the text, whose code is U+text or whose MJ
    // code is MJtext.
    std::vector<HentaiganaRecord> hentaiganaMatching(const QString &text);
    std::vector<HentaiganaRecord> allHentaigana();
    std::vector<HentaiganaRecord> hentaiganaOfParent(const QString &ucs);
    std::vector<HentaiganaRecord> hentaiganaWithReading(const QString &reading);
    // Fills in each record's 字母 where the database holds it.
    void addKanaSources(std::vector<HentaiganaRecord> &records);

    // The variant characters listed for a character.
    QStringList variantsOf(const QString &character);

private:
    Database db;
};
