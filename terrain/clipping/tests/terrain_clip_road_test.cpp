#include "terrain/clipping/terrain_clip.h"

#include "terrain/clipping/tests/clip_test_support.h"
#include "geometry/tests/grid_shapes.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/tests/terrain_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vialtro {
namespace {

using terrain_test::LinksConsistent;
using terrain_test::SignedArea2;

double Ground(double x, double y) { return clip_test::PlaneZ(x, y); }

std::unique_ptr<TTerrain> Lattice()
{
    auto t = clip_test::Lattice();
    t->Name = "Ground";
    return t;
}

polyra::vcTVector3 V(double x, double y, double z)
{
    polyra::vcTVector3 v;
    v.X = x;
    v.Y = y;
    v.Z = z;
    return v;
}

double PlanArea(const TTerrain& t)
{
    double a = 0;
    for (int32_t i = 0; i < t.TriangleCount(); ++i) a += std::abs(SignedArea2(t, i)) / 2;
    return a;
}

// A road as the clipping sees it: straight sections, each a profile of
// points from the right edge to the left, recording what it is handed.
// Profile point k of section s has the id -(1000 + 10 s + k); the ids it
// hands out run -1, -2, ...; a ground point of its own is numbered from 0.
class TRecordingRoad : public TTerrainClipRoadOutline {
public:
    struct TSide {
        int32_t Section, Side, SideZ;
        polyra::vcTVector3 P;
        int32_t Id;
    };
    struct TCap {
        int32_t Section;
        polyra::vcTVector3 P;
        double U;
        int32_t Id;
    };
    struct TCrossings {
        int32_t Section;
        std::vector<TTerrainClipCapCrossing> Crossings;
    };
    std::vector<std::vector<polyra::vcTVector3>> Profiles;
    std::vector<TSide> Sides;
    std::vector<TCap> Caps;
    std::vector<TCrossings> CapCrossings;
    std::vector<int32_t> Ids;
    std::vector<polyra::vcTVector3> GroundVertices;
    std::vector<std::array<int32_t, 3>> GroundTriangles;
    std::vector<std::pair<int32_t, std::vector<int32_t>>> GroundLines;

