#pragma once
// A stand-in road set for the road model's tests: a straight or bent axis,
// cross sections given as point lists, an optional profile and sight
// curves, a small catalogue; and the identity scene space.
#include "view3d/road/road_model.h"
#include "view3d/road/road_model_check.h"
#include "view3d/road/road_model_clip.h"
#include "view3d/road/road_marking_manager.h"
#include "engine/application.h"
#include "engine/quad_tree.h"
#include "engine/texture_manager.h"

#include <cmath>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <numbers>

namespace vialtro::testing_road {

struct TIdentitySpace : TRoadModelObjectSpace {
    polyra::vcTVector3 TransformVector(const polyra::vcTVector3& V) const override { return V; }
};

// Plan (X, Y, height) into a Y-up scene: x east, y height above 95, z north.
struct TYUpSpace : TRoadModelObjectSpace {
    polyra::vcTVector3 TransformVector(const polyra::vcTVector3& V) const override
    {
        return polyra::vcTVector3{{{V.X, V.Z - 95, V.Y}}};
    }
};

// A road running north along X = 0 (azimuth 90 degrees: sections face
// west, Angle = pi, so offset +d lies at X = +d, east, to the right).
struct TTestRoad : TRoadModelSource {
    std::vector<TRoadModelCrossSection> Sections;
    std::vector<TRoadModelStation> StationList;
    bool Profile = true;
    double Grade = 0;
    double Height = 100;
    std::optional<std::pair<TRoadSightCurveNodes, TRoadSightCurveNodes>> Sight;
    TRoadModelLaneOptions Lanes{7.0, 0, 7.0, 2.5, 3.5};
    std::map<int32_t, TRoadModelCatalogueItem> Catalogue;

    bool HasRoad() const override { return true; }
    int32_t RoadBuildInfo() const override { return 7; }
    int32_t SectionsBuildInfo() const override { return 9; }
    std::vector<TRoadModelCrossSection> CrossSections() const override { return Sections; }
    std::vector<TRoadModelStation> Stations() const override { return StationList; }
    bool HasProfile() const override { return Profile; }
    double ProfileValueAt(double S) const override { return Height + Grade * S; }
    double ProfileSlopeAt(double) const override { return Grade; }
    double SuperelevationAt(bool Left, double) const override { return Left ? -2.5 : -2.5; }
    void AxisAt(double S, double& X, double& Y, double& Az) const override
    {
        X = 0;
        Y = S;
        Az = 90;
    }
    double DeckWidthAt(bool Left, double) const override { return Left ? 3.5 : 3.5; }
    double V85SpeedAt(double S) const override { return 80 + S * 0.01; }
    TRoadModelLaneOptions LaneOptions() const override { return Lanes; }
    std::optional<std::pair<TRoadSightCurveNodes, TRoadSightCurveNodes>> SightCurves() const override { return Sight; }
    TRoadModelCatalogueItem Ergasia(int32_t Code) const override
    {
        auto it = Catalogue.find(Code);
        if (it != Catalogue.end())
            return it->second;
        return {0, "default", 0x808080};
    }

    // A section at station S with points (dx, z, code), left to right; the
    // point flagged by AxisIndex is the axis.
    void AddSection(double S, const std::vector<std::tuple<double, double, int32_t>>& Points, int AxisIndex,
                    bool TwoCarriageways = false)
    {
        TRoadModelCrossSection d;
        d.Name = "CS" + std::to_string(int(S));
        d.KmAA = S;
        d.DyoKladoi = TwoCarriageways;
        d.HorX = 0;
        d.HorY = S;
        d.Azimuth = 180;
        TRoadModelCurve c;
        c.eCode = 2;
        for (size_t i = 0; i < Points.size(); ++i) {
            auto [dx, z, code] = Points[i];
            T3DSecPoint p;
            p.dx = dx;
            p.z = z;
            p.code = code;
            p.Axis = int(i) == AxisIndex;
            p.side = int(i) < AxisIndex ? -1 : (int(i) == AxisIndex ? 0 : 1);
            d.Points3D.push_back(p);
            c.Points.emplace_back(dx, z);
        }
        d.Curves.push_back(c);
        Sections.push_back(d);
        StationList.push_back({S, 0, S, 180, 0});
    }
};

}  // namespace vialtro::testing_road

