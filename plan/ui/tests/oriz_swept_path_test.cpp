// The swept paths of the sample road in the plan window: both sides
// computed for a semitrailer, their envelopes and kept tracks drawn with the
// road, and one vehicle inserted into the plan drawing and drawn over its
// road, also when it is placed with the pointer from the menu.
#include "road/road_pi.h"

#include "plan/ui/tests/oriz_sample_fixture.h"

#include "analysis/swept/car_library.h"
#include "analysis/swept/swept_path_calc.h"
#include "core/program_settings.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "road/par_line.h"
#include "road/road_services.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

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

namespace {

// The place of the pointer in the plan window's pixels.
QPoint PixelOf(TOrizForm& Form, TRealPoint p)
{
    double px = 0, py = 0;
    Form.Grx()->WorldToPixel(p.xi, p.yi, px, py);
    return {static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
}

// Whether a pixel within one of `at` turned from what the picture Before
// showed there to the colour 0xRRGGBB, at least halfway (a thin smoothed
// line covers a pixel in part), and towards no other colour.
bool ShowsColour(const QImage& Before, const QImage& After, QPoint at, int32_t Colour)
{
    const double want[3] = {double((Colour >> 16) & 255), double((Colour >> 8) & 255), double(Colour & 255)};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (!After.rect().contains(p))
                continue;
            const QRgb b = Before.pixel(p), a = After.pixel(p);
            const double was[3] = {double(qRed(b)), double(qGreen(b)), double(qBlue(b))};
            const double is[3] = {double(qRed(a)), double(qGreen(a)), double(qBlue(a))};
            double dot = 0, len = 0;
            for (int c = 0; c < 3; ++c) {
                dot += (is[c] - was[c]) * (want[c] - was[c]);
                len += (want[c] - was[c]) * (want[c] - was[c]);
            }
            if (len < 1)
                continue;
            const double t = dot / len;
            bool along = t >= 0.5;
            for (int c = 0; c < 3 && along; ++c)
                along = std::abs(is[c] - (was[c] + t * (want[c] - was[c]))) <= 24;
            if (along)
                return true;
        }
    return false;
}

TEST_F(OrizSweptPath, AVehiclePlacedFromTheMenuIsDrawnOverItsRoadInItsColourWhereTheClickPutIt)
{
    TRoad& road = *Horiz().Road(0);
    const TRoadServices savedServices = RoadServices();
    RegisterSweptPathCalc();
    road.SweptPath = RoadServices().NewSweptPath(road);
    TOrizForm::VehicleWindowCommand = [](TOrizForm&, TOrizForm::TVehicleWindowLayout, int& Side) {
        Side = 0;
        return true;
    };
    struct TRestore {
        TRoadServices Services;
        ~TRestore()
        {
            TOrizForm::VehicleWindowCommand = nullptr;
            RoadServices() = Services;
        }
    } restore{savedServices};
    CarLibrary.Clear();
    CreateBuiltInCars();
    SweptPathCar = "WB-19_InterstateSemitrailer";
    SweptPathStep = 0.5;

    auto& drawing = dynamic_cast<TDrawing&>(*Project->PlanDrawing);
    std::vector<size_t> counts;
    for (int i = 0; i < drawing.Count(); ++i)
        counts.push_back(drawing.Layer(i)->List.size());
    // 40 m across about a point of the right path halfway along the road.
    auto* calc = dynamic_cast<TSweptPathCalc*>(road.SweptPath.get());
    ASSERT_NE(calc, nullptr);
    TRealPoint at;
    road.ExtPointPerpToAxis(road.EndXth() / 2, calc->PathDist(1), at.xi, at.yi);
    Form->show();
    Pump();
    TGrx& g = *Form->Grx();
    g.SetExtents(at.xi - 20, at.xi + 20, at.yi - 15, at.yi + 15);
    Form->PolyraControl->repaint();
    Pump();

    const QImage before = Form->PolyraControl->grab().toImage();

    QAction* entry = Form->findChild<QAction*>("mi_SweptCar");
    ASSERT_NE(entry, nullptr);
    // The program registers its vehicle window before it makes the plan
    // window, which enables the entry.
    entry->setEnabled(true);
    g.ClearSelected();
    g.SetCurrentItem(&road);
    entry->trigger();
    Pump();
    ASSERT_TRUE(g.PreviewMode);
    const QPoint pixel = PixelOf(*Form, at);
    QMouseEvent move(QEvent::MouseMove, pixel, Form->PolyraControl->mapToGlobal(pixel), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Form->PolyraControl, &move);
    Pump();
    QTest::mouseClick(Form->PolyraControl, Qt::LeftButton, {}, pixel);
    Pump();
    EXPECT_FALSE(g.PreviewMode);
    Form->PolyraControl->repaint();
    Pump();
    const QImage picture = Form->PolyraControl->grab().toImage();

    // The items the click added, and where they lie.
    std::vector<const TDrawingItem*> added;
    for (int i = 0; i < drawing.Count(); ++i) {
        const auto& list = drawing.Layer(i)->List;
        for (size_t k = i < static_cast<int>(counts.size()) ? counts[static_cast<size_t>(i)] : 0; k < list.size(); ++k)
            added.push_back(list[k].get());
    }
    ASSERT_GT(added.size(), 40u);
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    int samples = 0, seen = 0;
    for (const TDrawingItem* item : added) {
        x0 = std::min(x0, item->GetminX());
        y0 = std::min(y0, item->GetminY());
        x1 = std::max(x1, item->GetmaxX());
        y1 = std::max(y1, item->GetmaxY());
        const auto* line = dynamic_cast<const TDrawingLine*>(item);
        // The outlines of the layer's line type: bodies, axles and tyres
        // (the tyres' tread lines are dashed).
        if (!line || line->LType != ByLayerLType)
            continue;
        for (int32_t k = 0; k + 1 < line->Count(); ++k) {
            const TRealPoint m{(line->GetPointX(k) + line->GetPointX(k + 1)) / 2,
                               (line->GetPointY(k) + line->GetPointY(k + 1)) / 2};
            ++samples;
            seen += ShowsColour(before, picture, PixelOf(*Form, m), item->GetRealColor());
        }
    }
    // The semitrailer ends at the point clicked, its 21 m behind it.
    EXPECT_LE(x0, at.xi + 1);
    EXPECT_GE(x1, at.xi - 1);
    EXPECT_LE(y0, at.yi + 1);
    EXPECT_GE(y1, at.yi - 1);
    EXPECT_GT(std::max(x1 - x0, y1 - y0), 18);
    EXPECT_LT(std::max(x1 - x0, y1 - y0), 25);
    ASSERT_GT(samples, 100);
    // Nearly every outline shows in the colour it was given (a few tyre
    // edges lie under an axle or another tyre).
    EXPECT_GT(seen, samples * 9 / 10) << seen << " of " << samples;
}

}  // namespace
