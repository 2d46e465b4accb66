/*
 * Fills a tool window with one glyph and a two-column grid of caption and value labels, rebuilt
 * for every glyph shown. showInfo turns the glyph's facts into fields and keeps shown and values
 * in step, index for index, so that a label leads back to its field. The text on screen may carry
 * invisible word joiners and markup, so copying takes the field's own value or strips the joiners
 * from a selection. Text copies meet in copy(), which emits copied; only the large glyph takes its
 * own way to the clipboard.
 */
#include "infopanel.h"

#include "codepoint.h"
#include "glyphview.h"
#include "labelstyle.h"
#include "richcopy.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFontInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Has no width and forbids a line break on either side of it.
constexpr QChar kWordJoiner(0x2060);

bool isSeparator(QChar c)
{
    return c.isSpace() || c == QChar(0x30FB) || c == QChar(0x3001) || c == QLatin1Char(',') || c == QLatin1Char('/')
           || c == QChar(0xFF0F) || c == QChar(0x3000);
}

// Kana of the basic plane are not in these ranges, so readings stay in the panel's face. The
// selectors U+E0100 to U+E01EF are, so that a character and its selector share one span and are
// drawn as one glyph.
bool isIdeographic(char32_t cp)
{
    return (cp >= 0x2E80 && cp <= 0x2FFF) || (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF)
           || (cp >= 0x1B000 && cp <= 0x1B16F) || (cp >= 0x20000 && cp <= 0x3FFFF) || (cp >= 0xE0100 && cp <= 0xE01EF);
}
}

QString KeepWordsWhole(const QString &text)
{
    // A line may break only between words (at ・, 、, blanks), never inside
    // a reading: ヘン stays on one line. Latin words break only at blanks
    // anyway; nothing comes between a character and its selector.
    const QList<uint> cps = text.toUcs4();
    // A QChar holds 16 bits: a code point above U+FFFF is tested as U+4E00, which is no separator,
    // because cutting it down could turn it into one.
    auto joinable = [](uint cp) { return cp >= 0x3000 && !isSeparator(QChar(char16_t(cp < 0x10000 ? cp : 0x4E00))); };
    QList<uint> out;
    // At most one joiner follows each code point, so twice the size is enough.
    out.reserve(cps.size() * 2);
    for (qsizetype i = 0; i < cps.size(); ++i) {
        out << cps[i];
        // "ヘン・つくり" gets joiners between ヘ and ン, つ and く, く and り, but none beside ・, where the
        // line may still break. A selector is itself joinable, so the joiner comes after it and
        // never before.
        if (i + 1 < cps.size() && joinable(cps[i]) && joinable(cps[i + 1]) && !IsSelector(cps[i + 1]))
            out << kWordJoiner.unicode();
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(out.constData()), out.size());
}

// Removes every U+2060, including one that the value held from the start.
QString WithoutWordJoiners(QString text) { return text.remove(kWordJoiner); }

// Walks the code points and opens or closes a span only where the kind changes, so a run of
// characters shares one span. A line break is not a character, so the span is closed before the
// br.
QString CharactersMarkup(const QString &text)
{
    // Only the characters in the glyph font; codes and words in the face of
    // every other value, so that no value mixes two faces for its Latin.
    QString html;
    bool inGlyphs = false;
    const QList<uint> cps = text.toUcs4();
    for (uint cp : cps) {
        // A joiner within a run stays in its span; otherwise every joiner would close the span and
        // the next character open a new one.
        const bool glyph = isIdeographic(cp) || (inGlyphs && cp == 0x2060);
        if (glyph != inGlyphs)
            html += glyph ? QStringLiteral("<span style=\"font-family:'IPAmj明朝'\">") : QStringLiteral("</span>");
        inGlyphs = glyph;
        if (cp == '\n')
            html += QStringLiteral("<br>");
        else
            html += QString(QString::fromUcs4(reinterpret_cast<const char32_t *>(&cp), 1)).toHtmlEscaped();
    }
    // A value that ends in a character leaves its span open.
    if (inGlyphs)
        html += QStringLiteral("</span>");
    return html;
}

// The link carries the line's number and not the character; showInfo uses that number as an index
// into the field's targets, so both must count lines alike.
QString TargetLinesMarkup(const QString &text)
{
    QStringList lines;
    int n = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QList<uint> cps = line.toUcs4();
        if (cps.isEmpty()) {
            lines << QString();
            // An empty line has nothing to link but still uses up a number: in three lines with
            // the second empty, the last one is target:2.
            ++n;
            continue;
        }
        const QString first = QString::fromUcs4(reinterpret_cast<const char32_t *>(cps.constData()), 1);
        // first.size() counts UTF-16 units, two for a character above U+FFFF, so the rest of the
        // line starts behind the whole character. The rest is joined on its own, which leaves no
        // joiner between it and the link.
        lines << QStringLiteral("<a href=\"target:%1\">").arg(n++) + CharactersMarkup(first) + QStringLiteral("</a>")
                     + CharactersMarkup(KeepWordsWhole(line.mid(first.size())));
    }
    return lines.join(QStringLiteral("<br>"));
}

