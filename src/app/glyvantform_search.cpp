// The search, the radical list and the hentaigana list of the main window.
#include "glyvantform.h"

#include "glyphgrid.h"
#include "glyphgridview.h"
#include "lists.h"
#include "refill.h"
#include "searchkey.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTimer>

// The null sender marks a search started from the keyboard; PrepareSearchText relies on it when it
// has to put the search off. Auto-repeat releases are dropped, so holding Enter down starts one
// search.
void TGlyvantForm::Edit_SearchKeyUp(QKeyEvent *e)
{
    // The keys held are those of this release, not of the moment it is handled.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat())
        Btn_SearchClick(nullptr, ModifiersOf(e->modifiers()));
}

// Returns true only when the caller should search at once. An empty text, a search put off by a
// composition and the hentaigana button all give false; Btn_HenKanaClick therefore ignores the
// result and reads the box itself. Resetting the column count undoes the two-column layout a
// hentaigana result may have left.
bool TGlyvantForm::PrepareSearchText(QObject *sender, const Modifiers &held)
{
    // 1: whatever follows
    if (StringGrid1->columnCount() != FGridColCnt)
        StringGrid1->setColumnCount(FGridColCnt);
    // 2: a pending composition is committed first
    if (FImeFlag) {
        FImeFlag = false;
        if (QInputMethod *im = QGuiApplication::inputMethod())
            im->commit();
        const QString preedit = Edit_Search->preedit();
        if (!preedit.isEmpty()) { // no input method took the commit: deliver it ourselves
            QInputMethodEvent commit;
            commit.setCommitString(preedit);
            QCoreApplication::sendEvent(Edit_Search, &commit);
        }
        // Cleared a second time in case the events sent by the commit set it again; otherwise the
        // next call would take this branch once more.
        FImeFlag = false;
        // The search button goes straight on with the committed text. An Enter search is queued
        // for the next pass of the event loop, with held captured by copy because the caller's
        // modifiers are gone by then.
        if (sender != Btn_Search) {
            // the committing Enter's release would start the search anew
            if (sender == nullptr)
                QTimer::singleShot(0, this, [this, held] { Btn_SearchClick(nullptr, held); });
            return false;
        }
    }
    // 3-4
    const QString text = NormalizeSearchText(Edit_Search->text());
    if (text.isEmpty()) {
        Edit_Search->clear();
        return false;
    }
    // Written back because the callers take the text from the box, not from this method.
    Edit_Search->setText(text);
    // 5
    return sender != Btn_HenKana;
}

bool TGlyvantForm::FindInTable(const QString &table, const QString &text)
{
    // The member hides the free function of the same name, so the :: is needed to reach the one
    // that takes the query.
    return ::FindInTable(FDQuery2, table, text);
}

// Expects FDQuery2 to hold the wanted busyu rows and GlyphList to be empty, since entries are
// appended. A query without rows gives an empty grid and a count of 0 in the title.
void TGlyvantForm::ListRadicals()
{
    const int n = FDQuery2.recordCount();
    StringGrid1->setRowPos(0);
    StringGrid1->setColPos(0);
    FDQuery2.first();
    for (int i = 0; i < n; ++i) {
        GlyphList.push_back(MakeRadicalEntry(FDQuery2, FDQuery3));
        FDQuery2.next();
    }
    showGlyphs(StringGrid1->columnCount());
    StringGrid1->setRowPos(0);
    StringGrid1->setColPos(0);
    StringGrid1SelectCell(0, 0);
    StringGrid1->viewport()->update();
    setWindowTitle(ResultCountTitle(FFormCaption, int(GlyphList.size())));
}

