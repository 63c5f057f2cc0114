// A road on a plan print page: the value texts of its vertex tables, the
// tables' measures and frames, and what the print options switch on and
// off (nothing at all when the road is not printed, no fills on DXF, radius
// lines cut at their longest, chainage marks on whole hundreds).
#include "document/prefs.h"
#include "document/project.h"
#include "document/road_set.h"
#include "engine/context.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/viewport.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "graphics/generic_output.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"
#include "road/road_print_options.h"
#include "road/tests/blank_plan_view.h"
#include "road/tests/plan_test_project.h"
#include "road/tests/test_road_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// What a print sends: layers, lines, texts, points, polygons and quads.
class TPrintLog : public TGenericOutput {
public:
    // Driver is inherited, and the print code reads it to choose what it sends, so one log class
    // can stand for paper as well as DXF.
    TPrintLog(TProject* p, int32_t driver) : TGenericOutput(p) { Driver = driver; }
    void SetLayer(const std::string& aLayer) override { Layers.push_back(aLayer); }
    void PrnLine(double X1, double Y1, double X2, double Y2) override { Lines.push_back({X1, Y1, X2, Y2}); }
    void PrnPolylineBegin(bool) override { ++Polylines; }
    void PrnPolyPoint(double, double) override {}
    void PrnPolylineEnd(double) override {}
    void PrnPolygonBegin() override { ++Polygons; }
    void PrnPolygonEnd() override {}
    void PrnQuad(double, double, double, double, double, double, double, double, bool Filled) override
    {
        // A bool adds as 0 or 1, so a quad drawn as an outline leaves the count alone.
        Fills += Filled;
    }
    void PrnPoint(double X, double Y, double, double, TPrintPointShape Shape) override
    {
        // The shape is folded into a third number, 1 for a square and 0 otherwise, so that a point
        // fits one array of doubles.
        Points.push_back({X, Y, Shape == psSquare ? 1.0 : 0.0});
    }
    void PrnString(const std::string& Text, polyra::vcTRectAlignment, const std::string&, polyra::vcTFontStyles,
                   int32_t, double, double Angle, double X, double Y, double) override
    {
        Texts.push_back({Text, X, Y, Angle});
    }
    polyra::vcTVector2 PrnStringSize(const std::string& Text, const std::string&, polyra::vcTFontStyles, double Size,
                                     double) override
    {
        // Width is the byte count times Size, which makes measures predictable: "R=300.00" at Size
        // 2 is 16 wide. A Greek letter takes two bytes in UTF-8 and so counts twice; tests that
        // work out a width must use size() as well.
        return {Text.size() * Size, Size};
    }
    struct TText {
        std::string Text;
        double X, Y, Angle;
    };
    bool HasText(const std::string& t) const
    {
        for (const TText& x : Texts)
            if (x.Text == t)
                return true;
        return false;
    }
    std::vector<std::string> Layers;
    std::vector<std::array<double, 4>> Lines;
    std::vector<std::array<double, 3>> Points;
    std::vector<TText> Texts;
    int Polylines = 0, Polygons = 0, Fills = 0;
};

