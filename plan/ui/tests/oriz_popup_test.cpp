// The plan window's right-click menu over the sample project: what each
// selection offers, the stable ids, the items under the pointer and the
// drawing order's limits.
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/road_insert.h"
#include "road/interchange_hooks.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road_services.h"
#include "junctions/island.h"
#include "road/intersection_steps.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "plan/line_merge.h"
#include "document/undo.h"
#include "geometry/plane_geometry.h"
#include "plan/ui/direct_inter_form.h"
#include "plan/ui/ring_form.h"
#include "plan/ui/oriz_workspace.h"
#include "plan/ui/small_plan_dialogs.h"
#include "plan/ui/tests/ring_profile_stand_in.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_set.h"
#include "ui/tests/widget_golden.h"

#include <QAction>
#include <QPushButton>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

using namespace vialtro;
using vialtro::testing::Pump;

namespace {

// One menu entry flattened to plain values. Id is the number that PopupClicked takes, and Path
// keeps the captions of the enclosing sub-menus, so a test can tell a nested entry from one at the
// top level.
struct TEntry {
    int Id;
    std::string Path;
};

// The menu's entries as "sub-menu\caption" with their ids, separators
// left out.
void Collect(QMenu& Menu, const std::string& Prefix, std::vector<TEntry>& Out)
{
    // A sub-menu adds its caption to the prefix and is walked in turn, but gets no entry of its
    // own. Entry 281 under "Εργαλεία" is therefore stored once, with a path that starts with
    // "Εργαλεία\".
    for (QAction* a : Menu.actions()) {
        if (a->isSeparator())
            continue;
        if (QMenu* sub = a->menu()) {
            Collect(*sub, Prefix + a->text().toStdString() + "\\", Out);
            continue;
        }
        // The id is a dynamic property of the action. An action without the property would still
        // be listed, with id 0, because an invalid QVariant converts to 0.
        Out.push_back({a->property("vialtroTag").toInt(), Prefix + a->text().toStdString()});
    }
}

// Replaces the message box handler for the length of each test: the text is recorded in Messages
// and the answer is yes, so no box waits for a user. Messages lets a test check both what was said
// and that nothing was said.
class OrizPopup : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return int(mrYes);
        });
    }
    void TearDown() override
    {
        // The installed handler captures this fixture, so the earlier one must be back before the
        // fixture is destroyed. A later message would otherwise call into a dead object.
        SetMessageBoxHandler(Previous);
        TOrizSampleTest::TearDown();
    }
    // Each call rebuilds the form's popup for the current selection and the given point. The
    // entries are copied out as values, so a list from an earlier call can still be read after the
    // menu has been built again.
    std::vector<TEntry> MenuAt(double X, double Y)
    {
        Form->BuildOrizPopupMenu(X, Y);
        std::vector<TEntry> entries;
        Collect(*Form->Generalpopup, "", entries);
        return entries;
    }
    static bool Has(const std::vector<TEntry>& E, int Id)
    {
        return std::any_of(E.begin(), E.end(), [Id](const TEntry& e) { return e.Id == Id; });
    }
    // at() throws for a road the sample does not have. A negative index becomes a very large
    // size_t and throws as well.
    TRoad& Road(int i) { return *Horiz().RoadList.at(static_cast<size_t>(i)); }
    // A point on the first segment of a road.
    static std::pair<double, double> OnRoad(TRoad& R)
    {
        // The midpoint of vertices 0 and 1, so the road needs at least two. It lies on the
        // straight between the vertices; where a curve reaches past the middle of that side, the
        // axis itself runs beside it.
        return {(R.iPI(0)->X + R.iPI(1)->X) / 2, (R.iPI(0)->Y + R.iPI(1)->Y) / 2};
    }
    TMessageBoxHandler Previous;
    std::vector<std::string> Messages;
};

TEST_F(OrizPopup, EmptySpaceWithNothingSelectedOffersOnlyTheZoomWindow)
{
    TGrx& g = *Form->Grx();
    // The point is 1000 beyond the largest X and Y of the view, far outside its limits, so no item
    // under the pointer can add entries.
    const std::vector<TEntry> menu = MenuAt(g.maxX + 1000, g.maxY + 1000);
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].Id, 100);
    EXPECT_EQ(menu[0].Path, TranslateText("Μεγέθυνση Παραθύρου"));
    // The command frames the next two clicks.
    Form->PopupClicked(nullptr, 100, 5, 6);
    // The command only enters the mouse mode and seeds the box with the click at (5, 6). One
    // coordinate is checked from each corner: X1 is 5 and Y2 is 6.
    EXPECT_EQ(Form->MouseFunc(), 101);
    EXPECT_EQ(Form->ZoomBox.X1, 5);
    EXPECT_EQ(Form->ZoomBox.Y2, 6);
}

TEST_F(OrizPopup, ASelectedRoadOffersDeselectOrderAndItsSpecificationsInBold)
{
    TRoad& road = Road(0);
    const auto [x, y] = OnRoad(road);
    // Either outcome will do: the pick reports success, or the road turns out to be selected
    // although the pick returned false. ItemSelected is asked only in the second case.
    ASSERT_TRUE(road.SelectItemAt(x, y) || road.ItemSelected());
    const std::vector<TEntry> menu = MenuAt(x, y);
    std::vector<int> ids;
    for (const TEntry& e : menu)
        ids.push_back(e.Id);
    EXPECT_TRUE(Has(menu, 100));
    EXPECT_TRUE(Has(menu, 200));
    EXPECT_TRUE(Has(menu, 280));
    EXPECT_TRUE(Has(menu, 281));
    EXPECT_TRUE(Has(menu, 449));
    // The drawing-item transformations are not offered for a road, nor the
    // ring correction for an open one.
    EXPECT_FALSE(Has(menu, 250));
    EXPECT_FALSE(Has(menu, 452));
    // The Has checks above make sure that 449 and 281 are in the menu. Without them this loop
    // could end without having compared a single caption.
    for (const TEntry& e : menu) {
        if (e.Id == 449) {
            EXPECT_EQ(e.Path, "@BΠροδιαγραφές δρόμου");
        }
        if (e.Id == 281) {
            EXPECT_EQ(e.Path, "Εργαλεία\\" + road.Name() + ": Μεταφορά μπροστά");
        }
    }
    // "Αποεπιλογή" empties the selection.
    Form->PopupClicked(nullptr, 200, x, y);
    EXPECT_EQ(Form->Grx()->SelectedCount(), 0);
}

