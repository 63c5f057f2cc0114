/*
 * Implements a drawing item made of rings that can be drawn, printed, picked, edited vertex by
 * vertex and stored. Much of it turns on fCurrentVertex: picking sets it, insertion works beside
 * it and rendering highlights it. It is a plain pointer into fPolySet, so code that replaces or
 * empties the set must reset it. An insertion goes through PreCreate, PreInsert for each point and
 * PreDone, which pass mode, phase and last point along in the CurrentData of the TGrx. Picking by
 * area relies on the shared position finder still holding the ring of its last test.
 */
#include "parcels/items/kthm_polygon.h"
#include "parcels/items/kthm_stream.h"

#include "core/translate.h"
#include "document/project.h"
#include "core/stream.h"
#include "document/stream_helpers.h"
#include "engine/immediate_2d.h"
#include "engine/state_stack.h"
#include "engine/vectors.h"
#include "graphics/generic_output.h"
#include "graphics/grx.h"
#include "graphics/screen_drawing.h"
#include "parcels/kernel/poly_position.h"
#include "parcels/items/kthm_ergo_state.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"

#include <cmath>
#include <limits>

namespace vialtro::parcels {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// The point-position finder the polygon items share, one per thread. The
// pools its lists give their nodes back to are made first, so that they are
// still there when the finder goes at the thread's end.
TPointPosFinder& SharedPointPosFinder()
{
    static thread_local const bool pools = (PoolOf<TIntersection>(), PoolOf<TVertex>(), true);
    (void)pools;
    static thread_local TPointPosFinder finder;
    return finder;
}

bool Same(const TVector2& a, const TVector2& b)
{
    return polyra::vcVector2Same(polyra::vcVector2(a.X, a.Y), polyra::vcVector2(b.X, b.Y), GeomTolerance);
}

bool Near(const TVector2& a, const TVector2& p, double TolX, double TolY)
{
    // A box test with strict limits: a zero tolerance matches nothing, not even the same point.
    // Callers without a TGrx pass zero and so get no hit.
    return std::fabs(a.X - p.X) < TolX && std::fabs(a.Y - p.Y) < TolY;
}

// An edge a-b hit at p: the foot strictly inside the edge and near p.
bool EdgeHit(const TVector2& a, const TVector2& b, const TVector2& p, double TolX, double TolY, TVector2& Foot)
{
    // An edge without length has no direction to project on.
    if (Same(a, b))
        return false;
    const TSegmentProjection q = ProjectPointOnSegment(a, b, p);
    // The ends are left out because vertices are tested on their own. For the edge (0,0)-(10,0),
    // the point (4,0.1) and tolerances of 0.2, Along is 4 of 10 and the foot (4,0) is a hit.
    if (!(q.Along > 0 && q.Along < q.Length) || !Near(q.Foot, p, TolX, TolY))
        return false;
    Foot = q.Foot;
    return true;
}

// The vertex before v in its ring: the last of a closed ring before the
// first (unless that is v itself).
TVertex* PrevInRing(TVertex* v)
{
    if (TVertex* p = v->PrevV())
        return p;
    TVertexList* l = v->List();
    if (l && l->Closed && l->Last() != v)
        return l->Last();
    return nullptr;
}

// The counterpart of PrevInRing: after the last vertex of a closed ring comes the first. Null at
// the end of an open ring and for a ring of one vertex.
TVertex* NextInRing(TVertex* v)
{
    if (TVertex* n = v->NextV())
        return n;
    TVertexList* l = v->List();
    if (l && l->Closed && l->First() != v)
        return l->First();
    return nullptr;
}

void SetColor3(const std::array<double, 3>& c)
{
    polyra::vcSetColor4f(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), 1);
}

}  // namespace

TKthmPolygon::TKthmPolygon(vialtro::TCloneable* aOwner)
    : TBoundedGrxItem(aOwner), fPolySet(new TPolySet()), fName(vialtro::TranslateText("Πολυγωνική κτηματολογίου"))
{
}

TKthmPolygon::~TKthmPolygon()
{
    // A set given through SetPolySet can belong to someone else, so the flag decides.
    if (fOwnsPolySet)
        delete fPolySet;
}

void TKthmPolygon::SetPolySet(TPolySet* ASet)
{
    // Without this test, setting the same set again would delete an owned set and keep a dangling
    // pointer to it.
    if (ASet == fPolySet)
        return;
    if (fOwnsPolySet)
        delete fPolySet;
    // fOwnsPolySet is not changed here: its value holds for the new set from now on.
    fPolySet = ASet;
    fCurrentVertex = nullptr;
}