// A plan with its view (for the output driver) and an engine viewport (for
// the table measures), and one road of three vertices with a clothoid
// group of unequal clothoids at the middle one, calculated.
struct TPrintPlan {
    // The program-wide print defaults, put back afterwards.
    TRoadPrintOptions SavedDefaults = GeneralPrintOptions();
    test_plan::TPlanProject P;
    // Borrowed: the project's ListOfGrx owns the view.
    test_junction::TBlankPlanView* View = nullptr;
    std::unique_ptr<polyra::vcTOffScreen> Off;
    TRoad* Road = nullptr;
    // SavedDefaults is a member with an initialiser, so the defaults are copied before this body
    // runs and can change them. The steps build on one another: view and viewport first, then the
    // road, then its vertices, and the calculation once the third vertex exists.
    TPrintPlan()
    {
        auto view = std::make_unique<test_junction::TBlankPlanView>(P.Project.get());
        // The raw pointer has to be taken before the move, which leaves the unique_ptr empty.
        View = view.get();
        P.Project->ListOfGrx.push_back(std::move(view));
        P.Project->GrxInProject = View;
        Off = std::make_unique<polyra::vcTOffScreen>(200, 160);
        polyra::vcSetContext(Off.get());
        // The window is 200 by 160 units on 200 by 160 pixels, so one unit measures as one pixel.
        polyra::vcSetWindow(-100, 100, -80, 80);
        InitHorizontalLineDefaults();
        Road = P.Plan().NewRoad(true);
        Road->CopyFromGeneralPrintOptions();
        test_road::PlainLineOptions(*Road);
        TRoadPI* a = Road->NewPI();
        a->X = 0, a->Y = 0;
        TRoadPI& b = test_road::ClothoidVertex(*Road, 400, 0, 300, 150);
        // Element 2 is the leaving clothoid. Its A of 120 against 150 on the entering one lets a
        // test tell the two sides apart in the value texts.
        static_cast<TKlothElement*>(b.Element(2))->A = 120;
        TRoadPI* c = Road->NewPI();
        c->X = 700, c->Y = 300;
        Road->Calculate(true);
        // Set after the calculation, so the speed that the tests read back is this one whatever
        // Calculate does to the vertex.
        b.DesignSpeed = 80;
    }
    ~TPrintPlan()
    {
        // The body of a destructor runs before the members are destroyed, so the engine lets go of
        // the context while Off still exists.
        polyra::vcSetContext(nullptr);
        GeneralPrintOptions() = SavedDefaults;
    }
    TPrefs& Prefs() { return *P.Project->Prefs; }
    std::string Print(TPrintLog& log)
    {
        // The log belongs to the caller and usually lives in a short scope, so the view holds it
        // just for the length of the call.
        View->Prn = &log;
        Road->Print();
        View->Prn = nullptr;
        return {};
    }
};

// ---- value texts ----

TEST(PIValueText, RowsFormatWithThePrintAccuraciesAndGradsWithoutChangingTheVertex)
{
    TPrintPlan t;
    TRoad& road = *t.Road;
    TRoadPI& pi = *road.iPI(1);
    t.Prefs().PrnRoadLengthAcc = 0;
    EXPECT_EQ(road.PIValueText(1, 0), "80 km/h");
    // The accuracy is the number of decimals: with 2, a radius of 300 reads 300.00. Rows 11 and 17
    // would give the same text if both clothoids had one A, and a mix-up of the two would then go
    // unseen.
    t.Prefs().PrnRoadLengthAcc = 2;
    EXPECT_EQ(road.PIValueText(1, 1), "400.00");
    EXPECT_EQ(road.PIValueText(1, 5), "300.00");
    EXPECT_EQ(road.PIValueText(1, 11), "150.00") << "A of the entering clothoid";
    EXPECT_EQ(road.PIValueText(1, 17), "120.00") << "A of the leaving clothoid";
    EXPECT_EQ(road.PIValueText(1, 22), "") << "a row the family does not have";
    t.Prefs().PrnDegAngleUnits = false;
    t.Prefs().PrnRoadAngleAcc = 3;
    // The angle goes in as degrees under both settings; 90 * 400 / 360 gives the 100 grads.
    EXPECT_EQ(road.AngleText(90), "100.000g");
    t.Prefs().PrnDegAngleUnits = true;
    EXPECT_EQ(road.AngleText(90), "90.000°");
    // Two kinds of absence have two answers: a vertex without a curve or an index past the end
    // gives "0", while a row unknown to the curve's family gives an empty text.
    EXPECT_EQ(road.PIValueText(0, 1), "0") << "a vertex without a curve";
    EXPECT_EQ(road.PIValueText(7, 1), "0") << "no such vertex";
    // A basket curve computes its angles on copies.
    pi.KorType = KorKanistr;
    // The elements have to be rebuilt after KorType changes, since the old ones belong to the
    // ordinary curve. Beta then gets a value that the geometry would not yield, so that both a
    // text taken straight from the field and a calculation written back into it would show.
    pi.DefaultElements();
    pi.Beta = 12.5;
    const std::string beta = road.PIValueText(1, 3);
    EXPECT_NE(beta, road.AngleText(12.5)) << "the angle from the neighbours";
    EXPECT_EQ(pi.Beta, 12.5) << "the vertex keeps its own angle";
    EXPECT_FALSE(road.PIValueText(1, 17).empty()) << "the second side arc's angle";
}

// ---- tables ----

