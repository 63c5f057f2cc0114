/*
 * Builds and drops the arrays, attributes and index streams that plan views draw a terrain from,
 * next to small helpers for label data and modifier keys. CreateStreams2 empties the old set,
 * computes positions, elevation texture coordinates and layer visibility, lets CalculateColors
 * fill the colour lists, then fills one index family and binds it. Everything is kept in Streams2,
 * where attributes and streams hold raw pointers into the vectors, so a vector must have its final
 * size before its data() is handed on. Colours are computed in runs on work threads, the rest in
 * the calling thread.
 */
#include "terrain/terrain_plan_streams.h"

#include "terrain/modifier_keys.h"
#include "terrain/terrain.h"
#include "terrain/terrain_scale_colors.h"
#include "terrain/terrain_view_settings.h"

#include "core/log.h"
#include "core/program_settings.h"
#include "engine/colors.h"
#include "engine/immediate_2d.h"
#include "platform/work_pieces.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro {

using polyra::vcTColor3;
using polyra::vcTVertexAttribute;
using polyra::vcTVertexStream;
using Source = TTerrainSetShadingColorSource;

namespace {

// Each entry is opaque black plus i steps. With step 0x010101 entry 128 is 0xFF808080 and entry
// 255 is 0xFFFFFFFF, so the sum never carries into the alpha byte.
std::array<uint32_t, 256> MakeRamp(uint32_t Step)
{
    std::array<uint32_t, 256> r{};
    for (uint32_t i = 0; i < 256; ++i)
        r[i] = 0xFF000000u + i * Step;
    return r;
}

// Gives the colour of one point before the caller forces its alpha to opaque. Elevation is passed
// by non-const reference because looking up a value can change its logging state, so threads must
// not share one.
uint32_t PointColor(const TTerrain& T, const TTerrainPoint& P, const TTerrainViewSettings& VS, Source S,
                    TScaleColors& Elevation)
{
    switch (S) {
    case Source::csTerrainColor: return VS.Color;
    case Source::csTerrainLayerColor: return VS.GetLayerSettings(P.FLayer).Color;
    case Source::csColor: return P.FColor;
    case Source::csElevation: return Elevation.Packed(P.FZ);
    // Sources that have no meaning for a point fall back to the terrain colour.
    default: return VS.Color;
    }
    (void)T;
}

// Fills the four index lists and the per-segment line colours in one pass. S.BreaklineCount and
// S.BoundaryCount must already be counted with the same line filter as the loop below, because
// they set the sizes that the loop writes into without checking.
template <class I>
void FillIndexes(const TTerrain& T, std::vector<I>& Edge, std::vector<I>& Tri, std::vector<I>& Brk,
                 std::vector<I>& Bnd, TTerrainPlanStreams& S)
{
    // The extra element keeps the vector from being empty, so data() is a real address even for a
    // terrain without edges. The other lists here do the same.
    Edge.assign(2 * static_cast<size_t>(T.TriangleLineCount()) + 1, 0);
    for (int32_t i = 0; i < T.TriangleLineCount(); ++i) {
        const TTerrainTriangleEdge& e = T.TriangleEdges()[static_cast<size_t>(i)];
        Edge[2 * static_cast<size_t>(i)] = static_cast<I>(e.Points[0]);
        Edge[2 * static_cast<size_t>(i) + 1] = static_cast<I>(e.Points[1]);
    }
    Tri.assign(3 * static_cast<size_t>(T.TriangleCount()) + 1, 0);
    for (int32_t i = 0; i < T.TriangleCount(); ++i)
        for (int k = 0; k < 3; ++k)
            Tri[3 * static_cast<size_t>(i) + static_cast<size_t>(k)] =
                static_cast<I>(T.TriangleList[static_cast<size_t>(i)].Points[static_cast<size_t>(k)]);
    Brk.assign(2 * static_cast<size_t>(S.BreaklineCount) + 1, 0);
    Bnd.assign(2 * static_cast<size_t>(S.BoundaryCount) + 1, 0);
    S.ColorsBreaklines.assign(static_cast<size_t>(S.BreaklineCount) + 1, 0);
    S.ColorsBoundaries.assign(static_cast<size_t>(S.BoundaryCount) + 1, 0);
    // nb and nd count segments, not points, and run on across lines: segment nb takes index slots
    // 2*nb and 2*nb+1 and colour slot nb.
    size_t nb = 0, nd = 0;
    for (const TTerrainLine& l : T.POBList) {
        if (l.FLType != 1 || l.Flags.Get(TTerrainFlags::Excluded))
            continue;
        const size_t n = l.POBPointList.size();
        const uint32_t c = l.FColor | 0xFF000000u;
        if (l.FPOBType == pobBreakline) {
            // An open line of n points gives n - 1 segments. The test is written k + 1 < n because
            // n - 1 would wrap around for an empty line.
            for (size_t k = 0; k + 1 < n; ++k, ++nb) {
                Brk[2 * nb] = static_cast<I>(l.POBPointList[k]);
                Brk[2 * nb + 1] = static_cast<I>(l.POBPointList[k + 1]);
                S.ColorsBreaklines[nb] = c;
            }
        } else {
            for (size_t k = 0; k < n; ++k, ++nd) {
                Bnd[2 * nd] = static_cast<I>(l.POBPointList[k]);
                // The modulo closes the ring: with 4 points the segments are 0-1, 1-2, 2-3 and
                // 3-0, one for each point.
                Bnd[2 * nd + 1] = static_cast<I>(l.POBPointList[(k + 1) % n]);
                S.ColorsBoundaries[nd] = c;
            }
        }
    }
}

// Ties an index list to one attribute of a stream. The stream is given the address of the list's
// elements, so the list must not be resized while the stream is in use.
template <class I>
void BindLines(vcTVertexStream& Stream, const std::vector<I>& Index, vcTVertexAttribute* Pos)
{
    // The format code follows from the index width: 1 for 16-bit indexes, 2 for 32-bit ones.
    constexpr int32_t format = sizeof(I) == 2 ? 1 : 2;
    Stream.SetPerVertex(format, Index.data(), 0, static_cast<int32_t>(sizeof(I)), Pos);
}

}  // namespace

