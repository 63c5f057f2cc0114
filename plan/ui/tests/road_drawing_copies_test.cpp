// What the plan paints beside a road, copied into the plan drawing from
// the road menu: the free-space envelopes into the visibility layer (the
// available ones broken where a station has no value, the needed ones
// only once computed), and the profile diagram's points as numbered ticks
// a millimetre of the print scale long in the layer the user picks.
#include "road/road.h"
#include "road/road_pi.h"
#include "road/dia_place.h"
#include "road/road_services.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "document/prefs.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "document/road_set_diagrams_read.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/small_plan_dialogs.h"
#include "plan/ui/tests/oriz_sample_fixture.h"
#include "road/tests/profile_diagram_stand_in.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>

#include <cmath>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// A needed free-space curve as the sight analysis leaves it: plan points.
class TPointCurve : public TRoadSightCurve {
public:
    void Clear() override { P.clear(); }
    void AddAfterLast(double X, double Y) override { P.push_back({X, Y}); }
    int Count() const override { return static_cast<int>(P.size()); }
    void Point(int i, double& X, double& Y) const override
    {
        X = P[size_t(i)].xi;
        Y = P[size_t(i)].yi;
    }
    void SaveToStream(TStream&) const override {}
    bool LoadFromStream(TStream&) override { return true; }
    std::vector<TRealPoint> P;
};

class RoadDrawingCopies : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return Answer;
        });
    }
    void TearDown() override
    {
        Form->ExecDialog = nullptr;
        SetMessageBoxHandler(Old);
        TOrizSampleTest::TearDown();
    }
    TRoad& Road() { return *Horiz().RoadList.at(0); }
    void Trigger(const char* Name)
    {
        Form->Grx()->ClearSelected();
        Form->Grx()->SetCurrentItem(&Road());
        QAction* a = Form->Command(Name);
        ASSERT_NE(a, nullptr) << Name;
        a->trigger();
    }
    std::vector<TDrawingLine*> Lines(const TDrawingLayer& Layer)
    {
        std::vector<TDrawingLine*> lines;
        for (int32_t i = 0; i < Layer.Count(); ++i)
            if (auto* l = dynamic_cast<TDrawingLine*>(Layer.Item(i)))
                lines.push_back(l);
        return lines;
    }
    TMessageBoxHandler Old;
    std::vector<std::string> Messages;
    int Answer = mrOk;
};

TEST_F(RoadDrawingCopies, AvailableEnvelopesBreakWhereAStationHasNoValueAndNeededOnesWaitForTheirCalculation)
{
    TRoad& road = Road();
    ASSERT_TRUE(road.Calculated);
    ASSERT_GE(road.DiaPlaceList.size(), 5u);
    const size_t gap = road.DiaPlaceList.size() / 2;
    for (size_t i = 0; i < road.DiaPlaceList.size(); ++i) {
        road.DiaPlaceList[i]->FreeSpaceL = i == gap ? Undefined : -6.0;
        road.DiaPlaceList[i]->FreeSpaceR = 7.0;
    }
    TDrawing& drawing = *Form->GetDrawing();
    ASSERT_EQ(drawing.LayerByName(DxfVisibilityLayer), nullptr);
    // Cancelled: nothing is added, not even the layer.
    Answer = mrCancel;
    Trigger("mi_ConvertToDrawingLines");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find(DxfVisibilityLayer), std::string::npos) << Messages[0];
    EXPECT_EQ(drawing.LayerByName(DxfVisibilityLayer), nullptr);
    // Without needed envelopes: a warning, then the available ones.
    Answer = mrOk;
    Messages.clear();
    Trigger("mi_ConvertToDrawingLines");
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[1], "Δεν έχει γίνει υπολογισμός του απαιτούμενου πλευρικού ελεύθερου χώρου.");
    TDrawingLayer* layer = drawing.LayerByName(DxfVisibilityLayer);
    ASSERT_NE(layer, nullptr);
    const std::vector<TDrawingLine*> lines = Lines(*layer);
    ASSERT_EQ(lines.size(), 3u) << "two on the left around the gap, one on the right";
    const size_t n = road.DiaPlaceList.size();
    EXPECT_EQ(lines[0]->Count(), static_cast<int32_t>(gap));
    EXPECT_EQ(lines[1]->Count(), static_cast<int32_t>(n - gap - 1));
    EXPECT_EQ(lines[2]->Count(), static_cast<int32_t>(n));
    // The first left point lies 6 m left of the first station, at height 0.
    const TDiaPlace& first = *road.DiaPlaceList[0];
    double x = 0, y = 0;
    int k = -1, e = -1;
    road.PointPerpToAxis(first.KiloPos, -6, x, y, k, e, 0);
    EXPECT_NEAR(lines[0]->GetPointX(0), x, 1e-9);
    EXPECT_NEAR(lines[0]->GetPointY(0), y, 1e-9);
    EXPECT_EQ(lines[0]->GetPointZ(0), 0);
    // Computed needed envelopes come as one line a side, a point a node.
    auto left = std::make_unique<TPointCurve>(), right = std::make_unique<TPointCurve>();
    left->P = {{1, 2}, {3, 4}, {5, 6}};
    right->P = {{7, 8}, {9, 10}};
    road.NeededFreeSpaceL = std::move(left);
    road.NeededFreeSpaceR = std::move(right);
    Messages.clear();
    Trigger("mi_ConvertToDrawingLines");
    EXPECT_EQ(Messages.size(), 1u) << "only the question";
    const std::vector<TDrawingLine*> more = Lines(*layer);
    ASSERT_EQ(more.size(), 8u);
    EXPECT_EQ(more[3]->Count(), 3);
    EXPECT_EQ(more[4]->Count(), 2);
    EXPECT_EQ(more[4]->GetPointX(1), 9);
    EXPECT_EQ(more[4]->GetPointY(1), 10);
}

