// The preview of the vehicle library window: the profile drawing of the
// current vehicle (a DXF drawing in the vehicles folder, one dimension per
// editable value) in the upper half, the schematic of the whole combination
// in the lower half. Panned with a button held down, zoomed with the wheel.
#include "analysis/swept/car_library.h"
#include "document/project.h"
#include "engine/vectors.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "plan/grx_oriz.h"
#include "terrain/dxf_in/dxf_in.h"

#include "analysis/swept/ui/swept_path_form.h"

#include "core/folders.h"
#include "core/log.h"
#include "core/program_settings.h"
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
#include "graphics/gamma_colors.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace vialtro {

using namespace polyra;
namespace fs = std::filesystem;

namespace {

// Layer colours hold red in the high byte and blue in the low one, the layout ChooseLayerColor
// passes to QColor::fromRgb.
constexpr int32_t HighlightBlue = 0x0000FF;

fs::path ProfileDrawingOf(const std::string& Name) { return fs::path(VehiclesFolder) / (Name + "-Profile.dxf"); }

bool Exists(const fs::path& File)
{
    // With an error_code an unreadable path gives false instead of an exception. A missing file
    // and a folder give false too.
    std::error_code ec;
    return fs::is_regular_file(File, ec);
}

// A string shorter than the prefix compares unequal, so "La" does not start with "Lab".
bool StartsWith(const std::string& S, std::string_view Prefix) { return S.compare(0, Prefix.size(), Prefix) == 0; }

}  // namespace

// The control has to exist before Context, which is built on its Host(). The handlers work through
// Camera and DrawingHeight(), so mouse and painting agree on one mapping.
void TSweptPathForm::SetUpPreview()
{
    auto* layout = new QVBoxLayout(gbPreview);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnFullProfileView);
    buttons->addWidget(btnZoomExtends);
    layout->addLayout(buttons);
    PolyraControl = new TPolyraControl(gbPreview);
    PolyraControl->setObjectName("PolyraControl");
    PolyraControl->setMouseTracking(true);
    layout->addWidget(PolyraControl, 1);
    PolyraControl->OnMouseDown = [this](TPolyraControl*, QMouseEvent* E) {
        if (E->button() != Qt::LeftButton && E->button() != Qt::RightButton && E->button() != Qt::MiddleButton)
            return;
        const QPoint p = E->position().toPoint();
        Camera.Action.Tag = TCameraActionTag::caaPan;
        // The anchor is kept in drawing units, not pixels, so that the move handler can compare it
        // with the point now under the pointer.
        Camera.Action.AnchorW = ScreenToDrawing(p.x(), p.y());
    };
    PolyraControl->OnMouseMove = [this](TPolyraControl*, QMouseEvent* E) {
        if (Camera.Action.Tag != TCameraActionTag::caaPan)
            return;
        const QPoint p = E->position().toPoint();
        // At scale 100, a drag of 50 pixels to the right turns an anchor of 1.0 into 1.5 here.
        // Position.X then drops by 0.5, and the same pixel reads 1.0 again.
        const vcTVector2 w = ScreenToDrawing(p.x(), p.y());
        // The grabbed point stays under the pointer.
        Camera.Position.X -= w.X - Camera.Action.AnchorW.X;
        Camera.Position.Y -= w.Y - Camera.Action.AnchorW.Y;
        Invalidate();
    };
    PolyraControl->OnMouseUp = [this](TPolyraControl*, QMouseEvent* E) {
        if (E->button() == Qt::LeftButton || E->button() == Qt::RightButton || E->button() == Qt::MiddleButton)
            ResetCameraAction();
    };
    // A new size of the preview fits the drawing again.
    PolyraControl->OnResize = [this](TPolyraControl*) {
        // The guard covers a resize that comes before Context is made below.
        if (Context)
            Context->Resize();
        ZoomPreviewExtents();
    };
    PolyraControl->OnPaint = [this](TPolyraControl*) { Paint(); };
    PolyraControl->installEventFilter(this);
    Context = std::make_unique<vcTControl>(PolyraControl->Host());
    Context->Resize();
    // The vcSet calls below act on the current context, so this one is made current for them and
    // the caller's is restored by vcPopState.
    vcPushState(vcsmContext);
    vcSetContext(Context.get());
    vcSetAspectLock(3, vcTRectSideSet{vcrsLeft, vcrsTop, vcrsRight, vcrsBottom});
    vcSetResizeMode(vcTRectSideSet{vcrsLeft, vcrsTop, vcrsRight, vcrsBottom});
    vcSetAnchors(1, 2, 3, 4);
    const double w = Context->GetWidth(), h = Context->GetHeight();
    // Puts the origin in the middle with y upwards and one unit per pixel; Paint lays out its
    // rectangles in these units.
    vcSetWindow(-w / 2, w / 2, -h / 2, h / 2);
    // A DisplayGamma of zero or less falls back to 2.2, which also keeps the division defined.
    Context->SetGamma(1 / (DisplayGamma > 0 ? DisplayGamma : 2.2));
    vcPopState();
    angleFactor = 0;
    connect(btnFullProfileView, &QToolButton::clicked, this, [this] {
        // The button has already changed its checked state when clicked arrives, so
        // DrawingHeight() gives the new height and the drawing is fitted to it.
        ZoomPreviewExtents();
        Invalidate();
    });
    connect(btnZoomExtends, &QToolButton::clicked, this, [this] {
        ZoomPreviewExtents();
        Invalidate();
    });
}

