#pragma once
// The glyph list of a grid: the model owns the entries and lays them out
// row by row; every cell's facts are roles, read by the view and the windows.
#include "glyphentry.h"

#include <QAbstractTableModel>
#include <functional>
#include <optional>

class GlyphModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        GlyphRole = Qt::UserRole, // the glyph text; none past the last entry
        LabelRole,                // the label under the glyph; none without one
        SelectableRole,           // whether the cell holds a glyph that may become current
        HighlightRole,            // drawn highlighted because every glyph is selected
        CodeLabelRole,            // the small code over the glyph, by the view setting; none when off
    };
    // What the small code line of each cell shows (a view setting).
    enum class CodeLabel { None, Selector, MJCode };

    explicit GlyphModel(int columns, QObject *parent = nullptr);

    // columns: the list's own layout (5, or 2 for pairs); the grid shows it
    // in the columns the layout rule gives for its cell size.
    void setEntries(GlyphList entries, int columns);
    // The same entries laid out anew.
    void setColumns(int columns);
    // How a list's own column count becomes the grid's at the current cell
    // size; the same count when none is set. Lays the entries out anew.
    void setLayoutRule(std::function<int(int listColumns)> rule);
    const GlyphList &entries() const { return list; }
    int count() const { return int(list.size()); }
    int columns() const { return cols; }

    // The entry of a cell that holds a glyph; none for other cells.
    std::optional<int> entryAt(const QModelIndex &cell) const;
    QModelIndex cellOf(int entry) const;

    // The select-all state: every glyph highlighted, a copy takes them all.
    bool allSelected() const { return everything; }
    void setCodeLabel(CodeLabel shown);
    CodeLabel codeLabel() const { return codes; }
    void setAllSelected(bool all);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    int layoutColumns(int listColumns) const;

    GlyphList list;
    int requested;
    int cols;
    std::function<int(int)> layout;
    bool everything = false;
    CodeLabel codes = CodeLabel::None;
};

// What tells the glyphs of one character apart, for a tip over the cell:
// MJ code, code point and selector, and the 字母 of a hentaigana.
QString glyphToolTip(const GlyphEntry &entry);
// The cell's small code: the selector ("E0110"; the code point for a glyph
// without one) or the MJ code; none when the entry has no such code.
std::optional<QString> glyphCodeLabel(const GlyphEntry &entry, GlyphModel::CodeLabel shown);
