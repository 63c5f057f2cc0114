// The DXF driver: colour indexes, line weights, the scale ratio, fills,
// paging, exploded line types, and the test scene read back by an outside
// DXF reader.
#include "dxf_test_support.h"

#include "graphics/drivers/aci_colors.h"
#include "graphics/drivers/dxf_output.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"

#include "core/folders.h"
#include "core/log.h"
#include "core/program_settings.h"
#include "engine/line_pattern.h"
#include "engine/polygon_pattern.h"

#include <cmath>
#include <cstdlib>
#include <map>

namespace vialtro {
namespace {

using namespace dxftest;

TEST(AciColors, IndexesOfRgbColours)
{
    const std::pair<uint32_t, int32_t> cases[] = {
        {0x000000, 7},  {0xFFFFFF, 7},   {0xFF0000, 1},   {0x0000FF, 5},   {0x808080, 8},
        {0xC0C0C0, 9},  {0x646464, 252}, {0x333333, 251}, {0xFF00FF, 6},
    };
    for (const auto& [rgb, aci] : cases)
        EXPECT_EQ(RgbToAciColor(rgb), aci) << std::hex << rgb;
    // Hue 352.5 degrees and above rounds to step 24, which is step 0.
    EXPECT_EQ(AciColorFromRgbf(1, 0, 15.0 / 255 * 2), 10);  // about 352.9 degrees
    EXPECT_EQ(AciColorFromRgbf(1, 0, 0.5 * 0.2), 10 + 10 * 0 + 0);
    // The full-saturation entries below full value come back as themselves.
    for (int h = 0; h < 24; ++h)
        for (int v = 1; v < 5; ++v) {
            const int i = 10 + 10 * h + 2 * v;
            EXPECT_EQ(RgbToAciColor(AciPalette()[static_cast<size_t>(i)]), i) << i;
        }
}

TEST(DxfOutputStatic, LineWeights)
{
    const std::pair<double, int32_t> cases[] = {{2, 0}, {3, 5}, {11, 9}, {250, 211}, {25, 25}, {-4, 0}, {1000, 211}};
    for (const auto& [w, expected] : cases)
        EXPECT_EQ(TDxfOutput::LineWeightToInteger(w), expected) << w;
}

class DxfOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateLineTypes();
        DxfExportCompositeLinetypes = false;
    }
    void TearDown() override
    {
        DxfExportCompositeLinetypes = false;
        FreeLineTypes();
        std::filesystem::remove_all(Dir);
    }
    std::unique_ptr<TDxfOutput> Driver(TAcadVersion v = TAcadVersion::AutoCadv2000)
    {
        auto d = std::make_unique<TDxfOutput>(nullptr, "0", Dir / "out.dxf", v, TemplateOf(v));
        d->PatternExportFolder = Dir / "export";
        return d;
    }
    std::vector<std::string> Finish(TDxfOutput& d)
    {
        d.EndOut();
        return Lines(ReadBytes(Dir / "out.dxf"));
    }
    static std::vector<std::string> RecordOf(const std::vector<std::string>& L, const TDXF_Entity_Item& e)
    {
        const long entities = FindPair(L, "  2", "ENTITIES");
        const long at = FindPair(L, " 5", DxfHandleText(e.Handle), static_cast<size_t>(entities));
        return at < 2 ? std::vector<std::string>{} : Record(L, at - 2);
    }
    std::filesystem::path Dir = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(DxfOutputTest, ScalesTurnPolylineHeightsButNotPoints)
{
    auto d = Driver();
    d->BeginOut("");
    d->SetWorld(0, 0, 42, 29.7, 0, 1000, 100, {});
    EXPECT_EQ(d->ratio, 10);
    d->PrnPolylineBegin(false);
    d->PrnPolyPoint(5, 2);
    d->PrnPolyPoint(6, 3);
    d->PrnPolylineEnd(0);
    TDXF_Entity_PolyLine* poly = d->DXFPolyline;
    d->PrnPoint(5, 2, 0, 1, psCircle);
    auto* point = d->CurEntitities->Items.back().get();
    d->PrnCircle(5, 2, 1, false);
    auto* circle = d->CurEntitities->Items.back().get();
    d->PrnString("t", polyra::vcalCenter, "Arial", {}, 0, 0.25, 0, 0, 0, 0);
    auto* text = static_cast<TDXF_Entity_MText*>(d->CurEntitities->Items.back().get());
    EXPECT_NEAR(text->Height, 0.25 / 100 * 100 * 10, 1e-12);
    const auto L = Finish(*d);
    const auto P = RecordOf(L, *poly);
    EXPECT_EQ(ValueOf(P, " 10"), "5");
    EXPECT_EQ(ValueOf(P, " 20"), "20");
    EXPECT_EQ(ValueOf(RecordOf(L, *point), " 20"), "2");
    EXPECT_EQ(ValueOf(RecordOf(L, *circle), " 20"), "2");
}

TEST_F(DxfOutputTest, LineTypesOfPens)
{
    auto d = Driver();
    d->BeginOut("");
    double suggestion = 0;
    EXPECT_EQ(d->LineTypeToString(3, suggestion), "ACAD_ISO03W100");
    EXPECT_EQ(suggestion, 100);
    EXPECT_EQ(d->LineTypeToString(1, suggestion), "CONTINUOUS");
    EXPECT_EQ(d->LineTypeToString(40, suggestion), "CONTINUOUS");
    EXPECT_EQ(suggestion, 100);
    d->PrnSetPen(0xFF0000, 10, 40, 5, false);
    d->DriverPen();
    EXPECT_EQ(d->DXF->CurrentColor, 1);
    EXPECT_EQ(d->DXF->CurrentLineFactor, 0.05);
}

TEST_F(DxfOutputTest, CustomLineTypesKeepTheirNameAndScale)
{
    const int32_t number = AddLineType("RAIL", NewCompositeLinePattern({2, 1})) + 1;
    auto d = Driver();
    d->BeginOut("");
    double suggestion = 0;
    EXPECT_EQ(d->LineTypeToString(number, suggestion), "RAIL");
    EXPECT_EQ(suggestion, 1);
    EXPECT_EQ(d->DXF->LineTypeDef.GetLineType("RAIL").Dashes, (std::vector<double>{2, -1}));
    d->PrnSetPen(0, 10, number, 3, false);
    d->PrnLine(0, 0, 1, 1);
    const auto L = Finish(*d);
    const auto R = RecordOf(L, *d->CurEntitities->Items.back());
    EXPECT_EQ(ValueOf(R, " 6"), "RAIL");
    EXPECT_EQ(ValueOf(R, " 48"), "3");
}

TEST_F(DxfOutputTest, FillsBecomeHatchesAndPatternFiles)
{
    TPolygonPatternList patterns;
    const auto pat = Dir / "t.pat";
    std::ofstream(pat, std::ios::binary) << "*DIAG,diagonal\r\n45,0,0,0,3\r\n*../../evil,x\r\n0,0,0,0,1\r\n";
    LoadPatFile(pat, patterns);
    ASSERT_EQ(patterns.size(), 2u);
    auto d = Driver();
    d->BeginOut("");
    d->SetWorld(0, 0, 42, 29.7, 0, 500, 500, {});
    d->PrnSetBrush(0, &NonePolygonPattern());
    d->PrnRectangle(0, 0, 1, 1, true);
    const size_t afterNone = d->CurEntitities->Items.size();
    d->PrnSetBrush(0xFF0000, patterns[0].get(), 0, 0, 30, 2);
    d->PrnRectangle(2, 0, 3, 1, true);
    d->PrnSetBrush(0x00FF00, &SolidPolygonPattern());
    d->PrnRectangle(4, 0, 5, 1, true);
    d->PrnSetBrush(0, patterns[1].get());
    d->PrnCircle(9, 9, 1, true);
    const auto L = Finish(*d);
    EXPECT_EQ(afterNone, 1u);
    const auto& items = d->CurEntitities->Items;
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(ValueOf(RecordOf(L, *items[0]), " 70"), "1");  // closed, no hatch
    const auto diag = RecordOf(L, *items[2]);
    EXPECT_EQ(diag[1], "HATCH");
    EXPECT_EQ(ValueOf(diag, " 2"), "DIAG");
    EXPECT_EQ(ValueOf(diag, " 52"), "30");
    EXPECT_EQ(ValueOf(diag, " 41"), "2");
    EXPECT_EQ(ValueOf(diag, " 53"), "75");
    const auto solid = RecordOf(L, *items[4]);
    EXPECT_EQ(ValueOf(solid, " 2"), "SOLID");
    EXPECT_EQ(ValueOf(solid, " 70"), "1");
    // A pattern file per geometric pattern, none for the solid fill; a
    // name that climbs out of the folder stays in it.
    const auto hatches = Dir / "export" / "AutoCAD" / "Hatches";
    EXPECT_TRUE(std::filesystem::exists(hatches / "DIAG.pat"));
    size_t files = 0;
    for (const auto& f : std::filesystem::recursive_directory_iterator(Dir)) {
        if (f.path().extension() == ".pat" && f.path() != pat) {
            ++files;
            EXPECT_EQ(f.path().parent_path(), hatches) << f.path();
        }
    }
    EXPECT_EQ(files, 2u);
    EXPECT_EQ(PatFileNameOf("../../evil"), "_._evil.pat");
    EXPECT_EQ(PatFileNameOf(".."), "_.pat");
    EXPECT_EQ(PatFileNameOf(""), "_.pat");
}

// Paging cut lines to a rectangle from the origin of the page's size in
// paper units, whatever the page: a page of the plan kept nothing of
// itself and everything of the others. A page now clips to its own frame,
// turned with the page; lines and polylines are cut at it (an arc only
// where both its ends are), a filled outline is cut to it, and points,
// texts, circles and 3D faces go in only when their place is on the page.
TEST_F(DxfOutputTest, PagingKeepsWhatLiesOnThePageFrame)
{
    auto d = Driver();
    d->BeginOut("");
    d->PrnLine(-5, -5, -1, -1);
    EXPECT_EQ(d->CurEntitities->Items.size(), 1u);
    // A page 10 x 10 about (105, 205).
    d->ClipToPage({105, 205, 0, 100, 200, 110, 210});
    d->SetWorld(0, 0, 10, 10, 0, 100, 100, {});
    d->PrnLine(-5, -5, -1, -1);
    EXPECT_EQ(d->CurEntitities->Items.size(), 1u);
    d->PrnLine(95, 205, 115, 205);
    auto* line = static_cast<TDXF_Entity_Line*>(d->CurEntitities->Items.back().get());
    EXPECT_EQ(line->X1, 100);
    EXPECT_EQ(line->X2, 110);
    // A polyline in and out of the page twice: two pieces, the arc of the
    // vertex inside kept, the arcs cut at the frame dropped.
    d->PrnPolylineBegin(false);
    d->PrnPolyPointEx(90, 202, 0.5);
    d->PrnPolyPointEx(102, 202, 0.3);
    d->PrnPolyPointEx(104, 202, 0);
    d->PrnPolyPointEx(120, 202, 0);
    d->PrnPolyPointEx(120, 208, 0);
    d->PrnPolyPointEx(106, 208, 0);
    d->PrnPolylineEnd(0);
    ASSERT_EQ(d->CurEntitities->Items.size(), 4u);
    auto* a = dynamic_cast<TDXF_Entity_PolyLine*>(d->CurEntitities->Items[2].get());
    auto* b = dynamic_cast<TDXF_Entity_PolyLine*>(d->CurEntitities->Items[3].get());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->Points.size(), 4u);
    EXPECT_DOUBLE_EQ(a->Points[0].X, 100);
    EXPECT_DOUBLE_EQ(a->Points[0].Bulge, 0);
    EXPECT_DOUBLE_EQ(a->Points[1].X, 102);
    EXPECT_DOUBLE_EQ(a->Points[1].Bulge, 0.3);
    EXPECT_DOUBLE_EQ(a->Points[3].X, 110);
    ASSERT_EQ(b->Points.size(), 2u);
    EXPECT_DOUBLE_EQ(b->Points[0].X, 110);
    EXPECT_DOUBLE_EQ(b->Points[1].X, 106);
    // Off the page: a point, a text, a circle, a 3D face; on it, one each.
    const size_t before = d->CurEntitities->Items.size();
    for (double x : {50.0, 105.0}) {
        d->PrnPoint(x, 205, 0, 1, psCircle);
        d->PrnString("t", polyra::vcalCenter, "Arial", polyra::vcTFontStyles{}, 0, 10, 0, x, 205, 0);
        d->PrnCircle(x, 205, 1, false);
        d->Prn3DTriangle(x - 1, 204, 0, x + 1, 204, 0, x, 206, 0);
    }
    EXPECT_EQ(d->CurEntitities->Items.size(), before + 4);
    // A page turned by 90 degrees about its centre: the frame's x runs
    // along the world's y.
    d->ClipToPage({0, 0, 90, -10, -1, 10, 1});
    d->PrnLine(0, -20, 0, 20);
    line = static_cast<TDXF_Entity_Line*>(d->CurEntitities->Items.back().get());
    EXPECT_NEAR(line->Y1, -10, 1e-9);
    EXPECT_NEAR(line->Y2, 10, 1e-9);
    EXPECT_TRUE(d->OnPage(0.5, 9));
    EXPECT_FALSE(d->OnPage(9, 0.5));
    d->NoPageClip();
    const size_t drawn = d->CurEntitities->Items.size();
    d->PrnEllipseArc(0, 0, 5, 3, 10, 10.0000001, 0, false, 0);
    EXPECT_EQ(d->CurEntitities->Items.size(), drawn);
}

