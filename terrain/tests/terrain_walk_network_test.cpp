// The walks' copy of a network in plan order: walks over it give what the
// walks over the terrain's lists give, a network the walks refuse is not
// copied, and every change of the terrain retires the copy.
#include "terrain/terrain_walk_network.h"

#include "terrain/terrain.h"
#include "terrain/terrain_path.h"
#include "terrain/terrain_walk.h"
#include "terrain_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace vialtro;
using namespace vialtro::terrain_test;

namespace {

// A network whose points and triangles lie in no plan order: an uneven grid
// with holes, its points listed from the far corner on and its triangles
// from the middle rows out.
void UnevenNetwork(TTerrain& t)
{
    constexpr int n = 30;
    GridNetwork(t, n, 10.0, Plane, [](int i, int j) { return (i == 12 && j > 8 && j < 14) || (i + j) % 37 == 5; });
    for (TTerrainPoint& p : t.PointList) {
        p.FX += 2.5 * std::sin(p.FX * 0.73 + p.FY * 0.31);
        p.FY += 2.5 * std::cos(p.FX * 0.29 - p.FY * 0.67);
        p.FZ = Plane(p.FX, p.FY) + std::sin(p.FX * 0.11) * 4;
    }
    // The same triangles with their corners' numbers mirrored, in another order.
    std::vector<std::array<int32_t, 3>> triangles;
    for (const TTerrainTriangle& tri : t.TriangleList)
        triangles.push_back(tri.Points);
    std::vector<TTerrainPoint> points(t.PointList.rbegin(), t.PointList.rend());
    TTerrain& s = t;
    const int32_t np = s.PointCount();
    for (int32_t i = 0; i < np; ++i) {
        TTerrainPoint& q = s.PointList[static_cast<size_t>(i)];
        q.FX = points[static_cast<size_t>(i)].FX;
        q.FY = points[static_cast<size_t>(i)].FY;
        q.FZ = points[static_cast<size_t>(i)].FZ;
    }
    const size_t nt = triangles.size();
    for (size_t k = 0; k < nt; ++k) {
        const size_t from = (k % 2 == 0 ? nt / 2 + k / 2 : nt / 2 - 1 - k / 2) % nt;
        auto& p = s.TriangleList[k].Points;
        for (size_t c = 0; c < 3; ++c)
            p[c] = np - 1 - triangles[from][c];
    }
    Relink(t);
    t.CalculateExtents();
}

// A path's whole answer: every point's coordinates, height, place, marks
// and the return code, bit for bit (a non-finite end gives NaN).
struct TAnswer {
    std::vector<uint64_t> Points;
    int32_t ReturnCode = 0;
    bool operator==(const TAnswer&) const = default;
};

TAnswer AnswerOf(const TTerrainPath& path)
{
    TAnswer a;
    a.ReturnCode = path.ReturnCode;
    for (int32_t k = 0; k < path.PointCount; ++k) {
        const TTerrainPathPoint& q = path.Point[static_cast<size_t>(k)];
        for (double v : {q.X, q.Y, q.Z, q.U, q.ValidZ ? 1.0 : 0.0, q.Specified ? 1.0 : 0.0})
            a.Points.push_back(std::bit_cast<uint64_t>(v));
    }
    return a;
}

struct TLine {
    double X1, Y1, X2, Y2;
};

// Lines across the network: at random, along grid rows through its points,
// along a triangle's side, off the network, into a hole, of no length,
// with huge and non-finite ends.
std::vector<TLine> LinesAcross(const TTerrain& t)
{
    std::vector<TLine> lines;
    for (int i = 0; i < 300; ++i) {
        const double px = 40 + 200 * (0.5 + 0.5 * std::sin(i * 1.37)), py = 40 + 200 * (0.5 + 0.5 * std::cos(i * 0.91));
        const double a = i * 0.53, r = 10 + (i % 9) * 15;
        lines.push_back({px, py, px - r * std::cos(a), py - r * std::sin(a)});
        lines.push_back({px, py, px + r * std::cos(a), py + r * std::sin(a)});
    }
    const TTerrainTriangle& tri = t.TriangleList[t.TriangleList.size() / 3];
    const TTerrainPoint& a = t.PointList[static_cast<size_t>(tri.Points[0])];
    const TTerrainPoint& b = t.PointList[static_cast<size_t>(tri.Points[1])];
    const TTerrainPoint& c = t.PointList[static_cast<size_t>(tri.Points[2])];
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    for (const TLine& l : std::vector<TLine>{
             {a.FX, a.FY, b.FX, b.FY},                                              // along a side
             {a.FX, a.FY, 2 * b.FX - a.FX, 2 * b.FY - a.FY},                        // on through its corner
             {(a.FX + b.FX + c.FX) / 3, (a.FY + b.FY + c.FY) / 3, c.FX, c.FY},      // to a corner
             {(a.FX + b.FX) / 2, (a.FY + b.FY) / 2, (a.FX + b.FX) / 2 + 80, (a.FY + b.FY) / 2},  // from a side
             {150.3, 150.7, 150.3, 400},                                           // off the network
             {150.3, 150.7, 150.3, -100},
             {100.2, 105.1, 125, 110},                                             // into the hole
             {100.2, 105.1, 100.2, 105.1},                                         // of no length
             {100.2, 105.1, 1e300, -1e300},                                        // huge
             {100.2, 105.1, inf, 105.1},                                           // non-finite
             {100.2, 105.1, nan, nan}})
        lines.push_back(l);
    return lines;
}

// Every line as one path from the triangle under its start, the pairs of
// lines from one start closed together, and a path of three vertices.
std::vector<TAnswer> AnswersOf(TTerrain& t, const std::vector<TLine>& lines)
{
    std::vector<TAnswer> answers;
    TTerrainPath alone(&t), left(&t), right(&t);
    for (const TLine& l : lines) {
        alone.GetCrossSection(l.X1, l.Y1, l.X2, l.Y2, -1);
        answers.push_back(AnswerOf(alone));
    }
    for (size_t k = 0; k + 1 < lines.size(); k += 2) {
        const TLine& l = lines[k];
        const TLine& r = lines[k + 1];
        const int32_t seed = t.GetTriangleFromXY(l.X1, l.Y1);
        left.Open();
        left.Vertex(l.X1, l.Y1);
        left.Vertex(l.X2, l.Y2);
        right.Open();
        right.Vertex(l.X1, l.Y1);
        right.Vertex(r.X2, r.Y2);
        if (seed >= 0 && TTerrainPath::CloseTwo(left, right, seed)) {
            answers.push_back(AnswerOf(left));
            answers.push_back(AnswerOf(right));
        } else {
            answers.push_back({});
        }
        alone.Open();
        alone.Vertex(l.X2, l.Y2);
        alone.Vertex(l.X1, l.Y1);
        alone.Vertex(r.X2, r.Y2);
        alone.Close(-1);
        answers.push_back(AnswerOf(alone));
    }
    return answers;
}

}  // namespace