const std::array<uint32_t, 256>& TerrainGreyRamp()
{
    static const std::array<uint32_t, 256> ramp = MakeRamp(0x010101u);
    return ramp;
}

const std::array<uint32_t, 256>& TerrainBlueRamp()
{
    static const std::array<uint32_t, 256> ramp = MakeRamp(1u);
    return ramp;
}

uint8_t TerrainIntensityIndex(double Intensity)
{
    const double v = std::nearbyint(Intensity * 255.0);
    // Written as a negated comparison so that NaN also gives 0; converting NaN to an integer would
    // be undefined. An intensity of 0.5 gives 127.5, which rounds to 128.
    if (!(v > 0))
        return 0;
    if (v >= 255)
        return 255;
    return static_cast<uint8_t>(v);
}

// Returns true only when this call made the table, so a caller can tell that the new entries still
// have to be filled. An existing table is kept as it is, and disabling destroys it.
bool TTerrain::CreateTextLabelData(bool enable)
{
    if (!enable) {
        PointTextLabelData.reset();
        return false;
    }
    if (PointTextLabelData)
        return false;
    PointTextLabelData = std::make_unique<TFixedList<TTerrainPointTextData>>();
    PointTextLabelData->SetCount(PointCount());
    return true;
}

// The inequality acts as an exclusive or: holding Ctrl inverts the stored setting for as long as
// it is down. GetReqIncludePoints does the same with Shift.
bool TTerrain::GetReqValidateItem() { return TerrainLineValidation != QueryModifierKeys().Ctrl; }

bool TTerrain::GetReqIncludePoints() { return TerrainLinePointInclusion != QueryModifierKeys().Shift; }

// Empties the render data but keeps the Streams2 object itself. The streams go before the position
// and texture attributes whose pointers they were given. The index lists are left alone here and
// cleared by CreateStreams2.
void TTerrain::FreeStreams2()
{
    if (!Streams2)
        return;
    TTerrainPlanStreams& S = *Streams2;
    S.PointVisible.clear();
    S.PointColors.clear();
    S.ColorsBreaklines.clear();
    S.ColorsBoundaries.clear();
    S.EdgeStream.reset();
    S.TriangleStream.reset();
    S.BreaklineStream.reset();
    S.BoundaryStream.reset();
    S.ColorIndexAttributeL.reset();
    S.ColorAttributeBreakLines.reset();
    S.ColorAttributeBoundaries.reset();
    S.ColorAttributeC.reset();
    S.ColorAttributeCL.reset();
    S.ColorAttributeS.reset();
    S.ColorAttributeSL.reset();
    S.PosAttribute.reset();
    S.TexAttribute.reset();
}