    // A section at Y from the right edge at XRight to the left at XLeft, at
    // the given heights, crowned in the middle.
    void Section(double Y, double XRight, double ZRight, double XLeft, double ZLeft, double Crown = 0.1)
    {
        Profiles.push_back({V(XRight, Y, ZRight), V((XRight + XLeft) / 2, Y, (ZRight + ZLeft) / 2 + Crown),
                            V(XLeft, Y, ZLeft)});
    }
    // Where each point it knows by id stands: its profile points, and the
    // cut points, ground-line points and crossings it was handed.
    std::map<int32_t, polyra::vcTVector3> KnownPoints() const
    {
        std::map<int32_t, polyra::vcTVector3> known;
        for (size_t s = 0; s < Profiles.size(); ++s)
            for (size_t k = 0; k < Profiles[s].size(); ++k)
                known[ProfileId(int32_t(s), int32_t(k))] = Profiles[s][k];
        for (const TSide& p : Sides) known.emplace(p.Id, p.P);
        for (const TCap& c : Caps) known.emplace(c.Id, c.P);
        for (const TCrossings& c : CapCrossings)
            for (const TTerrainClipCapCrossing& x : c.Crossings) known.emplace(x.UniqueId, x.Pos);
        return known;
    }
    // A corner of the ground copied into it, or false when it names
    // nothing the road knows.
    bool GroundPoint(int32_t Ref, polyra::vcTVector3& P) const
    {
        if (Ref >= 0) {
            if (size_t(Ref) >= GroundVertices.size()) return false;
            P = GroundVertices[size_t(Ref)];
            return true;
        }
        const std::map<int32_t, polyra::vcTVector3> known = KnownPoints();
        const auto it = known.find(Ref);
        if (it == known.end()) return false;
        P = it->second;
        return true;
    }
    static int32_t ProfileId(int32_t Section, int32_t Point) { return -(1000 + 10 * Section + Point); }
    int32_t SectionCount() const override { return static_cast<int32_t>(Profiles.size()); }
    double SectionStation(int32_t Section) const override { return Profiles.at(size_t(Section)).front().Y; }
    std::vector<polyra::vcTVector3> SectionProfile(int32_t Section) const override
    {
        return Profiles.at(size_t(Section));
    }
    std::vector<int32_t> SectionProfileIds(int32_t Section) const override
    {
        std::vector<int32_t> ids;
        for (size_t k = 0; k < Profiles.at(size_t(Section)).size(); ++k)
            ids.push_back(ProfileId(Section, static_cast<int32_t>(k)));
        return ids;
    }
    // U of profile point k, by plan distance from the first over the width.
    double ProfileU(int32_t Section, size_t k) const
    {
        const auto& p = Profiles.at(size_t(Section));
        const double w = std::hypot(p.back().X - p.front().X, p.back().Y - p.front().Y);
        return w > 0 ? std::hypot(p[k].X - p.front().X, p[k].Y - p.front().Y) / w : 0;
    }
    int32_t NewUniqueId() override
    {
        Ids.push_back(-1 - static_cast<int32_t>(Ids.size()));
        return Ids.back();
    }
    void AddSidePoint(int32_t Section, int32_t Side, int32_t SideZ, const polyra::vcTVector3& P,
                      int32_t UniqueId) override
    {
        Sides.push_back({Section, Side, SideZ, P, UniqueId});
    }
    int32_t AddCapPoint(int32_t Section, const polyra::vcTVector3& P, double U, int32_t UniqueId) override
    {
        const auto& p = Profiles.at(size_t(Section));
        for (size_t k = 0; k < p.size(); ++k)
            if (std::hypot(ProfileU(Section, k) - U, p[k].Z - P.Z) < 1e-5) UniqueId = ProfileId(Section, int32_t(k));
        Caps.push_back({Section, P, U, UniqueId});
        return UniqueId;
    }
    void AddCapCrossings(int32_t Section, const std::vector<TTerrainClipCapCrossing>& Crossings) override
    {
        CapCrossings.push_back({Section, Crossings});
    }
    int32_t NewTerrainVertex(const polyra::vcTVector3& P) override
    {
        GroundVertices.push_back(P);
        return static_cast<int32_t>(GroundVertices.size()) - 1;
    }
    void NewTerrainTriangle(int32_t V1, int32_t V2, int32_t V3) override { GroundTriangles.push_back({V1, V2, V3}); }
    void NewTerrainLine(int32_t POBType, const std::vector<int32_t>& Points) override
    {
        GroundLines.emplace_back(POBType, Points);
    }
};

// A road north along x 3.75 .. 6.25 from y 2.5 to y 7.5, inside the lattice
// and off its lines. Its right edge starts 1 above the ground and is 2 under
// it at the second section: the two meet at y 3.5. Its left edge runs 0.5
// above the ground throughout.
TRecordingRoad NorthRoad()
{
    TRecordingRoad r;
    for (auto [y, dz] : {std::pair{2.5, 1.0}, {5.5, -2.0}, {7.5, -2.0}})
        r.Section(y, 6.25, Ground(6.25, y) + dz, 3.75, Ground(3.75, y) + 0.5);
    return r;
}

struct TMessages {
    std::vector<TMessageRequest> Shown;
    TMessageBoxHandler Old;
    TMessages()
    {
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Shown.push_back(r);
            return int(mrOk);
        });
    }
    ~TMessages() { SetMessageBoxHandler(Old); }
};

TEST(TerrainClipRoad, GroundUnderTheRoadGoesAndTheRestIsKeptExactly)
{
    auto src = Lattice();
    TRecordingRoad road = NorthRoad();
    TMessages messages;
    std::unique_ptr<TTerrain> out = ClipAgainstRoad(*src, road, false, nullptr);
    EXPECT_TRUE(messages.Shown.empty());
    EXPECT_EQ(out->Name, TranslateText("Νέο") + " Ground");
    EXPECT_NEAR(PlanArea(*out), 100 - 2.5 * 5, 1e-9);
    EXPECT_TRUE(LinksConsistent(*out));
    for (const TTerrainPoint& p : out->PointList) {
        const bool underRoad = p.FX > 3.75 + 1e-9 && p.FX < 6.25 - 1e-9 && p.FY > 2.5 + 1e-9 && p.FY < 7.5 - 1e-9;
        EXPECT_FALSE(underRoad) << p.FX << " " << p.FY;
    }
    // The source is left as it was.
    EXPECT_EQ(src->PointCount(), 121);
    EXPECT_EQ(src->TriangleCount(), 200);
}

