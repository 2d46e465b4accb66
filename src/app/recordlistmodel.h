/*
 * Serves a record list to Qt views as one column of glyph text, with a mark in the vertical header
 * beside the current row. Nothing is cached, so views must be told to ask again: reset after the
 * rows change, currentMoved after the current row does.
 */
#pragma once
// The record grid's view of the record list: one column, the glyph.
#include "recordlist.h"

#include <QAbstractTableModel>

class RecordListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The list is not owned and must outlive the model; the methods use the pointer without a null
    // check.
    explicit RecordListModel(RecordList *list, QObject *parent = nullptr) : QAbstractTableModel(parent), l(list) {}
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() || !l->isOpen() ? 0 : l->count(); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && index.isValid() && index.row() < l->count())
            return l->font(index.row());
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (role == Qt::DisplayRole && o == Qt::Horizontal)
            return QStringLiteral("MJ 文字図形");
        if (role == Qt::DisplayRole && o == Qt::Vertical)
            return section == l->current() ? QStringLiteral("▶") : QString();
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    void currentMoved(int from, int to)
    {
        // Only the two rows whose mark changes are announced. A row out of range, such as -1 for
        // none, is passed over.
        if (from >= 0 && from < l->count())
            emit headerDataChanged(Qt::Vertical, from, from);
        if (to >= 0 && to < l->count())
            emit headerDataChanged(Qt::Vertical, to, to);
    }

private:
    RecordList *l;
};
