/*
 * Shows one road's profile, its areas diagram or its mass haul diagram in a 2D view, and picks,
 * snaps to and stores what is shown. The view owns no model data: it finds the TLse anew through
 * FRoadSetId on each use, and that model's LseMode decides what is listed, fitted and picked.
 * Drawing, limits and box selection go through FillGrxList, which rebuilds the shared GrxList, so
 * a pointer list must be copied before anything can refill it. Settings per drawing layer are
 * keyed by the layer's address and created on first need. Save and Load must agree field by field.
 */
#include "profile/grx_lse.h"

#include "profile/model/lse_mass_haul_items.h"

#include "core/message_box.h"
#include "core/text_format.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/layer_view_vars.h"
#include "graphics/overlay_drawing.h"
#include "profile/model/lse.h"
#include "profile/model/pi_flag.h"
#include "profile/model/lse_project_model.h"
#include "road/record_reader.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// Gives bit n as a mask, so options combine with |: Opt(1) | Opt(2) is 2 | 4 = 6. FillGrxList and
// FillDrawing test these bits: 1 takes drawing items outside the visible box too, 2 keeps only
// what may be selected in the drawing, 5 ends the list after the structures, 6 leaves out the
// drawing and 7 the structures.
constexpr int Opt(int n) { return 1 << n; }

}  // namespace

TGrxLse::TGrxLse(TCloneable* aOwner) : TGrx2d(aOwner), TGrxDrawingView(static_cast<TGrx&>(*this))
{
    ViewScaleX = 1.0;
    // Scales are pixels per world unit, so heights start ten times exaggerated against stations
    // until a fit or a restored view replaces both.
    ViewScaleY = 10.0;
    WorldOverlay->GetUnitStringProc = [this](int32_t Tag, double Value, int32_t Digits) {
        return RulerText(Tag, Value, Digits);
    };
}

// A Tag of 0 is a length in every mode. Any other tag follows the model's mode, and without a
// model counts as mode 0, again a length.
std::string TGrxLse::RulerText(int32_t Tag, double Value, int32_t Digits) const
{
    // The chainage and the heights are lengths; the areas diagram's
    // ordinate is an area and the mass haul's a volume.
    const TLse* lse = Tag != 0 ? Lse() : nullptr;
    const int mode = lse ? lse->LseMode : 0;
    if (mode != 2 && mode != 3)
        return LengthUnitText(Value, Digits);
    std::string text = FixedDecimalsText(Value, std::clamp(Digits, 0, 18));
    // Trailing zeros go only when there is a decimal point; without this test "100" would become
    // "1". So "12.500" gives "12.5", and "12.000" is first cut to "12." and then loses the point.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text + (mode == 2 ? "m²" : "m³");
}

TGrxLse::~TGrxLse() = default;

// Looks the model up on every call instead of keeping a pointer, so a changed FRoadSetId takes
// effect at once. Gives null without a project or when the lookup yields no TLse; callers must
// test for it.
TLse* TGrxLse::Lse() const
{
    const TProject* project = Project();
    return project ? dynamic_cast<TLse*>(project->LseByRoadSetId(FRoadSetId)) : nullptr;
}

ILseDiagrams* TGrxLse::DiagrFromSource() const
{
    const TLse* lse = Lse();
    return lse ? lse->Diagrammata : nullptr;
}

TDrawing* TGrxLse::Drawing() const
{
    const TLse* lse = Lse();
    return lse ? lse->Drawing.get() : nullptr;
}

// ---- settings ----

void TGrxLse::CreateDefaultViewSettings()
{
    if (TDrawing* drawing = Drawing())
        for (int32_t i = 0; i < drawing->Count(); ++i)
            DrawingLayerSettings(*drawing->Layer(i));
}

// The pointer is only compared, never followed, and null means that no settings exist yet for the
// layer.
TLayerViewVars* TGrxLse::GetDrawingViewVarsByLayer(const void* Layer) const
{
    for (const auto& vv : DrawingLayers)
        if (vv->LayerObj == Layer)
            return vv.get();
    return nullptr;
}