TEST_F(OrizPopup, AClosedRoadOffersTheRingCorrectionInBold)
{
    TGrx& g = *Form->Grx();
    TRoad& ring = *Horiz().NewRoad(true);
    TRoadEditState drawn;
    const double cx = (g.minX + g.maxX) / 2, cy = (g.minY + g.maxY) / 2;
    // The first point is the centre and the second lies on the circle: 40 to the right of the
    // centre, for a radius of 40.
    drawn.PrePnt = {{cx, cy}, {cx + 40, cy}};
    CreateCircularPIs(ring, drawn, false, Undefined, false);
    ring.Calculate();
    const auto [x, y] = OnRoad(ring);
    g.ClearSelected();
    ASSERT_TRUE(ring.SelectItemAt(x, y) || ring.ItemSelected());
    const std::vector<TEntry> menu = MenuAt(x, y);
    const auto it = std::find_if(menu.begin(), menu.end(), [](const TEntry& e) { return e.Id == 452; });
    ASSERT_NE(it, menu.end());
    EXPECT_EQ(it->Path, "@BΔιόρθωση δακτυλίου");
    // The entry opens the ring dialog ("Διόρθωση δακτυλίου").
    std::string caption;
    // ExecDialog stands in for running the dialog modally, so the test reads the form and answers
    // at once. The lambda refers to locals of this test, which is why it is cleared again before
    // they go out of scope.
    Form->ExecDialog = [&](QDialog& d) {
        caption = d.windowTitle().toStdString();
        return int(QDialog::Rejected);
    };
    Form->PopupClicked(nullptr, 452, x, y);
    EXPECT_EQ(caption, "Διόρθωση δακτυλίου");
    Form->ExecDialog = nullptr;
}

// A ring of radius 40 at the middle of the sample, selected.
TRoad& SelectedRing(TGrx& g, THoriz& Horiz, std::pair<double, double>& At)
{
    TRoad& ring = *Horiz.NewRoad(true);
    TRoadEditState drawn;
    const double cx = (g.minX + g.maxX) / 2, cy = (g.minY + g.maxY) / 2;
    drawn.PrePnt = {{cx, cy}, {cx + 40, cy}};
    CreateCircularPIs(ring, drawn, false, Undefined, false);
    ring.Calculate();
    At = {(ring.iPI(0)->X + ring.iPI(1)->X) / 2, (ring.iPI(0)->Y + ring.iPI(1)->Y) / 2};
    g.ClearSelected();
    // Picking by position can fail, so the ring is then selected directly. The callers get a
    // selected ring either way, and At still holds the middle of its first side for the menu.
    if (!ring.SelectItemAt(At.first, At.second))
        ring.SelectItem();
    return ring;
}

TEST_F(OrizPopup, TheRingProfileEntryStartsAtTheGroundAndRemakesTheRingsProfile)
{
    TGrx& g = *Form->Grx();
    std::pair<double, double> at;
    TRoad& ring = SelectedRing(g, Horiz(), at);
    const auto [x, y] = at;
    const std::vector<TEntry> menu = MenuAt(x, y);
    const auto ring452 = std::find_if(menu.begin(), menu.end(), [](const TEntry& e) { return e.Id == 452; });
    ASSERT_NE(ring452, menu.end());
    // Makes sure there is an entry after 452 before it is read. The test fixes the order as well:
    // 613 has to follow 452 immediately.
    ASSERT_NE(ring452 + 1, menu.end());
    EXPECT_EQ((ring452 + 1)->Id, 613);
    EXPECT_EQ((ring452 + 1)->Path, "Υψομετρική διαμόρφωση δακτυλίου");

    // A ring without its profile starts at the terrain's height under its
    // first vertex. Cancel changes nothing.
    auto* terrains = dynamic_cast<TTerrainSet*>(Form->Project->TerrainSet.get());
    ASSERT_TRUE(terrains && terrains->CurrentTerrain);
    double ground = 0;
    // A point outside the terrain has no height. The assertion stops the test there, as the
    // dialog's value would otherwise be compared with the initial 0.
    ASSERT_TRUE(terrains->CurrentTerrain->GetZFromXY(ring.iPI(0)->X, ring.iPI(0)->Y, ground));
    vialtro::testing::TRingProfileStandIn profile;
    std::string caption;
    double shown = 0;
    Form->ExecDialog = [&](QDialog& d) {
        caption = d.windowTitle().toStdString();
        shown = static_cast<TRoundAboutProfileForm&>(d).edHeight->text().toDouble();
        return int(QDialog::Rejected);
    };
    Form->PopupClicked(nullptr, 613, x, y);
    EXPECT_EQ(caption, "Μηκοτομή δακτυλίου");
    // The box holds text, so the height went through rounding. Half a thousandth is the largest
    // error that rounding to three decimals can cause.
    EXPECT_NEAR(shown, ground, 0.0005);
    EXPECT_FALSE(ring.GradeOptions.RoundAbout);
    EXPECT_EQ(profile.Written.GroundLines, 0);

    // OK: the values as the dialog reads them, and the profile made again.
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = static_cast<TRoundAboutProfileForm&>(d);
        f.edHeight->setText("212.5");
        f.edAngle1->setText("-30");
        f.EdSlope1->setText("-2");
        f.edAngle2->setText("150");
        f.edSlope2->setText("3");
        // With the second slope switched off, 150 and 3 are typed but do not count: SlopeCount
        // becomes 1. The first pair is normalised when it is read: a direction of -30 becomes 330
        // and a slope of -2 becomes 2.
        f.chkEnabled->setChecked(false);
        f.adjustSize();
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f, "ring_profile_form"));
        return int(QDialog::Accepted);
    };
    Form->PopupClicked(nullptr, 613, x, y);
    const TGradeOptions& o = ring.GradeOptions;
    EXPECT_TRUE(o.RoundAbout);
    EXPECT_EQ(o.Height, 212.5);
    EXPECT_EQ(o.Direction1, 330);
    EXPECT_EQ(o.Slope1, 2);
    EXPECT_EQ(o.SlopeCount, 1);
    EXPECT_EQ(profile.Written.GroundLines, 1);
    EXPECT_EQ(profile.Written.GradeLines, 1);
    // The written ground profile must have one value for each station in the ring's DiaPlaceList.
    ASSERT_EQ(profile.Written.Ground.size(), ring.DiaPlaceList.size());
    // Now a ring with a profile: its own height is shown.
    Form->ExecDialog = [&](QDialog& d) {
        shown = static_cast<TRoundAboutProfileForm&>(d).edHeight->text().toDouble();
        return int(QDialog::Rejected);
    };
    Form->PopupClicked(nullptr, 613, x, y);
    // Exact equality is right here: 212.5 survives the trip through the text unchanged. A height
    // taken from the ground again would show up as a different number.
    EXPECT_EQ(shown, 212.5);
    Form->ExecDialog = nullptr;
}

TEST_F(OrizPopup, TwoRingSlopesThatCannotMeetSayItInThePlanMessages)
{
    // Connects the plan's message pane to the road services, so that text reported by the profile
    // code can be read back with MessagesText.
    RegisterOrizMessagePane();
    TGrx& g = *Form->Grx();
    std::pair<double, double> at;
    TRoad& ring = SelectedRing(g, Horiz(), at);
    vialtro::testing::TRingProfileStandIn profile;
    Form->ExecDialog = [](QDialog& d) {
        auto& f = static_cast<TRoundAboutProfileForm&>(d);
        f.edAngle1->setText("0");
        f.EdSlope1->setText("1");
        f.edAngle2->setText("60");
        f.edSlope2->setText("4");
        f.chkEnabled->setChecked(true);
        return int(QDialog::Accepted);
    };
    Form->PopupClicked(nullptr, 613, at.first, at.second);
    Form->ExecDialog = nullptr;
    // The pane is reached through shared services that outlive this form. Clearing it keeps later
    // messages from going to a pane that has been destroyed.
    RoadServices().MessagePane = nullptr;
    EXPECT_EQ(ring.GradeOptions.SlopeCount, 2);
    // The dialog's values are kept although the profile cannot be made: SlopeCount is already 2
    // while neither a ground line nor a grade line has been written.
    EXPECT_EQ(profile.Written.GroundLines + profile.Written.GradeLines, 0);
    EXPECT_NE(Form->MessagesText().find("Ασύμβατες κλίσεις - γωνίες. Δεν μπορεί να δημιουργηθεί ερυθρά."),
              std::string::npos)
        << Form->MessagesText();
}