TEST_F(RoadDrawingCopies, ProfileDiagramPointsBecomeNumberedTicksAMillimetreOfThePrintScaleLong)
{
    TRoad& road = Road();
    TRoadSet* set = road.GetRoadSet();
    ASSERT_NE(set, nullptr);
    const double end = road.EndXth();
    // The last point lies beyond the road's end: the axis is prolonged.
    set->Diagrammata = std::make_unique<vialtro::testing::TProfileDiagram>(
        std::vector<TRealPoint>{{0.25 * end, 101}, {0.5 * end, 102.5}, {end + 5, 99}});
    Project->Prefs->SetPrintScaleX(500);
    TDrawing& drawing = *Form->GetDrawing();
    ASSERT_GE(drawing.Count(), 1);
    TDrawingLayer* target = drawing.Layer(drawing.Count() - 1);
    const int32_t before = target->Count();
    Form->ExecDialog = [&](QDialog& dialog) {
        auto* d = dynamic_cast<TSelectLayerForm*>(&dialog);
        EXPECT_NE(d, nullptr);
        if (!d)
            return 0;
        d->cmbLayers->setCurrentIndex(d->cmbLayers->count() - 1);
        return static_cast<int>(QDialog::Accepted);
    };
    Trigger("mi_LseElementsToDrawing");
    ASSERT_EQ(target->Count(), before + 6) << "a tick and its number a point";
    for (int i = 0; i < 3; ++i) {
        auto* tick = dynamic_cast<TDrawingLine*>(target->Item(before + 2 * i));
        auto* number = dynamic_cast<TDrawingString*>(target->Item(before + 2 * i + 1));
        ASSERT_NE(tick, nullptr);
        ASSERT_NE(number, nullptr);
        ASSERT_EQ(tick->Count(), 2);
        const double length = std::hypot(tick->GetPointX(1) - tick->GetPointX(0), tick->GetPointY(1) - tick->GetPointY(0));
        EXPECT_NEAR(length, 0.5, 1e-9) << "1:500 gives half a metre";
        EXPECT_EQ(number->Text, std::to_string(i + 1));
        EXPECT_EQ(number->X, tick->GetPointX(1));
        EXPECT_EQ(number->Size, 0.05);
        EXPECT_EQ(tick->GetPointZ(0), (std::array{101.0, 102.5, 99.0})[size_t(i)]);
        // To the left of the axis: the tick's end on the left of the travel.
        double x = 0, y = 0;
        int k = -1, e = -1;
        const double a = road.ExtItemsofAxis((std::array{0.25 * end, 0.5 * end, end + 5})[size_t(i)], x, y, k, e, 0);
        EXPECT_NEAR(tick->GetPointX(0), x, 1e-9);
        const double side = std::cos(a * M_PI / 180) * (tick->GetPointY(1) - y) - std::sin(a * M_PI / 180) * (tick->GetPointX(1) - x);
        EXPECT_GT(side, 0);
    }
    // An uncalculated road makes no ticks.
    road.UnCalculate();
    Trigger("mi_LseElementsToDrawing");
    EXPECT_EQ(target->Count(), before + 6);
}

}  // namespace
