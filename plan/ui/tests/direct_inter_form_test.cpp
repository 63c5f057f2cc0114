// The ramp dialogs: the defaults commands of the plan window and the
// settings they write, the limits of reading a ramp's options back, the
// parameters cut to the ramp angle of the road's interchanges, and the ramp
// creation dialog in both modes.
#include "core/message_box.h"
#include "document/project.h"
#include "document/undo.h"
#include "geometry/clothoid.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/folders.h"
#include "core/my_ini_file.h"
#include "plan/grx_oriz.h"
#include "plan/ui/direct_inter_form.h"
#include "ui/tests/widget_golden.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <utility>
#include <vector>

using namespace vialtro;
using vialtro::testing::Pump;

namespace {

// Runs each ramp dialog test on the sample plan with a settings folder of its own. The direct ramp
// and loop defaults are shared by the whole process, so they are copied before a test and put back
// after it. A test may therefore change them freely without affecting the next one.
class RampDialogs : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        SavedFolder = SettingsFolder;
        // Accepting a defaults dialog writes Vialtro.ini into SettingsFolder. Pointing it at the
        // temporary folder lets a test read back what was written and keeps the user's settings
        // untouched.
        SettingsFolder = Settings.Path;
        // The accessor returns a reference to the shared object, so a copy by value is kept here.
        // Holding the reference would lose the old values at the first change.
        SavedDirect = DirectRampDefaults();
        SavedLoop = LoopDefaults();
    }
    void TearDown() override
    {
        DirectRampDefaults() = SavedDirect;
        LoopDefaults() = SavedLoop;
        // The temporary folder is deleted with the fixture object, after TearDown, so the global
        // path has to stop pointing at it here.
        SettingsFolder = SavedFolder;
        TOrizSampleTest::TearDown();
    }
    static std::string Text(const QString& s) { return s.toStdString(); }
    // Two crossing roads away from the sample's, and a direct ramp in one
    // quarter of their crossing: both roads and the ramp.
    std::tuple<TRoad*, TRoad*, TRoad*> DirectRampAtACrossing()
    {
        THoriz& plan = static_cast<THoriz&>(*Project->Horiz);
        auto road = [&](double x1, double y1, double x2, double y2) {
            TRoad* r = plan.NewRoad(true);
            for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
                TRoadPI* pi = r->NewPI();
                pi->X = x;
                pi->Y = y;
            }
            // The two points are only the road's definition; its geometry is calculated from them
            // here, before the interchange search uses it.
            r->Calculate();
            return r;
        };
        TRoad* r1 = road(40000, 50000, 42000, 50000);
        TRoad* r2 = road(41000, 49000, 41000, 51000);
        // The quarter dialog is a process-wide hook. It is replaced for the single search below
        // and put back right after it, so no window opens and later tests find the earlier hook.
        const TInterQuarterDialog savedDialog = InterQuarterDialog();
        InterQuarterDialog() = [](const TInterQuarterRequest&, TDirectRampOptions (&O)[4], TLoopOptions (&L)[4]) {
            for (int q = 0; q < 4; ++q) {
                O[q] = DirectRampDefaults();
                L[q] = LoopDefaults();
            }
            // The answer is a bit mask with bit 0 for quarter 1, so 2 picks quarter 2 alone.
            return 2;
        };
        plan.FindRoadInterchanges(*r1, *r2, false);
        InterQuarterDialog() = savedDialog;
        // The new ramp is expected as the last road of the plan. If the search built nothing, the
        // last road would still be r2, which the callers' ASSERT_NE catches.
        return {r1, r2, plan.Road(plan.Count() - 1)};
    }

    vialtro::testing::TempFolder Settings;
    std::filesystem::path SavedFolder;
    TDirectRampOptions SavedDirect;
    TLoopOptions SavedLoop;
};

}  // namespace

