// The page of the mass-haul print job: label thinning in the bands, the
// rules for segment values, what only the first page carries, the haul
// arrows and dashes that need a balancing line, and the PDF and DXF of
// both diagrams checked by the outside tools.
#include "profile/print/bruckner_print.h"

#include "core/folders.h"
#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "graphics/line_type.h"
#include "graphics/measure_text.h"
#include "graphics/pdf/hpdf.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/masshaul/tests/mass_haul_test_support.h"
#include "profile/model/lse.h"
#include "profile/print/band_text.h"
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
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vialtro;
using vialtro::profileprint::BandNumber;
using vialtro::profileprint::TPrintingPage;
using vialtro::testing::Shell;
using vialtro::testing::TBandRecorder;

namespace {

// The result is in centimetres of paper, at the band's own font and size: the segment test divides
// it by 100 before it takes off an offset in metres.
double TextExtent(const std::string& t, const TLineHeader& b, bool height)
{
    double w = 0, h = 0;
    MeasureText(t, b.AxisFont, polyra::vcTFontStyles{}, b.AxisFontSize, 100, w, h);
    return height ? h : w;
}

// The sections A to E of the mass-haul fixture (areas at 0 to 80 by 20,
// sections inserted between), one balancing line at 100 m³.
struct TPageFixture : ::testing::Test {
    // Members are filled in the order of their declaration, so Project already exists when Set
    // asks its manager for a road set. Project must stay declared before Set.
    explicit TPageFixture(test::TSectionsStandIn s = test::FixtureSections())
        : Sections(std::move(s)), Set(Project.Manager->AddRoadSet(3))
    {
        // Both registrations come before the curve is generated, because the generation also makes
        // the print job that Job() casts to TBrucknerPrint.
        RegisterProfilePrintJob();
        RegisterBrucknerPrintJob();
        Lse = std::make_unique<TLse>(&Project);
        Lse->SetRoadSetId(Set->Id);
        Lse->LseDescriptor = "Lse_3";
        EXPECT_TRUE(Lse->GenerateBrucknerFromSections(&Sections));
        Lse->LseMode = 3;
        // PrnRec holds the paper in thousandths of a millimetre: 287000 is 0.287 m once Layout
        // divides it by 1e6.
        Job().PrnRec.W = 287000;
        Job().PrnRec.H = 200000;
        Job().PrintScaleX = 500;
    }
    ~TPageFixture() override
    {
        // Job() reaches through Lse, so the job lets go of its outputs before Lse is reset.
        Job().Prn = nullptr;
        Job().Output.reset();
        Lse.reset();
        // The two hooks are static and would outlast the fixture, so they are emptied for the next
        // test.
        TLse::NewPrintJob = nullptr;
        TLse::NewBrucknerPrint = nullptr;
    }
    TBrucknerPrint& Job() const { return dynamic_cast<TBrucknerPrint&>(*Lse->BrucknerPrint); }
    TBrucknerLine& Curve() const { return *Lse->BrucknerLine; }
    // The helper returns void and so may hold an ASSERT, which the constructor of TPageOutputs
    // that calls it may not. A failed ASSERT leaves just the helper, with the failure recorded.
    void AddBalancingLine() { ASSERT_EQ(Curve().InsertDistributionLine(100, 0, 1), 0); }
    // Lays the pages out anew for the present LseMode and PrintScaleX: bands, boxes and paper
    // first, then a vertical scale, then the pages, which CreatePrintPages refuses to make without
    // a scale. Call it again after changing the mode or the scale.
    void Layout()
    {
        Job().FillPrintedAxes();
        Job().CalcAuxBoxes();
        Job().PaperInPm.W = Job().PrnRec.W / 1e6;
        Job().PaperInPm.H = Job().PrnRec.H / 1e6;
        // -1 stands for no scale chosen. Both are put back, so that a scale found for an earlier
        // layout is not carried into the next one.
        Job().PrnScaleYBruckner = -1;
        Job().PrnScaleYSurf = -1;
        ASSERT_TRUE(Lse->LseMode == 3 ? Job().FindNiceYScaleBruckner() : Job().FindNiceYScaleSurf());
        ASSERT_TRUE(Job().CreatePrintPages(true)) << Job().Message;
    }
    // Only the band of this code prints.
    void OnlyBand(int32_t code)
    {
        for (size_t i = 0; i < Job().DefAxes.Count(); ++i) {
            TLineHeader* b = Job().DefAxes.GetItem(static_cast<int64_t>(i));
            // Written for each band, not just the matching one, so a second call with another code
            // switches the first band off again.
            b->PrintAxis = b->code == code;
        }
    }
    // A fresh recorder for each call means that Texts, Lines and Log hold the last drawn page
    // alone. Page 0 is the one drawn with the first-page flag set.
    void Draw(int32_t i)
    {
        Out = std::make_unique<TBandRecorder>();
        Job().Prn = Out.get();
        Job().SetPageWorld(*Out, *Job().PrintingPage(i));
        Job().PrintWorld(*Job().PrintingPage(i), i == 0);
        // Prn merely borrows the recorder, which the next Draw destroys when it assigns Out, so it
        // must not be left pointing there.
        Job().Prn = nullptr;
    }
    bool HasText(const std::string& t) const
    {
        return std::any_of(Out->Texts.begin(), Out->Texts.end(), [&](const auto& x) { return x.Text == t; });
    }
    // Callers looking for a layer end the word with a line break, so that "layer 0" does not also
    // count a layer whose name starts with 0.
    int32_t Count(const std::string& word) const
    {
        const std::string log = Out->Log.str();
        int32_t n = 0;
        for (size_t p = log.find(word); p != std::string::npos; p = log.find(word, p + 1))
            ++n;
        return n;
    }
    // The horizontal dashes of the undistributed parts of the curve.
    int32_t Dashes() const
    {
        // A dash is 1.2 mm of paper: at 1:500 that is 0.0012 * 500 = 0.6 m in the drawing. The
        // length is signed, so a line drawn from right to left is not counted.
        const double len = 0.0012 * Job().PrintScaleX;
        return static_cast<int32_t>(std::count_if(Out->Lines.begin(), Out->Lines.end(), [&](const auto& l) {
            return l.Y1 == l.Y2 && std::fabs(l.X2 - l.X1 - len) < 1e-9;
        }));
    }
    test::TSectionsStandIn Sections;
    TProject Project;
    TRoadSet* Set;
    std::unique_ptr<TLse> Lse;
    std::unique_ptr<TBandRecorder> Out;
};

// Sections every 2 m: at 1:2000 their labels would stand 1 mm apart.
test::TSectionsStandIn DenseSections()
{
    // Sixty-one sections cover 0 to 120 m. The two areas stay within 1 to 9 and 0 to 6, so neither
    // turns negative.
    test::TSectionsStandIn s;
    for (int i = 0; i <= 60; ++i)
        s.Rows.push_back({"S" + std::to_string(i), 2.0 * i, 5 + 4 * std::sin(i / 5.0), 3 + 3 * std::cos(i / 7.0)});
    return s;
}

struct TDensePage : TPageFixture {
    TDensePage() : TPageFixture(DenseSections()) {}
};

}  // namespace

