/*
 * A dockable window that puts its own 3D view into the project and shows one scene object, or
 * none, through it. The constructor builds the widgets; Initialize, called once Project is set,
 * makes the view and connects the input, and Finalize undoes this in reverse. Mouse events go
 * first to a panel drag and otherwise to the input manager, where the view's cameras are
 * registered. Changes end in a repaint request, and Paint does the drawing. The project owns the
 * view, so Grx3d is a plain pointer that must be cleared when the view is erased.
 */
#include "view3d/workspace/t3d_view_form.h"

#include "core/log.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/project_models.h"
#include "engine/context.h"
#include "engine/qt/polyra_control.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_output.h"
#include "engine/immediate_2d.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "terrain/terrain_view_settings.h"
#include "ui/cursors.h"
#include "ui/elided_tool_button.h"
#include "ui/docking/dockable_form_host.h"
#include "view3d/tuning/tuning_switches.h"
#include "view3d/dialogs/t3d_quick_settings_form.h"
#include "view3d/scene/grx3d.h"
#include "view3d/workspace/vialtro3d_form.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace vialtro {

using namespace polyra;

namespace {

QString Q(const std::string& S) { return QString::fromStdString(S); }

}  // namespace

TT3dViewForm::TT3dViewForm(QWidget* Parent) : TDockableForm(Parent)
{
    setObjectName("T3dView");
    setWindowTitle(Q(TranslateText("3D")));
    DockGroup = 2;
    DockGroupSet = {2};
    // A disabled or hidden window takes neither the focus nor the quick-settings host.
    OnCaptionClick = [this](TDockableFormBase&) {
        if (isEnabled() && isVisible()) {
            PolyraControl->setFocus();
            ActivatePanel();
        }
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* pnControls = new QWidget(this);
    pnControls->setObjectName("pnControls");
    auto* bars = new QHBoxLayout(pnControls);
    bars->setContentsMargins(0, 0, 0, 0);
    bars->setSpacing(0);
    auto* tbControls1 = new QToolBar(pnControls);
    tbControls1->setObjectName("tbControls1");
    auto* tbControls2 = new QToolBar(pnControls);
    tbControls2->setObjectName("tbControls2");
    bars->addWidget(tbControls1);
    bars->addWidget(tbControls2);
    bars->addStretch(1);
    pmCurrentT3dObject = new QMenu(this);
    pmCurrentT3dObject->setObjectName("pmCurrentT3dObject");
    tbCurrentT3dObject = new TElidedToolButton(tbControls1);
    tbCurrentT3dObject->setObjectName("tbCurrentT3dObject");
    tbCurrentT3dObject->setToolTip(Q(TranslateText("Εμφανιζόμενο αντικείμενο")));
    tbCurrentT3dObject->setMenu(pmCurrentT3dObject);
    tbCurrentT3dObject->setPopupMode(QToolButton::MenuButtonPopup);
    tbCurrentT3dObject->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tbCurrentT3dObject->setMinimumWidth(110);
    connect(tbCurrentT3dObject, &QToolButton::clicked, this, [this] { tbCurrentT3dObjectClick(); });
    tbControls1->addWidget(tbCurrentT3dObject);
    tbControls1->addSeparator();
    tbQuickSettings = new QToolButton(tbControls2);
    tbQuickSettings->setObjectName("tbQuickSettings");
    tbQuickSettings->setToolTip(Q(TranslateText("Επιλογές")));
    tbQuickSettings->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    connect(tbQuickSettings, &QToolButton::clicked, this, [this] { tbQuickSettingsClick(); });
    tbControls2->addWidget(tbQuickSettings);
    layout->addWidget(pnControls);
    PolyraControl = new TPolyraControl(this);
    PolyraControl->setObjectName(objectName() + "PolyraControl");
    PolyraControl->setFocusPolicy(Qt::StrongFocus);
    // Set here rather than in Initialize, and kept by Finalize, because an unbound window must
    // still paint its background.
    PolyraControl->OnPaint = [this](TPolyraControl*) { Paint(); };
    FFollowTimer = new QTimer(this);
    FFollowTimer->setObjectName("FollowTimer");
    FFollowTimer->setSingleShot(true);
    FFollowTimer->setInterval(FollowFrameMs);
    connect(FFollowTimer, &QTimer::timeout, this, [this] { Follow(); });
    PolyraControl->Host()->OnInvalidate = [this] {
        // A running timer is not restarted, so a steady stream of requests cannot put the repaint
        // off. Requests at 0, 5 and 12 ms give one Follow at about 16 ms.
        if (!FFollowTimer->isActive())
            FFollowTimer->start();
    };
    layout->addWidget(PolyraControl, 1);
    QuickSettingsForm = new TT3dQuickSettingsForm(this);
    QuickSettingsForm->hide();
    QuickSettingsForm->OnSettingsChanged = [this](TQuickSettingsForm&) { InvalidateContext(); };
    UpdateCaption();
}

// The child widgets still exist here, since the QWidget base deletes them after this body has run,
// so Finalize can detach their handlers.
TT3dViewForm::~TT3dViewForm() { Finalize(); }

std::string TT3dViewForm::NoObjectText() const { return "<" + TranslateText("Καμία επιλογή") + ">"; }

int32_t TT3dViewForm::GetDefaultT3dObjectId() const
{
    auto* scene = Project ? dynamic_cast<TVialtro3d*>(Project->Vialtro3d.get()) : nullptr;
    if (!scene || scene->T3dObjects.empty())
        return -1;
    // The first object in list order that has roads wins; one without roads is taken only when
    // none has any.
    for (const auto& o : scene->T3dObjects)
        if (o->HasRoads())
            return o->Id;
    return scene->T3dObjects.front()->Id;
}

void TT3dViewForm::Initialize()
{
    // Needs Project, and does nothing on a window already bound; Finalize must come before binding
    // to another project.
    if (!Project || Grx3d)
        return;
    ReadT3dObjectsFromProject();
    T3dObjectId = GetDefaultT3dObjectId();
    // The view comes from the registry. Without a usable factory the window stays unbound: Grx3d
    // is null, no input handler is set and Paint fills the background.
    const auto factory = ProjectModelRegistry().Views.find(ViewType3d);
    if (factory == ProjectModelRegistry().Views.end() || !factory->second)
        return;
    std::unique_ptr<TProjectView> made = factory->second(*Project, -1, false);
    auto* view = dynamic_cast<TGrx3d*>(made.get());
    // If the factory made some other kind of view, made still owns it and frees it on return.
    if (!view)
        return;
    // One of the project's views, so that scene changes reach it; not a
    // work window's, so it is not saved.
    made->Workspace = false;
    // Ownership moves to the project here. The plain pointer taken above stays good, because
    // moving the unique_ptr does not move the view.
    Project->ListOfGrx.push_back(std::move(made));
    Grx3d = view;
    Grx3d->CreateSoftwareContext(PolyraControl->Host());
    Grx3d->FUseSoftware = true;
    Grx3d->ViewSettings->TerrainShading->ColorMapping.Legend = false;
    Grx3d->PointerPosition = [this](int32_t& X, int32_t& Y) {
        const QPoint p = PolyraControl->mapFromGlobal(QCursor::pos());
        // Returning false leaves X and Y untouched when the pointer is outside the control.
        if (!PolyraControl->rect().contains(p))
            return false;
        X = p.x();
        Y = p.y();
        return true;
    };
    // Goes to the view directly: SetT3dObjectId would also register the cameras, and there is no
    // input manager yet.
    if (T3dObjectId >= 0)
        Grx3d->SetCurrentT3dObjectId(T3dObjectId);
    if (Grx3d->Cameras[0]) {
        Grx3d->Cameras[0]->Mode = cmFree;
        Grx3d->GetViewPanelPlacement();
        Grx3d->Cameras[0]->ZoomExtents();
    }
    InputManager = std::make_unique<TInputManager>();
    // Needs both the view and the input manager, and returns without effect if either is missing.
    RegisterCameras();
    PolyraControl->OnKeyDown = [this](TPolyraControl*, QKeyEvent* E) {
        if (KeyDown(E))
            E->accept();
        else
            E->ignore();
    };
    PolyraControl->OnMouseDown = [this](TPolyraControl*, QMouseEvent* E) { MouseDown(E); };
    PolyraControl->OnMouseMove = [this](TPolyraControl*, QMouseEvent* E) { MouseMove(E); };
    PolyraControl->OnMouseUp = [this](TPolyraControl*, QMouseEvent* E) { MouseUp(E); };
    PolyraControl->OnMouseWheel = [this](TPolyraControl*, QWheelEvent* E) { MouseWheel(E); };
    PolyraControl->OnResize = [this](TPolyraControl*) { Resize(); };
    QuickSettingsForm->Project = Project;
    QuickSettingsForm->Settings = Grx3d;
    QuickSettingsForm->Grx3d = Grx3d;
    // The host is asked first so that this window never adds a second pair for itself.
    if (QuickSettingsHost && !QuickSettingsHost->GetHostedControlPairByControlOwner(this))
        QuickSettingsHost->AddHostedControlPair(this, QuickSettingsForm);
    UpdateCaption();
    InvalidateContext();
}

void TT3dViewForm::Finalize()
{
    // Can run again, as when the destructor follows an explicit call: the pointers are null by
    // then and the steps that need them are skipped.
    if (QuickSettingsHost)
        if (THostedControlPair* pair = QuickSettingsHost->GetHostedControlPairByControlOwner(this))
            QuickSettingsHost->RemoveHostedControlPair(pair);
    if (QuickSettingsForm) {
        // The form outlives the view, so its pointers must be cleared before the view is freed
        // below.
        QuickSettingsForm->Project = nullptr;
        QuickSettingsForm->Settings = nullptr;
        QuickSettingsForm->Grx3d = nullptr;
    }
    if (PolyraControl) {
        PolyraControl->OnKeyDown = nullptr;
        PolyraControl->OnMouseDown = PolyraControl->OnMouseMove = PolyraControl->OnMouseUp = nullptr;
        PolyraControl->OnMouseWheel = nullptr;
        PolyraControl->OnResize = nullptr;
    }
    // The cameras leave the input before it goes, and the view goes last.
    if (Grx3d)
        for (TCamera* c : {Grx3d->Cameras[0], Grx3d->Cameras[1], Grx3d->CamerasExt[0], Grx3d->CamerasExt[1]})
            if (c && InputManager && c->InputManager == InputManager.get()) {
                // Only cameras registered with this window's manager are detached. The callback
                // captures this window, so it must go too.
                c->Unregister();
                c->ActionChangedProc = nullptr;
            }
    InputManager.reset();
    PanelDrag.Moving = false;
    if (Project && Grx3d) {
        // The engine must not keep a current context that belongs to the view about to be freed.
        if (vcGetContext() == Grx3d->GetContext())
            vcSetContext(nullptr);
        // Erasing the unique_ptr frees the view; from here until the assignment below Grx3d points
        // at nothing usable.
        std::erase_if(Project->ListOfGrx, [this](const auto& v) { return v.get() == Grx3d; });
    }
    Grx3d = nullptr;
    Project = nullptr;
    T3dObjectId = -1;
    UpdateCaption();
    if (PolyraControl)
        PolyraControl->update();
}

// May be called again whenever the view's cameras may have changed: those already in this manager
// are skipped, and the others are moved into it.
void TT3dViewForm::RegisterCameras()
{
    if (!Grx3d || !InputManager)
        return;
    for (int32_t i = 0; i < 2; ++i) {
        for (TCamera* c : {Grx3d->Cameras[size_t(i)], Grx3d->CamerasExt[size_t(i)]}) {
            if (!c || c->InputManager == InputManager.get())
                continue;
            // A camera held by another manager leaves that one before joining this one.
            if (c->InputManager)
                c->Unregister();
            c->RegisterWithInputManager(InputManager.get());
            c->ActionChangedProc = [this](TCamera& Camera) { CameraActionChanged(Camera); };
            if (c->InputObject) {
                const bool ext = c == Grx3d->CamerasExt[size_t(i)];
                c->InputObject->Name = "Camera " + std::to_string(i) + (ext ? " (Ext)" : "");
                // The second camera of each index takes input only while the external-view switch
                // is on.
                if (ext)
                    c->InputObject->SetEnabled(T3dSwitches().ExternalView);
            }
        }
    }
    Grx3d->CamerasSetPriorities();
}

// The cursor of a camera's gesture: 1 none, 3 a pan, 8 a rotation about
// both axes, 9 about the pitch only, 10 about the heading only; 0 leaves
// the cursor as it is.
int32_t CameraActionCursor(const TCamera& Camera)
{
    switch (Camera.Action.Tag) {
    case caNone: return 1;
    case caPan: return 3;
    case caRotate:
        // Axis 1 gives 8 + 1 = 9; an axis outside 0 to 2 gives 0, which keeps the current cursor.
        return Camera.Action.RotationAxis >= 0 && Camera.Action.RotationAxis <= 2 ? 8 + Camera.Action.RotationAxis : 0;
    default: return 0;
    }
}

void TT3dViewForm::CameraActionChanged(TCamera& Camera)
{
    // The callback set in RegisterCameras ends here. A result of 0 is false, so setCursor is
    // skipped.
    if (const int32_t cursor = CameraActionCursor(Camera))
        PolyraControl->setCursor(ScreenCursor(cursor));
}

// Changes the choice only; the caption and the repaint are left to the caller, as in ObjectChosen.
// Without a view the id is just stored.
void TT3dViewForm::SetT3dObjectId(int32_t Id)
{
    T3dObjectId = Id;
    if (Id == -1 || !Grx3d)
        return;
    Grx3d->SetCurrentT3dObjectId(Id);
    // The view may now have cameras that this input manager does not know yet.
    RegisterCameras();
}

void TT3dViewForm::UpdateCaption()
{
    // Stays in place when the id is -1, no project is bound or no object has the id.
    std::string caption = NoObjectText();
    auto* scene = Project ? dynamic_cast<TVialtro3d*>(Project->Vialtro3d.get()) : nullptr;
    if (T3dObjectId >= 0 && scene)
        for (const auto& o : scene->T3dObjects)
            if (o->Id == T3dObjectId)
                caption = o->Name;
    tbCurrentT3dObject->setText(Q(caption));
}

void TT3dViewForm::ReadT3dObjectsFromProject()
{
    // The menu is built from nothing each time, so no entry is left with the id of a removed
    // object.
    pmCurrentT3dObject->clear();
    const auto add = [this](const std::string& Caption, int32_t Id) {
        QAction* a = pmCurrentT3dObject->addAction(Q(Caption));
        a->setData(Id);
        // Id is captured by value because the list it came from may change before the entry is
        // chosen.
        connect(a, &QAction::triggered, this, [this, Id] {
            SetT3dObjectId(Id);
            ObjectChosen();
        });
    };
    add(NoObjectText(), -1);
    if (auto* scene = Project ? dynamic_cast<TVialtro3d*>(Project->Vialtro3d.get()) : nullptr)
        for (const auto& o : scene->T3dObjects)
            add(o->Name, o->Id);
}

// The common end of a choice from the menu and of a click on the button, run after the id is set.
void TT3dViewForm::ObjectChosen()
{
    UpdateCaption();
    QuickSettingsForm->UpdateControls();
    InvalidateContext();
}

void TT3dViewForm::tbCurrentT3dObjectClick()
{
    auto* scene = Project ? dynamic_cast<TVialtro3d*>(Project->Vialtro3d.get()) : nullptr;
    if (!scene)
        return;
    const auto& objects = scene->T3dObjects;
    // Holds the position after the object shown. Of three objects, the second gives i = 2 and so
    // the third; the third gives i = 3, the size, and so -1. With -1 nothing matches, i stays 0
    // and the first comes next. An empty list gives 0 == 0 and so -1, without indexing.
    int32_t i = 0;
    for (size_t k = 0; k < objects.size(); ++k)
        if (objects[k]->Id == T3dObjectId)
            i = int32_t(k) + 1;
    SetT3dObjectId(i == int32_t(objects.size()) ? -1 : objects[size_t(i)]->Id);
    ObjectChosen();
}

void TT3dViewForm::UpdateT3dObjects()
{
    ReadT3dObjectsFromProject();
    // The object shown was rebuilt, or a road was built on the terrain it
    // showed alone: the view went on to the new object (a rebuilt one with
    // its cameras and gadgets), and the window shows it.
    if (Grx3d && Grx3d->TakeFollowedRebuild() && T3dObjectId >= 0)
        if (const TT3dObject* rebuilt = Grx3d->CurrentT3dObject()) {
            T3dObjectId = rebuilt->Id;
            // Needed here because the new id is found in the list below, so SetT3dObjectId, which
            // would register the cameras, does not run.
            RegisterCameras();
        }
    auto* scene = Project ? dynamic_cast<TVialtro3d*>(Project->Vialtro3d.get()) : nullptr;
    const bool shown = scene && std::any_of(scene->T3dObjects.begin(), scene->T3dObjects.end(),
                                            [this](const auto& o) { return o->Id == T3dObjectId; });
    // Runs after the rebuilt object was followed; testing earlier would miss the old id and fall
    // back to the default object.
    if (!shown)
        SetT3dObjectId(GetDefaultT3dObjectId());
    UpdateCaption();
    InvalidateContext();
}

void TT3dViewForm::InvalidateContext()
{
    // The view is told first, so that the paint requested next draws the changed world.
    if (Grx3d)
        Grx3d->ChangeWorld();
    PolyraControl->update();
}

void TT3dViewForm::Follow()
{
    // A hidden control is not painted; Qt paints it as it shows, and the
    // view then draws the world it was told of.
    if (PolyraControl->isVisible())
        PolyraControl->update();
}

// Brings this window's options to the front of the host and then refreshes their controls. Does
// nothing while unbound or without a host.
void TT3dViewForm::ActivatePanel()
{
    if (!Project || !QuickSettingsHost)
        return;
    QuickSettingsHost->SetActiveHostedControlPair(QuickSettingsHost->GetHostedControlPairByControlOwner(this));
    QuickSettingsForm->UpdateControls();
}

void TT3dViewForm::tbQuickSettingsClick()
{
    if (QuickSettingsHost) {
        QuickSettingsHost->MakeVisible();
        QuickSettingsHost->View();
    }
    // Comes after the host is made visible, so the click ends with this window's options in front.
    ActivatePanel();
}

void TT3dViewForm::Paint()
{
    vcTContext* c = Grx3d ? Grx3d->GetContext() : nullptr;
    if (!Project || !c) {
        // No view or context to draw with: the area is filled through Qt, if the host has a
        // painter at the moment.
        if (QPainter* painter = PolyraControl->Host()->Painter)
            painter->fillRect(PolyraControl->rect(), palette().color(QPalette::Button));
        return;
    }
    // Other windows share the view in use and the engine's context, so both are saved here and put
    // back at the end. The restoring lines follow the try block, and an error in drawing must be
    // caught for them to be reached.
    TProjectView* previous = Project->GrxInProject;
    Project->GrxInProject = Grx3d;
    vcPushState(vcsmContext);
    vcSetContext(c);
    try {
        if (T3dObjectId == -1) {
            vcClear();
            // The text settings below are kept between this push and its pop, so they do not leak
            // into the next frame.
            vcPushState(vcsmAll);
            vcSetTransformation(false);
            vcSetTextAlignment(vcalCenter);
            vcSetTextHeight(16);
            vcSetColor4f(0.2f, 0.2f, 0.2f, 1);
            vcTextOut(c->GetWidth() / 2, c->GetHeight() / 2, NoObjectText());
            vcPopState();
        } else {
            Grx3d->Draw();
        }
        // Reached only when drawing raised nothing. A fault that comes back after a good frame is
        // therefore logged again.
        PaintErrorText.clear();
    } catch (const std::exception& e) {
        // The view says why, the log once; the next paint tries again.
        const bool logged = PaintErrorText == e.what();
        PaintErrorText = e.what();
        if (!logged)
            LogLine("[3D] " + PaintErrorText);
        // Showing the error uses the same view and may fail as well; that must not leave Paint
        // before the state is restored.
        try {
            Grx3d->DrawPaintError(PaintErrorText);
        } catch (const std::exception&) {
            // The log holds the reason.
        }
    }
    // Must come before the pop, while this view's context is still the current one.
    vcUpdate(0);
    vcPopState();
    Project->GrxInProject = previous;
}

bool TT3dViewForm::KeyDown(QKeyEvent* E)
{
    // F4 frames the object; no other key reaches the cameras.
    if (E->key() != Qt::Key_F4 || !Grx3d || !Grx3d->Cameras[0])
        return false;
    Grx3d->Cameras[0]->ZoomExtents();
    InvalidateContext();
    // True makes the handler set in Initialize accept the event; false passes it on.
    return true;
}

void TT3dViewForm::MouseDown(QMouseEvent* E)
{
    // Happens for every press, before it is known whether a panel or a camera takes it.
    if (isEnabled() && isVisible()) {
        PolyraControl->setFocus();
        ActivatePanel();
    }
    // A press on an overlay panel's caption drags the panel, and the
    // cameras see nothing of it until the release.
    const QPoint p = E->position().toPoint();
    // Begin comes last in the test because it starts the drag as it answers. With no object chosen
    // the panels are not drawn, so it is not asked.
    if (Grx3d && T3dObjectId != -1 && !MovingPanel() && PanelDrag.Begin(Project, *Grx3d, p.x(), p.y())) {
        PolyraControl->setCursor(ScreenCursor(3));
        PolyraControl->update();
        return;
    }
    RouteMouse(E, &TInputManager::MouseDown);
}

void TT3dViewForm::MouseMove(QMouseEvent* E)
{
    if (!InputManager || !Grx3d)
        return;
    const QPoint p = E->position().toPoint();
    // During a drag the move ends here and the input manager is not told of it.
    if (MovingPanel()) {
        PanelDrag.Move(Project, *Grx3d, p.x(), p.y());
        PolyraControl->update();
        return;
    }
    // Marking does not use up the move: the input manager gets it too, so a camera gesture goes on
    // while marks change.
    bool redraw = T3dObjectId != -1 && PanelDrag.Mark(Project, *Grx3d, p.x(), p.y());
    // A changed mark is part of the drawn view, so a repaint alone is not enough.
    if (redraw)
        Grx3d->ChangeWorld();
    bool handled = false;
    InputManager->MouseMove(InputShiftOf(E->modifiers(), E->buttons()), p.x(), p.y(), handled);
    if (handled || redraw)
        PolyraControl->update();
}

void TT3dViewForm::MouseUp(QMouseEvent* E)
{
    if (MovingPanel() && Grx3d) {
        const QPoint p = E->position().toPoint();
        PanelDrag.End(Project, *Grx3d, p.x(), p.y());
        // Back to the cursor of no gesture, since the press had set the panning one.
        PolyraControl->setCursor(ScreenCursor(1));
        PolyraControl->update();
        return;
    }
    RouteMouse(E, &TInputManager::MouseUp);
}

// Press and release differ only in the manager's method, which comes in as a member pointer; the
// conversion of button, modifiers and position is shared.
void TT3dViewForm::RouteMouse(QMouseEvent* E,
                              void (TInputManager::*Route)(TMouseButton, TShiftState, int32_t, int32_t, bool&))
{
    if (!InputManager)
        return;
    bool handled = false;
    const QPoint p = E->position().toPoint();
    (InputManager.get()->*Route)(InputButtonOf(E->button()), InputShiftOf(E->modifiers(), E->buttons()), p.x(), p.y(),
                                 handled);
    // Repaints whether or not a camera handled the event, unlike MouseMove, which would otherwise
    // repaint on each movement.
    PolyraControl->update();
}

void TT3dViewForm::MouseWheel(QWheelEvent* E)
{
    if (!InputManager)
        return;
    bool handled = false;
    const QPoint p = E->position().toPoint();
    // Qt counts the wheel in eighths of a degree, so one notch of a common mouse comes in as 120
    // or -120.
    InputManager->MouseWheel(InputShiftOf(E->modifiers(), E->buttons()), E->angleDelta().y(), p.x(), p.y(), handled);
    // Accepted even if no camera used it, so that a parent widget does not scroll as well.
    E->accept();
    PolyraControl->update();
}

void TT3dViewForm::Resize()
{
    if (!Grx3d || !Grx3d->GetContext())
        return;
    // The context takes the new size first, so that the redraw asked for next uses it.
    Grx3d->GetContext()->Resize();
    Grx3d->ChangeWorld();
}

}  // namespace vialtro