TEST_F(DxfOutputTest, AnEllipticArcIsOneEllipseOnItsCurveNotChordsSizedOnPaper)
{
    auto d = Driver();
    d->BeginOut("");
    size_t drawn = d->CurEntitities->Items.size();
    // An elliptic arc of any size is one ELLIPSE on its curve (it was a
    // polygon of a few chords sized in paper units, whatever the arc's size
    // in metres): polar 0..270 from the X radius are parameters 0..270; one
    // of no size writes nothing.
    for (double r : {1.0, 1e6, 1e300, 0.0}) {
        d->PrnEllipseArc(0, 0, r, r / 2, 0, 270, 30, false, 0);
        if (r == 0) {
            EXPECT_EQ(d->CurEntitities->Items.size(), drawn);
            continue;
        }
        auto* e = dynamic_cast<TDXF_Entity_Ellipse*>(d->CurEntitities->Items.back().get());
        ASSERT_NE(e, nullptr) << r;
        EXPECT_EQ(d->CurEntitities->Items.size(), ++drawn) << r;
        EXPECT_EQ(e->RadiusHor, r);
        EXPECT_EQ(e->RadiusVer, r / 2);
        EXPECT_EQ(e->Rotate, 30);
        EXPECT_NEAR(e->StartAngle, 0, 1e-9) << r;
        EXPECT_NEAR(e->EndAngle, 270, 1e-9) << r;
    }
}