// Print options that print the vertex tables and nothing else.
void PrintOnlyTables(TRoad& road)
{
    road.PrintOptions.FilledRoad = false;
    for (auto& l : road.PrintOptions.LineOptions)
        l.Print = false;
    for (auto& l : road.PrintOptions.LetterOptions)
        l.Print = false;
    // Switched on after the loops, which have just cleared these two along with the rest. Tables
    // need both the line item and the letter item.
    road.PrintOptions.LineOptions[15].Print = road.PrintOptions.LetterOptions[3].Print = true;
}

// The widest of the road's three table families.
double WidestFamily(const TRoad& road)
{
    // Starts at 0, so the result is meaningful once the metrics have been measured or filled in.
    double widest = 0;
    for (const auto& m : road.PinakakiMetrics)
        widest = std::max(widest, m.Width);
    return widest;
}

// One road is printed through five drivers in turn, with a new log each time, so the counts start
// from zero. Fills are compared for each driver, while the texts and sizes are looked at once, on
// driver 1.
TEST(PinakakiaPrint, EndVerticesPrintOnlyTheirCoordinatesAndWhiteFillsOnlyOnPaper)
{
    TPrintPlan t;
    TRoad& road = *t.Road;
    PrintOnlyTables(road);
    // Centres at (0, 100), (300, 100) and (600, 100). The search for the first table's texts below
    // relies on the first of them.
    for (int i = 0; i < 3; ++i)
        road.iPI(i)->Pinakaki = {i * 300.0, 100, 0};
    for (int32_t driver : {1, 2, 3, 4, 5}) {
        TPrintLog log(t.P.Project.get(), driver);
        road.PrintOptions.BlockTables = false;
        t.Print(log);
        ASSERT_TRUE(road.PinakakiMetricsReady);
        // Three tables with one white background each make 3 fills on drivers 1, 2 and 4; drivers
        // 3 and 5 get none.
        EXPECT_EQ(log.Fills, driver == 1 || driver == 2 || driver == 4 ? 3 : 0) << "driver " << driver;
        if (driver != 1)
            continue;
        // The first table: its name and the rows X and Y, nothing more.
        int first = 0;
        // Counts the texts that start within 2 units of the table's left edge, which is the centre
        // 0 less half the width, and within one table height of its centre at 100. Values stand
        // further right and are left out, so the count covers the name and the row labels.
        for (const auto& x : log.Texts)
            first += std::fabs(x.X - (0 - road.PinakakiWidth(0) / 2)) < 2 &&
                     std::fabs(x.Y - 100) < road.PinakakiHeight(0);
        EXPECT_EQ(first, 3) << "name, X and Y labels";
        EXPECT_TRUE(log.HasText(road.iPI(0)->TopLabel));
        EXPECT_TRUE(log.HasText("X"));
        EXPECT_TRUE(log.HasText("0.00")) << "the first vertex's coordinates";
        EXPECT_TRUE(log.HasText("L1")) << "the middle vertex has two transition columns";
        EXPECT_TRUE(log.HasText("L2"));
        EXPECT_TRUE(road.PinakakiIsDouble(1));
        EXPECT_DOUBLE_EQ(road.PinakakiWidth(1), 2 * WidestFamily(road)) << "twice the widest family's width";
        // An end vertex has three rows: the name, X and Y.
        EXPECT_DOUBLE_EQ(road.PinakakiHeight(0), 3 * road.PinakakiMetrics[0].RowHeight);
    }
    // Both names share R0, as the tables belong to one road, and differ in T, D and F, as the
    // arguments do.
    EXPECT_EQ(road.PinakakiBlockName(1, true, false), "PIT_R0T1D0F0");
    EXPECT_EQ(road.PinakakiBlockName(0, false, true), "PIT_R0T0D1F1");
}

