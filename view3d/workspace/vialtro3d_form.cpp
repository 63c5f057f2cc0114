/*
 * Runs the window around a 3D view: it builds the tool bars and menus, feeds mouse and keyboard
 * input to the editing managers, cameras and panels, and paints each frame. SetView hands it the
 * view, and from then on FView is the state that the handlers share; it may be null, so they test
 * it first. Commands that change the back end, layout, camera mode or current object go through
 * RefreshView, which brings the controls, managers and camera priorities in line with the view.
 * Input handlers change state and ask the control to update; the drawing itself happens in
 * PolyraControlPaint. The view keeps callbacks into this window, so the destructor has to detach
 * them before the members go.
 */
#include "view3d/workspace/vialtro3d_form.h"

#include "core/log.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "engine/context.h"
#include "engine/qt/polyra_control.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/transforms_3d.h"
#include "engine/viewport.h"
#include "ui/cursors.h"
#include "ui/workwindow/common_status_bar.h"
#include "ui/workwindow/workspaces.h"
#include "view3d/road/road_line_manager.h"
#include "view3d/road/road_marking_manager.h"
#include "view3d/road/road_stripe_manager.h"
#include "view3d/dialogs/t3d_quick_settings_form.h"
#include "view3d/input/gui_manager.h"
#include "view3d/input/road_manager.h"
#include "view3d/input/terrain_manager.h"
#include "terrain/terrain.h"
#include "terrain/terrain_dem.h"
#include "view3d/dem/dem_renderer.h"
#include "view3d/panels/debug_panels3d.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/grx3d_editor.h"
#include "view3d/scene/project/project_road_model.h"
#include "view3d/sky/sky_state.h"
#include "view3d/sky/t3d_sky.h"
#include "view3d/tuning/tuning_switches.h"
#include "visuals/scene_drawing.h"
#include "ui/workwindow/menu_tools.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cstdio>
#include <exception>