TEST_F(OrizPopup, TwoRoadsOfferToPutEachInFrontOfTheOther)
{
    TRoad &a = Road(0), &b = Road(1);
    a.SelectItem();
    b.SelectItem();
    // The list is assigned directly to fix the order, because the captions and the commands depend
    // on it. With a first and b second, 282 puts a in front of b, and b's index 7 gives a the
    // index 8.
    Form->Grx()->SelectedItems = {&a, &b};
    const std::vector<TEntry> menu = MenuAt(0, 0);
    std::string front;
    for (const TEntry& e : menu)
        if (e.Id == 282)
            front = e.Path;
    EXPECT_EQ(front, "Εργαλεία\\Μεταφορά " + a.Name() + " μπροστά από " + b.Name());
    EXPECT_TRUE(Has(menu, 283));
    b.zIndex = 7;
    Form->PopupClicked(nullptr, 282, 0, 0);
    EXPECT_EQ(a.zIndex, 8);
}

TEST_F(OrizPopup, AnOrderIndexAtTheLimitCannotStepFurtherAndNothingChanges)
{
    TRoad &a = Road(0), &b = Road(1);
    // One below the largest int32_t, 2147483647. Coming to the front would take an index above
    // this one, and the command refuses already here, with a message and with a still at 3.
    b.zIndex = 2147483646;
    a.zIndex = 3;
    Form->Grx()->ClearSelected();
    a.SelectItem();
    Form->PopupClicked(nullptr, 281, 0, 0);
    EXPECT_EQ(a.zIndex, 3);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Η μεταφορά είναι αδύνατη");
    // Sending back goes one below the lowest index.
    b.zIndex = -5;
    int32_t lo, hi;
    // The range is read before the command runs, because moving a changes it. If -5 is the lowest
    // index in the plan, a ends at -6.
    Form->ZIndexRange(lo, hi);
    Form->PopupClicked(nullptr, 280, 0, 0);
    EXPECT_EQ(a.zIndex, lo - 1);
    // A reference in front that is at the limit refuses too.
    b.zIndex = 2147483646;
    b.SelectItem();
    Form->Grx()->SelectedItems = {&a, &b};
    Form->PopupClicked(nullptr, 282, 0, 0);
    EXPECT_EQ(a.zIndex, lo - 1);
    // Counts both refusals of this test. Sending a to the back succeeded in between and must not
    // have added a message.
    EXPECT_EQ(Messages.size(), 2u);
}

TEST_F(OrizPopup, AtMostTwentyOneItemsUnderThePointerAreListedAndOneIsSelectedById)
{
    auto& drawing = *Horiz().Drawing();
    TDrawingLayer& layer = *drawing.Layer(0);
    TGrx& g = *Form->Grx();
    const double x = (g.minX + g.maxX) / 2, y = (g.minY + g.maxY) / 2;
    // The 25 lines are 20 long and 0.001 apart, 0.024 from the first to the last, so they all pass
    // practically through the pointer and exceed the 21 that the menu lists.
    for (int i = 0; i < 25; ++i) {
        TDrawingLine* line = layer.NewLine();
        line->AddPoint(-1, x - 10, y + i * 0.001, 0, false);
        line->AddPoint(-1, x + 10, y + i * 0.001, 0, false);
        line->SetLimitsInvalidated(true);
    }
    g.ReCalcLimits(true);
    const std::vector<TEntry> menu = MenuAt(x, y);
    int items = 0;
    for (const TEntry& e : menu)
        if (e.Id >= 1000) {
            // Ids from 1000 up stand for items under the pointer, the id being 1000 plus the
            // position in the list. Twenty-one items therefore end at 1020.
            ++items;
            EXPECT_LE(e.Id, 1020);
            // rfind with position 0 can match only at the very start, so this is a "begins with"
            // test. The rest of the caption depends on the item.
            EXPECT_EQ(e.Path.rfind("Επιλογή αντικειμένου \"", 0), 0u) << e.Path;
        }
    EXPECT_EQ(items, 21);
    // The first line under the pointer chosen by its id: a drawing line
    // offers the drawing items' transformations and the line tools.
    std::vector<TCloneable*> list(Form->PopupItems.begin(), Form->PopupItems.end());
    // Other items of the sample may lie at the same point, so the first drawing line is searched
    // for instead of taking position 0. The search runs on a copy of PopupItems, which keeps the
    // positions that the ids refer to even if the form's own list changes.
    const auto first = std::find_if(list.begin(), list.end(), [](TCloneable* o) { return dynamic_cast<TDrawingLine*>(o); });
    ASSERT_NE(first, list.end());
    const int index = static_cast<int>(first - list.begin());
    Form->PopupClicked(&list, 1000 + index, x, y);
    ASSERT_EQ(g.SelectedCount(), 1);
    EXPECT_EQ(g.SelectedAt(0), *first);
    // Replayed without a list, an item id does nothing.
    Form->PopupClicked(nullptr, 1000 + index + 1, x, y);
    EXPECT_EQ(g.SelectedAt(0), *first);
    // The menu has to be built again, since its entries follow the selection and the earlier list
    // was made before the line was chosen.
    const std::vector<TEntry> lineMenu = MenuAt(x, y);
    EXPECT_TRUE(Has(lineMenu, 250));
    EXPECT_TRUE(Has(lineMenu, 320));
    EXPECT_TRUE(Has(lineMenu, 300));
}