TEST(PinakakiaMetrics, UncheckedLabelsLeaveOneRowAndWithoutViewportOnlyAPrintingDriverMeasures)
{
    TPrintPlan t;
    TRoad& road = *t.Road;
    // The list keeps its length and loses its ticks, so what remains of the table is the row with
    // the name.
    road.PrintOptions.Symbols[0].lblCheck.assign(road.PrintOptions.Symbols[0].lblCheck.size(), false);
    road.PreCalcPinakakia(0);
    ASSERT_TRUE(road.PinakakiMetricsReady);
    const TRoad::TPinakakiMetrics& m = road.PinakakiMetrics[0];
    EXPECT_GT(m.RowHeight, 0);
    EXPECT_DOUBLE_EQ(m.Height, m.RowHeight);
    // SplitOffset holds the marker -999 here instead of a distance.
    EXPECT_EQ(m.SplitOffset, -999);
    EXPECT_GT(m.LabelWidth, 0);
    EXPECT_DOUBLE_EQ(m.Width, m.LabelWidth + m.ValueWidth);
    // Lowered by hand, or the true left by the first measuring would hide whether the next call
    // measured at all.
    road.PinakakiMetricsReady = false;
    polyra::vcSetContext(nullptr);
    road.PreCalcPinakakia(0);
    EXPECT_FALSE(road.PinakakiMetricsReady);
    // While a page prints the driver measures.
    TPrintLog log(t.P.Project.get(), 2);
    // With no viewport current, the log's PrnStringSize is the one source of text sizes, so the
    // label width can be worked out exactly below.
    t.View->Prn = &log;
    road.PreCalcPinakakia(0);
    t.View->Prn = nullptr;
    ASSERT_TRUE(road.PinakakiMetricsReady);
    // The search takes in unticked labels too: although the ticks were cleared above, the label
    // column is still as wide as the longest label of the family. A longest label of 5 bytes at
    // Size 2 would make it 10.
    size_t widest = 0;
    for (const std::string& l : road.PrintOptions.Symbols[0].lblSymm)
        widest = std::max(widest, l.size());
    EXPECT_DOUBLE_EQ(road.PinakakiMetrics[0].LabelWidth, widest * road.PrintOptions.LetterOptions[3].Size)
        << "the widest label as the driver measures it";
}

// A second road of the plan whose inner vertices are of two families: an
// ordinary curve with equal clothoids (one column) at vertex 1 and an egg
// curve over vertices 2 and 3 (two columns each).
TRoad& TwoFamilyRoad(TPrintPlan& t)
{
    TRoad& road = *t.P.Plan().NewRoad(true);
    road.CopyFromGeneralPrintOptions();
    test_road::PlainLineOptions(road);
    t.Prefs().KlothEditType = 0;
    // legs[k] is the distance from vertex k to the next, and turns[k] the change of heading in
    // degrees at vertex k. Vertex 1 lands at (500, 0); the heading then becomes 30 degrees and
    // vertex 2 lands at about (933, 250), from where the short leg of 220 leaves at 48 degrees.
    const double legs[] = {500, 500, 220, 500};
    const double turns[] = {0, 30, 18, 34};
    double x = 0, y = 0, h = 0;
    for (int k = 0; k < 5; ++k) {
        if (k == 1) {
            test_road::ClothoidVertex(road, x, y, 300, 150);
        } else {
            TRoadPI* pi = road.NewPI();
            pi->X = x;
            pi->Y = y;
        }
        // The fifth vertex has no leg after it, and both arrays end at index 3.
        if (k < 4) {
            h += turns[k];
            x += legs[k] * std::cos(h * M_PI / 180);
            y += legs[k] * std::sin(h * M_PI / 180);
        }
    }
    // The group spans vertices 2 and 3, so it can be made once the loop has added both. Vertex 3
    // becomes the auxiliary one, as the test that uses this road asserts.
    test_road::TwoVertexGroup(road, 2, KorEgg, 600, 300, 250, 180);
    road.Calculate();
    return road;
}