void TKthmPolygon::Clear()
{
    if (fPolySet)
        fPolySet->Clear();
    // The vertex it pointed to went with the rings.
    fCurrentVertex = nullptr;
}

TVertexList* TKthmPolygon::NewLine() { return fPolySet->NewLine(fClosed); }

// Sets the state for rings made later by NewLine and brings all present rings into line with it,
// overriding what ToggleClosedVertexList did to single rings.
void TKthmPolygon::SetClosed(bool Value)
{
    fClosed = Value;
    for (int32_t i = 0; i < fPolySet->Count(); ++i)
        if (TVertexList* l = fPolySet->Line(i))
            l->Closed = Value;
}

void TKthmPolygon::ToggleClosedVertexList()
{
    if (fCurrentVertex && fCurrentVertex->List())
        fCurrentVertex->List()->Closed = !fCurrentVertex->List()->Closed;
}

void TKthmPolygon::CopyTo(TKthmPolygon& AKthmPolygon) const
{
    if (&AKthmPolygon == this)
        return;
    fPolySet->CopyTo(*AKthmPolygon.fPolySet);
    // The vertex numbers a calculation gave are written with the rings: a
    // copy (the state an undo gives back) keeps them.
    // (The copy holds the rings that are there, in their order.)
    for (int32_t i = 0, j = 0; i < fPolySet->Count() && j < AKthmPolygon.fPolySet->Count(); ++i) {
        const TVertexList* from = fPolySet->Line(i);
        if (!from)
            continue;
        // j moves on only for a ring that exists. With source rings A, null, B, ring B has index 2
        // here and index 1 in the copy.
        TVertexList* to = AKthmPolygon.fPolySet->Line(j++);
        for (TVertex *v = from->First(), *w = to ? to->First() : nullptr; v && w; v = v->NextV(), w = w->NextV())
            w->KthmIndex = v->KthmIndex;
    }
    AKthmPolygon.fSelMode = fSelMode;
    AKthmPolygon.ViewSettings = ViewSettings;
    AKthmPolygon.SelViewSettings = SelViewSettings;
    AKthmPolygon.fName = fName;
    AKthmPolygon.fClosed = fClosed;
    // The target's old rings were replaced, and a pointer into this polygon's rings would be wrong
    // there.
    AKthmPolygon.fCurrentVertex = nullptr;
}

// Has a side effect: the shared finder remembers the ring of this test, which DistFromItem and
// SelectItemAt read through VertexList().
TPointPos TKthmPolygon::PointPos(const TVector2& v) const { return SharedPointPosFinder().PointInPolygon(*fPolySet, v); }

void TKthmPolygon::DeleteItem()
{
    TBoundedGrxItem::DeleteItem();
    // An item outside a parcels work gets no work here, and then the base deletion is all that
    // happens.
    if (IKthmErgoState* work = ParcelsWorkOf(*this))
        work->DeleteItem(*this);
}

// ---- the current vertex ----

void TKthmPolygon::SelectNextVertex()
{
    if (!fCurrentVertex)
        return;
    // Goes round in open rings too, unlike NextInRing: after the last vertex comes the first
    // whatever Closed says.
    fCurrentVertex = fCurrentVertex->NextV() ? fCurrentVertex->NextV() : fCurrentVertex->List()->First();
    if (vialtro::TProject* project = Project())
        project->Change();
}

void TKthmPolygon::SelectPrevVertex()
{
    if (!fCurrentVertex)
        return;
    fCurrentVertex = fCurrentVertex->PrevV() ? fCurrentVertex->PrevV() : fCurrentVertex->List()->Last();
    if (vialtro::TProject* project = Project())
        project->Change();
}

void TKthmPolygon::DeleteCurrentVertex()
{
    TVertex* v = fCurrentVertex;
    if (!v)
        return;
    TVertexList* ring = v->List();
    TVertex* next = v->NextV();
    // The successor is chosen before the deletion, while v can still be read. After the last
    // vertex it is the first of a closed ring, or the one before in an open ring.
    if (!next)
        next = ring->Closed ? ring->First() : v->PrevV();
    // In a closed ring of one vertex the first is v itself, which is about to go.
    if (next == v)
        next = nullptr;
    ring->DeleteRange(v, v);
    fCurrentVertex = next;
    // Limits are only marked stale here; ReCalcLimits builds them anew.
    SetLimitsInvalidated(true);
}

