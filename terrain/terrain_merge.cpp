// Copying and merging terrains.
#include "terrain/terrain.h"
#include "terrain/terrain_contour.h"

#include "geometry/uniform_grid.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vialtro {

void TTerrain::CopySettingsFrom(const TTerrain& Other) { Settings = Other.Settings; }

// Replaces the elements and leaves the other settings alone. Points, triangles and edges are
// recreated in the source's order in emptied lists, so the indexes they hold stay valid without
// translation. Other is not const because its layers' OtherLayer fields serve as the map from
// source layer to copy during the call.
void TTerrain::CopyElementsFrom(TTerrain& Other)
{
    // The clearing below would otherwise destroy the source.
    if (&Other == this)
        return;
    ClearPointTree();
    ClearTriangleTree();
    TriangleList.clear();
    TriangleShading.clear();
    TriangleIntensity.clear();
    ClearTriangleEdges();
    POBList.clear();
    ContourList.clear();
    while (!PointList.empty())
        PointListRemoveLast();
    InvalidatePointFans();
    // Naming is off while NewPoint runs, as each name comes from the source, and the terrain's own
    // setting returns afterwards.
    const bool naming = Settings.PointNaming;
    Settings.PointNaming = false;
    for (const auto& layer : Other.Layers) {
        TTerrainLayer* l = NewLayer();
        l->CopyFrom(*layer);
        layer->OtherLayer = l;
    }
    if (Other.CurrentLayer)
        CurrentLayer = Other.CurrentLayer->OtherLayer;
    PointList.reserve(Other.PointList.size());
    for (const TTerrainPoint& src : Other.PointList) {
        TTerrainPoint& p = NewPoint();
        p.SetName(*this, src.FName);
        // Going through the setter keeps the new layer's PointCount right; a source point without
        // a layer gets none.
        p.SetLayer(*this, src.FLayer ? src.FLayer->OtherLayer : nullptr);
        p.SetX(*this, src.FX);
        p.SetY(*this, src.FY);
        p.SetZ(*this, src.FZ);
        p.SetEnabled(src.GetEnabled());
    }
    Settings.PointNaming = naming;
    TriangleList.reserve(Other.TriangleList.size());
    for (const TTerrainTriangle& src : Other.TriangleList) {
        TTerrainTriangle& t = NewTriangle();
        t.Points = src.Points;
        LinesOf(t) = Other.LinesOf(src);
    }
    TriangleEdges().reserve(Other.TriangleEdges().size());
    for (const TTerrainTriangleEdge& src : Other.TriangleEdges()) {
        TTerrainTriangleEdge& e = NewTriangleEdge();
        e.Points = src.Points;
        e.Triangles = src.Triangles;
    }
    for (const TTerrainLine& src : Other.POBList) {
        TTerrainLine& l = NewLine(src.FPOBType);
        // Rebuilds the limits and the point records along with the list.
        for (int32_t p : src.POBPointList)
            l.NewPoint(*this, p);
        l.SetLType(*this, src.FLType);
        l.SetLTypeFactor(*this, src.FLTypeFactor);
        l.SetLTypeInvert(*this, src.FLTypeInvert);
    }
    // Contours belong to the elements: a copied or replaced terrain keeps
    // the other's contours, not its own old ones. Their limits, normals and
    // control points are made again with the streams.
    ContourList.reserve(Other.ContourList.size());
    for (const auto& src : Other.ContourList)
        NewContour().CopyFrom(*src);
    ContoursChanged = true;
    // The pointers lead into this terrain's layers and would dangle once it is gone.
    for (const auto& layer : Other.Layers)
        layer->OtherLayer = nullptr;
    SetTerrainMode(Other.TerrainMode);
    DEM2.Copyfrom(Other.DEM2);
    SetVertexOrder();
    LinkPointsToTriangles();
    LinkPointsToLines();
    GenerateNormals();
    CalculateExtents();
}

void TTerrain::CopyFrom(TTerrain& Other)
{
    CopySettingsFrom(Other);
    CopyElementsFrom(Other);
}