namespace vialtro {

using namespace polyra;

namespace {

std::string Fixed3(double V)
{
    // Three decimals in each case, so 12.3456 gives "12.346" and 7 gives "7.000". The size passed
    // to snprintf cuts a huge value short instead of letting it run past the buffer.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", V);
    return buf;
}

// The road point under a control pixel: the pick ray through it hitting a
// road triangle of the view's scene.
class TFormMarkingView final : public TMarkingManagerView {
public:
    // Holds the form by reference and asks it for the view at each call, so a change of view needs
    // no new adapter. The form has to outlive it.
    explicit TFormMarkingView(const TVialtro3dForm& AForm) : Form(AForm) {}
    bool PickRoadPoint(int32_t X, int32_t Y, vcTVector2& P) override
    {
        TGrx3d* v = Form.View();
        vcTVector3 ro{}, rd{};
        // Without a view or a ray the answer is false and P keeps its old value; P is written only
        // on a hit that counts.
        if (!v || !v->GetRay(X, Y, ro, rd))
            return false;
        const TGrx3dHit hit = v->DoPicking(X, Y, ro, rd);
        if (hit.Tag != hcWorld || hit.AsWorld.ItemClass != 2)
            return false;
        P = hit.AsWorld.CSectionP;
        return true;
    }
    void ChangeWorld() override
    {
        if (TGrx3d* v = Form.View())
            v->ChangeWorld();
    }

private:
    const TVialtro3dForm& Form;
};

// The road model of the current object's first road set; none without one.
TCSectionList* FirstRoadModel(TGrx3d* View)
{
    // A null view, no current object and an object without roads all end in the same null, which
    // callers take as "nothing to mark on".
    TT3dObject* o = View ? View->CurrentT3dObject() : nullptr;
    if (!o || !o->HasRoads())
        return nullptr;
    // The cast is done on the address, so a list of another type gives null here rather than an
    // exception.
    auto* road = dynamic_cast<TProjectRoadModel*>(&o->CSectionListSet->GetCSectionList(0));
    return road ? &road->Model() : nullptr;
}

}  // namespace

// Builds the controls before any view exists. The commands therefore look up FView when they run,
// and SetView completes the parts that need one.
TVialtro3dForm::TVialtro3dForm(QWidget* Parent) : TCommonForm(Parent)
{
    setObjectName("Vialtro3dForm");
    setWindowTitle(QString::fromStdString(TranslateText("3D")));
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName("tbVialtro3d");
    auto tr = [](const char* Text) { return QString::fromStdString(TranslateText(Text)); };
    auto add = [this](QMenu* Menu, const char* Name, const QString& Caption, std::function<void()> Run) {
        // A menu item belongs to its menu and a tool button's action to the form. Both are found
        // later by object name, since findChild also searches the children of children, so the
        // names must stay unique and unchanged.
        QAction* a = Menu ? Menu->addAction(Caption) : new QAction(Caption, this);
        a->setObjectName(Name);
        ConnectMenuCommand(*a, std::move(Run));
        addAction(a);
        return a;
    };
    // A tool button with its drop-down list.
    auto button = [this, add](const char* Name, const QString& Hint, const char* MenuName, std::function<void()> Run) {
        // Without a menu name the pointer stays null, and setMenu(nullptr) below leaves a plain
        // button with no drop-down list.
        QMenu* menu = MenuName ? new QMenu(this) : nullptr;
        if (menu)
            menu->setObjectName(MenuName);
        QAction* a = add(nullptr, Name, Hint, std::move(Run));
        a->setToolTip(Hint);
        a->setMenu(menu);
        ToolBar->addAction(a);
        return menu;
    };
    QMenu* state = button("tbT3dState", tr("Κατάσταση"), "pmT3dState", [this] { tbT3dStateClick(); });
    // The drawing and rendering modes are those of the object the view shows.
    add(state, "mi_Editor", tr("Σχεδιασμός"), [this] {
        // HasCurrentObject tells the user when the view holds no object, so the command does
        // nothing silently.
        if (HasCurrentObject())
            SetSoftware(true);
    });
    add(state, "mi_Rendering", tr("Απόδοση"), [this] {
        if (HasCurrentObject())
            SetSoftware(false);
    });
    QMenu* layout = button("tbViewMode", tr("Διάταξη"), "pmViewMode", [this] { tbViewModeClick(); });
    add(layout, "mi_Single", tr("Ενιαία απεικόνιση"), [this] { SetViewMode(vmSingle); });
    add(layout, "mi_SplitVertical", tr("Κάθετη παράθεση"), [this] { SetViewMode(vmSplitVertical); });
    add(layout, "mi_SplitHorizontal", tr("Οριζόντια παράθεση"), [this] { SetViewMode(vmSplitHorizontal); });
    add(layout, "mi_Inset", tr("Ένθετη απεικόνιση"), [this] { SetViewMode(vmInset); });
    QMenu* camera = button("tbCameraMode", tr("Προβολή#Camera#"), "pmCamera", [this] { tbCameraModeClick(); });
    add(camera, "mi_FreeCamera", tr("Ελεύθερη"), [this] { SetCameraMode(cmFree); });
    add(camera, "mi_RoadSurveyCamera", tr("Επισκόπησης"), [this] { SetCameraMode(cmRoadSurvey); });
    add(camera, "mi_RoadSurfaceCamera", tr("Οδοστρώματος"), [this] { SetCameraMode(cmRoadSurface); });
    add(camera, "mi_RoamingCamera", tr("Εδάφους"), [this] { SetCameraMode(cmRoaming); });
    button("tbCameraModeSwap", tr("Αναδιάταξη προβολών"), nullptr, [this] { tbCameraModeSwapClick(); });
    button("tbCameraLock", tr("Σύνδεση προβολών"), nullptr, [this] { tbCameraLockClick(); });
    // The lookup works only after the button call above has made the action. The check mark is
    // kept in step with the settings by tbCameraLockClick.
    findChild<QAction*>("tbCameraLock")->setCheckable(true);
    button("tbSkyState", tr("Κατάσταση"), nullptr, [this] { tbSkyStateClick(); });
    button("tbCurrentT3dObject", tr("Επιλογή τρέχοντος αντικειμένου"), nullptr, [this] { tbCurrentT3dObjectClick(); });
    button("tbRoadMarkings", tr("Σημάνσεις οδοστρώματος"), nullptr, [this] { tbRoadMarkingsClick(); });
    CreateEditingCommands();
    CreateQuickSettings();
    CreateDialogCommands();
    ToolBar2 = new QToolBar(this);
    ToolBar2->setObjectName("tbVialtro3d2");
    ToolBar2->hide();
    // The local menu named layout hides QWidget's method of that name in this scope, hence the
    // explicit this. Positions 0 and 1 put the two bars above whatever the box already holds.
    if (auto* box = qobject_cast<QVBoxLayout*>(this->layout())) {
        box->insertWidget(0, ToolBar);
        box->insertWidget(1, ToolBar2);
    }
    BuildFormMenu();
    // Commands that do not name a state show a picture, so that the bar
    // keeps every button on screen in every language at 1366 pixels.
    for (const auto& [name, icon] : {std::pair{"tbCameraModeSwap", QStyle::SP_BrowserReload},
                                     std::pair{"tbCameraLock", QStyle::SP_DialogApplyButton},
                                     std::pair{"tbCurrentT3dObject", QStyle::SP_ArrowForward},
                                     std::pair{"tbRoadMarkings", QStyle::SP_FileDialogListView},
                                     std::pair{"tbSnapshot", QStyle::SP_DesktopIcon}})
        if (QAction* a = findChild<QAction*>(name)) {
            // Names with no action behind them were skipped by the lookup above, so the list may
            // name a button that is absent.
            a->setIcon(style()->standardIcon(icon));
            if (a->toolTip().isEmpty())
                a->setToolTip(a->text());
            if (auto* w = qobject_cast<QToolButton*>(ToolBar->widgetForAction(a)))
                w->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    // Comes last, so the panels' button is appended after the buttons already on the bar, and the
    // icon loop above does not touch it.
    CreateDebugPanels();
}

TVialtro3dForm::~TVialtro3dForm()
{
    // PolyraControlPaint tests this flag first, so a paint arriving during the teardown draws
    // nothing.
    Closing = true;
    // The managers leave the input manager (their actions ended) first.
    RoadManager.reset();
    TerrainManager.reset();
    if (FView) {
        // The panel hooks hold a bare pointer to the panel manager, so they have to be emptied
        // before DebugPanels is reset below. The icon button hooks capture this window and go at
        // the same time.
        FView->OverlayS.Hooks.DebugPanels = nullptr;
        FView->OverlayH.Hooks.DebugPanels = nullptr;
        FView->OverlayS.Hooks.IconButtons = nullptr;
        FView->OverlayH.Hooks.IconButtons = nullptr;
    }
    // The panel manager was registered with InputManager, which is still alive at this point.
    DebugPanels.reset();
    // The cameras leave the window's input manager before it goes.
    if (FView)
        for (TCamera* c : {FView->Cameras[0], FView->Cameras[1], FView->CamerasExt[0], FView->CamerasExt[1]})
            if (c && c->InputManager == &InputManager)
                c->Unregister();
    if (FMarkings)
        FMarkings->Unregister();
    if (FView) {
        // The view is not deleted here and can go on living. The two callbacks below capture this
        // window, so leaving them set would let the view call into a destroyed object.
        FView->RegisterEditorInput(nullptr);
        FView->PointerPosition = nullptr;
        FView->InputActive = nullptr;
    }
}

// Accepts null, which detaches the window: the managers and the old view's editor input are
// released, and the method stops after AttachView. The steps for a real view follow that return.
void TVialtro3dForm::SetView(TGrx3d* View)
{
    // The managers edit through the view they were made with.
    if (TerrainManager && TerrainManager->Grx != View) {
        // The road manager goes before the terrain manager, the same order as in the destructor.
        RoadManager.reset();
        TerrainManager.reset();
    }
    if (FView && FView != View)
        FView->RegisterEditorInput(nullptr);
    // Set before the binding calls further down, because BindInput, BindDebugPanels and the
    // callbacks read FView and not the parameter.
    FView = View;
    // The settings form was made in the constructor with no view, so it gets its view here, and
    // loses it again when View is null.
    if (auto* qs = dynamic_cast<TT3dQuickSettingsForm*>(QuickSettingsForm))
        qs->Grx3d = View;
    // The editing back end draws without OpenGL: the control gets an
    // OpenGL surface only when the rendering back end is chosen.
    if (View && !View->GetContext() && View->UseSoftware())
        View->CreateSoftwareContext(PolyraControl->Host());
    AttachView(View, {});
    if (!View)
        return;
    // Reports the last position stored by PolyraControlMouseMove. A negative x stands for "no
    // position", and then X and Y are left as they were.
    View->PointerPosition = [this](int32_t& X, int32_t& Y) {
        if (FPointer.x() < 0)
            return false;
        X = FPointer.x();
        Y = FPointer.y();
        return true;
    };
    // Input counts as active while the input manager has active objects or one of the two main
    // cameras has an action under way. Either test alone is enough.
    View->InputActive = [this] {
        if (!FView)
            return false;
        if (!InputManager.ActiveObjects.empty())
            return true;
        for (TCamera* c : {FView->Cameras[0], FView->Cameras[1]})
            if (c && c->Action.Tag != caNone)
                return true;
        return false;
    };
    // Input is bound first, then the panel hooks, then the editing managers; all three need the
    // view set above.
    BindInput();
    BindDebugPanels();
    UpdateManagers();
}

void TVialtro3dForm::CreateQuickSettings()
{
    // "Επιλογές 3D" (F2, and the tool button "Επιλογές εμφάνισης"): a change
    // redraws the view.
    auto* settings = new TT3dQuickSettingsForm(this);
    settings->hide();
    // The callback reads FView when a setting changes, so it serves whichever view is current
    // then, and does no more than repaint the control when there is none.
    settings->OnSettingsChanged = [this](TQuickSettingsForm&) {
        if (FView)
            FView->ChangeWorld();
        PolyraControl->update();
    };
    QuickSettingsForm = settings;
    QAction* tb = new QAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                              QString::fromStdString(TranslateText("Επιλογές εμφάνισης")), this);
    tb->setObjectName("tbViewSettings");
    tb->setToolTip(tb->text());
    connect(tb, &QAction::triggered, this, [this] { miQuickSettingsClick(); });
    ToolBar->addAction(tb);
}

// Can be called again and again: SetView and each UpdateControls that is not cut short run it.
// Objects are made once, registrations are checked first, and the road is swapped only when it
// differs.
void TVialtro3dForm::BindInput()
{
    if (!FView)
        return;
    // A camera still registered with another window's input manager leaves that one before joining
    // this one. A camera already here is skipped, so it is not registered twice.
    for (TCamera* c : {FView->Cameras[0], FView->Cameras[1]})
        if (c && c->InputManager != &InputManager) {
            if (c->InputManager)
                c->Unregister();
            c->RegisterWithInputManager(&InputManager);
        }
    // The editor's panels and gadgets take the pointer ahead of the cameras.
    FView->RegisterEditorInput(&InputManager);
    // The markings go on the current object's first road; a change of
    // road ends the action under way.
    if (!FMarkings) {
        // The marking, stripe and line managers share this one adapter and are made together with
        // the button manager. The test on FMarkings therefore stands for all of them, and code
        // below uses FGui, FStripes and FLines without tests of their own.
        FMarkingView = std::make_unique<TFormMarkingView>(*this);
        FMarkings = std::make_unique<TMarkingManager>(FMarkingView.get());
        FMarkings->RegisterWithInputManager(&InputManager);
        FStripes = std::make_unique<road3d::TStripeManager>(FMarkingView.get());
        FLines = std::make_unique<road3d::TLineManager>(FMarkingView.get());
        FGui = std::make_unique<TGuiManager>();
        FGui->Position = polyra::vcTVector2i{{{32, 32}}};
        // The context is asked for at each call because SetSoftware can destroy it and create
        // another; a stored pointer would go stale.
        FGui->GetContextProc = [this](TGuiManager&) { return FView ? FView->GetContext() : nullptr; };
    }
    FGui->InvalidateProc = [this] {
        if (FView)
            FView->ChangeWorld();
    };
    // The overlays draw the buttons (y up) while the manager is shown.
    FView->OverlayS.Hooks.IconButtons = [this] {
        if (FGui && FGui->Visible)
            FGui->Render(true);
    };
    FView->OverlayH.Hooks.IconButtons = [this] {
        if (FGui && FGui->Visible)
            FGui->Render(false);
    };
    // Compares the road model by address. The same road leaves a marking in progress alone, which
    // matters because this runs on every refresh. For another road, or none, each manager ends its
    // action before its list is replaced, so the action ends while its old road is still set.
    if (TCSectionList* road = FirstRoadModel(FView); road != FMarkings->CSectionList) {
        FMarkings->SetAction(maNone);
        FMarkings->CSectionList = road;
        FStripes->SetAction(road3d::saNone);
        FStripes->CSectionList = road;
        FLines->SetAction(road3d::laNone);
        FLines->CSectionList = road;
    }
}

void TVialtro3dForm::tbRoadMarkingsClick()
{
    if (!HasCurrentObject())
        return;
    // Marking starts only with a road present and no marking action under way, so a second click
    // does not restart the one in progress.
    if (FMarkings && FMarkings->CSectionList && FMarkings->Action.Tag == maNone)
        FMarkings->BeginMarking();
    RefreshView();
}

// Brings captions, visibility, messages and bindings in line with the view. It is run after
// changes of state and may be repeated at no harm to actions under way on an unchanged road.
void TVialtro3dForm::UpdateControls()
{
    // While the render grid serves, its workers draw on the view and change
    // it on their own threads: the window leaves it alone, and its controls
    // follow the view when the grid gives it back.
    if (FServing)
        return;
    TCommonForm::UpdateControls();
    TellTerrainGone();
    ShowSectionsLeftOut();
    if (QAction* a = findChild<QAction*>("tbDebugPanels"))
        a->setVisible(InternalFeaturesEnabled);
    if (QAction* a = findChild<QAction*>("mi_StartGridServices"))
        a->setVisible(InternalFeaturesEnabled && GridServicesShowHook());
    // The tool buttons name what they show now: the back end, the layout,
    // the focus camera's mode and the sky state (their menus' items).
    const auto caption = [this](const char* Button, const char* Item) {
        QAction* b = findChild<QAction*>(Button);
        QAction* i = Item ? findChild<QAction*>(Item) : nullptr;
        if (b && i)
            b->setText(i->text());
    };
    if (FView) {
        caption("tbT3dState", FView->FUseSoftware ? "mi_Editor" : "mi_Rendering");
        // A layout that matches none of the named ones is shown as the single one, the last branch
        // of the chain.
        if (const TT3dObjectViewSettings* s = FView->GetT3dObjectViewSettings())
            caption("tbViewMode", s->ViewMode == vmSplitVertical     ? "mi_SplitVertical"
                                  : s->ViewMode == vmSplitHorizontal ? "mi_SplitHorizontal"
                                  : s->ViewMode == vmInset           ? "mi_Inset"
                                                                     : "mi_Single");
        if (const TCamera* c = FView->FocusCamera())
            caption("tbCameraMode", c->Mode == cmRoadSurvey    ? "mi_RoadSurveyCamera"
                                    : c->Mode == cmRoadSurface ? "mi_RoadSurfaceCamera"
                                    : c->Mode == cmRoaming     ? "mi_RoamingCamera"
                                                               : "mi_FreeCamera");
        if (FView->Sky) {
            const TT3dSky& sky = *FView->Sky;
            // The index is checked against the list before use: with three states, 0 to 2 change
            // the caption, while -1 or 3 leave it as it was.
            const int32_t k = sky.Settings.StateIndex;
            if (QAction* b = findChild<QAction*>("tbSkyState"); b && k >= 0 && k < int32_t(sky.Settings.States.size()))
                b->setText(QString::fromStdString(sky.Settings.States[size_t(k)]->Name));
        }
    }
    UpdateDialogCommands();
    // Repeated here because a refresh may follow a change of cameras or of the current object's
    // road.
    BindInput();
    // A scene change that took the managers' terrain or road rebinds them.
    if (FView && TerrainManager) {
        // Works out the terrain and first road the managers should have, with null for a missing
        // one, and compares addresses. Nothing is rebuilt while both still match.
        const TT3dObject* o = FView->CurrentT3dObject();
        const TProjectRoadModel* road =
            o && o->HasRoads() ? dynamic_cast<const TProjectRoadModel*>(&o->CSectionListSet->GetCSectionList(0)) : nullptr;
        // RoadManager is read on the strength of the TerrainManager test above, so the two have to
        // exist together; SetView and the destructor also drop them as a pair.
        if (TerrainManager->Ground != (o ? o->Terrain : nullptr) ||
            RoadManager->CSectionList != (road ? &road->Model() : nullptr))
            UpdateManagers();
    }
    // Runs after the possible rebinding, so the commands are judged on the managers' present
    // terrain and road.
    UpdateEditingCommands();
    if (FView)
        FView->ChangeWorld();
}

void TVialtro3dForm::WorkspaceSet()
{
    TCommonForm::WorkspaceSet();
    TellTerrainGone();
}

// Gives the message once per object and per loss of terrain, although each refresh and each
// WorkspaceSet come here.
void TVialtro3dForm::TellTerrainGone()
{
    const TT3dObject* o = FView ? FView->CurrentT3dObject() : nullptr;
    if (!o)
        return;
    if (!FView->Scene.TerrainGone(*o)) {
        // Forgetting the object once its terrain is there re-arms the message. For an object with
        // Id 7: the first loss is told, later refreshes stay quiet, the terrain returns and 7 is
        // erased, and a second loss is told again.
        FToldTerrainGone.erase(o->Id);
        return;
    }
    // insert reports false in second when the Id was already in the set, which means the user has
    // been told.
    if (!FToldTerrainGone.insert(o->Id).second)
        return;
    AddT3dMessage(TranslateTextFmt("[3D] Το έδαφος του αντικειμένου \"%s\" δεν υπάρχει πια στο έργο (αντικαταστάθηκε ή "
                                   "διαγράφηκε): δεν εμφανίζεται ούτε εξάγεται.",
                                   {o->Name}));
}

// Joins the view's lines for the current object with single spaces and shows them in message slot
// 3. With no object the text stays empty, which also takes down an earlier message.
void TVialtro3dForm::ShowSectionsLeftOut()
{
    const TT3dObject* o = FView ? FView->CurrentT3dObject() : nullptr;
    std::string text;
    if (o)
        for (const std::string& line : FView->Scene.SectionsLeftOut(o->Id))
            text += (text.empty() ? "" : " ") + line;
    if (!text.empty())
        AddMsg(text, 3);
    else if (FSectionsLeftOutShown)
        ClearMsg(3);
    // Remembers whether the slot holds this method's text, so that it is cleared only after having
    // been filled from here and not on every refresh.
    FSectionsLeftOutShown = !text.empty();
}

// The common end of commands that alter the view's state. The state must be changed before the
// call, since the captions and bindings are read from it.
void TVialtro3dForm::RefreshView()
{
    UpdateControls();
    UpdateManagers();
    if (Host)
        Host->UpdateMainMenu();
    if (FView)
        FView->CamerasSetPriorities();
}

void TVialtro3dForm::tbT3dStateClick()
{
    // A true answer from HasCurrentObject also proves that FView is set, which is why it is used
    // here without another test.
    if (HasCurrentObject())
        SetSoftware(!FView->FUseSoftware);
}

void TVialtro3dForm::SetSoftware(bool Software)
{
    if (!FView)
        return;
    FView->FUseSoftware = Software;
    // A new context is made only when rendering is chosen and the present one has no OpenGL. Going
    // back to the editing back end keeps the context that is there.
    if (!Software && !FView->WindowContextHasOpenGL()) {
        FView->DestroyContext();
        FView->CreateContext(PolyraControl->Host());
        // Whatever rendering had set up belonged to the destroyed context, so the flag is dropped
        // for the set-up to be done again in the new one.
        FView->InitializedRendering = false;
    }
    RefreshView();
    // The context may have been created a moment ago, so it is sized here without waiting for the
    // control's next resize.
    if (vcTContext* c = FView->GetContext())
        c->Resize();
    FView->ChangeWorld();
}

void TVialtro3dForm::tbViewModeClick()
{
    // May be null, for the view or for its settings. The object test below is still evaluated
    // first, so its message appears when there is no object.
    TT3dObjectViewSettings* s = FView ? FView->GetT3dObjectViewSettings() : nullptr;
    if (!HasCurrentObject() || !s)
        return;
    // Steps through single, vertical split, horizontal split and inset, then back to single.
    switch (s->ViewMode) {
    case vmSingle: s->ViewMode = vmSplitVertical; break;
    case vmSplitVertical: s->ViewMode = vmSplitHorizontal; break;
    case vmSplitHorizontal: s->ViewMode = vmInset; break;
    default: s->ViewMode = vmSingle; break;
    }
    // Linked cameras make sense only with more than one picture, so the link is dropped, and the
    // focus returns to the first camera.
    if (s->ViewMode == vmSingle) {
        s->ViewLocked = false;
        if (FView->Cameras[0])
            FView->Cameras[0]->SetFocus();
    }
    RefreshView();
}

// A test with a side effect: on failure it shows a message box, so it belongs in commands the user
// gave and not in painting or timer code. When it returns true, both FView and its current object
// are set.
bool TVialtro3dForm::HasCurrentObject() const
{
    if (FView && FView->CurrentT3dObject())
        return true;
    ShowMessageBox(TranslateText("Δεν υπάρχει αντικείμενο στην προβολή 3D."), TMsgKind::Information);
    return false;
}

void TVialtro3dForm::SetViewMode(int32_t Mode)
{
    if (!HasCurrentObject())
        return;
    TT3dObjectViewSettings* s = FView ? FView->GetT3dObjectViewSettings() : nullptr;
    if (!s)
        return;
    // The number is cast without a range check, so callers must pass one of the vm constants, as
    // the menu items do.
    s->ViewMode = TT3dViewMode(Mode);
    if (s->ViewMode == vmSingle)
        s->ViewLocked = false;
    RefreshView();
}

void TVialtro3dForm::tbCameraModeClick()
{
    TCamera* c = FView ? FView->FocusCamera() : nullptr;
    TT3dObject* o = FView ? FView->CurrentT3dObject() : nullptr;
    if (!HasCurrentObject() || !c || !o)
        return;
    // With roads the click goes round four modes: free, road survey, road surface, roaming, and
    // free again.
    if (o->HasRoads()) {
        switch (c->Mode) {
        case cmFree: SetCameraMode(cmRoadSurvey); return;
        case cmRoadSurvey: SetCameraMode(cmRoadSurface); return;
        case cmRoadSurface: SetCameraMode(cmRoaming); return;
        default: SetCameraMode(cmFree); return;
        }
    }
    // Without roads only free and roaming alternate. A camera found in a road mode keeps it, but
    // the call still ends the camera link and refreshes.
    if (c->Mode == cmFree)
        SetCameraMode(cmRoaming);
    else if (c->Mode == cmRoaming)
        SetCameraMode(cmFree);
    else
        SetCameraMode(c->Mode);
}

// Acts on the focus camera alone, so in a split layout the other camera keeps its mode.
void TVialtro3dForm::SetCameraMode(int32_t Mode)
{
    if (!HasCurrentObject())
        return;
    TCamera* c = FView ? FView->FocusCamera() : nullptr;
    if (!c)
        return;
    c->Mode = TCameraMode(Mode);
    // Choosing a mode for one camera ends the link between the two.
    if (TT3dObjectViewSettings* s = FView->GetT3dObjectViewSettings())
        s->ViewLocked = false;
    RefreshView();
}

void TVialtro3dForm::tbCameraModeSwapClick()
{
    if (!HasCurrentObject())
        return;
    FView->CamerasSwap();
    RefreshView();
}

void TVialtro3dForm::tbCameraLockClick()
{
    TT3dObjectViewSettings* s = FView ? FView->GetT3dObjectViewSettings() : nullptr;
    if (!s)
        return;
    s->ViewLocked = !s->ViewLocked;
    // A checkable action flips its own mark when clicked. Setting it from the settings makes the
    // stored value the one that counts.
    if (QAction* a = findChild<QAction*>("tbCameraLock"))
        a->setChecked(s->ViewLocked);
    if (!s->ViewLocked)
        return;
    // On linking, the camera in focus leads and the other is brought into line. If the focus is
    // not on the first camera, the second one leads.
    TCamera* follow = FView->FocusCamera() == FView->Cameras[0] ? FView->Cameras[0] : FView->Cameras[1];
    if (follow)
        follow->UpdateLinkedCamera();
    FView->ChangeWorld();
}

void TVialtro3dForm::tbSkyStateClick()
{
    if (!HasCurrentObject() || !FView->Sky)
        return;
    TT3dSky& sky = *FView->Sky;
    const int32_t n = int32_t(sky.Settings.States.size());
    // Nothing to step through, and the remainder below would divide by zero.
    if (n == 0)
        return;
    // The request starts as a full copy of the settings in force, so that applying it changes only
    // the state. The index wraps: with three states, 2 becomes (2 + 1) % 3 = 0.
    sky.ReqSettings.CopyFrom(sky.Settings);
    sky.ReqSettings.StateIndex = (sky.Settings.StateIndex + 1) % n;
    sky.ApplySettings();
    RefreshView();
}

void TVialtro3dForm::tbCurrentT3dObjectClick()
{
    if (!FView)
        return;
    if (FView->Scene.Count() == 0) {
        ShowMessageBox(TranslateText("Δεν υπάρχει αντικείμενο στην προβολή 3D."), TMsgKind::Information);
        return;
    }
    // The empty scene has been dealt with above, so the divisor is not zero. With three objects
    // index 2 goes on to 0, and a single object is simply chosen again.
    SetCurrentObject((FView->CurrentT3dObjectIndex() + 1) % FView->Scene.Count());
}

void TVialtro3dForm::SetCurrentObject(int32_t Index)
{
    if (!FView)
        return;
    // The index is passed on unchecked; the button's handler keeps it in range by the remainder.
    FView->SetCurrentT3dObjectIndex(Index);
    RefreshView();
}

TInspector2Form* TVialtro3dForm::GetInspectorForm() { return Host ? Host->InspectorForm(Workspace3d) : nullptr; }

// Turns a control pixel into the position text for the status bar by picking what lies under it.
// No view, no ray, or a hit on something other than the grid or the world gives an empty text.
std::string TVialtro3dForm::PointerStatus(int32_t X, int32_t Y)
{
    if (!FView)
        return {};
    vcTVector3 ro{}, rd{};
    if (!FView->GetRay(X, Y, ro, rd))
        return {};
    const TGrx3dHit hit = FView->DoPicking(X, Y, ro, rd);
    if (hit.Tag != hcGrid && hit.Tag != hcWorld)
        return {};
    const vcTVector3 p = FView->T3dToHal(hit.P);
    std::string s = "X=" + Fixed3(p.X) + "  Y=" + Fixed3(p.Y);
    // Height is given only for a hit on the world, for example "X=12.500  Y=7.000  Z=103.250"; a
    // hit on the grid stops after Y.
    if (hit.Tag == hcWorld)
        s += "  Z=" + Fixed3(p.Z);
    return s;
}

bool TVialtro3dForm::PolyraControlKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    if (!FView)
        return TCommonForm::PolyraControlKeyDown(Key, Shift);
    // The hint: the space bar asks for it at once, Escape hides it, any
    // other key restarts the wait.
    THints& hints = *FView->Hints;
    // The space bar is used up here: it reaches neither the input manager nor the base class.
    if (Key == Qt::Key_Space) {
        hints.RequestHint();
        PolyraControl->update();
        return true;
    }
    // Escape hides the hint but is not used up, so the same key press goes on to the input manager
    // and can act there too.
    if (Key == Qt::Key_Escape && hints.State == hsShown) {
        hints.SetState(hsHidden);
        FView->ChangeWorld();
    } else if (hints.State == hsClear) {
        hints.SetState(hsClear);
    }
    bool handled = false;
    // A zero code means the key has no counterpart for the input manager, which is then not asked.
    if (const uint16_t k = InputKeyOfQtKey(Key))
        InputManager.KeyDown(k, InputShiftOf(Shift, Qt::NoButton), handled);
    // The page keys move the elevation by 10 up or down only if no input object took them first.
    if (!handled && (Key == Qt::Key_PageUp || Key == Qt::Key_PageDown)) {
        FView->ChangeElevation(Key == Qt::Key_PageUp ? 10 : -10);
        FView->ChangeWorld();
        handled = true;
    }
    if (handled) {
        PolyraControl->update();
        return true;
    }
    return TCommonForm::PolyraControlKeyDown(Key, Shift);
}

