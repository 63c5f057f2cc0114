// The diagrams window: its controls, its state, the road list, the ratio,
// the limits and what the mouse, the wheel and the keys do.
#include "engine/vectors.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"

#include "diagrams/ui/diagrams_view_form.h"
#include "graphics/world_overlay2d_rulers.h"

#include "core/error.h"
#include "core/natural_compare.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "diagrams/ui/diagrams_quick_settings_form.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/road_set_diagrams_read.h"
#include "engine/context.h"
#include "engine/control.h"
#include "engine/qt/polyra_control.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "graphics/world_overlay2d.h"
#include "graphics/world_overlay2d_input_manager.h"
#include "graphics/world_overlay2d_scroll_bars.h"
#include "ui/cursors.h"
#include "ui/elided_tool_button.h"
#include "ui/docking/dockable_form_host.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Rounds by the current floating-point rounding mode, which by default sends a half to the even
// number: 18 pixels at a scale of 1.25 are 22.5 and give 22, while at 1.5 they give 27.
int32_t Scaled(double Pixels, double DPIScale) { return static_cast<int32_t>(std::nearbyint(Pixels * DPIScale)); }

}  // namespace

// std::to_chars writes no closing zero, so the string is built from the range up to r.ptr. A
// number whose digits do not fit the 64 characters comes back as an empty string, not as a cut
// one. DiagramsFixed(0.5, 1) gives "0.5".
std::string DiagramsFixed(double Value, int32_t Decimals)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::fixed, Decimals);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string();
}

// ---- table rows -----------------------------------------------------------------

TTableRow::TTableRow(TDiagramsViewForm* AOwner) : Owner(AOwner), Height(Scaled(18, AOwner->DPIScale)) {}

// Answers for the user's switches alone and knows nothing of the road. Code that needs to know
// whether a row takes up space asks the form's RowShown, as DockedHeightNeeded does.
bool TTableRow::GetVisible() const
{
    const TDiagramsTableSettingsRows& rows = Owner->Settings.Table.Rows;
    switch (Mode) {
    case trName: return true;
    case trPosition: return rows.Chainage;
    case trSuperelevationL: return rows.SuperelevationL;
    case trSuperelevationR: return rows.SuperelevationR;
    case trSuperelevationRail: return rows.SuperelevationRail;
    case trRadius: return rows.Radius;
    }
    return false;
}

// ---- creation -------------------------------------------------------------------

TDiagramsViewForm::TDiagramsViewForm(QWidget* Parent) : TDockableForm(Parent)
{
    setObjectName("DiagramsViewForm");
    setWindowTitle(Q(TranslateText("Διάγραμμα Επικλίσεων")));
    // Set before anything is created, because the table rows and the overlay read the scale in
    // their constructors. 96 dots per inch count as 1, so 144 give 1.5; a screen that reports no
    // resolution is taken as 1.
    DPIScale = logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0;
    DockGroup = 2;
    DockGroupSet = {2};
    OnCaptionClick = [this](TDockableFormBase&) { CaptionClick(); };
    // Project is still null here, so this just leaves the road pointers null, the state in which
    // UpdateControls shows the text for no road.
    SetRoadSetId(-1);
    CreateControls();
    CreateViewControl();
    CreateTableRows();
    WorldOverlay = std::make_unique<TWorldOverlay2d>(DPIScale);
    // The overlay keeps no camera of its own: it reads and moves the form's camera through these
    // callbacks. They capture the form, which owns the overlay, so they must not be handed to
    // anything that outlives it.
    WorldOverlay->GetUnitStringProc = [this](int32_t Tag, double Value, int32_t Digits) {
        return GetUnitString(Tag, Value, Digits);
    };
    WorldOverlay->GetViewPosProc = [this](double& X, double& Y) {
        X = Camera.Position.X;
        Y = Camera.Position.Y;
    };
    WorldOverlay->SetViewPosProc = [this](double X, double Y) { Camera.Position = vcTVector2{{{X, Y}}}; };
    WorldOverlay->MoveWorldProc = [this](int32_t DX, int32_t DY) { MoveWorld(DX, DY); };
    WorldOverlay->InvalidateWorldProc = [this] { InvalidateContext(); };
    WorldOverlay->GetCursorPosProc = [this](int32_t& X, int32_t& Y) {
        const QPoint p = PolyraControl->mapFromGlobal(QCursor::pos());
        X = p.x();
        Y = p.y();
        return true;
    };
    CreateYToXRatioMenu();
    Settings.SetDefaults();
    // The action is found by the object name CreateControls gives it, and the result is used
    // without a null test, so the two names must stay the same. Hiding the button itself would not
    // do, since the bar governs its widgets through their actions.
    tbControls3->findChild<QAction*>("tbTranslucentAction")->setVisible(false);
    UpdateControls();
}

TDiagramsViewForm::~TDiagramsViewForm()
{
    // The engine holds the current context as a plain pointer. It is cleared first if it is this
    // window's, so that it does not point at a destroyed object; another window's context is left
    // current.
    if (Context && vcGetContext() == Context.get())
        vcSetContext(nullptr);
    Context.reset();
    StatusRowSurface.reset();
    SecMarkerData.clear();
    DiagramValues.clear();
    DiagramPointDataR.clear();
}

