// The bands under a printed profile: their number format, their frame, the
// rules that keep crowded station texts apart, and the call lists of the
// station value, name, distance and chainage bands.
#include "core/program_settings.h"
#include "core/translate.h"
#include "graphics/generic_output.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/print/band_text.h"
#include "profile/print/lektyp.h"
#include "profile/print/tests/band_recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::profileprint;
using vialtro::testing::TBandRecorder;

namespace {

// Gives a test its own TLse whose print job draws into the recorder Out. The numbers set in the
// constructor are the base of the expected coordinates in the tests, so changing one of them
// shifts many expectations at once.
struct TBandFixture : ::testing::Test {
    TBandFixture()
    {
        // Registered before the TLse is made, because Job() needs its Printing to be a TLEktyp.
        // The destructor clears TLse::NewPrintJob again, so the registration does not reach tests
        // outside this fixture.
        RegisterProfilePrintJob();
        Lse = std::make_unique<TLse>();
        Job().Prn = &Out;
        Job().FromX_Pl = -40;
        // The names column is 30 wide and starts at the page's left edge, so it runs from -40 to
        // -10. Its middle, -25, and its right edge, -10, come back in the expected positions.
        Job().AxesNamesBox = {30, 0};
        Style.AxisName = "Band";
        Style.AxisLayer = "BANDS";
        Style.AxisH = 12;
        Style.AxisFontSize = 0.2;  // 2 m at 1:1000
        Style.AxisDecs = 2;
        // A global, so it is set before the test and again after it; a test that turns it on
        // cannot change the next one.
        PrintOverlappingPoints = false;
    }
    ~TBandFixture() override
    {
        TLse::NewPrintJob = nullptr;
        PrintOverlappingPoints = false;
        // Out is declared after Lse and is therefore destroyed first. The job must not keep a
        // pointer to it while Lse is torn down.
        Job().Prn = nullptr;
    }
    // The cast is to a reference, so a Printing of another type throws std::bad_cast at once
    // instead of giving a null pointer.
    TLEktyp& Job() const { return dynamic_cast<TLEktyp&>(Lse->Printing); }
    // Stations with names and, on one ground line, elevations (NaN: an
    // invalid point).
    TMhkoLine* Stations(const std::vector<double>& xs, const std::vector<double>& ys = {})
    {
        TMhkoLine* g = Lse->NewMLine();
        for (size_t i = 0; i < xs.size(); ++i) {
            TSection* s = Lse->NewSection(-1);
            s->x = xs[i];
            char name[32];
            std::snprintf(name, sizeof name, "Σ%zu", i + 1);
            s->SetName(name);
            // Stations beyond the end of ys get elevation 100, so Stations({0, 100}) alone gives a
            // level ground line. A NaN is replaced by 0 and marked only by the last argument, so
            // no NaN gets into the line.
            const double y = i < ys.size() ? ys[i] : 100;
            g->Addpoint(-1, std::isnan(y) ? 0 : y, !std::isnan(y));
        }
        Job().ToX = xs.empty() ? 0 : xs.back();
        // Computed once from ToX: a test that moves ToX afterwards has to set ToX_Pl again itself.
        Job().ToX_Pl = Job().ToX + 100;  // the page's right edge, 10 cm past the last station
        return g;
    }
    std::unique_ptr<TLse> Lse;
    TBandRecorder Out;
    TLineHeader Style;
};

}  // namespace

TEST(BandNumbers, HalvesRoundToEvenAndMetresAreSplitOffBeforeTheRounding)
{
    // 0.125, 0.375, 2.5 and 3.5 are exact in binary, so these are true ties and show the rule:
    // 0.125 goes down to 0.12 and 0.375 up to 0.38, each to the even digit. A value such as 0.135
    // is no exact tie and would prove nothing.
    EXPECT_EQ(BandNumber(0.125, 2), "0.12");
    EXPECT_EQ(BandNumber(0.375, 2), "0.38");
    EXPECT_EQ(BandNumber(2.5, 0), "2");
    EXPECT_EQ(BandNumber(3.5, 0), "4");
    // A negative value that rounds to zero is written without its sign.
    EXPECT_EQ(BandNumber(-0.001, 2), "0.00");
    EXPECT_EQ(BandNumber(1234567.5, 1), "1234567.5");
    EXPECT_EQ(BandNumber(1.5, 40), BandNumber(1.5, 20));
    // Taking the kilometre off first leaves 999.996, which rounds to 1000.00. Rounding first would
    // make it 2000.00 and then 0.00.
    EXPECT_EQ(BandNumber(MetresInKilometre(1999.996), 2), "1000.00");
    EXPECT_EQ(BandNumber(MetresInKilometre(-250), 2), "-250.00");
    // The remainder keeps the sign of the station: -1250 gives -250 and not 750.
    EXPECT_EQ(BandNumber(MetresInKilometre(-1250), 2), "-250.00");
    EXPECT_EQ(GeneralNumber(20.0), "20");
    EXPECT_EQ(GeneralNumber(12.5), "12.5");
}

TEST_F(TBandFixture, CrowdedElevationsAreLeftOutOrShiftedByOneTextHeight)
{
    // The 0.2 cm text is 2 m high at 1:1000. The station at 0.5 is closer than that to the one at
    // 0, so its text is the one in question; the station at 10 is clear of both.
    TMhkoLine* g = Stations({0, 0.5, 10}, {101.234, 102, 103});
    for (bool overlapping : {false, true}) {
        PrintOverlappingPoints = overlapping;
        Out.Texts.clear();
        double y = 0;
        // The two numbers are the indices of the first and the last station to print, both
        // included. y is passed by reference and moved by the call, so each round starts with a
        // fresh one.
        Job().PrintGroundHeightsAxis(false, y, 0, 2, g->Props);
        ASSERT_EQ(Out.Texts.size(), overlapping ? 3u : 2u);
        EXPECT_EQ(Out.Texts[0].Text, "101.23");
        EXPECT_EQ(Out.Texts[0].Align, polyra::vcalMiddleRight);
        EXPECT_EQ(Out.Texts[0].Angle, 90);
        EXPECT_NEAR(Out.Texts[0].Y, -0.5, 1e-12);  // 0.05 cm under the top line
        if (overlapping) {
            EXPECT_EQ(Out.Texts[1].Text, "102.00");
            // The shift goes back from the text's own station by a full text height, 0.5 - 2 =
            // -1.5, which puts it on the other side of the text at 0.
            EXPECT_NEAR(Out.Texts[1].X, 0.5 - 2, 1e-12);
        }
        EXPECT_EQ(Out.Texts.back().Text, "103.00");
        EXPECT_NEAR(Out.Texts.back().X, 10, 1e-12);
    }
}

