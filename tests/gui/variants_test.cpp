// The variant window and its opener in the main window.
#include "formfixture.h"
#include "itaijilistform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct VariantFixture : FormFixture {
    VariantFixture() : FormFixture{"schema.sql", "browse.sql", "search.sql"}, variants([this] { return held; })
    {
        variants.showErrors = false;
        form->setVariantWindow(&variants);
        form->FDQuery1.Locate(QStringLiteral("ucs"), QStringLiteral("U+5B66")); // 学 and 學
    }
    QStringList shown() const
    {
        QStringList out;
        for (int k = 0; k < variants.count(); ++k)
            out << variants.StringGrid1->cellText(k % 5, k / 5);
        return out;
    }
    TItaijiListForm variants;
};
}

TEST(VariantOpener, OnlyShiftCtrlClickOrADropOpens)
{
    struct Case {
        Modifiers held;
        bool opens;
    };
    for (const Case c : {Case{{true, true, false}, true}, Case{{true, true, true}, true}, Case{{true, false, false}, false},
                         Case{{false, true, false}, false}, Case{{}, false}}) {
        VariantFixture f;
        f.held = c.held;
        f.form->StringGrid1Click(true);
        EXPECT_EQ(f.variants.isVisible(), c.opens) << c.held.shift << c.held.ctrl << c.held.alt;
        if (c.opens) {
            EXPECT_EQ(f.shown(), (QStringList{"学", "學", "斈"}));
            EXPECT_EQ(f.variants.Edit_ucs->text(), QStringLiteral("U+5B66")); // the base is selected
        }
    }
    VariantFixture f;
    f.form->StringGrid1Click(false); // a glyph dropped on the variant grid: keys not looked at
    EXPECT_TRUE(f.variants.isVisible());
}

TEST(VariantOpener, EmptyCellAndCharacterWithoutVariants)
{
    VariantFixture f;
    f.held = {true, true, false};
    f.form->FDQuery1.Locate(QStringLiteral("ucs"), QStringLiteral("U+9089"));
    f.form->StringGrid1Click(true);
    EXPECT_TRUE(f.variants.isVisible());
    EXPECT_EQ(f.variants.count(), 0);
    EXPECT_TRUE(f.variants.Edit_ucs->text().isEmpty());
    EXPECT_FALSE(f.variants.Btn_Copyucs->isEnabled());
    f.variants.Btn_CopyucsClick(); // nothing to copy: nothing happens
    EXPECT_TRUE(f.variants.lastWarning().isEmpty());
}

TEST(VariantWindow, CopyInEveryState)
{
    VariantFixture f;
    f.variants.ListItaijis({QStringLiteral("©"), QString::fromUtf8("𠮟"), QStringLiteral("学")}, QString::fromUtf8("𠮟"));
    EXPECT_EQ(f.variants.Edit_ucs->text(), QStringLiteral("U+20B9F"));
    QClipboard *cb = QGuiApplication::clipboard();
    f.variants.Btn_CopyucsClick();
    EXPECT_EQ(cb->text(), QString::fromUtf8("𠮟"));
    f.held = {true, false, false};
    f.variants.Btn_CopyucsClick();
    EXPECT_EQ(cb->text(), QStringLiteral("&#x20B9F;"));
    f.held = {};
    QTest::keyClick(f.variants.StringGrid1, Qt::Key_A);
    EXPECT_TRUE(f.variants.selectedAll());
    QTest::keyClick(f.variants.StringGrid1, Qt::Key_C);
    EXPECT_EQ(cb->text(), QString::fromUtf8("©𠮟学"));
    f.held = {true, false, false};
    QTest::keyClick(f.variants.StringGrid1, Qt::Key_C, Qt::ShiftModifier); // Shift held with the key
    EXPECT_EQ(cb->text(), QStringLiteral("&#x00A9;&#x20B9F;&#x5B66;"));
    f.held = {};
    f.variants.ListItaijis({QStringLiteral("©")}, QStringLiteral("©"));
    EXPECT_FALSE(f.variants.selectedAll()); // a new listing never starts selected
    EXPECT_EQ(f.variants.Edit_ucs->text(), QStringLiteral("U+00A9"));
    QTest::keyClick(f.variants.StringGrid1, Qt::Key_C); // C alone copies nothing
    EXPECT_EQ(cb->text(), QStringLiteral("&#x00A9;&#x20B9F;&#x5B66;"));
    QTest::keyClick(f.variants.StringGrid1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(cb->text(), QStringLiteral("©"));
}

TEST(VariantWindow, EscapeInEitherGridHides)
{
    VariantFixture f;
    f.form->StringGrid1Click(false);
    ASSERT_TRUE(f.variants.isVisible());
    QTest::keyClick(f.variants.StringGrid1, Qt::Key_Escape);
    EXPECT_FALSE(f.variants.isVisible());
    f.form->StringGrid1Click(false);
    QTest::keyClick(f.form->StringGrid1, Qt::Key_Escape);
    EXPECT_FALSE(f.variants.isVisible());
}

TEST(VariantWindow, FixedWidthAndDocking)
{
    VariantFixture f;
    EXPECT_EQ(f.variants.minimumWidth(), f.variants.maximumWidth());
    f.variants.dockTo(QRect(100, 50, 577, 560));
    EXPECT_EQ(f.variants.pos(), QPoint(667, 50));
}

TEST(VariantWindow, DroppedVariantIsSearched)
{
    VariantFixture f;
    f.form->StringGrid1->dropped(QStringLiteral("variantgrid"), QString::fromUtf8("邉\U000E0111"));
    EXPECT_EQ(f.form->Edit_Search->text(), QString::fromUtf8("邉\U000E0111"));
    EXPECT_EQ(f.current(), QStringLiteral("MJ028002"));
    EXPECT_TRUE(f.form->StringGrid1->acceptDrop(QStringLiteral("variantgrid")));
    EXPECT_FALSE(f.form->StringGrid1->acceptDrop(QStringLiteral("glyphgrid")));
    EXPECT_TRUE(f.variants.StringGrid1->acceptDrop(QStringLiteral("glyphgrid")));
    EXPECT_FALSE(f.variants.StringGrid1->acceptDrop(QStringLiteral("variantgrid")));
}
