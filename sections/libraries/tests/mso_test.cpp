// The barrier definitions: the standard outlines and how a pair is read.
#include "sections/libraries/mso.h"
#include "sections/tests/block_files.h"
#include "library_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vialtro {
namespace {

using testing::PointsOf;
using testing::SetPoints;
using testing::TBlockFile;
using testing::TXY;

// Closed outline of 18 points: it starts and ends at (0, 0), so the copy mirrored and walked
// backwards below starts and ends there too.
const TXY LeftOutline = {{0, 0},      {0, -1},     {-0.1, -1},   {-0.1, 0.6}, {0, 0.6},    {0, 0.4},
                         {0.1, 0.4},  {0.12, 0.42}, {0.12, 0.48}, {0.1, 0.5},  {0.06, 0.5}, {0.06, 0.6},
                         {0.1, 0.6},  {0.12, 0.62}, {0.12, 0.68}, {0.1, 0.7},  {0, 0.7},    {0, 0}};

TEST(Mso, DefaultIsTheStandardBarrierOfItsSide)
{
    // Before Default() a definition has side 1 but zero codes and no points, and isDefault is
    // false.
    TMso fresh;
    EXPECT_EQ((std::array{fresh.side, fresh.eCode, fresh.fCode, fresh.C.Count()}), (std::array{1, 0, 0, 0}));
    EXPECT_FALSE(fresh.isDefault);
    EXPECT_EQ(fresh.C.Name, DefaultLibCurveName());

    TMso left;
    // A stray point goes in first, so the comparison below also shows that Default() replaces the
    // points instead of adding to them.
    SetPoints(left.C, {{5, 5}});
    left.Default();
    EXPECT_TRUE(left.isDefault);
    EXPECT_EQ(left.eCode, 17);
    EXPECT_EQ(left.fCode, 14);
    EXPECT_EQ(left.C.Name, "Τυποποιημένο Αριστερά");
    EXPECT_EQ(PointsOf(left.C), LeftOutline);

    TMso right;
    right.side = 2;
    right.Default();
    EXPECT_EQ(right.C.Name, "Τυποποιημένο Δεξιά");
    TXY mirrored;
    // Negating x alone would turn the direction of travel round; walking the points backwards
    // turns it back. Point 3 of the result is therefore point 14 of the left outline, (0.12,
    // 0.68), with its x negated.
    for (auto it = LeftOutline.rbegin(); it != LeftOutline.rend(); ++it)
        mirrored.emplace_back(-it->first, it->second);
    // Negating a zero x gives -0.0 in the expected list, and == holds -0.0 and 0.0 equal, so this
    // line cannot tell the sign of a zero. The signbit check below does.
    EXPECT_EQ(PointsOf(right.C), mirrored);
    EXPECT_EQ(PointsOf(right.C)[3], (std::pair<double, double>{-0.12, 0.68}));
    // Zeros stay positive: the outline compares equal bit for bit with one
    // typed in.
    EXPECT_FALSE(std::signbit(PointsOf(right.C)[0].first));
}

TEST(Mso, CopyToKeepsTheTargetsFamilyCode)
{
    TMso a;
    a.side = 2;
    a.Default();
    a.eCode = 30;
    TMso b;
    // 99 is the one value of the target that has to survive the copy; its side, eCode, outline,
    // name and isDefault are all replaced.
    b.fCode = 99;
    a.CopyTo(b);
    EXPECT_EQ((std::array{b.side, b.eCode, b.fCode}), (std::array{2, 30, 99}));
    EXPECT_TRUE(b.isDefault);
    EXPECT_EQ(PointsOf(b.C), PointsOf(a.C));
    EXPECT_EQ(b.C.Name, a.C.Name);
}

TEST(Mso, AnEmptyStoredOutlineIsResetToTheStandardOneOfItsSide)
{
    std::array<TMso, 2> stored;
    stored[0].side = 1;
    stored[0].eCode = 40;
    SetPoints(stored[0].C, {{0, 0}, {1, 1}});
    // Side 7 is neither of the two sides and no points are set. On loading, the place in the pair
    // decides: the second entry becomes side 2, and its stored code 41 gives way to the standard
    // 17.
    stored[1].side = 7;
    stored[1].eCode = 41;
    TBlockFile file;
    file.Write("S", [&](TRecordStream& s) { SaveMsoPair(stored, s); });
    std::array<TMso, 2> back;
    {
        auto r = file.Read("S");
        LoadMsoPair(back, *r.Stream);
    }
    EXPECT_EQ(back[0].eCode, 40);
    EXPECT_EQ(PointsOf(back[0].C), (TXY{{0, 0}, {1, 1}}));
    EXPECT_EQ(back[1].side, 2);
    EXPECT_TRUE(back[1].isDefault);
    EXPECT_EQ(back[1].eCode, 17);
    EXPECT_EQ(back[1].C.Name, "Τυποποιημένο Δεξιά");
    EXPECT_EQ(back[1].C.Count(), 18);

    // A block that ends before the definitions: both standard.
    file.Write("S", [](TRecordStream&) {});
    std::array<TMso, 2> none;
    auto e = file.Read("S");
    LoadMsoPair(none, *e.Stream);
    EXPECT_EQ(PointsOf(none[0].C), LeftOutline);
    EXPECT_EQ(none[1].side, 2);
}

}  // namespace
}  // namespace vialtro
