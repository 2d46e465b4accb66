#include "glyvantform.h"
#include "itaijilistform.h"
#include "paster.h"
#include "singleinstance.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QToolTip>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glyvant"));

    // The database check comes first, even when an instance is running.
    if (!QFileInfo(QStringLiteral("IPAmj.db3")).isFile()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("起動失敗"),
                        QStringLiteral("データベースのファイルが見つかりません． "), QMessageBox::Ok);
        box.exec();
        return 0;
    }
    SingleInstance instance;
    if (instance.start() == SingleInstance::Role::Secondary)
        return 0;

    TGlyvantForm form;
    // Transient for the main window: the window manager keeps it above it.
    TItaijiListForm variants({}, &form);
    form.setVariantWindow(&variants);
    Paster paster({&form, [&form](bool on) { if (form.stayOnTop() != on) form.ToggleStayOnTop(); },
                   [&] { return QList<QWidget *>{&form, &variants}; },
                   [&variants] { if (variants.isVisible()) variants.raise(); },
                   [&form](const QString &msg) { QToolTip::showText(form.mapToGlobal(QPoint(120, 60)), msg, &form); }});
    form.setPaster(&paster);
    QObject::connect(&instance, &SingleInstance::activationRequested, &form, [&form] { form.bringForward(); });
    form.show();
    return app.exec();
}