// ---- drawing and printing ----

void TKthmPolygon::Draw()
{
    const vialtro::TGrx* grx = GetGrx();
    // The current item is left out here, as DrawSelected renders it with SelViewSettings.
    if (Project() && grx && grx->CurrentItem() == this)
        return;
    RenderPolygon(ViewSettings);
}

void TKthmPolygon::DrawSelected() { RenderPolygon(SelViewSettings); }

void TKthmPolygon::RenderPolygon(const TPolySetViewSettings& Settings)
{
    // Saves the colour that the steps below change. The state is popped at the end, so a return
    // added in between would leave the stack unbalanced.
    polyra::vcPushState(polyra::vcsmColor);
    if (Settings.fDrawArea) {
        const auto& c = Settings.fAreaColor;
        polyra::vcSetColor4f(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                             static_cast<float>(c[3]));
        for (int32_t i = 0; i < fPolySet->Count(); ++i) {
            polyra::vcBegin(polyra::vcpmPolygonFilled);
            for (const TVertex* v = fPolySet->Line(i)->First(); v; v = v->NextV())
                polyra::vcVertex2(v->X(), v->Y());
            polyra::vcEnd();
        }
    }
    // Drawn in the order area, edges, markers, highlights, so that the later ones lie on top.
    SetColor3(Settings.fEdgeColor);
    for (int32_t i = 0; i < fPolySet->Count(); ++i) {
        const TVertexList* l = fPolySet->Line(i);
        if (!l->First())
            continue;
        polyra::vcBegin(polyra::vcpmLineStrip);
        for (const TVertex* v = l->First(); v; v = v->NextV())
            polyra::vcVertex2(v->X(), v->Y());
        // A line strip doesn't close itself; the first vertex is repeated for the closing edge.
        if (l->Closed)
            polyra::vcVertex2(l->First()->X(), l->First()->Y());
        polyra::vcEnd();
    }
    // -1 means no markers.
    if (Settings.fMarkers != -1) {
        SetColor3(Settings.fMarkerColor);
        for (int32_t i = 0; i < fPolySet->Count(); ++i)
            for (const TVertex* v = fPolySet->Line(i)->First(); v; v = v->NextV())
                DrawPointMarker(v->X(), v->Y(), Settings.fMarkers);
    }
    // The current edge is the one that ends at the current vertex. HitTest follows the same rule
    // when it reports an edge. The first vertex of an open ring has no such edge.
    if (Settings.fHighlightCurrentEdge && fCurrentVertex)
        if (const TVertex* p = PrevInRing(fCurrentVertex)) {
            SetColor3(Settings.fHighlightedEdgeColor);
            polyra::vcBegin(polyra::vcpmLineStrip);
            polyra::vcVertex2(p->X(), p->Y());
            polyra::vcVertex2(fCurrentVertex->X(), fCurrentVertex->Y());
            polyra::vcEnd();
        }
    if (Settings.fHighlightCurrentVertex && fCurrentVertex)
        DrawPointMarker(fCurrentVertex->X(), fCurrentVertex->Y(), 6);
    polyra::vcPopState();
}

void TKthmPolygon::Print()
{
    vialtro::TGrx* grx = GetGrx();
    if (grx && grx->Prn)
        PrintTo(*grx->Prn);
}

void TKthmPolygon::PrintTo(vialtro::TGenericOutput& Output) const
{
    for (int32_t i = 0; i < fPolySet->Count(); ++i) {
        const TVertexList* l = fPolySet->Line(i);
        if (!l->First())
            continue;
        Output.PrnPolylineBegin(false);
        for (const TVertex* v = l->First(); v; v = v->NextV())
            Output.PrnPolyPoint(v->X(), v->Y());
        // The closing point is left out for a ring of one vertex, where it would only repeat that
        // point.
        if (l->Closed && l->First() != l->Last())
            Output.PrnPolyPoint(l->First()->X(), l->First()->Y());
        Output.PrnPolylineEnd(0);
    }
}