TEST_F(RampDialogs, DirectDefaultsShowTheLaneWithItsTaperAndSaveEverySetting)
{
    // The texts, the golden picture and the lengths below depend on the starting values, so they
    // are set here instead of being taken from whatever the process holds.
    DefaultDirectRampOptions(DirectRampDefaults());
    bool shown = false;
    // ExecDialog takes the place of the modal loop: the lambda gets the dialog, acts as the user
    // and returns the dialog's result. Its checks run only if the command really opens a dialog,
    // hence the shown flag tested after the trigger.
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<TDirectInterForm&>(d);
        shown = true;
        EXPECT_EQ(Text(f.windowTitle()), "Προδιαγραφές απευθείας κλάδου (εξ ορισμού)");
        EXPECT_TRUE(f.btnApply->isHidden());
        EXPECT_FALSE(f.gpDist->isHidden());
        EXPECT_EQ(Text(f.edDecTotalLength->text()), "210");
        EXPECT_EQ(Text(f.LabelOf(f.edDstParam)->text()), "Παράμετρος 1");
        EXPECT_FALSE(f.edDist->isEnabled());
        f.show();
        // The focus is put on a fixed widget before the picture is taken, so that no edit shows a
        // caret or a selection.
        f.btnOk->setFocus();
        Pump();
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f, "direct_inter_form_defaults"));
        // The edit holds the lane together with its taper, while the option stores the lane alone.
        // With a taper of 60, a total of 200 is stored as 140, the value checked below.
        f.edDecTotalLength->setText("200");
        f.chkUseDist->setChecked(true);
        EXPECT_TRUE(f.edDist->isEnabled());
        f.edDist->setText("80");
        return int(QDialog::Accepted);
    };
    QAction* a = Form->Command("mi_DirectRampDefaultOptions");
    ASSERT_NE(a, nullptr);
    a->trigger();
    ASSERT_TRUE(shown);
    EXPECT_DOUBLE_EQ(DirectRampDefaults().DecelerationLength, 140);
    EXPECT_TRUE(DirectRampDefaults().UseDist);
    EXPECT_EQ(DirectRampDefaults().Dist, 80);
    // The file is read afresh from disk, which shows that OK saved the settings as well as
    // changing those in memory. The stored lane is again 140, without the taper.
    TMyIniFile ini(Settings.Path / "Vialtro.ini");
    EXPECT_EQ(ini.ReadSection("Direct Ramp Options").size(), 16u);
    EXPECT_EQ(ini.ReadString("Direct Ramp Options", "On Distance", ""), "1");
    EXPECT_EQ(ini.ReadFloat("Direct Ramp Options", "Deceleration Length", 0), 140);
}

TEST_F(RampDialogs, LoopDefaultsHideTheDistanceGroupAndSaveTheirThirteenSettings)
{
    bool shown = false;
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<TDirectInterForm&>(d);
        shown = true;
        EXPECT_EQ(Text(f.windowTitle()), "Προδιαγραφές βρόχου (εξ ορισμού)");
        EXPECT_TRUE(f.gpDist->isHidden());
        EXPECT_EQ(Text(f.LabelOf(f.edDstParam)->text()), "Παράμετρος εισόδου");
        f.show();
        f.btnOk->setFocus();
        Pump();
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f, "direct_inter_form_loop"));
        f.edDstRadius->setText("75");
        return int(QDialog::Accepted);
    };
    QAction* a = Form->Command("mi_LoopDefaultOptions");
    ASSERT_NE(a, nullptr);
    a->trigger();
    ASSERT_TRUE(shown);
    EXPECT_EQ(LoopDefaults().DstRadius, 75);
    TMyIniFile ini(Settings.Path / "Vialtro.ini");
    EXPECT_EQ(ini.ReadSection("Loop Options").size(), 13u);
    // The folder starts empty, so a missing direct ramp section shows that the loop command saves
    // its own settings and no others.
    EXPECT_FALSE(ini.SectionExists("Direct Ramp Options"));
}

