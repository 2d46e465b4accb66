#pragma once
// The main window: search bar, record list, glyph grid and its detail lines.
// It wires the widgets to the search, the data layer, the glyph model and
// the platform; what to show is decided elsewhere.
#include "characterdata.h"
#include "composeline.h"
#include "copytext.h"
#include "glyphmodel.h"
#include "recordlist.h"
#include "search.h"
#include "settings.h"
#include "viewsettings.h"
#include "sidewindows.h"
#include "copynotice.h"
#include "glyphhistory.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

// The icon for web look-ups when the desktop names no browser.
QPixmap NeutralWebIcon(int side, const QPalette &palette);

class ClickableIcon;
class ComponentPaletteWindow;
class ComposeStrip;
class CopyToast;
class GlyphGridView;
class GlyphInfoPanel;
class HandwritingPad;
class QMenu;
class ShrinkWindow;
class Platform;
class RecordGrid;
class SearchBox;
class VariantWindow;

// What started a search. They differ only while a composition is open: the
// button goes on with the committed text, Enter and a drop start anew.
enum class SearchTrigger { SearchButton, EnterKey, Drop, HentaiganaButton };

struct MainWindowOptions {
    QString databasePath;         // default: IPAmj.db3 in the working directory
    // The settings files read and written; default: SettingsFilesAt for this
    // program. The file written is also read when none is named to read.
    SettingsFiles settingsFiles;
    Platform *platform = nullptr; // default: the one for this system
    bool showErrors = true;       // message boxes; tests read lastError instead
};