TEST(TerrainWalkNetwork, WalksOverTheCopyInPlanOrderAnswerAsOverTheTerrainsLists)
{
    TTerrain t(nullptr);
    UnevenNetwork(t);
    const std::vector<TLine> lines = LinesAcross(t);
    ASSERT_EQ(t.WalkNetwork(), nullptr) << "made only by PrepareWalks";
    const std::vector<TAnswer> lists = AnswersOf(t, lines);
    t.PrepareWalks();
    const TTerrainWalkNetwork* copy = t.WalkNetwork();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->Triangles.size(), t.TriangleList.size());
    // The copy is in another order than the lists.
    size_t moved = 0;
    for (size_t k = 0; k < copy->Triangles.size(); ++k)
        moved += copy->Triangles[k].Origin != static_cast<int32_t>(k);
    EXPECT_GT(moved, copy->Triangles.size() / 2);
    const std::vector<TAnswer> copied = AnswersOf(t, lines);
    ASSERT_EQ(copied.size(), lists.size());
    size_t crossings = 0;
    for (size_t k = 0; k < lists.size(); ++k) {
        EXPECT_EQ(copied[k], lists[k]) << "question " << k;
        crossings += lists[k].Points.size() / 6;
    }
    EXPECT_GT(crossings, 10000u);
    EXPECT_EQ(t.WalkNetwork(), copy) << "walks leave the copy as it is";
}

// A triangle whose edge links are broken: the copy is refused, and the
// walks over the lists raise the error on the way through it as before.
TEST(TerrainWalkNetwork, ANetworkTheWalksRefuseIsNotCopiedAndItsErrorStays)
{
    TTerrain t(nullptr);
    UnevenNetwork(t);
    const int32_t broken = t.GetTriangleFromXY(200, 205);
    ASSERT_GE(broken, 0);
    auto& lines = t.LinesOf(broken);
    lines = {lines[1], lines[1], lines[1]};
    t.ForgetAcross();
    t.PrepareWalks();
    EXPECT_EQ(t.WalkNetwork(), nullptr);
    t.Path->GetCrossSection(180.4, 205.2, 230, 205, -1);
    EXPECT_EQ(t.Path->ReturnCode, -1);
    t.Path->GetCrossSection(180.4, 105.2, 230, 105, -1);
    EXPECT_EQ(t.Path->ReturnCode, 0) << "away from the broken triangle";
}

