/*
 * Turns pointer strokes into ink and into a list of candidate characters. Press and move events
 * grow one stroke; its release stores it and emits strokesChanged, on which the pad hands all
 * finished strokes to the background recogniser. The answer returns by signal, gains its variants
 * and fills the list, from which a click or Enter emits the chosen character. The ink is cached in
 * a pixmap that painting only copies, so it has to be rebuilt when strokes are removed or the size
 * or palette changes.
 */
#include "handwritingpad.h"

#include "labelstyle.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QTabletEvent>
#include <QToolButton>

namespace {
const QString kGlyphFamily = QStringLiteral("IPAmj明朝");
// Used for both the grid and each item's size hint, so the two agree.
constexpr int kCandidateCell = 40;
const QString kUsage = QStringLiteral("クリックか Enter で検索．色付きは異体字 (モデルにない字)");
const QString kTooSlow = QStringLiteral("候補を出すのに時間がかかりすぎました．1 画戻すか書き直してください");

QColor variantGround(const QPalette &palette)
{
    // A tint of the highlight that still reads under a dark palette.
    QColor c = palette.color(QPalette::Highlight);
    // 48 of 255 is about a fifth opaque, so the list's own ground shows through.
    c.setAlpha(48);
    return c;
}
}

// ---- the drawing area ----

DrawingArea::DrawingArea(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StaticContents);
    setCursor(Qt::CrossCursor);
    setMinimumSize(120, 120);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DrawingArea::undoStroke()
{
    // With nothing to take back no signal goes out, so no new recognition starts.
    if (done.empty())
        return;
    done.pop_back();
    redrawInk();
    emit strokesChanged();
}

void DrawingArea::clear()
{
    // Drops a stroke still in progress too; with pressed false, the remaining moves and the
    // release of that press are ignored. If no stroke was finished, the recogniser's input has not
    // changed, so the ink is wiped without a signal.
    drawing.clear();
    pressed = false;
    if (done.empty()) {
        redrawInk();
        return;
    }
    done.clear();
    redrawInk();
    emit strokesChanged();
}

void DrawingArea::begin(QPointF at)
{
    pressed = true;
    // Starts with one point, so extend() has a previous point to measure from and a mere tap
    // already shows as a dot.
    drawing = {at};
    inkFrom(0);
}

void DrawingArea::extend(QPointF at)
{
    if (!pressed)
        return;
    // Points closer than a pixel add nothing the recogniser can use.
    if (!drawing.empty() && (QLineF(drawing.back(), at).length() < 1.0))
        return;
    drawing.push_back(at);
    // Starts at the point before the new one, so only the new segment is painted: with 5 points
    // that is index 3, the line from 3 to 4.
    inkFrom(drawing.size() - 2);
}

void DrawingArea::end(QPointF at)
{
    if (!pressed)
        return;
    pressed = false;
    extend(at);
    done.push_back(std::move(drawing));
    // A moved-from vector has no promised content, so it is emptied explicitly. The signal comes
    // last because its receiver reads strokes().
    drawing.clear();
    emit strokesChanged();
}

void DrawingArea::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    setFocus(Qt::MouseFocusReason);
    begin(e->position());
}

void DrawingArea::mouseMoveEvent(QMouseEvent *e)
{
    // Tests the buttons held, since a move event names no single button as its cause.
    if (e->buttons() & Qt::LeftButton)
        extend(e->position());
}

void DrawingArea::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        end(e->position());
}

void DrawingArea::tabletEvent(QTabletEvent *e)
{
    // The pen's own points are finer than the mouse events made of them.
    switch (e->type()) {
    case QEvent::TabletPress:
        setFocus(Qt::MouseFocusReason);
        begin(e->position());
        break;
    case QEvent::TabletMove:
        extend(e->position());
        break;
    case QEvent::TabletRelease:
        end(e->position());
        break;
    default:
        return QWidget::tabletEvent(e);
    }
    // An accepted pen event is not repeated by Qt as a mouse event, which would feed the same
    // stroke in twice.
    e->accept();
}