class MainWindow : public QWidget {
    Q_OBJECT
public:
    using Options = MainWindowOptions;
    // The width of the main window's own controls (wider only with panes).
    static constexpr int kMainClientWidth = 561;
    explicit MainWindow(Options options = {}, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Wires the variant window: its menu, copies, zoom and Tab.
    void setVariantWindow(VariantWindow *window);
    // Restores, raises and activates the window (a second start asks this,
    // with its launcher's activation token).
    void bringForward(const QString &activationToken = {});
    void toggleStayOnTop();
    bool stayOnTop() const { return stayingOnTop; }
    // Whether the window system lets the window stay on top at all; where it
    // does not, the mark says so and nothing toggles.
    bool stayOnTopAvailable() const { return canStayOnTop; }

    // What the controls and keys do.
    // held: the modifiers of the key event that starts the search; without
    // them, those held with the input being handled.
    void runSearch(SearchTrigger trigger, std::optional<Qt::KeyboardModifiers> held = std::nullopt,
                   TextReading reading = TextReading::Chosen);
    void listHentaigana();
    void showFamilyOfCurrentRecord();
    // A click on the record list: its current record's family again.
    void relocateCurrentRecord();
    // Ctrl alone switches between code-point and stroke/radical order.
    void recordTitleClicked(int section);
    // The other order, keeping the current record and the glyphs shown.
    // Throws DbError.
    void toggleRecordOrder();
    void copyBase();  // 基底文字コピー (Shift: references)
    void copyGlyph(); // 選択文字コピー (Shift: references)
    // Insertion or a web look-up, by the modifiers held.
    void actOnDoubleClickedGlyph();
    void showVariantsOfCurrentGlyph();
    void openMJSearch();
    // The copies and double-click actions with their form given, as the
    // context menu runs them.
    void copyCurrent(GlyphPart part, TextForm form);
    void actOnCurrentGlyph(DoubleClickAction action);
    // The information panel, opened and closed by Ctrl+I and the menu.
    void toggleInfoPanel();
    // Ctrl+L, F6 and Ctrl+F: the search box, its text selected.
    void focusSearchBox();
    // The component palette, opened and closed by Ctrl+P and the search box's button.
    void toggleComponentPalette();
    // Ctrl+D and the pen button: the handwriting pad at the window's foot.
    void toggleHandwritingPad();
    void closeHandwritingPad();
    // A character chosen on the pad, searched as if typed into the box.
    void searchHandwritten(const QString &character);

    // Where a context menu was asked for; the menu acts on that grid's
    // current glyph (the record list's is the glyph grid's).
    enum class MenuSite { GlyphGrid, RecordList, VariantGrid };
    // The context menu; each entry names the key or gesture that does the same.
    std::unique_ptr<QMenu> contextMenu(MenuSite site);

    // State, for the window's parts and for tests.
    const GlyphList &glyphs() const { return results.entries(); }
    const GlyphModel &glyphModel() const { return results; }
    RecordList &recordList() { return records; }
    CharacterData &characterData() { return data; }
    RecordOrder recordOrder() const { return records.order(); }
    QString lastError() const { return lastErrorText; }
    // The last notice given without stopping the user (tellOnce).
    QString lastNotice() const { return lastNoticeText; }

    // Runs the search the note offers; false when it offers none.
    bool runOfferedSearch();

    // The composing line (mainwindow_compose.cpp). A glyph added opens it.
    void addToLine(const QString &glyph);
    // Ctrl+J: the glyph of the part that has the focus (the glyph grid, the
    // variant window, the panel, the pad's candidate).
    void addCurrentGlyphToLine();
    // The whole line into the previous window, as a glyph's double-click.
    void insertLine();
    void copyLine(TextForm form);
    // The glyphs used lately and the pinned ones, listed in the glyph grid.
    void showHistory();
    void togglePinned(const QString &glyph);
    const ComposeLine &composeLine() const;
    const GlyphHistory &glyphHistory() const { return history; }

signals:
    // The glyphs were first painted: what they did not need may start.
    void firstPainted();

protected:
    void closeEvent(QCloseEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The window's parts; tests and tools find them by their object names.
    SearchBox *searchBox = nullptr;
    QToolButton *searchButton = nullptr;
    QToolButton *hentaiganaButton = nullptr;
    QToolButton *copyBaseButton = nullptr;
    QToolButton *copyGlyphButton = nullptr;
    ClickableIcon *mjSearchIcon = nullptr;
    QToolButton *stayOnTopMark = nullptr; // checked while the window stays on top
    RecordGrid *recordGrid = nullptr;
    QLineEdit *codeLine = nullptr;
    QLineEdit *readingLine = nullptr;
    GlyphGridView *glyphGrid = nullptr;
    GlyphInfoPanel *infoPanel = nullptr;
    CopyToast *copyToast = nullptr;
    QLabel *emptyHint = nullptr; // says what the box understands when a search finds nothing
    // Over the grid: what the text was found as, and the search offered
    // beside it (the other kana script), run by F3 or a click.
    QLabel *searchNote = nullptr;
    QLabel *startHint = nullptr; // at start: the box's text is not what the grid shows

    // What a move of the record list shows: the new record's family, or the
    // glyphs already shown (a search outcome, a reordering).
    enum class OnRecordMove { ShowFamily, KeepGlyphs };
    // The title; the number of glyphs listed follows it.
    static inline const QString kTitle = QStringLiteral("Glyvant");

    void buildTopBar();
    void connectGlyphGrid();
    void openDatabase();
    void tellIfOutdated();
    // A notice the user reads once, without being stopped: a non-modal box,
    // and the error stream.
    void tellOnce(const QString &title, const QString &text);
    // The settings file read once at start and written once at close.
    void loadSettings();
    void saveSettings();
    WindowSettings currentSettings() const;
    void layoutChildren();
    QPoint placement(QSize frame) const;
    // Moves and sizes the window so that its frame (known now) lies wholly
    // inside the screen's free area.
    void fitFrame(const QRect &frame);
    static QList<QRect> availableAreas(); // of every screen
    void dockVariantWindow();
    void setStayOnTop(bool on);
    void showStayOnTopMark();
    void showBrowserIcon();

    // Stops with nullopt when there is nothing to search for (yet).
    std::optional<QString> prepareSearchText(SearchTrigger trigger, Qt::KeyboardModifiers held);
    void showOutcome(const SearchOutcome &outcome);
    void showGlyphs(const SearchOutcome &outcome);
    void onRecordMoved();
    void showDetails(const QModelIndex &cell);
    void clearDetails();
    void onGlyphClicked();
    void copy(GlyphPart part, Qt::KeyboardModifiers held);
    void copyText(const QString &text);
    void addShrinkTargetEntries(QMenu &menu);
    // The conversion window (Ctrl+R), made when first opened.
    void openShrinkWindow();
    ShrinkWindow *shrinkWindow = nullptr;
    // The conversion window's key: its shortcut and its menu entry show it alike.
    static constexpr const char *kShrinkWindowKey = "Ctrl+R";
    // The parts added for the information panel, the menu, the copy
    // message, the keyboard and the zoom (mainwindow_panel.cpp).
    void buildPanelParts();
    // The handwriting pad's button and key (mainwindow_handwriting.cpp).
    void buildHandwritingParts();
    // The height the open pad takes at the window's foot.
    int handwritingStrip() const;
    void setTabOrder();
    // The panel shows the glyph of the cell picked in the grid it follows,
    // or that grid's current glyph when the cell holds none.
    void showInfoOfCurrentGlyph(const QModelIndex &picked = {});
    void placeInfoPanel();
    // The panel and the variant window beside the main window, none over
    // another; move: whether the main window may move to make room.
    void arrangeSideWindows(MainWindowMove move);
    // Where the program may not place its windows: the variant list and
    // the panel as a column of panes at the main window's right.
    bool sidePanes() const;
    void layoutSidePanes();
    void openMenu(MenuSite site, const QPoint &globalPos);
    void actOnVariant(DoubleClickAction action);
    void showEmptyHint(bool show);
    // The component palette (mainwindow_palette.cpp).
    void buildComponentPalette();
    void placeComponentPalette();
    void showPickedComponents();
    // The note over the grid (mainwindow_note.cpp).
    void buildSearchNote();
    void showSearchNote(const SearchOutcome &outcome);
    void showStartHint();
    void placeStartHint();
    void setCellCode(CellCode code);
    void saveRestoreToken(const QString &token);
    void announceCopy(const QString &text, CopyTarget target);
    void buildComposeParts();
    int composeStripHeight() const;
    void setComposeLineOpen(bool open);
    std::optional<QString> glyphAtFocus() const;
    // The glyphs of a text copied or inserted go into the history.
    void remember(const QString &text);
    QString glyphFamily() const;
    void restoreCompose();
    ComposeSettings composeSettings() const;
    // Runs an action; a database or code error becomes a message box.
    void guarded(const std::function<void()> &fn);
    void warn(const QString &title, const QString &text);

    Options opt;
    std::unique_ptr<Platform> ownPlatform;
    Platform *platform;
    CharacterData data;
    RecordList records{&data.database()};
    GlyphModel results{kGlyphColumns};
    VariantWindow *variantWindow = nullptr;

    OnRecordMove onRecordMove = OnRecordMove::ShowFamily;
    SettingsFiles settingsFiles;
    // As read at start (the frame fitted to today's screens), and what the
    // window changes that is kept.
    StoredSettings saved;
    QString lastErrorText;
    QString lastNoticeText;
    // The grid the information panel follows: the last one picked in.
    MenuSite infoSource = MenuSite::GlyphGrid;
    // The panel's size as the user made it, and the last size asked of it
    // for want of room: only a resize to another size is the user's.
    QSize panelWanted, panelAsked;
    QWidget *paneColumn = nullptr;
    ComponentPaletteWindow *paletteWindow = nullptr;
    QToolButton *handwritingButton = nullptr; // checked while the pad is open
    HandwritingPad *handwritingPad = nullptr; // made when first opened
    // What the open pad added to the window's height; not saved with it.
    int padGrowth = 0;
    QString pendingInsertion; // shown in the copy message once the paste is over
    bool stayingOnTop = true;
    bool canStayOnTop = true;
    bool closed = false;
    bool placed = false;
    std::optional<FollowUp> offeredSearch;
    ComposeStrip *composeStrip = nullptr;
    GlyphHistory history;
};
