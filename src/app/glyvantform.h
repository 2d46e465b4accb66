#pragma once
// The main window: search bar, record list, glyph grid and its detail lines.
#include "copytext.h"
#include "database.h"
#include "fontinfo.h"
#include "keyboard.h"
#include "recordlist.h"
#include "settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTableView>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class GlyphGridView;
class RecordListModel;
class TItaijiListForm;
class Paster;

// The search box: reports whether an input-method composition is open, and
// key releases; the release of an Enter only when its press came here too
// (or to the input method composing here), never the release of an Enter
// that closed a message box.
class SearchEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    bool *imeFlag = nullptr;
    QString preedit() const { return pending; }
    std::function<void(QKeyEvent *)> keyUp;
    std::function<bool(const QString &source)> acceptDrop;
    std::function<void(const QString &text)> dropped;

protected:
    void inputMethodEvent(QInputMethodEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    QString pending;
    bool enterPressedHere = false;
};

// The top bar: a double-click on its empty area switches stay-on-top.
class TopPanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    std::function<void()> doubleClicked;

protected:
    void mouseDoubleClickEvent(QMouseEvent *e) override;
};

class ClickableImage : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
};

struct GlyvantOptions {
    QString databasePath;       // default: IPAmj.db3 in the working directory
    QString settingsPath;       // default: beside the program file
    KeyboardState keyboard;     // default: the window system's
    std::function<void(const QString &url)> openUrl; // default: the desktop's browser
    LookupBases lookup;
    bool showErrors = true;     // message boxes; tests read lastError instead
    // The record list read beforehand (the program reads it while the
    // windows are built); the set-up waits for it instead of reading it.
    std::function<RecordList::Snapshot()> preloadedRecords;
};

class TGlyvantForm : public QWidget {
    Q_OBJECT
public:
    using Options = GlyvantOptions;
    explicit TGlyvantForm(Options options = {}, QWidget *parent = nullptr);
    ~TGlyvantForm() override;

    // The record list's statement in code-point order, as the set-up opens it.
    static QString CodePointOrderSql(const QString &table = QStringLiteral("mj"));

    void setVariantWindow(TItaijiListForm *w) { ItaijiListForm = w; }
    void setPaster(Paster *p) { paster = p; }
    void bringForward();
    void ToggleStayOnTop();
    bool stayOnTop() const { return FStayOnTop; }

    // Handlers, named after the controls and events they serve.
    void FDQuery1AfterScroll();
    void DBGrid1TitleClick(int column);
    void DBGrid1CellClick();
    void RelocateCurrentRecord();
    void SelectGlyphByCode(const QString &code);
    bool StringGrid1SelectCell(int ACol, int ARow);
    void StringGrid1KeyDown(QKeyEvent *e);
    void SelectAllGlyphs();
    void StringGrid1DblClick();
    void StringGrid1Click(bool fromEvent = true);
    // held: the modifiers of the key event that starts the search; without
    // one, the keyboard state is read.
    void Btn_SearchClick(QObject *sender, std::optional<Modifiers> held = std::nullopt);
    void Btn_HenKanaClick(QObject *sender);
    void Btn_CopyucsClick();
    void Btn_CopyucsivsClick(std::optional<Modifiers> held = std::nullopt);
    void Image1Click();

    // State, for the window's parts and for tests.
    const TGlyphList &glyphs() const { return GlyphList; }
    QString findYomi() const { return FFindYomi; }
    bool selectedAll() const { return FSelectedAll; }
    bool sorting() const { return FIsSorting; }
    int sortOrder() const { return FSortOder; }
    bool imeFlag() const { return FImeFlag; }
    QString lastError() const { return FLastError; }
    WindowSettings currentSettings() const;
    QString settingsPath() const { return FIniFilePath; }

    SearchEdit *Edit_Search = nullptr;
    QToolButton *Btn_Search = nullptr;
    QToolButton *Btn_HenKana = nullptr;
    QToolButton *Btn_Copyucs = nullptr;
    QToolButton *Btn_Copyucsivs = nullptr;
    ClickableImage *Image1 = nullptr;
    QLabel *TopMark = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLineEdit *Edit_ucsivs = nullptr;
    QLineEdit *Edit_Yomikana = nullptr;
    GlyphGridView *StringGrid1 = nullptr;
    RecordList FDQuery1;
    Query FDQuery2;
    Query FDQuery3;

protected:
    void closeEvent(QCloseEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void FormCreate();
    void FormClose();
    void ShowBrowserIcon();
    void layoutChildren();
    void showTopMark();
    QPoint placement(QSize frame) const;
    static QList<QRect> availableAreas(); // of every screen
    void WMMove();
    void ApplicationEvents1Deactivate();
    void Edit_SearchKeyUp(QKeyEvent *e);
    void Edit_ucsivsDblClick(QLineEdit *edit);
    // Search text preparation: "go on" is true.
    bool PrepareSearchText(QObject *sender, const Modifiers &held = {});
    bool FindInTable(const QString &table, const QString &text);
    void ListRadicals();
    void showGlyphs(int columns); // fill the grid cells from GlyphList
    QString cellOfEntry(int i) const;
    std::optional<int> currentEntry() const;
    QStringList entryCells() const;
    void copyText(const QString &text);
    void setCopyButtons(bool enabled);
    // Runs a handler; a database or code error becomes a message box.
    void guarded(const std::function<void()> &fn);
    void warn(const QString &title, const QString &text);

    Options opt;
    Database FDConnection1;
    std::unique_ptr<RecordListModel> recordModel;
    TGlyphList GlyphList;
    QStringList VariantList;
    TItaijiListForm *ItaijiListForm = nullptr;
    Paster *paster = nullptr;

    QString FFormCaption;
    int FGridColCnt = 0;
    QString FIniFilePath; // written at close
    QString FIniReadPath; // read at set-up
    QString FDBFileName;
    QString FTableName;
    QString FFindYomi;
    bool FSelectedAll = false;
    bool FImeFlag = false;
    int FSortOder = 0;
    bool FIsSorting = false;
    bool FStayOnTop = true;
    bool FClosed = false;
    QString FLastError;
    WindowSettings FSettings;
    bool FPlaced = false;
    bool FFramed = false;
};
