// Interchanges in the plan window: a new one placed with the mouse through
// the window's commands (one undo block, or nothing left when refused), the
// dialog of an existing one with its enabled fields, Apply as one undo
// block, a refused Apply that puts everything back, and the popup entry.
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "document/undo.h"
#include "plan/ui/diverge_form.h"
#include "road/diaplat.h"
#include "road/interchange_hooks.h"
#include "road/plan_junctions.h"
#include "ui/tests/widget_golden.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// The arguments of one call of the NewDivergeRoad hook, kept so that a test can check what the
// window asked to be built.
struct TBuilt {
    double OldXth;
    bool MoveK1, MoveK2, ModKlados;
};

class InterchangeDialogs : public vialtro::testing::TOrizSampleTest {
protected:
    // The hooks are copied before the dialogs register and before the lambdas go in. TearDown
    // restores the handler and the hooks while the fixture still exists, because the lambdas hold
    // its this pointer.
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        SavedDegrees = AnglesInDegrees;
        AnglesInDegrees = true;
        SavedHooks = InterchangeHooks();
        RegisterInterchangeDialogs();
        TInterchangeHooks& h = InterchangeHooks();
        // Returns null, so no ramp is built: the tests see the request for a road, not its
        // geometry.
        h.NewDivergeRoad = [this](TInterchange&, double oldXth, bool k1, bool k2, bool klados, bool) -> TRoad* {
            Built.push_back({oldXth, k1, k2, klados});
            return nullptr;
        };
        h.FinalizeInterchanges = [this](THoriz&) { ++Finalized; };
        h.DetectInterValuesFromDstRoad = [this](TInterchange&, TRoadPI*, TRoadPI*, TInterchange*) { ++Detected; };
        // Each message is answered with 0 and its text is kept. Tests that expect no refusal check
        // that the list stays empty.
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return 0;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(Previous);
        InterchangeHooks() = SavedHooks;
        AnglesInDegrees = SavedDegrees;
        TOrizSampleTest::TearDown();
    }
    TRoad& Road(int i) { return *Horiz().RoadList.at(static_cast<size_t>(i)); }
    // Turns a station and an offset from the axis into plan coordinates. A positive offset lies
    // right of the axis and a negative one left, as the placing tests use 6 and -6. The indexes k
    // and e are required by the call but not used afterwards.
    TRealPoint At(TRoad& R, double station, double offset)
    {
        double x = 0, y = 0;
        int k = -1, e = -1;
        R.PointPerpToAxis(station, offset, x, y, k, e, 0);
        return {x, y};
    }
    // The first road of the sample as main road, the second as the
    // diverging road of a diverge in the middle of the first.
    TInterchange& Existing()
    {
        // Calculated is set by hand after the two position steps, since no ramp construction runs
        // here. The caller gets a reference into the plan's own list and must not delete it.
        TRoad& main = Road(0);
        TInterchange& i = *Horiz().NewInterchange();
        i.MainRoadId = main.RoadSetID;
        i.DivergeRoadId = Road(1).RoadSetID;
        i.DivergeRec.Xth = main.EndXth() / 2;
        i.CalcDstApoklisi();
        i.CalcHandlePos();
        i.Calculated = true;
        return i;
    }
    // Places a new diverge right of the first road at the station.
    void PlaceNew(double station)
    {
        // The road is selected before the command is triggered, because the command works on the
        // current road. A failed assertion in here leaves this helper but not the test that called
        // it.
        TRoad& main = Road(0);
        main.SelectItem();
        QAction* a = Form->Command("mi_NewDivergeRight");
        ASSERT_NE(a, nullptr);
        a->trigger();
        const TRealPoint p = At(main, station, 6);
        Form->InsertItemPoint(p.xi, p.yi);
    }
    static std::string Text(const QString& s) { return s.toStdString(); }

    TInterchangeHooks SavedHooks;
    bool SavedDegrees = true;
    TMessageBoxHandler Previous;
    std::vector<std::string> Messages;
    std::vector<TBuilt> Built;
    int Finalized = 0;
    int Detected = 0;
};