// An elliptic arc from polar 315 to 45 (across the X radius, as the plan
// draws it) was written from the smaller angle to the larger, 45 to 315:
// its 270 degree complement. Its parameters run from the first angle,
// through 0, to the second.
TEST_F(DxfOutputTest, AnEllipticArcThroughZeroLeavesAsThatArcNotItsComplement)
{
    auto d = Driver();
    d->BeginOut("");
    for (const auto& [from, to] : {std::pair{315.0, 45.0}, {-45.0, 45.0}}) {
        d->PrnEllipseArc(0, 0, 10, 10, from, to, 0, false, 0);
        auto* e = dynamic_cast<TDXF_Entity_Ellipse*>(d->CurEntitities->Items.back().get());
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(std::remainder(e->StartAngle - 315, 360), 0, 1e-9) << from << " " << to;
        EXPECT_NEAR(e->EndAngle - e->StartAngle, 90, 1e-9) << from << " " << to;
    }
}

TEST_F(DxfOutputTest, TooLargeCrossGridsAreLogged)
{
    auto d = Driver();
    d->BeginOut("");
    d->DXF->AddLayer("GRID", "Continuous", 7);
    GridInfoRec g;
    g.GridType = 2;
    g.GridStep = 1;
    g.x2 = 2500;
    g.y2 = 1;
    const TPath settings = SettingsFolder;
    SettingsFolder = Dir / "settings";
    std::filesystem::create_directories(SettingsFolder);
    log_internal::Restart();
    d->PrnGrid(g);
    const std::string log = ReadBytes(LogFilePath());
    SettingsFolder = settings;
    log_internal::Restart();
    EXPECT_EQ(d->CurEntitities->Items.size(), 0u);
    EXPECT_NE(log.find("Too large grid area.\r\n"), std::string::npos) << log;
    g.x2 = 3;
    g.CrossLabel = true;
    d->PrnGrid(g);
    // 4 x 2 crosses, two arms and two labels each.
    EXPECT_EQ(d->CurEntitities->Items.size(), 32u);
    EXPECT_EQ(d->DXF->CurrentLayer, "GRID");
    EXPECT_EQ(GridNodeLabel("X=", 1500), "X=1500");
    EXPECT_EQ(GridNodeLabel("X=", 1500.5), "X=1500.50");
}

