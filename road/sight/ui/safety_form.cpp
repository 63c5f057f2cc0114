/*
 * Builds a modal dialog of four tabs: two tables of safety checks, for plan and profile, and two
 * drawing pages, for the V85 line and the sight distances. Road and Erythra must be set before the
 * first show, because FormShow then fills the tables once and hands both on to the pages. On a
 * drawing page the mouse and keys change only scales and translation and ask for a repaint;
 * RenderScene later sets up the world window, lets the page draw its content and puts the band
 * rows over it. The side buttons reach the visibility page through SideChanged, while preview and
 * DXF export copy the checked button into the road's TVisibilityPrint job before using it.
 */
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "engine/context.h"
#include "engine/control.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/line_pattern.h"
#include "engine/qt/save_file_dialog.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "geometry/line.h"
#include "graphics/generic_output.h"
#include "graphics/screen_drawing.h"
#include "profile/model/lse_view_vars.h"
#include "profile/model/poly_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/sight/safety_table.h"
#include "road/sight/sight_curve.h"
#include "road/sight/sight_share.h"
#include "road/sight/sight_stripes.h"
#include "road/sight/visibility_print.h"

#include "road/sight/ui/safety_form.h"
#include "engine/qt/polyra_control.h"
#include "road/sight/ui/visibility_print_form.h"
#include "road/sight/ui/visibility_print_prefs_form.h"
#include "ui/context_help.h"
#include "ui/kesgrid/grid_preview.h"
#include "ui/kesgrid/work_grid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vialtro::sight {

using namespace polyra;
using kesgrid::TCellData;
using kesgrid::TWorkGrid;

namespace {

// Translation comes first and FinishText works on its result; the UTF-8 text becomes a QString
// only at the end.
QString Tr(const char* Text) { return QString::fromStdString(FinishText(TranslateText(Text))); }
QString Q(const std::string& Text) { return QString::fromStdString(Text); }

// Factor of one wheel or key step. The scales it acts on are world units per pixel, so multiplying
// by it shows more of the world and dividing shows less.
constexpr double ZoomStep = 1.2;
// The help topics of the pages.
constexpr int HelpPlan = 2216, HelpProfile = 2217, HelpVisibility = 2218;

// Draws the whole curve in Colour without markers or node labels; nothing
// without the curve.
void DrawCurve(const TCurveView& View, const TRoadSightCurve* Curve, uint32_t Colour)
{
    // The cast gives null both for a missing curve and for one that is not a TCurve, so callers
    // may pass the road's pointers untested.
    const auto* c = dynamic_cast<const TCurve*>(Curve);
    if (!c)
        return;
    // The colour goes into a copy, so the page's own view keeps its settings for the next curve.
    TCurveView v = View;
    v.LineColor = Colour;
    v.Draw(*c);
}

// The same with its distances multiplied, dashed.
void DrawCurveMul(const TCurveView& View, const TRoadSightCurve* Curve, uint32_t Colour, double Mul)
{
    const auto* c = dynamic_cast<const TCurve*>(Curve);
    if (!c)
        return;
    TCurveView v = View;
    v.LineColor = Colour;
    // The pattern alternates eight set and eight clear bits, which makes the dashes. Pattern,
    // offset and scale are engine state, not part of the view, so they must be set before the draw
    // call.
    vcSetLinePattern(vcTLinePattern(0xFF00FF00u));
    vcSetLinePatternOffset(0);
    vcSetLinePatternScale(0.4);
    v.DrawMULY(*c, Mul);
    // Back to a solid line, or the curves drawn next would be dashed too. Offset and scale stay
    // changed until the caller's vcPopState.
    vcSetLinePattern(vcTLinePattern(0xFFFFFFFFu));
}

// A read-only table in Panel: cells of text size 10, each with its four
// borders, no grid lines.
TWorkGrid* NewTable(QWidget* Panel)
{
    // Panel owns the grid as its Qt parent and must already have a layout, since the last step
    // adds the grid to it. The panels are labels, so the grid then covers the label's message.
    auto* grid = new TWorkGrid(Panel);
    grid->setObjectName(Panel->objectName() + "Grid");
    grid->SetOptions(kesgrid::wgoDrawCells | kesgrid::wgoRangeSelect | kesgrid::wgoColSizing);
    grid->ShowGridLines = false;
    // Size and borders are set on the default cell, so cells that FillTable skips still look like
    // the rest of the table.
    TCellData* d = grid->DefaultCell();
    d->SetTextSize(10);
    for (auto side : {kesgrid::SideLeft, kesgrid::SideTop, kesgrid::SideRight, kesgrid::SideBottom})
        d->SetBorder(side, kesgrid::BorderThin);
    Panel->layout()->addWidget(grid);
    return grid;
}

// Writes only the cells that differ from the default cell. The grid needs its row and column
// counts beforehand, as both callers arrange, because cells are addressed by index here.
void FillTable(TWorkGrid& grid, const TSafetyCells& cells)
{
    for (size_t r = 0; r < cells.Rows.size(); ++r)
        for (size_t c = 0; c < cells.Rows[r].size(); ++c) {
            const TSafetyCell& s = cells.Rows[r][c];
            const auto col = static_cast<int32_t>(c), row = static_cast<int32_t>(r);
            // A negative MergeTo means no merge. A cell is skipped only if it is empty and has no
            // bold, colour, merge or missing left border, so that nothing but the default look is
            // left to show.
            const bool plain = s.Text.empty() && !s.Bold && !s.Coloured && s.LeftBorder && s.MergeTo < 0;
            if (plain)
                continue;
            // The grid takes column before row, the reverse of the cells.Rows[r][c] order.
            TCellData* cell = grid.Cells(col, row);
            cell->SetText(s.Text);
            if (s.Bold)
                cell->SetTextBold(true);
            if (s.Coloured)
                cell->SetTextColor(s.Color);
            // Without a left border the line between the cells goes; the
            // first such cell keeps the outline of the merged cell before it.
            if (!s.LeftBorder)
                cell->SetBorder(kesgrid::SideLeft, c > 0 && cells.Rows[r][c - 1].LeftBorder
                                                       ? kesgrid::BorderNone | kesgrid::BorderNoNeighbour
                                                       : kesgrid::BorderNone);
            // MergeTo is the last column of the merge, in the same row: 5 in column 2 joins
            // columns 2 to 5. A value equal to the column itself merges nothing.
            if (s.MergeTo > col)
                grid.MergeCells(col, row, s.MergeTo, row);
        }
}

}  // namespace

