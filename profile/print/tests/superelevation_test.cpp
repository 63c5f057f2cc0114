// The superelevation print job: its defaults and record, the layout of
// its bands and pages, the drawing of a page, and its outputs checked by
// the outside PDF and DXF tools.
#include "profile/print/superelevation_print.h"

#include "core/folders.h"
#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/program_settings.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/road_set.h"
#include "document/stream_helpers.h"
#include "graphics/line_type.h"
#include "graphics/pdf/hpdf.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/model/tests/profile_test_support.h"
#include "profile/print/printing_page.h"
#include "profile/print/tests/band_recorder.h"
#include "profile/print/tests/pdf_page_golden.h"

#include "core/tests/shell_output.h"
#include "drawing_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vialtro;
using vialtro::profileprint::TPrintingPage;
using vialtro::testing::TBandRecorder;
using vialtro::testing::Shell;

namespace {

// Diagrams given by their points, linear between them.
class TDiagrams : public ILseDiagrams {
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
        if (it == P.end() || it->second.empty() || x < it->second.front().xi || x > it->second.back().xi)
            return -98765;
        const std::vector<TRealPoint>& v = it->second;
        for (size_t i = 1; i < v.size(); ++i)
            if (x <= v[i].xi)
                return v[i].xi == v[i - 1].xi
                           ? v[i].yi
                           : v[i - 1].yi + (v[i].yi - v[i - 1].yi) * (x - v[i - 1].xi) / (v[i].xi - v[i - 1].xi);
        return v.back().yi;
    }
    std::vector<TRealPoint> DiagramPoints(int code) const override
    {
        auto it = P.find(code);
        return it == P.end() ? std::vector<TRealPoint>{} : it->second;
    }
    std::map<int, std::vector<TRealPoint>> P;
};

std::vector<TRealPoint> Pts(std::initializer_list<std::pair<double, double>> l)
{
    std::vector<TRealPoint> v;
    for (auto [x, y] : l)
        v.push_back({x, y});
    return v;
}