void TDiagramsViewForm::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pnControls = new QWidget(this);
    pnControls->setObjectName("pnControls");
    auto* bars = new QHBoxLayout(pnControls);
    bars->setContentsMargins(0, 0, 0, 0);
    bars->setSpacing(0);
    const auto bar = [this, bars](const char* name) {
        auto* b = new QToolBar(pnControls);
        b->setObjectName(name);
        b->setIconSize(QSize(16, 16));
        bars->addWidget(b);
        return b;
    };
    tbControls1 = bar("tbControls1");
    tbControls2 = bar("tbControls2");
    tbControls3 = bar("tbControls3");
    bars->addStretch(1);

    // A button with its drop-down menu, then the bar's separator.
    const auto dropDown = [this](QToolBar* Bar, const char* Name, const char* Hint, QMenu*& Menu, const char* MenuName,
                                 const char* Separator, void (TDiagramsViewForm::*OnClick)()) {
        Menu = new QMenu(this);
        Menu->setObjectName(MenuName);
        auto* button = new TElidedToolButton(Bar);
        button->setObjectName(Name);
        button->setToolTip(Q(TranslateText(Hint)));
        button->setMenu(Menu);
        // Splits the button in two: the arrow opens the menu, while a click on the main part emits
        // clicked, which steps to the next road or ratio.
        button->setPopupMode(QToolButton::MenuButtonPopup);
        // OnClick is captured by value because the connection outlives this call and its
        // parameters.
        connect(button, &QToolButton::clicked, this, [this, OnClick] { (this->*OnClick)(); });
        Bar->addWidget(button);
        Bar->addSeparator()->setObjectName(Separator);
        return button;
    };
    tbCurrentRoad = dropDown(tbControls1, "tbCurrentRoad", "Εμφανιζόμενος δρόμος", pmCurrentRoad, "pmCurrentRoad",
                             "tbSeparator1", &TDiagramsViewForm::tbCurrentRoadClick);
    tbYToXRatio = dropDown(tbControls2, "tbYToXRatio", "Λόγος κλίμακας", pmYToXRatio, "pmYToXRatio", "tbSeparator2",
                           &TDiagramsViewForm::tbYToXRatioClick);

    const QIcon options = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    tbTranslucent = new QToolButton(tbControls3);
    tbTranslucent->setObjectName("tbTranslucent");
    tbTranslucent->setIcon(options);
    connect(tbTranslucent, &QToolButton::clicked, this, [this] { tbTranslucentClick(); });
    // A bar shows or hides its widgets through their actions.
    tbControls3->addWidget(tbTranslucent)->setObjectName("tbTranslucentAction");
    tbQuickSettings = new QToolButton(tbControls3);
    tbQuickSettings->setObjectName("tbQuickSettings");
    tbQuickSettings->setToolTip(Q(TranslateText("Επιλογές")));
    tbQuickSettings->setIcon(options);
    connect(tbQuickSettings, &QToolButton::clicked, this, [this] { tbQuickSettingsClick(); });
    tbControls3->addWidget(tbQuickSettings);
    layout->addWidget(pnControls);
}

// Must follow CreateControls, which makes the vertical layout that layout() is cast to here.
// Painting is the one event bound this early; the others need a project and are bound by
// Initialize and released by Finalize, so an unbound window can still fill its background.
void TDiagramsViewForm::CreateViewControl()
{
    PolyraControl = new TPolyraControl(this);
    PolyraControl->setObjectName(objectName() + "PolyraControl");
    PolyraControl->setFocusPolicy(Qt::StrongFocus);
    PolyraControl->OnPaint = [this](TPolyraControl*) { ViewPaint(); };
    // The stretch of 1 gives the view the height that the tool bar leaves over.
    static_cast<QVBoxLayout*>(layout())->addWidget(PolyraControl, 1);
}

void TDiagramsViewForm::AddTableRow(TTableRowMode Mode, const char* Caption)
{
    auto row = std::make_unique<TTableRow>(this);
    row->Mode = Mode;
    row->Caption = TranslateText(Caption);
    row->CaptionTextSize = 10;
    row->CaptionTextStyle = {};
    TableRows.push_back(std::move(row));
}

void TDiagramsViewForm::CreateTableRows()
{
    AddTableRow(trName, "Όνομα διατομής");
    // The reference stays valid while more rows are added: the vector holds unique pointers, so
    // growing it moves the pointers and not the rows.
    TTableRow& name = *TableRows.back();
    name.Height = Scaled(24, DPIScale);
    name.TextSize = 12;
    name.TextStyle.Include(vcfsBold);
    AddTableRow(trPosition, "Χ.Θ.");
    AddTableRow(trSuperelevationL, "Επίκλιση αριστερά");
    AddTableRow(trSuperelevationR, "Επίκλιση δεξιά");
    AddTableRow(trSuperelevationRail, "Υπερύψωση");
    AddTableRow(trRadius, "Ακτίνα");
}

