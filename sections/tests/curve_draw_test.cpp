// The section curve in the section view: labels, hit tests, snapping, box
// selection, points taken through the insertion protocol with what an edit
// of the ground or topsoil line clears, help topics, the drawing of a
// selected curve as golden images on the software rasteriser, and the
// calls its printing makes to an output driver as golden call lists.
#include "sections/curve.h"
#include "sections/curve_view.h"
#include "sections/embado.h"
#include "curve_fixture.h"

#include "drawing_test_support.h"

#include "document/project.h"
#include "engine/context.h"
#include "engine/immediate_2d.h"
#include "engine/off_screen.h"
#include "engine/state_setters.h"
#include "engine/surface.h"
#include "core/program_globals.h"
#include "graphics/gamma_colors.h"
#include "graphics/generic_output.h"
#include "graphics/grx2d.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "core/property_types.h"
#include "core/translate.h"
#include "properties/code_editors.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "properties/property_editor.h"
#include "properties/property_group.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

// A bare view that offers the section view's switches to the curves.
class TCurveTestView : public TGrx2d, public ISectionCurveView {
public:
    explicit TCurveTestView(TCloneable* owner) : TGrx2d(owner) {}
    int32_t ViewType() const override { return 0; }
    bool Load(TKesFile&, const std::string&) override { return false; }
    void Save(TKesFile&, const std::string&) override {}
    void Draw() override {}
    void DrawDemonstration() override {}
    void FillGrxList(int) override {}
    void ReCalcLimits() override {}
    void SelectItemsInBox(double, double, double, double) override {}
    std::vector<TGrxItem*> FindItemListNear(double, double, double) override { return {}; }
    TGrxItem* FindItemNear(double, double, double, TFloatData&) override { return nullptr; }
    double SnapOnItem(double, double, double&, double&) override { return Undefined; }

    const TSecCurveViewVars& CurveViewVars() const override { return Vars; }
    void SetSnapSecPoint(TSecPoint* p) override { Snapped = p; }
    void SetFirstCurveRefPntOK(bool v) override { RefOK = v; }

    TSecCurveViewVars Vars;
    TSecPoint* Snapped = nullptr;
    bool RefOK = true;
};

// A section in a set of a project whose current view is the test view.
struct TViewSection {
    TProject Project;
    TCurveTestView* View = nullptr;
    TCurveTestSection S;
    TViewSection()
    {
        auto v = std::make_unique<TCurveTestView>(&Project);
        View = v.get();
        Project.ListOfGrx.push_back(std::move(v));
        Project.GrxInProject = View;
        View->MouseClickNearX = View->MouseClickNearY = 0.5;
        View->MouseSnapNearX = View->MouseSnapNearY = 0.5;
        S.set.Owner = &Project;
    }
};

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Compares a text with tests/data/golden/<name>; VIALTRO_UPDATE_GOLDEN=1
// writes it.
void ExpectGoldenText(const std::string& text, const std::string& name)
{
    const std::filesystem::path golden = std::filesystem::path(VIALTRO_TEST_DATA) / "golden" / name;
    if (!std::filesystem::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary) << text;
        ADD_FAILURE_AT(__FILE__, __LINE__) << "golden written: " << golden;
        if (std::getenv("VIALTRO_UPDATE_GOLDEN"))
            return;
    }
    EXPECT_EQ(text, ReadAll(golden)) << name;
}

