/*
 * Drives the inspector's row presenter over fake objects and checks the rows, current row and
 * edits that result. A test puts objects into the fake view's selection and calls Refill, which
 * reads them through the presenter's Reader and lays out rows in the grid; the checks then look at
 * the grid and the presenter. Row numbers count the dummy, heading and spacing rows too, so a
 * change to the fake shape's registrations moves them. Fold and visibility states are global, so
 * tests that alter them clear them again.
 */
#include "properties/inspector_presenter.h"

#include "core/translate.h"
#include "document/undo.h"
#include "graphics/grx_item.h"
#include "properties/inspectable.h"
#include "properties/inspector_grid.h"
#include "properties/inspector_view.h"
#include "properties/tests/fake_inspector_view.h"
#include "properties/property_editor.h"
#include "properties/property_error.h"
#include "properties/visual_states.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

// An object with two groups of four editable reals and a read-only one.
class TFakeShape : public TBoundedGrxItem, public IInspectable {
public:
    // Without the extra group two shapes differ in what they register, which the sidebar test
    // needs to get a property held by only some of the objects.
    explicit TFakeShape(bool withExtra = true) : Extra(withExtra) {}
    bool Undoable() const override { return true; }
    std::string ObjectIdentifier() const override { return "Shape"; }
    std::string ObjectName(bool plural, const TFloatData&) const override { return plural ? "Σχήματα" : "Σχήμα"; }
    // Every writable row goes through SetV0, so an edit of any of them lands in V[0]. The getters
    // still read their own element, so v5 shows V[5] but writes V[0].
    void RegisterProperties(TObjectInspector& oi) override
    {
        oi.OpenPage("Γενικά");
        for (int g = 0; g < 2; ++g) {
            oi.Open(g == 0 ? "Πρώτη" : "Δεύτερη");
            for (int i = 0; i < 4; ++i)
                oi.AddReal("v" + std::to_string(g * 4 + i), &V[g * 4 + i], MakeSetter<&TFakeShape::SetV0>(this));
            // The empty setter makes this row read-only. It stands at the end of the first group,
            // so navigation has to pass over it and the run of editable rows ends at v3.
            if (g == 0)
                oi.AddReal("μόνο", &V[0], TSetProcType{});
            oi.Close();
        }
        if (Extra) {
            oi.Open("Άλλα");
            oi.AddReal("extra", &V[0], MakeSetter<&TFakeShape::SetV0>(this));
            oi.Close();
        }
        oi.ClosePage();
    }
    void SetV0(double v) { V[0] = v; }
    double V[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    bool Extra;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable*) const override { return std::make_unique<TFakeShape>(); }
    void AssignTo(TCloneable& c) const override { std::copy(V, V + 8, static_cast<TFakeShape&>(c).V); }
};

using TView = test::TFakeInspectorView;

// Members are destroyed in reverse order, so the presenter goes before the grid and the view it
// refers to. Keep p last.
struct Presenter {
    TInspectorRowList grid;
    TView view;
    TInspectorPresenter p{grid};
    Presenter()
    {
        p.Reader.Grx = &view;
        // Style and size are fixed because the expected row order and heights depend on them.
        p.Options.Style = 0;
        p.Options.SizeConfiguration = 0;
        p.Options.PageMode = pmMultiPage;
    }
    // Gives the visible rows as one string: a heading ends in a colon, a property in a comma. Rows
    // without a property, such as the dummy and the spacing, are left out, so positions in the
    // string are not row numbers.
    std::string Names()
    {
        std::string s;
        for (int r = 0; r < grid.GetRowCount(); ++r)
            if (auto* prop = grid.GetRowData(r).ObjectProperty)
                s += prop->Name + (grid.GetRowData(r).Tag == rdPropertyGroup ? ":" : ",");
        return s;
    }
};

