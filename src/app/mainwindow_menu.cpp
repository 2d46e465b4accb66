// The copies, insertions and look-ups of a glyph with their form given,
// and the context menu that offers them.
#include "mainwindow.h"

#include "glyphgridview.h"
#include "composecommands.h"
#include "copytoast.h"
#include "infopanel.h"
#include "infofields.h"
#include "shrinkmap.h"
#include "labelstyle.h"
#include "platform.h"
#include "variantwindow.h"
#include "widgets.h"

#include <QMenu>
#include <algorithm>

namespace {
// Any code other than Selector and MJCode reads as "表示しない". The menu passes the code that comes
// next, so the caption names the state after the click and not the present one.
QString cellCodeName(CellCode code)
{
    return code == CellCode::Selector ? QStringLiteral("異体字セレクタ")
           : code == CellCode::MJCode ? QStringLiteral("MJ コード")
                                      : QStringLiteral("表示しない");
}

// "text<TAB>key": menus show the part after the tab as the key's label.
QString withKey(const QString &text, const QString &key) { return key.isEmpty() ? text : text + QLatin1Char('\t') + key; }

// Splits the actions that open a page from those that insert text. Both actOn methods branch on
// it, so a look-up action left out here would be handed to InsertionText instead of LookupURL.
bool isLookup(DoubleClickAction action)
{
    return action == DoubleClickAction::Unihan || action == DoubleClickAction::Wiktionary
           || action == DoubleClickAction::Chise;
}
}

// Serves the four copy entries of the glyph menu. With everything selected it copies from all the
// results, otherwise from the grid's current entry; part chooses glyph or base character, form the
// characters or their references.
void MainWindow::copyCurrent(GlyphPart part, TextForm form)
{
    // An empty result leaves both the clipboard and the remembered texts as they are.
    if (results.count() == 0)
        return;
    guarded([&] {
        const QString text = CopyText(results.entries(), results.allSelected() ? CopyScope::All : CopyScope::Current,
                                      glyphGrid->currentEntry(), part, form);
        copyText(text);
        remember(text);
    });
}

void MainWindow::actOnCurrentGlyph(DoubleClickAction action)
{
    // A look-up or insertion takes one entry, so selecting all ends here. This happens before the
    // checks below, and so even when the action is Nothing or no glyph is current.
    results.setAllSelected(false);
    const auto k = glyphGrid->currentEntry();
    if (action == DoubleClickAction::Nothing || !k)
        return;
    // The entry number k indexes results.entries() and is used at once, before anything can
    // replace the results.
    guarded([&] {
        const GlyphEntry &entry = results.entries()[size_t(*k)];
        if (isLookup(action)) {
            platform->openUrl(LookupURL(action, entry, saved.lookup));
            return;
        }
        // The program's own windows go along with the text. The variant window may not exist, so
        // it joins the list only when set.
        QList<QWidget *> ours{this};
        if (variantWindow)
            ours << variantWindow;
        const QString text = InsertionText(action, entry);
        if (!platform->isInserting()) { // a refused one leaves the one under way as it is
            // Set before insertText, so the handler of insertionFinished finds the text to
            // announce. That handler empties it again, as do the ones for an impossible or
            // unconfirmed insertion.
            pendingInsertion = text;
            remember(text);
        }
        platform->insertText(text, ours);
    });
}

// The counterpart of actOnCurrentGlyph for the variant window's current entry. It leaves the
// selection in the results alone and has no test for Nothing, as the menu passes only insertions
// and look-ups.
void MainWindow::actOnVariant(DoubleClickAction action)
{
    // A missing variant window gives no entry, so past the return below the pointer can be used
    // without another test.
    const auto k = variantWindow ? variantWindow->currentEntry() : std::nullopt;
    if (!k)
        return;
    guarded([&] {
        const GlyphEntry &entry = variantWindow->model().entries()[size_t(*k)];
        if (isLookup(action)) {
            platform->openUrl(LookupURL(action, entry, saved.lookup));
            return;
        }
        const QString text = InsertionText(action, entry);
        if (!platform->isInserting()) { // a refused one leaves the one under way as it is
            pendingInsertion = text;
            remember(text);
        }
        platform->insertText(text, {this, variantWindow});
    });
}