// An output driver that writes down the calls the curve makes.
class TCallRecorder : public TGenericOutput {
public:
    TCallRecorder() : TGenericOutput(nullptr) {}
    void SetLayer(const std::string& aLayer) override { Log("SetLayer \"" + aLayer + "\""); }
    void PrnSetPen(int32_t AColor, double ALineWidth, int32_t ALineType, double ALineTypeScale,
                   bool ALineTypeInvert) override
    {
        Log(Fmt("PrnSetPen %d %.3f %d %.3f %d", AColor, ALineWidth, ALineType, ALineTypeScale, ALineTypeInvert));
    }
    void PrnPolylineBegin(bool Closed) override { Log(Fmt("PrnPolylineBegin %d", Closed)); }
    void PrnPolyPoint(double X, double Y) override { Log(Fmt("PrnPolyPoint %.4f %.4f", X, Y)); }
    void PrnPolylineEnd(double Elevation) override { Log(Fmt("PrnPolylineEnd %.4f", Elevation)); }
    void PrnLine(double X1, double Y1, double X2, double Y2) override
    {
        Log(Fmt("PrnLine %.4f %.4f %.4f %.4f", X1, Y1, X2, Y2));
    }
    void PrnStringF(const std::string& Text, polyra::vcTRectAlignment TextAlign, const std::string& FontType,
                    polyra::vcTFontStyles, int32_t Color, double Size, double Angle, double tX, double tY,
                    double Displacement) override
    {
        Log("PrnStringF \"" + Text + "\" " + Fmt("%d", static_cast<int>(TextAlign)) + " " + FontType +
            Fmt(" %d %.3f %.1f %.4f %.4f %.1f", Color, Size, Angle, tX, tY, Displacement));
        Texts.push_back(Text);
    }
    template <class... A>
    static std::string Fmt(const char* f, A... a)
    {
        char buf[256];
        std::snprintf(buf, sizeof buf, f, a...);
        return buf;
    }
    void Log(const std::string& s) { Calls += s + "\n"; }
    std::string Calls;
    std::vector<std::string> Texts;
};

TCurve* AddCurve(TCurveTestSection& s, std::initializer_list<std::pair<double, double>> pts, int32_t fCode,
                 int32_t eCode)
{
    return s.Curve(pts, fCode, eCode);
}

}  // namespace

TEST(CurveLabels, VerticalSegmentReadsEightAndANearlyLevelOneZero)
{
    struct TCase {
        double dx, dy;
        const char* label;
    };
    for (const TCase& c : {TCase{0, 2, "8"}, {0.000001, -3, "8"}, {1, 0.000001, "0.0%"}, {4, -1, "25.0%"},
                           {0.001, 200, "8"}, {-2, 1, "50.0%"}})
        EXPECT_EQ(CurveSlopeLabel(c.dx, c.dy, 1), c.label) << c.dx << " " << c.dy;
    EXPECT_EQ(CurveSlopeLabel(3, 1, 3), "33.333%");
    // Differences that are zero or hidden are left out.
    EXPECT_EQ(CurveDiffLabel(2, 0, true, true, 2), "Δx: 2.00");
    EXPECT_EQ(CurveDiffLabel(0, -1.5, true, true, 2), " Δh: -1.50");
    EXPECT_EQ(CurveDiffLabel(2, 1, false, true, 2), " Δh: 1.00");
    EXPECT_EQ(CurveDiffLabel(0, 0, true, true, 2), "");
}

TEST(CurveHitTest, BoxDraggedLeftNeedsOnePointAndDraggedRightAllOfThem)
{
    TCurve c;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10, 0}, {10, 5}})
        c.NewPoint(-1, spPoint, x, y, 0);
    EXPECT_FALSE(c.IsItemInBox(-1, -1, 5, 6, false));
    EXPECT_FALSE(c.IsItemInBox(-1, -1, 5, 6, true));
    EXPECT_TRUE(c.IsItemInBox(5, 6, -1, -1, false));
    EXPECT_TRUE(c.IsItemInBox(-1, 6, 11, -1, false));
    EXPECT_FALSE(c.IsItemInBox(20, 6, 15, -1, false));
    // Only points count: a box across a segment between them selects nothing.
    EXPECT_FALSE(c.IsItemInBox(6, 1, 4, -1, false));
    EXPECT_FALSE(TCurve().IsItemInBox(100, 100, -100, -100, false));
}