TEST_F(TBandFixture, AnInvalidFirstElevationIsNotWrittenButStaysTheReference)
{
    TMhkoLine* g = Stations({0, 1, 5}, {NAN, 102, 103});
    // This band is called with the line's own Props and not with Style, so the 2 m text height
    // that the test counts on is set here.
    g->Props.AxisH = 12;
    g->Props.AxisFontSize = 0.2;
    double y = 0;
    // The elevation at 1 is valid, yet it is measured from the unwritten one at 0 and 1 m is less
    // than 2 m. If the invalid point did not count, "102.00" would appear as well.
    Job().PrintGroundHeightsAxis(false, y, 0, 2, g->Props);
    // Station 1 lies within one text height of station 0.
    EXPECT_EQ(Out.TextsOnly(), (std::vector<std::string>{"103.00"}));
}

TEST_F(TBandFixture, WithoutTheNamesColumnNoTitleIsWrittenAndTheLineStillStartsAtThePageEdge)
{
    Stations({0, 100});
    for (bool first : {true, false}) {
        Out.Texts.clear();
        Out.Lines.clear();
        double y = 50;
        // y goes in as the top of the band and comes back as its bottom, 50 - 12 = 38, which is
        // where the next band begins.
        Job().PrintSectionsAxis(first, y, 0, 1, Style);
        EXPECT_DOUBLE_EQ(y, 38);
        const bool titled = !Out.Texts.empty() && Out.Texts[0].Text == "Band";
        EXPECT_EQ(titled, first);
        if (first) {
            // The title is centred in its cell: half of the column's 30 to the right and half of
            // the band's 12 down.
            EXPECT_NEAR(Out.Texts[0].X, -40 + 15, 1e-12);
            EXPECT_NEAR(Out.Texts[0].Y, 50 - 6, 1e-12);
        }
        ASSERT_FALSE(Out.Lines.empty());
        // The last line drawn is the one under the band. It ends at the last station, 100, and not
        // at ToX_Pl, which is 200 here.
        EXPECT_NEAR(Out.Lines.back().X1, -40, 1e-12);
        EXPECT_NEAR(Out.Lines.back().Y1, 38, 1e-12);
        EXPECT_NEAR(Out.Lines.back().X2, 100, 1e-12);
    }
}

TEST_F(TBandFixture, AZeroHeightBandStillWritesAndDoesNotMove)
{
    Stations({0, 100});
    Style.AxisH = 0;
    double y = 7;
    Job().PrintSectionsAxis(true, y, 0, 1, Style);
    EXPECT_DOUBLE_EQ(y, 7);
    EXPECT_EQ(Out.TextsOnly(), (std::vector<std::string>{"Band", "Σ1", "Σ2"}));
}

TEST_F(TBandFixture, DistanceIsTheStationsOwnRoundedOnceAndWrittenWithoutTrailingZeros)
{
    Stations({100.004, 120.003, 120.5});
    Job().DefAxesDefaults();
    // Set after DefAxesDefaults(), so that the defaults do not replace the two decimals.
    Job().DefAxes.ByCode(2)->AxisDecs = 2;
    double y = 0;
    Job().PrintDistancesAxis(false, y, 0, 2, Style);
    // The half-metre distance is narrower than its text: ticks only.
    ASSERT_EQ(Out.Texts.size(), 1u);
    // 120.003 - 100.004 = 19.999 rounds to 20.00 at two decimals, and the zeros are then dropped.
    EXPECT_EQ(Out.Texts[0].Text, "20");
    // Centred over the stations' own distance, 19.999 m.
    EXPECT_NEAR(Out.Texts[0].X, 110.0035, 1e-9);
    EXPECT_EQ(Out.Lines.size(), 3u + 1u);  // a tick at every station, the line under the band
}

// Stations 15.104 and 6.176 m apart, by hand: 15.10 and 6.18 written
// "15.1" and "6.18" (from stations rounded first, 115.11 - 100.00 and
// 121.28 - 115.11 gave 15.11 and 6.17).
TEST_F(TBandFixture, DistanceBetweenNonRoundStationsIsNotTakenFromRoundedOnes)
{
    Stations({100.004, 115.108, 121.284});
    Job().DefAxesDefaults();
    Job().DefAxes.ByCode(2)->AxisDecs = 2;
    // Text of 0.05 cm is 0.5 m high at 1:1000 and leaves room for a label in the 6.176 m gap too.
    Style.AxisFontSize = 0.05;
    double y = 0;
    Job().PrintDistancesAxis(false, y, 0, 2, Style);
    EXPECT_EQ(Out.TextsOnly(), (std::vector<std::string>{"15.1", "6.18"}));
}

TEST_F(TBandFixture, KmPositionIsWrittenAtEveryStationClearOfThePreviousOne)
{
    Stations({1999.996, 2000.5, 2010});
    Job().FromX_Pl = 1970;
    double y = 0;
    // With -1 the band writes the metres in the kilometre: 1999.996 leaves 999.996, written
    // "1000.00". The station at 2000.5 is only 0.504 m further, under the 2 m text height, and is
    // left out; 2010 gives "10.00".
    Job().PrintKmPosAxis(false, y, 0, 2, Style, -1);
    EXPECT_EQ(Out.TextsOnly(), (std::vector<std::string>{"1000.00", "10.00"}));
    // Against the page start 1970 plus the names column.
    Out.Texts.clear();
    // The zero now lies at 1970 + 30 = 2000, so the first station stands at -0.004 and is written
    // "0.00" without a minus sign.
    Job().PrintKmPosAxis(true, y, 0, 2, Style, 0);
    EXPECT_EQ(Out.TextsOnly(), (std::vector<std::string>{"Band", "0.00", "10.00"}));
}

