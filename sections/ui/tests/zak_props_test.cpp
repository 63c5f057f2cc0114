/*
 * Checks what the ZAK dialog writes to a carriageway on OK and on Cancel, and which undo calls it
 * makes to the panel on the way. FormInit has to come first, as it loads the boxes and ties the
 * dialog to the carriageway; OK then goes by OdoId. The panel here just records the calls.
 */
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/typical_panel_link.h"
#include "sections/ui/zak_props_form.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace vialtro {
namespace {

// Keeps the calls in order, so one comparison shows that the undo step is opened and closed once,
// with no update between.
struct TPanel : ITypicalPanelLink {
    std::vector<std::string> Log;
    void StartTypUndo(const std::string& Caption) override { Log.push_back("undo " + Caption); }
    void StopUndo() override { Log.push_back("stop"); }
    void UpdateTypikh(int32_t Mode) override { Log.push_back("update " + std::to_string(Mode)); }
};

class ZakDialog : public testing::SectionWindowTest {
protected:
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        Set = &NewSet();
        TTypikh& typ = Set->AddTypikh(std::make_unique<TTypikh>());
        Odo = &typ.NewOdostrosia(0, "Αριστερή");
        Odo->Side = sdLeft;
        // Differs from the values typed later, so an unwanted write shows.
        Odo->AutoZAKDx = 1.5;
        Set->TypDiatomh->TypikhId = typ.id;
    }
    TSecProjectModel* Set = nullptr;
    TTypOdostrosia* Odo = nullptr;
    TPanel Panel;
};

TEST_F(ZakDialog, AFixedDistanceWithoutAPointIsStoredSwitchedOff)
{
    TD_ZakPropsForm f;
    f.FormInit(Set, nullptr, nullptr, *Odo, &Panel);
    EXPECT_EQ(f.windowTitle().toStdString(), "ΖΑΚ Αριστερά");
    EXPECT_EQ(f.lbPoint->text().toStdString(), "Μη ορισμένο σημείο.");
    EXPECT_FALSE(f.lbPoint->isEnabled());
    f.chkAuto->setChecked(true);
    // setChecked does not emit clicked, so the click handler is called by hand.
    f.chkAutoClick();
    EXPECT_TRUE(f.lbPoint->isEnabled());
    f.lbeDx->setText("-2.5");
    f.BtnOKClick();
    // The box was ticked but there is no point, so the switch is stored off while -2.5 is kept.
    EXPECT_FALSE(Odo->AutoZAK);
    EXPECT_DOUBLE_EQ(Odo->AutoZAKDx, -2.5);
    const std::vector<std::string> expected = {"undo Τροποποίηση σταθερού ZAK", "stop"};
    EXPECT_EQ(Panel.Log, expected);
}

TEST_F(ZakDialog, CancelChangesNothingAndACarriagewayThatWentIsNotWritten)
{
    TD_ZakPropsForm f;
    f.FormInit(Set, nullptr, nullptr, *Odo, &Panel);
    f.chkAuto->setChecked(true);
    f.lbeDx->setText("9");
    f.reject();
    EXPECT_FALSE(Odo->AutoZAK);
    EXPECT_DOUBLE_EQ(Odo->AutoZAKDx, 1.5);
    EXPECT_TRUE(Panel.Log.empty());

    TD_ZakPropsForm g;
    g.FormInit(Set, nullptr, nullptr, *Odo, &Panel);
    // No carriageway has this id, so OK finds nothing to write and opens no undo step.
    g.OdoId = 12345;
    g.lbeDx->setText("9");
    g.BtnOKClick();
    EXPECT_DOUBLE_EQ(Odo->AutoZAKDx, 1.5);
    EXPECT_TRUE(Panel.Log.empty());
}

TEST_F(ZakDialog, ZakDialogLooksAsCommitted)
{
    TD_ZakPropsForm f;
    f.FormInit(Set, nullptr, nullptr, *Odo, &Panel);
    f.show();
    EXPECT_TRUE(testing::WidgetMatchesGolden(f, "zak_props_form"));
}

}  // namespace
}  // namespace vialtro
