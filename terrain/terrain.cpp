#include "terrain/terrain.h"

#include "platform/memory_advice.h"
#include "platform/work_pieces.h"
#include "terrain/terrain_gl_data.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_plan_streams.h"
#include "terrain/terrain_software_3d.h"
#include "terrain/terrain_vegetation.h"

#include "terrain/terrain_path.h"
#include "terrain/terrain_walk_network.h"
#include "terrain/terrain_plan_streams.h"
#include "terrain/terrain_set.h"

#include "core/case_fold.h"
#include "core/translate.h"
#include "document/project.h"
#include "terrain/terrain_dem.h"
#include "geometry/data_structures.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

void TTerrainPointBoxes::Box(int32_t item, double& minX, double& minY, double& maxX, double& maxY) const
{
    const TTerrainPoint& p = Terrain->PointList[static_cast<size_t>(item)];
    minX = maxX = p.FX;
    minY = maxY = p.FY;
}

void TTerrainTriangleBoxes::Box(int32_t item, double& minX, double& minY, double& maxX, double& maxY) const
{
    const TTerrainTriangle& t = Terrain->TriangleList[static_cast<size_t>(item)];
    const int32_t n = Terrain->PointCount();
    minX = minY = DBL_MAX;
    maxX = maxY = -DBL_MAX;
    for (int32_t v : t.Points) {
        if (v < 0 || v >= n) {
            // A triangle naming no point has no box: it is kept with the odd items.
            minX = minY = maxX = maxY = std::numeric_limits<double>::quiet_NaN();
            return;
        }
        const TTerrainPoint& p = Terrain->PointList[static_cast<size_t>(v)];
        minX = std::min(minX, p.FX);
        minY = std::min(minY, p.FY);
        maxX = std::max(maxX, p.FX);
        maxY = std::max(maxY, p.FY);
    }
}

TTerrain::TTerrain(TTerrainSet* AOwner) : TBoundedGrxItem(AOwner)
{
    int32_t highest = -1;
    if (AOwner)
        for (const auto& t : AOwner->Terrains)
            highest = std::max(highest, t->Id);
    if (highest < INT32_MAX) {
        Id = highest + 1;
    } else {
        // A file's terrain took the highest id there is: the least one free.
        std::vector<int32_t> ids;
        for (const auto& t : AOwner->Terrains)
            ids.push_back(t->Id);
        std::sort(ids.begin(), ids.end());
        Id = 0;
        for (int32_t used : ids)
            if (used == Id)
                ++Id;
    }
    Name = TranslateTextFmt("Έδαφος %s", {std::to_string(int64_t{Id} + 1)});
    Settings.SetDefaults();
    DEM2.NoDataHeight = -98765.0f;
    SetLimitsInvalidated(true);
    Path = std::make_unique<TTerrainPath>(this);
    InvalidateStreams();
}

TTerrain::~TTerrain() { FDestroyed.fetch_add(1, std::memory_order_acq_rel); }

TTerrainSet* TTerrain::OwnerSet() const { return dynamic_cast<TTerrainSet*>(Owner); }

void TTerrain::Change()
{
    ++FEditCount;
    if (TProject* p = Project())
        p->Change();
}

void TTerrain::SetTerrainMode(int32_t Mode)
{
    if (TerrainMode == Mode)
        return;
    TerrainMode = Mode;
    if (TProject* p = Project(); p && p->OnTerrainsChanged)
        p->OnTerrainsChanged();
}

void TTerrain::InvalidateStreams()
{
    UpdateStreams2 = UpdateStreamsC = UpdateStreamsE = UpdateStreamsR = true;
    ++FEditCount;
}

void TTerrain::InsertItem(int32_t Value)
{
    if (gItemCount >= static_cast<int32_t>(gItem.size()))
        gItem.resize(gItem.size() + 256);
    gItem[static_cast<size_t>(gItemCount++)] = Value;
}

// ---- creation ----