// An exploded line type on a polygon used to set the closing flag on the
// polyline started before it (none at the first output); the outline itself
// is closed now, and its circle shapes arrive as arcs or ellipses.
TEST_F(DxfOutputTest, ExplodedPolygonsCloseTheirOwnOutline)
{
    // A dashed line with a shape along it is not a DXF line type.
    const auto* builtin = LineTypes()[static_cast<size_t>(BuiltInLineTypeCount) - 1]->Pattern;
    ASSERT_TRUE(builtin && builtin->Count > 0);
    const int32_t number = AddLineType("FENCE", NewCompositeLinePattern({3, 1}));
    polyra::vcTLinePattern* fence = LineTypes()[static_cast<size_t>(number)]->Pattern;
    fence->InsertShape(builtin->Shape[0], 1, 0, 4);
    ASSERT_EQ(fence->Axis, 2);
    DxfExportCompositeLinetypes = true;
    auto d = Driver();
    d->BeginOut("");
    d->PrnSetPen(0, 10, number + 1, 1, false);
    d->PrnPolygonBegin();
    EXPECT_TRUE(d->CompositeEmuOn);
    d->PrnPolyPoint(0, 0);
    d->PrnPolyPoint(8, 0);
    d->PrnPolyPoint(8, 8);
    d->PrnPolygonEnd();
    EXPECT_FALSE(d->CompositeEmuOn);
    // The dashes of the closing edge from (8, 8) back to (0, 0) are there.
    bool closing = false;
    for (const auto& e : d->CurEntitities->Items)
        if (auto* p = dynamic_cast<TDXF_Entity_PolyLine*>(e.get()))
            closing = closing || (p->Points.size() == 2 && std::fabs(p->Points[0].X - p->Points[0].Y) < 1e-9 &&
                                  std::fabs(p->Points[1].X - p->Points[1].Y) < 1e-9 && p->Points[0].X > 0);
    EXPECT_TRUE(closing);
    d->DriverEllipseArc(1, 2, 3, 3, 0, 0, std::numbers::pi / 2);
    auto* arc = dynamic_cast<TDXF_Entity_Arc*>(d->CurEntitities->Items.back().get());
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->EndAngle, 90, 1e-12);
    d->DriverEllipseArc(1, 2, 3, 2, 0, 0, 2 * std::numbers::pi);
    EXPECT_NE(dynamic_cast<TDXF_Entity_Ellipse*>(d->CurEntitities->Items.back().get()), nullptr);
    d->DriverEllipseArc(1, 2, 3, 3, 0, 0, 2 * std::numbers::pi);
    EXPECT_NE(dynamic_cast<TDXF_Entity_Circle*>(d->CurEntitities->Items.back().get()), nullptr);
    Finish(*d);
}

