#pragma once
// A main window over a fixture database, on a platform whose keys the test holds.
#include "fixturedb.h"
#include "glyphgridview.h"
#include "mainwindow.h"
#include "testplatform.h"
#include "widgets.h"
#include "copytoast.h"
#include "infopanel.h"
#include "recordgrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

// A part of a window by its object name, as a user's tools would find it:
// the window's own before one of a window it opened (the variant list has a
// code line too). Fails the test when there is none.
template<typename W>
W *Part(QWidget &window, const char *name)
{
    W *other = nullptr;
    for (QWidget *c : window.findChildren<QWidget *>(QLatin1String(name)))
        if (W *w = dynamic_cast<W *>(c)) {
            if (w->window() == &window)
                return w;
            if (!other)
                other = w;
        }
    EXPECT_NE(other, nullptr) << "no part named " << name;
    return other;
}

// A test window's options: errors kept for lastError(), never shown.
inline MainWindowOptions TestWindowOptions(const QString &databasePath, const QString &settingsPath, Platform &platform)
{
    MainWindowOptions o;
    o.databasePath = databasePath;
    o.settingsFiles.write = settingsPath;
    o.platform = &platform;
    o.showErrors = false;
    return o;
}

struct FormFixture {
    explicit FormFixture(std::initializer_list<const char *> sql) : db(sql)
    {
        MainWindowOptions o = TestWindowOptions(db.path(), settingsDir.filePath(QStringLiteral("glyvant.ini")), platform);
        form = std::make_unique<MainWindow>(o);
    }
    QStringList listedCodes() const { return ListedCodes(form->glyphs()); }
    QString title() const { return form->windowTitle(); }
    int titleCount() const { return title().section(QStringLiteral(": "), 1).section(QLatin1Char(' '), 0, 0).toInt(); }
    QString current() const { return form->recordList().value(RecordList::Column::MJcode); }
    std::pair<int, int> cell() const
    {
        const QModelIndex c = Part<GlyphGridView>(*form, "glyphGrid")->currentCell();
        return {c.column(), c.row()};
    }
    QString cellText(int column, int row) const
    {
        return form->glyphModel().index(row, column).data(GlyphModel::GlyphRole).toString();
    }
    bool locate(RecordList::Column column, const char *text)
    {
        return form->recordList().locate(column, QString::fromUtf8(text));
    }
    void search(const QString &text, Qt::KeyboardModifiers m = {})
    {
        platform.held = m;
        Part<SearchBox>(*form, "searchBox")->setText(text);
        Part<QToolButton>(*form, "searchButton")->click();
        platform.held = {};
    }
    void listHentaigana(const char *text)
    {
        Part<SearchBox>(*form, "searchBox")->setText(QString::fromUtf8(text));
        Part<QToolButton>(*form, "hentaiganaButton")->click();
    }

    FixtureDb db;
    QTemporaryDir settingsDir;
    TestPlatform platform;
    std::unique_ptr<MainWindow> form;
};