void TKthmPolygon::PrintArea(vialtro::TGenericOutput& Output) const
{
    for (int32_t i = 0; i < fPolySet->Count(); ++i) {
        const TVertexList* l = fPolySet->Line(i);
        if (!l->First())
            continue;
        // Walks the rings as PrintTo does, but hands each one over as a polygon instead of a
        // polyline.
        Output.PrnPolygonBegin();
        for (const TVertex* v = l->First(); v; v = v->NextV())
            Output.PrnPolyPoint(v->X(), v->Y());
        if (l->Closed && l->First() != l->Last())
            Output.PrnPolyPoint(l->First()->X(), l->First()->Y());
        Output.PrnPolygonEnd();
    }
}

// ---- picking ----

void TKthmPolygon::HitTest(const TVector2& p, double TolX, double TolY, TVector2& SnapPoint, int32_t& SnapRes,
                           TVertex*& Vertex, bool SnapPoints, bool SnapLines) const
{
    // SnapPoint and Vertex are written only on a hit, so callers must look at SnapRes first.
    SnapRes = vialtro::SnapNone;
    for (int32_t i = 0; i < fPolySet->Count(); ++i) {
        TVertexList* l = fPolySet->Line(i);
        // The first hit ends the search, even if a later one is nearer. Vertices go before edges
        // within a ring only: an edge of ring 0 wins over a vertex of ring 1.
        if (SnapPoints)
            for (TVertex* v = l->First(); v; v = v->NextV())
                if (Near(v->Point, p, TolX, TolY)) {
                    SnapRes = vialtro::SnapVertex;
                    SnapPoint = v->Point;
                    Vertex = v;
                    return;
                }
        if (!SnapLines)
            continue;
        TVector2 foot;
        for (TVertex* a = l->First(); a && a->NextV(); a = a->NextV())
            if (EdgeHit(a->Point, a->NextV()->Point, p, TolX, TolY, foot)) {
                SnapRes = vialtro::SnapNearest;
                SnapPoint = foot;
                // An edge is reported by its end vertex: a hit between the second and third vertex
                // gives the third.
                Vertex = a->NextV();
                return;
            }
        // The closing edge is not stored as a pair of neighbours and needs its own test. It ends
        // at the first vertex, so that one is reported.
        if (l->Closed && l->Count() > 1 && EdgeHit(l->Last()->Point, l->First()->Point, p, TolX, TolY, foot)) {
            SnapRes = vialtro::SnapNearest;
            SnapPoint = foot;
            Vertex = l->First();
            return;
        }
    }
}

double TKthmPolygon::DistFromItem(double xi, double yi, vialtro::TFloatData& floatData)
{
    const vialtro::TGrx* grx = GetGrx();
    const double tolX = grx ? grx->MouseClickNearX : 0, tolY = grx ? grx->MouseClickNearY : 0;
    bool allClosed = true;
    for (int32_t i = 0; i < fPolySet->Count(); ++i)
        allClosed = allClosed && fPolySet->Line(i)->Closed;
    const TVector2 p{xi, yi};
    // Mode 0 picks by outline and mode 1 by area. A single open ring makes mode 1 fall back to the
    // outline, since an open ring has no inside.
    if (fSelMode == 0 || (fSelMode == 1 && !allClosed)) {
        TVector2 snap;
        int32_t res = vialtro::SnapNone;
        TVertex* v = nullptr;
        HitTest(p, tolX, tolY, snap, res, v, true, true);
        // Infinity means that the item was not hit.
        return res == vialtro::SnapNone ? Infinity : PointDistance(p, snap);
    }
    if (fSelMode == 1) {
        if (PointPos(p) != TPointPos::pntInner)
            return Infinity;
        // Picking by area already moves the current vertex, to the start of the ring the point
        // lies in.
        if (TVertexList* l = SharedPointPosFinder().VertexList())
            fCurrentVertex = l->First();
        // Every inside point gets the same distance. With MouseClickNearX 4 it is 2, so ranked by
        // distance an outline nearer than 2 comes before this area and a farther one after it.
        return tolX / 2;
    }
    return Infinity;
}

bool TKthmPolygon::SelectItem()
{
    const bool already = TBoundedGrxItem::SelectItem();
    // A vertex is chosen only when the base call returns true and none is current yet. It may
    // still be null if the first ring is empty.
    if (already && !fCurrentVertex && fPolySet->Count() > 0)
        fCurrentVertex = fPolySet->Line(0)->First();
    return already;
}

