// The 3D window's menu and its option dialogs: the environment, the road display options,
// the sight-distance display, the scene-object manager and the full update
// of the current road object.
#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_services.h"
#include "ui/workwindow/menu_tools.h"
#include "view3d/dialogs/t3d_object_form.h"
#include "view3d/dialogs/t3d_road_options_form.h"
#include "view3d/dialogs/t3d_update_form.h"
#include "view3d/dialogs/t3d_visibility_options_form.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/project_road_model.h"
#include "view3d/scene/scene_objects.h"
#include "view3d/sky/ui/sky_settings_form.h"
#include "view3d/workspace/vialtro3d_form.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Gives the road model at index 0 of the object's section lists; lists after the first are not
// looked at. The result is null for no object, for an object without roads, and when that list is
// not a TProjectRoadModel, so callers must test it. The pointer is borrowed from the object and is
// good only as long as the object keeps that list.
TProjectRoadModel* FirstRoadModel(const TT3dObject* Object)
{
    if (!Object || !Object->HasRoads())
        return nullptr;
    return dynamic_cast<TProjectRoadModel*>(&Object->CSectionListSet->GetCSectionList(0));
}

}  // namespace

QMenuBar* TVialtro3dForm::FormMenu()
{
    // Made on the first call, so the functions that build the menus can run in any order. The bar
    // is a child of the window, which is why findChild calls on the window reach its actions.
    if (!mmMain) {
        mmMain = new QMenuBar(this);
        mmMain->setObjectName("mmMain");
        // On platforms with a global menu bar, a native bar would leave the window; this one is
        // only a hidden holder of entries.
        mmMain->setNativeMenuBar(false);
        mmMain->hide();
    }
    return mmMain;
}

// Finds or makes a top menu by its object name. For a name that exists already, Caption and Group
// are ignored and the first caller's values stay, so callers sharing a menu, as with m_File and
// m_T3d, should pass the same ones.
QMenu* TVialtro3dForm::FormMenuEntry(const char* Name, const char* Caption, uint8_t Group)
{
    // Direct children only: a submenu deeper in the bar that bears the same name must not be taken
    // for a top entry.
    if (auto* found = FormMenu()->findChild<QMenu*>(Name, Qt::FindDirectChildrenOnly))
        return found;
    // The main window merges the two bars in group order: a top entry goes
    // before the first one of a higher group, whoever made that one first.
    QAction* before = nullptr;
    // With groups 10 and 241 present, a new 100 stops at 241 and goes before it. An equal group
    // does not stop the search, so a later entry of the same group lands after the earlier one. If
    // nothing is higher, before stays null and insertMenu appends.
    for (QAction* a : FormMenu()->actions())
        if (GroupIndex(*a) > Group) {
            before = a;
            break;
        }
    auto* m = new QMenu(Tr(Caption), FormMenu());
    m->setObjectName(Name);
    // The name goes on the action as well as the menu, so a search for either type finds the
    // entry.
    m->menuAction()->setObjectName(Name);
    SetGroupIndex(*m->menuAction(), Group);
    FormMenu()->insertMenu(before, m);
    return m;
}

