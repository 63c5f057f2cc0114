// Value and colour lists, their folders and the interval helpers; and the
// interval colour scale built on them.
#include "terrain/color_scale2.h"
#include "terrain/scale_lists.h"

#include "core/memory_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vialtro {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// Values are appended as given, and the callers here pass them in ascending order. Insert() is the
// call that finds the place itself.
TListOfReals Reals(std::initializer_list<double> values)
{
    TListOfReals l;
    for (double v : values)
        l.Append(v);
    return l;
}

TListOfColors Colors(std::initializer_list<polyra::vcTColor3> colors)
{
    TListOfColors l;
    for (const auto& c : colors)
        l.Append(c);
    return l;
}

// Blended channels come from floating-point arithmetic, so they are compared within 1e-12.
void ExpectColor(const polyra::vcTColor3& c, double r, double g, double b)
{
    EXPECT_NEAR(c.R, r, 1e-12);
    EXPECT_NEAR(c.G, g, 1e-12);
    EXPECT_NEAR(c.B, b, 1e-12);
}

TEST(ValueLists, SortedInsertionKeepsInfinitiesAtTheEndsAndDropsRepeats)
{
    TListOfReals l = Reals({-Inf, 0, 10, Inf});
    // Only this 5 is new. The next three calls repeat a value already held, an infinity at each
    // end included, and change nothing.
    l.Insert(5);
    l.Insert(10);
    l.Insert(-Inf);
    l.Insert(Inf);
    EXPECT_EQ(l.Values(), (std::vector<double>{-Inf, 0, 5, 10, Inf}));
    // The same rules starting from an empty list: -Inf arrives fourth and still goes to the front,
    // and the second 10 is dropped.
    TListOfReals m;
    for (double v : {30.0, Inf, 10.0, -Inf, 20.0, 10.0})
        m.Insert(v);
    EXPECT_EQ(m.Values(), (std::vector<double>{-Inf, 10, 20, 30, Inf}));
}

TEST(ValueLists, IntervalAndPositionOfValues)
{
    // The index is the interval that holds the value, and the position adds how far into it the
    // value lies: 7.4 in 0 to 10 is interval 0, position 0.74. Both are -1 outside the limits.
    struct TCase {
        std::vector<double> limits;
        double value;
        // Above zero, the fraction is cut down to that many steps: 0.74 with 4 steps is 2.96, cut
        // to 2, which gives 2/4 = 0.5. Zero leaves the fraction as it is.
        int32_t quantums;
        int32_t index;
        double position;
    };
    // An inner limit belongs to the interval above it, so 10 has index 1, while the last limit
    // closes the last interval, so 20 has index 1 and position 2. An interval open to infinity has
    // no fraction: the lower one gives its start, 0, and the upper one its end, 3.
    const std::vector<TCase> cases = {
        {{0, 10, 20}, -1, 0, -1, -1},       {{0, 10, 20}, 0, 0, 0, 0},
        {{0, 10, 20}, 10, 0, 1, 1},         {{0, 10, 20}, 20, 0, 1, 2},
        {{0, 10, 20}, 20.001, 0, -1, -1},   {{0, 10, 20}, 7.4, 4, 0, 0.5},
        {{0, 10, 20}, 7.4, 0, 0, 0.74},     {{-Inf, 0, 10, Inf}, -5, 0, 0, 0},
        {{-Inf, 0, 10, Inf}, 15, 0, 2, 3},  {{-Inf, 0, 10, Inf}, 5, 0, 1, 1.5},
        {{-Inf, 0, 10, Inf}, -Inf, 0, 0, 0}, {{-Inf, 0, 10, Inf}, Inf, 0, 2, 3},
        {{}, 1, 0, -1, -1},
    };
    for (const TCase& c : cases) {
        TListOfReals l;
        for (double v : c.limits)
            l.Append(v);
        EXPECT_EQ(l.GetIndexFromValue(c.value), c.index) << c.value;
        EXPECT_NEAR(l.GetPositionFromValue(c.value, c.quantums), c.position, 1e-12) << c.value;
    }
    const TListOfReals single = Reals({-Inf, Inf});
    // EXPECT_THROW checks the type alone, so the inner handler compares the text first and then
    // throws the exception on.
    EXPECT_THROW(
        {
            try {
                single.GetPositionFromValue(0, 0);
            } catch (const EScaleList& e) {
                EXPECT_STREQ(e.what(), "Cannot interpolate between negative and positive infinity");
                throw;
            }
        },
        EScaleList);
}

