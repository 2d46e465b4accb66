#pragma once
// The information panel: a window of its own that shows one glyph large
// and everything known of it, every value selectable and copyable.
#include "infofields.h"

#include <QWidget>
#include <vector>

class GlyphView;
class QGridLayout;
class QLabel;
class QScrollArea;
class QToolButton;

// A value's text with its words kept whole when the line wraps (word
// joiners inside each word), and back.
QString KeepWordsWhole(const QString &text);
QString WithoutWordJoiners(QString text);
// Rich text of a value that shows characters: the characters in the glyph
// font, the rest in the panel's own.
QString CharactersMarkup(const QString &text);
// The same for a value whose lines each start with a target to click: that
// character as a link to "target:" and its line number.
QString TargetLinesMarkup(const QString &text);

class GlyphInfoPanel : public QWidget {
    Q_OBJECT
public:
    // The side of the square the glyph is drawn in, at 100 % scale.
    static constexpr int kGlyphCell = 216;
    static constexpr QSize kDefaultSize{380, 600};

    explicit GlyphInfoPanel(QWidget *parent = nullptr);

    void showInfo(const GlyphInfo &info);
    // Nothing to show for the selection (a radical, an empty cell): says why.
    void showNothing(const QString &reason);

    const std::vector<InfoField> &fields() const { return shown; }
    // The value label of a field, or nullptr when the field is left out.
    QLabel *valueLabel(const QString &key) const;
    // The value a label shows, as the field holds it.
    QString valueText(const QLabel *value) const;

    GlyphView *glyphView = nullptr;
    QLabel *reasonLabel = nullptr;
    QToolButton *copyAllButton = nullptr;

signals:
    // A text went onto the clipboard from the panel.
    void copied(const QString &text);
    // Closed by its close box or Esc.
    void closedByUser();
    // A target of the shrink map was clicked or chosen in the menu: list the
    // glyphs that reduce to it.
    void reducingGlyphsRequested(char32_t target);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void copy(const QString &text);
    void clearFields();
    void valueMenu(QLabel *value, const QPoint &at);

    QScrollArea *scroll = nullptr;
    QWidget *sheet = nullptr;
    QGridLayout *grid = nullptr;
    std::vector<InfoField> shown;
    std::vector<QLabel *> values;
};