TEST(InspectorStyle, RowHeightsScaleWithHalvesToEvenAndDeepLevelsShift)
{
    TInspectorStyle s;
    s.GetStyleParameters(0, 3, 144);
    // Taking 144 over 96 as a scale of 1.5, whole base heights of 29 and 23 give 43.5 and 34.5.
    // Halves to even make them 44 and 34, while plain rounding up would give 35 for the second.
    EXPECT_EQ(s.DefaultPropertyGroupHeight, 44);
    EXPECT_EQ(s.DefaultPropertyHeight, 34);
    EXPECT_EQ(s.IndentWidth(3), 16);
    EXPECT_EQ(s.DeepShift(3), 16);
    EXPECT_EQ(s.SpacingSize, 12u);
    s.GetStyleParameters(2, 0, 96);
    EXPECT_EQ(s.SortingMode, smSortTopLevel);
    EXPECT_FALSE(s.ShowHeadings);
    EXPECT_EQ(s.SpacingSize, 2u);
    EXPECT_EQ(s.VisiblePointers, cpLeft | cpRight);
    EXPECT_EQ(s.IndentWidth(1), 16);  // the left pointer's step in a flat style
    // Out of range: the parameters stay.
    s.GetStyleParameters(7, 9, 96);
    // These values are left from the call with style 2 and size 0, so the order of the calls
    // matters.
    EXPECT_EQ(s.SortingMode, smSortTopLevel);
    EXPECT_EQ(s.DefaultPropertyHeight, 17);
}

TEST(InspectorPresenter, RowsFollowTheMergedTreeWithHeadingsAndSpacing)
{
    TFakeShape a;
    Presenter t;
    t.view.Selection = {&a};
    t.p.Refill();
    EXPECT_EQ(t.p.PageTabs, (std::vector<std::string>{"Γενικά"}));
    EXPECT_EQ(t.Names(), "Πρώτη:v0,v1,v2,v3,μόνο,Δεύτερη:v4,v5,v6,v7,Άλλα:extra,");
    // The layout is dummy 0, heading 1, v0 to v3 in rows 2 to 5, the read-only row 6, spacing 7,
    // and then the second heading in row 8.
    EXPECT_EQ(t.grid.GetRowData(0).Tag, rdDummy);
    EXPECT_EQ(t.grid.RowHeight(0), 1);
    EXPECT_EQ(t.grid.GetRowData(7).Tag, rdSpacing);
    EXPECT_EQ(t.grid.RowHeight(7), 8);
    EXPECT_EQ(t.grid.CellText(2), "1.000");
    EXPECT_EQ(t.p.GetCurrentRow(), 2);  // the first editable row
    EXPECT_FALSE(t.p.SidebarVisible);   // style normal, one block

    // Style flat 1: one flat list sorted by full name, no headings.
    t.p.Options.Style = 1;
    // Only an option changed, not the selection, so the rows are laid out again without a Refill.
    // The order follows the group names, Άλλα, Δεύτερη, Πρώτη, and within the last one Latin v
    // sorts before Greek μ.
    t.p.UpdateProperties();
    EXPECT_EQ(t.Names(), "extra,v4,v5,v6,v7,v0,v1,v2,v3,μόνο,");
    EXPECT_TRUE(t.p.SidebarVisible);
}

TEST(InspectorPresenter, CtrlDownGoesToTheEndOfTheRunThenOfTheNextRun)
{
    TFakeShape a;
    Presenter t;
    t.view.Selection = {&a};
    t.p.Refill();
    const int first = t.p.GetCurrentRow();
    // From v0 the jump stops at v3 and not at the read-only row after it. From v3, already the end
    // of its run, it goes on to the end of the next one, v7; backwards it goes to the starts, v4
    // and then v0.
    const int fourth = t.p.GetNextOwnerSelectableRow(first);
    EXPECT_EQ(t.grid.GetRowData(fourth).ObjectProperty->Name, "v3");
    const int next = t.p.GetNextOwnerSelectableRow(fourth);
    EXPECT_EQ(t.grid.GetRowData(next).ObjectProperty->Name, "v7");
    EXPECT_EQ(t.grid.GetRowData(t.p.GetPrevOwnerSelectableRow(next)).ObjectProperty->Name, "v4");
    EXPECT_EQ(t.grid.GetRowData(t.p.GetPrevOwnerSelectableRow(t.p.GetPrevOwnerSelectableRow(next)))
                  .ObjectProperty->Name,
              "v0");
    // The row count is one past the last row, so searching backwards from it finds the last
    // selectable row.
    EXPECT_EQ(t.p.GetPrevSelectableRow(t.grid.GetRowCount()), t.p.FindPropertyRow("Shape.Γενικά.Άλλα.extra"));
    // Row 0 is the dummy row, which cannot be current; the call throws instead of moving to a
    // neighbour.
    EXPECT_THROW(t.p.SetCurrentRow(0), EPropertyError);
}