TEST(CurveHitTest, ClicksFindTheLaterOfTwoPointsAndElseTheNearestSegmentsEnd)
{
    TViewSection f;
    TCurve* c = AddCurve(f.S, {{0, 0}, {0.6, 0}, {10, 0}, {10, 5}}, 0, 4);
    TFloatData fd;
    // Both first points lie within the tolerance: the later is reported.
    EXPECT_DOUBLE_EQ(c->DistFromItem(0.3, 0.1, fd), 0.1);
    EXPECT_EQ(fd.Item, 1);
    EXPECT_EQ(c->DistFromItem(5, 3, fd), 1e100);
    EXPECT_EQ(fd.Item, -1);
    EXPECT_EQ(fd.SelMode, -1);
    EXPECT_DOUBLE_EQ(c->DistFromItem(5, 0.2, fd), 0.2);

    EXPECT_FALSE(c->SelectItemAt(0.3, 0.3));
    EXPECT_EQ(f.View->CurrentItem(), c);
    EXPECT_EQ(f.View->CurrentData.Item, 1);
    EXPECT_EQ(f.View->CurrentData.Count, 4);
    // The same point again: a second click on the current point.
    EXPECT_TRUE(c->SelectItemAt(0.6, 0.1));
    // Near no point: the end of the nearest segment.
    EXPECT_FALSE(c->SelectItemAt(9, 3));
    EXPECT_EQ(f.View->CurrentData.Item, 3);
    EXPECT_FALSE(c->SelectItemAt(5, -2));
    EXPECT_EQ(f.View->CurrentData.Item, 2);
    // Off every segment's perpendicular the last point becomes current.
    EXPECT_FALSE(c->SelectItemAt(20, 20));
    EXPECT_EQ(f.View->CurrentData.Item, 3);
    // A single point missed: no current point.
    TCurve* dot = AddCurve(f.S, {{50, 50}}, 0, 4);
    EXPECT_FALSE(dot->SelectItemAt(20, 20));
    EXPECT_EQ(f.View->CurrentData.Item, -1);
}

TEST(CurveHitTest, SnapAnswersPointThenSegmentAsTheViewAllows)
{
    TViewSection f;
    TCurve* c = AddCurve(f.S, {{0, 0}, {10, 0}, {10, 5}}, 0, 4);
    double sx = 0, sy = 0;
    int res = 0;
    EXPECT_EQ(c->SnapOnItem(0.1, 0.2, sx, sy, res), Undefined);  // snapping off
    f.View->Vars.SnapPoint = true;
    f.View->Vars.SnapLine = true;
    EXPECT_NEAR(c->SnapOnItem(9.8, 0.1, sx, sy, res), 0.2, 1e-12);
    EXPECT_EQ(res, 152);
    EXPECT_EQ(sx, 10);
    EXPECT_EQ(sy, 0);
    EXPECT_EQ(f.View->Snapped, c->PList.GetItem(1));
    EXPECT_DOUBLE_EQ(c->SnapOnItem(4, 0.3, sx, sy, res), 0.3);
    EXPECT_EQ(res, 151);
    EXPECT_DOUBLE_EQ(sx, 4);
    EXPECT_DOUBLE_EQ(sy, 0);
    f.View->Vars.SnapLine = false;
    EXPECT_EQ(c->SnapOnItem(4, 0.3, sx, sy, res), Undefined);
    f.View->Vars.SnapPoint = false;
    f.View->Vars.SnapLine = true;
    EXPECT_NEAR(c->SnapOnItem(9.9, 2, sx, sy, res), 0.1, 1e-12);
    EXPECT_EQ(res, 151);
    EXPECT_DOUBLE_EQ(sx, 10);
    EXPECT_DOUBLE_EQ(sy, 2);
    EXPECT_EQ(c->SnapOnItem(4, 0.6, sx, sy, res), Undefined);
    EXPECT_EQ(TCurve().SnapOnItem(0, 0, sx, sy, res), Undefined);
}

