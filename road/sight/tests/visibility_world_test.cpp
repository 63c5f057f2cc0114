// One page of the sight-distance diagram drawn on a recording driver: the
// curves broken at undefined values, the band values at the stations and by
// step, and what only the first page carries.
#include "road/sight/visibility_print.h"

#include "drawing_test_support.h"
#include "profile/print/tests/band_recorder.h"
#include "document/manager.h"
#include "document/project.h"
#include "profile/model/lse_stripes.h"
#include "profile/print/lektyp.h"
#include "profile/print/printing_page.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/sight/sight_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vialtro::sight {
namespace {

using vialtro::testing::TBandRecorder;

// Common ground for the page tests: a straight road, a printer for it and a recorder that turns
// each drawing call into a log line. Print holds a raw pointer to the road and the road one to
// Project, so the declaration order matters: members are destroyed in reverse, Print before Road
// and Road before Project.
class VisibilityWorld : public polyra::testing::TDrawingTest {
protected:
    TProject Project;
    std::unique_ptr<TRoad> Road;
    std::unique_ptr<TVisibilityPrint> Print;
    TBandRecorder Out;

    void SetUp() override
    {
        polyra::testing::TDrawingTest::SetUp();
        Project.Manager->AddRoadSet(-1);
        Road = std::make_unique<TRoad>(&Project);
        // Both points lie on Y = 0, so the alignment is straight and runs to 2100, past the last
        // station (2000) that any test sets.
        for (const double x : {0.0, 2100.0}) {
            TRoadPI* pi = Road->NewPI();
            pi->X = x;
            pi->Y = 0;
        }
        Road->Calculate();
        Print = std::make_unique<TVisibilityPrint>(Road.get());
        Print->Prn = &Out;
    }
    // Replaces the stations instead of adding to them. The name is S and the whole part of the
    // chainage, so 50 gives "S50".
    void Stations(std::initializer_list<double> ks)
    {
        Road->DiaPlaceList.clear();
        for (double k : ks) {
            TDiaPlace* d = Road->NewDiaPlace();
            d->KiloPos = k;
            d->Name = "S" + std::to_string(static_cast<int>(k));
        }
    }
    // Puts a new curve in the slot and destroys the one that was there, so a reference from an
    // earlier call for the same slot is dead afterwards. An empty node list gives a curve without
    // nodes, which is not the same as an empty slot.
    TCurve& Curve(std::unique_ptr<TRoadSightCurve>& slot, std::initializer_list<std::pair<double, double>> nodes)
    {
        auto c = std::make_unique<TCurve>(16);
        for (auto [x, y] : nodes)
            c->AddAfterLast(x, y);
        // Taken before the move, because c is null after it; the curve itself stays at the same
        // address.
        TCurve& ref = *c;
        slot = std::move(c);
        return ref;
    }
    void Layout()
    {
        TLEktyp::Printer = nullptr;
        // This value comes back as "1:2500" in the second scale text of the first page.
        Print->PrintScaleY = 2500;
        Print->FillPrintedAxes();
        Print->CalcAuxBoxes();
        ASSERT_TRUE(Print->CreatePrintPages(false)) << Print->Message;
    }
    // The lines of the log that follow "layer <layer>" up to the next layer.
    std::vector<std::string> LogOfLayer(const std::string& layer) const
    {
        std::vector<std::string> lines;
        std::istringstream in(Out.Log.str());
        // Lines ahead of the first layer entry belong to no layer and are dropped. A layer that is
        // selected several times gives the lines of all its runs, joined in order.
        bool inside = false;
        for (std::string l; std::getline(in, l);) {
            if (l.rfind("layer ", 0) == 0)
                inside = l == "layer " + layer;
            else if (inside)
                lines.push_back(l);
        }
        return lines;
    }
    // The texts printed on the layer, in order.
    std::vector<std::string> TextsOfLayer(const std::string& layer) const
    {
        // The opening mark text " takes 6 characters, so the text starts at index 6 and ends
        // before the next quote: for text "S50" that quote is at 9 and 9 - 6 = 3 characters are
        // kept.
        std::vector<std::string> texts;
        for (const std::string& l : LogOfLayer(layer))
            if (l.rfind("text \"", 0) == 0)
                texts.push_back(l.substr(6, l.find('"', 6) - 6));
        return texts;
    }
};

TEST_F(VisibilityWorld, AnUndefinedValueBreaksTheCurveIntoTwoPolylines)
{
    Stations({0, 100, 200});
    // Five nodes with the undefined one in the middle: the first two and the last two each form a
    // polyline, and X = 100 appears in neither.
    TCurve& c = Curve(Road->LseAvailableVisLengthL, {{0, 100}, {50, 120}, {100, -98765}, {150, 130}, {200, 140}});
    c.Last()->fInvalid = true;  // invalid nodes are drawn all the same
    Layout();
    Print->PrintWorld(*Print->PrintingPage(0), true);
    std::vector<std::string> polylines;
    for (const std::string& l : LogOfLayer(Print->PropsLseAvailL.Layer))
        if (l.rfind("polyline", 0) == 0)
            polylines.push_back(l);
    ASSERT_EQ(polylines.size(), 2u) << Out.Log.str();
    EXPECT_EQ(polylines[0], "polyline 0.0000 100.0000 50.0000 120.0000");
    EXPECT_EQ(polylines[1], "polyline 150.0000 130.0000 200.0000 140.0000");
    // The right side is not printed: its curve is not drawn, its band neither.
    Curve(Road->LseAvailableVisLengthR, {{0, 10}, {200, 20}});
    // The right curve has nodes by now, so empty layers below come from this switch and not from
    // missing data. Layout() is not run again, so the switch has to work at print time.
    Print->PrintR = false;
    // The recorder only appends; without this the checks would also see the lines of the first
    // print.
    Out.Log.str("");
    Print->PrintWorld(*Print->PrintingPage(0), true);
    EXPECT_TRUE(LogOfLayer(Print->PropsLseAvailR.Layer).empty());
    EXPECT_TRUE(LogOfLayer(Print->DefAxes.ByCode(30)->AxisLayer).empty());
}

TEST_F(VisibilityWorld, BandValuesAtTheStationsFollowTheCurveAndStopPastItsLastNode)
{
    // The curve below ends at 100. Station 50 lies halfway between 100 and 200 and reads 150.00,
    // while 150 and 200 are past the last node and get no text.
    Stations({0, 50, 100, 150, 200});
    Curve(Road->OrzAvailableVisLengthL, {{0, 100}, {100, 200}});
    // A curve without nodes: its band shows its frame and nothing else.
    Curve(Road->OrzAvailableVisLengthR, {});
    Print->PerSection = true;
    Layout();
    Print->PrintWorld(*Print->PrintingPage(0), true);
    const TLineHeader* band = Print->DefAxes.ByCode(25);
    std::vector<std::string> texts = TextsOfLayer(band->AxisLayer);
    // front() and erase() below need at least one text.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), band->AxisName);  // the band's name on the first page
    texts.erase(texts.begin());
    EXPECT_EQ(texts, (std::vector<std::string>{"100.00", "150.00", "200.00"}));
    // An invalid segment leaves its station without a label.
    Curve(Road->OrzAvailableVisLengthL, {{0, 100}, {100, 200}, {200, 300}}).Last()->fInvalid = true;
    Out.Log.str("");
    Print->PrintWorld(*Print->PrintingPage(0), true);
    texts = TextsOfLayer(band->AxisLayer);
    // With a valid last node the stations 150 and 200 would read 250.00 and 300.00. The invalid
    // node at 200 takes both away, while station 100 ends the valid segment and keeps its value.
    EXPECT_EQ(texts, (std::vector<std::string>{band->AxisName, "100.00", "150.00", "200.00"}));
    const std::vector<std::string> right = TextsOfLayer(Print->DefAxes.ByCode(26)->AxisLayer);
    EXPECT_EQ(right, (std::vector<std::string>{Print->DefAxes.ByCode(26)->AxisName}));
}

TEST_F(VisibilityWorld, ByStepTheStationsAndDistancesBandsStopBeforeTheLastStation)
{
    Stations({0, 60, 120});
    // The steps fall at 0, 50 and 100. The next one, 150, would be past the last station at 120,
    // and 120 itself gets no text.
    Print->dXth = 50;
    Layout();
    Print->PrintWorld(*Print->PrintingPage(0), true);
    const TLineHeader* stations = Print->DefAxes.ByCode(2);
    const std::string start = BandNumberText(Road->StartKilometer(), stations->AxisDecs);
    std::vector<std::string> texts = TextsOfLayer(stations->AxisLayer);
    // The band's name and three step values; the indexes 1 to 3 below rely on this count.
    ASSERT_EQ(texts.size(), 4u) << Out.Log.str();
    EXPECT_EQ(texts[1], BandNumberText(Road->StartKilometer() + 0, stations->AxisDecs));
    EXPECT_EQ(texts[2], BandNumberText(Road->StartKilometer() + 50, stations->AxisDecs));
    EXPECT_EQ(texts[3], BandNumberText(Road->StartKilometer() + 100, stations->AxisDecs));
    const TLineHeader* distances = Print->DefAxes.ByCode(1);
    const std::string fifty = BandNumberText(50, distances->AxisDecs);
    // Two full steps, 0 to 50 and 50 to 100; the remaining 20 up to the last station is not
    // labelled.
    EXPECT_EQ(TextsOfLayer(distances->AxisLayer),
              (std::vector<std::string>{distances->AxisName, fifty, fifty}));
    // The upper edge and two ticks for each of the two steps.
    int lines = 0;
    for (const std::string& l : LogOfLayer(distances->AxisLayer))
        lines += l.rfind("line ", 0) == 0;
    EXPECT_EQ(lines, 1 + 4);
}

TEST_F(VisibilityWorld, OnlyTheFirstPageCarriesBandNamesScaleTextsAndTheColumnLine)
{
    Stations({0, 1000, 2000});
    Layout();
    // Page 1 is dereferenced further down, so the layout must have given at least two pages.
    ASSERT_GT(Print->PageCount(), 1);
    Print->PrintWorld(*Print->PrintingPage(0), true);
    const TLineHeader* scales = Print->DefPrints.ByCode(3);
    const std::vector<std::string> firstScales = TextsOfLayer(scales->Layer);
    ASSERT_EQ(firstScales.size(), 2u);
    EXPECT_NE(firstScales[0].find("1:1000"), std::string::npos);
    EXPECT_NE(firstScales[1].find("1:2500"), std::string::npos);
    EXPECT_EQ(TextsOfLayer(Print->DefAxes.ByCode(0)->AxisLayer).front(), Print->DefAxes.ByCode(0)->AxisName);
    EXPECT_EQ(LogOfLayer("0").size(), 3u);  // pen, the column line and the foot line

    Out.Log.str("");
    profileprint::TPrintingPage& second = *Print->PrintingPage(1);
    Print->PrintWorld(second, false);
    EXPECT_TRUE(TextsOfLayer(scales->Layer).empty());
    for (const TLineHeader* band : Print->Axes) {
        const std::vector<std::string> t = TextsOfLayer(band->AxisLayer);
        EXPECT_EQ(std::count(t.begin(), t.end(), band->AxisName), 0) << band->code;
    }
    // One entry fewer than on the first page, the column line being the one that is gone.
    EXPECT_EQ(LogOfLayer("0").size(), 2u);  // pen and the foot line
    // The grid begins at the page's left edge.
    const double left = second.Xc() - second.Width() / 200 * Print->PrintScaleX;
    const std::vector<std::string> grid = LogOfLayer(Print->DefPrints.ByCode(4)->Layer);
    ASSERT_GE(grid.size(), 2u);
    // Compares only the start of the entry: the 5 characters of "line " and the left X as the
    // recorder formats it. The other coordinates are left open.
    EXPECT_EQ(grid[1].substr(0, 5 + TBandRecorder::N(left).size()), "line " + TBandRecorder::N(left));
}

}  // namespace
}  // namespace vialtro::sight