void TDiagramsViewForm::CreateYToXRatioMenu()
{
    pmYToXRatio->clear();
    // The ratio is kept as a whole number of tenths, so 5 reads "x0.5" and 50 reads "x5.0". Whole
    // numbers let the click handlers find the present ratio in the table by an exact comparison.
    for (int32_t ratio : YToXRatios) {
        QAction* a = pmYToXRatio->addAction(Q("x" + DiagramsFixed(ratio / 10.0, 1)));
        a->setData(ratio);
        connect(a, &QAction::triggered, this, [this, ratio] { miYToXRatioClick(ratio); });
    }
    YToXRatio = 10;
}

// ---- the project ----------------------------------------------------------------

void TDiagramsViewForm::Initialize()
{
    // The panel is created once and kept through Finalize, so a later Initialize binds the same
    // panel to the new project.
    if (!QuickSettingsForm) {
        QuickSettingsForm = new TDiagramsQuickSettingsForm(this);
        QuickSettingsForm->hide();
    }
    QuickSettingsForm->OnSettingsChanged = [this](TQuickSettingsForm&) { QuickSettingsChanged(); };
    // Bound again (a project's windows initialised twice): one pair only.
    if (QuickSettingsHost && !QuickSettingsHost->GetHostedControlPairByControlOwner(this))
        QuickSettingsHost->AddHostedControlPair(this, QuickSettingsForm);
    // Project has to be set by now: the list and the lookup both read it. The road set is chosen
    // before the context is made, and no extents are fitted here; the camera starts from the
    // values InitializeContext gives it.
    ReadRoadsFromProject();
    const TManager* manager = Project ? Project->Manager.get() : nullptr;
    SetRoadSetId(manager && !manager->RoadSets.empty() ? manager->RoadSets.front()->Id : -1);
    QuickSettingsForm->Project = Project;
    // The panel edits this form's own settings through the pointer, so Finalize has to take it
    // back. A change reaches the view through OnSettingsChanged, which asks for a new frame.
    QuickSettingsForm->Settings = &Settings;
    InitializeContext();
    PolyraControl->OnKeyDown = [this](TPolyraControl*, QKeyEvent* e) {
        if (ViewKeyDown(e->key(), e->modifiers()))
            e->accept();
        else
            e->ignore();
    };
    PolyraControl->OnMouseDown = [this](TPolyraControl*, QMouseEvent* e) { ViewMouseDown(e); };
    PolyraControl->OnMouseMove = [this](TPolyraControl*, QMouseEvent* e) { ViewMouseMove(e); };
    PolyraControl->OnMouseUp = [this](TPolyraControl*, QMouseEvent* e) { ViewMouseUp(e); };
    PolyraControl->OnMouseWheel = [this](TPolyraControl*, QWheelEvent* e) {
        ViewMouseWheel(e->angleDelta().y(), e->position().toPoint());
        // Accepted so that Qt does not pass the wheel on to the form, whose wheelEvent would zoom
        // a second time.
        e->accept();
    };
    PolyraControl->OnResize = [this](TPolyraControl*) { ViewResize(); };
    UpdateControls();
    InvalidateContext();
}

void TDiagramsViewForm::Finalize()
{
    if (Context && vcGetContext() == Context.get())
        vcSetContext(nullptr);
    Context.reset();
    StatusRowSurface.reset();
    // This plain pointer belongs with the surface just released, so it is cleared together with
    // it.
    StatusRowViewport = nullptr;
    if (QuickSettingsHost && QuickSettingsForm)
        if (THostedControlPair* pair = QuickSettingsHost->GetHostedControlPairByControlOwner(this))
            QuickSettingsHost->RemoveHostedControlPair(pair);
    // The panel outlives the binding, so it loses its pointers to the project and the settings
    // before it refreshes itself.
    if (QuickSettingsForm) {
        QuickSettingsForm->Project = nullptr;
        QuickSettingsForm->Settings = nullptr;
        QuickSettingsForm->UpdateControls();
    }
    // The handlers are dropped before the road data so that no input reaches a window without a
    // project. OnPaint stays bound, and ViewPaint then fills the background.
    PolyraControl->OnKeyDown = nullptr;
    PolyraControl->OnMouseDown = PolyraControl->OnMouseMove = PolyraControl->OnMouseUp = nullptr;
    PolyraControl->OnMouseWheel = nullptr;
    PolyraControl->OnResize = nullptr;
    SecMarkerData.clear();
    DiagramValues.clear();
    DiagramPointDataR.clear();
    SetRoadSetId(-1);
    Project = nullptr;
    PolyraControl->update();
}

std::string TDiagramsViewForm::NoRoadText() const { return "<" + TranslateText("Καμία επιλογή") + ">"; }

// The three pointers are borrowed from the project and found again by id. They are cleared first,
// so every early return leaves null and not a pointer to the former road. An id that matches
// nothing is still kept in RoadSetId while RoadSet stays null, so test RoadSet, not the id, before
// using it.
void TDiagramsViewForm::SetRoadSetId(int32_t ARoadSetId)
{
    RoadSetId = ARoadSetId;
    RoadSet = nullptr;
    RoadSetDiagrams = nullptr;
    RoadHor = nullptr;
    if (ARoadSetId < 0 || !Project)
        return;
    if (Project->Manager)
        RoadSet = Project->Manager->RoadSetById(ARoadSetId);
    if (RoadSet)
        RoadSetDiagrams = DiagramsReadOf(*RoadSet);
    // The cast gives null when there is no plan or it is of another type; RoadHor then stays null,
    // and the code that uses it falls back to the start station alone.
    if (const auto* plan = dynamic_cast<const THoriz*>(Project->Horiz.get()))
        RoadHor = plan->RoadByRoadSetID(ARoadSetId);
}

