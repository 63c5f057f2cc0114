// The retaining-wall library: the choice of the wall that fits a section,
// the drawings made of a table, and the wall text files.
#include "sections/libraries/lib_gfx.h"
#include "sections/libraries/toixia_lib.h"
#include "core/program_settings.h"
#include "core/tests/test_folders.h"
#include "sections/curve.h"
#include "library_fixture.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

using testing::PointsOf;
using testing::TXY;

std::unique_ptr<TCurve> Line(const TXY& xy)
{
    auto c = std::make_unique<TCurve>();
    for (const auto& [x, y] : xy)
        c->NewPoint(-1, spPoint, x, y, 0);
    return c;
}

// Walls designed for 2, 3 and 4 m.
void Table234(TToixioMatrix& m)
{
    // The walls go in as 4, 2, 3 so that the tests depend on the list sorting them by Hact, which
    // the first test asserts before it chooses.
    m.yota = 2;
    m.sigma = 150;
    m.NewToixioItem(4, 3.5, 0.3, 0.6, 0.5, 1.6, 0.4, 0.1);
    m.NewToixioItem(2, 1.6, 0.3, 0.4, 0.3, 0.9, 0.3, 0.1);
    m.NewToixioItem(3, 2.6, 0.3, 0.5, 0.4, 1.2, 0.3, 0.1);
}

// WallsReversed is a program-wide setting that the choice reads. Its value is captured when the
// fixture is constructed, before SetUp() forces it to false, and TearDown() puts it back for the
// tests that follow.
class WallChoice : public ::testing::Test {
protected:
    void SetUp() override { WallsReversed = false; }
    void TearDown() override { WallsReversed = FReversed; }
    // The design line and outline level at h, the ground outline as given,
    // the wall on the right side at offset 5.
    TToixioItem* Choose(const TToixioMatrix& m, double h, const TXY& ground, double margin = 0, double x = 5)
    {
        auto ff = Line(ground), fp = Line(ground);
        // The design reaches from -200 to 200, further than any ground used here, so an offset of
        // 100 misses the ground alone.
        auto tt = Line({{-200, h}, {200, h}}), tp = Line({{-200, h}, {200, h}});
        return m.FindToixioByHact(margin, x, 1, 2, *ff, *tt, *fp, *tp, Out);
    }
    RToixioChoice Out;

private:
    bool FReversed = WallsReversed;
};

const TXY FlatGround = {{-50, 0}, {50, 0}};
// Ground that falls 1 m just right of the wall's offset, under the outer
// footing ends of the 3 and 4 m walls.
const TXY SteppedGround = {{-50, 0}, {5.5, 0}, {5.51, -1}, {50, -1}};

TEST_F(WallChoice, AFillTakesTheFirstTallEnoughWallWhoseFootingStandsOnGround)
{
    TToixioMatrix m;
    Table234(m);
    ASSERT_EQ(m.Toixia.GetItem(0)->Hact, 2);
    ASSERT_EQ(m.Toixia.GetItem(2)->Hact, 4);

    // Ground at 0 and design at 2.5 make a fill of 2.5 m. The 2 m wall is too low. The 3 m wall's
    // footing runs from 3.6 to 5.7 (5 + 0.3 + 0.4, less the width 2.1) and its level is 2.5 - 2.6
    // - 0.1 = -0.2, below the ground at both ends.
    TToixioItem* t = Choose(m, 2.5, FlatGround);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Hact, 3);
    EXPECT_EQ(Out.aEpixOryg, 1);
    EXPECT_DOUBLE_EQ(Out.dy, 2.5);
    EXPECT_EQ(Out.dyp, -98765);

    // The 3 m wall's footing (bottom at -0.2) would hang over the drop; the
    // 4 m wall's (bottom at -1.1) reaches below it.
    t = Choose(m, 2.5, SteppedGround);
    // The 3 m wall's outer end at 5.7 meets ground at -1, which is not above -0.2. The 4 m wall
    // ends at 5.8 with level 2.5 - 3.5 - 0.1 = -1.1, and the ground at -1 is above that.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Hact, 4);

    // Higher than every wall: the last one.
    t = Choose(m, 5, FlatGround);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Hact, 4);
    EXPECT_DOUBLE_EQ(Out.dy, 5);
}

