#pragma once
// The variant window: a small grid of variant characters, docked at the
// main window's right edge and kept above other windows.
#include "database.h"
#include "keyboard.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QStringList>
#include <QToolButton>
#include <QWidget>
#include <optional>

class GlyphGridView;

class TItaijiListForm : public QWidget {
    Q_OBJECT
public:
    explicit TItaijiListForm(KeyboardState keyboard = {}, QWidget *parent = nullptr);

    QStringList collect(const QString &base, Query &lookup);
    void ListItaijis(const QStringList &AFontList, const QString &Aucs);
    void dockTo(const QRect &mainFrame);
    void showDocked();
    // held: the modifiers of the key event that starts the copy; without
    // one, the keyboard state is read.
    void Btn_CopyucsClick(std::optional<Modifiers> held = std::nullopt);
    bool selectedAll() const { return FSelectedAll; }
    int count() const { return FMojiCnt; }
    QString lastWarning() const { return FLastWarning; }
    bool showErrors = true;

    QLineEdit *Edit_ucs = nullptr;
    QToolButton *Btn_Copyucs = nullptr;
    GlyphGridView *StringGrid1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool StringGrid1SelectCell(int ACol, int ARow);
    void StringGrid1KeyDown(QKeyEvent *e);
    QStringList cells() const;
    KeyboardState keyboard;
    bool FSelectedAll = false;
    int FMojiCnt = 0;
    QString FLastWarning;
    void redock();
    QPoint dockPos;
    QElapsedTimer settling;
};