// Tries one kind of match after another; found stops the later ones, so their order is their
// priority. FDQuery2 fetches candidate rows, while FDQuery1, the visible list, is moved by Locate.
// FFindYomi keeps what kind of hit it was, or "not Found".
void TGlyvantForm::Btn_SearchClick(QObject *sender, std::optional<Modifiers> held)
{
    // Read now, while the event that starts the search is being handled.
    const Modifiers m = held ? *held : opt.keyboard();
    if (!PrepareSearchText(sender, m))
        return;
    // These tell the catch block what still has to be undone.
    bool cursorSet = false, suspended = false;
    try {
        const TSearchKey key = ParseSearchKey(Edit_Search->text());
        const QString &Key = key.Key;
        // 7: hentaigana hand-over
        if (!Key.isEmpty() && FindInTable(QStringLiteral("hentaikana"), Key)) {
            // Passing Btn_Search says that the text is prepared and a match is known. The
            // hand-over comes before the cursor and the list display are touched, so this return
            // has nothing to restore.
            Btn_HenKanaClick(Btn_Search);
            return;
        }
        // 8-10
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorSet = true;
        FFindYomi.clear();
        GlyphList.clear();
        // Shift and Ctrl together make all three false. Such a search skips the radical lists and
        // the code lookups, but can still reach the stroke-count search for a number and the plain
        // reading search.
        const bool shiftOnly = m.shift && !m.ctrl, ctrlOnly = m.ctrl && !m.shift;
        const bool none = !m.shift && !m.ctrl;
        FDQuery1.suspendDisplay();
        suspended = true;
        bool found = false;
        const QString table = QStringLiteral("select * from ") + FTableName;
        // Moves the record list to the first row of FDQuery2, so the query's order decides which
        // record is shown. Callers check first that there is a row; the result is false if the
        // list lacks that MJcode.
        auto locateFirst = [this] {
            FDQuery2.first();
            return FDQuery1.Locate(QStringLiteral("MJcode"), FDQuery2.text(QStringLiteral("MJcode")));
        };

        if (!Key.isEmpty()) { // a key of only "U+"/"MJ" means nothing: the empty result
            // 11: the radical of the first character
            FDQuery2.setSql(QStringLiteral("select * from busyu where code=:Val "));
            FDQuery2.bindText(QStringLiteral("Val"), HexCode(key.FirstCode));
            FDQuery2.open();
            FDQuery2.first();
            // 0 stands for "the first character is no radical".
            const qint64 R = FDQuery2.recordCount() > 0 ? FDQuery2.integer(QStringLiteral("busyuNo")) : 0;
            if (!key.DigitOrKana) {
                if (R == 0 && (m.shift || m.ctrl)) {
                    // Nothing was found, but setting this keeps the later steps from running. It
                    // also skips the common not-found block at the end, so the same work is done
                    // here.
                    found = true;
                    FDQuery2.close();
                    FFindYomi = QStringLiteral("not Found");
                    RelocateCurrentRecord();
                }
                if (!found && R > 0) {
                    if (shiftOnly && key.Number < 0) {
                        // Radical 163 is listed together with 170; sorting by busyuNo first keeps
                        // the two groups apart, 163 leading.
                        if (R == 163) {
                            FDQuery2.setSql(QStringLiteral(
                                "select * from busyu where busyuNo=:val1 or busyuNo=:val2 order by busyuNo, kakusu"));
                            FDQuery2.bindInt(QStringLiteral("Val1"), R);
                            FDQuery2.bindInt(QStringLiteral("Val2"), 170);
                        } else {
                            FDQuery2.setSql(QStringLiteral("select * from busyu where busyuNo=:val order by kakusu "));
                            FDQuery2.bindInt(QStringLiteral("Val"), R);
                        }
                        FDQuery2.open();
                        ListRadicals();
                        found = true;
                    } else if (ctrlOnly) {
                        // 12: records of the radical, optionally with a stroke count
                        FFindYomi = QStringLiteral("busyoNo");
                        bool run = true;
                        // DigitPos counts from 1, and -1 means no digit. 木5 has DigitPos 2 and
                        // Number 5, so it asks for the records of that radical with kakusu 5; 木
                        // alone takes the next branch and lists them all by kakusu.
                        if (key.DigitPos > 1 && key.Number > 0) {
                            FDQuery2.setSql(table + QStringLiteral(" where busyuNo=:Val1 and kakusu=:Val2 "));
                            FDQuery2.bindInt(QStringLiteral("Val1"), R);
                            FDQuery2.bindInt(QStringLiteral("Val2"), key.Number);
                        } else if (key.DigitPos == -1) {
                            FDQuery2.setSql(table + QStringLiteral(" where busyuNo=:Val1 order by kakusu "));
                            FDQuery2.bindInt(QStringLiteral("Val1"), R);
                        } else {
                            run = false; // 木0, 木12画: no stroke count to search for
                            FFindYomi.clear();
                        }
                        if (run) {
                            FDQuery2.open();
                            if (FDQuery2.recordCount() == 0)
                                FFindYomi.clear();
                            else
                                found = locateFirst();
                        }
                    }
                }
            }
            // 13: glyph, code point, code text, MJ code
            if (none) {
                // Tried in turn: the key as a font value, as a single character (一 becomes
                // U+4E00), as hex digits (4E00 becomes U+4E00) and as an MJ number. A plain 12
                // that matches none of these goes on to the stroke counts below.
                if (!found) {
                    FDQuery2.setSql(table + QStringLiteral(" where font=:Val1 "));
                    FDQuery2.bindText(QStringLiteral("Val1"), Key);
                    FDQuery2.open();
                    if (FDQuery2.recordCount() > 0)
                        found = locateFirst();
                }
                if (!found && key.DigitPos == -1)
                    found = FDQuery1.Locate(QStringLiteral("ucs"), QStringLiteral("U+") + HexCode(SingleCodePoint(key)));
                if (!found)
                    found = FDQuery1.Locate(QStringLiteral("ucs"), QStringLiteral("U+") + Key);
                if (!found)
                    found = FDQuery1.Locate(QStringLiteral("MJcode"), QStringLiteral("MJ") + Key);
            }
            // 14: a number
            if (!found && key.DigitPos == 1 && key.KeyIsNumber) {
                if (shiftOnly) {
                    // 0 lists the radicals of every stroke count. Even an empty list counts as
                    // found, so the number is not tried as a reading afterwards.
                    if (key.Number == 0) {
                        FDQuery2.setSql(QStringLiteral("select * from busyu order by kakusu "));
                    } else {
                        FDQuery2.setSql(QStringLiteral("select * from busyu where kakusu=:value order by busyuNo "));
                        FDQuery2.bindInt(QStringLiteral("value"), key.Number);
                    }
                    FDQuery2.open();
                    ListRadicals();
                    found = true;
                } else if (key.Number >= 1 && key.Number <= 64) {
                    FFindYomi = Key;
                    FDQuery2.setSql(table + QStringLiteral(" where kakusu=:Val1  order by busyuNo"));
                    FDQuery2.bindInt(QStringLiteral("Val1"), key.Number);
                    FDQuery2.open();
                    if (FDQuery2.recordCount() > 0)
                        found = locateFirst();
                }
            }
            // 15: a reading
            if (!found) {
                // Drops the rows of an earlier step; without this, a key that cannot be a reading
                // would list them as radicals.
                FDQuery2.close();
                if (shiftOnly) {
                    if (CanBeReading(Key)) { // else no radical name: an empty list
                        FDQuery2.setSql(QStringLiteral("select * from busyu  where name_public like :Val2 order by kakusu "));
                        // With no closing dot, the key need only begin a name: き also matches
                        // ・きへん・. The reading patterns below have a dot on both sides and match
                        // whole entries only.
                        FDQuery2.bindText(QStringLiteral("Val2"), QStringLiteral("%・") + Key + QStringLiteral("%"));
                        FDQuery2.open();
                    }
                    ListRadicals();
                    found = true;
                } else if (CanBeReading(Key)) {
                    // For き4 DigitPos is 2, so the reading is き and the 4 is left for the kakusu
                    // condition.
                    FFindYomi = key.DigitPos > 1 ? Key.left(key.DigitPos - 1) : Key;
                    const QString pattern = QStringLiteral("%・") + FFindYomi + QStringLiteral("・%");
                    if (ctrlOnly) {
                        if (FFindYomi == Key) {
                            FDQuery2.setSql(table + QStringLiteral(
                                                        " where yomi like :Val1 or buname_public like :Val2 order by kakusu "));
                        } else {
                            FDQuery2.setSql(table + QStringLiteral(
                                                        " where (yomi like :Val1 or buname_public like :Val2) and kakusu=:Val3 "));
                            FDQuery2.bindInt(QStringLiteral("Val3"), key.Number);
                        }
                        FDQuery2.bindText(QStringLiteral("Val1"), pattern);
                        FDQuery2.bindText(QStringLiteral("Val2"), pattern);
                    } else {
                        // Without Ctrl alone a number is not split off, so the whole key is the
                        // reading again.
                        FFindYomi = Key;
                        FDQuery2.setSql(table + QStringLiteral(" where yomi like :Val1 order by kakusu "));
                        FDQuery2.bindText(QStringLiteral("Val1"), QStringLiteral("%・") + Key + QStringLiteral("・%"));
                    }
                    FDQuery2.open();
                    if (FDQuery2.recordCount() > 0)
                        found = locateFirst();
                }
            }
        }
        // 16-18
        FDQuery1.resumeDisplay();
        // Cleared at once, so that an error in the lines below does not resume the display twice.
        suspended = false;
        if (!found) {
            FDQuery2.close();
            FFindYomi = QStringLiteral("not Found");
            RelocateCurrentRecord();
        }
        QApplication::restoreOverrideCursor();
        cursorSet = false;
    } catch (...) {
        // An error must not leave the record list frozen or the cursor waiting.
        if (suspended)
            FDQuery1.resumeDisplay();
        if (cursorSet)
            QApplication::restoreOverrideCursor();
        FFindYomi.clear();
        // Rethrows the current exception inside guarded, which reports it. This works only within
        // the catch block, and comes last so that the message appears with the list and cursor
        // restored.
        guarded([] { throw; });
    }
}