TEST(TerrainClipRoad, SidePointsRunFromEachSectionToTheNextWithTheRoadsHeightOverTheGround)
{
    auto src = Lattice();
    TRecordingRoad road = NorthRoad();
    TMessages messages;
    ClipAgainstRoad(*src, road, false, nullptr);
    ASSERT_FALSE(road.Sides.empty());
    int zeros = 0;
    for (int32_t s = 0; s < 2; ++s)
        for (int32_t side = 0; side < 2; ++side) {
            const double x = side == 0 ? 6.25 : 3.75;
            const double y0 = road.Profiles[size_t(s)][0].Y, y1 = road.Profiles[size_t(s) + 1][0].Y;
            double last = y0;
            int count = 0;
            for (const auto& p : road.Sides) {
                if (p.Section != s || p.Side != side) continue;
                ++count;
                EXPECT_NEAR(p.P.X, x, 1e-9);
                EXPECT_GT(p.P.Y, last) << "out of order on section " << s << " side " << side;
                EXPECT_LT(p.P.Y, y1);
                last = p.P.Y;
                // Points on the ground, the sign of the road over it.
                EXPECT_NEAR(p.P.Z, Ground(p.P.X, p.P.Y), 1e-9);
                if (side == 1) {
                    EXPECT_EQ(p.SideZ, 1);
                } else if (s == 1) {
                    EXPECT_EQ(p.SideZ, -1);
                } else if (std::abs(p.P.Y - 3.5) < 1e-9) {
                    EXPECT_EQ(p.SideZ, 0);
                    ++zeros;
                } else {
                    EXPECT_EQ(p.SideZ, p.P.Y < 3.5 ? 1 : -1) << p.P.Y;
                }
            }
            // Every strip crosses the lattice's rows and diagonals.
            EXPECT_GE(count, 2) << s << " " << side;
        }
    EXPECT_EQ(zeros, 1);
}

TEST(TerrainClipRoad, HeightCrossingBecomesAPointOfTheCutTerrain)
{
    auto src = Lattice();
    TRecordingRoad road = NorthRoad();
    TMessages messages;
    std::unique_ptr<TTerrain> out = ClipAgainstRoad(*src, road, false, nullptr);
    int found = 0;
    for (const TTerrainPoint& p : out->PointList)
        if (std::abs(p.FX - 6.25) < 1e-9 && std::abs(p.FY - 3.5) < 1e-9) {
            ++found;
            EXPECT_TRUE(p.FName.starts_with("(Z")) << p.FName;
            EXPECT_NEAR(p.FZ, Ground(6.25, 3.5), 1e-9);
        }
    EXPECT_EQ(found, 1);
}

TEST(TerrainClipRoad, GroundLinesAcrossTheEndSectionsRunFromTheRightEdgeToTheLeft)
{
    auto src = Lattice();
    TRecordingRoad road = NorthRoad();
    TMessages messages;
    ClipAgainstRoad(*src, road, false, nullptr);
    for (int32_t s : {0, 2}) {
        std::vector<TRecordingRoad::TCap> cap;
        for (const auto& c : road.Caps)
            if (c.Section == s) cap.push_back(c);
        ASSERT_GE(cap.size(), 3u) << s;
        const auto& profile = road.Profiles[size_t(s)];
        // The ends are the road's own edge points, at the road's height.
        EXPECT_EQ(cap.front().U, 0);
        EXPECT_EQ(cap.back().U, 1);
        EXPECT_NEAR(cap.front().P.Z, profile.front().Z, 1e-12);
        EXPECT_NEAR(cap.back().P.Z, profile.back().Z, 1e-12);
        for (size_t i = 0; i < cap.size(); ++i) {
            EXPECT_NEAR(cap[i].P.Y, profile.front().Y, 1e-9);
            EXPECT_NEAR(cap[i].U, (6.25 - cap[i].P.X) / 2.5, 1e-9);
            if (i > 0) {
                EXPECT_GT(cap[i].U, cap[i - 1].U);
            }
            if (i > 0 && i + 1 < cap.size()) {
                EXPECT_NEAR(cap[i].P.Z, Ground(cap[i].P.X, cap[i].P.Y), 1e-9);
            }
        }
    }
    // No other section gets a ground line.
    for (const auto& c : road.Caps) EXPECT_TRUE(c.Section == 0 || c.Section == 2);
}

TEST(TerrainClipRoad, NewVerticesTakeTheRoadsIdsEachOnce)
{
    auto src = Lattice();
    TRecordingRoad road = NorthRoad();
    TMessages messages;
    ClipAgainstRoad(*src, road, false, nullptr);
    const std::set<int32_t> handed(road.Ids.begin(), road.Ids.end());
    std::set<int32_t> seen;
    for (const auto& p : road.Sides) {
        EXPECT_TRUE(handed.count(p.Id)) << p.Id;
        EXPECT_TRUE(seen.insert(p.Id).second) << "id used twice: " << p.Id;
    }
    for (const auto& c : road.Caps)
        if (c.U > 0 && c.U < 1) {
            EXPECT_TRUE(handed.count(c.Id)) << c.Id;
            EXPECT_TRUE(seen.insert(c.Id).second) << "id used twice: " << c.Id;
        }
}

