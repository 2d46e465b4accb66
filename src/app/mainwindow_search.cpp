// The search bar: preparing the text, running the search, showing what it found.
#include "mainwindow.h"

#include "glyphgrid.h"
#include "glyphgridview.h"
#include "meanings.h"
#include "platform.h"
#include "widgets.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QTimer>

namespace {
// The wait cursor for as long as the scope lasts, errors included.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
}

std::optional<QString> MainWindow::prepareSearchText(SearchTrigger trigger, Qt::KeyboardModifiers held)
{
    if (searchBox->isComposing()) {
        searchBox->commitComposition();
        // The button goes on with the committed text; the release of the
        // committing Enter would start a search anew, so Enter and a drop
        // start one once the commit is through.
        if (trigger == SearchTrigger::EnterKey || trigger == SearchTrigger::Drop)
            QTimer::singleShot(0, this, [this, held] { runSearch(SearchTrigger::EnterKey, held); });
        if (trigger != SearchTrigger::SearchButton)
            return std::nullopt;
    }
    const QString text = NormalizeSearchText(searchBox->text());
    if (text.isEmpty()) {
        searchBox->clear();
        return std::nullopt;
    }
    // Words keep the case and the blanks they were typed with; codes and
    // characters show as the search reads them.
    const auto words = LatinWords(searchBox->text());
    searchBox->setText(words ? words->join(u' ') : text);
    // Whatever follows starts from the standard layout; a search that stops
    // leaves the list shown as it is, pairs of a two-column list whole.
    results.setColumns(kGlyphColumns);
    return text;
}

void MainWindow::runSearch(SearchTrigger trigger, std::optional<Qt::KeyboardModifiers> held, TextReading reading)
{
    // Read now, while the event that starts the search is being handled.
    const Qt::KeyboardModifiers keys = held.value_or(platform->heldModifiers());
    const auto text = prepareSearchText(trigger, keys);
    if (!text)
        return;
    guarded([&] {
        const WaitCursor wait;
        SearchKey key = ParseSearchKey(*text);
        key.words = LatinWords(searchBox->text()).value_or(QStringList{});
        showOutcome(Search(key, keys, data, records, reading));
    });
}

void MainWindow::listHentaigana()
{
    // The list takes the box's text as it is now, even when preparing stops.
    prepareSearchText(SearchTrigger::HentaiganaButton, platform->heldModifiers());
    if (searchBox->text().isEmpty())
        return;
    const QString text = RemoveFirst(RemoveFirst(searchBox->text(), QStringLiteral("U+")), QStringLiteral("MJ"));
    guarded([&] { showOutcome(HentaiganaList(text, data, records)); });
}

void MainWindow::showOutcome(const SearchOutcome &outcome)
{
    if (outcome.locate) {
        // The outcome holds what to show: the record list only moves.
        const QScopedValueRollback keep(onRecordMove, OnRecordMove::KeepGlyphs);
        records.locate(outcome.locate->column, outcome.locate->text);
    }
    showGlyphs(outcome);
}

void MainWindow::showGlyphs(const SearchOutcome &outcome)
{
    startHint->hide();
    results.setEntries(outcome.entries, outcome.columns);
    showEmptyHint(outcome.kind == SearchOutcome::Kind::Empty);
    showSearchNote(outcome);
    clearDetails();
    glyphGrid->moveTo(outcome.selected);
    setWindowTitle(ResultCountTitle(kTitle, outcome.count()));
}
