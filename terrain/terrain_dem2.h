#pragma once
// TTerrainDEM2: the raster terrain, a regular grid of single-precision
// heights that answers a terrain's height queries in raster mode.
//
// Node (i, j) lies at (XPosition + i XDistance, YPosition + j YDistance) and
// is Heights[j XCount + i]. XDistance is positive; YDistance is negative when
// the first row is the northern-most, and every query accepts either sign.
// A node is valid when its value differs from NoDataHeight (compared as
// doubles; a NaN node is valid). Cell (i, j) has the corners (i, j),
// (i + 1, j), (i + 1, j + 1), (i, j + 1); points on the line of the last row
// or column are answered along that line. No query reads outside Heights.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace vialtro {

class TColorScale2;
class TGrx;
class TStream;
class TTerrain;
class TTerrainRecordIn;
class TTerrainRecordOut;

// The plan area and the sloping area of a triangle given as X, Y, Z triples.
double PlanTriangleArea(const double (&P)[3][3]);
double SpaceTriangleArea(const double (&P)[3][3]);

class TTerrainDEM2 {
public:
    double XPosition = 0, YPosition = 0;
    double XDistance = 0, YDistance = 0;
    int32_t XCount = 0, YCount = 0;
    float NoDataHeight = -98765.0f;
    std::vector<float> Heights;
    std::vector<int32_t> ValidXStart, ValidXEnd;  // per row: first and last valid column
    std::vector<int32_t> ValidYStart, ValidYEnd;  // per column: first and last valid row

    // The cell of a plan point; true when inside.
    bool GetIndexAt(double X, double Y, int64_t& iX, int64_t& iY) const;
    // The element index of the cell's first node, -1 outside.
    int64_t GetIndexAt(double X, double Y) const;
    // The interpolated height; NoDataHeight where there is none.
    double GetZAt(double X, double Y) const;
    // z := GetZAt; true when it differs from -98765 and from NoDataHeight.
    bool GetZFromXY(double X, double Y, double& z) const;
    // The height on the coarser grid of every LodStep-th node.
    double GetZAtWithLod(double X, double Y, int32_t LodStep) const;
    // The tangent of the inclination of the cell; 0 outside.
    double GetSlopeAt(double X, double Y) const;
    // The surface of the raster as triangles: every cell whose four corners
    // hold finite valid heights, split along its (i, j)-(i + 1, j + 1)
    // diagonal. Visit gets the three corners as X, Y, Z triples.
    void ForEachCellTriangle(const std::function<void(const double (&)[3][3])>& Visit) const;
    // Sizes and fills the four valid-extent arrays.
    void CalcExtents();
    void Copyfrom(const TTerrainDEM2& Other);

    bool Valid(int64_t i, int64_t j) const;
    double Height(int64_t i, int64_t j) const { return Heights[static_cast<size_t>(j * XCount + i)]; }
    // Whether Heights holds XCount x YCount values (a raster whose array is
    // shorter answers no height).
    bool Sized() const;

    // ---- drawing (Owner: the terrain of this raster) ----
    // The valid nodes in view as grey points, lighter higher up between the
    // terrain's height extents; every m-th node when they lie closer than
    // five pixels.
    void DrawPoints(const TTerrain& Owner, TGrx& DrawingGrx) const;
    // The cells whose four corners are valid as lit quadrilaterals coloured
    // by the shading's triangle source (the elevation ramp as a texture), in
    // the plan view (about one cell per pixel; every cell while Ctrl is
    // held) or, for a 3D view, in its object's frame. Counts the cells in
    // the view's StatsDrawCount.
    void DrawQuads(const TTerrain& Owner, TGrx& DrawingGrx) const;
    // The plan step of cells XDistance wide at ViewScaleX pixels per unit.
    static int64_t PlanQuadStep(double XDistance, double ViewScaleX, bool Ctrl);
    // The elevation ramp's coordinate of a height.
    static double TextureCoordinate(double H, const TColorScale2* ElevationScale);
    // The grey of a node's point.
    static double GreyLevel(double H, double MinimumZ, double MaximumZ);

    // ---- storage ----
    // The header: position, cell sizes (float64 each), counts (int32 each),
    // the no-data height as float64, an int32 0, the version byte 2, the
    // no-data height as float32 and the height count as int64.
    void SaveToStream(TTerrainRecordOut& Out) const;
    // Reads the header (an int32 count other than 0 stands for the int64
    // count; with the version byte 1 or missing the origin moves half a cell
    // in X and Y; without the float32 no-data height the float64 one stands).
    // The heights are read by LoadFromStreamEx. False, with the raster
    // emptied, when the count is not XCount x YCount.
    bool LoadFromStream(TTerrainRecordIn& In);
    // All heights as float32 in one zlib stream (default compression).
    void SaveToStreamEx(TStream& St) const;
    // Reads XCount x YCount heights from the zlib stream that fills the rest
    // of St. False, with the raster emptied, when the count is more than
    // MaxInflation times the bytes left or the stream does not deliver them.
    bool LoadFromStreamEx(TStream& St);
    // Empties the counts and the heights.
    void Empty();
    static constexpr int64_t MaxInflation = 1032;
};

}  // namespace vialtro