// The plan area of the ground copied into the road, and whether every
// corner names a point the road knows.
double CopiedGroundArea(const TRecordingRoad& Road, bool& AllKnown)
{
    AllKnown = true;
    double a = 0;
    for (const auto& t : Road.GroundTriangles) {
        polyra::vcTVector3 p[3];
        for (int k = 0; k < 3; ++k) AllKnown = Road.GroundPoint(t[size_t(k)], p[k]) && AllKnown;
        a += std::abs((p[1].X - p[0].X) * (p[2].Y - p[0].Y) - (p[2].X - p[0].X) * (p[1].Y - p[0].Y)) / 2;
    }
    return a;
}

// The ground's breakline along y 5 from x 0 to x 10, across the road.
void AddBreaklineAcross(TTerrain& T)
{
    TTerrainLine& l = T.NewLine(pobBreakline);
    for (int32_t i = 0; i <= 10; ++i) l.NewPoint(T, 5 * 11 + i);
    T.LinkPointsToLines();
}

TEST(TerrainClipRoad, TheKeptGroundGoesIntoTheRoadOnlyWhenAskedWithTheRoadsOwnPointsByTheirIds)
{
    for (bool include : {false, true}) {
        auto src = Lattice();
        AddBreaklineAcross(*src);
        TRecordingRoad road = NorthRoad();
        TMessages messages;
        std::unique_ptr<TTerrain> out = ClipAgainstRoad(*src, road, include, nullptr);
        EXPECT_TRUE(messages.Shown.empty());
        if (!include) {
            EXPECT_TRUE(road.GroundVertices.empty() && road.GroundTriangles.empty() && road.GroundLines.empty());
            continue;
        }
        // The lattice's points beside the road are the road's own now: 121
        // less the 15 under it.
        EXPECT_EQ(road.GroundVertices.size(), 106u);
        for (const polyra::vcTVector3& p : road.GroundVertices) EXPECT_NEAR(p.Z, Ground(p.X, p.Y), 1e-12);
        ASSERT_EQ(static_cast<int32_t>(road.GroundTriangles.size()), out->TriangleCount());
        bool known = false;
        EXPECT_NEAR(CopiedGroundArea(road, known), PlanArea(*out), 1e-9);
        EXPECT_TRUE(known);
        // The breakline is cut in two by the road, in the road as in the
        // terrain; its ends at the road are the road's cut points.
        ASSERT_EQ(road.GroundLines.size(), 2u);
        ASSERT_EQ(out->POBCount(), 2);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(road.GroundLines[i].first, pobBreakline);
            ASSERT_EQ(static_cast<int32_t>(road.GroundLines[i].second.size()), out->POBList[i].Count());
            for (size_t k = 0; k < road.GroundLines[i].second.size(); ++k) {
                polyra::vcTVector3 p;
                ASSERT_TRUE(road.GroundPoint(road.GroundLines[i].second[k], p));
                const TTerrainPoint& q = out->PointList[size_t(out->POBList[i].POBPointList[k])];
                EXPECT_NEAR(p.X, q.FX, 1e-12);
                EXPECT_NEAR(p.Y, 5, 1e-12);
            }
        }
    }
}