// Finds the settings of a layer or creates them. Null comes back only for a layer that is not in
// this profile's drawing, so a layer of some other drawing never gets an entry here.
TLayerViewVars* TGrxLse::DrawingLayerSettings(const TDrawingLayer& Layer)
{
    if (TLayerViewVars* vv = GetDrawingViewVarsByLayer(&Layer))
        return vv;
    const TDrawing* drawing = Drawing();
    bool ours = false;
    for (int32_t i = 0; drawing && i < drawing->Count() && !ours; ++i)
        ours = drawing->Layer(i) == &Layer;
    if (!ours)
        return nullptr;
    // Each entry is held through a unique_ptr, so pointers handed out earlier stay valid when the
    // vector grows. They end when the entry is erased or Load clears the list.
    DrawingLayers.push_back(std::make_unique<TLayerViewVars>(const_cast<TDrawingLayer*>(&Layer)));
    return DrawingLayers.back().get();
}

void TGrxLse::RegisterDrawingLayer(TDrawingLayer& Layer) { DrawingLayerSettings(Layer); }

// Must run when a layer goes away: entries are matched by address, and a later layer placed at the
// same address would otherwise take over the old settings.
void TGrxLse::UnregisterDrawingLayer(TDrawingLayer& Layer)
{
    std::erase_if(DrawingLayers, [&Layer](const auto& vv) { return vv->LayerObj == &Layer; });
}

TLayerViewVars* TGrxLse::LayerViewVars(const TDrawingLayer& Layer) const { return GetDrawingViewVarsByLayer(&Layer); }

TDrawingSnapFlags TGrxLse::SnapFlags() const
{
    TDrawingSnapFlags f;
    f.Vertex = ViewVars.SnapToDrawingPoint;
    f.Extension = ViewVars.SnapToDrawingLineExt;
    f.Line = ViewVars.SnapToDrawingLine;
    f.Middle = ViewVars.SnapToMiddleOfDrawingLine;
    f.Horizontal = ViewVars.SnapHorizontal;
    f.Vertical = ViewVars.SnapVertical;
    f.Perpendicular = ViewVars.SnapPerp;
    return f;
}

// ---- modes and layout ----

void TGrxLse::InitData()
{
    LimitsInvalidated = true;
    ZoomExtents();
}

void TGrxLse::ZoomExtents()
{
    // The fit leaves the band rows their room: a profile never drawn (a
    // road just made or imported) has them made now, as its first drawing
    // would make them.
    if (TLse* lse = Lse())
        lse->MadeStripes();
    ReCalcLimits();
    TGrx::ZoomExtents();
}

void TGrxLse::ComputeExtents(double Left, double Right, double Bottom, double Top, int32_t w, int32_t h, double& vX,
                             double& vY, double& sX, double& sY)
{
    // Stations and elevations each fill the area above the band rows and
    // the panel, 35 pixels of margin in all: a profile is far longer than
    // it is high.
    const TLse* lse = Lse();
    // C is the height in pixels kept free below the profile. With w = 1035, h = 635, C = 100,
    // stations 0 to 1000 and heights 0 to 50: sX = 1000 / 1000 = 1, sY = 500 / 50 = 10, vX = 500
    // and vY = (50 - 10) / 2 = 20. The centre lies 5 units, or 50 pixels, below the middle of the
    // heights, which lifts the profile clear of the bands.
    const double C = (lse ? CarpetSpace() : 0) + DiagramPanelSpace();
    // An empty or flat range is widened first, since both differences are divisors below.
    if (Right - Left < 0.001)
        Right = Left + 20;
    if (Top - Bottom < 0.001)
        Top = Bottom + 2;
    sX = (w - 35) / (Right - Left);
    // The floor of 10 pixels keeps sY positive when the bands and the panel take more height than
    // the window has; sY is a divisor two lines on.
    sY = std::max(h - C - 35, 10.0) / (Top - Bottom);
    vX = (Right + Left) / 2;
    vY = (Top + Bottom - C / sY) / 2;
}

// The height of the band rows in pixels. The two diagram modes each have their own visibility flag
// and share one height; the profile modes leave the flags in ViewVars to the model.
double TGrxLse::CarpetSpace() const
{
    const TLse* lse = Lse();
    if (!lse)
        return 0;
    if (lse->LseMode == 2 || lse->LseMode == 3) {
        const TCarpetVars& c = lse->LseMode == 2 ? SurfViewVars : BrucknerViewVars;
        return c.CarpetVisible ? lse->MassHaulCarpetHeight() : 0;
    }
    return lse->CarpetHeight(ViewVars);
}