TTerrainPoint& TTerrain::NewPoint()
{
    TTerrainPoint p;
    p.DoSetLayer(CurrentLayer);
    if (Settings.PointNaming) {
        p.FName = Settings.PointNamePrefix + std::to_string(Settings.PointNameSuffix);
        Settings.PointNameSuffix++;
    }
    const int32_t i = PointListAdd(p);
    // A new index is neither in the tree nor pending: no removal, no search.
    InvalidatePoint(i, true);
    PointsChanged = true;
    InvalidateStreams();
    return PointList[static_cast<size_t>(i)];
}

TTerrainTriangle& TTerrain::NewTriangle()
{
    EnsureTriangleEdges();
    TTerrainTriangle& t = TriangleList.emplace_back();
    t.Index = TriangleCount() - 1;
    InvalidatePointFans();
    InvalidateTriangle(t.Index, true);
    InvalidateStreams();
    return TriangleList.back();
}

TTerrainTriangleEdge& TTerrain::NewTriangleEdge()
{
    TTerrainTriangleEdge& e = TriangleEdges().emplace_back();
    e.Index = TriangleLineCount() - 1;
    InvalidateStreams();
    return e;
}

TTerrainLine& TTerrain::NewLine(int32_t POBType)
{
    TTerrainLine& l = POBList.emplace_back();
    l.FPOBType = POBType;
    l.FColor = TerrainLineDefaultColor(POBType);
    l.Index = POBCount() - 1;
    InvalidateStreams();
    return l;
}

// ---- point list ----

int32_t TTerrain::PointListAdd(const TTerrainPoint& Point)
{
    // The edges of an opened terrain come from its points as they were.
    EnsureTriangleEdges();
    // A list that grows large point by point (an import) goes on huge pages
    // as an opened terrain's does, so that walks over it do not wait on page
    // walks; it still doubles as it grows.
    if (PointList.size() == PointList.capacity() && PointList.size() >= (size_t{1} << 16))
        platform::ReserveAdvised(PointList, 2 * PointList.size());
    PointList.push_back(Point);
    const int32_t i = PointCount() - 1;
    PointList.back().Index = i;
    PointPOBData.resize(PointList.size());
    if (PointTriangleData) {
        PointTriangleData->SetCount(PointCount());
        // A new point belongs to no triangle (the block list fills with 0,
        // which names the first triangle).
        if (TTerrainPointTriangleData* d = PointTriangleData->Items(i))
            d->Triangle = -1;
    }
    if (PointShadingData)
        PointShadingData->SetCount(PointCount());
    if (PointTextLabelData)
        PointTextLabelData->SetCount(PointCount());
    FFansValid = false;
    return i;
}

void TTerrain::PointListExchange(int32_t Index1, int32_t Index2)
{
    EnsureTriangleEdges();
    std::swap(PointList.at(static_cast<size_t>(Index1)), PointList.at(static_cast<size_t>(Index2)));
    std::swap(PointPOBData[static_cast<size_t>(Index1)], PointPOBData[static_cast<size_t>(Index2)]);
    if (PointTriangleData)
        PointTriangleData->Exchange(Index1, Index2);
    if (PointShadingData)
        PointShadingData->Exchange(Index1, Index2);
    if (PointTextLabelData)
        PointTextLabelData->Exchange(Index1, Index2);
}

void TTerrain::PointListRemoveLast()
{
    // A triangle naming the point would get no edges.
    EnsureTriangleEdges();
    if (PointList.empty())
        return;
    const int32_t last = PointCount() - 1;
    TTerrainPoint& p = PointList.back();
    if (PointTree)
        PointTree->Remove(last);
    if (PointTreeInvalid)
        std::erase(*PointTreeInvalid, last);
    if (p.FLayer)
        p.FLayer->PointCount--;
    PointList.pop_back();
    PointPOBData.pop_back();
    if (PointTriangleData)
        PointTriangleData->SetCount(PointCount());
    if (PointShadingData)
        PointShadingData->SetCount(PointCount());
    if (PointTextLabelData)
        PointTextLabelData->SetCount(PointCount());
    FFansValid = false;
}

// ---- exchanges ----

