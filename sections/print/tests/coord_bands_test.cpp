// The coordinate bands of a printed section sheet: which curves share a
// row, the room the rows take under the drawing, their print layers, and
// the rows drawn through the section DXF driver.
#include "sections/print/coord_bands.h"

#include "dxf_test_support.h"

#include "core/tests/test_folders.h"
#include "core/translate.h"
#include "geometry/unique_list.h"
#include "graphics/line_type.h"
#include "sections/diatomh.h"
#include "sections/print/dxf_sec_output.h"
#include "sections/sec_set.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vialtro {
namespace {

const bool TranslationsReady = [] {
    SetTranslations({}, {});
    return true;
}();

class CoordBands : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateLineTypes();
        Set.NewDiatByKmAA("Δ1", 100, DiaMode::dmIndexed, Dia);
        Works.Defaults();
        TErgasiaItem& ground = Works.Ergasia(1);
        ground.Name = "Ground";
        ground.Layer = "GROUND";
        ground.PrintAxisOrder = 1;
        ground.PrintCoords = true;
        TErgasiaItem& ditch = Works.Ergasia(2);
        ditch.Name = "Ditch";
        ditch.Layer = "DITCH";
        ditch.PrintAxisOrder = 2;
        ditch.PrintCoords = true;
        Info.ScaleX = Info.ScaleY = 100;
        Info.LinesRect = {-10, 105, 10, 95};
    }
    void TearDown() override { FreeLineTypes(); }
    TCurve* Line(int32_t work, std::initializer_list<std::pair<double, double>> pts)
    {
        TCurve* c = Dia->NewCurveByEKS(work, 3, 3);
        for (const auto& [x, y] : pts)
            c->NewPoint(-1, spPoint, x, y, 0);
        c->ReCalcLimits();
        return c;
    }
    TSheetPass Pass(bool draw, TGenericOutput* out = nullptr)
    {
        TSheetPass p;
        p.Prepare(Prefs, Info, draw, out);
        return p;
    }
    int RowsOf(int32_t work) const
    {
        return static_cast<int>(std::count_if(Rows.begin(), Rows.end(), [&](const auto& r) { return r->eCode == work; }));
    }

    TSec Set;
    TDiatomh* Dia = nullptr;
    TErgasies Works;
    TPrintPrefs Prefs;
    PrintDiatPage Info;
    TCoordBands Rows;
    TUniqueList PrintLayers{ktString};
};

TEST_F(CoordBands, OverlappingCurvesOfOneWorkTakeTwoRowsAndDistantOnesShareOne)
{
    // One font height in X at 1:100 is 0.1 m.
    TCurve* g = Line(1, {{-10, 100}, {10, 100}});
    TCurve* a = Line(2, {{-6, 99}, {-4, 98}});
    TCurve* b = Line(2, {{-5, 99}, {-3, 98}});   // overlaps a
    TCurve* c = Line(2, {{2, 99}, {4, 98}});     // far from both
    TSheetPass m = Pass(false);
    PrintCoordBands(m, Rows, {g, a, b, c}, Works, PrintLayers);
    EXPECT_EQ(RowsOf(1), 1);
    EXPECT_EQ(RowsOf(2), 2);
    ASSERT_EQ(Rows.size(), 3u);
    // The ground's row first (print order 1), then the ditch rows.
    EXPECT_EQ(Rows[0]->eCode, 1);
    int32_t shared = 0;
    for (const auto& r : Rows)
        if (r->eCode == 2)
            shared = std::max(shared, r->Crvs.Count());
    EXPECT_EQ(shared, 2);
    // The rows stand one under the other under the drawing, and the sheet
    // reaches below the last.
    for (size_t i = 1; i < Rows.size(); ++i)
        EXPECT_LT(Rows[i]->AxisY, Rows[i - 1]->AxisY);
    EXPECT_NEAR(Info.Rect.Bottom, Rows.back()->AxisY - Rows.back()->HeightD, 1e-12);
    EXPECT_LT(Info.Rect.Bottom, Info.LinesRect.Bottom);
    // Widened by one and a half font heights each side.
    EXPECT_NEAR(Info.LinesRect.Left, -10.15, 1e-12);
    EXPECT_NEAR(Info.LinesRect.Right, 10.15, 1e-12);
    // One print layer a work, with the axis suffix.
    EXPECT_GE(PrintLayers.KeyExist("GROUND_AXIS"), 0);
    EXPECT_GE(PrintLayers.KeyExist("DITCH_AXIS"), 0);
    EXPECT_EQ(PrintLayers.Count(), 2);
}

TEST_F(CoordBands, AWorkWithoutCoordinatesGetsNoRowAndRowsAreDrawnBoxed)
{
    Works.Ergasia(2).PrintCoords = false;
    TCurve* g = Line(1, {{-10, 100}, {0, 101}, {10, 100}});
    TCurve* a = Line(2, {{-6, 99}, {-4, 98}});
    TSheetPass m = Pass(false);
    PrintCoordBands(m, Rows, {g, a}, Works, PrintLayers);
    ASSERT_EQ(Rows.size(), 1u);
    EXPECT_EQ(Rows[0]->eCode, 1);

    testing::TempFolder folder;
    TDxfSecOutput out(nullptr, "", folder.Path / "out.dxf", TAcadVersion::AutoCadv2000,
                      dxftest::TemplateOf(TAcadVersion::AutoCadv2000));
    out.BeginOut("");
    out.SetWorld(0, 100, 0, 0, 0, 100, 100, {});
    TSheetPass d = Pass(true, &out);
    PrintCoordBands(d, Rows, {g, a}, Works, PrintLayers);
    int titles = 0, lines = 0;
    for (const auto& e : out.DXF->Entities->Items) {
        if (auto* t = dynamic_cast<TDXF_Entity_MText*>(e.get()); t && t->Text == "Ground")
            ++titles;
        lines += dynamic_cast<TDXF_Entity_Line*>(e.get()) ? 1 : 0;
    }
    EXPECT_EQ(titles, 1);
    // The top line, the row's bottom line and three uprights at least.
    EXPECT_GE(lines, 5);
}

}  // namespace
}  // namespace vialtro