TEST(ValueLists, FiniteExtremesSpanAndRequiredSize)
{
    EXPECT_DOUBLE_EQ(Reals({-Inf, 5, 7, Inf}).MinRealValue(), 5);
    EXPECT_DOUBLE_EQ(Reals({-Inf, 5, 7, Inf}).MaxRealValue(), 7);
    // Gives the exception's text, or an empty one when nothing is thrown, which then fails the
    // comparison.
    const auto message = [](const TListOfReals& l) {
        try {
            l.MinRealValue();
        } catch (const EScaleList& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // Infinities count as values but not as real ones, so these lists get another message than the
    // empty list.
    EXPECT_EQ(message(Reals({-Inf, Inf})), "List does not contain any real values");
    EXPECT_EQ(message(Reals({Inf})), "List does not contain any real values");
    EXPECT_EQ(message(Reals({})), "List does not contain any values");
    double size = -1;
    // The narrowest interval, 0 to 1, must get 16, so the whole span of 10 needs 10 / 1 * 16 =
    // 160.
    ASSERT_TRUE(Reals({0, 1, 5, 10}).GetRequiredRealSize(16, size));
    EXPECT_DOUBLE_EQ(size, 160);
    // With a single finite limit there is no finite interval: the call still succeeds and the size
    // is 0.
    ASSERT_TRUE(Reals({-Inf, 5, Inf}).GetRequiredRealSize(16, size));
    EXPECT_DOUBLE_EQ(size, 0);
    // The -1 is a mark: when there is no interval the call returns false and leaves its argument
    // untouched.
    double range = -1;
    EXPECT_FALSE(Reals({7}).GetRangeOfRealInterval(range));
    EXPECT_DOUBLE_EQ(range, -1);
}

TEST(ValueLists, DeletingAnIntervalChecksTheIndexBeforeTheLastInterval)
{
    TListOfReals l = Reals({0, 1, 2});
    // Deleting an interval removes its upper limit, here the 1, so the next interval grows down to
    // 0.
    l.DeleteInterval(0);
    EXPECT_EQ(l.Values(), (std::vector<double>{0, 2}));
    // The list is taken by value, so the deletion works on a copy.
    const auto message = [](TListOfReals l, int32_t i) {
        try {
            l.DeleteInterval(i);
        } catch (const EScaleList& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // Index 0 is valid here but names the only interval. Index 5 on the same list gets the other
    // message, so the index is checked first.
    EXPECT_EQ(message(Reals({0, 1}), 0), "Cannot delete last interval");
    EXPECT_EQ(message(Reals({0, 1}), 5), "Cannot delete interval");
    // Three limits make two intervals, 0 and 1, so index 2 is just past the end.
    EXPECT_EQ(message(Reals({0, 1, 2}), 2), "Cannot delete interval");
}

TEST(ColourLists, PositionsBlendNeighboursAndStopAtTheLastColour)
{
    const TListOfColors l = Colors({{0, 0, 0}, {1, 0, 0}, {0, 1, 1}});
    // Halfway from (1, 0, 0) to (0, 1, 1), each channel meets at 0.5.
    ExpectColor(l.GetColorFromPosition(1.5), 0.5, 0.5, 0.5);
    // Position 2 is the last colour and has no neighbour above to blend with, so larger positions
    // give that colour too.
    for (double p : {2.0, 2.7, 5.0})
        ExpectColor(l.GetColorFromPosition(p), 0, 1, 1);
    ExpectColor(l.GetColorFromPosition(0.25), 0.25, 0, 0);
}

TEST(IntervalHelpers, StepsAndCountsOverARange)
{
    double lo = 0, hi = 0, step = 0;
    int32_t count = 0;
    // The ends are moved outwards to multiples of the step: 3 down to 0 and 97 up to 100, which
    // makes 10 intervals.
    IntervalsFromStep(3, 97, 10, lo, hi, count);
    EXPECT_EQ((std::vector<double>{lo, hi, double(count)}), (std::vector<double>{0, 100, 10}));
    // The raw step of 9.7 becomes the round step 10, and the upper end follows to 100.
    IntervalsFromCount(0, 97, true, 10, lo, hi, step);
    EXPECT_EQ((std::vector<double>{step, lo, hi}), (std::vector<double>{10, 0, 100}));
    // The count is a wish and not a promise: the raw step 0.7 is nearer to 0.5 than to 1, and 0 to
    // 7 then takes 14 intervals.
    IntervalsFromCount(0, 7, true, 10, lo, hi, step);
    EXPECT_EQ((std::vector<double>{step, lo, hi}), (std::vector<double>{0.5, 0, 7}));
    // Raw 0.75: 0.5 and 1 are equally near and the earlier stays.
    IntervalsFromCount(0, 7.5, true, 10, lo, hi, step);
    EXPECT_DOUBLE_EQ(step, 0.5);
    // An empty range gives step 0 and keeps its ends.
    IntervalsFromCount(5, 5, true, 10, lo, hi, step);
    EXPECT_EQ((std::vector<double>{step, lo, hi}), (std::vector<double>{0, 5, 5}));
    // A zero step gives no intervals instead of a division by zero.
    IntervalsFromStep(3, 97, 0, lo, hi, count);
    EXPECT_EQ(count, 0);
}

TEST(ScaleFolders, MergingKeepsASystemListOfTheSameNameAndMergesUserLists)
{
    TListOfRealsGroup library;
    TListOfRealsGroup& roads = library.NewGroup();
    roads.Name = "Κλίσεις Δρόμου";
    roads.System = true;
    TListOfReals& builtIn = roads.NewList();
    builtIn.Name = "Scale 1";
    builtIn.System = true;
    builtIn.Append(0);
    builtIn.Append(5);
    TListOfReals& mine = library.NewList();
    mine.Name = "Mine";
    mine.Append(1);

    TListOfRealsGroup loaded;
    TListOfRealsGroup& same = loaded.NewGroup();
    same.Name = "Κλίσεις Δρόμου";
    TListOfReals& clash = same.NewList();
    // Names match without regard to case, so this list meets the system list "Scale 1" and its 99
    // is dropped. Further down, "mine" meets the user list "Mine" and adds its 3 to it.
    clash.Name = "SCALE 1";
    clash.Append(99);
    TListOfReals& more = loaded.NewList();
    more.Name = "mine";
    more.Append(3);
    loaded.NewGroup().Name = "New";
    library.MergeWith(loaded);

    ASSERT_EQ(library.GroupCount(), 2);
    // The references roads and mine still hold after the merge, which works inside the existing
    // folders and lists.
    ASSERT_EQ(roads.ListCount(), 1);
    EXPECT_EQ(roads.GetList(0).Values(), (std::vector<double>{0, 5}));
    EXPECT_EQ(mine.Values(), (std::vector<double>{1, 3}));
    EXPECT_NE(library.GetGroup("New"), nullptr);

    // Extracting the user kind keeps user folders and only user lists.
    TListOfRealsGroup user;
    user.ExtractFrom(library, false);
    // The system folder is left out with its list, while "New" is kept although it is empty.
    ASSERT_EQ(user.GroupCount(), 1);
    EXPECT_EQ(user.GetGroup(0).Name, "New");
    ASSERT_EQ(user.ListCount(), 1);
    EXPECT_EQ(user.GetList(0).Name, "Mine");

    // A copy of a descendant into its ancestor is made before the ancestor empties.
    library.CopyFrom(roads, false);
    EXPECT_EQ(library.Name, "Κλίσεις Δρόμου");
    ASSERT_EQ(library.ListCount(), 1);
    // The copied list must name its new folder as owner. The roads folder was part of the old
    // contents, so its reference is not used after the copy.
    EXPECT_EQ(library.GetList(0).Owner, &library);
}

// ---- the interval colour scale ----

TEST(ColourScale2, ShadesSampleTheColoursEvenlyAndValuesAreColouredFlatOrBlended)
{
    TColorScale2 s;
    // Four limits make three intervals and so three shades. Two colours spread over them are
    // sampled at 0, 0.5 and 1, which makes the middle shade (0.5, 0, 0.5).
    s.SetValues(Reals({0, 10, 20, 30}));
    s.SetColors(Colors({{0, 0, 1}, {1, 0, 0}}));
    ASSERT_EQ(s.Shades().Count(), 3);
    ExpectColor(s.GetShadeColor(1), 0.5, 0, 0.5);
    ExpectColor(s.GetColorFromValue(15), 0.5, 0, 0.5);
    // With the second argument the shades are blended: 15 has position 1.5, halfway from shade 1
    // to shade 2, which gives (0.75, 0, 0.25). Position 2.5, for 25, is past the last shade and
    // takes it unblended.
    ExpectColor(s.GetColorFromValue(15, 0), 0.75, 0, 0.25);
    ExpectColor(s.GetColorFromValue(25, 0), 1, 0, 0);
    // Outside the limits the flat form still returns a colour, while the blended form below
    // throws.
    ExpectColor(s.GetColorFromValue(40), 0, 0, 1);
    try {
        s.GetColorFromValue(40, 0);
        ADD_FAILURE();
    } catch (const EColorScaleInterval& e) {
        EXPECT_STREQ(e.what(), "Containing interval not found for value 40.00");
    }
    TColorScale2 open;
    // The colours are set before the values here and after them above; both orders must give the
    // same kind of shades.
    open.SetColors(Colors({{0, 1, 0}, {1, 1, 1}}));
    open.SetValues(Reals({-Inf, 0, 100, Inf}));
    ExpectColor(open.GetColorFromValue(-50, 0), 0, 1, 0);
    // unused
    ExpectColor(open.GetColorFromValue(150, 0), 1, 1, 1);
    // One interval takes the first colour.
    TColorScale2 one;
    one.SetColors(Colors({{0.2, 0.3, 0.4}, {1, 1, 1}}));
    one.SetValues(Reals({0, 1}));
    ExpectColor(one.GetShadeColor(0), 0.2, 0.3, 0.4);
    try {
        // One value bounds no interval, so it is refused.
        one.SetValues(Reals({5}));
        ADD_FAILURE();
    } catch (const EScaleList& e) {
        EXPECT_STREQ(e.what(), "List of numbers must contain at least one complete interval");
    }
}

TEST(ColourScale2, TheRecordFormReadsBackAndRefusesWhatItCannotHold)
{
    TColorScale2 s;
    s.SetColors(Colors({{0.25, 0.5, 0.75}}));
    s.SetValues(Reals({-Inf, 3}));
    TMemoryStream m;
    WriteColorScale2(m, s);
    // The value count, two limits of 8 bytes, the colour count and one colour of three 8-byte
    // channels: 48 bytes.
    EXPECT_EQ(m.Size(), 4 + 16 + 4 + 24);
    // Writing leaves the stream at its end, so it is rewound before reading.
    m.Seek(0, TSeekOrigin::soBeginning);
    TColorScale2 back;
    ReadColorScale2(m, back);
    EXPECT_EQ(back.GetLimits(), (std::vector<double>{-Inf, 3}));
    ASSERT_EQ(back.GetCount(), 1);
    ExpectColor(back.GetShadeColor(0), 0.25, 0.5, 0.75);

    // A huge count, a NaN and a single value: refused, the scale unchanged.
    const auto bytes = [](TMemoryStream& st, int32_t n, std::vector<double> reals, int32_t c) {
        // The count is written as given, whatever the number of reals that follow, so a record can
        // claim more than it holds.
        st.WriteBuffer(&n, 4);
        for (double v : reals)
            st.WriteBuffer(&v, 8);
        st.WriteBuffer(&c, 4);
        st.Seek(0, TSeekOrigin::soBeginning);
    };
    for (auto [n, reals] : {std::pair{int32_t(0x7FFFFFFF), std::vector<double>{1, 2}},
                            std::pair{int32_t(2), std::vector<double>{1, std::nan("")}},
                            std::pair{int32_t(1), std::vector<double>{1}}, std::pair{int32_t(-2), std::vector<double>{}}}) {
        TMemoryStream st;
        bytes(st, n, reals, 0);
        EXPECT_THROW(ReadColorScale2(st, back), EScaleList) << n;
        // The scale is shared by all the passes, so it must still hold the limits read from the
        // good record above.
        EXPECT_EQ(back.GetLimits(), (std::vector<double>{-Inf, 3}));
    }
}

}  // namespace
}  // namespace vialtro
