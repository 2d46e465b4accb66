// A text field of another program for the end-to-end checks: whatever is
// typed or pasted into it is written out, one line per change, so that a
// check can wait for the text instead of sleeping.
// With --offer TEXT it puts TEXT on the clipboard instead, says "offered"
// and serves it until it is stopped: text no keyboard map holds reaches the
// program under test by Ctrl+V, where a synthetic key for it could be lost.
// With --show-html it writes out the clipboard's rich-text (text/html) form
// and ends.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--show-html") == 0) {
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        std::fputs(mime && mime->hasHtml() ? mime->html().toUtf8().constData() : "", stdout);
        std::fflush(stdout);
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[1], "--offer") == 0) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(argv[2]));
        std::puts("offered");
        std::fflush(stdout);
        return app.exec();
    }
    QLineEdit field;
    field.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("target"));
    field.resize(320, 40);
    QObject::connect(&field, &QLineEdit::textChanged, [](const QString &text) {
        std::fputs(text.toUtf8().constData(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
    field.show();
    return app.exec();
}