// Builds the option, update and object manager commands as menu entries first, then as tool
// buttons that need those entries. ToolBar must exist before the call.
void TVialtro3dForm::CreateDialogCommands()
{
    // The dialog handlers of this file run their forms through this function rather than calling
    // exec themselves, so replacing it changes how they are all shown. It returns the dialog's
    // result code, which the handlers compare with Accepted.
    ShowDialogModal = [](QDialog& D) { return D.exec(); };
    // Run is a pointer to a member function, captured by value so that the connected command still
    // has it after this function returns.
    const auto item = [this](QMenu* Menu, const char* Name, const QString& Caption, void (TVialtro3dForm::*Run)()) {
        QAction* a = Menu->addAction(Caption);
        a->setObjectName(Name);
        ConnectMenuCommand(*a, [this, Run] { (this->*Run)(); });
        return a;
    };
    // "Αρχείο": after the main menu's opening and saving.
    QMenu* file = FormMenuEntry("m_File", "Αρχείο", 10);
    QMenu* update = file->addMenu(Tr("Ενημέρωση"));
    update->setObjectName("mi_UpdateT3d");
    update->menuAction()->setObjectName("mi_UpdateT3d");
    SetGroupIndex(*update->menuAction(), 1);
    item(update, "mi_UpdateT3dComplete", Tr("Πλήρης"), &TVialtro3dForm::mi_UpdateT3dCompleteClick);
    item(update, "mi_UpdateT3dVisibility", Tr("Ορατότητας"), &TVialtro3dForm::mi_UpdateT3dVisibilityClick);
    // "3D": the option dialogs, then the object manager.
    QMenu* t3d = FormMenuEntry("m_T3d", "3D", 241);
    t3d->addSeparator();
    QAction* sky = item(t3d, "mi_SkySettings", Tr("Επιλογές Περιβάλλοντος"), &TVialtro3dForm::tbSkySettingsClick);
    QAction* road = item(t3d, "mi_RoadOptions", Tr("Επιλογές Δρόμου"), &TVialtro3dForm::tbRoadOptionsClick);
    QAction* visibility =
        item(t3d, "mi_VisibilitySettings", Tr("Επιλογές Ορατότητας"), &TVialtro3dForm::tbVisibilitySettingsClick);
    t3d->addSeparator();
    QAction* objects =
        item(t3d, "mi_ObjectManager", Tr("Διαχείριση αντικειμένων"), &TVialtro3dForm::tbT3dObjectManagerClick);
    // Tool buttons of the same commands, images only: the bar's captions
    // already fill the window's width.
    const auto button = [this](const char* Name, const char* Hint, QStyle::StandardPixmap Icon, QAction* Entry) {
        QAction* b = ToolBar->addAction(style()->standardIcon(Icon), Tr(Hint));
        b->setObjectName(Name);
        b->setToolTip(Tr(Hint));
        connect(b, &QAction::triggered, Entry, &QAction::trigger);
        if (auto* w = qobject_cast<QToolButton*>(ToolBar->widgetForAction(b)))
            w->setToolButtonStyle(Qt::ToolButtonIconOnly);
    };
    ToolBar->addSeparator();
    button("tbSkySettings", "Επιλογές περιβάλλοντος", QStyle::SP_DesktopIcon, sky);
    button("tbT3dObjectManager", "Διαχείριση αντικειμένων", QStyle::SP_FileDialogListView, objects);
    button("tbVisibilitySettings", "Επιλογές ορατότητας", QStyle::SP_FileDialogContentsView, visibility);
    button("tbRoadOptions", "Επιλογές δρόμου", QStyle::SP_FileDialogDetailedView, road);
    // Sets the first enabled states, which must come after all the entries exist since they are
    // looked up by name.
    UpdateDialogCommands();
}

// Recomputes the enabled states of the dialog commands from the view, its current object and the
// project. It has no memory of earlier states, so it can be called again after any of these
// change.
void TVialtro3dForm::UpdateDialogCommands()
{
    const TT3dObject* object = FView ? FView->CurrentT3dObject() : nullptr;
    // No view counts as software drawing here, which keeps the commands that need the other
    // renderer disabled.
    const bool soft = !FView || FView->UseSoftware();
    const bool roads = object && object->HasRoads();
    const TProjectRoadModel* model = FirstRoadModel(object);
    const auto* plan = Project ? dynamic_cast<const THoriz*>(Project->Horiz.get()) : nullptr;
    // The object knows its road only by the road set id. The road must still be found in the
    // project's plan, so an object whose road is no longer there has a model but no planRoad, and
    // cannot be updated.
    const TRoad* planRoad = model && plan ? plan->RoadByRoadSetID(model->RoadSetId()) : nullptr;
    const bool road = planRoad != nullptr;
    const auto computed = [](const TRoadSightCurve* C) { return C && C->Count() > 0; };
    // Both directions need a curve with at least one value. With values in L and an empty or
    // absent R, the visibility update stays disabled.
    const bool sight =
        road && computed(planRoad->TtlAvailableVisLengthL.get()) && computed(planRoad->TtlAvailableVisLengthR.get());
    // Read from the model of the 3D object, while sight looks at the plan's road. The two can
    // differ: a road with computed curves whose model has no valid visibility yet can be updated,
    // but its display options stay disabled.
    const bool valid = model && model->Model().VisibilityValid;
    // A name that is not found is skipped without an error, so a renamed action would silently
    // stop being updated here.
    const auto enable = [this](const char* Name, bool On) {
        if (QAction* a = findChild<QAction*>(Name))
            a->setEnabled(On);
    };
    // The submenu is nested under the file menu, so this search has to be recursive, unlike the
    // one for top entries.
    if (QMenu* update = FormMenu()->findChild<QMenu*>("mi_UpdateT3d"))
        update->menuAction()->setEnabled(road);
    enable("mi_UpdateT3dComplete", road);
    enable("mi_UpdateT3dVisibility", sight);
    enable("mi_VisibilitySettings", roads && !soft && valid);
    enable("tbVisibilitySettings", roads && !soft && valid);
    enable("mi_SkySettings", FView != nullptr && !soft);
    enable("tbSkySettings", FView != nullptr && !soft);
    enable("mi_RoadOptions", roads && !soft);
    enable("tbRoadOptions", roads && !soft);
    enable("mi_ObjectManager", Project != nullptr);
    enable("tbT3dObjectManager", Project != nullptr);
}

