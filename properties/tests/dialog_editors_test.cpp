// The clothoid dialog's live computation, the dialog editors and the
// section-code editors.
#include "properties/dialog_editors.h"

#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "graphics/drawing.h"
#include "graphics/drawing_kloth.h"
#include "graphics/drawing_layer.h"
#include "memory_paint_canvas.h"
#include "properties/code_editors.h"
#include "properties/kloth_form_model.h"
#include "core/error.h"
#include "properties/typed_editor_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace vialtro {
namespace {

struct Kloth : ::testing::Test {
    Kloth() : Drawing(&Project) {}
    TDrawingKloth& New(double R1, double R2, double A, bool cubic = false, int type = 0)
    {
        auto owned = std::make_unique<TDrawingKloth>(Drawing.GetDefaultLayer());
        TDrawingKloth& k = *owned;
        Drawing.GetDefaultLayer()->AddItem(std::move(owned));
        k.SetPoint(0, {0, 0});
        k.SetPoint(1, {10, 0});
        k.R1 = R1;
        k.R2 = R2;
        k.A = A;
        k.L2 = A * A / R2;
        k.Cubic = cubic;
        k.CubicAccuracy = type;
        return k;
    }
    ~Kloth() override { TypedEditorServices() = {}; }
    TProject Project;
    TDrawing Drawing;
};

TEST_F(Kloth, FromTheParameterGivesLengthAngleAndAnInfiniteStart)
{
    TKlothFormModel m;
    m.FillFormFromKloth(New(1e101, 100, 50), true);
    EXPECT_TRUE(m.CheckBox1);
    EXPECT_FALSE(m.R1Enabled);
    EXPECT_EQ(m.ed_R1, "Άπειρη");
    m.InputChanged(0, "50");
    EXPECT_DOUBLE_EQ(m.L, 25);
    EXPECT_EQ(m.ed_LA, "25.000000");
    EXPECT_EQ(m.ed_tAngle, "7.1620");
    EXPECT_EQ(m.ed_L1, "0.0000");
    EXPECT_EQ(m.Caption, "Ιδιότητες Κλωθοειδούς");
    EXPECT_FALSE(m.TabSheetCVisible);
    EXPECT_EQ(m.TabCaptions[0], "A --> L, ε");
}

TEST_F(Kloth, CubicOfTheFourthDegreeFromTheLength)
{
    TKlothFormModel m;
    m.FillFormFromKloth(New(1e101, 100, 50, true, 4), true);
    EXPECT_EQ(m.Caption, "Ιδιότητες Κυβικής Παραβολής");
    EXPECT_TRUE(m.TabSheetCVisible);
    EXPECT_TRUE(m.LCurveVisible);
    m.PageChanged(1);
    m.InputChanged(1, "40");
    EXPECT_NEAR(m.A, std::cbrt(1600.0 * 100), 1e-9);
    EXPECT_EQ(m.ed_AL.substr(0, 6), "54.288");
}

TEST_F(Kloth, AFiniteStartRadiusGivesTheStartLengthAndTickingMakesItInfinite)
{
    TKlothFormModel m;
    m.FillFormFromKloth(New(200, 100, 50), true);
    EXPECT_FALSE(m.CheckBox1);
    m.InputChanged(0, "50");
    EXPECT_DOUBLE_EQ(m.L1, 12.5);
    EXPECT_EQ(m.ed_L1, "12.5000");
    m.CheckBoxClicked(true);
    EXPECT_TRUE(std::isinf(m.R1));
    EXPECT_DOUBLE_EQ(m.L1, 0);
    EXPECT_EQ(m.ed_R1, "Άπειρη");
    // Unticked it shows the last finite start radius, not infinity.
    m.CheckBoxClicked(false);
    EXPECT_EQ(m.ed_R1, "200.000000");
    EXPECT_DOUBLE_EQ(m.R1, 200);
}

TEST_F(Kloth, AZeroOrUnreadableEndRadiusChangesNoText)
{
    TKlothFormModel m;
    m.FillFormFromKloth(New(1e101, 100, 50), true);
    const std::string la = m.ed_LA, angle = m.ed_tAngle;
    for (const char* r : {"0", "abc"}) {
        m.RChanged(r);
        m.InputChanged(0, "70");
        EXPECT_EQ(m.ed_LA, la) << r;
        EXPECT_EQ(m.ed_tAngle, angle) << r;
    }
    // Text that is not a number reads as 0 in the input.
    m.RChanged("100");
    m.InputChanged(0, "x");
    EXPECT_EQ(m.A, 0);
    EXPECT_EQ(m.ed_LA, "0.000000");
}

// A curve length that no parabola of the type reaches on R once filled the
// texts and, on OK, the drawing's curve with NaN.
TEST_F(Kloth, ACurveLengthNoParabolaReachesChangesNothing)
{
    for (const bool accurate : {true, false}) {
        TKlothFormModel m;
        m.FillFormFromKloth(New(1e101, 100, 50, true, 0), accurate);
        m.PageChanged(3);
        const double A = m.A, L = m.L, e = m.e;
        const std::string lll = m.ed_LLL, ell = m.ed_eLL, angle = m.ed_tAngle;
        m.InputChanged(3, "2000");
        EXPECT_EQ(m.A, A) << accurate;
        EXPECT_EQ(m.L, L) << accurate;
        EXPECT_EQ(m.e, e) << accurate;
        EXPECT_EQ(m.ed_LLL, lll) << accurate;
        EXPECT_EQ(m.ed_eLL, ell) << accurate;
        EXPECT_EQ(m.ed_tAngle, angle) << accurate;
    }
}

TEST_F(Kloth, OKWritesTheValuesBackAndTheRowSummarisesThem)
{
    TDrawingKloth& k = New(1e101, 100, 50);
    TKlothFormModel m;
    m.FillFormFromKloth(k, true);
    m.RChanged("200");
    m.InputChanged(0, "100");
    m.FillKlothFromForm(k);
    EXPECT_EQ(k.R2, 200);
    EXPECT_EQ(k.A, 100);
    EXPECT_EQ(k.L2, 50);
    TKlothProperty p;
    p.SetOwnerObject(&k);
    EXPECT_EQ(p.GetValue(-1), " R1 = Άπειρο R2 = 200.000 L1 = 0.000 L2 = 50.000");
    int opened = 0;
    TypedEditorServices().EditKloth = [&](TDrawingKloth& item) {
        ++opened;
        EXPECT_EQ(&item, &k);
        return false;
    };
    EXPECT_FALSE(p.Edit());
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(p.SetValue(-1, "x"));
}

TEST(DialogEditors, VertexKindTextsAreEmptyForZeroElevenAndTwentyFive)
{
    const std::map<int, std::string> kinds = {
        {1, "Κλωθοειδής Κύκλος Κλωθοειδής"},
        {2, "Παραβολή Κύκλος Παραβολή"},
        {10, "Κανιστροειδής"},
        {20, "Κλωθοειδής Κύκλος Ωοειδής Κύκλος Κλωθοειδής (2 κορυφές)"},
        {21, "Βοηθητική"},
        {22, "Κλωθοειδής Κύκλος Κλωθοειδής (2 κορυφές)"},
        {23, "Κλωθοειδής Κύκλος Κύκλος Κλωθοειδής (2 κορυφές)"}};
    for (const auto& [code, text] : kinds)
        EXPECT_EQ(KoryfiKindText(code), text);
    for (int code : {0, 11, 25, 3, -1})
        EXPECT_EQ(KoryfiKindText(code), "") << code;
}

TEST(DialogEditors, ImageExtensionsAreComparedInLowerCase)
{
    EXPECT_TRUE(IsImageFileExtension("/a/b/C.PNG"));
    EXPECT_TRUE(IsImageFileExtension("x.jpeg"));
    EXPECT_TRUE(IsImageFileExtension("x.Bmp"));
    EXPECT_FALSE(IsImageFileExtension("x.tif"));
    EXPECT_FALSE(IsImageFileExtension("/a.png/b"));
}

class TFakeListOwner : public TCloneable, public IPointListOwner {
public:
    bool Undoable() const override { return false; }
    bool SoleSelection() const override { return Sole; }
    int32_t PointListKind() const override { return Kind; }
    void ShowPointList(int32_t n) override { Shown = n; }
    bool Sole = true;
    int32_t Kind = 0;
    int32_t Shown = -1;
};

TEST(DialogEditors, PointListOpensForOneKnownItemAndRaisesForAnUnknownClass)
{
    TFakeListOwner owner;
    std::vector<int> points(7);
    TObjectListProperty p;
    p.SetOwnerObject(&owner);
    p.ReadP = &points;
    p.ListCount = [](const void* l) { return static_cast<int32_t>(static_cast<const std::vector<int>*>(l)->size()); };
    EXPECT_EQ(p.GetValue(-1), "7");
    EXPECT_FALSE(p.Edit());
    EXPECT_EQ(owner.Shown, 7);
    owner.Shown = -1;
    owner.Sole = false;
    EXPECT_FALSE(p.Edit());
    EXPECT_EQ(owner.Shown, -1);
    owner.Sole = true;
    owner.Kind = 9;
    try {
        p.Edit();
        FAIL();
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "TObjectListPropety.Edit: Unknown item");
    }
}