namespace vialtro::testing_road {

// The terrain clipping as the scene update runs it between the two build
// stages, reduced to what the model reads: on every strip a cut line one
// metre outside each road edge, Rise above it (SideZ, the sign of road
// minus ground, -1 when Rise > 0 and +1 below), touching the edge in the middle when Touch is set; on the
// first and last sections a ground line Drop metres under the profile's
// middle, sharing the two edge vertices.
inline void TestClip(TCSectionList& L, double Rise = 0.5, double Drop = 1.0, bool Touch = false)
{
    TRoadModelClipOutline clip(L);
    const int32_t n = clip.SectionCount();
    for (int32_t i = 0; i + 1 < n; ++i) {
        const std::vector<polyra::vcTVector3> here = clip.SectionProfile(i), next = clip.SectionProfile(i + 1);
        for (int side = 0; side < 2; ++side) {
            const polyra::vcTVector3 E = side == 0 ? here.front() : here.back();
            const polyra::vcTVector3 N = side == 0 ? next.front() : next.back();
            const double out = side == 0 ? 1.0 : -1.0;  // right is +X on the test roads
            const int32_t z = Rise > 0 ? -1 : 1;
            auto add = [&](double t, double offset, int32_t sideZ) {
                polyra::vcTVector3 p{{{E.X + (N.X - E.X) * t + offset, E.Y + (N.Y - E.Y) * t,
                                       E.Z + (N.Z - E.Z) * t + (sideZ == 0 ? 0 : Rise)}}};
                clip.AddSidePoint(i, side, sideZ, p, clip.NewUniqueId());
            };
            add(0.25, out, z);
            if (Touch)
                add(0.5, 0, 0);
            add(0.75, out, z);
        }
    }
    if (n == 0)
        return;
    for (int32_t i : {0, n - 1}) {
        if (!L.CSections[size_t(i)]->Points[1].empty())
            continue;
        const std::vector<polyra::vcTVector3> p = clip.SectionProfile(i);
        const polyra::vcTVector3 F = p.front(), B = p.back();
        const double low = std::min(F.Z, B.Z) - Drop;
        clip.AddCapPoint(i, F, 0, clip.NewUniqueId());
        clip.AddCapPoint(i, polyra::vcTVector3{{{(F.X + B.X) / 2, (F.Y + B.Y) / 2, low}}}, 0.5, clip.NewUniqueId());
        clip.AddCapPoint(i, B, 1, clip.NewUniqueId());
    }
}

// The model's invariants after a complete build; empty when they hold.
inline std::string CheckModel(const TCSectionList& L) { return CheckRoadModel(L); }

// Sections of a two-lane road on a sloped ground: ground, shoulder,
// asphalt, axis, asphalt, shoulder, ground; from Median on an island of
// work 8 appears around the axis.
inline void AddFixtureSections(TTestRoad& R, int Count, double Step, int Median)
{
    for (int i = 0; i < Count; ++i) {
        const double s = i * Step;
        const double h = 100 + 0.02 * s;
        if (i < Median)
            R.AddSection(s, {{-6, h - 0.8, 1}, {-5, h - 0.1, 3}, {-3.5, h, 6}, {0, h + 0.07, 6}, {3.5, h, 3},
                             {5, h - 0.1, 3}, {6, h - 0.8, 1}},
                         3);
        else
            R.AddSection(s, {{-6, h - 0.8, 1}, {-5, h - 0.1, 3}, {-3.5, h, 6}, {-0.5, h + 0.06, 8},
                             {0, h + 0.2, 8}, {0.5, h + 0.06, 6}, {3.5, h, 3}, {5, h - 0.1, 3}, {6, h - 0.8, 1}},
                         4);
    }
}

// A long road of Count sections 10 m apart with Points points each, every
// point starting a work of its own kind (two kinds alternating), so every
// segment is one span and every strip 2 x (Points - 1) triangles.
inline TTestRoad MakeLongRoad(int Count, int Points)
{
    TTestRoad road;
    for (int i = 0; i < Count; ++i) {
        std::vector<std::tuple<double, double, int32_t>> p;
        for (int k = 0; k < Points; ++k) {
            const double dx = -15 + 30.0 * k / (Points - 1);
            p.emplace_back(dx, 100 + 0.01 * i + 0.02 * std::fabs(dx) * std::sin(0.01 * i), 2 + k % 2);
        }
        road.AddSection(10.0 * i, p, Points / 2);
    }
    return road;
}

}  // namespace vialtro::testing_road

