#include "terrain/terrain_undo_state.h"

#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "document/project.h"

#include <limits>
#include <unordered_set>

namespace vialtro {

namespace {

// The first n records of a point table, or none without the table.
template <class R>
bool CopyTable(const std::unique_ptr<TFixedList<R>>& table, int32_t n, std::vector<R>& into)
{
    if (!table)
        return false;
    into.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        table->TryGet(i, into[static_cast<size_t>(i)]);
    return true;
}

// The table of n records back from a copy (records past it zero), or no table.
template <class R>
void RestoreTable(bool had, const std::vector<R>& saved, int32_t n, std::unique_ptr<TFixedList<R>>& table)
{
    if (!had) {
        table.reset();
        return;
    }
    if (!table)
        table = std::make_unique<TFixedList<R>>();
    table->SetCount(n);
    for (int32_t i = 0; i < n && static_cast<size_t>(i) < saved.size(); ++i)
        *table->Items(i) = saved[static_cast<size_t>(i)];
}

}  // namespace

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
    e.PointListGeneration = T.PointListGeneration();
    e.PointLines = T.PointPOBData;
    const int32_t n = T.PointCount();
    e.HasPointTriangles = CopyTable(T.PointTriangleData, n, e.PointTriangles);
    e.HasPointShading = CopyTable(T.PointShadingData, n, e.PointShading);
    if ((e.HasPointTexts = T.PointTextLabelData != nullptr)) {
        e.PointTexts.resize(static_cast<size_t>(n), TTerrainPointTextData{});
        for (int32_t i = 0; i < n; ++i) {
            TTerrainPointTextData& d = e.PointTexts[static_cast<size_t>(i)];
            T.PointTextLabelData->TryGet(i, d);
            // The labels are made again from the sizes.
            d.TextLabel = nullptr;
        }
    }
    // The triangles carry their links to the edges.
    T.EnsureTriangleEdges();
    e.Triangles = T.TriangleList;
    e.Shading = T.TriangleShading;
    e.Intensity = T.TriangleIntensity;
    e.Edges = T.TriangleEdges();
    e.Lines = T.POBList;
    e.Contours.reserve(T.ContourList.size());
    for (const auto& c : T.ContourList) {
        auto copy = std::make_shared<TTerrainContour>(nullptr);
        copy->CopyFrom(*c);
        e.Contours.push_back(std::move(copy));
    }
    e.Mode = T.TerrainMode;
    e.Raster = T.DEM2;
    e.ZIndex = T.ZIndex;
    return e;
}

namespace {

// Which elements of one list carry the selection mark.
template <class R>
std::vector<bool> SelectionMarks(const std::vector<R>& List)
{
    std::vector<bool> marks(List.size());
    for (size_t i = 0; i < List.size(); ++i)
        marks[i] = List[i].Flags.Get(TTerrainFlags::Selected);
    return marks;
}

// The selection marks put back on the list that replaced the marked one,
// by index: the mark is the views' (their lists of selected items name
// elements by index), not part of the recorded state.
template <class R>
void KeepSelectionMarks(std::vector<R>& List, const std::vector<bool>& Marks)
{
    for (size_t i = 0; i < List.size(); ++i)
        List[i].Flags.Set(TTerrainFlags::Selected, i < Marks.size() && Marks[i]);
}

}  // namespace