TEST_F(TDensePage, BandLabelsCloserThanTwoMillimetresAreDroppedNotShifted)
{
    Job().PrintScaleX = 2000;
    for (uint8_t mode : {uint8_t(2), uint8_t(3)}) {
        Lse->LseMode = mode;
        Layout();
        Draw(0);
        // The stations band (upright texts at 90°) and the sections band.
        const TPrintingPage& page = *Job().PrintingPage(0);
        // Page sizes are in centimetres, so Height() / 200 is half the height in metres of paper:
        // 20 cm gives 0.1 m, which the vertical scale turns into the drawing's units.
        const double bottom = page.Yc() - page.Height() / 200 * Job().PrintScaleY;
        // The baseline of a band's labels lies 1 mm of paper above the band's foot, and the foot
        // lies AxisH less Height above the bottom of the page.
        const auto base = [&](int32_t code) {
            const TLineHeader& b = *Job().DefAxes.ByCode(code);
            return bottom + (b.AxisH - b.Height + 0.001) * Job().PrintScaleY;
        };
        std::vector<double> stations, names;
        for (const auto& t : Out->Texts) {
            if (t.Angle == 90 && std::fabs(t.Y - base(2)) < 1e-9)
                stations.push_back(t.X);
            // The band's own name is set aside: it is no section label and would distort the
            // spacing test.
            if (t.Angle == 0 && std::fabs(t.Y - base(0)) < 1e-9 && t.Text != Job().DefAxes.ByCode(0)->AxisName)
                names.push_back(t.X);
        }
        // At least three labels, so that the spacing loop below has pairs to compare and cannot
        // pass on an empty list.
        ASSERT_GE(stations.size(), 3u);
        ASSERT_GE(names.size(), 3u);
        const int32_t n = Curve().Bruckner->Count();
        // With points 1 mm apart, gaps of more than 2 mm keep about one label in three, some 21 of
        // 61, well under the half tested for.
        EXPECT_LT(static_cast<int32_t>(stations.size()), n / 2) << "labels 1 mm apart must be thinned";
        EXPECT_LT(static_cast<int32_t>(names.size()), n / 2);
        // At 1:2000 this is 4 m, two section spacings. The gap must be greater, so labelling every
        // second section would fail.
        const double twoMm = 0.002 * Job().PrintScaleX;
        for (const std::vector<double>* v : {&stations, &names})
            for (size_t i = 1; i < v->size(); ++i)
                EXPECT_GT((*v)[i] - (*v)[i - 1], twoMm) << "labels " << i - 1 << " and " << i;
        // A kept label stands at its point.
        const TLine& curve = *Curve().Bruckner;
        for (double x : stations) {
            bool atPoint = false;
            // Compared exactly: a label moved aside to make room would match no point.
            for (int32_t i = 0; i < curve.Count() && !atPoint; ++i)
                atPoint = curve.getpoint(i)->X == x;
            EXPECT_TRUE(atPoint) << x;
        }
    }
}