namespace {

void ExchangePending(std::vector<int32_t>* pending, int32_t I, int32_t A)
{
    if (!pending)
        return;
    for (int32_t& v : *pending) {
        if (v == I)
            v = A;
        else if (v == A)
            v = I;
    }
}

}  // namespace

void TTerrain::ExchangePoints(int32_t I, int32_t A)
{
    bool inI = false, inA = false;
    if (PointTree) {
        inI = PointTree->Remove(I);
        inA = PointTree->Remove(A);
    }
    PointListExchange(I, A);
    ExchangePending(PointTreeInvalid.get(), I, A);
    if (FFansValid)
        std::swap(FFanRow[static_cast<size_t>(I)], FFanRow[static_cast<size_t>(A)]);
    if (PointTree) {
        // The entry that was I is now the point at A, and the other way round.
        if (inI)
            PointTree->Add(A);
        if (inA)
            PointTree->Add(I);
    }
}

void TTerrain::ExchangeTriangles(int32_t I, int32_t A)
{
    EnsureTriangleEdges();
    ForgetAcross();
    bool inI = false, inA = false;
    if (TriangleTree) {
        inI = TriangleTree->Remove(I);
        inA = TriangleTree->Remove(A);
    }
    std::swap(TriangleList.at(static_cast<size_t>(I)), TriangleList.at(static_cast<size_t>(A)));
    if (static_cast<size_t>(std::max(I, A)) < TriangleShading.size())
        std::swap(TriangleShading[static_cast<size_t>(I)], TriangleShading[static_cast<size_t>(A)]);
    if (static_cast<size_t>(std::max(I, A)) < TriangleIntensity.size())
        std::swap(TriangleIntensity[static_cast<size_t>(I)], TriangleIntensity[static_cast<size_t>(A)]);
    ExchangePending(TriangleTreeInvalid.get(), I, A);
    if (FFansValid) {
        // The fans of the vertices of both triangles name I and A the other way round.
        for (int32_t t : {I, A})
            for (int32_t v : TriangleList[static_cast<size_t>(t)].Points) {
                if (v < 0 || v >= PointCount())
                    continue;
                const size_t row = static_cast<size_t>(FFanRow[static_cast<size_t>(v)]);
                for (int32_t k = FFanStart[row]; k < FFanStart[row + 1]; ++k) {
                    int32_t& e = FFanItems[static_cast<size_t>(k)];
                    if (e == I)
                        e = A | TerrainIndexTag;
                    else if (e == A)
                        e = I | TerrainIndexTag;
                }
            }
        for (int32_t t : {I, A})
            for (int32_t v : TriangleList[static_cast<size_t>(t)].Points) {
                if (v < 0 || v >= PointCount())
                    continue;
                const size_t row = static_cast<size_t>(FFanRow[static_cast<size_t>(v)]);
                for (int32_t k = FFanStart[row]; k < FFanStart[row + 1]; ++k)
                    FFanItems[static_cast<size_t>(k)] &= ~TerrainIndexTag;
            }
    }
    if (TriangleTree) {
        if (inI)
            TriangleTree->Add(A);
        if (inA)
            TriangleTree->Add(I);
    }
}

void TTerrain::ForgetLastTriangle()
{
    EnsureTriangleEdges();
    ForgetAcross();
    if (TriangleList.empty())
        return;
    const int32_t last = TriangleCount() - 1;
    if (TriangleShading.size() > static_cast<size_t>(last))
        TriangleShading.resize(static_cast<size_t>(last));
    if (TriangleIntensity.size() > static_cast<size_t>(last))
        TriangleIntensity.resize(static_cast<size_t>(last));
    if (TriangleTree)
        TriangleTree->Remove(last);
    if (TriangleTreeInvalid)
        std::erase(*TriangleTreeInvalid, last);
    FFansValid = false;
}

// ---- point fans ----

namespace {

// Whether slot k of a triangle repeats an earlier vertex.
bool RepeatedVertex(const TTerrainTriangle& t, size_t k)
{
    return (k > 0 && t.Points[0] == t.Points[k]) || (k > 1 && t.Points[1] == t.Points[k]);
}

}  // namespace

