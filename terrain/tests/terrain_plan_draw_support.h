/*
 * Builds the scene and the view with which plan drawing is tested in memory. Ground heights come
 * from a formula, so the grid, its contours and the expected colours can be worked out by hand. A
 * terrain is handed to the view with Show, which makes its settings entry; Render then aims the
 * context at an off-screen picture, sets centre and scale and draws. While it draws, the terrain
 * asks the view back for its settings and shading, so Show has to come before Render. The view
 * only points at terrains and pictures, and their owners must keep them alive.
 */
#pragma once
// The plan drawing tests' view: a 2D view over one terrain that keeps the
// terrain's view settings and the shading as a plan view does, rendered
// into an off-screen software context; and colour scales of fixed limits.
#include "terrain_test_support.h"

#include "terrain/terrain.h"
#include "terrain/terrain_view.h"
#include "terrain/terrain_view_settings.h"

#include "document/project.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/viewport.h"
#include "graphics/grx2d.h"

#include <cmath>
#include <numbers>
#include <string>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vialtro::terrain_test {

// Intervals [Limits[i], Limits[i + 1]) with the given shades; continuous
// colours run linearly from an interval's shade to the next one's.
class TFixedScale : public TColorScale2 {
public:
    // Takes one more limit than shades, in ascending order: seven limits bound six intervals.
    TFixedScale(std::vector<double> limits, std::vector<polyra::vcTColor3> shades)
        : Limits(std::move(limits)), Shades(std::move(shades))
    {
    }
    std::vector<double> Limits;
    std::vector<polyra::vcTColor3> Shades;

    // Returns -1 for a value below the first limit, at or above the last one, or NaN, since every
    // comparison then fails.
    int32_t Find(double v) const
    {
        for (size_t i = 0; i + 1 < Limits.size(); ++i)
            if (Limits[i] <= v && v < Limits[i + 1])
                return static_cast<int32_t>(i);
        return -1;
    }
    // A value outside all intervals takes the first shade here, even one above the last limit,
    // whereas the overload below throws.
    polyra::vcTColor3 GetColorFromValue(double v) const override { return GetShadeColor(std::max(Find(v), 0)); }
    polyra::vcTColor3 GetColorFromValue(double v, int32_t) const override
    {
        const int32_t i = Find(v);
        if (i < 0)
            throw EColorScaleInterval("Containing interval not found for value");
        const double a = Limits[static_cast<size_t>(i)], b = Limits[static_cast<size_t>(i) + 1];
        // The last interval has no next shade, so it blends with itself and stays flat.
        const polyra::vcTColor3 c0 = GetShadeColor(i), c1 = GetShadeColor(std::min(i + 1, GetCount() - 1));
        // An infinite end would make the fraction NaN, so such intervals keep their own shade.
        // With limits 105 and 110, 107.5 gives t = 0.5, halfway to the next shade.
        const double t = std::isfinite(a) && std::isfinite(b) && b > a ? (v - a) / (b - a) : 0;
        return {c0.R + (c1.R - c0.R) * t, c0.G + (c1.G - c0.G) * t, c0.B + (c1.B - c0.B) * t};
    }
    bool IsSingleInfiniteInterval() const override
    {
        return Limits.size() == 2 && std::isinf(Limits[0]) && std::isinf(Limits[1]);
    }
    // The lowest finite limit, skipping an infinite first one; 0 when no limit is finite.
    double MinRealValue() const override
    {
        for (double v : Limits)
            if (std::isfinite(v))
                return v;
        return 0;
    }
    double MaxRealValue() const override
    {
        for (auto it = Limits.rbegin(); it != Limits.rend(); ++it)
            if (std::isfinite(*it))
                return *it;
        return 0;
    }
    int32_t GetCount() const override { return static_cast<int32_t>(Limits.size()) - 1; }
    std::vector<double> GetLimits() const override { return Limits; }
    polyra::vcTColor3 GetShadeColor(int32_t i) const override
    {
        // Indexes past either end take the nearest shade; there must be at least one.
        return Shades.at(static_cast<size_t>(std::clamp(i, 0, static_cast<int32_t>(Shades.size()) - 1)));
    }
};

inline double Hill(double x, double y)
{
    // The top is near (110, 130), where the height is 100 + 30 + 2.2 = 132.2; far from it only the
    // gentle rise to the east remains.
    const double dx = x - 110, dy = y - 130;
    return 100 + 30 * std::exp(-(dx * dx + dy * dy) / 5000.0) + 0.02 * x;
}