TEST_F(TPageFixture, SegmentValuesNeedTheirWidthLessTheBandsTolerance)
{
    // The first segment of the names and cut lines; its distance and cut
    // volume texts; the scale at which the segment is the text's width
    // less an offset.
    const TLine& names = *Curve().Names;
    const TLine& cut = *Curve().Origmata;
    const double d = names.getpoint(1)->X - names.getpoint(0)->X;
    // Volume by mean end areas: cut areas of 10 and 6 m² over 20 m would give (10 + 6) / 2 * 20 =
    // 160 m³.
    const double v = (cut.getpoint(0)->Y + cut.getpoint(1)->Y) / 2 * (cut.getpoint(1)->X - cut.getpoint(0)->X);
    struct TCase {
        int32_t code;
        double offset;
        bool drawn;
    };
    // Distances (horizontal): drawn unless narrower than 0.05 mm less than
    // the text; volumes: unless narrower than 0.5 mm less.
    const TCase cases[] = {{1, 0.00003, true}, {1, 0.00008, false}, {1, 0.0003, false},
                           {14, 0.0003, true}, {14, 0.0007, false}};
    for (const TCase& c : cases) {
        OnlyBand(c.code);
        const TLineHeader& b = *Job().DefAxes.ByCode(c.code);
        // The width measured below is the extent along the segment because the text is horizontal.
        ASSERT_TRUE(b.Horizontal);
        const std::string text = BandNumber(c.code == 1 ? d : v, b.AxisDecs);
        const double e = TextExtent(text, b, false);
        // Solves d / scale = text width - offset for the scale. With d = 10 m, a text 1 cm wide
        // and an offset of 0.3 mm, 10 / 0.0097 rounds to 1031. The rounding moves the segment's
        // width by about 0.005 mm there, less than the 0.02 mm between the offset of 0.03 mm and
        // its limit of 0.05 mm.
        Job().PrintScaleX = static_cast<int32_t>(std::lround(d / (e / 100 - c.offset)));
        Layout();
        Draw(0);
        const double mid = (names.getpoint(0)->X + names.getpoint(1)->X) / 2;
        // The place is compared as well as the text, because another segment may have the same
        // value. The middle of the names segment serves for distances and volumes alike.
        const bool drawn = std::any_of(Out->Texts.begin(), Out->Texts.end(),
                                       [&](const auto& t) { return t.Text == text && std::fabs(t.X - mid) < 1e-9; });
        EXPECT_EQ(drawn, c.drawn) << "band " << c.code << " offset " << c.offset << " text " << text;
    }
}