void TTerrain::BuildPointFans()
{
    const size_t n = PointList.size();
    FFanRow.resize(n);
    FFanStart.assign(n + 1, 0);
    for (const TTerrainTriangle& t : TriangleList)
        for (size_t k = 0; k < 3; ++k) {
            const int32_t v = t.Points[k];
            if (v >= 0 && static_cast<size_t>(v) < n && !RepeatedVertex(t, k))
                FFanStart[static_cast<size_t>(v) + 1]++;
        }
    for (size_t i = 0; i < n; ++i) {
        FFanStart[i + 1] += FFanStart[i];
        FFanRow[i] = static_cast<int32_t>(i);
    }
    FFanItems.resize(static_cast<size_t>(FFanStart[n]));
    std::vector<int32_t> fill(FFanStart.begin(), FFanStart.end() - 1);
    for (int32_t ti = 0; ti < TriangleCount(); ++ti) {
        const TTerrainTriangle& t = TriangleList[static_cast<size_t>(ti)];
        for (size_t k = 0; k < 3; ++k) {
            const int32_t v = t.Points[k];
            if (v >= 0 && static_cast<size_t>(v) < n && !RepeatedVertex(t, k))
                FFanItems[static_cast<size_t>(fill[static_cast<size_t>(v)]++)] = ti;
        }
    }
    FFansValid = true;
}

void TTerrain::PointFan(int32_t P, const int32_t*& First, int32_t& Count)
{
    First = nullptr;
    Count = 0;
    if (P < 0 || P >= PointCount())
        return;
    if (!FFansValid || FFanRow.size() != PointList.size())
        BuildPointFans();
    const size_t row = static_cast<size_t>(FFanRow[static_cast<size_t>(P)]);
    First = FFanItems.data() + FFanStart[row];
    Count = FFanStart[row + 1] - FFanStart[row];
    // Entries of a triangle that no longer names the point mean the fans are stale.
    for (int32_t k = 0; k < Count; ++k) {
        const int32_t t = First[k];
        if (t < 0 || t >= TriangleCount() ||
            (std::find(TriangleList[static_cast<size_t>(t)].Points.begin(),
                                 TriangleList[static_cast<size_t>(t)].Points.end(),
                                 P) == TriangleList[static_cast<size_t>(t)].Points.end())) {
            BuildPointFans();
            First = FFanItems.data() + FFanStart[static_cast<size_t>(P)];
            Count = FFanStart[static_cast<size_t>(P) + 1] - FFanStart[static_cast<size_t>(P)];
            break;
        }
    }
}

// ---- deletion ----

void TTerrain::DeleteRogueEdges()
{
    for (int32_t i = 0; i < TriangleLineCount();) {
        TTerrainTriangleEdge& e = TriangleEdges()[static_cast<size_t>(i)];
        if (e.Triangles[0] == -1 && e.Triangles[1] == -1)
            e.DeleteItem(*this);
        else
            ++i;
    }
    InvalidateStreams();
}

void TTerrain::DeleteTriangle(int32_t Index)
{
    if (Index < 0 || Index >= TriangleCount())
        return;
    for (int32_t e : LinesOf(Index)) {
        if (e < 0 || e >= TriangleLineCount())
            continue;
        auto& s = TriangleEdges()[static_cast<size_t>(e)].Triangles;
        if (s[0] == Index)
            s[0] = -1;
        else if (s[1] == Index)
            s[1] = -1;
    }
    const int32_t L = TriangleCount();
    if (Index != L - 1)
        for (TTerrainTriangleEdge& e : TriangleEdges()) {
            if (e.Triangles[0] == L - 1)
                e.Triangles[0] = Index;
            else if (e.Triangles[1] == L - 1)
                e.Triangles[1] = Index;
        }
    if (Index != L - 1) {
        ExchangeTriangles(Index, L - 1);
        TriangleList[static_cast<size_t>(Index)].Index = Index;
    }
    ForgetLastTriangle();
    TriangleList.pop_back();
    LinkPointsToTriangles();
    DeleteRogueEdges();
    InvalidateStreams();
}

// ---- linking ----