// Without a model the mode counts as 0, so this is true and callers that need the model must still
// test for it.
bool TGrxLse::ProfileMode() const
{
    const TLse* lse = Lse();
    const int mode = lse ? lse->LseMode : 0;
    return mode == 0 || mode == 1 || mode == 4;
}

// The panel needs sections, a profile mode, its main switch and at least one of the three diagrams
// switched on.
bool TGrxLse::DiagramPanelShown() const
{
    const TLse* lse = Lse();
    return lse && !lse->Sections.Empty() && ProfileMode() && ViewVars.ShowDiagramms &&
           (ViewVars.ShowLEpikl || ViewVars.ShowREpikl || ViewVars.ShowEk);
}

// Modes 0 and 4 share one slot, so switching between them keeps the view where it is. An unknown
// mode stores nothing.
void TGrxLse::RememberView(int32_t mode)
{
    TViewParams* slot = nullptr;
    switch (mode) {
    case 1: slot = &PrintView; break;
    case 2: slot = &SurfView; break;
    case 3: slot = &BrucknerView; break;
    case 0:
    case 4: slot = &MhkoView; break;
    default: return;
    }
    *slot = {ViewX, ViewY, ViewScaleX, ViewScaleY};
}

void TGrxLse::RestoreView(const TViewParams& v)
{
    ViewX = v.ViewX;
    ViewY = v.ViewY;
    ViewScaleX = v.ViewScaleX;
    ViewScaleY = v.ViewScaleY;
    ChangeWorld();
}

bool TGrxLse::SetMode(int32_t NewState)
{
    TLse* lse = Lse();
    if (!lse)
        return false;
    ClearSelected();
    const int32_t oldMode = lse->LseMode;
    // Stored before anything below can move the view. If the model then refuses the new mode, the
    // view itself has not changed, though the selection is already cleared.
    RememberView(oldMode);
    // The model has to be in the new mode before any ZoomExtents below, because FillGrxList
    // chooses the items to fit by the model's mode.
    if (!lse->SetMode(NewState))
        return false;
    // The diagrams' world is stations by volumes or areas: a profile mode
    // entered from one without a view of its own takes the other profile
    // mode's view, else the profile whole, not the diagram's scales.
    const bool fromDiagram = oldMode == 2 || oldMode == 3;
    // A slot whose ViewX is Undefined has never been filled. Going from 0 to 1 for the first time
    // matches no branch, and the current view simply stays; going from 2 to 1 for the first time
    // takes MhkoView if it is filled, else fits the whole profile.
    const auto profileView = [this, fromDiagram](const TViewParams& own, const TViewParams& other) {
        if (own.ViewX != Undefined)
            RestoreView(own);
        else if (fromDiagram && other.ViewX != Undefined)
            RestoreView(other);
        else if (fromDiagram)
            ZoomExtents();
    };
    switch (NewState) {
    case 0:
    case 4: profileView(MhkoView, PrintView); break;
    case 1: profileView(PrintView, MhkoView); break;
    case 2:
    case 3: {
        // The diagram shown whole the first time, as it was left after.
        const TViewParams& v = NewState == 2 ? SurfView : BrucknerView;
        if (v.ViewX != Undefined)
            RestoreView(v);
        else
            ZoomExtents();
        break;
    }
    default: break;
    }
    if (TProject* project = Project())
        project->Change();
    return true;
}

// Cuts the station axis at the break points into adjoining regions that together cover it all,
// each with the index of the section that ends it. With sections at 0, 100, 200 and 300 and a
// break at 200, the regions are {-1e100, 200, 2} and {200, 1e100, 3}. The regions come out in
// order only if the sections are in order of x. With no sections there is one region with index
// -1.
void TGrxLse::FindClippingRegions()
{
    ClippingRegions.clear();
    const TLse* lse = Lse();
    if (!lse)
        return;
    double start = -1e100;
    const int n = static_cast<int>(lse->Sections.Count());
    for (int k = 0; k < n; ++k)
        if (lse->Sections[k]->BreakPoint) {
            ClippingRegions.push_back({start, lse->Sections[k]->x, k});
            start = lse->Sections[k]->x;
        }
    ClippingRegions.push_back({start, 1e100, n - 1});
}

