/*
 * Answers height, slope and surface queries on a raster of XCount x YCount height nodes, where
 * NoDataHeight marks a void. A world point is turned into the index of its cell's lowest node by
 * GetIndexAt, then the nodes around it are checked with Valid and interpolated. Methods that walk
 * or sample the raster test Sized first, because Valid looks at index ranges and not at how many
 * heights are stored. CalcExtents fills the valid ranges per row and column from the current
 * heights, so they need computing again after heights change.
 */
#include "terrain/terrain_dem2.h"

#include "core/real_point.h"
#include "geometry/space_helpers.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

bool TTerrainDEM2::Sized() const
{
    // The counts are widened before multiplying, since a 32-bit product could overflow on a large
    // raster.
    return XCount > 0 && YCount > 0 &&
           Heights.size() >= static_cast<size_t>(XCount) * static_cast<size_t>(YCount);
}

double PlanTriangleArea(const double (&P)[3][3])
{
    // Half the cross product of two edges in x and y; fabs makes the result independent of
    // winding, which differs between the two triangles of a cell.
    return std::fabs((P[1][0] - P[0][0]) * (P[2][1] - P[0][1]) - (P[2][0] - P[0][0]) * (P[1][1] - P[0][1])) / 2;
}

double SpaceTriangleArea(const double (&P)[3][3])
{
    const double ux = P[1][0] - P[0][0], uy = P[1][1] - P[0][1], uz = P[1][2] - P[0][2];
    const double vx = P[2][0] - P[0][0], vy = P[2][1] - P[0][1], vz = P[2][2] - P[0][2];
    // Half the length of the 3D cross product. For (0,0,0), (10,0,0), (10,10,10) it is sqrt(100² +
    // 100²) / 2, about 70.7, against a plan area of 50.
    return std::sqrt(std::pow(uy * vz - uz * vy, 2) + std::pow(uz * vx - ux * vz, 2) + std::pow(ux * vy - uy * vx, 2)) / 2;
}

void TTerrainDEM2::ForEachCellTriangle(const std::function<void(const double (&)[3][3])>& Visit) const
{
    if (!Sized())
        return;
    // Valid comes first so that the range is checked before the height is read; isfinite is still
    // needed because a NaN compares unequal to an ordinary void marker and would pass Valid.
    const auto usable = [this](int64_t i, int64_t j) { return Valid(i, j) && std::isfinite(Height(i, j)); };
    for (int64_t j = 0; j + 1 < YCount; ++j)
        for (int64_t i = 0; i + 1 < XCount; ++i) {
            // One unusable corner drops both triangles of the cell.
            if (!usable(i, j) || !usable(i + 1, j) || !usable(i + 1, j + 1) || !usable(i, j + 1))
                continue;
            const auto corner = [this](int64_t a, int64_t b, double (&p)[3]) {
                p[0] = XPosition + static_cast<double>(a) * XDistance;
                p[1] = YPosition + static_cast<double>(b) * YDistance;
                p[2] = Height(a, b);
            };
            double t[3][3];
            corner(i, j, t[0]);
            corner(i + 1, j, t[1]);
            corner(i + 1, j + 1, t[2]);
            Visit(t);
            // Only the middle corner is replaced, so both triangles share the diagonal from (i, j)
            // to (i + 1, j + 1) and wind in opposite directions. The buffer is reused, so a
            // visitor that keeps the points must copy them.
            corner(i, j + 1, t[1]);
            Visit(t);
        }
}

bool TTerrainDEM2::Valid(int64_t i, int64_t j) const
{
    if (i < 0 || j < 0 || i >= XCount || j >= YCount)
        return false;
    return static_cast<double>(Height(i, j)) != static_cast<double>(NoDataHeight);
}

bool TTerrainDEM2::GetIndexAt(double X, double Y, int64_t& iX, int64_t& iY) const
{
    iX = -1;
    iY = -1;
    if (XDistance == 0 || YDistance == 0)
        return false;
    // floor, not truncation: with origin 100 and spacing 10, X = 95 gives -1 and is outside, where
    // truncation would give column 0.
    const double fx = std::floor((X - XPosition) / XDistance);
    const double fy = std::floor((Y - YPosition) / YDistance);
    // Outside the 32-bit range (or not a number) the point is outside.
    if (!(fx >= -2147483648.0 && fx <= 2147483647.0 && fy >= -2147483648.0 && fy <= 2147483647.0))
        return false;
    iX = static_cast<int64_t>(fx);
    iY = static_cast<int64_t>(fy);
    // The indices stay written even when they are off the raster, so callers must go by the return
    // value.
    return iX >= 0 && iX < XCount && iY >= 0 && iY < YCount;
}

