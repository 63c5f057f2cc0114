// The preview of a project document in a dialog's panel: its own engine
// context and camera, the preview project drawn over a grey sheet.
#include "engine/vectors.h"
#include "road/road.h"

#include "plan/ui/dxf_viewer.h"

#include "document/project.h"
#include "engine/context.h"
#include "engine/control.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/qt/polyra_control.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "plan/grx_oriz.h"
#include "road/horiz.h"
#include "terrain/terrain_set.h"

#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

// The colours the last highlight replaced, one per layer name; shared by
// every viewer.
int SavedHighlightColor1 = 0;
int SavedHighlightColor2 = 0;

constexpr uint32_t BackgroundColor = 0xFFDFDFDF;
constexpr uint32_t SheetColor = 0xFF777777;

}  // namespace

// Puts a new engine control into the panel, routes its events here, and makes the context after
// that, since the context is built on the control's host. The handlers keep a plain this, so the
// viewer has to live as long as the control can send events.
TDxfViewer::TDxfViewer(QObject* AOwner, QWidget* APanel) : QObject(AOwner), Panel(APanel)
{
    PolyraControl = new TPolyraControl(Panel);
    PolyraControl->setObjectName("DxfViewerControl");
    auto* layout = new QVBoxLayout(Panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PolyraControl);
    PolyraControl->OnPaint = [this](TPolyraControl*) { Paint(); };
    PolyraControl->OnMouseDown = [this](TPolyraControl*, QMouseEvent* E) { MouseDown(E); };
    PolyraControl->OnMouseMove = [this](TPolyraControl*, QMouseEvent* E) { MouseMove(E); };
    PolyraControl->OnMouseUp = [this](TPolyraControl*, QMouseEvent* E) { MouseUp(E); };
    PolyraControl->OnResize = [this](TPolyraControl*) {
        // The handler is set before the context exists, so a resize in between finds none.
        if (Context)
            Context->Resize();
    };
    // The wheel is taken before the control's own handling, so that one
    // outside the control stays the dialog's.
    PolyraControl->installEventFilter(this);
    Context = std::make_unique<vcTControl>(PolyraControl->Host());
    Context->Resize();
    // The set calls below work on the current context, so this one is made current for the setup
    // and the pop puts the former state back.
    vcPushState(vcsmContext);
    vcSetContext(Context.get());
    const double a = Context->GetWidth() / 2, b = Context->GetHeight() / 2;
    vcSetAspectLock(3, vcTRectSideSet{vcrsLeft, vcrsTop, vcrsRight, vcrsBottom});
    vcSetResizeMode(vcTRectSideSet{vcrsLeft, vcrsTop, vcrsRight, vcrsBottom});
    vcSetAnchors(1, 2, 3, 4);
    // The origin lies in the middle and one unit is one pixel, y upwards: a 400 by 300 control
    // gets -200..200 by -150..150. Paint's sheet and camera transform count on this.
    vcSetWindow(-a, a, -b, b);
    Context->SetGamma(1 / 2.2);
    vcPopState();
}

TDxfViewer::~TDxfViewer()
{
    FreeProject();
    // The context is destroyed with the members after this body, so the engine must not keep it as
    // the current one.
    if (Context && vcGetContext() == Context.get())
        vcSetContext(nullptr);
}

void TDxfViewer::FreeProject()
{
    if (!Project)
        return;
    // GrxInProject is a plain pointer to a view that ListOfGrx owns, so it is cleared before the
    // views go. The views were built on the project and go before it.
    Project->GrxInProject = nullptr;
    Project->ListOfGrx.clear();
    Project.reset();
}

void TDxfViewer::NewProject()
{
    FreeProject();
    Project = std::make_unique<TProject>();
    auto view = std::make_unique<TGrxOriz>(Project.get());
    view->Workspace = true;
    view->WorkspaceVisible = true;
    // The plain pointer is taken before the move, which hands the view to the list and leaves the
    // local empty.
    Project->GrxInProject = view.get();
    Project->ListOfGrx.push_back(std::move(view));
    if (auto* terrains = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()))
        terrains->CurrentTerrain = terrains->NewTerrain();
}

