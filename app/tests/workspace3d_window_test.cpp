// "View > 3D" in the main window on the sample: the entry shows once the
// 3D window is registered and opens the 3D window on the project's 3D
// view, which then follows the scene's objects.
#include "app/tests/sample_window_fixture.h"

#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/project_scene.h"
#include "view3d/workspace/vialtro3d_form.h"
#include "view3d/workspace/workspace3d.h"
#include "core/program_settings.h"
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

struct Workspace3dWindow : SampleWindow {
    Workspace3dWindow()
    {
        RegisterProjectScene3d();
        RegisterWorkspace3d();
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

// Closing the main window (or the program quitting) while the 3D window's
// render grid window runs its loop freed the 3D window, and with it the
// grid window, under that loop. The grid window is closed first and the main
// window follows once the 3D window's command has ended.
TEST_F(Workspace3dWindow, ClosingTheMainWindowWhileTheGridServesEndsTheGridWindowFirst)
{
    OpenSample();
    Form->Action("mi_Show3d")->trigger();
    QApplication::processEvents();
    auto* window = dynamic_cast<TVialtro3dForm*>(Form->CurrentWorkspace());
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
    OpenSample();
    Form->Action("mi_Show3d")->trigger();
    QApplication::processEvents();
    auto* window = dynamic_cast<TVialtro3dForm*>(Form->CurrentWorkspace());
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
    for (TQuickSettingsTreeView* tree : {panel->TreeViewL, panel->TreeViewR})
        EXPECT_GE(tree->viewport()->width(), tree->ContentWidth()) << tree->objectName().toStdString();
    // Within the screen all the same.
    if (const QScreen* screen = host->screen()) {
        EXPECT_TRUE(screen->availableGeometry().contains(host->frameGeometry()));
    }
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

}  // namespace
}  // namespace vialtro::testing