QPen DrawingArea::inkPen() const
{
    return QPen(palette().color(QPalette::Text), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void DrawingArea::redrawInk()
{
    const qreal dpr = devicePixelRatioF();
    // Sized in device pixels but drawn in logical ones: at a ratio of 1.5 a side of 188 takes 282
    // pixels. The fill is needed because a new pixmap's content is undefined. Only finished
    // strokes are drawn here; a stroke in progress is added by inkFrom(0).
    ink = QPixmap(size() * dpr);
    ink.setDevicePixelRatio(dpr);
    ink.fill(Qt::transparent);
    QPainter p(&ink);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(inkPen());
    for (const Stroke &s : done) {
        // A path with a start and no line would draw nothing, so a tap is drawn as a point.
        if (s.size() == 1) {
            p.drawPoint(s.front());
            continue;
        }
        QPainterPath path(s.front());
        for (size_t i = 1; i < s.size(); ++i)
            path.lineTo(s[i]);
        p.drawPath(path);
    }
    update();
}

void DrawingArea::inkFrom(size_t point)
{
    // True before the ink first exists and after a change of pixel ratio, as on moving to another
    // screen. The rebuilt pixmap lacks the stroke in progress, so that is painted from its first
    // point.
    if (ink.size() != size() * devicePixelRatioF()) {
        redrawInk();
        point = 0;
    }
    if (point >= drawing.size())
        return;
    QPainter p(&ink);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen pen = inkPen();
    p.setPen(pen);
    QRectF touched;
    if (point + 1 >= drawing.size()) {
        p.drawPoint(drawing[point]);
        touched = QRectF(drawing[point], QSizeF());
    } else {
        for (size_t i = point; i + 1 < drawing.size(); ++i)
            p.drawLine(drawing[i], drawing[i + 1]);
        // Spans only the two end points, which is enough for a single segment; when more are
        // painted, redrawInk() has just asked for a full repaint. A segment going left or up gives
        // a negative size, hence normalized().
        touched = QRectF(drawing[point], drawing.back()).normalized();
    }
    // The pen reaches half its width, 2, beyond the line; 4 + 2 = 6 covers that and the
    // antialiased edge.
    const qreal margin = pen.widthF() + 2;
    update(touched.adjusted(-margin, -margin, margin, margin).toAlignedRect());
}

void DrawingArea::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    redrawInk();
    if (pressed)
        inkFrom(0);
}

void DrawingArea::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // The ink holds the text colour in its pixels, and a disabled widget takes that colour from
    // another palette group.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::EnabledChange)
        redrawInk();
}

void DrawingArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setRenderHint(QPainter::Antialiasing);
    // A faint cross, as on writing paper, so that the character is centred.
    QPen guide(palette().color(QPalette::Mid), 1, Qt::DashLine);
    p.setPen(guide);
    p.drawLine(QPointF(width() / 2.0, 4), QPointF(width() / 2.0, height() - 4));
    p.drawLine(QPointF(4, height() / 2.0), QPointF(width() - 4, height() / 2.0));
    p.setPen(QPen(palette().color(hasFocus() ? QPalette::Highlight : QPalette::Mid), 1));
    // The half-pixel inset centres the one-pixel frame on the outermost pixels: 0.5 to 187.5 for a
    // side of 188.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    p.drawPixmap(0, 0, ink);
}

// ---- the pad ----

