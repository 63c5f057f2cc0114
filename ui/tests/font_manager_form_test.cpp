// The cache and font inspector: its tree, the cache pages and grids, the
// compose-and-discard state it holds while open, and its picture with the
// character cache selected.
#include "ui/font_manager_form.h"
#include "core/tests/test_folders.h"

#include "engine/cache.h"
#include "engine/character_set.h"
#include "engine/font_manager.h"
#include "engine/state.h"
#include "engine/texture_manager.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vialtro {
namespace {

using namespace polyra;

vcTMatrix2 Identity() { return {{{1, 0}, {0, 1}}}; }

class FontManagerFormTest : public ::testing::Test {
protected:
    // Fills the caches before a test builds its form. The codes are 65, 103 and 945; the last lies
    // above 255, so a test can tell a cached character from a listed one.
    void SetUp() override
    {
        vcTFontStyles italic;
        italic.Include(vcfsItalics);
        Fonts.SetFont("DejaVu Sans", italic, 12, vcfaNone);
        for (int32_t code : {int32_t('A'), int32_t('g'), int32_t(0x3B1)})
            Fonts.RequestCharacter(code, Identity());
        vcTCharacterSet set;
        set.Insert("AB");
        set.Insert("\xCE\xB1");
        Fonts.RequestCharacterSurface(set, Identity());
    }
    // Searches depth first, From itself included, and returns the first node whose first column
    // equals Text exactly, or null if there is none.
    QTreeWidgetItem* Find(QTreeWidgetItem* From, const QString& Text)
    {
        if (From->text(0) == Text)
            return From;
        for (int i = 0; i < From->childCount(); ++i)
            if (QTreeWidgetItem* hit = Find(From->child(i), Text))
                return hit;
        return nullptr;
    }
    QTreeWidgetItem* Find(TFontManagerForm& Form, const QString& Text)
    {
        return Find(Form.Tree()->topLevelItem(0), Text);
    }
    // Declared before Fonts, which takes its address: members are destroyed in reverse order, so
    // the texture manager outlives the font manager.
    vcTTextureManager Textures;
    vcTFontManager Fonts{&Textures};
};

TEST_F(FontManagerFormTest, TreeStartsWithTheManagerAndItsThreeCachesWithoutCodesAbove255)
{
    TFontManagerForm form(&Fonts);
    EXPECT_EQ(form.windowTitle(), "FontManagerForm");
    QTreeWidgetItem* root = form.Tree()->topLevelItem(0);
    ASSERT_EQ(root->text(0), "Font Manager");
    ASSERT_EQ(root->childCount(), 4);
    EXPECT_EQ(root->child(0)->text(0), "States");
    EXPECT_EQ(root->child(1)->text(0), "Font Cache");
    EXPECT_EQ(root->child(2)->text(0), "Character Cache");
    EXPECT_EQ(root->child(3)->text(0), "Character Surface Cache");
    EXPECT_NE(Find(form, "Font 0: DejaVu Sans, [vcfsItalics], 12, vcfaNone"), nullptr);
    EXPECT_NE(Find(form, "Styles: [vcfsItalics]"), nullptr);
    EXPECT_NE(Find(form, "Row 65: A"), nullptr);
    EXPECT_NE(Find(form, "Row 103: g"), nullptr);
    // Code 945 was requested in SetUp like the other two, but the rows and cells leave it out.
    EXPECT_EQ(Find(form, QString("Row 945: ") + QChar(0x3B1)), nullptr);
    EXPECT_NE(Find(form, "Cell 65"), nullptr);
    EXPECT_EQ(Find(form, "Cell 945"), nullptr);
    // Only nodes with data can be selected.
    EXPECT_FALSE(root->child(0)->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(root->child(2)->flags() & Qt::ItemIsSelectable);
}

TEST_F(FontManagerFormTest, GridHeadingsAreTheFixedOnes)
{
    TFontManagerForm form(&Fonts);
    // Joins the row headings, then the column headings, so one string checks their texts and
    // order. In sgPerformance the first five are rows 0 to 4 and the last three columns 0 to 2,
    // the numbers by which cells are addressed.
    const auto rows = [](QTableWidget* G) {
        QStringList t;
        for (int r = 0; r < G->rowCount(); ++r)
            t << G->verticalHeaderItem(r)->text();
        for (int c = 0; c < G->columnCount(); ++c)
            t << G->horizontalHeaderItem(c)->text();
        return t.join("|");
    };
    EXPECT_EQ(rows(form.Grid("sgSizeRatios")), "Used : Capacity|Used : Parent Used|Bytes|Entities");
    EXPECT_EQ(rows(form.Grid("sgEvictions")), "Write|Capacity|Invalidate|Bytes|Entities");
    EXPECT_EQ(rows(form.Grid("sgEvictionRatios")), "Write : Reads|Write : Writes|Bytes|Entities");
    EXPECT_EQ(rows(form.Grid("sgPerformance")), "Count|Latency|  Min|  Max|  Average|Hits|Misses|Combined");
}

TEST_F(FontManagerFormTest, CacheWithoutCapacityShowsDashesAndNoBars)
{
    // A capacity of zero leaves nothing to divide by, so the Used : Capacity ratio becomes a dash
    // as well.
    Fonts.FontCache->SetCapacity(0, 0);
    TFontManagerForm form(&Fonts);
    form.Tree()->setCurrentItem(Find(form, "Font Cache"));
    EXPECT_EQ(form.Field("CapacityBytes")->text(), "-");
    EXPECT_EQ(form.Field("CapacityEntities")->text(), "-");
    // The form is not shown here, so isVisible would be false whatever the bar's state;
    // isVisibleTo tells whether the bar would appear along with the form.
    EXPECT_FALSE(form.Bar("CapacityBytes")->isVisibleTo(&form));
    EXPECT_FALSE(form.Bar("SizeEntities")->isVisibleTo(&form));
    EXPECT_EQ(form.Grid("sgSizeRatios")->item(0, 0)->text(), "-");
    EXPECT_EQ(form.Grid("sgSizeRatios")->item(1, 0)->text(), "-");  // the root has no parent
}

TEST_F(FontManagerFormTest, HitsOnlyGiveCombinedExtremesOfTheHits)
{
    vcTCacheProfile& p = *Fonts.CharacterCache->Storage->Profile;
    // Two hits with a least latency of 5, a greatest of 9 and a sum of 14, which makes the average
    // 14 / 2 = 7.
    p.Counters.Performance.Hits = {2, {5, 9, 14}};
    // With no misses, the minimum and maximum still hold their starting extremes. Combined must
    // come out as 5 and 9 all the same, and the Misses column shows a dash rather than INT64_MAX.
    p.Counters.Performance.Misses = {0, {INT64_MAX, INT64_MIN, 0}};
    p.Counters.Reads = 2;
    TFontManagerForm form(&Fonts);
    form.Tree()->setCurrentItem(Find(form, "Character Cache"));
    QTableWidget* g = form.Grid("sgPerformance");
    EXPECT_EQ(g->item(2, 2)->text(), "5");
    EXPECT_EQ(g->item(3, 2)->text(), "9");
    EXPECT_EQ(g->item(4, 2)->text(), "7");
    EXPECT_EQ(g->item(2, 1)->text(), "-");
    EXPECT_EQ(form.Field("HitsReads")->text(), "1.00");
    EXPECT_EQ(form.Field("OnMiss")->text(), "Compose & Discard");
    EXPECT_NE(Find(form, "OnMiss: Compose && Discard"), nullptr);
}

TEST_F(FontManagerFormTest, OpenFormMakesTheCachesComposeAndDiscardUntilItCloses)
{
    {
        // The inner scope destroys the form before the last two checks, which need the caches'
        // former state back.
        TFontManagerForm form(&Fonts);
        EXPECT_EQ(Fonts.CharacterCache->State.Operation.OnMiss, vcomComposeAndDiscard);
        EXPECT_EQ(Fonts.FontCache->State.Operation.OnMiss, vcomComposeAndDiscard);
        EXPECT_EQ(Fonts.CharacterSurfaceCache->State.Operation.OnMiss, vcomComposeAndDiscard);
        const int32_t glyphs = Fonts.CharacterCache->Storage->Profile->Size.Entities;
        // Q was not requested in SetUp, so this is a miss: the character is composed but not kept.
        // A letter already cached would leave the count alone in either mode and prove nothing.
        Fonts.RequestCharacter('Q', Identity());
        EXPECT_EQ(Fonts.CharacterCache->Storage->Profile->Size.Entities, glyphs);
    }
    EXPECT_EQ(Fonts.CharacterCache->State.Operation.OnMiss, vcomComposeAndStore);
    EXPECT_TRUE(Fonts.CharacterCache->StateStack.empty());
}

TEST_F(FontManagerFormTest, PictureWithTheCharacterCacheSelected)
{
    Fonts.CharacterCache->Storage->Profile->Accessed = 123456;
    TFontManagerForm form(&Fonts);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTreeWidgetItem* item = Find(form, "Character Cache");
    form.Tree()->setCurrentItem(item);
    item->setExpanded(true);
    // Both pictures are brought to RGB32, because QImage counts images of different formats as
    // unequal.
    const QImage picture = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString file = QString(VIALTRO_TEST_DATA) + "/golden/font_manager_form.png";
    // With this variable set, the new picture replaces the expected one before that is read, so
    // the comparison no longer checks against an earlier picture.
    if (std::getenv("VIALTRO_UPDATE_GOLDEN"))
        picture.save(file, "PNG");
    const QImage expected = QImage(file).convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(expected.isNull());
    if (expected != picture)
        picture.save(QString::fromStdString(vialtro::testing::OutputFolder().string()) + "/font_manager_form_actual.png");
    EXPECT_TRUE(expected == picture);
}

}  // namespace
}  // namespace vialtro
