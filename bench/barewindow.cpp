// The smallest Qt Widgets program that shows a window, for start-up comparison.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("bare window"));
    w.resize(561, 515);
    w.show();
    return app.exec();
}