// A document without its template used to make exports write nothing and
// say nothing.
TEST_F(DxfOutputTest, AMissingTemplateIsReported)
{
    TDxfOutput d(nullptr, "0", Dir / "out.dxf", TAcadVersion::AutoCadv2000, Dir / "nowhere.dxf");
    EXPECT_FALSE(d.DXF->Ready);
    d.SetLayer("A");  // safe to fill
    try {
        d.BeginOut("");
        FAIL() << "no error";
    } catch (const EDxfError& e) {
        EXPECT_NE(std::string(e.what()).find("nowhere.dxf"), std::string::npos);
    }
    EXPECT_THROW(d.EndOut(), EDxfError);
    EXPECT_FALSE(std::filesystem::exists(Dir / "out.dxf"));
}

TEST_F(DxfOutputTest, LayersAndTexts)
{
    auto d = Driver();
    d->BeginOut("");
    d->SetLayer("a<b>");
    d->PrnSetPen(0x00FF00, 10, 1, 1, false);  // not the layer's colour
    EXPECT_EQ(d->DXF->CurrentLayer, "ab");
    EXPECT_TRUE(d->DXF->LayerExists("ab"));
    d->PrnStringSimpleText("x", polyra::vcalTopRight, "Arial", 0xFF0000, 1, 30, 10, 10, 1);
    auto* t = static_cast<TDXF_Entity_Text*>(d->CurEntitities->Items.back().get());
    EXPECT_EQ(t->HorAlignment, 2);
    EXPECT_EQ(t->VerAlignment, 3);
    EXPECT_NEAR(t->X, 10 - 1.414, 1e-12);
    EXPECT_NEAR(t->Y, 10 - 1.414, 1e-12);
    EXPECT_EQ(t->Angle, 30);
    EXPECT_EQ(t->Color, 1);
    polyra::vcTFontStyles bold;
    bold.Include(polyra::vcfsBold);
    d->PrnString("m", polyra::vcalBottomRight, "Arial", bold, 0, 1, 0, 0, 0, 0);
    auto* m = static_cast<TDXF_Entity_MText*>(d->CurEntitities->Items.back().get());
    EXPECT_EQ(m->TextAlign, 9);
    EXPECT_TRUE(m->Bold);
    EXPECT_EQ(d->PrnStringSize("αβγ", "Arial", {}, 1, 0).X, 0.03);
}

