/*
 * Draws one section set's current section, or the free section used to edit a typical one, and
 * answers picking, snapping and storage for that view. The section set is looked up afresh by road
 * set id and composite flag, and its State() decides which section, diagrams and items take part.
 * Drawing, limits and hit tests first rebuild the shared GrxList through FillGrxList, whose option
 * bits decide whether items out of sight are included; snapping walks the section's curves
 * directly. Limits must be current before items are culled, so Draw starts with ReCalcLimits. Save
 * and Load share one fixed field order, and Load changes the view once the record is found to name
 * an existing section set.
 */
#include "sections/view/grx_dia.h"

#include "core/text_helpers.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/field_stream.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/road_set.h"
#include "document/stream_helpers.h"
#include "engine/context.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_output.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "geometry/dependent_module.h"
#include "graphics/drawable_panel_manager.h"
#include "graphics/screen_drawing.h"
#include "graphics/world_overlay2d.h"
#include "graphics/world_overlay2d_dimensions.h"
#include "graphics/world_overlay2d_grid.h"
#include "graphics/world_overlay2d_rulers.h"
#include "graphics/world_overlay2d_scroll_bars.h"
#include "road/record_reader.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/embado.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_item.h"
#include "sections/section_index.h"
#include "sections/section_line_geometry.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_point.h"
#include "sections/typical/typ_typikh.h"
#include "sections/works/existing_road.h"
#include "sections/works/walls.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vialtro {

using namespace polyra;

namespace {

constexpr uint32_t SolidPattern = 0xFFFFFFFFu;
constexpr uint32_t MainAxisPattern = 0xFFFF0180u;
constexpr uint32_t BranchAxisPattern = 0xFFF06660u;

// Tests one element of the option set. SecListOption(3) is 8, so Has(8, 1) computes 8 & 2 and
// gives false.
bool Has(int Options, int n) { return (Options & SecListOption(n)) != 0; }

// Relies on the item's stored limits, so they must have been brought up to date before the list is
// culled with this test.
bool BoxInView(TGrx& view, const TGrxItem& item)
{
    return view.AbsBoxInWorld(item.GetminX(), item.GetminY(), item.GetmaxX(), item.GetmaxY());
}

// The larger of the absolute x and y differences.
double SquareDistance(double x1, double y1, double x2, double y2)
{
    // Differences of 3 and 4 give 4, not the Euclidean 5, so comparing the result with a tolerance
    // describes a square about the point rather than a circle.
    return std::max(std::fabs(x1 - x2), std::fabs(y1 - y2));
}

}  // namespace

// ---- settings ----

void TGrxSecViewSettings::SetDefaults()
{
    // Kept aside because the assignment below resets the whole structure to its member
    // initialisers, all false; the value is put back at the end.
    const bool tomh = SnapTomh;
    *this = {};
    RulersVisible = true;
    ScrollBarsVisible = true;
    AxisVisible = true;
    InfoVisible = true;
    SnapPoint = true;
    SnapLine = true;
    SnapEnabled = true;
    Splitters = true;
    SnapTomh = tomh;
}

// ---- the caption panel ----

TSecLegend::TSecLegend(TGrxDia* ARenderer) : TDrawablePanel(static_cast<TGrx*>(ARenderer)) {}

void TSecLegend::SetDefaults() { TDrawablePanel::SetDefaults(); }

void TSecLegend::UpdateState() { TDrawablePanel::UpdateState(); }

void TSecLegend::GetSize()
{
    // The base runs first so that the caption's own width and height have the last word: the panel
    // has no client area to make room for.
    TDrawablePanel::GetSize();
    Width = CaptionWidth;
    Height = CaptionHeight;
}

// ---- the view ----

TGrxDia::TGrxDia(TCloneable* aOwner) : TGrx2d(aOwner)
{
    ViewVars.SetDefaults();
    // Both modes start from the window the base constructor set up. From then on each mode has its
    // own copy, which Save refreshes for the mode in use.
    DiatomesViewX = TypikesViewX = ViewX;
    DiatomesViewY = TypikesViewY = ViewY;
    DiatomesViewScaleX = TypikesViewScaleX = ViewScaleX;
    DiatomesViewScaleY = TypikesViewScaleY = ViewScaleY;
    SecLegend = std::make_unique<TSecLegend>(this);
}

// GetVisiblePanels hands out a raw pointer to the caption panel, so the list is emptied before the
// panel is destroyed. The reverse order would leave a dangling entry in the manager.
TGrxDia::~TGrxDia()
{
    // The panel manager may still list the caption panel.
    if (PanelManager)
        PanelManager->VisiblePanels.clear();
    SecLegend.reset();
}

// Nothing is cached, so a change of road set id, composite flag or project takes effect at the
// next call. The cast yields nullptr for a missing set as well as for one of another type, and
// callers have to test for it.
TSecProjectModel* TGrxDia::CurSec() const
{
    const TProject* project = Project();
    return project ? dynamic_cast<TSecProjectModel*>(project->SecByRoadSetId(FRoadSetId, FComposite)) : nullptr;
}

TSectionSetModel* TGrxDia::SecDuVRoot() const { return CurSec(); }

// The previous pick is dropped before the window is told, so an old item cannot be taken for the
// answer to the new request. Without a window the row is still remembered but no pick starts.
void TGrxDia::StartObjectPick(int32_t inspectorRow)
{
    SelectedData.InspRow = inspectorRow;
    SelectedData.Item = nullptr;
    if (FForm)
        FForm->InitSelectObject();
}

