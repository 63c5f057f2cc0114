/*
 * Builds a main window with docking panels around a central work form, fills it with named tool
 * windows, and saves and reapplies their arrangement. The constructor creates the panels first,
 * then registers the tool forms with DockableWindowManager, and finally creates and docks the work
 * form. Sites gathers the manager, the edge panels and the message form for the layout functions.
 * Stored layouts live in DockSettingsList, from which the layout menu is rebuilt.
 */
#include "ui/workwindow/test_main_window.h"

#include "core/log.h"
#include "core/translate.h"
#include "ui/dock_layouts/vialtro_dock_settings.h"
#include "ui/docking/dock_panel.h"
#include "ui/docking/dockable_form_host.h"
#include "ui/docking/splitter_ex.h"
#include "ui/workwindow/test_work_form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace vialtro {

namespace {

// Each main window takes the next number, so panels and forms of two windows in one process carry
// different DockGroupId values.
int32_t NextDockGroupId = 1;

// A tool window of the test frame: its name in its middle.
class TTestToolForm : public TDockableForm {
public:
    TTestToolForm(const std::string& Name, const std::string& Caption)
    {
        setObjectName(QString::fromStdString(Name));
        setWindowTitle(QString::fromStdString(Caption));
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(QString::fromStdString(Caption), this);
        label->setAlignment(Qt::AlignCenter);
        label->setEnabled(false);
        layout->addWidget(label);
        // Without this Qt wouldn't fill a child widget's background with the palette's Window
        // colour set below.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(250, 250, 250));
        setPalette(p);
        resize(256, 256);
    }
};

struct TToolWindow {
    const char* Name;
    const char* Caption;
};

// Name becomes the object name and the key for ToolForm lookups, so it must stay unique and
// untranslated. Caption is translated when the form is created.
const TToolWindow ToolWindows[] = {
    {"HorInspector", "Ιδιότητες αντικειμένων"}, {"LseInspector", "Ιδιότητες μηκοτομής"},
    {"SecInspector", "Ιδιότητες διατομών"},    {"T3dInspector", "Ιδιότητες 3D"},
    {"ScriptInteractive", "Κονσόλα"},          {"Messages", "Μηνύματα"},
    {"ScriptIDE", "Προγραμματισμός"},          {"DrawingLayers", "Ενότητες σχεδίου"},
    {"HorRoadProfile", "Μηκοτομή εδάφους"},    {"HorRoadCrossSection", "Διατομή εδάφους"},
    {"T3dView", "3D"},                         {"DiagramsView", "Διαγράμματα επικλίσεων"},
};

}  // namespace

TTestMainWindow::TTestMainWindow() : DockGroupId(NextDockGroupId++)
{
    setObjectName("MainForm");
    setWindowTitle("Vialtro");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* menuBar = new QMenuBar(this);
    LayoutMenu = menuBar->addMenu(QString::fromStdString(TranslateText("Διατάξεις")));
    outer->setMenuBar(menuBar);
    auto* host = new TAlignedHost(this);
    outer->addWidget(host, 1);

    // Sets up a panel with the group numbers it holds, the window's id and its alignment. It
    // starts at size 0 by 0, since nothing is docked in it yet.
    const auto makePanel = [&](QWidget* parent, const char* name, TAlign align, std::set<uint8_t> groups, int32_t id) {
        auto* p = new TDockPanel(parent);
        p->setObjectName(name);
        p->DockGroupSet = std::move(groups);
        p->DockGroupId = id;
        p->SetAlign(align);
        p->resize(0, 0);
        p->CreateSplitter();
        return p;
    };
    DockPanelLeft = makePanel(host, "DockPanelLeft", alLeft, {2}, DockGroupId);
    DockPanelRight = makePanel(host, "DockPanelRight", alRight, {2}, DockGroupId);
    DockPanelBottom = makePanel(host, "DockPanelBottom", alBottom, {2}, DockGroupId);
    // The top panel and MainPanel sit inside this client-aligned host, so the top panel spans the
    // space between the left and right panels rather than the whole window.
    auto* central = new TAlignedHost(host);
    central->setObjectName("CentralPanel");
    SetControlAlign(*central, alClient);
    DockPanelTop = makePanel(central, "DockPanelTop", alTop, {2}, DockGroupId);
    // MainPanel takes group 8 and id 0, while the edge panels take group 2 with this window's id,
    // the same pair that the tool forms in the table receive.
    MainPanel = makePanel(central, "MainPanel", alClient, {8}, 0);
    MainPanel->AdjacentSites = {DockPanelLeft, DockPanelRight, DockPanelTop, DockPanelBottom};

    // Gives the form this window's id and registers it under name, which is what lets ToolForm
    // find it later.
    const auto named = [&](TDockableForm* form, const char* name) {
        form->DockGroupId = DockGroupId;
        DockableWindowManager.NewWindow(name, this).SetForm(form);
    };
    for (const TToolWindow& t : ToolWindows) {
        ToolForms.push_back(std::make_unique<TTestToolForm>(t.Name, TranslateText(t.Caption)));
        ToolForms.back()->DockGroup = 2;
        ToolForms.back()->DockGroupSet = {2};
        named(ToolForms.back().get(), t.Name);
    }
    QuickSettingsHostForm = new TDockableFormHost();
    QuickSettingsHostForm->setObjectName("QuickSettings");
    // ToolForms takes ownership of the host form; the member pointer only refers to it. The same
    // holds for SecControlsHostForm below.
    ToolForms.emplace_back(QuickSettingsHostForm);
    named(QuickSettingsHostForm, "QuickSettings");
    SecControlsHostForm = new TDockableFormHost();
    SecControlsHostForm->setObjectName("SecControls");
    ToolForms.emplace_back(SecControlsHostForm);
    named(SecControlsHostForm, "SecControls");
    SecControlsHostForm->SetActiveHostedControlPair(nullptr);
    QuickSettingsHostForm->SetActiveHostedControlPair(nullptr);

    ClientForm = new TTestWorkForm();
    // ParentForm and Host are set before the two initialize calls, so both links are in place
    // while the form sets itself up.
    ClientForm->ParentForm = this;
    ClientForm->Host = this;
    ClientForm->InitializeForm();
    ClientForm->InitializeForms();
    MainPanel->ManualDock(*ClientForm, alClient);
    ClientForm->Activate();
    ClientForm->UpdateForms();
    RebuildLayoutMenu();
    // The shortcut goes through close(), so closeEvent still records the layout before the program
    // ends.
    auto* quit = new QShortcut(QKeySequence::Quit, this);
    connect(quit, &QShortcut::activated, this, &QWidget::close);
}

