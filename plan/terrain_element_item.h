#pragma once
// The face of one element of a terrain (a point, a triangle or a terrain
// line) as an item of the plan view's lists: its limits, distance, box test,
// snap, selection flag and plain drawing, all answered from the element in
// the terrain's lists at the time of asking (nothing is cached here, so a
// moved point moves its face). The terrain keeps its elements by value and
// by index; an index that the terrain no longer holds answers nothing
// (infinitely far, empty limits, not selected).
#include "graphics/grx_item.h"

#include <cstdint>
#include <string>

namespace vialtro {

class TTerrain;

inline constexpr int TerrainPointItem = 0;
inline constexpr int TerrainTriangleItem = 1;
inline constexpr int TerrainLineItem = 2;

// Snap codes of terrain elements: a point, a triangle edge.
inline constexpr int SnapTerrainPoint = 155;
inline constexpr int SnapTerrainEdge = 156;

class TTerrainElementItem : public TGrxItem {
public:
    TTerrainElementItem(TTerrain& Terrain, int Kind, int32_t Index);

    TTerrain& Terrain() const { return *FTerrain; }
    int Kind() const { return FKind; }
    int32_t Index() const { return FIndex; }
    // The element is still in the terrain's list.
    bool Exists() const;

    std::string ObjectIdentifier() const override;
    bool GetSelected() const override;
    void SetSelected(bool value) override;
    double GetmaxX() const override { return Limit(2); }
    double GetmaxY() const override { return Limit(3); }
    double GetminX() const override { return Limit(0); }
    double GetminY() const override { return Limit(1); }
    bool GetLimitsInvalidated() const override { return false; }
    void SetLimitsInvalidated(bool) override {}
    // Only the plan view's list position, which the face does not keep.
    void SetSecondaryZIndex(int) override {}
    // Widens the view's limits by the element's.
    void ReCalcLimits() override;
    double DistFromItem(double xi, double yi, TFloatData& floatData) override;
    double SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes) override;
    bool IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect) override;
    // A terrain line as a polyline in its colour; points and triangles are
    // drawn by their terrain.
    void Draw() override;
    void DrawSelected() override;

private:
    // minX, minY, maxX, maxY of the element (k 0..3).
    double Limit(int k) const;

    TTerrain* FTerrain;
    int FKind;
    int32_t FIndex;
};

}  // namespace vialtro
