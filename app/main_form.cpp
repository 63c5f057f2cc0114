#include "app/main_form.h"

#include "app/about_form.h"
#include "app/edit_commands.h"
#include "app/file_dialogs.h"
#include "app/main_form_welcome.h"
#include "app/screencasts_form.h"
#include "app/main_messages_form.h"
#include "app/menu_painting.h"
#include "app/recent_files.h"
#include "app/safety_command.h"
#include "app/shell_commands.h"
#include "app/toolbar_images.h"
#include "app/version_check_runner.h"
#include "app/welcome_screen.h"
#include "app/window_bounds.h"

#include "diagrams/ui/diagrams_view_form.h"
#include "diagrams/ui/workspace_road_set.h"
#include "diagrams/model/diagrammata.h"
#include "sections/ui/diag_edit_form.h"

#include "core/case_fold.h"
#include "core/file_filters.h"
#include "core/folders.h"
#include "core/log.h"
#include "core/text_helpers.h"
#include "core/message_box.h"
#include "core/natural_compare.h"
#include "core/outside_programs.h"
#include "core/program_settings.h"
#include "core/thumbnail_cache.h"
#include "core/translate.h"
#include "document/backups.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/road.h"
#include "sections/section_index.h"
#include "document/undo.h"
#include "graphics/clip_list.h"
#include "graphics/drawing_layer.h"
#include "graphics/grx.h"
#include "graphics/grx_item.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "sections/project/sec_project_model.h"
#include "sections/works/set_defaults.h"
#include "plan/ui/geo_image_thread.h"
#include "plan/ui/ground_previews.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/prefs_form.h"
#include "profile/ui/lse_form.h"
#include "graphics/ui/resource_builder_form.h"
#include "script/bindings/vialtro_run_time.h"
#include "script/editor/editor_pages.h"
#include "script/ide/assign_variable_form.h"
#include "script/ide/ide_main_form.h"
#include "script/ide/script_assign.h"
#include "script/ide/ide_tool_forms.h"
#include "ui/cursors.h"
#include "ui/dock_layouts/vialtro_dock_settings.h"
#include "ui/docking/dock_panel.h"
#include "ui/docking/dockable_form_host.h"
#include "ui/docking/dockable_window_manager.h"
#include "ui/docking/splitter_ex.h"
#include "ui/font_manager_form.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/layers/drawing_layers_form.h"
#include "ui/form_translation.h"
#include "ui/workwindow/command_replay.h"
#include "ui/workwindow/common_form.h"
#include "road/road_services.h"
#include "ui/quicksettings/quick_settings_form.h"
#include "ui/workwindow/input_dialogs.h"
#include "ui/workwindow/menu_tools.h"
#include "engine/drawing_turn.h"
#include "engine/qt/polyra_control.h"
#include "ui/workwindow/workspace_captions.h"
#include "ui/workwindow/workspaces.h"
#include "view3d/scene/scene_objects.h"
#include "view3d/workspace/t3d_view_form.h"
#include "view3d/workspace/vialtro3d_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <exception>
#include <fstream>
#include <sys/stat.h>

namespace vialtro {

namespace fs = std::filesystem;

std::vector<TMainForm*> MainFormList;
std::vector<TProject*> ProjectList;

namespace {

int32_t DockGroupCounter = 0;

QString Q(const std::string& text) { return QString::fromStdString(text); }

uint32_t SystemTickCount()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void BringToFront(QWidget* window)
{
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

// The same file: same device and inode; a file that cannot be examined
// compares by its normalised absolute path.
bool SameFile(const fs::path& a, const fs::path& b)
{
    struct stat sa {}, sb {};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code ec;
    return fs::absolute(a, ec).lexically_normal() == fs::absolute(b, ec).lexically_normal();
}

TMainForm* WindowOfFile(const fs::path& file)
{
    for (TMainForm* form : MainFormList)
        if (form->Project && !form->Project->FName.empty() && SameFile(form->Project->FName, file))
            return form;
    return nullptr;
}

bool ExtensionIs(const fs::path& file, std::string_view ext)
{
    return SameTextIgnoringAsciiCase(file.extension().string(), ext);
}

// The save question's filter of a project: its own type only, as the file
// is written as one whatever name is typed (under "All files" a typed
// "road.txt" was asked about and "road.qzw" written).
std::string ProjectSaveFilter()
{
    const size_t type = FilterProject.find('|');
    const size_t end = type == std::string::npos ? type : FilterProject.find('|', type + 1);
    return FilterProject.substr(0, end);
}

bool IsRegularFile(const fs::path& file)
{
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

// A road picked in the plan that the profile or the sections window does
// not offer, for it has no cross-section stations: the plan says so,
// rather than the window showing another road with no word.
void SayWhyThePickedRoadIsNotOffered(TCommonForm* Current, const TProject* Project, bool Profile)
{
    if (!Current || !Project || !Project->Manager || !Current->Grx())
        return;
    const auto* road = dynamic_cast<const TRoad*>(Current->Grx()->CurrentItem());
    if (!road || !road->DiaPlaceList.empty())
        return;
    const TRoadSet* set = Project->Manager->RoadSetById(road->RoadSetID);
    if (!set || (Profile ? set->LseExists : set->SecExists))
        return;
    const std::string text = TranslateTextFmt(
        "Ο δρόμος «%s» δεν έχει ακόμη διατομές, γι' αυτό δεν έχει μηκοτομή ούτε διατομές να δείξει.",
        {road->Name()});
    Current->AddFormMessage(text, nullptr, true);
    Current->AddMsg(text, 3);
}

}  // namespace

// The clipboard outlives the project its items were last placed in.
static void DetachClipboard(const TProject* project)
{
    for (const auto& layer : ClipList().LayerList)
        if (layer->Owner == project)
            layer->Owner = nullptr;
}

std::vector<int> PopupColumnBreaks(int n)
{
    std::vector<int> breaks;
    for (int k = 1; k <= (n - 1) / 20; ++k)
        breaks.push_back(20 * k);
    return breaks;
}

// ---------------------------------------------------------------------------
// Creation and destruction

TMainForm::TMainForm()
{
    LogLine("Creating main form");
    setObjectName("MainForm");
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    TickCount = SystemTickCount;
    MainFormList.push_back(this);
    DockGroupId = DockGroupCounter++;

    LogLine("Creating form components");
    RecentFiles = std::make_unique<TRecentFiles>();
    LoadResourceCursors();
    Replay = new TCommandReplay(this);
    Replay->ClientForm = [this] { return FCurrentWorkspace; };
    CreateMenus();
    // Every window's Open Recent shows the one list: a file closed or
    // opened in another window changes this one's menu too.
    RecentFiles->OnChange = [this] {
        RefreshOpenRecentCustom(FVialtroMenu);
        if (FMergedMenu)
            RefreshOpenRecentCustom(FMergedMenu);
    };
    WorkWindowHooks().OwnerDrawPopup = [](QMenu& Menu) { SetMenuOwnerDraw(&Menu); };
    // A road set that gained or lost its profile or sections changes the
    // workspace buttons of the main windows.
    RoadServices().UpdateWorkspaceButtons = [] {
        for (TMainForm* form : MainFormList)
            form->UpdateWorkspaceButtons();
    };
    // A work window that is ready enables the view commands of the main
    // window that holds it.
    WorkWindowHooks().EnableViewCommands = [](TCommonForm& Work) {
        if (auto* main = qobject_cast<TMainForm*>(Work.ParentForm))
            for (const char* name :
                 {"mi_SelectAll", "mi_MassSelect", "mi_CalcDist", "mi_ZoomWindow", "mi_CenterXY", "b_CalcDist", "b_ZoomWindow"})
                if (QAction* action = main->Action(name))
                    action->setEnabled(true);
    };
    // The plan windows' Delete key and copy with a base point go through
    // the main window that holds them.
    RegisterDeleteRules();
    OrizEditHooks().Delete = [](TOrizForm& Form, int32_t Mode) {
        if (auto* main = dynamic_cast<TMainForm*>(Form.Host))
            main->DeleteInWorkWindow(Form, Mode);
    };
    LseEditHooks().Delete = [](TLseForm& Form, int32_t Mode) {
        auto* main = dynamic_cast<TMainForm*>(Form.Host);
        if (main)
            main->DeleteInWorkWindow(Form, Mode);
        return main != nullptr;
    };
    WorkWindowHooks().DeleteKey = [](TCommonForm& Form, int32_t Mode) {
        auto* main = dynamic_cast<TMainForm*>(Form.Host);
        if (main)
            main->DeleteInWorkWindow(Form, Mode);
        return main != nullptr;
    };
    LseEditHooks().Message = [](TLseForm& Form, const std::string& Text) {
        if (auto* main = dynamic_cast<TMainForm*>(Form.Host))
            if (TCommonForm* plan = main->WorkspaceForm(0))
                plan->AddFormMessage(Text, nullptr, true);
    };
    OrizEditHooks().FileInUse = [](const std::string& FileName) { return IsFileLoaded(FileName); };
    OrizEditHooks().CopyWithBasePoint = [](TOrizForm& Form) {
        if (auto* main = dynamic_cast<TMainForm*>(Form.Host))
            main->CopyInWorkWindow(Form, true);
    };
    CreateToolBars();
    CreateStatusBar();

    auto* central = new TAlignedHost(this);
    central->setObjectName("MainHost");
    setCentralWidget(central);
    FMessagesForm = new TMainMessagesForm();
    FMessagesForm->DockGroupId = DockGroupId;
    InitializeDocking(central);

    SetProjectMenusVisible(false);
    ShowStartToolBar(MainFormList.size() == 1);
    UpdateMainMenu();
    UpdateCaption();

    LogLine("Initializing layout");
    resize(1024, 720);
    // The stored window size and place against the screen's work area, and
    // maximised when it was.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const TWindowBounds b = RestoreWindowBounds(MainFormLeft, MainFormTop, MainFormWidth, MainFormHeight,
                                                    area.width(), area.height(), width(), height());
        setGeometry(area.left() + b.Left, area.top() + b.Top, b.Width, b.Height);
    }
    if (MainFormMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);

