// The composing line and the glyph history in the main window: where a
// glyph to add comes from, the line's copies and insertion, the history
// shown in the glyph grid, and their keys.
#include "mainwindow.h"

#include "codepoint.h"
#include "composecommands.h"
#include "composestrip.h"
#include "copytoast.h"
#include "entries.h"
#include "glyphgridview.h"
#include "handwritingpad.h"
#include "infopanel.h"
#include "glyphview.h"
#include "platform.h"
#include "richcopy.h"
#include "variantwindow.h"
#include "widgets.h"

#include <QApplication>
#include <QFontInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <QShortcut>

namespace {
// The glyphs of a copied or inserted text, references read back.
QStringList glyphsOf(const QString &text)
{
    // Only the start of the text is tested, so it counts as either all references or all plain
    // characters. Plain text goes straight to the splitter.
    if (!text.startsWith(QLatin1String("&#x")))
        return SplitIntoGlyphs(text);
    static const QRegularExpression reference(QStringLiteral("&#x([0-9A-Fa-f]{1,6});"));
    QString plain;
    // The references are first joined into one string and split afterwards, so that a base and its
    // selector stay together: "&#x8FBB;&#xE0101;" becomes U+8FBB followed by U+E0101 before
    // SplitIntoGlyphs sees it. Whatever stands between two matches is dropped.
    for (const auto &m : reference.globalMatch(text)) {
        const uint cp = m.captured(1).toUInt(nullptr, 16);
        // Six hex digits reach FFFFFF, beyond the last code point, so the range is checked here:
        // "&#x110000;" and "&#x0;" add nothing.
        if (cp > 0 && cp <= 0x10FFFF)
            plain += CodePointToText(char32_t(cp));
    }
    return SplitIntoGlyphs(plain);
}
}

// The glyph grid must exist and the platform must be set before this runs, since both are used
// here. The strip starts hidden; restoreCompose or the first added glyph opens it.
void MainWindow::buildComposeParts()
{
    composeStrip = new ComposeStrip(this);
    composeStrip->hide();
    composeStrip->setInsertionWords(InsertionEntryText(ComposeCommandOf(ComposeCommand::InsertLine).text, platform->insertion()));
    connect(composeStrip, &ComposeStrip::copyRequested, this, &MainWindow::copyLine);
    connect(composeStrip, &ComposeStrip::insertRequested, this, &MainWindow::insertLine);
    connect(composeStrip, &ComposeStrip::historyRequested, this, &MainWindow::showHistory);
    connect(composeStrip, &ComposeStrip::closeRequested, this, [this] { setComposeLineOpen(false); });
    connect(glyphGrid, &GlyphGridView::glyphMiddleClicked, this, [this] {
        if (const auto k = glyphGrid->currentEntry())
            addToLine(results.entries()[size_t(*k)].glyph);
    });
    // Wherever the focus is in our windows: the glyph is the focused part's.
    auto key = [this](ComposeCommand command, auto &&fn) {
        // With ApplicationShortcut the keys also work while the variant window or another window
        // of the program is active, which is why the handlers ask glyphAtFocus instead of assuming
        // the grid.
        const ComposeCommandInfo c = ComposeCommandOf(command);
        auto *s = new QShortcut(c.key, this, this, fn, Qt::ApplicationShortcut);
        s->setObjectName(QLatin1String(c.name) + QStringLiteral("Shortcut"));
    };
    key(ComposeCommand::AddGlyph, [this] { addCurrentGlyphToLine(); });
    key(ComposeCommand::InsertLine, [this] { insertLine(); });
    key(ComposeCommand::ShowHistory, [this] { showHistory(); });
    key(ComposeCommand::PinGlyph, [this] {
        if (const auto glyph = glyphAtFocus())
            togglePinned(*glyph);
    });
}

// isHidden tells whether the strip itself was hidden, so an open strip counts even while the main
// window is not yet shown. Before the strip is built the height is 0.
int MainWindow::composeStripHeight() const { return composeStrip && !composeStrip->isHidden() ? ComposeStrip::kHeight : 0; }

void MainWindow::setComposeLineOpen(bool open)
{
    if (open == !composeStrip->isHidden())
        return;
    // Read before the strip is hidden, because Qt takes the focus away from a widget that is being
    // hidden. Closing the strip then hands the focus to the search box, so that typing still goes
    // somewhere.
    const bool hadFocus = composeStrip->isAncestorOf(focusWidget());
    composeStrip->setVisible(open);
    layoutChildren();
    if (hadFocus && !open)
        searchBox->setFocus(Qt::OtherFocusReason);
}

const ComposeLine &MainWindow::composeLine() const { return composeStrip->line(); }

void MainWindow::addToLine(const QString &glyph)
{
    // An empty glyph must not open the line, so this test comes before setComposeLineOpen.
    if (glyph.isEmpty())
        return;
    setComposeLineOpen(true);
    composeStrip->addGlyph(glyph);
    history.useAll(SplitIntoGlyphs(glyph));
}