// ---- the test scene, for both releases

void DrawScene(TDxfOutput& d, TPolygonPattern& diag, int32_t customLineType)
{
    d.DXF->AddLayer("Οδοί", "Continuous", 3);
    d.DXF->AddLayer("Κείμενα", "ACAD_ISO02W100", 5);
    d.BeginOut("");
    d.SetWorld(0, 0, 42, 29.7, 0, 500, 500, {});
    TDXF_Block& mark = d.DXF->AddBlock("MARK");
    d.CurEntitities = &mark.Entities;
    d.PrnCircle(0, 0, 1, false);
    d.PrnLine(-1, 0, 1, 0);
    d.CurEntitities = d.DXF->Entities;
    d.SetLayer("Οδοί");
    d.PrnSetPen(0xFF0000, 25, 2, 1, false);
    d.PrnLine(0, 0, 100, 50);
    d.PrnSetPen(0x0000FF, 25, customLineType, 1, false);
    d.PrnPolylineBegin(false);
    d.PrnPolyPoint(0, 0);
    d.PrnPolyPointEx(10, 0, 0.5);
    d.PrnPolyPoint(20, 10);
    d.PrnPolylineEnd(0);
    d.PrnLine3D(0, 0, 1, 5, 5, 2);
    d.PrnPolyline3DBegin(false);
    d.PrnPolyPoint3D(0, 0, 1);
    d.PrnPolyPoint3D(5, 0, 2);
    d.PrnPolyPoint3D(5, 5, 3);
    d.PrnPolyline3DEnd();
    d.PrnSetPen(0x00FF00, 25, 4, 1, false);
    d.PrnSetBrush(0x00FF00, &SolidPolygonPattern());
    d.PrnRectangle(30, 0, 40, 10, true);
    d.PrnSetBrush(0x808080, &diag, 0, 0, 30, 2);
    d.PrnRectangle(50, 0, 60, 10, true);
    d.PrnCircle(70, 5, 5, true);
    d.PrnSetBrush(0, &NonePolygonPattern());
    d.PrnCircleArc(80, 5, 5, 0, 90, false, 0);
    d.PrnEllipse(90, 5, 2, 5, 15, false);
    d.PrnEllipseArc(100, 5, 4, 2, 0, 180, 0, false, 0);
    d.PrnPoint(110, 5, 0, 1, psCircle);
    d.Prn3DTriangle(0, 0, 0, 1, 0, 0, 0, 1, 1);
    d.SetLayer("Κείμενα");
    d.PrnString("Οδός Αθηνών\r\nΧ.Θ. 1+200", polyra::vcalBottomLeft, "Arial", {}, 0x000000, 0.3, 0, 0, 20, 0);
    d.PrnStringSimpleText("Text", polyra::vcalCenter, "Arial", 0xFF0000, 0.3, 45, 10, 20, 0);
    TDXF_Entity_Insert* a = d.DXF->Entities->AddInsert("MARK", 120, 0, 0);
    TDXF_Entity_Insert* b = d.DXF->Entities->AddInsert("MARK", 130, 0, 0);
    a->Angle = 30;
    b->Attributes = 1;
    d.PrnAttribute("ATT", polyra::vcalBottomLeft, "Arial", 0, 0.3, 0, 130, 0, 0);
    d.SetLayer("");
    d.PrnLine(0, 0, -10, -10);
    d.EndOut();
}

