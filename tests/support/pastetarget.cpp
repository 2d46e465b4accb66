// A text field of another program for the end-to-end checks: whatever is
// typed or pasted into it is written out, one line per change, so that a
// check can wait for the text instead of sleeping.
#include <QApplication>
#include <QLineEdit>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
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