// The handwriting pad, the variant window and the panel are tried in turn; focus anywhere else,
// the search box included, falls back to the grid's current glyph. A focused part that holds no
// glyph gives nullopt and does not fall through to the grid.
std::optional<QString> MainWindow::glyphAtFocus() const
{
    // The application's focus widget, not this window's, since the variant window can hold the
    // focus too. A part that is still null never matches in the test below.
    const QWidget *focus = QApplication::focusWidget();
    auto within = [focus](const QWidget *part) { return part && focus && (part == focus || part->isAncestorOf(focus)); };
    if (within(handwritingPad)) {
        // The candidate the user moved to, else the best one.
        const int row = handwritingPad->candidateList->currentRow();
        const auto &listed = handwritingPad->candidates();
        if (listed.empty())
            return std::nullopt;
        // A row outside the list, such as -1 for no current row, picks index 0. The list is known
        // not to be empty here.
        return listed[size_t(row >= 0 && row < int(listed.size()) ? row : 0)].character;
    }
    if (within(variantWindow)) {
        const auto k = variantWindow->currentEntry();
        return k ? std::optional(variantWindow->model().entries()[size_t(*k)].glyph) : std::nullopt;
    }
    if (within(infoPanel)) {
        const QString glyph = infoPanel->glyphView->glyph();
        return glyph.isEmpty() ? std::nullopt : std::optional(glyph);
    }
    const auto k = glyphGrid->currentEntry();
    return k ? std::optional(results.entries()[size_t(*k)].glyph) : std::nullopt;
}

void MainWindow::addCurrentGlyphToLine()
{
    if (const auto glyph = glyphAtFocus())
        addToLine(*glyph);
}

void MainWindow::copyLine(TextForm form)
{
    const ComposeLine &line = composeStrip->line();
    // Caught here although copyText also refuses empty text, because its message speaks of no
    // glyph being selected, while here the line is empty.
    if (line.isEmpty()) {
        warn(QStringLiteral("文字コピー"), QStringLiteral("文字列が空です．"));
        return;
    }
    copyText(form == TextForm::References ? line.references() : line.text());
}

void MainWindow::insertLine()
{
    // The line goes in as characters; the reference form exists only for copyLine. With an empty
    // line the key opens the strip and puts the focus in it instead.
    const QString text = composeStrip->line().text();
    if (text.isEmpty()) {
        setComposeLineOpen(true);
        composeStrip->focusLine();
        return;
    }
    // The same way in as a glyph's double-click.
    QList<QWidget *> ours{this};
    if (variantWindow)
        ours << variantWindow;
    // Set before insertText is called, so that the text for the later message is in place however
    // soon the insertion ends.
    pendingInsertion = text;
    platform->insertText(text, ours);
}

void MainWindow::remember(const QString &text) { history.useAll(glyphsOf(text)); }

void MainWindow::togglePinned(const QString &glyph)
{
    const bool was = history.isPinned(glyph);
    if (was)
        history.unpin(glyph);
    else
        history.pin(glyph);
    // The state is read again instead of being assumed: if pin or unpin changed nothing, no notice
    // claims that it did.
    if (history.isPinned(glyph) == was)
        return;
    // Borrows the copy notice for its display of the glyph and replaces only the words; nothing is
    // put on the clipboard.
    CopyNotice notice = copyNotice(glyph, CopyTarget::Clipboard);
    notice.where = was ? QStringLiteral("履歴の固定から外しました") : QStringLiteral("履歴に固定しました");
    copyToast->showNotice(notice);
}

QString MainWindow::glyphFamily() const
{
    // The family as the font is installed, the name a word processor knows.
    return QFontInfo(QFont(QStringLiteral("IPAmj明朝"))).family();
}

// Lists the history as if it were a search result. Each glyph is looked up among the records
// first, then among the hentaigana, and otherwise shown from its code points alone. With the
// database closed both look-ups give empty lists, so the history can still be shown.
void MainWindow::showHistory()
{
    guarded([this] {
        const QStringList listed = history.listed();
        SearchOutcome outcome;
        outcome.kind = SearchOutcome::Kind::ResultList;
        for (const QString &glyph : listed) {
            GlyphEntry entry;
            // Inside this loop the name records means the glyph's matches and hides the member of
            // the same name, the record list.
            const auto records = data.isOpen() ? data.recordsWithGlyph(glyph) : std::vector<GlyphRecord>{};
            const auto kana = records.empty() && data.isOpen() ? data.hentaiganaMatching(glyph) : std::vector<HentaiganaRecord>{};
            if (!records.empty()) {
                entry = ResultEntry(records.front(), data);
            } else if (!kana.empty()) {
                entry = HentaiganaEntry(kana.front());
            } else {
                const CodePoints cps = TextToUCS4(glyph);
                entry.glyph = glyph;
                // For U+8FBB U+E0101 the base is 8FBB and the selector E0101; a single code point
                // leaves the selector 0.
                entry.base = cps.empty() ? 0 : cps.front();
                entry.selector = cps.size() > 1 ? cps[1] : 0;
            }
            // Set after the entry is filled, so it replaces any category that came from the
            // database.
            if (history.isPinned(glyph))
                entry.category = QStringLiteral("固定");
            outcome.entries.push_back(std::move(entry));
        }
        outcome.matched = listed.isEmpty()
                              ? QStringLiteral("最近使った文字はまだありません")
                              : QStringLiteral("最近使った文字 %1・固定 %2").arg(history.recent().size()).arg(history.pinned().size());
        showOutcome(outcome);
        glyphGrid->setFocus(Qt::ShortcutFocusReason);
    });
}

// The line is set before the strip is opened. The strip must have been built, so buildComposeParts
// has to run before loadSettings.
void MainWindow::restoreCompose()
{
    composeStrip->setLine(ComposeLine::fromGlyphs(saved.compose.line));
    history.restore(saved.compose.recent, saved.compose.pinned);
    setComposeLineOpen(saved.compose.open);
}

ComposeSettings MainWindow::composeSettings() const
{
    // The values are matched to the fields by position, so their order must follow the struct's.
    // Openness is taken from isHidden, so an open strip is saved as open even when the main window
    // is not visible.
    return {composeStrip->line().glyphs(), !composeStrip->isHidden(), history.recent(), history.pinned()};
}