void TDxfViewer::LoadQzw(const std::filesystem::path& FileName)
{
    // The old preview goes first, so each early return below leaves no project.
    FreeProject();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(FileName, ec))
        return;
    // Held in a local until it has loaded and has a view; a failure on the way discards it.
    auto project = std::make_unique<TProject>();
    if (!project->LoadFromFile(FileName))
        return;
    // A document saved without views gets its plan view now.
    TProjectView* view = project->FindWorkspaceGrx(-1, 0);
    if (!view)
        view = project->FindOrCreateGrxOriz();
    if (!view)
        return;
    project->GrxInProject = view;
    // ZoomExtents reads these limits through GetGrx, which looks in Project, so the limits are
    // computed and the project moved in before it runs.
    view->ReCalcLimits(true);
    Project = std::move(project);
    ZoomExtents();
    ResetCameraAction();
    Invalidate();
}

TGrx* TDxfViewer::GetGrx() const { return Project ? dynamic_cast<TGrx*>(Project->GrxInProject) : nullptr; }

void TDxfViewer::ZoomExtents()
{
    TGrx* g = GetGrx();
    if (!g)
        return;
    // The size tests below are negated because a NaN fails w > 0 and is refused along with zero
    // and negative sizes.
    const double w = g->maxX - g->minX, h = g->maxY - g->minY;
    // Empty or single-point limits give no scale to fit.
    if (g->LimitsEmpty() || !(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return;
    Camera.Position = vcVector2((g->minX + g->maxX) / 2, (g->minY + g->maxY) / 2);
    // The smaller ratio lets both sides fit: limits of 200 by 100 in a 400 by 300 panel give
    // min(2, 3) = 2 pixels per unit.
    Camera.Scale = std::min(Panel->width() / w, Panel->height() / h);
    g->ViewScaleX = g->ViewScaleY = Camera.Scale;
}

// The saved colours belong to the argument positions, not to the names, so Undo needs the same two
// names in the same order as the highlight before it. Undo ignores Color. An empty or unknown name
// is skipped and its saved colour stays as it was.
void TDxfViewer::HighLightLayer(const std::string& Layer1, const std::string& Layer2, bool Undo, int Color)
{
    TDrawing* drawing = Project ? dynamic_cast<TDrawing*>(Project->PlanDrawing.get()) : nullptr;
    if (!drawing)
        return;
    for (auto [name, saved] : {std::pair{&Layer1, &SavedHighlightColor1}, std::pair{&Layer2, &SavedHighlightColor2}}) {
        TDrawingLayer* layer = name->empty() ? nullptr : drawing->LayerByName(*name);
        if (!layer)
            continue;
        if (Undo) {
            layer->SetColor(*saved);
        } else {
            *saved = layer->Color;
            layer->SetColor(Color);
        }
    }
    Invalidate();
}

void TDxfViewer::ResetCameraAction() { Camera.Action = {}; }

vcTVector2 TDxfViewer::ScreenToWorld(int X, int Y) const
{
    const int w = Context ? Context->GetWidth() / 2 : PolyraControl->width() / 2;
    const int h = Panel->height() / 2;
    // Pixel rows grow downwards and world y upwards, hence h - Y. With a 400 by 300 control,
    // Position (1000, 2000) and Scale 2, pixel (300, 50) gives (1000 + 100 / 2, 2000 + 100 / 2) =
    // (1050, 2050).
    return vcVector2(Camera.Position.X + (X - w) / Camera.Scale, Camera.Position.Y + (h - Y) / Camera.Scale);
}

double TDxfViewer::WheelFactor(int Delta)
{
    // A delta of 120 gives 1.12 and -120 gives 1 / 1.12, so equal steps in and out cancel. Zero
    // gives 1, and the cap is reached at 1000.
    const double f = std::min(std::abs(Delta) / 1000.0 + 1, 2.0);
    return Delta > 0 ? f : 1 / f;
}

void TDxfViewer::Invalidate()
{
    if (Context)
        Context->Invalidate();
}

void TDxfViewer::MouseDown(QMouseEvent* E)
{
    if (E->button() != Qt::LeftButton && E->button() != Qt::RightButton && E->button() != Qt::MiddleButton)
        return;
    const QPoint p = E->position().toPoint();
    Camera.Action.Tag = TCameraActionTag::caaPan;
    Camera.Action.AnchorS = vcVector2i(p.x(), p.y());
    Camera.Action.AnchorW = ScreenToWorld(p.x(), p.y());
}

void TDxfViewer::MouseMove(QMouseEvent* E)
{
    if (Camera.Action.Tag != TCameraActionTag::caaPan)
        return;
    const QPoint p = E->position().toPoint();
    // Measured with the camera as the last move left it, while AnchorW stays fixed for the whole
    // drag, so rounding does not add up from move to move.
    const vcTVector2 w = ScreenToWorld(p.x(), p.y());
    // The grabbed world point stays under the pointer.
    Camera.Position.X -= w.X - Camera.Action.AnchorW.X;
    Camera.Position.Y -= w.Y - Camera.Action.AnchorW.Y;
    Invalidate();
}

void TDxfViewer::MouseUp(QMouseEvent* E)
{
    // Releasing one of the three buttons ends the pan, even if another is still held.
    if (E->button() == Qt::LeftButton || E->button() == Qt::RightButton || E->button() == Qt::MiddleButton)
        ResetCameraAction();
}

bool TDxfViewer::Wheel(QWheelEvent* E)
{
    const QPoint p = PolyraControl->mapFromGlobal(E->globalPosition().toPoint());
    // False lets the event go on to its normal handling.
    if (!PolyraControl->rect().contains(p))
        return false;
    const int delta = E->angleDelta().y();
    const vcTVector2 w = ScreenToWorld(p.x(), p.y());
    const double f = WheelFactor(delta);
    // Keeps the world point under the pointer, so w must be taken before the scale changes. With
    // Position.X 0, w.X 100 and f 2 the centre moves to 50; at scale 1 the point was 100 pixels
    // from the centre, and at scale 2 it still is.
    Camera.Position.X = w.X - (w.X - Camera.Position.X) / f;
    Camera.Position.Y = w.Y - (w.Y - Camera.Position.Y) / f;
    Camera.Scale *= f;
    if (TGrx* g = GetGrx())
        g->ViewScaleX = g->ViewScaleY = Camera.Scale;
    Invalidate();
    E->accept();
    return true;
}

bool TDxfViewer::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == PolyraControl && Event->type() == QEvent::Wheel)
        return Wheel(static_cast<QWheelEvent*>(Event));
    return QObject::eventFilter(Watched, Event);
}