TEST(CurveInsertion, NewCurveWithoutAPointIsDeletedAndWithPointsRecorded)
{
    TViewSection f;
    TCurve* c = AddCurve(f.S, {}, 0, 4);
    c->SelectItem();
    ASSERT_EQ(c->PreCreate(0), -3);
    EXPECT_EQ(c->PrePrompt(), "Εισαγωγή σημείου.");
    EXPECT_EQ(c->PreInsert(1, 1, false), 2);
    EXPECT_EQ(f.View->CurrentData.PrePhase, 0);
    EXPECT_EQ(c->PreDone(), -2);
    EXPECT_EQ(c->Count(), 0);

    c->SelectItem();
    ASSERT_EQ(c->PreCreate(0), -3);
    EXPECT_EQ(c->PreInsert(1, 1, true), 2);
    EXPECT_EQ(c->PreInsert(3, 2, true), 2);
    EXPECT_EQ(f.View->CurrentData.Item, 1);
    EXPECT_EQ(f.View->CurrentData.Count, 2);
    EXPECT_EQ(c->PList.GetItem(1)->eCode, 4);
    EXPECT_EQ(c->PreDone(), -3);
    EXPECT_TRUE(f.View->RefOK);  // a module's base point only in typical-section editing
}

TEST(CurveInsertion, ModesInsertBeforeAfterAndMoveTheCurrentPoint)
{
    TViewSection f;
    TCurve* c = AddCurve(f.S, {{0, 0}, {10, 0}}, 0, 4);
    c->SelectItemAt(10, 0);
    ASSERT_EQ(f.View->CurrentData.Item, 1);
    // After the last point: appended and made current.
    ASSERT_EQ(c->PreCreate(2), -4);
    EXPECT_EQ(f.View->CurrentData.PreX, 0);
    EXPECT_EQ(c->PrePrompt(), "Εισαγωγή σημείου Μετά από το τρέχον.");
    EXPECT_EQ(c->PreInsert(12, 1, true), 2);
    EXPECT_EQ(c->PreDone(), -4);
    EXPECT_EQ(XYs(*c), (std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {12, 1}}));
    EXPECT_EQ(f.View->CurrentData.Item, 2);

    ASSERT_EQ(c->PreCreate(1), -4);
    EXPECT_EQ(c->PreInsert(11, 3, true), 2);
    EXPECT_EQ(c->PreDone(), -4);
    EXPECT_EQ(XYs(*c), (std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {11, 3}, {12, 1}}));
    EXPECT_EQ(f.View->CurrentData.Item, 2);

    ASSERT_EQ(c->PreCreate(3), -4);
    EXPECT_EQ(c->PreInsert(11, 4, true), 0);
    EXPECT_EQ(c->PreDone(), -4);
    EXPECT_EQ(c->GetY(2), 4);
    // An edit ended without a placed point just ends.
    ASSERT_EQ(c->PreCreate(3), -4);
    EXPECT_EQ(c->PreDone(), -1);
    EXPECT_EQ(c->PreCreate(7), 0);
    EXPECT_EQ(c->PrePrompt(), "");
}

TEST(CurveInsertion, MovedGroundPointClearsDerivedTopsoilUnlessItIsManual)
{
    for (int32_t fytType : {1, 4}) {
        TViewSection f;
        TDiatomh& sec = f.S.section;
        sec.FytType = fytType;
        TCurve* ground = sec.Fys();
        for (auto [x, y] : {std::pair{-10.0, 100.0}, {0, 100.5}, {10, 100}})
            ground->NewPoint(-1, spPoint, x, y, 0);
        TCurve* topsoil = AddCurve(f.S, {{-10, 99.7}, {10, 99.7}}, 3, 3);
        AddCurve(f.S, {{-10, 99.4}, {10, 99.4}}, 3, 3);
        TCurve* design = AddCurve(f.S, {{-5, 101}, {5, 101}}, 1, 2);
        sec.NewEmbado(0)->SeteCode(3);
        sec.NewEmbado(0)->SeteCode(5);
        const int32_t before = sec.Curves.Count();
        ground->SelectItemAt(0, 100.5);
        ASSERT_EQ(ground->PreCreate(3), -4);
        ground->PreInsert(0, 101.2, true);
        EXPECT_EQ(ground->PreDone(), -4);
        EXPECT_EQ(ground->GetY(1), 101.2);
        EXPECT_EQ(sec.Curves.Count(), fytType == 1 ? before - 2 : before) << fytType;
        EXPECT_EQ(sec.CurvesOfFamily(3).size(), fytType == 1 ? 0u : 2u) << fytType;
        EXPECT_EQ(sec.Embada.Count(), fytType == 1 ? 1 : 2) << fytType;
        EXPECT_EQ(sec.CurveById(design->id), design);
        if (fytType == 4) {
            EXPECT_EQ(sec.CurveById(topsoil->id), topsoil);
        }
    }
}