// Clears the engine's current context only if it is this window's; another control's context stays
// current. Context itself is not released here.
void TSweptPathForm::FreePreview()
{
    FDrawingProject.reset();
    if (Context && vcGetContext() == Context.get())
        vcSetContext(nullptr);
}

// Null while no profile is loaded, so callers test it. The project owns the drawing: a pointer
// from here ends with the next LoadDrawing.
TDrawing* TSweptPathForm::Drawing() const
{
    return FDrawingProject ? dynamic_cast<TDrawing*>(FDrawingProject->PlanDrawing.get()) : nullptr;
}

TGrx* TSweptPathForm::DrawingView() const
{
    return FDrawingProject ? dynamic_cast<TGrx*>(FDrawingProject->GrxInProject) : nullptr;
}

int TSweptPathForm::DrawingHeight() const
{
    const int H = PolyraControl->height();
    // The halving is in whole pixels: a control 401 high gives 200.
    return btnFullProfileView->isChecked() ? H : H / 2;
}

// The inverse of the transform in Paint; the two must change together. With width 400, drawing
// height 200, scale 160 and the camera at 0, 0, pixel (280, 60) gives X = 80 / 160 = 0.5 and Y =
// (100 - 60) / 160 = 0.25.
vcTVector2 TSweptPathForm::ScreenToDrawing(int X, int Y) const
{
    const int W = Context ? Context->GetWidth() : PolyraControl->width();
    const int h = DrawingHeight();
    return vcVector2(Camera.Position.X + (X - W / 2.0) / Camera.Scale,
                     Camera.Position.Y + (h / 2.0 - Y) / Camera.Scale);
}

void TSweptPathForm::Invalidate()
{
    if (Context)
        Context->Invalidate();
}

void TSweptPathForm::LoadDrawing()
{
    // Dropped first, so that each early return below leaves no drawing instead of the previous
    // vehicle's.
    FDrawingProject.reset();
    const std::string name = SelectedName();
    const TCar* car = CarLibrary.Find(name);
    if (!car)
        return;
    fs::path file = ProfileDrawingOf(name);
    if (!Exists(file)) {
        if (car->Parent.empty())
            return;
        // One step up is enough for a copy of a copy, since its Parent names the first vehicle.
        file = ProfileDrawingOf(car->Parent);
        if (!Exists(file))
            return;
    }
    auto project = std::make_unique<TProject>();
    auto view = std::make_unique<TGrxOriz>(project.get());
    // 96 dots per inch give 1, 144 give 1.5.
    view->DPIScale = logicalDpiX() / 96.0;
    // GrxInProject is a plain pointer and ListOfGrx takes the ownership, so the pointer is taken
    // before the move empties view.
    project->GrxInProject = view.get();
    project->ListOfGrx.push_back(std::move(view));
    // Makes sure of the type that the static_cast below relies on.
    if (!dynamic_cast<TDrawing*>(project->PlanDrawing.get()))
        project->PlanDrawing = std::make_unique<TDrawing>(project.get());
    auto* drawing = static_cast<TDrawing*>(project->PlanDrawing.get());
    try {
        TDXFin reader(project.get(), nullptr);
        reader.Drawing = drawing;
        reader.SetFileName(file.string());
        reader.ImportDXF();
    } catch (const std::exception& e) {
        // A drawing the reader refuses shows nothing; the schematic stays.
        LogLine("Error in vehicle profile drawing: " + file.string() + ": " + e.what());
        return;
    }
    for (int32_t l = 0; l < drawing->Count(); ++l) {
        TDrawingLayer* layer = drawing->Layer(l);
        if (StartsWith(layer->Name, "Lab"))
            layer->SetColor(LabColor);
        else if (StartsWith(layer->Name, "Dim"))
            layer->SetColor(DimColor);
        else if (StartsWith(layer->Name, "Car"))
            layer->SetColor(CarColor);
    }
    // Handed over before the fitting, because DrawingRecenter and ZoomPreviewExtents reach the
    // drawing through FDrawingProject.
    FDrawingProject = std::move(project);
    DrawingRecenter();
    ZoomPreviewExtents();
    // A pan still under way would hold an anchor in the old drawing's coordinates.
    ResetCameraAction();
    Invalidate();
}