std::string ReadBytes(const fs::path& f)
{
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool UpdateGolden(const fs::path& golden)
{
    const char* u = std::getenv("VIALTRO_UPDATE_GOLDEN");
    return (u && std::string(u) == "1") || !fs::exists(golden);
}

// A road of 300 m with stations every 20 m, a ground and a grade line, and
// the superelevation of a curve to the right between two straights: a
// spiral from 90 to 120, the arc to 200 and a spiral to 230.
struct TSuperElFixture : ::testing::Test {
    TSuperElFixture() : Set(Project.Manager->AddRoadSet(3))
    {
        RegisterProfilePrintJob();
        RegisterSuperElevationPrintJob();
        Lse = std::make_unique<TLse>(&Project);
        Lse->SetRoadSetId(Set->Id);
        TMhkoLine* ground = Lse->NewMLine();
        for (int i = 0; i <= 15; ++i) {
            TSection* s = Lse->NewSection(-1);
            s->x = 20.0 * i;
            s->Name = "Σ" + std::to_string(i + 1);
            ground->Addpoint(-1, 100 + 2 * std::sin(i / 3.0), true);
        }
        TPolyLine* grade = Lse->NewPLine();
        grade->Addpoint(-1, 0, 101);
        grade->Addpoint(-1, 150, 103);
        grade->Addpoint(-1, 300, 102);
        grade->PIList[1]->SetRadius(3000);
        grade->CalcAllPIs();
        Lse->SetCurrentPoly(0);
        Lse->CurrentMhko = 0;
        Lse->Options.PlatosCircLeft = 3.5;
        Lse->Options.PlatosCircRight = 3.5;
        Lse->Options.EpNormLeft = 2.5;
        Lse->Options.EpNormRight = 2.5;
        D.P[-4] = Pts({{0, -2.5}, {60, -2.5}, {90, 0}, {120, 6}, {200, 6}, {230, 0}, {260, -2.5}, {300, -2.5}});
        D.P[4] = Pts({{0, -2.5}, {90, -2.5}, {120, -6}, {200, -6}, {230, -2.5}, {300, -2.5}});
        D.P[-2] = Pts({{0, 3.5}, {300, 3.5}});
        D.P[2] = Pts({{0, 3.75}, {300, 3.75}});
        D.P[15] = Pts({{0, 0}, {90, 0}, {120, 300}, {200, 300}, {230, 0}, {300, 0}});
        Lse->Diagrammata = &D;
        Job().PrnRec.W = 287000;
        Job().PrnRec.H = 200000;
    }
    ~TSuperElFixture() override
    {
        Job().Prn = nullptr;
        Job().Output.reset();
        Lse->Diagrammata = nullptr;
        TLse::NewPrintJob = nullptr;
        TLse::NewSuperElevationPrint = nullptr;
    }
    TSuperElevationPrint& Job() const { return dynamic_cast<TSuperElevationPrint&>(*Lse->SuperElevationPrint); }
    void Layout()
    {
        Job().FillPrintedAxes();
        Job().CalcAuxBoxes();
        ASSERT_TRUE(Job().CreatePrintPages(true)) << Job().Message;
    }
    // The calls of page i on a recorder.
    void Draw(int32_t i)
    {
        Out = std::make_unique<TBandRecorder>();
        Job().Prn = Out.get();
        Job().SetPageWorld(*Out, *Job().PrintingPage(i));
        Job().PrintWorld(*Job().PrintingPage(i), i == 0);
        Job().Prn = nullptr;
    }
    bool HasText(const std::string& t) const
    {
        return std::any_of(Out->Texts.begin(), Out->Texts.end(), [&](const auto& x) { return x.Text == t; });
    }
    TProject Project;
    TRoadSet* Set;
    std::unique_ptr<TLse> Lse;
    TDiagrams D;
    std::unique_ptr<TBandRecorder> Out;
};

std::string SavedRecord(const TSuperElevationPrint& job)
{
    vialtro::testing::TTempContainer t;
    return t.Write([&](TRecordStream& s) { job.SaveToStream(s); });
}

// Reads a record of these bytes into job; whether it was read whole.
bool ReadRecord(TSuperElevationPrint& job, const std::string& bytes)
{
    vialtro::testing::TTempContainer t;
    t.WriteRaw(bytes);
    bool ok = false;
    t.Read([&](TRecordStream& s) { ok = job.LoadFromStream(s); });
    return ok;
}

std::vector<int> Codes(const TLineAxesList& list)
{
    std::vector<int> codes;
    for (size_t i = 0; i < list.Count(); ++i)
        codes.push_back(list.GetItem(static_cast<int64_t>(i))->code);
    return codes;
}

}  // namespace

TEST_F(TSuperElFixture, NewJobHasItsOwnBandsItemsAndScalesCopiedFromTheProfileJob)
{
    EXPECT_EQ(Codes(Job().DefAxes), (std::vector<int>{2, 0, 1, -3, -1, 3, 7, 8, 9, 10, 5, 11, 12, 37}));
    EXPECT_EQ(Codes(Job().DefPrints), (std::vector<int>{4, 3}));
    EXPECT_EQ(Job().SuperElScale, 2.0);
    EXPECT_EQ(Job().GridStepX, 20.0);
    EXPECT_EQ(Job().GridStepY, 2.5);
    EXPECT_EQ(Job().PrintScaleY, 100);
    EXPECT_EQ(Job().PrintScaleX, Lse->Printing.PrintScaleX);
    EXPECT_EQ(Job().PropsSuperEl.code, 37);
    EXPECT_EQ(Job().PropsSuperEl.Color, 0xA800A8);
    EXPECT_EQ(Job().PropsEpiklL.Layer, TranslateText("EPIKL_L#Layer Name#"));
}