TEST(CurveInsertion, EditedTopsoilLineMakesTheTopsoilManual)
{
    TViewSection f;
    TDiatomh& sec = f.S.section;
    sec.FytType = 1;
    TCurve* topsoil = AddCurve(f.S, {{-10, 99.7}, {10, 99.7}}, 3, 3);
    sec.NewEmbado(0)->SeteCode(3);
    topsoil->SelectItemAt(10, 99.7);
    ASSERT_EQ(topsoil->PreCreate(3), -4);
    topsoil->PreInsert(10, 99.5, true);
    EXPECT_EQ(topsoil->PreDone(), -4);
    EXPECT_EQ(sec.FytType, 4);
    EXPECT_TRUE(sec.ManFytika);
    EXPECT_EQ(sec.Embada.Count(), 0);
    EXPECT_EQ(sec.CurveById(topsoil->id), topsoil);
}

TEST(CurveNames, HelpTopicFollowsTheWork)
{
    TCurve c;
    struct TCase {
        int32_t work, help;
    };
    for (const TCase& k : {TCase{25, 2219}, {27, -1}, {-3, -1}, {1, 2219}, {3, 2186}, {8, 2070}, {11, 2070},
                           {10, 2188}, {26, 2188}, {13, 2080}, {16, 2060}, {17, 2189}, {12, 2219}, {0, -1}}) {
        c.SeteCode(k.work);
        EXPECT_EQ(c.GetHelpId(), k.help) << k.work;
    }
    EXPECT_EQ(c.ObjectIdentifier(), "Cross Section Line");
}

TEST(CurvePrint, CoordinateRowDropsALabelThatWouldOverlapTheMiddleOne)
{
    TCurve c;
    c.NewPoint(-1, spPoint, 10, 100, 0);
    c.NewPoint(-1, spPoint, 10.3, 101, 0);
    TCallRecorder prn;
    c.PrintCoords(prn, 100, 100, 50, 2, "Arial", 0, 2);
    EXPECT_EQ(prn.Texts, (std::vector<std::string>{"101.00", "10.30"}));
    // Both points get their ticks; the curve itself is not changed.
    EXPECT_NE(prn.Calls.find("PrnLine 10.0000 50.0500 10.0000 49.9500"), std::string::npos);
    EXPECT_NE(prn.Calls.find("PrnLine 10.3000 50.0500 10.3000 49.9500"), std::string::npos);
    EXPECT_EQ(c.GetX(0), 10);
    TCallRecorder none;
    TCurve().PrintCoords(none, 100, 100, 50, 2, "Arial", 0, 2);
    EXPECT_EQ(none.Calls, "");
}

// The row is labelled outwards from its middle point: the first label
// left of it was kept when it stood only half a pitch off (the label
// pitch is the text height, 2 world metres here), so the two were written
// over each other; it now keeps a whole pitch, as every other label does.
TEST(CurvePrint, CoordinateRowKeepsTheLabelLeftOfTheMiddleOneAWholePitchOff)
{
    struct TCase {
        double Left;
        std::vector<std::string> Texts;
    };
    for (const TCase& k : {TCase{10.8, {"102.00", "12.00"}}, TCase{9.9, {"102.00", "12.00", "101.00", "9.90"}},
                           TCase{8.5, {"102.00", "12.00", "101.00", "8.50"}}}) {
        TCurve c;
        c.NewPoint(-1, spPoint, k.Left, 101, 0);
        c.NewPoint(-1, spPoint, 12, 102, 0);
        TCallRecorder prn;
        c.PrintCoords(prn, 100, 100, 50, 2, "Arial", 0, 2);
        EXPECT_EQ(prn.Texts, k.Texts) << k.Left;
    }
}