// ---- the drawing pages ----

TMyTabSheet::TMyTabSheet(QWidget* Owner) : QWidget(Owner)
{
    // The control's events are turned into calls on this page, so a derived page only supplies
    // DrawContent, ContentExtent and BandRows. The context is created last because it needs the
    // host of the finished control.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Control = new TPolyraControl(this);
    Control->setObjectName("Context");
    layout->addWidget(Control);
    Control->OnPaint = [this](TPolyraControl*) { RenderScene(); };
    // A resize does not fit the content again: once Fitted is set, the scales stay and a larger
    // page simply shows more of the world.
    Control->OnResize = [this](TPolyraControl*) {
        if (Context)
            Context->Resize();
        Repaint();
    };
    Control->OnMouseDown = [this](TPolyraControl*, QMouseEvent* e) {
        MouseDown(e->position().toPoint().x(), e->position().toPoint().y(), e->button());
    };
    Control->OnMouseMove = [this](TPolyraControl*, QMouseEvent* e) {
        MouseMove(e->position().toPoint().x(), e->position().toPoint().y());
    };
    Control->OnMouseUp = [this](TPolyraControl*, QMouseEvent* e) { MouseUp(e->button()); };
    Control->OnMouseWheelDown = [this](TPolyraControl*, QWheelEvent*) { ZoomIn(); };
    Control->OnMouseWheelUp = [this](TPolyraControl*, QWheelEvent*) { ZoomOut(); };
    CreateContext();
}

// The context goes here, while its host control still exists; Qt deletes the child control only
// afterwards, in the base destructor.
TMyTabSheet::~TMyTabSheet() { DestroyContext(); }

// A second call keeps the existing context. A DisplayGamma that is zero, negative or not finite
// counts as 2.2, which gives the context a gamma of about 0.45.
void TMyTabSheet::CreateContext()
{
    if (Context)
        return;
    Context = std::make_unique<vcTControl>(Control->Host());
    Context->Resize();
    // The diagram colours are linear, as in the program's other views: the
    // display gamma brings the dark curves out on the black page.
    Context->SetGamma(1 / (DisplayGamma > 0 && std::isfinite(DisplayGamma) ? DisplayGamma : 2.2));
}

// If this context is the engine's current one it is deselected first, so the engine keeps no
// pointer to a deleted object.
void TMyTabSheet::DestroyContext()
{
    if (Context && vcGetContext() == Context.get())
        vcSetContext(nullptr);
    Context.reset();
}

void TMyTabSheet::Repaint()
{
    if (Context)
        Context->Invalidate();
}

namespace {

// Zoom stops where a page would show less than a hundredth of a millimetre
// or more than ten kilometres per pixel: beyond, the world window loses its
// precision (and the band rows walk millions of metres per text).
constexpr double MinScale = 1e-5, MaxScale = 1e4;

// A step that would leave the range is dropped, not clamped: 9000 times 1.2 is 10800, above
// MaxScale, so the value stays 9000. A NaN result fails both comparisons and is dropped as well.
void Scale(double& Value, double Factor)
{
    const double v = Value * Factor;
    if (v >= MinScale && v <= MaxScale)
        Value = v;
}

}  // namespace

// Makes both scales larger, so the page covers more of the world. Both axes are tested before
// either changes; otherwise one could stop at its limit while the other went on, and the
// proportion of the drawing would shift. With ScaleY at 9000 neither moves.
void TMyTabSheet::ZoomIn()
{
    if (ScaleX * ZoomStep <= MaxScale && ScaleY * ZoomStep <= MaxScale) {
        Scale(ScaleX, ZoomStep);
        Scale(ScaleY, ZoomStep);
    }
    Repaint();
}

// The reverse step, with the same joint test against MinScale. The translation is untouched in all
// zoom steps, and as the window is centred on the page, the world point in the middle stays there.
void TMyTabSheet::ZoomOut()
{
    if (ScaleX / ZoomStep >= MinScale && ScaleY / ZoomStep >= MinScale) {
        Scale(ScaleX, 1 / ZoomStep);
        Scale(ScaleY, 1 / ZoomStep);
    }
    Repaint();
}

// Changes the horizontal scale alone, which stretches or squeezes the drawing along the road while
// heights stay the same.
void TMyTabSheet::ZoomInX()
{
    Scale(ScaleX, ZoomStep);
    Repaint();
}