void TTerrain::CreateTriangleData(bool enable)
{
    if (!enable) {
        PointTriangleData.reset();
        PointShadingData.reset();
        return;
    }
    if (PointTriangleData)
        return;
    PointTriangleData = std::make_unique<TFixedList<TTerrainPointTriangleData>>();
    PointTriangleData->SetCount(PointCount());
    PointShadingData.reset();
}

TTerrainPointShadingData* TTerrain::PointShadingForWrite(int32_t i)
{
    if (!PointTriangleData)
        return nullptr;
    if (!PointShadingData) {
        PointShadingData = std::make_unique<TFixedList<TTerrainPointShadingData>>();
        PointShadingData->SetCount(PointTriangleData->Count());
    }
    return PointShadingData->Items(i);
}

void TTerrain::LinkPointsToTriangles()
{
    CreateTriangleData(true);
    const int32_t n = PointCount();
    for (int32_t i = 0; i < n; ++i)
        PointTriangleData->Items(i)->Triangle = -1;
    for (const TTerrainTriangle& t : TriangleList)
        for (int32_t v : t.Points)
            if (v >= 0 && v < n)
                PointTriangleData->Items(v)->Triangle = t.Index;
    FFansValid = false;
}

void TTerrain::LinkPointsToLines()
{
    PointPOBData.assign(PointList.size(), TTerrainPointPOBdata{});
    const int32_t n = PointCount();
    for (const TTerrainLine& line : POBList) {
        for (int32_t k = 0; k < line.Count(); ++k) {
            const int32_t p = line.POBPointList[static_cast<size_t>(k)];
            if (p < 0 || p >= n)
                continue;
            TTerrainPointPOBdata& d = PointPOBData[static_cast<size_t>(p)];
            if (d.Line == -1) {
                d.Line = line.Index;
                d.Segment = k;
            } else if (d.Line != -2) {
                if (d.Line != line.Index)
                    d.Line = -2;
                d.Segment = -2;
            }
        }
    }
}

int32_t TTerrain::GetEdge(int32_t P1, int32_t P2) const
{
    for (const TTerrainTriangleEdge& e : TriangleEdges())
        if (e.SameVertices(P1, P2))
            return e.Index;
    return -1;
}

int32_t TTerrain::GetEdge(int32_t P1, int32_t P2, int32_t T) const
{
    int32_t E, B, S;
    GetEdge(P1, P2, T, E, B, S);
    return E;
}

void TTerrain::GetEdge(int32_t P1, int32_t P2, int32_t T, int32_t& E, int32_t& B, int32_t& S) const
{
    if (T < 0 || T >= TriangleCount())
        throw ETerrainStructureInvalid();
    const TTerrainTriangle& t = TriangleList[static_cast<size_t>(T)];
    E = -1;
    for (int32_t e : LinesOf(t))
        if (e >= 0 && e < TriangleLineCount() && TriangleEdges()[static_cast<size_t>(e)].SameVertices(P1, P2)) {
            E = e;
            break;
        }
    if (E < 0)
        throw ETerrainStructureInvalid();
    const TTerrainTriangleEdge& edge = TriangleEdges()[static_cast<size_t>(E)];
    if (edge.Triangles[0] == T)
        S = 2;
    else if (edge.Triangles[1] == T)
        S = 1;
    else
        throw ETerrainStructureInvalid();
    B = edge.Triangles[static_cast<size_t>(S - 1)];
}

// ---- layers ----

TTerrainLayer* TTerrain::NewLayer()
{
    std::string name;
    for (int32_t n = 1;; ++n) {
        name = TranslateTextFmt("Ενότητα %d", {n});
        if (!GetLayer(name))
            break;
    }
    auto layer = std::make_unique<TTerrainLayer>(this);
    layer->Name = name;
    Layers.push_back(std::move(layer));
    return Layers.back().get();
}

TTerrainLayer* TTerrain::GetLayer(const std::string& Name) const
{
    for (const auto& l : Layers)
        if (SameTextIgnoringCase(l->Name, Name))
            return l.get();
    return nullptr;
}

