// "View > 3D" in the main window on the sample: the entry shows once the
// 3D window is registered and opens the 3D window on the project's 3D
// view, which then follows the scene's objects.
#include "app/tests/sample_window_fixture.h"

#include "diagrams/model/diagrammata.h"
#include "engine/qt/polyra_control.h"
#include "sections/project/sec_project_model.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/grx3d_editor.h"
#include "view3d/gadgets/gui3_object.h"
#include "view3d/scene/project/project_scene.h"
#include "view3d/workspace/t3d_view_form.h"
#include "view3d/workspace/vialtro3d_form.h"
#include "view3d/workspace/workspace3d.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "ui/docking/dockable_form_host.h"
#include "ui/quicksettings/quick_settings_form.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace vialtro::testing {
namespace {

// Both columns of the floating quick settings show whole, within the screen.
void ExpectBothColumnsWholeOnScreen(const TQuickSettingsForm& Panel, const TDockableFormHost& Host)
{
    for (TQuickSettingsTreeView* tree : {Panel.TreeViewL, Panel.TreeViewR})
        EXPECT_GE(tree->viewport()->width(), tree->ContentWidth()) << tree->objectName().toStdString();
    if (const QScreen* screen = Host.screen()) {
        EXPECT_TRUE(screen->availableGeometry().contains(Host.frameGeometry()));
    }
}

struct Workspace3dWindow : SampleWindow {
    Workspace3dWindow()
    {
        RegisterProjectScene3d();
        RegisterWorkspace3d();
    }
    // The sample with its 3D window current.
    TVialtro3dForm* OpenThreeDWindow()
    {
        OpenSample();
        Form->Action("mi_Show3d")->trigger();
        QApplication::processEvents();
        return dynamic_cast<TVialtro3dForm*>(Form->CurrentWorkspace());
    }
};

TEST_F(Workspace3dWindow, TheViewMenuOpensTheThreeDimensionalWindowOnTheSample)
{
    OpenSample();
    QAction* show = Form->Action("mi_Show3d");
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(show->isVisible());
    show->trigger();
    QApplication::processEvents();
    auto* window = dynamic_cast<TVialtro3dForm*>(Form->CurrentWorkspace());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->View(), nullptr);
    EXPECT_EQ(window->View()->CurrentT3dObjectIndex(), 0);
    EXPECT_EQ(Form->Project->FindOrCreateGrx3d(), window->View());
    // The plan and back again keep the same window and view.
    Form->Action("mi_ShowOriz")->trigger();
    show->trigger();
    EXPECT_EQ(Form->CurrentWorkspace(), window);

    // A scene object going is told to the view and the window's input.
    auto& scene = dynamic_cast<TProjectVialtro3d&>(*Form->Project->Vialtro3d);
    ASSERT_EQ(scene.Count(), 2);
    TT3dObject* second = scene.GetT3dObject(1);
    scene.RemoveT3dObject(scene.GetT3dObject(0));
    EXPECT_EQ(window->View()->CurrentT3dObject(), second);
    EXPECT_EQ(window->View()->Cameras[0]->InputManager, &window->InputManager);
}

