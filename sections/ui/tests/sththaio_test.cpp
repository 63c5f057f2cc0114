/*
 * Checks the barrier dialog by calling its handlers directly, on one right-hand carriageway with a
 * known widening. The dialog reports to a panel double that logs each call, so a test can compare
 * the exact order of undo start, update and stop, or see that nothing was called. One test also
 * goes in through EditSectionBarrier, which is given no panel, to cover the variant without the
 * widening box.
 */
#include "sections/libraries/mso.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/sththaio_form.h"
#include "sections/ui/typical_panel_link.h"
#include "sections/works_catalogue.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace vialtro {
namespace {

struct TPanel : ITypicalPanelLink {
    std::vector<std::string> Log;
    void StartTypUndo(const std::string& Caption) override { Log.push_back("undo " + Caption); }
    void StopUndo() override { Log.push_back("stop"); }
    void UpdateTypikh(int32_t Mode) override { Log.push_back("update " + std::to_string(Mode)); }
};

class BarrierDialog : public testing::SectionWindowTest {
protected:
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        Set = &NewSet();
        TTypikh& typ = Set->AddTypikh(std::make_unique<TTypikh>());
        Odo = &typ.NewOdostrosia(0, "Δεξιά");
        Odo->Side = sdRight;
        Odo->MSOExtraDx = 0.7;
        Set->TypDiatomh->TypikhId = typ.id;
        Set->Mso[1].side = 2;
        Set->Mso[1].Default();
    }
    TSecProjectModel* Set = nullptr;
    TTypOdostrosia* Odo = nullptr;
    TPanel Panel;
};

TEST_F(BarrierDialog, OkWritesTheDefinitionAndTheWideningInOneBlockAndCancelNothing)
{
    TD_SththaioForm f;
    f.FormInit(20, 20, Set, nullptr, nullptr, &Panel, *Odo, 2);
    EXPECT_EQ(f.windowTitle().toStdString(), "Ορισμός ΜΣΟ Δεξιά");
    EXPECT_TRUE(f.gbDiaplat->isVisibleTo(&f));
    f.lbeDx->setText("1.25");
    f.BtnOKClick();
    EXPECT_DOUBLE_EQ(Odo->MSOExtraDx, 1.25);
    const std::vector<std::string> expected = {"undo Αλλαγή ΜΣΟ", "update 1", "stop"};
    EXPECT_EQ(Panel.Log, expected);

    TD_SththaioForm g;
    g.FormInit(20, 20, Set, nullptr, nullptr, &Panel, *Odo, 2);
    g.lbeDx->setText("3");
    g.reject();
    // 1.25 is what the first form wrote, so the typed 3 was dropped. The log also keeps the first
    // form's three entries, and a size still at 3 means that reject called nothing on the panel.
    EXPECT_DOUBLE_EQ(Odo->MSOExtraDx, 1.25);
    EXPECT_EQ(Panel.Log.size(), 3u);
}

TEST_F(BarrierDialog, AGoneCarriagewayIsNotWrittenAndTheWindowsDialogHasNoWidening)
{
    TD_SththaioForm f;
    f.FormInit(20, 20, Set, nullptr, nullptr, &Panel, *Odo, 2);
    // With an id that the typical section does not hold, OK has no carriageway to write to and
    // must not even open an undo block.
    f.OdoId = 999;
    f.BtnOKClick();
    EXPECT_TRUE(Panel.Log.empty());
    EXPECT_DOUBLE_EQ(Odo->MSOExtraDx, 0.7);

    const double before = Odo->MSOExtraDx;
    EXPECT_TRUE(EditSectionBarrier(*Set, nullptr, 2, nullptr, [](QDialog& d) {
        auto& form = static_cast<TD_SththaioForm&>(d);
        EXPECT_FALSE(form.gbDiaplat->isVisibleTo(&form));
        // OK sets the dialog's result, which the callback hands back as if the dialog had been
        // run.
        form.BtnOKClick();
        return d.result();
    }));
    EXPECT_DOUBLE_EQ(Odo->MSOExtraDx, before);
    EXPECT_TRUE(Panel.Log.empty());
}

TEST_F(BarrierDialog, BarrierDialogLooksAsCommitted)
{
    TD_SththaioForm f;
    f.FormInit(20, 20, Set, nullptr, nullptr, &Panel, *Odo, 2);
    f.show();
    EXPECT_TRUE(testing::WidgetMatchesGolden(f, "sththaio_form"));
}

}  // namespace
}  // namespace vialtro