// The work form goes first, while the panels and tool forms still exist. The edge panels then
// release their docked forms, and ToolForms deletes them before Qt deletes the panels as children
// of this window.
TTestMainWindow::~TTestMainWindow()
{
    delete ClientForm;
    for (TDockPanel* p : {DockPanelLeft, DockPanelRight, DockPanelTop, DockPanelBottom})
        p->UndockControls();
    ToolForms.clear();
}

TDockLayoutSites TTestMainWindow::Sites() const
{
    // The layout structure wants a non-const manager, while this method is const; the cast bridges
    // the two. Applying a layout through the result can therefore change this window's docking.
    return TDockLayoutSites{const_cast<TDockableWindowManager*>(&DockableWindowManager),
                            {DockPanelLeft, DockPanelRight, DockPanelTop, DockPanelBottom},
                            ToolForm("Messages")};
}

TDockableForm* TTestMainWindow::ToolForm(std::string_view Name) const
{
    // Null for an unknown name as well as for a registered window that holds no form.
    TDockableWindow* w = DockableWindowManager.GetWindow(Name);
    return w ? w->Form : nullptr;
}

void TTestMainWindow::ApplyLayout(const TDockSettings& Layout) { ApplyDockLayoutOrDefault(Sites(), Layout); }

// Captures the present arrangement as a new, non-system entry under a unique name, and rebuilds
// the menu so that it appears there. The returned reference is to the object the list entry points
// to, so later growth of the list doesn't move it.
TVialtroDockSettings& TTestMainWindow::StoreLayout()
{
    auto layout = std::make_unique<TVialtroDockSettings>();
    layout->Name = UniqueDockSettingsName("Configuration ");
    layout->System = false;
    TakeDockLayout(Sites(), *layout);
    DockSettingsList.push_back(std::move(layout));
    RebuildLayoutMenu();
    return *DockSettingsList.back();
}

void TTestMainWindow::TakeCurrentLayout()
{
    // Overwrites the current settings object in place; without one, the arrangement isn't
    // recorded.
    if (CurrentDockSettings)
        TakeDockLayout(Sites(), *CurrentDockSettings);
}

void TTestMainWindow::SetActiveControl(QWidget* Control)
{
    // Null clears the record but leaves the keyboard focus where it is.
    FActiveControl = Control;
    if (Control)
        Control->setFocus();
}

void TTestMainWindow::RebuildLayoutMenu()
{
    LayoutMenu->clear();
    for (size_t i = 0; i < DockSettingsList.size(); ++i) {
        const std::string name = DockSettingsList[i]->Name;
        // The action keeps an index rather than a reference, and checks it when triggered because
        // the list may have become shorter since the menu was built.
        LayoutMenu->addAction(QString::fromStdString(name), this, [this, i] {
            if (i < DockSettingsList.size())
                ApplyLayout(*DockSettingsList[i]);
        });
    }
    LayoutMenu->addSeparator();
    LayoutMenu->addAction(QString::fromStdString(TranslateText("Αποθήκευση διάταξης")), this, [this] { StoreLayout(); });
}

void TTestMainWindow::closeEvent(QCloseEvent* E)
{
    // Taken before the base class handles the event, while the forms are still in their places.
    TakeCurrentLayout();
    QWidget::closeEvent(E);
    // Closing the main window ends the program, floating tool windows or not.
    QCoreApplication::quit();
}

}  // namespace vialtro