TEST(PinakakiaSize, ATableTakesTheWidestFamilysWidthNotItsOwnOnScreenInItsLimitsAndOnPaper)
{
    TPrintPlan t;
    TRoad& road = TwoFamilyRoad(t);
    ASSERT_TRUE(road.Calculated);
    ASSERT_EQ(road.iPI(1)->KorTypeTosgType(), 0);
    ASSERT_EQ(road.iPI(2)->KorTypeTosgType(), 1);
    ASSERT_EQ(road.iPI(3)->KorType, KorAuxiliary);
    // The first size asked measures the three families.
    road.PinakakiMetricsReady = false;
    // Width() has to measure by itself here, because the flag has just been lowered and
    // PreCalcPinakakia is not called.
    const double measured = road.iPI(1)->Pinakaki.Width();
    ASSERT_TRUE(road.PinakakiMetricsReady);
    EXPECT_DOUBLE_EQ(measured, WidestFamily(road));
    // The egg family the widest, the ordinary one the narrowest.
    road.PinakakiMetrics = {{{30, 24, 12, 4, 10, 20}, {50, 40, 12, 4, 20, 30}, {40, 30, -999, 4, 15, 25}}};
    // The invented metrics are 30, 50 and 40 wide, and the ready flag stays up so that they are
    // not measured again. A one-column table takes the widest, 50, even at vertex 1 whose own
    // family has 30; a two-column table takes 100.
    const bool twoColumns[] = {false, false, true, true, false};
    // Heights, unlike widths, come from the table's own family: 24 for the ordinary curve and 40
    // for the egg. The ends have 3 rows of 4, which makes 12.
    const double heights[] = {12, 24, 40, 40, 12};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(::testing::Message() << "vertex " << i);
        EXPECT_EQ(road.PinakakiIsDouble(i), twoColumns[i]);
        EXPECT_DOUBLE_EQ(road.iPI(i)->Pinakaki.Width(), twoColumns[i] ? 100 : 50);
        EXPECT_DOUBLE_EQ(road.iPI(i)->Pinakaki.Height(), heights[i]);
    }
    // The limits reach the whole width and height on each side of the centre.
    TPinakaki& table = road.iPI(1)->Pinakaki;
    // Assigning a place moves the table and leaves it tied to its vertex, so Width() and Height()
    // still give 50 and 24. The limits become 1000 ± 50 and 2000 ± 24, and the third value, 30,
    // has no part in them.
    table = TPinakakiPlace{1000, 2000, 30};
    table.ReCalcLimits();
    EXPECT_FALSE(table.GetLimitsInvalidated());
    EXPECT_DOUBLE_EQ(table.GetminX(), 950);
    EXPECT_DOUBLE_EQ(table.GetmaxX(), 1050);
    EXPECT_DOUBLE_EQ(table.GetminY(), 1976);
    EXPECT_DOUBLE_EQ(table.GetmaxY(), 2024);
    // On paper each table's header line runs across that width.
    PrintOnlyTables(road);
    road.PrintOptions.BlockTables = false;
    // Centres 1000 apart keep tables at most 100 wide well clear of each other, so a line can
    // match one table.
    for (int i = 0; i < 5; ++i)
        road.iPI(i)->Pinakaki = TPinakakiPlace{i * 1000.0, -5000, 0};
    TPrintLog log(t.P.Project.get(), 1);
    t.View->Prn = &log;
    road.Print();
    t.View->Prn = nullptr;
    for (int i = 0; i < 5; ++i) {
        // The header line lies one row of 4 below the top edge. For vertex 1 that is -5000 + 12 -
        // 4 = -4992, running from 975 to 1025; for vertex 2 it is -4984, from 1950 to 2050.
        const double w = twoColumns[i] ? 100 : 50, header = -5000 + heights[i] / 2 - 4;
        int across = 0;
        // Counts lines drawn from left to right that match at both ends; exactly one shows that
        // the line is neither missing nor drawn twice.
        for (const auto& l : log.Lines)
            across += std::fabs(l[0] - (i * 1000 - w / 2)) < 1e-9 && std::fabs(l[2] - (i * 1000 + w / 2)) < 1e-9 &&
                      std::fabs(l[1] - header) < 1e-9 && std::fabs(l[3] - header) < 1e-9;
        EXPECT_EQ(across, 1) << "the header line of table " << i;
    }
}

// ---- the print options ----

TEST(RoadPrint, PrintOffPrintsNothingAndDxfGetsNoFillsNorPageAngles)
{
    TPrintPlan t;
    TRoad& road = *t.Road;
    // The hooks are shared by the whole program, so the earlier one is kept and put back at the
    // end.
    auto saved = RoadHooks().PrintPageAngle;
    RoadHooks().PrintPageAngle = [](const TRoad&, double, double) { return 30.0; };
    road.PrintOptions.Print = false;
    {
        TPrintLog log(t.P.Project.get(), 1);
        t.Print(log);
        EXPECT_TRUE(log.Layers.empty() && log.Lines.empty() && log.Texts.empty() && log.Points.empty());
    }
    road.PrintOptions.Print = true;
    road.PrintOptions.FilledRoad = true;
    {
        TPrintLog paper(t.P.Project.get(), 1);
        t.Print(paper);
        EXPECT_GT(paper.Polygons, 0) << "the pavement filled on paper";
        ASSERT_FALSE(paper.Texts.empty());
        // The hook answers 30 and the text is turned by the opposite angle, -30.
        EXPECT_DOUBLE_EQ(paper.Texts[0].Angle, -30) << "vertex labels turn with their page";
    }
    {
        // Driver 3 is DXF. FilledRoad is still on and the hook still answers 30, so the missing
        // polygons and the zero angle come from the driver alone.
        TPrintLog dxf(t.P.Project.get(), 3);
        t.Print(dxf);
        EXPECT_EQ(dxf.Polygons, 0);
        ASSERT_FALSE(dxf.Texts.empty());
        EXPECT_DOUBLE_EQ(dxf.Texts[0].Angle, 0);
    }
    RoadHooks().PrintPageAngle = saved;
}