void MainWindow::announceCopy(const QString &text, CopyTarget target)
{
    copyToast->showNotice(copyNotice(text, target));
}

// Builds a new menu on each call, so captions, the pin state and the enabled entries are those of
// this moment. The variant grid has a list of its own and returns early; the glyph grid and the
// record list share the rest. The caller owns the result.
std::unique_ptr<QMenu> MainWindow::contextMenu(MenuSite site)
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setFont(uiFont(12));
    // The object name is more than a label: the enabling loop at the end picks entries by it. The
    // key is only shown beside the text and binds nothing; shortcuts such as Ctrl+T are registered
    // when the window is built.
    auto add = [&menu](const char *name, const QString &text, const QString &key, auto &&fn) {
        QAction *a = menu->addAction(withKey(text, key));
        a->setObjectName(QLatin1String(name));
        QObject::connect(a, &QAction::triggered, a, fn);
        return a;
    };
    const QString dbl = QStringLiteral("ダブルクリック");
    // What an insertion does on this desktop, not what it does elsewhere.
    auto inserts = [this](const QString &paste) { return InsertionEntryText(paste, platform->insertion()); };
    // The view setting: which code each cell shows over its glyph; the
    // entry names the one it switches to.
    auto addCellCodeEntry = [&] {
        menu->addSeparator();
        // The next code is worked out once for the caption and again on the click, both times from
        // saved.cellCode.
        add("cellCode", QStringLiteral("字形ごとのコード表示 : ") + cellCodeName(NextCellCode(saved.cellCode)),
            QStringLiteral("Ctrl+T"), [this] { setCellCode(NextCellCode(saved.cellCode)); });
    };
    // The composing line's entries for the glyph the menu acts on, with the
    // keys of its command table.
    auto addComposeEntries = [&](std::function<std::optional<QString>()> glyphOf) {
        menu->addSeparator();
        auto command = [&](ComposeCommand c, auto &&fn) {
            return add(ComposeCommandOf(c).name, ComposeCommandOf(c).text, ComposeKeyLabel(c), fn);
        };
        // The function is captured by value: the menu is used after contextMenu has returned, when
        // a reference to the parameter would dangle. Calling it on the click takes the glyph
        // current then.
        command(ComposeCommand::AddGlyph, [this, glyphOf] {
            if (const auto g = glyphOf())
                addToLine(*g);
        });
        // This early call only settles the caption of the pin entry; the click asks for the glyph
        // again.
        const auto glyph = glyphOf();
        const bool pinned = glyph && history.isPinned(*glyph);
        QAction *pin = command(ComposeCommand::PinGlyph, [this, glyphOf] {
            if (const auto g = glyphOf())
                togglePinned(*g);
        });
        // setText replaces the whole text, key part included, so the key label has to be joined on
        // again.
        if (pinned)
            pin->setText(withKey(QStringLiteral("固定を外す"), ComposeKeyLabel(ComposeCommand::PinGlyph)));
        command(ComposeCommand::ShowHistory, [this] { showHistory(); });
    };
    // The key opens and closes the panel; so does the entry.
    const QString infoEntry = infoPanel->isVisible() ? QStringLiteral("字形情報を閉じる") : QStringLiteral("字形情報を表示");
    // These entries use variantWindow without a test, since this site is asked for by that
    // window's own menu signal. The early return also skips the enabling loop, so the insertions,
    // look-ups and search check for a current entry when clicked.
    if (site == MenuSite::VariantGrid) {
        add("copyGlyph", QStringLiteral("この文字をコピー"), QStringLiteral("Ctrl+C"),
            [this] { variantWindow->copyAs(TextForm::Characters); });
        // A single ampersand in menu text marks the access key; doubled, it shows as one, so the
        // entry reads "&#x…; 形式でコピー".
        add("copyGlyphReferences", QStringLiteral("&&#x…; 形式でコピー"), QStringLiteral("Ctrl+Shift+C"),
            [this] { variantWindow->copyAs(TextForm::References); });
        menu->addSeparator();
        add("insertGlyph", inserts(QStringLiteral("前のウィンドウに貼り付け")), QString(),
            [this] { actOnVariant(DoubleClickAction::InsertGlyph); });
        add("insertReferences", inserts(QStringLiteral("&&#x…; 形式で前のウィンドウに貼り付け")), QString(),
            [this] { actOnVariant(DoubleClickAction::InsertReferences); });
        addComposeEntries([this]() -> std::optional<QString> {
            const auto k = variantWindow->currentEntry();
            return k ? std::optional(variantWindow->model().entries()[size_t(*k)].glyph) : std::nullopt;
        });
        menu->addSeparator();
        add("lookupUnihan", QStringLiteral("Unihan データベースで調べる"), QString(),
            [this] { actOnVariant(DoubleClickAction::Unihan); });
        add("lookupWiktionary", QStringLiteral("ウィクショナリーで調べる"), QString(),
            [this] { actOnVariant(DoubleClickAction::Wiktionary); });
        add("lookupChise", QStringLiteral("CHISE 文字ブラウザで調べる"), QString(),
            [this] { actOnVariant(DoubleClickAction::Chise); });
        menu->addSeparator();
        add("searchVariant", QStringLiteral("この文字を検索"), QStringLiteral("字形の一覧へドラッグ"), [this] {
            if (const auto k = variantWindow->currentEntry()) {
                searchBox->setText(variantWindow->model().entries()[size_t(*k)].glyph);
                runSearch(SearchTrigger::Drop);
            }
        });
        add("showInfo", infoEntry, QStringLiteral("Ctrl+I"), [this] {
            // Set before the toggle, because opening the panel fills it at once from the grid that
            // infoSource names.
            infoSource = MenuSite::VariantGrid;
            toggleInfoPanel();
        });
        return menu;
    }
    add("copyGlyph", QStringLiteral("選択文字をコピー"), QStringLiteral("Ctrl+C"),
        [this] { copyCurrent(GlyphPart::Glyph, TextForm::Characters); });
    add("copyGlyphReferences", QStringLiteral("選択文字を &&#x…; 形式でコピー"), QStringLiteral("Ctrl+Shift+C"),
        [this] { copyCurrent(GlyphPart::Glyph, TextForm::References); });
    add("copyBase", QStringLiteral("基底文字をコピー"), QStringLiteral("Ctrl+B"),
        [this] { copyCurrent(GlyphPart::Base, TextForm::Characters); });
    add("copyBaseReferences", QStringLiteral("基底文字を &&#x…; 形式でコピー"), QStringLiteral("Ctrl+Shift+B"),
        [this] { copyCurrent(GlyphPart::Base, TextForm::References); });
    menu->addSeparator();
    add("insertGlyph", inserts(QStringLiteral("前のウィンドウに貼り付け")), dbl,
        [this] { actOnCurrentGlyph(DoubleClickAction::InsertGlyph); });
    add("insertBase", inserts(QStringLiteral("基底文字を前のウィンドウに貼り付け")), QStringLiteral("Ctrl+") + dbl,
        [this] { actOnCurrentGlyph(DoubleClickAction::InsertBase); });
    add("insertReferences", inserts(QStringLiteral("&&#x…; 形式で前のウィンドウに貼り付け")), QStringLiteral("Shift+") + dbl,
        [this] { actOnCurrentGlyph(DoubleClickAction::InsertReferences); });
    addComposeEntries([this]() -> std::optional<QString> {
        const auto k = glyphGrid->currentEntry();
        return k ? std::optional(results.entries()[size_t(*k)].glyph) : std::nullopt;
    });
    menu->addSeparator();
    add("lookupUnihan", QStringLiteral("Unihan データベースで調べる"), QStringLiteral("Alt+") + dbl,
        [this] { actOnCurrentGlyph(DoubleClickAction::Unihan); });
    add("lookupWiktionary", QStringLiteral("ウィクショナリーで調べる"), QStringLiteral("Alt+Shift+") + dbl,
        [this] { actOnCurrentGlyph(DoubleClickAction::Wiktionary); });
    add("lookupChise", QStringLiteral("CHISE 文字ブラウザで調べる"), QStringLiteral("Alt+Ctrl+") + dbl,
        [this] { actOnCurrentGlyph(DoubleClickAction::Chise); });
    add("openMJSearch", QStringLiteral("MJ文字情報検索サービスを開く"), QStringLiteral("左上のアイコンをクリック"),
        [this] { openMJSearch(); });
    menu->addSeparator();
    add("showVariants", QStringLiteral("異体字を表示"), QStringLiteral("Shift+Ctrl+クリック"),
        [this] { showVariantsOfCurrentGlyph(); });
    add("showInfo", infoEntry, QStringLiteral("Ctrl+I"), [this] {
        infoSource = MenuSite::GlyphGrid;
        toggleInfoPanel();
    });
    addShrinkTargetEntries(*menu);
    add("openShrink", QStringLiteral("縮退変換を開く"), QString::fromLatin1(kShrinkWindowKey), [this] { openShrinkWindow(); });
    addCellCodeEntry();
    const bool hasGlyph = glyphGrid->currentEntry().has_value();
    // Entries that act on a glyph go grey when none is current and not all are selected. The four
    // named here work without one: with an empty result "copyGlyph" is disabled while "openShrink"
    // can still be chosen. A new entry that needs no glyph has to be added to this list.
    for (QAction *a : menu->actions())
        if (!a->isSeparator() && a->objectName() != QLatin1String("openMJSearch") && a->objectName() != QLatin1String("cellCode")
            && a->objectName() != QLatin1String(ComposeCommandOf(ComposeCommand::ShowHistory).name)
            && a->objectName() != QLatin1String("openShrink"))
            a->setEnabled(hasGlyph || results.allSelected());
    // Must follow the loop, which would otherwise enable the entry again.
    if (!variantWindow)
        menu->findChild<QAction *>(QStringLiteral("showVariants"))->setEnabled(false);
    return menu;
}