void TVialtro3dForm::PolyraControlMouseDown(QMouseEvent* E)
{
    // Takes the keyboard focus, so that the keys for hints, elevation and the managers come to
    // this control after a click.
    PolyraControl->setFocus();
    if (!FView)
        return;
    const QPoint p = E->position().toPoint();
    // The divider between view panels has first claim on a press. Once a drag begins, the input
    // manager does not see the press, and the move and release handlers keep the rest of the drag
    // from it as well.
    if (!PanelDrag.Moving && PanelDrag.Begin(Project, *FView, p.x(), p.y())) {
        PolyraControl->setCursor(ScreenCursor(3));
        PolyraControl->update();
        return;
    }
    bool handled = false;
    InputManager.MouseDown(InputButtonOf(E->button()), InputShiftOf(E->modifiers(), E->buttons()), p.x(), p.y(),
                           handled);
    PolyraControl->update();
}

void TVialtro3dForm::PolyraControlMouseMove(QMouseEvent* E)
{
    const QPoint p = E->position().toPoint();
    // Stored before the view test, so the position is already known when a view is attached later.
    FPointer = p;
    if (!FView)
        return;
    // During a panel drag the move goes to the drag alone; cameras, managers, hint and status text
    // stay as they are.
    if (PanelDrag.Moving) {
        PanelDrag.Move(Project, *FView, p.x(), p.y());
        PolyraControl->update();
        return;
    }
    if (PanelDrag.Mark(Project, *FView, p.x(), p.y()))
        FView->ChangeWorld();
    bool handled = false;
    InputManager.MouseMove(InputShiftOf(E->modifiers(), E->buttons()), p.x(), p.y(), handled);
    FView->Hints->PointerMoved(p.x(), p.y());
    // Has to follow the input manager's call, since that is where a camera may have moved.
    KeepEditingPreview();
    // Moves come in great numbers, so the control is repainted only if something took the move or
    // the view is marked as changed.
    if (handled || FView->Changed || FView->PreChanged)
        PolyraControl->update();
    AddMsg(PointerStatus(p.x(), p.y()), 0);
}

