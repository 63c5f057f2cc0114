// Moving a terrain, reordering its triangles, emptying its raster and its
// contour clippers.
#include "terrain/terrain.h"

namespace vialtro {

std::function<void(TTerrain&)> TTerrain::ClipperSource;

void TTerrain::Translate(double OffsetX, double OffsetY, double OffsetZ)
{
    TBoundedGrxItem::Translate(OffsetX, OffsetY, OffsetZ);
    ClearPointTree();
    ClearTriangleTree();
    for (TTerrainPoint& p : PointList) {
        p.FX += OffsetX;
        p.FY += OffsetY;
        p.FZ += OffsetZ;
    }
    for (auto& c : ContourList)
        c->Translate(OffsetX, OffsetY, OffsetZ);
    Change();
    InvalidateStreams();
}

void TTerrain::Optimize()
{
    const int32_t n = TriangleCount();
    LinkPointsToTriangles();
    for (int32_t i = 0; i + 1 < n; ++i) {
        // The first later triangle sharing a point with triangle i: the
        // smallest index above i in the fans of its three points.
        int32_t best = -1;
        for (int32_t v : TriangleList[static_cast<size_t>(i)].Points) {
            const int32_t* first = nullptr;
            int32_t count = 0;
            PointFan(v, first, count);
            for (int32_t k = 0; k < count; ++k)
                if (first[k] > i && (best < 0 || first[k] < best))
                    best = first[k];
        }
        if (best > i + 1)
            TriangleList[static_cast<size_t>(best)].SwapWith(*this, i + 1);
    }
    LinkTriangles();
    LinkPointsToTriangles();
    InvalidateStreams();
}

void TTerrain::EmptyDEM()
{
    DEM2.Empty();
    CalculateExtents();
}

TTerrainClipper& TTerrain::NewClipper(TTerrainClipperModeSet Mode)
{
    ClipperList.push_back(std::make_unique<TTerrainClipper>(this, Mode));
    ClipperList.back()->Index = ClipperCount() - 1;
    return *ClipperList.back();
}

void TTerrain::ApplyClippers()
{
    for (auto& c : ClipperList)
        c->Clip();
}

void TTerrain::ClipContours()
{
    ClipperList.clear();
    if (ClipperSource)
        ClipperSource(*this);
    ApplyClippers();
}

}  // namespace vialtro