// Three calls write into one log, so the counts below add up: one line after the first call, two
// after the second, and still two after the third.
TEST(RoadPrint, ARadiusLongerThanTheLongestIsCutWithoutItsCentrePoint)
{
    TPrintPlan t;
    TRoad& road = *t.Road;
    TPrintLog log(t.P.Project.get(), 1);
    t.View->Prn = &log;
    road.PrintOptions.MaxRadLength = 100;
    // The line starts at (0, 0) and heads for the centre at (300, 0), with radius 300 as the last
    // argument. The longest length of 100 ends it at (100, 0), and since the centre is not reached
    // no point marks it.
    road.PrintRadiusLine(0, 0, 300, 0, 300);
    ASSERT_EQ(log.Lines.size(), 1u);
    EXPECT_DOUBLE_EQ(log.Lines[0][2], 100);
    EXPECT_TRUE(log.Points.empty());
    ASSERT_EQ(log.Texts.size(), 1u);
    EXPECT_EQ(log.Texts[0].Text, "R=300.00");
    EXPECT_NEAR(log.Texts[0].X, 100, 1e-9) << "the text sits at the cut end";
    // At 50 the line is under the limit of 100, so it runs whole to the centre, which gets its
    // point. Radius 0 leaves out the text.
    road.PrintRadiusLine(0, 0, 50, 0, 0);
    EXPECT_DOUBLE_EQ(log.Lines[1][2], 50);
    EXPECT_EQ(log.Points.size(), 1u) << "the centre is marked";
    EXPECT_EQ(log.Texts.size(), 1u) << "no text without a radius";
    road.PrintRadiusLine(0, 0, std::nan(""), 0, 10);
    EXPECT_EQ(log.Lines.size(), 2u) << "a centre that is not a number prints nothing";
    t.View->Prn = nullptr;
}

TEST(RoadPrint, ChainageMarksStartOnTheNextWholeHundredAndWideningsIgnoreTheirSwitch)
{
    TPrintPlan t;
    TRoad& road = *t.Road;
    // The start kilometre belongs to the road set. From 1234.5 the first whole hundred ahead is
    // 1300, written as 1+300.
    road.GetRoadSet()->Options.StartKilometer = 1234.5;
    TPrintLog log(t.P.Project.get(), 1);
    t.View->Prn = &log;
    road.PrintChainages();
    ASSERT_FALSE(log.Texts.empty());
    EXPECT_EQ(log.Texts[0].Text, "1+300");
    EXPECT_EQ(log.Texts[1].Text, "1+400");
    // Index -1 is the last vertex, and its KKiloPos counts from the start of the road, so the
    // start kilometre is added. An end at 1987.2 would give floor(6.872) + 1 = 7 marks, from 1300
    // to 1900.
    const double end = 1234.5 + road.iPI(-1)->KKiloPos;
    EXPECT_EQ(log.Texts.size(), static_cast<size_t>(std::floor((end - 1300) / 100)) + 1);
    road.GetRoadSet()->Options.StartKilometer = 1250;
    // Cleared before each new run, so that index 0 is the first mark of that run.
    log.Texts.clear();
    road.PrintChainages();
    EXPECT_EQ(log.Texts[0].Text, "1+300") << "1250 rounds to the even hundred 1200, below the start";
    // An interval of 0 turns the marks off.
    road.PrintOptions.EkatometraInterval = 0;
    log.Texts.clear();
    road.PrintChainages();
    EXPECT_TRUE(log.Texts.empty());
    // Widenings use item 24's layer whatever its switch says.
    road.PrintOptions.LineOptions[24].Print = false;
    // The fixture adds no widening of its own, yet the layer is still set once.
    log.Layers.clear();
    road.PrintDiaplats();
    ASSERT_EQ(log.Layers.size(), 1u);
    EXPECT_EQ(log.Layers[0], road.LayerWithSuffixDxf(road.PrintOptions.LineOptions[24].Layer));
    t.View->Prn = nullptr;
}

}  // namespace
