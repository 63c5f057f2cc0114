// New Circular Road drawn with the mouse in the plan window, as an engineer
// draws it: a click at the centre, a click on the circumference. The ring
// started on the clicked radius while its square's corners stood 0.4 mm
// further out, so its first and last tangents were exactly as long as
// their straights and, at some radii, the calculation found "Curves
// overlap between PIs P1, P2: 267.52 + 0.00 = 267.52 > 267.516" and the
// road could not be calculated (the typed ring starts 0.4 mm out and was
// right). A table of rings by clicks, at several radii and directions,
// each calculated and measured against the clicked points.
#include "sample_window_fixture.h"

#include "core/message_box.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "engine/qt/polyra_control.h"
#include "geometry/cycle_element.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <QtTest/QTest>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace vialtro::testing {
namespace {

struct RingByClicks : SampleWindow {
    THoriz& Horiz() const { return dynamic_cast<THoriz&>(*Form->Project->Horiz); }
    QPoint Pixel(double X, double Y) const
    {
        double px, py;
        Plan->Grx()->WorldToPixel(X, Y, px, py);
        return QPoint(int(std::lround(px)), int(std::lround(py)));
    }
    TRealPoint World(QPoint P) const
    {
        TRealPoint w;
        Plan->Grx()->PixelToWorld(P.x(), P.y(), w.xi, w.yi);
        return w;
    }
};

TEST_F(RingByClicks, ARingDrawnByTwoClicksIsCalculatedAtEveryRadius)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample("Sample_EN.qzw"));
    Form->resize(1366, 728);
    PumpEvents();
    QWidget* view = Plan->PolyraControl;
    // The centre of the ring, the sample's open ground north of its
    // main road.
    const TRealPoint centre{478401.911, 4205470.382};
    struct TRow {
        double Radius, Bearing;  // metres, degrees from east anticlockwise
    };
    std::vector<TRow> rows = {
        {267.5, 0}, {267.5, 90}, {267.5, 200}, {15, 0}, {42.25, 45}, {88.8, 135}, {150, 270}, {500, 315}, {1200, 10},
    };
    // And a sweep of radii and bearings, each click where a pixel falls.
    for (int i = 0; i < 16; ++i)
        rows.push_back({60 + 73.7 * i, 17.0 * i});
    int ring = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE("R " + std::to_string(row.Radius) + " at " + std::to_string(row.Bearing) + "°");
        const double a = row.Bearing * std::numbers::pi / 180;
        const TRealPoint edge{centre.xi + row.Radius * std::cos(a), centre.yi + row.Radius * std::sin(a)};
        // The ring fills about half the view.
        const double half = row.Radius * 2;
        Plan->Grx()->SetExtents(centre.xi - half, centre.xi + half, centre.yi - half, centre.yi + half);
        view->repaint();
        PumpEvents();
        const size_t roads = Horiz().RoadList.size();
        Messages.clear();
        Plan->Command("mi_NewCircularRoad")->trigger();
        PumpEvents();
        ASSERT_EQ(Horiz().RoadList.size(), roads + 1) << "the command made its road";
        TRoad& road = *Horiz().RoadList.back();
        const QPoint at = Pixel(centre.xi, centre.yi), on = Pixel(edge.xi, edge.yi);
        QTest::mouseMove(view, at);
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        QTest::mouseMove(view, (at + on) / 2);
        QTest::mouseMove(view, on);
        QTest::mouseClick(view, Qt::LeftButton, {}, on);
        PumpEvents();
        ++ring;
        ASSERT_EQ(road.PICount(), 6) << "the ring's square and its start";
        // What the clicks gave, as the plan reads its pixels.
        const TRealPoint o = World(at), p = World(on);
        const double b = std::hypot(p.xi - o.xi, p.yi - o.yi);
        ASSERT_NEAR(b, row.Radius, half / 100) << "clicked there";
        std::string said;
        for (const TMessageRequest& m : Messages)
            said += m.Text + "\n";
        for (const TRoadMessage& m : road.RoadMsg)
            said += m.Text + "\n";
        EXPECT_TRUE(road.Calculated) << said;
        const std::string overlap = TranslateText("Επικάλυψη καμπυλών ανάμεσα στις κορυφές %s, %s");
        EXPECT_EQ(said.find(overlap.substr(0, overlap.find('%'))), std::string::npos) << said;
        EXPECT_EQ(said.find(TranslateTextFmt("Ο δρόμος (%s) δεν μπορεί να υπολογιστεί.", {road.Name()})),
                  std::string::npos)
            << said;
        TRealPoint c;
        ASSERT_TRUE(road.IsCircularRoad(c));
        EXPECT_NEAR(c.xi, o.xi, 1e-3);
        EXPECT_NEAR(c.yi, o.yi, 1e-3);
        for (int i = 1; i <= 4; ++i) {
            const auto* arc = dynamic_cast<const TCycleElement*>(road.iPI(i)->Element(1));
            ASSERT_NE(arc, nullptr);
            EXPECT_NEAR(arc->R, b, 1e-6) << "the clicked radius";
        }
        // The start on the clicked bearing, at the middle of the square's
        // side, as the typed ring has it; the axis a whole circle.
        EXPECT_NEAR(std::hypot(road.iPI(0)->X - o.xi, road.iPI(0)->Y - o.yi), b + 0.0004, 1e-6);
        EXPECT_NEAR(std::atan2(road.iPI(0)->Y - o.yi, road.iPI(0)->X - o.xi),
                    std::atan2(p.yi - o.yi, p.xi - o.xi), 1e-9);
        if (road.Calculated) {
            EXPECT_NEAR(road.EndXth(), 2 * std::numbers::pi * b, 0.01);
        }
    }
    EXPECT_EQ(ring, static_cast<int>(rows.size()));
}

}  // namespace
}  // namespace vialtro::testing