void TDiagramsViewForm::UpdateControls()
{
    tbCurrentRoad->setText(Q(RoadSet ? RoadSet->Name : NoRoadText()));
    tbYToXRatio->setText(Q("x" + DiagramsFixed(YToXRatio / 10.0, 1)));
}

void TDiagramsViewForm::ReadRoadsFromProject()
{
    pmCurrentRoad->clear();
    // The action captures the id and not a pointer, so an entry picked after the road set has gone
    // leads to a lookup and not to freed memory.
    const auto add = [this](const std::string& caption, int32_t tag) {
        QAction* a = pmCurrentRoad->addAction(Q(caption));
        a->setData(tag);
        connect(a, &QAction::triggered, this, [this, tag] { pmCurrentRoadClick(tag); });
    };
    add(NoRoadText(), -1);
    if (!Project || !Project->Manager)
        return;
    std::vector<const TRoadSet*> sets;
    for (const auto& s : Project->Manager->RoadSets)
        sets.push_back(s.get());
    // The sort works on a list of pointers and leaves the manager's own order alone. The menu is
    // therefore in name order, while a click on the button steps through the manager's order.
    // Equal names keep the manager's order.
    std::stable_sort(sets.begin(), sets.end(), [](const TRoadSet* a, const TRoadSet* b) {
        return LogicalStringCompare(a->Name, b->Name) < 0;
    });
    for (const TRoadSet* s : sets)
        add(s->Name, s->Id);
}

void TDiagramsViewForm::UpdateRoads()
{
    ReadRoadsFromProject();
    // A user who chose no road keeps that choice, even if road sets have been added. When the
    // shown one has gone, the manager's first takes its place, or none if the list is empty. The
    // camera is not moved in either case.
    if (RoadSetId >= 0) {
        const TManager* manager = Project ? Project->Manager.get() : nullptr;
        if (manager && manager->RoadSetById(RoadSetId))
            SetRoadSetId(RoadSetId);
        else
            SetRoadSetId(manager && !manager->RoadSets.empty() ? manager->RoadSets.front()->Id : -1);
    }
    UpdateControls();
    if (QuickSettingsForm)
        QuickSettingsForm->UpdateControls();
    InvalidateContext();
}

// Draws nothing itself. The flag makes the next ViewPaint render a whole frame instead of
// presenting the last one again, and Qt merges several update calls into one paint, so callers may
// invalidate freely.
void TDiagramsViewForm::InvalidateContext()
{
    FFrameDue = true;
    PolyraControl->update();
}

void TDiagramsViewForm::ProjectChanged()
{
    if (!Project)
        return;
    // The id is unchanged, but setting it again renews the borrowed pointers, which an edit may
    // have left pointing at replaced objects.
    SetRoadSetId(RoadSetId);
    UpdateControls();
    InvalidateContext();
}

// ---- the context ----------------------------------------------------------------

void TDiagramsViewForm::InitializeContext()
{
    if (Context && vcGetContext() == Context.get())
        vcSetContext(nullptr);
    Context = std::make_unique<vcTControl>(PolyraControl->Host());
    Context->Resize();
    vcSetCentredViewport(*Context);
    // The context takes the inverse of the display's gamma, so 2 is passed as 0.5. Zero, negative,
    // infinite or undefined values are left out, since their inverse would be no usable gamma.
    if (DisplayGamma > 0 && std::isfinite(DisplayGamma))
        Context->SetGamma(1 / DisplayGamma);
    StatusRowMaxWidth = Scaled(512, DPIScale);
    StatusRowHeight = Scaled(18, DPIScale);
    vcCreateSurfaceViewport(StatusRowSurface, StatusRowMaxWidth, StatusRowHeight, StatusRowViewport);
    SetCameraAction(TCameraActionTag::caNone);
    Camera.Position = vcTVector2{{{0, 0}}};
    Camera.Scale = 1;
}

void TDiagramsViewForm::ViewResize()
{
    // The size has to be taken first, because ZoomExtents measures the context. The exact
    // comparisons below hold because the stored camera is a plain copy: any pan or zoom that
    // changes a value ends the automatic refit.
    if (Context)
        Context->Resize();
    // Zoomed before the window had its size (or with another one), and not
    // moved since: the extents again, for the new size.
    if (FZoomed && Camera.Position.X == FZoomedCamera.Position.X && Camera.Position.Y == FZoomedCamera.Position.Y &&
        Camera.Scale == FZoomedCamera.Scale) {
        ZoomExtents();
        return;
    }
    InvalidateContext();
}