TEST_F(RampDialogs, ReadingAppliesTheRadiusLaneAndCarriagewayLimits)
{
    // The texts typed into the edits, then the radius, lane and width expected back. A radius
    // below 5 or not a number becomes 5. The lane is total minus taper, but at least the common
    // length plus 0.11: 65 - 60 = 5 is less than 10, so 10.11 results. The width is raised to the
    // incoming lane's, so 7.5 replaces 5.
    struct TCase {
        const char *Radius, *Total, *Common, *Taper, *Incoming, *Width;
        double R, Lane, W;
    } cases[] = {
        {"3", "210", "10", "60", "3.75", "5", 5, 150, 5},
        {"0", "210", "10", "60", "3.75", "5", 5, 150, 5},
        {"abc", "210", "10", "60", "3.75", "5", 5, 150, 5},
        {"60", "65", "10", "60", "3.75", "5", 60, 10.11, 5},
        {"60", "210", "10", "60", "7.5", "5", 60, 150, 7.5},
        {"60", "x", "y", "60", "3.75", "5", 60, 0.11, 5},
    };
    for (const TCase& c : cases) {
        // Both kinds of ramp share these limits, so each row runs once through the direct pair of
        // fill methods and once through the loop pair.
        for (bool loop : {false, true}) {
            TDirectInterForm f;
            if (loop)
                f.FillFormFromDataLoop(TLoopOptions(), false, false, nullptr);
            else
                f.FillFormFromData(TDirectRampOptions(), false, false, nullptr);
            f.edDstRadius->setText(c.Radius);
            f.edDecTotalLength->setText(c.Total);
            f.edD1Length->setText(c.Common);
            f.edTransLength->setText(c.Taper);
            f.edSrcTotalRoadLane->setText(c.Incoming);
            f.edDstRoadWidth->setText(c.Width);
            TDirectRampOptions d;
            TLoopOptions l;
            // This is a reference to the common base of whichever object is filled below, so the
            // checks see the values read from the form. A copy taken here would still hold the
            // initial ones.
            const TRampOptions& o = loop ? static_cast<const TRampOptions&>(l) : d;
            if (loop)
                f.FillDataFromFormLoop(l);
            else
                f.FillDataFromForm(d);
            EXPECT_EQ(o.DstRadius, c.R) << c.Radius << loop;
            EXPECT_NEAR(o.DecelerationLength, c.Lane, 1e-12) << c.Total << loop;
            EXPECT_EQ(o.DstRoadWidth, c.W) << c.Incoming << loop;
        }
    }
    // A second fill keeps one defaults suffix.
    TDirectInterForm f;
    f.FillFormFromData(TDirectRampOptions(), true, false, nullptr);
    f.FillFormFromData(TDirectRampOptions(), true, false, nullptr);
    EXPECT_EQ(Text(f.windowTitle()), "Προδιαγραφές απευθείας κλάδου (εξ ορισμού)");
}