int64_t TTerrainDEM2::GetIndexAt(double X, double Y) const
{
    int64_t iX, iY;
    if (!GetIndexAt(X, Y, iX, iY))
        return -1;
    return iY * XCount + iX;
}

double TTerrainDEM2::GetZAt(double X, double Y) const
{
    int64_t iX, iY;
    if (!Sized() || !GetIndexAt(X, Y, iX, iY))
        return NoDataHeight;
    const double x0 = XPosition + static_cast<double>(iX) * XDistance;
    const double y0 = YPosition + static_cast<double>(iY) * YDistance;
    // A point up to one spacing beyond the last row still gets its index, hence the tolerance
    // test: only points practically on the row have a height, interpolated along x alone.
    if (iY == YCount - 1) {
        // Along the last row; its last node has no neighbour to the right.
        if (!(std::fabs(y0 - Y) < 1e-5) || iX + 1 >= XCount || !Valid(iX, iY) || !Valid(iX + 1, iY))
            return NoDataHeight;
        const double h0 = Height(iX, iY), h1 = Height(iX + 1, iY);
        const double x1 = XPosition + static_cast<double>(iX + 1) * XDistance;
        return h0 + (X - x0) / (x1 - x0) * (h1 - h0);
    }
    if (iX == XCount - 1) {
        if (!(std::fabs(x0 - X) < 1e-5) || !Valid(iX, iY) || !Valid(iX, iY + 1))
            return NoDataHeight;
        const double h0 = Height(iX, iY), h1 = Height(iX, iY + 1);
        const double y1 = YPosition + static_cast<double>(iY + 1) * YDistance;
        return h0 + (Y - y0) / (y1 - y0) * (h1 - h0);
    }
    if (!Valid(iX, iY) || !Valid(iX + 1, iY) || !Valid(iX, iY + 1) || !Valid(iX + 1, iY + 1))
        return NoDataHeight;
    // Bilinear blend with u and v as fractions of the cell. Heights 10, 20 on row iY and 30, 40 on
    // the next, at u = 0.25, v = 0.5, give 12.5 and 32.5, so 22.5.
    const double u = (X - x0) / XDistance, v = (Y - y0) / YDistance;
    const double h00 = Height(iX, iY), h10 = Height(iX + 1, iY);
    const double h01 = Height(iX, iY + 1), h11 = Height(iX + 1, iY + 1);
    return (h00 * (1 - u) + h10 * u) * (1 - v) + (h01 * (1 - u) + h11 * u) * v;
}

bool TTerrainDEM2::GetZFromXY(double X, double Y, double& z) const
{
    // z is overwritten even when the result is false, and then holds the marker value.
    z = GetZAt(X, Y);
    return z != Undefined && z != static_cast<double>(NoDataHeight);
}

double TTerrainDEM2::GetZAtWithLod(double X, double Y, int32_t LodStep) const
{
    int64_t i, j;
    if (!Sized() || !GetIndexAt(X, Y, i, j))
        return NoDataHeight;
    // At least 1, which also keeps the modulo below from dividing by zero.
    const int64_t L = std::max<int32_t>(LodStep, 1);
    // Snaps down to the coarse grid: with step 4, column 7 becomes 4 and the coarse cell spans
    // columns 4 to 8.
    i -= i % L;
    j -= j % L;
    auto nodeX = [&](int64_t c) { return XPosition + static_cast<double>(c) * XDistance; };
    auto nodeY = [&](int64_t r) { return YPosition + static_cast<double>(r) * YDistance; };
    if (j == YCount - 1) {
        if (!(std::fabs(nodeY(j) - Y) < 1e-5) || !Valid(i, j) || !Valid(i + 1, j))
            return NoDataHeight;
        const double h0 = Height(i, j), h1 = Height(i + 1, j);
        return h0 + (X - nodeX(i)) / (nodeX(i + 1) - nodeX(i)) * (h1 - h0);
    }
    if (i == XCount - 1) {
        if (!(std::fabs(nodeX(i) - X) < 1e-5) || !Valid(i, j) || !Valid(i, j + 1))
            return NoDataHeight;
        const double h0 = Height(i, j), h1 = Height(i, j + 1);
        return h0 + (Y - nodeY(j)) / (nodeY(j + 1) - nodeY(j)) * (h1 - h0);
    }
    // The coarse cell may reach beyond the raster: no height there.
    if (i + L >= XCount || j + L >= YCount)
        return NoDataHeight;
    // The fourth corner is left out here because the triangle nearest (i, j) does not use it; that
    // half keeps its height even if the far corner is void.
    if (!Valid(i, j) || !Valid(i + L, j) || !Valid(i, j + L))
        return NoDataHeight;
    const double ax = nodeX(i), ay = nodeY(j), az = Height(i, j);
    const double bx = nodeX(i + L), by = nodeY(j), bz = Height(i + L, j);
    const double cx = nodeX(i), cy = nodeY(j + L), cz = Height(i, j + L);
    // The coarse cell is split along the diagonal from (i + L, j) to (i, j + L), so even step 1
    // can differ from GetZAt. With heights 0, 0, 0 and 4 at the far corner, the cell centre gives
    // 0 here but 1 there.
    if (PointInTriangleTol(X, Y, ax, ay, bx, by, cx, cy))
        return InterpolateZInTriangle(X, Y, ax, ay, az, bx, by, bz, cx, cy, cz);
    if (!Valid(i + L, j + L))
        return NoDataHeight;
    const double dx = nodeX(i + L), dy = nodeY(j + L), dz = Height(i + L, j + L);
    return InterpolateZInTriangle(X, Y, bx, by, bz, dx, dy, dz, cx, cy, cz);
}