void TVialtro3dForm::KeepEditingPreview()
{
    // A camera that moved redrew the scene: the editing preview goes over
    // the new picture again.
    if (FView && FView->Changed && FView->OnCachedDraw)
        FView->ChangePreview();
}

// Periodic work: the hint's timing and the editor's own tick. It is skipped without a view, while
// the control is hidden and during a recording.
void TVialtro3dForm::TimerProcess()
{
    if (!FView || !PolyraControl->isVisible() || FView->Recording)
        return;
    FView->Hints->Process();
    if (FView->EditorTick())
        FView->ChangeWorld();
    // Read after the tick, so a change made there can be painted in the same round, while an idle
    // view costs no repaint.
    if (FView->Changed || FView->PreChanged)
        PolyraControl->update();
}

void TVialtro3dForm::PolyraControlMouseUp(QMouseEvent* E)
{
    if (!FView)
        return;
    const QPoint p = E->position().toPoint();
    if (PanelDrag.Moving) {
        // The end position is passed along, so the last stretch since the previous move counts.
        // The cursor set at the press is put back below.
        PanelDrag.End(Project, *FView, p.x(), p.y());
        PolyraControl->setCursor(ScreenCursor(1));
        PolyraControl->update();
        return;
    }
    bool handled = false;
    InputManager.MouseUp(InputButtonOf(E->button()), InputShiftOf(E->modifiers(), E->buttons()), p.x(), p.y(),
                         handled);
    // A click that nothing took hides the hint.
    if (!handled && FView->Hints->State == hsShown) {
        FView->Hints->SetState(hsHidden);
        FView->ChangeWorld();
    }
    KeepEditingPreview();
    PolyraControl->update();
}