HandwritingPad::HandwritingPad(std::unique_ptr<HandwritingRecognizer> r, VariantsOf variants, QWidget *parent)
    : QWidget(parent), background(new BackgroundRecognition(std::move(r), this)), variantsOf(std::move(variants))
{
    setObjectName(QStringLiteral("handwritingPad"));
    setFont(uiFont(12));
    setAccessibleName(QStringLiteral("手書き入力"));

    area = new DrawingArea(this);
    area->setObjectName(QStringLiteral("handwritingArea"));
    // The fixed size keeps the canvas given to the recogniser the same from stroke to stroke.
    area->setFixedSize(area->sizeHint());
    area->setAccessibleName(QStringLiteral("ここに 1 文字を書きます"));
    area->setToolTip(QStringLiteral("1 文字を書くと，1 画ごとに候補が出ます\n"
                                    "Ctrl+Z: 1 画戻す　Esc: 消去 (空なら閉じる)　Enter: 第 1 候補を検索"));

    candidateList = new QListWidget(this);
    candidateList->setObjectName(QStringLiteral("handwritingCandidates"));
    candidateList->setAccessibleName(QStringLiteral("手書きの候補"));
    candidateList->setViewMode(QListView::IconMode);
    candidateList->setFlow(QListView::LeftToRight);
    candidateList->setWrapping(true);
    candidateList->setResizeMode(QListView::Adjust);
    candidateList->setMovement(QListView::Static);
    candidateList->setGridSize(QSize(kCandidateCell, kCandidateCell));
    candidateList->setUniformItemSizes(true);
    candidateList->setSelectionMode(QAbstractItemView::SingleSelection);
    candidateList->setDragEnabled(false);
    QFont glyphs(kGlyphFamily);
    glyphs.setPixelSize(28);
    candidateList->setFont(glyphs);
    candidateList->installEventFilter(this);
    connect(candidateList, &QListWidget::itemClicked, this, &HandwritingPad::choose);

    auto button = [this](const char *name, const QString &caption, const QString &tip) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolTip(tip);
        // A click leaves the focus where it was, so keys still reach the drawing after an undo.
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    undoButton = button("handwritingUndo", QStringLiteral("1画戻す"), QStringLiteral("最後の 1 画を消します (Ctrl+Z)"));
    clearButton = button("handwritingClear", QStringLiteral("消去"), QStringLiteral("すべての画を消します (Esc)"));
    closeButton = button("handwritingClose", QStringLiteral("閉じる"), QStringLiteral("手書き入力を閉じます (Ctrl+D)"));
    connect(undoButton, &QToolButton::clicked, area, &DrawingArea::undoStroke);
    connect(clearButton, &QToolButton::clicked, area, &DrawingArea::clear);
    connect(closeButton, &QToolButton::clicked, this, &HandwritingPad::closeRequested);

    message = new QLabel(this);
    message->setObjectName(QStringLiteral("handwritingMessage"));
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message->setFont(uiFont(12));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(undoButton);
    buttons->addWidget(clearButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto *side = new QVBoxLayout;
    side->addWidget(candidateList, 1);
    side->addWidget(message);
    side->addLayout(buttons);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    row->addWidget(area, 0, Qt::AlignTop);
    row->addLayout(side, 1);

    // Within the pad only: the search box keeps its own Ctrl+Z.
    auto *undo = new QShortcut(QKeySequence::Undo, this, area, &DrawingArea::undoStroke, Qt::WidgetWithChildrenShortcut);
    undo->setObjectName(QStringLiteral("handwritingUndoShortcut"));
    connect(area, &DrawingArea::strokesChanged, this, &HandwritingPad::recognize);
    connect(background, &BackgroundRecognition::answered, this, &HandwritingPad::list);
    connect(background, &BackgroundRecognition::gaveUp, this, [this] {
        // The old candidates belong to an earlier state of the drawing; the vector and the widget
        // are emptied together so that they agree.
        listed.clear();
        candidateList->clear();
        message->setText(kTooSlow);
    });

    if (!recognition().isReady()) {
        message->setText(recognition().problem());
        message->setForegroundRole(QPalette::Text);
        area->setEnabled(false);
        candidateList->hide();
        undoButton->setEnabled(false);
        clearButton->setEnabled(false);
    } else {
        message->setText(kUsage);
    }
    setTabOrder(area, candidateList);
    setTabOrder(candidateList, undoButton);
    setTabOrder(undoButton, clearButton);
    setTabOrder(clearButton, closeButton);
}

HandwritingPad::~HandwritingPad() = default;

void HandwritingPad::focusDrawing() { area->setFocus(Qt::OtherFocusReason); }

void HandwritingPad::recognize()
{
    // Returning early also keeps the reason on show, which list() would replace with the usage
    // text.
    if (!recognition().isReady())
        return;
    // An empty drawing is answered here with an empty list, which also restores the usage text.
    if (area->strokes().empty()) {
        background->forget();
        list({});
        return;
    }
    background->ask(area->strokes(), area->size(), kModelCandidates);
}

void HandwritingPad::list(const std::vector<RecognizedCharacter> &found)
{
    // With 10 characters found and at most 8 variants, up to 18 entries result.
    listed = PadCandidates(found, variantsOf, [this](const QString &c) { return recognition().knows(c); },
                           kVariantSources, kMaxVariants);
    message->setText(kUsage);
    candidateList->clear();
    // Counts model entries only; they precede the variants, so the ranks shown run from 1 without
    // gaps.
    int rank = 0;
    for (const PadCandidate &c : listed) {
        // Giving the list as parent appends the item and hands over ownership; the next clear()
        // deletes it.
        auto *item = new QListWidgetItem(c.character, candidateList);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(kCandidateCell, kCandidateCell));
        if (c.source == PadCandidate::Source::Variant) {
            item->setBackground(variantGround(palette()));
            item->setToolTip(QStringLiteral("%1: %2 の異体字 (手書きモデルにない字)").arg(c.character, c.variantOf));
        } else {
            item->setToolTip(QStringLiteral("%1: 候補 %2").arg(c.character).arg(++rank));
        }
    }
    // Makes Enter take the best candidate at once. Setting the row is no click, so nothing is
    // chosen yet.
    if (candidateList->count() > 0)
        candidateList->setCurrentRow(0);
}

void HandwritingPad::choose(const QListWidgetItem *item)
{
    if (item)
        emit candidateChosen(item->text());
}

bool HandwritingPad::eventFilter(QObject *o, QEvent *e)
{
    // Enter is handled before the list sees it, and returning true ends it there. Other keys go on
    // to the list.
    if (o == candidateList && e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            choose(candidateList->currentItem());
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void HandwritingPad::keyPressEvent(QKeyEvent *e)
{
    // Also receives keys the focused child leaves unhandled, such as Enter and Esc on the drawing
    // area.
    switch (e->key()) {
    case Qt::Key_Escape:
        // The first Esc takes the drawing away, the next the pad.
        if (strokeCount() > 0)
            clear();
        else
            emit closeRequested();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (candidateList->count() > 0)
            choose(candidateList->currentItem() ? candidateList->currentItem() : candidateList->item(0));
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}