// Moves the centre of the drawing to 0, 0 and scales its longer side to 1, the size
// ZoomPreviewExtents counts on. Limits from (10, 0) to (30, 4) give s = 20 and centre (20, 2); the
// result spans -0.5 to 0.5 by -0.1 to 0.1.
void TSweptPathForm::DrawingRecenter()
{
    TDrawing* drawing = Drawing();
    if (!drawing)
        return;
    double minX = 1e100, minY = 1e100, maxX = -1e100, maxY = -1e100;
    for (int32_t l = 0; l < drawing->Count(); ++l)
        for (const auto& item : drawing->Layer(l)->List) {
            item->ReCalcLimits();
            // Inverted limits mark an item without extent; it must not widen the box.
            if (item->minX() > item->maxX() || item->minY() > item->maxY())
                continue;
            minX = std::min(minX, item->minX());
            minY = std::min(minY, item->minY());
            maxX = std::max(maxX, item->maxX());
            maxY = std::max(maxY, item->maxY());
        }
    // With no items the start values remain and s is negative; a single point gives 0.
    const double s = std::max(maxX - minX, maxY - minY);
    // An empty drawing, or one of a single point, has no size to fit.
    if (!(s > 0) || !std::isfinite(s))
        return;
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    for (int32_t l = 0; l < drawing->Count(); ++l)
        for (const auto& item : drawing->Layer(l)->List) {
            // The move comes first, so that the centre lies on the 0, 0 passed to Scale.
            item->Translate(-cx, -cy, 0);
            item->Scale(0, 0, 1 / s, 1 / s);
        }
}

void TSweptPathForm::DrawDrawing() const
{
    if (const TDrawing* drawing = Drawing())
        for (int32_t l = 0; l < drawing->Count(); ++l)
            for (const auto& item : drawing->Layer(l)->List)
                item->Draw();
}

void TSweptPathForm::ResetCameraAction() { Camera.Action = {}; }

// The drawing's longer side is 1, so Scale is its length in pixels. A control of 400 by 300 gives
// 0.8 * 300 = 240 in the split view and 0.8 * 400 = 320 in the full one. No repaint is requested
// here.
void TSweptPathForm::ZoomPreviewExtents()
{
    Camera.Position = vcVector2(0, 0);
    Camera.Scale = 0.8 * std::min(PolyraControl->width(), 2 * DrawingHeight());
    if (TGrx* view = DrawingView())
        view->ViewScaleX = view->ViewScaleY = Camera.Scale;
}

bool TSweptPathForm::PreviewWheel(const QPoint& Global, int Delta)
{
    const QPoint p = PolyraControl->mapFromGlobal(Global);
    if (!PolyraControl->rect().contains(p))
        return false;
    // Taken before Scale changes, as the point to hold under the pointer.
    const vcTVector2 P = ScreenToDrawing(p.x(), p.y());
    // A delta of 120 gives 1.12, and from 1000 on the factor stays 2. A negative delta takes the
    // reciprocal, so one step back undoes one step forward.
    double f = std::min(std::abs(Delta) / 1000.0 + 1, 2.0);
    if (Delta <= 0)
        f = 1 / f;
    // With the camera at 0, P.X = 0.5 and f = 2 the camera moves to 0.25: half the distance at
    // twice the scale is the same pixel.
    Camera.Position.X = P.X - (P.X - Camera.Position.X) / f;
    Camera.Position.Y = P.Y - (P.Y - Camera.Position.Y) / f;
    Camera.Scale *= f;
    if (TGrx* view = DrawingView())
        view->ViewScaleX = view->ViewScaleY = Camera.Scale;
    Invalidate();
    return true;
}

