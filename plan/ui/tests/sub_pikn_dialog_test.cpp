// "Πύκνωση Διατομών (Μερική/Εξαρτημένη)" on the sample road: the dialog
// opens on the road's range with the dependent options off; a partial
// densification adds stations only inside the range, in one undo step;
// ranges that are no numbers or run backwards are refused and change
// nothing; the dialog's switches enable what they govern.
#include "road/road.h"
#include "road/road_pi.h"
#include "road/dia_place.h"

#include "core/message_box.h"
#include "document/undo.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/sub_pikn_dialog.h"
#include "plan/ui/tests/oriz_sample_fixture.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// Runs densification commands on the sample road without a modal dialog or a blocking message box.
// SetUp swaps in a message handler that records each text in Messages, and Run installs an
// ExecDialog hook that edits the dialog and answers Accepted. The tests take Stations, and mostly
// the undo block count too, before the command and compare them afterwards. One test builds the
// dialog by itself and checks only its enabled states.
class SubPiknCommandTest : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        // The handler replaced here is kept in Old, because TearDown must put it back: the new one
        // captures this and may not outlive the fixture.
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return static_cast<int>(mrOk);
        });
    }
    void TearDown() override
    {
        // A test may leave its own hook behind, as the last one does with a lambda that refers to
        // its local variables; it is dropped here, while Form still exists.
        Form->ExecDialog = nullptr;
        SetMessageBoxHandler(Old);
        TOrizSampleTest::TearDown();
    }
    TRoad& Road() { return *Horiz().RoadList.at(0); }
    // Values in list order, not pointers, so a snapshot stays valid when stations are deleted or
    // undone, and comparing two of them checks the order too.
    std::vector<double> Stations()
    {
        std::vector<double> s;
        for (const auto& d : Road().DiaPlaceList)
            s.push_back(d->KiloPos);
        return s;
    }
    // The command with the dialog answered by Fill (then OK).
    void Run(const std::function<void(TSubPiknDialog&)>& Fill)
    {
        // The hook captures Fill by reference, so it may only be called while Run is active; that
        // is why it is cleared after the trigger.
        Form->ExecDialog = [&](QDialog& dialog) {
            auto* d = dynamic_cast<TSubPiknDialog*>(&dialog);
            EXPECT_NE(d, nullptr);
            // EXPECT_NE does not stop the lambda, so the null case needs its own way out; 0 is
            // QDialog::Rejected.
            if (!d)
                return 0;
            d->show();
            Fill(*d);
            return static_cast<int>(QDialog::Accepted);
        };
        Form->Grx()->ClearSelected();
        Form->Grx()->SetCurrentItem(&Road());
        QAction* a = Form->Command("mi_PiknEx");
        // ASSERT_NE leaves Run only; the calling test goes on.
        ASSERT_NE(a, nullptr);
        a->trigger();
        Form->ExecDialog = nullptr;
    }
    TMessageBoxHandler Old;
    std::vector<std::string> Messages;
};

TEST_F(SubPiknCommandTest, APartialDensificationAddsStationsOnlyInsideTheRangeInOneUndoStep)
{
    TRoad& road = Road();
    ASSERT_TRUE(road.Calculated);
    const double start = road.StartKilometer();
    const double a = road.iPI(0)->KKiloPos, b = road.iPI(road.PICount() - 1)->KKiloPos;
    // The length keeps the inserted stations clear of the densified part: with b - a = 100 the
    // range is a + 40 to a + 60, while the two stations lie at a + 5 and a + 95.
    ASSERT_GT(b - a, 100);
    // Only the given stations: every one outside the range stays.
    road.DeleteDiaplacesXth(a - 1, b + 1);
    road.AddDiaPlace(a + 5);
    road.AddDiaPlace(b - 5);
    const std::vector<double> before = Stations();
    const double x1 = a + (b - a) * 0.4, x2 = a + (b - a) * 0.6;
    const int blocks = Project->OrizUndo->BlockCount();
    Run([&](TSubPiknDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Πύκνωση διατομών");
        // The dialog shows positions with the road's start kilometer added, while a, b and KiloPos
        // are without it; start is therefore added for every text read or written here.
        EXPECT_NEAR(d.ed_FromXth->text().toDouble(), a + start, 1e-3);
        EXPECT_NEAR(d.ed_ToXth->text().toDouble(), b + start, 1e-3);
        EXPECT_FALSE(d.chPiknFromOther->isChecked());
        EXPECT_FALSE(d.grpOrientation->isEnabled());
        EXPECT_FALSE(d.cmbMainRoad->isEnabled());
        EXPECT_EQ(d.edMaxAngle->text(), "45");
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(d, "plan_sub_pikn_dialog"));
        d.ed_FromXth->setText(QString::number(x1 + start, 'f', 3));
        d.ed_ToXth->setText(QString::number(x2 + start, 'f', 3));
    });
    EXPECT_TRUE(Messages.empty()) << ::testing::PrintToString(Messages);
    const std::vector<double> after = Stations();
    EXPECT_GT(after.size(), before.size());
    for (double s : after) {
        // The match is exact, so a station that was there before has to keep its very same value,
        // not one merely close to it.
        const bool kept = std::find(before.begin(), before.end(), s) != before.end();
        EXPECT_TRUE(kept || (s >= x1 - 1e-6 && s <= x2 + 1e-6)) << s;
    }
    EXPECT_EQ(Project->OrizUndo->BlockCount(), blocks + 1);
    // One undo has to be enough to bring back the whole earlier list.
    ASSERT_TRUE(Project->OrizUndo->UndoAction());
    EXPECT_EQ(Stations(), before);
}

