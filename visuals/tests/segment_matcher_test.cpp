#include "visuals/segment_matcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vialtro {
namespace {

using ::testing::ElementsAreArray;

// A row written as letters, 'A' task 0.
std::vector<int32_t> Row(std::string_view Letters)
{
    std::vector<int32_t> row;
    for (char c : Letters)
        row.push_back(c - 'A');
    return row;
}

TMatchResult Match(std::string_view A, std::string_view B)
{
    TMatchResults results = MatchSegments(Row(A), Row(B));
    EXPECT_EQ(results.size(), 1u);
    return std::move(results.front());
}

// The first result as the literal search finds it: lengths from the
// second part's length down, starts upwards, every place of the run in
// both parts, the first place pair at every split.
void LiteralFirstMatch(const std::string& S1, const std::string& S2, std::vector<int32_t>& G1,
                       std::vector<int32_t>& G2)
{
    for (size_t l = S2.size(); l >= 1; --l)
        for (size_t s = 0; s + l <= S2.size(); ++s) {
            const std::string run = S2.substr(s, l);
            const size_t p1 = S1.find(run);
            if (p1 == std::string::npos)
                continue;
            const size_t p2 = S2.find(run);
            LiteralFirstMatch(S1.substr(0, p1), S2.substr(0, p2), G1, G2);
            G1.push_back(int32_t(l));
            G2.push_back(int32_t(l));
            LiteralFirstMatch(S1.substr(p1 + l), S2.substr(p2 + l), G1, G2);
            return;
        }
    G1.push_back(int32_t(S1.size()));
    G2.push_back(int32_t(S2.size()));
}

struct TCase {
    const char* Row1;
    const char* Row2;
    std::vector<int32_t> Groups1, Groups2, Steps1, Steps2;
};

TEST(SegmentMatcher, GroupsAndStepsOfTypicalRowPairs)
{
    const TCase cases[] = {
        {"ABC", "ABC", {0, 3, 0}, {0, 3, 0}, {1, 1, 1}, {1, 1, 1}},
        {"ABCD", "ABD", {0, 2, 1, 1, 0}, {0, 2, 0, 1, 0}, {1, 1, 1, 1}, {1, 1, 0, 1}},
        {"AB", "CD", {2}, {2}, {1, 1}, {1, 1}},
        {"A", "AA", {0, 1, 0}, {0, 1, 1}, {1, 0}, {1, 1}},
        {"", "AB", {0}, {2}, {0}, {2}},
        {"AB", "", {2}, {0}, {1, 1}, {0, 0}},
        {"", "", {0}, {0}, {}, {}},
        // A widening: one lane becomes three beside a kept shoulder.
        {"BAC", "BDDDC", {0, 1, 1, 1, 0}, {0, 1, 3, 1, 0}, {1, 1, 1}, {1, 3, 1}},
        // Three slope segments end, a lane continues.
        {"EEEA", "A", {3, 1, 0}, {0, 1, 0}, {1, 1, 1, 1}, {0, 0, 0, 1}},
        // Two against four unmatched: two continue, two begin.
        {"XYA", "PQRSA", {2, 1, 0}, {4, 1, 0}, {1, 1, 0, 1}, {1, 1, 2, 1}},
    };
    for (const TCase& c : cases) {
        const TMatchResult m = Match(c.Row1, c.Row2);
        EXPECT_THAT(m.Groups1.ToVector(), ElementsAreArray(c.Groups1)) << c.Row1 << "/" << c.Row2;
        EXPECT_THAT(m.Groups2.ToVector(), ElementsAreArray(c.Groups2)) << c.Row1 << "/" << c.Row2;
        EXPECT_EQ(m.Families.Count(), 0);
        TMatchResults in;
        in.push_back({m.Groups1, m.Groups2, {}});
        const TMatchResults steps = ExpandMatchResults(in);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_THAT(steps[0].Groups1.ToVector(), ElementsAreArray(c.Steps1)) << c.Row1 << "/" << c.Row2;
        EXPECT_THAT(steps[0].Groups2.ToVector(), ElementsAreArray(c.Steps2)) << c.Row1 << "/" << c.Row2;
    }
}

TEST(SegmentMatcher, LongestRunTieBreakAgreesWithTheLiteralSearchOnRandomRows)
{
    // Runs of equal length: the one that starts first in the second row,
    // at its first place in the first row; a wrong tie-break pairs other
    // segments and the road surface twists between the sections.
    std::mt19937 random(125);
    for (int trial = 0; trial < 3000; ++trial) {
        std::string s1(random() % 12, 'A'), s2(random() % 12, 'A');
        const int letters = 1 + int(random() % 4);
        for (char& c : s1)
            c = char('A' + random() % letters);
        for (char& c : s2)
            c = char('A' + random() % letters);
        std::vector<int32_t> g1, g2;
        LiteralFirstMatch(s1, s2, g1, g2);
        const TMatchResult m = Match(s1, s2);
        ASSERT_THAT(m.Groups1.ToVector(), ElementsAreArray(g1)) << s1 << "/" << s2;
        ASSERT_THAT(m.Groups2.ToVector(), ElementsAreArray(g2)) << s1 << "/" << s2;
    }
}

TEST(SegmentMatcher, RepeatedTaskIndicesDoNotMultiplyTheResults)
{
    // Every place pair of every split used to become a result: a few
    // repeated kinds on thirty segments made millions of them and hung the
    // road model, which uses the first alone.
    const std::string s1 = "ABABABABABABABABABABABABABABAB", s2 = "BABABABBABABABAABABABABABABABA";
    const TMatchResult m = Match(s1, s2);
    int32_t sum1 = 0, sum2 = 0;
    for (int32_t v : m.Groups1.Items())
        sum1 += v;
    for (int32_t v : m.Groups2.Items())
        sum2 += v;
    EXPECT_EQ(sum1, 30);
    EXPECT_EQ(sum2, 30);
    std::vector<int32_t> g1, g2;
    LiteralFirstMatch(s1, s2, g1, g2);
    EXPECT_THAT(m.Groups1.ToVector(), ElementsAreArray(g1));
    EXPECT_THAT(m.Groups2.ToVector(), ElementsAreArray(g2));
}

TEST(SegmentMatcher, AlternatingRowsSplitAtEveryCommonSegment)
{
    // A split per common segment, hundreds deep.
    std::vector<int32_t> r1, r2;
    for (int32_t i = 0; i < 300; ++i) {
        r1.push_back(i % 2 ? 1000000 + i : i);  // every other segment its own
        r2.push_back(i % 2 ? 2000000 + i : i);
    }
    const TMatchResults results = MatchSegments(r1, r2);
    ASSERT_EQ(results.size(), 1u);
    const TIntegerList& g = results[0].Groups1;
    ASSERT_EQ(g.Count(), 2 * 150 + 1);
    EXPECT_EQ(g[0], 0);
    for (int32_t k = 1; k < g.Count(); ++k)
        EXPECT_EQ(g[k], 1) << k;
}

TEST(SegmentMatcher, TaskIndicesThatShareALetterCodeStayDistinct)
{
    // As one byte per segment, task 257 read as task 1.
    const TMatchResults far = MatchSegments(std::vector<int32_t>{1}, std::vector<int32_t>{257});
    EXPECT_THAT(far[0].Groups1.ToVector(), ElementsAreArray({1}));
    EXPECT_THAT(far[0].Groups2.ToVector(), ElementsAreArray({1}));
}

}  // namespace
}  // namespace vialtro