// With no item picked, or one that is not a curve, the result is false and both output arguments
// keep their values.
bool TGrxDia::PickedCurve(int32_t& id, int32_t& calcOrder) const
{
    const auto* curve = dynamic_cast<const TCurve*>(SelectedData.Item.get());
    if (!curve)
        return false;
    id = curve->id;
    calcOrder = curve->CalcOrder();
    return true;
}

// The result can be nullptr even when a set exists, because either mode's section may be absent.
// Callers therefore test the section as well as the set.
TDiatomh* TGrxDia::ShownSection() const
{
    TSecProjectModel* sec = CurSec();
    if (!sec)
        return nullptr;
    return sec->State() == ssSections ? sec->Diatomh : sec->TypDiatomh.get();
}

// Uses the same mode test as ShownSection, so the diagrams belong to the section on screen.
TDiagrammata* TGrxDia::ShownDiagrammata() const
{
    TSecProjectModel* sec = CurSec();
    if (!sec)
        return nullptr;
    return sec->State() == ssSections ? sec->Diagrammata() : sec->TypDiagrammata.get();
}

// Found by the id held in the typical-editing section, whatever mode the set is in.
TTypikh* TGrxDia::EditedTypikh() const
{
    TSecProjectModel* sec = CurSec();
    return sec && sec->TypDiatomh ? sec->TypikhById(sec->TypDiatomh->TypikhId) : nullptr;
}

// The result refers to one mutable member that is refilled here, so a later call overwrites what
// an earlier caller still refers to. The initialiser is positional: its order must follow the
// fields of TSecCurveViewVars, and since the values are all switches a swapped pair would compile
// unnoticed.
const TSecCurveViewVars& TGrxDia::CurveViewVars() const
{
    const TGrxSecViewSettings& v = ViewVars;
    FCurveVars = {v.XYVisible, v.DXVisible, v.DYVisible, v.KLVisible, v.SnapPoint, v.SnapLine, v.DotsInCurves};
    return FCurveVars;
}

// ---- which items take part ----

void TGrxDia::FillGrxList(int Options)
{
    // Emptied before the early return, so that a view without a section does not keep pointers to
    // items of an earlier one.
    GrxList.clear();
    TSecProjectModel* sec = CurSec();
    TDiatomh* d = ShownSection();
    if (!sec || !d)
        return;
    const bool all = Has(Options, 1);
    const TErgasies* works = sec->Ergasies.get();
    // Without a works catalogue every item counts as visible; otherwise the work found by the
    // item's code decides.
    auto visible = [&](const TSecItem& item) { return !works || works->Ergasia(item.eCode()).Visible; };
    // Items passed with culled false enter the list wherever they lie. The others must touch the
    // view unless option 1 is given.
    auto take = [&](TGrxItem* item, bool culled) {
        if (!culled || all || BoxInView(*this, *item))
            GrxList.push_back(item);
    };
    if (sec->State() == ssSections) {
        if (ViewVars.HideLines) {
            GrxList.push_back(d->Fys());
            return;
        }
        // The order of insertion is the order of drawing: areas first, then curves over them, then
        // splitters. FindItemListNear walks the list backwards for that reason, so that what was
        // drawn last is found first.
        for (TEmbado* e : d->Embada)
            if (visible(*e))
                take(e, true);
        for (TCurve* c : d->Curves)
            if (visible(*c))
                take(c, true);
        // Locked splitters are listed whatever the Splitters switch says; the unlocked ones and
        // the two other splitter lists depend on it.
        for (TSplitterItem* s : d->FysSplitter)
            if (s->Locked)
                take(s, false);
        if (ViewVars.Splitters) {
            for (TSplitterItem* s : d->FysSplitter)
                if (!s->Locked)
                    take(s, false);
            for (TSplitterItem* s : d->BelowTexSplitter)
                take(s, false);
            for (TSplitterItem* s : d->AboveTexSplitter)
                take(s, false);
        }
        return;
    }
    // The typical-sections mode lists either the modules or the curves, never both, and no areas
    // or splitters.
    for (TCurve* c : sec->TypViewModules ? d->Mods : d->Curves)
        if (visible(*c))
            take(c, true);
}

// Starts from empty limits, so the result can shrink as well as grow. Option 1 brings in items out
// of sight; without it the extents would depend on the window currently shown.
void TGrxDia::ReCalcLimits()
{
    ClearLimits();
    FillGrxList(SecListOption(1));
    // The loop runs over a copy, so a refill of GrxList by anything called for an item cannot
    // invalidate the iteration. The drawing and picking loops below do the same.
    const std::vector<TGrxItem*> items = GrxList;
    for (TGrxItem* item : items) {
        TGrx::ReCalcLimits(*item);
        WidenLimits(*item);
    }
}

// Does the work of ReCalcLimits without clearing first, so limits gathered earlier are kept and
// can only widen.
void TGrxDia::GatherExtents()
{
    FillGrxList(SecListOption(1));
    const std::vector<TGrxItem*> items = GrxList;
    for (TGrxItem* item : items) {
        TGrx::ReCalcLimits(*item);
        WidenLimits(*item);
    }
}

// ---- drawing ----