// ---- item lists ----

void TGrxLse::FillDrawing(int Options)
{
    TDrawing* drawing = Drawing();
    const bool selectable = Options & Opt(2);
    if (!drawing || !ViewVars.DrawingVisible || (Options & Opt(6)) || (selectable && !ViewVars.DrawingSelectable))
        return;
    for (int32_t i = 0; i < drawing->Count(); ++i) {
        TDrawingLayer& layer = *drawing->Layer(i);
        const TLayerViewVars* vv = DrawingLayerSettings(layer);
        if (!vv || !vv->Visible || (selectable && !vv->Selectable))
            continue;
        // Two passes put a layer's images ahead of its other items in the list. FindItemListNear
        // walks the list from its end, so there an image comes after the items that share its
        // layer.
        for (bool images : {false, true})
            for (const auto& item : layer.List)
                if (item->IsDrawingImage() == images &&
                    ((Options & Opt(1)) ||
                     AbsBoxInWorld(item->GetminX(), item->GetminY(), item->GetmaxX(), item->GetmaxY())))
                    GrxList.push_back(item.get());
    }
}

// The list holds bare pointers to items the model owns, so it is good only until the model adds or
// removes items. Without a model it is left empty.
void TGrxLse::FillGrxList(int Options)
{
    GrxList.clear();
    TLse* lse = Lse();
    if (!lse)
        return;
    if (!ProfileMode()) {
        // Modes 2 and 3: the curve, which draws its balancing lines.
        if (TMassHaulItems* items = lse->SyncMassHaulItems())
            GrxList.push_back(items->Curve.get());
        return;
    }
    FillDrawing(Options);
    if (ViewVars.TexnikaVisible && !(Options & Opt(7)))
        for (const auto& t : lse->Texnika)
            GrxList.push_back(t.get());
    if (Options & Opt(5))
        return;
    if (ViewVars.MLinesVisible)
        for (const auto& line : lse->MLines)
            if (line->Props.Visible)
                GrxList.push_back(line.get());
    if (ViewVars.PLinesVisible)
        for (const auto& line : lse->PLines)
            if (line->Visible)
                GrxList.push_back(line.get());
    if (ViewVars.MandatoryPointsVisible)
        for (const auto& p : lse->MandatoryPoints)
            if (p->Visible)
                GrxList.push_back(p.get());
}

void TGrxLse::ReCalcLimits()
{
    // Option 1 is needed here: without it, drawing items outside the current view would be left
    // out and the limits would depend on where the view happens to stand.
    FillGrxList(Opt(1));
    ClearLimits();
    for (TGrxItem* item : GrxList) {
        TGrx::ReCalcLimits(*item);
        // An item whose minimum exceeds its maximum has no extent, and is kept from spoiling the
        // limits.
        if (item->GetminX() <= item->GetmaxX() && item->GetminY() <= item->GetmaxY())
            TGrx::WidenLimits(*item);
    }
    LimitsInvalidated = false;
}

// ---- picking ----