// After a walk over the copy, each kind of change of the terrain retires
// the copy at once: the next walk reads the changed terrain, and the next
// PrepareWalks copies it again, with the same answers.
TEST(TerrainWalkNetwork, AChangeAfterAWalkGivesTheNewGroundNotTheCopysOld)
{
    struct TCase {
        const char* Name;
        void (*Edit)(TTerrain&);
    };
    const TCase cases[] = {
        {"a point's height",
         [](TTerrain& t) {
             for (TTerrainPoint& p : t.PointList)
                 p.SetZ(t, p.FZ + 1.5);
         }},
        {"a point moved",
         [](TTerrain& t) {
             const int32_t tri = t.GetTriangleFromXY(152, 148);
             TTerrainPoint& p = t.PointList[static_cast<size_t>(t.TriangleList[static_cast<size_t>(tri)].Points[0])];
             p.SetX(t, p.FX + 1.25);
             p.SetY(t, p.FY - 0.75);
         }},
        {"a point translated",
         [](TTerrain& t) {
             const int32_t tri = t.GetTriangleFromXY(152, 148);
             t.PointList[static_cast<size_t>(t.TriangleList[static_cast<size_t>(tri)].Points[1])].Translate(t, 0.5, 0.5, 7);
         }},
        {"the terrain translated", [](TTerrain& t) { t.Translate(0.3, -0.2, 2); }},
        {"a triangle deleted", [](TTerrain& t) { t.DeleteTriangle(t.GetTriangleFromXY(152, 148)); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTerrain t(nullptr);
        UnevenNetwork(t);
        t.PrepareWalks();
        ASSERT_NE(t.WalkNetwork(), nullptr);
        t.Path->GetCrossSection(120.5, 150.5, 190.5, 145.5, -1);
        const TAnswer before = AnswerOf(*t.Path);
        c.Edit(t);
        EXPECT_EQ(t.WalkNetwork(), nullptr) << "the copy retired";
        t.Path->GetCrossSection(120.5, 150.5, 190.5, 145.5, -1);
        const TAnswer after = AnswerOf(*t.Path);
        EXPECT_NE(after, before) << "the new ground";
        t.PrepareWalks();
        ASSERT_NE(t.WalkNetwork(), nullptr);
        t.Path->GetCrossSection(120.5, 150.5, 190.5, 145.5, -1);
        EXPECT_EQ(AnswerOf(*t.Path), after);
    }
}

// The seeded search for the triangle under a point takes its first steps
// over the copy: it answers as over the lists, from near and far seeds, for
// points inside triangles, on their sides and corners, in a hole and off the
// network.
TEST(TerrainWalkNetwork, TheSeededSearchOverTheCopyAnswersAsOverTheLists)
{
    TTerrain t(nullptr);
    UnevenNetwork(t);
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 400; ++i)
        points.emplace_back(-20 + 330 * (0.5 + 0.5 * std::sin(i * 2.11)), -20 + 330 * (0.5 + 0.5 * std::cos(i * 1.73)));
    for (size_t k = 0; k < t.TriangleList.size(); k += 97) {
        const auto& p = t.TriangleList[k].Points;
        const TTerrainPoint& a = t.PointList[static_cast<size_t>(p[0])];
        const TTerrainPoint& b = t.PointList[static_cast<size_t>(p[1])];
        points.emplace_back(a.FX, a.FY);
        points.emplace_back((a.FX + b.FX) / 2, (a.FY + b.FY) / 2);
    }
    points.emplace_back(125, 110);  // in the hole
    const auto answers = [&] {
        std::vector<int32_t> found;
        TTerrainWalk walk;
        int32_t previous = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const auto [x, y] = points[i];
            const int32_t far = static_cast<int32_t>((i * 131) % t.TriangleList.size());
            found.push_back(t.GetTriangleFromXY(x, y, far));
            found.push_back(static_cast<const TTerrain&>(t).GetTriangleFromXY(x, y, previous, walk));
            if (found.back() >= 0)
                previous = found.back();
        }
        return found;
    };
    const std::vector<int32_t> lists = answers();
    t.PrepareWalks();
    ASSERT_NE(t.WalkNetwork(), nullptr);
    EXPECT_EQ(answers(), lists);
    // The holes' bands cut two corners off: far seeds there find nothing.
    EXPECT_GT(std::count_if(lists.begin(), lists.end(), [](int32_t v) { return v >= 0; }), 300);
}