// The characters the shrink map reduces the selected glyph to, each to copy.
void MainWindow::addShrinkTargetEntries(QMenu &menu)
{
    const auto k = glyphGrid->currentEntry();
    // The targets belong to one glyph, so there is no submenu when everything is selected.
    if (!k || results.allSelected() || !hasShrinkMap(data.database()))
        return;
    std::vector<ShrinkRow> rows;
    try {
        rows = shrinkRowsOfGlyph(data.database(), results.entries()[size_t(*k)].mjCode);
    } catch (const DbError &) {
        return; // the menu goes without them; the panel says what is wrong
    }
    // Made at the first row, so a glyph without targets gets no empty submenu.
    QMenu *targets = nullptr;
    std::vector<char32_t> seen;
    for (const ShrinkRow &r : rows) {
        // Several rows may share a target, and the first one gives the caption: targets A, B, A
        // make two entries, A and B.
        if (std::find(seen.begin(), seen.end(), r.target) != seen.end())
            continue;
        seen.push_back(r.target);
        if (!targets) {
            targets = menu.addMenu(withKey(QStringLiteral("縮退先をコピー"), QStringLiteral("字形情報の縮退")));
            targets->menuAction()->setObjectName(QStringLiteral("copyShrinkTarget"));
        }
        // The 1 counts code points, not QChars: a target above U+FFFF becomes a string of two.
        const QString ch = QString::fromUcs4(&r.target, 1);
        QAction *a = targets->addAction(shrinkLine(r));
        connect(a, &QAction::triggered, this, [this, ch] { copyText(ch); });
    }
}

void MainWindow::openMenu(MenuSite site, const QPoint &globalPos)
{
    // popup returns while the menu is still open, so a unique_ptr here would destroy it at once.
    // Ownership passes to the menu itself, which WA_DeleteOnClose deletes when it closes.
    QMenu *menu = contextMenu(site).release();
    menu->setObjectName(QStringLiteral("glyphMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
    if (!menu->actions().isEmpty() && menu->actions().front()->isEnabled())
        menu->setActiveAction(menu->actions().front()); // the keyboard starts at the first entry
}