TGrxItem* TGrxLse::FindItemNear(double xi, double yi, double MouseNear, TFloatData& floatData)
{
    TLse* lse = Lse();
    if (!lse)
        return nullptr;
    if (!ProfileMode()) {
        // Mode 3 finds the balancing lines; mode 2 nothing.
        TMassHaulItems* items = lse->LseMode == 3 ? lse->MassHaulItems.get() : nullptr;
        if (!items)
            return nullptr;
        TGrxItem* found = nullptr;
        // Starting at MouseNear lets one comparison serve as both the reach and the search for the
        // nearest. In these modes floatData is written only on a hit, while the profile modes
        // first set it to -1.
        double bestD = MouseNear;
        for (const auto& item : items->Lines) {
            TFloatData fd;
            const double d = std::abs(item->DistFromItem(xi, yi, fd));
            if (d < bestD) {
                found = item.get();
                bestD = d;
                floatData = fd;
            }
        }
        return found;
    }
    floatData.SelMode = -1;
    floatData.Item = -1;
    TGrxItem* best = nullptr;
    double bestD = 0;
    // Keeps the nearest item strictly within MouseNear. On equal distance the item considered
    // first stays, so the order of the blocks below sets the priority: a line at 3 beats a flag at
    // 3, but a flag at 2.5 beats the line. The local fd keeps a losing item from overwriting the
    // winner's data.
    const auto consider = [&](TGrxItem& item) {
        TFloatData fd;
        const double d = std::abs(item.DistFromItem(xi, yi, fd));
        if (d < MouseNear && (!best || d < bestD)) {
            best = &item;
            bestD = d;
            floatData = fd;
        }
    };
    // What can be picked differs by mode: 0 has the lines, mandatory points and structures, 1 the
    // lines, print pages and the flags of the PLines, and 4 the drawing's items alone.
    const int mode = lse->LseMode;
    if (mode == 0 || mode == 1) {
        if (ViewVars.MLinesVisible)
            for (const auto& line : lse->MLines)
                if (line->Props.Visible)
                    consider(*line);
        if (ViewVars.PLinesVisible)
            for (const auto& line : lse->PLines)
                if (line->Visible)
                    consider(*line);
    }
    if (mode == 0 && ViewVars.MandatoryPointsVisible)
        for (const auto& p : lse->MandatoryPoints)
            if (p->Visible)
                consider(*p);
    if (mode == 0 && ViewVars.TexnikaVisible)
        for (const auto& t : lse->Texnika)
            consider(*t);
    if (mode == 4 && ViewVars.DrawingVisible)
        if (TDrawing* drawing = Drawing())
            for (int32_t i = 0; i < drawing->Count(); ++i) {
                TDrawingLayer& layer = *drawing->Layer(i);
                const TLayerViewVars* vv = DrawingLayerSettings(layer);
                if (vv && vv->Visible)
                    for (const auto& item : layer.List)
                        consider(*item);
            }
    if (mode == 1)
        for (int32_t i = 0; i < lse->Printing.PageCount(); ++i)
            if (TGrxItem* page = lse->Printing.PageItem(i))
                consider(*page);
    if (mode == 1 && ViewVars.PLinesVisible)
        for (const auto& line : lse->PLines)
            if (line->Visible)
                for (const auto& pi : line->PIList)
                    consider(*pi->Flag);
    return best;
}

// Gives all items within reach, the last listed first. Option 2 without option 1 limits the
// drawing's part to selectable layers and to items in the visible box.
std::vector<TGrxItem*> TGrxLse::FindItemListNear(double xi, double yi, double MouseNear)
{
    FillGrxList(Opt(2));
    std::vector<TGrxItem*> found;
    TFloatData fd;
    // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0 and
    // an empty list is not entered.
    for (size_t i = GrxList.size(); i-- > 0;) {
        TGrxItem* item = GrxList[i];
        // The limits are brought up to date first because the cheap box test that follows relies
        // on them; only items that pass it have their distance worked out.
        TGrx::ReCalcLimits(*item);
        if (item->NearLimits(xi, yi, MouseNear) && std::abs(item->DistFromItem(xi, yi, fd)) < MouseNear)
            found.push_back(item);
    }
    return found;
}

void TGrxLse::SelectItemsInBox(double aX1, double aY1, double aX2, double aY2)
{
    const TLse* lse = Lse();
    if (!lse || lse->LseMode != 4)
        return;
    FillGrxList(Opt(1) | Opt(2));
    // A copy, so that the loop stays valid whatever selecting an item does to GrxList.
    const std::vector<TGrxItem*> list = GrxList;
    for (TGrxItem* item : list)
        if (item->IsItemInBox(aX1, aY1, aX2, aY2, aX1 > aX2)) {
            item->SelectItem();
            SetCurrentItem(nullptr);
        }
}

// ---- snapping ----

void TGrxLse::TrySnap(TGrxItem& Item, double x0, double y0, bool box, double& best, double& sX, double& sY,
                      int& result)
{
    // The box test skips items far from the cursor. Horizontal and vertical snapping turn it off,
    // since an item can line up with the cursor from far away.
    if (box && !ViewVars.SnapHorizontal && !ViewVars.SnapVertical) {
        const bool inside = Item.GetminX() - MouseSnapNearX < x0 && x0 < Item.GetmaxX() + MouseSnapNearX &&
                            Item.GetminY() - MouseSnapNearY < y0 && y0 < Item.GetmaxY() + MouseSnapNearY;
        if (!inside)
            return;
    }
    double x = x0, y = y0;
    int code = 150;
    // A negative distance means that the item offers no snap. A hit must be strictly nearer than
    // the best so far, so the earlier item wins a tie, and best, sX, sY, result and SnapItem
    // change together to describe one and the same hit.
    const double d = Item.SnapOnItem(x0, y0, x, y, code);
    if (d >= 0 && (best == Undefined || d < best)) {
        result = code;
        best = d;
        sX = x;
        sY = y;
        SnapItem = &Item;
    }
}

