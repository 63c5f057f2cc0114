// The section window's typical-section panel after the project is opened
// again, through the main window on a copy of the sample.
#include "road_rooms.h"
#include "sample_window_fixture.h"

#include "document/manager.h"
#include "document/road_set.h"
#include "road/road_services.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/typical_control_form.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include <string>
#include <vector>

namespace vialtro::testing {
namespace {

struct SectionWindowPanel : SampleWindow {
    SectionWindowPanel() { RegisterRoadRooms(); }
    ~SectionWindowPanel() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        RoadServices().UpdateHub = nullptr;
    }
    TRoadSet* Set = nullptr;

    void Open(const std::filesystem::path& File = {})
    {
        if (File.empty()) {
            ASSERT_NO_FATAL_FAILURE(OpenSample());
        } else {
            Form = new TMainForm();
            Form->show();
            ASSERT_TRUE(Form->DoLoadFile(File));
            Form->InitializeProject();
        }
        Set = nullptr;
        for (const auto& set : Form->Project->Manager->RoadSets)
            if (set->Name == "Κεντρικός άξονας")
                Set = set.get();
        ASSERT_NE(Set, nullptr);
        Messages.clear();
    }
    TSecProjectModel* Sections() const
    {
        return dynamic_cast<TSecProjectModel*>(Form->Project->SecByRoadSetId(Set->Id, false));
    }
    TDiaForm* ShowSections()
    {
        Form->tlbSecTag = Set->Id;
        Form->tlbSecIsComp = false;
        Form->Action("tlbSec")->trigger();
        PumpEvents();
        return dynamic_cast<TDiaForm*>(Form->CurrentWorkspace());
    }
};

// What the typical panel shows and the preview holds.
struct TPanelState {
    std::string Typical;
    int CarriagewayRows = -1;
    std::vector<std::string> FillCut;
    int PreviewLines = -1;
    bool operator==(const TPanelState&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TPanelState& S)
{
    Out << "typical '" << S.Typical << "', " << S.CarriagewayRows << " carriageway rows, fill/cut lists";
    for (const std::string& c : S.FillCut)
        Out << " [" << c << "]";
    return Out << ", " << S.PreviewLines << " preview lines";
}

TPanelState PanelState(TDiaForm& Window)
{
    TTypicalControlForm& panel = *Window.TypicalPanel;
    TPanelState s;
    s.Typical = panel.TypComboBox->currentText().toStdString();
    s.CarriagewayRows = panel.T_OdoGrid->rowCount();
    for (QComboBox* c : {panel.T_PranELCmb, panel.T_PranERCmb, panel.T_PranOLCmb, panel.T_PranORCmb})
        s.FillCut.push_back(std::to_string(c->count()) + ":" + c->currentText().toStdString());
    int lines = 0;
    if (TDiatomh* d = Window.Sec ? Window.Sec->TypDiatomh.get() : nullptr)
        for (int32_t i = 0; i < d->Curves.Count(); ++i)
            lines += d->Curves[i]->Count() > 0;
    s.PreviewLines = lines;
    return s;
}

// A project saved in the typical-section mode and opened again: the panel
// showed no typical section, a carriageway table without rows and empty
// fill and cut lists, and Calculation did nothing visible until the mode
// was left and taken again. Opened again, the window shows what the mode's
// own switch showed before the save, and its Calculation computes the
// preview.
TEST_F(SectionWindowPanel, AProjectSavedInTheTypicalModeOpensWithItsTypicalSectionInThePanel)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TDiaForm* sections = ShowSections();
    ASSERT_NE(sections, nullptr);
    QAction* typical = sections->findChild<QAction*>("mi_DStateTypikes");
    ASSERT_NE(typical, nullptr);
    typical->trigger();
    PumpEvents();
    ASSERT_EQ(sections->Sec->State(), ssTypicals);
    const TPanelState before = PanelState(*sections);
    ASSERT_FALSE(before.Typical.empty());
    ASSERT_GT(before.CarriagewayRows, 0);
    ASSERT_GT(before.PreviewLines, 1);
    const std::filesystem::path file = Form->Project->FName;
    Form->Action("mi_SaveFile")->trigger();
    ASSERT_FALSE(Form->ProjectModified());
    Form->Action("mi_CloseFile")->trigger();
    ASSERT_EQ(Form->Project, nullptr);
    delete Form;
    Form = nullptr;

    ASSERT_NO_FATAL_FAILURE(Open(file));
    ASSERT_EQ(Sections()->State(), ssTypicals);
    sections = ShowSections();
    ASSERT_NE(sections, nullptr);
    EXPECT_EQ(PanelState(*sections), before);
    // Calculation computes the preview afresh to the same lines.
    TDiatomh* preview = sections->Sec->TypDiatomh.get();
    ASSERT_NE(preview, nullptr);
    for (int32_t i = 0; i < preview->Curves.Count(); ++i)
        if (preview->Curves[i]->Count() > 0 && preview->Curves[i] != preview->Fys())
            preview->Curves[i]->ClearPoints();
    sections->TypicalPanel->T_TypCalculate->click();
    PumpEvents();
    EXPECT_EQ(PanelState(*sections), before);
    // The plan and back again leave it so.
    Form->Action("tlbOriz")->trigger();
    PumpEvents();
    ASSERT_EQ(ShowSections(), sections);
    EXPECT_EQ(PanelState(*sections), before);
    EXPECT_TRUE(Messages.empty());
}

}  // namespace
}  // namespace vialtro::testing