TEST_F(RampDialogs, ParametersOfARampRoadAreCutToTheRampAngleOfItsInterchanges)
{
    THoriz& plan = Horiz();
    TRoad* ramp = plan.NewRoad(true);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {100.0, 50.0}, {200.0, 0.0}}) {
        TRoadPI* pi = ramp->NewPI();
        pi->X = x;
        pi->Y = y;
    }
    TInterchange& i1 = *plan.NewInterchange();
    TInterchange& i2 = *plan.NewInterchange();
    // An interchange belongs to a ramp through the ramp's road set id. Both carry the same id, so
    // the form finds two: the first gives the radius, first parameter and width, the second the
    // second parameter.
    i1.DivergeRoadId = i2.DivergeRoadId = ramp->RoadSetID;
    i1.DivergeRec.DstRadius = 80;
    i1.DivergeRec.DstParam = 44;
    i1.DivergeRec.DstAngle = 40;
    i1.DivergeRec.DstRoadWidth = 6;
    i2.DivergeRec.DstParam = 333;  // an egg curve's own parameter
    i2.DivergeRec.DstAngle = 30;
    i2.DivergeRec.UseEgg = true;
    TDirectInterForm f;
    // The options passed in are plain defaults, so the 80, 44 and 6 expected below can only come
    // from the ramp's interchanges.
    f.FillFormFromData(TDirectRampOptions(), false, true, ramp);
    EXPECT_EQ(Text(f.edDstRadius->text()), "80");
    EXPECT_EQ(Text(f.edDstParam->text()), "44");
    EXPECT_EQ(Text(f.edDstRoadWidth->text()), "6");
    EXPECT_TRUE(f.edDstParam->isEnabled());
    // The second interchange uses an egg curve, whose parameter is its own, so the edit for it is
    // locked.
    EXPECT_FALSE(f.edDstParam2->isEnabled());
    f.edDstParam->setText("1000");
    TDirectRampOptions o;
    f.FillDataFromForm(o);
    // A clothoid of parameter A reaches radius R after turning A² / (2R²) radians, so the ramp
    // angle limits A to R times the root of twice that angle. For 80 and 40 degrees this is about
    // 94.5, and the typed 1000 is cut to it.
    EXPECT_NEAR(o.DstParam, 80 * std::sqrt(40 * M_PI / 90), 1e-9);
    // The locked parameter is cut as well, by its own interchange's angle: the formula above gives
    // about 81.9 for 30 degrees, far below 333.
    EXPECT_NEAR(o.DstParam2, std::min(333.0, KlothParamFromAngle(80, 30)), 1e-9);
    EXPECT_LT(o.DstParam2, 333);
    // For the defaults the interchanges are not asked.
    TDirectInterForm g;
    // With the defaults flag set the ramp is ignored although it is passed: the second parameter
    // can be edited and 1000 comes back uncut, as there is no ramp angle to limit it.
    g.FillFormFromData(TDirectRampOptions(), true, false, ramp);
    EXPECT_TRUE(g.edDstParam2->isEnabled());
    g.edDstParam->setText("1000");
    g.FillDataFromForm(o);
    EXPECT_EQ(o.DstParam, 1000);
}

TEST_F(RampDialogs, CreationDialogRowsComeFromTheDefaultsAndLoopModeNarrowsIt)
{
    // The direct and loop defaults get different radii, so a row filled from the wrong set would
    // show at once.
    DirectRampDefaults().DstRadius = 120;
    DirectRampDefaults().UseDist = true;
    DirectRampDefaults().Dist = 65;
    LoopDefaults().DstRadius = 45;
    LoopDefaults().DstParam2 = 25;
    TIntersectionRampForm f;
    EXPECT_EQ(Text(f.windowTitle()), "Δημιουργία απευθείας κλάδων");
    f.FillFormFromData();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(f.cbQuarter[i]->isChecked());
        EXPECT_EQ(Text(f.edR[i]->text()), "120");
        EXPECT_TRUE(f.edDist[i]->isEnabled());
    }
    // The tick governs both distance edits of its own row; the row's UseDist is read back as false
    // below.
    f.chkDist[2]->setChecked(false);
    EXPECT_FALSE(f.edDist[2]->isEnabled());
    EXPECT_FALSE(f.edExtraDist[2]->isEnabled());
    f.edR[1]->setText("150");
    f.edDist[3]->setText("90");
    TDirectRampOptions o[4];
    f.FillDataFromForm(o[0], o[1], o[2], o[3]);
    EXPECT_EQ(o[0].DstRadius, 120);
    EXPECT_EQ(o[1].DstRadius, 150);
    EXPECT_FALSE(o[2].UseDist);
    EXPECT_EQ(o[3].Dist, 90);
    // The lane length was not edited in the form, so it has to be carried over from the defaults
    // into the row's options.
    EXPECT_EQ(o[3].DecelerationLength, DirectRampDefaults().DecelerationLength);
    f.show();
    Pump();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f, "intersection_ramp_form"));

    TIntersectionRampForm g;
    g.FillFormFromDataLoop();
    EXPECT_TRUE(g.Loop);
    // The loop form is 440 wide at 96 dpi and scales with the screen, so 120 dpi gives 550. The
    // rounding here has to match the form's own.
    EXPECT_EQ(g.width(), static_cast<int>(std::nearbyint(440.0 * g.logicalDpiX() / 96.0)));
    EXPECT_FALSE(g.pnlDist->isEnabled());
    EXPECT_EQ(Text(g.windowTitle()), "Δημιουργία βρόχων");
    EXPECT_EQ(Text(g.edB[0]->text()), "25");
    TLoopOptions l[4];
    g.edA[3]->setText("33");
    g.FillDataFromFormLoop(l[0], l[1], l[2], l[3]);
    EXPECT_EQ(l[0].DstRadius, 45);
    EXPECT_EQ(l[3].DstParam, 33);
    g.show();
    Pump();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(g, "intersection_ramp_form_loop"));

    // The defaults button edits the mode's defaults and refills the rows.
    g.ShowDefaults = [](QDialog& d) {
        dynamic_cast<TDirectInterForm&>(d).edDstRadius->setText("55");
        return int(QDialog::Accepted);
    };
    g.btnDefaultsClick();
    EXPECT_EQ(LoopDefaults().DstRadius, 55);
    EXPECT_EQ(Text(g.edR[2]->text()), "55");
}

