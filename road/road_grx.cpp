// The road in its view: the insertion protocol and picking on the view's
// state, through the model's answers (road_insert.cpp, road_pick.cpp).
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "geometry/plane_geometry.h"
#include "graphics/grx.h"
#include "graphics/grx2d.h"
#include "graphics/screen_drawing.h"
#include "road/road.h"
#include "road/road_insert.h"
#include "road/road_pi.h"
#include "road/road_pick.h"
#include "road/road_services.h"

#include <cmath>

namespace vialtro {

namespace {

// Connects the road's editing and picking with the view it is shown in. FromView copies the view's
// current data into a plain state, the model functions in road_insert and road_pick work on that
// copy, and the changes are then written back, by ToView for the insertion steps and by the
// destructor of TGrxPickView for picking. Without a view the methods return a neutral answer or
// that of the base class. PreDraw reads the same data to paint the preview of the step in
// progress.
TRoadEditState FromView(const TCurrentData& d)
{
    TRoadEditState s;
    s.Item = d.Item;
    s.Count = d.Count;
    s.SelMode = d.SelMode;
    s.SelMode2 = d.SelMode2;
    s.VertexPicked = d.SubItemPicked;
    for (const TWorldPoint& p : d.PrePnt)
        s.PrePnt.push_back({p.X, p.Y});
    s.PreX = d.PreX;
    s.PreY = d.PreY;
    s.PrePhase = d.PrePhase;
    s.PreMode = d.PreMode;
    s.PreSnap = d.PreSnap;
    // The roundabout form's data: only whether there is any counts here.
    if (d.ExtraData)
        s.ExtraData = {1};
    return s;
}

void ToView(const TRoadEditState& s, TCurrentData& d)
{
    d.Item = s.Item;
    d.Count = s.Count;
    d.SelMode = s.SelMode;
    d.SelMode2 = s.SelMode2;
    d.SubItemPicked = s.VertexPicked;
    // Bounded by the shorter of the two lists, so points the model added beyond the view's own are
    // not written.
    for (size_t k = 0; k < d.PrePnt.size() && k < s.PrePnt.size(); ++k)
        d.PrePnt[k] = {s.PrePnt[k].xi, s.PrePnt[k].yi};
    d.PreX = s.PreX;
    d.PreY = s.PreY;
    d.PrePhase = s.PrePhase;
    d.PreMode = s.PreMode;
    // Only clearing travels back. The state holds a mere marker in place of the form's data, so
    // while it is not empty the view's own pointer is left alone.
    if (s.ExtraData.empty())
        d.ExtraData = nullptr;
}

// The view as picking a road sees it.
class TGrxPickView : public TRoadPickView {
public:
    TGrxPickView(TGrx& grx, TRoad& road) : FGrx(grx), FRoad(road), FState(FromView(grx.CurrentData)) {}
    // Writes the selection back when the picking ends, that is, after the model function has
    // returned its result. The insertion points and phase are not written, so picking cannot
    // disturb an insertion.
    ~TGrxPickView() override
    {
        TCurrentData& d = FGrx.CurrentData;
        d.Item = FState.Item;
        d.Count = FState.Count;
        d.SelMode = FState.SelMode;
        d.SelMode2 = FState.SelMode2;
        d.SubItemPicked = FState.VertexPicked;
    }
    bool Is3D() const override { return dynamic_cast<TGrx2d*>(&FGrx) == nullptr; }
    double MouseClickNearX() const override { return FGrx.MouseClickNearX; }
    double MouseClickNearY() const override { return FGrx.MouseClickNearY; }
    TRoadEditState& CurrentData() override { return FState; }
    bool IsCurrentItem(const TRoad& road) const override { return FGrx.CurrentItem() == &road; }
    bool SelectItem(TRoad& road) override
    {
        const bool was = road.TBoundedGrxItem::SelectItem();
        // The base selection works on the view's own data, so the copy takes over Item again;
        // otherwise the destructor would put the earlier Item back.
        FState.Item = FGrx.CurrentData.Item;
        return was;
    }
    void Redraw() override { FGrx.ChangeCurrent(); }
    TRoadPickVisibility Visibility(const TRoad& road) const override
    {
        const auto& f = RoadServices().PickVisibility;
        return f ? f(road) : TRoadPickVisibility{};
    }
    bool IntersectionsHandlesVisible() const override
    {
        const auto& f = RoadServices().IntersectionsHandlesVisible;
        return f && f(FRoad);
    }

private:
    TGrx& FGrx;
    TRoad& FRoad;
    TRoadEditState FState;
};

}  // namespace

// The base runs first, because its result is an input of RoadPreCreate and the state must be read
// after it.
int TRoad::PreCreate(int mode)
{
    const int base = TBoundedGrxItem::PreCreate(mode);
    // A drag starts from the road as it is.
    ForgetPreviewBase();
    TGrx* grx = GetGrx();
    if (!grx)
        return base;
    TRoadEditState s = FromView(grx->CurrentData);
    const int result = RoadPreCreate(s, mode, base);
    ToView(s, grx->CurrentData);
    return result;
}

int TRoad::PreInsert(double px, double py, bool pfinal)
{
    TBoundedGrxItem::PreInsert(px, py, pfinal);
    TGrx* grx = GetGrx();
    if (!grx)
        return -1;
    TRoadEditState s = FromView(grx->CurrentData);
    std::string status;
    const int result = RoadPreInsert(*this, s, px, py, pfinal, status);
    ToView(s, grx->CurrentData);
    if (!status.empty())
        if (const auto& show = RoadServices().StatusMessage)
            show(*this, status);
    return result;
}

int TRoad::PreDone()
{
    TGrx* grx = GetGrx();
    // The state before the base ends the insertion.
    TRoadEditState s = grx ? FromView(grx->CurrentData) : TRoadEditState{};
    // The state read before this call is what RoadPreDone works on, and ToView then writes it over
    // what the base left in the view.
    const int base = TBoundedGrxItem::PreDone();
    if (!grx)
        return base;
    const int result = RoadPreDone(*this, s, base);
    ToView(s, grx->CurrentData);
    return result;
}

std::string TRoad::PrePrompt()
{
    TGrx* grx = GetGrx();
    return RoadPrePrompt(grx ? FromView(grx->CurrentData) : TRoadEditState{});
}

double TRoad::DistFromItem(double xi, double yi, TFloatData& floatData)
{
    TGrx* grx = GetGrx();
    // A distance this large keeps a road without a view from being the nearest item.
    if (!grx)
        return 1e100;
    TGrxPickView view(*grx, *this);
    return RoadDistFromItem(*this, view, xi, yi, floatData);
}

bool TRoad::SelectItemAt(double xi, double yi)
{
    TGrx* grx = GetGrx();
    if (!grx)
        return false;
    TGrxPickView view(*grx, *this);
    return RoadSelectItemAt(*this, view, xi, yi);
}

void TRoad::SelectPart(const TFloatData& Part)
{
    TBoundedGrxItem::SelectPart(Part);
    TGrx* grx = GetGrx();
    // Count has to match the kind of part picked: stations for SelMode 1, otherwise the vertices.
    // It is touched only while this road is the view's current item.
    if (grx && grx->CurrentItem() == this)
        grx->CurrentData.Count = Part.SelMode == 1 ? static_cast<int>(DiaPlaceList.size()) : PICount();
}

bool TRoad::GetSubObjectCenter(double& xc, double& yc) const
{
    const TGrx* grx = GetGrx();
    if (grx && RoadSubObjectCenter(*this, FromView(grx->CurrentData), xc, yc))
        return true;
    return TBoundedGrxItem::GetSubObjectCenter(xc, yc);
}

void TRoad::PreDraw()
{
    const TGrx* grx = GetGrx();
    if (!grx)
        return;
    const TCurrentData& d = grx->CurrentData;
    polyra::vcSetColor4f(0, 0, 1, 1);
    const int n = PICount();
    // Draws from vertex i to the mouse point, and nothing for an index outside the road. Inserting
    // before vertex 0 thus shows one line instead of two.
    auto lineFrom = [&](int i) {
        if (const TRoadPI* pi = iPI(i); pi && i >= 0 && i < n)
            polyra::vcLine(pi->X, pi->Y, d.PreX, d.PreY);
    };
    if (n == 0 && d.PreMode == RoadCircle) {
        if (d.PrePhase == 0) {
            polyra::vcLine(d.PreX, d.PreY, d.PreX, d.PreY);
        } else if (d.PrePhase == 1) {
            // The circle through the mouse point and the square around it.
            const TWorldPoint c = d.PrePnt[0];
            const double r = Distance2D(c.X, c.Y, d.PreX, d.PreY);
            polyra::vcCircleOutline(c.X, c.Y, r);
            const double dir = AngleOfVector(d.PreX - c.X, d.PreY - c.Y);
            // The corners lie r times the root of 2 from the centre, at 45 degrees to the mouse
            // direction, so the sides touch the circle and the mouse point is the middle of one
            // side. For r = 10 a corner is about 14.14 away.
            const double a = r * std::sqrt(2.0);
            TRealPoint corner[4];
            for (int k = 0; k < 4; ++k) {
                const double t = DegToRad(dir + 45 + k * 90);
                corner[k] = {c.X + a * std::cos(t), c.Y + a * std::sin(t)};
            }
            for (int k = 0; k < 4; ++k)
                polyra::vcLine(corner[k].xi, corner[k].yi, corner[(k + 1) % 4].xi, corner[(k + 1) % 4].yi);
        }
    } else if (n > 0) {
        switch (d.PreMode) {
        case RoadAppend:
            lineFrom(n - 1);
            break;
        case RoadInsertBefore:
            lineFrom(d.Item - 1);
            lineFrom(d.Item);
            break;
        case RoadInsertAfter:
            lineFrom(d.Item);
            lineFrom(d.Item + 1);
            break;
        case RoadMoveVertex:
            // The curve groups of the neighbours come with the road's own
            // drawing of its curves.
            lineFrom(d.Item - 1);
            lineFrom(d.Item + 1);
            break;
        default:
            break;
        }
    }
    // A negative phase means there is no preview point to mark.
    if (d.PrePhase >= 0) {
        polyra::vcSetColor4f(1, 0, 0, 1);
        DrawPointMarker(d.PreX, d.PreY, d.PreSnap);
    }
}

// The index of the vertex being edited in the preview, or -1. A registered service decides alone;
// otherwise the view must be in preview mode with a road as its current item and SelMode 0. That
// road need not be this one.
int TRoad::PreviewEditedVertex() const
{
    if (const auto& f = RoadServices().PreviewEditedVertex)
        return f(*this);
    const TGrx* grx = GetGrx();
    if (!grx || !grx->PreviewMode || !dynamic_cast<const TRoad*>(grx->CurrentItem()) ||
        grx->CurrentData.SelMode != 0)
        return -1;
    return grx->CurrentData.Item;
}

}  // namespace vialtro