bool TKthmPolygon::SelectItemAt(double xi, double yi)
{
    // Comes first because it can set a default current vertex, which the hit below then replaces.
    SelectItem();
    const vialtro::TGrx* grx = GetGrx();
    const double tolX = grx ? grx->MouseClickNearX : 0, tolY = grx ? grx->MouseClickNearY : 0;
    TVector2 snap;
    int32_t res = vialtro::SnapNone;
    TVertex* v = nullptr;
    HitTest(TVector2{xi, yi}, tolX, tolY, snap, res, v, true, true);
    if (res == vialtro::SnapVertex) {
        // True is returned only for a click on the vertex that is already current. In all other
        // cases the answer is false, even when the current vertex changes.
        if (v == fCurrentVertex)
            return true;
        fCurrentVertex = v;
        return false;
    }
    if (res == vialtro::SnapNearest) {
        fCurrentVertex = v;
        return false;
    }
    // Picked by a click inside: the ring the last position test found.
    TVertexList* l = SharedPointPosFinder().VertexList();
    // The finder serves all polygons of the thread, so its last ring may belong to another item.
    // Without the owner check fCurrentVertex could point into a foreign set.
    if (l && l->Owner == fPolySet)
        fCurrentVertex = l->First();
    return false;
}

double TKthmPolygon::KthmSnapOnItem(double xi, double yi, double& sX, double& sY, int32_t& SnapRes, bool SnapPoint,
                                    bool SnapLine)
{
    const vialtro::TGrx* grx = GetGrx();
    // Uses the snap tolerances, not the click tolerances that the picking methods take.
    const double tolX = grx ? grx->MouseSnapNearX : 0, tolY = grx ? grx->MouseSnapNearY : 0;
    TVector2 snap;
    TVertex* v = nullptr;
    HitTest(TVector2{xi, yi}, tolX, tolY, snap, SnapRes, v, SnapPoint, SnapLine);
    // On a miss sX and sY keep the caller's values.
    if (SnapRes == vialtro::SnapNone)
        return Infinity;
    sX = snap.X;
    sY = snap.Y;
    return PointDistance(TVector2{xi, yi}, snap);
}

void TKthmPolygon::RegisterProperties(vialtro::TObjectInspector& oi)
{
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Βασικά"), 1);
    oi.AddString(TranslateText("Όνομα"), &fName, vialtro::MakeSetter<&TKthmPolygon::SetName>(this));
    oi.Close();
    oi.ClosePage();
}

// ---- names ----

std::string TKthmPolygon::ObjectName(bool Plural, const vialtro::TFloatData&) const
{
    if (Plural)
        return TranslateText("Πολυγωνικές κτηματολογίου");
    if (fPolySet->Count() == 1)
        return TranslateTextFmt("%s (1 πολυγωνική)", {fName});
    return TranslateTextFmt("%s (%d πολυγωνικές)", {fName, fPolySet->Count()});
}

// ---- insertion ----

int TKthmPolygon::PreCreate(int mode)
{
    const int base = TBoundedGrxItem::PreCreate(mode);
    // An answer other than 0 from the base class ends the start here, before CurrentData is
    // touched.
    if (base != 0)
        return base;
    vialtro::TGrx* grx = GetGrx();
    vialtro::TCurrentData& cd = grx->CurrentData;
    cd.PreMode = mode;
    // NaN marks that no point has come yet; PreDraw shows nothing until PreInsert stores one.
    cd.PreX = cd.PreY = NaN;
    // The phase is 0 until a final point arrives, then 1, and PreDone sets it to -1.
    cd.PrePhase = 0;
    // Mode 0 draws a new outline, 1 moves the current vertex, 2 inserts before it, 3 inserts after
    // it and 4 adds a ring. Modes 0 and 4 drop the current vertex so that their first point opens
    // a new ring.
    switch (mode) {
    case 0:
        fCurrentVertex = nullptr;
        return -3;
    case 1:
    case 2:
    case 3:
        return -4;
    case 4:
        fCurrentVertex = nullptr;
        return -4;
    default:
        return 0;
    }
}