TEST(CurvePrint, PolylineAndCoordinateRowCallLists)
{
    TCurveTestSection s;
    // A line with a vertical step, points close enough to be dropped on
    // both sides of the middle, drawn from right to left.
    TCurve* c = s.Curve({{12, 99}, {4, 101.4}, {3.5, 101.45}, {0, 101.5}, {0, 100.5}, {-5, 100.2}, {-5.6, 100.1},
                         {-10, 100}},
                        1, 2);
    TCallRecorder prn;
    c->PrintTo(prn);
    c->PrintCoords(prn, 100, 200, 80, 2, "Arial", 255, 2);
    ExpectGoldenText(prn.Calls, "curve_print_calls.txt");
}

// ---- the golden images ----

class CurveDrawing : public ::testing::TestWithParam<double> {};

TEST_P(CurveDrawing, SelectedCurveWithAllLabels)
{
    const double scale = GetParam();
    BuildGammaTable();
    LoadMarkerImages();
    CreateLineTypes();
    {
        TViewSection f;
        f.View->Vars = {true, true, true, true, false, false, true};
        TCurve* c = AddCurve(f.S, {{-4, 0}, {-2, 0.5}, {0, 0.5}, {0, 1.5}, {2, 1.2}, {5, -0.5}}, 1, 2);
        c->SelectItemAt(2, 1.2);
        // The same part of the world at both scales: coordinates and slopes
        // as world texts at 4, as screen texts at 12.
        const int w = static_cast<int>(26 * scale), h = static_cast<int>(12 * scale);
        auto off = std::make_unique<polyra::vcTOffScreen>(w, h);
        polyra::vcSetContext(off.get());
        f.View->ViewScaleX = f.View->ViewScaleY = scale;
        const double hw = w / 2.0 / scale, hh = h / 2.0 / scale;
        polyra::vcSetWindow(0.5 - hw, 0.5 + hw, 0.5 - hh, 0.5 + hh);
        // The section view's dark background, on which the light labels read.
        polyra::vcSetClearColor4f(0.1f, 0.1f, 0.15f, 1);
        polyra::vcClear();
        c->Draw();
        c->DrawSelected();
        char name[64];
        std::snprintf(name, sizeof name, "section_curve_selected_scale%d", static_cast<int>(scale));
        EXPECT_TRUE(polyra::testing::MatchesGolden(*off->Surface, name));
        polyra::vcSetContext(nullptr);
    }
    FreeLineTypes();
    FreeMarkerImages();
}

INSTANTIATE_TEST_SUITE_P(ViewScales, CurveDrawing, ::testing::Values(4.0, 12.0));

// ---- the object inspector ----

namespace {

TObjectProperty* Row(TPropertyGroup& g, const std::string& name)
{
    const int i = g.FindProperty(name);
    return i < 0 ? nullptr : g.Properties[static_cast<size_t>(i)];
}

TPropertyGroup* SubGroup(TPropertyGroup* g, const std::string& name)
{
    return g ? dynamic_cast<TPropertyGroup*>(Row(*g, name)) : nullptr;
}

struct TInspectedCurve {
    TObjectInspector oi;
    TPropertyGroup* Page = nullptr;
    explicit TInspectedCurve(TCurve& c)
    {
        oi.DisplayMode = dmShowAll;
        oi.NewMerge();
        oi.NewBlock("Curve");
        oi.PushOwnerObject(&c);
        c.RegisterProperties(oi);
        oi.PopOwnerObject();
        oi.EndBlock();
        oi.EndMerge();
        Page = SubGroup(oi.CurrentMix.get(), TranslateText("Γενικά#Standard#"));
    }
    TGeneralProperty* Basic(const std::string& name) const
    {
        TPropertyGroup* g = SubGroup(Page, "Βασικά");
        return g ? static_cast<TGeneralProperty*>(Row(*g, name)) : nullptr;
    }
    TPropertyGroup* Geometry() const { return SubGroup(Page, "Γεωμετρία"); }
};

}  // namespace