void TGrxDia::Draw()
{
    // Must come before the list for drawing is built, because culling compares the items' stored
    // limits with the view.
    ReCalcLimits();
    TSecProjectModel* sec = CurSec();
    TDiatomh* shown = ShownSection();
    vcPushState(vcsmAll);
    if (sec && shown) {
        // The axes of the joined road sets come first and so lie beneath the section's own axes
        // and items.
        if (sec->State() == ssSections)
            DrawJoinedAxes(*shown);
        if (ViewVars.AxisVisible) {
            std::string name;
            if (const TProject* project = Project())
                if (const TRoadSet* rs = project->Manager ? project->Manager->RoadSetById(FRoadSetId) : nullptr)
                    name = rs->ShortName();
            // Axes[2] is drawn as the main axis, with arrows and the road set's short name.
            // Axes[0] and Axes[1] take part when the section has DyoKladoi set, and are drawn
            // without name or arrows.
            DrawAxis(shown->Axes[2].X, name, 1, 0, 0, true, true);
            if (shown->DyoKladoi) {
                DrawAxis(shown->Axes[0].X, {}, 1, 0.6, 0.6, false, false);
                DrawAxis(shown->Axes[1].X, {}, 1, 0.6, 0.6, false, false);
            }
        }
        // FillGrxList does not test option 3, so passing it leaves culling on and the list holds
        // what is in sight, plus the splitters that are exempt.
        FillGrxList(SecListOption(3));
        const std::vector<TGrxItem*> items = GrxList;
        for (TGrxItem* item : items)
            item->Draw();
        DrawSelected();
        if (sec->State() != ssSections && FForm && FForm->TypicalPointEditorVisible())
            DrawTypicalRefPoints();
        if (FForm && FForm->PendingMode())
            DrawPendingPrompt();
        if (FForm && FForm->PointFlagsDialogShownFor(*sec)) {
            vcPushState(vcsmAll);
            vcSetLinePatternIndex(SolidPattern);
            DrawDimensionFlags();
            vcPopState();
        }
    }
    DrawOverlay();
    // Drawn after the overlay because its short line lies across the ruler strip and would
    // otherwise be covered by the ruler.
    if (shown)
        DrawRedLine(*shown);
    if (AutoToixioOn) {
        DrawPreviewMark(AutoToixioX, AutoToixioY);
        if (sec && sec->Diatomh)
            DrawAutoWall(*sec, *sec->Diatomh);
    }
    if (AutoCropAxisOn)
        DrawPreviewMark(AutoCropAxisX, AutoCropAxisY);
    // Restores the state pushed before the first axis was drawn; the panels below set up their own
    // window from there.
    vcPopState();
    // The texts are set before the panels are drawn, so the caption names the section of this same
    // frame. In the typical mode there is no chainage, and the subtitle is cleared to drop the one
    // left from the sections mode.
    if (SecLegend) {
        if (sec && shown && sec->State() == ssSections) {
            SecLegend->TitleText = shown->Name();
            SecLegend->SubtitleText = ChainageText(shown->GetKmPos());
        } else {
            const TTypikh* typ = sec ? EditedTypikh() : nullptr;
            SecLegend->TitleText = typ ? typ->Name() : std::string();
            SecLegend->SubtitleText.clear();
        }
    }
    if (PanelManager) {
        PanelManager->GetVisiblePanels();
        if (!PanelManager->VisiblePanels.empty()) {
            vcPushState(vcsmAll);
            const double w = ContextWidth(), h = ContextHeight();
            // Puts the origin at the centre with one unit per context unit: a context of 800 by
            // 600 gives x from -400 to 400 and y from -300 to 300.
            vcSetWindow(-w / 2, w / 2, -h / 2, h / 2);
            PanelManager->DrawPanels();
            vcPopState();
        }
    }
}

void TGrxDia::GetVisiblePanels(std::vector<TDrawablePanel*>& VisiblePanels)
{
    // The manager receives a plain pointer; the view keeps ownership.
    if (ViewVars.InfoVisible && SecLegend)
        VisiblePanels.push_back(SecLegend.get());
}

void TGrxDia::DrawJoinedAxes(TDiatomh& shown)
{
    // A composite section carries the list of joined sections itself, while an ordinary one
    // reaches it through its composite. With one entry or none there is no other axis to show.
    TDiatomh* comp = shown.Composite ? &shown : shown.CompositeDia;
    if (!comp || !comp->SubDiats || !comp->SubDiats->Diat || comp->SubDiats->Diat->Count() <= 1)
        return;
    const TProject* project = Project();
    const TManager* manager = project ? project->Manager.get() : nullptr;
    for (int32_t i = 0; i < comp->SubDiats->Diat->Count(); ++i) {
        const TDiatJoinOrderItem* rec = comp->SubDiats->DiatRec(i);
        TDiatomh* joined = rec ? rec->Diatomh : nullptr;
        // Skips the shown section and any entry of the view's own road set, whose axes Draw adds
        // itself.
        if (!joined || joined == &shown || rec->RoadId == FRoadSetId)
            continue;
        // The x axis is mirrored when the shown section and the composite differ in ReversedKPos.
        // With DistFromMain 10 for the shown section and 4 for the joined one, shift is 6, so a
        // joined axis at X 0 lands at -6, or at +6 when mirrored.
        const double sign = comp->ReversedKPos == shown.ReversedKPos ? 1 : -1;
        const double shift = shown.DistFromMain - joined->DistFromMain;
        if (const TRoadSet* rs = manager ? manager->RoadSetById(rec->RoadId) : nullptr)
            DrawAxis(sign * (joined->Axes[2].X - shift), rs->ShortName(), 0.6, 0.6, 1.0, true, false);
        if (joined->DyoKladoi) {
            DrawAxis(sign * (joined->Axes[0].X - shift), {}, 0.6, 0.6, 1.0, false, false);
            DrawAxis(sign * (joined->Axes[1].X - shift), {}, 0.6, 0.6, 1.0, false, false);
        }
    }
}

