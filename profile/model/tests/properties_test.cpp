// What the inspector shows of a grade line with a selected PI, of a ground
// line and of a mandatory point, and the rows of the point grids.
#include "profile_test_view.h"

#include "profile/masshaul/bruckner_line.h"
#include "profile/model/lse_mass_haul_items.h"

#include "core/property_types.h"
#include "core/translate.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "properties/property_editor.h"
#include "properties/property_group.h"

#include <gtest/gtest.h>

#include <array>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

TObjectProperty* Item(TPropertyGroup& g, const std::string& name)
{
    const int i = g.FindProperty(name);
    return i < 0 ? nullptr : g.Properties[static_cast<size_t>(i)];
}

// Null both for an unknown name and for a name that belongs to a single property rather than a
// group.
TPropertyGroup* Group(TPropertyGroup& g, const std::string& name) { return dynamic_cast<TPropertyGroup*>(Item(g, name)); }

// The registration of one object as the inspector collects it.
struct TInspected {
    TObjectInspector oi;
    // Points into what oi collected, so it is valid only as long as this object lives. It stays
    // null if the page was not registered.
    TPropertyGroup* Page = nullptr;
    explicit TInspected(TCloneable& object, IInspectable& inspectable)
    {
        // The calls nest: merge, block, owner, and are closed in reverse order. CurrentMix is read
        // only after EndMerge.
        oi.DisplayMode = dmShowAll;
        oi.NewMerge();
        oi.NewBlock("Profile");
        oi.PushOwnerObject(&object);
        inspectable.RegisterProperties(oi);
        oi.PopOwnerObject();
        oi.EndBlock();
        oi.EndMerge();
        Page = Group(*oi.CurrentMix, "Γενικά");
    }
    // The cast to TGeneralProperty is unchecked, so name must be a plain property and not a
    // subgroup. A missing page, group or name gives null, which the tests use to prove that a row
    // is absent.
    TGeneralProperty* Property(const std::string& group, const std::string& name) const
    {
        TPropertyGroup* g = Page ? Group(*Page, group) : nullptr;
        return g ? static_cast<TGeneralProperty*>(Item(*g, name)) : nullptr;
    }
};

}  // namespace

TEST(ProfileInspector, SelectedPIShowsItsRadiusAndTheMinimumOfItsKind)
{
    TProfileInView p;
    TPolyLine* line = p.Lse->NewPLine();
    // The grades are +3 %, -2 % and +4 %, so PI 1 is a crest and PI 2 a sag. The end PIs carry no
    // curve.
    for (auto [x, y, r] : {std::array{0.0, 100.0, 0.0}, {200, 106, 5000}, {400, 102, 3000}, {600, 110, 0}})
        line->Addpoint(-1, x, y)->_ArcRadius = r;
    line->CalcAllPIs();
    p.View->SetCurrentItem(line);
    // For a grade line the selected item is an index into PIList. It has to be set before
    // TInspected is built, because the rows are registered in that constructor.
    p.View->CurrentData.Item = 1;
    {
        TInspected crest(*line, *line);
        ASSERT_NE(crest.Page, nullptr);
        EXPECT_NE(crest.Property("Βασικά", "Όνομα"), nullptr);
        ASSERT_NE(crest.Property("Επιλεγμένα", "Ακτίνα"), nullptr);
        EXPECT_NE(crest.Property("Επιλεγμένα", "Min Hk"), nullptr);
        EXPECT_EQ(crest.Property("Επιλεγμένα", "Min Hw"), nullptr);
        EXPECT_TRUE(crest.Property("Επιλεγμένα", "Min Hk")->ReadOnly);
        // Typing a radius recomputes the line.
        EXPECT_TRUE(crest.Property("Επιλεγμένα", "Ακτίνα")->SetValue(-1, "2000"));
        EXPECT_EQ(line->PIList[1]->Radius(), 2000);
        // Tangent length is the radius times half the change of grade: 2000 * (0.03 + 0.02) / 2 =
        // 50. The old radius of 5000 would give 125, so this shows that the line was recomputed.
        EXPECT_NEAR(line->PIList[1]->T, 50, 1e-9);
    }
    p.View->CurrentData.Item = 2;
    // A new registration is needed for the new selection; the crest's rows were collected for PI
    // 1.
    TInspected sag(*line, *line);
    EXPECT_NE(sag.Property("Επιλεγμένα", "Min Hw"), nullptr);
    EXPECT_EQ(line->minHw, 1900);  // 60 km/h

    BuildPropertyTypes();
    TObjectInspector grid;
    // One property a vertex and column: the grid's Finish keeps both columns.
    EXPECT_EQ(line->RegisterMultiProperties(grid), 4);
    // Takes the vertex count that RegisterMultiProperties returned. The eight registered
    // properties, four vertices by two columns, end up in two editors of four.
    grid.Finish(4);
    ASSERT_EQ(grid.PropEditors.size(), 2u);
    EXPECT_EQ(grid.PropEditors[0]->Properties.size(), 4u);
    EXPECT_EQ(grid.PropEditors[0]->GUID, ptProfileDistance);
    // The first argument is the row: 3 reaches the last vertex although the call goes through the
    // column's first property. The inspector tests above pass -1, as they edit the one selected
    // item.
    EXPECT_TRUE(grid.PropertyEditor(1)->Properties[0]->SetValue(3, "111"));
    EXPECT_EQ(line->PIList[3]->y, 111);
}