TEST(CurveInspector, RowsFollowTheFamilyAndTheWallSwitch)
{
    TViewSection f;
    TCurve* guide = AddCurve(f.S, {{0, 0}, {5, 1}}, 8, 8);
    {
        TInspectedCurve in(*guide);
        ASSERT_NE(in.Page, nullptr);
        for (const char* row : {"Εργασία", "ID Γραμμής", "Κλάδος", "Πλευρά", "Πατά/Διαμορφώνει", "Γραμμή που πατά"})
            EXPECT_NE(in.Basic(row), nullptr) << row;
        for (const char* row : {"Δρόμος", "Σειρά υπολογισμού", "Αυτ. Ανίχνευση Τοιχίου"})
            EXPECT_EQ(in.Basic(row), nullptr) << row;
        EXPECT_FALSE(in.Basic("Εργασία")->ReadOnly);
        EXPECT_NE(dynamic_cast<TD_ErgasiaProperty*>(in.Basic("Εργασία")), nullptr);
        // The id stays whatever is typed.
        const int32_t id = guide->id;
        in.Basic("ID Γραμμής")->SetValue(-1, "77");
        EXPECT_EQ(guide->id, id);
        ASSERT_TRUE(in.Basic("Κλάδος")->SetValue(-1, "Μοναδικός"));
        EXPECT_EQ(guide->Klados, 3);
    }
    TCurve* wall = AddCurve(f.S, {{0, 0}, {0, 3}}, 12, 12);
    {
        TInspectedCurve in(*wall);
        EXPECT_NE(in.Basic("Αυτ. Ανίχνευση Τοιχίου"), nullptr);
        EXPECT_NE(in.Basic("Κλίση Πρανών (%)"), nullptr);
        EXPECT_NE(in.Basic("Διαμορφώνει Χωματουργικό"), nullptr);
        EXPECT_EQ(in.Basic("Πλευρά"), nullptr);
        EXPECT_EQ(in.Basic("Είδος Τοιχίου"), nullptr);
    }
    wall->ToixioAutoMark = false;
    {
        TInspectedCurve in(*wall);
        EXPECT_NE(in.Basic("Πλευρά"), nullptr);
        EXPECT_NE(in.Basic("Είδος Τοιχίου"), nullptr);
    }
    TCurve* layer = AddCurve(f.S, {{0, 0}, {5, 0}}, 6, 7);
    {
        TInspectedCurve in(*layer);
        EXPECT_NE(in.Basic("Σειρά υπολογισμού"), nullptr);
        EXPECT_NE(in.Basic("Κλάδος"), nullptr);
        EXPECT_EQ(in.Basic("Πατά/Διαμορφώνει"), nullptr);
    }
    // The ground's work cannot be changed.
    TInspectedCurve ground(*f.S.section.Fys());
    EXPECT_TRUE(ground.Basic("Εργασία")->ReadOnly);
}

TEST(CurveInspector, CurrentPointRowsAndThePointGrid)
{
    TViewSection f;
    TCurve* c = AddCurve(f.S, {{0, 0}, {5, 1}, {9, 2}}, 6, 7);
    {
        TInspectedCurve in(*c);
        ASSERT_NE(in.Geometry(), nullptr);
        EXPECT_NE(Row(*in.Geometry(), "Σημεία"), nullptr);
        EXPECT_EQ(SubGroup(in.Geometry(), "Επιλεγμένα"), nullptr);  // not the current item
    }
    c->SelectItemAt(5, 1);
    TInspectedCurve in(*c);
    TPropertyGroup* sel = SubGroup(in.Geometry(), "Επιλεγμένα");
    ASSERT_NE(sel, nullptr);
    EXPECT_TRUE(sel->Buttons & gbPrevNext);
    auto* no = static_cast<TGeneralProperty*>(Row(*sel, "Νο"));
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(no->GetValue(-1), "2");
    ASSERT_TRUE(static_cast<TGeneralProperty*>(Row(*sel, "Υψόμετρο"))->SetValue(-1, "3.5"));
    EXPECT_EQ(c->GetY(1), 3.5);
    ASSERT_TRUE(static_cast<TGeneralProperty*>(Row(*sel, "Δx από άξονα"))->SetValue(-1, "4"));
    EXPECT_EQ(c->GetX(1), 4);

    BuildPropertyTypes();
    TObjectInspector grid;
    EXPECT_EQ(c->RegisterMultiProperties(grid), 3);
    grid.Finish(3);
    ASSERT_EQ(grid.PropEditors.size(), 2u);
    EXPECT_EQ(grid.PropEditors[0]->Properties.size(), 3u);
    EXPECT_TRUE(grid.PropertyEditor(1)->Properties[0]->SetValue(2, "7.25"));
    EXPECT_EQ(c->GetY(2), 7.25);
}