TEST_F(OrizPopup, SelectedDrawingLinesBecomeTheClosedOutlinesTheyEnclose)
{
    auto& drawing = *Horiz().Drawing();
    TDrawingLayer& layer = *drawing.Layer(0);
    TGrx& g = *Form->Grx();
    const double x = (g.minX + g.maxX) / 2, y = (g.minY + g.maxY) / 2;
    const int32_t before = layer.Count();
    // A square of four lines and a tail.
    const std::vector<std::vector<std::pair<double, double>>> pieces = {
        {{x, y}, {x + 10, y}}, {{x + 10, y}, {x + 10, y + 10}}, {{x + 10, y + 10}, {x, y + 10}},
        {{x, y + 10}, {x, y}}, {{x + 10, y + 10}, {x + 15, y + 15}}};
    g.ClearSelected();
    for (const auto& piece : pieces) {
        TDrawingLine* line = layer.NewLine();
        for (const auto& [px, py] : piece)
            line->AddPoint(-1, px, py, 0, false);
        line->SetLimitsInvalidated(true);
        line->ReCalcLimits();
        line->SelectItem();
    }
    ASSERT_EQ(g.SelectedCount(), 5);
    const std::vector<TEntry> menu = MenuAt(x + 5, y);
    const auto merge = std::find_if(menu.begin(), menu.end(), [](const TEntry& e) { return e.Id == 326; });
    ASSERT_NE(merge, menu.end());
    EXPECT_EQ(merge->Path, "Εργαλεία\\Δημιουργία κλειστών γραμμών");
    Form->PopupClicked(nullptr, 326, x + 5, y);
    // Five pieces are replaced by two lines, the closed square and the open tail, so the net
    // change from before the pieces were drawn is +2.
    ASSERT_EQ(layer.Count(), before + 2);
    int blue = 0;
    for (int32_t i = before; i < layer.Count(); ++i) {
        auto* l = dynamic_cast<TDrawingLine*>(layer.Item(i));
        ASSERT_NE(l, nullptr);
        // What could not be closed is told apart by its colour. The closed square has 5 points
        // because its first corner is repeated at the end.
        if (l->Color == OpenSegmentColor)
            ++blue;
        else
            EXPECT_EQ(l->Count(), 5);
    }
    EXPECT_EQ(blue, 1);
    ASSERT_TRUE(Project->OrizUndo->UndoAction());
    // Undo takes back the merge only. The five pieces were drawn by the test outside that step, so
    // the count returns to before + 5 and not to before.
    EXPECT_EQ(layer.Count(), before + 5);
}

// A station of the road on a straight, 150 m from any curve and from its
// ends; -1 when it has none.
double StraightStation(const TRoad& R)
{
    // s starts at 200 and stays more than 200 short of the end, which leaves room for the window
    // of 150 to each side. A road whose EndXth is 400 or less returns -1 without being sampled.
    for (double s = 200; s + 200 < R.EndXth(); s += 10) {
        bool straight = true;
        for (double t = s - 150; t <= s + 150 && straight; t += 5) {
            double x, y;
            int k, element;
            R.ItemsofAxis(t, x, y, k, element, 0);
            // A sample counts as straight when a position was found (k not negative) and no curve
            // element was (element negative). The first sample that fails ends the inner loop, and
            // the search moves on by 10.
            straight = k >= 0 && element < 0;
        }
        if (straight)
            return s;
    }
    return -1;
}

TEST_F(OrizPopup, ARoadOffersItsDeflectionAndTheTurnOfTheSideAfterAVertexBeforeTheLast)
{
    TGrx& g = *Form->Grx();
    TRoad& road = Road(0);
    const auto [x, y] = OnRoad(road);
    g.ClearSelected();
    ASSERT_TRUE(road.SelectItemAt(x, y) || road.ItemSelected());
    g.SetCurrentItem(&road);
    g.CurrentData.SelMode = 0;
    // Item is the index of the current vertex, and the turn applies to the side that starts there.
    // With 1 that is the side from vertex 1 to vertex 2. It is set after the current item, as it
    // describes a place on that item.
    g.CurrentData.Item = 1;
    std::vector<TEntry> menu = MenuAt(x, y);
    // Captures menu by reference, so it searches whichever menu was built last. A missing id gives
    // an empty string, which fails the comparison instead of dereferencing end().
    const auto path = [&](int Id) {
        const auto it = std::find_if(menu.begin(), menu.end(), [Id](const TEntry& e) { return e.Id == Id; });
        return it == menu.end() ? std::string() : it->Path;
    };
    EXPECT_EQ(path(611), "Εργαλεία\\Εκτροπή δρόμου");
    EXPECT_EQ(path(612), "Εργαλεία\\Στροφή επόμενης ευθυγραμμίας");
    // At the last vertex there is no side after it.
    g.CurrentData.Item = road.PICount() - 1;
    menu = MenuAt(x, y);
    EXPECT_TRUE(Has(menu, 611));
    EXPECT_FALSE(Has(menu, 612));

    // The turn about the side's middle, by 2 degrees, in one undo step.
    g.CurrentData.Item = 1;
    // Copies of the coordinates, because the command moves these vertices and both the turn and
    // the undo are measured against the old places.
    const TRealPoint p1{road.iPI(1)->X, road.iPI(1)->Y}, p2{road.iPI(2)->X, road.iPI(2)->Y};
    TUndo& undo = *Form->GetUndo();
    const size_t blocks = undo.UndoCaptions().size();
    bool middleEnabled = false, firstEnabled = false;
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = static_cast<TRoadRotateTangentForm&>(d);
        EXPECT_EQ(f.edAngle->text().toStdString(), "1");
        EXPECT_EQ(f.RotateFrom(), 0);
        firstEnabled = f.RotateFromItems[0]->isEnabled();
        middleEnabled = f.RotateFromItems[2]->isEnabled();
        f.adjustSize();
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f, "road_rotate_tangent_form"));
        // The picture is compared before the values are changed, so it shows the form as it opens:
        // angle 1 and the first choice. Only then are the 2 degrees and the side's middle entered.
        f.edAngle->setText("2");
        f.SetRotateFrom(2);
        return int(QDialog::Accepted);
    };
    Form->PopupClicked(nullptr, 612, x, y);
    EXPECT_TRUE(firstEnabled);
    EXPECT_TRUE(middleEnabled);
    const TRealPoint n1{road.iPI(1)->X, road.iPI(1)->Y}, n2{road.iPI(2)->X, road.iPI(2)->Y};
    // The difference is normalised because bearings wrap at 360: from 359 to 1 it is -358, which
    // becomes 2.
    EXPECT_NEAR(NormalizeAngle360(PointBearing(n1, n2) - PointBearing(p1, p2)), 2, 1e-9);
    ASSERT_EQ(undo.UndoCaptions().size(), blocks + 1);
    EXPECT_EQ(undo.UndoCaptions().front(), "Στροφή επόμενης ευθυγραμμίας");
    ASSERT_TRUE(undo.UndoAction());
    // Compared exactly, because undo has to bring back the stored coordinates. Turning the side
    // back by 2 degrees would leave rounding errors.
    EXPECT_EQ(road.iPI(1)->X, p1.xi);
    EXPECT_EQ(road.iPI(2)->Y, p2.yi);

    // At the first vertex the current curve's centre is not offered.
    g.CurrentData.Item = 0;
    // The start value is outside the choices offered, so a dialog that never opened would be
    // noticed. With the first choice disabled, the form falls back to choice 1.
    int chosen = -2;
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = static_cast<TRoadRotateTangentForm&>(d);
        firstEnabled = f.RotateFromItems[0]->isEnabled();
        chosen = f.RotateFrom();
        return int(QDialog::Rejected);
    };
    Form->PopupClicked(nullptr, 612, x, y);
    EXPECT_FALSE(firstEnabled);
    EXPECT_EQ(chosen, 1);
    Form->ExecDialog = nullptr;
}

