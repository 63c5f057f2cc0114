#include "terrain/validation/validate_terrain.h"

#include "core/busy_state.h"
#include "core/log.h"
#include "core/translate.h"
#include "core/container_error.h"
#include "geometry/plane_geometry.h"
#include "geometry/space_helpers.h"
#include "geometry/uniform_grid.h"
#include "platform/memory_advice.h"
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_triangle_edge.h"
#include "terrain/validation/ring_nesting.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <unordered_map>

namespace vialtro {

int64_t PackLineItem(int32_t Record, int32_t Vertex)
{
    return (static_cast<int64_t>(Record) << 32) | static_cast<uint32_t>(Vertex);
}

void UnpackLineItem(int64_t Key, int32_t& Record, int32_t& Vertex)
{
    Record = static_cast<int32_t>(Key >> 32);
    Vertex = static_cast<int32_t>(static_cast<uint32_t>(Key & 0xFFFFFFFF));
}

void tnTAnalysis::Clear()
{
    Invalid.clear();
    Excepted.clear();
    Rejected.clear();
    Completed.fill(0);
    for (std::string& s : Text) s.clear();
    Total = 0;
}

namespace {

TValidationData Data;

template <class R>
tnTRecord* At(std::vector<R>& table, int64_t i)
{
    return i >= 0 && i < static_cast<int64_t>(table.size()) ? &table[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

TValidationData& ValidationData() { return Data; }

tnTRecord* TValidationData::Record(int64_t Key, int32_t Class)
{
    int32_t r = 0, v = 0;
    switch (Class) {
    case icPoint: return At(Points, Key);
    case icTriangle: return At(Triangles, Key);
    case icEdge: return At(Edges, Key);
    case icBreakline: UnpackLineItem(Key, r, v); return At(Breaklines, r);
    case icBoundary: UnpackLineItem(Key, r, v); return At(Boundaries, r);
    default: return nullptr;
    }
}

tnTAnalysis* TValidationData::Analysis(int32_t Class)
{
    switch (Class) {
    case icPoint: return &PointAnalysis;
    case icTriangle: return &TriangleAnalysis;
    case icEdge: return &EdgeAnalysis;
    case icBreakline: return &BreaklineAnalysis;
    case icBoundary: return &BoundaryAnalysis;
    default: return nullptr;
    }
}

namespace {

void AddEventValues(int64_t Key, int32_t Class, int32_t Code, bool KeepActive, const tnTEvent& e)
{
    tnTRecord* item = Data.Record(Key, Class);
    tnTAnalysis* a = Data.Analysis(Class);
    if (!item || !a) return;
    if (Code >= 300) Data.StructuralError = true;
    if (item->State == evNone) {
        std::vector<int64_t>& list =
            e.EventClass == evInvalid ? a->Invalid : e.EventClass == evExcepted ? a->Excepted : a->Rejected;
        list.push_back(Key);
    }
    item->State = e.EventClass;
    item->Active = KeepActive;
    for (const tnTEvent& o : item->Event)
        if (o.EventClass == e.EventClass && o.EventSubClass == e.EventSubClass && o.ItemIndex == e.ItemIndex &&
            o.ItemClass == e.ItemClass && o.ValueAsInteger == e.ValueAsInteger && o.ValueAsReal == e.ValueAsReal)
            return;
    item->Event.push_back(e);
}

tnTEvent Finding(int32_t EventClass, int32_t Code)
{
    tnTEvent e;
    e.EventClass = EventClass;
    e.EventSubClass = Code;
    return e;
}

}  // namespace

void AddEvent(int64_t Key, int32_t Class, int32_t EventClass, int32_t Code, bool KeepActive)
{
    AddEventValues(Key, Class, Code, KeepActive, Finding(EventClass, Code));
}

void AddEvent(int64_t Key, int32_t Class, int32_t EventClass, int32_t Code, bool KeepActive, int64_t ItemKey,
              int32_t ItemClass)
{
    tnTEvent e = Finding(EventClass, Code);
    e.ItemIndex = ItemKey;
    e.ItemClass = ItemClass;
    AddEventValues(Key, Class, Code, KeepActive, e);
}

void AddEvent(int64_t Key, int32_t Class, int32_t EventClass, int32_t Code, bool KeepActive, int32_t Value)
{
    tnTEvent e = Finding(EventClass, Code);
    e.ValueAsInteger = Value;
    AddEventValues(Key, Class, Code, KeepActive, e);
}

void AddEvent(int64_t Key, int32_t Class, int32_t EventClass, int32_t Code, bool KeepActive, double Value)
{
    tnTEvent e = Finding(EventClass, Code);
    e.ValueAsReal = Value;
    AddEventValues(Key, Class, Code, KeepActive, e);
}

void AddEvent(int64_t Key, int32_t Class, int32_t EventClass, int32_t Code, bool KeepActive, int64_t ItemKey,
              int32_t ItemClass, double Value)
{
    tnTEvent e = Finding(EventClass, Code);
    e.ItemIndex = ItemKey;
    e.ItemClass = ItemClass;
    e.ValueAsReal = Value;
    AddEventValues(Key, Class, Code, KeepActive, e);
}

void AddEvent(int64_t Key, int32_t Class, int32_t EventClass, int32_t Code, bool KeepActive, int64_t ItemKey,
              int32_t ItemClass, double X, double Y)
{
    tnTEvent e = Finding(EventClass, Code);
    e.ItemIndex = ItemKey;
    e.ItemClass = ItemClass;
    e.EventX = X;
    e.EventY = Y;
    AddEventValues(Key, Class, Code, KeepActive, e);
}

int32_t IndexOfItemKey(const std::vector<int64_t>& List, int64_t Key, int32_t Class)
{
    const bool line = Class == icBreakline || Class == icBoundary;
    for (size_t i = 0; i < List.size(); ++i)
        if (line ? (List[i] >> 32) == (Key >> 32) : List[i] == Key) return static_cast<int32_t>(i);
    return -1;
}

std::string PointDisplayName(const TTerrain& Terrain, int32_t Index)
{
    if (Index >= 0 && Index < Terrain.PointCount() && !Terrain.GetPoint(Index).FName.empty())
        return Terrain.GetPoint(Index).FName;
    return std::to_string(Index);
}

void FreeValidationData()
{
    TValidationData& d = Data;
    d.Points = {};
    d.Triangles = {};
    d.Edges = {};
    d.Breaklines = {};
    d.Boundaries = {};
    for (tnTAnalysis* a : {&d.PointAnalysis, &d.TriangleAnalysis, &d.EdgeAnalysis, &d.BreaklineAnalysis,
                           &d.BoundaryAnalysis}) {
        a->Invalid = {};
        a->Excepted = {};
        a->Rejected = {};
    }
    d.Terrain = nullptr;
    d.View = nullptr;
}

namespace {

constexpr int32_t ProgressStep = 4096;

void Draw()
{
    if (Data.View) Data.View->DrawProgress(Data.Progress);
}

void SetStage(int32_t Stage, double Fraction)
{
    Data.Progress.Stage = Stage;
    Data.Progress.Fraction[static_cast<size_t>(Stage)] = Fraction;
    Draw();
}

// ---- records and index checks ----

void BuildAnalysisRecords(const TTerrain& T)
{
    TValidationData& d = Data;
    const int32_t np = T.PointCount(), nt = T.TriangleCount(), ne = T.TriangleLineCount();
    d.PointAnalysis.Total = np;
    // Each record written once, as it is made.
    d.Points.clear();
    platform::ReserveAdvised(d.Points, static_cast<size_t>(np));
    for (int32_t i = 0; i < np; ++i) {
        const TTerrainPoint& p = T.GetPoint(i);
        tnTPoint& r = d.Points.emplace_back();
        r.Index = i;
        r.X = p.FX;
        r.Y = p.FY;
        r.Z = p.FZ;
        r.Enabled = p.GetEnabled();
        r.Triangle = p.GetTriangle(T);
    }

    d.TriangleAnalysis.Total = nt;
    d.Triangles.assign(static_cast<size_t>(nt), {});
    for (int32_t i = 0; i < nt; ++i) {
        const TTerrainTriangle& t = T.GetTriangle(i);
        tnTTriangle& r = d.Triangles[static_cast<size_t>(i)];
        r.Index = i;
        r.P1 = t.Points[0];
        r.P2 = t.Points[1];
        r.P3 = t.Points[2];
        const std::array<int32_t, 3>& lines = T.LinesOf(t);
        r.E1 = lines[0];
        r.E2 = lines[1];
        r.E3 = lines[2];
    }
    if (!d.SkipTIN) {
        for (int32_t i = 0; i < nt; ++i) {
            const tnTTriangle& r = d.Triangles[static_cast<size_t>(i)];
            for (int32_t p : {r.P1, r.P2, r.P3})
                if (p < 0 || p >= np) AddEvent(i, icTriangle, evInvalid, 300, false, p, icPoint);
            for (int32_t e : {r.E1, r.E2, r.E3})
                if (e < 0 || e >= ne) AddEvent(i, icTriangle, evInvalid, 300, false, e, icEdge);
            if (r.P1 == r.P2 && r.P2 == r.P3)
                AddEvent(i, icTriangle, evInvalid, 302, false, r.P1, icPoint);
            else if (r.P1 == r.P2 || r.P2 == r.P3)
                AddEvent(i, icTriangle, evInvalid, 301, false, r.P2, icPoint);
            else if (r.P1 == r.P3)
                AddEvent(i, icTriangle, evInvalid, 301, false, r.P1, icPoint);
            if (r.E1 == r.E2 && r.E2 == r.E3)
                AddEvent(i, icTriangle, evInvalid, 304, false, r.E1, icEdge);
            else if (r.E1 == r.E2 || r.E2 == r.E3)
                AddEvent(i, icTriangle, evInvalid, 303, false, r.E2, icEdge);
            else if (r.E1 == r.E3)
                AddEvent(i, icTriangle, evInvalid, 303, false, r.E1, icEdge);
        }
        // Terrain triangles are clockwise: a counter-clockwise one is a
        // general fault, not a finding on the triangle.
        for (const tnTTriangle& r : d.Triangles) {
            if (!r.Active) continue;
            const tnTPoint &a = d.Points[static_cast<size_t>(r.P1)], &b = d.Points[static_cast<size_t>(r.P2)],
                           &c = d.Points[static_cast<size_t>(r.P3)];
            if (PointSide(a.X, a.Y, b.X, b.Y, c.X, c.Y) == -1) d.WrongTriangleOrientation = true;
        }

        d.EdgeAnalysis.Total = ne;
        d.Edges.assign(static_cast<size_t>(ne), {});
        for (int32_t i = 0; i < ne; ++i) {
            const TTerrainTriangleEdge& e = T.GetTriangleEdge(i);
            tnTTriangleEdge& r = d.Edges[static_cast<size_t>(i)];
            r.Index = i;
            r.P1 = e.Points[0];
            r.P2 = e.Points[1];
            r.T1 = e.Triangles[0];
            r.T2 = e.Triangles[1];
        }
        for (int32_t i = 0; i < ne; ++i) {
            const tnTTriangleEdge& r = d.Edges[static_cast<size_t>(i)];
            for (int32_t p : {r.P1, r.P2})
                if (p < 0 || p >= np) AddEvent(i, icEdge, evInvalid, 300, false, p, icPoint);
            for (int32_t t : {r.T1, r.T2})
                if (t < -1 || t >= nt) AddEvent(i, icEdge, evInvalid, 300, false, t, icTriangle);
            if (r.P1 == r.P2) AddEvent(i, icEdge, evInvalid, 301, false, r.P1, icPoint);
            if (r.T1 == r.T2 && r.T1 != -1) AddEvent(i, icEdge, evInvalid, 305, false, r.T1, icTriangle);
        }
    }

    // Lines: oases and perimeters are boundaries, every other kind a breakline.
    int32_t nb = 0, nr = 0;
    for (const TTerrainLine& L : T.POBList)
        (L.FPOBType == pobOasis || L.FPOBType == pobPerimeter ? nr : nb) += 1;
    d.BreaklineAnalysis.Total = nb;
    d.BoundaryAnalysis.Total = nr;
    d.Breaklines.assign(static_cast<size_t>(nb), {});
    d.Boundaries.assign(static_cast<size_t>(nr), {});
    int32_t ib = 0, ir = 0;
    for (int32_t l = 0; l < T.POBCount(); ++l) {
        const TTerrainLine& L = T.POBList[static_cast<size_t>(l)];
        const bool boundary = L.FPOBType == pobOasis || L.FPOBType == pobPerimeter;
        const int32_t record = boundary ? ir++ : ib++;
        const int32_t cls = boundary ? icBoundary : icBreakline;
        tnTRecord* r;
        std::vector<int32_t>* P;
        if (boundary) {
            tnTBoundary& b = d.Boundaries[static_cast<size_t>(record)];
            b.POBType = L.FPOBType;
            r = &b;
            P = &b.P;
        } else {
            tnTBreakline& b = d.Breaklines[static_cast<size_t>(record)];
            b.POBType = L.FPOBType;
            r = &b;
            P = &b.P;
        }
        r->Index = l;
        if (!boundary && L.FPOBType != pobBreakline)
            AddEvent(PackLineItem(record, 0), cls, evExcepted, 311, false, L.FPOBType);
        if (L.Count() < (boundary ? 3 : 2)) {
            AddEvent(PackLineItem(record, 0), cls, evInvalid, 312, false, L.Count());
            continue;
        }
        P->assign(L.POBPointList.begin(), L.POBPointList.end());
        for (int32_t k = 0; k < L.Count(); ++k)
            if ((*P)[static_cast<size_t>(k)] < 0 || (*P)[static_cast<size_t>(k)] >= np) {
                AddEvent(PackLineItem(record, k), cls, evInvalid, 300, false, (*P)[static_cast<size_t>(k)], icPoint);
                (*P)[static_cast<size_t>(k)] = 0;
            }
    }
}

// ---- connectivity ----

bool HasVertex(const tnTTriangle& t, int32_t p) { return t.P1 == p || t.P2 == p || t.P3 == p; }
bool HasEdge(const tnTTriangle& t, int32_t e) { return t.E1 == e || t.E2 == e || t.E3 == e; }

struct TTripleHash {
    size_t operator()(const std::array<int32_t, 3>& k) const
    {
        uint64_t h = static_cast<uint32_t>(k[0]);
        h = h * 0x9E3779B97F4A7C15ULL ^ static_cast<uint32_t>(k[1]);
        h = h * 0x9E3779B97F4A7C15ULL ^ static_cast<uint32_t>(k[2]);
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

void CheckBoundaryNesting()
{
    TValidationData& d = Data;
    const int32_t nr = static_cast<int32_t>(d.Boundaries.size());
    std::vector<TRingXY> rings(static_cast<size_t>(nr));
    for (int32_t j = 0; j < nr; ++j)
        for (int32_t p : d.Boundaries[static_cast<size_t>(j)].P) {
            rings[static_cast<size_t>(j)].X.push_back(d.Points[static_cast<size_t>(p)].X);
            rings[static_cast<size_t>(j)].Y.push_back(d.Points[static_cast<size_t>(p)].Y);
        }
    // The boundaries k that hold a vertex of j, ascending.
    const std::vector<std::vector<int32_t>> holders = RingsHoldingVertices(rings);
    for (int32_t j = 0; j < nr; ++j) {
        tnTBoundary& bj = d.Boundaries[static_cast<size_t>(j)];
        if (!bj.Active) continue;
        int32_t level = 0;
        for (int32_t k : holders[static_cast<size_t>(j)])
            if (d.Boundaries[static_cast<size_t>(k)].Active) ++level;
        bj.Level = level;
    }
    for (int32_t j = 0; j < nr; ++j) {
        if (!d.Boundaries[static_cast<size_t>(j)].Active) continue;
        for (int32_t k : holders[static_cast<size_t>(j)]) {
            const tnTBoundary &bj = d.Boundaries[static_cast<size_t>(j)], &bk = d.Boundaries[static_cast<size_t>(k)];
            if (!bk.Active || bj.Level != bk.Level + 1) continue;
            if (bj.POBType == pobPerimeter && bk.POBType == pobPerimeter)
                AddEvent(PackLineItem(j, 0), icBoundary, evInvalid, 313, false);
            else if (bj.POBType == pobOasis && bk.POBType == pobOasis)
                AddEvent(PackLineItem(j, 0), icBoundary, evInvalid, 314, false);
        }
    }
    int32_t S = 0, Z = 0, ZO = 0;
    for (const tnTBoundary& b : d.Boundaries) {
        if (b.State != evNone) ++S;
        if (b.Level == 0) {
            ++Z;
            if (b.POBType == pobOasis) ++ZO;
        }
    }
    d.MixedOuterBoundaries = S == 0 && ZO > 0 && ZO != Z;
}

void CheckConnectivity()
{
    TValidationData& d = Data;
    const int32_t np = static_cast<int32_t>(d.Points.size());
    const int32_t nt = static_cast<int32_t>(d.Triangles.size());
    const int32_t ne = static_cast<int32_t>(d.Edges.size());
    SetStage(0, 0);
    if (!d.SkipTIN) {
        std::vector<int32_t> pointUse(static_cast<size_t>(np), 0), triUse(static_cast<size_t>(nt), 0),
            edgeUse(static_cast<size_t>(ne), 0);
        for (int32_t i = 0; i < ne; ++i) {
            const tnTTriangleEdge& e = d.Edges[static_cast<size_t>(i)];
            if (!e.Active) continue;
            for (int32_t t : {e.T1, e.T2}) {
                if (t < 0) continue;
                const tnTTriangle& r = d.Triangles[static_cast<size_t>(t)];
                const bool edgeBad = !HasEdge(r, i);
                const bool pointsBad = !HasVertex(r, e.P1) || !HasVertex(r, e.P2);
                if (edgeBad) AddEvent(i, icEdge, evInvalid, 309, false);
                if (pointsBad) AddEvent(i, icEdge, evInvalid, 308, false);
                if (!edgeBad && !pointsBad) ++triUse[static_cast<size_t>(t)];
            }
        }
        for (int32_t i = 0; i < nt; ++i) {
            const tnTTriangle& r = d.Triangles[static_cast<size_t>(i)];
            if (!r.Active) continue;
            // An end point outside the point table (its edge has a finding
            // already) is not counted, so the triangle's vertices fall short.
            for (int32_t e : {r.E1, r.E2, r.E3})
                for (int32_t p : {d.Edges[static_cast<size_t>(e)].P1, d.Edges[static_cast<size_t>(e)].P2})
                    if (p >= 0 && p < np) ++pointUse[static_cast<size_t>(p)];
            bool pointsBad = false;
            for (int32_t p : {r.P1, r.P2, r.P3})
                if (pointUse[static_cast<size_t>(p)] != 2) pointsBad = true;
            bool edgesBad = false;
            for (int32_t e : {r.E1, r.E2, r.E3}) {
                const tnTTriangleEdge& E = d.Edges[static_cast<size_t>(e)];
                if (E.T1 != i && E.T2 != i) edgesBad = true;
            }
            if (pointsBad) AddEvent(i, icTriangle, evInvalid, 308, false);
            if (edgesBad) AddEvent(i, icTriangle, evInvalid, 309, false);
            if (!pointsBad && !edgesBad)
                for (int32_t e : {r.E1, r.E2, r.E3}) ++edgeUse[static_cast<size_t>(e)];
            for (int32_t e : {r.E1, r.E2, r.E3})
                for (int32_t p : {d.Edges[static_cast<size_t>(e)].P1, d.Edges[static_cast<size_t>(e)].P2})
                    if (p >= 0 && p < np) pointUse[static_cast<size_t>(p)] = 0;
            if (triUse[static_cast<size_t>(i)] != 3) AddEvent(i, icTriangle, evInvalid, 309, false);
        }
        // Duplicate triangles, active or not.
        std::unordered_map<std::array<int32_t, 3>, int32_t, TTripleHash> seen;
        seen.reserve(static_cast<size_t>(std::min(4 * static_cast<int64_t>(np), static_cast<int64_t>(nt) + 16)));
        for (int32_t i = 0; i < nt; ++i) {
            const tnTTriangle& r = d.Triangles[static_cast<size_t>(i)];
            std::array<int32_t, 3> k{r.P1, r.P2, r.P3};
            std::sort(k.begin(), k.end());
            const auto [it, fresh] = seen.emplace(k, i);
            if (!fresh) AddEvent(i, icTriangle, evInvalid, 328, false, it->second, icTriangle);
            if (i % ProgressStep == 0 && i > 0) SetStage(0, static_cast<double>(i) / nt * 0.5);
        }
        for (int32_t i = 0; i < ne; ++i) {
            const tnTTriangleEdge& e = d.Edges[static_cast<size_t>(i)];
            if (!e.Active) continue;
            if (e.T1 == -1 && e.T2 == -1)
                AddEvent(i, icEdge, evInvalid, 204, false);
            else if (edgeUse[static_cast<size_t>(i)] != 1 && edgeUse[static_cast<size_t>(i)] != 2)
                AddEvent(i, icEdge, evInvalid, 310, false);
        }
    }

    for (size_t r = 0; r < d.Breaklines.size(); ++r) {
        const tnTBreakline& b = d.Breaklines[r];
        if (!b.Active) continue;
        for (size_t k = 0; k + 1 < b.P.size(); ++k)
            if (b.P[k] == b.P[k + 1])
                AddEvent(PackLineItem(static_cast<int32_t>(r), static_cast<int32_t>(k)), icBreakline, evInvalid, 315,
                         false, b.P[k], icPoint, static_cast<double>(k));
    }
    // Doubled neighbours, and the same point at two positions that are not
    // neighbours: both looked for on a boundary that was active when its
    // turn came.
    for (size_t r = 0; r < d.Boundaries.size(); ++r) {
        const tnTBoundary& b = d.Boundaries[r];
        if (!b.Active) continue;
        const size_t n = b.P.size();
        const int64_t rec = static_cast<int64_t>(r);
        for (size_t k = 0; k < n; ++k)
            if (b.P[k] == b.P[(k + 1) % n])
                AddEvent(PackLineItem(static_cast<int32_t>(rec), static_cast<int32_t>(k)), icBoundary, evInvalid, 315,
                         false, b.P[k], icPoint, static_cast<double>(k));
        std::unordered_map<int32_t, std::vector<int32_t>> at;
        for (size_t k = 0; k < n; ++k) at[b.P[k]].push_back(static_cast<int32_t>(k));
        for (size_t a = 0; a < n; ++a)
            for (int32_t o : at[b.P[a]])
                if (std::abs(o - static_cast<int32_t>(a)) >= 2) {
                    AddEvent(PackLineItem(static_cast<int32_t>(rec), static_cast<int32_t>(a)), icBoundary, evInvalid,
                             316, false, b.P[a], icPoint);
                    break;
                }
    }
    // A vertex shared with another boundary.
    std::unordered_map<int32_t, std::vector<int32_t>> owners;
    for (size_t r = 0; r < d.Boundaries.size(); ++r)
        for (int32_t p : d.Boundaries[r].P) {
            std::vector<int32_t>& o = owners[p];
            if (o.empty() || o.back() != static_cast<int32_t>(r)) o.push_back(static_cast<int32_t>(r));
        }
    for (size_t i = 0; i < d.Boundaries.size(); ++i) {
        if (!d.Boundaries[i].Active) continue;
        const std::vector<int32_t>& P = d.Boundaries[i].P;
        for (size_t a = 0; a < P.size(); ++a)
            for (int32_t j : owners[P[a]])
                if (j != static_cast<int32_t>(i) && d.Boundaries[static_cast<size_t>(j)].Active)
                    AddEvent(PackLineItem(static_cast<int32_t>(i), static_cast<int32_t>(a)), icBoundary, evInvalid, 317,
                             false, P[a], icPoint);
    }
    SetStage(0, 0.5);
    CheckBoundaryNesting();
    SetStage(0, 1);
}

// ---- points left out ----

void ReportUsersOfPoints(int32_t Class, int32_t Code)
{
    TValidationData& d = Data;
    auto hit = [&](int32_t p) { return d.Points[static_cast<size_t>(p)].State == Class; };
    if (!d.SkipTIN) {
        for (size_t i = 0; i < d.Triangles.size(); ++i) {
            const tnTTriangle& r = d.Triangles[i];
            if (!r.Active) continue;
            for (int32_t p : {r.P1, r.P2, r.P3})
                if (hit(p)) AddEvent(static_cast<int64_t>(i), icTriangle, evInvalid, Code, false, p, icPoint);
        }
        for (size_t i = 0; i < d.Edges.size(); ++i) {
            const tnTTriangleEdge& r = d.Edges[i];
            if (!r.Active) continue;
            for (int32_t p : {r.P1, r.P2})
                if (hit(p)) AddEvent(static_cast<int64_t>(i), icEdge, evInvalid, Code, false, p, icPoint);
        }
    }
    // On the segment that starts at the vertex; a breakline's last vertex
    // starts none and names its last segment.
    for (size_t r = 0; r < d.Breaklines.size(); ++r) {
        const tnTBreakline& b = d.Breaklines[r];
        if (!b.Active) continue;
        const int32_t n = static_cast<int32_t>(b.P.size());
        for (int32_t k = 0; k < n; ++k)
            if (hit(b.P[static_cast<size_t>(k)]))
                AddEvent(PackLineItem(static_cast<int32_t>(r), std::min(k, n - 2)), icBreakline, evInvalid, Code, false,
                         b.P[static_cast<size_t>(k)], icPoint);
    }
    for (size_t r = 0; r < d.Boundaries.size(); ++r) {
        const tnTBoundary& b = d.Boundaries[r];
        if (!b.Active) continue;
        for (size_t k = 0; k < b.P.size(); ++k)
            if (hit(b.P[k]))
                AddEvent(PackLineItem(static_cast<int32_t>(r), static_cast<int32_t>(k)), icBoundary, evInvalid, Code,
                         false, b.P[k], icPoint);
    }
}

void CheckExcludedPoints()
{
    TValidationData& d = Data;
    for (size_t i = 0; i < d.Points.size(); ++i)
        if (d.Points[i].Active && !d.Points[i].Enabled)
            AddEvent(static_cast<int64_t>(i), icPoint, evExcepted, 101, false);
    ReportUsersOfPoints(evExcepted, 306);
}

// ---- geometry ----

// Line segments take grid ids of their own (a packed key does not fit the
// grid's 32-bit ids): their position in a list per class.
struct TSegmentIds {
    std::vector<int64_t> Breakline, Boundary;
    int64_t Key(int32_t Class, int32_t Id) const
    {
        return (Class == icBreakline ? Breakline : Boundary)[static_cast<size_t>(Id)];
    }
};

void AddSegment(gdTGrid2D& g, int32_t Id, int32_t Class, int32_t P1, int32_t P2)
{
    const tnTPoint &a = Data.Points[static_cast<size_t>(P1)], &b = Data.Points[static_cast<size_t>(P2)];
    gdTVertex v[2];
    v[0] = {P1, icPoint, a.X, a.Y};
    v[1] = {P2, icPoint, b.X, b.Y};
    g.CreateItem(Id, Class, gdSegment, v, 2);
    // The end points' ids keep a segment apart from its own end points and
    // from the segments it shares an end point with.
    gdTItem& item = g.Item[static_cast<size_t>(g.ItemIndexOf(Id, Class))];
    item.Vertex[0] = v[0];
    item.Vertex[1] = v[1];
}

// The items the grid reports as meeting one item (the filter set before).
void Meeting(gdTGrid2D& g, int32_t Id, int32_t Class)
{
    g.BeginSearch2();
    g.GetIntersectingItems(Id, Class);
    g.EndSearch();
}

// The indexes of the points in the grid, ordered by their cells, rows from
// the bottom.
std::vector<int32_t> PointsInCellOrder(const gdTGrid2D& g, int32_t np)
{
    const size_t cells = static_cast<size_t>(g.CellCountX) * static_cast<size_t>(g.CellCountY);
    std::vector<int32_t> cellOf(static_cast<size_t>(np), -1), start(cells + 1, 0);
    for (int32_t i = 0; i < np; ++i) {
        const tnTPoint& p = Data.Points[static_cast<size_t>(i)];
        if (!p.Active) continue;
        const auto cx = static_cast<size_t>(g.ColumnOf(p.X)), cy = static_cast<size_t>(g.RowOf(p.Y));
        cellOf[static_cast<size_t>(i)] = static_cast<int32_t>(cy * static_cast<size_t>(g.CellCountX) + cx);
        ++start[static_cast<size_t>(cellOf[static_cast<size_t>(i)]) + 1];
    }
    for (size_t c = 0; c < cells; ++c) start[c + 1] += start[c];
    std::vector<int32_t> order(static_cast<size_t>(start[cells]));
    for (int32_t i = 0; i < np; ++i)
        if (cellOf[static_cast<size_t>(i)] >= 0) order[static_cast<size_t>(start[static_cast<size_t>(cellOf[static_cast<size_t>(i)])]++)] = i;
    return order;
}

// Fetches ahead what the searches around spatial[k + 8] and, a step
// earlier, spatial[k + 16] will read: the points' records are scattered
// over memory when taken in cell order.
void FetchAhead(gdTGrid2D& g, const std::vector<int32_t>& spatial, size_t k)
{
    if (k + 16 < spatial.size()) g.PrefetchKey(spatial[k + 16], icPoint);
    if (k + 8 < spatial.size()) {
        const int32_t i = spatial[k + 8];
        g.PrefetchItem(i, icPoint);
        __builtin_prefetch(&Data.Points[static_cast<size_t>(i)]);
    }
}

// The grid's points, copied cell by cell into flat arrays (rows from the
// bottom; in a cell the higher index first, the order of the grid's own cell
// lists). The point stages read them instead of the grid's general searches:
// the same cells, candidates and order, with far less to read per point, and
// they walk the points in this order, where neighbours lie side by side.
// The active points' positions and indexes, in index order, and their
// extent as the grid takes it: the point stages read these instead of the
// records.
struct TActivePoints {
    std::vector<double> X, Y;
    std::vector<int32_t> Id;
    double L = 0, R = 0, B = 0, T = 0;
    explicit TActivePoints(const std::vector<tnTPoint>& points)
    {
        Reserve(points.size());
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i].Active) Add(static_cast<int32_t>(i), points[i].X, points[i].Y);
    }
    TActivePoints() = default;
    void Reserve(size_t n)
    {
        X.reserve(n);
        Y.reserve(n);
        Id.reserve(n);
    }
    void Add(int32_t i, double x, double y)
    {
        if (Id.empty()) {
            L = R = x;
            B = T = y;
        } else {
            L = std::min(L, x);
            R = std::max(R, x);
            B = std::min(B, y);
            T = std::max(T, y);
        }
        X.push_back(x);
        Y.push_back(y);
        Id.push_back(i);
    }
};

class TPointCells {
public:
    TPointCells(const gdTGrid2D& g, const TActivePoints& a) : G(g)
    {
        const size_t cells = static_cast<size_t>(g.CellCountX) * static_cast<size_t>(g.CellCountY);
        Start.assign(cells + 1, 0);
        const size_t n = a.Id.size();
        std::vector<int32_t> cellOf(n);
        for (size_t k = 0; k < n; ++k) {
            // The grid's cell of a point; the grid refuses a point outside its
            // cells (a coordinate that is not finite) in the same way.
            int32_t cx = 0, cy = 0;
            if (!g.CellOf(a.X[k], a.Y[k], cx, cy))
                throw EContainerError("Item outside grid");
            cellOf[k] = cy * g.CellCountX + cx;
            ++Start[static_cast<size_t>(cellOf[k]) + 1];
        }
        for (size_t c = 0; c < cells; ++c) Start[c + 1] += Start[c];
        X.resize(n);
        Y.resize(n);
        Id.resize(n);
        std::vector<int32_t> fill(Start.begin() + 1, Start.end());
        for (size_t k = 0; k < n; ++k) {
            const size_t at = static_cast<size_t>(--fill[static_cast<size_t>(cellOf[k])]);
            X[at] = a.X[k];
            Y[at] = a.Y[k];
            Id[at] = a.Id[k];
        }
    }

    // For every point: the points of its cell closer to it than the grid's
    // tolerance, as the grid's meeting search reports them. Begin(i),
    // Hit(i, x, y, b) for each (x, y: point i), End(i).
    template <class TBegin, class THit, class TEnd>
    void Coincident(TBegin begin, THit hit, TEnd end) const
    {
        const size_t cells = Start.size() - 1;
        for (size_t c = 0; c < cells; ++c) {
            const int32_t s = Start[c], e = Start[c + 1];
            for (int32_t k = s; k < e; ++k) {
                const int32_t i = Id[static_cast<size_t>(k)];
                const double x = X[static_cast<size_t>(k)], y = Y[static_cast<size_t>(k)];
                begin(i);
                for (int32_t m = s; m < e; ++m) {
                    // Both offsets below the tolerance first: the distance
                    // is never below either.
                    const double mx = X[static_cast<size_t>(m)], my = Y[static_cast<size_t>(m)];
                    if (m != k && std::fabs(mx - x) < G.Epsilon && std::fabs(my - y) < G.Epsilon &&
                        gdDistance(x, y, mx, my) < G.Epsilon)
                        hit(i, x, y, Id[static_cast<size_t>(m)]);
                }
                end(i);
            }
        }
    }

    // For every point that Active(i) keeps: its nearest other point, found
    // ring by ring of cells around its own; Found(i, x, y, bx, by) with
    // point i's and that point's positions, nothing when there is none.
    template <class TActive, class TFound>
    void Nearest(TActive active, TFound found) const
    {
        for (int32_t cy = 0; cy < G.CellCountY; ++cy)
            for (int32_t cx = 0; cx < G.CellCountX; ++cx) {
                const size_t c = static_cast<size_t>(cy) * static_cast<size_t>(G.CellCountX) + static_cast<size_t>(cx);
                for (int32_t k = Start[c]; k < Start[c + 1]; ++k) {
                    const int32_t i = Id[static_cast<size_t>(k)];
                    if (!active(i)) continue;
                    double bx = 0, by = 0;
                    if (NearestOf(i, X[static_cast<size_t>(k)], Y[static_cast<size_t>(k)], cx, cy, bx, by))
                        found(i, X[static_cast<size_t>(k)], Y[static_cast<size_t>(k)], bx, by);
                }
            }
    }

    // For every point that Active(i) keeps: the other points within R of
    // it, as the grid's circle search reports them (the cells of the
    // circle's box row by row, each cell in its order). Begin(i), Hit(i, b)
    // for each, End(i).
    template <class TActive, class TBegin, class THit, class TEnd>
    void Within(double R, TActive active, TBegin begin, THit hit, TEnd end) const
    {
        const size_t n = Id.size();
        for (size_t k = 0; k < n; ++k) {
            const int32_t i = Id[k];
            if (!active(i)) continue;
            const double x = X[k], y = Y[k];
            const gdTGrid2D::TCellRange c = G.CellsOf(x - R, y - R, x + R, y + R);
            const int32_t x1 = c.X1, x2 = c.X2, y1 = c.Y1, y2 = c.Y2;
            begin(i);
            for (int32_t yy = y1; yy <= y2; ++yy) {
                const size_t row = static_cast<size_t>(yy) * static_cast<size_t>(G.CellCountX);
                const int32_t e = Start[row + static_cast<size_t>(x2) + 1];
                for (int32_t m = Start[row + static_cast<size_t>(x1)]; m < e; ++m)
                    if (gdDistance(X[static_cast<size_t>(m)], Y[static_cast<size_t>(m)], x, y) <= R &&
                        Id[static_cast<size_t>(m)] != i)
                        hit(i, Id[static_cast<size_t>(m)]);
            }
            end(i);
        }
    }

private:
    bool NearestOf(int32_t i, double x, double y, int32_t cx, int32_t cy, double& Bx, double& By) const
    {
        const int32_t rings = std::max({cx, cy, G.CellCountX - 1 - cx, G.CellCountY - 1 - cy});
        double best = HUGE_VAL, best2 = HUGE_VAL;
        bool found = false;
        auto scan = [&](int32_t xx, int32_t yy) {
            if (xx < 0 || xx >= G.CellCountX || yy < 0 || yy >= G.CellCountY) return;
            // A cell whose box lies clearly farther than the best holds no nearer point.
            if (found) {
                const double dx = std::max({G.CellLeft(xx) - x, x - G.CellLeft(xx + 1), 0.0});
                const double dy = std::max({G.CellBottom(yy) - y, y - G.CellBottom(yy + 1), 0.0});
                if (dx * dx + dy * dy > best2 * (1 + 1e-9)) return;
            }
            const size_t c = static_cast<size_t>(yy) * static_cast<size_t>(G.CellCountX) + static_cast<size_t>(xx);
            for (int32_t k = Start[c]; k < Start[c + 1]; ++k) {
                // The square root only for a point that may be nearer.
                const double dx = x - X[static_cast<size_t>(k)], dy = y - Y[static_cast<size_t>(k)];
                if (!(dx * dx + dy * dy <= best2)) continue;
                const double d = gdDistance(X[static_cast<size_t>(k)], Y[static_cast<size_t>(k)], x, y);
                if (d < best && Id[static_cast<size_t>(k)] != i) {
                    best = d;
                    best2 = dx * dx + dy * dy;
                    Bx = X[static_cast<size_t>(k)];
                    By = Y[static_cast<size_t>(k)];
                    found = true;
                }
            }
        };
        scan(cx, cy);
        for (int32_t r = 1; r <= rings; ++r) {
            // Every cell of ring r lies outside the block of the rings
            // inside it, at least as far as that block's nearest side that
            // has cells beyond it.
            const double inner = std::min({cx - r >= 0 ? x - G.CellLeft(cx - r + 1) : HUGE_VAL,
                                           cx + r < G.CellCountX ? G.CellLeft(cx + r) - x : HUGE_VAL,
                                           cy - r >= 0 ? y - G.CellBottom(cy - r + 1) : HUGE_VAL,
                                           cy + r < G.CellCountY ? G.CellBottom(cy + r) - y : HUGE_VAL});
            if (found && best < inner * (1 - 1e-9)) break;
            for (int32_t xx = cx - r; xx <= cx + r; ++xx) {
                scan(xx, cy - r);
                scan(xx, cy + r);
            }
            for (int32_t yy = cy - r + 1; yy <= cy + r - 1; ++yy) {
                scan(cx - r, yy);
                scan(cx + r, yy);
            }
        }
        return found;
    }

    const gdTGrid2D& G;
    std::vector<int32_t> Start, Id;
    std::vector<double> X, Y;
};

// The results of one search per point, kept to be taken in index order.
class TPointHits {
public:
    explicit TPointHits(int32_t np) : First(static_cast<size_t>(np), 0), Count(static_cast<size_t>(np), 0) {}
    void Clear()
    {
        std::fill(Count.begin(), Count.end(), 0);
        Hits.clear();
    }
    // The grid's current results for point i that pass the filter.
    // Results for point i given one by one.
    void Begin(int32_t i) { First[static_cast<size_t>(i)] = static_cast<int32_t>(Hits.size()); }
    void Add(const gdTResult& r) { Hits.push_back(r); }
    void End(int32_t i)
    {
        Count[static_cast<size_t>(i)] = static_cast<int32_t>(Hits.size()) - First[static_cast<size_t>(i)];
    }
    template <class TFilter>
    void Keep(int32_t i, const gdTGrid2D& g, TFilter keep)
    {
        First[static_cast<size_t>(i)] = static_cast<int32_t>(Hits.size());
        for (int32_t k = 0; k < g.SearchResultCount; ++k)
            if (keep(g.SearchResult[static_cast<size_t>(k)])) Hits.push_back(g.SearchResult[static_cast<size_t>(k)]);
        Count[static_cast<size_t>(i)] = static_cast<int32_t>(Hits.size()) - First[static_cast<size_t>(i)];
    }
    std::span<const gdTResult> Of(int32_t i) const
    {
        return {Hits.data() + First[static_cast<size_t>(i)], static_cast<size_t>(Count[static_cast<size_t>(i)])};
    }

private:
    std::vector<int32_t> First, Count;
    std::vector<gdTResult> Hits;
};

// The coincident points (318, the lower index naming the higher, which drops
// out) and the elements using them (307), over the cells of the grid.
void CheckCoincidentPoints(const TPointCells& cells)
{
    TValidationData& d = Data;
    const int32_t np = static_cast<int32_t>(d.Points.size());
    SetStage(2, 0);
    // Coincident points are few: their pairs are kept in the order found
    // and taken by the lower point's index.
    struct THit {
        int32_t A, B;
        double X, Y;
    };
    std::vector<THit> hits;
    int32_t done = 0;
    cells.Coincident([](int32_t) {}, [&](int32_t a, double x, double y, int32_t b) { hits.push_back({a, b, x, y}); },
                     [&](int32_t) {
                         if (++done % ProgressStep == 0) SetStage(2, static_cast<double>(done) / np);
                     });
    std::stable_sort(hits.begin(), hits.end(), [](const THit& p, const THit& q) { return p.A < q.A; });
    for (size_t h = 0; h < hits.size();) {
        const int32_t a = hits[h].A;
        // A point dropped by a lower one names nothing itself.
        const bool active = d.Points[static_cast<size_t>(a)].Active;
        for (; h < hits.size() && hits[h].A == a; ++h) {
            if (!active) continue;
            AddEvent(a, icPoint, evRejected, 318, true, hits[h].B, icPoint, hits[h].X, hits[h].Y);
            d.Points[static_cast<size_t>(hits[h].B)].Active = false;
        }
    }
    ReportUsersOfPoints(evRejected, 307);
    SetStage(2, 1);
}

// Whether the grid of the geometric checks holds segments: those of the
// active lines (the TIN is left out).
bool LineSegmentsInGrid()
{
    for (const tnTBreakline& line : Data.Breaklines)
        if (line.Active && line.P.size() > 1) return true;
    for (const tnTBoundary& line : Data.Boundaries)
        if (line.Active && !line.P.empty()) return true;
    return false;
}

// The pre-check's geometric checks without line segments: the cells the
// full check's grid would have, without its items (no search of the grid
// itself is needed). False when the stages are skipped, as the full check
// skips them for at most one point.
bool PointCellsOnly(const TActivePoints& active, gdTGrid2D& g)
{
    SetStage(1, 0);
    if (active.Id.size() <= 1) {
        for (int32_t s = 1; s <= 5; ++s) Data.Progress.Fraction[static_cast<size_t>(s)] = 1;
        Data.Progress.Stage = 5;
        Draw();
        return false;
    }
    g.CalibrateTo(active.L, active.R, active.B, active.T, static_cast<int32_t>(active.Id.size()));
    SetStage(1, 1);
    return true;
}

// The coincident points of the pre-check without lines, with their findings.
void CheckCoincidenceOnly()
{
    const TActivePoints active(Data.Points);
    gdTGrid2D g(4);
    if (!PointCellsOnly(active, g)) return;
    CheckCoincidentPoints(TPointCells(g, active));
    for (int32_t s = 3; s <= 5; ++s) SetStage(s, 1);
}

// The pre-check of a terrain without lines: no finding but 101 (disabled
// points, not structural) and 318 (coincident enabled points, structural)
// can come out of it, so the answer is whether two enabled points coincide
// (or a coordinate is not finite), and no record is needed to find it.
void CheckPointsAlone(const TTerrain& T)
{
    TActivePoints active;
    active.Reserve(static_cast<size_t>(T.PointCount()));
    for (int32_t i = 0; i < T.PointCount(); ++i)
        if (T.GetPoint(i).GetEnabled()) active.Add(i, T.GetPoint(i).FX, T.GetPoint(i).FY);
    SetStage(0, 1);
    gdTGrid2D g(4);
    if (!PointCellsOnly(active, g)) return;
    SetStage(2, 0);
    bool coincide = false;
    TPointCells(g, active).Coincident([](int32_t) {}, [&](int32_t, double, double, int32_t) { coincide = true; },
                                      [](int32_t) {});
    if (coincide) Data.StructuralError = true;
    for (int32_t s = 2; s <= 5; ++s) SetStage(s, 1);
}

void CheckGeometry()
{
    TValidationData& d = Data;
    const int32_t np = static_cast<int32_t>(d.Points.size());
    if (d.AnswerOnly && d.SkipTIN && !LineSegmentsInGrid()) {
        CheckCoincidenceOnly();
        return;
    }
    SetStage(1, 0);
    gdTGrid2D g(4);
    TSegmentIds ids;
    // Room for every item at once: the grid's item list and index grow
    // otherwise by copying.
    size_t items = 0;
    for (const tnTPoint& p : d.Points) items += p.Active;
    if (!d.SkipTIN)
        for (const tnTTriangleEdge& e : d.Edges) items += e.Active;
    for (const tnTBreakline& b : d.Breaklines)
        if (b.Active && b.P.size() > 1) items += b.P.size() - 1;
    for (const tnTBoundary& b : d.Boundaries)
        if (b.Active) items += b.P.size();
    g.ReserveItems(static_cast<int32_t>(items));
    for (int32_t i = 0; i < np; ++i)
        if (d.Points[static_cast<size_t>(i)].Active)
            g.CreateItem(i, icPoint, d.Points[static_cast<size_t>(i)].X, d.Points[static_cast<size_t>(i)].Y);
    if (g.Items <= 1) {
        for (int32_t s = 1; s <= 5; ++s) d.Progress.Fraction[static_cast<size_t>(s)] = 1;
        d.Progress.Stage = 5;
        Draw();
        return;
    }
    std::vector<uint8_t> edgeInGrid(d.Edges.size(), 0);
    if (!d.SkipTIN)
        for (size_t i = 0; i < d.Edges.size(); ++i)
            if (d.Edges[i].Active) {
                AddSegment(g, static_cast<int32_t>(i), icEdge, d.Edges[i].P1, d.Edges[i].P2);
                edgeInGrid[i] = 1;
            }
    for (size_t r = 0; r < d.Breaklines.size(); ++r) {
        const tnTBreakline& b = d.Breaklines[r];
        if (!b.Active) continue;
        for (size_t k = 0; k + 1 < b.P.size(); ++k) {
            AddSegment(g, static_cast<int32_t>(ids.Breakline.size()), icBreakline, b.P[k], b.P[k + 1]);
            ids.Breakline.push_back(PackLineItem(static_cast<int32_t>(r), static_cast<int32_t>(k)));
        }
    }
    for (size_t r = 0; r < d.Boundaries.size(); ++r) {
        const tnTBoundary& b = d.Boundaries[r];
        if (!b.Active) continue;
        for (size_t k = 0; k < b.P.size(); ++k) {
            AddSegment(g, static_cast<int32_t>(ids.Boundary.size()), icBoundary, b.P[k], b.P[(k + 1) % b.P.size()]);
            ids.Boundary.push_back(PackLineItem(static_cast<int32_t>(r), static_cast<int32_t>(k)));
        }
    }
    SetStage(1, 0.5);
    g.Calibrate();
    g.SearchGrid();
    g.Search.Options.ItemClass = -1;
    // Only edges and line segments are looked for in the grid itself; the
    // point stages read their own copy of its cells.
    const bool gridSearched = !ids.Breakline.empty() || !ids.Boundary.empty() ||
                              std::find(edgeInGrid.begin(), edgeInGrid.end(), 1) != edgeInGrid.end();
    if (gridSearched) g.InsertAll();
    SetStage(1, 1);

    auto namedKey = [&](const gdTResult& res) -> int64_t {
        return res.ItemClass == icBreakline || res.ItemClass == icBoundary ? ids.Key(res.ItemClass, res.ItemId)
                                                                           : res.ItemId;
    };

    // The searches of the point stages change nothing in the grid: they run
    // in the order of the grid's cells, where neighbouring points read
    // neighbouring memory, and their findings are taken in index order.
    const std::vector<int32_t> spatial = gridSearched ? PointsInCellOrder(g, np) : std::vector<int32_t>{};
    TPointHits hits(np);

    const TPointCells cells(g, TActivePoints(d.Points));
    CheckCoincidentPoints(cells);
    int32_t done = 0;

    constexpr int32_t mask = icPoint | icEdge | icBreakline | icBoundary;
    // Edges over points, crossed by edges or lines.
    SetStage(3, 0);
    if (!d.SkipTIN) {
        g.Search.Options.ItemClass = mask;
        const int32_t ne = static_cast<int32_t>(d.Edges.size());
        for (int32_t i = 0; i < ne; ++i) {
            if (i % ProgressStep == 0 && i > 0) SetStage(3, static_cast<double>(i) / ne);
            const tnTTriangleEdge& e = d.Edges[static_cast<size_t>(i)];
            if (!e.Active || !edgeInGrid[static_cast<size_t>(i)]) continue;
            Meeting(g, i, icEdge);
            for (int32_t k = 0; k < g.SearchResultCount; ++k) {
                const gdTResult res = g.SearchResult[static_cast<size_t>(k)];
                const int32_t code = res.ItemClass == icPoint      ? 321
                                     : res.ItemClass == icEdge     ? 322
                                     : res.ItemClass == icBreakline ? 323
                                                                    : 326;
                const int64_t named = namedKey(res);
                AddEvent(i, icEdge, evRejected, code, true, named, res.ItemClass, res.EventX, res.EventY);
                for (int32_t t : {e.T1, e.T2})
                    if (t >= 0 && d.Triangles[static_cast<size_t>(t)].State == evNone)
                        AddEvent(t, icTriangle, evRejected, code == 326 ? 323 : code, true, named, res.ItemClass,
                                 res.EventX, res.EventY);
                if (res.ItemClass == icPoint) d.Points[static_cast<size_t>(res.ItemId)].Active = false;
            }
        }
    }
    SetStage(3, 1);

    // Line segments over points, crossed by edges or other segments.
    SetStage(4, 0);
    g.Search.Options.ItemClass = mask;
    const size_t records = d.Breaklines.size() + d.Boundaries.size();
    int32_t idB = 0, idR = 0;
    for (size_t r = 0; r < records; ++r) {
        if (r % ProgressStep == 0 && r > 0) SetStage(4, static_cast<double>(r) / static_cast<double>(records));
        const bool boundary = r >= d.Breaklines.size();
        const size_t rec = boundary ? r - d.Breaklines.size() : r;
        const tnTRecord& line = boundary ? static_cast<const tnTRecord&>(d.Boundaries[rec]) : d.Breaklines[rec];
        const std::vector<int32_t>& P = boundary ? d.Boundaries[rec].P : d.Breaklines[rec].P;
        const int32_t cls = boundary ? icBoundary : icBreakline;
        int32_t& nextId = boundary ? idR : idB;
        std::vector<int64_t>& list = boundary ? ids.Boundary : ids.Breakline;
        // The line's segments in the grid, if it was active when they went in.
        const int32_t first = nextId;
        int32_t count = 0;
        while (nextId < static_cast<int32_t>(list.size()) && (list[static_cast<size_t>(nextId)] >> 32) == static_cast<int64_t>(rec)) {
            ++nextId;
            ++count;
        }
        if (!line.Active || P.empty()) continue;
        for (int32_t s = first; s < first + count; ++s) {
            Meeting(g, s, cls);
            for (int32_t k = 0; k < g.SearchResultCount; ++k) {
                const gdTResult res = g.SearchResult[static_cast<size_t>(k)];
                const int32_t code = res.ItemClass == icPoint ? 324 : res.ItemClass == icEdge ? 325 : 326;
                AddEvent(list[static_cast<size_t>(s)], cls, evRejected, code, true, namedKey(res), res.ItemClass,
                         res.EventX, res.EventY);
            }
        }
    }
    SetStage(4, 1);

    // Points far from all others, and points near a point or segment: only
    // rejections below the structural codes, which the pre-check leaves out.
    if (d.AnswerOnly) {
        SetStage(5, 1);
        return;
    }
    SetStage(5, 0);
    g.SearchGrid();
    // The distance of each active point to its nearest other point, -1 for none.
    std::vector<double> nearestOf(static_cast<size_t>(np), -1);
    std::vector<uint8_t> active(static_cast<size_t>(np));
    for (int32_t i = 0; i < np; ++i) active[static_cast<size_t>(i)] = d.Points[static_cast<size_t>(i)].Active;
    done = 0;
    cells.Nearest([&](int32_t i) { return active[static_cast<size_t>(i)] != 0; },
                  [&](int32_t i, double x, double y, double bx, double by) {
                      nearestOf[static_cast<size_t>(i)] = std::hypot(bx - x, by - y);
                      if (++done % ProgressStep == 0) SetStage(5, static_cast<double>(done) / (2.0 * np));
                  });
    double sum = 0;
    size_t counted = 0;
    for (int32_t i = 0; i < np; ++i) {
        const double dist = nearestOf[static_cast<size_t>(i)];
        if (dist != -1 && dist != 0) {
            sum += dist;
            ++counted;
        }
    }
    const double M = counted == 0 ? 0 : sum / static_cast<double>(counted);
    for (int32_t i = 0; i < np; ++i) {
        const double dist = nearestOf[static_cast<size_t>(i)];
        if (dist != -1 && dist != 0 && dist >= 100 * M) AddEvent(i, icPoint, evRejected, 202, true);
    }
    g.Search.Options.ItemClass = icPoint | icBreakline | icBoundary;
    const double r = std::min(0.01, M / 100);
    hits.Clear();
    if (ids.Breakline.empty() && ids.Boundary.empty()) {
        // No line segment in the grid: the flat cells hold all it would report.
        done = 0;
        cells.Within(r, [&](int32_t i) { return active[static_cast<size_t>(i)] != 0; },
                     [&](int32_t i) { hits.Begin(i); },
                     [&](int32_t, int32_t b) { hits.Add(gdTResult{b, icPoint, 0, 0}); },
                     [&](int32_t i) {
                         hits.End(i);
                         if (++done % ProgressStep == 0) SetStage(5, static_cast<double>(done + np) / (2.0 * np));
                     });
    } else {
        for (size_t k = 0; k < spatial.size(); ++k) {
            if (k % ProgressStep == 0 && k > 0) SetStage(5, static_cast<double>(k + np) / (2.0 * np));
            FetchAhead(g, spatial, k);
            const int32_t i = spatial[k];
            if (!d.Points[static_cast<size_t>(i)].Active) continue;
            g.SearchCircleIndex(i, icPoint, r);
            g.GetItems();
            hits.Keep(i, g, [i](const gdTResult& res) { return res.ItemClass != icPoint || res.ItemId != i; });
        }
    }
    for (int32_t i = 0; i < np; ++i) {
        if (!d.Points[static_cast<size_t>(i)].Active) continue;
        for (const gdTResult& res : hits.Of(i)) {
            if (res.ItemClass == icPoint) {
                tnTPoint& b = d.Points[static_cast<size_t>(res.ItemId)];
                if (b.Active && b.Triangle == -1) {
                    AddEvent(i, icPoint, evRejected, 200, true, res.ItemId, icPoint);
                    b.Active = false;
                }
            } else if (res.ItemClass == icBreakline || res.ItemClass == icBoundary) {
                const gdTItem& seg = g.Item[static_cast<size_t>(g.ItemIndexOf(res.ItemId, res.ItemClass))];
                if (seg.Vertex[0].ItemId != i && seg.Vertex[1].ItemId != i)
                    AddEvent(i, icPoint, evRejected, 201, true, namedKey(res), res.ItemClass);
            }
        }
    }
    SetStage(5, 1);
}

// Lines the network does not follow: a breakline or boundary segment whose
// two end points are vertices of the network but that is neither an edge
// of it nor a chain of edges through points on it (the triangles along it
// are missing, as where a rule removed them), 329 on the segment. A
// network with such a hole is not the terrain the lines describe.
void CheckLinesInNetwork()
{
    TValidationData& d = Data;
    if (d.SkipTIN) return;
    const auto np = static_cast<int32_t>(d.Points.size());
    // The network's edges by point, in one list.
    std::vector<int32_t> first(static_cast<size_t>(np) + 1, 0), around;
    auto inTable = [np](int32_t p) { return p >= 0 && p < np; };
    for (const tnTTriangleEdge& e : d.Edges)
        if (e.Active && (e.T1 >= 0 || e.T2 >= 0) && inTable(e.P1) && inTable(e.P2)) {
            ++first[static_cast<size_t>(e.P1) + 1];
            ++first[static_cast<size_t>(e.P2) + 1];
        }
    for (size_t i = 1; i < first.size(); ++i) first[i] += first[i - 1];
    around.resize(static_cast<size_t>(first.back()));
    std::vector<int32_t> fill(first.begin(), first.end() - 1);
    for (const tnTTriangleEdge& e : d.Edges)
        if (e.Active && (e.T1 >= 0 || e.T2 >= 0) && inTable(e.P1) && inTable(e.P2)) {
            around[static_cast<size_t>(fill[static_cast<size_t>(e.P1)]++)] = e.P2;
            around[static_cast<size_t>(fill[static_cast<size_t>(e.P2)]++)] = e.P1;
        }
    std::vector<uint8_t> vertex(static_cast<size_t>(np), 0);
    for (const tnTTriangle& t : d.Triangles)
        if (t.Active)
            for (int32_t p : {t.P1, t.P2, t.P3})
                if (inTable(p)) vertex[static_cast<size_t>(p)] = 1;
    auto inNetwork = [&](int32_t p) {
        return inTable(p) && vertex[static_cast<size_t>(p)] && d.Points[static_cast<size_t>(p)].Active;
    };
    // From a towards b along edges whose far ends lie on the segment (within
    // a billionth of its length) and further on.
    auto followed = [&](int32_t a, int32_t b) {
        const tnTPoint &A = d.Points[static_cast<size_t>(a)], &B = d.Points[static_cast<size_t>(b)];
        const double dx = B.X - A.X, dy = B.Y - A.Y, len2 = dx * dx + dy * dy;
        double at = 0;
        for (int32_t cur = a, steps = 0; steps < np; ++steps) {
            int32_t next = -1;
            for (int32_t k = first[static_cast<size_t>(cur)]; k < first[static_cast<size_t>(cur) + 1]; ++k) {
                const int32_t v = around[static_cast<size_t>(k)];
                if (v == b) return true;
                const tnTPoint& V = d.Points[static_cast<size_t>(v)];
                const double t = ((V.X - A.X) * dx + (V.Y - A.Y) * dy) / len2;
                const double off = (V.X - A.X) * dy - (V.Y - A.Y) * dx;
                if (t > at && t < 1 && off * off <= 1e-18 * len2 * len2) next = v, at = t;
            }
            if (next < 0) return false;
            cur = next;
        }
        return false;
    };
    auto check = [&](int32_t record, int32_t k, int32_t a, int32_t b, int32_t cls) {
        if (a == b || !inNetwork(a) || !inNetwork(b) || followed(a, b)) return;
        AddEvent(PackLineItem(record, k), cls, evRejected, 329, true);
    };
    for (size_t r = 0; r < d.Breaklines.size(); ++r) {
        const tnTBreakline& l = d.Breaklines[r];
        if (!l.Active || l.POBType != pobBreakline) continue;
        for (size_t k = 0; k + 1 < l.P.size(); ++k)
            check(static_cast<int32_t>(r), static_cast<int32_t>(k), l.P[k], l.P[k + 1], icBreakline);
    }
    for (size_t r = 0; r < d.Boundaries.size(); ++r) {
        const tnTBoundary& l = d.Boundaries[r];
        if (!l.Active) continue;
        const size_t n = l.P.size();
        for (size_t k = 0; k < n; ++k)
            check(static_cast<int32_t>(r), static_cast<int32_t>(k), l.P[k], l.P[(k + 1) % n], icBoundary);
    }
}

}  // namespace

namespace {

bool Validate(TTerrain& Terrain, TTerrainWorkView* Grx, bool SkipTIN, bool AnswerOnly)
{
    // The hourglass for the whole check, restored on every way out.
    TBusyState busy;
    TValidationData& d = Data;
    d.Terrain = &Terrain;
    d.View = Grx;
    d.SkipTIN = SkipTIN;
    d.AnswerOnly = AnswerOnly;
    if (Grx) Grx->CachingOn();
    d.Progress = {};
    d.Progress.Title = TranslateTextFmt("Έλεγχος - %s", {Terrain.Name});
    for (tnTAnalysis* a : {&d.PointAnalysis, &d.TriangleAnalysis, &d.EdgeAnalysis, &d.BreaklineAnalysis,
                           &d.BoundaryAnalysis})
        a->Clear();
    d.Points.clear();
    d.Triangles.clear();
    d.Edges.clear();
    d.Breaklines.clear();
    d.Boundaries.clear();
    d.StructuralError = false;
    d.WrongTriangleOrientation = false;
    d.MixedOuterBoundaries = false;

    const bool pointsAlone = AnswerOnly && SkipTIN && Terrain.POBCount() == 0;
    if (!pointsAlone) {
        BuildAnalysisRecords(Terrain);
        CheckConnectivity();
        CheckExcludedPoints();
    }
    try {
        if (pointsAlone) {
            CheckPointsAlone(Terrain);
        } else {
            CheckGeometry();
            CheckLinesInNetwork();
        }
    } catch (const EContainerError& e) {
        // Coordinates the grid cannot hold (not finite): the terrain cannot be used.
        LogLine(std::string("Terrain validation: the geometric checks stopped: ") + e.what());
        d.StructuralError = true;
    }
    d.GeneralError = d.MixedOuterBoundaries || d.WrongTriangleOrientation;
    if (Grx) {
        Grx->CachingOff();
        Grx->ChangeWorld();
    }
    return !d.StructuralError && !d.GeneralError;
}

}  // namespace

bool ValidateTerrain(TTerrain& Terrain, TTerrainWorkView* Grx, bool SkipTIN)
{
    return Validate(Terrain, Grx, SkipTIN, false);
}

bool PrecheckTerrain(TTerrain& Terrain, TTerrainWorkView* Grx) { return Validate(Terrain, Grx, true, true); }

}  // namespace vialtro