// Worked at scale 1 with no ruler or scroll bar: 100 for the plot and 32 for the axis band make
// 132. A name row of 24 and four rows of 18 bring 228, and a tool bar of 24 brings 252, which is
// raised to 256 because the table would not be drawn below that.
int32_t TDiagramsViewForm::DockedHeightNeeded() const
{
    // The plot above the axis band: the superelevation diagrams, their
    // segment texts and level labels above and below the zero line.
    constexpr int32_t PlotHeight = 100;
    int32_t frame = Scaled(PlotHeight, DPIScale) + RoadAxisSize;
    const int32_t ruler = WorldOverlay ? WorldOverlay->Rulers->Options.Size : 0;
    if (Settings.Rulers.Visible && Settings.Rulers.Chainage)
        frame += ruler;
    if (Settings.ScrollBars && WorldOverlay)
        frame += WorldOverlay->ScrollBars->Options.Size;
    const int32_t controls = pnControls ? pnControls->sizeHint().height() : 0;
    if (Settings.Table.Visible) {
        for (const auto& row : TableRows)
            if (RowShown(*row))
                frame += row->Height;
        // The frame draws its table only from this window height on.
        return std::max(controls + frame, TableMinimumFormHeight);
    }
    return controls + frame;
}

// Gives 0 without a context and for a negative client size, so callers can compute with the result
// directly.
int32_t TDiagramsViewForm::ContextWidth() const { return Context ? std::max(0, Context->GetClientWidth()) : 0; }
int32_t TDiagramsViewForm::ContextHeight() const { return Context ? std::max(0, Context->GetClientHeight()) : 0; }

void TDiagramsViewForm::ViewPaint()
{
    if (!Project || !Context) {
        if (QPainter* painter = PolyraControl->Host()->Painter)
            painter->fillRect(PolyraControl->rect(), palette().color(QPalette::Button));
        return;
    }
    // A size that differs from the surface forces a new frame even if none was asked for, since
    // the old picture would not fit. In other cases the last frame is presented again without
    // being redrawn.
    if (FFrameDue || Context->Surface->Width != ContextWidth() || Context->Surface->Height != ContextHeight()) {
        if (Context->Surface->Width != ContextWidth() || Context->Surface->Height != ContextHeight())
            Context->Resize();
        RenderFrame();
    }
    // The state is saved around the presentation so that whatever context was current before this
    // paint is current again after it.
    vcPushState(vcsmContext);
    vcSetContext(Context.get());
    vcUpdate(0);
    vcPopState();
}

// ---- the road list and the ratio ------------------------------------------------

void TDiagramsViewForm::pmCurrentRoadClick(int32_t Tag)
{
    SetRoadSetId(Tag);
    UpdateControls();
    // A new road may lie at quite different stations, so the camera is fitted again. Changing the
    // ratio does not do this and keeps the user's position and scale.
    ZoomExtents();
}

void TDiagramsViewForm::tbCurrentRoadClick()
{
    const TManager* manager = Project ? Project->Manager.get() : nullptr;
    // No road is one of the stops in the cycle: with ids 3 and 7 in the manager, clicks go from
    // none to 3, to 7 and back to none. An id no longer in the list also leads to none.
    int32_t next = -1;
    if (manager && !manager->RoadSets.empty()) {
        if (RoadSetId < 0) {
            next = manager->RoadSets.front()->Id;
        } else {
            for (size_t i = 0; i < manager->RoadSets.size(); ++i)
                if (manager->RoadSets[i]->Id == RoadSetId) {
                    next = i + 1 < manager->RoadSets.size() ? manager->RoadSets[i + 1]->Id : -1;
                    break;
                }
        }
    }
    SetRoadSetId(next);
    UpdateControls();
    ZoomExtents();
}

void TDiagramsViewForm::tbYToXRatioClick()
{
    // Used when the present ratio is not in the table, which F5 and F6 can bring about: from 11 a
    // click goes to 2. For a ratio in the table the remainder closes the circle, so 10 goes to 20
    // and 50 to 1.
    int32_t next = 2;
    const int32_t n = static_cast<int32_t>(std::size(YToXRatios));
    for (int32_t i = 0; i < n; ++i)
        if (YToXRatios[i] == YToXRatio) {
            next = YToXRatios[(i + 1) % n];
            break;
        }
    YToXRatio = next;
    UpdateControls();
    InvalidateContext();
}

void TDiagramsViewForm::miYToXRatioClick(int32_t Tag)
{
    YToXRatio = Tag;
    UpdateControls();
    InvalidateContext();
}

void TDiagramsViewForm::ActivatePanel()
{
    if (!Project || !QuickSettingsHost || !QuickSettingsForm)
        return;
    QuickSettingsHost->SetActiveHostedControlPair(QuickSettingsHost->GetHostedControlPairByControlOwner(this));
    QuickSettingsForm->UpdateControls();
}

void TDiagramsViewForm::tbQuickSettingsClick()
{
    // The host is brought into view first; ActivatePanel then makes this window's panel the active
    // one and refreshes it.
    if (QuickSettingsHost) {
        QuickSettingsHost->MakeVisible();
        QuickSettingsHost->View();
    }
    ActivatePanel();
}

