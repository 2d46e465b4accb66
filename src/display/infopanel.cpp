#include "infopanel.h"

#include "glyphview.h"
#include "labelstyle.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QFont charactersFont(int pixelSize)
{
    QFont f = uiFont(pixelSize);
    // The glyph font first: the value names glyphs of its own repertoire.
    f.setFamilies({QStringLiteral("IPAmj明朝"), uiFamily()});
    return f;
}
}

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
    connect(glyphView, &GlyphView::copyRequested, this, [this] { copy(glyphView->glyph()); });

    reasonLabel = new QLabel(this);
    reasonLabel->setObjectName(QStringLiteral("InfoReason"));
    reasonLabel->setAlignment(Qt::AlignCenter);
    reasonLabel->setWordWrap(true);
    reasonLabel->hide();
    top->addWidget(reasonLabel);

    scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sheet = new QWidget(scroll);
    grid = new QGridLayout(sheet);
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(12);
    grid->setAlignment(Qt::AlignTop);
    scroll->setWidget(sheet);
    top->addWidget(scroll, 1);

    copyAllButton = new QToolButton(this);
    copyAllButton->setObjectName(QStringLiteral("InfoCopyAll"));
    copyAllButton->setText(QStringLiteral("すべてコピー"));
    copyAllButton->setToolTip(QStringLiteral("表示中のすべての値をコピー (Ctrl+Shift+C)"));
    copyAllButton->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    top->addWidget(copyAllButton, 0, Qt::AlignRight);
    connect(copyAllButton, &QToolButton::clicked, this, [this] { copy(infoFieldsText(shown)); });
}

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
        auto *value = new QLabel(f.value, sheet);
        value->setObjectName(QStringLiteral("value_") + f.key);
        value->setTextFormat(Qt::PlainText);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        value->setFocusPolicy(Qt::StrongFocus);
        value->setAccessibleName(f.caption);
        value->setAccessibleDescription(f.value);
        if (f.characters)
            value->setFont(charactersFont(16));
        caption->setBuddy(value);
        // Our own menu and Ctrl+C, so that every copy is announced.
        value->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(value, &QLabel::customContextMenuRequested, this, [this, value](const QPoint &at) { valueMenu(value, at); });
        value->installEventFilter(this);
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        values.push_back(value);
        ++row;
    }
    copyAllButton->setEnabled(!shown.empty());
}

void GlyphInfoPanel::showNothing(const QString &reason)
{
    clearFields();
    glyphView->setGlyph(QString());
    glyphView->hide();
    reasonLabel->setText(reason);
    reasonLabel->show();
    copyAllButton->setEnabled(false);
}

QLabel *GlyphInfoPanel::valueLabel(const QString &key) const
{
    for (QLabel *v : values)
        if (v->objectName() == QStringLiteral("value_") + key)
            return v;
    return nullptr;
}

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
    const QString selected = value->selectedText();
    menu.addAction(selected.isEmpty() ? QStringLiteral("この値をコピー\tCtrl+C") : QStringLiteral("選択範囲をコピー\tCtrl+C"),
                   this, [this, value, selected] { copy(selected.isEmpty() ? value->text() : selected); });
    menu.addAction(QStringLiteral("すべてコピー\tCtrl+Shift+C"), copyAllButton, &QToolButton::click);
    menu.exec(value->mapToGlobal(at));
}

bool GlyphInfoPanel::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->matches(QKeySequence::Copy)) {
        if (auto *value = qobject_cast<QLabel *>(watched)) {
            // With nothing selected the whole value, as the menu says.
            copy(value->hasSelectedText() ? value->selectedText() : value->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void GlyphInfoPanel::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void GlyphInfoPanel::closeEvent(QCloseEvent *e)
{
    QWidget::closeEvent(e);
    if (e->isAccepted())
        emit closedByUser();
}