// Serves both its own button and the hand-over from Btn_SearchClick; only the former still has to
// prepare the text.
void TGlyvantForm::Btn_HenKanaClick(QObject *sender)
{
    guarded([&] {
        bool found = sender == Btn_Search;
        if (!found)
            PrepareSearchText(Btn_HenKana);
        QString text = Edit_Search->text();
        if (text.isEmpty())
            return;
        text = RemoveFirst(RemoveFirst(text, QStringLiteral("U+")), QStringLiteral("MJ"));
        FFindYomi.clear();
        GlyphList.clear();
        found = FindHentaiganaRows(FDQuery2, text, found);
        StringGrid1->setRowPos(0);
        StringGrid1->setColPos(0);
        if (found) {
            // The text 0 fills the normal grid with hentaigana alone. Other texts use two columns,
            // each row pairing a hentaigana with its parent, so the two entries must be appended
            // in that order.
            const int cols = text == QStringLiteral("0") ? FGridColCnt : 2;
            const int n = FDQuery2.recordCount();
            FDQuery2.first();
            for (int i = 0; i < n; ++i) {
                GlyphList.push_back(MakeHentaiganaEntry(FDQuery2));
                if (text != QStringLiteral("0"))
                    GlyphList.push_back(MakeParentEntry(FDQuery2));
                FDQuery2.next();
            }
            showGlyphs(cols);
            StringGrid1->setRowPos(0);
            StringGrid1->setColPos(0);
            StringGrid1SelectCell(0, 0);
            StringGrid1->viewport()->update();
        } else {
            FDQuery2.close();
            FFindYomi = QStringLiteral("not Found");
            RelocateCurrentRecord();
        }
        // In two columns a result takes two entries: 3 rows give 6 entries and a count of 3. The
        // grid is asked, not the text, because the not-found path also ends here.
        const int count = StringGrid1->columnCount() == 2 ? int(GlyphList.size()) / 2 : int(GlyphList.size());
        setWindowTitle(ResultCountTitle(FFormCaption, count));
    });
}