TEST_F(InterchangeDialogs, NewDivergePlacedWithTheMouseIsOneUndoBlockWithItsMainRoad)
{
    TRoad& main = Road(0);
    ASSERT_TRUE(main.Calculated);
    TUndo& undo = *Project->OrizUndo;
    const int blocks = undo.BlockCount();
    std::string title;
    // Takes the place of the modal dialog: the checks run while the form is filled, and the
    // returned code decides whether the window goes on as after OK.
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<TDivergeForm&>(d);
        title = Text(f.windowTitle());
        // A new interchange has nothing to apply to yet, so Apply is hidden while the station
        // field is offered.
        EXPECT_TRUE(f.btnApply->isHidden());
        EXPECT_FALSE(f.edXth->isHidden());
        return int(QDialog::Accepted);
    };
    PlaceNew(main.EndXth() / 2);
    ASSERT_EQ(Horiz().InterChangeList.size(), 1u);
    TInterchange& i = *Horiz().iInterchange(0);
    EXPECT_EQ(title, "Προδιαγραφές μερισμού");
    EXPECT_EQ(i.MainRoadId, main.RoadSetID);
    EXPECT_TRUE(i.DivergeRec.DstApoklisi);
    EXPECT_EQ(i.DivergeRec.SrcSide, 1);
    // Through the dialog's three decimals.
    EXPECT_NEAR(i.DivergeRec.Xth, main.EndXth() / 2, 1e-3);
    EXPECT_TRUE(i.DivergeRec.ManuallyEdited);
    ASSERT_EQ(Built.size(), 1u);
    // There is no earlier station for a new interchange, and the hook is told so with Undefined.
    // For an existing one it gets the station before the change.
    EXPECT_EQ(Built[0].OldXth, Undefined);
    EXPECT_EQ(Finalized, 1);
    EXPECT_TRUE(Messages.empty());
    EXPECT_FALSE(Form->Grx()->PreviewMode);
    // The main road and the new interchange in one closed block.
    EXPECT_FALSE(undo.StartedBlock());
    EXPECT_EQ(undo.BlockCount(), blocks + 1);
    ASSERT_FALSE(undo.UndoCaptions().empty());
    EXPECT_EQ(undo.UndoCaptions()[0], "Εισαγωγή Δρόμου με Μερισμό/Συμβολή");
    // The creation is the last action of the block and points at the interchange itself, which is
    // how the undo below can remove it from the plan.
    EXPECT_EQ(undo.ActList().back()->ActType, atCreated);
    EXPECT_EQ(undo.ActList().back()->After, &i);
    // Undone, the interchange goes.
    undo.UndoAction();
    EXPECT_TRUE(Horiz().InterChangeList.empty());
}

TEST_F(InterchangeDialogs, OverlappingNewInterchangeIsRefusedAndLeavesNone)
{
    TRoad& main = Road(0);
    const double station = main.EndXth() / 2;
    // A diverge on the same side whose widening covers where the new lane
    // starts.
    TInterchange& other = *Horiz().NewInterchange();
    other.MainRoadId = main.RoadSetID;
    other.DivergeRec.Xth = station - 20;
    const TDivergeRec& d = DefaultDivergeRec();
    TDiaplat* lane = main.NewDiaplat(51, station - 100, 1, 30, 0, 0, 2, nullptr);
    // The widening begins 30 before the point that lies the deceleration and transition lengths
    // ahead of the station, and ends 10 before the station. If the two lengths came to 150 at
    // station 500, it would run from 320 to 490 and so cover the start of the new lane at 350.
    lane->Xth1 = station - d.DecelerationLength - d.TransLength - 30;
    lane->Xth2 = station - 10;
    other.DiaplatsAdd(*lane);
    TUndo& undo = *Project->OrizUndo;
    const int blocks = undo.BlockCount();
    Form->ExecDialog = [](QDialog&) { return int(QDialog::Accepted); };
    PlaceNew(station);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Επικάλυψη με άλλο κόμβο, ο κόμβος δεν θα εισαχθεί.");
    // One interchange is left and it is the older one: the refused one was taken out again, not
    // just left without a road.
    ASSERT_EQ(Horiz().InterChangeList.size(), 1u);
    EXPECT_EQ(Horiz().iInterchange(0), &other);
    // The refusal comes before any road is asked for, and it leaves neither a finished nor an open
    // undo block behind.
    EXPECT_TRUE(Built.empty());
    EXPECT_EQ(undo.BlockCount(), blocks);
    EXPECT_FALSE(undo.StartedBlock());
}

