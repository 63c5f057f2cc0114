// A printed section sheet: its measurement (reference height, ground
// trimmed on a copy, the drawing area and the frame) and its drawing
// through the section DXF driver.
#include "sections/print/section_sheet.h"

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
#include <cmath>
#include <string>
#include <vector>

namespace vialtro {
namespace {

const bool TranslationsReady = [] {
    SetTranslations({}, {});
    return true;
}();

class SectionSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateLineTypes();
        Set.NewDiatByKmAA("Δ1", 100, DiaMode::dmIndexed, Dia);
        Dia->Axes[2] = {0, 100};
        Works.Defaults();
        Line(Dia->Fys(), {{-40, 99}, {-20, 98}, {0, 97.35}, {20, 98}, {40, 99}});
        Line(Dia->Tex(), {{-10, 98}, {-7, 100}, {7, 100}, {10, 98}});
        Sheet.Prefs = &Prefs;
        Sheet.Works = &Works;
        Sheet.RoadDescription = "Οδός Α";
    }
    void TearDown() override { FreeLineTypes(); }
    static void Line(TCurve* c, std::initializer_list<std::pair<double, double>> pts)
    {
        for (const auto& [x, y] : pts)
            c->NewPoint(-1, spPoint, x, y, 0);
        c->ReCalcLimits();
    }
    PrintDiatPage Measure(int32_t scale)
    {
        PrintDiatPage info;
        info.ScaleX = info.ScaleY = scale;
        Printer.PrintDiatomh(Sheet, *Dia, info, false, nullptr);
        return info;
    }

    TSec Set;
    TDiatomh* Dia = nullptr;
    TErgasies Works;
    TPrintPrefs Prefs;
    TSheetSet Sheet;
    TSectionSheet Printer;
};

TEST_F(SectionSheet, TheReferenceHeightIsTheWholeMetreUnderTheLowestPointAndTheAxisTexts)
{
    Prefs.Layer(slVAxes)->Printable = false;
    const PrintDiatPage info = Measure(100);
    // 97.35 less 1 mm (0.1 m at 1:100): 97.25, down to 97.
    EXPECT_EQ(info.HRef, 97);
    EXPECT_FALSE(RectIsEmpty(info.Rect));
    EXPECT_LT(info.Rect.Bottom, info.HRef);
    EXPECT_GT(info.Rect.Top, 100);
    EXPECT_LT(info.Rect.Left, info.LinesRect.Left);
    // With the axis texts the line goes lower, still a whole metre.
    Prefs.Layer(slVAxes)->Printable = true;
    const PrintDiatPage withTexts = Measure(100);
    EXPECT_LE(withTexts.HRef, 97);
    EXPECT_EQ(withTexts.HRef, std::floor(withTexts.HRef));
}

TEST_F(SectionSheet, TheGroundIsTrimmedOnTheSheetOnlyToTheFartherOfBankAndAxisLimits)
{
    Prefs.TrimByBank = true;
    Prefs.BankAr = Prefs.BankDe = 2;
    Prefs.TrimByAxis = true;
    Prefs.AxisAr = Prefs.AxisDe = 15;
    const PrintDiatPage info = Measure(100);
    // The design reaches -10..10: bank limits -12/12, axis -15/15: -15/15;
    // the coordinate bands widen the area by 1.5 font heights (0.15 m).
    EXPECT_NEAR(info.LinesRect.Left, -15.15, 1e-9);
    EXPECT_NEAR(info.LinesRect.Right, 15.15, 1e-9);
    // The section's own ground is as it was.
    ASSERT_EQ(Dia->Fys()->Count(), 5);
    EXPECT_EQ(Dia->Fys()->GetX(0), -40);
    EXPECT_EQ(Dia->Fys()->GetX(4), 40);
    Prefs.TrimByAxis = false;
    const PrintDiatPage bank = Measure(100);
    EXPECT_NEAR(bank.LinesRect.Left, -12.15, 1e-9);
    Prefs.TrimByBank = false;
    const PrintDiatPage whole = Measure(100);
    EXPECT_NEAR(whole.LinesRect.Left, -40.15, 1e-9);
}

TEST_F(SectionSheet, ASectionWithoutPrintableCurvesMeasuresEmpty)
{
    Works.Ergasia(1).PrintLine = Works.Ergasia(1).PrintCoords = false;
    Works.Ergasia(2).PrintLine = Works.Ergasia(2).PrintCoords = false;
    EXPECT_TRUE(RectIsEmpty(Measure(100).Rect));
}

TEST_F(SectionSheet, TheDrawnSheetHasItsTitleLinesReferenceHeightAndFrame)
{
    PrintDiatPage info = Measure(100);
    testing::TempFolder folder;
    TDxfSecOutput out(nullptr, "", folder.Path / "out.dxf", TAcadVersion::AutoCadv2000,
                      dxftest::TemplateOf(TAcadVersion::AutoCadv2000));
    out.BeginOut("");
    out.SetWorld(0, 100, 0, 0, 0, 100, 100, {});
    Printer.PrintDiatomh(Sheet, *Dia, info, true, &out);
    std::vector<std::string> texts;
    std::vector<std::string> layers;
    for (const auto& e : out.DXF->Entities->Items) {
        if (auto* t = dynamic_cast<TDXF_Entity_MText*>(e.get())) {
            texts.push_back(t->Text);
            layers.push_back(t->LayerName);
        }
    }
    const auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    EXPECT_TRUE(has("0+100.00 m")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(has("ΔΙΑΤΟΜΗ Δ1"));
    EXPECT_TRUE(has("ΚΛΙΜΑΚΑ  1:100"));
    EXPECT_TRUE(has("Οδός Α"));
    EXPECT_TRUE(has("H = " + std::to_string(static_cast<int>(info.HRef)) + ".00m"));
    // The chainage and name lines on the layers of the section title.
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] == "0+100.00 m") {
            EXPECT_EQ(layers[i], DxfSafeName("SEC_INFO_KMPOS"));
        }
        if (texts[i] == "ΔΙΑΤΟΜΗ Δ1") {
            EXPECT_EQ(layers[i], DxfSafeName("SEC_INFO_NAME"));
        }
    }
    // The frame: the last entity, a rectangle over the sheet.
    auto* frame = dynamic_cast<TDXF_Entity_PolyLine*>(out.DXF->Entities->Items.back().get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Points.size(), 5u);
    // The section's own ground is as it was.
    EXPECT_EQ(Dia->Fys()->Count(), 5);
}

}  // namespace
}  // namespace vialtro