// A 25 x 25 hill 240 m wide in two layers (west, east), named points, a
// breakline across it, its perimeter, triangle colours in four bands, and
// contours every 2 m (major every 10 m) traced as the circles they nearly are.
struct THillTerrain {
    TTerrain T{nullptr};
    THillTerrain()
    {
        TTerrainLayer* west = T.NewLayer();
        TTerrainLayer* east = T.NewLayer();
        T.CurrentLayer = west;
        GridNetwork(T, 25, 10, Hill, [](int, int) { return false; });
        for (int32_t i = 0; i < T.PointCount(); ++i) {
            TTerrainPoint& p = T.PointList[static_cast<size_t>(i)];
            p.FName = "P" + std::to_string(i + 1);
            // The middle column, x = 120, belongs to the west layer.
            p.FLayer = p.FX > 120 ? east : west;
            p.FColor = p.FY > 120 ? 0xFFFF00 : 0x00FFFF;
        }
        for (TTerrainTriangle& t : T.TriangleList) {
            const TTerrainPoint& p = T.PointList[static_cast<size_t>(t.Points[0])];
            static const uint32_t bands[4] = {0x4060C0, 0x40A060, 0xC0A040, 0xA04040};
            // A triangle takes the band of its first corner. Dividing by 60.01 instead of 60 keeps
            // x = 240 in band 3; 240 / 60 = 4 would wrap round to band 0.
            t.FColor = bands[static_cast<int>(p.FX / 60.01) % 4];
        }
        TTerrainLine& brk = T.NewLine(pobBreakline);
        // Points are numbered 25 to a row, so this picks the diagonal 0, 26, 52 up to 624.
        for (int i = 0; i < 25; ++i)
            brk.POBPointList.push_back(i * 25 + i);
        brk.FColor = 0xFF4040;
        TTerrainLine& per = T.NewLine(pobPerimeter);
        // The four loops go round the edge, each leaving its last corner to the next, so the 96
        // edge points appear once and the start is not repeated.
        for (int i = 0; i < 24; ++i)
            per.POBPointList.push_back(i);
        for (int j = 0; j < 24; ++j)
            per.POBPointList.push_back(j * 25 + 24);
        for (int i = 24; i > 0; --i)
            per.POBPointList.push_back(24 * 25 + i);
        for (int j = 24; j > 0; --j)
            per.POBPointList.push_back(j * 25);
        per.FColor = 0x40FF40;
        for (int z = 102; z <= 128; z += 2) {
            TTerrainContour& c = T.NewContour();
            c.Z = z;
            c.Major = z % 10 == 0;
            c.Color = c.Major ? 0xFF8000 : 0x804000;
            // Solves the hill's height on rays out of its top (the slope term
            // moves the circles slightly).
            for (int k = 0; k <= 12; ++k) {
                // k = 12 comes back to the first ray, which closes the ring.
                const double a = 2 * std::numbers::pi * k / 12;
                double lo = 0, hi = 200;
                // Halves the bracket, moving outwards while the ground is still above z. Due east
                // the ground never drops to 102, so that ray ends at r = 200, x = 310, and the
                // test below discards it.
                for (int it = 0; it < 50; ++it) {
                    const double m = (lo + hi) / 2;
                    (Hill(110 + m * std::cos(a), 130 + m * std::sin(a)) > z ? lo : hi) = m;
                }
                const double r = (lo + hi) / 2;
                const double x = 110 + r * std::cos(a), y = 130 + r * std::sin(a);
                if (x >= 0 && x <= 240 && y >= 0 && y <= 240)
                    c.NewPoint(-1, x, y);
            }
        }
        T.ContoursChanged = true;
    }
};

class TTerrainTestView : public TGrx2d, public ITerrainView {
public:
    explicit TTerrainTestView(TCloneable* owner) : TGrx2d(owner) {}
    int32_t ViewType() const override { return ViewTypePlan; }
    bool Load(TKesFile&, const std::string&) override { return false; }
    void Save(TKesFile&, const std::string&) override {}
    // Until the first Render there is no target and the base view's context is used.
    polyra::vcTContext* GetContext() override { return Target ? Target : TGrx2d::GetContext(); }
    void Draw() override
    {
        for (TTerrain* t : Terrains)
            t->Draw(*this);
    }
    void DrawDemonstration() override { Draw(); }
    void FillGrxList(int) override {}
    void ReCalcLimits() override {}
    void SelectItemsInBox(double, double, double, double) override {}
    std::vector<TGrxItem*> FindItemListNear(double, double, double) override { return {}; }
    TGrxItem* FindItemNear(double, double, double, TFloatData&) override { return nullptr; }
    double SnapOnItem(double, double, double&, double&) override { return Undefined; }

    TTerrainViewSettings& TerrainViewSettings(const TTerrain& Terrain) override
    {
        // Matches by address; a terrain shown twice gets its first entry.
        for (TTerrainViewSettings& vs : Settings)
            if (vs.Terrain == &Terrain)
                return vs;
        throw std::out_of_range("Terrain view settings not found");
    }
    TTerrainSetShading& TerrainShading() override { return Shading; }

    // Settings for the terrain with an entry for each of its layers.
    TTerrainViewSettings& Show(TTerrain& t)
    {
        Terrains.push_back(&t);
        // The returned reference points into the vector and dies when it grows, so reserve room
        // before showing several terrains.
        TTerrainViewSettings& vs = Settings.emplace_back();
        vs.Terrain = &t;
        for (auto& l : t.Layers)
            vs.InsertLayer(l.get());
        return vs;
    }
    // Draws the world into the off-screen context, centred on (x, y) at scale.
    void Render(polyra::vcTOffScreen& off, double x, double y, double scale)
    {
        Target = &off;
        polyra::vcSetContext(&off);
        const double w = off.GetWidth(), h = off.GetHeight();
        // One window unit is one pixel, so scale is pixels per world unit: 320 pixels at 1.2 show
        // about 267 m.
        polyra::vcSetWindow(-w / 2, w / 2, -h / 2, h / 2);
        ViewX = x;
        ViewY = y;
        ViewScaleX = ViewScaleY = scale;
        ChangeWorld();
        RenderScene();
    }

    polyra::vcTContext* Target = nullptr;
    std::vector<TTerrain*> Terrains;
    std::vector<TTerrainViewSettings> Settings;
    TTerrainSetShading Shading;
};

}  // namespace vialtro::terrain_test
