#pragma once
// The glyph list of a grid: the model owns the entries and lays them out
// row by row; every cell's facts are roles, read by the view and the windows.
#include "glyphentry.h"

#include <QAbstractTableModel>
#include <optional>

class GlyphModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        GlyphRole = Qt::UserRole, // the glyph text; none past the last entry
        LabelRole,                // the label under the glyph; none without one
        SelectableRole,           // whether the cell holds a glyph that may become current
        HighlightRole,            // drawn highlighted because every glyph is selected
    };

    explicit GlyphModel(int columns, QObject *parent = nullptr);

    void setEntries(GlyphList entries, int columns);
    // The same entries laid out anew.
    void setColumns(int columns);
    const GlyphList &entries() const { return list; }
    int count() const { return int(list.size()); }

    // The entry of a cell that holds a glyph; none for other cells.
    std::optional<int> entryAt(const QModelIndex &cell) const;
    QModelIndex cellOf(int entry) const;

    // The select-all state: every glyph highlighted, a copy takes them all.
    bool allSelected() const { return everything; }
    void setAllSelected(bool all);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    GlyphList list;
    int cols;
    bool everything = false;
};