TEST(ProfileInspector, GroundLineAndMandatoryPoint)
{
    TProfileInView p;
    TMhkoLine* line = p.Lse->NewMLine();
    for (int i = 0; i < 3; ++i) {
        // The section comes first because a ground point is given only a height; its station is
        // the x of the section with the same index.
        p.Lse->NewSection(-1)->x = 10.0 * i;
        line->Addpoint(-1, 100 + i, true);
    }
    p.View->SetCurrentItem(line);
    p.View->CurrentData.Item = 1;
    TInspected ground(*line, *line);
    ASSERT_NE(ground.Property("Επιλεγμένα", "Χ.Θ."), nullptr);
    EXPECT_TRUE(ground.Property("Επιλεγμένα", "H")->SetValue(-1, "105"));
    EXPECT_EQ(line->Points[1]->y, 105);
    // Section 1 stands at 10 between neighbours at 0 and 20, so 50 is cut back to 20. The edit
    // moves the profile's section, not a value of the ground line.
    EXPECT_TRUE(ground.Property("Επιλεγμένα", "Χ.Θ.")->SetValue(-1, "50"));
    EXPECT_EQ(p.Lse->Sections[1]->x, 20);  // held at its neighbour
    EXPECT_NE(ground.Property("Βασικά", "Χρώμα"), nullptr);

    TMandatoryPoint* mp = p.Lse->MandatoryPoints.Add(25, 101);
    TInspected point(*mp, *mp);
    ASSERT_NE(point.Property("Βασικά", "Χ.Θ."), nullptr);
    EXPECT_TRUE(point.Property("Βασικά", "Όνομα")->SetValue(-1, "Κόμβος"));
    EXPECT_EQ(mp->fCaption, "Κόμβος");
    EXPECT_TRUE(point.Property("Βασικά", "Χ.Θ.")->SetValue(-1, "30"));
    EXPECT_EQ(mp->fX, 30);
}

// A balancing line shows its volume and the stations of its span, read only,
// the stations with the road set's start chainage.
TEST(ProfileInspector, BalancingLineShowsItsVolumeAndSpanReadOnly)
{
    TProfileInView p;
    auto curve = std::make_unique<TBrucknerLine>();
    // Each row is a station with its cut and its fill. Cut outweighs fill up to station 20 and
    // fill outweighs cut from 40 on, so the curve rises and then falls, and a level line can span
    // it.
    for (auto [x, cut, fill] : {std::array{0.0, 10.0, 0.0}, {20, 6, 2}, {40, 1, 5}, {60, 0, 6}, {80, 0, 0}}) {
        curve->Origmata->Add(x, cut);
        curve->Epixomata->Add(x, fill);
        curve->Names->Add(x, 0);
    }
    // The curve is computed before the line is inserted, since the ends of the line's span are
    // found where its level meets the curve.
    curve->InsertExtraSections();
    curve->CalcBruckner();
    curve->RebuildConstructions();
    curve->StartKilometer = 1000;
    ASSERT_EQ(curve->InsertDistributionLine(100, 0, 1), 0);
    // From here the profile owns the curve, and the test reaches it only through BrucknerLine.
    p.Lse->BrucknerLine = std::move(curve);
    TMassHaulItems* items = p.Lse->SyncMassHaulItems();
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->Lines.size(), 1u);
    TDistributionLineGrx& line = *items->Lines[0];
    // Owner and inspected object differ here: the profile is pushed as the owner, while the line's
    // view item registers the rows.
    TInspected shown(*p.Lse, line);
    const TDistributionLine& l = *p.Lse->BrucknerLine->DistrLines.getitem(0);
    for (const char* name : {"Όγκος", "Αριστερή Χ.Θ.", "Δεξιά Χ.Θ."}) {
        ASSERT_NE(shown.Property("Βασικά", name), nullptr) << name;
        EXPECT_TRUE(shown.Property("Βασικά", name)->ReadOnly) << name;
    }
    EXPECT_EQ(l.Level(), 100);
    EXPECT_NEAR(l.LeftX(), 11.667, 1e-3);
    // Only the shown value carries the start chainage: LeftX stays near 11.667 and the inspector
    // gives about 1011.667.
    EXPECT_NEAR(std::stod(shown.Property("Βασικά", "Αριστερή Χ.Θ.")->GetValue(-1)), 1000 + l.LeftX(), 1e-3);
    EXPECT_NEAR(std::stod(shown.Property("Βασικά", "Όγκος")->GetValue(-1)), 100, 1e-9);
}
