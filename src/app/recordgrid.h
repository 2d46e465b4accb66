#pragma once
// The record grid: the record list shown one glyph a row, following the
// list's current row; a move by the user moves the list.
#include "recordlist.h"

#include <QAbstractTableModel>
#include <QTableView>

// The record list as a table of one column, the glyph; "▶" marks the current row.
class RecordListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordListModel(const RecordList &list, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    void reset();

private:
    const RecordList &records;
};

class RecordGrid : public QTableView {
    Q_OBJECT
public:
    RecordGrid(RecordList &records, const QFont &headerFont, QWidget *parent = nullptr);

signals:
    // The context menu for the current record's glyph: a right click on a
    // row (which becomes current) or the menu key.
    void menuRequested(const QPoint &globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void follow(int row);
    RecordList &records;
    RecordListModel recordModel;
    bool following = false; // the view moves after the list
};