int TKthmPolygon::PreInsert(double px, double py, bool pfinal)
{
    TBoundedGrxItem::PreInsert(px, py, pfinal);
    vialtro::TGrx* grx = GetGrx();
    if (!grx)
        return -1;
    vialtro::TCurrentData& cd = grx->CurrentData;
    // Stored for passing points too, so that PreDraw can show the edges to the present position.
    // Only a final point changes the rings or the phase.
    cd.PreX = px;
    cd.PreY = py;
    if (!pfinal)
        return -3;
    int answer = 2;
    const TVector2 p{px, py};
    switch (cd.PreMode) {
    case 0:
    case 4:
        cd.PrePhase = 1;
        // The first point opens a ring, and each later one is appended to it because the new
        // vertex becomes current.
        fCurrentVertex = fCurrentVertex ? fCurrentVertex->List()->AddAfterLast(p) : NewLine()->AddAfterLast(p);
        break;
    case 1:
        // The vertex is not moved yet; PreDone does that from PreX and PreY.
        cd.PrePhase = 1;
        answer = 0;
        break;
    case 2:
        cd.PrePhase = 1;
        // The new vertex becomes current, so the next point goes before it: points 1, 2, 3 entered
        // before C end as 3, 2, 1, C. Mode 3 gives C, 1, 2, 3.
        if (fCurrentVertex)
            fCurrentVertex = fCurrentVertex->List()->AddBefore(fCurrentVertex, p);
        break;
    case 3:
        cd.PrePhase = 1;
        if (fCurrentVertex)
            fCurrentVertex = fCurrentVertex->List()->AddAfter(fCurrentVertex, p);
        break;
    default:
        break;
    }
    SetLimitsInvalidated(true);
    ReCalcLimits();
    return answer;
}

void TKthmPolygon::PreDraw()
{
    TBoundedGrxItem::PreDraw();
    const vialtro::TGrx* grx = GetGrx();
    if (!grx)
        return;
    const vialtro::TCurrentData& cd = grx->CurrentData;
    if (std::isnan(cd.PreX) || std::isnan(cd.PreY))
        return;
    if (TVertex* c = fCurrentVertex) {
        const TVertexList* r = c->List();
        // The neighbours that the new point will have. The strip runs from before through the
        // point to after, and either side may be empty at the end of an open ring.
        std::vector<const TVertex*> before, after;
        switch (cd.PreMode) {
        case 0:
        case 4:
            // A point appended to a closed ring also shows the closing edge back to the first
            // vertex.
            before = {c};
            if (r->Closed)
                after = {r->First()};
            break;
        case 1:
            // Moving B in the ring A, B, C shows A, the new position and C; B itself is left out
            // of the strip.
            if (const TVertex* p = PrevInRing(c))
                before = {p};
            if (const TVertex* n = NextInRing(c))
                after = {n};
            break;
        case 2:
            if (const TVertex* p = PrevInRing(c))
                before = {p};
            after = {c};
            break;
        case 3:
            before = {c};
            if (const TVertex* n = NextInRing(c))
                after = {n};
            break;
        default:
            break;
        }
        polyra::vcBegin(polyra::vcpmLineStrip);
        for (const TVertex* v : before)
            polyra::vcVertex2(v->X(), v->Y());
        polyra::vcVertex2(cd.PreX, cd.PreY);
        for (const TVertex* v : after)
            polyra::vcVertex2(v->X(), v->Y());
        polyra::vcEnd();
    }
    // Drawn without a current vertex too, so the first point of a new ring is visible.
    DrawPointMarker(cd.PreX, cd.PreY, 6);
}

int TKthmPolygon::PreDone()
{
    int answer = TBoundedGrxItem::PreDone();
    vialtro::TGrx* grx = GetGrx();
    if (!grx)
        return answer;
    vialtro::TCurrentData& cd = grx->CurrentData;
    if (cd.PrePhase == 1) {
        switch (cd.PreMode) {
        case 0:
            // A new outline of too few vertices to enclose anything (or to
            // run anywhere) is thrown away, as if none was given.
            answer = fPolySet->TotalPointCount() >= (fClosed ? 3 : 2) ? -3 : -2;
            break;
        case 1:
            // Here the vertex gets its new place. Until now the ring kept the old one, so an
            // insertion that ends without a final point changes nothing.
            if (fCurrentVertex && !std::isnan(cd.PreX) && !std::isnan(cd.PreY)) {
                fCurrentVertex->Point = TVector2{cd.PreX, cd.PreY};
                SetLimitsInvalidated(true);
                ReCalcLimits();
            }
            answer = -4;
            break;
        case 2:
        case 3:
        case 4:
            answer = -4;
            break;
        default:
            break;
        }
    } else {
        // No final point was given.
        answer = cd.PreMode == 0 ? -2 : -1;
    }
    // Without a new final point, a second PreDone takes the branch for an insertion without
    // points.
    cd.PrePhase = -1;
    return answer;
}

