// The plan window's contour command: the sample's terrain contoured from
// the Terrain menu and the tool bar, clipping by drawing lines, and the
// sampling question of large rasters.
#include "road/road_pi.h"
#include "road/road.h"

#include "core/message_box.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "terrain/terrain.h"
#include "terrain/terrain_contour.h"
#include "terrain/terrain_set.h"

#include "plan/ui/oriz_form.h"

#include "engine/qt/polyra_control.h"
#include "plan/ui/tests/oriz_sample_fixture.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QInputDialog>

#include <cmath>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

using vialtro::testing::Pump;

// The fixture answers everything the contour command may ask. Message texts, dialog captions and
// proposed values are recorded for the tests, and Typed decides the reply to an input dialog:
// empty means Cancel, other text is entered and accepted.
class OrizContours : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return int(mrOk);
        });
        Form->ExecDialog = [this](QDialog& d) {
            auto* input = qobject_cast<QInputDialog*>(&d);
            if (!input)
                return int(QDialog::Rejected);
            // The caption and the proposed value are stored before the reply is chosen, so a
            // cancelled question leaves its trace too.
            Captions.push_back(input->windowTitle().toStdString());
            Defaults.push_back(input->textValue().toStdString());
            if (Typed.empty())
                return int(QDialog::Rejected);
            input->setTextValue(QString::fromStdString(Typed));
            return int(QDialog::Accepted);
        };
    }
    void TearDown() override
    {
        SetMessageBoxHandler(Old);
        TOrizSampleTest::TearDown();
    }
    // The cast to a reference throws std::bad_cast if the set is of another type. Terrain() also
    // needs a current terrain, since it dereferences the pointer unchecked.
    TTerrainSet& Set() { return dynamic_cast<TTerrainSet&>(*Project->TerrainSet); }
    TTerrain& Terrain() { return *Set().CurrentTerrain; }
    void Run(const char* Name)
    {
        QAction* a = Form->Command(Name);
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_NE(a, nullptr) << Name;
        a->trigger();
    }
    // A raster terrain of the given counts (no heights), made current.
    TTerrain& Raster(int32_t NX, int32_t NY)
    {
        TTerrain* t = Set().NewTerrain();
        t->TerrainMode = 1;
        t->DEM2.XCount = NX;
        t->DEM2.YCount = NY;
        t->DEM2.XDistance = 2.5;
        t->DEM2.YDistance = 2.5;
        // The single contour is a marker. A count still at 1 means the command computed nothing; a
        // count of 0 means it ran and replaced the list.
        t->NewContour();
        Set().CurrentTerrain = t;
        return *t;
    }

    TMessageBoxHandler Old = nullptr;
    std::vector<std::string> Boxes, Captions, Defaults;
    std::string Typed;
};

TEST_F(OrizContours, TheTerrainMenuContoursTheSampleAtItsStepAndTheViewShowsThem)
{
    TTerrain& t = Terrain();
    ASSERT_GT(t.TriangleCount(), 0);
    // The list is emptied first so that the contours counted below can only come from this run.
    t.ContourList.clear();
    Run("mi_CalculateContours");
    ASSERT_GT(t.ContourCount(), 10);
    const double step = t.Settings.ContourStep;
    int majors = 0;
    for (const auto& c : t.ContourList) {
        // Each height must be a whole multiple of the step: with a step of 0.5, a height of 12.5
        // gives 25.
        const double q = c->Z / step;
        EXPECT_NEAR(q, std::round(q), 1e-9);
        EXPECT_GE(c->Count(), 2);
        majors += c->Major;
    }
    EXPECT_GT(majors, 0);
    EXPECT_LT(majors, t.ContourCount());
    EXPECT_TRUE(Boxes.empty());
    // The tool bar's button makes the same contours again.
    const int32_t count = t.ContourCount();
    Run("tbCalculateContours");
    // An equal count shows that a second run replaces the contours and does not append to them.
    EXPECT_EQ(t.ContourCount(), count);

    Form->show();
    Pump();
    Form->Grx()->ZoomExtents();
    Form->PolyraControl->repaint();
    Pump();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*Form->PolyraControl, "oriz_form_sample_contours"));
}

TEST_F(OrizContours, ALineThatClipsContoursLeavesNoContourInsideIt)
{
    TTerrain& t = Terrain();
    t.CalculateExtentsPosition();
    const double cx = (t.MinimumX + t.MaximumX) / 2, cy = (t.MinimumY + t.MaximumY) / 2;
    // r is half the square's side, so the square spans a quarter of the terrain's width: 800 m of
    // terrain gives r = 100 and a side of 200.
    const double r = (t.MaximumX - t.MinimumX) / 8;
    TDrawingLine* line = Form->GetDrawing()->GetDefaultLayer()->NewLine();
    line->ContourClipping = true;
    line->AddPoint(-1, cx - r, cy - r, 0, false);
    line->AddPoint(-1, cx + r, cy - r, 0, false);
    line->AddPoint(-1, cx + r, cy + r, 0, false);
    line->AddPoint(-1, cx - r, cy + r, 0, false);
    // Without the clipping flag the square holds contour vertices.
    const auto inside = [&] {
        int n = 0;
        // The test is shrunk to 99 percent of r so that contour ends lying on the square's edge do
        // not count as inside.
        for (const auto& c : t.ContourList)
            for (const auto& p : c->PointList)
                n += std::fabs(p.X - cx) < r * 0.99 && std::fabs(p.Y - cy) < r * 0.99;
        return n;
    };
    line->ContourClipping = false;
    Run("mi_CalculateContours");
    // The unclipped run must put vertices into the square, or finding none after clipping would
    // mean nothing.
    ASSERT_GT(inside(), 0);
    EXPECT_EQ(t.ClipperCount(), 0);
    line->ContourClipping = true;
    Run("mi_CalculateContours");
    EXPECT_EQ(inside(), 0);
    EXPECT_EQ(t.ClipperCount(), 1);
}

TEST_F(OrizContours, ALargeRasterAsksForItsSamplingAndAHugeOneIsRefused)
{
    // 400,000,000 cells: factor 25 proposed; Cancel and a fraction compute nothing.
    TTerrain& big = Raster(20000, 20000);
    Run("mi_CalculateContours");
    // Typed is still empty, so this question is cancelled, yet its proposed value has been
    // recorded.
    ASSERT_EQ(Defaults, (std::vector<std::string>{"25"}));
    EXPECT_NE(Captions[0].find("2.50m"), std::string::npos) << Captions[0];
    EXPECT_EQ(big.ContourCount(), 1);
    Typed = "2.5";
    Run("mi_CalculateContours");
    EXPECT_EQ(big.ContourCount(), 1);
    EXPECT_EQ(Boxes.size(), 1u);
    // A whole factor runs (the raster holds no heights: no contours).
    Typed = "30";
    Run("mi_CalculateContours");
    EXPECT_EQ(big.ContourCount(), 0);
    // 729,000,000 cells: refused before anything is asked.
    Boxes.clear();
    Defaults.clear();
    TTerrain& huge = Raster(27000, 27000);
    Run("mi_CalculateContours");
    EXPECT_TRUE(Defaults.empty());
    // The one box is the refusal; the marker contour left in place shows that nothing was
    // computed.
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(huge.ContourCount(), 1);
    // A small raster is not asked about.
    Raster(3000, 3000);
    Run("mi_CalculateContours");
    EXPECT_TRUE(Defaults.empty());
}

}  // namespace