TEST_F(OrizPopup, TheRoadMenusDeflectionShiftsTheRoadOnAStraightInOneUndoStep)
{
    TGrx& g = *Form->Grx();
    TRoad* road = nullptr;
    double station = -1;
    // Stops at the first road with a long enough straight and leaves road pointing at it. If no
    // road qualifies, or the plan has none, station stays -1 and the assertion below ends the test
    // before road is used.
    for (int i = 0; i < Horiz().Count() && station < 0; ++i) {
        road = &Road(i);
        station = StraightStation(*road);
    }
    ASSERT_GE(station, 0) << "the sample has a long straight";
    g.ClearSelected();
    road->SelectItem();
    // The road was selected directly and not through the form, so the form is told before its
    // command is triggered.
    Form->SelectionChanged();
    const int vertices = road->PICount();
    TUndo& undo = *Form->GetUndo();
    const size_t blocks = undo.UndoCaptions().size();
    std::string shownXth, shownR, shownShift;
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = static_cast<TRoadDeflectionForm&>(d);
        shownXth = f.edXth->text().toStdString();
        shownR = f.edR->text().toStdString();
        shownShift = f.edDeflection->text().toStdString();
        // A fixed station is entered for the picture only, so that the image does not depend on
        // the sample road. The proposed value was read before, and the real station goes in after
        // the comparison.
        f.edXth->setText("1000");
        f.adjustSize();
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f, "road_deflection_form"));
        f.edXth->setText(QString::number(station));
        return int(QDialog::Accepted);
    };
    char middle[32];
    // Index -1 counts from the end, so this is halfway between the stations of the first and the
    // last vertex: the station the dialog should propose. It is formatted to three decimals to
    // round as the dialog does, then compared as a number.
    std::snprintf(middle, sizeof middle, "%.3f", (road->iPI(0)->KKiloPos + road->iPI(-1)->KKiloPos) / 2);
    QAction* command = Form->Command("mi_CreateConnectedBreak");
    ASSERT_NE(command, nullptr);
    command->trigger();
    EXPECT_EQ(std::stod(shownXth), std::stod(middle));
    EXPECT_EQ(shownR, "200");
    EXPECT_EQ(shownShift, "7");
    EXPECT_TRUE(Messages.empty()) << (Messages.empty() ? "" : Messages.front());
    // The deflection adds three vertices to the road, and the undo below has to remove all three
    // in one step.
    EXPECT_EQ(road->PICount(), vertices + 3);
    ASSERT_EQ(undo.UndoCaptions().size(), blocks + 1);
    EXPECT_EQ(undo.UndoCaptions().front(), "Εκτροπή δρόμου");
    ASSERT_TRUE(undo.UndoAction());
    EXPECT_EQ(road->PICount(), vertices);
    Form->ExecDialog = nullptr;
}

TEST_F(OrizPopup, ADeflectionThatLeavesTheRoadUncalculatedSaysSoInTheMessages)
{
    // The middle of the first road lies on a short straight between two
    // curves: a single new curve with a 30 m shift does not fit there.
    TRoad& road = Road(0);
    TGrx& g = *Form->Grx();
    g.ClearSelected();
    road.SelectItem();
    Form->SelectionChanged();
    Form->ExecDialog = [](QDialog& d) {
        // Only the shift is changed. The station stays at the proposed middle of the road and the
        // radius at its default.
        static_cast<TRoadDeflectionForm&>(d).edDeflection->setText("30");
        return int(QDialog::Accepted);
    };
    Form->Command("mi_CreateConnectedBreak")->trigger();
    // The new vertices stay in place when the calculation fails. The user gets a message and a
    // road marked as not calculated, and the change can still be undone.
    EXPECT_FALSE(road.Calculated);
    EXPECT_NE(Form->MessagesText().find("δεν μπορεί να υπολογιστεί"), std::string::npos) << Form->MessagesText();
    // One undo brings the road back as it was.
    ASSERT_TRUE(Form->GetUndo()->UndoAction());
    // The road is calculated explicitly after the undo, so the check below shows that the restored
    // geometry can be calculated, not merely that a flag was put back.
    road.Calculate();
    EXPECT_TRUE(road.Calculated);
    Form->ExecDialog = nullptr;
}

TEST_F(OrizPopup, ARoadLineOffersANewParallelBesideItOrTheAxisWithTheRightSignAndStations)
{
    TGrx& g = *Form->Grx();
    TRoad& road = Road(0);
    TParLine* edge = road.ParLineByID(-51);
    ASSERT_NE(edge, nullptr);
    ASSERT_GT(edge->Count(), 1);
    g.ClearSelected();
    edge->SelectItem();
    // Both commands take the current item as their reference line, so selecting the edge must also
    // have made it current.
    ASSERT_EQ(g.CurrentItem(), edge);
    const auto [x, y] = OnRoad(road);
    const std::vector<TEntry> menu = MenuAt(x, y);
    EXPECT_TRUE(Has(menu, 600));
    EXPECT_TRUE(Has(menu, 601));

    // Beside the left pavement edge: -2 proposed, the line's own stations.
    const double km = road.StartKilometer();
    TUndo& undo = *Form->GetUndo();
    const size_t blocks = undo.UndoCaptions().size();
    // Taken before the first command, so that new lines are found at the positions lines and lines
    // + 1.
    const int lines = road.ParLinesCount();
    std::string width, label, from, to;
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = static_cast<TNewParLineDlg&>(d);
        width = f.edWidth->text().toStdString();
        label = f.lblWidth->text().toStdString();
        from = f.edXth1->text().toStdString();
        to = f.edXth2->text().toStdString();
        f.adjustSize();
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f, "new_par_line_beside"));
        return int(QDialog::Accepted);
    };
    Form->PopupClicked(nullptr, 600, x, y);
    EXPECT_EQ(width, "-2");
    EXPECT_EQ(label, "Απόσταση από παράλληλη");
    // The line stores its stations relative to the road, while the dialog shows them with the
    // start kilometre added. With a start of 1000, a stored 25 would read "1025.000"; km is
    // subtracted again below to check the stored value.
    EXPECT_EQ(from, QString::number(edge->Xth1 + km, 'f', 3).toStdString());
    EXPECT_EQ(to, QString::number(edge->iPoint(-1)->_Xth + km, 'f', 3).toStdString());
    ASSERT_EQ(road.ParLinesCount(), lines + 1);
    const TParLine* made = road.ParLine(lines);
    // The sign of the ID gives the side, negative for the left. The edge has ID -51, so its side
    // is -1, and the entered -2 is stored as -2 x -1 = 2, measured away from the parent.
    EXPECT_EQ(made->ID, -150);
    EXPECT_EQ(made->Parent, edge);
    ASSERT_EQ(made->Count(), 2);
    // Measured from its parent: the width times the parent's side.
    EXPECT_EQ(made->iPoint(0)->_W, 2);
    EXPECT_EQ(made->iPoint(0)->GetId1Integer(), 2);
    EXPECT_DOUBLE_EQ(made->iPoint(0)->_Xth, std::stod(from) - km);
    ASSERT_EQ(undo.UndoCaptions().size(), blocks + 1);
    EXPECT_EQ(undo.UndoCaptions().front(), "Νέα παράλληλη");

    // From the axis: the label says so, the road's own stations, and a
    // positive width makes a right-hand line.
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = static_cast<TNewParLineDlg&>(d);
        label = f.lblWidth->text().toStdString();
        from = f.edXth1->text().toStdString();
        f.edWidth->setText("3.5");
        return int(QDialog::Accepted);
    };
    g.ClearSelected();
    edge->SelectItem();
    Form->PopupClicked(nullptr, 601, x, y);
    EXPECT_EQ(label, "Απόσταση από άξονα");
    EXPECT_EQ(from, QString::number(road.iPI(0)->KKiloPos + km, 'f', 3).toStdString());
    // One more line than after the first command. It has no parent because it is measured from the
    // axis, so the entered 3.5 is stored unchanged and its sign alone puts the line on the right.
    ASSERT_EQ(road.ParLinesCount(), lines + 2);
    EXPECT_EQ(road.ParLine(lines + 1)->ID, 150);
    EXPECT_EQ(road.ParLine(lines + 1)->Parent, nullptr);
    EXPECT_EQ(road.ParLine(lines + 1)->iPoint(1)->_W, 3.5);

    // A width of 0 would make a second axis: refused, nothing made.
    Form->ExecDialog = [&](QDialog& d) {
        static_cast<TNewParLineDlg&>(d).edWidth->setText("0");
        return int(QDialog::Accepted);
    };
    g.ClearSelected();
    edge->SelectItem();
    Form->PopupClicked(nullptr, 601, x, y);
    EXPECT_EQ(road.ParLinesCount(), lines + 2);
    // Has to be an assertion that stops the test, since back() on an empty vector is undefined.
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back(), "Μη αποδεκτός αριθμός.");
    Form->ExecDialog = nullptr;
}