TEST(CurveDebug, DumpsGoLineByLineToTheSinkAndNowhereWithoutOne)
{
    TCurveTestSection s;
    TCurve* c = s.Curve({{-1.5, 100.25}, {2, 101}}, 1, 2);
    c->AutoRemove = true;
    std::vector<std::string> lines;
    auto previous = SetSectionDebugSink([&lines](const std::string& l) { lines.push_back(l); });
    c->DebugCurve("after trim");
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], "    ");
    EXPECT_EQ(lines[1], "*** after trim ***");
    EXPECT_EQ(lines[2], std::string(60, '*'));
    EXPECT_EQ(lines[3].rfind("** Γραμμή " + std::to_string(c->id) + "   \"", 0), 0u);
    EXPECT_EQ(lines[5], "** AutoRemove ON");
    EXPECT_EQ(lines[6], "OdoId    =-1      OdoIdEx    =-1 ");
    EXPECT_EQ(lines[12].substr(0, 7), "** aa  ");
    EXPECT_NE(lines[13].find("-1.500000"), std::string::npos);
    EXPECT_NE(lines[13].find(" Nil "), std::string::npos);
    EXPECT_EQ(lines[15], std::string(60, '*'));
    lines.clear();
    c->DebugPoint(1, "");
    c->DebugPoint(5, "x");
    c->DebugPoint(nullptr, "x");
    TSecPoint stray;
    c->DebugPoint(&stray, "stray");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1].substr(0, 7), "    1  ");
    EXPECT_NE(lines[1].find("  2.0000 "), std::string::npos);
    EXPECT_EQ(lines[2], "stray");
    EXPECT_EQ(lines[4].substr(0, 6), "** -1 ");
    SetSectionDebugSink(previous);
    lines.clear();
    c->DebugCurve("");
    EXPECT_TRUE(lines.empty());
}

TEST(CurveInspector, UserAttributesOfTheProjectFollowOnTheirOwnPage)
{
    TViewSection f;
    TCurve* c = AddCurve(f.S, {{0, 0}, {5, 1}}, 6, 7);
    f.Project.AddAttribute(c, {"Owner", std::string("survey")});
    f.Project.AddAttribute(c, {"Lot", uint32_t(7)});
    f.Project.AddAttribute(c, {"Depth", 2.5});
    TInspectedCurve in(*c);
    TPropertyGroup* extra = SubGroup(in.oi.CurrentMix.get(), TranslateText("Πρόσθετα"));
    ASSERT_NE(extra, nullptr);
    ASSERT_EQ(extra->Properties.size(), 3u);
    EXPECT_EQ(static_cast<TGeneralProperty*>(Row(*extra, "Owner"))->GetValue(-1), "survey");
    EXPECT_EQ(static_cast<TGeneralProperty*>(Row(*extra, "Lot"))->GetValue(-1), "7");
    EXPECT_EQ(extra->Properties[2]->Name, "Depth");
    // A curve without attributes shows no page of them.
    TCurve* bare = AddCurve(f.S, {{0, 0}, {5, 1}}, 6, 7);
    TInspectedCurve none(*bare);
    EXPECT_EQ(SubGroup(none.oi.CurrentMix.get(), TranslateText("Πρόσθετα")), nullptr);
}