// Qt::Tool makes this a top-level window even with a parent; the parent still owns it.
GlyphInfoPanel::GlyphInfoPanel(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("GlyphInfoPanel"));
    setWindowTitle(QStringLiteral("字形情報"));
    setAccessibleName(windowTitle());
    setFont(uiFont(13));
    resize(kDefaultSize);
    setMinimumSize(240, 300);

    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    glyphView = new GlyphView(kGlyphCell, this);
    glyphView->setObjectName(QStringLiteral("InfoGlyph"));
    top->addWidget(glyphView, 0, Qt::AlignHCenter);
    // Does not go through copy(), which sets plain text only. QFontInfo names the family that Qt
    // really resolves, which differs from the one asked for when that font is not installed.
    connect(glyphView, &GlyphView::copyRequested, this, [this] {
        const QString glyph = glyphView->glyph();
        if (glyph.isEmpty())
            return;
        // The glyph with its rich-text form, as the grids copy it.
        QGuiApplication::clipboard()->setMimeData(
            GlyphClipboardData(glyph, QFontInfo(QFont(QStringLiteral("IPAmj明朝"))).family()));
        emit copied(glyph);
    });

    reasonLabel = new QLabel(this);
    reasonLabel->setObjectName(QStringLiteral("InfoReason"));
    reasonLabel->setAlignment(Qt::AlignCenter);
    reasonLabel->setWordWrap(true);
    reasonLabel->hide();
    top->addWidget(reasonLabel);

    scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Values wrap to the width of the sheet, which follows the window, instead of scrolling
    // sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sheet = new QWidget(scroll);
    grid = new QGridLayout(sheet);
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(12);
    // Keeps a few rows together at the top instead of spreading them over the height.
    grid->setAlignment(Qt::AlignTop);
    scroll->setWidget(sheet);
    top->addWidget(scroll, 1);

    copyAllButton = new QToolButton(this);
    copyAllButton->setObjectName(QStringLiteral("InfoCopyAll"));
    copyAllButton->setText(QStringLiteral("すべてコピー"));
    copyAllButton->setToolTip(QStringLiteral("表示中のすべての値をコピー (Ctrl+Shift+C)"));
    // The shortcut belongs to the button, so disabling the button turns off Ctrl+Shift+C as well.
    copyAllButton->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    top->addWidget(copyAllButton, 0, Qt::AlignRight);
    // Reads shown at the moment of the click, so one connection serves every glyph.
    connect(copyAllButton, &QToolButton::clicked, this, [this] { copy(infoFieldsText(shown)); });
}

// A layout item does not own its widget, so both are deleted. values must be emptied here too, as
// its pointers are dangling after the loop.
void GlyphInfoPanel::clearFields()
{
    while (QLayoutItem *item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    shown.clear();
    values.clear();
}

void GlyphInfoPanel::showInfo(const GlyphInfo &info)
{
    clearFields();
    reasonLabel->hide();
    glyphView->show();
    glyphView->setGlyph(info.glyph);
    glyphView->setAccessibleName(info.mjCode + QLatin1Char(' ') + info.codePoint
                                 + (info.selector ? QStringLiteral(" U+") + *info.selector : QString()));
    shown = infoFields(info);
    int row = 0;
    for (const InfoField &f : shown) {
        auto *caption = new QLabel(f.caption, sheet);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        caption->setForegroundRole(QPalette::PlaceholderText);
        auto *value = new QLabel(sheet);
        value->setObjectName(QStringLiteral("value_") + f.key);
        // Targets take precedence over characters. Values with neither are set as plain text, so
        // that a < or & in them is not read as markup.
        if (!f.targets.empty()) {
            value->setTextFormat(Qt::RichText);
            value->setText(TargetLinesMarkup(f.value));
        } else if (f.characters) {
            value->setTextFormat(Qt::RichText);
            value->setText(CharactersMarkup(KeepWordsWhole(f.value)));
        } else {
            value->setTextFormat(Qt::PlainText);
            value->setText(KeepWordsWhole(f.value));
        }
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        if (!f.targets.empty()) {
            value->setTextInteractionFlags(value->textInteractionFlags() | Qt::LinksAccessibleByMouse
                                           | Qt::LinksAccessibleByKeyboard);
            value->setToolTip(QStringLiteral("縮退先をクリックすると，そこへ縮退する字形を検索します"));
            // The handler needs its own copy: f refers into shown, which clearFields empties.
            const std::vector<char32_t> targets = f.targets;
            connect(value, &QLabel::linkActivated, this, [this, targets](const QString &link) {
                // "target:2" gives 2. A number without an entry in targets is ignored.
                const int line = link.section(QLatin1Char(':'), 1).toInt();
                if (line >= 0 && size_t(line) < targets.size())
                    emit reducingGlyphsRequested(targets[size_t(line)]);
            });
        }
        // Set after the interaction flags, because setting those changes the focus policy of a
        // QLabel. A value must be able to take the focus for Ctrl+C to reach the event filter.
        value->setFocusPolicy(Qt::StrongFocus);
        value->setAccessibleName(f.caption);
        // The field's own text, so that a screen reader meets neither markup nor joiners.
        value->setAccessibleDescription(f.value);
        if (f.characters) {
            QFont larger = value->font();
            larger.setPixelSize(16);
            value->setFont(larger);
        }
        caption->setBuddy(value);
        // Our own menu and Ctrl+C, so that every copy is announced.
        value->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(value, &QLabel::customContextMenuRequested, this, [this, value](const QPoint &at) { valueMenu(value, at); });
        value->installEventFilter(this);
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        // Exactly one label per field, in the order of shown; valueText and valueMenu use the same
        // index for both.
        values.push_back(value);
        ++row;
    }
    copyAllButton->setEnabled(!shown.empty());
    // Each glyph is read from its top.
    scroll->verticalScrollBar()->setValue(0);
}

void GlyphInfoPanel::showNothing(const QString &reason)
{
    // Empties shown as well, so that nothing of the previous glyph can still be copied.
    clearFields();
    glyphView->setGlyph(QString());
    glyphView->hide();
    reasonLabel->setText(reason);
    reasonLabel->show();
    copyAllButton->setEnabled(false);
    scroll->verticalScrollBar()->setValue(0);
}

// Finds the label by its address and returns the field's value with its original line breaks. Only
// a label that is not in the grid falls back to its displayed text.
QString GlyphInfoPanel::valueText(const QLabel *value) const
{
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == value)
            return shown[i].value;
    return WithoutWordJoiners(value->text());
}