TEST_F(InterchangeDialogs, CommandNeedsACalculatedRoad)
{
    TRoad& main = Road(0);
    main.Calculated = false;
    // The helper still clicks in the plan after the refused command, so the number of messages is
    // not fixed; the first one is what counts.
    PlaceNew(100);
    // Put back before the assertions, since a failing ASSERT returns from the test at once and
    // would skip it.
    main.Calculated = true;
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages[0], "Ο δρόμος δεν είναι υπολογισμένος.");
    EXPECT_TRUE(Horiz().InterChangeList.empty());
}

// With no current road (nothing selected, several roads in view) both
// commands ask for the road in the road selection dialog and go on with the
// one chosen; Cancel leaves the plan as it was, with the window idle.
TEST_F(InterchangeDialogs, WithoutACurrentRoadTheCommandAsksForTheRoadInsteadOfDoingNothing)
{
    for (const char* command : {"mi_NewDivergeLeft", "mi_NewDivergeRight"})
        for (const bool chosen : {true, false}) {
            // Without this the road chosen in an earlier pass could still be current, and the
            // command would have no reason to ask.
            Form->Grx()->ClearSelected();
            ASSERT_EQ(Form->CurrentRoad(), nullptr) << "the sample shows several roads";
            int asked = 0;
            // An empty optional is the answer of a cancelled selection; otherwise the first road
            // is handed back as if the user had picked it.
            Form->SelectRoad = [&](const std::vector<TRoad*>&, bool) -> std::optional<TRoadSelection> {
                ++asked;
                if (!chosen)
                    return {};
                return TRoadSelection{&Road(0), false};
            };
            QAction* a = Form->Command(command);
            ASSERT_NE(a, nullptr) << command;
            a->trigger();
            EXPECT_EQ(asked, 1) << command;
            if (chosen) {
                // The interchange is in the list as soon as the road is known, before it has a
                // place. The mouse function 401 then waits for the click that sets its station.
                ASSERT_EQ(Horiz().InterChangeList.size(), 1u) << command;
                EXPECT_EQ(Horiz().iInterchange(0)->MainRoadId, Road(0).RoadSetID) << command;
                EXPECT_EQ(Horiz().iInterchange(0)->DivergeRec.DstApoklisi,
                          std::string(command) == "mi_NewDivergeRight");
                EXPECT_EQ(Form->MouseFunc(), 401) << command << ": the new diverge waits for its place";
                // Placed, it is one undo step on the chosen road.
                Form->ExecDialog = [](QDialog&) { return int(QDialog::Accepted); };
                const bool right = std::string(command) == "mi_NewDivergeRight";
                // The click must fall on the side the command was for, so the offset changes sign
                // with it.
                const TRealPoint p = At(Road(0), Road(0).EndXth() / 2, right ? 6 : -6);
                Form->InsertItemPoint(p.xi, p.yi);
                Form->ExecDialog = nullptr;
                ASSERT_EQ(Horiz().InterChangeList.size(), 1u) << command;
                EXPECT_EQ(Built.size(), 1u) << command;
                // The list and the plan are emptied at the end of a pass because the next one
                // expects exactly one build request and one interchange again.
                Built.clear();
                Project->OrizUndo->UndoAction();
                EXPECT_TRUE(Horiz().InterChangeList.empty()) << command;
            } else {
                EXPECT_TRUE(Horiz().InterChangeList.empty()) << command;
                EXPECT_NE(Form->MouseFunc(), 401) << command;
            }
            EXPECT_TRUE(Messages.empty()) << command;
        }
    // The lambda refers to locals of the loop body, which are gone by now, so it must not stay in
    // the form.
    Form->SelectRoad = nullptr;
}

