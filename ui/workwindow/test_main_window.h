#pragma once
// A main window of its own for trying the dock sites and the work-window
// frame: the four side dock panels and the central panel of the program's
// main window, the named tool windows, the quick-settings host, one work
// window, and a layout menu (the built-in and stored layouts, storing the
// arrangement as a new one). At close the arrangement becomes the current
// layout.
#include "ui/docking/dockable_window_manager.h"
#include "ui/workwindow/common_form.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QMenuBar;

namespace vialtro {

class TAlignedHost;
class TDockPanel;
class TDockableFormHost;
class TTestWorkForm;
class TVialtroDockSettings;

class TTestMainWindow : public QWidget, public ICommonFormHost {
    Q_OBJECT
public:
    TTestMainWindow();
    ~TTestMainWindow() override;

    int32_t DockGroupId;
    TDockableWindowManager DockableWindowManager;
    TDockPanel *MainPanel, *DockPanelLeft, *DockPanelRight, *DockPanelTop, *DockPanelBottom;
    TDockableFormHost* QuickSettingsHostForm;
    TDockableFormHost* SecControlsHostForm;
    TTestWorkForm* ClientForm;
    std::vector<std::unique_ptr<TDockableForm>> ToolForms;
    QMenu* LayoutMenu;
    std::vector<std::string> Calls;  // what the work window asked of the main window

    TDockLayoutSites Sites() const;
    // Applies a layout; a layout that fails gives the screen's default one and a log line.
    void ApplyLayout(const TDockSettings& Layout);
    // Stores the arrangement as "Configuration n".
    TVialtroDockSettings& StoreLayout();
    // The arrangement into the current layout (done at close).
    void TakeCurrentLayout();
    TDockableForm* ToolForm(std::string_view Name) const;

    // ICommonFormHost
    void SwitchToWorkspace(bool Shift) override { Calls.push_back(Shift ? "workspace back" : "workspace"); }
    void ReplayLastCommand() override { Calls.push_back("replay"); }
    void PrevItem() override { Calls.push_back("previous"); }
    void NextItem() override { Calls.push_back("next"); }
    void Redo() override { Calls.push_back("redo"); }
    void ShowWorkspace(int32_t Workspace) override { Calls.push_back("show " + std::to_string(Workspace)); }
    TDockableFormHost* QuickSettingsHost() override { return QuickSettingsHostForm; }
    QWidget* ActiveControl() const override { return FActiveControl; }
    void SetActiveControl(QWidget* Control) override;

protected:
    void closeEvent(QCloseEvent* E) override;

private:
    void RebuildLayoutMenu();
    QWidget* FActiveControl = nullptr;
};

}  // namespace vialtro
