// The drawing of a raster terrain: its nodes as grey points and its cells
// as lit, textured quadrilaterals in the plan view or the software 3D view.
#include "terrain/terrain_dem2.h"

#include "terrain/color_scale2.h"
#include "terrain/modifier_keys.h"
#include "terrain/terrain.h"
#include "terrain/terrain_scale_colors.h"
#include "terrain/terrain_view.h"
#include "terrain/terrain_view_settings.h"

#include "engine/colors.h"
#include "engine/immediate_2d.h"
#include "engine/immediate_3d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "graphics/grx.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;
using Source = TTerrainSetShadingColorSource;

namespace {

// The default rounding mode sends halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int64_t Round(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

// The columns c0..c1 of the view's window (left, right); none when empty.
void ViewColumns(const TTerrainDEM2& d, double Left, double Right, int64_t& C0, int64_t& C1)
{
    // Window edges become fractional columns and are widened outward to whole ones. With XPosition
    // 100 and XDistance 10, a window from 125 to 148 gives 2.5 and 4.8, hence columns 2 to 5. A
    // window beside the raster leaves C0 above C1, so the callers' loops do not run.
    const double u = (Left - d.XPosition) / d.XDistance, v = (Right - d.XPosition) / d.XDistance;
    C0 = static_cast<int64_t>(std::max(0.0, std::floor(std::min(u, v))));
    C1 = static_cast<int64_t>(std::min<double>(d.XCount - 1, std::ceil(std::max(u, v))));
}

bool Drawable(const TTerrainDEM2& d)
{
    // Both drawing methods divide by the cell sizes and index Heights, so they return early unless
    // this holds.
    return d.Sized() && d.XCount > 0 && d.YCount > 0 && d.XDistance != 0 && d.YDistance != 0 &&
           std::isfinite(d.XDistance) && std::isfinite(d.YDistance);
}

// Rounds a non-negative From up to a multiple of Step: 7 with step 4 gives 8. Thinned drawing thus
// picks the same nodes wherever the window starts, and the picture does not shimmer while panning.
int64_t FirstMultiple(int64_t From, int64_t Step) { return (From + Step - 1) / Step * Step; }

}  // namespace

int64_t TTerrainDEM2::PlanQuadStep(double XDistance, double ViewScaleX, bool Ctrl)
{
    const double pixels = std::fabs(XDistance * ViewScaleX);
    // The negated comparisons also catch NaN, which gets step 1 like a zero width does.
    if (Ctrl || !(pixels < 1) || !(pixels > 0))
        return 1;
    // A cell 0.3 pixels wide gives 3.33, so every third node is used.
    return std::max<int64_t>(1, Round(1 / pixels));
}

double TTerrainDEM2::TextureCoordinate(double H, const TColorScale2* ElevationScale)
{
    if (!ElevationScale || ElevationScale->GetCount() <= 0 || ElevationScale->IsSingleInfiniteInterval())
        return 0;
    try {
        const double min = ElevationScale->MinRealValue(), range = ElevationScale->MaxRealValue() - min;
        // With a ramp from 100 to 300 the height 150 gives 0.25. A ramp of zero range is treated
        // as 128 units wide and centred on its value, so 32 above it gives 0.75. Heights beyond
        // the ramp fall outside 0 to 1.
        return range != 0 ? (H - min) / range : (H - min) / 128 + 0.5;
    } catch (const EScaleList&) {
        return 0;
    }
}

double TTerrainDEM2::GreyLevel(double H, double MinimumZ, double MaximumZ)
{
    const double range = MaximumZ - MinimumZ;
    // The lowest height gets 0.2, so it does not vanish into black, and the highest gets 1;
    // halfway is 0.6. A flat terrain is 0.2 throughout.
    return range != 0 ? (H - MinimumZ) * 0.8 / range + 0.2 : 0.2;
}

void TTerrainDEM2::DrawPoints(const TTerrain& Owner, TGrx& DrawingGrx) const
{
    if (!Drawable(*this))
        return;
    double left, right, bottom, top;
    DrawingGrx.GetExtents(left, right, bottom, top);
    int64_t c0, c1;
    ViewColumns(*this, left, right, c0, c1);
    // With a negative YDistance the bottom edge has the larger row number, hence the swap. For
    // YPosition 100, YDistance -10 and a window from 52 to 87, a is 5 and b is 1, giving rows 1 to
    // 5.
    double a = std::ceil((bottom - YPosition) / YDistance), b = std::floor((top - YPosition) / YDistance);
    if (b < a)
        std::swap(a, b);
    const int64_t r0 = static_cast<int64_t>(std::max(0.0, a));
    const int64_t r1 = static_cast<int64_t>(std::min<double>(YCount - 1, b));
    // The node spacing in units of five pixels. One pixel between nodes gives 0.2, so every fifth
    // node is drawn in both directions.
    const double s = XDistance * DrawingGrx.ViewScaleX / 5;
    const int64_t m = s < 1 && s > 0 ? std::max<int64_t>(1, Round(1 / s)) : 1;
    vcPushState(vcsmColor);
    vcSetColor4f(1, 1, 1, 1);
    vcBeginFormat(vcpmPoints, vcvfVertex2d | vcvfColor);
    for (int64_t j = FirstMultiple(r0, m); j <= r1; j += m)
        for (int64_t i = FirstMultiple(c0, m); i <= c1; i += m) {
            if (!Valid(i, j))
                continue;
            const float g = static_cast<float>(GreyLevel(Height(i, j), Owner.MinimumZ, Owner.MaximumZ));
            vcSetColor4f(g, g, g, 1);
            vcAddVertex2(XPosition + i * XDistance, YPosition + j * YDistance);
        }
    vcEnd();
    vcPopState();
}