// Returns 150 when nothing is found, with sX and sY left at the cursor, and 152 for a section;
// other codes come from the item that was hit. All groups compete through the same best distance,
// so their order matters only for ties.
double TGrxLse::SnapOnItem(double x0, double y0, double& sX, double& sY)
{
    sX = x0;
    sY = y0;
    int result = 150;
    SnapItem = nullptr;
    double best = Undefined;
    TLse* lse = Lse();
    if (!SnapEnabled || !lse)
        return 150;
    if (ViewVars.SnapToMLine)
        for (const auto& line : lse->MLines)
            TrySnap(*line, x0, y0, true, best, sX, sY, result);
    if (ViewVars.SnapToPLine)
        for (const auto& line : lse->PLines) {
            // Has to be set before TrySnap: the two passes go over the same lines and differ only
            // in this mode.
            line->SnapMode = 1;
            TrySnap(*line, x0, y0, true, best, sX, sY, result);
        }
    if (ViewVars.SnapToRedLine)
        for (const auto& line : lse->PLines) {
            line->SnapMode = 2;
            TrySnap(*line, x0, y0, true, best, sX, sY, result);
        }
    if (ViewVars.SnapToMPoint) {
        // While a vertex of a polyline is being moved, only the points strictly between its
        // neighbours are offered, so a snap cannot carry it past them. With vertices at 0, 100 and
        // 250 and the middle one moving, points with 0 < x < 250 qualify, without the box test.
        // The first and last vertices are open on their outer side.
        auto* moving = dynamic_cast<TPolyLine*>(CurrentItem());
        double lo = -1e100, hi = 1e100;
        const int k = CurrentData.Item;
        if (moving) {
            if (k > 0 && k - 1 < moving->PIList.Count())
                lo = moving->PIList[k - 1]->x;
            if (k >= 0 && k + 1 < moving->PIList.Count())
                hi = moving->PIList[k + 1]->x;
        }
        for (const auto& p : lse->MandatoryPoints)
            if (!moving)
                TrySnap(*p, x0, y0, true, best, sX, sY, result);
            else if (p->X() > lo && p->X() < hi)
                TrySnap(*p, x0, y0, false, best, sX, sY, result);
    }
    const TGrxLseViewVars& v = ViewVars;
    if (v.DrawingVisible && (v.SnapToDrawingPoint || v.SnapToDrawingLineExt || v.SnapToDrawingLine ||
                             v.SnapToMiddleOfDrawingLine || v.SnapHorizontal || v.SnapVertical || v.SnapPerp))
        if (TDrawing* drawing = Drawing())
            for (int32_t i = 0; i < drawing->Count(); ++i) {
                TDrawingLayer& layer = *drawing->Layer(i);
                const TLayerViewVars* vv = DrawingLayerSettings(layer);
                if (vv && vv->Visible)
                    for (const auto& item : layer.List)
                        TrySnap(*item, x0, y0, true, best, sX, sY, result);
            }
    if (v.SnapToSec) {
        // Only the sections on either side of the cursor can be the nearest. With sections at 100
        // and 120, the cursor at 117 and a reach of 5, the distances are 17 and 3, and the snap
        // goes to 120. Only x is snapped; y stays the cursor's.
        const int after = lse->Sections.SectionAfter(x0);
        if (after >= 0)
            for (int k : {after - 1, after}) {
                if (k < 0)
                    continue;
                const double x = lse->Sections[k]->x;
                const double d = std::abs(x - x0);
                if (d < MouseSnapNearX && (best == Undefined || d < best)) {
                    sX = x;
                    sY = y0;
                    SnapItem = nullptr;
                    result = 152;
                    best = d;
                }
            }
    }
    return result;
}

// ---- storage ----