void TTerrainElementsState::Write(const TElements& E, TTerrain& T)
{
    // Every list is replaced: no view keeps an item bound to an index of
    // the lists it replaces (which would name another element of the new
    // lists), and what was selected through those items loses its mark.
    T.ElementItemsLeaveViews();
    // What the views have selected stays selected, and nothing else: a
    // state recorded while elements were selected would otherwise bring
    // their marks back with no view listing them, and the next selection
    // would pass them over as already selected.
    const std::vector<bool> points = SelectionMarks(T.PointList), triangles = SelectionMarks(T.TriangleList),
                            lines = SelectionMarks(T.POBList);
    // Edges still to be made carry no mark.
    const std::vector<bool> edges = T.TriangleEdgesPending() ? std::vector<bool>() : SelectionMarks(T.TriangleEdges());
    // Every element is replaced: edges still to be made are not made.
    T.ClearTriangleEdges();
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
    RestoreTable(E.HasPointTriangles, E.PointTriangles, n, T.PointTriangleData);
    RestoreTable(E.HasPointShading, E.PointShading, n, T.PointShadingData);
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
    T.TriangleEdges() = E.Edges;
    T.POBList = E.Lines;
    KeepSelectionMarks(T.PointList, points);
    KeepSelectionMarks(T.TriangleList, triangles);
    KeepSelectionMarks(T.TriangleEdges(), edges);
    KeepSelectionMarks(T.POBList, lines);
    // The contours as copies of the held ones; their smooth form and labels
    // are made again with the streams.
    T.ContourList.clear();
    T.ContourList.reserve(E.Contours.size());
    for (const auto& c : E.Contours)
        T.NewContour().CopyFrom(*c);
    T.ContoursChanged = true;
    T.DEM2 = E.Raster;
    T.ZIndex = E.ZIndex;
    T.SetTerrainMode(E.Mode);
    T.SetPointListGeneration(E.PointListGeneration);
    T.InvalidatePointFans();
    T.PointsChanged = true;
    T.CachedArea = T.CachedSurface = std::numeric_limits<double>::quiet_NaN();
    T.CalculateExtents();
    T.InvalidateStreams();
    T.Change();
}

TTerrainVolumeState::TTerrainVolumeState(TCloneable* aOwner, TTerrainVolume* aLive) : TCloneable(aOwner), Live(aLive)
{
}

TCloneable& TTerrainVolume::UndoState()
{
    if (!FUndoState)
        FUndoState = std::make_unique<TTerrainVolumeState>(Owner, this);
    return *FUndoState;
}

std::unique_ptr<TCloneable> TTerrainVolumeState::NewClone(TCloneable*) const
{
    return std::make_unique<TTerrainVolumeState>(nullptr, nullptr);
}

void TTerrainVolumeState::AssignTo(TCloneable& clone) const
{
    auto& target = static_cast<TTerrainVolumeState&>(clone);
    if (!target.Live) {
        target.Held = Live ? Live->Kept() : Held;
        return;
    }
    target.Live->Restore(Live ? Live->Kept() : Held);
    if (TProject* p = target.Project())
        p->Change();
}

std::function<std::vector<std::string>(const TTerrain&)> TTerrainNameState::Shown;
std::function<void(TTerrain&, TTerrainLayer*, const std::string&, const std::vector<std::string>&)>
    TTerrainNameState::Renamed;

TTerrainNameState::TTerrainNameState(TTerrain* aLive, TTerrainLayer* aLayer)
    : TCloneable(aLive), Live(aLive), Layer(aLayer)
{
}

TCloneable& TTerrain::NameUndoState(TTerrainLayer* Layer)
{
    std::unique_ptr<TCloneable>& state = FNameUndoStates[Layer];
    if (!state)
        state = std::make_unique<TTerrainNameState>(this, Layer);
    return *state;
}

std::string TTerrainNameState::Name() const
{
    if (!Live)
        return Held;
    return Layer ? Layer->Name : Live->Name;
}

std::vector<std::string> TTerrainNameState::ShownNames() const
{
    if (!Live)
        return HeldShown;
    return !Layer && Shown ? Shown(*Live) : std::vector<std::string>();
}

std::unique_ptr<TCloneable> TTerrainNameState::NewClone(TCloneable*) const
{
    return std::make_unique<TTerrainNameState>(nullptr, nullptr);
}

void TTerrainNameState::AssignTo(TCloneable& clone) const
{
    auto& target = static_cast<TTerrainNameState&>(clone);
    if (!target.Live) {
        target.Held = Name();
        target.HeldShown = ShownNames();
        return;
    }
    std::string& name = target.Layer ? target.Layer->Name : target.Live->Name;
    const std::string old = name;
    name = Name();
    if (old != name && Renamed)
        Renamed(*target.Live, target.Layer, old, ShownNames());
}

}  // namespace vialtro
