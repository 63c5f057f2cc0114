#include "profile/masshaul/tests/mass_haul_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace vialtro {
namespace {

using test::FixtureSections;
using test::TMessageRecorder;
using test::TSectionsStandIn;

std::vector<double> Ys(const TLine& l)
{
    std::vector<double> v;
    for (int32_t i = 0; i < l.Count(); ++i)
        v.push_back(l.getpoint(i)->Y);
    return v;
}
std::vector<double> Xs(const TLine& l)
{
    std::vector<double> v;
    for (int32_t i = 0; i < l.Count(); ++i)
        v.push_back(l.getpoint(i)->X);
    return v;
}

TEST(BrucknerLine, FixtureInsertsSectionsAndAccumulatesTheOrdinates)
{
    TBrucknerLine c;
    ASSERT_TRUE(c.LoadFromSections(FixtureSections()));
    const std::vector<double> stations{0, 10, 20, 30, 40, 50, 60, 70, 80};
    EXPECT_EQ(Xs(*c.Origmata), stations);
    EXPECT_EQ(Xs(*c.Epixomata), stations);
    EXPECT_EQ(Xs(*c.Names), stations);
    EXPECT_EQ(Xs(*c.Bruckner), stations);
    EXPECT_EQ(Ys(*c.Origmata), (std::vector<double>{10, 8, 6, 3.5, 1, 0, 0, 0, 0}));
    EXPECT_EQ(Ys(*c.Epixomata), (std::vector<double>{0, 0, 2, 3.5, 5, 5.5, 6, 0, 0}));
    EXPECT_EQ(Ys(*c.Bruckner), (std::vector<double>{0, 90, 150, 170, 150, 102.5, 45, 15, 15}));
    const std::vector<std::string> names{"A", "A'", "B", "B'", "C", "C'", "D", "D'", "E"};
    for (int32_t i = 0; i < c.Names->Count(); ++i) {
        EXPECT_EQ(c.Names->getpoint(i)->Caption, names[static_cast<size_t>(i)]);
        const bool inserted = i % 2 == 1;
        EXPECT_EQ(c.Origmata->getpoint(i)->ExtraFlag, inserted) << i;
        EXPECT_EQ(c.Epixomata->getpoint(i)->ExtraFlag, inserted) << i;
        EXPECT_EQ(c.Names->getpoint(i)->ExtraFlag, inserted) << i;
        EXPECT_EQ(c.Bruckner->getpoint(i)->ExtraFlag, inserted) << i;
    }
    EXPECT_DOUBLE_EQ(c.SumOrigmata(), 235);
    EXPECT_DOUBLE_EQ(c.SumEpixomata(), 220);
    EXPECT_EQ(c.SecBuildNo, 7);
    EXPECT_EQ(c.DistrLines.Count(), 0);
    EXPECT_EQ(c.SingleLine->Count(), 0);
    EXPECT_GT(c.Perimeters->Count(), 0);
}

TEST(BrucknerLine, InsertedSectionsOfTwoSections)
{
    struct Case {
        const char* what;
        double cut0, cut1, fill0, fill1;
        double x, cut, fill;
        std::vector<double> ordinates;
    };
    const Case cases[] = {
        {"cut starts", 0, 10, 0, 0, 10, 0, 0, {0, 0, 50}},
        {"a cut of 1e-5 counts as none", 1e-5, 10, 0, 0, 10, 0, 0, {0, 0, 50}},
        {"both start and stop", 0, 10, 4, 0, 10, 0, 0, {0, -20, 30}},
        {"fill starts", 10, 6, 0, 2, 10, 8, 0, {0, 90, 150}},
    };
    for (const Case& k : cases) {
        TSectionsStandIn s;
        s.Rows = {{"P", 0, k.cut0, k.fill0}, {"Q", 20, k.cut1, k.fill1}};
        TBrucknerLine c;
        ASSERT_TRUE(c.LoadFromSections(s)) << k.what;
        ASSERT_EQ(c.Origmata->Count(), 3) << k.what;
        EXPECT_EQ(c.Names->getpoint(1)->Caption, "P'") << k.what;
        EXPECT_EQ(c.Origmata->getpoint(1)->X, k.x) << k.what;
        EXPECT_EQ(c.Origmata->getpoint(1)->Y, k.cut) << k.what;
        EXPECT_EQ(c.Epixomata->getpoint(1)->Y, k.fill) << k.what;
        EXPECT_EQ(Ys(*c.Bruckner), k.ordinates) << k.what;
    }
}

TEST(BrucknerLine, ZeroOfCutMinusFillGetsASection)
{
    TSectionsStandIn s;
    s.Rows = {{"P", 0, 6, 2}, {"Q", 10, 1, 5}};
    TBrucknerLine c;
    ASSERT_TRUE(c.LoadFromSections(s));
    ASSERT_EQ(c.Origmata->Count(), 3);
    EXPECT_EQ(c.Origmata->getpoint(1)->X, 5);
    EXPECT_EQ(c.Origmata->getpoint(1)->Y, 3.5);
    EXPECT_EQ(c.Epixomata->getpoint(1)->Y, 3.5);
    EXPECT_TRUE(c.Origmata->getpoint(1)->ExtraFlag);
    EXPECT_EQ(c.Names->getpoint(1)->Caption, "P'");
}

TEST(BrucknerLine, SingleSectionGivesOnePointAndNoConstructions)
{
    TSectionsStandIn s;
    s.Rows = {{"P", 12.3, 3, 1}};
    TBrucknerLine c;
    ASSERT_TRUE(c.LoadFromSections(s));
    ASSERT_EQ(c.Bruckner->Count(), 1);
    EXPECT_EQ(c.Bruckner->getpoint(0)->X, 12.3);
    EXPECT_EQ(c.Bruckner->getpoint(0)->Y, 0);
    EXPECT_EQ(c.Perimeters->Count(), 0);
    EXPECT_EQ(c.HelpDistrLines->Count(), 0);
}

TEST(BrucknerLine, RoundingHalvesToEven)
{
    EXPECT_EQ(Round2(0.125), 0.12);
    EXPECT_EQ(Round2(0.375), 0.38);
    EXPECT_EQ(Round2(-0.125), -0.12);
    EXPECT_EQ(Round3(0.0625), 0.062);
}

TEST(BrucknerLine, LimitHaulDistance)
{
    TBrucknerLine c;
    EXPECT_DOUBLE_EQ(c.Option_x0, 7100);
    c.Option_Lap = c.Option_Ldan = 50;
    c.CalcX0();
    EXPECT_DOUBLE_EQ(c.Option_x0, 4100);
}

TEST(BrucknerLine, BadSectionsKeepTheOldCurve)
{
    TBrucknerLine c;
    ASSERT_TRUE(c.LoadFromSections(FixtureSections()));
    const auto before = Ys(*c.Bruckner);

    EXPECT_FALSE(c.LoadFromSections(TSectionsStandIn{}));
    EXPECT_EQ(Ys(*c.Bruckner), before);

    for (double bad : {std::nan(""), HUGE_VAL, 1e300}) {
        TSectionsStandIn s = FixtureSections();
        s.Rows[2].Cut = bad;
        EXPECT_THROW(c.LoadFromSections(s), EMassHaulError);
        s = FixtureSections();
        s.Rows[3].Station = bad;
        EXPECT_THROW(c.LoadFromSections(s), EMassHaulError);
        EXPECT_EQ(Ys(*c.Bruckner), before);
        EXPECT_EQ(c.Origmata->Count(), 9);
    }
    TSectionsStandIn twice = FixtureSections();
    twice.Rows[3].Station = 40.001;
    EXPECT_THROW(c.LoadFromSections(twice), EMassHaulError);
    EXPECT_EQ(Ys(*c.Bruckner), before);
    EXPECT_EQ(c.Origmata->Count(), 9);
}

TEST(BrucknerLine, SectionsCloserThanACentimetreGetNoSectionBetween)
{
    TSectionsStandIn s;
    s.Rows = {{"P", 0, 0, 3}, {"Q", 0.01, 5, 0}};
    TBrucknerLine c;
    ASSERT_TRUE(c.LoadFromSections(s));
    EXPECT_EQ(c.Origmata->Count(), 2);
    EXPECT_EQ(c.Epixomata->Count(), 2);
    EXPECT_EQ(c.Names->Count(), 2);
    EXPECT_EQ(c.Bruckner->Count(), 2);
}

// 2,000 random sections: the ordinates are a plain cumulative trapezoid sum
// over the lines as built (each interval rounded, the sum not), and every
// crossing of a level lies on a segment that passes it, none missed.
TEST(BrucknerLine, RandomSectionsAgreeWithAPlainSum)
{
    std::mt19937 rng(85);
    std::uniform_real_distribution<double> step(0.5, 30), area(0, 60), unit(0, 1);
    TSectionsStandIn s;
    double x = 0;
    for (int i = 0; i < 2000; ++i) {
        x += std::round(step(rng) * 100) / 100;
        const double cut = unit(rng) < 0.35 ? 0 : area(rng);
        const double fill = unit(rng) < 0.35 ? 0 : area(rng);
        s.Rows.push_back({"S" + std::to_string(i), x, cut, fill});
    }
    TBrucknerLine c;
    ASSERT_TRUE(c.LoadFromSections(s));
    const TLine& cut = *c.Origmata;
    const TLine& fill = *c.Epixomata;
    ASSERT_EQ(cut.Count(), fill.Count());
    ASSERT_EQ(cut.Count(), c.Names->Count());
    ASSERT_EQ(cut.Count(), c.Bruckner->Count());
    ASSERT_GT(cut.Count(), 2000);
    double S = 0;
    for (int32_t i = 0; i < cut.Count(); ++i) {
        ASSERT_EQ(cut.getpoint(i)->X, fill.getpoint(i)->X);
        ASSERT_EQ(cut.getpoint(i)->X, c.Names->getpoint(i)->X);
        ASSERT_EQ(cut.getpoint(i)->ExtraFlag, fill.getpoint(i)->ExtraFlag);
        if (i > 0) {
            const double dx = cut.getpoint(i)->X - cut.getpoint(i - 1)->X;
            ASSERT_GT(dx, 0);
            S += Round2((cut.getpoint(i - 1)->Y + cut.getpoint(i)->Y) / 2 * dx) -
                 Round2((fill.getpoint(i - 1)->Y + fill.getpoint(i)->Y) / 2 * dx);
        }
        ASSERT_EQ(c.Bruckner->getpoint(i)->Y, Round2(S)) << i;
    }
    const TLine& b = *c.Bruckner;
    for (int k = 1; k < 20; ++k) {
        const double level = b.fMinY + (b.fMaxY - b.fMinY) * k / 20 + 0.003;
        auto crossings = b.FindIntersections(level, -LineInfinity, LineInfinity);
        int32_t passing = 0;
        for (int32_t i = 1; i < b.Count(); ++i) {
            const double y0 = b.getpoint(i - 1)->Y, y1 = b.getpoint(i)->Y;
            if ((y0 < level) != (y1 < level))
                ++passing;
        }
        EXPECT_EQ(crossings->Count(), passing) << level;
        for (int32_t j = 0; j < crossings->Count(); ++j) {
            const double xc = crossings->getpoint(j)->X;
            int32_t before = b.FindPointBefore(xc);
            ASSERT_GE(before, 0);
            ASSERT_LT(before + 1, b.Count());
            const double y0 = b.getpoint(before)->Y, y1 = b.getpoint(before + 1)->Y;
            EXPECT_TRUE(std::min(y0, y1) <= level && level <= std::max(y0, y1)) << xc;
        }
    }
    // A balancing line over all crossings of a middle level: the interval
    // rows carry the whole rise of the curve.
    const double level = (b.fMinY + b.fMaxY) / 2 + 0.003;
    auto crossings = b.FindIntersections(level, -LineInfinity, LineInfinity);
    ASSERT_GE(crossings->Count(), 2);
    ASSERT_EQ(c.InsertDistributionLine(level, 0, crossings->Count() - 1), 0);
    const TMovementTable& t = c.MovementTable;
    const double rise = b.getpoint(b.Count() - 1)->Y - b.getpoint(0)->Y;
    EXPECT_NEAR(t.Sum8() - t.Sum9(), rise, 0.01 * t.RowCount());
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

TEST(BrucknerLine, SectionNamedDollarKeepsItsName)
{
    test::TSectionsStandIn s;
    s.Rows = {{"P", 0, 0, 0}, {"$", 20, 10, 0}, {"R", 40, 10, 0}};
    TBrucknerLine c;
    ASSERT_TRUE(c.LoadFromSections(s));
    ASSERT_EQ(c.Names->Count(), 4);
    EXPECT_EQ(c.Names->getpoint(1)->Caption, "P'");
    EXPECT_EQ(c.Names->getpoint(2)->Caption, "$");
}

}  // namespace
}  // namespace vialtro