void TMyTabSheet::ZoomOutX()
{
    Scale(ScaleX, 1 / ZoomStep);
    Repaint();
}

// Starts dragging the drawing with the right or middle button; the left one does nothing here. The
// position is kept in pixels as the base for the first move.
void TMyTabSheet::MouseDown(int X, int Y, Qt::MouseButton Button)
{
    if (Button != Qt::RightButton && Button != Qt::MiddleButton)
        return;
    TranslateMode = true;
    OldWinX = X;
    OldWinY = Y;
}

// Each move adds only the pixels since the last one, turned into world units by the scale: 10
// pixels to the right at ScaleX 0.5 add 5 to Translatex. Y is subtracted the other way round
// because pixels count downwards and the world upwards.
void TMyTabSheet::MouseMove(int X, int Y)
{
    if (!TranslateMode)
        return;
    Translatex += (X - OldWinX) * ScaleX;
    Translatey += (OldWinY - Y) * ScaleY;
    OldWinX = X;
    OldWinY = Y;
    Repaint();
}

// Releasing either of the two buttons ends the drag, whichever of them began it.
void TMyTabSheet::MouseUp(Qt::MouseButton Button)
{
    if (Button == Qt::RightButton || Button == Qt::MiddleButton)
        TranslateMode = false;
}

// Chooses scales and translation so that the whole content shows above the band rows. Without a
// context, a page size or a usable extent it returns false and leaves the present view alone. On a
// page 1000 pixels wide, content from 0 to 1800 gives ScaleX 1800 / 900 = 2 and Translatex -900.
bool TMyTabSheet::FitContent()
{
    const int32_t w = Context ? Context->GetClientWidth() : 0, h = Context ? Context->GetClientHeight() : 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (w <= 0 || h <= 0 || !ContentExtent(x0, y0, x1, y1))
        return false;
    if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1)) || x1 < x0 || y1 < y0)
        return false;
    // The band rows take the bottom of the page; the content has the rest,
    // with a margin of a twentieth on every side.
    TStripes* rows = BandRows();
    // The rows count for at most half the page, so the content keeps the other half on a low
    // window. With h 600 and rows 200 high, bands is 203 and free 397.
    const int32_t bands = rows ? std::min(rows->CalcHeight() + 3, h / 2) : 0;
    const int32_t free = std::max(h - bands, 1);
    // An extent below one unit counts as one, so flat content does not give a scale near zero.
    const double dx = std::max(x1 - x0, 1.0), dy = std::max(y1 - y0, 1.0);
    double sx = dx / (w * 0.9), sy = dy / (free * 0.9);
    sx = std::clamp(sx, MinScale, MaxScale);
    sy = std::clamp(sy, MinScale, MaxScale);
    ScaleX = sx;
    ScaleY = sy;
    // The centre of the free part lies bands / 2 pixels above the page's.
    Translatex = -(x0 + x1) / 2;
    // With bands 200 and ScaleY 0.5 the content moves up by 50 world units, which is 100 pixels.
    Translatey = bands / 2.0 * ScaleY - (y0 + y1) / 2;
    // Set only on success, so a page without content or size tries again at its next paint.
    Fitted = true;
    return true;
}

// Draws one frame. The first paint is also where the view is fitted, because by then the page has
// its real size and its road.
void TMyTabSheet::RenderScene()
{
    if (!Context)
        return;
    if (!Fitted)
        FitContent();
    ++FrameCount;
    // The context state is saved before this page's context is made current, so the final pop
    // brings back whichever was current before.
    vcPushState(vcsmContext);
    vcSetContext(Context.get());
    vcPushMatrix();
    const int32_t w = Context->GetClientWidth(), h = Context->GetClientHeight();
    const double W = w * ScaleX, H = h * ScaleY;
    // The window is centred on the origin, so the world point (-Translatex, -Translatey) lies in
    // the middle of the page. FitContent and the zoom steps rely on this.
    vcSetWindow(-W / 2, W / 2, -H / 2, H / 2);
    vcTranslate(Translatex, Translatey);
    vcSetClearColor4f(0, 0, 0, 1);
    vcClear();
    DrawContent();
    // The rows come after the content and so lie over it. They are placed in pixels with the
    // transformation switched off, and their state changes are undone by the inner pop.
    if (TStripes* rows = BandRows()) {
        vcPushState(vcsmAll);
        vcSetTransformation(false);
        vcSetLineSmoothing(false);
        vcSetTextDisplacement(3);
        vcSetTextOrientation(0);
        vcSetTextHeight(8);
        // With h 600 and rows 200 high the first value is 397, the height FitContent left free;
        // the 3 pixels here and there must stay equal.
        rows->GetPlacement(h - rows->CalcHeight() - 3, w - 3);
        rows->Draw(TGrxLseViewVars());
        vcPopState();
    }
    vcPopMatrix();
    // The update comes before the last pop, while this page's context is still the current one.
    vcUpdate(0);
    vcPopState();
}

TV85TabSheet::TV85TabSheet(QWidget* Owner) : TMyTabSheet(Owner) { setObjectName("V85Sheet"); }

TV85TabSheet::~TV85TabSheet() = default;

namespace {

// Null without a road, without a table of type TSafetyTable or without a line in it. A result that
// is not null therefore also proves that Road is set, which the callers use. The line still
// belongs to the road's table.
const TLine* V85Line(const TRoad* Road)
{
    const auto* t = Road ? dynamic_cast<const TSafetyTable*>(Road->SafetyTable.get()) : nullptr;
    return t ? t->V85Line.get() : nullptr;
}

}  // namespace