double TTerrainDEM2::GetSlopeAt(double X, double Y) const
{
    int64_t i, j;
    if (!Sized() || !GetIndexAt(X, Y, i, j))
        return 0;
    // The cells of the last row and column have no far corners: level.
    if (i + 1 >= XCount || j + 1 >= YCount)
        return 0;
    // The origin is omitted because only differences between the nodes enter the normal.
    const double p0x = static_cast<double>(i) * XDistance, p0y = static_cast<double>(j) * YDistance;
    const double p0z = Height(i, j);
    const double p1x = static_cast<double>(i + 1) * XDistance, p1y = p0y, p1z = Height(i + 1, j);
    const double p2x = p0x, p2y = static_cast<double>(j + 1) * YDistance, p2z = Height(i, j + 1);
    double nx, ny, nz;
    CrossProduct3(p1x - p0x, p1y - p0y, p1z - p0z, p2x - p0x, p2y - p0y, p2z - p0z, nx, ny, nz);
    NormalizeVector3(nx, ny, nz);
    // Rounding can push a unit component slightly past 1, for which acos would return NaN.
    nz = std::clamp(nz, -1.0, 1.0);
    // Rise over run, not an angle: spacing 10 with a rise of 10 along x gives the normal (-100, 0,
    // 100), nz about 0.707 and slope 1. The slope is constant over the cell, being that of the
    // triangle at its lowest node.
    return std::tan(std::acos(std::fabs(nz)));
}

void TTerrainDEM2::CalcExtents()
{
    const size_t rows = static_cast<size_t>(std::max(YCount, 0));
    const size_t cols = static_cast<size_t>(std::max(XCount, 0));
    // Sized and zeroed before the early return, so the arrays have an entry per row and column
    // even when nothing is scanned.
    ValidXStart.assign(rows, 0);
    ValidXEnd.assign(rows, 0);
    ValidYStart.assign(cols, 0);
    ValidYEnd.assign(cols, 0);
    if (Heights.size() > 2500000000ull || !Sized())
        return;
    // Start and end are inclusive and ignore gaps: a row with valid nodes at columns 1 and 3 only
    // gives 1 and 3. A row without valid nodes keeps 0 and 0, the same pair as one valid only at
    // column 0.
    for (int64_t r = 0; r < YCount; ++r) {
        for (int64_t c = 0; c < XCount; ++c)
            if (Valid(c, r)) {
                ValidXStart[static_cast<size_t>(r)] = static_cast<int32_t>(c);
                break;
            }
        for (int64_t c = XCount - 1; c >= 0; --c)
            if (Valid(c, r)) {
                ValidXEnd[static_cast<size_t>(r)] = static_cast<int32_t>(c);
                break;
            }
    }
    for (int64_t c = 0; c < XCount; ++c) {
        for (int64_t r = 0; r < YCount; ++r)
            if (Valid(c, r)) {
                ValidYStart[static_cast<size_t>(c)] = static_cast<int32_t>(r);
                break;
            }
        for (int64_t r = YCount - 1; r >= 0; --r)
            if (Valid(c, r)) {
                ValidYEnd[static_cast<size_t>(c)] = static_cast<int32_t>(r);
                break;
            }
    }
}

void TTerrainDEM2::Copyfrom(const TTerrainDEM2& Other)
{
    if (&Other != this)
        *this = Other;
}

}  // namespace vialtro