TEST(InspectorPresenter, TheCurrentRowSurvivesARefillByIdentifierInAnyCase)
{
    TFakeShape a;
    Presenter t;
    t.view.Selection = {&a};
    t.p.Refill();
    // The identifier is upper case including accented Greek letters, so the comparison has to fold
    // more than ASCII.
    t.p.SetCurrentRow(t.p.FindPropertyRow("SHAPE.ΓΕΝΙΚΆ.ΔΕΎΤΕΡΗ.V6"));
    t.p.Refill();
    EXPECT_EQ(t.p.GetCurrentProperty()->Name, "v6");
    // Gone: the first editable row.
    VisualStates().clear();
    // Hiding the group takes away the row of v6, so the saved identifier finds nothing in the next
    // Refill.
    SetPropertyVisible("Shape.Γενικά.Δεύτερη", false);
    t.p.Refill();
    EXPECT_EQ(t.p.GetCurrentProperty()->Name, "v0");
    VisualStates().clear();
    t.view.Selection.clear();
    t.p.Refill();
    EXPECT_EQ(t.p.PageTabs.size(), 1u);  // the default properties
    EXPECT_EQ(t.p.GetCurrentRow(), -1);  // all read-only
}

TEST(InspectorPresenter, FoldingAndClosingAGroupGoThroughItsButtons)
{
    VisualStates().clear();
    TFakeShape a;
    Presenter t;
    t.view.Selection = {&a};
    t.p.Refill();
    const int heading = 1;
    ASSERT_EQ(t.grid.GetRowData(heading).Tag, rdPropertyGroup);
    ASSERT_EQ(t.grid.GetRowData(heading).Buttons.size(), 2u);
    EXPECT_TRUE(t.grid.GetRowData(heading).Buttons[0].Visible);
    EXPECT_EQ(t.grid.GetRowData(heading).Buttons[0].Hint, TranslateText("Άναδίπλωση"));
    // A click lays the rows out again and changes the heading's buttons, so their number is
    // checked anew before index 2 is used. The close button is there only once the group is
    // folded.
    t.p.ClickButton(heading, 0);  // fold
    EXPECT_EQ(t.Names(), "Πρώτη:Δεύτερη:v4,v5,v6,v7,Άλλα:extra,");
    ASSERT_EQ(t.grid.GetRowData(heading).Buttons.size(), 3u);
    EXPECT_EQ(t.grid.GetRowData(heading).Buttons[2].Hint, TranslateText("Κλείσιμο"));
    t.p.ClickButton(heading, 2);  // close
    EXPECT_EQ(t.Names(), "Δεύτερη:v4,v5,v6,v7,Άλλα:extra,");
    VisualStates().clear();
}

