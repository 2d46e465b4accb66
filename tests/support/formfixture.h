#pragma once
// A main window over a fixture database, with keys the test holds.
#include "fixturedb.h"
#include "glyphgridview.h"
#include "glyvantform.h"

#include <QTemporaryDir>
#include <memory>

struct FormFixture {
    explicit FormFixture(std::initializer_list<const char *> sql) : db(sql)
    {
        GlyvantOptions o;
        o.databasePath = db.path();
        o.settingsPath = settingsDir.filePath(QStringLiteral("glyvant.ini"));
        o.keyboard = [this] { return held; };
        o.openUrl = [this](const QString &u) { opened << u; };
        o.showErrors = false;
        form = std::make_unique<TGlyvantForm>(o);
    }
    QStringList listedCodes() const
    {
        QStringList out;
        for (const auto &e : form->glyphs())
            out << e.CodeLIst.section(QLatin1Char(' '), 0, 0);
        return out;
    }
    QString title() const { return form->windowTitle(); }
    int titleCount() const { return title().section(QStringLiteral(": "), 1).section(QLatin1Char(' '), 0, 0).toInt(); }
    QString current() const { return form->FDQuery1.value(QStringLiteral("MJcode")); }
    std::pair<int, int> cell() const { return {form->StringGrid1->col(), form->StringGrid1->rowPos()}; }
    void search(const QString &text, Modifiers m = {})
    {
        held = m;
        form->Edit_Search->setText(text);
        form->Btn_SearchClick(form->Btn_Search);
        held = {};
    }

    FixtureDb db;
    QTemporaryDir settingsDir;
    Modifiers held;
    QStringList opened;
    std::unique_ptr<TGlyvantForm> form;
};