    // The window's texts in the language of the run, once its parts exist.
    TranslateForm(this);
    // The thumbnail cache is kept small; a file that cannot be deleted ends
    // the clean-up and is left for the next window.
    try {
        CleanupThumbnailCache(ThumbnailCacheFolder(), 5, 262144000);
    } catch (const std::exception& e) {
        LogLine(std::string("Thumbnail cache not cleaned: ") + e.what());
    }
    FPulse = new QTimer(this);
    FPulse->setInterval(200);
    connect(FPulse, &QTimer::timeout, this, [this] { PulseTimer(); });
    FPulse->start();
    // The first and only main window shows the start page.
    if (WelcomeScreen && MainFormList.size() == 1) {
        CreateWelcomeScreen(*this);
        ShowWelcomeScreen(*this);
    }
    LogLine("Creating main form done");
}

TMainForm::~TMainForm()
{
    FreeWorkspaces();
    // The keyboard leaves the window first: the tool windows undocked below
    // leave the window, and it would go on naming a widget of theirs that
    // has the focus once they are deleted (its start page's end then read
    // the freed widget).
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // The tool windows leave their sites first; the manager does not own them.
    for (TDockPanel* p : {DockPanelLeft, DockPanelRight, DockPanelTop, DockPanelBottom})
        if (p)
            p->UndockControls();
    FDockableWindowManager.reset();
    delete FMessagesForm;
    delete DiagramsViewForm;  // before the host of its quick settings
    delete T3dViewForm;
    // Its own previews go; those in use, when they were these, become those
    // of another window (the last one made had put its own in their place).
    TGroundPreviews& previews = GroundPreviews();
    if (previews.Lse == FLseGround || previews.Sec == FSecGround) {
        previews = {};
        for (TMainForm* other : MainFormList)
            if (other != this) {
                previews = {other->FLseGround, other->FSecGround};
                break;
            }
    }
    delete FLseGround.data();
    delete FSecGround.data();
    delete QuickSettingsHostForm;
    delete SecControlsHostForm;
    for (TInspector2Form* inspector : {HorInspectorForm, LseInspectorForm, SecInspectorForm, T3dInspectorForm})
        delete inspector;
    delete DrawingLayersForm;
    delete ScriptIDEForm;
    delete ScriptInteractiveForm;
    if (Project) {
        ProjectList.erase(std::remove(ProjectList.begin(), ProjectList.end(), Project.get()), ProjectList.end());
        Project->MainForm = nullptr;
        DetachClipboard(Project.get());
    }
    Project.reset();
    MainFormList.erase(std::remove(MainFormList.begin(), MainFormList.end(), this), MainFormList.end());
    WelcomeScreenWindowDestroyed(*this);
    RecentFiles->OnChange = nullptr;
    RecentFiles.reset();
}

QAction* TMainForm::AddCommand(QObject* owner, const char* name, const QString& caption, const QString& shortcut,
                               uint8_t group, std::function<void()> onClick)
{
    TMenuItem* item = AddMenuItem(owner, 0, caption, std::move(onClick), shortcut, group);
    item->setObjectName(name);
    FActions[name] = item;
    return item;
}

QAction* TMainForm::Action(const QString& name) const
{
    const auto it = FActions.find(name);
    return it == FActions.end() ? nullptr : it->second;
}

QMenu* TMainForm::TopMenu(const QString& name) const
{
    const auto it = FTopMenus.find(name);
    return it == FTopMenus.end() ? nullptr : it->second;
}

void TMainForm::CreateMenus()
{
    FVialtroMenu = new QMenuBar(this);
    FVialtroMenu->setObjectName("VialtroMenu");
    setMenuBar(FVialtroMenu);
    auto top = [this](const char* name, const QString& caption, uint8_t group) {
        QAction* item = AddCommand(FVialtroMenu, name, caption, {}, group, nullptr);
        QMenu* menu = new QMenu(FVialtroMenu);
        menu->setObjectName(QString(name) + "Menu");
        menu->setTitle(caption);
        item->setMenu(menu);
        FTopMenus[name] = menu;
        return item;
    };

    // File
    QAction* file = top("m_File", Q(TranslateText("Αρχείο")), 10);
    AddCommand(file, "mi_NewFileOriz", Q(TranslateText("Νέο Έργο")), "Ctrl+N", 0, [this] { NewFileOriz(); });
    QAction* newKind = AddCommand(file, "mi_NewFile", Q(TranslateText("Νέο Έργο...")), {}, 0, nullptr);
    AddCommand(newKind, "mi_NewFileMhk", Q(TranslateText("Μηκοτομής")), {}, 0, [this] { NewFileMhk(); });
    AddCommand(newKind, "mi_NewFileDiat", Q(TranslateText("Διατομών")), {}, 0, [this] { NewFileDiat(); });
    AddCommand(file, "mi_OpenFile", Q(TranslateText("Άνοιγμα#File#")), "Ctrl+O", 0, [this] { OpenFile(); });
    QAction* recent = AddCommand(file, "mi_OpenRecentFile", Q(TranslateText("Άνοιγμα Πρόσφατου")), {}, 0, nullptr);
    recent->setMenu(new QMenu(FVialtroMenu));
    AddCommand(file, "mi_SaveFile", Q(TranslateText("Αποθήκευση")), "Ctrl+S", 0, [this] { SaveFile(); });
    AddCommand(file, "mi_SaveFileAs", Q(TranslateText("Αποθήκευση ως")), "Ctrl+Shift+S", 0, [this] { SaveFileAs(); });
    AddCommand(file, "mi_ReloadFile", Q(TranslateText("Επαναφόρτωση")), "Ctrl+Shift+R", 0, [this] { ReloadFile(); });
    AddCommand(file, "mi_CloseFile", Q(TranslateText("Κλείσιμο")), "Ctrl+F4", 0, [this] { CloseFile(true); });
    AddMenuSeparator(file, 100);
    AddCommand(file, "mi_Exit", Q(TranslateText("Έξοδος")), "Alt+F4", 100, [this] { CloseApplication(true); });

    // Edit: the work windows enable the commands of the selection.
    QAction* edit = top("m_Edit", Q(TranslateText("Επεξεργασία")), 20);
    AddCommand(edit, "mi_Undo", Q(TranslateText("Αναίρεση")), "Ctrl+Z", 0, [this] { ActUndo(); })->setEnabled(false);
    AddCommand(edit, "mi_Redo", Q(TranslateText("Επανάληψη αναίρεσης")), "Ctrl+Shift+Z", 0, [this] { ActRedo(); })->setEnabled(false);
    AddMenuSeparator(edit, 0);
    AddCommand(edit, "mi_Cut", Q(TranslateText("Αποκοπή")), "Ctrl+X", 0, [this] { mi_CutClick(); })->setEnabled(false);
    AddCommand(edit, "mi_Copy", Q(TranslateText("Αντιγραφή")), "Ctrl+C", 0, [this] { mi_CopyClick(); })
        ->setEnabled(false);
    AddCommand(edit, "mi_CopyBase", Q(TranslateText("Αντιγραφή με Κέντρο")), {}, 0, [this] { mi_CopyBaseClick(); })
        ->setEnabled(false);
    AddCommand(edit, "mi_Paste", Q(TranslateText("Επικόλληση")), "Ctrl+V", 0, [this] { mi_PasteClick(); })
        ->setEnabled(false);
    AddCommand(edit, "mi_Del", Q(TranslateText("Διαγραφή")), {}, 0, [this] { mi_DelClick(); })->setEnabled(false);
    AddMenuSeparator(edit, 0);
    AddCommand(edit, "mi_SelectAll", Q(TranslateText("Επιλογή Όλων")), "Ctrl+Shift+A", 0, [this] { mi_SelectAllClick(); });
    AddCommand(edit, "mi_MassSelect", Q(TranslateText("Μαζική Επιλογή")), "Ctrl+A", 0, [this] { MassSelectCommand(*this); });
    AddCommand(edit, "mi_Deselect", Q(TranslateText("Αποεπιλογή")), "Ctrl+Shift+N", 0, [this] { mi_DeselectClick(); });
    AddMenuSeparator(edit, 0);

    // View
    QAction* view = top("m_View", Q(TranslateText("Εμφάνιση#View#")), 30);
    AddCommand(view, "mi_ShowOriz", Q(TranslateText("Οριζοντιογραφία")), {}, 0,
               [this] { ShowWorkspace(WorkspacePlan); });
    AddCommand(view, "mi_ShowLse", Q(TranslateText("Μηκοτομή")), {}, 0, [this] {
        // The profile is a road's: a project without roads has none to show.
        const auto* plan = Project ? dynamic_cast<const THoriz*>(Project->Horiz.get()) : nullptr;
        if (plan && plan->RoadList.empty() && !WorkspaceForm(WorkspaceProfile)) {
            ShowMessageBox(TranslateText("Δεν βρέθηκαν δρόμοι στο έργο."), TMsgKind::Information);
            return;
        }
        if (SayThatNoRoadIsChosen(true))
            return;
        SayWhyThePickedRoadIsNotOffered(FCurrentWorkspace, Project.get(), true);
        ShowWorkspace(WorkspaceProfile);
    });
    AddCommand(view, "mi_Show3d", Q(TranslateText("3D")), {}, 0, [this] { ShowWorkspace(Workspace3d); })
        ->setVisible(false);
    AddMenuSeparator(view, 0);
    AddCommand(view, "mi_QuickSettings", Q(TranslateText("Επιλογές")), "F2", 0, [this] {
        if (FCurrentWorkspace)
            FCurrentWorkspace->miQuickSettingsClick();
    });
    AddCommand(view, "mi_Properties", Q(TranslateText("Ιδιότητες")), "F11", 0, [this] { mi_PropertiesClick(); });
    AddCommand(view, "mi_Messages", Q(TranslateText("Μηνύματα")), {}, 0, [this] { FMessagesForm->View(); });
    AddCommand(view, "mi_T3dWindow", Q(TranslateText("Παράθυρο 3D")), {}, 0, [this] { mi_T3dWindowClick(); });
    // Floating without a place of their own, the two previews open side by
    // side on the window (Side -1 left, 1 right) instead of one over the
    // other.
    const auto showPreview = [](TGroundPreviewBase* form, int side) {
        if (!form)
            return;
        if (form->Floating() && !form->FloatPlaced) {
            form->PlaceFloating();
            form->setGeometry(ClampFrameToScreens(form->geometry().translated(side * (form->width() / 2 + 4), 0)));
        }
        if (form->Window)
            form->Window->Show();
        form->View();
    };
    AddCommand(view, "mi_LseGroundWindow", Q(TranslateText("Μηκοτομή Εδάφους")), {}, 0,
               [this, showPreview] { showPreview(FLseGround, -1); });
    AddCommand(view, "mi_SecGroundWindow", Q(TranslateText("Έδαφος Διατομής")), {}, 0,
               [this, showPreview] { showPreview(FSecGround, 1); });
    QAction* others = AddCommand(view, "mi_OtherWindows", Q(TranslateText("Άλλα Παράθυρα")), {}, 10, nullptr);
    AddCommand(others, "mi_DrawingManager", Q(TranslateText("Ενότητες Σχεδίου")), "F9", 10,
               [this] { mi_DrawingManagerClick(); });
    AddMenuSeparator(others, 20);
    AddCommand(others, "mi_DiagramsWindow", Q(TranslateText("Παράθυρο Διαγραμμάτων")), {}, 30,
               [this] { mi_DiagramsWindowClick(); });
    AddCommand(others, "mi_ScriptIDE", Q(TranslateText("Περιβάλλον Ανάπτυξης Script")), {}, 30,
               [this] { ShowScriptWindow(ScriptIDEForm); });
    AddMenuSeparator(view, 30);
    QAction* apply = AddCommand(view, "mi_ApplyConfiguration", Q(TranslateText("Εφαρμογή Διάταξης")), {}, 30, nullptr);
    apply->setMenu(new QMenu(FVialtroMenu));
    AddCommand(view, "mi_StoreConfiguration", Q(TranslateText("Αποθήκευση Διάταξης")), {}, 30,
               [this] { StoreDockSettings(); });
    AddCommand(view, "mi_ManageConfigurations", Q(TranslateText("Διαχείριση Διατάξεων...")), {}, 30,
               [this] { GeneralOptionsCommand(*this, false); });
    AddMenuSeparator(view, 100);
    AddCommand(view, "mi_ZoomExtents", Q(TranslateText("Zoom στα Όρια")), "F4", 100, [this] { mi_ZoomExtentsClick(); });
    AddCommand(view, "mi_ZoomWindow", Q(TranslateText("Μεγέθυνση Παραθύρου")), "Alt+Z", 100, [this] { mi_ZoomWindowClick(); });
    AddCommand(view, "mi_CenterXY", Q(TranslateText("Εύρεση Συντεταγμένων")), {}, 100, [this] { mi_CenterXYClick(); });

    // Tools
    QAction* tools = top("m_Tools", Q(TranslateText("Εργαλεία")), 40);
    SetGroupIndex(*Replay->mi_ReplayLastCommand, 0);
    TopMenu("m_Tools")->addAction(Replay->mi_ReplayLastCommand);
    FActions["mi_ReplayLastCommand"] = Replay->mi_ReplayLastCommand;
    AddMenuSeparator(tools, 10);
    AddCommand(tools, "mi_SafeOpenFle", Q(TranslateText("Άνοιγμα Αρχείου (Ασφαλής Λειτουργία)")), {}, 10, [this] {
        SafeOpenMode = true;
        try {
            OpenFile();
        } catch (...) {
            SafeOpenMode = false;
            throw;
        }
        SafeOpenMode = false;
    });
    AddCommand(tools, "mi_OpenProjectDir", Q(TranslateText("Άνοιγμα Φακέλου Έργων")), {}, 10,
               [] { OpenWithSystem((DocumentsFolder / "Projects").string()); });
    AddCommand(tools, "mi_OpenLibDir", Q(TranslateText("Άνοιγμα Φακέλου Βιβλιοθήκης")), {}, 10,
               [] { OpenWithSystem(LibraryFolder.string()); });
    AddCommand(tools, "mi_CalcDist", Q(TranslateText("Μέτρηση Απόστασης")), "Alt+W", 100, [this] {
        if (FCurrentWorkspace)
            FCurrentWorkspace->StartMeasure();
    });
    AddMenuSeparator(tools, 150);
    QAction* dump = AddCommand(tools, "mi_DebugOldFile", "Dump OldFile Structure (*)", {}, 150, [this] {
        TFileDialogRequest request;
        request.Title = "Dump file structure";
        request.InitialFolder = LastProjectsFolder;
        const auto chosen = FileDialogs().Open(this, request);
        if (!chosen)
            return;
        if (IsFileLoaded(*chosen)) {
            ShowMessageBox(TranslateText("Το αρχείο χρησιμοποιείται"), TMsgKind::Error);
            return;
        }
        // The list goes to a file named at its own question, not into
        // whatever folder the program was started in.
        TFileDialogRequest target;
        target.Title = request.Title;
        target.Filter = FilterText;
        target.FileName = "FileDir.txt";
        target.InitialFolder = chosen->parent_path();
        const auto listing = FileDialogs().Save(this, target);
        if (!listing)
            return;
        std::unique_ptr<TKesFile> archive = TKesFile::CreateRead(*chosen);
        std::ofstream out(*listing, std::ios::binary);
        for (int32_t i = 0; i < static_cast<int32_t>(archive->Directory().size()); ++i)
            out << archive->GetBlockName(i) << "\r\n";
        archive->Close();
    });
    dump->setVisible(InternalFeaturesEnabled);
    AddCommand(tools, "mi_FontManager", "Font Manager (*)", {}, 150, [this] {
        TFontManagerForm form(nullptr, this);
        form.exec();
    });
    AddCommand(tools, "mi_ResourceBuilder", "Resource Builder (*)", {}, 150, [this] {
        auto* form = new TResourceBuilderForm(this);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
    });
    AddMenuSeparator(tools, 200);
    AddCommand(tools, "mi_ViewPrefs", Q(TranslateText("Γενικές Επιλογές")), {}, 200,
               [this] { GeneralOptionsCommand(*this, true); });

    // Project
    QAction* ergo = top("m_Ergo", Q(TranslateText("Έργο")), 90);
    AddCommand(ergo, "mi_ErgoAdmin", Q(TranslateText("Διαχείριση")), {}, 100, [this] { ErgoAdminCommand(*this); });
    AddCommand(ergo, "mi_ShowDiagrams", Q(TranslateText("Επεξεργασία Διαγραμμάτων")), {}, 20,
               [this] { mi_ShowDiagramsClick(); });
    AddCommand(ergo, "mi_SafetyCriteria", Q(TranslateText("Κριτήρια Ασφαλείας")), {}, 20,
               [this] { SafetyCriteriaCommand(*this); });
    AddMenuSeparator(ergo, 200);
    AddCommand(ergo, "mi_ErgoPrefs", Q(TranslateText("Γενικές Προδιαγραφές")), {}, 200, [this] { mi_ErgoPrefsClick(); });

    // Script
    QAction* script = top("mi_Script", Q(TranslateText("Σενάρια")), 250);
    AddCommand(script, "mi_ScriptViewProgramFolder", Q(TranslateText("Άνοιγμα Φακέλου Προγραμμάτων")), {}, 0,
               [] { OpenWithSystem(ScriptProgramsFolder.string()); });
    AddMenuSeparator(script, 10);
    AddCommand(script, "mi_ViewScriptInteractive", Q(TranslateText("Εμφάνιση Διαδραστικού Περιβάλλοντος")), "Ctrl+L",
               10, [this] { ShowScriptWindow(ScriptInteractiveForm); });
    AddCommand(script, "mi_ViewScriptIDE", Q(TranslateText("Εμφάνιση Περιβάλλοντος Ανάπτυξης")), "Ctrl+Alt+L", 10,
               [this] { ShowScriptWindow(ScriptIDEForm); });
    AddMenuSeparator(script, 20);

    // Help
    QAction* help = top("m_Help", Q(TranslateText("Βοήθεια")), 250);
    AddCommand(help, "mi_Help", Q(TranslateText("Περιεχόμενα")), "F1", 0, [this] { ShowHelpTopic(ContextHelpId()); });
    AddCommand(help, "mi_Screencasts", Q(TranslateText("Εμφάνιση εκπαιδευτικών βίντεο")), {}, 0,
               [this] { ShowScreencasts(this); });
    AddCommand(help, "mi_ScreencastsOnline", Q(TranslateText("Εκπαιδευτικά Video Online")), {}, 0,
               [] { OpenScreencastsOnline(); });
    AddCommand(help, "mi_CheckVersion", Q(TranslateText("Έλεγχος για νέα έκδοση")), {}, 0,
               [this] { mi_CheckVersionClick(); });
    AddMenuSeparator(help, 0);
    AddCommand(help, "mi_About", Q(TranslateText("Περί")), {}, 0, [this] { ShowAboutBox(this); });
    AddMenuSeparator(help, 0);

    // The pop-up menus of the form.
    FRecentFilesPopup = new QMenu(this);
    FRecentFilesPopup->setObjectName("pmRecentFiles");
    connect(FRecentFilesPopup, &QMenu::aboutToShow, this, [this] { pmRecentFilesPopup(); });
    FUndoPop = new QMenu(this);
    FUndoPop->setObjectName("UndoPop");
    FRedoPop = new QMenu(this);
    FRedoPop->setObjectName("RedoPop");
    FLsePopup = new QMenu(this);
    FLsePopup->setObjectName("LsePopup");
    FSecPopup = new QMenu(this);
    FSecPopup->setObjectName("SecPopup");
    for (QMenu* popup : {FRecentFilesPopup, FUndoPop, FRedoPop, FLsePopup, FSecPopup})
        SetMenuOwnerDraw(popup);
}

QAction* TMainForm::AddButton(QToolBar* bar, const char* name, const QString& hint, const char* image, int side,
                              std::function<void()> onClick, QMenu* dropDown)
{
    auto* action = new QAction(bar);
    action->setObjectName(name);
    action->setToolTip(hint);
    action->setText(hint);
    action->setIcon(ToolBarImage(image, side, devicePixelRatioF()));
    // The command is remembered by the button's hint before it runs.
    ConnectToolButtonCommand(*bar, *action, onClick);
    bar->addAction(action);
    if (dropDown) {
        action->setMenu(dropDown);
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    FActions[name] = action;
    return action;
}

void TMainForm::CreateToolBars()
{
    FMainToolBar = new QToolBar(this);
    FMainToolBar->setObjectName("tbVialtroMain");
    FMainToolBar->setMovable(false);
    FMainToolBar->setIconSize(QSize(22, 22));
    addToolBar(Qt::TopToolBarArea, FMainToolBar);
    AddButton(FMainToolBar, "b_NewFile", Q(TranslateText("Νέο έργο")), "00_zivurod_new", 22, [this] { NewFileOriz(); });
    AddButton(FMainToolBar, "b_OpenFile", Q(TranslateText("Άνοιγμα αρχείου")), "01_zivurod_openfile", 22,
              [this] { OpenFile(); }, FRecentFilesPopup);
    AddButton(FMainToolBar, "b_SaveFile", Q(TranslateText("Αποθήκευση αρχείου")), "02_zivurod_save", 22,
              [this] { SaveFile(); })->setEnabled(false);
    AddButton(FMainToolBar, "b_ErgoPrefs", Q(TranslateText("Γενικές Προδιαγραφές Έργου")), "09_zivurod_genpref", 22,
              [this] { mi_ErgoPrefsClick(); })->setEnabled(false);
    AddButton(FMainToolBar, "b_ErgoAdmin", Q(TranslateText("Διαχείριση Έργου")), "10_zivurod_ergoadmin", 22,
              [this] { ErgoAdminCommand(*this); })->setEnabled(false);
    FMainToolBar->addSeparator();
    AddButton(FMainToolBar, "bUndo", {}, "03_zivurod_undo", 22, [this] {
        if (Project)
            ActUndo();
    }, FUndoPop)->setEnabled(false);
    AddButton(FMainToolBar, "bRedo", {}, "04_zivurod_redo", 22, [this] {
        if (Project)
            ActRedo();
    }, FRedoPop)->setEnabled(false);
    FMainToolBar->addSeparator();
    AddButton(FMainToolBar, "bCut", Q(TranslateText("Αποκοπή")), "05_zivurod_cut", 22, [this] { mi_CutClick(); })
        ->setEnabled(false);
    AddButton(FMainToolBar, "bCopy", Q(TranslateText("Αντιγραφή")), "06_zivurod_copy", 22, [this] { mi_CopyClick(); })
        ->setEnabled(false);
    AddButton(FMainToolBar, "bPaste", Q(TranslateText("Επικόλληση")), "07_zivurod_paste", 22,
              [this] { mi_PasteClick(); })->setEnabled(false);
    AddButton(FMainToolBar, "bDel", Q(TranslateText("Διαγραφή")), "08_zivurod_delete", 22, [this] { mi_DelClick(); })
        ->setEnabled(false);

    FMainToolBar->addSeparator();
    AddButton(FMainToolBar, "mi_PrevItem", Q(TranslateText("Προηγούμενο στοιχείο")), "17_zivurod_left2", 22,
              [this] { PrevItem(); })->setEnabled(false);
    AddButton(FMainToolBar, "mi_NextItem", Q(TranslateText("Επόμενο στοιχείο")), "18_zivurod_right2", 22,
              [this] { NextItem(); })->setEnabled(false);
    FMainToolBar->addSeparator();
    AddButton(FMainToolBar, "b_CalcDist", Q(TranslateText("Μέτρηση απόστασης")), "11_zivurod_measure", 22, [this] {
        if (FCurrentWorkspace)
            FCurrentWorkspace->StartMeasure();
    })->setEnabled(false);
    AddButton(FMainToolBar, "b_ZoomExtents", Q(TranslateText("Zoom στα όρια του έργου")), "12_zivurod_zoomextents", 22,
              [this] { mi_ZoomExtentsClick(); })->setEnabled(false);
    AddButton(FMainToolBar, "b_ZoomWindow", Q(TranslateText("Zoom παράθυρο")), "13_zivurod_zoomwindow", 22,
              [this] { mi_ZoomWindowClick(); })->setEnabled(false);
    FMainToolBar->addSeparator();
    FDockSettingsPopup = new QMenu(this);
    FDockSettingsPopup->setObjectName("pmDockSettings");
    SetMenuOwnerDraw(FDockSettingsPopup);
    connect(FDockSettingsPopup, &QMenu::aboutToShow, this, [this] { FillDockSettingsMenu(FDockSettingsPopup); });
    AddButton(FMainToolBar, "tbDockSettings", Q(TranslateText("Διάταξη παραθύρων")), "20_zivurod_win_conf", 22, [this] {
        if (AppliedDockSettings)
            ApplyDockLayout(*AppliedDockSettings);
    }, FDockSettingsPopup)->setEnabled(false);
    FMainToolBar->addSeparator();
    AddButton(FMainToolBar, "b_Properties", Q(TranslateText("Ιδιότητες αντικειμένου")), "21_zivurod_obj_prop", 22,
              [this] { mi_PropertiesClick(); });
    AddButton(FMainToolBar, "tbT3dWindow", Q(TranslateText("Εμφάνιση παραθύρου 3D")), "22_zivurod_3Dwin", 22,
              [this] { mi_T3dWindowClick(); });
    AddButton(FMainToolBar, "tbDiagramsWindow", Q(TranslateText("Εμφάνιση παραθύρου Διαγραμμάτων")), "23_zivurod_diagr",
              22, [this] { mi_DiagramsWindowClick(); });
    AddButton(FMainToolBar, "tbShowDiagrams", Q(TranslateText("Επεξεργασία Διαγραμμάτων")), "24_zivurod_diagrammata",
              22, [this] { mi_ShowDiagramsClick(); });
    FMainToolBar->addSeparator();
    Replay->b_ReplayButton->setIcon(ToolBarImage("25_zivurod_repeat_ALT", 22, devicePixelRatioF()));
    Replay->b_ReplayButton->setIconSize(QSize(22, 22));
    Replay->b_ReplayButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The replay keeps its button hidden until a window takes it; the tool
    // bar's entry would inherit that.
    QAction* replayButton = FMainToolBar->addWidget(Replay->b_ReplayButton);
    replayButton->setObjectName("b_ReplayButton");
    replayButton->setVisible(true);

    FStartToolBar = new QToolBar(this);
    FStartToolBar->setObjectName("tbVialtroStart");
    FStartToolBar->setMovable(false);
    FStartToolBar->setIconSize(QSize(28, 28));
    addToolBar(Qt::TopToolBarArea, FStartToolBar);
    AddButton(FStartToolBar, "tbNewFile", Q(TranslateText("Νέο έργο")), "00_vialtromain_new", 28,
              [this] { NewFileOriz(); });
    AddButton(FStartToolBar, "tbOpenFile", Q(TranslateText("Άνοιγμα αρχείου")), "01_vialtromain_openfile", 28,
              [this] { OpenFile(); }, FRecentFilesPopup);
    FStartToolBar->addSeparator();
    AddButton(FStartToolBar, "tbShowHelp", Q(TranslateText("Εμφάνιση βοήθειας")), "02_vialtromain_help", 28,
              [] { ShowHelpTopic(2190); });
    AddButton(FStartToolBar, "tbShowTutorials", Q(TranslateText("Εμφάνιση εκπαιδευτικών βίντεο")),
              "03_vialtromain_edu_video", 28, [this] { ShowScreencasts(this); });
    FStartToolBar->addSeparator();
    AddButton(FStartToolBar, "tbShowOptions", Q(TranslateText("Γενικές επιλογές")), "06_vialtromain_settings", 28,
              [this] { GeneralOptionsCommand(*this, true); });

    // The workspace buttons, under the work windows.
    FWorkspaceToolBar = new QToolBar(this);
    FWorkspaceToolBar->setObjectName("tbWorkspaces");
    FWorkspaceToolBar->setMovable(false);
    FWorkspaceToolBar->setIconSize(QSize(22, 22));
    FWorkspaceToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    AddButton(FWorkspaceToolBar, "tlbOriz", Q(TranslateText("Οριζοντιογραφία")), "00_general_horiz", 22,
              [this] { ShowWorkspace(WorkspacePlan); });
    AddButton(FWorkspaceToolBar, "tlbLse", Q(TranslateText("Μηκοτομή")), "01_general_lse", 22,
              [this] {
                  if (SayThatNoRoadIsChosen(true))
                      return;
                  SayWhyThePickedRoadIsNotOffered(FCurrentWorkspace, Project.get(), true);
                  ShowWorkspace(WorkspaceProfile);
              },
              FLsePopup);
    AddButton(FWorkspaceToolBar, "tlbSec", Q(TranslateText("Διατομές")), "02_general_csec", 22,
              [this] {
                  if (SayThatNoRoadIsChosen(false))
                      return;
                  SayWhyThePickedRoadIsNotOffered(FCurrentWorkspace, Project.get(), false);
                  ShowWorkspace(WorkspaceSections);
              },
              FSecPopup);
    FWorkspaceToolBar->hide();
    GiveMenuItemsTheirIcons();
}

const std::vector<std::pair<QString, QString>>& MenuItemToolButtons()
{
    static const std::vector<std::pair<QString, QString>> twins = {
        {"mi_NewFileOriz", "b_NewFile"},   {"mi_OpenFile", "b_OpenFile"},
        {"mi_SaveFile", "b_SaveFile"},     {"mi_Undo", "bUndo"},
        {"mi_Redo", "bRedo"},              {"mi_Cut", "bCut"},
        {"mi_Copy", "bCopy"},              {"mi_Paste", "bPaste"},
        {"mi_Del", "bDel"},                {"mi_ShowOriz", "tlbOriz"},
        {"mi_ShowLse", "tlbLse"},          {"mi_Properties", "b_Properties"},
        {"mi_DiagramsWindow", "tbDiagramsWindow"}, {"mi_ShowDiagrams", "tbShowDiagrams"},
        {"mi_ZoomExtents", "b_ZoomExtents"},
        {"mi_ZoomWindow", "b_ZoomWindow"}, {"mi_CalcDist", "b_CalcDist"},
        {"mi_ErgoAdmin", "b_ErgoAdmin"},   {"mi_ErgoPrefs", "b_ErgoPrefs"},
        {"mi_ViewPrefs", "tbShowOptions"}, {"mi_Help", "tbShowHelp"},
        {"mi_Screencasts", "tbShowTutorials"},
    };
    return twins;
}

void TMainForm::GiveMenuItemsTheirIcons()
{
    // A menu entry shows the picture of the tool button that gives the same
    // command; the merged menus copy it with the entry.
    for (const auto& [item, button] : MenuItemToolButtons()) {
        QAction* entry = Action(item);
        const QAction* tool = Action(button);
        if (entry && tool && !tool->icon().isNull())
            entry->setIcon(tool->icon());
    }
}

void TMainForm::CreateStatusBar()
{
    FStatusBar = new QStatusBar(this);
    FStatusBar->setObjectName("StatusBarTest");
    FLoading = new QProgressBar(FStatusBar);
    FLoading->setObjectName("pbLoading");
    FLoading->setRange(0, 100);
    FLoading->setFixedWidth(250 - 6);
    FLoading->setTextVisible(false);
    FStatusBar->addWidget(FLoading);
    setStatusBar(FStatusBar);
    FLoading->hide();
    FStatusBar->hide();
}

void TMainForm::ShowStartToolBar(bool show)
{
    FStartToolBar->setVisible(show);
    FMainToolBar->setVisible(!show);
}

void TMainForm::SetProjectMenusVisible(bool visible)
{
    for (const char* name : {"m_Edit", "m_View", "m_Ergo", "mi_CalcDist"}) {
        QAction* item = Action(name);
        item->setVisible(visible);
        item->setEnabled(visible);
    }
}

// ---------------------------------------------------------------------------
// Menus, commands and caption

void TMainForm::UpdateMainMenu()
{
    FMainToolBar->setVisible(Project != nullptr);
    if (!Project)
        FStartToolBar->setVisible(MainFormList.size() == 1 || (MainFormList.size() > 1 && MainFormList.front() == this));
    RefreshDockConfigurations();
    RefreshOpenRecentCustom(FVialtroMenu);
    SetMenuOwnerDraw(FVialtroMenu);
    for (QAction* a : FVialtroMenu->actions())
        SetMenuOwnerDraw(a->menu());
    QMenuBar* formMenu = FCurrentWorkspace ? FCurrentWorkspace->GetFormMenu() : nullptr;
    if (!formMenu) {
        ShowMenuBar(FVialtroMenu);
        return;
    }
    auto* merged = new QMenuBar(this);
    MergeMainMenusShared(merged, FVialtroMenu, formMenu);
    SetMenuOwnerDraw(merged);
    for (QAction* a : merged->actions())
        SetMenuOwnerDraw(a->menu());
    ShowMenuBar(merged);
}

void TMainForm::ShowMenuBar(QMenuBar* bar)
{
    QMenuBar* old = FMergedMenu;
    FMergedMenu = bar == FVialtroMenu ? nullptr : bar;
    if (layout()->menuBar() != bar) {
        // Taken out of the layout first: the main window would free a menu
        // bar it replaces, and the main menu lives on.
        if (QWidget* shown = layout()->menuBar()) {
            layout()->setMenuBar(nullptr);
            shown->hide();
        }
        setMenuBar(bar);
        bar->show();
    }
    // A menu of the bar taken off may be the one whose entry started the
    // command now running (the roads manager's deletion freeing the work
    // window whose menus were merged in): freed under its click, the menu
    // left the entry dead for every later click. Such a bar waits until
    // the command is over.
    const bool running = QApplication::activeModalWidget() || QApplication::activePopupWidget();
    if (!running) {
        for (const QPointer<QMenuBar>& retired : FRetiredMenus)
            if (retired && retired != bar)
                retired->deleteLater();
        FRetiredMenus.clear();
    }
    if (old && old != bar) {
        if (running)
            FRetiredMenus.emplace_back(old);
        else
            old->deleteLater();
    }
}

void TMainForm::RefreshOpenRecentCustom(QMenuBar* menu)
{
    QAction* file = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == Q(TranslateText("Αρχείο")))
            file = a;
    if (!file || !file->menu())
        return;
    QAction* recent = nullptr;
    for (QAction* a : file->menu()->actions())
        if (a->text() == Q(TranslateText("Άνοιγμα Πρόσφατου")))
            recent = a;
    if (!recent || !recent->menu())
        return;
    QMenu* sub = recent->menu();
    for (QAction* a : sub->actions()) {
        sub->removeAction(a);
        a->deleteLater();
    }
    const size_t count = std::min<size_t>(8, RecentFiles->Recent.size());
    for (size_t i = 0; i < count; ++i) {
        auto* item = new TRecentFileMenuItem(RecentFiles->Recent[i], sub);
        SetMenuTag(*item, static_cast<int32_t>(i));
        item->setObjectName("miOpenRecentCustom" + QString::number(i));
        item->ShortcutText = "Ctrl+" + QString::number(i + 1);
        item->setShortcut(QKeySequence(item->ShortcutText));
        // The item opens the file it shows, whatever the list became since.
        connect(item, &QAction::triggered, this, [this, file = RecentFiles->Recent[i]] { OpenRecentFile(file); });
        sub->addAction(item);
    }
    recent->setEnabled(count > 0);
}

void TMainForm::pmRecentFilesPopup()
{
    for (QAction* a : FRecentFilesPopup->actions()) {
        FRecentFilesPopup->removeAction(a);
        a->deleteLater();
    }
    const size_t count = std::min<size_t>(4, RecentFiles->Recent.size());
    for (size_t i = 0; i < count; ++i) {
        const fs::path file = RecentFiles->Recent[i];
        if (!IsRegularFile(file))
            continue;
        auto* item = new TRecentFileMenuItem(file, FRecentFilesPopup);
        SetMenuTag(*item, static_cast<int32_t>(i));
        item->setObjectName("miOpenRecentCustom" + QString::number(i));
        item->ShortcutText = "Ctrl+" + QString::number(i + 1);
        connect(item, &QAction::triggered, this, [this, file] { OpenRecentFile(file); });
        FRecentFilesPopup->addAction(item);
    }
}

void TMainForm::EnableProjectCommands()
{
    SetProjectMenusVisible(true);
    for (const char* name : {"mi_CloseFile", "mi_ReloadFile", "mi_SaveFile", "mi_SaveFileAs", "b_SaveFile",
                             "tbDockSettings", "mi_PrevItem", "mi_NextItem", "b_CalcDist", "b_ZoomExtents",
                             "b_ZoomWindow", "b_ErgoPrefs", "b_ErgoAdmin"})
        Action(name)->setEnabled(true);
    EnablePaste();
    ShowStartToolBar(false);
    UpdateMainMenu();
}

void TMainForm::DisableProjectCommands()
{
    SetProjectMenusVisible(false);
    for (const char* name : {"mi_SaveFile", "mi_SaveFileAs", "mi_CloseFile", "mi_ReloadFile", "b_SaveFile", "bUndo",
                             "bRedo", "mi_Undo", "mi_Redo", "tbDockSettings", "mi_PrevItem", "mi_NextItem",
                             "b_CalcDist", "b_ZoomExtents", "b_ZoomWindow", "b_ErgoPrefs", "b_ErgoAdmin", "bCut",
                             "bCopy", "bPaste", "bDel"})
        Action(name)->setEnabled(false);
    FMainToolBar->hide();
    FStartToolBar->setVisible(MainFormList.size() == 1);
    FWorkspaceToolBar->hide();
    UpdateMainMenu();
}

std::string TMainForm::ProjectName() const
{
    if (!Project)
        return {};
    return Project->FName.empty() ? "[" + TranslateText("Νέο έργο") + "]" : Project->FName.string();
}

void TMainForm::UpdateCaption()
{
    std::string caption = ProgramTitle;
    if (Project) {
        // A changed project shows a star before its name.
        caption = (Project->Modified() ? "*" : "") + ProjectName() + " - " + ProgramTitle;
    }
    if (windowTitle() != Q(caption))
        setWindowTitle(Q(caption));
}

// ---------------------------------------------------------------------------
// Dock sites and layouts

void TMainForm::InitializeDocking(QWidget* host)
{
    FDockableWindowManager = std::make_unique<TDockableWindowManager>();
    const auto makePanel = [](QWidget* parent, const char* name, TAlign align, std::set<uint8_t> groups,
                                  int32_t id) {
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
    auto* central = new TAlignedHost(host);
    central->setObjectName("CentralPanel");
    SetControlAlign(*central, alClient);
    DockPanelTop = makePanel(central, "DockPanelTop", alTop, {2}, DockGroupId);
    // The workspace buttons lie under the work windows.
    FWorkspaceToolBar->setParent(central);
    FWorkspaceToolBar->setFixedHeight(FWorkspaceToolBar->sizeHint().height());
    SetControlAlign(*FWorkspaceToolBar, alBottom);
    FWorkspaceToolBar->hide();
    MainPanel = makePanel(central, "MainPanel", alClient, {8}, 0);
    MainPanel->AdjacentSites = {DockPanelLeft, DockPanelRight, DockPanelTop, DockPanelBottom};
    MainPanel->setAutoFillBackground(true);
    QPalette panel = MainPanel->palette();
    panel.setColor(QPalette::Window, palette().color(QPalette::Dark));
    MainPanel->setPalette(panel);

    // The tool windows of the main window that exist so far; a layout that
    // names others skips them.
    const auto named = [this](TDockableForm* form, const char* name) {
        form->DockGroupId = DockGroupId;
        FDockableWindowManager->NewWindow(name, this).SetForm(form);
    };
    FMessagesForm->setObjectName("Messages");
    named(FMessagesForm, "Messages");
    QuickSettingsHostForm = new TDockableFormHost();
    QuickSettingsHostForm->setObjectName("QuickSettings");
    named(QuickSettingsHostForm, "QuickSettings");
    SecControlsHostForm = new TDockableFormHost();
    SecControlsHostForm->setObjectName("SecControls");
    named(SecControlsHostForm, "SecControls");
    QuickSettingsHostForm->SetActiveHostedControlPair(nullptr);
    SecControlsHostForm->SetActiveHostedControlPair(nullptr);
    const auto inspector = [&named](const char* name) {
        auto* form = new TInspector2Form();
        form->setObjectName(name);
        named(form, name);
        return form;
    };
    HorInspectorForm = inspector("HorInspector");
    // Only the plan inspector steps through items with Ctrl+Left/Right.
    HorInspectorForm->OnPrevItem = [this] { PrevItem(); };
    HorInspectorForm->OnNextItem = [this] { NextItem(); };
    LseInspectorForm = inspector("LseInspector");
    SecInspectorForm = inspector("SecInspector");
    T3dInspectorForm = inspector("T3dInspector");
    DrawingLayersForm = new TDrawingLayersForm();
    DrawingLayersForm->setObjectName("DrawingLayers");
    named(DrawingLayersForm, "DrawingLayers");
    DiagramsViewForm = new TDiagramsViewForm();
    DiagramsViewForm->setObjectName("DiagramsView");
    named(DiagramsViewForm, "DiagramsView");
    DiagramsViewForm->QuickSettingsHost = QuickSettingsHostForm;
    // Floating until a layout docks it: wide enough for a stretch of road,
    // high enough for its table.
    DiagramsViewForm->resize(960, 420);
    // The dockable 3D view, bound with every project.
    T3dViewForm = new TT3dViewForm();
    named(T3dViewForm, "T3dView");
    T3dViewForm->QuickSettingsHost = QuickSettingsHostForm;
    T3dViewForm->resize(773, 537);
    // The plan's ground previews, bound by the plan window.
    auto* lseGround = new TLseGroundForm();
    auto* secGround = new TSecGroundForm();
    for (TGroundPreviewBase* form : {static_cast<TGroundPreviewBase*>(lseGround), static_cast<TGroundPreviewBase*>(secGround)}) {
        named(form, form->objectName().toUtf8().constData());
        form->OnPrevItem = [this] { PrevItem(); };
        form->OnNextItem = [this] { NextItem(); };
    }
    FLseGround = lseGround;
    FSecGround = secGround;
    UseOwnGroundPreviews();
    // The script IDE and console; scripts run there reach this program's
    // objects.
    ScriptIDEForm = new TIDEMainForm();
    named(ScriptIDEForm, "ScriptIDE");
    // A run from this window's IDE or console is attached to this window's
    // project: "project" reads the project the window holds at that moment.
    const std::function<TProject*()> hostProject = [self = QPointer<TMainForm>(this)]() -> TProject* {
        return self ? self->Project.get() : nullptr;
    };
    const auto attachedRunTime = [hostProject] {
        auto runTime = std::make_unique<TVialtroRunTime>();
        runTime->HostProject = hostProject;
        return std::unique_ptr<TRunTime>(std::move(runTime));
    };
    ScriptIDEForm->SetRunTimeClass(attachedRunTime);
    ScriptIDEForm->OnHelp = [this] { ShowHelpTopic(ContextHelpId()); };
    ScriptInteractiveForm = new TIDEInteractiveForm();
    named(ScriptInteractiveForm, "ScriptInteractive");
    ScriptInteractiveForm->Editor->RunTimeClass = attachedRunTime;
    // The console's first session started with the window.
    for (int i = 0; i < ScriptInteractiveForm->Editor->count(); ++i)
        if (auto* session = dynamic_cast<TEditorPageLine*>(ScriptInteractiveForm->Editor->Page(i)))
            if (auto* runTime = dynamic_cast<TVialtroRunTime*>(session->RunTime.get()))
                runTime->HostProject = hostProject;
    TOrizForm::ScriptAssignHooks.AssignToVariable = [](TOrizForm& form, bool queryUser) {
        auto* main = dynamic_cast<TMainForm*>(form.ParentForm);
        if (main == nullptr && !MainFormList.empty())
            main = MainFormList.front();
        if (main != nullptr)
            main->AssignToScriptVariable(form, queryUser);
    };
    TOrizForm::ScriptAssignHooks.LastVariableName = [] { return ScriptVariableNames[0]; };
    if (AppliedDockSettings)
        ApplyDockLayout(*AppliedDockSettings);
    // The tool windows of a project show with the project (the inspectors
    // with their work windows).
    for (TDockableForm* form : std::initializer_list<TDockableForm*>{FMessagesForm, QuickSettingsHostForm, SecControlsHostForm,
                                                                   HorInspectorForm, LseInspectorForm, SecInspectorForm,
                                                                   T3dInspectorForm, DrawingLayersForm, DiagramsViewForm,
                                                                   T3dViewForm, lseGround, secGround})
        form->hide();
}

TDockLayoutSites TMainForm::Sites() const
{
    return TDockLayoutSites{FDockableWindowManager.get(), {DockPanelLeft, DockPanelRight, DockPanelTop, DockPanelBottom},
                            FMessagesForm};
}

void TMainForm::ApplyDockLayout(const TVialtroDockSettings& layout)
{
    ApplyDockLayoutOrDefault(Sites(), layout);
    HideUnusedInspectors();
}

void TMainForm::StepItem(bool Next)
{
    TGrx* grx = FCurrentWorkspace ? FCurrentWorkspace->Grx() : nullptr;
    if (!grx)
        return;
    // The steps go through the parts of the item chosen (a line's vertices).
    if (!grx->CurrentItem()) {
        ShowMessageBox(TranslateText("Δεν έχετε επιλέξει κανένα στοιχείο."), TMsgKind::Information);
        return;
    }
    TCurrentData& d = grx->CurrentData;
    if (Next) {
        if (d.Item < d.Count - 1)
            ++d.Item;
        else if (d.Wrap)
            d.Item = 0;
        else
            return;
    } else {
        if (d.Item > 0)
            --d.Item;
        else if (d.Wrap)
            d.Item = d.Count - 1;
        else
            return;
    }
    // The part stepped to is chosen by itself: Delete takes it (a road's
    // vertex), as after a click on it.
    d.SubItemPicked = true;
    grx->SubItemChanged();
    FCurrentWorkspace->SelectionChanged();
}

void TMainForm::HideUnusedInspectors()
{
    // A layout shows every window it names; an inspector shows only with its
    // work window, the layers window only with a project. Their named
    // windows keep the layout's flag for when they may show.
    TInspector2Form* current = FCurrentWorkspace ? FCurrentWorkspace->GetInspectorForm() : nullptr;
    for (TInspector2Form* inspector : {HorInspectorForm, LseInspectorForm, SecInspectorForm, T3dInspectorForm})
        if (inspector && inspector != current)
            inspector->hide();
    if (DrawingLayersForm && !Project)
        DrawingLayersForm->hide();
}

TVialtroDockSettings& TMainForm::StoreDockSettings()
{
    auto layout = std::make_unique<TVialtroDockSettings>();
    layout->Name = UniqueDockSettingsName("Configuration ");
    layout->System = false;
    TakeDockLayout(Sites(), *layout);
    DockSettingsList.push_back(std::move(layout));
    RefreshDockConfigurations();
    return *DockSettingsList.back();
}

void TMainForm::StoreCurrentDockSettings()
{
    if (CurrentDockSettings)
        TakeDockLayout(Sites(), *CurrentDockSettings);
}

void TMainForm::FillDockSettingsMenu(QMenu* menu)
{
    menu->clear();
    for (size_t i = 0; i < DockSettingsList.size(); ++i) {
        QAction* item = menu->addAction(Q(DockSettingsList[i]->Name));
        SetMenuTag(*item, static_cast<int32_t>(i));
        connect(item, &QAction::triggered, this, [this, i] {
            if (i < DockSettingsList.size())
                ApplyDockLayout(DockSettingsByIndex(static_cast<int32_t>(i)));
        });
    }
    if (menu == FDockSettingsPopup) {
        menu->addSeparator();
        menu->addAction(Q(TranslateText("Αποθήκευση διάταξης")), this, [this] { StoreDockSettings(); });
    }
}

void TMainForm::RefreshDockConfigurations()
{
    QAction* apply = Action("mi_ApplyConfiguration");
    if (apply && apply->menu()) {
        FillDockSettingsMenu(apply->menu());
        SetMenuOwnerDraw(apply->menu());
    }
}

// ---------------------------------------------------------------------------
// Undo

void TMainForm::ShowUndoEntries(const std::vector<std::string>& captions)
{
    // The history tells after every edit, undo and redo: the open windows
    // that keep a frame of a road draw it again.
    if (DiagramsViewForm)
        DiagramsViewForm->ProjectChanged();
    FillUndoPopup(FUndoPop, captions, true);
    UpdateCaption();
    Action("mi_Undo")->setEnabled(!captions.empty());
    Action("bUndo")->setEnabled(!captions.empty());
    Action("bUndo")->setToolTip(captions.empty() ? QString() : Q(captions.front()));
}

void TMainForm::ShowRedoEntries(const std::vector<std::string>& captions)
{
    FillUndoPopup(FRedoPop, captions, false);
    Action("mi_Redo")->setEnabled(!captions.empty());
    Action("bRedo")->setEnabled(!captions.empty());
    Action("bRedo")->setToolTip(captions.empty() ? QString() : Q(captions.front()));
}

void TMainForm::FillUndoPopup(QMenu* popup, const std::vector<std::string>& captions, bool undo)
{
    popup->clear();
    for (size_t i = 0; i < captions.size(); ++i) {
        QAction* item = popup->addAction(Q(captions[i]));
        const int blocks = static_cast<int>(i) + 1;
        SetMenuTag(*item, blocks);
        connect(item, &QAction::triggered, this, [this, blocks, undo] {
            if (!Project)
                return;
            for (int k = 0; k < blocks; ++k)
                undo ? ActUndo() : ActRedo();
        });
    }
}

TUndo* TMainForm::ActiveUndo()
{
    // A work window with a history of its own (the profile's, the shown
    // section's) undoes from it; the plan's is the project's.
    if (FCurrentWorkspace)
        return FCurrentWorkspace->GetUndo();
    return Project ? Project->OrizUndo.get() : nullptr;
}

void TMainForm::StepHistory(bool Undo)
{
    // A command remembered before the history moved is not replayed after;
    // a running command ends and nothing stays selected in any view of the
    // project, since an undo replaces the objects it brings back and the
    // items a selection names may be gone.
    if (Replay)
        Replay->ClearLastCommand();
    if (FCurrentWorkspace) {
        FCurrentWorkspace->SetMouseFunc(0);
        FCurrentWorkspace->ClearAction();
        if (TGrx* grx = FCurrentWorkspace->Grx())
            grx->ClearSelected();
    }
    TUndo* undo = ActiveUndo();
    if (!undo)
        return;
    // Every inspector lets go of the objects it shows while they are still
    // there (closing its editor reads them once more).
    if (Project)
        Project->AllGrxClearSelected();
    for (TInspector2Form* inspector : {HorInspectorForm, LseInspectorForm, SecInspectorForm, T3dInspectorForm})
        if (inspector)
            inspector->Refill();
    if (!(Undo ? undo->UndoAction() : undo->RedoAction()))
        return;
    if (FCurrentWorkspace)
        FCurrentWorkspace->HistoryStepped();
    // A step may put a road set's diagrams back whole (the diagrams
    // editor's store, a grade line's edit).
    if (DiagEditForm)
        DiagEditForm->HistoryStepped();
    if (DrawingLayersForm && DrawingLayersForm->isVisible())
        DrawingLayersForm->FillLayerGrid();
}

void TMainForm::ActUndo() { StepHistory(true); }

void TMainForm::ActRedo() { StepHistory(false); }

void TMainForm::UpdateRoads()
{
    DiagramEditorLeavesAGoneSet();
    UpdateWorkspaceButtons();
    if (DiagramsViewForm && DiagramsViewForm->Project)
        DiagramsViewForm->UpdateRoads();
    if (FRoadsFollowDue)
        return;
    FRoadsFollowDue = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FRoadsFollowDue = false;
            FollowProjectLists();
        },
        Qt::QueuedConnection);
}