TEST_F(OrizPopup, AMergeOffersTheLineMergeAndTheCommonStationsOfItsBranches)
{
    THoriz& plan = Horiz();
    // Makes a calculated road through the given points. The plan holds the road, so the returned
    // pointer is only borrowed.
    auto line = [&plan](std::initializer_list<std::pair<double, double>> points) {
        TRoad* r = plan.NewRoad(true);
        for (auto [x, y] : points) {
            TRoadPI* pi = r->NewPI();
            pi->X = x;
            pi->Y = y;
        }
        r->Calculate();
        return r;
    };
    // Far from the sample's roads: a main road and two branches at its start.
    TRoad* main = line({{90000, 90000}, {89500, 90000}});
    // The three roads share the point (90000, 90000): the main road starts there, this branch ends
    // there and the next one starts there. The branches run apart to 40 above and 40 below the
    // main road's line over 500.
    TRoad* b1 = line({{90500, 90040}, {90000, 90000}});
    TRoad* b2 = line({{90000, 90000}, {90500, 89960}});
    TInterMerge& m = *plan.NewInterMerge();
    // A merge refers to its roads by RoadSetID and not by pointer, so the roads have to exist
    // before it is filled in.
    m.MainRoadId = main->RoadSetID;
    m.Road1Id = b1->RoadSetID;
    m.Road2Id = b2->RoadSetID;
    m.HandleX = 90000;
    m.HandleY = 90000;
    TGrx& g = *Form->Grx();
    g.ClearSelected();
    m.SelectItemAt(90002.5, 90000);
    g.SetCurrentItem(&m);
    const std::vector<TEntry> menu = MenuAt(90002.5, 90000);
    EXPECT_TRUE(Has(menu, 441));
    EXPECT_TRUE(Has(menu, 444));
    EXPECT_TRUE(Has(menu, 442));
    EXPECT_FALSE(Has(menu, 443));

    Form->PopupClicked(nullptr, 441, 90002.5, 90000);
    EXPECT_NE(m.LeaCrossX, -98765);
    // Counts only the entries that this merge created, so entries from elsewhere on the road do
    // not disturb the result.
    const auto byMerge = [&m](const TRoad& r) {
        return std::count_if(r.DiaplatList.begin(), r.DiaplatList.end(),
                             [&m](const auto& d) { return d->CreatedBy == &m; });
    };
    EXPECT_EQ(byMerge(*b1), 1);
    EXPECT_EQ(byMerge(*b2), 1);
    // Emptied so that the four stations counted on each branch can only come from command 444.
    b1->DiaPlaceList.clear();
    b2->DiaPlaceList.clear();
    Form->PopupClicked(nullptr, 444, 90002.5, 90000);
    EXPECT_EQ(b1->DiaPlaceList.size(), 4u);
    EXPECT_EQ(b2->DiaPlaceList.size(), 4u);

    // The merged profile and the update of the separate profiles run on the
    // merge.
    EXPECT_TRUE(Has(menu, 438));
    EXPECT_TRUE(Has(menu, 439));
    // The hooks are shared by the whole program, so a copy is kept and put back. The replacements
    // write to the local runs and must not stay registered after this test.
    const TInterMergeHooks saved = InterMergeHooks();
    std::vector<std::pair<int, const TInterMerge*>> runs;
    InterMergeHooks().CreateMergedProfile = [&runs](TInterMerge& x) { runs.emplace_back(438, &x); };
    InterMergeHooks().UpdateSecondaryLses = [&runs](TInterMerge& x) { runs.emplace_back(439, &x); };
    Form->PopupClicked(nullptr, 438, 90002.5, 90000);
    Form->PopupClicked(nullptr, 439, 90002.5, 90000);
    InterMergeHooks() = saved;
    // Checks in one comparison that each command called its own hook exactly once, in order, and
    // passed this very merge and not a copy.
    EXPECT_EQ(runs, (std::vector<std::pair<int, const TInterMerge*>>{{438, &m}, {439, &m}}));
}

TEST_F(OrizPopup, OnlyASelectedIntersectionOffersTheProfileExchangeWhichRunsFromThePlan)
{
    THoriz& plan = Horiz();
    TIntersection& x = *plan.NewInterSection(false);
    x.InterX = 90000;
    x.InterY = 90000;
    TGrx& g = *Form->Grx();
    // These steps are shared too. The copy is restored before the test ends, since the recorder
    // refers to the local runs.
    const TIntersectionSteps saved = IntersectionSteps();
    std::vector<std::pair<const TIntersection*, int32_t>> runs;
    IntersectionSteps().SyncProfiles = [&runs](TIntersection& i, int32_t caller) { runs.emplace_back(&i, caller); };
    // A road alone does not offer it.
    g.ClearSelected();
    Road(0).SelectItem();
    g.SetCurrentItem(&Road(0));
    EXPECT_FALSE(Has(MenuAt(OnRoad(Road(0)).first, OnRoad(Road(0)).second), 447));
    g.ClearSelected();
    x.SelectItem();
    g.SetCurrentItem(&x);
    // Only the selection differs from the menu above: the road did not get entry 447, the
    // intersection does.
    const std::vector<TEntry> menu = MenuAt(90000, 90000);
    const auto entry = std::find_if(menu.begin(), menu.end(), [](const TEntry& e) { return e.Id == 447; });
    ASSERT_NE(entry, menu.end());
    EXPECT_EQ(entry->Path, "Ανταλλαγή στοιχείων μηκοτομών");
    Form->PopupClicked(nullptr, 447, 90000, 90000);
    // Without the exchange registered the entry is not there.
    IntersectionSteps().SyncProfiles = nullptr;
    // The intersection is still selected, so only the missing function can make the entry
    // disappear.
    EXPECT_FALSE(Has(MenuAt(90000, 90000), 447));
    IntersectionSteps() = saved;
    EXPECT_EQ(runs, (std::vector<std::pair<const TIntersection*, int32_t>>{{&x, -1}}));
}

}  // namespace