// "Αρχείο > Ενημέρωση > Πλήρης" of the 3D window rebuilds the road object:
// the docked 3D view fell back on the terrain-only object, losing its
// camera and gadgets, while the 3D window kept them.
TEST_F(Workspace3dWindow, TheFullUpdateKeepsTheDockedViewOnTheRebuiltRoadObjectWithItsCameraAndGadgets)
{
    // The sample's section sets, which the road objects are built from.
    RegisterDiagrams(ProjectModelRegistry());
    RegisterSectionSet(ProjectModelRegistry());
    TVialtro3dForm* window = OpenThreeDWindow();
    ASSERT_NE(window, nullptr);
    TT3dViewForm* dock = Form->T3dViewForm;
    ASSERT_NE(dock, nullptr);
    ASSERT_NE(dock->Grx3d, nullptr);
    TGrx3d& docked = *dock->Grx3d;
    // A drawn frame makes the dock's gadgets.
    dock->resize(400, 300);
    dock->show();
    dock->PolyraControl->grab();
    const TT3dObject* road = docked.CurrentT3dObject();
    ASSERT_NE(road, nullptr);
    ASSERT_TRUE(road->HasRoads());
    const std::string name = road->Name;
    auto& scene = dynamic_cast<TProjectVialtro3d&>(*Form->Project->Vialtro3d);
    window->SetCurrentObject(scene.GetT3dObjectIndex(road));
    ASSERT_EQ(window->View()->CurrentT3dObject(), road);
    ASSERT_NE(docked.Cameras[0], nullptr);
    docked.Cameras[0]->AsFree.Position.X += 120;
    const TCameraMode mode = docked.Cameras[0]->Mode;
    const polyra::vcTVector3 camera = docked.Cameras[0]->AsFree.Position;
    ASSERT_NE(docked.Editor, nullptr);
    ASSERT_NE(docked.Editor->Gui3ObjectManager, nullptr);
    docked.Editor->Gui3ObjectManager->Position.X += 75;
    const auto gadget = docked.Editor->Gui3ObjectManager->Position;

    QAction* update = window->findChild<QAction*>("mi_UpdateT3dComplete");
    ASSERT_NE(update, nullptr);
    update->trigger();
    QApplication::processEvents();
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back().Text, TranslateText("Η ενημέρωση του 3D έγινε με επιτυχία."));

    const TT3dObject* shown = docked.CurrentT3dObject();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->HasRoads());
    EXPECT_EQ(shown->Name, name);
    EXPECT_EQ(dock->T3dObjectId, shown->Id);
    EXPECT_EQ(dock->tbCurrentT3dObject->text().toStdString(), name);
    EXPECT_EQ(window->View()->CurrentT3dObject(), shown);
    ASSERT_NE(docked.Cameras[0], nullptr);
    EXPECT_EQ(docked.Cameras[0]->Mode, mode);
    EXPECT_EQ(docked.Cameras[0]->AsFree.Position.X, camera.X);
    EXPECT_EQ(docked.Cameras[0]->AsFree.Position.Y, camera.Y);
    EXPECT_EQ(docked.Cameras[0]->AsFree.Position.Z, camera.Z);
    ASSERT_NE(docked.Editor->Gui3ObjectManager, nullptr);
    EXPECT_EQ(docked.Editor->Gui3ObjectManager->Position.X, gadget.X);
    // The dock's cameras take the dock's input, the window's the window's.
    EXPECT_EQ(docked.Cameras[0]->InputManager, dock->InputManager.get());
    EXPECT_EQ(window->View()->Cameras[0]->InputManager, &window->InputManager);
}

