// The plan window's "Μετατροπή σε DEM" and "Μετατροπή σε TIN" on the
// sample's terrain: asked first, steps refused before the terrain changes,
// the network into a raster and the raster back into points.
#include "road/road_pi.h"
#include "road/road.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include "plan/ui/oriz_form.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QInputDialog>

#include <cmath>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

class OrizTerrainRaster : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Asked.push_back(r.Text);
            return Reply;
        });
        Form->ExecDialog = [this](QDialog& D) {
            auto* input = qobject_cast<QInputDialog*>(&D);
            if (!input)
                return int(QDialog::Rejected);
            Captions.push_back(input->windowTitle().toStdString());
            // Recorded before the text is overwritten, so Proposed holds the value the box itself
            // offered.
            Proposed.push_back(input->textValue().toStdString());
            input->setTextValue(QString::fromStdString(Typed));
            return int(QDialog::Accepted);
        };
    }
    void TearDown() override
    {
        Form->ExecDialog = nullptr;
        SetMessageBoxHandler(Old);
        TOrizSampleTest::TearDown();
    }
    TTerrain& Terrain() { return *dynamic_cast<TTerrainSet&>(*Project->TerrainSet).CurrentTerrain; }
    int Reply = mrYes;
    std::string Typed;
    TMessageBoxHandler Old;
    std::vector<std::string> Asked, Captions, Proposed;
};

TEST_F(OrizTerrainRaster, TheNetworkBecomesARasterOnlyAfterAYesAndAPositiveStepAndComesBackAsPoints)
{
    TTerrain& t = Terrain();
    // Mode 0 is the triangle network and 1 the raster; the test needs to start from a network that
    // has triangles.
    ASSERT_EQ(t.TerrainMode, 0);
    ASSERT_GT(t.TriangleCount(), 0);
    t.CalculateExtents();
    const double w = t.MaximumX - t.MinimumX, h = t.MaximumY - t.MinimumY;
    const int32_t points = t.PointCount();
    QAction* toDem = Form->Command("mi_ConvertToDEM");
    QAction* toTin = Form->Command("mi_ConvertToTIN");
    ASSERT_NE(toDem, nullptr);
    ASSERT_NE(toTin, nullptr);
    EXPECT_EQ(toDem->text().toStdString(), TranslateText("Μετατροπή σε DEM"));
    EXPECT_EQ(toTin->text().toStdString(), TranslateText("Μετατροπή σε TIN"));

    Reply = mrNo;
    toDem->trigger();
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], TranslateText("Προσοχή. Το υπάρχον έδαφος (TIN) θα διαγραφεί. Συνέχεια;"));
    // After a No the step is not even asked for.
    EXPECT_TRUE(Captions.empty());
    Reply = mrYes;
    // Steps of no size, or so fine the raster would not fit, change nothing.
    for (const char* bad : {"0", "-10", "0.000001"}) {
        // Emptied on each pass, so the two entries expected are the question and the refusal of
        // this step alone.
        Asked.clear();
        Typed = bad;
        toDem->trigger();
        ASSERT_EQ(Asked.size(), 2u) << bad;
        EXPECT_NE(Asked[1], Asked[0]) << bad;
        EXPECT_EQ(t.TerrainMode, 0) << bad;
        EXPECT_EQ(t.PointCount(), points) << bad;
    }
    EXPECT_EQ(Proposed.back(), "10");
    EXPECT_EQ(Captions.back(), TranslateText("Μέγεθος καννάβου"));
    Typed = "25";
    toDem->trigger();
    EXPECT_EQ(t.TerrainMode, 1);
    EXPECT_EQ(t.PointCount(), 0);
    // The nodes over the whole extent, its sides included.
    EXPECT_EQ(t.DEM2.XCount, int32_t(std::floor(w / 25 + 1e-9)) + 1);
    // A side of 110 at step 25 gives floor(4.4) + 1 = 5 nodes, and a side of 100 also gives 5, at
    // 0, 25, 50, 75 and 100. The 1e-9 keeps an exact multiple from losing its last node when the
    // division lands just below a whole number.
    EXPECT_EQ(t.DEM2.YCount, int32_t(std::floor(h / 25 + 1e-9)) + 1);
    int32_t withData = 0;
    // Counts the nodes that hold a height; those equal to NoDataHeight are left out.
    for (float z : t.DEM2.Heights) withData += z != t.DEM2.NoDataHeight;
    EXPECT_GT(withData, 0);

    // Back: a factor that is no whole number, or below 1, is refused.
    for (const char* bad : {"1.5", "0"}) {
        Asked.clear();
        Typed = bad;
        toTin->trigger();
        // One message here against two above: the way back asks no question first, so the refusal
        // is the only one.
        EXPECT_EQ(Asked.size(), 1u) << bad;
        EXPECT_EQ(t.TerrainMode, 1) << bad;
    }
    EXPECT_EQ(Proposed.back(), "1");
    // The caption carries the raster's present spacing, the 25 typed earlier, with two decimals.
    EXPECT_EQ(Captions.back(), TranslateText("Μετατροπή Εδάφους DEM σε TIN") + " - " +
                                   TranslateText("Τρέχουσα πυκνότητα Χ") + ": 25.00m");
    Typed = "1";
    toTin->trigger();
    EXPECT_EQ(t.TerrainMode, 0);
    // With factor 1 each node that holds a height comes back as one point, and nodes without data
    // give none.
    EXPECT_EQ(t.PointCount(), withData);
    // The points come back without triangles, so a network has to be built separately after this
    // conversion.
    EXPECT_EQ(t.TriangleCount(), 0);
    EXPECT_TRUE(t.DEM2.Heights.empty());
}

}  // namespace
