#include "glyphmodel.h"

#include "accessibletext.h"
#include "glyphgrid.h"

GlyphModel::GlyphModel(int columns, QObject *parent)
    : QAbstractTableModel(parent), requested(qMax(1, columns)), cols(requested)
{
}

int GlyphModel::layoutColumns(int listColumns) const { return qMax(1, layout ? layout(listColumns) : listColumns); }

void GlyphModel::setEntries(GlyphList entries, int columns)
{
    beginResetModel();
    list = std::move(entries);
    requested = qMax(1, columns);
    cols = layoutColumns(requested);
    everything = false;
    endResetModel();
}

void GlyphModel::setColumns(int columns)
{
    requested = qMax(1, columns);
    if (layoutColumns(requested) == cols)
        return;
    beginResetModel();
    cols = layoutColumns(requested);
    endResetModel();
}

void GlyphModel::setLayoutRule(std::function<int(int)> rule)
{
    layout = std::move(rule);
    if (layoutColumns(requested) == cols)
        return;
    beginResetModel();
    cols = layoutColumns(requested);
    endResetModel();
}

std::optional<int> GlyphModel::entryAt(const QModelIndex &cell) const
{
    if (!cell.isValid() || cell.model() != this)
        return std::nullopt;
    const int k = GlyphIndex(cell.column(), cell.row(), cols);
    if (k < 0 || k >= count() || list[size_t(k)].glyph.isEmpty())
        return std::nullopt;
    return k;
}

QModelIndex GlyphModel::cellOf(int entry) const
{
    const auto [column, row] = FillGlyphGrid(count(), cols).cellOf(entry, count());
    return column < 0 ? index(0, 0) : index(row, column);
}

void GlyphModel::setAllSelected(bool all)
{
    if (all == everything)
        return;
    everything = all;
    emit dataChanged(index(0, 0), index(rowCount() - 1, cols - 1), {HighlightRole});
}

int GlyphModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FillGlyphGrid(count(), cols).rows;
}

int GlyphModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : cols; }

QVariant GlyphModel::data(const QModelIndex &index, int role) const
{
    const std::optional<int> k = entryAt(index);
    switch (role) {
    case Qt::DisplayRole:
    case GlyphRole:
        if (k)
            return list[size_t(*k)].glyph;
        return {};
    case LabelRole:
        if (k)
            if (const auto label = GlyphLabel(list[size_t(*k)]))
                return *label;
        return {};
    case SelectableRole:
        return k.has_value();
    case HighlightRole:
        return everything && k.has_value();
    case Qt::AccessibleTextRole:
        if (k) {
            const GlyphEntry &e = list[size_t(*k)];
            return glyphAccessibleName(glyphFacts(e.glyph, e.codeLine, e.readingLine, GlyphLabel(e).value_or(QString())));
        }
        return QStringLiteral("空き");
    default:
        return {};
    }
}