// Draws the speed line in white and the design speed as a dim level line over the length of the
// road, for comparison.
void TV85TabSheet::DrawContent()
{
    const TLine* line = V85Line(Road);
    if (!line)
        return;
    vcSetColor(0xFFFFFFFFu);
    vcBegin(vcpmLineStrip);
    for (int32_t i = 0; i < line->Count(); ++i)
        vcVertex2(line->getpoint(i)->X, line->getpoint(i)->Y);
    vcEnd();
    const double ve = Road->Options.DesignSpeed;
    // The road ends at the curve end of its last PI; without a PI there is none to ask and the
    // length is 0.
    const double end = Road->PICount() > 0 ? Road->iPI(-1)->CurveEnd() : 0;
    vcSetColor4f(0.1f, 0.1f, 0.01f, 1);
    vcLine(0, ve, end, ve);
    // Every point gets two markers at the same X, one at its own speed and one on the design speed
    // line, so the difference can be read vertically.
    for (int32_t i = 0; i < line->Count(); ++i) {
        const TLinePoint* p = line->getpoint(i);
        vcSetColor4f(1, 1, 1, 1);
        DrawPointMarker(p->X, p->Y, 1);
        vcSetColor4f(0.1f, 0.1f, 0.01f, 1);
        DrawPointMarker(p->X, ve, 1);
    }
}

// With a design speed of 80 and a highest point at 100 the page reaches from 0 to 110. A design
// speed that is not finite counts as 0. False for a missing or empty line, or when no width or
// height results.
bool TV85TabSheet::ContentExtent(double& X0, double& Y0, double& X1, double& Y1)
{
    const TLine* line = V85Line(Road);
    if (!line || line->Count() == 0)
        return false;
    // The whole road, from speed 0 to above the highest speed drawn.
    const double ve = Road->Options.DesignSpeed;
    X0 = 0;
    X1 = Road->PICount() > 0 ? Road->iPI(-1)->CurveEnd() : 0;
    Y0 = 0;
    Y1 = std::isfinite(ve) ? ve : 0;
    for (int32_t i = 0; i < line->Count(); ++i) {
        const TLinePoint* p = line->getpoint(i);
        // A point that is not finite is left out, because an infinite limit would make FitContent
        // reject the whole extent.
        if (!std::isfinite(p->X) || !std::isfinite(p->Y))
            continue;
        X0 = std::min(X0, p->X);
        X1 = std::max(X1, p->X);
        Y1 = std::max(Y1, p->Y);
    }
    Y1 *= 1.1;
    return X1 > X0 && Y1 > Y0;
}

// The rows are built at the first call and kept, bound to the Road of that moment, so Road has to
// be set before the page is first painted. Without a V85 line there are no rows.
TStripes* TV85TabSheet::BandRows()
{
    if (!V85Line(Road))
        return nullptr;
    if (!Stripes) {
        Stripes = std::make_unique<TV85Stripes>(Road);
        Stripes->SetState();
    }
    return Stripes.get();
}

TVisibilityTabSheet::TVisibilityTabSheet(QWidget* Owner) : TMyTabSheet(Owner)
{
    setObjectName("VisibilitySheet");
    // DrawCurve and DrawCurveMul copy this view, so both settings hold for all curves of the page.
    CurveView.DrawMarkers = false;
    CurveView.EnumEdges = false;
}

TVisibilityTabSheet::~TVisibilityTabSheet() = default;

// Draws the curves chosen in View for the sides switched on. Order matters: where curves coincide
// the later one covers the earlier, so the needed distances come first and the white total
// distances last.
void TVisibilityTabSheet::DrawContent()
{
    if (!Road)
        return;
    const TRoad& r = *Road;
    const double mul = r.Options.NeededVisLengthMul;
    // Saves the whole drawing state, since DrawCurveMul leaves its pattern offset and scale
    // behind.
    vcPushState(vcsmAll);
    // The two switches are independent, so the needed distance can appear solid, dashed with its
    // factor, or both: a needed 120 with factor 1.5 gives a dashed line at 180.
    const auto needed = [&](const TRoadSightCurve* c) {
        if (View.ViewNeeded)
            DrawCurve(CurveView, c, 0xFF584000u);
        if (View.ViewNeededMul)
            DrawCurveMul(CurveView, c, 0xFF584000u, mul);
    };
    if (LeftSide)
        needed(r.NeededVisLengthL.get());
    if (RightSide)
        needed(r.NeededVisLengthR.get());
    // The available distances on the plan left first, the others right
    // first.
    const auto pair = [&](bool on, const TRoadSightCurve* first, bool firstLeft, const TRoadSightCurve* second,
                          uint32_t colour) {
        if (!on)
            return;
        // firstLeft tells which side the first curve belongs to, so the drawing order can change
        // while each curve still follows its own side's switch.
        if (firstLeft ? LeftSide : RightSide)
            DrawCurve(CurveView, first, colour);
        if (firstLeft ? RightSide : LeftSide)
            DrawCurve(CurveView, second, colour);
    };
    pair(View.ViewOrzAvail, r.OrzAvailableVisLengthL.get(), true, r.OrzAvailableVisLengthR.get(), 0xFF004058u);
    pair(View.ViewLseAvail, r.LseAvailableVisLengthR.get(), false, r.LseAvailableVisLengthL.get(), 0xFF581010u);
    pair(View.ViewTtlAvail, r.TtlAvailableVisLengthR.get(), false, r.TtlAvailableVisLengthL.get(), 0xFFFFFFFFu);
    vcPopState();
}

