#include "terrain/clipping/terrain_clip.h"

#include "terrain/clipping/tests/clip_test_support.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "terrain/terrain.h"
#include "terrain/tests/terrain_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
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

// A road as the clipping sees it: straight sections, each a profile of two
// points from the right edge to the left, recording what it is handed.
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
    std::vector<std::vector<polyra::vcTVector3>> Profiles;
    std::vector<TSide> Sides;
    std::vector<TCap> Caps;
    std::vector<int32_t> Ids;

    // A section at Y from the right edge at XRight to the left at XLeft, at
    // the given heights.
    void Section(double Y, double XRight, double ZRight, double XLeft, double ZLeft)
    {
        Profiles.push_back({V(XRight, Y, ZRight), V((XRight + XLeft) / 2, Y, (ZRight + ZLeft) / 2 + 0.1),
                            V(XLeft, Y, ZLeft)});
    }
    int32_t SectionCount() const override { return static_cast<int32_t>(Profiles.size()); }
    double SectionStation(int32_t Section) const override { return Profiles.at(size_t(Section)).front().Y; }
    std::vector<polyra::vcTVector3> SectionProfile(int32_t Section) const override
    {
        return Profiles.at(size_t(Section));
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
    void AddCapPoint(int32_t Section, const polyra::vcTVector3& P, double U, int32_t UniqueId) override
    {
        Caps.push_back({Section, P, U, UniqueId});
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
    std::unique_ptr<TTerrain> out = ClipAgainstRoad(*src, road, nullptr);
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
    ClipAgainstRoad(*src, road, nullptr);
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
    std::unique_ptr<TTerrain> out = ClipAgainstRoad(*src, road, nullptr);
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
    ClipAgainstRoad(*src, road, nullptr);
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
    ClipAgainstRoad(*src, road, nullptr);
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

TEST(TerrainClipRoad, ProgressOfTheRoadRunHasTheRoadsStages)
{
    auto src = Lattice();
    TRecordingRoad road = NorthRoad();
    std::vector<int32_t> steps;
    TMessages messages;
    ClipAgainstRoad(*src, road, [&](int32_t i, int32_t n) {
        EXPECT_EQ(n, ClipStageCount);
        steps.push_back(i);
    });
    EXPECT_EQ(steps, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 14, 15, 16, 18, 19, 20}));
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
        std::unique_ptr<TTerrain> out = ClipAgainstRoad(*src, c.Road, nullptr);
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
        std::unique_ptr<TTerrain> out = ClipAgainstRoad(*src, roads[i], nullptr);
        EXPECT_TRUE(LinksConsistent(*out)) << i;
        for (const TTerrainPoint& p : out->PointList)
            EXPECT_TRUE(std::isfinite(p.FX) && std::isfinite(p.FY)) << i;
        if (i == 2) {
            EXPECT_EQ(out->TriangleCount(), 0);
        }
    }
}

}  // namespace
}  // namespace vialtro
