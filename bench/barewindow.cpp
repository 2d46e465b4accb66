// The yardsticks of the start-up timing: a bare Qt Widgets window that shows
// a grid of glyphs in IPAmj Mincho, or with --empty a window with nothing in it.
#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && QByteArrayView(argv[1]) == "--empty") {
        QWidget w;
        w.setWindowTitle(QStringLiteral("bare window"));
        w.resize(561, 515);
        w.show();
        return app.exec();
    }
    QTableWidget grid(5, 5);
    grid.setWindowTitle(QStringLiteral("bare window"));
    QFont font(QStringLiteral("IPAmj明朝"));
    font.setPixelSize(64);
    grid.setFont(font);
    grid.horizontalHeader()->hide();
    grid.verticalHeader()->hide();
    grid.horizontalHeader()->setDefaultSectionSize(82);
    grid.verticalHeader()->setDefaultSectionSize(82);
    const QString text = QStringLiteral("一丁七万丈三上下不与丐丑且丕世丗丘丙丞両並个中丱串");
    for (int i = 0; i < 25; ++i)
        grid.setItem(i / 5, i % 5, new QTableWidgetItem(text.mid(i, 1)));
    grid.resize(561, 515);
    grid.show();
    return app.exec();
}