void TGrxLse::Save(TKesFile& AF, const std::string& BName)
{
    // Load reads these fields in exactly this order and width, so a field added, moved or removed
    // here shifts everything after it unless Load changes too.
    TRecordStream s = TRecordStream::CreateNew(AF, BName);
    TFieldWriter w(s);
    StreamBeginRecord(s);
    w.Double(ViewX);
    w.Double(ViewY);
    w.Double(ViewScaleX);
    w.Double(ViewScaleY);
    w.Bool(ViewVars.GridVisible);
    w.Int32(FRoadSetId);
    // This record lies inside the first one, which stays open until after WorkspaceVisible; Load
    // opens and closes it at the same place.
    StreamBeginRecord(s);
    w.Int32(static_cast<int32_t>(DiagrSet.size()));
    for (int32_t code : DiagrSet)
        w.Int32(code);
    StreamEndRecord(s);
    const TGrxLseViewVars& v = ViewVars;
    for (bool b : {v.CarpetVisible, v.ShowDiagramms, v.MLinesVisible, v.PLinesVisible, v.MandatoryPointsVisible,
                   v.ShowLEpikl, v.ShowREpikl, v.ShowEk, v.SnapToPLine, v.SnapToRedLine, v.SnapToMLine,
                   v.SnapToMPoint, v.SnapToSec, v.ShowZeroLevel})
        w.Bool(b);
    // Three filler bytes that Load skips; they keep the following fields in place.
    for (int i = 0; i < 3; ++i)
        w.Byte(0);
    w.Byte(1);  // per-layer settings follow
    for (bool b : {v.SnapToDrawingPoint, v.SnapToDrawingLine, v.SnapToDrawingLineExt, v.SnapToMiddleOfDrawingLine,
                   v.DrawingVisible, v.DrawingSelectable, v.DrawingPointsVisible, v.SnapHorizontal, v.SnapVertical,
                   v.SnapPerp})
        w.Bool(b);
    for (bool b : {BrucknerViewVars.CarpetVisible, BrucknerViewVars.GridVisible, SurfViewVars.CarpetVisible,
                   SurfViewVars.GridVisible})
        w.Bool(b);
    w.Bool(v.TexnikaVisible);
    w.Bool(v.TexnikaFrontBack);
    w.Bool(WorkspaceVisible);
    StreamEndRecord(s);
    // The layer settings in the order of the profile's drawing.
    StreamBeginMultiRecord(s);
    if (TDrawing* drawing = Drawing())
        for (int32_t i = 0; i < drawing->Count(); ++i) {
            // A layer without settings still gets an entry, visible and selectable, because Load
            // matches entries to layers by position alone.
            const TLayerViewVars* vv = DrawingLayerSettings(*drawing->Layer(i));
            StreamBeginRecord(s);
            w.Bool(vv ? vv->Visible : true);
            w.Bool(vv ? vv->Selectable : true);
            StreamEndRecord(s);
        }
    StreamEndMultiRecord(s);
    s.Close();
}