// The line and its arrows are drawn in screen units, so they keep their size at any zoom. Name and
// flags have no effect unless ismain is true.
void TGrxDia::DrawAxis(double X, const std::string& No, double r, double g, double b, bool ismain, bool withflags)
{
    const double d = DPIScale;
    // World X is converted while the transformation is still in force; after it is switched off
    // below, coordinates are taken as screen positions.
    const double sx = vcTransformX(X, 0);
    const double h = ContextHeight();
    vcPushState(vcsmAll);
    vcSetTransformation(false);
    vcSetLinePatternScale(1);
    vcSetLinePatternOffset(0);
    vcSetTextAlignment(vcalCenter);
    if (ismain) {
        vcSetColor4f(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 0.8f);
        if (withflags) {
            vcSetLinePatternIndex(SolidPattern);
            // The second pass mirrors the first about the axis. With d = 1 and sx = 100 the first
            // runs from (93, 40) to (107, 24), with the triangle (107, 24), (110, 30), (104, 27);
            // the second runs from (107, 40) to (93, 24).
            for (const double s : {1.0, -1.0}) {
                // From the lower outer end up to the tip on the other side,
                // with a triangle at the tip.
                const double tx = sx + s * 7 * d, ty = 24 * d;
                vcLine(sx - s * 7 * d, 40 * d, tx, ty);
                const double ax = tx + s * 3 * d, ay = ty + 6 * d, bx = tx - s * 3 * d, by = ty + 3 * d;
                vcTriangle(tx, ty, ax, ay, bx, by);
                vcBegin(vcpmLineStrip);
                vcVertex2(tx, ty);
                vcVertex2(ax, ay);
                vcVertex2(bx, by);
                vcEnd();
            }
            if (!No.empty()) {
                vcSetTextFont(ScreenFontName);
                vcSetTextHeightUnits(1);
                vcTextOutHeight(sx, 47 * d, 7 * d, No);
            }
        }
        vcSetLinePatternIndex(MainAxisPattern);
    } else {
        vcSetColor4f(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 0.6f);
        vcSetLinePatternIndex(BranchAxisPattern);
    }
    // Leaves 21 units free at both ends: in a context 600 high the line goes from 21 to 579.
    vcLine(sx, 21, sx, h - 21);
    vcPopState();
}

void TGrxDia::DrawPendingPrompt()
{
    vcPushState(vcsmAll);
    // With the transformation off, the prompt stays at its place in the window while the view is
    // moved or zoomed.
    vcSetTransformation(false);
    vcSetLineSmoothing(false);
    vcSetLinePatternIndex(SolidPattern);
    vcSetTextFont(ScreenFontName);
    vcTFontStyles bold;
    bold.Include(vcfsBold);
    vcSetTextFontStyles(bold);
    vcSetTextAdjustment(true);
    vcSetTextAlignment(vcalTopLeft);
    vcSetTextOrientation(0);
    vcSetTextDisplacementUnits(1);
    vcSetTextHeightUnits(1);
    vcSetTextSmoothing(true);
    vcSetColor4f(0, 0.9f, 0, 0.5f);
    vcTextOutHeight(30, 30, 12, TranslateText("Επιλογή σημείου αναφοράς"));
    vcPopState();
}

void TGrxDia::DrawRedLine(TDiatomh& shown)
{
    TDiagrammata* diagrams = ShownDiagrammata();
    const TDiagramma* red = diagrams ? diagrams->DiagrammaByCode(0) : nullptr;
    if (!red)
        return;
    const double value = red->ValueAt(shown.KmAA());
    // Where the diagram gives no height at this chainage there is nothing to mark, neither the
    // level mark nor the line on the ruler.
    if (value == Undefined || !std::isfinite(value))
        return;
    if (ViewVars.HErythras)
        DrawLevelMark(0, value);
    vcPushState(vcsmAll);
    vcSetColor4f(0.7f, 0, 0, 0.5f);
    vcSetLinePatternIndex(SolidPattern);
    // Without a ruler overlay the width is 0 and the line below shrinks to no length.
    const double rulers = WorldOverlay && WorldOverlay->Rulers ? WorldOverlay->Rulers->Options.Size : 0;
    // Mixes two spaces on purpose: the x values are screen positions 0 and the ruler's width taken
    // back to world coordinates, while the height is a world value already. The line so stays on
    // the ruler strip and follows the vertical scale.
    vcLine(vcInverseTransformX(0, 0), value, vcInverseTransformX(rulers, 0), value);
    vcPopState();
}

void TGrxDia::DrawPreviewMark(double X, double Y)
{
    vcPushState(vcsmAll);
    vcSetColor4f(0, 0, 1, 1);
    DrawPointMarker(X, Y, CurrentData.PreSnap);
    vcSetLinePatternIndex(SolidPattern);
    double l, r, b, t;
    // The vertical line spans the extents reported by GetExtents, so it runs through the marked X
    // from bottom to top.
    GetExtents(l, r, b, t);
    vcLine(X, b, X, t);
    vcPopState();
}

void TGrxDia::DrawAutoWall(TSecProjectModel& sec, TDiatomh& section)
{
    TAutoToixioRec wall;
    int32_t kind = -1, side = 0;
    const TToixiaLib& lib = sec.ToixiaLib;
    // The view's own pass over the limits covers listed items, which leaves out curves of hidden
    // works. These four are therefore refreshed here before the wall is computed, and absent ones
    // are skipped.
    for (TCurve* c : {section.Tex(), section.TexPer(), section.Fys(), section.FysPer()})
        if (c)
            c->ReCalcLimits();
    if (!CalcAutoToixio(section, lib.CurMatrix, wall, kind, side, AutoToixioX, lib.ToixioMargin))
        return;
    vcPushState(vcsmAll);
    vcSetColor4f(0, 0, 1, 1);
    vcSetLinePatternIndex(SolidPattern);
    vcBegin(vcpmLineStrip);
    for (size_t i = 0; i < wall.X.size(); ++i)
        vcVertex2(wall.X[i], wall.Y[i]);
    vcEnd();
    char height[64];
    std::snprintf(height, sizeof height, "%.1fm", wall.H);
    // Takes the first outline point as the anchor, so a successful calculation must supply at
    // least one. The text has one decimal: a height of 2.46 reads 2.5m.
    DrawScreenText(wall.X[0], wall.Y[0] - 0.3, height, vcTFontStyles{});
    vcPopState();
}