TEST(TerrainClipRoad, WhereTheGroundCrossesAnEndProfileRoadAndGroundShareThePoint)
{
    // At the last section (y 7.5) the ground falls from 2 over the road's
    // right edge to 0.5 under its left one: it crosses the profile's left
    // half at U 1.8 / 2.3. At the first section it stays under the road.
    auto src = Lattice();
    TRecordingRoad road = NorthRoad();
    TMessages messages;
    std::unique_ptr<TTerrain> out = ClipAgainstRoad(*src, road, true, nullptr);
    ASSERT_EQ(road.CapCrossings.size(), 1u);
    EXPECT_EQ(road.CapCrossings[0].Section, 2);
    ASSERT_EQ(road.CapCrossings[0].Crossings.size(), 1u);
    const TTerrainClipCapCrossing c = road.CapCrossings[0].Crossings[0];
    const double u = 1.8 / 2.3;
    EXPECT_EQ(c.ProfileSegment, 1);
    EXPECT_NEAR(c.ProfileT, 2 * u - 1, 1e-9);
    EXPECT_NEAR(c.U, u, 1e-9);
    EXPECT_NEAR(c.Pos.X, 6.25 - 2.5 * u, 1e-9);
    EXPECT_NEAR(c.Pos.Y, 7.5, 1e-12);
    EXPECT_NEAR(c.Pos.Z, Ground(c.Pos.X, 7.5), 1e-9);
    EXPECT_TRUE(std::count(road.Ids.begin(), road.Ids.end(), c.UniqueId));
    // It lies on the ground line's segment it names.
    std::vector<TRecordingRoad::TCap> cap;
    for (const auto& p : road.Caps)
        if (p.Section == 2) cap.push_back(p);
    ASSERT_LT(size_t(c.GroundSegment) + 1, cap.size());
    const auto &a = cap[size_t(c.GroundSegment)], &b = cap[size_t(c.GroundSegment) + 1];
    EXPECT_NEAR(a.U + c.GroundT * (b.U - a.U), u, 1e-9);
    EXPECT_NEAR(a.P.Z + c.GroundT * (b.P.Z - a.P.Z), c.Pos.Z, 1e-9);
    // The kept ground has the point as a corner, and is still whole.
    int32_t at = -1;
    for (int32_t i = 0; i < out->PointCount(); ++i)
        if (std::hypot(out->PointList[size_t(i)].FX - c.Pos.X, out->PointList[size_t(i)].FY - c.Pos.Y) < 1e-9) at = i;
    ASSERT_GE(at, 0);
    EXPECT_TRUE(out->PointList[size_t(at)].FName.starts_with("(X"));
    EXPECT_NEAR(out->PointList[size_t(at)].FZ, c.Pos.Z, 1e-9);
    int32_t corners = 0;
    for (const TTerrainTriangle& t : out->TriangleList) corners += std::count(t.Points.begin(), t.Points.end(), at);
    EXPECT_EQ(corners, 2);
    EXPECT_NEAR(PlanArea(*out), 100 - 2.5 * 5, 1e-9);
    EXPECT_TRUE(LinksConsistent(*out));
    // The copied ground names the crossing by its id.
    bool named = false;
    for (const auto& t : road.GroundTriangles) named = named || std::count(t.begin(), t.end(), c.UniqueId);
    EXPECT_TRUE(named);
}

