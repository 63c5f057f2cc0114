// The dimension line, cross-fall labels and side-slope ratio labels of a
// printed section sheet, measured and drawn through the section DXF driver
// (at 1:100 one world metre is one drawing centimetre).
#include "sections/print/sheet_dimensions.h"

#include "dxf_test_support.h"

#include "core/tests/test_folders.h"
#include "core/translate.h"
#include "graphics/line_type.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/print/dxf_sec_output.h"
#include "sections/sec_set.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace vialtro {
namespace {

// Runs during static initialization, so the translation tables are set before a test body runs.
const bool TranslationsReady = [] {
    SetTranslations({}, {});
    return true;
}();

// A section whose design outline runs from -10 to 10 with its axis at 0.
class SheetDimensions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Paired with FreeLineTypes in TearDown, so each test starts and ends with its own line
        // types.
        CreateLineTypes();
        Set.NewDiatByKmAA("Δ1", 100, DiaMode::dmIndexed, Dia);
        Dia->Axes[2] = {0, 100};
        Works.Defaults();
        Out = std::make_unique<TDxfSecOutput>(nullptr, "", Folder.Path / "out.dxf", TAcadVersion::AutoCadv2000,
                                              dxftest::TemplateOf(TAcadVersion::AutoCadv2000));
        Out->BeginOut("");
        Out->SetWorld(0, 100, 0, 0, 0, 100, 100, {});
        Info.ScaleX = Info.ScaleY = 100;
        // Left, top, right, bottom; world heights grow upwards, so the top (101) is the greater
        // number.
        Info.LinesRect = {-10, 101, 10, 99};
    }
    void TearDown() override
    {
        // The driver goes before the line types are freed, the reverse of SetUp.
        Out.reset();
        FreeLineTypes();
    }
    // The outline's points with their marks (1 distance, 2 cross fall).
    void Outline(const std::vector<std::tuple<double, double, TDimSet>>& pts)
    {
        TCurve* c = Dia->TexPer();
        for (const auto& [x, y, m] : pts) {
            TSecPoint* p = c->NewPoint(-1, spPoint, x, y, 0);
            // The marks combine as bits: 3 asks for both a distance and a cross fall, 0 for
            // neither.
            p->DimSet = m;
        }
        c->ReCalcLimits();
    }
    // Tests call this with false first and print, which leaves the measured DimY and top in Info,
    // then with true to draw from the same Info.
    TSheetPass Pass(bool draw)
    {
        TSheetPass p;
        p.Prepare(Prefs, Info, draw, draw ? Out.get() : nullptr);
        p.MaxEpiklish = 7;
        return p;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> t;
        for (const auto& e : Out->DXF->Entities->Items)
            if (auto* m = dynamic_cast<TDXF_Entity_MText*>(e.get()))
                t.push_back(m->Text);
        return t;
    }
    template <class T>
    int Count() const
    {
        int n = 0;
        for (const auto& e : Out->DXF->Entities->Items)
            n += dynamic_cast<T*>(e.get()) ? 1 : 0;
        return n;
    }

    // Declared before Out and so destroyed after it: the folder outlives the driver that was given
    // a path in it.
    testing::TempFolder Folder;
    TSec Set;
    TDiatomh* Dia = nullptr;
    TErgasies Works;
    TPrintPrefs Prefs;
    PrintDiatPage Info;
    std::unique_ptr<TDxfSecOutput> Out;
};

TEST_F(SheetDimensions, CrossFallTextsHaveOneDecimalLessAndASignOnlyWithoutArrows)
{
    // The pass is made once, yet the changes to Prefs further down show in its texts, so it must
    // refer to Prefs and not hold a copy.
    const TSheetPass p = Pass(false);
    TCurve* scratch = Dia->NewCurveByEKS(5, 0, 0);
    // The reference is used after two more points are added, so points must keep their address
    // while the curve grows.
    const TSecPoint& a = *scratch->NewPoint(-1, spPoint, 0, 100, 0);
    const TSecPoint& b = *scratch->NewPoint(-1, spPoint, 4, 99.9, 0);  // a 2.5 % fall
    // Almost straight above a: with a run of 0.000001 m a percentage means nothing, and the text
    // is empty.
    const TSecPoint& c = *scratch->NewPoint(-1, spPoint, 0.000001, 101, 0);
    // The height changes by -0.1 over 4 m, which is -2.5 %; with arrows on, the minus is dropped.
    EXPECT_EQ(SlopePercentText(p, a, b), "2.5%");
    Prefs.DimArrows = false;
    EXPECT_EQ(SlopePercentText(p, a, b), "-2.5%");
    EXPECT_EQ(SlopePercentText(p, a, c), "");
    Prefs.Layer(slDiastaseis)->Decs = 3;
    // Three decimals on the layer give two in the text. From b to a the line rises, so no minus
    // appears although arrows are off.
    EXPECT_EQ(SlopePercentText(p, b, a), "2.50%");
}