TEST(InspectorPresenter, ACommitIsOneUndoBlockAndNoneOnTheDefaultProperties)
{
    TFakeShape a, b;
    Presenter t;
    TUndo undo(nullptr);
    t.p.Undo = &undo;
    t.view.Selection = {&a, &b};
    t.p.Refill();
    // The current row is v0, merged from both shapes, so one commit writes 9 to two objects but
    // leaves a single undo block.
    EXPECT_TRUE(t.p.CommitEdit("9"));
    EXPECT_EQ(a.V[0], 9);
    EXPECT_EQ(b.V[0], 9);
    EXPECT_EQ(undo.BlockCount(), 1);
    // A text that is no number is refused, and the refused edit leaves no empty undo block behind.
    EXPECT_FALSE(t.p.CommitEdit("nine"));
    EXPECT_EQ(undo.BlockCount(), 1);

    std::string name = "x";
    struct TName {
        std::string* s;
        std::string Get() const { return *s; }
        void Set(const std::string& v) { *s = v; }
    } holder{&name};
    t.view.Selection.clear();
    t.p.Reader.OnFillDefaultProperties = [&](TObjectInspector& oi) {
        oi.OpenPage("Πρόσθετα");
        oi.Open("Παράθυρο");
        oi.AddString("Τίτλος", MakeGetter<&TName::Get>(&holder), MakeSetter<&TName::Set>(&holder));
        oi.Close();
        oi.ClosePage();
    };
    t.p.Refill();
    // The built-in default properties are read-only, so the added title is the first editable row
    // and becomes current. Undo is still set, yet the commit below adds no block.
    ASSERT_EQ(t.p.GetCurrentProperty()->Name, "Τίτλος");
    EXPECT_TRUE(t.p.CommitEdit("y"));
    EXPECT_EQ(name, "y");
    EXPECT_EQ(undo.BlockCount(), 1);
}

TEST(InspectorPresenter, TheSidebarCountsAPropertyHeldByFewerObjectsThanRead)
{
    TFakeShape a, b(false), c;
    Presenter t;
    // b has no extra group; showing all keeps the row although one of the three shapes lacks it.
    t.p.Reader.ObjectInspector.DisplayMode = dmShowAll;
    t.view.Selection = {&a, &b, &c};
    t.p.Refill();
    const int extra = t.p.FindPropertyRow("Shape.Γενικά.Άλλα.extra");
    ASSERT_GE(extra, 0);
    EXPECT_EQ(t.p.SidebarCount(extra), 2);
    EXPECT_EQ(t.p.SidebarCount(extra - 1), 2);  // its group heading
    // Row 2 is v0, held by all three shapes, so there is no count to show and the result is -1.
    EXPECT_EQ(t.p.SidebarCount(2), -1);
    EXPECT_EQ(t.p.SidebarHint(extra), "Shape (2)");
    EXPECT_TRUE(t.p.SidebarVisible);
    t.p.ToggleRowSelected(1);  // a group heading marks its members
    EXPECT_TRUE(t.grid.GetRowData(2).Selected);
    EXPECT_TRUE(t.p.IsAtLeastOneRowSelected());
    t.p.ToggleRowSelected(1);
    EXPECT_FALSE(t.p.IsAtLeastOneRowSelected());
}

TEST(InspectorPresenter, CyclingStepsThroughTheValuesAndStartsOverFromAnUnknownText)
{
    struct TFlag : TBoundedGrxItem, IInspectable {
        std::string ObjectIdentifier() const override { return "Flag"; }
        void RegisterProperties(TObjectInspector& oi) override
        {
            oi.OpenPage("P");
            oi.Open("G");
            oi.AddBoolean("on", &On, MakeSetter<&TFlag::Set>(this));
            oi.Close();
            oi.ClosePage();
        }
        void Set(bool v) { On = v; }
        bool On = false;
    } flag;
    Presenter t;
    t.view.Selection = {&flag};
    t.p.Refill();
    const std::string yes = TranslateText("Ναι"), no = TranslateText("Όχι");
    // The values are yes and no, and stepping wraps at both ends: forward from no gives yes,
    // backward from yes gives no. The mixed text is neither, so it starts at the first value, yes.
    EXPECT_EQ(t.p.CycleValue(yes, true), no);
    EXPECT_EQ(t.p.CycleValue(no, true), yes);
    EXPECT_EQ(t.p.CycleValue(yes, false), no);
    EXPECT_EQ(t.p.CycleValue(MixedValuesText(), true), yes);
    // Cycling only returns a text. The flag is still false here and changes with the commit.
    EXPECT_EQ(t.p.GetEditText(t.p.GetCurrentRow()), no);
    EXPECT_TRUE(t.p.CommitEdit(yes));  // a list value re-reads everything
    EXPECT_TRUE(flag.On);
    EXPECT_EQ(t.grid.CellText(t.p.GetCurrentRow()), yes);
}

}  // namespace
}  // namespace vialtro