void TMainForm::PlanItemsLeft()
{
    // The properties of each work window read their view's selection, which
    // holds nothing of what left, before a layout draws them.
    for (const auto& [kind, form] : FWorkspaceForms)
        if (form)
            if (TInspector2Form* inspector = form->GetInspectorForm())
                inspector->SelectionChanged();
}

void TMainForm::DelLseFormGrx(int32_t roadSetId)
{
    if (!Project)
        return;
    // The profile window of the road set goes before its view.
    if (const auto it = FWorkspaceForms.find(WorkspaceProfile); it != FWorkspaceForms.end()) {
        const auto* view = dynamic_cast<const TProjectView*>(it->second->Grx());
        if (view && view->RoadSetId() == roadSetId)
            FreeWorkspaceForm(WorkspaceProfile);
    }
    if (const auto kept = FOtherLseForms.find(roadSetId); kept != FOtherLseForms.end()) {
        TCommonForm* form = kept->second;
        FOtherLseForms.erase(kept);
        DisposeWorkspaceForm(form);
    }
    auto& views = Project->ListOfGrx;
    for (size_t i = views.size(); i-- > 0;)
        if (views[i]->ViewType() == ViewTypeProfile && views[i]->RoadSetId() == roadSetId) {
            if (Project->GrxInProject == views[i].get())
                Project->GrxInProject = nullptr;
            views.erase(views.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

void TMainForm::DelDiaFormGrx(int32_t roadSetId, bool composite)
{
    if (!Project)
        return;
    // The sections window of the set goes before its view.
    if (const auto it = FWorkspaceForms.find(WorkspaceSections); it != FWorkspaceForms.end()) {
        const auto* view = dynamic_cast<const TProjectView*>(it->second->Grx());
        if (view && view->RoadSetId() == roadSetId && view->Composite() == composite)
            FreeWorkspaceForm(WorkspaceSections);
    }
    auto& views = Project->ListOfGrx;
    for (size_t i = views.size(); i-- > 0;)
        if (views[i]->ViewType() == ViewTypeSections && views[i]->RoadSetId() == roadSetId &&
            views[i]->Composite() == composite) {
            if (Project->GrxInProject == views[i].get())
                Project->GrxInProject = nullptr;
            views.erase(views.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

// ---------------------------------------------------------------------------
// Workspaces

void TMainForm::UpdateWorkspaceButtons()
{
    FLsePopup->clear();
    FSecPopup->clear();
    if (!Project)
        return;
    struct TEntry {
        QString Name, Caption;
        int32_t Id;
        int Type;
    };
    std::vector<TEntry> lse, sec;
    for (const auto& set : Project->Manager->RoadSets) {
        const QString name = Q(set->Name);
        if (set->LseExists)
            lse.push_back({"mi_ShowLseRoadPopup" + QString::number(set->Id), name, set->Id, 1});
        if (set->SecExists)
            sec.push_back({"mi_ShowSecRoadPopup" + QString::number(set->Id), name, set->Id, 2});
        if (set->CompSecExists)
            sec.push_back({"mi_ShowCompSecRoadPopup" + QString::number(set->Id),
                           name + " (" + Q(TranslateText("Σύνθετες")) + ")", set->Id, 3});
    }
    auto natural = [](const TEntry& a, const TEntry& b) {
        return LogicalStringCompare(a.Caption.toStdString(), b.Caption.toStdString()) < 0;
    };
    std::stable_sort(lse.begin(), lse.end(), natural);
    std::stable_sort(sec.begin(), sec.end(), natural);
    auto fill = [this](QMenu* popup, const std::vector<TEntry>& entries, const char* button) {
        const std::vector<int> breaks = PopupColumnBreaks(static_cast<int>(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i) {
            QAction* item = popup->addAction(entries[i].Caption);
            item->setObjectName(entries[i].Name);
            SetMenuTag(*item, entries[i].Id);
            // A new column starts here (the menu breaks its columns itself
            // when they do not fit; the mark keeps the place).
            item->setProperty("MenuBreak", std::find(breaks.begin(), breaks.end(), static_cast<int>(i)) != breaks.end());
            const int32_t id = entries[i].Id;
            const int type = entries[i].Type;
            connect(item, &QAction::triggered, this, [this, id, type] {
                if (type == 1)
                    tlbLseTag = id;
                else {
                    tlbSecTag = id;
                    tlbSecIsComp = type == 3;
                }
                UpdateWorkspaceCaptions();
                ShowWorkspace(type == 1 ? WorkspaceProfile : WorkspaceSections);
            });
        }
        QAction* action = Action(button);
        action->setVisible(!entries.empty());
        if (auto* tb = qobject_cast<QToolButton*>(FWorkspaceToolBar->widgetForAction(action)))
            tb->setPopupMode(entries.size() < 2 ? QToolButton::DelayedPopup : QToolButton::MenuButtonPopup);
        action->setMenu(entries.size() < 2 ? nullptr : popup);
    };
    fill(FLsePopup, lse, "tlbLse");
    fill(FSecPopup, sec, "tlbSec");
    auto exists = [this](int32_t id, bool lseKind) {
        TRoadSet* set = Project->Manager->RoadSetById(id);
        return set && (lseKind ? set->LseExists : tlbSecIsComp ? set->CompSecExists : set->SecExists);
    };
    if (tlbLseTag != -1 && !exists(tlbLseTag, true))
        tlbLseTag = -1;
    if (tlbSecTag != -1 && !exists(tlbSecTag, false))
        tlbSecTag = -1;
    if (tlbLseTag == -1 && lse.size() == 1)
        tlbLseTag = lse.front().Id;
    if (tlbSecTag == -1 && sec.size() == 1)
        tlbSecTag = sec.front().Id;
    UpdateWorkspaceCaptions();
}

void TMainForm::UpdateWorkspaceCaptions()
{
    // The workspace bar has room for a road's whole name: the 13 letters of
    // the short name cut a plain «Κεντρικός άξονας».
    const auto roadName = [](const TRoadSet& set) { return WorkspaceRoadName(set.Name); };
    QString lse = Q(TranslateText("Μηκοτομή"));
    QString sec = Q(TranslateText("Διατομές"));
    if (Project) {
        if (TRoadSet* set = tlbLseTag != -1 ? Project->Manager->RoadSetById(tlbLseTag) : nullptr)
            lse += " (" + roadName(*set) + ")";
        if (TRoadSet* set = tlbSecTag != -1 ? Project->Manager->RoadSetById(tlbSecTag) : nullptr) {
            sec += " (" + roadName(*set) + ")";
            if (tlbSecIsComp)
                sec += " " + Q(TranslateText("Σύνθ."));
        }
    }
    Action("tlbLse")->setText(lse);
    Action("tlbSec")->setText(sec);
}

// ---------------------------------------------------------------------------
// The project's life

void TMainForm::CreateProject()
{
    Project = std::make_unique<TProject>();
    Project->MainForm = this;
    ProjectList.push_back(Project.get());
    tlbSecTag = tlbLseTag = -1;
    tlbSecIsComp = false;
}

void TMainForm::FailLoad()
{
    ProjectList.erase(std::remove(ProjectList.begin(), ProjectList.end(), Project.get()), ProjectList.end());
    Project.reset();
}

namespace {

// The workspace that shows a view of the given kind.
int32_t WorkspaceOfView(const TProjectView& view)
{
    switch (view.ViewType()) {
    case ViewTypePlan:
        return WorkspacePlan;
    case ViewTypeProfile:
        return WorkspaceProfile;
    case ViewTypeSections:
        return WorkspaceSections;
    default:
        return -1;
    }
}

}  // namespace

void TMainForm::InitializeWorkspace()
{
    // The view shown at the last save; else the first plan view, profile
    // view or section view. A view whose work window is not part of the
    // program leaves the centre empty.
    const TProjectView* chosen = nullptr;
    for (const auto& view : Project->ListOfGrx)
        if (view->WorkspaceVisible && WorkspaceOfView(*view) >= 0) {
            chosen = view.get();
            break;
        }
    for (int32_t type : {ViewTypePlan, ViewTypeProfile, ViewTypeSections})
        if (!chosen)
            chosen = Project->GetGrxByClass(type);
    if (!chosen)
        return;
    const int32_t workspace = WorkspaceOfView(*chosen);
    if (workspace == WorkspaceProfile)
        tlbLseTag = chosen->RoadSetId();
    if (WorkspaceFactories().count(workspace))
        ShowWorkspace(workspace);
}

void TMainForm::FollowT3dObjects()
{
    // A render grid's thread that draws or changes the scene holds the
    // engine's drawing turn: the windows read the scene when it is done.
    polyra::vcTPaintTurn turn;
    if (!turn.Taken()) {
        QTimer::singleShot(polyra::TPolyraControl::PaintRetryMs, this, [this] { FollowT3dObjects(); });
        return;
    }
    if (const auto it = FWorkspaceForms.find(Workspace3d); it != FWorkspaceForms.end() && it->second) {
        it->second->UpdateControls();
        it->second->PolyraControl->update();
    }
    if (T3dViewForm && T3dViewForm->Project)
        T3dViewForm->UpdateT3dObjects();
}

void TMainForm::FollowProjectLists()
{
    for (const auto& [kind, form] : FWorkspaceForms)
        if (form && form->QuickSettingsForm)
            form->QuickSettingsForm->UpdateControls();
}

void TMainForm::FollowTerrains()
{
    FollowProjectLists();
    // The windows' own terrain choosers and drawings: a terrain made or
    // deleted (by a script as by the terrain manager) is not left offered
    // or drawn.
    for (const auto& [kind, form] : FWorkspaceForms)
        if (form)
            form->UpdateControls();
}

void TMainForm::InitializeProject()
{
    UpdateWorkspaceButtons();
    Action("tlbOriz")->setVisible(WorkspaceFactories().count(WorkspacePlan) > 0);
    FWorkspaceToolBar->setVisible(Action("tlbOriz")->isVisible() || Action("tlbLse")->isVisible() ||
                                  Action("tlbSec")->isVisible());
    InitializeWorkspace();
    // The 3D window shows where it is built; its object list follows the
    // project's scene.
    Action("mi_Show3d")->setVisible(WorkspaceFactories().count(Workspace3d) > 0);
    Project->OnT3dObjectsChanged = [this] {
        // The render grid's servers add and remove the objects they render
        // on their own threads: the windows follow on the main thread.
        if (QThread::currentThread() != thread())
            QMetaObject::invokeMethod(this, [this] { FollowT3dObjects(); }, Qt::QueuedConnection);
        else
            FollowT3dObjects();
    };
    // Terrains made or removed after the load: the work windows' quick
    // settings and terrain choosers list the terrains again.
    Project->OnTerrainsChanged = [this] {
        if (QThread::currentThread() != thread())
            QMetaObject::invokeMethod(this, [this] { FollowTerrains(); }, Qt::QueuedConnection);
        else
            FollowTerrains();
    };
    // Whatever changes the project without a step of the history (a
    // calculation, an update) redraws the open windows as an edit does.
    Project->OnChange = [this] {
        const auto follow = [this] {
            if (DiagramsViewForm)
                DiagramsViewForm->ProjectChanged();
        };
        if (QThread::currentThread() != thread())
            QMetaObject::invokeMethod(this, follow, Qt::QueuedConnection);
        else
            follow();
    };
    // A step made, undone or redone: the 3D views show the roads it left,
    // once the turn's work is done (a drag's step waits for its drop).
    Project->OnHistoryStepped = [this] {
        if (F3dRoadsFollow && !F3dRoadsFollow->isActive())
            F3dRoadsFollow->start();
        if (const auto it = FWorkspaceForms.find(WorkspacePlan); it != FWorkspaceForms.end())
            if (auto* plan = dynamic_cast<TOrizForm*>(it->second)) {
                plan->ForgetJunctionFailuresGone();
                plan->ForgetBranchNotesGone();
            }
    };
    DiagramsViewForm->Project = Project.get();
    DiagramsViewForm->Initialize();
    DiagramsViewForm->ZoomExtents();
    T3dViewForm->Project = Project.get();
    T3dViewForm->Initialize();
    // The project's tool windows that the layout shows.
    for (const char* name : {"QuickSettings", "Messages", "DiagramsView", "T3dView"})
        if (TDockableWindow* w = FDockableWindowManager->GetWindow(name); w && w->Form && w->Visible)
            w->Form->show();
    UpdateCaption();
    // The roads a load marked for it are calculated before the sections.
    if (auto* plan = dynamic_cast<THoriz*>(Project->Horiz.get()))
        plan->Initialize();
    Project->InitializeSec();
    // The scene's road objects as they open are what their roads give now:
    // an edit from here on is followed.
    if (!F3dRoadsFollow) {
        F3dRoadsFollow = new QTimer(this);
        F3dRoadsFollow->setObjectName("T3dRoadsFollow");
        F3dRoadsFollow->setSingleShot(true);
        F3dRoadsFollow->setInterval(0);
        connect(F3dRoadsFollow, &QTimer::timeout, this, [this] { FollowRoadsIn3d(); });
    }
    F3dRoadsFollow->stop();
    // A road model that leaves out sections of its road is told in the
    // messages of the window at work, and in the 3D windows' status.
    if (auto* scene = dynamic_cast<TVialtro3d*>(Project->Vialtro3d.get()))
        scene->OnSectionsLeftOut = [this](const std::vector<std::string>& Lines) { TellSectionsLeftOut(Lines); };
    FollowRoadsIn3d(true);
}

void TMainForm::TellSectionsLeftOut(const std::vector<std::string>& Lines)
{
    if (FClosingProject)
        return;
    if (auto* window = dynamic_cast<TVialtro3dForm*>(FCurrentWorkspace)) {
        for (const std::string& line : Lines)
            window->AddT3dMessage(line);
    } else if (FCurrentWorkspace) {
        for (const std::string& line : Lines)
            FCurrentWorkspace->AddFormMessage(line, nullptr, true);
    }
    for (const auto& [kind, form] : FWorkspaceForms)
        if (auto* window = dynamic_cast<TVialtro3dForm*>(form))
            window->ShowSectionsLeftOut();
}

void TMainForm::FollowRoadsIn3d(bool Opening)
{
    auto* scene = Project ? dynamic_cast<TVialtro3d*>(Project->Vialtro3d.get()) : nullptr;
    if (!scene || FClosingProject)
        return;
    // A mouse edit under way (a vertex dragged) made its step when it
    // began: the roads are followed at its drop, whose step asks again.
    if (!Opening && FCurrentWorkspace && FCurrentWorkspace->MouseFunc() != 0)
        return;
    polyra::vcTPaintTurn turn;
    if (!turn.Taken()) {
        QTimer::singleShot(polyra::TPolyraControl::PaintRetryMs, this, [this, Opening] { FollowRoadsIn3d(Opening); });
        return;
    }
    try {
        // Opening, the objects are taken as built from the roads as they
        // open; after a step, only when one asked.
        if (Opening)
            scene->FollowRoads();
        else
            scene->FollowRoadsWhenDue();
    } catch (const std::exception& e) {
        LogLine(std::string("The 3D scene did not follow the roads: ") + e.what());
    }
}

namespace {

// The project as it opened or was made becomes its file's state. The
// profiles' flags are laid out first, as their first drawing lays them out
// (sizes from the print styles, the default place of a flag never placed):
// only the data, not whether a profile was drawn, then tell the project
// from its file.
void TakeFileState(TProject& Project)
{
    for (const auto& profile : Project.LseList)
        if (auto* lse = dynamic_cast<TLse*>(profile.get()))
            lse->UpdateFlags();
    Project.TakeFileState();
}

// Which kind of new project.
enum class TNewKind { Plan, Profile, Sections };

}  // namespace

static TMainForm* NewProjectOf(TMainForm* form, TNewKind kind)
{
    if (form->Project) {
        auto* other = new TMainForm();
        TMainForm* result = NewProjectOf(other, kind);
        other->show();
        return result;
    }
    form->CreateProject();
    TProject& project = *form->Project;
    const TProjectModelRegistry& registry = ProjectModelRegistry();
    if (kind == TNewKind::Plan) {
        if (TProjectView* view = project.FindOrCreateGrxOriz()) {
            view->Workspace = view->WorkspaceVisible = true;
            project.GrxInProject = view;
        }
    } else {
        TRoadSet* set = project.Manager->AddRoadSet(-1);
        if (kind == TNewKind::Profile) {
            set->LseExists = true;
            TProjectView* view = project.FindOrCreateGrxLse(set->Id);
            if (view) {
                view->Workspace = view->WorkspaceVisible = true;
                project.GrxInProject = view;
            }
            if (registry.Profile) {
                auto lse = registry.Profile(project);
                lse->SetRoadSetId(set->Id);
                project.LseList.push_back(std::move(lse));
            }
        } else {
            set->SecExists = true;
            TProjectView* view = project.FindOrCreateGrxSec(set->Id, false);
            if (view) {
                view->Workspace = view->WorkspaceVisible = true;
                project.GrxInProject = view;
            }
            if (registry.SectionSet) {
                auto sec = registry.SectionSet(project);
                sec->SetRoadSetId(set->Id);
                if (auto* fresh = dynamic_cast<TSecProjectModel*>(sec.get()))
                    LoadDefaults(*fresh);
                project.SecList.push_back(std::move(sec));
            }
        }
        // A new profile or sections project always asks to be saved.
        project.ForceSave = true;
    }
    HideWelcomeScreen(*form);
    form->InitializeProject();
    project.InitializeGrxObjects(true);
    form->EnableProjectCommands();
    // Never saved: Close compares it with the project as it was made.
    TakeFileState(project);
    return form;
}

TMainForm* TMainForm::NewFileOriz() { return NewProjectOf(this, TNewKind::Plan); }
TMainForm* TMainForm::NewFileMhk() { return NewProjectOf(this, TNewKind::Profile); }
TMainForm* TMainForm::NewFileDiat() { return NewProjectOf(this, TNewKind::Sections); }

TProject* TMainForm::FindFile(const fs::path& file)
{
    TMainForm* form = WindowOfFile(file);
    return form ? form->Project.get() : nullptr;
}

TMainForm* TMainForm::LoadFile(const fs::path& given)
{
    // Held and listed by its full name, whatever the folder the program
    // runs in later.
    std::error_code ec;
    const fs::path file = given.empty() ? given : fs::absolute(given, ec).lexically_normal();
    if (TMainForm* form = WindowOfFile(file)) {
        form->show();
        BringToFront(form);
        return form;
    }
    if (!Project) {
        show();
        DoLoadFile(file);
        return this;
    }
    auto* target = new TMainForm();  // deletes itself when closed
    target->show();
    bool loaded = false;
    const auto giveUp = [target] {
        target->FClosingProject = true;
        target->close();
    };
    try {
        loaded = target->DoLoadFile(file);
    } catch (...) {
        giveUp();
        throw;
    }
    if (!loaded) {
        // A file that is no project leaves no empty window behind.
        giveUp();
        return nullptr;
    }
    return target;
}

void TMainForm::ShowProgress(bool visible)
{
    FLoading->setValue(0);
    FLoading->setVisible(visible);
    FStatusBar->setVisible(visible);
    repaint();
}

void TMainForm::SetProgress(double fraction)
{
    FLoading->setValue(static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * 100)));
    FLoading->repaint();
}

void TMainForm::BindLoadEvents()
{
    Project->OnStartLoad = [this](TProject& project) {
        LastProjectFileReadTime = 0;
        if (TWelcomeScreen* page = WelcomeScreenOf(*this))
            page->ProjectStartLoad(project.FName);
        else
            ShowProgress(true);
    };
    Project->OnEndLoad = [this](TProject&) {
        if (TWelcomeScreen* page = WelcomeScreenOf(*this)) {
            page->ProjectEndLoad();
            return;
        }
        SetProgress(1.0);
        ShowProgress(false);
    };
    if (WelcomeScreenOf(*this))
        Project->OnFileBlockOpen = [this](TKesFile& archive, PBlockHandle block) {
            TWelcomeScreen* page = WelcomeScreenOf(*this);
            if (!page || !block || block->BlockEntry < 0)
                return;
            std::string caption = archive.GetBlockName(block->BlockEntry);
            FileBlockCaption(caption);
            const int64_t total = archive.FileSize();
            page->ProjectBlockRead(caption, total > 0 ? static_cast<double>(archive.BytesRead) / total : 0);
            const uint32_t now = TickCount();
            if (now - LastProjectFileReadTime >= 15) {
                LastProjectFileReadTime = now;
                page->UpdateSectionProjects();
            }
        };
    Project->OnFileRead = [this](TKesFile&, int64_t bytesRead, int64_t bytesTotal) {
        const uint32_t now = TickCount();
        TWelcomeScreen* page = WelcomeScreenOf(*this);
        if (now - LastProjectFileReadTime < (page ? 200u : 50u))
            return;
        LastProjectFileReadTime = now;
        if (bytesTotal <= 0)
            return;
        const double fraction = static_cast<double>(bytesRead) / static_cast<double>(bytesTotal);
        if (page)
            page->ProjectProgress(fraction);
        else
            SetProgress(fraction);
    };
}

bool TMainForm::DoLoadFile(const fs::path& file)
{
    LogLine("Loading " + file.string());
    CreateProject();
    BindLoadEvents();
    bool loaded = false;
    try {
        loaded = Project->LoadFromFile(file);
    } catch (...) {
        ShowProgress(false);
        FailLoad();
        UpdateCaption();
        throw;
    }
    ShowProgress(false);
    if (!loaded) {
        FailLoad();
        UpdateCaption();
        return false;
    }
    HideWelcomeScreen(*this);
    InitializeProject();
    Project->InitializeGrxObjects(false);
    EnableProjectCommands();
    // What the file holds, as the load left it: Close compares with it.
    TakeFileState(*Project);
    RecentFiles->AddToRecent(Project->FName.string());
    RecentFiles->RemoveFromRecent(Project->FName.string());
    UpdateMainMenu();
    // The opened file also goes to the last-opened copy; a copy that cannot
    // be made is only logged.
    if (!CopyToLastOpened(file))
        LogLine("Last opened copy not made: " + file.string());
    LogLine("Loaded " + file.string());
    return true;
}

void TMainForm::OpenFile()
{
    TFileDialogRequest request;
    request.Title = TranslateText("Άνοιγμα#File#");
    request.InitialFolder = LastProjectsFolder;
    PauseWelcomeScreen();
    const auto chosen = FileDialogs().Open(this, request);
    ResumeWelcomeScreen();
    if (chosen)
        LoadFile(*chosen);
}

void TMainForm::RecentFileClick(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= RecentFiles->Recent.size())
        return;
    OpenRecentFile(RecentFiles->Recent[static_cast<size_t>(index)]);
}

void TMainForm::OpenRecentFile(const fs::path& file)
{
    if (IsRegularFile(file))
        LoadFile(file);
    else
        ShowMessageBox(TranslateTextFmt("Το αρχείο %s δεν υπάρχει.", {file.string()}), TMsgKind::Error);
}

std::string TMainForm::ProjectExtension() const { return Project ? Project->FName.extension().string() : ""; }

bool TMainForm::SaveFile()
{
    if (!Project)
        return false;
    fs::path target = Project->FName;
    if (!target.empty() && ExtensionIs(target, ".qzw")) {
        RecentFiles->AddToRecent(target.string());
    } else {
        if (!target.empty())
            ShowMessageBox(TranslateText("Το αρχείο προέρχεται από διαφορετικό πρόγραμμα. Πρέπει να σωθεί με άλλο όνομα."),
                           TMsgKind::Warning);
        TFileDialogRequest request;
        request.Title = TranslateText("Αποθήκευση ως");
        request.Filter = ProjectSaveFilter();
        request.DefaultExtension = "qzw";
        request.InitialFolder = LastProjectsFolder;
        const auto chosen = FileDialogs().Save(this, request);
        if (!chosen)
            return false;
        target = *chosen;
        LastProjectsFolder = chosen->parent_path();
    }
    return SaveFileTo(target);
}

bool TMainForm::SaveFileTo(const fs::path& chosen)
{
    if (chosen.empty())
        return false;
    const fs::path target = ExtensionIs(chosen, ".qzw") ? chosen : fs::path(ChangeExtensionSafe(chosen.string(), ".qzw"));
    // The save shows its progress; a failure leaves the file and its
    // backups as they were, and the project its name, and is told, with
    // its reason.
    ShowProgress(true);
    Project->OnFileWrite = [this](TKesFile&, int64_t) {
        const uint32_t now = TickCount();
        if (now - LastProjectFileReadTime < 50)
            return;
        LastProjectFileReadTime = now;
        FLoading->setValue((FLoading->value() + 5) % 100);
        FLoading->repaint();
    };
    bool saved = false;
    try {
        saved = Project->SaveToFile(target, false, Project->GrxInProject);
    } catch (const std::exception& e) {
        ShowProgress(false);
        Project->OnFileWrite = nullptr;
        LogLine("Save failed: " + target.string() + ": " + e.what());
        ShowMessageBox(TranslateTextFmt("Το αρχείο %s δεν σώθηκε.", {target.string()}) + "\n" + e.what(),
                       TMsgKind::Error);
        UpdateCaption();
        return false;
    }
    ShowProgress(false);
    Project->OnFileWrite = nullptr;
    UpdateCaption();
    if (!saved)
        return false;
    RecentFiles->AddToRecent(Project->FName.string());
    RecentFiles->RemoveFromRecent(Project->FName.string());
    UpdateMainMenu();
    return true;
}

bool TMainForm::SaveFileAs()
{
    if (!Project)
        return false;
    if (Project->FName.empty())
        return SaveFile();
    std::string name = Project->FName.filename().string();
    while (!name.empty() && name.back() == '.')
        name.pop_back();
    TFileDialogRequest request;
    request.Title = TranslateText("Αποθήκευση ως");
    request.Filter = ProjectSaveFilter();
    request.DefaultExtension = "qzw";
    request.FileName = name;
    request.InitialFolder = Project->FName.parent_path();
    request.OwnProject = Project->FName;
    const auto chosen = FileDialogs().Save(this, request);
    if (!chosen)
        return false;
    const fs::path old = Project->FName;
    RecentFiles->AddToRecent(old.string());
    if (SaveFileTo(*chosen))
        return true;
    // Nothing written: the project keeps the name it had.
    RecentFiles->RemoveFromRecent(old.string());
    return false;
}

void TMainForm::ReloadFile()
{
    if (!Project || Project->FName.empty())
        return;
    const fs::path name = Project->FName;
    TMainForm* self = this;
    const bool only = MainFormList.size() < 2;
    if (CloseFile(true))
        (only ? self : MainFormList.front())->LoadFile(name);
}

bool TMainForm::ProjectModified() const { return Project && Project->Modified(); }

bool TMainForm::AskSaveProject(bool Named)
{
    // A window's own edits not yet stored (the diagrams editor's grid) are
    // stored or given up first, so that the question knows of them; Cancel
    // there keeps the project open.
    if (Project && DiagEditForm && !DiagEditForm->StorePendingEdits())
        return false;
    // A mark answers at once; without one, the data Save would write is
    // compared with the file's.
    if (!Project || (!ProjectModified() && !Project->DiffersFromFile()))
        return true;
    const std::string question = Named ? TranslateTextFmt("Να αποθηκευτούν οι αλλαγές στο αρχείο %s;", {ProjectName()})
                                       : TranslateText("Να σωθεί το αρχείο;");
    const int answer = ShowMessageBoxEx(question, TMsgKind::Warning,
                                        MsgButtons({TMsgButton::Yes, TMsgButton::No, TMsgButton::Cancel}));
    if (answer == mrYes)
        return SaveFile() && !Project->FName.empty();
    return answer == mrNo;
}

bool TMainForm::AskSaveScripts() { return !ScriptIDEForm || ScriptIDEForm->DoCloseQuery(true); }

void TMainForm::CloseProject()
{
    if (!Project)
        return;
    // Nothing keeps hold of the project's objects once it goes: the views
    // select nothing, the inspectors show nothing.
    for (const auto* forms : {&FWorkspaceForms, &FOtherLseForms})
        for (const auto& [key, form] : *forms)
            if (TGrx* grx = form ? form->Grx() : nullptr) {
                grx->ClearSelected();
                grx->SetCurrentItem(nullptr);
            }
    for (TInspector2Form* inspector : {HorInspectorForm, LseInspectorForm, SecInspectorForm, T3dInspectorForm})
        if (inspector)
            inspector->SetBinding(nullptr, nullptr, nullptr);
    FreeWorkspaces();
    // A refused unlock is told and the close goes on: the descriptor is
    // closed all the same, and the lock with it.
    if (LockFiles && Project->HoldsLock()) {
        try {
            Project->DoUnLockFile();
        } catch (const std::exception& e) {
            ShowMessageBox(e.what(), TMsgKind::Warning);
        }
    }
    FWorkspaceToolBar->hide();
    DiagramsViewForm->Finalize();
    T3dViewForm->Finalize();
    if (DiagEditForm) {
        DiagEditForm->hide();
        DiagEditForm->SetDiagrammata(nullptr, nullptr);
    }
    // Every tool window of the project goes with it: none stays over the
    // start page with nothing to show (the script windows, which serve no
    // project, stay).
    for (TDockableForm* form : std::initializer_list<TDockableForm*>{
             QuickSettingsHostForm, SecControlsHostForm, FMessagesForm, DiagramsViewForm, T3dViewForm,
             DrawingLayersForm, HorInspectorForm, LseInspectorForm, SecInspectorForm, T3dInspectorForm,
             FLseGround.data(), FSecGround.data()})
        if (form)
            form->hide();
    RecentFiles->AddToRecent(Project->FName.string());
    DetachClipboard(Project.get());
    ProjectList.erase(std::remove(ProjectList.begin(), ProjectList.end(), Project.get()), ProjectList.end());
    Project.reset();
    UpdateCaption();
    DisableProjectCommands();
}

bool TMainForm::CloseFile(bool Confirm)
{
    if (!Project)
        return false;
    const bool result = Confirm ? AskSaveProject() : true;
    if (result) {
        if (MainFormList.size() < 2) {
            CloseProject();
            ShowWelcomeScreen(*this);
        } else {
            // The window goes, and its script pages with it.
            if (!AskSaveScripts())
                return false;
            CloseProject();
            FClosingProject = true;
            close();
        }
    }
    return result;
}

bool TMainForm::CloseApplication(bool)
{
    // Every window is asked about its project; a kept one keeps the program.
    const std::vector<TMainForm*> windows = MainFormList;
    for (TMainForm* form : windows) {
        // The window asked about is the one in front.
        if (form->Project && form->isVisible())
            BringToFront(form);
        if ((form->Project && !form->AskSaveProject(true)) || !form->AskSaveScripts())
            return false;
    }
    // Answered: no window asks again, also not when ending the program
    // closes the windows itself.
    for (TMainForm* form : windows)
        form->FClosingProject = true;
    ShutDownApplication();
    for (TMainForm* form : windows)
        form->close();
    return true;
}

void TMainForm::ShutDownApplication()
{
    StoreWindowBounds();
    StoreCurrentDockSettings();
    QCoreApplication::quit();
}

void TMainForm::StoreWindowBounds()
{
    if (isMaximized()) {
        MainFormMaximized = true;
    } else {
        const QRect r = geometry();
        MainFormLeft = r.left();
        MainFormTop = r.top();
        MainFormWidth = r.width();
        MainFormHeight = r.height();
        MainFormMaximized = false;
    }
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The layout's sizes need the realised window: applied again once it
    // first shows.
    if (!FLayoutApplied && AppliedDockSettings) {
        FLayoutApplied = true;
        ApplyDockLayout(*AppliedDockSettings);
        if (!Project)
            for (TDockableForm* form : std::initializer_list<TDockableForm*>{FMessagesForm, QuickSettingsHostForm,
                                                                           SecControlsHostForm})
                form->hide();
    }
}

bool TMainForm::EndGridServing()
{
    // The grid window runs its own loop inside the 3D window's command: the
    // 3D window must not go while that loop is still on the stack.
    bool serving = false;
    for (const auto& [type, form] : FWorkspaceForms)
        if (auto* window = dynamic_cast<TVialtro3dForm*>(form); window && window->Serving()) {
            serving = true;
            for (QDialog* dialog : window->findChildren<QDialog*>())
                if (dialog->isVisible())
                    dialog->reject();
        }
    return serving;
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Closed while the render grid serves (the program asked to quit, or the
    // window manager closed it): the grid window closes first, this window
    // once its loop has ended.
    if (EndGridServing()) {
        event->ignore();
        QTimer::singleShot(100, this, [this] { close(); });
        return;
    }
    if (!FClosingProject) {
        if ((Project && !AskSaveProject()) || !AskSaveScripts()) {
            event->ignore();
            return;
        }
        if (Project)
            CloseProject();
    }
    StopGeoImageThread();
    if (MainFormList.size() == 1 && MainFormList.front() == this)
        ShutDownApplication();
    event->accept();
}

// ---------------------------------------------------------------------------
// Autosave

void TMainForm::PulseTimer()
{
    if (!Project)
        return;
    // A vertex the pointer rests on in a view gets (or loses) its
    // extension mark here.
    for (const auto& view : Project->ListOfGrx)
        if (auto* grx = dynamic_cast<TGrx*>(view.get()))
            grx->ExtensionPulse();
    HintTimerTimer();
    FollowDiagramEditor();
    // The caption's mark follows every change, recorded or not.
    UpdateCaption();
    DoAutoSave();
}

void TMainForm::HintTimerTimer()
{
    if (TCommonForm* form = CurrentWorkspace())
        form->TimerProcess();
}

void TMainForm::DoAutoSave()
{
    if (!AutoSave || !Project)
        return;
    const uint32_t now = TickCount();
    if (Project->AutoSaved == 0) {
        Project->AutoSaved = now;
        return;
    }
    if (PreviewMode && PreviewMode())
        return;
    if ((now - Project->AutoSaved) / 1000 <= static_cast<uint32_t>(AutoSaveEvery) * 60)
        return;
    // Nothing changed since the project was saved or opened: its file is
    // the copy.
    if (!Project->Modified()) {
        Project->AutoSaved = now;
        return;
    }
    const fs::path copy = AutoSaveFileName(Project->FName);
    try {
        Project->SaveToFile(copy, true, Project->GrxInProject);
        FAutoSaveFailureReported = false;
    } catch (const std::exception& e) {
        // The next try comes one interval later; the user hears of it once.
        LogLine("Autosave failed: " + copy.string() + ": " + e.what());
        if (!FAutoSaveFailureReported) {
            FAutoSaveFailureReported = true;
            ShowMessageBox(TranslateTextFmt("Το αρχείο %s δεν σώθηκε.", {copy.string()}) + "\n" + e.what(),
                           TMsgKind::Warning);
        }
    }
    Project->AutoSaved = TickCount();
}

// ---------------------------------------------------------------------------
// Drops and requests

void TMainForm::DropFiles(const std::vector<fs::path>& files)
{
    for (const fs::path& file : files) {
        if (!IsRegularFile(file)) {
            LogLine("Dropped name is not a file: " + file.string());
            continue;
        }
        if (ExtensionIs(file, ".qzw") || ExtensionIs(file, ".kcf")) {
            LoadFile(file);
        } else if (ExtensionIs(file, ".dxf")) {
            // A drawing goes into the plan: without a project into a new
            // one, else into this project's plan window, shown first.
            TMainForm* target = Project ? this : NewFileOriz();
            if (!target)
                continue;
            target->ShowWorkspace(WorkspacePlan);
            if (auto* plan = dynamic_cast<TOrizForm*>(target->CurrentWorkspace()))
                plan->ImportDxfFile(file.string());
            else
                LogLine("Dropped drawing without a plan window: " + file.string());
        } else if (ExtensionIs(file, ".xml")) {
            // A LandXML file into this project through its plan window.
            TMainForm* target = Project ? this : NewFileOriz();
            if (!target)
                continue;
            target->ShowWorkspace(WorkspacePlan);
            if (auto* plan = dynamic_cast<TOrizForm*>(target->CurrentWorkspace()))
                plan->ImportLandXMLFile(file.string());
            else
                LogLine("Dropped LandXML file without a plan window: " + file.string());
        } else if (ExtensionIs(file, ".ecw") || ExtensionIs(file, ".img") || ExtensionIs(file, ".tif") ||
                   ExtensionIs(file, ".dem") || ExtensionIs(file, ".jp2")) {
            // A raster as terrain or as an image, through the plan window.
            TMainForm* target = Project ? this : NewFileOriz();
            if (!target)
                continue;
            if (auto* plan = dynamic_cast<TOrizForm*>(target->CurrentWorkspace()))
                plan->ImportWithGDAL(file.string());
            else
                LogLine("Dropped raster without a plan window: " + file.string());
        }
    }
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    std::vector<fs::path> files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files.emplace_back(url.toLocalFile().toStdString());
    event->acceptProposedAction();
    BringToFront(this);
    DropFiles(files);
}

bool TMainForm::OpenRequestedFile(const fs::path& file)
{
    LogLine("Open request: " + file.string());
    BringToFront(this);
    // The request is answered at once; the load, which may ask the user
    // something, runs from the event loop afterwards.
    QMetaObject::invokeMethod(this, [this, file] { LoadFile(file); }, Qt::QueuedConnection);
    return true;
}

}  // namespace vialtro

namespace vialtro {

// ---------------------------------------------------------------------------
// Work windows

bool TMainForm::SayThatNoRoadIsChosen(bool Profile)
{
    // The profile and sections buttons show the road set chosen in their
    // menus; with none chosen there is no window to show, and they say so.
    if (!Project || (Profile ? tlbLseTag : tlbSecTag) != -1)
        return false;
    const auto* plan = dynamic_cast<const THoriz*>(Project->Horiz.get());
    ShowMessageBox(TranslateText(plan && plan->RoadList.empty() ? "Δεν βρέθηκαν δρόμοι στο έργο."
                                                                : "Δεν έχετε επιλέξει δρόμο."),
                   TMsgKind::Information);
    return true;
}

TCommonForm* TMainForm::WorkspaceForm(int32_t Workspace)
{
    if (const auto it = FWorkspaceForms.find(Workspace); it != FWorkspaceForms.end()) {
        // The profile window shows one road set: another one's window takes
        // its place, and this one waits hidden for its road set.
        const auto* view = dynamic_cast<const TProjectView*>(it->second->Grx());
        // The sections window of another section set is made anew.
        if (Workspace == WorkspaceSections && view &&
            (view->RoadSetId() != tlbSecTag || view->Composite() != tlbSecIsComp))
            FreeWorkspaceForm(Workspace);
        else if (Workspace != WorkspaceProfile || (view && view->RoadSetId() == tlbLseTag))
            return it->second;
        else if (view) {
            TCommonForm* shown = it->second;
            FWorkspaceForms.erase(it);
            shown->HideForms();
            shown->hide();
            if (FCurrentWorkspace == shown)
                FCurrentWorkspace = nullptr;
            FOtherLseForms[view->RoadSetId()] = shown;
        } else {
            FreeWorkspaceForm(Workspace);
        }
    }
    if (Workspace == WorkspaceProfile)
        if (const auto kept = FOtherLseForms.find(tlbLseTag); kept != FOtherLseForms.end()) {
            TCommonForm* form = kept->second;
            FOtherLseForms.erase(kept);
            FWorkspaceForms[Workspace] = form;
            return form;
        }
    if (!Project || !MainPanel)
        return nullptr;
    const auto factory = WorkspaceFactories().find(Workspace);
    if (factory == WorkspaceFactories().end() || !factory->second)
        return nullptr;
    TCommonForm* form = factory->second(
        TWorkspaceArgs{Project.get(), this, this, nullptr, Workspace == WorkspaceProfile ? tlbLseTag : tlbSecTag,
                       Workspace == WorkspaceSections && tlbSecIsComp});
    if (form) {
        form->DockGroupId = DockGroupId;
        FWorkspaceForms[Workspace] = form;
    }
    return form;
}

void TMainForm::FreeWorkspaceForm(int32_t Workspace)
{
    const auto it = FWorkspaceForms.find(Workspace);
    if (it == FWorkspaceForms.end())
        return;
    TCommonForm* form = it->second;
    FWorkspaceForms.erase(it);
    DisposeWorkspaceForm(form);
}

void TMainForm::DisposeWorkspaceForm(TCommonForm* Form)
{
    if (FCurrentWorkspace == Form) {
        FCurrentWorkspace = nullptr;
        // Its menus leave the menu bar before it goes.
        ShowMenuBar(FVialtroMenu);
        // The window shown went with its road set (the roads manager's
        // deletion, an undo): the plan takes its place once the command that
        // freed it is done, unless another window has been shown meanwhile.
        if (Project)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (Project && !FCurrentWorkspace)
                        ShowWorkspace(WorkspacePlan);
                },
                Qt::QueuedConnection);
    }
    if (Replay)
        Replay->ForgetCommandsOf(*Form);
    // Its floating windows let go of its objects while it is whole.
    Form->ReleaseFloatingWindows();
    Form->HideForms();
    if (Form->FormsInitialized)
        Form->FinalizeForms();
    Form->FinalizeForm();
    delete Form;
}

void TMainForm::UseOwnGroundPreviews() { GroundPreviews() = {FLseGround, FSecGround}; }

void TMainForm::ShowWorkspace(int32_t Workspace)
{
    TCommonForm* form = WorkspaceForm(Workspace);
    if (!form)
        return;
    UseOwnGroundPreviews();
    if (FCurrentWorkspace && FCurrentWorkspace != form) {
        FCurrentWorkspace->HideForms();
        FCurrentWorkspace->hide();
    }
    if (form->HostSite() == nullptr)
        MainPanel->ManualDock(*form, alClient);
    form->show();
    FCurrentWorkspace = form;
    UpdateMainMenu();
    // The items of the project resolve the current window's view as theirs
    // (a loaded project had none, so a click selected nothing).
    if (TGrx* view = form->Grx(); view && Project)
        Project->GrxInProject = view;
    form->WorkspaceSet();
    if (!form->FormsInitialized) {
        form->InitializeForms();
        form->FormsInitialized = true;
    }
    form->UpdateForms();
    form->ShowForms();
    // The undo entries show the history of the window now current; a
    // window without one has none.
    if (TUndo* undo = ActiveUndo()) {
        undo->FillUndo();
        undo->FillRedo();
    } else {
        ShowUndoEntries({});
        ShowRedoEntries({});
    }
    if (form->OutputControl && FMessagesForm)
        FMessagesForm->SetVisibleOutput(form->OutputControl);
    form->Activate();
}

bool TMainForm::ShowWorkspaceAt(int32_t RoadSetId, int32_t Kind, int32_t ItemIndex)
{
    if (!Project)
        return false;
    // The item current in the window's view, picked at that position of its
    // Count parts.
    const auto makeCurrent = [this](TGrx& view, TGrxItem& item, int32_t index, int32_t count, int selMode = 0) {
        view.ClearSelected();
        item.SelectItem();
        view.SetCurrentItem(&item);
        view.CurrentData.SelMode = selMode;
        view.CurrentData.SelMode2 = 0;
        view.CurrentData.Item = index;
        view.CurrentData.Count = count;
        view.ChangeWorld();
        FCurrentWorkspace->SelectionChanged();
    };
    switch (Kind) {
    case 0: {
        ShowWorkspace(WorkspacePlan);
        auto* road = Project->Horiz ? dynamic_cast<TRoad*>(Project->Horiz->RoadByRoadSetId(RoadSetId)) : nullptr;
        TDiaPlace* station = road && ItemIndex >= 0 ? road->iDiaPlace(ItemIndex) : nullptr;
        TGrx* view = FCurrentWorkspace ? FCurrentWorkspace->Grx() : nullptr;
        if (!station || !view)
            return true;
        // The station in the middle of the view, its road current with the
        // station as its picked part.
        view->MoveWorldAbsolute(station->X, station->Y);
        makeCurrent(*view, *road, ItemIndex, static_cast<int32_t>(road->DiaPlaceList.size()), 1);
        return true;
    }
    case 1:
        if (!Project->LseByRoadSetId(RoadSetId)) {
            ShowMessageBox(TranslateText("Δεν υπάρχει αντίστοιχη Μηκοτομή. Πρέπει να προηγηθεί ενημέρωση Μηκοτομής."),
                           TMsgKind::Warning);
            return false;
        }
        tlbLseTag = RoadSetId;
        UpdateWorkspaceCaptions();
        ShowWorkspace(WorkspaceProfile);
        // The first ground line current, at the station of that position.
        if (auto* lse = dynamic_cast<TLse*>(Project->LseByRoadSetId(RoadSetId)); lse && ItemIndex >= 0 &&
                                                                                !lse->MLines.Empty())
            if (TGrx* view = FCurrentWorkspace ? FCurrentWorkspace->Grx() : nullptr)
                makeCurrent(*view, *lse->MLines.First(), ItemIndex,
                            static_cast<int32_t>(lse->MLines.First()->Points.Count()));
        return true;
    case 2:
    case 3: {
        auto* set = dynamic_cast<TSecProjectModel*>(Project->SecByRoadSetId(RoadSetId, Kind == 3));
        if (!set) {
            ShowMessageBox(TranslateText("Δεν υπάρχουν αντίστοιχες Διατομές. Πρέπει να προηγηθεί ενημέρωση Διατομών."),
                           TMsgKind::Warning);
            return false;
        }
        set->SetState(ssSections);
        if (const TIndexItem* entry = ItemIndex >= 0 ? set->SecIndex.GetItem(ItemIndex) : nullptr;
            entry && entry->Diatomh) {
            set->SaveDiatomh();
            set->DiatomhId = entry->Diatomh->id();
            set->ReloadDiatomh();
        }
        tlbSecTag = RoadSetId;
        tlbSecIsComp = Kind == 3;
        UpdateWorkspaceCaptions();
        ShowWorkspace(WorkspaceSections);
        if (TGrx* view = FCurrentWorkspace ? FCurrentWorkspace->Grx() : nullptr)
            view->ClearSelected();
        if (FCurrentWorkspace)
            FCurrentWorkspace->UpdateForms();
        return true;
    }
    default: return false;
    }
}

TInspector2Form* TMainForm::InspectorForm(int32_t Workspace)
{
    switch (Workspace) {
    case WorkspacePlan: return HorInspectorForm;
    case WorkspaceProfile: return LseInspectorForm;
    case WorkspaceSections: return SecInspectorForm;
    case Workspace3d: return T3dInspectorForm;
    default: return nullptr;
    }
}

void TMainForm::BindDrawingLayers(TCommonForm* Form, TDrawing* Drawing, TProjectView* View, TUndo* Undo)
{
    if (!DrawingLayersForm)
        return;
    if (!Drawing) {
        if (FDrawingLayersParent == Form) {
            FDrawingLayersParent = nullptr;
            DrawingLayersForm->OnLayersChanged = nullptr;
            DrawingLayersForm->Bind(nullptr, nullptr, nullptr);
        }
        return;
    }
    FDrawingLayersParent = Form;
    DrawingLayersForm->OnLayersChanged = [this] {
        if (!FDrawingLayersParent)
            return;
        // A layer deleted with its items cleared the view's selection: the
        // properties read it again, holding none of the items gone.
        FDrawingLayersParent->SelectionChanged();
        FDrawingLayersParent->UpdateControls();
    };
    DrawingLayersForm->Bind(Drawing, View, Undo);
}

void TMainForm::ShowDrawingLayers()
{
    if (!DrawingLayersForm || !DrawingLayersForm->Window)
        return;
    // The drawing's layers as they stand now: a script or another window
    // may have made or removed some since the list was filled.
    if (DrawingLayersForm->Drawing())
        DrawingLayersForm->FillLayerGrid();
    DrawingLayersForm->Window->Show();
}

void TMainForm::mi_DrawingManagerClick()
{
    if (!DrawingLayersForm || !DrawingLayersForm->Drawing())
        return;
    ShowDrawingLayers();
}

void TMainForm::ShowScriptWindow(TDockableForm* form)
{
    if (form == nullptr || form->Window == nullptr)
        return;
    form->Window->Show();
    form->View();
}

void TMainForm::AssignToScriptVariable(TOrizForm& form, bool queryUser)
{
    std::string name = ScriptVariableNames[0];
    if (queryUser) {
        TScriptAssignToVariableForm dialog(this);
        dialog.move(QCursor::pos());
        dialog.Initialize(ScriptVariableNames);
        if (dialog.exec() != QDialog::Accepted)
            return;
        name = dialog.Name().toStdString();
    }
    auto* page = ScriptInteractiveForm
                     ? dynamic_cast<TEditorPageLine*>(ScriptInteractiveForm->Editor->Page(ScriptInteractiveForm->Editor->currentIndex()))
                     : nullptr;
    auto* runTime = page ? dynamic_cast<TVialtroRunTime*>(page->RunTime.get()) : nullptr;
    TGrx* view = form.Grx();
    if (runTime == nullptr || view == nullptr)
        return;
    try {
        DoAssignToVariable(*runTime, name, view->SelectedItems);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

void TMainForm::mi_T3dWindowClick()
{
    if (!T3dViewForm)
        return;
    if (T3dViewForm->Window)
        T3dViewForm->Window->Show();
    T3dViewForm->View();
}

namespace {

// The road set a command on one road works on: the current work window's
// (see WorkspaceRoadSetId). The plan's road selection says itself that a
// road must be chosen; another window that stands for no road (the 3D
// window with no object chosen) says it here.
int32_t CommandRoadSetId(TCommonForm* Workspace)
{
    const int32_t id = WorkspaceRoadSetId(Workspace);
    if (id < 0 && Workspace && !dynamic_cast<TOrizForm*>(Workspace))
        ShowMessageBox(TranslateText("Πρέπει να επιλέξετε ένα δρόμο."), TMsgKind::Error);
    return id;
}

}  // namespace

void TMainForm::mi_DiagramsWindowClick()
{
    if (!Project || !DiagramsViewForm)
        return;
    const int32_t roadSetId = CommandRoadSetId(FCurrentWorkspace);
    if (roadSetId < 0)
        return;
    DiagramsViewForm->SetRoadSetId(roadSetId);
    DiagramsViewForm->UpdateControls();
    DiagramsViewForm->ZoomExtents();
    if (DiagramsViewForm->Window)
        DiagramsViewForm->Window->Show();
    DiagramsViewForm->View();
}

namespace {

// The diagrams of a road set of the project; nullptr without them.
TDiagrammata* RoadSetDiagrams(TProject& project, int32_t roadSetId)
{
    TRoadSet* rs = project.Manager ? project.Manager->RoadSetById(roadSetId) : nullptr;
    return rs ? dynamic_cast<TDiagrammata*>(rs->Diagrammata.get()) : nullptr;
}

}  // namespace

void TMainForm::mi_ShowDiagramsClick()
{
    if (!Project)
        return;
    const int32_t roadSetId = CommandRoadSetId(FCurrentWorkspace);
    if (roadSetId < 0)
        return;
    TDiagrammata* diagrams = RoadSetDiagrams(*Project, roadSetId);
    if (!diagrams)
        return;
    if (!DiagEditForm)
        DiagEditForm = new TDiagEditFrm(this);
    if (DiagEditForm->isVisible() && DiagEditForm->Diagrammata != diagrams) {
        // The grid's edits are settled before another set is shown.
        if (DiagEditForm->CurDiag && DiagEditForm->GridChanged() && DiagEditForm->AskSaveChanges(false) == mrYes)
            DiagEditForm->StoreGrid();
        DiagEditForm->SetDiagrammata(Project.get(), diagrams);
        DiagEditForm->FormShow();
    }
    DiagEditForm->SetDiagrammata(Project.get(), diagrams);
    DiagEditForm->show();
    DiagEditForm->raise();
    DiagEditForm->activateWindow();
}

void TMainForm::DiagramEditorLeavesAGoneSet()
{
    if (!DiagEditForm || !DiagEditForm->Diagrammata || !Project)
        return;
    for (const auto& set : Project->Manager->RoadSets)
        if (set->Diagrammata.get() == DiagEditForm->Diagrammata)
            return;
    // The road set went under a command still running (an Undo, a
    // deletion): the editor lets go of it now and says so once the command
    // is over.
    const std::string road = DiagEditForm->RoadName();
    bool shown = false, lost = false;
    DiagEditForm->LeaveGoneSet(shown, lost);
    if (!shown)
        return;
    QMetaObject::invokeMethod(
        this,
        [road, lost] {
            std::string text = TranslateTextFmt("Ο δρόμος %s δεν υπάρχει πια στο έργο: τα διαγράμματά του έκλεισαν.",
                                                {"\"" + road + "\""});
            if (lost)
                text += "\n" + TranslateText("Οι αλλαγές του πίνακα που δεν αποθηκεύτηκαν χάθηκαν.");
            ShowMessageBox(text, TMsgKind::Information);
        },
        Qt::QueuedConnection);
}

void TMainForm::FollowDiagramEditor()
{
    if (!DiagEditForm || !DiagEditForm->isVisible() || !Project || DiagEditForm->GridChanged())
        return;
    // The plan's current road, without asking for one.
    TDiagrammata* diagrams = RoadSetDiagrams(*Project, WorkspaceCurrentRoadSetId(FCurrentWorkspace));
    if (!diagrams || diagrams == DiagEditForm->Diagrammata)
        return;
    DiagEditForm->SetDiagrammata(Project.get(), diagrams);
    DiagEditForm->FormShow();
}

void TMainForm::mi_ZoomExtentsClick()
{
    if (DiagramsViewForm && DiagramsViewForm->DockActive && DiagramsViewForm->isVisible()) {
        DiagramsViewForm->ZoomExtents();
        return;
    }
    if (TGrx* grx = FCurrentWorkspace ? FCurrentWorkspace->Grx() : nullptr)
        grx->ZoomExtents();
}

void TMainForm::mi_ZoomWindowClick()
{
    if (!FCurrentWorkspace)
        return;
    FCurrentWorkspace->ZoomBox = {};
    FCurrentWorkspace->SetMouseFunc(101);
}

void TMainForm::mi_CenterXYClick()
{
    TGrx* grx = FCurrentWorkspace ? FCurrentWorkspace->Grx() : nullptr;
    if (!grx)
        return;
    TInpXYForm form(this);
    form.X = grx->ViewX;
    form.Y = grx->ViewY;
    if (form.exec() == QDialog::Accepted)
        grx->MoveWorldAbsolute(form.X, form.Y);
}

void TMainForm::mi_SelectAllClick()
{
    TGrx* grx = FCurrentWorkspace ? FCurrentWorkspace->Grx() : nullptr;
    if (!grx)
        return;
    grx->ClearSelected();
    grx->SelectAll();
    FCurrentWorkspace->SelectionChanged();
}

void TMainForm::mi_DeselectClick()
{
    TGrx* grx = FCurrentWorkspace ? FCurrentWorkspace->Grx() : nullptr;
    if (!grx)
        return;
    grx->ClearSelected();
    FCurrentWorkspace->SelectionChanged();
}

void TMainForm::EnablePaste()
{
    const bool filled = Project && !ClipList().Empty();
    Action("mi_Paste")->setEnabled(filled);
    Action("bPaste")->setEnabled(filled);
}

void TMainForm::DeleteInWorkWindow(TCommonForm& Form, int32_t Mode)
{
    DeleteInFormView(Form, Mode);
    if (Mode == 2) {
        EnablePaste();
        UpdateMainMenu();
    }
    Form.SelectionChanged();
}

void TMainForm::CopyInWorkWindow(TCommonForm& Form, bool BasePointReady)
{
    if (!CopyFormSelection(Form, BasePointReady))
        return;
    EnablePaste();
    UpdateMainMenu();
}

void TMainForm::mi_CutClick()
{
    if (FCurrentWorkspace)
        DeleteInWorkWindow(*FCurrentWorkspace, 2);
}

void TMainForm::mi_CopyClick()
{
    if (FCurrentWorkspace)
        CopyInWorkWindow(*FCurrentWorkspace, false);
}

void TMainForm::mi_CopyBaseClick()
{
    if (!FCurrentWorkspace)
        return;
    FCurrentWorkspace->SetMouseFunc(171);
    FCurrentWorkspace->AddMsg(TranslateText("Δώστε το σημείο αναφοράς."), 2);
    FCurrentWorkspace->AddMsg(TranslateText("Φόρμα εισαγωγής"), 1, 0);
    FCurrentWorkspace->InsertPhase = -1;
}

void TMainForm::mi_PasteClick()
{
    if (!FCurrentWorkspace || !Project)
        return;
    // The copied items belong to this project while they are placed.
    for (const auto& layer : ClipList().LayerList)
        layer->Owner = Project.get();
    FCurrentWorkspace->SetMouseFunc(109);
    FCurrentWorkspace->InsertPhase = 0;
    Pnt1 = MakeRealPoint(0, 0);
    FCurrentWorkspace->DownPos.X = Pnt1.xi;
    FCurrentWorkspace->DownPos.Y = Pnt1.yi;
}

void TMainForm::mi_DelClick()
{
    if (!FCurrentWorkspace)
        return;
    FCurrentWorkspace->IdleAction();
    DeleteInWorkWindow(*FCurrentWorkspace, 1);
}

void TMainForm::mi_ErgoPrefsClick()
{
    TPrefsForm form(this);
    form.Grx = FCurrentWorkspace ? FCurrentWorkspace->Grx() : nullptr;
    if (form.SetDataToForm(Project.get()))
        form.exec();
}

int TMainForm::ContextHelpId() const
{
    if (!FCurrentWorkspace)
        return 0;
    if (TGrx* grx = Project ? FCurrentWorkspace->Grx() : nullptr)
        if (const TGrxItem* item = grx->CurrentItem(); item && item->GetHelpId() != -1)
            return item->GetHelpId();
    if (FCurrentWorkspace->IsPlanWindow())
        return 1280;
    if (FCurrentWorkspace->IsProfileWindow()) {
        const auto* profile = dynamic_cast<const TLseForm*>(FCurrentWorkspace);
        return profile && profile->Lse && profile->Lse->LseMode == 1 ? 1890 : 1810;
    }
    return 0;
}

void TMainForm::mi_CheckVersionClick()
{
    RunVersionCheck([](const TLatestVersionInfo& info) {
        ShowMessageBox(LatestVersionInfoText(info), TMsgKind::Information);
    });
}

void TMainForm::mi_PropertiesClick()
{
    if (TInspector2Form* inspector = FCurrentWorkspace ? FCurrentWorkspace->GetInspectorForm() : nullptr)
        inspector->ShowExplicitly();
}

void TMainForm::ReplayLastCommand()
{
    if (Replay)
        Replay->mi_ReplayLastCommandClick();
}

void TMainForm::FreeWorkspaces()
{
    // A command of a work window about to go is not replayed on another.
    if (Replay && !FWorkspaceForms.empty())
        Replay->ClearLastCommand();
    FCurrentWorkspace = nullptr;
    FActiveControl = nullptr;
    // The work windows' menus leave the menu bar before the windows go.
    ShowMenuBar(FVialtroMenu);
    std::map<int32_t, TCommonForm*> forms, others;
    forms.swap(FWorkspaceForms);
    others.swap(FOtherLseForms);
    for (auto& [type, form] : forms)
        DisposeWorkspaceForm(form);
    for (auto& [roadSet, form] : others)
        DisposeWorkspaceForm(form);
}

void TMainForm::SwitchToWorkspace(bool Shift)
{
    // The next (Shift: previous) workspace that has a window.
    if (FWorkspaceForms.size() < 2 || !FCurrentWorkspace)
        return;
    auto it = std::find_if(FWorkspaceForms.begin(), FWorkspaceForms.end(),
                           [this](const auto& e) { return e.second == FCurrentWorkspace; });
    if (it == FWorkspaceForms.end())
        return;
    if (Shift) {
        it = it == FWorkspaceForms.begin() ? std::prev(FWorkspaceForms.end()) : std::prev(it);
    } else if (++it == FWorkspaceForms.end()) {
        it = FWorkspaceForms.begin();
    }
    ShowWorkspace(it->first);
}

void TMainForm::SetActiveControl(QWidget* Control)
{
    FActiveControl = Control;
    if (Control)
        Control->setFocus();
}

QTreeWidget* TMainForm::AddMessageList(int32_t Workspace, std::function<void(QTreeWidgetItem*)> OnDblClick, QMenu* Menu)
{
    if (!FMessagesForm)
        return nullptr;
    switch (Workspace) {
    case WorkspacePlan: return FMessagesForm->AddHorizontalForm(std::move(OnDblClick), Menu);
    case WorkspaceProfile: return FMessagesForm->AddLongSectionForm();
    case WorkspaceSections: return FMessagesForm->AddCrossSectionsForm(std::move(OnDblClick), Menu);
    default: return FMessagesForm->AddT3dForm();
    }
}

void TMainForm::ReleaseMessageList(QWidget* List)
{
    if (FMessagesForm && List)
        FMessagesForm->ReleaseOutput(List);
}

void TMainForm::ShowMessageList(QWidget* List)
{
    if (!FMessagesForm || !List)
        return;
    FMessagesForm->SetVisibleOutput(List);
    FMessagesForm->View();
}

}  // namespace vialtro
