// The note over the glyph grid: what the search text was found as, and the
// search offered beside it, run by one key or a click.
#include "mainwindow.h"

#include "widgets.h"

#include <QAccessible>
#include <QLabel>
#include <QRegularExpression>
#include <QShortcut>

namespace {
// Used for both the shortcut and the text of the note, so the key shown is the key that works.
const QString kOfferKey = QStringLiteral("F3");
}

void MainWindow::buildSearchNote()
{
    searchNote = new QLabel(this);
    searchNote->setObjectName(QStringLiteral("searchNote"));
    // Rich text makes the offer a link; showSearchNote therefore escapes whatever it puts in.
    searchNote->setTextFormat(Qt::RichText);
    searchNote->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    searchNote->setContentsMargins(4, 2, 4, 2);
    searchNote->setForegroundRole(QPalette::Text);
    searchNote->hide();
    connect(searchNote, &QLabel::linkActivated, this, [this] { runOfferedSearch(); });
    auto *key = new QShortcut(QKeySequence(kOfferKey), this, this, [this] { runOfferedSearch(); },
                              Qt::WindowShortcut);
    key->setObjectName(QStringLiteral("offeredSearchKey"));
}

void MainWindow::showSearchNote(const SearchOutcome &outcome)
{
    // Replaced on every call, so an outcome without an offer also disarms F3.
    offeredSearch = outcome.offer;
    QString text = outcome.matched.toHtmlEscaped();
    if (outcome.offer) {
        if (!text.isEmpty())
            text += QStringLiteral("　");
        text += QStringLiteral("<a href=\"offer\">%1</a> (%2)").arg(outcome.offer->label.toHtmlEscaped(), kOfferKey);
    }
    const bool show = !text.isEmpty();
    searchNote->setText(text);
    // Drops the tags for screen readers: a link labelled X is read as "X (F3)".
    searchNote->setAccessibleName(searchNote->text().remove(QRegularExpression(QStringLiteral("<[^>]*>"))));
    // The layout is redone only when the note appears or goes, not when its text alone changes.
    if (show == !searchNote->isHidden())
        return;
    searchNote->setVisible(show);
    layoutChildren();
}

bool MainWindow::runOfferedSearch()
{
    // The shortcut stays bound without an offer; false tells the caller that nothing ran.
    if (!offeredSearch)
        return false;
    // A copy, as the search may show a new note and replace offeredSearch.
    const FollowUp next = *offeredSearch;
    searchBox->setText(next.text);
    runSearch(SearchTrigger::SearchButton, next.held, next.reading);
    return true;
}
