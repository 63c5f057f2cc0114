// "Έδαφος > Νέο Έδαφος με Σημεία σε Κάναβο" on the sample terrain: the
// dialog opens with its defaults, a new terrain gets one point per grid
// node that has a height, on the whole multiples of the steps, and the
// current terrain stays current; steps that are no positive numbers and a
// grid far too dense are refused with a message and add no terrain.
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/message_box.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/points_on_grid_form.h"
#include "terrain/terrain.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// Message boxes are recorded and answered with OK, so a refusal can be read from Messages and no
// window waits for a user. The handler refers to the test object and is therefore taken back in
// TearDown.
class PointsOnGrid : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return static_cast<int>(mrOk);
        });
    }
    void TearDown() override
    {
        // Run leaves early when the menu entry is not found, and its handler would then still
        // refer to locals that are gone.
        Form->ExecDialog = nullptr;
        SetMessageBoxHandler(Old);
        TOrizSampleTest::TearDown();
    }
    TTerrainSet& Set() { return dynamic_cast<TTerrainSet&>(*Project->TerrainSet); }
    // Takes the place of the modal loop: the menu action builds the dialog, Fill edits its fields,
    // and Accepted is returned as if OK had been pressed. A dialog of another type fails the test
    // and counts as cancelled.
    void Run(const std::function<void(TCreatePointsOnGridForm&)>& Fill)
    {
        Form->ExecDialog = [&](QDialog& dialog) {
            auto* d = dynamic_cast<TCreatePointsOnGridForm*>(&dialog);
            EXPECT_NE(d, nullptr);
            if (!d)
                return 0;
            Fill(*d);
            return static_cast<int>(QDialog::Accepted);
        };
        QAction* a = Form->Command("mi_CreatePointsOnGrid");
        ASSERT_NE(a, nullptr);
        a->trigger();
        Form->ExecDialog = nullptr;
    }
    TMessageBoxHandler Old;
    std::vector<std::string> Messages;
};

TEST_F(PointsOnGrid, ANewTerrainGetsAPointOnEveryGridNodeWithAHeight)
{
    TTerrain* source = Set().CurrentTerrain;
    ASSERT_NE(source, nullptr);
    ASSERT_GT(source->TriangleCount(), 0);
    // The count from before is also the index of the terrain that is added, as used by GetTerrain
    // below.
    const int terrains = Set().Count();
    Run([&](TCreatePointsOnGridForm& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Δημιουργία σημείων");
        EXPECT_EQ(d.edGridX->text(), "10");
        EXPECT_EQ(d.edGridY->text(), "10");
        EXPECT_EQ(d.edRadius->text(), "5.000");
        EXPECT_TRUE(d.ElevationItem(0)->isChecked());
        // Sized and compared before the fields are edited, so the golden shows the defaults.
        d.resize(d.sizeHint());
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(d, "plan_points_on_grid"));
        // The two steps differ, so exchanged axes would fail the checks on the multiples.
        d.edGridX->setText("7");
        d.edGridY->setText("9");
        d.ElevationItem(2)->setChecked(true);
    });
    EXPECT_TRUE(Messages.empty()) << ::testing::PrintToString(Messages);
    ASSERT_EQ(Set().Count(), terrains + 1);
    EXPECT_EQ(Set().CurrentTerrain, source) << "the new terrain is not made current";
    const TTerrain& t = *Set().GetTerrain(terrains);
    ASSERT_GT(t.PointList.size(), 10u);
    // An upper bound, because nodes without a height get no point.
    EXPECT_LE(static_cast<double>(t.PointList.size()), GridNodeCount(*source, 7, 9));
    for (const TTerrainPoint& p : t.PointList) {
        // remainder measures to the nearest multiple: 20.9999999 gives about -1e-7, where fmod
        // would give 6.9999999 and fail for a mere rounding error.
        EXPECT_NEAR(std::remainder(p.X(), 7), 0, 1e-6) << p.X();
        EXPECT_NEAR(std::remainder(p.Y(), 9), 0, 1e-6) << p.Y();
        EXPECT_GE(p.X(), source->MinimumX);
        EXPECT_LE(p.X(), source->MaximumX + 7);
        EXPECT_TRUE(std::isfinite(p.Z()));
    }
}

TEST_F(PointsOnGrid, StepsThatAreNoPositiveNumbersOrAGridFarTooDenseAreRefused)
{
    const int terrains = Set().Count();
    // The first five cases fail on the X step alone. "10,5" has a decimal comma and "INF" is not
    // finite; the last case has positive steps and is refused for the number of nodes.
    struct TCase {
        QString Dx, Dy;
        const char* Message;
    } cases[] = {{"0", "10", "Πρέπει να εισάγετε θετικό αριθμό."},
                 {"-5", "10", "Πρέπει να εισάγετε θετικό αριθμό."},
                 {"10,5", "10", "Πρέπει να εισάγετε θετικό αριθμό."},
                 {"INF", "10", "Πρέπει να εισάγετε θετικό αριθμό."},
                 {"", "10", "Πρέπει να εισάγετε θετικό αριθμό."},
                 {"1e-6", "1e-6", "Ο κάναβος έχει πάρα πολλά σημεία: δώστε μεγαλύτερες αποστάσεις."}};
    for (const TCase& c : cases) {
        Messages.clear();
        Run([&](TCreatePointsOnGridForm& d) {
            d.edGridX->setText(c.Dx);
            d.edGridY->setText(c.Dy);
        });
        // Comparing the whole list also catches a second message for the same input.
        EXPECT_EQ(Messages, (std::vector<std::string>{c.Message})) << c.Dx.toStdString();
        EXPECT_EQ(Set().Count(), terrains);
    }
}

}  // namespace