TEST(TerrainClipRoad, AnOutlineOnTheTerrainsEdgeOrAProfileLyingOnTheGroundStillSharesAndCopies)
{
    struct TCase {
        const char* Name;
        TRecordingRoad Road;
        double Area;
    };
    std::vector<TCase> cases;
    {
        // The first section on the terrain's south edge, through its points.
        TRecordingRoad r;
        for (double y : {0.0, 5.5})
            r.Section(y, 6.25, Ground(6.25, y) + 0.5, 3.75, Ground(3.75, y) + 0.5);
        cases.push_back({"end section on the edge", r, 100 - 2.5 * 5.5});
    }
    {
        // The right edge along the terrain's east edge.
        TRecordingRoad r;
        for (double y : {2.5, 7.5}) r.Section(y, 10, Ground(10, y) - 1, 7.5, Ground(7.5, y) + 1);
        cases.push_back({"side on the edge", r, 100 - 2.5 * 5});
    }
    {
        // A flat profile lying on the ground: its middle point is on the
        // lattice line x 5, so the ground line runs along the profile.
        TRecordingRoad r;
        for (double y : {2.5, 7.5}) r.Section(y, 6.25, Ground(6.25, y), 3.75, Ground(3.75, y), 0);
        cases.push_back({"profile on the ground", r, 100 - 2.5 * 5});
    }
    {
        // The ground line passes through the middle point of the profile,
        // off the lattice's lines: that point becomes the ground's too.
        TRecordingRoad r;
        for (double y : {2.5, 7.5}) r.Section(y, 6.6, Ground(6.6, y) + 1, 3.8, Ground(3.8, y) - 1, 0);
        cases.push_back({"ground through a profile point", r, 100 - 2.8 * 5});
    }
    {
        // Both edges of both sections on the lattice's diagonals: a triangle
        // edge through each corner of the outline.
        TRecordingRoad r;
        for (double y : {2.5, 7.5}) r.Section(y, 6.5, Ground(6.5, y) + 0.5, 3.5, Ground(3.5, y) + 0.5);
        cases.push_back({"triangle edges through the corners", r, 100 - 3 * 5});
    }
    {
        // A straight road of three sections whose middle section's ends lie
        // on diagonals: the moved side crosses each diagonal a hair from the
        // corner, in line with it and the diagonal's far end.
        TRecordingRoad r;
        for (double y : {2.5, 5.5, 7.5}) r.Section(y, 6.5, Ground(6.5, y) + 0.5, 3.5, Ground(3.5, y) + 0.5);
        cases.push_back({"straight sides through corners on diagonals", r, 100 - 3 * 5});
    }
    for (TCase& c : cases) {
        auto src = Lattice();
        TMessages messages;
        std::unique_ptr<TTerrain> out = ClipAgainstRoad(*src, c.Road, true, nullptr);
        // No two points of the cut terrain at one place.
        std::vector<std::pair<double, double>> at;
        for (const TTerrainPoint& p : out->PointList) at.emplace_back(p.FX, p.FY);
        std::sort(at.begin(), at.end());
        for (size_t i = 1; i < at.size(); ++i)
            EXPECT_GT(std::hypot(at[i].first - at[i - 1].first, at[i].second - at[i - 1].second), 1e-6)
                << c.Name << " " << at[i].first << " " << at[i].second;
        EXPECT_TRUE(messages.Shown.empty()) << c.Name;
        EXPECT_TRUE(LinksConsistent(*out)) << c.Name;
        EXPECT_NEAR(PlanArea(*out), c.Area, 1e-2) << c.Name;
        // The copy differs from the cut terrain only at a corner of the road
        // that the cut moved: a sliver less or a triangle split there.
        const int32_t outlineCorners = 2 * c.Road.SectionCount();
        ASSERT_LE(std::abs(static_cast<int32_t>(c.Road.GroundTriangles.size()) - out->TriangleCount()), outlineCorners)
            << c.Name;
        // The cut terrain's outline was moved off the terrain's points by a
        // tenth of a millimetre at most; the copy meets the road's own points.
        bool known = false;
        EXPECT_NEAR(CopiedGroundArea(c.Road, known), PlanArea(*out), 1e-3) << c.Name;
        EXPECT_TRUE(known) << c.Name;
        // At the road's own points the copy is still a network: every
        // triangle keeps its clockwise turn and an area, and no side runs
        // through a corner of the road.
        std::vector<polyra::vcTVector3> corners;
        for (const auto& p : c.Road.Profiles) {
            corners.push_back(p.front());
            corners.push_back(p.back());
        }
        for (const auto& t : c.Road.GroundTriangles) {
            polyra::vcTVector3 p[3];
            for (int k = 0; k < 3; ++k) c.Road.GroundPoint(t[size_t(k)], p[k]);
            EXPECT_LT((p[1].X - p[0].X) * (p[2].Y - p[0].Y) - (p[2].X - p[0].X) * (p[1].Y - p[0].Y), -1e-9)
                << c.Name << " at " << p[0].X << " " << p[0].Y;
            for (int k = 0; k < 3; ++k)
                for (const polyra::vcTVector3& q : corners) {
                    const polyra::vcTVector3 &a = p[k], &b = p[(k + 1) % 3];
                    const double len = std::hypot(b.X - a.X, b.Y - a.Y);
                    const double along = ((q.X - a.X) * (b.X - a.X) + (q.Y - a.Y) * (b.Y - a.Y)) / (len * len);
                    const double off = std::abs((b.X - a.X) * (q.Y - a.Y) - (b.Y - a.Y) * (q.X - a.X)) / len;
                    EXPECT_FALSE(along > 1e-9 && along < 1 - 1e-9 && off < 1e-7)
                        << c.Name << ": a side through the road's corner " << q.X << " " << q.Y;
                }
        }
        // A triangle edge through a corner of a side meets the road at that
        // corner: the road gets no side point a hair from it, which moving
        // the side points outward would push across the ground beside it.
        for (const auto& sp : c.Road.Sides)
            for (const polyra::vcTVector3& q : corners)
                EXPECT_GT(std::hypot(sp.P.X - q.X, sp.P.Y - q.Y), 1e-2)
                    << c.Name << ": a side point beside the road's corner " << q.X << " " << q.Y;
        // A crossing never repeats a point of either row.
        for (const auto& x : c.Road.CapCrossings)
            for (const TTerrainClipCapCrossing& k : x.Crossings) {
                EXPECT_GT(k.GroundT, 0) << c.Name;
                EXPECT_LT(k.GroundT, 1) << c.Name;
            }
    }
    const TRecordingRoad& through = cases[3].Road;
    ASSERT_EQ(std::string(cases[3].Name), "ground through a profile point");
    ASSERT_EQ(through.CapCrossings.size(), 2u);
    for (const auto& x : through.CapCrossings) {
        ASSERT_EQ(x.Crossings.size(), 1u) << x.Section;
        EXPECT_EQ(x.Crossings[0].UniqueId, TRecordingRoad::ProfileId(x.Section, 1));
        EXPECT_TRUE(x.Crossings[0].ProfileT == 0 || x.Crossings[0].ProfileT == 1);
        EXPECT_NEAR(x.Crossings[0].U, 0.5, 1e-12);
    }
}