TEST_F(WallChoice, ACutTakesTheFirstWallThatRisesAboveTheDesignLine)
{
    TToixioMatrix m;
    Table234(m);
    // The ground is 3 m above the design. The 2 m wall is too low. The 3 m wall has no height to
    // spare, yet its footing level would be 0.3 above the design line, so it is passed over. The 4
    // m wall has 1 m to spare and needs 0.4 of it, which is the dfree expected below.
    TToixioItem* t = Choose(m, 0, {{-50, 3}, {50, 3}});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Hact, 4);
    EXPECT_EQ(Out.aEpixOryg, 0);
    EXPECT_DOUBLE_EQ(Out.dy, 3);
    EXPECT_DOUBLE_EQ(Out.dyp, 3);
    EXPECT_NEAR(Out.dfree, 0.4, 1e-12);
}

TEST_F(WallChoice, NoWallForTooSmallAHeightOrAnOffsetOffTheGround)
{
    TToixioMatrix m;
    Table234(m);
    // Heights under 0.01 get no wall, but whether it is a fill or a cut is decided before that
    // test, so aEpixOryg is still set.
    EXPECT_EQ(Choose(m, 0.005, FlatGround), nullptr);
    EXPECT_EQ(Out.aEpixOryg, 1);
    EXPECT_EQ(Choose(m, 0, {{-50, 0.005}, {50, 0.005}}), nullptr);
    EXPECT_EQ(Out.aEpixOryg, 0);

    // Offset 100 lies on the design line but beyond the ground, which ends at 50. The choice stops
    // before it compares levels, so Out must show the not-known values and nothing left over from
    // the calls above.
    EXPECT_EQ(Choose(m, 2.5, FlatGround, 0, 100), nullptr);
    EXPECT_EQ(Out.aEpixOryg, -1);
    EXPECT_EQ(Out.dy, -98765);
    EXPECT_EQ(Out.dyp, -98765);

    // An empty table fails only after the levels are compared, hence fill and not -1.
    EXPECT_EQ(Choose(TToixioMatrix(), 2.5, FlatGround), nullptr);
    EXPECT_EQ(Out.aEpixOryg, 1);
}

// A wall without stem height makes the footing ends of the fill test
// undefined (a division by zero), and an undefined end counts as standing
// on ground: such a wall must never be chosen.
TEST_F(WallChoice, AWallWithoutStemHeightIsNeverChosen)
{
    TToixioMatrix m;
    m.NewToixioItem(3, 0, 0.3, 0.5, 0.4, 1.2, 0.3, 0.1);
    m.NewToixioItem(4, 3.5, 0.3, 0.6, 0.5, 1.6, 0.4, 0.1);
    // With margin 0.5 the stemless wall offers 3 - 0.5 = 2.5, just the height needed, so the
    // height test would let it through and only the check of the stem height keeps it out.
    TToixioItem* t = Choose(m, 2.5, FlatGround, 0.5);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Hact, 4);
    // In the cut the 4 m wall has 4 - 0.5 - 3 = 0.5 to spare, enough for the 0.4 by which its
    // footing level lies above the design line.
    t = Choose(m, 0, {{-50, 3}, {50, 3}}, 0.5);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Hact, 4);

    TToixioMatrix only;
    only.NewToixioItem(3, 0, 0.3, 0.5, 0.4, 1.2, 0.3, 0.1);
    // The rule that the last wall is returned when none fits does not extend to a wall without
    // stem height.
    EXPECT_EQ(Choose(only, 2.5, FlatGround, 0.5), nullptr);
}