void TDiagramsViewForm::tbTranslucentClick()
{
    // Zero means the window is open, any other value that it is rolled up to its tool bar and
    // holds the height to return to.
    if (StoredClientHeight == 0) {
        StoredClientHeight = height();
        resize(width(), pnControls->height());
    } else {
        resize(width(), StoredClientHeight);
        StoredClientHeight = 0;
    }
}

void TDiagramsViewForm::CaptionClick()
{
    if (isEnabled() && isVisible()) {
        PolyraControl->setFocus();
        ActivatePanel();
    }
}

void TDiagramsViewForm::QuickSettingsChanged() { InvalidateContext(); }

// ---- limits and zoom ------------------------------------------------------------

bool TDiagramsViewForm::GetDiagramsLimits(double& MinX, double& MaxX, double& MinY, double& MaxY) const
{
    bool any = false;
    if (!RoadSet || !RoadSetDiagrams)
        return false;
    const double start = RoadSet->Options.StartKilometer;
    // A railway's cant is plotted tenfold; the plan road tells, and the last
    // frame's factor stands in while there is none.
    const int32_t factor = RoadHor ? (RoadHor->Options.CorridorType == 1 ? 10 : 1) : SuperelevationFactor;
    for (int32_t code : {DiagramCodeSuperelevationL, DiagramCodeSuperelevationR, DiagramCodeCant, DiagramCodeRadius}) {
        if (!RoadSetDiagrams->HasDiagram(code))
            continue;
        // The radius line lies about the axis band whatever its values: its
        // stations count, its radii do not.
        const bool radius = code == DiagramCodeRadius;
        for (const TRealPoint& p : RoadSetDiagrams->DiagramPoints(code)) {
            const double x = start + p.xi;
            if (!any) {
                MinX = MaxX = x;
                // The radius code comes last in the list, so this 0 is taken just when no other
                // diagram has a point. Otherwise the heights come from the other diagrams alone.
                MinY = MaxY = radius ? 0 : YToXRatio * factor * p.yi;
                any = true;
            }
            MinX = std::min(MinX, x);
            MaxX = std::max(MaxX, x);
            if (!radius) {
                MinY = std::min(MinY, YToXRatio * factor * p.yi);
                MaxY = std::max(MaxY, YToXRatio * factor * p.yi);
            }
        }
    }
    return any;
}

bool TDiagramsViewForm::GetRoadStations(double& From, double& To) const
{
    if (!RoadSet)
        return false;
    // A road without a plan, without vertices or with an unusable length leaves To equal to From
    // and still returns true. Callers must allow for a span of zero, as ZoomExtents does.
    From = To = RoadSet->Options.StartKilometer;
    const int32_t n = RoadHor ? RoadHor->PICount() : 0;
    if (n > 0) {
        // The last vertex's distance along the road serves as the road's length.
        const double length = RoadHor->iPI(n - 1)->KKiloPos;
        if (std::isfinite(length) && length > 0 && std::isfinite(From + length))
            To = From + length;
    }
    return std::isfinite(From);
}

bool TDiagramsViewForm::DiagramCoversStation(double Station) const
{
    if (!RoadSet || !RoadSetDiagrams)
        return false;
    const double start = RoadSet->Options.StartKilometer;
    const auto covers = [&](int32_t Code) {
        if (!RoadSetDiagrams->HasDiagram(Code))
            return false;
        const std::vector<TRealPoint> points = RoadSetDiagrams->DiagramPoints(Code);
        // Compares with the first and last point alone, so it relies on the points being ordered
        // by station. Both ends count as covered; a gap between points does not show.
        return !points.empty() && Station >= start + points.front().xi && Station <= start + points.back().xi;
    };
    if (RoadIsARailway)
        return covers(DiagramCodeCant);
    return covers(DiagramCodeSuperelevationL) || covers(DiagramCodeSuperelevationR);
}

TDiagramsViewForm::TPlotRect TDiagramsViewForm::ExtentsRect()
{
    const int32_t w = Context ? ContextWidth() : PolyraControl->width();
    const int32_t h = Context ? ContextHeight() : PolyraControl->height();
    // The rulers and the table as DrawView lays them out for this height.
    const int32_t formHeight = height();
    const bool chainage = Settings.Rulers.Chainage && formHeight >= ChainageMinimumFormHeight;
    const bool table = RoadHor && Settings.Table.Visible && formHeight >= TableMinimumFormHeight;
    const int32_t ruler = WorldOverlay ? WorldOverlay->Rulers->Options.Size : 0;
    // The edges are inclusive pixels, hence the minus 1 here and the plus 1 in ZoomExtents: a
    // width of 800 with a 20 pixel ruler gives 20 to 799, which is 780 pixels.
    TPlotRect r{0, 0, w - 1, h - 1};
    if (Settings.Rulers.Visible && Settings.Rulers.Slope)
        r.Left += ruler;
    if (Settings.Rulers.Visible && chainage)
        r.Top += ruler;
    if (table)
        r.Bottom -= TableHeight;
    // A window too small for its rulers plots over them.
    if (r.Right - r.Left < 16)
        r.Left = 0, r.Right = w - 1;
    if (r.Bottom - r.Top < 16)
        r.Top = 0, r.Bottom = h - 1;
    return r;
}