void TGrxDia::DrawTypicalRefPoints()
{
    const TTypPoint* p = FForm ? FForm->EditedTypPoint() : nullptr;
    if (!p)
        return;
    struct TMark {
        double x, y;
        std::string text;
        double r, g, b;
    };
    // The edited point goes in first, followed by at most two reference points: one from the
    // switch and one from the test after it.
    std::vector<TMark> marks;
    marks.push_back({p->X, p->Y, TranslateText("Σημείο"), 1, 0, 0});
    // A missing reference point is left out, which is why the placement below goes by the number
    // of marks and not by the point's kind.
    auto take = [&](const TTypPoint* q, const char* text, double r, double g, double b) {
        if (q)
            marks.push_back({q->X, q->Y, TranslateText(text), r, g, b});
    };
    // Kind selects the first reference. For kinds 0 to 3 it also needs its flag to be 1, while
    // kinds 4 and 5 take theirs without such a test.
    switch (p->Kind) {
    case 0:
    case 1:
        if (p->DxF == 1)
            take(p->DxPoint(), "Δx από", 0, 0.2, 1.0);
        break;
    case 2:
        if (p->DyF == 1)
            take(p->DyPoint(), "Δy από", 0, 0.2, 1.0);
        break;
    case 3:
        if (p->MhkosF == 1)
            take(p->MhkosPoint(), "Μήκος από", 0, 0.2, 1.0);
        break;
    case 4: take(p->SegPoint(), "Τομή με", 0, 0.2, 1.0); break;
    case 5: take(p->Klish2Point(), "Δεύτερη κλίση από", 0, 0.2, 1.0); break;
    default: break;
    }
    if (p->Kind == 0) {
        if (p->DyF == 1)
            take(p->DyPoint(), "Δy από", 0, 0.5, 0);
    } else if (p->Kind >= 1 && p->Kind <= 5) {
        if (p->KlishF == 1)
            take(p->KlishPoint(), "Κλίση από", 0, 0.5, 0);
    }
    vcPushState(vcsmAll);
    vcSetLinePatternIndex(SolidPattern);
    auto label = [](const TMark& m, int32_t dirY, int32_t dirX) {
        DrawLeaderLabel(m.x, m.y, m.text, m.r, m.g, m.b, dirY, dirX);
    };
    if (marks.size() == 1) {
        label(marks[0], -1, 1);
    } else {
        // The lowest mark gets its label in one vertical direction and the rest in the other,
        // which keeps the labels apart. With heights 5, 2 and 7 the second mark is the lowest; on
        // equal heights the earlier one is taken.
        size_t low = 0;
        for (size_t i = 1; i < marks.size(); ++i)
            if (marks[i].y < marks[low].y)
                low = i;
        label(marks[low], -1, 1);
        marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(low));
        if (marks.size() == 1) {
            label(marks[0], 1, 1);
        } else if (marks.size() == 2) {
            // Of the two marks left, the one further right is labelled to the right and the other
            // to the left, so their labels point away from each other. On equal x the first counts
            // as the right one.
            const size_t right = marks[1].x > marks[0].x ? 1 : 0;
            label(marks[right], 1, 1);
            label(marks[1 - right], 1, -1);
        }
    }
    // FForm needs no test here: without a window there is no edited point, and the method has
    // already returned.
    if (const TTypPoint* original = FForm->OriginalTypPoint()) {
        if (const TTypikh* typ = EditedTypikh()) {
            TDependentModuleList list;
            // Collects the modules that refer to the original point, so that the points of those
            // modules can be marked in yellow and show what a change would affect.
            typ->PointListRefToMe(*original, list);
            vcSetColor4f(1, 1, 0, 1);
            for (const auto& dep : list.DepMods) {
                if (!dep || !dep->Module)
                    continue;
                for (int32_t i = 0; i < dep->Module->Points.Count(); ++i)
                    if (const auto* q = dynamic_cast<const TTypPoint*>(dep->Module->Points.Item(i)))
                        DrawPlusMark(q->X, q->Y);
            }
        }
    }
    vcPopState();
}