TEST_F(TSuperElFixture, RecordRoundTripsAndMatchesItsGoldenBytes)
{
    Job().PrintScaleX = 500;
    Job().Epikl41cm = 4;
    Job().GridStepX = 25;
    Job().SuperElScale = 5;
    Job().PropsSuperEl.Color = 0x123456;
    Job().DefAxes.ByCode(7)->PrintAxis = false;
    Job().DefPrints.ByCode(4)->Visible = false;
    const std::string bytes = SavedRecord(Job());
    const fs::path golden = fs::path(VIALTRO_TEST_DATA) / "superelevation_record.bin";
    if (UpdateGolden(golden)) {
        std::ofstream(golden, std::ios::binary) << bytes;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    EXPECT_TRUE(bytes == ReadBytes(golden)) << "differs from " << golden;

    TLse other(&Project);
    auto& back = dynamic_cast<TSuperElevationPrint&>(*other.SuperElevationPrint);
    ASSERT_TRUE(ReadRecord(back, bytes));
    EXPECT_EQ(back.PrintScaleX, 500);
    EXPECT_EQ(back.Epikl41cm, 4);
    EXPECT_EQ(back.GridStepX, 25);
    EXPECT_EQ(back.SuperElScale, 5);
    EXPECT_EQ(back.PropsSuperEl.Color, 0x123456);
    EXPECT_FALSE(back.DefAxes.ByCode(7)->PrintAxis);
    EXPECT_FALSE(back.DefPrints.ByCode(4)->Visible);
    EXPECT_EQ(SavedRecord(back), bytes);
}

TEST_F(TSuperElFixture, EmptyRecordKeepsEveryDefault)
{
    const std::string empty = vialtro::testing::Record("");
    Job().GridStepX = 7;  // what the job had stays
    ASSERT_TRUE(ReadRecord(Job(), empty));
    EXPECT_EQ(Job().GridStepX, 7);
    EXPECT_EQ(Job().SuperElScale, 2);
    EXPECT_EQ(Job().PrintScaleY, 100);
    EXPECT_EQ(Job().DefAxes.Count(), 14u);
}

// A record written by hand: the counts given, the styles given.
std::string HandRecord(int32_t nAxes, int32_t nPrints, const std::vector<TLineHeader*>& axes,
                       const std::vector<TLineHeader*>& prints, double scale)
{
    vialtro::testing::TTempContainer t;
    return t.Write([&](TRecordStream& s) {
        TFieldWriter w(s);
        StreamBeginRecord(s);
        w.Int32(4);
        w.Int32(nAxes);
        w.Int32(nPrints);
        w.Int32(1000);
        w.Double(scale);
        w.Double(1);
        w.Double(std::nan(""));
        w.Double(-3);
        w.Double(0);
        TLineHeader cant;
        cant.code = 37;
        cant.SaveToStream(s);
        StreamEndRecord(s);
        TLineHeader h;
        for (int i = 0; i < 3; ++i)
            h.SaveToStream(s);
        for (TLineHeader* a : axes)
            a->SaveToStream(s);
        for (TLineHeader* p : prints)
            p->SaveToStream(s);
    });
}

TEST_F(TSuperElFixture, StoredBandsAndItemsAreCheckedAndCompleted)
{
    TLineHeader km, grid1, grid2, scales;
    km.code = 2;
    km.AxisOrder = 40;
    grid1.code = 4;
    grid1.Color = 1;
    grid2.code = 4;
    grid2.Color = 2;
    scales.code = 3;
    // One band stored; a print item code twice: the first is kept; the
    // bands missing come back with their defaults; a NaN, a negative and a
    // zero step or scale keep theirs.
    ASSERT_TRUE(ReadRecord(Job(), HandRecord(1, 3, {&km}, {&grid1, &grid2, &scales}, 6)));
    EXPECT_EQ(Job().DefAxes.Count(), 14u);
    EXPECT_EQ(Job().DefAxes.GetItem(0)->code, 2);
    EXPECT_EQ(Job().DefAxes.GetItem(0)->AxisOrder, 40);
    EXPECT_EQ(Codes(Job().DefPrints), (std::vector<int>{4, 3}));
    EXPECT_EQ(Job().DefPrints.ByCode(4)->Color, 1);
    EXPECT_EQ(Job().GridStepX, 20);
    EXPECT_EQ(Job().GridStepY, 2.5);
    EXPECT_EQ(Job().SuperElScale, 2);

    // Counts the bytes cannot hold are refused without reading them.
    TLse other(&Project);
    auto& job = dynamic_cast<TSuperElevationPrint&>(*other.SuperElevationPrint);
    EXPECT_FALSE(ReadRecord(job, HandRecord(2000000000, 0, {}, {}, 6)));
    EXPECT_FALSE(ReadRecord(job, HandRecord(-1, 0, {}, {}, 6)));
    EXPECT_FALSE(ReadRecord(job, HandRecord(3, 0, {&km}, {}, 6)));
    EXPECT_EQ(job.DefAxes.Count(), 14u);  // completed all the same
}

TEST_F(TSuperElFixture, ProfileRecordCarriesTheJob)
{
    Job().SuperElScale = 3;
    Job().DefAxes.ByCode(12)->AxisOrder = 99;
    vialtro::testing::TTempContainer t;
    {
        auto out = TKesFile::Rewrite(t.Path);
        Lse->Save(*out);
        out->Close();
    }
    TLse back(&Project);
    back.SetRoadSetId(Set->Id);
    auto in = TKesFile::CreateRead(t.Path);
    ASSERT_TRUE(back.Load(*in));
    EXPECT_TRUE(back.StoredParts.SuperElevationPrint);
    auto& job = dynamic_cast<TSuperElevationPrint&>(*back.SuperElevationPrint);
    EXPECT_EQ(job.SuperElScale, 3);
    EXPECT_EQ(job.DefAxes.ByCode(12)->AxisOrder, 99);
    EXPECT_EQ(back.Sections.Count(), 16);
}

TEST_F(TSuperElFixture, LayoutSizesBandsWithDataAndMakesTheSamePagesTwice)
{
    Layout();
    // Bands without data: a band that had no height keeps none.
    EXPECT_GT(Job().DefAxes.ByCode(9)->AxisH, 0);
    EXPECT_EQ(Job().DefAxes.ByCode(37)->AxisH, -98765);
    const double names = Job().AxesNamesBox.W;
    const int32_t pages = Job().Count();
    const double xc = Job().PrintingPage(0)->Xc();
    ASSERT_TRUE(Job().CreatePrintPages(true));
    EXPECT_EQ(Job().AxesNamesBox.W, names);
    EXPECT_EQ(Job().Count(), pages);
    EXPECT_EQ(Job().PrintingPage(0)->Xc(), xc);
    EXPECT_EQ(Job().HRef, -6);

    // Pages: the station range and the names column over the page width.
    const double g = Job().PaperInPm.W * Job().PrintScaleX;
    EXPECT_EQ(pages, static_cast<int32_t>(std::ceil((300 + names * Job().PrintScaleX) / g)));
    const TPrintingPage& p0 = *Job().PrintingPage(0);
    EXPECT_NEAR(p0.Xc() - p0.Width() / 200 * Job().PrintScaleX, -names * Job().PrintScaleX, 1e-9);
    EXPECT_NEAR(p0.Yc() - p0.Height() / 2 * Job().Epikl41cm, Job().HRef - Job().AxesNamesBox.H * 100 * Job().Epikl41cm,
                1e-9);
}

TEST_F(TSuperElFixture, RailwayPrintsTheCantAloneAndEdgeBandsTakeNoHeight)
{
    Lse->Options.CorridorType = 1;
    D.P[16] = Pts({{50, 0}, {80, 0}, {110, 0.12}, {190, 0.12}, {220, 0}, {250, 0}});
    Layout();
    EXPECT_FALSE(Job().LEpikl.Bound);
    EXPECT_FALSE(Job().REpikl.Bound);
    EXPECT_TRUE(Job().SuperElev.Bound);
    for (int code : {7, 8, 9, 10})
        EXPECT_EQ(Job().DefAxes.ByCode(code)->AxisH, -98765) << code;
    EXPECT_GT(Job().DefAxes.ByCode(37)->AxisH, 0);
    EXPECT_EQ(Job().HRef, 0);
    const TPrintingPage& p0 = *Job().PrintingPage(0);
    EXPECT_NEAR(p0.Xc() - p0.Width() / 200 * Job().PrintScaleX,
                50 - Job().AxesNamesBox.W * Job().PrintScaleX, 1e-9);

    Draw(0);
    // Level cant: its value; sloped: per mille along the line; zero: none.
    EXPECT_TRUE(HasText("0.12"));
    EXPECT_TRUE(HasText("4.000‰") || HasText("4.0‰") || HasText("4‰") ||
                std::any_of(Out->Texts.begin(), Out->Texts.end(),
                            [](const auto& t) { return t.Text.find("‰") != std::string::npos && t.Angle > 0; }));
    int perMille = 0;
    for (const auto& t : Out->Texts)
        if (t.Text.find("‰") != std::string::npos) {
            ++perMille;
            EXPECT_NE(t.Angle, 0) << t.Text;
        }
    EXPECT_EQ(perMille, 2);
    EXPECT_TRUE(HasText(TranslateText("Υπερύψωσης") + " 1/2"));
    EXPECT_FALSE(HasText(TranslateText("Δεξιά οριογραμμή")));
    // The zero line and the chainage axis follow the cant's extent.
    EXPECT_NE(Out->Log.str().find("line 50.0000 "), std::string::npos);
}

// A cant of non-round points, its ramps by hand: 0.12049 m over 30.0002 m
// = 4.016 ‰ rising and 0.12049 over 30.0004 = 4.016 ‰ falling, each
// rounded once (from the points rounded first, 0.120 over 30.001 and 30.000
// gave 4.000 ‰ both).
TEST_F(TSuperElFixture, CantRampsAreTheCantsOwnSlopeRoundedOnce)
{
    Lse->Options.CorridorType = 1;
    D.P[16] = Pts({{50, 0}, {80.0004, 0}, {110.0006, 0.12049}, {190, 0.12049}, {220.0004, 0}, {250, 0}});
    Layout();
    Draw(0);
    std::vector<std::string> perMille;
    for (const auto& t : Out->Texts)
        if (t.Text.find("‰") != std::string::npos)
            perMille.push_back(t.Text);
    EXPECT_EQ(perMille, (std::vector<std::string>{"4.016‰", "-4.016‰"}));
    EXPECT_TRUE(HasText("0.12"));
}

TEST_F(TSuperElFixture, ChainageTicksStartAtTheNextWholeHundred)
{
    struct TCase {
        double start;
        double from;
        std::vector<double> ticks;  // stations of the first ticks
        std::string first;
    };
    const TCase cases[] = {
        // 250 stands past the first page's right edge (240): the next
        // page writes it.
        {1050, 0, {50, 150}, "1+100.00"},
        {0, 57.3, {100, 200}, "0+100.00"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.start);
        Set->Options.StartKilometer = c.start;
        D.P[-4] = Pts({{c.from, -2.5}, {300, -2.5}});
        D.P[4] = Pts({{c.from, -2.5}, {300, -2.5}});
        Layout();
        // Only the chainage axis band.
        Job().Axes = {Job().DefAxes.ByCode(3)};
        Draw(0);
        std::vector<double> at;
        std::string first;
        for (const auto& t : Out->Texts)
            if (t.Text.find('+') != std::string::npos && t.Angle == 0) {
                at.push_back(t.X);
                if (first.empty())
                    first = t.Text;
            }
        ASSERT_GE(at.size(), c.ticks.size());
        for (size_t i = 0; i < c.ticks.size(); ++i)
            EXPECT_NEAR(at[i], c.ticks[i], 1e-9);
        EXPECT_EQ(first, c.first);
    }
}

TEST_F(TSuperElFixture, EdgeLabelsSkipAVerticalStepAndDrawTheCurve)
{
    // A step at station 150 on the right edge.
    D.P[4] = Pts({{0, -2.5}, {150, -2.5}, {150, -6}, {300, -6}});
    Layout();
    Draw(0);
    for (const auto& t : Out->Texts) {
        EXPECT_TRUE(std::isfinite(t.X) && std::isfinite(t.Y) && std::isfinite(t.Angle)) << t.Text;
        EXPECT_EQ(t.Text.find("nan"), std::string::npos) << t.Text;
        EXPECT_EQ(t.Text.find("inf"), std::string::npos) << t.Text;
    }
    EXPECT_TRUE(HasText("q=-2.50%"));
    EXPECT_TRUE(HasText("q=6.00%"));
    // The left edge rises 6 % over 30 m at a rotation width of 3.5 m.
    EXPECT_TRUE(HasText(TranslateText("Δs") + "=0.70%"));
    // The alignment band: the transitions, the arc, its radius, the group.
    EXPECT_TRUE(HasText("L=30.00"));
    EXPECT_TRUE(HasText(TranslateText("ΩΩ'") + "=80.00"));
    EXPECT_TRUE(HasText(TranslateText("R#Radious#") + "=300.00"));
    EXPECT_TRUE(HasText(TranslateText("ΑΑ'") + "=140.00"));
}

// Where both edge lines break at one station and value (the road's start
// at -2.50 % on both sides), the station was written twice on one spot,
// over itself; it is written once, the breaks of one line alone still
// each with their station.
TEST_F(TSuperElFixture, ABreakBothEdgeLinesShareIsWrittenOnce)
{
    Layout();
    Draw(0);
    const auto count = [&](const std::string& t) {
        return std::count_if(Out->Texts.begin(), Out->Texts.end(),
                             [&](const auto& x) { return x.Text == t && x.Angle == 90; });
    };
    EXPECT_EQ(count(ChainageText(0 + Lse->StartKilometer())), 1);
    // 60 is the left line's break alone, 90 both lines' at other values.
    EXPECT_EQ(count(ChainageText(60 + Lse->StartKilometer())), 1);
    EXPECT_EQ(count(ChainageText(90 + Lse->StartKilometer())), 2);
}

// The side of the alignment band's texts follows the sign of the curvature
// ("≥ 0 within 1e-4"); the comparison once answered yes for every curve, so a
// curve to the left wrote its radius where one to the right does.
TEST_F(TSuperElFixture, ACurveToTheLeftWritesItsRadiusAsTheMirrorOfOneToTheRight)
{
    // The radius's alignment and its height from the arc's length, for a
    // curve to the right and the same to the left: mirrored. (The band
    // has no room beyond this arc, the sharpest, so the radius stands on
    // the arc's inner side.)
    std::vector<std::pair<int32_t, double>> placed;
    for (double r : {300.0, -300.0}) {
        D.P[15] = Pts({{0, 0}, {90, 0}, {120, r}, {200, r}, {230, 0}, {300, 0}});
        Layout();
        Draw(0);
        const auto find = [&](const std::string& text) {
            const auto it = std::find_if(Out->Texts.begin(), Out->Texts.end(), [&](const auto& x) { return x.Text == text; });
            EXPECT_NE(it, Out->Texts.end()) << text;
            return it;
        };
        const auto radius = find(TranslateText("R#Radious#") + "=" + (r > 0 ? "300.00" : "-300.00"));
        const auto length = find(TranslateText("ΩΩ'") + "=80.00");
        if (radius == Out->Texts.end() || length == Out->Texts.end())
            return;
        placed.emplace_back(radius->Align, radius->Y - length->Y);
    }
    ASSERT_EQ(placed.size(), 2u);
    const int32_t top = static_cast<int32_t>(polyra::vcalTopMiddle), bottom = static_cast<int32_t>(polyra::vcalBottomMiddle);
    EXPECT_EQ(placed[0].first, top);
    EXPECT_EQ(placed[1].first, bottom);
    EXPECT_LT(placed[0].second, 0);
    EXPECT_NEAR(placed[0].second, -placed[1].second, 1e-9);
}

TEST_F(TSuperElFixture, ProfileWithoutSectionsOrDiagramsStillPrintsOnePage)
{
    TLse empty(&Project);
    auto& job = dynamic_cast<TSuperElevationPrint&>(*empty.SuperElevationPrint);
    job.PrnRec.W = 287000;
    job.PrnRec.H = 200000;
    job.FillPrintedAxes();
    job.CalcAuxBoxes();
    ASSERT_TRUE(job.CreatePrintPages(true));
    EXPECT_EQ(job.Count(), 1);
    EXPECT_EQ(job.HRef, 0);
    TBandRecorder out;
    job.Prn = &out;
    job.PrintWorld(*job.PrintingPage(0), true);
    job.Prn = nullptr;
    EXPECT_GT(job.DiagramBaseOffset(), 0);

    // Paper without a size: no pages and the reason.
    job.PrnRec.W = 0;
    EXPECT_FALSE(job.CreatePrintPages(true));
    EXPECT_EQ(job.Count(), 0);
    EXPECT_FALSE(job.Message.empty());
    // Scales that are not positive are refused.
    job.PrnRec.W = 287000;
    job.Epikl41cm = 0;
    EXPECT_FALSE(job.CreatePrintPages(true));
    EXPECT_EQ(job.Count(), 0);
}

namespace {

class TNamedRecorder : public TBandRecorder {
public:
    explicit TNamedRecorder(std::vector<std::string>& names) : Names(names) {}
    void BeginOut(const std::string& name) override { Names.push_back(name); }
    std::vector<std::string>& Names;
};

struct TSuperElOutputs : TSuperElFixture {
    TSuperElOutputs()
    {
        CreateLineTypes();
        OldOpen = SetOpenHandler([](const std::string&) { return true; });
        std::string pattern = (fs::temp_directory_path() / "vialtro-superel-XXXXXX").string();
        Dir = fs::path(::mkdtemp(pattern.data()));
        Project.FName = Dir / "Road.qzw";
        Job().PrintScaleX = 500;
        Layout();
    }
    ~TSuperElOutputs() override
    {
        TLEktyp::NewPrinterOutput = nullptr;
        SetOpenHandler(OldOpen);
        FreeLineTypes();
        fs::remove_all(Dir);
    }
    TOpenHandler OldOpen;
    fs::path Dir;
};

}  // namespace

TEST_F(TSuperElOutputs, PrintMakesOneNamedDocumentAPageAndClampsTheRange)
{
    std::vector<std::string> names;
    TLEktyp::NewPrinterOutput = [&](TProject*) -> std::unique_ptr<TGenericOutput> {
        return std::make_unique<TNamedRecorder>(names);
    };
    ASSERT_GE(Job().Count(), 2);
    Job().Print(false, nullptr, -1, -1);
    ASSERT_EQ(static_cast<int32_t>(names.size()), Job().Count());
    EXPECT_EQ(names[0], "Road_Page 1");
    EXPECT_EQ(names[1], "Road_Page 2");
    names.clear();
    Job().Print(false, nullptr, 1, 1000);
    EXPECT_EQ(static_cast<int32_t>(names.size()), Job().Count() - 1);
    EXPECT_EQ(Job().Output, nullptr);
}

TEST_F(TSuperElOutputs, PdfPassesTheOutsideChecksAndPageOneMatchesItsPicture)
{
    ASSERT_TRUE(HaruLoadLibrary());
    const fs::path file = Dir / "superelevation.pdf";
    Job().PrintPDF(file.string(), false, nullptr, -1, -1);
    HaruUnloadLibrary();
    ASSERT_TRUE(fs::exists(file));
    int status = 0;
    const std::string check = Shell("qpdf --check '" + file.string() + "'", status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_TRUE(vialtro::testing::PdfPageOneMatches(file, "superelevation_page1.png", 100));
}

TEST_F(TSuperElOutputs, DxfPassesTheOutsideAuditAndLeavesThePages)
{
    const int32_t pages = Job().Count();
    const double xc = Job().PrintingPage(0)->Xc(), width = Job().PrintingPage(0)->Width();
    std::vector<std::string> texts;
    TMessageBoxHandler old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        texts.push_back(r.Text);
        return static_cast<int>(mrOk);
    });
    const TPath saved = CommonResourcesFolder;
    CommonResourcesFolder = VIALTRO_DXF_TEMPLATES;
    const fs::path file = Dir / "superelevation.dxf";
    Job().DxfOut(file.string(), TAcadVersion::AutoCadv2000);
    CommonResourcesFolder = saved;
    SetMessageBoxHandler(old);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(texts, (std::vector<std::string>{"Η εξαγωγή ολοκληρώθηκε με επιτυχία"}));
    EXPECT_EQ(Job().Count(), pages);
    EXPECT_EQ(Job().PrintingPage(0)->Xc(), xc);
    EXPECT_EQ(Job().PrintingPage(0)->Width(), width);
    int status = 0;
    std::string python;
    for (const char* p : {"/usr/bin/python3", "python3"})
        if (Shell(std::string(p) + " -c 'import ezdxf'", status), status == 0) {
            python = p;
            break;
        }
    if (python.empty()) {
        ADD_FAILURE() << "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
        return;
    }
    const std::string audit = Shell(python + " -m ezdxf audit '" + file.string() + "'", status);
    EXPECT_EQ(status, 0) << audit;
    EXPECT_EQ(audit.find("Error"), std::string::npos) << audit;
}