// The python with the outside reader, or empty.
std::string PythonWithEzdxf()
{
    for (const char* p : {"/usr/bin/python3", "python3"})
        if (std::system((std::string(p) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) == 0)
            return p;
    return {};
}

const char* const ReadBackScript = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
counts = {}
for e in doc.modelspace():
    counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
for k in sorted(counts):
    print("count", k, counts[k])
for l in doc.layers:
    print("layer", l.dxf.name)
lines = open(sys.argv[1], "rb").read().decode("latin-1").split("\r\n")
handles = []
seed = None
for i in range(0, len(lines) - 1, 2):
    code, value = lines[i].strip(), lines[i + 1].strip()
    if i >= 2 and lines[i - 1] == "$HANDSEED":
        seed = int(value, 16)
    elif code in ("5", "105"):
        handles.append(int(value, 16))
print("unique", len(handles) == len(set(handles)))
print("seed_above", seed is not None and seed > max(handles) and seed == int(doc.header["$HANDSEED"], 16))
for e in doc.modelspace().query("MTEXT"):
    print("mtext", e.plain_text().replace("\n", "|"))
print("blockrefs", len(doc.blocks.get("MARK")), len(list(doc.modelspace().query("INSERT"))))
print("attribs", sum(len(i.attribs) for i in doc.modelspace().query("INSERT")))
print("linetypes", " ".join(sorted(lt.dxf.name for lt in doc.linetypes)))
)";

struct SceneResult {
    std::string Audit;
    int AuditStatus = -1;
    std::vector<std::string> ReadBack;
};