TTerrainLayer* TTerrain::GetOrCreateLayer(const std::string& Name)
{
    if (TTerrainLayer* l = GetLayer(Name))
        return l;
    TTerrainLayer* l = NewLayer();
    l->Name = Name;
    RegisterLayer(l);
    return l;
}

void TTerrain::RegisterLayer(TTerrainLayer* Layer)
{
    if (TProject* p = Project(); p && Layer)
        p->RegisterTerrainLayer(*Layer);
}

void TTerrain::UnregisterLayer(TTerrainLayer* Layer)
{
    if (TProject* p = Project(); p && Layer)
        p->UnregisterTerrainLayer(*Layer);
}

int32_t TTerrain::LayerIndex(const TTerrainLayer* Layer) const
{
    for (size_t i = 0; i < Layers.size(); ++i)
        if (Layers[i].get() == Layer)
            return static_cast<int32_t>(i);
    return -1;
}

// ---- quadtrees ----

namespace {

// Keeps an element's tree entry current: out of the tree when it may have
// moved, queued once for the next update.
template <class TTree>
void InvalidateItem(TTree* tree, std::unique_ptr<std::vector<int32_t>>& pending, int32_t item, bool isnew)
{
    if (!tree)
        return;
    if (!isnew)
        tree->Remove(item);
    if (!pending)
        pending = std::make_unique<std::vector<int32_t>>();
    if (!isnew && std::find(pending->begin(), pending->end(), item) != pending->end())
        return;
    pending->push_back(item);
}

// Takes the pending items, or builds the tree over the extents with every
// item; optimises it when it changed.
template <class TTree, class TBoxes>
void UpdateTree(std::unique_ptr<TTree>& tree, std::unique_ptr<std::vector<int32_t>>& pending, int32_t count,
                TBoxes boxes, const TTerrain& t)
{
    bool changed = false;
    if (tree && pending && !pending->empty()) {
        for (int32_t i : *pending)
            if (i >= 0 && i < count)
                tree->Add(i);
        pending->clear();
        changed = true;
    }
    if (!tree) {
        tree = std::make_unique<TTree>(boxes, t.MinimumX, t.MinimumY, t.MaximumX, t.MaximumY, 1.5);
        pending.reset();
        for (int32_t i = 0; i < count; ++i)
            tree->Add(i);
        changed = true;
    }
    if (changed)
        tree->Optimize();
}

}  // namespace

void TTerrain::InvalidatePoint(int32_t Point, bool isnew)
{
    InvalidateItem(PointTree.get(), PointTreeInvalid, Point, isnew);
}

void TTerrain::InvalidateTriangle(int32_t Triangle, bool isnew)
{
    ForgetAcross();
    InvalidateItem(TriangleTree.get(), TriangleTreeInvalid, Triangle, isnew);
}

void TTerrain::ClearPointTree()
{
    PointTree.reset();
    PointTreeInvalid.reset();
}

void TTerrain::ClearTriangleTree()
{
    ForgetAcross();
    TriangleTree.reset();
    TriangleTreeInvalid.reset();
}

void TTerrain::UpdatePointTree()
{
    if (PointList.empty()) {
        ClearPointTree();
        return;
    }
    if (!PointTree && (!ValidExtentsPosition || TerrainMode != 0))
        CalculateExtentsPosition();
    UpdateTree(PointTree, PointTreeInvalid, PointCount(), TTerrainPointBoxes{this}, *this);
}

void TTerrain::UpdateTriangleTree()
{
    if (TriangleList.empty()) {
        ClearTriangleTree();
        return;
    }
    if (!TriangleTree && (!ValidExtentsPosition || TerrainMode != 0))
        CalculateExtentsPosition();
    UpdateTree(TriangleTree, TriangleTreeInvalid, TriangleCount(), TTerrainTriangleBoxes{this}, *this);
}

// ---- extents and limits ----