TEST(TerrainClipRoad, ProgressOfTheRoadRunHasTheRoadsStages)
{
    auto src = Lattice();
    TRecordingRoad road = NorthRoad();
    std::vector<int32_t> steps;
    TMessages messages;
    ClipAgainstRoad(*src, road, true, [&](int32_t i, int32_t n) {
        EXPECT_EQ(n, ClipStageCount);
        steps.push_back(i);
    });
    EXPECT_EQ(steps, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20}));
}

TEST(TerrainClipRoad, AnOutlineThatCannotStandForTheRoadCutsPlainlyAndIsReported)
{
    struct TCase {
        const char* Name;
        TRecordingRoad Road;
        double Area;  // of the result
    };
    std::vector<TCase> cases;
    {
        TRecordingRoad one;
        one.Section(2.5, 6.25, 12, 3.75, 12);
        cases.push_back({"one section: nothing cut", one, 100});
    }
    {
        // Right and left swapped: the outline turns clockwise.
        TRecordingRoad mirrored;
        for (double y : {2.5, 5.5, 7.5}) mirrored.Section(y, 3.75, 20, 6.25, 20);
        cases.push_back({"mirrored", mirrored, 100 - 2.5 * 5});
    }
    cases.push_back({"no sections", TRecordingRoad{}, 100});
    for (TCase& c : cases) {
        auto src = Lattice();
        TMessages messages;
        std::unique_ptr<TTerrain> out = ClipAgainstRoad(*src, c.Road, false, nullptr);
        EXPECT_NEAR(PlanArea(*out), c.Area, 1e-9) << c.Name;
        EXPECT_TRUE(LinksConsistent(*out)) << c.Name;
        EXPECT_TRUE(c.Road.Sides.empty() && c.Road.Caps.empty()) << c.Name;
        ASSERT_EQ(messages.Shown.size(), 1u) << c.Name;
        EXPECT_EQ(messages.Shown[0].Kind, TMsgKind::Error);
        EXPECT_EQ(messages.Shown[0].Text,
                  TranslateText("Υπήρξε πρόβλημα κατά την ενημέρωση του 3D με αυτό το έδαφος."));
    }
}

TEST(TerrainClipRoad, NonFiniteAndHugeOutlinesLeaveAValidTerrain)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<TRecordingRoad> roads(3);
    for (double y : {2.5, 5.5, 7.5}) roads[0].Section(y, 6.25, nan, 3.75, 20);
    for (double y : {2.5, 5.5, 7.5}) roads[1].Section(y, y == 5.5 ? nan : 6.25, 20, 3.75, 20);
    // A road far wider than the terrain: everything goes.
    for (double y : {-1e7, 1e7}) roads[2].Section(y, 1e7, 20, -1e7, 20);
    for (size_t i = 0; i < roads.size(); ++i) {
        auto src = Lattice();
        TMessages messages;
        std::unique_ptr<TTerrain> out = ClipAgainstRoad(*src, roads[i], true, nullptr);
        EXPECT_TRUE(LinksConsistent(*out)) << i;
        for (const TTerrainPoint& p : out->PointList)
            EXPECT_TRUE(std::isfinite(p.FX) && std::isfinite(p.FY)) << i;
        if (i == 2) {
            EXPECT_EQ(out->TriangleCount(), 0);
        }
    }
}