void TDiagramsViewForm::ZoomExtents()
{
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    const double w = Context ? ContextWidth() : PolyraControl->width();
    const double h = Context ? ContextHeight() : PolyraControl->height();
    // The extents go inside the plot, not under the rulers or the table:
    // the road's start at the plot's left edge, not under the slope ruler.
    const TPlotRect plot = ExtentsRect();
    const double pw = std::max(plot.Right - plot.Left + 1, 1), ph = std::max(plot.Bottom - plot.Top + 1, 1);
    // The camera's position is shown at the centre of the window, not of the plot, so the
    // difference has to be made up. With w 800 and a plot from 20 to 799, px is 410; at scale 2
    // the camera is set 5 units left of X, which puts X at 400 + 10.
    const double px = plot.Left + pw / 2, py = plot.Top + ph / 2;
    // The camera whose scale puts world point (X, Y) at the plot's centre.
    const auto centreOn = [&](double X, double Y) {
        Camera.Position = vcTVector2{{{X - (px - w / 2) / Camera.Scale, Y + (py - h / 2) / Camera.Scale}}};
    };
    const bool plotted = RoadSet && GetDiagramsLimits(minX, maxX, minY, maxY);
    // Reached with a road set whose diagrams give no points. For stations 1000 to 2560 on a plot
    // 780 wide the scale is 0.5 and the centre is 1000 + 390 / 0.5 = 1780, which puts 1000 at the
    // left edge.
    if (!plotted && GetRoadStations(minX, maxX)) {
        // Nothing plotted: the road's stations across the plot, its start
        // at the plot's left edge (a road without length starts there at
        // one pixel a metre), the values about 0.
        Camera.Scale = maxX > minX && pw > 0 ? pw / (maxX - minX) : 1;
        centreOn(minX + pw / 2 / Camera.Scale, 0);
    } else if (plotted) {
        const double sx = maxX - minX, sy = maxY - minY;
        // The smaller scale makes both spans fit. A span of zero, from a single station or from
        // equal values, is left out so that nothing is divided by it.
        if (sx != 0 && sy != 0)
            Camera.Scale = std::min(pw / sx, ph / sy);
        else if (sx != 0)
            Camera.Scale = pw / sx;
        else if (sy != 0)
            Camera.Scale = ph / sy;
        else
            Camera.Scale = 1;
        centreOn((minX + maxX) / 2, (minY + maxY) / 2);
    } else {
        Camera.Position = vcTVector2{{{0, 0}}};
        Camera.Scale = 1;
    }
    FZoomed = true;
    // Position and scale are copied without the action, so a pan in progress has no bearing on
    // whether ViewResize fits again.
    FZoomedCamera.Position = Camera.Position;
    FZoomedCamera.Scale = Camera.Scale;
    FZoomedPlot = plot;
    InvalidateContext();
}

// ---- mouse, wheel and keys ------------------------------------------------------

vcTVector2 TDiagramsViewForm::ScreenToWorld(int32_t X, int32_t Y) const
{
    const int32_t w = Context ? ContextWidth() : PolyraControl->width();
    const int32_t h = Context ? ContextHeight() : PolyraControl->height();
    // World Y grows upwards and pixel Y downwards, hence the reversed difference. The half sizes
    // are whole numbers: in a window 801 wide, pixel 400 is the one that shows Position.X.
    return vcTVector2{{{Camera.Position.X + (X - w / 2) / Camera.Scale, Camera.Position.Y + (h / 2 - Y) / Camera.Scale}}};
}

void TDiagramsViewForm::MoveWorld(int32_t DX, int32_t DY)
{
    // Divided by the scale so that a step covers the same number of pixels at any zoom.
    Camera.Position.X += DX / Camera.Scale;
    Camera.Position.Y += DY / Camera.Scale;
    InvalidateContext();
}

void TDiagramsViewForm::SetCameraAction(TCameraActionTag Tag)
{
    // Starting or ending an action clears both anchors, so an anchor has to be stored after this
    // call, as ViewMouseDown does.
    Camera.Action.Tag = Tag;
    Camera.Action.AnchorS = vcVector2i(0, 0);
    Camera.Action.AnchorW = vcTVector2{{{0, 0}}};
    const int32_t cursor = Tag == TCameraActionTag::caPan ? 3 : 1;
    if (ScreenCursorSet(cursor))
        PolyraControl->setCursor(ScreenCursor(cursor));
}

void TDiagramsViewForm::ViewMouseDown(QMouseEvent* E)
{
    const QPoint p = E->position().toPoint();
    bool handled = false;
    // The overlay is asked first in the three mouse handlers. What it takes, such as a press on a
    // scroll bar, must not also start a pan.
    WorldOverlay->InputManager->OnMouseDown(p.x(), p.y(), handled);
    if (handled)
        return;
    if (isEnabled() && PolyraControl->isVisible()) {
        PolyraControl->setFocus();
        ActivatePanel();
    }
    if (E->button() == Qt::RightButton || E->button() == Qt::MiddleButton) {
        SetCameraAction(TCameraActionTag::caPan);
        Camera.Action.AnchorW = ScreenToWorld(p.x(), p.y());
    }
}