TEST_F(TBandFixture, StationNamesAreKeptApartAndTheLastStationIsAlwaysNamed)
{
    std::vector<double> xs;
    for (int i = 0; i <= 10; ++i)
        xs.push_back(i * 10.0);
    // The last gap is halved from 10 m to 5 m, which puts the last name in the tightest place of
    // the band.
    xs.back() = 95;
    Stations(xs);
    // Names about 5 m wide at 1:1000 with 1 cm text: every other one fits.
    Style.AxisFontSize = 1.0;
    double y = 0;
    Job().PrintSectionsAxis(false, y, 0, static_cast<int32_t>(xs.size()) - 1, Style);
    const std::vector<std::string> names = Out.TextsOnly();
    // An ASSERT, since front() and back() below are undefined on an empty vector. Which names drop
    // out in the middle is left open: only the two ends and a count below eleven are required.
    ASSERT_GE(names.size(), 2u);
    EXPECT_LT(names.size(), xs.size());
    EXPECT_EQ(names.front(), "Σ1");
    EXPECT_EQ(names.back(), "Σ11");
}

TEST_F(TBandFixture, BandCallListsMatchTheirGoldens)
{
    // The list brings several rules into one log: 20 and 21 crowd each other, 40.25 has an invalid
    // elevation, and 100.126 and 99.995 have to be rounded.
    TMhkoLine* g = Stations({0, 20, 21, 40.25, 60, 85.5, 100}, {100.126, 101.5, 101.6, NAN, 102.25, 103, 99.995});
    g->Props.AxisH = Style.AxisH;
    g->Props.AxisFontSize = Style.AxisFontSize;
    g->Props.AxisDecs = 2;
    g->Props.AxisName = "Ground";
    Job().DefAxesDefaults();
    Job().DefPrintsDefaults();
    double y = 0;
    Job().PrintGroundHeightsAxis(true, y, 0, 6, g->Props);
    // These marker lines record y after each band. As y runs on through the calls, a band of the
    // wrong height shows at its own marker and not only in the coordinates that follow.
    Out.Log << "-- cur " << TBandRecorder::N(y) << "\n";
    Job().PrintKmPosAxis(true, y, 0, 6, Style, -1);
    Out.Log << "-- cur " << TBandRecorder::N(y) << "\n";
    Job().PrintKmPosAxis(false, y, 2, 6, Style, 1);
    Out.Log << "-- cur " << TBandRecorder::N(y) << "\n";
    Job().PrintSectionsAxis(true, y, 0, 6, Style);
    Out.Log << "-- cur " << TBandRecorder::N(y) << "\n";
    Job().PrintDistancesAxis(true, y, 0, 6, Style);
    Out.Log << "-- cur " << TBandRecorder::N(y) << "\n";
    Style.AxisDecs = 1;
    // The page is stretched past the last station at 100, so that the chainage band has several
    // whole hundreds to mark.
    Job().ToX = 350;
    Job().ToX_Pl = Job().ToX + 100;
    Job().PrintChainageAxis(true, y, 0, 6, Style);
    Out.Log << "-- cur " << TBandRecorder::N(y) << "\n";

    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / "band_calls.txt";
    const std::string text = Out.Log.str();
    // A missing golden file, or the variable set to any value, even 0, writes the file from this
    // run. The test fails nevertheless, so a run that made its own reference does not count as a
    // pass.
    if (!std::filesystem::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before it is read back below. Binary mode on both sides keeps the line ends as
        // they are in the log.
        std::ofstream(golden, std::ios::binary) << text;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    std::ifstream in(golden, std::ios::binary);
    std::stringstream was;
    was << in.rdbuf();
    EXPECT_EQ(text, was.str());
}

TEST_F(TBandFixture, ChainageTicksFallOnWholeHundredsAcrossThePage)
{
    Stations({0, 350});
    Style.AxisDecs = 1;
    double y = 0;
    Job().PrintChainageAxis(true, y, 0, 1, Style);
    // From the names column's right edge at -10: 0, 100, 200, 300.
    std::vector<std::string> want{"Band", "0.0", "0.1", "0.2", "0.3"};
    // The labels are kilometres at one decimal, so 300 m is "0.3". They fall on hundreds and not
    // on stations, hence none at 350, and they stop before 400 although ToX_Pl is 450.
    EXPECT_EQ(Out.TextsOnly(), want);
    EXPECT_NEAR(Out.Texts[1].X, 0, 1e-12);
    EXPECT_EQ(Out.Texts[1].Align, polyra::vcalBottomMiddle);
}

#include "profile/model/curve_point.h"
#include "profile/model/poly_line.h"

#include <functional>
#include <map>

namespace {

// Diagrams given as functions of the station; -98765 where undefined.
class TFunctionDiagrams : public ILseDiagrams {
public:
    // Goes by the key alone: a code whose function returns -98765 everywhere still counts as
    // present.
    bool HasDiagram(int code) const override { return F.count(code) > 0; }
    void ResetDiagram(int, const std::string&) override {}
    void AddDiagramPoint(int, double, double, double) override {}
    int PolySlopeAt(int, double, double& slope) const override
    {
        slope = 0;
        return -1;
    }
    // An absent code gives the same -98765 that a function returns where it has no value, so a
    // caller sees one mark for both.
    double ValueAt(int code, double x) const override
    {
        auto it = F.find(code);
        return it == F.end() ? -98765 : it->second(x);
    }
    std::map<int, std::function<double(double)>> F;
};

}  // namespace

TEST_F(TBandFixture, SuperelevationStartsAtTheFirstStationWithAValueAndTheLastStationAlwaysGetsOne)
{
    Stations({0, 10, 20, 30, 40, 50, 51});
    TFunctionDiagrams d;
    // The stations at 0, 10 and 20 have no value. From 30 on the value is a tenth of the station:
    // 3.00, 4.00, 5.00 and, at 51, 5.10.
    d.F[-4] = [](double x) { return x < 25 ? -98765 : x / 10; };
    // Lse is given the address of a local object and outlives it, as the fixture is destroyed
    // after the test body. That is why the pointer is cleared at the end of the test.
    Lse->Diagrammata = &d;
    double y = 0;
    Job().PrintEpiklAxis(false, y, 0, 6, Style, true);
    // Station 51 crowds station 50, which is left out; the last station is
    // written whatever it crowds.
    EXPECT_EQ(Out.TextsOnly(), (std::vector<std::string>{"3.00", "4.00", "5.10"}));
    EXPECT_DOUBLE_EQ(y, -12);
    // Without the diagram of its side the band keeps its frame and its
    // height.
    Out.Texts.clear();
    // The last argument picks the side: true read code -4 above, false asks for the other side,
    // which d does not have.
    Job().PrintEpiklAxis(true, y, 0, 6, Style, false);
    EXPECT_EQ(Out.TextsOnly(), (std::vector<std::string>{"Band"}));
    EXPECT_DOUBLE_EQ(y, -24);
    Lse->Diagrammata = nullptr;
}

TEST_F(TBandFixture, CantWithoutItsDiagramDrawsNothingAndTakesNoHeight)
{
    Stations({0, 10});
    TFunctionDiagrams d;
    Lse->Diagrammata = &d;
    double y = 3;
    // Unlike the superelevation band, this one drops its title and frame too when its diagram is
    // absent, and y stays at 3.
    Job().PrintSuperelAxis(true, y, 0, 1, Style);
    EXPECT_DOUBLE_EQ(y, 3);
    EXPECT_TRUE(Out.Log.str().empty());
    // Added after Lse got its pointer, which works because Lse refers to d itself. The band then
    // takes its height: 3 - 12 = -9.
    d.F[16] = [](double) { return 0.05; };
    Job().PrintSuperelAxis(true, y, 0, 1, Style);
    EXPECT_EQ(Out.TextsOnly(), (std::vector<std::string>{"Band", "0.05", "0.05"}));
    EXPECT_DOUBLE_EQ(y, -9);
    Lse->Diagrammata = nullptr;
}

TEST_F(TBandFixture, WidthsEndWhereTheirDiagramEndsAndEdgeElevationsAddTheCrossFall)
{
    Stations({0, 10, 20, 30});
    TPolyLine* grade = Lse->NewPLine();
    // Radius 0 at both ends leaves a plain straight line, so the grade elevation at 10 is 101 and
    // at 20 it is 102.
    grade->Addpoint(-1, 0, 100)->_ArcRadius = 0;
    grade->Addpoint(-1, 30, 103)->_ArcRadius = 0;
    // Called once all vertices are in and before a band reads the line; the other tests with a
    // grade line keep the same order.
    grade->CalcAllPIs();
    TFunctionDiagrams d;
    // The width ends at 20, so of the four stations the one at 30 has none and gets no text.
    d.F[-2] = [](double x) { return x <= 20 ? 3.5 : -98765; };
    d.F[-4] = [](double) { return -2.0; };
    Lse->Diagrammata = &d;
    double y = 0;
    Job().PrintWidthAxis(false, y, 0, 3, Style, 11);
    EXPECT_EQ(Out.TextsOnly(), (std::vector<std::string>{"3.50", "3.50", "3.50"}));
    Out.Texts.clear();
    Job().PrintWidthAxis(false, y, 0, 3, Style, 12);  // no right width diagram
    EXPECT_TRUE(Out.Texts.empty());
    // e = z + w q / 100 on the grade line rising 0.1 a metre.
    Job().PrintEdgeHeightAxis(false, y, 0, 3, Style, 9);
    // At station 0 the edge is 100 + 3.5 * -2 / 100 = 99.93. The station at 30 has a grade
    // elevation and a cross fall but no width, so nothing is written there.
    EXPECT_EQ(Out.TextsOnly(), (std::vector<std::string>{"99.93", "100.93", "101.93"}));
    Lse->Diagrammata = nullptr;
}

TEST_F(TBandFixture, ElevationDifferencesNeedBothLinesAndAreTheLinesOwnDifferenceRoundedOnce)
{
    TMhkoLine* g = Stations({0, 10, 11, 20}, {99.996, 100.5, 100.5, 101});
    g->Props.AxisDecs = 2;
    TPolyLine* grade = Lse->NewPLine();
    grade->Addpoint(-1, 0, 101.004)->_ArcRadius = 0;
    grade->Addpoint(-1, 20, 101.004)->_ArcRadius = 0;
    grade->CalcAllPIs();
    grade->CurveProps.AxisDecs = 2;
    // The band has three decimals and both lines have two, so a difference taken from rounded
    // elevations would show in the third decimal.
    Style.AxisDecs = 3;
    double y = 0;
    // Both lines already exist in Lse, but the band takes them from PrintFys and PrintTex, which
    // are not set yet: it draws nothing and leaves y alone.
    Job().PrintHeightDiffsAxis(true, y, 0, 3, Style);
    EXPECT_DOUBLE_EQ(y, 0);
    EXPECT_TRUE(Out.Log.str().empty());
    Job().PrintFys = g;
    Job().PrintTex = grade;
    Job().PrintHeightDiffsAxis(false, y, 0, 3, Style);
    // By hand: 101.004 - 99.996 = 1.008, then 0.504 at 10 and 0.004 at 20
    // (from elevations rounded first 1.000, 0.500, 0.000); station 11 is
    // within a text height of station 10.
    EXPECT_EQ(Out.TextsOnly(), (std::vector<std::string>{"1.008", "0.504", "0.004"}));
    Job().PrintFys = nullptr;
    Job().PrintTex = nullptr;
}

TEST_F(TBandFixture, TangentSlopesAreWrittenWithThreeDecimalsInPerMilleWhenAsked)
{
    Stations({0, 50, 100});
    TPolyLine* grade = Lse->NewPLine();
    grade->Addpoint(-1, 0, 100)->_ArcRadius = 0;
    // A fall of 2.5 m over 100 m is 2.5 %, or 25 per mille: "2.500" and "25.000" at three
    // decimals.
    grade->Addpoint(-1, 100, 97.5)->_ArcRadius = 0;
    grade->CalcAllPIs();
    double y = 0;
    Job().PrintTangentSlopeAxis(false, y, 0, 2, grade->TangentSlopeProps);
    ASSERT_FALSE(Out.Texts.empty());
    const std::string pct = Out.Texts[0].Text;
    Out.Texts.clear();
    Lse->Options.PerMilSlopes = true;
    Job().PrintTangentSlopeAxis(false, y, 0, 2, grade->TangentSlopeProps);
    ASSERT_FALSE(Out.Texts.empty());
    // size() counts bytes. The per mille text is longer by exactly its one extra digit, so the
    // rest of the two texts has the same length.
    EXPECT_EQ(pct.size(), Out.Texts[0].Text.size() - 1);
    EXPECT_NE(Out.Texts[0].Text.find("25.000"), std::string::npos) << Out.Texts[0].Text;
    EXPECT_NE(pct.find("2.500"), std::string::npos) << pct;
}

namespace {

// Diagrams given by their points, the value between them linear.
class TPointDiagrams : public ILseDiagrams {
public:
    bool HasDiagram(int code) const override { return P.count(code) > 0; }
    void ResetDiagram(int, const std::string&) override {}
    void AddDiagramPoint(int, double, double, double) override {}
    int PolySlopeAt(int, double, double& slope) const override
    {
        slope = 0;
        return -1;
    }
    double ValueAt(int code, double x) const override
    {
        auto it = P.find(code);
        // No value is extended beyond the first or the last point, and an empty list is tested
        // before front() and back() are used.
        if (it == P.end() || it->second.empty() || x < it->second.front().xi || x > it->second.back().xi)
            return -98765;
        const std::vector<TRealPoint>& v = it->second;
        // Takes the first segment whose right end is not left of x, so the points must be given in
        // ascending xi. Between (100, -2.5) and (160, 7), x = 130 gives -2.5 + 9.5 * 30 / 60 =
        // 2.25.
        for (size_t i = 1; i < v.size(); ++i)
            if (x <= v[i].xi)
                return v[i - 1].yi + (v[i].yi - v[i - 1].yi) * (x - v[i - 1].xi) / (v[i].xi - v[i - 1].xi);
        // A diagram of one point has no segment to loop over and ends here.
        return v.back().yi;
    }
    // Hands out a copy of the vertices, and an empty list for an absent code. TFunctionDiagrams
    // has no such override, so the tests of bands that label ramps and curves use this class.
    std::vector<TRealPoint> DiagramPoints(int code) const override
    {
        auto it = P.find(code);
        return it == P.end() ? std::vector<TRealPoint>{} : it->second;
    }
    std::map<int, std::vector<TRealPoint>> P;
};

std::vector<TRealPoint> Pts(const std::vector<std::pair<double, double>>& v)
{
    std::vector<TRealPoint> r;
    for (auto [x, y] : v) {
        // The braces zero the members that are not set below.
        TRealPoint p{};
        p.xi = x;
        p.yi = y;
        r.push_back(p);
    }
    return r;
}

bool Has(const std::vector<std::string>& texts, const std::string& t)
{
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

}  // namespace

TEST_F(TBandFixture, RampsAreLabelledWithTheirEdgeGradientExceptThoseFallingFromZero)
{
    Stations({0, 400});
    // Puts the start of the drawing at the right edge of the names column, -40 + 30 = -10.
    Job().FromX = -10;
    Job().ToX = 400;
    Job().ToX_Pl = Job().ToX + 100;
    TPointDiagrams d;
    Lse->Diagrammata = &d;
    // The width that turns a change of cross fall into an edge gradient: in the first case below
    // it goes from -2.5 to 7 over 60 m, so 9.5 * 3.5 / 60 = 0.554, written "0.55%".
    Lse->Options.PlatosCircLeft = 3.5;
    Style.AxisFontSize = 0.1;
    struct Case {
        std::vector<std::pair<double, double>> pts;
        bool labelled;
    };
    // Each case has exactly one ramp. Only the second, from 0 to -2.5, goes without a label;
    // rising to zero from -2.5 and falling from 7 through zero are both labelled.
    for (const Case& k : {Case{{{0, -2.5}, {100, -2.5}, {160, 7}, {300, 7}}, true},
                          Case{{{0, 0}, {60, -2.5}, {300, -2.5}}, false},
                          Case{{{0, -2.5}, {60, 0}, {300, 0}}, true},
                          Case{{{0, 7}, {60, -2.5}, {300, -2.5}}, true}}) {
        d.P.clear();
        d.P[-4] = Pts(k.pts);
        Out.Texts.clear();
        double y = 0;
        Job().PrintEpiklDiagramAxis(false, y, 0, 1, Style);
        int32_t ramps = 0;
        // rfind with position 0 can match only at the start, so it serves as a prefix test.
        for (const std::string& t : Out.TextsOnly())
            ramps += t.rfind("ΔS=", 0) == 0 ? 1 : 0;
        EXPECT_EQ(ramps, k.labelled ? 1 : 0) << k.pts[1].second;
        if (k.pts[2].second == 7) {
            EXPECT_TRUE(Has(Out.TextsOnly(), "ΔS=0.55%")) << ::testing::PrintToString(Out.TextsOnly());
        }
    }
    Lse->Diagrammata = nullptr;
}

TEST_F(TBandFixture, ACrownedStraightIsLabelledOnceOnTheLeftDiagram)
{
    Stations({0, 300});
    Job().FromX = -10;
    Job().ToX = 300;
    Job().ToX_Pl = Job().ToX + 100;
    TPointDiagrams d;
    d.P[-4] = Pts({{0, -2.5}, {300, -2.5}});
    d.P[4] = Pts({{0, -2.5}, {300, -2.5}});
    Lse->Diagrammata = &d;
    double y = 0;
    Job().PrintEpiklDiagramAxis(false, y, 0, 1, Style);
    // Gathers every label of this kind, so that one for each side would show up as a list of two.
    std::vector<std::string> q;
    for (const std::string& t : Out.TextsOnly())
        if (t.rfind("q=", 0) == 0)
            q.push_back(t);
    EXPECT_EQ(q, (std::vector<std::string>{"q=-2.50%"}));
    // The zero line lies 2.5 % of Epikl41cm plus a text height plus 0.15 cm
    // under the band's top: (2.5 / 6 + 0.2 + 0.15) cm at 1:1000.
    EXPECT_NE(Out.Log.str().find("line -40.0000 -7.6667 300.0000 -7.6667"), std::string::npos) << Out.Log.str();
    // Without either diagram: nothing, no height.
    d.P.clear();
    // Log and y are reset so that the empty log and the unmoved y speak for the next call alone.
    Out.Log.str("");
    y = 0;
    Job().PrintEpiklDiagramAxis(true, y, 0, 1, Style);
    EXPECT_TRUE(Out.Log.str().empty());
    EXPECT_DOUBLE_EQ(y, 0);
    Lse->Diagrammata = nullptr;
}

TEST_F(TBandFixture, CurveGroupIsLabelledWithItsLengthsRadiusAndTotal)
{
    Stations({0, 500});
    Job().FromX = -10;
    Job().ToX = 500;
    Job().ToX_Pl = Job().ToX + 100;
    Job().DefAxesDefaults();
    Job().DefAxes.ByCode(2)->AxisDecs = 2;
    TPointDiagrams d;
    // The values are radii, with 0 on the straights. The curve group runs from 100 to 380, 280 m
    // with its middle at 240; it has two transitions of 80 m and an arc of 120 m from 180 to 300.
    d.P[15] = Pts({{0, 0}, {100, 0}, {180, 450}, {300, 450}, {380, 0}, {500, 0}});
    Lse->Diagrammata = &d;
    Style.AxisH = 30;
    Style.AxisFontSize = 0.1;
    double y = 0;
    Job().PrintCurvatureAxis(false, y, 0, 1, Style);
    const std::vector<std::string> t = Out.TextsOnly();
    EXPECT_EQ(std::count(t.begin(), t.end(), "L=80.00"), 2) << ::testing::PrintToString(t);
    EXPECT_TRUE(Has(t, "ΩΩ'=120.00"));
    EXPECT_TRUE(Has(t, "R=450"));
    ASSERT_TRUE(Has(t, "AA'=280.00"));
    for (const auto& x : Out.Texts)
        if (x.Text == "AA'=280.00") {
            EXPECT_NEAR(x.X, 240, 1e-9);
            EXPECT_EQ(x.Align, polyra::vcalTopMiddle);  // under the zero line
        }
    // The smallest radius lies Cm4MinRadius cm from the zero line.
    EXPECT_NE(Out.Log.str().find("line 180.0000 -17.5000 300.0000 -17.5000"), std::string::npos) << Out.Log.str();

    // A curve to the other side: the radius is written without its sign and without the 0.004.
    d.P[15] = Pts({{0, 0}, {100, 0}, {180, -300.004}, {300, -300.004}, {380, 0}, {500, 0}});
    Out.Texts.clear();
    Job().PrintCurvatureAxis(false, y, 0, 1, Style);
    EXPECT_TRUE(Has(Out.TextsOnly(), "R=300")) << ::testing::PrintToString(Out.TextsOnly());
    Lse->Diagrammata = nullptr;
}

TEST_F(TBandFixture, GradeSlopesRiseAndFallWithTheirTangentsAndAnInterpolatingPointSplitsNothing)
{
    Stations({0, 300});
    Job().FromX = -10;
    Job().ToX = 300;
    Job().ToX_Pl = Job().ToX + 100;
    TPolyLine* grade = Lse->NewPLine();
    grade->Addpoint(-1, 0, 100)->_ArcRadius = 0;
    grade->Addpoint(-1, 100, 102)->_ArcRadius = 0;
    grade->Addpoint(-1, 150, 101.5)->_ArcRadius = 0;
    grade->Addpoint(-1, 300, 100)->_ArcRadius = 0;
    grade->CalcAllPIs();
    // Item 2 is the vertex at 150. It lies on the straight from (100, 102) to (300, 100), so once
    // flagged it no longer cuts that tangent and one label of 200 m stands for both pieces.
    grade->PIList.GetItem(2)->isInterpolation = true;
    Style.AxisFontSize = 0.1;
    double y = 0;
    Job().PrintSlopesAxis(false, y, 0, 1, grade->SlopeProps);
    const std::vector<std::string> t = Out.TextsOnly();
    EXPECT_EQ(t, (std::vector<std::string>{"2.00%", "100.00m", "1.00%", "200.00m"})) << ::testing::PrintToString(t);
    ASSERT_EQ(Out.Texts.size(), 4u);
    // The texts carry no sign, so direction shows in the angle alone: between 0 and 90 for the
    // rise, above 270 for the fall.
    EXPECT_GT(Out.Texts[0].Angle, 0);
    EXPECT_LT(Out.Texts[0].Angle, 90);
    EXPECT_GT(Out.Texts[2].Angle, 270);
    EXPECT_NEAR(Out.Texts[2].X, 200, 1e-9);  // the middle of the tangent 100 to 300
}

// A grade line of non-round vertices (0.004, 100.004), (100.006, 101.396),
// (300, 100), by hand: a tangent of 100.002 m rising 1.392 / 100.002 =
// 1.39197 % ("1.39%" over "100.00m"; from vertices rounded first 1.40 /
// 100.01 gave "1.40%" over "100.01m"), then one of 199.994 m falling 1.396
// / 199.994 = 0.69802 % ("0.70%" over "199.99m").
TEST_F(TBandFixture, GradeSlopesAndLengthsAreTheTangentsOwnRoundedOnce)
{
    Stations({0, 300});
    Job().FromX = -10;
    Job().ToX = 300;
    Job().ToX_Pl = Job().ToX + 100;
    TPolyLine* grade = Lse->NewPLine();
    grade->Addpoint(-1, 0.004, 100.004)->_ArcRadius = 0;
    grade->Addpoint(-1, 100.006, 101.396)->_ArcRadius = 0;
    grade->Addpoint(-1, 300, 100)->_ArcRadius = 0;
    grade->CalcAllPIs();
    Style.AxisFontSize = 0.1;
    double y = 0;
    Job().PrintSlopesAxis(false, y, 0, 1, grade->SlopeProps);
    EXPECT_EQ(Out.TextsOnly(), (std::vector<std::string>{"1.39%", "100.00m", "0.70%", "199.99m"}));
}

TEST_F(TBandFixture, DiagramBandCallListsMatchTheirGoldens)
{
    Stations({0, 100, 200, 300, 400});
    Job().FromX = -10;
    Job().ToX = 400;
    Job().ToX_Pl = Job().ToX + 100;
    Job().DefAxesDefaults();
    Job().DefPrintsDefaults();
    TPolyLine* grade = Lse->NewPLine();
    grade->Addpoint(-1, 0, 100)->_ArcRadius = 0;
    // The one rounded vertex in these tests: a radius of 2000 between a rise of 3 / 150 = 2 % and
    // a fall of 4 / 250 = 1.6 %.
    grade->Addpoint(-1, 150, 103)->_ArcRadius = 2000;
    grade->Addpoint(-1, 400, 99)->_ArcRadius = 0;
    grade->CalcAllPIs();
    TPointDiagrams d;
    d.P[-4] = Pts({{0, -2.5}, {80, -2.5}, {140, 7}, {260, 7}, {320, -2.5}, {400, -2.5}});
    // Differs from the left side by the extra vertex at 110 and by the opposite sign in the curve,
    // so the two sides cannot be mixed up in the log unnoticed.
    d.P[4] = Pts({{0, -2.5}, {80, -2.5}, {110, 2.5}, {140, -7}, {260, -7}, {320, -2.5}, {400, -2.5}});
    d.P[15] = Pts({{0, 0}, {60, 0}, {120, -250}, {280, -250}, {340, 0}, {400, 0}});
    Lse->Diagrammata = &d;
    Style.AxisH = 25;
    Style.AxisFontSize = 0.12;
    grade->SlopeProps.AxisH = 25;
    double y = 0;
    Job().PrintSlopesAxis(true, y, 0, 4, grade->SlopeProps);
    Out.Log << "-- cur " << TBandRecorder::N(y) << "\n";
    Job().PrintEpiklDiagramAxis(true, y, 0, 4, Style);
    Out.Log << "-- cur " << TBandRecorder::N(y) << "\n";
    Job().PrintEpiklDiagramAxis(false, y, 0, 4, Style);
    Out.Log << "-- cur " << TBandRecorder::N(y) << "\n";
    Job().PrintCurvatureAxis(true, y, 0, 4, Style);
    Out.Log << "-- cur " << TBandRecorder::N(y) << "\n";
    Lse->Diagrammata = nullptr;

    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / "diagram_band_calls.txt";
    const std::string text = Out.Log.str();
    if (!std::filesystem::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << text;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    std::ifstream in(golden, std::ios::binary);
    std::stringstream was;
    was << in.rdbuf();
    EXPECT_EQ(text, was.str());
}

TEST_F(TBandFixture, ABandTheLayoutGaveNoHeightDoesNotMoveTheTable)
{
    Stations({0, 100});
    // The same number that marks an undefined diagram value. Taken as a real height it would move
    // y from 5 to 98770; the band has to treat it as no height, with its texts at y itself.
    Style.AxisH = -98765;
    double y = 5;
    Job().PrintSectionsAxis(true, y, 0, 1, Style);
    EXPECT_DOUBLE_EQ(y, 5);
    for (const TBandRecorder::TText& t : Out.Texts)
        EXPECT_DOUBLE_EQ(t.Y, 5) << t.Text;
}

TEST_F(TBandFixture, GridDrawsTwoLinesAtADrawingBreak)
{
    TMhkoLine* g = Stations({0, 50, 100}, {100, 102, 101});
    Lse->Sections[1]->BreakPoint = true;
    Lse->Sections[2]->dy = -5;
    Lse->Sections[1]->dy = 0;
    Job().PrintFys = g;
    Job().PRatio = 10;
    Job().PrintGrid(-1, 0, 2, Style);
    Job().PrintFys = nullptr;
    // The upper ends are (elevation + dy) * PRatio. At the break the station is drawn twice: with
    // its own dy, 102 * 10 = 1020, and with the dy of the next station, (102 - 5) * 10 = 970. The
    // last is (101 - 5) * 10 = 960.
    const std::vector<std::pair<double, double>> want{{0, 1000}, {50, 1020}, {50, 970}, {100, 960}};
    ASSERT_EQ(Out.Lines.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_DOUBLE_EQ(Out.Lines[i].X1, want[i].first) << i;
        EXPECT_NEAR(Out.Lines[i].Y1, want[i].second, 1e-9) << i;
        EXPECT_DOUBLE_EQ(Out.Lines[i].Y2, -1) << i;
    }
}

TEST_F(TBandFixture, FillIsWrittenAboveTheGradeLineAndCutBelowWithoutItsSign)
{
    TMhkoLine* g = Stations({0, 1, 10, 20}, {101, 100, 103.25, 104});
    TPolyLine* grade = Lse->NewPLine();
    grade->Addpoint(-1, 0, 101)->_ArcRadius = 0;
    grade->Addpoint(-1, 20, 103)->_ArcRadius = 0;
    grade->CalcAllPIs();
    Job().PrintFys = g;
    Job().PrintTex = grade;
    Job().PRatio = 10;
    // Not the band PrintHeightDiffsAxis: this one writes beside the drawn grade line, so it takes
    // no y and moves nothing.
    Job().PrintHeightDiffs(0, 3, Style);
    Job().PrintFys = nullptr;
    Job().PrintTex = nullptr;
    // Station 1 lies within the 2 m text height of station 0.
    ASSERT_EQ(Out.TextsOnly(), (std::vector<std::string>{"0.00", "1.25", "1.00"}));
    // A difference of 0 counts as fill. Its text stands 1 above the drawn grade line, 101 * 10 =
    // 1010, and the cut at station 10 stands 1 below 102 * 10 = 1020.
    EXPECT_EQ(Out.Texts[0].Align, polyra::vcalBottomLeft);
    EXPECT_NEAR(Out.Texts[0].Y, 1010 + 1, 1e-9);
    EXPECT_EQ(Out.Texts[1].Align, polyra::vcalBottomRight);  // -1.25: a cut, under the line
    EXPECT_NEAR(Out.Texts[1].Y, 1020 - 1, 1e-9);
    EXPECT_EQ(Out.Texts[1].Angle, 90);
}

TEST_F(TBandFixture, MandatoryPointIsACircleWithACrossAtItsDrawnElevation)
{
    Stations({0, 100});
    // The point at 50 takes the whole dy of the station after it, not a share by distance: (100 +
    // 2) * 10 = 1020.
    Lse->Sections[1]->dy = 2;
    Job().PRatio = 10;
    Job().PrintMandatoryPoint(50, 100, Style);
    const std::string log = Out.Log.str();
    EXPECT_NE(log.find("circle 50.0000 1020.0000 1.8000 0"), std::string::npos) << log;
    // The arms reach 0.9 to each side, half the radius of 1.8, so the cross ends inside the
    // circle.
    EXPECT_NE(log.find("line 49.1000 1019.1000 50.9000 1020.9000"), std::string::npos) << log;
    EXPECT_NE(log.find("line 49.1000 1020.9000 50.9000 1019.1000"), std::string::npos) << log;
}

TEST_F(TBandFixture, DatumMarksStandAtTheNamesColumnAndAtEveryBreak)
{
    Stations({0, 50, 100});
    Lse->Sections[1]->BreakPoint = true;
    Lse->Sections[2]->dy = -5;
    Job().HRef = 101;
    Style.AxisDecs = 2;
    // 1010 is the datum 101 at ten times its height. A break's mark takes off the dy of the
    // station behind it: 101 - (-5) = 106.
    Job().PrintDatumMarks(false, 1010, 0, 2, Style);
    EXPECT_EQ(Out.TextsOnly(), (std::vector<std::string>{"H = 106.00"}));
    Out.Texts.clear();
    Job().PrintDatumMarks(true, 1010, 0, 2, Style);
    ASSERT_EQ(Out.TextsOnly(), (std::vector<std::string>{"H = 101.00", "H = 106.00"}));
    // Positions count from the mark's tip at (-10, 1010): the text stands 3.5 to the right and 4
    // up, the triangle rises 3.
    EXPECT_NEAR(Out.Texts[0].X, -40 + 30 + 3.5, 1e-9);
    EXPECT_NEAR(Out.Texts[0].Y, 1014, 1e-9);
    EXPECT_EQ(Out.Texts[0].Align, polyra::vcalMiddleLeft);
    EXPECT_NE(Out.Log.str().find("triangle -10.0000 1010.0000 -9.0000 1013.0000 -10.0000 1013.0000 1"),
              std::string::npos)
        << Out.Log.str();
}

TEST_F(TBandFixture, APageWithADatumOfItsOwnIsMarkedAtItsStartWithThatDatum)
{
    Stations({0, 50, 100});
    Lse->Sections[1]->BreakPoint = true;
    Lse->Sections[2]->dy = -5;
    Job().HRef = 101;
    Job().FromX = 20;
    Style.AxisDecs = 2;
    // The page's datum is 120: marked where the page starts, and the
    // break's mark counts from it.
    Job().PrintDatumMarks(false, 1200, 1, 2, Style);
    // 1200 stands for a datum of 120, which differs from HRef, so the start is marked although the
    // first argument is false; in the test above 1010 matched HRef and the same argument gave no
    // such mark. The break then gives 120 - (-5) = 125.
    ASSERT_EQ(Out.TextsOnly(), (std::vector<std::string>{"H = 120.00", "H = 125.00"}));
    EXPECT_NEAR(Out.Texts[0].X, 20 + 3.5, 1e-9);
    EXPECT_NEAR(Out.Texts[0].Y, 1204, 1e-9);
}

TEST_F(TBandFixture, ScalesAreWrittenOverTheNamesColumnOnlyWhenTheirItemIsVisible)
{
    Job().DefPrintsDefaults();
    Job().InfoBox = {30, 40};
    Job().HRef = 100;
    Job().PRatio = 10;
    Job().PrintScales(-40);
    ASSERT_EQ(Out.Texts.size(), 3u);
    // The expected text goes through the same translation as the printed one, so the test does not
    // depend on the language. Heights are drawn ten times larger, hence 1:100 beside 1:1000.
    EXPECT_EQ(Out.Texts[1].Text, TranslateTextFmt("Μηκών 1:%s", {"1000"}));
    EXPECT_EQ(Out.Texts[2].Text, TranslateTextFmt("Υψών 1:%s", {"100"}));
    EXPECT_NEAR(Out.Texts[1].X, -25, 1e-9);
    // The datum is drawn at 100 * 10 = 1000, and half the box height of 40 is added.
    EXPECT_NEAR(Out.Texts[1].Y, 1020, 1e-9);
    Out.Texts.clear();
    // This one item governs all three texts, the heading included.
    Job().DefPrints.ByCode(3)->Visible = false;
    Job().PrintScales(-40);
    EXPECT_TRUE(Out.Texts.empty());
}
