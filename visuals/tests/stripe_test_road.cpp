/*
 * Builds a small road whose geometry comes from one place: GetFrame turns a station into an axis
 * point, slopes and limits. The constructor samples it at the cross sections to fill the quad tree
 * with triangles, and GetPointFromDistance interpolates between the same sections, so both
 * describe straight pieces from section to section. The stations have to be ascending and at least
 * one must be given. The engine application has to exist for the road's whole life, because its
 * texture manager holds the stripe texture.
 */
#include "stripe_test_road.h"

#include "core/error.h"
#include "engine/application.h"
#include "engine/texture_manager.h"
#include "engine/vectors.h"

#include <algorithm>
#include <cmath>

namespace vialtro::testing {

using namespace polyra;

namespace {
// Where the road surface breaks across, in metres from the axis besides the
// two edges: with one crossfall on both sides the surface is flat between.
constexpr double Breaks[] = {-1, 0, 1};
}

// Length always ends the list, even off the grid: 10 and 4 give 0, 4, 8, 10, while 8 and 4 give 0,
// 4, 8 with no double end. Spacing has to be positive or the loop does not end.
std::vector<double> EvenStations(double Length, double Spacing)
{
    std::vector<double> s;
    for (int64_t k = 0; double(k) * Spacing < Length; ++k)
        s.push_back(double(k) * Spacing);
    s.push_back(Length);
    return s;
}

TStripeTestRoad::TStripeTestRoad(std::vector<double> AStations, double ARadius, double AGrade, double ACrossfall,
                                 double AHalfWidth, bool Terrain)
    : Stations(std::move(AStations)), Radius(ARadius), Grade(AGrade), Crossfall(ACrossfall), HalfWidth(AHalfWidth),
      Tree(std::make_unique<vcTQuadTree>())
{
    vcTTextureManager& textures = *vcGetApplication().TextureManager;
    TextureId = textures.CreateTexture(32, 128, 0, 0, 0, 0);
    textures.GetTexture(TextureId)->Pixels.Width = 32;
    textures.GetTexture(TextureId)->Pixels.Height = 128;

    int32_t id = 0;
    if (Terrain) {
        // A sheet 5 m above the road's start, around the whole road.
        const double r = std::max(Stations.back(), 1.0) + 2 * HalfWidth + 10;
        // The sheet is level, so a climbing road closes in on it: at grade 0.02 the axis has risen
        // 2 m after 100 m and 3 m are left.
        const double y = Height0 + 5;
        Tree->Triangle(id++, 1, vcVector3(-r, y, -r), vcVector3(r, y, -r), vcVector3(r, y, r));
        Tree->Triangle(id++, 1, vcVector3(-r, y, -r), vcVector3(r, y, r), vcVector3(-r, y, r));
    }
    for (size_t i = 0; i + 1 < Stations.size(); ++i) {
        const TT3dRoadFrame a = GetFrame(Stations[i]), b = GetFrame(Stations[i + 1]);
        // Offsets where the strips meet: a half width of 6 gives -6, -1, 0, 1, 6. The strict
        // comparison drops breaks on or beyond the edge, so a half width of 1 gives -1, 0, 1 and
        // no strip of zero width.
        std::vector<double> across{-HalfWidth};
        for (double d : Breaks)
            if (std::fabs(d) < HalfWidth)
                across.push_back(d);
        across.push_back(HalfWidth);
        for (size_t k = 0; k + 1 < across.size(); ++k) {
            const double d0 = across[k], d1 = across[k + 1];
            const vcTVector3 p00 = a.GetPointAtDistance(d0), p01 = a.GetPointAtDistance(d1);
            const vcTVector3 p10 = b.GetPointAtDistance(d0), p11 = b.GetPointAtDistance(d1);
            Tree->Triangle(id++, 2, p00, p01, p11);
            Tree->Triangle(id++, 2, p00, p11, p10);
        }
    }
    // 3 is 1 | 2, terrain and road together; a caller that wants the road alone has to narrow the
    // mask.
    Tree->QueryMask = 3;
    Tree->Generate();
}

TStripeTestRoad::~TStripeTestRoad() { vcGetApplication().TextureManager->DestroyTexture(TextureId); }

std::pair<int32_t, int32_t> TStripeTestRoad::GetCSectionsFromPosition(double Position) const
{
    // Written as a negated range so that NaN is refused too.
    if (Stations.size() < 2 || !(Position >= Stations.front() && Position <= Stations.back()))
        throw EVialtroError("Position out of bounds");
    // With stations 0, 10, 20 a position of 10 belongs to the section pair that starts there, {1,
    // 2}. Position 20 finds no later station, and the min brings it back to {1, 2}.
    auto it = std::upper_bound(Stations.begin(), Stations.end(), Position);
    int32_t second = int32_t(it - Stations.begin());
    second = std::min(second, int32_t(Stations.size()) - 1);
    return {second - 1, second};
}

int32_t TStripeTestRoad::NextCSection(int32_t CSection) const
{
    return CSection + 1 < int32_t(Stations.size()) ? CSection + 1 : -1;
}

TT3dRoadFrame TStripeTestRoad::GetFrame(double Position) const
{
    // Positions off the road take the frame of the nearest end.
    const double s = std::clamp(Position, Stations.front(), Stations.back());
    TT3dRoadFrame f;
    if (Radius > 0) {
        f.Angle = s / Radius;
        f.Position = vcVector3(Radius * std::sin(f.Angle), 0, Radius * (1 - std::cos(f.Angle)));
    } else {
        f.Position = vcVector3(s, 0, 0);
    }
    f.Position.Y = Height0 + Grade * s;
    f.PositionHal = vcVector3(f.Position.X, f.Position.Z, 0);
    f.LimitL = -HalfWidth;
    f.LimitR = HalfWidth;
    f.Slope = Grade;
    f.SlopeL = f.SlopeR = Crossfall;
    return f;
}

bool TStripeTestRoad::GetPointFromDistance(double Position, double Distance, int32_t CSection1, int32_t CSection2,
                                           vcTVector3& Point) const
{
    const double s1 = Stations[size_t(CSection1)], s2 = Stations[size_t(CSection2)];
    // Interpolates along the chord, not the arc: with radius 100 and sections 20 m apart the axis
    // midpoint lies about 0.5 m inside the arc. The same section given twice yields t = 0 instead
    // of a division by zero.
    const double t = s2 > s1 ? (Position - s1) / (s2 - s1) : 0;
    const vcTVector3 a = GetFrame(s1).GetPointAtDistance(Distance), b = GetFrame(s2).GetPointAtDistance(Distance);
    const vcTVector3 p = vcVector3Lerp(a, b, t);
    Point = vcVector3(p.X, p.Z, p.Y);  // the plan in X, Y and the height in Z
    // Point is written even when the result is false, which only says that the distance is beyond
    // the edge.
    return std::fabs(Distance) <= HalfWidth;
}

vcTVector3 TStripeTestRoad::TransformVector(const vcTVector3& Point) const
{
    return vcVector3(Point.X, Point.Z, Point.Y);
}

}  // namespace vialtro::testing