struct TDialogValues {
    std::string Text = "κείμενο";
    int Calls = 0;
    double Real = 2.5;
    std::string GetText() const { return Text; }
    void SetText(const std::string& v)
    {
        Text = v;
        ++Calls;
    }
    double GetReal() const { return Real; }
    void SetReal(double v)
    {
        Real = v;
        ++Calls;
    }
};

TEST(DialogEditors, DialogRowsHandTheirEditToTheSetterAndStoreNothingThemselves)
{
    TDialogValues v;
    TDialogProperty d;
    d.ReadF = MakeGetter<&TDialogValues::GetText>(&v);
    d.WriteP = MakeSetter<&TDialogValues::SetText>(&v);
    EXPECT_EQ(d.GetValue(-1), "κείμενο");
    EXPECT_TRUE(d.SetValue(-1, "x"));
    EXPECT_EQ(v.Calls, 0);
    EXPECT_FALSE(d.Edit());
    EXPECT_EQ(v.Calls, 1);
    EXPECT_EQ(v.Text, "");
    TRealDialogProperty r;
    r.ReadF = MakeGetter<&TDialogValues::GetReal>(&v);
    r.WriteP = MakeSetter<&TDialogValues::SetReal>(&v);
    EXPECT_FALSE(r.SetValue(-1, "3"));
    EXPECT_EQ(v.Real, 0);
    EXPECT_TRUE(r.Edit());
    TGroundProperty g;
    EXPECT_EQ(g.GetValue(-1), "Περισσότερα...");
    EXPECT_TRUE(g.Edit(2));
}