bool TVisibilityTabSheet::ContentExtent(double& X0, double& Y0, double& X1, double& Y1)
{
    if (!Road)
        return false;
    const TRoad& r = *Road;
    // The factor counts as at least 1, so that with 0.8 the unmultiplied curve still fits on the
    // page. Zero, negative or non-finite factors count as 1.
    const double mul = std::isfinite(r.Options.NeededVisLengthMul) && r.Options.NeededVisLengthMul > 0
                           ? std::max(r.Options.NeededVisLengthMul, 1.0)
                           : 1.0;
    X0 = 0;
    X1 = r.PICount() > 0 ? r.iPI(-1)->CurveEnd() : 0;
    Y0 = 0;
    Y1 = 0;
    // Every curve the page can draw, on both sides, so that a change of side
    // keeps the view; the needed distances with their factor.
    const auto add = [&](const TRoadSightCurve* curve, double factor) {
        const auto* c = dynamic_cast<const TCurve*>(curve);
        if (!c)
            return;
        for (pCurveNode n = c->First(); n; n = n->fNext) {
            // Invalid nodes and nodes without finite coordinates do not widen the extent.
            if (n->fInvalid || !std::isfinite(n->fPoint.X) || !std::isfinite(n->fPoint.Y))
                continue;
            X0 = std::min(X0, n->fPoint.X);
            X1 = std::max(X1, n->fPoint.X);
            Y1 = std::max(Y1, n->fPoint.Y * factor);
        }
    };
    for (const TRoadSightCurve* c : {r.NeededVisLengthL.get(), r.NeededVisLengthR.get()})
        add(c, mul);
    for (const TRoadSightCurve* c :
         {r.OrzAvailableVisLengthL.get(), r.OrzAvailableVisLengthR.get(), r.LseAvailableVisLengthL.get(),
          r.LseAvailableVisLengthR.get(), r.TtlAvailableVisLengthL.get(), r.TtlAvailableVisLengthR.get()})
        add(c, 1);
    // Written as a negation so that a NaN in X1 gives false too.
    if (!(X1 > X0))
        return false;
    // A twentieth of room above the highest curve, so 300 becomes 315. If no curve rises above 0,
    // a height of 100 keeps the page usable.
    Y1 = Y1 > 0 ? Y1 * 1.05 : 100;
    return true;
}

// The rows are created once, but their visibility is set again on every call because the side may
// have changed since. Both FitContent and RenderScene therefore see the rows of the present side
// when they ask for the height.
TStripes* TVisibilityTabSheet::BandRows()
{
    if (!Road)
        return nullptr;
    if (!Stripes) {
        Stripes = std::make_unique<TVisibilityStripes>(Road);
        Stripes->SetState();
    }
    // The odd codes follow the right side and the even ones the left; a code the stripes do not
    // have is skipped.
    for (const int32_t code : {21, 23, 25})
        if (TStripe* s = Stripes->StripeByCode(code))
            s->Visible = RightSide;
    for (const int32_t code : {22, 24, 26})
        if (TStripe* s = Stripes->StripeByCode(code))
            s->Visible = LeftSide;
    return Stripes.get();
}

// ---- the window ----