TEST_F(TPageFixture, OnlyTheFirstPageCarriesBandNamesScalesAndTheNamesRule)
{
    // A page of 0.287 m covers 28.7 m at 1:100, so the 80 m of the fixture need more than one
    // page.
    Job().PrintScaleX = 100;
    Layout();
    ASSERT_GE(Job().Count(), 2);
    const std::string scale = TranslateTextFmt("Κλίμακα 1:%s", {"100"});
    const std::string name = Job().DefAxes.ByCode(13)->AxisName;
    const TPrintingPage& p0 = *Job().PrintingPage(0);
    // The left edge of the page plus the names column less 4 mm, which at 1:100 are 0.4 m in the
    // drawing. The same sum about the second page's centre gives the place where a rule would
    // stand there.
    const double rule = p0.Xc() - (p0.Width() / 200 - Job().AxesNamesBox.W + 0.004) * Job().PrintScaleX;
    const auto hasRule = [&](double x) {
        return std::any_of(Out->Lines.begin(), Out->Lines.end(),
                           [&](const auto& l) { return l.X1 == x && l.X2 == x && l.Y2 > l.Y1 + 1; });
    };
    Draw(0);
    EXPECT_TRUE(HasText(scale));
    EXPECT_TRUE(HasText(name));
    EXPECT_TRUE(hasRule(rule));
    const TPrintingPage& p1 = *Job().PrintingPage(1);
    const double rule1 = p1.Xc() - (p1.Width() / 200 - Job().AxesNamesBox.W + 0.004) * Job().PrintScaleX;
    Draw(1);
    EXPECT_FALSE(HasText(scale));
    EXPECT_FALSE(HasText(name));
    EXPECT_FALSE(hasRule(rule1));
    // Every page has its bottom line and the bands' top lines.
    EXPECT_GE(Count("layer 0\n"), 1);
}

TEST_F(TPageFixture, ArrowsAndDashesNeedABalancingLineAndWideRegions)
{
    struct TCase {
        bool line;
        double lf;
        bool arrows, dashes;
    };
    // The fixture's line closes one region, about 39 m wide at the line
    // and a single point (no width) at its top: any free-haul distance
    // leaves it without arrows, none gives it its arrows.
    const TCase cases[] = {
        {false, 0, false, false}, {true, 100, false, true}, {true, 5, false, true}, {true, 0, true, true}};
    for (const TCase& c : cases) {
        // Cleared for each case, so that inserted lines do not pile up and the case alone decides
        // whether there is one.
        Curve().DistrLines.Clear();
        Curve().Option_Lf = c.lf;
        if (c.line)
            AddBalancingLine();
        Layout();
        Draw(0);
        // With a distance of 5 the 39 m at the line would be enough, but the region narrows to 0
        // at its top, which is below 5: no arrows. With a distance of 0 no width is below it, and
        // the arrows appear.
        EXPECT_EQ(Count("triangle") > 0, c.arrows) << "line " << c.line << " Lf " << c.lf;
        EXPECT_EQ(Dashes() > 0, c.dashes) << "line " << c.line << " Lf " << c.lf;
        // The curve and its bands print all the same.
        EXPECT_GE(Count("layer BRUCKNER\n"), 1);
        EXPECT_TRUE(HasText(Job().DefAxes.ByCode(13)->AxisName));
    }
}