void TGrxDia::DrawDimensionFlags()
{
    TSecProjectModel* sec = CurSec();
    TDiatomh* d = ShownSection();
    if (!sec || !d)
        return;
    if (sec->Composite()) {
        static constexpr std::pair<TDimFlag, int32_t> order[] = {{dfTexBegin, 6}, {dfTexEnd, 7}, {dfTaf, 5},
                                                                   {dfTafBo, 4},    {dfTafBi, 3},  {dfKat, 2},
                                                                   {dfOdo, 1},      {dfPagina, 8}};
        if (TCurve* tex = d->TexPer())
            for (const TSecPoint* p : tex->PList) {
                // 1020 covers bits 2 to 9, so a point with nothing but the two lowest bits set is
                // passed over. Those two bits belong to the staff marks drawn at the end of this
                // method.
                if ((p->DimSet & 1020) == 0)
                    continue;
                // Counts the flags drawn at this vertex, so several of them are stacked instead of
                // covering one another. The stacking follows the order of the table, not the
                // numeric order of the kinds.
                int32_t n = 0;
                for (const auto& [flag, kind] : order)
                    if (DimSetHas(p->DimSet, flag))
                        DrawStackedKindFlag(p->X(), p->Y(), kind, n++);
            }
    } else {
        // Refreshes the section's table before it is read, so the flags follow the section as it
        // is now.
        FillDimPoints(*d, d->DimPoints);
        // A fixed screen distance converted to world units, so the offset of a raised flag looks
        // the same at any zoom.
        const double step = vcInverseTransformDistance(0, 4) * CurrentDPIScale;
        std::vector<double> sums;
        auto flag = [&](const TDimPoint& p, int32_t kind, int32_t side) {
            if (!p.valid)
                return;
            const double sum = p.X + p.Y;
            const bool raised =
                std::any_of(sums.begin(), sums.end(), [&](double s) { return s == sum; });
            sums.push_back(sum);
            DrawKindFlag(p.X, raised ? p.Y + step : p.Y, kind, side);
        };
        // Kinds count from 1 and the table from 0: kind 3 reads row 2. Column 0 is drawn as side 1
        // and column 1 as side 2.
        for (int32_t kind = 1; kind <= 7; ++kind) {
            flag(d->DimPoints[static_cast<size_t>(kind - 1)][0], kind, 1);
            flag(d->DimPoints[static_cast<size_t>(kind - 1)][1], kind, 2);
        }
        for (const TXHPoint& p : d->PaginesL)
            DrawKindFlag(p.X, p.H, 8, 1);
        for (const TXHPoint& p : d->PaginesR)
            DrawKindFlag(p.X, p.H, 8, 2);
    }
    // Runs for composite and ordinary sets alike, since it lies outside the branch above.
    if (TCurve* kat = d->Kat())
        for (const TSecPoint* p : kat->PList)
            if (p->DimSet & 3)
                DrawStaffMark(p->X(), p->Y(), static_cast<int32_t>(p->DimSet));
}

// The view's switches are copied into the overlay options at each drawing, before the base draws
// it, so a changed setting shows at the next redraw.
void TGrxDia::DrawOverlay()
{
    TWorldOverlay2d& o = *WorldOverlay;
    WorldOverlayOptions.Corners = 1 << coTopLeft;
    o.Grid->Options.Visible = ViewVars.GridVisible;
    // An index outside 0 to 4 applies no preset, and the ruler options stay as they were.
    if (RulersIndex >= 0 && RulersIndex <= 4)
        o.Rulers->Options.SetPreset(RulersIndex, DPIScale);
    o.Rulers->Options.Visible = ViewVars.RulersVisible;
    o.ScrollBars->Options.Visible = ViewVars.ScrollBarsVisible;
    o.ScrollBars->Options.ButtonVerStep = -32;
    o.ScrollBars->Options.GrooveVerStep = -64;
    o.Dimensions->Options.Visible = false;
    TGrx2d::DrawOverlay();
}

// ---- picking ----

std::vector<TGrxItem*> TGrxDia::FindItemListNear(double xi, double yi, double MouseNear)
{
    // Option 2 does not lift culling, so curves and areas out of sight cannot be picked.
    FillGrxList(SecListOption(2));
    std::vector<TGrxItem*> found;
    TFloatData fd;
    for (size_t i = GrxList.size(); i-- > 0;) {
        TGrxItem* item = GrxList[i];
        // The test against the limits is the cheap one and spares the distance calculation for
        // items that are clearly too far away.
        if (item->NearLimits(xi, yi, MouseNear) && std::fabs(item->DistFromItem(xi, yi, fd)) < MouseNear)
            found.push_back(item);
    }
    return found;
}

TGrxItem* TGrxDia::FindItemNear(double xi, double yi, double MouseNear, TFloatData& floatData)
{
    FillGrxList(SecListOption(2));
    // These values stay in place when nothing is near enough; a hit replaces the whole record with
    // that of the chosen item.
    floatData.SelMode = -1;
    floatData.Item = -1;
    TGrxItem* best = nullptr;
    double bestDistance = 0;
    auto examine = [&](TGrxItem* item) {
        if (!item->NearLimits(xi, yi, MouseNear))
            return;
        TFloatData fd;
        const double d = std::fabs(item->DistFromItem(xi, yi, fd));
        // The comparison is strict, so of two items at the same distance the one examined first
        // wins. That makes the order of the loops below matter.
        if (d < MouseNear && (!best || d < bestDistance)) {
            best = item;
            bestDistance = d;
            floatData = fd;
        }
    };
    const std::vector<TGrxItem*> list = GrxList;
    const size_t n = list.size();
    TGrxItem* current = CurrentItem();
    if (!current || n <= 1) {
        // Without a current item the list is walked from its end, so ties go to the item drawn
        // last.
        for (size_t i = n; i-- > 0;)
            examine(list[i]);
        return best;
    }
    const auto at = std::find(list.begin(), list.end(), current);
    if (at == list.end())
        return nullptr;
    const size_t k = static_cast<size_t>(at - list.begin());
    // Starts after the current item, wraps round and leaves the current one out, so another click
    // at the same spot moves on to a neighbour. With 4 items and the current one at index 2, the
    // order is 3, 0, 1.
    for (size_t step = 1; step < n; ++step)
        examine(list[(k + step) % n]);
    return best;
}

void TGrxDia::SelectItemsInBox(double aX1, double aY1, double aX2, double aY2)
{
    FillGrxList(SecListOption(1) | SecListOption(2));
    // A box dragged from right to left asks the items for a partial match, one dragged from left
    // to right for a full one. The corners are passed on in the order of the drag.
    const bool partial = aX1 > aX2;
    const std::vector<TGrxItem*> list = GrxList;
    for (TGrxItem* item : list) {
        // Areas take part in a box selection only when MasSelectEmb is on.
        if (!ViewVars.MasSelectEmb && dynamic_cast<TEmbado*>(item))
            continue;
        if (item->IsItemInBox(aX1, aY1, aX2, aY2, partial))
            item->SelectItem();
    }
    SetCurrentItem(nullptr);
}