void TVialtro3dForm::PolyraControlMouseWheel(QWheelEvent* E)
{
    TCommonForm::PolyraControlMouseWheel(E);
    if (!FView)
        return;
    // A notch toward the user is -120, as the angle Qt reports.
    const QPoint p = E->position().toPoint();
    bool handled = false;
    InputManager.MouseWheel(InputShiftOf(E->modifiers(), E->buttons()), E->angleDelta().y(), p.x(), p.y(), handled);
    KeepEditingPreview();
    // An accepted wheel event is not passed on to the parent widget, which might otherwise scroll.
    E->accept();
    PolyraControl->update();
}

// Draws one frame inside a pushed context state. An error in drawing is caught here, because the
// state must be popped at the end and the exception must not travel into Qt's event code.
void TVialtro3dForm::PolyraControlPaint()
{
    // During the render grid's work the view belongs to its threads, so the window does not draw
    // it.
    if (Closing || FServing || !FView || !FView->GetContext())
        return;
    vcPushState(vcsmContext);
    vcSetContext(FView->GetContext());
    // Noted before the try block so that the handler can compare. If the depth was 1 here and 4
    // when a pass failed, three pops bring it back to 1.
    const int32_t projectionDepth = vcTransforms3.ProjectionDepth, modelViewDepth = vcTransforms3.ModelViewDepth;
    try {
        FView->Draw();
        // A good frame clears the error and re-arms the log, so a failure after it is logged
        // again, while a row of failing frames gives one line.
        FPaintError.clear();
        FPaintErrorLogged = false;
    } catch (const std::exception& e) {
        // A pass that failed half way leaves the matrix stacks as they were
        // before the frame, so that the next frames do not fill them.
        while (vcTransforms3.ProjectionDepth > projectionDepth)
            vcPopMatrix3(0);
        while (vcTransforms3.ModelViewDepth > modelViewDepth)
            vcPopMatrix3(1);
        // A frame that fails says why once in the log and in the window,
        // and the next paint tries again.
        FPaintError = e.what();
        if (!FPaintErrorLogged) {
            LogLine("[3D] " + FPaintError);
            FPaintErrorLogged = true;
        }
        AddMsg(FPaintError, 2);
        // Drawing the error text may fail for the same reason as the frame, so it has a guard of
        // its own and the code still gets to the update and the pop below.
        try {
            FView->DrawPaintError(FPaintError);
        } catch (const std::exception&) {
            // The log holds the reason.
        }
    }
    // An OpenGL frame is presented by a swap, a software one from the surface.
    vcUpdate(FView->GetContext()->GraphicsMode);
    // Matches the push at the start and is reached by failed frames too; without it each paint
    // would leave one more state on the stack.
    vcPopState();
}