// Recomputes the point and triangle colours without touching positions or indexes. TriangleList
// and the triangle intensities must be up to date, as they are read from several threads at once.
void TTerrain::CalculateColors(const TTerrainViewSettings& VS, const TTerrainSetShading& Shading)
{
    if (!Streams2)
        Streams2 = std::make_unique<TTerrainPlanStreams>();
    TTerrainPlanStreams& S = *Streams2;
    // Each point's and each triangle's colours are their own: the lists are
    // filled in runs on the work threads, each run with scale colours of its
    // own (they remember whether they logged a value outside the scale).
    constexpr size_t Run = 16384;
    const size_t np = static_cast<size_t>(PointCount());
    S.PointColors.assign(np + 4, 0);
    // The piece count is rounded up: 20000 points give 2 pieces, 0 to 16383 and 16384 to 19999. No
    // points give no pieces. Pieces write to separate elements of a vector that is already sized,
    // so they need no lock.
    platform::RunPieces((np + Run - 1) / Run, [&](size_t piece) {
        TScaleColors elevation(Shading.ColorMapping.Elevation);
        for (size_t i = piece * Run, end = std::min(np, i + Run); i < end; ++i)
            S.PointColors[i] = PointColor(*this, PointList[i], VS, Shading.Points.Source, elevation) | 0xFF000000u;
    });

    const size_t n = static_cast<size_t>(TriangleCount()) + 1;
    S.ColorIndicesL.assign(n, 0);
    S.ColorsC.assign(n, 0);
    S.ColorsCL.assign(n, 0);
    S.ColorsS.assign(n, 0);
    S.ColorsSL.assign(n, 0);
    const bool terrainColor = Shading.Triangles.Source == Source::csTerrainColor;
    const size_t nt = n - 1;
    platform::RunPieces((nt + Run - 1) / Run, [&](size_t piece) {
        TScaleColors slope(Shading.ColorMapping.Slope);
        for (size_t i = piece * Run, end = std::min(nt, i + Run); i < end; ++i) {
            const TTerrainTriangle& t = TriangleList[i];
            const double I = IntensityOf(i);
            S.ColorIndicesL[i] = TerrainIntensityIndex(I);
            S.ColorsC[i] = (terrainColor ? VS.Color : t.FColor) | 0xFF000000u;
            // Scaling by intensity works on the packed colour, so the alpha is set to opaque again
            // afterwards.
            S.ColorsCL[i] = polyra::vcARGBScale(S.ColorsC[i], I) | 0xFF000000u;
            // The slope scale is read at 100 times the stored slope: a slope of 0.25 is looked up
            // as 25.
            S.ColorsS[i] = slope.Packed(static_cast<double>(t.Slope) * 100.0) | 0xFF000000u;
            S.ColorsSL[i] = polyra::vcARGBScale(S.ColorsS[i], I) | 0xFF000000u;
        }
    });
}