// ---- snapping ----

void TGrxDia::ItemsLeaving()
{
    TGrx::ItemsLeaving();
    SnapSecPoint = nullptr;
}

double TGrxDia::SnapOnItem(double xi, double yi, double& sX, double& sY)
{
    // The outputs start as the pointer position, so the caller gets a usable point even when
    // nothing is snapped.
    sX = xi;
    sY = yi;
    int code = SnapNone;
    // Cleared before the early returns, so a query that finds nothing leaves no item or vertex
    // from the previous one.
    SnapItem = nullptr;
    SnapSecPoint = nullptr;
    // This inherited switch stops snapping altogether. The one in ViewVars governs the curve snaps
    // below but not the intersection test, which depends on SnapTomh.
    if (!SnapEnabled)
        return code;
    TDiatomh* d = ShownSection();
    if (!d)
        return code;
    const double tol = MouseSnapNearX;
    if (ViewVars.SnapEnabled && (ViewVars.SnapPoint || ViewVars.SnapLine || ViewVars.SnapExtension)) {
        double best = 0;
        bool taken = false;
        for (TCurve* c : d->Curves) {
            if (!c->NearLimits(xi, yi, tol))
                continue;
            // Each curve works on fresh values, so one that does not snap or is farther away
            // leaves the best result untouched.
            double x = xi, y = yi;
            int res = SnapNone;
            const double dist = c->SnapOnItem(xi, yi, x, y, res);
            // A negative or Undefined distance means the curve offers no snap at this position.
            if (dist < 0 || dist == Undefined)
                continue;
            if (!taken || dist < best) {
                taken = true;
                best = dist;
                sX = x;
                sY = y;
                code = res;
                SnapItem = c;
            }
        }
    }
    // A crossing replaces the absence of a snap or a SnapNearest result; any other code from a
    // curve has precedence and is kept. SnapItem still names the curve found above, if there was
    // one.
    if (ViewVars.SnapTomh && (code == SnapNone || code == SnapNearest)) {
        double x = 0, y = 0;
        if (SnapOnIntersection(xi, yi, x, y)) {
            sX = x;
            sY = y;
            code = SnapIntersection;
        }
    }
    return code;
}