TSafetyForm::TSafetyForm(QWidget* Owner) : QDialog(Owner)
{
    setObjectName("TSafetyForm");
    setWindowTitle(Tr("Έλεγχος κριτηρίων ασφαλείας"));
    setModal(true);
    SetHelpContext(*this, HelpPlan);
    resize(1000, 640);
    // The preview and print forms and the DXF file question run through these two function
    // members, so either can be replaced without touching the click handlers.
    ShowModal = [](QDialog& d) { d.exec(); };
    PickDxfFile = [this] {
        return AskFileToWrite(this, Tr("Εξαγωγή σε DXF"), QString(), QString("DXF (*.dxf)"))
            .toStdString();
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Adds a button to the end of the toolbar, so the order of the calls is the order on screen.
    // Click is a member function, run on this form at each click; a null Hint sets no tool tip.
    const auto tool = [this](const char* Name, const QString& Text, const char* Hint, void (TSafetyForm::*Click)()) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(Name);
        b->setText(Text);
        if (Hint)
            b->setToolTip(Tr(Hint));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, Click] { (this->*Click)(); });
        ToolBar1->addWidget(b);
        return b;
    };
    cmdPreview = tool("cmdPreview", Tr("Προεπισκόπηση"), "Προεπισκόπηση εκτύπωσης", &TSafetyForm::cmdPreviewClick);
    cmdVisibilityPrintSettings = tool("cmdVisibilityPrintSettings", Tr("Προδιαγραφές"),
                                      "Προδιαγραφές εκτύπωσης μηκών ορατότητας",
                                      &TSafetyForm::cmdVisibilityPrintSettingsClick);
    cmdDXFout = tool("cmdDXFout", "DXF", "Εξαγωγή σε DXF", &TSafetyForm::cmdDXFoutClick);
    ToolBar1->addSeparator();
    cmdLeftSide = tool("cmdLeftSide", Tr("ΑΤ→ΑΑ"), "Διαγράμματα ορατότητας για κίνηση από ΑΤ προς ΑΑ",
                       &TSafetyForm::cmdLeftSideClick);
    cmdRightSide = tool("cmdRightSide", Tr("ΑΑ→ΑΤ"), "Διαγράμματα ορατότητας για κίνηση από ΑΑ προς ΑΤ",
                        &TSafetyForm::cmdRightSideClick);
    cmdBothSides = tool("cmdBothSides", "↔", "Διαγράμματα ορατότητας για κίνηση και προς τις δύο κατευθύνσεις",
                        &TSafetyForm::cmdBothSidesClick);
    // The group is exclusive: checking one side button unchecks the other two, so the code
    // elsewhere only ever checks the one it wants.
    SideGroup = new QButtonGroup(this);
    SideGroup->setExclusive(true);
    for (QToolButton* b : {cmdLeftSide, cmdRightSide, cmdBothSides}) {
        b->setCheckable(true);
        SideGroup->addButton(b);
    }
    cmdRightSide->setChecked(true);
    ToolBar1->addSeparator();
    cmdPercent = tool("cmdPercent", "%", "Ποσοστό του δρόμου στο οποίο παρέχεται το απαιτούμενο μήκος ορατότητας",
                      &TSafetyForm::cmdPercentClick);
    cmdViewSettings = tool("cmdViewSettings", Tr("Επιλογές εμφάνισης"), nullptr, &TSafetyForm::cmdViewSettingsClick);
    layout->addWidget(ToolBar1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // Label is a reference to Panel1 or Panel2 and is set here. The label shows its caption as a
    // message until a grid is put into the inner layout made for it.
    const auto panelPage = [this](const char* Page, const char* Panel, const char* Caption, QLabel*& Label) {
        auto* page = new QWidget(PageControl1);
        page->setObjectName(Page);
        auto* pl = new QVBoxLayout(page);
        pl->setContentsMargins(0, 0, 0, 0);
        Label = new QLabel(Tr(Caption), page);
        Label->setObjectName(Panel);
        Label->setAlignment(Qt::AlignCenter);
        Label->setWordWrap(true);
        Label->setFrameShape(QFrame::StyledPanel);
        auto* inner = new QVBoxLayout(Label);
        inner->setContentsMargins(0, 0, 0, 0);
        pl->addWidget(Label);
        return page;
    };
    TabSheet1 = panelPage("TabSheet1", "Panel1", "Δεν βρέθηκε ο δρόμος στην οριζοντιογραφία", Panel1);
    TabSheet2 = panelPage("TabSheet2", "Panel2", "Δεν βρέθηκε ο δρόμος στην μηκοτομή", Panel2);
    // The order of the tabs is a contract: DrawingPage, PageControl1Change and cmdPreviewClick
    // test for the indexes 0 plan, 1 profile, 2 V85 and 3 visibility.
    PageControl1->addTab(TabSheet1, Tr("Οριζοντιογραφία"));
    PageControl1->addTab(TabSheet2, Tr("Μηκοτομή"));
    V85Sheet = new TV85TabSheet(PageControl1);
    PageControl1->addTab(V85Sheet, "V85");
    VisibilitySheet = new TVisibilityTabSheet(PageControl1);
    PageControl1->addTab(VisibilitySheet, Tr("Ορατότητα"));
    SetHelpContext(*TabSheet1, HelpPlan);
    SetHelpContext(*TabSheet2, HelpProfile);
    SetHelpContext(*V85Sheet, HelpPlan);
    SetHelpContext(*VisibilitySheet, HelpVisibility);
    // Connected only after all tabs are in. Adding the first tab already emits currentChanged, and
    // the handler uses VisibilitySheet, which would not exist yet.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    layout->addWidget(PageControl1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnOk = new QPushButton(Tr("Εντάξει"), this);
    btnOk->setObjectName("btnOk");
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(btnOk);
    layout->addLayout(bottom);

    // The keys of the drawing pages, whichever control has the focus.
    const auto key = [this](Qt::Key Key, std::function<void(TMyTabSheet&)> Do) {
        // The page is looked up when the key is pressed, so the key acts on the tab then in front;
        // on the two table tabs DrawingPage is null and nothing happens.
        auto* s = new QShortcut(QKeySequence(Key), this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [this, Do] {
            if (TMyTabSheet* page = DrawingPage())
                Do(*page);
        });
    };
    key(Qt::Key_F5, [](TMyTabSheet& p) { p.ZoomInX(); });
    key(Qt::Key_F6, [](TMyTabSheet& p) { p.ZoomOutX(); });
    key(Qt::Key_F2, [this](TMyTabSheet&) { cmdViewSettingsClick(); });
}

// Empties the grids while they still exist; Qt deletes them later with their panels. Either may be
// null if its table was never filled.
TSafetyForm::~TSafetyForm()
{
    for (TWorkGrid* g : {Grid, MhkoGrid})
        if (g) {
            g->SetRowCount(0);
            g->SetColCount(0);
        }
}

TMyTabSheet* TSafetyForm::DrawingPage() const
{
    const int page = PageControl1->currentIndex();
    if (page == 2)
        return V85Sheet;
    if (page == 3)
        return VisibilitySheet;
    return nullptr;
}

// PageControl1Change is called explicitly because setCurrentIndex emits nothing when page 0 is
// already the current one, and the buttons would keep their unset state.
void TSafetyForm::InitForm()
{
    FormShow();
    PageControl1->setCurrentIndex(0);
    PageControl1Change();
}

