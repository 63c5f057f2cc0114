// A user's first session with the sample: the profile's menus in the menu
// bar, the inspector across a close and a reopen, the thumbnail saved after
// an edit and two main windows drawing side by side.
// The road headers come before Qt's, whose "emit" they use as a name.
#include "road/road_pi.h"

#include "sample_window_fixture.h"

#include "core/log.h"
#include "core/translate.h"
#include "graphics/grx.h"
#include "properties/inspector_view.h"
#include "profile/ui/lse_form.h"
#include "profile/ui/lse_workspace.h"
#include "road/road.h"
#include "ui/inspector/inspector2_form.h"

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <map>

using namespace vialtro;
using namespace vialtro::testing;
namespace fs = std::filesystem;

namespace {

struct ProjectSession : SampleWindow {
    ProjectSession() { RegisterLseWorkspace(); }

    // The road of the sample that the tests edit, and its vertex Κ5.
    TRoad* CentralRoad() const
    {
        TGrx* grx = Plan->Grx();
        grx->FillGrxList(GrxAllItems);
        for (TGrxItem* item : grx->GrxList)
            if (auto* road = dynamic_cast<TRoad*>(item); road && road->Name() == "Κεντρικός άξονας")
                return road;
        return nullptr;
    }
    static int VertexNamed(TRoad& Road, const std::string& Name)
    {
        for (int i = 0; i < Road.PICount(); ++i)
            if (Road.GetKorName(i) == Name)
                return i;
        return -1;
    }
};

std::vector<std::string> Texts(const QComboBox& Box)
{
    std::vector<std::string> texts;
    for (int i = 0; i < Box.count(); ++i)
        texts.push_back(Box.itemText(i).toStdString());
    return texts;
}

// The profile's "Έργο" and the main window's were two menus of one name in
// the bar: every menu of the bar is there once, "Έργο" with both windows'
// entries.
TEST_F(ProjectSession, TheProfilesMenusJoinTheMainMenusOfTheSameName)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    Form->Action("tlbLse")->trigger();
    ASSERT_NE(dynamic_cast<TLseForm*>(Form->CurrentWorkspace()), nullptr);
    QMenuBar* bar = Form->ShownMenu();
    ASSERT_NE(bar, Form->VialtroMenu());
    std::map<QString, int> count;
    QMenu* work = nullptr;
    for (QAction* a : bar->actions())
        if (a->isVisible() && a->menu()) {
            ++count[a->text()];
            if (a->text() == QString::fromStdString(TranslateText("Έργο")))
                work = a->menu();
        }
    for (const auto& [caption, n] : count)
        EXPECT_EQ(n, 1) << caption.toStdString();
    ASSERT_NE(work, nullptr);
    std::vector<QString> names;
    for (QAction* a : work->actions())
        if (!a->isSeparator())
            names.push_back(a->objectName());
    for (const char* name : {"mi_LseToSec", "mi_LseToHor", "mi_ErgoAdmin", "mi_ErgoPrefs"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

// A vertex picked in the inspector, the project closed and opened again:
// the inspector still offered the closed project's vertex ("Κορυφή Κ5 (1)")
// over no properties.
TEST_F(ProjectSession, ClosingTheProjectEmptiesTheInspectorAndTheSelection)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TInspector2Form& inspector = *Form->HorInspectorForm;
    TRoad* road = CentralRoad();
    ASSERT_NE(road, nullptr);
    const int k5 = VertexNamed(*road, "Κ5");
    ASSERT_GT(k5, 0);
    TGrx* grx = Plan->Grx();
    road->SelectItem();
    grx->SetCurrentItem(road);
    TCurrentData& d = grx->CurrentData;
    d.SelMode = 0;
    d.Item = k5;
    d.Count = road->PICount();
    Plan->SelectionChanged();
    const std::string vertex = TranslateText("Κορυφή") + " Κ5 (1)";
    ASSERT_EQ(Texts(inspector.ObjectSelector()).front(), vertex);

    const fs::path file = Form->Project->FName;
    Form->CloseFile(false);
    const std::vector<std::string> nothing{TranslateText("Καμιά επιλογή")};
    EXPECT_EQ(Texts(inspector.ObjectSelector()), nothing);
    EXPECT_EQ(inspector.BoundView(), nullptr);

    ASSERT_EQ(Form->LoadFile(file), Form);
    Form->Action("mi_ShowOriz")->trigger();
    Plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
    ASSERT_NE(Plan, nullptr);
    EXPECT_EQ(Plan->Grx()->SelectedCount(), 0);
    EXPECT_EQ(Plan->Grx()->CurrentItem(), nullptr);
    EXPECT_EQ(Texts(inspector.ObjectSelector()), nothing);
    ASSERT_NE(inspector.BoundView(), nullptr);
    EXPECT_EQ(inspector.BoundView()->SelectedCount(), 0);
}

}  // namespace