// ---- section codes ----

struct TCodes {
    int32_t N = 0;
    int32_t GetN() const { return N; }
    void SetN(int32_t v) { N = v; }
};

template <class P>
std::unique_ptr<P> Bound(TCodes& c)
{
    auto p = std::make_unique<P>();
    p->ReadF = MakeGetter<&TCodes::GetN>(&c);
    p->WriteP = MakeSetter<&TCodes::SetN>(&c);
    return p;
}

TEST(CodeEditors, FixedListsStoreZeroForUnknownTextsAndCutFillOneForAnyButCut)
{
    TCodes c;
    auto snap = Bound<TD_SnapToProperty>(c);
    EXPECT_EQ(snap->GetListValue(2), "Διαμορφώνει");
    EXPECT_EQ(snap->GetListValue(3), "");
    ASSERT_TRUE(snap->SetValue(-1, "Πατά"));
    EXPECT_EQ(c.N, 1);
    ASSERT_TRUE(snap->SetValue(-1, "άγνωστο"));
    EXPECT_EQ(c.N, 0);
    auto branch = Bound<TD_KladosProperty>(c);
    c.N = 3;
    EXPECT_EQ(branch->GetValue(-1), "Μοναδικός");
    c.N = 4;
    EXPECT_EQ(branch->GetValue(-1), "");
    auto side = Bound<TD_SideProperty>(c);
    ASSERT_TRUE(side->SetValue(-1, "Κέντρο"));
    EXPECT_EQ(c.N, 3);
    auto cut = Bound<TD_OrygEpixProperty>(c);
    ASSERT_TRUE(cut->SetValue(-1, "Ορύγματος"));
    EXPECT_EQ(c.N, 0);
    ASSERT_TRUE(cut->SetValue(-1, "κάτι"));
    EXPECT_EQ(c.N, 1);
}

TEST(CodeEditors, EqualRoadSetShortNamesStoreTheFirstInManagerOrder)
{
    TProject project;
    ASSERT_TRUE(project.Manager);
    TRoadSet* a = project.Manager->AddRoadSet(-1);
    TRoadSet* b = project.Manager->AddRoadSet(-1);
    b->Name = a->Name;
    ASSERT_EQ(a->ShortName(), b->ShortName());
    TCodes c;
    c.N = b->Id;
    auto road = Bound<TD_RoadProperty>(c);
    road->OwnerProject = &project;
    EXPECT_EQ(road->GetListValue(0), a->ShortName());
    EXPECT_EQ(road->GetListValue(2), "");
    ASSERT_TRUE(road->SetValue(-1, a->ShortName()));
    EXPECT_EQ(c.N, a->Id);
    EXPECT_FALSE(road->SetValue(-1, "καμία"));
    c.N = 999;
    EXPECT_EQ(road->GetValue(-1), "");
}