// Only the first show fills the window; later ones keep tables, page and side. If InitForm was
// called before showing, FShown is already set and the work is not repeated.
void TSafetyForm::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    if (!FShown)
        InitForm();
}

// Fills each table at most once. When the plan gives a message instead of cells, Grid stays null,
// so another call computes the cells anew. Without Erythra the profile panel keeps its caption.
void TSafetyForm::FormShow()
{
    FShown = true;
    if (!Grid) {
        if (!Road) {
            Panel1->setText(Tr("Δεν βρέθηκε ο δρόμος στην οριζοντιογραφία"));
        } else {
            PlanCells = SafetyTableCells(*Road, dynamic_cast<const TSafetyTable*>(Road->SafetyTable.get()));
            if (!PlanCells.Message.empty())
                Panel1->setText(Q(PlanCells.Message));
            else
                FillPlanGrid();
        }
    }
    if (Erythra && !MhkoGrid)
        FillProfileGrid();
    // The pages read the road only when they paint or are asked for rows, so handing it over here
    // is early enough for the first frame.
    V85Sheet->Road = Road;
    VisibilitySheet->Road = Road;
    VisibilitySheet->PLine = Erythra;
}

void TSafetyForm::FillPlanGrid()
{
    Grid = NewTable(Panel1);
    // Without tracking, mouse moves arrive only while a button is held, and the hint would not
    // follow the pointer. The filter sits on the viewport because that is the widget receiving the
    // events.
    Grid->setMouseTracking(true);
    Grid->viewport()->setMouseTracking(true);
    Grid->viewport()->installEventFilter(this);
    const auto rows = static_cast<int32_t>(PlanCells.Rows.size());
    // The counts come before FillTable, which writes by index. The number of columns is fixed, the
    // rows follow the cells; the first row and column stay in place as headers.
    Grid->SetColCount(SafetyGridColumns);
    Grid->SetRowCount(rows);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    FillTable(*Grid, PlanCells);
    // 56 pixels at 96 dots per inch, wider where a header needs it (the
    // English headers are longer than the Greek ones).
    const int width = static_cast<int>(std::lround(logicalDpiX() * 56 / 96.0));
    for (int32_t c = 0; c < SafetyGridColumns; ++c)
        Grid->SetColWidth(c, std::max(width, Grid->CalcCellWidth(c, 0)));
}

// These cells are local because nothing reads them after filling, whereas PlanCells is a member
// that CellHint needs later. A column is 120 pixels at 96 dots per inch, thus 150 at 120, or wider
// if its header needs it.
void TSafetyForm::FillProfileGrid()
{
    MhkoGrid = NewTable(Panel2);
    const TSafetyCells cells = VerticalCurveCells(*Erythra);
    MhkoGrid->SetColCount(4);
    MhkoGrid->SetRowCount(static_cast<int32_t>(cells.Rows.size()));
    MhkoGrid->SetScrollBars(kesgrid::TScrollStyle::Vertical);
    FillTable(*MhkoGrid, cells);
    const int width = static_cast<int>(std::lround(logicalDpiX() * 120 / 96.0));
    for (int32_t c = 0; c < 4; ++c)
        MhkoGrid->SetColWidth(c, std::max(width, MhkoGrid->CalcCellWidth(c, 0)));
}

// A body cell with a Hint gives that; headers and cells without one give their own text, which
// helps where a column cuts it off. Positions outside the cells, -1 included, give an empty
// string.
QString TSafetyForm::CellHint(int32_t Col, int32_t Row) const
{
    if (Row < 0 || Col < 0 || static_cast<size_t>(Row) >= PlanCells.Rows.size() ||
        static_cast<size_t>(Col) >= PlanCells.Rows[static_cast<size_t>(Row)].size())
        return QString();
    const TSafetyCell& cell = PlanCells.Rows[static_cast<size_t>(Row)][static_cast<size_t>(Col)];
    if (Row >= 1 && Col >= 1 && !cell.Hint.empty())
        return Q(cell.Hint);
    return Q(cell.Text);
}