// Needs a project but no view: form.Grx may be null here. The dialog's result is not looked at,
// and the window is refreshed however it was closed.
void TVialtro3dForm::tbT3dObjectManagerClick()
{
    if (!Project)
        return;
    TT3dObjectForm form(this);
    form.Project = Project;
    form.ParentForm = this;
    form.Grx = FView;
    form.UpdateControls();
    ShowDialogModal(form);
    RefreshView();
}

void TVialtro3dForm::tbSkySettingsClick()
{
    // A command can be run without its enabled state having been refreshed, so the handlers test
    // for themselves what they need.
    if (!FView)
        return;
    // The sky is a setting of the view that Save keeps: the dialog marks
    // the project when its OK (or its Apply) changed it.
    const auto before = TProject::ViewBlocks(*FView);
    TT3dSkySettingsForm form(this);
    form.ImportSky(FView);
    if (ShowDialogModal(form) == QDialog::Accepted)
        form.ExportSky();
    // Compared after Cancel too, because an Apply pressed earlier has already changed the view.
    // The blocks taken before the dialog opened are what makes that change visible.
    if (Project)
        Project->MarkViewChangedSince(*FView, before);
    RefreshView();
}

void TVialtro3dForm::tbVisibilitySettingsClick()
{
    if (!FView)
        return;
    TT3dVisibilityOptionsForm form(this);
    form.ImportSettings(Project, FView);
    if (ShowDialogModal(form) == QDialog::Accepted)
        form.ExportSettings();
    // Runs after Cancel as well as OK, so the view is told to redraw its world in both cases.
    FView->ChangeWorld();
}

void TVialtro3dForm::tbRoadOptionsClick()
{
    if (!FView)
        return;
    TT3dRoadOptionsForm form(this);
    form.SetGrx(FView);
    if (ShowDialogModal(form) == QDialog::Accepted)
        form.ExportOptions();
}

// Rebuilds the current object from its first road and its terrain. ValidateRoads decides first
// whether the road can be used, and its message is shown if it cannot.
void TVialtro3dForm::mi_UpdateT3dCompleteClick()
{
    TT3dObject* object = FView ? FView->CurrentT3dObject() : nullptr;
    auto* scene = Project ? dynamic_cast<TVialtro3d*>(Project->Vialtro3d.get()) : nullptr;
    if (!object || !object->HasRoads() || !scene)
        return;
    // The terrain id and the road set id are copied out before the update, because the rebuilt
    // object replaces this one. The object pointer must not be used after RunT3dUpdate.
    const int32_t terrainId = object->TerrainId;
    const TRoadSetIds ids{object->CSectionListSet->GetCSectionList(0).RoadSetId()};
    std::string message;
    if (scene->ValidateRoads(ids, message)) {
        // The rebuilt object takes the place of the one shown (every view of
        // it went on to the new one): its cameras take the window's input.
        // One rebuilt as it was (the object followed the roads) leaves the
        // project unmarked.
        const auto built = [this](TT3dObject&) { BindInput(); };
        // The saved form of the project is compared before and after. The second SavedBlocks call
        // comes after the && and so is made only when the update reports success.
        const std::vector<TProject::TSavedBlock> before = Project->SavedBlocks();
        if (RunT3dUpdate(this, *scene, terrainId, ids, built) && Project->SavedBlocks() != before)
            Project->ForceSave = true;
    } else {
        ShowMessageBoxEx(message, TMsgKind::Error, MsgButtons({TMsgButton::OK}));
    }
    RefreshView();
}

// Renews only the sight distances of the object's roads and keeps the object itself, so the
// cameras need no new binding as they do in the full update.
void TVialtro3dForm::mi_UpdateT3dVisibilityClick()
{
    TT3dObject* object = FView ? FView->CurrentT3dObject() : nullptr;
    if (!object || !object->HasRoads())
        return;
    // Without a project there is nothing to mark, and the list stays empty and unread.
    const std::vector<TProject::TSavedBlock> before = Project ? Project->SavedBlocks() : std::vector<TProject::TSavedBlock>();
    try {
        // Goes through every section list, not just the first. Lists that are not project road
        // models are passed over.
        for (auto& m : object->CSectionListSet->CSectionLists)
            if (auto* road = dynamic_cast<TProjectRoadModel*>(m.get())) {
                road->Model().ImportVisibility();
                // The streams built from the old distances are invalidated after the import, so
                // that they are made again from the new ones.
                road->Model().InvalidateStreamsR();
            }
    } catch (const std::exception& e) {
        // An exception ends the loop at the road that raised it. Its text is shown in place of the
        // message of success.
        ShowMessageBoxEx(e.what(), TMsgKind::Error, MsgButtons({TMsgButton::OK}));
        RefreshView();
        return;
    }
    if (Project && Project->SavedBlocks() != before)
        Project->ForceSave = true;
    ShowMessageBoxEx(TranslateText("Η ενημέρωση του 3D έγινε με επιτυχία."), TMsgKind::Information,
                     MsgButtons({TMsgButton::OK}));
    RefreshView();
}

}  // namespace vialtro