void TVialtro3dForm::PolyraControlResize()
{
    if (!FView || !FView->GetContext())
        return;
    FView->GetContext()->Resize();
    // Framing the scene waits for a real size, since a width or height of 1 or less gives no
    // usable picture. The flag is cleared first, so it happens once and later resizes keep the
    // user's camera.
    if (FrameWhenSized && FView->GetContext()->GetWidth() > 1 && FView->GetContext()->GetHeight() > 1) {
        FrameWhenSized = false;
        // The panel placement is worked out for the new size before the extents are fitted to it.
        FView->GetViewPanelPlacement();
        FView->ZoomExtents();
    }
    FView->ChangeWorld();
}

}  // namespace vialtro

namespace vialtro {

// ---- the in-view panels ----

using namespace panels3d;

// Makes the panel manager and its button once, from the constructor. What depends on the view is
// added by BindDebugPanels when a view arrives.
void TVialtro3dForm::CreateDebugPanels()
{
    DebugPanels = std::make_unique<TDebugPanelManager3d>(this);
    CreateDebugPanels3d(*DebugPanels);
    DebugPanels->RegisterWithInputManager(&InputManager);
    // The panels are drawn with the overlay, which is part of the scene's
    // image: a change of them draws the scene again.
    DebugPanels->InvalidateProc = [this] {
        if (FView)
            FView->ChangeWorld();
        PolyraControl->update();
    };
    QAction* a = new QAction(QStringLiteral("Panels"), this);
    a->setObjectName("tbDebugPanels");
    a->setToolTip(QStringLiteral("Panels"));
    a->setCheckable(true);
    // Only the first value: UpdateControls sets the visibility again from the same flag.
    a->setVisible(InternalFeaturesEnabled);
    connect(a, &QAction::triggered, this, [this] { tbDebugPanelsClick(); });
    addAction(a);
    ToolBar->addAction(a);
}

// Installs the drawing hooks on the view and the callbacks through which the panels read and
// change it. It is run for each view that SetView attaches.
void TVialtro3dForm::BindDebugPanels()
{
    if (!FView || !DebugPanels)
        return;
    // The overlay calls the hook in its inner area; the panels draw in
    // control pixels, as the pointer gives them.
    TDebugPanelManager3d* panels = DebugPanels.get();
    TGrx3d* view = FView;
    // The hook keeps bare pointers to the manager and the view and owns neither, which is why the
    // destructor empties it before deleting the manager.
    FView->OverlayS.Hooks.DebugPanels = [panels, view] {
        if (!panels->Visible)
            return;
        // A pushed viewport keeps none of its settings: the matrices are
        // pushed on their own.
        vcPushState(vcsmViewport);
        vcPushState(vcsmMatrix);
        vcSetViewportBounds(0, 0, view->OverlayS.Width, view->OverlayS.Height);
        // Height stands before 0 in the last pair, so y grows downwards like the pointer's. A
        // panel drawn at (10, 20) is then also hit at (10, 20).
        vcSetWindow(0, view->OverlayS.Width, view->OverlayS.Height, 0);
        panels->Render(true);
        // Two pops for the two pushes above, undone in reverse order: matrices first, then
        // viewport.
        vcPopState();
        vcPopState();
    };
    FView->OverlayH.Hooks.DebugPanels = [panels, view] {
        if (!panels->Visible)
            return;
        vcPushState(vcsmViewport);
        vcSetViewportBounds(0, 0, view->OverlayH.Width, view->OverlayH.Height);
        BeginOverlay2D(0, view->OverlayH.Width, view->OverlayH.Height, 0, OverlayOffset);
        panels->Render(false);
        vcPopState();
    };
    // These callbacks look up FView when called, so they follow a change of view and give zero
    // when there is nothing to read.
    panels->ViewInfo.FramesPerSecond = [this] {
        polyra::vcTContext* c = FView ? FView->RenderTarget() : nullptr;
        return c ? c->FramesPerSecond : 0.0;
    };
    panels->ViewInfo.CameraSurveyAngle = [this] {
        TCamera* c = FView ? FView->ActiveCamera : nullptr;
        return c ? c->AsRoadSurvey.Angles.X : 0.0;
    };
    // Captured by copy in the callbacks below, because this local is gone by the time they run. It
    // gives null without an object.
    auto terrain = [this]() -> TTerrain* {
        TT3dObject* o = FView ? FView->CurrentT3dObject() : nullptr;
        return o ? o->Terrain : nullptr;
    };
    panels->ViewInfo.InvalidateTerrainStreams = [terrain] {
        if (TTerrain* t = terrain())
            t->InvalidateStreams();
    };
    // The lightmap is built from the sky's present light colour, so it needs a sky as well as the
    // terrain's DEM; if either is missing nothing happens.
    panels->ViewInfo.RebuildTerrainLightmap = [this, terrain] {
        TTerrain* t = terrain();
        if (!t || !t->DEM || !FView || !FView->Sky)
            return;
        polyra::vcTColor3 light{};
        FView->Sky->GetLightColor(light);
        t->DEM->CreateLightmap(light, T3dSwitches().DemTiles);
    };
    panels->ViewInfo.ExternalViewChanged = [this] {
        if (!FView)
            return;
        // The switch turns the input of the two external cameras on or off. A camera without an
        // input object is passed over.
        for (TCamera* c : {FView->CamerasExt[0], FView->CamerasExt[1]})
            if (c && c->InputObject)
                c->InputObject->SetEnabled(T3dSwitches().ExternalView);
        FView->ChangeWorld();
    };
    // The tuning pages' follow-ups on the road model the managers edit: its
    // own furniture and the managers' items.
    panels->ViewInfo.InvalidateStripes = [this] {
        if (FStripes && FStripes->CSectionList) {
            FStripes->CSectionList->InvalidateStripes();
            FStripes->InvalidateAll();
        }
    };
    panels->ViewInfo.InvalidateLines = [this] {
        if (FLines && FLines->CSectionList) {
            // Lines are invalidated one by one on the model, then the manager's own items follow,
            // so both are rebuilt alike.
            for (auto& l : FLines->CSectionList->Lines)
                l->Invalidate();
            FLines->InvalidateAll();
        }
    };
    panels->ViewInfo.InvalidateMarkings = [this] {
        if (FMarkings && FMarkings->CSectionList) {
            FMarkings->CSectionList->InvalidateMarkings();
            FMarkings->InvalidateAll();
        }
    };
    panels->ViewInfo.InvalidateRoadStreams = [this] {
        TT3dObject* o = FView ? FView->CurrentT3dObject() : nullptr;
        if (!o || !o->CSectionListSet)
            return;
        // Goes through all the road sets of the object, not only the first one that the managers
        // edit, and skips lists of another type.
        for (int32_t i = 0; i < o->CSectionListSet->Count(); ++i)
            if (auto* road = dynamic_cast<TProjectRoadModel*>(&o->CSectionListSet->GetCSectionList(i)))
                road->Model().InvalidateStreams();
    };
    panels->ViewInfo.TerrainRendererCounts = [this] {
        // Starts at zero, so without a view or terrain renderer the panels show four zeros. The
        // order is patches, patch triangles, links, link triangles, and the reader of the array
        // relies on it.
        std::array<int32_t, 4> counts{};
        if (FView && FView->TerrainDEMRenderer) {
            const TTerrainDEMRendererInfo& i = FView->TerrainDEMRenderer->Info;
            counts = {i.PatchCount, i.PatchTriangleCount, i.LinkCount, i.LinkTriangleCount};
        }
        return counts;
    };
    panels->ViewInfo.Gui3Manager = [this]() -> TGui3ObjectManager* {
        return FView && FView->Editor ? FView->Editor->Gui3ObjectManager.get() : nullptr;
    };
}

void TVialtro3dForm::tbDebugPanelsClick()
{
    DebugPanels->Visible = !DebugPanels->Visible;
    // Hiding the panels ends their action, so that a drag or edit does not go on in panels nobody
    // can see.
    if (!DebugPanels->Visible)
        DebugPanels->SetAction(paNone);
    // The mark is taken from Visible and not from the click, so the button stays right if this
    // method is called in another way.
    if (QAction* a = findChild<QAction*>("tbDebugPanels"))
        a->setChecked(DebugPanels->Visible);
    if (FView)
        FView->ChangeWorld();
    PolyraControl->update();
}

}  // namespace vialtro