std::string TKthmPolygon::PrePrompt() { return TranslateText("Δώστε σημείο γραμμής."); }

void TKthmPolygon::ReCalcLimits()
{
    // ExpandLimits only adds points, so the old limits have to go first or deleted vertices would
    // still count.
    ClearLimits();
    for (int32_t i = 0; i < fPolySet->Count(); ++i)
        for (const TVertex* v = fPolySet->Line(i)->First(); v; v = v->NextV())
            if (std::isfinite(v->X()) && std::isfinite(v->Y()))
                ExpandLimits(v->X(), v->Y());
    SetLimitsInvalidated(false);
    TGrxItem::ReCalcLimits();
}

// ---- record ----

void TKthmPolygon::SaveToStream(vialtro::TStream& St) const
{
    // The record holds the base item, the name, the closed flag, the ring count, the rings and the
    // closed flag again. A ring is its vertex count followed by 20 bytes per vertex: X, Y and
    // KthmIndex. LoadRecord reads in the same order, so both must change together.
    StreamBeginRecord(St);
    TGrxItem::SaveToStream(St);
    StreamWriteAnsiText(fName, St);
    WriteBool(St, fClosed);
    // A zone leaves out rings of fewer than two vertices. The count and the writing loop share
    // this test; if they differed, the reader would take ring data for the second flag or the
    // reverse.
    const auto written = [this](const TVertexList* l) { return l && (!IsZone() || l->Count() >= 2); };
    int32_t rings = 0;
    for (int32_t i = 0; i < fPolySet->Count(); ++i)
        rings += written(fPolySet->Line(i)) ? 1 : 0;
    St.Write(&rings, 4);
    for (int32_t i = 0; i < fPolySet->Count(); ++i) {
        const TVertexList* l = fPolySet->Line(i);
        if (!written(l))
            continue;
        const int32_t n = l->Count();
        St.Write(&n, 4);
        for (const TVertex* v = l->First(); v; v = v->NextV()) {
            St.Write(&v->Point.X, 8);
            St.Write(&v->Point.Y, 8);
            St.Write(&v->KthmIndex, 4);
        }
    }
    WriteBool(St, fClosed);
    StreamEndRecord(St);
}

void TKthmPolygon::LoadFromStream(vialtro::TStream& St) { LoadRecord(St); }

bool TKthmPolygon::LoadRecord(vialtro::TStream& St)
{
    // A negative length marks a record that can't be read. The base part is still loaded and the
    // record still ended, but the polygon's own fields stay as they were.
    const int32_t length = StreamReadRecord(St);
    bool ok = length >= 0;
    TGrxItem::LoadFromStream(St);
    if (ok) {
        StreamReadAnsiText(fName, St);
        uint8_t closed = 1;
        int32_t rings = 0;
        ok = St.Read(&closed, 1) == 1 && St.Read(&rings, 4) == 4 && rings >= 0;
        // Every ring takes at least its count: more rings than the record
        // can hold is a damaged record.
        ok = ok && rings <= length / 4;
        for (int32_t i = 0; ok && i < rings; ++i) {
            int32_t n = 0;
            // A vertex takes 20 bytes, so a record of length 100 can hold at most 5. Testing the
            // count first keeps a damaged value from driving the loop below.
            ok = St.Read(&n, 4) == 4 && n >= 0 && n <= length / 20 && n < TVertexList::MaxPoints;
            if (!ok)
                break;
            // Rings are added to those already in the set; nothing here empties it. After a failed
            // read the rings and vertices read so far stay.
            TVertexList* l = fPolySet->NewLine(closed != 0);
            for (int32_t k = 0; k < n; ++k) {
                double x = 0, y = 0;
                int32_t index = -1;
                if (!(ok = St.Read(&x, 8) == 8 && St.Read(&y, 8) == 8 && St.Read(&index, 4) == 4))
                    break;
                l->AddAfterLast(TVector2{x, y})->KthmIndex = index;
            }
        }
        // Starts as the first flag, which therefore stands if the second can't be read. Otherwise
        // the second one decides for all rings.
        uint8_t closedAgain = closed;
        if (ok)
            ok = St.Read(&closedAgain, 1) == 1;
        SetClosed(closedAgain != 0);
    }
    // Reached after a failed read as well, so that each begun record is also ended.
    StreamEndRecord(St);
    SetLimitsInvalidated(true);
    return ok;
}

}  // namespace vialtro::parcels