void TSweptPathForm::wheelEvent(QWheelEvent* Event)
{
    if (PreviewWheel(Event->globalPosition().toPoint(), Event->angleDelta().y()))
        Event->accept();
    else
        QDialog::wheelEvent(Event);
}

void TSweptPathForm::mouseReleaseEvent(QMouseEvent* Event)
{
    // Ends a pan also when the release reaches the dialog instead of the control.
    ResetCameraAction();
    QDialog::mouseReleaseEvent(Event);
}

// Key "0WB" gives the layers "Lab_WB_0" and "Dim_WB_0"; one that is absent is passed over. There
// is one saved colour per kind, so an Enter has to be followed by its Leave before the next Enter.
void TSweptPathForm::HighlightField(const QLineEdit* Edit, bool Enter)
{
    TDrawing* drawing = Drawing();
    if (!drawing || !Edit)
        return;
    const std::string suffix = LayerSuffix(Edit->property("key").toString().toStdString());
    for (auto [name, saved] : {std::pair{"Lab_" + suffix, &FSavedLab}, std::pair{"Dim_" + suffix, &FSavedDim}}) {
        TDrawingLayer* layer = drawing->LayerByName(name);
        if (!layer)
            continue;
        if (Enter) {
            *saved = layer->Color;
            layer->SetColor(HighlightBlue);
        } else {
            layer->SetColor(*saved);
        }
    }
    Invalidate();
}

void TSweptPathForm::ChooseLayerColor(int32_t& Color)
{
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(static_cast<QRgb>(Color)), this);
    if (!chosen.isValid())
        return;
    // rgb() carries an opaque alpha in the top byte; the mask leaves the plain colour. It is
    // stored before LoadDrawing, which colours the layers anew and also resets the zoom.
    Color = static_cast<int32_t>(chosen.rgb() & 0xFFFFFF);
    Invalidate();
    LoadDrawing();
}

// The order of painting does the clipping: the profile comes first, the lower background covers
// what a zoomed profile spills downwards, and the dividing band goes over both.
void TSweptPathForm::Paint()
{
    if (!Context)
        return;
    const double W = PolyraControl->width(), H = PolyraControl->height();
    const double h = DrawingHeight();
    const bool full = btnFullProfileView->isChecked();
    vcPushState(vcsmContext);
    vcSetContext(Context.get());
    vcSetClearColor(0xFFDFDFDF);
    vcClear();
    if (Drawing()) {
        vcSetColor(0xFF777777);
        vcPushMatrix();
        if (!full)
            vcTranslate(0, h / 2);
        vcRectangleFilled(-W / 2, -h / 2, W / 2, h / 2);
        // A point is first taken relative to the camera, then scaled, then moved to the middle of
        // the profile area.
        vcScaleUniform(Camera.Scale);
        vcTranslate(-Camera.Position.X, -Camera.Position.Y);
        DrawDrawing();
        vcPopMatrix();
    }
    if (!full) {
        vcSetColor(0xFF777777);
        vcRectangleFilled(-W / 2, -10, W / 2, -H / 2);
        if (TCar* car = CarLibrary.Find(SweptPathCar)) {
            vcPushMatrix();
            vcTranslate(0, -H / 4);
            const double L = car->CalcTotalLength();
            // A length of zero or infinity gives no usable scale, so the schematic is left out.
            if (L > 0 && std::isfinite(L)) {
                // Fits 1.1 lengths into the width less 20 pixels, at least 5 pixels per unit, but
                // H / 20 has the last word. W = 400, H = 500 and L = 16 give 380 / 17.6 = 21.6,
                // below the limit of 25.
                vcScaleUniform(std::min(std::max(5.0, (W - 20) / (1.1 * L)), H / 20));
                vcTranslate(L / 2.1, 0);
                car->DrawSchematic(currentPart);
            }
            vcPopMatrix();
        }
        SetColorRGB(0xF0F0F0, 1);
        vcRectangleFilled(-W / 2, -10, W / 2, 10);
    }
    vcUpdate(0);
    vcPopState();
}

}  // namespace vialtro
