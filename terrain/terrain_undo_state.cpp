#include "terrain/terrain_undo_state.h"

#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"

#include <limits>
#include <unordered_set>

namespace vialtro {

TTerrainElementsState::TTerrainElementsState(TTerrain* aLive) : TCloneable(aLive), Live(aLive) {}

TCloneable& TTerrain::ElementsUndoState()
{
    if (!FElementsUndoState)
        FElementsUndoState = std::make_unique<TTerrainElementsState>(this);
    return *FElementsUndoState;
}

std::unique_ptr<TCloneable> TTerrainElementsState::NewClone(TCloneable*) const
{
    return std::make_unique<TTerrainElementsState>(nullptr);
}

void TTerrainElementsState::AssignTo(TCloneable& clone) const
{
    auto& target = static_cast<TTerrainElementsState&>(clone);
    if (!target.Live) {
        target.Held = Live ? Read(*Live) : Held;
        return;
    }
    if (Live)
        Write(Read(*Live), *target.Live);
    else
        Write(Held, *target.Live);
}

TTerrainElementsState::TElements TTerrainElementsState::Read(const TTerrain& T)
{
    TElements e;
    e.Points = T.PointList;
    e.PointLines = T.PointPOBData;
    const int32_t n = T.PointCount();
    if ((e.HasPointTriangles = T.PointTriangleData != nullptr)) {
        e.PointTriangles.resize(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i)
            T.PointTriangleData->TryGet(i, e.PointTriangles[static_cast<size_t>(i)]);
    }
    if ((e.HasPointShading = T.PointShadingData != nullptr)) {
        e.PointShading.resize(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i)
            T.PointShadingData->TryGet(i, e.PointShading[static_cast<size_t>(i)]);
    }
    if ((e.HasPointTexts = T.PointTextLabelData != nullptr)) {
        e.PointTexts.resize(static_cast<size_t>(n), TTerrainPointTextData{});
        for (int32_t i = 0; i < n; ++i) {
            TTerrainPointTextData& d = e.PointTexts[static_cast<size_t>(i)];
            T.PointTextLabelData->TryGet(i, d);
            // The labels are made again from the sizes.
            d.TextLabel = nullptr;
        }
    }
    e.Triangles = T.TriangleList;
    e.Shading = T.TriangleShading;
    e.Intensity = T.TriangleIntensity;
    e.Edges = T.TriangleEdgeList;
    e.Lines = T.POBList;
    return e;
}

void TTerrainElementsState::Write(const TElements& E, TTerrain& T)
{
    T.ClearTextLabels();
    T.ClearPointTree();
    T.ClearTriangleTree();
    // Points leave and come through the point list, which keeps the layers'
    // counts and the per-point tables the length of the list. A layer that
    // went since the copy was taken gives its points to the current one.
    while (!T.PointList.empty())
        T.PointListRemoveLast();
    std::unordered_set<const TTerrainLayer*> layers;
    for (const auto& layer : T.Layers)
        layers.insert(layer.get());
    T.PointList.reserve(E.Points.size());
    for (const TTerrainPoint& saved : E.Points) {
        TTerrainPoint p = saved;
        p.FLayer = nullptr;
        const int32_t i = T.PointListAdd(p);
        T.PointList[static_cast<size_t>(i)].FixLayer(layers.count(saved.FLayer) ? saved.FLayer : T.CurrentLayer);
    }
    T.PointPOBData = E.PointLines;
    T.PointPOBData.resize(T.PointList.size());
    const int32_t n = T.PointCount();
    if (!E.HasPointTriangles) {
        T.PointTriangleData.reset();
    } else {
        if (!T.PointTriangleData)
            T.PointTriangleData = std::make_unique<TFixedList<TTerrainPointTriangleData>>();
        T.PointTriangleData->SetCount(n);
        for (int32_t i = 0; i < n && static_cast<size_t>(i) < E.PointTriangles.size(); ++i)
            *T.PointTriangleData->Items(i) = E.PointTriangles[static_cast<size_t>(i)];
    }
    if (!E.HasPointShading) {
        T.PointShadingData.reset();
    } else {
        if (!T.PointShadingData)
            T.PointShadingData = std::make_unique<TFixedList<TTerrainPointShadingData>>();
        T.PointShadingData->SetCount(n);
        for (int32_t i = 0; i < n && static_cast<size_t>(i) < E.PointShading.size(); ++i)
            *T.PointShadingData->Items(i) = E.PointShading[static_cast<size_t>(i)];
    }
    if (T.PointTextLabelData) {
        T.PointTextLabelData->SetCount(n);
        for (int32_t i = 0; i < n; ++i)
            *T.PointTextLabelData->Items(i) = E.HasPointTexts && static_cast<size_t>(i) < E.PointTexts.size()
                                                  ? E.PointTexts[static_cast<size_t>(i)]
                                                  : TTerrainPointTextData{};
    }
    T.TriangleList = E.Triangles;
    T.TriangleShading = E.Shading;
    T.TriangleIntensity = E.Intensity;
    T.TriangleEdgeList = E.Edges;
    T.POBList = E.Lines;
    T.InvalidatePointFans();
    T.PointsChanged = true;
    T.CachedArea = T.CachedSurface = std::numeric_limits<double>::quiet_NaN();
    T.CalculateExtents();
    T.InvalidateStreams();
    T.Change();
}

}  // namespace vialtro