bool TSafetyForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Grid && Road && Watched == Grid->viewport() &&
        (Event->type() == QEvent::MouseMove || Event->type() == QEvent::ToolTip)) {
        const QPoint p = Event->type() == QEvent::MouseMove
                             ? static_cast<QMouseEvent*>(Event)->position().toPoint()
                             : static_cast<QHelpEvent*>(Event)->pos();
        // Starting at -1 gives an empty hint if MouseToCell finds no cell and leaves the values
        // alone.
        int32_t c = -1, r = -1;
        Grid->MouseToCell(p.x(), p.y(), c, r);
        const QString hint = CellHint(c, r);
        // On reaching a cell with another hint the old tip is hidden at once, so it does not stay
        // up beside the wrong cell.
        if (hint != Grid->toolTip()) {
            QToolTip::hideText();
            Grid->setToolTip(hint);
        }
        if (Event->type() == QEvent::ToolTip) {
            if (!hint.isEmpty())
                QToolTip::showText(static_cast<QHelpEvent*>(Event)->globalPos(), hint, Grid->viewport());
            // The tool tip event ends here, as the tip has been shown or there is none; mouse
            // moves go on to the grid as usual.
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

// Each change of page returns to the right side. The side, view, percent and DXF buttons work only
// on the visibility page with a road; the preview also serves the two tables.
void TSafetyForm::PageControl1Change()
{
    const int page = PageControl1->currentIndex();
    const bool a = page == 3 && Road;
    for (QToolButton* b : {cmdLeftSide, cmdRightSide, cmdBothSides, cmdVisibilityPrintSettings, cmdViewSettings,
                           cmdPercent, cmdDXFout})
        b->setEnabled(a);
    cmdPreview->setEnabled(page == 0 || page == 1 || (page == 3 && V85Line(Road)));
    // setChecked does not emit clicked, so no handler runs and the three flags are set by hand
    // before SideChanged passes them on.
    cmdRightSide->setChecked(true);
    RightSide = true;
    LeftSide = BothSides = false;
    SideChanged();
}

// The three exclusive flags become two independent ones: BothSides alone switches on left and
// right. The fit is kept, as the extent counts both sides anyway.
void TSafetyForm::SideChanged()
{
    VisibilitySheet->LeftSide = LeftSide || BothSides;
    VisibilitySheet->RightSide = RightSide || BothSides;
    VisibilitySheet->Repaint();
}

void TSafetyForm::ChooseSide(QToolButton* Button, bool Left, bool Right, bool Both)
{
    if (!Road)
        return;
    // Needed when the handler is called without a click; the group then unchecks the other
    // buttons, keeping buttons and flags in step.
    Button->setChecked(true);
    LeftSide = Left;
    RightSide = Right;
    BothSides = Both;
    SideChanged();
}

void TSafetyForm::cmdLeftSideClick() { ChooseSide(cmdLeftSide, true, false, false); }
void TSafetyForm::cmdRightSideClick() { ChooseSide(cmdRightSide, false, true, false); }
void TSafetyForm::cmdBothSidesClick() { ChooseSide(cmdBothSides, false, false, true); }

void TSafetyForm::cmdPreviewClick()
{
    const int page = PageControl1->currentIndex();
    // On a table page whose grid was never filled this is null, and the page test below then ends
    // the call without a preview.
    TWorkGrid* grid = page == 0 ? Grid : page == 1 ? MhkoGrid : nullptr;
    if (grid) {
        kesgrid::TfrmKesgridPreview preview(this);
        preview.SetGrid(grid);
        ShowModal(preview);
        return;
    }
    if (page != 3 || !Road)
        return;
    auto* job = dynamic_cast<TVisibilityPrint*>(Road->GetVisibilityPrint());
    if (!job)
        return;
    // The job takes its sides from the buttons before the form is initialised, so the form starts
    // with the sides now chosen.
    job->PrintL = cmdLeftSide->isChecked() || cmdBothSides->isChecked();
    job->PrintR = cmdRightSide->isChecked() || cmdBothSides->isChecked();
    TR_VisibilityPrintForm form(this);
    if (form.InitForm(Road))
        ShowModal(form);
}

void TSafetyForm::cmdVisibilityPrintSettingsClick()
{
    if (!Road)
        return;
    TR_VisibilityPrintPrefsFrm form(parentWidget());
    if (form.InitForm(Road))
        ShowModal(form);
}

// Sets the sides on the road's print job and has it lay out its pages. Road must not be null,
// which the caller tests. A failing layout shows the job's own message; a missing job returns
// false silently.
bool TSafetyForm::PreparePrint()
{
    auto* job = dynamic_cast<TVisibilityPrint*>(Road->GetVisibilityPrint());
    if (!job)
        return false;
    job->PrintL = cmdLeftSide->isChecked() || cmdBothSides->isChecked();
    job->PrintR = cmdRightSide->isChecked() || cmdBothSides->isChecked();
    if (!job->PreparePages()) {
        ShowMessageBox(job->Message, TMsgKind::Error);
        return false;
    }
    return true;
}

void TSafetyForm::cmdDXFoutClick()
{
    // The pages are prepared before a file is asked for, so a road that cannot be printed never
    // leads to the file question.
    if (!Road || !PreparePrint())
        return;
    const std::string file = PickDxfFile();
    if (file.empty())
        return;
    auto* job = dynamic_cast<TVisibilityPrint*>(Road->GetVisibilityPrint());
    if (!job->DxfOut(file, TAcadVersion::AutoCadv2000))
        ShowMessageBox(job->Message, TMsgKind::Error);
    else
        ShowMessageBoxEx(FinishText(TranslateText("Η εξαγωγή ολοκληρώθηκε με επιτυχία")), TMsgKind::Information,
                         MsgButtons({TMsgButton::OK}));
    // Reached after success and failure alike, so the job holds no output of this export when it
    // is used again.
    job->Prn = nullptr;
    job->Output.reset();
}

void TSafetyForm::cmdPercentClick()
{
    if (!Road)
        return;
    // Two flags are enough: when neither the left nor the both button is checked, the exclusive
    // group leaves the right one.
    const TSightShareMessage m = SightShareMessage(*Road, cmdLeftSide->isChecked(), cmdBothSides->isChecked());
    ShowMessageBox(FinishText(m.Text), m.Error ? TMsgKind::Error : TMsgKind::Information);
}

void TSafetyForm::cmdViewSettingsClick()
{
    // The visibility page reads View each time it draws, so a repaint is enough to show the
    // choices. The view is not fitted again, since hidden curves already count in the extent.
    if (ShowVisibilityViewSettings(VisibilitySheet->View, this)) {
        VisibilitySheet->Repaint();
        V85Sheet->Repaint();
    }
}

}  // namespace vialtro::sight