TEST_F(TPageFixture, AnInvisiblePrintItemLeavesNoTrace)
{
    AddBalancingLine();
    Layout();
    for (int32_t code : {4, 3, 23, 24}) {
        TLineHeader& item = *Job().DefPrints.ByCode(code);
        // Drawn visible first: without this step a wrong layer name would also count 0 below and
        // pass.
        Draw(0);
        EXPECT_GE(Count("layer " + item.Layer + "\n"), 1) << code;
        item.Visible = false;
        Draw(0);
        EXPECT_EQ(Count("layer " + item.Layer + "\n"), 0) << code;
        item.Visible = true;
    }
}

TEST_F(TPageFixture, AreasDiagramDrawsTheFillBelowZeroAndTheBandBlockUnderIt)
{
    Lse->LseMode = 2;
    Layout();
    // Fills are drawn downwards, so the largest fill, negated, is the lowest value: a largest fill
    // of 6 m² would give an HRef of -6.
    EXPECT_EQ(Job().HRef, -Curve().Epixomata->fMaxY);
    Draw(0);
    // The text searched for begins with a space, so that an X of 60 is not found inside 160.
    const std::string log = Out->Log.str();
    // The fill polyline passes through the negated fill areas, its lowest
    // point at the top of the band block.
    EXPECT_NE(log.find(" " + TBandRecorder::N(Curve().Epixomata->getpoint(3)->X) + " " +
                       TBandRecorder::N(-Curve().Epixomata->getpoint(3)->Y)),
              std::string::npos);
    // One centimetre of paper stands for PrintScaleY / 100 units: at a scale of 200 that is 2 m²,
    // written with the decimals of print item 3.
    EXPECT_TRUE(HasText("1cm=" + BandNumber(Job().PrintScaleY / 100.0, Job().DefPrints.ByCode(3)->AxisDecs) + " m2"));
}

namespace {

struct TPageOutputs : TPageFixture {
    TPageOutputs()
    {
        CreateLineTypes();
        // The handler answers in place of the real one, so that no viewer starts for an exported
        // file. The old one is kept to be put back.
        OldOpen = SetOpenHandler([](const std::string&) { return true; });
        // mkdtemp writes the unique name over the six X in place, so the pattern has to be a
        // string that can be changed.
        std::string pattern = (fs::temp_directory_path() / "vialtro-masshaul-XXXXXX").string();
        Dir = fs::path(::mkdtemp(pattern.data()));
        Project.FName = Dir / "Road.qzw";
        AddBalancingLine();
    }
    ~TPageOutputs() override
    {
        SetOpenHandler(OldOpen);
        FreeLineTypes();
        fs::remove_all(Dir);
    }
    TOpenHandler OldOpen;
    fs::path Dir;
};

}  // namespace

TEST_F(TPageOutputs, PdfOfBothDiagramsPassesTheOutsideChecksAndPageOneMatchesItsPicture)
{
    for (uint8_t mode : {uint8_t(3), uint8_t(2)}) {
        Lse->LseMode = mode;
        Layout();
        const std::string stem = mode == 3 ? "masshaul" : "areas";
        ASSERT_TRUE(HaruLoadLibrary());
        const fs::path file = Dir / (stem + ".pdf");
        Job().PrintPDF(file.string(), false, nullptr, -1, -1);
        HaruUnloadLibrary();
        ASSERT_TRUE(fs::exists(file));
        // PRatio has to be back at 1 after the output, because PrintDrawing multiplies the
        // elevations of texts by it.
        EXPECT_EQ(Job().PRatio, 1.0);
        int status = 0;
        const std::string check = Shell("qpdf --check '" + file.string() + "'", status);
        // qpdf ends with a status other than 0 for warnings as well as errors, so both fail the
        // test.
        EXPECT_EQ(status, 0) << check;
        EXPECT_TRUE(vialtro::testing::PdfPageOneMatches(file, "bruckner_" + stem + "_page1.png", 100));
    }
}