TEST_F(OrizPopup, SelectedBreaklinesWhoseEndsMeetAreJoinedIntoOne)
{
    auto* set = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get());
    ASSERT_NE(set, nullptr);
    TTerrain& t = *set->CurrentTerrain;
    // The chains below use point indices up to 5, so at least six points are needed.
    ASSERT_GT(t.PointCount(), 5);
    const int32_t before = t.POBCount();
    // (1, 2, 3), (3, 4) and (5, 4), and a perimeter beside them.
    const std::vector<std::vector<int32_t>> chains{{1, 2, 3}, {3, 4}, {5, 4}};
    for (const auto& c : chains)
        t.NewLine(pobBreakline).POBPointList = c;
    t.NewLine(pobPerimeter).POBPointList = {0, 1, 2};
    t.LinkPointsToLines();
    TGrx& g = *Form->Grx();
    g.ClearSelected();
    // New lines are appended, so the breaklines have the indices before to before + 2 and the
    // perimeter has before + 3.
    for (int32_t i = 0; i < 3; ++i)
        t.ElementItem(TTerrainElementKind::teLine, before + i).SelectItem();
    ASSERT_EQ(g.SelectedCount(), 3);
    const std::vector<TEntry> menu = MenuAt(g.maxX + 1000, g.maxY + 1000);
    EXPECT_TRUE(Has(menu, 710));
    // With the perimeter selected too the entry is not offered.
    t.ElementItem(TTerrainElementKind::teLine, before + 3).SelectItem();
    EXPECT_FALSE(Has(MenuAt(g.maxX + 1000, g.maxY + 1000), 710));
    g.ClearSelected();
    for (int32_t i = 0; i < 3; ++i)
        t.ElementItem(TTerrainElementKind::teLine, before + i).SelectItem();
    Form->PopupClicked(nullptr, 710, 0, 0);
    EXPECT_EQ(g.SelectedCount(), 0);
    // Four lines were added; the three breaklines became one and the perimeter stayed, hence 4 - 3
    // + 1 = 2.
    ASSERT_EQ(t.POBCount(), before + 2);
    bool joined = false, perimeter = false;
    for (const TTerrainLine& l : t.POBList) {
        // The chain (5, 4) keeps its direction, and the others are reversed to follow it: (3, 4)
        // adds 3, then (1, 2, 3) adds 2 and 1. The comparison is exact, so the same chain from 1
        // to 5 would not pass.
        joined = joined || (l.FPOBType == pobBreakline && l.POBPointList == std::vector<int32_t>{5, 4, 3, 2, 1});
        perimeter = perimeter || (l.FPOBType == pobPerimeter && l.POBPointList == std::vector<int32_t>{0, 1, 2});
    }
    EXPECT_TRUE(joined);
    EXPECT_TRUE(perimeter);
}

TEST_F(OrizPopup, ADirectRampOffersItsSpecificationsInBoldAndOKRebuildsItWithTheDialogsRadius)
{
    THoriz& plan = Horiz();
    auto line = [&plan](double x1, double y1, double x2, double y2) {
        TRoad* r = plan.NewRoad(true);
        for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
            TRoadPI* pi = r->NewPI();
            pi->X = x;
            pi->Y = y;
        }
        r->Calculate();
        return r;
    };
    // Far from the sample's roads: two crossing roads and a direct ramp in
    // one quarter of their crossing.
    TRoad* r1 = line(89000, 90000, 91000, 90000);
    TRoad* r2 = line(90000, 89000, 90000, 91000);
    const TInterQuarterDialog saved = InterQuarterDialog();
    // Answers in place of the dialog that asks for each quarter's options. The parameters are
    // references to arrays of four, so the values are written straight into the caller's options.
    InterQuarterDialog() = [](const TInterQuarterRequest&, TDirectRampOptions (&O)[4], TLoopOptions (&L)[4]) {
        for (int q = 0; q < 4; ++q) {
            O[q] = DirectRampDefaults();
            L[q] = LoopDefaults();
        }
        return 4;
    };
    plan.FindRoadInterchanges(*r1, *r2, false);
    InterQuarterDialog() = saved;
    TRoad& ramp = *plan.RoadList.back();
    int quarter = 0;
    // Confirms that the last road in the list really is a direct ramp, type 1, before the test
    // goes on with it.
    ASSERT_EQ(plan.RoadRampType(&ramp, quarter), 1);
    TRealPoint at;
    // Halfway along the ramp by station, which gives a point on the axis itself. The midpoint
    // between two vertices could miss a curved ramp.
    ramp.ItemsofAxis(ramp.iPI(-1)->KKiloPos / 2, at);
    TGrx& g = *Form->Grx();
    g.ClearSelected();
    ASSERT_TRUE(ramp.SelectItemAt(at.xi, at.yi) || ramp.ItemSelected());
    g.SetCurrentItem(&ramp);
    const std::vector<TEntry> menu = MenuAt(at.xi, at.yi);
    const auto it = std::find_if(menu.begin(), menu.end(), [](const TEntry& e) { return e.Id == 451; });
    ASSERT_NE(it, menu.end());
    EXPECT_EQ(it->Path, "@BΠροδιαγραφές απευθείας κλάδου");
    // OK with a radius of 70 rebuilds the ramp on it.
    std::string caption;
    bool applyShown = false;
    Form->ExecDialog = [&](QDialog& d) {
        // A cast to a reference throws if the command opens some other dialog, so the fields below
        // are not read from the wrong form.
        auto& f = dynamic_cast<TDirectInterForm&>(d);
        caption = f.windowTitle().toStdString();
        // The replaced ExecDialog never shows the form, and isVisible would be false for its
        // children in any case. isHidden tells whether the button itself was hidden.
        applyShown = !f.btnApply->isHidden();
        f.edDstRadius->setText("70");
        return int(QDialog::Accepted);
    };
    Form->PopupClicked(nullptr, 451, at.xi, at.yi);
    Form->ExecDialog = nullptr;
    EXPECT_EQ(caption, "Προδιαγραφές απευθείας κλάδου");
    EXPECT_TRUE(applyShown);
    TInterchange *i1 = nullptr, *i2 = nullptr;
    // Both ends of the ramp must still be found after the rebuild. The same ramp reference is
    // used, so the rebuild has to keep the road object and change its geometry.
    ASSERT_EQ(plan.GetInterchangesWithDivergeRoad(&ramp, i1, i2), 2);
    EXPECT_DOUBLE_EQ(i1->DivergeRec.DstRadius, 70);
    EXPECT_EQ(plan.RoadRampType(&ramp, quarter), 1);
    EXPECT_TRUE(Messages.empty());
    // A road that is no ramp has no such entry.
    g.ClearSelected();
    const auto [x, y] = OnRoad(Road(0));
    ASSERT_TRUE(Road(0).SelectItemAt(x, y) || Road(0).ItemSelected());
    g.SetCurrentItem(&Road(0));
    EXPECT_FALSE(Has(MenuAt(x, y), 451));
}

