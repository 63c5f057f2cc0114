// The swept paths of the sample road in the plan window: both sides
// computed for a semitrailer, their envelopes and kept tracks drawn with the
// road, and one vehicle inserted into the plan drawing.
#include "road/road_pi.h"

#include "plan/ui/tests/oriz_sample_fixture.h"

#include "analysis/swept/car_library.h"
#include "analysis/swept/swept_path_calc.h"
#include "core/program_settings.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/grx.h"
#include "road/par_line.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

using namespace vialtro;

namespace {

using vialtro::testing::Pump;

class OrizSweptPath : public vialtro::testing::TOrizSampleTest {
protected:
    void TearDown() override
    {
        CarLibrary.Clear();
        SweptPathCar = "PassengerCar";
        SweptPathStep = 0.5;
        vialtro::testing::TOrizSampleTest::TearDown();
    }
};

TEST_F(OrizSweptPath, BothSidesOfTheSampleRoadAndAnInsertedSemitrailerDrawAsTheGoldenFrame)
{
    ASSERT_GE(Horiz().Count(), 1);
    TRoad& road = *Horiz().Road(0);
    CarLibrary.Clear();
    CreateBuiltInCars();
    SweptPathCar = "WB-19_InterstateSemitrailer";
    SweptPathStep = 0.5;
    TSweptPathCalc calc(road);
    calc.CreateSweptPath(0);
    for (int S : {-1, 1})
        for (int id : {301, 302, 311, 313, 315}) {
            const TParLine* line = road.ParLineByID(id * S);
            ASSERT_NE(line, nullptr) << id * S;
            EXPECT_GT(line->Count(), 1) << id * S;
        }
    // One vehicle on the right side, halfway along the road.
    TGrx& g = *Form->Grx();
    TRealPoint at;
    road.ExtPointPerpToAxis(road.EndXth() / 2, calc.PathDist(1), at.xi, at.yi);
    g.CurrentData.PreX = at.xi;
    g.CurrentData.PreY = at.yi;
    g.CurrentData.PreOfsX = 1;
    auto& drawing = dynamic_cast<TDrawing&>(*Project->PlanDrawing);
    const size_t before = drawing.CurrentLayer() ? drawing.CurrentLayer()->List.size() : 0;
    calc.CreateSweptPathCar();
    ASSERT_NE(drawing.CurrentLayer(), nullptr);
    EXPECT_GT(drawing.CurrentLayer()->List.size(), before + 40);
    Form->show();
    Pump();
    // 32 m across about the vehicle, the envelopes beside it.
    g.SetExtents(at.xi - 26, at.xi + 6, at.yi - 12, at.yi + 12);
    Form->PolyraControl->repaint();
    Pump();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*Form->PolyraControl, "oriz_swept_path_sample_plan"));
}

}  // namespace