QLabel *GlyphInfoPanel::valueLabel(const QString &key) const
{
    for (QLabel *v : values)
        if (v->objectName() == QStringLiteral("value_") + key)
            return v;
    return nullptr;
}

// Empty text leaves the clipboard as it was and emits nothing.
void GlyphInfoPanel::copy(const QString &text)
{
    if (text.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(text);
    emit copied(text);
}

void GlyphInfoPanel::valueMenu(QLabel *value, const QPoint &at)
{
    QMenu menu(this);
    // Read once before the menu opens, so that the wording of the entry and the text it copies
    // agree.
    const QString selected = WithoutWordJoiners(value->selectedText());
    // The part after the tab is only shown in the shortcut column and registers no key;
    // eventFilter does the work for Ctrl+C.
    menu.addAction(selected.isEmpty() ? QStringLiteral("この値をコピー\tCtrl+C") : QStringLiteral("選択範囲をコピー\tCtrl+C"),
                   this, [this, value, selected] { copy(selected.isEmpty() ? valueText(value) : selected); });
    menu.addAction(QStringLiteral("すべてコピー\tCtrl+Shift+C"), copyAllButton, &QToolButton::click);
    // Each target of the shrink map once: itself, and the glyphs reducing to it.
    std::vector<char32_t> targets;
    // Lines may share a target: 辺, 辻, 辺 gives entries for 辺 and 辻, in the order of their first
    // appearance.
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == value)
            for (char32_t t : shown[i].targets)
                if (std::find(targets.begin(), targets.end(), t) == targets.end())
                    targets.push_back(t);
    if (!targets.empty())
        menu.addSeparator();
    for (char32_t t : targets) {
        const QString ch = QString::fromUcs4(&t, 1);
        menu.addAction(QStringLiteral("縮退先 %1 をコピー").arg(ch), this, [this, ch] { copy(ch); });
        menu.addAction(QStringLiteral("%1 へ縮退する字形を検索").arg(ch), this,
                       [this, t] { emit reducingGlyphsRequested(t); });
    }
    // The position comes in the label's coordinates. exec returns only when the menu has closed,
    // so the menu can live on the stack.
    menu.exec(value->mapToGlobal(at));
}

bool GlyphInfoPanel::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->matches(QKeySequence::Copy)) {
        if (auto *value = qobject_cast<QLabel *>(watched)) {
            // With nothing selected the whole value, as the menu says.
            copy(value->hasSelectedText() ? WithoutWordJoiners(value->selectedText()) : valueText(value));
            // Ends the event here; otherwise the label would copy by itself, with the joiners and
            // without the signal.
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void GlyphInfoPanel::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        // Goes through closeEvent, so Esc emits closedByUser just as the close box does.
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// A call of close() from code gets here too, whereas hide() sends no close event and so emits
// nothing.
void GlyphInfoPanel::closeEvent(QCloseEvent *e)
{
    QWidget::closeEvent(e);
    if (e->isAccepted())
        emit closedByUser();
}