SceneResult CheckOutside(const std::string& python, const std::filesystem::path& file, const std::filesystem::path& dir)
{
    SceneResult r;
    const auto auditOut = dir / "audit.txt";
    r.AuditStatus = std::system((python + " -m ezdxf audit '" + file.string() + "' >'" + auditOut.string() + "' 2>&1").c_str());
    r.Audit = ReadBytes(auditOut);
    const auto script = dir / "readback.py";
    std::ofstream(script) << ReadBackScript;
    const auto out = dir / "readback.txt";
    std::system((python + " '" + script.string() + "' '" + file.string() + "' >'" + out.string() + "' 2>&1").c_str());
    std::string text = ReadBytes(out);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        r.ReadBack.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return r;
}

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(DxfOutputTest, TheSceneWritesTheGoldenFileAndReadsBackOutside)
{
    TPolygonPatternList patterns;
    const auto pat = Dir / "t.pat";
    std::ofstream(pat, std::ios::binary) << "*DIAG,diagonal\r\n45,0,0,0,3\r\n";
    LoadPatFile(pat, patterns);
    const int32_t custom = AddLineType("RAIL", NewCompositeLinePattern({2, 1})) + 1;
    const std::string python = PythonWithEzdxf();
    for (auto [v, golden] : {std::pair{TAcadVersion::AutoCadv2000, "scene_ac1015.dxf"},
                             std::pair{TAcadVersion::AutoCadv2007, "scene_ac1021.dxf"}}) {
        SCOPED_TRACE(golden);
        auto d = Driver(v);
        DrawScene(*d, *patterns[0], custom);
        const std::string bytes = ReadBytes(Dir / "out.dxf");
        const auto goldenFile = std::filesystem::path(VIALTRO_DXF_GOLDEN) / golden;
        if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1")
            std::ofstream(goldenFile, std::ios::binary) << bytes;
        EXPECT_TRUE(bytes == ReadBytes(goldenFile)) << "differs from " << goldenFile;
        EXPECT_TRUE(std::filesystem::exists(Dir / "export" / "AutoCAD" / "Hatches" / "DIAG.pat"));
        if (python.empty()) {
            ADD_FAILURE() << "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
            continue;
        }
        const SceneResult r = CheckOutside(python, Dir / "out.dxf", Dir);
        EXPECT_EQ(r.AuditStatus, 0) << r.Audit;
        if (r.Audit.find("No errors found") == std::string::npos)
            std::filesystem::copy_file(Dir / "out.dxf", std::filesystem::temp_directory_path() / golden,
                                       std::filesystem::copy_options::overwrite_existing);
        EXPECT_NE(r.Audit.find("No errors found"), std::string::npos) << r.Audit;
        const auto& R = r.ReadBack;
        std::string all;
        for (const auto& l : R)
            all += l + "\n";
        for (const char* line : {"count 3DFACE 1", "count ARC 1", "count CIRCLE 1",
                                 "count ELLIPSE 2", "count HATCH 3", "count INSERT 2", "count LINE 3",
                                 "count LWPOLYLINE 3", "count MTEXT 1", "count POINT 1", "count POLYLINE 1",
                                 "count TEXT 1", "layer 0", "layer Οδοί", "layer Κείμενα", "unique True",
                                 "seed_above True", "mtext Οδός Αθηνών|Χ.Θ. 1+200", "blockrefs 2 2", "attribs 1"})
            EXPECT_TRUE(Has(R, line)) << line << "\n" << all;
        bool rail = false, iso = false;
        for (const auto& l : R)
            if (l.rfind("linetypes", 0) == 0) {
                rail = l.find(" RAIL") != std::string::npos;
                iso = l.find("ACAD_ISO02W100") != std::string::npos && l.find("ACAD_ISO10W100") != std::string::npos;
            }
        EXPECT_TRUE(rail && iso) << all;
    }
}

}  // namespace
}  // namespace vialtro