// Full rebuild of the plan data. The order matters: extents before the stream origin, Light before
// the colours that use the intensities, and all arrays before the attributes that point into them.
void TTerrain::CreateStreams2(TTerrainViewSettings& VS, const TTerrainSetShading& Shading, bool BlueRamp)
{
    if (!Streams2)
        Streams2 = std::make_unique<TTerrainPlanStreams>();
    FreeStreams2();
    TTerrainPlanStreams& S = *Streams2;
    CalculateExtents();
    S.StreamX = (MinimumX + MaximumX) / 2;
    S.StreamY = (MinimumY + MaximumY) / 2;

    Light(Shading.Triangles.Lighting.Direction, Shading.Triangles.Lighting.Ambient);
    const TColorScale2* elevationScale = Shading.ColorMapping.Elevation.ColorScale.get();
    VS.UpdateElevationBoundaries(elevationScale);

    // The elevation texture coordinate of the points.
    const bool single = !elevationScale || elevationScale->IsSingleInfiniteInterval();
    double zmin = 0, range = 0;
    if (!single) {
        zmin = elevationScale->MinRealValue();
        range = elevationScale->MaxRealValue() - zmin;
    }
    const size_t np = static_cast<size_t>(PointCount());
    S.VertexPos2f.assign(np + 4, {0.0f, 0.0f});
    S.VertexTex1f.assign(np + 1, tnTTex1f{0.0f});
    S.PointVisible.assign(np, 0);
    for (size_t i = 0; i < np; ++i) {
        const TTerrainPoint& p = PointList[i];
        S.VertexPos2f[i] = {static_cast<float>(p.FX - S.StreamX), static_cast<float>(p.FY - S.StreamY)};
        double u = 0;
        // Maps elevation linearly so that the scale's ends fall on 0 and 1: on a scale from 100 to
        // 300, elevation 150 gives 0.25. Values beyond the scale are not clamped here. A scale of
        // zero width would divide by zero, so it uses a band of 128 units centred on 0.5 instead.
        if (!single)
            u = range != 0 ? (p.FZ - zmin) / range : (p.FZ - zmin) / 128 + 0.5;
        S.VertexTex1f[i].U = static_cast<float>(u);
        const auto it = std::find_if(VS.Layers.begin(), VS.Layers.end(),
                                     [&p](const TTerrainLayerSettings& l) { return l.Layer == p.FLayer; });
        // A point whose layer has no entry in the view settings counts as visible.
        S.PointVisible[i] = it == VS.Layers.end() || it->Visible;
    }
    const int32_t n = PointCount();
    S.PosAttribute = std::make_unique<vcTVertexAttribute>(polyra::vcvfVertex2f, S.VertexPos2f.data(), 0, 8, n);
    S.TexAttribute = std::make_unique<vcTVertexAttribute>(polyra::vcvfTexCoord1f, S.VertexTex1f.data(), 0, 4, n);

    S.BreaklineCount = 0;
    S.BoundaryCount = 0;
    for (const TTerrainLine& l : POBList) {
        if (l.FLType != 1 || l.Flags.Get(TTerrainFlags::Excluded))
            continue;
        // Counts segments as FillIndexes will write them: points less one for a breakline, one per
        // point for a closed boundary. The max keeps an empty breakline from subtracting one.
        if (l.FPOBType == pobBreakline)
            S.BreaklineCount += std::max(l.Count() - 1, 0);
        else
            S.BoundaryCount += l.Count();
    }
    S.BreaklineCount = std::max(S.BreaklineCount, 0);

    CalculateColors(VS, Shading);
    const int32_t nt = TriangleCount();
    // All 256 entries: a fully lit triangle reads entry 255.
    const auto& ramp = BlueRamp ? TerrainBlueRamp() : TerrainGreyRamp();
    S.ColorIndexAttributeL = std::make_unique<vcTVertexAttribute>(polyra::vcvfColor, ramp.data(), 0, 4,
                                                                  static_cast<int32_t>(ramp.size()));
    S.ColorAttributeC = std::make_unique<vcTVertexAttribute>(polyra::vcvfColor, S.ColorsC.data(), 0, 4, nt);
    S.ColorAttributeCL = std::make_unique<vcTVertexAttribute>(polyra::vcvfColor, S.ColorsCL.data(), 0, 4, nt);
    S.ColorAttributeS = std::make_unique<vcTVertexAttribute>(polyra::vcvfColor, S.ColorsS.data(), 0, 4, nt);
    S.ColorAttributeSL = std::make_unique<vcTVertexAttribute>(polyra::vcvfColor, S.ColorsSL.data(), 0, 4, nt);

    S.EdgeIndexW.clear();
    S.TriangleIndexW.clear();
    S.BreaklineIndexW.clear();
    S.BoundaryIndexW.clear();
    S.EdgeIndexL.clear();
    S.TriangleIndexL.clear();
    S.BreaklineIndexL.clear();
    S.BoundaryIndexL.clear();
    // Decided before any list is filled, as it selects the element type of all four. The largest
    // index in the 16-bit family is therefore 65534.
    S.LongIndexes = PointCount() >= 65536;
    S.EdgeStream = std::make_unique<vcTVertexStream>();
    S.TriangleStream = std::make_unique<vcTVertexStream>();
    S.BreaklineStream = std::make_unique<vcTVertexStream>();
    S.BoundaryStream = std::make_unique<vcTVertexStream>();
    // Generic over the index width, so both families go through the same steps. The triangle
    // stream is bound twice with the same indexes, once for positions and once for elevation
    // texture coordinates.
    auto bind = [&](auto& edge, auto& tri, auto& brk, auto& bnd) {
        FillIndexes(*this, edge, tri, brk, bnd, S);
        BindLines(*S.EdgeStream, edge, S.PosAttribute.get());
        BindLines(*S.TriangleStream, tri, S.PosAttribute.get());
        BindLines(*S.TriangleStream, tri, S.TexAttribute.get());
        BindLines(*S.BreaklineStream, brk, S.PosAttribute.get());
        BindLines(*S.BoundaryStream, bnd, S.PosAttribute.get());
    };
    if (S.LongIndexes)
        bind(S.EdgeIndexL, S.TriangleIndexL, S.BreaklineIndexL, S.BoundaryIndexL);
    else
        bind(S.EdgeIndexW, S.TriangleIndexW, S.BreaklineIndexW, S.BoundaryIndexW);
    // Made only after bind, because FillIndexes is what sizes and fills the line colours.
    S.ColorAttributeBreakLines =
        std::make_unique<vcTVertexAttribute>(polyra::vcvfColor, S.ColorsBreaklines.data(), 0, 4, S.BreaklineCount);
    S.ColorAttributeBoundaries =
        std::make_unique<vcTVertexAttribute>(polyra::vcvfColor, S.ColorsBoundaries.data(), 0, 4, S.BoundaryCount);

    if (ContoursChanged)
        for (const auto& c : ContourList) {
            c->ReCalcLimits();
            c->CalculateNormals(VS.ContourSplineFactor);
            c->CalculateControlPoints();
        }
    // Drops the cached figures. NaN compares unequal even to itself, so code testing for it needs
    // isnan.
    CachedArea = std::numeric_limits<double>::quiet_NaN();
    CachedSurface = std::numeric_limits<double>::quiet_NaN();
    // Cleared last, so an exception thrown earlier leaves the flag as it was.
    UpdateStreams2 = false;
}

}  // namespace vialtro