bool TTerrain::CalculateExtentsPosition()
{
    MinimumX = MinimumY = MinimumZ = DBL_MAX;
    MaximumX = MaximumY = MaximumZ = -DBL_MAX;
    if (TerrainMode == 0) {
        ValidExtentsPosition = !PointList.empty();
        // In pieces, each from the largest and least double, combined in
        // piece order: std::min and std::max keep the first of equal
        // values, so the extents are those of one pass over the list.
        struct TExtents {
            double MinX = DBL_MAX, MinY = DBL_MAX, MinZ = DBL_MAX;
            double MaxX = -DBL_MAX, MaxY = -DBL_MAX, MaxZ = -DBL_MAX;
        };
        const size_t pieces = platform::PiecesFor(PointList.size(), 1 << 16);
        std::vector<TExtents> extents(pieces);
        platform::RunPieces(pieces, [&](size_t i) {
            const platform::TPieceRange r = platform::PieceRange(PointList.size(), pieces, i);
            TExtents e;
            for (size_t k = r.First; k < r.Last; ++k) {
                const TTerrainPoint& p = PointList[k];
                e.MinX = std::min(e.MinX, p.FX);
                e.MinY = std::min(e.MinY, p.FY);
                e.MinZ = std::min(e.MinZ, p.FZ);
                e.MaxX = std::max(e.MaxX, p.FX);
                e.MaxY = std::max(e.MaxY, p.FY);
                e.MaxZ = std::max(e.MaxZ, p.FZ);
            }
            extents[i] = e;
        });
        for (const TExtents& e : extents) {
            MinimumX = std::min(MinimumX, e.MinX);
            MinimumY = std::min(MinimumY, e.MinY);
            MinimumZ = std::min(MinimumZ, e.MinZ);
            MaximumX = std::max(MaximumX, e.MaxX);
            MaximumY = std::max(MaximumY, e.MaxY);
            MaximumZ = std::max(MaximumZ, e.MaxZ);
        }
    } else if (DEM2.XDistance == 0) {
        ValidExtentsPosition = false;
    } else {
        DEM2.CalcExtents();
        MinimumX = DEM2.XPosition;
        MaximumX = DEM2.XPosition + DEM2.XCount * DEM2.XDistance;
        MinimumY = DEM2.YPosition;
        MaximumY = DEM2.YPosition + DEM2.YCount * DEM2.YDistance;
        for (float h : DEM2.Heights)
            if (static_cast<double>(h) != static_cast<double>(DEM2.NoDataHeight)) {
                MinimumZ = std::min(MinimumZ, static_cast<double>(h));
                MaximumZ = std::max(MaximumZ, static_cast<double>(h));
            }
        if (DEM2.YDistance < 0)
            std::swap(MinimumY, MaximumY);
        ValidExtentsPosition = true;
    }
    if (TTerrainSet* set = OwnerSet())
        set->UpdateExtentsPosition();
    return ValidExtentsPosition;
}

bool TTerrain::CalculateExtentsSlope()
{
    // From the normals' estimates, which need the full tangent only where
    // a bound may move: the same bounds as every tangent worked out in full.
    TSlopeTangentRange range;
    for (const TTerrainTriangle& t : TriangleList) {
        float slope = 0;
        range.Add(SlopeFromNormalZ(t.Normal.Z, slope), t.Normal.Z);
    }
    return SetExtentsSlope(range.Least, range.Largest);
}

bool TTerrain::SetExtentsSlope(double MinimumTangent, double MaximumTangent)
{
    MinimumSlope = MinimumTangent;
    MaximumSlope = MaximumTangent;
    ValidExtentsSlope = !TriangleList.empty();
    if (TTerrainSet* set = OwnerSet())
        set->UpdateExtentsSlope();
    return ValidExtentsSlope;
}

void TTerrain::CalculateExtents()
{
    CalculateExtentsPosition();
    CalculateExtentsSlope();
    ReCalcLimits();
}

void TTerrain::ReCalcLimits()
{
    if (PointTree) {
        SetminX(PointTree->MinX());
        SetminY(PointTree->MinY());
        SetmaxX(PointTree->MaxX());
        SetmaxY(PointTree->MaxY());
    } else {
        SetminX(MinimumX);
        SetminY(MinimumY);
        SetmaxX(MaximumX);
        SetmaxY(MaximumY);
    }
    SetLimitsInvalidated(false);
}

}  // namespace vialtro
