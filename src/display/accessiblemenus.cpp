/*
 * Puts an accessible object in place of the application's usual one: its children are Qt's own,
 * followed by the menus visible at that moment. The menu list is gathered anew on each call, so
 * count, child and index agree only while no menu opens or closes between them.
 */
#include "accessiblemenus.h"

#include <QAccessibleObject>
#include <QApplication>
#include <QMenu>

namespace {
class ApplicationWithMenus : public QAccessibleApplication {
public:
    int childCount() const override { return QAccessibleApplication::childCount() + int(openMenus().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        const QList<QMenu *> menus = openMenus();
        // With two windows and one menu, index 2 gives menus.at(0) and index 3 gives null.
        return index - windows < menus.size() ? QAccessible::queryAccessibleInterface(menus.at(index - windows)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int own = QAccessibleApplication::indexOfChild(child);
        if (own >= 0 || !child)
            return own;
        // An object that is no menu casts to null, which the list never holds, so the result is
        // -1.
        const int at = int(openMenus().indexOf(qobject_cast<QMenu *>(child->object())));
        return at < 0 ? -1 : QAccessibleApplication::childCount() + at;
    }

private:
    static QList<QMenu *> openMenus()
    {
        QList<QMenu *> menus;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible())
                menus << menu;
        return menus;
    }
};

QAccessibleInterface *applicationWithMenus(const QString &, QObject *object)
{
    // Null for other objects leaves them to Qt's remaining factories.
    return object && object == qApp ? new ApplicationWithMenus : nullptr;
}
}

void ListOpenMenusInAccessibilityTree() { QAccessible::installFactory(applicationWithMenus); }