TEST_F(RampDialogs, ApplyRebuildsTheRampInItsQuarterWithTheNewRadiusInOneUndoBlock)
{
    THoriz& plan = static_cast<THoriz&>(*Project->Horiz);
    const auto [r1, r2, ramp] = DirectRampAtACrossing();
    ASSERT_NE(ramp, r2);
    int quarter = 0;
    // Type 1 is a direct ramp. Together with the three points checked next, it confirms the
    // starting shape: start, curve and end.
    ASSERT_EQ(plan.RoadRampType(ramp, quarter), 1);
    ASSERT_EQ(ramp->PICount(), 3);
    // The position is kept as plain coordinates, because a rebuild may replace the ramp's points
    // and a pointer to one could not be compared afterwards.
    const TRealPoint curve{ramp->iPI(1)->X, ramp->iPI(1)->Y};
    const int32_t set = ramp->RoadSetID;
    const int roads = plan.Count();

    std::vector<TMessageRequest> boxes;
    // The boxes are recorded instead of shown. A successful Apply is expected to be silent, so the
    // list must still be empty at the end.
    const TMessageBoxHandler savedBox = SetMessageBoxHandler([&](const TMessageRequest& r) {
        boxes.push_back(r);
        return 0;
    });
    TDirectInterForm f;
    f.FillFormFromData(DirectRampDefaults(), false, true, ramp);
    EXPECT_FALSE(f.btnApply->isHidden());
    f.edDstRadius->setText("70");
    const int blocks = Project->OrizUndo->BlockCount();
    EXPECT_TRUE(f.btnApplyClick());
    EXPECT_EQ(Project->OrizUndo->BlockCount(), blocks + 1);
    // The front caption belongs to the newest block, the one Apply has just added.
    EXPECT_EQ(Project->OrizUndo->UndoCaptions().front(), "Αλλαγή προδιαγραφών κλάδου");
    // The same road in the same place, now on radius 70; the dialog shows
    // the rebuilt interchanges.
    EXPECT_EQ(plan.Count(), roads);
    EXPECT_EQ(plan.Road(plan.Count() - 1), ramp);
    EXPECT_EQ(ramp->RoadSetID, set);
    EXPECT_EQ(ramp->PICount(), 3);
    EXPECT_TRUE(ramp->Calculated);
    EXPECT_NEAR(ramp->iPI(1)->X, curve.xi, 1e-6);
    EXPECT_NEAR(ramp->iPI(1)->Y, curve.yi, 1e-6);
    TInterchange *i1 = nullptr, *i2 = nullptr;
    ASSERT_EQ(plan.GetInterchangesWithDivergeRoad(ramp, i1, i2), 2);
    EXPECT_DOUBLE_EQ(i1->DivergeRec.DstRadius, 70);
    EXPECT_EQ(Text(f.edDstRadius->text()), "70");
    EXPECT_TRUE(boxes.empty());
    // One undo gives the ramp on radius 50 back.
    Project->OrizUndo->UndoAction();
    // The interchanges are looked up again, since the undo may have replaced the objects the two
    // pointers referred to.
    ASSERT_EQ(plan.GetInterchangesWithDivergeRoad(ramp, i1, i2), 2);
    EXPECT_DOUBLE_EQ(i1->DivergeRec.DstRadius, 50);
    SetMessageBoxHandler(savedBox);

    // Defaults and roads that are no ramps show no Apply.
    TDirectInterForm g;
    // Each of the three fills drops one condition for Apply: the second flag is off, the road is
    // not a ramp, or the defaults flag is on.
    g.FillFormFromData(DirectRampDefaults(), false, false, ramp);
    EXPECT_TRUE(g.btnApply->isHidden());
    g.FillFormFromData(DirectRampDefaults(), false, true, r1);
    EXPECT_TRUE(g.btnApply->isHidden());
    g.FillFormFromData(DirectRampDefaults(), true, true, ramp);
    EXPECT_TRUE(g.btnApply->isHidden());
}