void TDxfViewer::Paint()
{
    if (!Context)
        return;
    vcPushState(vcsmContext);
    vcSetContext(Context.get());
    vcSetClearColor(BackgroundColor);
    vcClear();
    vcSetColor4f(1, 0.1f, 0.1f, 1);
    // Without a drawing neither the sheet nor the roads are painted, just the cleared background.
    const auto* drawing = Project ? dynamic_cast<const TDrawing*>(Project->PlanDrawing.get()) : nullptr;
    if (drawing) {
        vcSetColor(SheetColor);
        vcPushMatrix();
        const double w = Panel->width(), h = Panel->height();
        // Drawn before the camera transform, in pixels about the origin, so the sheet fills the
        // panel at each pan and zoom.
        vcRectangleFilled(-w / 2, -h / 2, w / 2, h / 2);
        // A point is first shifted by the translation and then scaled, the inverse of
        // ScreenToWorld: at Position (1000, 2000) and Scale 2, (1050, 2050) lands 100 pixels right
        // of and above the centre.
        vcScale(Camera.Scale, Camera.Scale);
        vcTranslate(-Camera.Position.X, -Camera.Position.Y);
        // Roads come first, so the drawing's items lie over them.
        if (const auto* plan = dynamic_cast<const THoriz*>(Project->Horiz.get()))
            for (int i = 0; i < plan->Count(); ++i)
                plan->Road(i)->Draw();
        for (int32_t l = 0; l < drawing->Count(); ++l)
            if (const TDrawingLayer* layer = drawing->Layer(l))
                for (const auto& item : layer->List)
                    item->Draw();
        vcPopMatrix();
    }
    vcUpdate(0);
    vcPopState();
}

}  // namespace vialtro