namespace {

// Two accesses on a ring whose pavement-edge corner outlines cross in a V
// between them; the first one selected.
struct TRingArms {
    TRoad* Ring = nullptr;
    TIntersection* A = nullptr;
    TIntersection* B = nullptr;
    TRealPoint At;
};
// Gives each access a three-point outline above the ring, one the mirror image of the other about
// X = cx. The inner segments run from (-5, 0) to (5, -2) and from (-5, -2) to (5, 0), relative to
// (cx, cy + 60), so they cross at (cx, cy + 59).
TRingArms RingArms(TGrx& g, THoriz& horiz)
{
    TRingArms r;
    std::pair<double, double> at;
    r.Ring = &SelectedRing(g, horiz, at);
    const double cx = (g.minX + g.maxX) / 2, cy = (g.minY + g.maxY) / 2;
    const auto access = [&](double station, uint8_t type, std::initializer_list<TRealPoint> points) {
        TIntersection& x = *horiz.NewInterSection(true);
        x.ConnectedRoad = true;
        x.MainRoadId = r.Ring->RoadSetID;
        x.MainXth = station;
        // The handles sit 5 to either side of the ring's topmost point, which is 40 above the
        // centre, equal to its radius.
        x.InterX = cx + (type == 18 ? -5 : 5);
        x.InterY = cy + 40;
        TIsland& s = x.NewIsland(type);
        s.ParId = 52;
        for (const TRealPoint& p : points)
            s.AddPoint({cx + p.xi, cy + 60 + p.yi});
        return &x;
    };
    r.A = access(10, 18, {{-30, 20}, {-5, 0}, {5, -2}});
    r.B = access(20, 17, {{-5, -2}, {5, 0}, {30, 20}});
    // Beside A's handle, 2.5 to its right and still 7.5 short of B's, so the pick falls nearer to
    // A.
    r.At = {r.A->InterX + 2.5, r.A->InterY};
    g.ClearSelected();
    r.A->SelectItemAt(r.At.xi, r.At.yi);
    g.SetCurrentItem(r.A);
    return r;
}

}  // namespace

TEST_F(OrizPopup, ASelectedAccessOffersTheOuterLinesUpdateAndNothingElseDoes)
{
    TGrx& g = *Form->Grx();
    const TRingArms arms = RingArms(g, Horiz());
    std::vector<TEntry> menu = MenuAt(arms.At.xi, arms.At.yi);
    const auto it = std::find_if(menu.begin(), menu.end(), [](const TEntry& e) { return e.Id == 471; });
    ASSERT_NE(it, menu.end());
    EXPECT_EQ(it->Path, "Ενημέρωση οριογραμμών");
    // Not with a second item selected, nor for an at-grade intersection.
    arms.B->SelectItem();
    EXPECT_FALSE(Has(MenuAt(arms.At.xi, arms.At.yi), 471));
    g.ClearSelected();
    // ConnectedRoad is what makes the intersection an access. Clearing it leaves the same item
    // selected at the same place, so the entry can vanish for that reason only.
    arms.A->ConnectedRoad = false;
    arms.A->SelectItemAt(arms.At.xi, arms.At.yi);
    g.SetCurrentItem(arms.A);
    EXPECT_FALSE(Has(MenuAt(arms.At.xi, arms.At.yi), 471));
}

TEST_F(OrizPopup, ARightClickOnAnAccessRejoinsItsOuterLinesWithTheNeighboursInOneUndoStep)
{
    TGrx& g = *Form->Grx();
    const TRingArms arms = RingArms(g, Horiz());
    const TRoadServices saved = RoadServices();
    std::vector<int32_t> updated;
    // Records which road the plan would be updated for and does no work of its own. Both output
    // counts are set and success is returned, so the command carries on as after a normal update.
    RoadServices().PlanFromSections = [&](TProject&, int32_t id, int32_t options, int32_t& u, int32_t& t) {
        EXPECT_EQ(options, 256);
        updated.push_back(id);
        u = t = 0;
        return true;
    };
    const int blocks = Project->OrizUndo->BlockCount();
    // The window is shown and its events are run before the world point is turned into pixels, so
    // that the mapping belongs to the window that gets the click.
    Form->show();
    Pump();
    double px = 0, py = 0;
    g.WorldToPixel(arms.At.xi, arms.At.yi, px, py);
    const QPoint p(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
    bool offered = false;
    // Queued before the click, because a menu run modally holds up mouseClick until it closes. The
    // timer can fire within the menu's own event loop and choose the entry there; having the form
    // as its context ties it to the form's lifetime.
    QTimer::singleShot(0, Form.get(), [&] {
        for (QAction* a : Form->Generalpopup->actions())
            if (a->property("vialtroTag").toInt() == 471) {
                offered = true;
                a->trigger();
            }
        // Closes the menu even when the entry was not found. The test then fails at the check of
        // offered and does not hang in an open menu.
        Form->Generalpopup->close();
    });
    QTest::mouseClick(Form->PolyraControl, Qt::RightButton, Qt::NoModifier, p);
    Pump();
    RoadServices() = saved;
    EXPECT_TRUE(offered);
    // The outlines of two accesses change, yet the ring they share is updated only once.
    EXPECT_EQ(updated, (std::vector<int32_t>{arms.Ring->RoadSetID}));
    // Both outlines cut at their crossing and ended with the halves of one
    // fillet.
    const TIsland& a = *arms.A->IslandList.front();
    const TIsland& b = *arms.B->IslandList.front();
    // A grows from three elements to four with its arc last, while B has its arc first, so A's
    // outline ends where B's begins. Both casts give null for another kind of element, hence the
    // check before they are used.
    ASSERT_EQ(a.Count(), 4);
    const auto* fa = dynamic_cast<const TIslandArc*>(a.Element(3));
    const auto* fb = dynamic_cast<const TIslandArc*>(b.Element(0));
    ASSERT_TRUE(fa && fb);
    EXPECT_LT(PointDistance(fa->LastPoint(), fb->FirstPoint()), 1e-6);
    EXPECT_EQ(Project->OrizUndo->BlockCount(), blocks + 1);
    // One undo brings both outlines back.
    ASSERT_TRUE(Project->OrizUndo->UndoAction());
    ASSERT_EQ(arms.A->IslandList.size(), 1u);
    // The islands are fetched from the intersections again. The references a and b date from
    // before the undo, which may have put other objects in their place.
    EXPECT_EQ(arms.A->IslandList.front()->Count(), 3);
    EXPECT_EQ(arms.B->IslandList.front()->Count(), 3);
    EXPECT_EQ(arms.B->IslandList.front()->Element(0)->Kind, TIslandElement::TKind::Point);
}