namespace {

// The shortest decimal text of a value, with '.'.
std::string ShortestText(double v)
{
    // The shortest form of a double takes at most 24 characters, so the call cannot run out of
    // room and its error code needs no check.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The digits after the first '.', or the whole text without one.
size_t FractionLength(const std::string& s)
{
    const size_t dot = s.find('.');
    return dot == std::string::npos ? s.size() : s.size() - dot - 1;
}

}  // namespace

// Finds for each point of Other a partner here or a new index, adds or updates the points, then
// copies triangles and lines through that index map. Other itself is left unchanged. Points fuse
// across the two terrains, not within one, though several of Other's may share a partner.
void TTerrain::MergeWith(TTerrain& Other)
{
    if (&Other == this)
        return;
    if (PointList.empty() && Other.PointList.empty())
        return;
    ClearPointTree();
    ClearTriangleTree();
    const int32_t n = PointCount(), m = Other.PointCount();
    // partner[j]: this terrain's point fused with Other's point j, or -1.
    std::vector<int32_t> partner(static_cast<size_t>(m), -1);

    // Coincidence search: this terrain's points are class 1, Other's class 2.
    // A point of Other fuses with the nearest point of this terrain closer
    // than 0.001, looked for in a circle that reaches into neighbouring cells.
    constexpr double tolerance = 0.001;
    if (n > 0 && m > 0) {
        gdTGrid2D grid(1);
        grid.Epsilon = tolerance;
        for (int32_t i = 0; i < n; ++i) {
            const TTerrainPoint& p = PointList[static_cast<size_t>(i)];
            // Points with infinite or NaN coordinates stay out of the grid; those of Other keep
            // partner -1 and are added as new.
            if (std::isfinite(p.FX) && std::isfinite(p.FY))
                grid.CreateItem(i, 1, p.FX, p.FY);
        }
        // Without a finite point here nothing can fuse, so the search is skipped.
        bool any = grid.Items > 0;
        for (int32_t j = 0; j < m && any; ++j) {
            const TTerrainPoint& p = Other.PointList[static_cast<size_t>(j)];
            if (std::isfinite(p.FX) && std::isfinite(p.FY))
                grid.CreateItem(j, 2, p.FX, p.FY);
        }
        if (any) {
            grid.Calibrate();
            grid.Search.Options.ItemClass = -1;
            grid.InsertAll();
            grid.CalculateStats();
            grid.Search.Options.ItemClass = 1;
            for (int32_t j = 0; j < m; ++j) {
                const TTerrainPoint& q = Other.PointList[static_cast<size_t>(j)];
                if (!std::isfinite(q.FX) || !std::isfinite(q.FY))
                    continue;
                grid.SearchCircle(q.FX, q.FY, tolerance);
                grid.GetItems();
                int32_t best = -1;
                double bestDistance = tolerance;
                for (int32_t r = 0; r < grid.SearchResultCount; ++r) {
                    const gdTResult& res = grid.SearchResult[static_cast<size_t>(r)];
                    if (res.ItemClass != 1)
                        continue;
                    const TTerrainPoint& p = PointList[static_cast<size_t>(res.ItemId)];
                    const double d = std::hypot(p.FX - q.FX, p.FY - q.FY);
                    // The distance is measured again in plan, Z playing no part, and must be below
                    // the tolerance. On a tie the lower index wins, so the choice does not depend
                    // on the order of the grid's answers.
                    if (d < tolerance && (best < 0 || d < bestDistance || (d == bestDistance && res.ItemId < best))) {
                        best = res.ItemId;
                        bestDistance = d;
                    }
                }
                partner[static_cast<size_t>(j)] = best;
            }
        }
    }

    // The new index of every point of Other.
    std::vector<int32_t> map(static_cast<size_t>(m));
    // With n = 5 and partners {-1, 2, -1} the map is {5, 2, 6}. The loop below must append in the
    // same order of j for new points to land on these indexes.
    int32_t next = n;
    for (int32_t j = 0; j < m; ++j)
        map[static_cast<size_t>(j)] = partner[static_cast<size_t>(j)] >= 0 ? partner[static_cast<size_t>(j)] : next++;

    PointList.reserve(static_cast<size_t>(next));
    for (int32_t j = 0; j < m; ++j) {
        const TTerrainPoint& src = Other.PointList[static_cast<size_t>(j)];
        const int32_t i = partner[static_cast<size_t>(j)];
        if (i < 0) {
            TTerrainPoint& p = NewPoint();
            p.FName = src.FName;
            p.FX = src.FX;
            p.FY = src.FY;
            p.FZ = src.FZ;
            p.SetEnabled(src.GetEnabled());
            p.FColor = src.FColor;
            // Layers belong to their terrain, so the match goes by name instead of pointer. A
            // point without a layer joins the current one here.
            const std::string layerName = src.FLayer ? src.FLayer->Name : std::string();
            TTerrainLayer* layer = src.FLayer ? GetOrCreateLayer(layerName) : CurrentLayer;
            p.DoSetLayer(layer);
            continue;
        }
        TTerrainPoint& p = PointList[static_cast<size_t>(i)];
        // A fused point keeps its X, Y, layer and enabled state; the two merge options decide on
        // name and height. When several points of Other share it, they apply in turn, each seeing
        // the previous result.
        switch (MergePointName) {
        case TTerrainMergePointName::mnKeep:
            break;
        case TTerrainMergePointName::mnReplace:
            p.SetName(*this, src.FName);
            break;
        case TTerrainMergePointName::mnReplaceOnEmpty:
            if (p.FName.empty())
                p.SetName(*this, src.FName);
            break;
        case TTerrainMergePointName::mnReplaceOnEmptyOrConcatenate:
            // "A1" merged with "7" becomes "A1 (7)".
            p.SetName(*this, p.FName.empty() ? src.FName : p.FName + " (" + src.FName + ")");
            break;
        }
        switch (MergePointZ) {
        case TTerrainMergePointZ::mzKeep:
            break;
        case TTerrainMergePointZ::mzReplace:
            p.SetZ(*this, src.FZ);
            break;
        case TTerrainMergePointZ::mzReplaceOnZero:
            // Within 1e-9 of zero counts as zero, so a rounding residue is replaced too.
            if (std::fabs(p.FZ) <= 1e-9)
                p.SetZ(*this, src.FZ);
            break;
        case TTerrainMergePointZ::mzReplaceOnZeroOrSelect:
            // A height of 12.3 gives way to 12.34, which is within 1 and has more decimals; 13.34
            // is too far off and 12.4 no finer, so both leave 12.3.
            if (std::fabs(p.FZ) <= 1e-9)
                p.SetZ(*this, src.FZ);
            else if (std::fabs(p.FZ - src.FZ) <= 0.999999999 &&
                     FractionLength(ShortestText(src.FZ)) > FractionLength(ShortestText(p.FZ)))
                p.SetZ(*this, src.FZ);
            break;
        }
    }

    // Triangles and lines through the mapped indexes; a triangle whose
    // vertices fused into one another would repeat a vertex and is dropped.
    for (const TTerrainTriangle& src : Other.TriangleList) {
        std::array<int32_t, 3> pts{};
        bool ok = true;
        for (size_t k = 0; k < 3; ++k) {
            const int32_t v = src.Points[k];
            if (v < 0 || v >= m) {
                ok = false;
                break;
            }
            pts[k] = map[static_cast<size_t>(v)];
        }
        if (!ok || pts[0] == pts[1] || pts[1] == pts[2] || pts[0] == pts[2])
            continue;
        NewTriangle().Points = pts;
    }
    for (const TTerrainLine& src : Other.POBList) {
        TTerrainLine& l = NewLine(src.FPOBType);
        // Entries that are not points of Other, such as split markers, are left out here, as map
        // has no place for them.
        for (int32_t v : src.POBPointList)
            if (v >= 0 && v < m)
                l.NewPoint(*this, map[static_cast<size_t>(v)]);
        l.SetLType(*this, src.FLType);
        l.SetLTypeFactor(*this, src.FLTypeFactor);
        l.SetLTypeInvert(*this, src.FLTypeInvert);
    }

    SetVertexOrder();
    // No edges were taken over from Other, unlike in CopyElementsFrom, so the links between
    // triangles are worked out anew over the joined list.
    LinkTriangles();
    LinkPointsToTriangles();
    LinkPointsToLines();
    GenerateNormals();
    CalculateExtents();
}

// Scans all points, so no point tree has to exist. A distance equal to margin does not count, the
// earlier point wins a tie, and -1 means none was near enough.
int32_t TTerrain::FindShmeioNearest(double aX, double aY, double margin) const
{
    int32_t best = -1;
    double bestDistance = 0;
    for (const TTerrainPoint& p : PointList) {
        const double d = p.DistFromItem(aX, aY);
        if (d < margin && (best < 0 || d < bestDistance)) {
            best = p.Index;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace vialtro