TEST_F(TPageOutputs, DxfOfBothDiagramsPassesTheOutsideAuditAndLeavesThePages)
{
    std::string python;
    int status = 0;
    // The first interpreter that can import ezdxf is taken. The comma runs Shell first, and the
    // status it sets is then tested.
    for (const char* p : {"/usr/bin/python3", "python3"})
        if (Shell(std::string(p) + " -c 'import ezdxf'", status), status == 0) {
            python = p;
            break;
        }
    // A missing tool fails the test instead of skipping it, so the audit cannot drop out
    // unnoticed.
    ASSERT_FALSE(python.empty()) << "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
    for (uint8_t mode : {uint8_t(3), uint8_t(2)}) {
        Lse->LseMode = mode;
        Layout();
        const int32_t pages = Job().Count();
        const double xc = Job().PrintingPage(0)->Xc(), width = Job().PrintingPage(0)->Width();
        std::vector<std::string> texts;
        // The handler answers OK at once, so no dialog waits for a user. It refers to the local
        // texts and is therefore replaced before the loop body ends.
        TMessageBoxHandler old = SetMessageBoxHandler([&](const TMessageRequest& r) {
            texts.push_back(r.Text);
            return static_cast<int>(mrOk);
        });
        const TPath saved = CommonResourcesFolder;
        CommonResourcesFolder = VIALTRO_DXF_TEMPLATES;
        const fs::path file = Dir / (mode == 3 ? "masshaul.dxf" : "areas.dxf");
        Job().DxfOut(file.string(), TAcadVersion::AutoCadv2000);
        CommonResourcesFolder = saved;
        SetMessageBoxHandler(old);
        ASSERT_TRUE(fs::exists(file));
        // The whole list is compared, so a second message beside the success text fails too.
        EXPECT_EQ(texts, (std::vector<std::string>{"Η εξαγωγή ολοκληρώθηκε με επιτυχία"}));
        EXPECT_EQ(Job().Count(), pages);
        EXPECT_EQ(Job().PrintingPage(0)->Xc(), xc);
        EXPECT_EQ(Job().PrintingPage(0)->Width(), width);
        const std::string audit = Shell(python + " -m ezdxf audit '" + file.string() + "'", status);
        EXPECT_EQ(status, 0) << audit;
        // The report is searched too, so an error printed with status 0 still fails.
        EXPECT_EQ(audit.find("Error"), std::string::npos) << audit;
    }
}

TEST_F(TPageFixture, WithoutPrinterOrStoredPaperThePagesTakeTheFallbackPaper)
{
    Job().PrnRec = PrinterInfoRec{};
    Job().PrnScaleYBruckner = -1;
    Job().PrnScaleYSurf = -1;
    // Layout is not called here: PreparePages has to find the paper, both vertical scales and the
    // pages by itself.
    ASSERT_TRUE(Job().PreparePages(false)) << Job().Message;
    EXPECT_EQ(Job().PrnRec.W, FallbackPaper().W);
    EXPECT_EQ(Job().PrnRec.H, FallbackPaper().H);
    EXPECT_GT(Job().PrnScaleYBruckner, 0);
    EXPECT_GT(Job().PrnScaleYSurf, 0);
    EXPECT_GT(Job().Count(), 0);
    // A page index beyond the list prints the last page.
    std::vector<std::string> names;
    // The names go to a list outside the recorder, because the factory hands the recorder over and
    // it may be gone before the checks.
    struct TNamed : TBandRecorder {
        explicit TNamed(std::vector<std::string>& n) : Names(n) {}
        void BeginOut(const std::string& name) override { Names.push_back(name); }
        std::vector<std::string>& Names;
    };
    Project.FName = "Road.qzw";
    TLEktyp::NewPrinterOutput = [&](TProject*) -> std::unique_ptr<TGenericOutput> {
        return std::make_unique<TNamed>(names);
    };
    // The range counts from 0 and the page names count from 1, so the last name carries Count()
    // itself.
    Job().Print(false, nullptr, 0, 1000);
    // The hook is static and refers to the local names, so it is emptied before the test ends.
    TLEktyp::NewPrinterOutput = nullptr;
    ASSERT_EQ(static_cast<int32_t>(names.size()), Job().Count());
    EXPECT_EQ(names.back(), "Road_Page " + std::to_string(Job().Count()));
    EXPECT_EQ(Job().PRatio, 1.0);
}