// Returns at the first crossing within tolerance, in the order of curves and segments, not the
// closest one. Without a hit the output arguments are left as they came.
bool TGrxDia::SnapOnIntersection(double xi, double yi, double& sX, double& sY)
{
    TDiatomh* d = ShownSection();
    if (!d)
        return false;
    const double tol = MouseSnapNearX;
    std::vector<TCurve*> near;
    // A curve needs two points to have a segment at all.
    for (TCurve* c : d->Curves)
        if (c->Count() >= 2 && c->NearLimits(xi, yi, tol))
            near.push_back(c);
    // A crossing within the square about the pointer needs both segments
    // to reach into it.
    const double l = xi - tol, r = xi + tol, b = yi - tol, t = yi + tol;
    // Compares the segment's bounding box with the square. With the pointer at (0, 0) and a
    // tolerance of 1, a segment from (2, 0) to (3, 5) has its smallest x at 2 and is rejected.
    auto reaches = [&](double x1, double y1, double x2, double y2) {
        return std::max(x1, x2) >= l && std::min(x1, x2) <= r && std::max(y1, y2) >= b && std::min(y1, y2) <= t;
    };
    for (size_t i = 0; i < near.size(); ++i) {
        const TCurve& a = *near[i];
        // Starting at i + 1 visits each pair of curves once and never compares a curve with
        // itself.
        for (size_t j = i + 1; j < near.size(); ++j) {
            const TCurve& c = *near[j];
            for (int32_t m = 1; m < a.Count(); ++m) {
                const double ax1 = a.GetX(m - 1), ay1 = a.GetY(m - 1), ax2 = a.GetX(m), ay2 = a.GetY(m);
                if (!reaches(ax1, ay1, ax2, ay2))
                    continue;
                for (int32_t n = 1; n < c.Count(); ++n) {
                    const double bx1 = c.GetX(n - 1), by1 = c.GetY(n - 1), bx2 = c.GetX(n), by2 = c.GetY(n);
                    if (!reaches(bx1, by1, bx2, by2))
                        continue;
                    double x = 0, y = 0;
                    bool found = false;
                    int codeA = 0, codeB = 0;
                    IntersectSegments(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2, x, y, found, codeA, codeB);
                    // Two segments can both reach into the square and still cross outside it, so
                    // the point found is tested again.
                    if (found && SquareDistance(x, y, xi, yi) < tol) {
                        sX = x;
                        sY = y;
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

// ---- storage ----

void TGrxDia::Save(TKesFile& AF, const std::string& BName)
{
    const TSecProjectModel* sec = CurSec();
    // Without a section set the window is stored as that of the sections mode.
    const int32_t mode = sec ? sec->State() : ssSections;
    if (mode == ssSections) {
        // The live window is copied into the slot of the mode in use before writing, so the record
        // holds up-to-date windows for both modes.
        DiatomesViewX = ViewX;
        DiatomesViewY = ViewY;
        DiatomesViewScaleX = ViewScaleX;
        DiatomesViewScaleY = ViewScaleY;
    } else {
        TypikesViewX = ViewX;
        TypikesViewY = ViewY;
        TypikesViewScaleX = ViewScaleX;
        TypikesViewScaleY = ViewScaleY;
    }
    TRecordStream s = TRecordStream::CreateNew(AF, BName);
    TFieldWriter w(s);
    const TGrxSecViewSettings& v = ViewVars;
    StreamBeginRecord(s);
    // From here on the order and type of the fields are the format: Load reads the same sequence
    // without names, so a field added or moved here must be added or moved there too.
    for (double x : {ViewX, ViewY, ViewScaleX, ViewScaleY})
        w.Double(x);
    for (bool b : {v.GridVisible, v.AxisVisible, v.XYVisible, v.DXVisible, v.DYVisible, v.KLVisible, v.LockedScale})
        w.Bool(b);
    for (double x : {DiatomesViewX, DiatomesViewY, DiatomesViewScaleX, DiatomesViewScaleY, TypikesViewX,
                     TypikesViewY, TypikesViewScaleX, TypikesViewScaleY})
        w.Double(x);
    for (bool b : {v.SnapPoint, v.SnapExtension, v.SnapLine, v.SnapTomh})
        w.Bool(b);
    w.Int32(FRoadSetId);
    w.Int32(mode);
    w.Bool(v.SnapEnabled);
    w.Bool(v.MasSelectEmb);
    w.Bool(FComposite);
    for (bool b : {v.DotsInCurves, v.HErythras, v.HideLines})
        w.Bool(b);
    w.Bool(WorkspaceVisible);
    w.Bool(v.Splitters);
    StreamEndRecord(s);
    s.Close();
}

bool TGrxDia::Load(TKesFile& AF, const std::string& BName)
{
    TRecordStream s(AF, BName);
    if (!s.HasBlock())
        return false;
    const int32_t length = StreamReadRecord(s);
    if (length < 0)
        return false;
    // Read into copies: the view takes them only when the record names a
    // section set of the project.
    TRecordReader r(s, length);
    double view[4] = {ViewX, ViewY, ViewScaleX, ViewScaleY};
    for (double& x : view)
        r.Double(x);
    // Starts from the present settings, since not every switch is in the record; RulersVisible,
    // for one, is not.
    TGrxSecViewSettings v = ViewVars;
    for (bool* b : {&v.GridVisible, &v.AxisVisible, &v.XYVisible, &v.DXVisible, &v.DYVisible, &v.KLVisible,
                    &v.LockedScale})
        r.Bool(*b);
    double modes[8] = {DiatomesViewX,      DiatomesViewY, DiatomesViewScaleX, DiatomesViewScaleY,
                       TypikesViewX,       TypikesViewY,  TypikesViewScaleX,  TypikesViewScaleY};
    for (double& x : modes)
        r.Double(x);
    for (bool* b : {&v.SnapPoint, &v.SnapExtension, &v.SnapLine, &v.SnapTomh})
        r.Bool(*b);
    int32_t roadSetId = -1, mode = 0;
    r.Int32(roadSetId);
    r.Int32(mode);
    r.Bool(v.SnapEnabled);
    r.Bool(v.MasSelectEmb);
    bool composite = false;
    r.Bool(composite);
    const TProject* project = Project();
    // The fields up to the composite flag must be complete and the section set must exist. The
    // last five flags are read after this check. On failure the record is still closed, and the
    // view has not been changed.
    if (!r.Complete() || !project || !dynamic_cast<TSecProjectModel*>(project->SecByRoadSetId(roadSetId, composite))) {
        StreamEndRecord(s);
        return false;
    }
    for (bool* b : {&v.DotsInCurves, &v.HErythras, &v.HideLines})
        r.Bool(*b);
    bool workspace = WorkspaceVisible;
    r.Bool(workspace);
    r.Bool(v.Splitters);
    StreamEndRecord(s);

    FRoadSetId = roadSetId;
    FComposite = composite;
    // A stored window that cannot be shown keeps the new view's.
    auto usable = [](double x, double y, double sx, double sy) {
        return x != Undefined && y != Undefined && std::isfinite(x) && std::isfinite(y) && sx > 0 && sy > 0 &&
               std::isfinite(sx) && std::isfinite(sy);
    };
    // The three windows are judged separately, so a bad one does not cost the view the other two.
    if (usable(view[0], view[1], view[2], view[3])) {
        ViewX = view[0];
        ViewY = view[1];
        ViewScaleX = view[2];
        ViewScaleY = view[3];
    }
    if (usable(modes[0], modes[1], modes[2], modes[3])) {
        DiatomesViewX = modes[0];
        DiatomesViewY = modes[1];
        DiatomesViewScaleX = modes[2];
        DiatomesViewScaleY = modes[3];
    }
    if (usable(modes[4], modes[5], modes[6], modes[7])) {
        TypikesViewX = modes[4];
        TypikesViewY = modes[5];
        TypikesViewScaleX = modes[6];
        TypikesViewScaleY = modes[7];
    }
    // Not stored: rulers, scroll bars and caption keep their defaults.
    v.RulersVisible = true;
    v.ScrollBarsVisible = true;
    v.InfoVisible = true;
    // This switch is read from the record to keep the following fields in step, but a loaded view
    // starts with it off.
    v.HideLines = false;
    ViewVars = v;
    WorkspaceVisible = workspace;
    isNew = false;
    // The limits held so far belong to whatever the view showed before, so they are marked for
    // recalculation.
    LimitsInvalidated = true;
    return true;
}

void RegisterSectionView(TProjectModelRegistry& registry)
{
    // The creator makes the project the owner of the view and sets both keys at once. Until they
    // are set the road set id is -1 from its initialiser, and CurSec would look for that.
    registry.Views[ViewTypeSections] = [](TProject& project, int32_t roadSetId,
                                          bool composite) -> std::unique_ptr<TProjectView> {
        auto view = std::make_unique<TGrxDia>(&project);
        view->SetRoadSetId(roadSetId);
        view->SetComposite(composite);
        return view;
    };
}

}  // namespace vialtro