TEST_F(InterchangeDialogs, ApplyChangingTheShoulderKeepsTheRoadAndIsOneUndoBlock)
{
    TInterchange& i = Existing();
    i.Name = "K7";
    TRoad& ramp = Road(1);
    const int vertices = ramp.PICount();
    TUndo& undo = *Project->OrizUndo;
    const int blocks = undo.BlockCount();
    std::string title;
    // The starting values are the opposite of what is expected below. If the dialog were never
    // run, these checks would fail instead of passing unnoticed.
    bool apply = false, side = true, kind = true;
    Form->ExecDialog = [&](QDialog& dlg) {
        auto& f = dynamic_cast<TDivergeForm&>(dlg);
        title = Text(f.windowTitle());
        apply = !f.btnApply->isHidden();
        side = f.radSide->isEnabled();
        kind = f.radType->isEnabled();
        EXPECT_EQ(f.AppliedIntersection, &i);
        f.show();
        // A fixed focus keeps the focus frame at the same place in the picture, and the event loop
        // runs once so that the form is painted before it is compared.
        f.btnOk->setFocus();
        vialtro::testing::Pump();
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f, "diverge_form_interchange"));
        f.edDstRoadErisma->setText("1.25");
        // Apply commits at once. The Rejected returned afterwards closes the dialog but does not
        // take the applied width back, as the checks after the call show.
        f.btnApply->click();
        return int(QDialog::Rejected);
    };
    ShowInterchangeSpecs(*Form, i);
    EXPECT_EQ(title, "Προδιαγραφές μερισμού K7");
    EXPECT_TRUE(apply);
    EXPECT_FALSE(side);
    EXPECT_FALSE(kind);
    // Read back on opening and after Apply.
    EXPECT_EQ(Detected, 2);
    EXPECT_EQ(i.DivergeRec.DstRoadErisma, 1.25);
    EXPECT_TRUE(i.DoNoMove);
    ASSERT_EQ(Built.size(), 1u);
    // A changed shoulder moves neither end and only asks for the branch to be modified. The old
    // station passed on equals the present one within the dialog's rounding.
    EXPECT_FALSE(Built[0].MoveK1);
    EXPECT_FALSE(Built[0].MoveK2);
    EXPECT_TRUE(Built[0].ModKlados);
    EXPECT_NEAR(Built[0].OldXth, i.DivergeRec.Xth, 1e-3);
    EXPECT_EQ(ramp.PICount(), vertices);
    EXPECT_EQ(Finalized, 1);
    EXPECT_TRUE(Messages.empty());
    // One block under the dialog's caption; undone, the shoulder returns.
    EXPECT_FALSE(undo.StartedBlock());
    EXPECT_EQ(undo.BlockCount(), blocks + 1);
    EXPECT_EQ(undo.UndoCaptions()[0], title);
    undo.UndoAction();
    // Fetched from the plan again instead of using i, so the check does not rely on the undo
    // keeping the same object.
    TInterchange& back = *Horiz().iInterchange(0);
    EXPECT_EQ(back.DivergeRec.DstRoadErisma, DefaultDivergeRec().DstRoadErisma);
}

TEST_F(InterchangeDialogs, ApplyOffTheRoadPutsTheInterchangeBack)
{
    TInterchange& i = Existing();
    // A copy of the whole record, against which the refused Apply is compared field by field.
    const TDivergeRec before = i.DivergeRec;
    TUndo& undo = *Project->OrizUndo;
    const int blocks = undo.BlockCount();
    TDivergeForm f(Form.get());
    f.OrizForm = Form.get();
    f.FillFormFromIntersection(i.DivergeRec, &i, false, true);
    // Before the road's start, with a new ramp width.
    f.edXth->setText(QString::number(Road(0).StartKilometer() + 1));
    // A second, valid change beside the bad station. It has to be taken back too, which shows that
    // the refusal restores more than the station.
    f.edDstRoadWidth->setText("9");
    EXPECT_FALSE(f.ApplyToIntersection(i));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Ο κόμβος είναι εκτός δρόμου και δεν θα μεταβληθεί.");
    EXPECT_EQ(i.DivergeRec.Xth, before.Xth);
    EXPECT_EQ(i.DivergeRec.DstRoadWidth, before.DstRoadWidth);
    EXPECT_EQ(i.DivergeRec.ManuallyEdited, before.ManuallyEdited);
    // The record holds a pointer to the zebra line. After it is put back, it must still point to
    // the line this interchange owns.
    EXPECT_EQ(i.DivergeRec.ZebraCenterLine, i.ZebraLine.get());
    EXPECT_TRUE(Built.empty());
    EXPECT_EQ(undo.BlockCount(), blocks);
}

