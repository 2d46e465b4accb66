/*
 * Lays a flat list of glyph entries out as a table, row by row, and answers for each cell through
 * roles. The column count a caller asks for passes through the optional layout rule to give the
 * count in use, and entryAt() turns a cell into an entry with that count. data() builds on
 * entryAt(), so a vacant cell is recognised in one place. A change of shape resets the model,
 * while the highlight and the code label only emit dataChanged().
 */
#include "glyphmodel.h"

#include "accessibletext.h"
#include "glyphgrid.h"

#include <QStringList>

GlyphModel::GlyphModel(int columns, QObject *parent)
    : QAbstractTableModel(parent), requested(qMax(1, columns)), cols(requested)
{
}

int GlyphModel::layoutColumns(int listColumns) const { return qMax(1, layout ? layout(listColumns) : listColumns); }

// Clearing the select-all flag inside the reset needs no dataChanged() of its own, since the view
// reads everything again afterwards.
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
    // The request is kept even when the grid stays as it is, because a later layout rule starts
    // from it and not from cols. Returning early spares the view a reset, which would drop its
    // current cell.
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
    // An index of another model could carry a row and column that fit here and would name an
    // unrelated entry.
    if (!cell.isValid() || cell.model() != this)
        return std::nullopt;
    const int k = GlyphIndex(cell.column(), cell.row(), cols);
    // Cells behind the last entry in the final row give k >= count(); an entry with an empty glyph
    // counts as vacant too.
    if (k < 0 || k >= count() || list[size_t(k)].glyph.isEmpty())
        return std::nullopt;
    return k;
}

QModelIndex GlyphModel::cellOf(int entry) const
{
    const auto [column, row] = FillGlyphGrid(count(), cols).cellOf(entry, count());
    // An entry without a cell falls back to the first cell; index() gives an invalid index if the
    // table has no such cell.
    return column < 0 ? index(0, 0) : index(row, column);
}

void GlyphModel::setAllSelected(bool all)
{
    if (all == everything)
        return;
    everything = all;
    emit dataChanged(index(0, 0), index(rowCount() - 1, cols - 1), {HighlightRole});
}

void GlyphModel::setCodeLabel(CodeLabel shown)
{
    if (shown == codes)
        return;
    codes = shown;
    emit dataChanged(index(0, 0), index(rowCount() - 1, cols - 1), {CodeLabelRole});
}

QString glyphToolTip(const GlyphEntry &entry)
{
    const GlyphFacts f = glyphFacts(entry, GlyphLabel(entry).value_or(QString()));
    QStringList lines;
    QStringList codes;
    for (const QString &c : {f.mjCode, f.codePoint, f.selector})
        if (!c.isEmpty())
            codes << c;
    lines << codes.join(QStringLiteral("  "));
    if (!f.selector.isEmpty())
        lines << QStringLiteral("異体字セレクタ ") + f.selector.mid(2);
    if (!entry.source.isEmpty())
        lines << QStringLiteral("字母 : ") + entry.source;
    if (!f.label.isEmpty())
        lines << f.label;
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> glyphCodeLabel(const GlyphEntry &entry, GlyphModel::CodeLabel shown)
{
    const GlyphFacts f = glyphFacts(entry, QString());
    QString code;
    // Only the selector setting has a fallback, the code point. With None the code stays empty,
    // which ends as no label.
    if (shown == GlyphModel::CodeLabel::Selector)
        code = f.selector.isEmpty() ? f.codePoint : f.selector.mid(2);
    else if (shown == GlyphModel::CodeLabel::MJCode)
        code = f.mjCode;
    if (code.isEmpty())
        return std::nullopt;
    return code;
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
        // Vacant cells answer false here, not an empty value as for the glyph and label roles.
        return k.has_value();
    case HighlightRole:
        return everything && k.has_value();
    case CodeLabelRole:
        if (k)
            if (const auto code = glyphCodeLabel(list[size_t(*k)], codes))
                return *code;
        return {};
    case Qt::ToolTipRole:
        if (k)
            return glyphToolTip(list[size_t(*k)]);
        return {};
    case Qt::AccessibleTextRole:
        if (k) {
            const GlyphEntry &e = list[size_t(*k)];
            return glyphAccessibleName(glyphFacts(e, GlyphLabel(e).value_or(QString())));
        }
        // A vacant cell still gets a spoken name, so a screen reader has something to say there.
        return QStringLiteral("空き");
    default:
        return {};
    }
}