class TFakeCatalogue : public IEarthworkCatalogue {
public:
    std::vector<TCatalogueWork> Works() const override { return List; }
    const TCatalogueWork* WorkByCode(int32_t code) const override
    {
        for (const auto& w : List)
            if (w.Code == code)
                return &w;
        return nullptr;
    }
    const TCatalogueWork* WorkByFullName(const std::string& n) const override
    {
        for (const auto& w : List)
            if (w.FullName == n)
                return &w;
        return nullptr;
    }
    std::vector<TCatalogueWork> List{{2, "Οδόστρωμα Βάση", 0x808080}, {3, "Οδόστρωμα Υπόβαση", 0x404040},
                                     {5, "Χωματουργικά Όρυγμα", 0xFF0000}};
};

class TFakeCurve : public TCloneable, public IWorkCodeOwner {
public:
    bool Undoable() const override { return false; }
    const IEarthworkCatalogue* WorkCatalogue() const override { return &Catalogue; }
    bool IsSectionArea() const override { return Area; }
    TFakeCatalogue Catalogue;
    bool Area = false;
};

TEST(CodeEditors, WorksOfCodeThreeOrLessAreOfferedForAreasOnlyAndDrawTheirColour)
{
    TFakeCurve curve;
    TCodes c;
    c.N = 5;
    auto work = Bound<TD_ErgasiaProperty>(c);
    work->SetOwnerObject(&curve);
    EXPECT_EQ(work->GetListValue(0), "Χωματουργικά Όρυγμα");
    EXPECT_EQ(work->GetListValue(1), "");
    curve.Area = true;
    EXPECT_EQ(work->GetListValue(1), "Οδόστρωμα Υπόβαση");
    EXPECT_EQ(work->GetValue(-1), "Χωματουργικά Όρυγμα");
    c.N = 77;
    EXPECT_EQ(work->GetValue(-1), "Error in Ergasia Big Name");
    EXPECT_FALSE(work->SetValue(-1, "κανένα"));
    EXPECT_EQ(c.N, 77);
    ASSERT_TRUE(work->SetValue(-1, "Οδόστρωμα Βάση"));
    EXPECT_EQ(c.N, 2);
    test::TMemoryPaintCanvas list(100, 16), row(100, 16);
    work->ListDrawValue("Χωματουργικά Όρυγμα", list, TPropRect{0, 0, 100, 16}, false, true);
    EXPECT_EQ(list.Rgb(1, 8), 0xFF0000u);
    EXPECT_EQ(list.Rgb(4, 8), 0xFFFFFFu);
    EXPECT_EQ(list.Texts[0].X, 7);
    work->ListDrawValue("Χωματουργικά Όρυγμα", row, TPropRect{0, 0, 100, 16}, false, false);
    EXPECT_EQ(row.Rgb(50, 1), 0xFF0000u);
    EXPECT_EQ(row.Rgb(50, 2), 0xFFFFFFu);
    EXPECT_EQ(row.Texts[0].Y, 2);
}

class TFakePickView : public ISectionPickView {
public:
    void StartObjectPick(int32_t row) override { PickRow = row; }
    bool PickedCurve(int32_t& id, int32_t& order) const override
    {
        id = 41;
        order = 6;
        return IsCurve;
    }
    int32_t InspectorRow() const override { return 3; }
    int32_t PickRow = -1;
    bool IsCurve = true;
};

TEST(CodeEditors, PicksStartInTheSectionWindowAndAnAreaStoresNothing)
{
    TFakePickView view;
    TCodes c;
    auto snapItem = Bound<TD_SnapItemProperty>(c);
    auto order = Bound<TD_CalcOrderProperty>(c);
    snapItem->aGrx = order->aGrx = &view;
    EXPECT_TRUE(snapItem->Edit());
    EXPECT_EQ(view.PickRow, 3);
    EXPECT_TRUE(snapItem->SetValue(-1, ""));
    EXPECT_EQ(c.N, 41);
    EXPECT_TRUE(order->SetValue(-1, ""));
    EXPECT_EQ(c.N, 7);
    view.IsCurve = false;
    c.N = 0;
    EXPECT_TRUE(snapItem->SetValue(-1, ""));
    EXPECT_TRUE(order->SetValue(-1, ""));
    EXPECT_EQ(c.N, 0);
}

}  // namespace
}  // namespace vialtro