// A road along a straight, a bend, an L, an S and a ring on 4 km² of
// ground (points 50 m apart): the clip edges' cells follow the crowded
// outline, and the ground under the road goes exactly, without a problem
// told (the 3D view's cut of the terrain by each road, Road to Terrain).
TEST(TerrainClipRoad, TheGroundUnderARoadOfAnyShapeGoesExactly)
{
    for (double spacing : {5.0, 50.0})
        for (const grid_shapes::TShape& shape : grid_shapes::Shapes(spacing)) {
            // Sections nearer the L's corner than the half width would cross
            // each other: the L's road has its sections 50 m apart only.
            if (shape.Centre.empty() || (shape.Name == "L" && spacing < 50))
                continue;
            SCOPED_TRACE(shape.Name + " at " + std::to_string(spacing));
            auto src = std::make_unique<TTerrain>(nullptr);
            src->Name = "Ground";
            src->CurrentLayer = src->NewLayer();
            terrain_test::GridNetwork(*src, 41, 50.0, Ground, [](int, int) { return false; });
            // Off the ground's points, so that the outline stays where it is.
            const grid_shapes::TPolyline centre = grid_shapes::Offset(shape.Centre, 0.3183, 0.2718);
            grid_shapes::TPolyline left, right;
            grid_shapes::Sides(centre, 10, left, right);
            TRecordingRoad road;
            grid_shapes::TPolyline outline;
            for (size_t i = 0; i < centre.size(); ++i) {
                road.Profiles.push_back({V(right[i].first, right[i].second, Ground(right[i].first, right[i].second) + 1),
                                         V(centre[i].first, centre[i].second, Ground(centre[i].first, centre[i].second) + 1.1),
                                         V(left[i].first, left[i].second, Ground(left[i].first, left[i].second) + 1)});
                outline.push_back(right[i]);
            }
            outline.insert(outline.end(), left.rbegin(), left.rend());
            const double area = std::fabs(grid_shapes::SignedArea(outline));
            TMessages messages;
            std::unique_ptr<TTerrain> out = ClipAgainstRoad(*src, road, false, nullptr);
            EXPECT_TRUE(messages.Shown.empty());
            EXPECT_NEAR(PlanArea(*out), 2000.0 * 2000.0 - area, 0.01);
            EXPECT_TRUE(LinksConsistent(*out));
        }
}

// A closed ring road: its last section lies on its first, so that its
// outline runs across the road there twice, once each way. The ground
// under it goes exactly, with no triangle over another and nothing
// reported, whichever way the road runs round.
TEST(TerrainClipRoad, TheGroundUnderAClosedRingRoadGoesExactlyWhicheverWayItRuns)
{
    constexpr double pi = 3.14159265358979323846;
    const int n = 440;
    const double ring = n * std::sin(2 * pi / n) / 2 * (710.0 * 710 - 690.0 * 690);
    for (bool counterclockwise : {true, false}) {
        SCOPED_TRACE(counterclockwise ? "counter-clockwise" : "clockwise");
        auto src = std::make_unique<TTerrain>(nullptr);
        src->Name = "Ground";
        src->CurrentLayer = src->NewLayer();
        terrain_test::GridNetwork(*src, 41, 50.0, Ground, [](int, int) { return false; });
        TRecordingRoad road;
        for (int i = 0; i <= n; ++i) {
            const double a = (counterclockwise ? 1 : -1) * 2 * pi * (i % n) / n, c = std::cos(a), s = std::sin(a);
            // The right edge is the outer one when the road runs
            // counter-clockwise.
            const double r = counterclockwise ? 710 : 690, l = counterclockwise ? 690 : 710;
            const double xr = 1000.3183 + r * c, yr = 1000.2718 + r * s, xl = 1000.3183 + l * c, yl = 1000.2718 + l * s;
            road.Profiles.push_back({V(xr, yr, Ground(xr, yr) + 1),
                                     V((xr + xl) / 2, (yr + yl) / 2, Ground((xr + xl) / 2, (yr + yl) / 2) + 1.1),
                                     V(xl, yl, Ground(xl, yl) + 1)});
        }
        TMessages messages;
        std::unique_ptr<TTerrain> out = ClipAgainstRoad(*src, road, false, nullptr);
        const double kept = PlanArea(*out);
        const clip_test::TOverlaps o = clip_test::Overlaps(*out, 0, 0);
        std::printf("[ clip ] closed ring road %-18s outside road         kept %14.3f exact %14.3f reported %zu "
                    "overlaps %d near %d\n",
                    counterclockwise ? "counter-clockwise" : "clockwise", kept, 2000.0 * 2000.0 - ring,
                    messages.Shown.size(), o.Triangles, o.NearPoints);
        EXPECT_TRUE(messages.Shown.empty());
        // The outline opened where it runs back along itself by 5e-5 at
        // most on each side: under 2e-5 of its length.
        EXPECT_NEAR(kept, 2000.0 * 2000.0 - ring, 2e-5 * 2 * pi * 1400);
        EXPECT_EQ(o.Triangles, 0);
        EXPECT_TRUE(LinksConsistent(*out));
    }
}

}  // namespace
}  // namespace vialtro