void TTerrainDEM2::DrawQuads(const TTerrain& Owner, TGrx& DrawingGrx) const
{
    const TTerrainViewSettings& vs = Owner.GetViewSettings(DrawingGrx);
    const TTerrainSetShading& shading = Owner.GetViewSettingsShading(DrawingGrx);
    if (!Drawable(*this))
        return;
    ITerrain3dView* view3d = dynamic_cast<ITerrain3dView*>(&DrawingGrx);
    int64_t c0 = 0, c1 = XCount - 1, r0 = 0, r1 = YCount - 1, L = 1;
    if (view3d) {
        // A 3D view takes the whole raster and thins it by size alone: 4000 x 3000 nodes give a
        // step of 6 in both directions, about 333,000 quads.
        L = std::max<int64_t>(1, static_cast<int64_t>(XCount) * YCount / 2000000);
    } else {
        double left, right, bottom, top;
        DrawingGrx.GetExtents(left, right, bottom, top);
        ViewColumns(*this, left, right, c0, c1);
        const double a = (bottom - YPosition) / YDistance, b = (top - YPosition) / YDistance;
        // Rounded outward for either sign of YDistance, so that cells cut by the window's edge
        // stay in the range.
        double ra = YDistance < 0 ? std::ceil(a) : std::floor(a), rb = YDistance < 0 ? std::floor(b) : std::ceil(b);
        if (rb < ra)
            std::swap(ra, rb);
        // A window above or below the raster clamps both rows to the same value, and the row loop
        // then draws nothing.
        r0 = static_cast<int64_t>(std::clamp(ra, 0.0, static_cast<double>(YCount - 1)));
        r1 = static_cast<int64_t>(std::clamp(rb, 0.0, static_cast<double>(YCount - 1)));
        L = PlanQuadStep(XDistance, DrawingGrx.ViewScaleX, QueryModifierKeys().Ctrl);
    }

    const TTerrainSetShadingTriangleLighting& light = shading.Triangles.Lighting;
    const vcTVector3 D = light.Direction;
    const double ambient = light.Ambient;
    const bool lit = light.Enabled;
    const TTerrainSetColorMappingElevation& elevation = shading.ColorMapping.Elevation;
    const TColorScale2* elevationScale = elevation.ColorScale.get();
    const Source source = shading.Triangles.Source;

    vcPushState(vcsmAll);
    if (vs.TriangleFaces)
        vcSetSurfaceShaderOp(1);
    switch (source) {
    case Source::csTerrainColor:
    case Source::csColor:
    case Source::csSlope:
        vcSetTextureShaderArg1(0);
        vcSetTextureShaderOp(0);
        break;
    case Source::csElevation:
        vcSetTexture(elevation.GetTexture(), 0);
        if (elevationScale && elevationScale->GetCount() > 0) {
            // Heights beyond the ramp have coordinates outside 0 to 1; the border colours are the
            // ramp's first and last shades.
            vcSetTextureBorderLoColor(vcColor3ToARGB(elevationScale->GetShadeColor(0), 1.0));
            vcSetTextureBorderHiColor(vcColor3ToARGB(elevationScale->GetShadeColor(elevationScale->GetCount() - 1), 1.0));
        }
        vcSetTextureMagFilter(0);
        vcSetTextureMinFilter(0);
        vcSetTextureShaderArg1(1);
        if (lit) {
            vcSetTextureShaderArg2(0);
            vcSetTextureShaderOp(2);
        } else {
            vcSetTextureShaderArg1(1);
            vcSetTextureShaderOp(0);
        }
        break;
    default: break;
    }
    vcSetColor4f(1, 1, 1, 1);
    DrawingGrx.StatsDrawCount = 0;

    // The ramp coordinate of a height, as TextureCoordinate gives it.
    double texMin = 0, texScale = 0, texOffset = 0;
    // Worked out once here so that each vertex needs only a multiplication and an addition. A
    // texScale of 0 marks a missing or unusable scale and makes every coordinate 0. Keep this in
    // step with TextureCoordinate.
    if (elevationScale && elevationScale->GetCount() > 0 && !elevationScale->IsSingleInfiniteInterval()) {
        try {
            texMin = elevationScale->MinRealValue();
            const double range = elevationScale->MaxRealValue() - texMin;
            texScale = range != 0 ? 1 / range : 1.0 / 128;
            texOffset = range != 0 ? 0 : 0.5;
        } catch (const EScaleList&) {
            texScale = 0;
        }
    }
    TScaleColors slopeColors(shading.ColorMapping.Slope);
    // Drops the alpha of the view's colour and makes it opaque: 0x80112233 becomes 0xFF112233.
    const uint32_t terrainColor = (vs.Color & 0xFFFFFFu) | 0xFF000000u;
    uint32_t color = 0xFFFFFFFFu;
    // Corners are relative to the raster's origin, which keeps large map coordinates out of the
    // normal's arithmetic. The origin is added back when the vertices are sent.
    auto corner = [this](int64_t i, int64_t j) {
        return vcTVector3{{{i * XDistance, j * YDistance, Height(i, j)}}};
    };
    // The far corners are L further on, so stopping at r1 - L keeps them within the raster. With
    // r1 = 9 and L = 4, quads start at rows 0 and 4.
    for (int64_t j = FirstMultiple(r0, L); j <= r1 - L; j += L) {
        if (view3d)
            vcBegin3(vcpmQuads3, false);
        else
            vcBeginFormat(vcpmQuads, vcvfVertex2d | vcvfColor | vcvfTexCoord1f);
        for (int64_t i = FirstMultiple(c0, L); i <= c1 - L; i += L) {
            const int64_t ci[4] = {i, i + L, i + L, i}, cj[4] = {j, j, j + L, j + L};
            // Tested before any vertex is sent, so that the vertices stay in groups of four.
            if (!Valid(ci[0], cj[0]) || !Valid(ci[1], cj[1]) || !Valid(ci[2], cj[2]) || !Valid(ci[3], cj[3]))
                continue;
            vcTVector3 P[4];
            for (int k = 0; k < 4; ++k)
                P[k] = corner(ci[k], cj[k]);
            // The normal comes from corners 0, 1 and 2. Exchanging A and C with the sign of
            // YDistance makes it point downward either way, given a positive XDistance: a flat
            // cell has nz = -1.
            const vcTVector3& A = YDistance < 0 ? P[0] : P[2];
            const vcTVector3& C = YDistance < 0 ? P[2] : P[0];
            const double ux = P[1].X - A.X, uy = P[1].Y - A.Y, uz = P[1].Z - A.Z;
            const double wx = C.X - A.X, wy = C.Y - A.Y, wz = C.Z - A.Z;
            double nx = uy * wz - uz * wy, ny = uz * wx - ux * wz, nz = ux * wy - uy * wx;
            const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
            if (len > 0) {
                nx /= len;
                ny /= len;
                nz /= len;
            }
            // Rounding can push nz slightly past 1 in size, for which acos returns NaN.
            nz = std::clamp(nz, -1.0, 1.0);
            const double dot = nx * D.X + ny * D.Y + nz * D.Z;
            // With ambient 0.3 and dot 0.5 the light is 0.65; a face turned away keeps the ambient
            // part only.
            double e = dot < 0 ? ambient : ambient + (1 - ambient) * dot;
            // A NaN height passes Valid and reaches this point as a NaN light, which must not be
            // converted to an integer below.
            if (!std::isfinite(e))
                e = ambient;
            switch (source) {
            case Source::csTerrainColor:
            case Source::csColor:
                color = lit ? vcARGBScale(terrainColor, e) | 0xFF000000u : terrainColor;
                break;
            case Source::csElevation: {
                // The vertex carries just the light, as a grey: 0.6 gives 153. The hue comes from
                // the ramp texture through u.
                const uint32_t g = static_cast<uint32_t>(std::clamp<int64_t>(Round(255 * e), 0, 255));
                color = 0xFF000000u | g << 16 | g << 8 | g;
                break;
            }
            case Source::csSlope: {
                // The slope in percent. The normal points down, so -nz is the cosine of the
                // inclination: 0.7071 is 45 degrees, or 100.
                const double slope = std::tan(std::acos(-nz)) * 100;
                color = slopeColors.Packed(slope) | 0xFF000000u;
                if (lit)
                    color = vcARGBScale(color, e) | 0xFF000000u;
                break;
            }
            default: break;
            }
            vcSetColor(color);
            ++DrawingGrx.StatsDrawCount;
            for (int k = 0; k < 4; ++k) {
                const double x = XPosition + P[k].X, y = YPosition + P[k].Y, h = P[k].Z;
                const float u = static_cast<float>(texScale != 0 ? (h - texMin) * texScale + texOffset : 0);
                // The two interfaces differ in order: the texture coordinate precedes its vertex
                // in 3D and follows it in the plan view.
                if (view3d) {
                    vcSetTexCoord3(u, 0);
                    vcVertex3v(view3d->TransformVector(x, y, h));
                } else {
                    vcAddVertex2(x, y);
                    vcTexCoord1f(u);
                }
            }
        }
        if (view3d)
            vcEnd3();
        else
            vcEnd();
    }
    vcPopState();
}

}  // namespace vialtro