// Closing the main window (or the program quitting) while the 3D window's
// render grid window runs its loop freed the 3D window, and with it the
// grid window, under that loop. The grid window is closed first and the main
// window follows once the 3D window's command has ended.
TEST_F(Workspace3dWindow, ClosingTheMainWindowWhileTheGridServesEndsTheGridWindowFirst)
{
    TVialtro3dForm* window = OpenThreeDWindow();
    ASSERT_NE(window, nullptr);
    TGridServicesShow saved = GridServicesShowHook();
    const bool savedInternal = InternalFeaturesEnabled;
    InternalFeaturesEnabled = true;
    bool closedUnderTheLoop = true, dialogEnded = false;
    QPointer<TVialtro3dForm> alive(window);
    GridServicesShowHook() = [&](TVialtro3dForm& owner, TProject*, TGrx3d&, std::recursive_mutex&) {
        QDialog grid(&owner);
        grid.setModal(true);
        QTimer::singleShot(0, Form, [&] {
            Form->close();
            closedUnderTheLoop = !Form->isVisible() || !alive;
        });
        grid.exec();
        dialogEnded = true;
    };
    window->UpdateControls();
    QAction* item = window->findChild<QAction*>("mi_StartGridServices");
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(dialogEnded);
    EXPECT_FALSE(closedUnderTheLoop);
    ASSERT_TRUE(alive);
    EXPECT_FALSE(window->Serving());
    // The deferred close follows now that the loop has ended; the closed
    // window deletes itself (delete on close), so it is watched through a
    // guard.
    QPointer<TMainForm> main(Form);
    QElapsedTimer clock;
    clock.start();
    while (main && main->isVisible() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(!main || !main->isVisible());
    if (!main)
        Form = nullptr;
    GridServicesShowHook() = saved;
    InternalFeaturesEnabled = savedInternal;
}


// F2 in the 3D window shows its panel in the floating quick-settings window:
// without a window manager's frame nothing closed it (Escape looked at the
// panel, which does not float, not at its window), and its second column
// was cut off at the window's first width.
TEST_F(Workspace3dWindow, TheFloatingQuickSettingsShowBothColumnsWholeAndEscapeClosesThem)
{
    TVialtro3dForm* window = OpenThreeDWindow();
    ASSERT_NE(window, nullptr);
    TDockableFormHost* host = Form->QuickSettingsHostForm;
    ASSERT_NE(host, nullptr);
    if (!host->Floating())
        host->ManualFloat(QRect(200, 200, 256, 256));
    Form->Action("mi_QuickSettings")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(host->isVisible());
    ASSERT_TRUE(host->Floating());
    auto* panel = window->QuickSettingsForm;
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    ASSERT_GT(panel->TreeViewR->topLevelItemCount(), 0);
    ExpectBothColumnsWholeOnScreen(*panel, *host);
    QTest::keyClick(panel->TreeViewR, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(host->isVisible());
    // F2 brings it back.
    Form->Action("mi_QuickSettings")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(host->isVisible());
    QTest::keyClick(panel->TreeViewL, Qt::Key_Escape);
    EXPECT_FALSE(host->isVisible());
}


// Picking another node of the floating quick settings (Object > Terrain >
// Colouring) cut the columns ("Terrai", "Colo…"), and after Escape F2 did
// nothing until the main window was clicked: no window was active.
TEST_F(Workspace3dWindow, TheFloatingQuickSettingsStayWholeOnAnotherNodeAndF2OpensThemAgainAfterEscape)
{
    TVialtro3dForm* window = OpenThreeDWindow();
    ASSERT_NE(window, nullptr);
    TDockableFormHost* host = Form->QuickSettingsHostForm;
    ASSERT_NE(host, nullptr);
    if (!host->Floating())
        host->ManualFloat(QRect(200, 200, 256, 256));
    host->close();
    Form->activateWindow();
    window->PolyraControl->setFocus();
    QApplication::processEvents();
    // F2 typed where the keyboard is.
    const auto typeF2 = [&] {
        QWidget* at = QApplication::focusWidget();
        QTest::keyClick(at ? at : static_cast<QWidget*>(Form), Qt::Key_F2);
        QApplication::processEvents();
    };
    typeF2();
    ASSERT_TRUE(host->isVisible());
    auto* panel = window->QuickSettingsForm;
    ASSERT_NE(panel, nullptr);
    QTreeWidgetItem* colouring = nullptr;
    for (QTreeWidgetItem* n : panel->TreeViewL->Nodes())
        if (n->text(0).toStdString() == TranslateText("Χρωματισμός"))
            colouring = n;
    ASSERT_NE(colouring, nullptr);
    panel->TreeViewL->scrollToItem(colouring);
    const QRect at = panel->TreeViewL->visualItemRect(colouring);
    QTest::mouseClick(panel->TreeViewL->viewport(), Qt::LeftButton, {}, at.center());
    QApplication::processEvents();
    ASSERT_GT(panel->TreeViewR->topLevelItemCount(), 0);
    ASSERT_TRUE(colouring->isSelected());
    ExpectBothColumnsWholeOnScreen(*panel, *host);

    QTest::keyClick(panel->TreeViewR, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_FALSE(host->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), Form);
    typeF2();
    EXPECT_TRUE(host->isVisible());
}

}  // namespace
}  // namespace vialtro::testing