TEST(ToixioMatrix, NameAndDrawingsOfATable)
{
    TToixioMatrix m;
    m.yota = 2;
    m.sigma = 150;
    // Names use general format, so 2 has no decimals, while the drawing names below always have
    // two.
    EXPECT_EQ(m.GetName(), "Κλίση πρανούς 2 -  Τάση εδάφους 150");
    m.yota = 2.5;
    EXPECT_EQ(m.GetName(), "Κλίση πρανούς 2.5 -  Τάση εδάφους 150");
    m.yota = 2;
    m.NewToixioItem(3.5, 3, 0.3, 0.5, 0.4, 1.2, 0.4, 0.1);
    m.NewToixioItem(2, 1.5, 0.25, 0.4, 0.3, 0.9, 0.3, 0.05);
    TLibGfx lib;
    // A drawing already in the library shows that the new ones are appended: they take places 1
    // and 2.
    lib.Append(TLibGfx::NewCurve());
    m.ConvertToSxedia(lib);
    ASSERT_EQ(lib.Count(), 3);
    // The 2 m wall was added second but is drawn first, as the table is sorted. H is the total
    // height 1.5 + 0.3 + 0.05 = 1.85, not the design height 2.
    EXPECT_EQ(lib.iCurve(1)->Name, "Ι= 2.00 σ= 150.00 H=1.85m");
    EXPECT_EQ(lib.iCurve(2)->Name, "Ι= 2.00 σ= 150.00 H=3.50m");
    // Outline of the 3.5 m wall: the footing edge is 0.4 high, the stem starts at 0.4 + 0.1 = 0.5
    // and ends at 3.5, and the full width is 0.4 + 0.5 + 1.2 = 2.1.
    const TXY want = {{0, 0},   {0, 0.4},   {0.4, 0.5},   {0.4, 3.5},
                      {0.7, 3.5}, {0.9, 0.5}, {2.1, 0.4}, {2.1, 0}};
    const TXY got = PointsOf(*lib.iCurve(2));
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-12) << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-12) << i;
    }
}

TEST(ToixiaLib, WallTextLinesMakeTablesAndWalls)
{
    // added is the return value, the number of walls; tables and walls describe what is left after
    // tables without walls have been deleted.
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int32_t added;
        std::vector<std::pair<double, double>> tables;
        std::vector<int32_t> walls;
    };
    const std::string wall = "3 2.6 0.3 0.5 0.4 1.2 0.3 0.1";
    // The number of fields decides what a line is: two make a table, eight or more a wall. In the
    // case of bad table lines, "2 -98765" is refused as well, because the import uses that number
    // to mark a field it could not read. In the case of text in a wall, the first wall line comes
    // out as all zeros and is dropped, while the second is kept for its single 3.
    const Case cases[] = {
        {"a comma is a decimal point", {"2,5;150", wall}, 1, {{2.5, 150}}, {1}},
        {"seven numbers are no wall", {"2 150", "3 2.6 0.3 0.5 0.4 1.2 0.3"}, 0, {}, {}},
        {"ten numbers use the first eight", {"2 150", wall + " 9 9"}, 1, {{2, 150}}, {1}},
        {"eight zeros add nothing", {"2 150", "0 0 0 0 0 0 0 0", "1 150", wall}, 1, {{1, 150}}, {1}},
        {"walls before any table are dropped", {wall, "1 2", wall, wall}, 2, {{1, 2}}, {2}},
        {"a table line that is not numbers stops the walls",
         {"1 2", wall, "x 2", wall, "2 -98765", wall},
         1,
         {{1, 2}},
         {1}},
        {"text in a wall reads as zero", {"1 2", "x x x x x x x x", "3 x 0 0 0 0 0 0"}, 1, {{1, 2}}, {1}},
        {"comments after the first pass", {"#1 2", "1 2", "#" + wall, wall}, 1, {{1, 2}}, {1}},
        {"NaN and infinities are not numbers", {"nan 2", wall, "1 inf", wall}, 0, {}, {}},
    };
    for (const Case& c : cases) {
        TToixiaLib lib;
        EXPECT_EQ(lib.ImportLines(c.lines), c.added) << c.what;
        std::vector<std::pair<double, double>> tables;
        std::vector<int32_t> walls;
        for (const auto& m : lib.Matrixes) {
            tables.emplace_back(m->yota, m->sigma);
            walls.push_back(m->Toixia.Count());
        }
        EXPECT_EQ(tables, c.tables) << c.what;
        EXPECT_EQ(walls, c.walls) << c.what;
    }

    TToixiaLib lib;
    // Checks that the fields go to the members in file order and that the two surplus ones have no
    // effect.
    lib.ImportLines({"1 2", "3 2.6 0.3 0.5 0.4 1.2 0.3 0.1 7 7"});
    const TToixioItem& t = *lib.GetItem(0)->Toixia.GetItem(0);
    EXPECT_EQ((std::array{t.Hact, t.h1, t.b0, t.bu, t.b1, t.b2, t.d1, t.d2}),
              (std::array{3.0, 2.6, 0.3, 0.5, 0.4, 1.2, 0.3, 0.1}));
}

