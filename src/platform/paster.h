#pragma once
// Insertion into the window that was in use before ours: the text goes to
// the clipboard, that window is activated and receives Ctrl+V, and ours
// comes back on top.
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

class Paster : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        QWidget *main = nullptr;
        std::function<void(bool)> setStayOnTop;   // leave and re-enter the topmost band
        std::function<QList<QWidget *>()> ownWindows;
        std::function<void()> afterPaste;          // e.g. the variant window back on top
        std::function<void(const QString &)> notice; // a short message when no paste is possible
    };
    explicit Paster(Hooks hooks, QObject *parent = nullptr);
    ~Paster() override;

    void paste(const QString &text);
    bool busy() const { return running; }
    // Whether the window system lets us reach other windows at all.
    static bool available();

signals:
    void finished(bool pasted);

private:
    void step();
    void finish(bool pasted);
    Hooks h;
    bool running = false;
    struct State;
    State *s = nullptr;
};
