#pragma once
// The conversion window: a text reduced to what another system can hold, on
// the authority of the MJ shrink map, with the report as a table and the
// result to copy. The conversion itself is ShrinkText's.
#include "shrinktext.h"

#include <QWidget>
#include <optional>

class Database;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTableWidget;
class QToolButton;

class ShrinkWindow : public QWidget {
    Q_OBJECT
public:
    // The map is read from db at the first conversion.
    explicit ShrinkWindow(Database &db, QWidget *parent = nullptr);

    // Converts the text in the input with the chosen target set and tables.
    void convert();
    QString resultText() const;

signals:
    // The result went onto the clipboard.
    void copied(const QString &text);

private:
    Database &db;
    std::optional<ShrinkIndex> index;
    QComboBox *targetChoice = nullptr;
    QComboBox *tableChoice = nullptr;
    QPlainTextEdit *input = nullptr;
    QPlainTextEdit *output = nullptr;
    QTableWidget *report = nullptr;
    QLabel *status = nullptr;
    QToolButton *copyButton = nullptr;
};