TEST_F(InterchangeDialogs, PopupOffersTheKindsDialogForOneSelectedInterchange)
{
    TInterchange& i = Existing();
    i.SelectItem();
    // The menu is built anew on each call, because its entries depend on the state of the
    // interchange and on the hooks set at that moment.
    const auto entries = [this](double x, double y) {
        Form->BuildOrizPopupMenu(x, y);
        std::vector<std::string> texts;
        for (QAction* a : Form->Generalpopup->actions())
            texts.push_back(a->text().toStdString());
        return texts;
    };
    const auto has = [](const std::vector<std::string>& t, const std::string& s) {
        return std::find(t.begin(), t.end(), s) != t.end();
    };
    // The leading @B is part of the stored caption, so it belongs to the text compared.
    EXPECT_TRUE(has(entries(i.HandleX, i.HandleY), "@BΠροδιαγραφές μερισμού"));
    // The same entry changes its caption with this flag: a diverge when it is true, a merge when
    // it is false.
    i.DivergeRec.Diverge = false;
    EXPECT_TRUE(has(entries(i.HandleX, i.HandleY), "@BΠροδιαγραφές συμβολής"));
    int shown = 0;
    Form->ExecDialog = [&](QDialog&) {
        ++shown;
        return int(QDialog::Rejected);
    };
    Form->PopupClicked(nullptr, 428, i.HandleX, i.HandleY);
    EXPECT_EQ(shown, 1);
    // The stations and the ramp's profile, once their steps are there; the
    // stations as one undo block with the main road.
    EXPECT_FALSE(has(entries(i.HandleX, i.HandleY), "Εισαγωγή διατομών κόμβου στον κύριο"));
    int stations = 0, profiles = 0, rampStations = 0;
    // A comparison adds 1 or 0, so a call with another interchange would leave the counter at 0
    // and fail the check below.
    InterchangeHooks().PiknosiOnMain = [&](TInterchange& x) { stations += &x == &i; };
    InterchangeHooks().PiknosiOnDiverge = [&](TInterchange& x) { rampStations += &x == &i; };
    // Counts the call only if it concerns this interchange and does not come from the inverted
    // direction, hence the test of fromInvert.
    InterchangeHooks().CreateLseObligPoints = [&](TInterchange& x, bool fromInvert) {
        profiles += &x == &i && !fromInvert;
    };
    const auto menu = entries(i.HandleX, i.HandleY);
    EXPECT_TRUE(has(menu, "Εισαγωγή διατομών κόμβου στον κύριο"));
    EXPECT_TRUE(has(menu, "Ενημέρωση μηκοτομής κλάδου"));
    EXPECT_TRUE(has(menu, "Εισαγωγή διατομών κόμβου στον κλάδο"));
    TUndo& undo = *Project->OrizUndo;
    const int blocks = undo.BlockCount();
    // 431 runs the stations on the main road, 432 the ramp's profile and 435 the stations on the
    // ramp. Since 435 comes last, its caption is the first one in the undo list.
    Form->PopupClicked(nullptr, 431, i.HandleX, i.HandleY);
    Form->PopupClicked(nullptr, 432, i.HandleX, i.HandleY);
    Form->PopupClicked(nullptr, 435, i.HandleX, i.HandleY);
    EXPECT_EQ(stations, 1);
    EXPECT_EQ(profiles, 1);
    EXPECT_EQ(rampStations, 1);
    // One block for each road's stations, none for the profile.
    EXPECT_EQ(undo.BlockCount(), blocks + 2);
    EXPECT_EQ(undo.UndoCaptions()[0], "Εισαγωγή διατομών κόμβου στον κλάδο");
    EXPECT_FALSE(undo.StartedBlock());
}

}  // namespace