void TDiagramsViewForm::ViewMouseMove(QMouseEvent* E)
{
    const QPoint p = E->position().toPoint();
    // Stored before the overlay is asked, so the pointer's place is up to date even when the
    // overlay takes the move.
    PointerPos = p;
    bool handled = false;
    WorldOverlay->InputManager->OnMouseMove(p.x(), p.y(), handled);
    if (handled)
        return;
    if (Camera.Action.Tag == TCameraActionTag::caPan) {
        // The release may never have arrived here, for instance because the overlay took it.
        // Without this test the view would go on following a pointer with no button held.
        if (!(E->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))) {
            SetCameraAction(TCameraActionTag::caNone);
            return;
        }
        const vcTVector2 w = ScreenToWorld(p.x(), p.y());
        // The point now under the pointer is brought back to the one that was grabbed. If 100 was
        // grabbed and the pointer is at 103, the camera moves by -3 and 100 lies under the pointer
        // again. The anchor stays fixed, so no error builds up over many moves.
        Camera.Position.X -= w.X - Camera.Action.AnchorW.X;
        Camera.Position.Y -= w.Y - Camera.Action.AnchorW.Y;
        InvalidateContext();
        return;
    }
    // A plain move changes nothing in the picture, so the status row alone is redrawn and not the
    // whole frame.
    PaintStatusRow();
}

void TDiagramsViewForm::ViewMouseUp(QMouseEvent* E)
{
    const QPoint p = E->position().toPoint();
    bool handled = false;
    WorldOverlay->InputManager->OnMouseUp(p.x(), p.y(), handled);
    if (handled)
        return;
    if (E->button() == Qt::RightButton || E->button() == Qt::MiddleButton)
        SetCameraAction(TCameraActionTag::caNone);
}

void TDiagramsViewForm::ViewMouseWheel(int32_t Delta, const QPoint& Pos)
{
    const vcTVector2 P = ScreenToWorld(Pos.x(), Pos.y());
    // A notch of 120 gives a factor of 1.12, and a delta of 1000 or more is held at 2. Turning
    // back uses the inverse, so a notch each way restores the scale up to rounding; a delta of 0
    // gives 1 and changes nothing.
    double f = std::min(2.0, std::abs(Delta) / 1000.0 + 1);
    if (Delta <= 0)
        f = 1 / f;
    // Keeps the world point under the pointer in place. With P.X 100, the camera at 60 and a
    // factor of 2, the camera goes to 80: the distance halves while the scale doubles, so the
    // distance in pixels is the same.
    Camera.Position.X = P.X - (P.X - Camera.Position.X) / f;
    Camera.Position.Y = P.Y - (P.Y - Camera.Position.Y) / f;
    Camera.Scale *= f;
    InvalidateContext();
}

void TDiagramsViewForm::wheelEvent(QWheelEvent* E)
{
    // Handles a wheel event that reaches the form itself. Its position is in the form's
    // coordinates and is converted, because ViewMouseWheel expects pixels of the view.
    ViewMouseWheel(E->angleDelta().y(), PolyraControl->mapFrom(this, E->position().toPoint()));
    E->accept();
}

void TDiagramsViewForm::changeEvent(QEvent* E)
{
    TDockableForm::changeEvent(E);
    if (E->type() == QEvent::ActivationChange && isActiveWindow() && Floating())
        ActivatePanel();
}

// The result tells the key handler whether to accept the event, so a key that does nothing here
// must return false.
bool TDiagramsViewForm::ViewKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    const int32_t step = Shift & Qt::ShiftModifier ? 64 : 32;
    const bool keypad = Shift & Qt::KeypadModifier;
    switch (Key) {
    case Qt::Key_Left: MoveWorld(-step, 0); return true;
    case Qt::Key_Up: MoveWorld(0, -step); return true;
    case Qt::Key_Right: MoveWorld(step, 0); return true;
    case Qt::Key_Down: MoveWorld(0, step); return true;
    case Qt::Key_Plus:
        // The plus and minus of the main keyboard are left to others; just those of the keypad
        // zoom.
        if (!keypad)
            return false;
        // The position is left alone, so the keys zoom about the centre of the window, while the
        // wheel zooms about the pointer. The factor for minus is 1 / 1.1, which undoes one plus up
        // to rounding.
        Camera.Scale *= 1.1;
        InvalidateContext();
        return true;
    case Qt::Key_Minus:
        if (!keypad)
            return false;
        Camera.Scale *= 0.9090909090909091;
        InvalidateContext();
        return true;
    case Qt::Key_F4: ZoomExtents(); return true;
    case Qt::Key_F5:
        // F5 and F6 move the ratio by a tenth, between x0.1 and x5.0, and can stop between the
        // table's values. The lower limit keeps it from reaching 0, which would flatten the
        // diagrams onto the zero line.
        if (YToXRatio < 50)
            ++YToXRatio;
        UpdateControls();
        InvalidateContext();
        return true;
    case Qt::Key_F6:
        if (YToXRatio > 1)
            --YToXRatio;
        UpdateControls();
        InvalidateContext();
        return true;
    default: return false;
    }
}

}  // namespace vialtro