TEST_F(SheetDimensions, TheDimensionLineStandsAboveTheDimensionedPartOfTheOutline)
{
    Outline({{-10, 99, 0}, {-5, 100, 1}, {0, 100.2, 3}, {5, 100, 1}, {10, 99, 0}});
    // Put below the coming dimension line (100.85), so the measuring pass has to raise it, to
    // 101.10.
    Info.LinesRect.Top = 100.5;
    TSheetPass m = Pass(false);
    PrintDimensions(m, *Dia);
    // Highest point between -5 and 5 is 100.2; gap 0.05, text 0.1, 2 mm
    // 0.2, offset 0.3 cm = 0.3.
    EXPECT_NEAR(Info.DimY, 100.2 + 0.05 + 0.1 + 0.2 + 0.3, 1e-9);
    EXPECT_NEAR(Info.LinesRect.Top, Info.DimY + 0.05 + 0.1 + 0.1, 1e-9);

    TSheetPass d = Pass(true);
    PrintDimensions(d, *Dia);
    // One line through the three points, distances 5.00 and 5.00.
    const std::vector<std::string> t = Texts();
    EXPECT_EQ(std::count(t.begin(), t.end(), "5.00"), 2);
    ASSERT_GE(Count<TDXF_Entity_PolyLine>(), 1);
    // Ticks: one upright line at each distance point.
    EXPECT_EQ(Count<TDXF_Entity_Line>(), 3);
}

TEST_F(SheetDimensions, OneDimensionedPointOrPointsTooCloseGiveNoLineOrNoDistance)
{
    Outline({{-10, 99, 0}, {0, 100, 1}, {10, 99, 0}});
    TSheetPass m = Pass(false);
    PrintDimensions(m, *Dia);
    // A distance needs two marked points; with one, DimY stays undefined and the drawing pass adds
    // no entity.
    EXPECT_EQ(Info.DimY, Undefined);
    TSheetPass d = Pass(true);
    PrintDimensions(d, *Dia);
    EXPECT_TRUE(Out->DXF->Entities->Items.empty());

    // Outline appends to the curve, so the earlier points must go first.
    Dia->TexPer()->ClearPoints();
    // The marked points are 5 mm apart, 0.05 mm on paper: a dimension line is still measured, but
    // no distance text fits.
    Outline({{-10, 99, 0}, {0, 100, 1}, {0.005, 100, 1}, {10, 99, 0}});
    TSheetPass m2 = Pass(false);
    PrintDimensions(m2, *Dia);
    ASSERT_NE(Info.DimY, Undefined);
    TSheetPass d2 = Pass(true);
    PrintDimensions(d2, *Dia);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(SheetDimensions, CrossFallsAreLabelledOnBothSidesOfTheAxis)
{
    Outline({{-10, 99, 0}, {-4, 99.9, 2}, {0, 100, 2}, {4, 99.9, 2}, {10, 99, 0}});
    TSheetPass m = Pass(false);
    PrintDimensions(m, *Dia);
    TSheetPass d = Pass(true);
    PrintDimensions(d, *Dia);
    const std::vector<std::string> t = Texts();
    // Each side changes by 0.1 m over 4 m, 2.5 %.
    EXPECT_EQ(std::count(t.begin(), t.end(), "2.5%"), 2);
    // With arrows, each label has its arrow.
    EXPECT_GE(Count<TDXF_Entity_PolyLine>(), 3);
    Prefs.DimArrows = false;
    // Emptied so that the second drawing is counted alone.
    Out->DXF->Entities->Items.clear();
    TSheetPass d2 = Pass(true);
    PrintDimensions(d2, *Dia);
    const std::vector<std::string> t2 = Texts();
    // Falling away from the axis on both sides.
    EXPECT_EQ(std::count(t2.begin(), t2.end(), "-2.5%"), 2);
}

TEST_F(SheetDimensions, SideSlopesSteeperThanCrossFallsGetTheirRatioWhenTheSegmentIsLongEnough)
{
    TCurve* design = Dia->Tex();
    // A 1:1.5 fill slope, a 0.8 % deck, a short 1:1 step.
    for (const auto& [x, y] : {std::pair{-16.0, 96.0}, {-10.0, 100.0}, {10.0, 99.84}, {10.01, 99.83}})
        design->NewPoint(-1, spPoint, x, y, 0);
    design->ReCalcLimits();
    TSheetPass d = Pass(true);
    PrintSlopeRatios(d, *Dia, Works, true);
    const std::vector<std::string> t = Texts();
    EXPECT_EQ(std::count(t.begin(), t.end(), "1:1.5"), 1);
    EXPECT_EQ(std::count(t.begin(), t.end(), "1:1"), 0);
    // The end offsets, upright.
    EXPECT_EQ(std::count(t.begin(), t.end(), "-16.00"), 1);
    EXPECT_EQ(std::count(t.begin(), t.end(), "10.01"), 1);
    for (const auto& e : Out->DXF->Entities->Items)
        if (auto* m = dynamic_cast<TDXF_Entity_MText*>(e.get()); m && m->Text == "-16.00") {
            EXPECT_EQ(m->Angle, 90);
        }

    // Not printed when the layer is off.
    Out->DXF->Entities->Items.clear();
    // The layer switch silences the end offsets as well as the ratios, hence no text at all.
    Prefs.Layer(slSideSlopesDim)->Printable = false;
    TSheetPass off = Pass(true);
    PrintSlopeRatios(off, *Dia, Works, true);
    EXPECT_TRUE(Texts().empty());
}

}  // namespace
}  // namespace vialtro