// False means that there is no block, no readable record or no model for the stored id. In the
// last case the view position and the grid flag may already have been replaced.
bool TGrxLse::Load(TKesFile& AF, const std::string& BName)
{
    TRecordStream s(AF, BName);
    if (!s.HasBlock())
        return false;
    const int32_t length = StreamReadRecord(s);
    if (length < 0)
        return false;
    bool layersFlag = false;
    {
        TRecordReader r(s, length);
        double vx = ViewX, vy = ViewY, sx = ViewScaleX, sy = ViewScaleY;
        r.Double(vx);
        r.Double(vy);
        r.Double(sx);
        r.Double(sy);
        // A stored view that cannot be shown keeps the new view's.
        if (vx != Undefined && vy != Undefined && sx > 0 && sy > 0 && std::isfinite(sx * sy)) {
            ViewX = vx;
            ViewY = vy;
            ViewScaleX = sx;
            ViewScaleY = sy;
        }
        r.Bool(ViewVars.GridVisible);
        int32_t id = -1;
        r.Int32(id);
        // A record that ends early gives -1 instead of a half-read id. The id must be set before
        // the test below, since Lse looks the model up by it.
        FRoadSetId = r.Complete() ? id : -1;
        if (!Lse()) {
            StreamEndRecord(s);
            return false;
        }
        const int32_t nested = StreamReadRecord(s);
        if (nested >= 0) {
            TFieldReader n(s, nested);
            const int32_t count = n.Count(4);
            std::vector<int32_t> set;
            for (int32_t i = 0; i < count && n.Complete(); ++i)
                set.push_back(n.Int32());
            // A count of 0 or a list cut short leaves DiagrSet as it was.
            if (count > 0 && n.Complete())
                DiagrSet = std::move(set);
            StreamEndRecord(s);
        }
        TGrxLseViewVars& v = ViewVars;
        for (bool* b : {&v.CarpetVisible, &v.ShowDiagramms, &v.MLinesVisible, &v.PLinesVisible,
                        &v.MandatoryPointsVisible, &v.ShowLEpikl, &v.ShowREpikl, &v.ShowEk, &v.SnapToPLine,
                        &v.SnapToRedLine, &v.SnapToMLine, &v.SnapToMPoint, &v.SnapToSec, &v.ShowZeroLevel})
            r.Bool(*b);
        r.Skip(3);
        r.Bool(layersFlag);
        for (bool* b : {&v.SnapToDrawingPoint, &v.SnapToDrawingLine, &v.SnapToDrawingLineExt,
                        &v.SnapToMiddleOfDrawingLine, &v.DrawingVisible, &v.DrawingSelectable,
                        &v.DrawingPointsVisible, &v.SnapHorizontal, &v.SnapVertical, &v.SnapPerp})
            r.Bool(*b);
        for (bool* b : {&BrucknerViewVars.CarpetVisible, &BrucknerViewVars.GridVisible, &SurfViewVars.CarpetVisible,
                        &SurfViewVars.GridVisible})
            r.Bool(*b);
        r.Bool(v.TexnikaVisible);
        r.Bool(v.TexnikaFrontBack);
        r.Bool(WorkspaceVisible);
        StreamEndRecord(s);
    }
    // Done only now that FRoadSetId is set, as Drawing depends on it. Clearing drops entries that
    // point to layers of a drawing shown before.
    DrawingLayers.clear();
    TDrawing* drawing = Drawing();
    const int32_t layers = drawing ? drawing->Count() : 0;
    if (layersFlag) {
        // Stored entries follow the drawing's layers of the time of the
        // save, in order; entries beyond the drawing's layers are dropped.
        const int32_t count = StreamReadMultiRecord(s);
        for (int32_t i = 0; i < count; ++i) {
            // Entries beyond the drawing's layers are still read to their end, so that the stream
            // stays in step.
            const int32_t len = StreamReadRecord(s);
            if (len < 0)
                break;
            TRecordReader r(s, len);
            bool visible = true, selectable = true;
            r.Bool(visible);
            r.Bool(selectable);
            StreamEndRecord(s);
            if (i < layers) {
                // Cannot be null: the layer comes from the very drawing that DrawingLayerSettings
                // checks against.
                TLayerViewVars* vv = DrawingLayerSettings(*drawing->Layer(i));
                vv->Visible = visible;
                vv->Selectable = selectable;
            }
        }
        if (count >= 0)
            StreamEndMultiRecord(s);
    }
    // Gives settings to the layers that had no stored entry, and to all of them when the flag was
    // off; those just read are found and kept.
    CreateDefaultViewSettings();
    LimitsInvalidated = true;
    return true;
}

void RegisterProfile(TProjectModelRegistry& registry)
{
    RegisterProfileModel(registry);
    // The structures read the ends option of the view they are drawn in.
    TLseTexniko::ViewVarsOf = [](const TGrx& grx) -> const TGrxLseViewVars* {
        // Another kind of view yields null, so the structures must be able to draw without these
        // options.
        const auto* view = dynamic_cast<const TGrxLse*>(&grx);
        return view ? &view->ViewVars : nullptr;
    };
    registry.Views[ViewTypeProfile] = [](TProject& project, int32_t roadSetId,
                                         bool) -> std::unique_ptr<TProjectView> {
        auto view = std::make_unique<TGrxLse>(&project);
        view->SetRoadSetId(roadSetId);
        // With a negative id there is no model to take layers from yet; Load reads the id later
        // and creates the settings itself.
        if (roadSetId >= 0)
            view->CreateDefaultViewSettings();
        return view;
    };
}

}  // namespace vialtro