TEST(ToixiaLib, ImportDeletesEveryTableWithoutWallsAndTheCurrentOneWithIt)
{
    TToixiaLib lib;
    // This table was there before the import and has no walls; it must go just like an empty table
    // the import itself makes.
    TToixioMatrix* empty = lib.NewMatrix(1, 1);
    TToixioMatrix* full = lib.NewMatrix(2, 2);
    full->NewToixioItem(1, 1, 1, 1, 1, 1, 1, 1);
    lib.CurMatrix = full;
    // "3 3" is followed at once by another table line, so it gets no wall and is deleted. The wall
    // goes to "4 4", which leaves full and that table.
    EXPECT_EQ(lib.ImportLines({"3 3", "4 4", "1 1 1 1 1 1 1 1"}), 1);
    ASSERT_EQ(lib.Count(), 2);
    EXPECT_EQ(lib.GetItem(0), full);
    EXPECT_EQ(lib.GetItem(1)->yota, 4);
    EXPECT_EQ(lib.CurMatrix, full);
    (void)empty;

    lib.NewMatrix(5, 5);
    // Even an import of no lines deletes tables without walls, and CurMatrix must not be left
    // pointing at the deleted one.
    lib.CurMatrix = lib.GetItem(2);
    EXPECT_EQ(lib.ImportLines({}), 0);
    EXPECT_EQ(lib.Count(), 2);
    EXPECT_EQ(lib.CurMatrix, nullptr);
}

TEST(ToixiaLib, CsvExportThenImportGivesTheTablesAtTheExportedDecimals)
{
    // The number of decimals is a program-wide setting, kept here and put back at the end of the
    // test.
    const int decs = SecExportAsciiXYDecs;
    SecExportAsciiXYDecs = 2;
    TToixiaLib lib;
    TToixioMatrix* a = lib.NewMatrix(2, 150);
    a->NewToixioItem(3, 2.6, 0.3, 0.5, 0.4, 1.2, 0.3, 0.1);
    // 0.125 does not fit in two decimals and comes back as 0.12. This wall is lower than the one
    // added before it, so it is item 0 when read back.
    a->NewToixioItem(2, 1.6, 0.3, 0.4, 0.3, 0.9, 0.3, 0.125);
    lib.NewMatrix(7, 7);  // no walls: not written back
    lib.NewMatrix(1.5, 100)->NewToixioItem(4, 3.5, 0.3, 0.6, 0.5, 1.6, 0.4, 0.1);
    testing::TempFolder folder;
    // The extension selects the separator, ";" for .csv and spaces otherwise; the import has to
    // read both alike.
    for (const char* name : {"w.csv", "w.kst"}) {
        const std::string f = (folder.Path / name).string();
        lib.ExportTxt(true, f);
        TToixiaLib back;
        // Three walls in two tables: the table 7, 7 has none, so it is missing after the import.
        EXPECT_EQ(back.ImportTxt(f), 3) << name;
        ASSERT_EQ(back.Count(), 2) << name;
        EXPECT_EQ(back.GetItem(0)->yota, 2);
        EXPECT_EQ(back.GetItem(1)->sigma, 100);
        EXPECT_DOUBLE_EQ(back.GetItem(0)->Toixia.GetItem(0)->d2, 0.12) << name;
        EXPECT_DOUBLE_EQ(back.GetItem(0)->Toixia.GetItem(1)->h1, 2.6) << name;
    }
    const std::vector<std::string> csv = lib.ExportLines(true);
    // The "#", a 12-character field and ";" make 14 characters.
    EXPECT_EQ(csv[1].substr(0, 14), "#        Hact;");
    EXPECT_EQ(csv[2], "        2.00;      150.00");
    // Wall lines begin with a space where the heading has its "#", which keeps the columns in
    // line; table lines have no such space.
    EXPECT_EQ(csv[3].substr(0, 14), "         2.00;");
    const std::vector<std::string> txt = lib.ExportLines(false);
    EXPECT_EQ(txt[2], "        2.00        150.00");
    EXPECT_EQ(txt[5], " ");
    SecExportAsciiXYDecs = decs;
}

}  // namespace
}  // namespace vialtro
