#pragma once
// TTerrainPoint: one measured point of a terrain. Points live by value in
// the terrain's PointList; triangles, edges and lines name a point by its
// position there (Index). A point keeps no pointer to its terrain: the
// operations that reach the terrain (side tables, quadtree, change marks,
// other elements) take it as their first argument.
//
// Side tables of the terrain, indexed like PointList and exchanged with it:
//   PointPOBData        line and segment of the point (-1 none, -2 several)
//   PointTriangleData   one triangle using the point (absent until created)
//   PointShadingData    the point's smooth-shading normal and intensity,
//                       kept the length of PointTriangleData; absent until
//                       the first write, all zero until then
//   PointTextLabelData  measured label sizes (absent until created)
// When a table is absent, reads answer neutral values and writes are dropped.
#include "terrain/terrain_flags.h"
#include "terrain/terrain_point_name.h"
#include "terrain/terrain_vectors.h"

#include <cstdint>
#include <string>

namespace vialtro {

class TTerrain;
class TTerrainLayer;
class TTerrainTextLabel;

struct TTerrainPointPOBdata {
    int32_t Line = -1;
    int32_t Segment = -1;
};

struct TTerrainPointTriangleData {
    int32_t Triangle = -1;
};
static_assert(sizeof(TTerrainPointTriangleData) == 4);

struct TTerrainPointShadingData {
    float IntensityE = 0;
    TVector3pack NormalE;
};

struct TTerrainPointTextData {
    float NameSize[2];
    float ElevationSize[2];
    TTerrainTextLabel* TextLabel;
};

// The tag that keeps an index apart while two points exchange their indexes.
inline constexpr int32_t TerrainIndexTag = 0x40000000;

class TTerrainPoint {
public:
    TTerrainPointName FName;
    TTerrainLayer* FLayer = nullptr;
    double FX = 0, FY = 0, FZ = 0;
    uint32_t FColor = 0xFFFFFF;
    int32_t Index = -1;
    TTerrainFlags Flags{TTerrainFlags::Enabled | TTerrainFlags::LimitsInvalidated};

    double X() const { return FX; }
    double Y() const { return FY; }
    double Z() const { return FZ; }
    bool GetEnabled() const { return Flags.Get(TTerrainFlags::Enabled); }
    void SetEnabled(bool AEnabled) { Flags.Set(TTerrainFlags::Enabled, AEnabled); }
    bool GetSelected() const { return Flags.Get(TTerrainFlags::Selected); }
    void SetSelected(bool value) { Flags.Set(TTerrainFlags::Selected, value); }
    bool GetLimitsInvalidated() const { return Flags.Get(TTerrainFlags::LimitsInvalidated); }
    void SetLimitsInvalidated(bool value) { Flags.Set(TTerrainFlags::LimitsInvalidated, value); }
    double GetminX() const { return FX; }
    double GetminY() const { return FY; }
    double GetmaxX() const { return FX; }
    double GetmaxY() const { return FY; }
    // max(|xi - X|, |yi - Y|), not the Euclidean distance.
    double DistFromItem(double xi, double yi) const;
    // Bounds included.
    bool IsItemInBox(double aX1, double aY1, double aX2, double aY2) const
    {
        return aX1 <= FX && FX <= aX2 && aY1 <= FY && FY <= aY2;
    }
    // Sets the deletion mark only; the deletion pass removes the point.
    void DeleteItem() { Flags.SetDeleted(true); }

    // ---- setters that reach the terrain ----
    void SetName(TTerrain& T, const std::string& AName);
    // Nothing when the value equals the stored one exactly; otherwise the
    // point leaves the quadtree (queued for re-insertion), then the value is
    // stored, the project marked changed and the streams invalidated.
    void SetX(TTerrain& T, double aX);
    void SetY(TTerrain& T, double aY);
    // As SetX without the quadtree step.
    void SetZ(TTerrain& T, double aZ);
    void SetColor(TTerrain& T, uint32_t AColor);
    // Moves the point to a layer, keeping both layers' point counts.
    void DoSetLayer(TTerrainLayer* ALayer);
    void SetLayer(TTerrain& T, TTerrainLayer* ALayer);
    // A name that the terrain has no layer of changes nothing.
    void SetLayer(TTerrain& T, const std::string& ALayerName);
    // Stores the layer without touching the previous one (used after loading).
    void FixLayer(TTerrainLayer* ALayer);
    void Translate(TTerrain& T, double OffsetX, double OffsetY, double OffsetZ);
    // Counter-clockwise by aAngle degrees about (XOff, YOff), through SetX and SetY.
    void Rotate(TTerrain& T, double XOff, double YOff, double aAngle);

    // ---- side tables ----
    int32_t GetPOBLine(const TTerrain& T) const;
    int32_t GetPOBSegment(const TTerrain& T) const;
    void SetPOBLine(TTerrain& T, int32_t Value);
    void SetPOBSegment(TTerrain& T, int32_t Value);
    int32_t GetTriangle(const TTerrain& T) const;
    void SetTriangle(TTerrain& T, int32_t Value);
    float GetIntensityE(const TTerrain& T) const;
    void SetIntensityE(TTerrain& T, float Value);
    // The stored single-precision normal; (0, 0, 0) without the table.
    TVector3pack GetNormalE(const TTerrain& T) const;
    void SetNormalE(TTerrain& T, const TVector3pack& Value);
    TTerrainPointTextData* TextLabelData(TTerrain& T) const;

    // ---- walks and index maintenance ----
    // Appends to the terrain's scratch list (gItem) every triangle that has
    // this point as a vertex, each once, and sets their visited marks; the
    // caller clears them. Walks the fan around the point through the edges,
    // and finds further fans of a non-manifold point through the terrain's
    // point-to-triangle fans instead of a scan of the triangle list.
    // ETerrainStructureInvalid when a triangle lacks an expected edge.
    void GetTriangleList(TTerrain& T) const;
    // Moves the point's recorded triangle to a neighbour around the point.
    void GetNextTriangle(TTerrain& T) const;
    // In the lines through the point, replaces the point index Index1 by Index2.
    void ReplacePOBLinks(TTerrain& T, int32_t Index1, int32_t Index2) const;
    // Exchanges this point and the point at AIndex, rewriting every triangle,
    // edge and line that names either. Takes the terrain's point list entry,
    // not a copy: `T.PointList[i].SwapWith(T, a)`.
    void SwapWith(TTerrain& T, int32_t AIndex);
};
// Kept small: a large network holds millions of points.
static_assert(sizeof(TTerrainPoint) == 56);

}  // namespace vialtro