namespace vialtro::testing_road {

// Update1, the test clipping, Update2 with the identity space.
inline void Build(TCSectionList& L, double Rise = 0.5, double Drop = 1.0, bool Touch = false)
{
    L.Update1();
    TestClip(L, Rise, Drop, Touch);
    L.Update2();
}

// The build's steps from the registering of the sections' points up to the
// surface, U and V left as the surface tessellation used them.
inline void BuildSurfaceSteps(TCSectionList& L, TBreaklineLevel Level)
{
    L.RegisterPoints();
    L.GetPointDistances();
    L.ProjectPoints3H();
    L.NormalizePoints3H();
    L.ProjectSidePointsH();
    L.GetTaskIndices();
    L.GetSegments();
    L.MatchFamilies();
    L.TesselateMain(Level);
}

// Update1 and the build's steps up to the surface.
inline void BuildSurface(TCSectionList& L, TBreaklineLevel Level = TBreaklineLevel::tmNoBreaklines)
{
    L.Update1();
    BuildSurfaceSteps(L, Level);
}

inline std::string ThrownText(const std::function<void()>& F)
{
    try {
        F();
    } catch (const EVialtroError& e) {
        return e.what();
    }
    return {};
}

}  // namespace vialtro::testing_road

namespace vialtro::testing_road {

// A stripe texture of 32 x 128 in the texture manager for the stripes of
// a road, and the road's triangles in a scene tree, for as long as it lives.
struct TStripeTextured {
    struct TSpace : TYUpSpace {
        int32_t Texture = -1;
        std::unique_ptr<polyra::vcTQuadTree> Tree = std::make_unique<polyra::vcTQuadTree>();
        int32_t StripeTextureId() const override { return Texture; }
        polyra::vcTQuadTree* QuadTree() const override { return Tree.get(); }
    };
    explicit TStripeTextured(const TCSectionList& L) : Model(const_cast<TCSectionList&>(L))
    {
        int32_t id = 0;
        for (const TCSectionTriangle& t : L.CSectionTriangles)
            Space.Tree->Triangle(id++, 2, L.T3dVertices[size_t(t.V[0])].Pos, L.T3dVertices[size_t(t.V[1])].Pos,
                                 L.T3dVertices[size_t(t.V[2])].Pos);
        Space.Tree->Generate();
        polyra::vcTTextureManager& t = *polyra::vcGetApplication().TextureManager;
        Space.Texture = t.CreateTexture(32, 128, 0, 0, 0, 0);
        t.GetTexture(Space.Texture)->Pixels.Width = 32;
        t.GetTexture(Space.Texture)->Pixels.Height = 128;
        Previous = Model.T3dObject;
        Model.T3dObject = &Space;
    }
    ~TStripeTextured()
    {
        Model.T3dObject = Previous;
        polyra::vcGetApplication().TextureManager->DestroyTexture(Space.Texture);
    }
    TSpace Space;
    TCSectionList& Model;
    const TRoadModelObjectSpace* Previous = nullptr;
};

}  // namespace vialtro::testing_road

namespace vialtro::testing_road {

// Screen points name road points for the editing managers: (X, Y) in
// pixels is the road point (X / PixelsPerMetre - 5, Y / 10) metres; a point
// with Y below 0 lies over terrain.
class TPickView : public TMarkingManagerView {
public:
    explicit TPickView(double APixelsPerMetre = 10) : PixelsPerMetre(APixelsPerMetre) {}
    double PixelsPerMetre;
    int32_t Redraws = 0;
    bool PickRoadPoint(int32_t X, int32_t Y, polyra::vcTVector2& P) override
    {
        if (Y < 0)
            return false;
        P = polyra::vcTVector2{{{X / PixelsPerMetre - 5, Y / 10.0}}};
        return true;
    }
    void ChangeWorld() override { ++Redraws; }
    int32_t ScreenX(double X) const { return int32_t(std::lround((X + 5) * PixelsPerMetre)); }
    static int32_t ScreenY(double Y) { return int32_t(std::lround(Y * 10)); }
};

}  // namespace vialtro::testing_road