TEST_F(RampDialogs, AFailedRebuildLeavesTheNetworkAndDropsOnlyItsOwnUndoBlock)
{
    THoriz& plan = static_cast<THoriz&>(*Project->Horiz);
    const auto [r1, r2, ramp] = DirectRampAtACrossing();
    ASSERT_NE(ramp, r2);
    int quarter = 0;
    ASSERT_EQ(plan.RoadRampType(ramp, quarter), 1);
    ASSERT_EQ(ramp->PICount(), 3);
    const TRealPoint curve{ramp->iPI(1)->X, ramp->iPI(1)->Y};
    const int32_t set = ramp->RoadSetID;
    const int roads = plan.Count();
    // A block of an earlier edit, which must survive the failure.
    Project->OrizUndo->NewBlock("earlier");
    Project->OrizUndo->AddAction(atModified, r1);
    Project->OrizUndo->BlockDone();
    const int blocks = Project->OrizUndo->BlockCount();
    const size_t interchanges = plan.InterChangeList.size();
    std::vector<std::string> boxes;
    const TMessageBoxHandler savedBox = SetMessageBoxHandler([&](const TMessageRequest& r) {
        boxes.push_back(r.Text);
        return 0;
    });
    TDirectInterForm f;
    f.FillFormFromData(DirectRampDefaults(), false, true, ramp);
    // A radius far beyond the crossing's room cannot be built.
    f.edDstRadius->setText("5000");
    EXPECT_FALSE(f.btnApplyClick());
    SetMessageBoxHandler(savedBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(plan.Count(), roads);
    EXPECT_EQ(plan.InterChangeList.size(), interchanges);
    EXPECT_EQ(ramp->PICount(), 3);
    EXPECT_NEAR(ramp->iPI(1)->X, curve.xi, 1e-6);
    EXPECT_NEAR(ramp->iPI(1)->Y, curve.yi, 1e-6);
    EXPECT_EQ(ramp->RoadSetID, set);
    EXPECT_EQ(Project->OrizUndo->BlockCount(), blocks);
    EXPECT_EQ(Project->OrizUndo->UndoCaptions().front(), "earlier");
    // Undoing the failed change must not leave it waiting as a redo, or the user could bring the
    // half-built ramp back.
    EXPECT_FALSE(Project->OrizUndo->RedoAction());
}

TEST_F(RampDialogs, QuarterDialogOffersOnlyTheAvailableQuartersAndAnswersTheTickedOnes)
{
    DirectRampDefaults().DstRadius = 120;
    LoopDefaults().DstRadius = 45;
    // Asked, Available and Expected are bit masks with bit 0 for quarter 1. In the first row 12 =
    // 4 + 8 offers quarters 3 and 4; unticking 3 leaves 8.
    struct TCase {
        bool Loop;
        int Asked, Available;
        bool Accept;
        int Expected;
    } cases[] = {
        {false, 15, 12, true, 8},  // quarters 3 and 4 near road 1's start; 3 unticked by the user
        {true, 2, 15, true, 2},    // only quarter 2 asked
        {false, 15, 15, false, 0}, // cancelled
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Expected);
        TInterQuarterRequest request;
        request.Loop = c.Loop;
        request.Quarter = c.Asked;
        request.Available = c.Available;
        // Quarter n gets its label at x = 999 + n, so number 3 lies at 1002. The overlay check
        // below can thus match each text with its position.
        for (int q = 0; q < 4; ++q)
            request.Labels[q] = {1000.0 + q, 2000.0};
        request.View = Form->Grx();
        TDirectRampOptions O[4];
        TLoopOptions L[4];
        // No dialog value is -1, so an entry still holding it afterwards was not written.
        for (int q = 0; q < 4; ++q) {
            O[q].DstRadius = -1;
            L[q].DstRadius = -1;
        }
        const int mask = RunInterQuarterDialog(nullptr, request, O, L, [&](QDialog& d) {
            auto& form = dynamic_cast<TIntersectionRampForm&>(d);
            EXPECT_EQ(form.Loop, c.Loop);
            for (int q = 0; q < 4; ++q) {
                const bool available = c.Available & (1 << q);
                EXPECT_EQ(form.cbQuarter[q]->isEnabled(), available) << q;
                // A quarter starts ticked when it is both asked for and available. Asked 2 with 15
                // available ticks quarter 2 and leaves the others open to the user.
                EXPECT_EQ(form.cbQuarter[q]->isChecked(), available && (c.Asked & (1 << q))) << q;
            }
            // The available quarters' numbers lie over the plan meanwhile.
            auto* view = dynamic_cast<TGrxOriz*>(Form->Grx());
            std::vector<std::string> labels;
            for (const auto& [p, text] : view->OverlayLabels) {
                labels.push_back(text);
                EXPECT_EQ(p.xi, 999.0 + std::stoi(text));
            }
            const std::vector<std::string> expected =
                c.Available == 12 ? std::vector<std::string>{"3", "4"} : std::vector<std::string>{"1", "2", "3", "4"};
            EXPECT_EQ(labels, expected);
            if (c.Available == 12)
                form.cbQuarter[2]->setChecked(false);
            form.edR[3]->setText("150");
            form.edR[1]->setText("60");
            return c.Accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        EXPECT_EQ(mask, c.Expected);
        // The numbers belong to the open dialog and must leave the plan after a cancel as well as
        // after OK.
        EXPECT_TRUE(dynamic_cast<TGrxOriz*>(Form->Grx())->OverlayLabels.empty());
        if (!c.Accept) {
            EXPECT_EQ(O[0].DstRadius, -1);
            EXPECT_EQ(L[0].DstRadius, -1);
        } else if (c.Loop) {
            EXPECT_EQ(L[1].DstRadius, 60);
            // Quarter 1 is not in the answered mask, yet its row is filled in from the defaults.
            // The mask, not the options, tells which quarters to build.
            EXPECT_EQ(L[0].DstRadius, 45);
            EXPECT_EQ(O[0].DstRadius, -1);
        } else {
            EXPECT_EQ(O[3].DstRadius, 150);
            EXPECT_EQ(O[0].DstRadius, 120);
            EXPECT_EQ(L[0].DstRadius, -1);
        }
    }
    // The plan window's start-up makes it the plan's dialog.
    const TInterQuarterDialog saved = InterQuarterDialog();
    // The hook is emptied first, so that finding it set afterwards proves the registration and not
    // an earlier one.
    InterQuarterDialog() = nullptr;
    RegisterInterQuarterDialog();
    EXPECT_TRUE(static_cast<bool>(InterQuarterDialog()));
    InterQuarterDialog() = saved;
}