TEST_F(SubPiknCommandTest, RangesThatAreNoNumbersOrRunBackwardsAreRefusedAndChangeNothing)
{
    const double start = Road().StartKilometer();
    const double a = Road().iPI(0)->KKiloPos;
    const std::vector<double> before = Stations();
    const int blocks = Project->OrizUndo->BlockCount();
    struct TCase {
        // A decimal comma, an infinity, an empty text, a NaN and a number beyond the range of
        // double (about 1.8e308) each spoil one edit; in the last case both are good numbers, but
        // from 50 to 10 past the start.
        QString From, To;
    } cases[] = {{"10,5", "20"}, {"INF", "20"}, {"", "20"}, {"10", "nan"}, {"1e400", "20"},
                 {QString::number(a + start + 50), QString::number(a + start + 10)}};
    for (const TCase& c : cases) {
        // Emptied for each case, since the check below wants exactly one message per attempt.
        Messages.clear();
        Run([&](TSubPiknDialog& d) {
            d.ed_FromXth->setText(c.From);
            d.ed_ToXth->setText(c.To);
        });
        EXPECT_EQ(Messages, (std::vector<std::string>{"Μη αποδεκτές χιλιομετρικές θέσεις"}))
            << c.From.toStdString() << " " << c.To.toStdString();
        EXPECT_EQ(Stations(), before);
        EXPECT_EQ(Project->OrizUndo->BlockCount(), blocks);
    }
}

TEST_F(SubPiknCommandTest, TheDependentSwitchAndTheIntersectionRadioEnableWhatTheyGovern)
{
    TSubPiknDialog d;
    // setChecked does not emit clicked, so the tests call the handler themselves after each
    // change.
    d.chPiknFromOther->setChecked(true);
    d.PiknFromOtherClicked();
    EXPECT_TRUE(d.grpOrientation->isEnabled());
    EXPECT_TRUE(d.cmbMainRoad->isEnabled());
    EXPECT_TRUE(d.edMaxAngle->isEnabled());
    // The dependent switch alone is not enough for this box; it also needs the radDpTomiKataklisi
    // choice made next.
    EXPECT_FALSE(d.cmbMiddleRoad->isEnabled());
    d.radDpTomiKataklisi->setChecked(true);
    d.OrientationClicked();
    EXPECT_TRUE(d.cmbMiddleRoad->isEnabled());
    d.radDpKiloPos->setChecked(true);
    d.OrientationClicked();
    EXPECT_FALSE(d.cmbMiddleRoad->isEnabled());
    d.chPiknFromOther->setChecked(false);
    d.PiknFromOtherClicked();
    EXPECT_FALSE(d.grpOrientation->isEnabled());
    EXPECT_FALSE(d.cmbMainRoad->isEnabled());
}

// "Πύκνωση με Θέσεις από Διατομές" needs the road set's sections: where
// the project holds none for the road the command says so and opens
// nothing.
TEST_F(SubPiknCommandTest, DensifyingFromSectionsWithoutTheRoadSetsSectionsSaysSoAndChangesNothing)
{
    const std::vector<double> before = Stations();
    bool opened = false;
    // Only notes that a dialog was asked for, and would answer Rejected.
    Form->ExecDialog = [&](QDialog&) {
        opened = true;
        return 0;
    };
    Form->Grx()->ClearSelected();
    Form->Grx()->SetCurrentItem(&Road());
    QAction* a = Form->Command("mi_PiknFromCSec");
    ASSERT_NE(a, nullptr);
    a->trigger();
    EXPECT_FALSE(opened);
    // Stops here when there is no message, as Messages[0] would then be out of bounds.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Δεν υπάρχουν αντίστοιχες Διατομές.");
    EXPECT_EQ(Stations(), before);
}

}  // namespace
