// A table run over stand-in sections: volumes by applicable lengths and by
// mean areas worked out by hand, the class shares and their remainder, the
// distances around a gap in the selection, the earth movement and the
// totals row.
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/earthworks/xom_run.h"
#include "sections/pipeline/compute_section.h"
#include "sections/sec_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vialtro {
namespace {

struct TStandIn {
    std::string Name;
    double Km = 0;
    bool Selected = true;
    std::map<int32_t, TCalcedSthlh> Values;
    TPosostaArray Pososta{100, 0, 0, 0, 0};
    std::string Missing;
};

class TStandInSections : public TXomSections {
public:
    std::vector<TStandIn> S;
    int32_t Count() const override { return static_cast<int32_t>(S.size()); }
    std::string Name(int32_t i) const override { return S[i].Name; }
    double Chainage(int32_t i) const override { return S[i].Km; }
    bool Selected(int32_t i) const override { return S[i].Selected; }
    const TCalcedSthlh* CalcedValue(int32_t i, int32_t code) const override
    {
        auto it = S[i].Values.find(code);
        return it == S[i].Values.end() ? nullptr : &it->second;
    }
    TPosostaArray Pososta(int32_t i) const override { return S[i].Pososta; }
    std::string Missing(int32_t i) const override { return S[i].Missing; }
    // A section whose column code has that area.
    void Add(double km, std::map<int32_t, double> areas, TPosostaArray p = {100, 0, 0, 0, 0})
    {
        TStandIn s;
        s.Name = "D" + std::to_string(S.size() + 1);
        s.Km = km;
        s.Pososta = p;
        for (auto [code, a] : areas) {
            TCalcedSthlh& v = s.Values[code];
            v.sCode = code;
            v.Embado = a;
        }
        S.push_back(std::move(s));
    }
};

class TCollect : public TXomTarget {
public:
    std::vector<TXomRow> Rows;
    TXomTotals Sum;
    bool Began = false;
    void Begin(const TXomRun&) override { Began = true; }
    void Row(const TXomRun&, const TXomRow& row) override { Rows.push_back(row); }
    void Totals(const TXomRun&, const TXomTotals& totals) override { Sum = totals; }
};

// A table of one column per code, each with these sub-columns.
void SetColumns(TXomPinakas& t, std::vector<int32_t> codes, std::vector<int32_t> sub)
{
    t.XomSthles.Clear();
    for (int32_t c : codes) {
        auto col = std::make_unique<TXomSthlhItem>();
        col->sCode = c;
        for (int32_t k : sub)
            col->Yposthles.NewYposthlh(-1, k);
        t.XomSthles.Add(std::move(col));
    }
}

constexpr double kLitre = 5e-4;

// Sub-columns: area, volume, then percentage, area and volume of classes 1
// to 3 (positions 2..10).
const std::vector<int32_t> kSub = {1, 2, 6, 7, 8, 9, 10, 11, 12, 13, 14};

TStandInSections Fixture()
{
    TStandInSections s;
    s.Add(0, {{1, 12.34}}, {40, 40, 20, 0, 0});
    s.Add(20, {{1, 8.00}}, {40, 40, 20, 0, 0});
    s.Add(45.5, {{1, 0.004}}, {40, 40, 20, 0, 0});
    s.Add(62, {{1, 15.48}}, {40, 40, 20, 0, 0});
    return s;
}

TEST(XomRunVolumes, ApplicableLengthsOfTheHandWorkedFixture)
{
    // d- = 0, 20, 25.5, 16.5 and d+ = 20, 25.5, 16.5, 0, so
    // L = 10, 22.75, 21, 8.25.
    // Volumes A*L: 12.34*10 = 123.400; 8*22.75 = 182.000; 0.004 counts as
    // 0 (<= 0.005), so 0.000; 15.48*8.25 = 127.710. Total 433.110.
    // Row 4's classes: 127.71*0.40 = 51.084 -> 51.08 (class 2),
    // 127.71*0.20 = 25.542 -> 25.54 (class 3), class 1 takes the rest:
    // 127.71 - 51.08 - 25.54 = 51.09 (ties of 40/40 go to the earlier).
    TXomPinakas t;
    SetColumns(t, {1}, kSub);
    TXomRun run(t, BuiltInErgasies());
    TCollect out;
    const TStandInSections s = Fixture();
    ASSERT_TRUE(run.DoCalculations(s, out));
    ASSERT_EQ(out.Rows.size(), 4u);
    const double L[] = {10, 22.75, 21, 8.25}, V[] = {123.4, 182.0, 0.0, 127.71}, A[] = {12.34, 8.0, 0.0, 15.48};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(out.Rows[i].L, L[i], kLitre) << i;
        EXPECT_NEAR(out.Rows[i].Values[0][0], A[i], kLitre) << i;
        EXPECT_NEAR(out.Rows[i].Values[0][1], V[i], kLitre) << i;
    }
    const auto& r4 = out.Rows[3].Values[0];
    EXPECT_NEAR(r4[2], 40, kLitre);
    EXPECT_NEAR(r4[4], 51.09, kLitre);
    EXPECT_NEAR(r4[7], 51.08, kLitre);
    EXPECT_NEAR(r4[10], 25.54, kLitre);
    // Class areas of row 4: 15.48*0.4 = 6.192 -> 6.19, 15.48*0.2 = 3.096
    // -> 3.10, class 1: 15.48 - 6.19 - 3.10 = 6.19.
    EXPECT_NEAR(r4[3], 6.19, kLitre);
    EXPECT_NEAR(r4[6], 6.19, kLitre);
    EXPECT_NEAR(r4[9], 3.10, kLitre);
    EXPECT_NEAR(t.XomSthlh(0)->Yposthlh(1)->ypTotal, 433.11, kLitre);
    EXPECT_NEAR(out.Sum.Totals[0][1], 433.11, kLitre);
}

TEST(XomRunVolumes, MeanAreasOfTheHandWorkedFixture)
{
    // Mean areas: 0 on the first position; (12.34 + 8)/2 = 10.17;
    // (8 + 0)/2 = 4.00; (0 + 15.48)/2 = 7.74. Volumes by d-:
    // 0; 10.17*20 = 203.400; 4*25.5 = 102.000; 7.74*16.5 = 127.710.
    // Total 433.110.
    TXomPinakas t;
    t.MeEfMhkh = false;
    SetColumns(t, {1}, kSub);
    TXomRun run(t, BuiltInErgasies());
    TCollect out;
    ASSERT_TRUE(run.DoCalculations(Fixture(), out));
    const double A[] = {0, 10.17, 4.0, 7.74}, V[] = {0, 203.4, 102.0, 127.71};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(out.Rows[i].Values[0][0], A[i], kLitre) << i;
        EXPECT_NEAR(out.Rows[i].Values[0][1], V[i], kLitre) << i;
    }
    EXPECT_NEAR(out.Sum.Totals[0][1], 433.11, kLitre);
}

TEST(XomRunVolumes, ThreeSectionsTwentyMetresApartOfAreaTenGiveFourHundred)
{
    // L = 10, 20, 10; volumes 10*L = 100, 200, 100; total 400.
    TStandInSections s;
    for (double km : {0.0, 20.0, 40.0})
        s.Add(km, {{1, 10}});
    TXomPinakas t;
    SetColumns(t, {1}, {1, 2, 3, 4, 5});
    TXomRun run(t, BuiltInErgasies());
    TCollect out;
    ASSERT_TRUE(run.DoCalculations(s, out));
    EXPECT_DOUBLE_EQ(out.Rows[0].Values[0][1], 100);
    EXPECT_DOUBLE_EQ(out.Rows[1].Values[0][1], 200);
    EXPECT_DOUBLE_EQ(out.Rows[2].Values[0][1], 100);
    EXPECT_DOUBLE_EQ(out.Sum.Totals[0][1], 400);
    // Only volumes, surfaces and running metres are totalled.
    EXPECT_EQ(out.Sum.Shown[0], (std::vector<bool>{false, true, false, true, true}));
}

TEST(XomRunDistances, WithoutParticipationTheFirstSectionAfterAGapHasNoDistanceBack)
{
    TStandInSections s;
    for (double km : {0.0, 20.0, 40.0, 60.0})
        s.Add(km, {{1, 10}});
    s.S[1].Selected = false;
    for (bool means : {false, true}) {
        TXomPinakas t;
        t.MeEfMhkh = !means;
        SetColumns(t, {1}, {1, 2});
        TXomRun run(t, BuiltInErgasies());
        run.Participation = false;
        TCollect out;
        ASSERT_TRUE(run.DoCalculations(s, out));
        ASSERT_EQ(out.Rows.size(), 3u);
        // Position 0 has no next selected neighbour, position 2 no
        // previous one.
        EXPECT_EQ(out.Rows[0].DPlus, 0);
        EXPECT_EQ(out.Rows[1].DMinus, 0);
        EXPECT_EQ(out.Rows[1].DPlus, 20);
        if (means)
            EXPECT_EQ(out.Rows[1].Values[0][1], 0);
        else
            EXPECT_EQ(out.Rows[1].L, 10);
        // With participation the gap is measured across.
        run.Participation = true;
        TCollect across;
        ASSERT_TRUE(run.DoCalculations(s, across));
        EXPECT_EQ(across.Rows[1].DMinus, 20);
        EXPECT_EQ(across.Rows[0].DPlus, 20);
    }
}

TEST(XomRunDistances, NoSelectedSectionRunsNothing)
{
    TStandInSections s;
    s.Add(0, {{1, 10}});
    s.S[0].Selected = false;
    TXomPinakas t;
    TXomRun run(t, BuiltInErgasies());
    TCollect out;
    EXPECT_FALSE(run.DoCalculations(s, out));
    EXPECT_FALSE(out.Began);
    EXPECT_TRUE(out.Rows.empty());
}

TEST(XomRunVolumes, NonFiniteValuesCountAsNothingAndTotalsStartAtZeroEveryRun)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    TStandInSections s;
    s.Add(0, {{1, nan}});
    s.Add(20, {{1, inf}}, {nan, 0, 0, 0, 0});
    s.Add(40, {{1, 10}});
    TXomPinakas t;
    SetColumns(t, {1}, {1, 2, 8});
    TXomRun run(t, BuiltInErgasies());
    TCollect out;
    ASSERT_TRUE(run.DoCalculations(s, out));
    EXPECT_EQ(out.Rows[0].Values[0][1], 0);
    EXPECT_EQ(out.Rows[1].Values[0][1], 0);
    EXPECT_EQ(out.Rows[2].Values[0][1], 100);
    ASSERT_TRUE(run.DoCalculations(s, out));
    EXPECT_EQ(t.XomSthlh(0)->Yposthlh(1)->ypTotal, 100);
    EXPECT_EQ(t.XomSthlh(0)->Yposthlh(2)->ypTotal, 100);
}

TEST(XomRunVolumes, TheSameSubColumnUnderTwoColumnsKeepsTwoTotals)
{
    TStandInSections s;
    s.Add(0, {{1, 10}, {2, 3}});
    s.Add(20, {{1, 10}, {2, 3}});
    TXomPinakas t;
    SetColumns(t, {1, 2}, {2});
    TXomRun run(t, BuiltInErgasies());
    TCollect out;
    ASSERT_TRUE(run.DoCalculations(s, out));
    // L = 10 each: 2 * 10 * 10 = 200 and 2 * 3 * 10 = 60.
    EXPECT_EQ(t.XomSthlh(0)->Yposthlh(0)->ypTotal, 200);
    EXPECT_EQ(t.XomSthlh(1)->Yposthlh(0)->ypTotal, 60);
}

// A catalogue whose column 1 is the positive and column 2 the negative one.
std::unique_ptr<TErgasies> SignedCatalogue()
{
    auto c = std::make_unique<TErgasies>();
    c->Defaults();
    for (TSthlhItem* s : c->Sthles)
        s->SynPlin = -1;
    c->Sthlh(1).SynPlin = 1;
    c->Sthlh(2).SynPlin = 0;
    return c;
}

TEST(XomRunEarthMovement, HaulAndSurplusesFollowTheUsableAndTheNegativeVolume)
{
    struct Case {
        double positiveArea;  // with L = 10: U = 10 * area
        double h, sPlus, sMinus;
    };
    // U = 120, V- = 100: H = 100, S+ = 20, S- = 0, cumulative +20 a row.
    // U = 80, V- = 100: H = 80, S+ = 0, S- = 20, cumulative -20 a row.
    for (const Case& c : {Case{12, 100, 20, 0}, Case{8, 80, 0, 20}}) {
        TStandInSections s;
        s.Add(0, {{1, c.positiveArea}, {2, 10}});
        s.Add(20, {{1, c.positiveArea}, {2, 10}});
        const auto catalogue = SignedCatalogue();
        TXomPinakas t;
        SetColumns(t, {5}, {2});
        TXomRun run(t, *catalogue);
        run.Gaies = true;
        run.SyntelEpipl = {1, 1, 1, 1, 1};
        run.PosostaKatal = {100, 100, 100, 100, 100};
        TCollect out;
        ASSERT_TRUE(run.DoCalculations(s, out));
        EXPECT_EQ(run.SynCode, 1);
        EXPECT_EQ(run.PlinCode, 2);
        ASSERT_EQ(out.Rows.size(), 2u);
        const auto& e = out.Rows[0].Earth;
        EXPECT_DOUBLE_EQ(e[0], c.positiveArea * 10);
        EXPECT_DOUBLE_EQ(e[1], c.h);
        EXPECT_DOUBLE_EQ(e[2], c.sPlus);
        EXPECT_DOUBLE_EQ(e[3], c.sMinus);
        EXPECT_DOUBLE_EQ(e[4], c.sPlus - c.sMinus);
        EXPECT_DOUBLE_EQ(out.Rows[1].Earth[4], 2 * (c.sPlus - c.sMinus));
        EXPECT_TRUE(out.Sum.HasEarth);
        EXPECT_DOUBLE_EQ(out.Sum.SumEpipl, 2 * c.positiveArea * 10);
        EXPECT_DOUBLE_EQ(out.Sum.SumMetaf, 2 * c.h);
        EXPECT_DOUBLE_EQ(out.Sum.VApArxis, 2 * (c.sPlus - c.sMinus));
    }
}

TEST(XomRunEarthMovement, UsableVolumeTakesTheBulkingAndSuitabilityOfEachClass)
{
    // V+ = 10 * 10 = 100, classes 60/40: 60 and 40; U = 60*1.2*50/100 +
    // 40*1.0*100/100 = 36 + 40 = 76.
    TStandInSections s;
    s.Add(0, {{1, 10}}, {60, 40, 0, 0, 0});
    s.Add(20, {{1, 10}}, {60, 40, 0, 0, 0});
    const auto catalogue = SignedCatalogue();
    TXomPinakas t;
    TXomRun run(t, *catalogue);
    run.Gaies = true;
    run.SyntelEpipl = {1.2, 1.0, 1, 1, 1};
    run.PosostaKatal = {50, 100, 0, 0, 0};
    TCollect out;
    ASSERT_TRUE(run.DoCalculations(s, out));
    EXPECT_NEAR(out.Rows[0].Earth[0], 76, kLitre);
    // No negative volume: all of it is the positive surplus, no haul.
    EXPECT_NEAR(out.Rows[0].Earth[1], 0, kLitre);
    EXPECT_NEAR(out.Rows[0].Earth[2], 76, kLitre);
}

// A straight road of trapezoid cut (base 7 m, side slopes 1:1.5, so
// A = 7h + 1.5h^2) and trapezoid fill (base 10 m, slopes 1:2,
// A = 10h + 2h^2), the depths linear over each 20 m interval and kinked at
// the stations. Over an interval of length d the true solid is
// d (b (h1 + h2)/2 + n (h1^2 + h1 h2 + h2^2)/3) and the table's
// d (A1 + A2)/2 is larger by n (h2 - h1)^2 d / 6 (no prismoidal correction
// is applied); both methods give the same totals when every section is
// selected. Each row rounds its area and its volume to 0.005, so the
// totals lie within the sum of 0.005 D + 0.005 of that.
struct TPrismSide {
    int32_t code;
    double b, n;
    const std::vector<double>* h;
};

// The depths of the prism road: cut and fill, kinked at every station.
const std::vector<double> kPrismCut = {1.2, 2.5, 0.8, 3.1, 1.0, 0.0, 0.0, 1.7, 2.9, 2.2, 0.4};
const std::vector<double> kPrismFill = {0.0, 0.5, 1.8, 0.3, 2.2, 1.5, 0.0, 0.0, 0.9, 0.1, 3.0};
constexpr double kPrismStep = 20;

// The table's total of the side's column (position j of the run's columns)
// exceeds the true solid, integrated by 1 mm slices, by the prismoidal
// term within the rounding bound of the rows.
void ExpectPrismoidalExcess(const TPrismSide& side, const TCollect& out, size_t j, bool means)
{
    const std::vector<double>& h = *side.h;
    const double d = kPrismStep;
    double brute = 0, prismoidal = 0, bound = 0;
    const double slice = 0.001;
    const int64_t slices = std::llround(d / slice);
    for (size_t k = 0; k + 1 < h.size(); ++k) {
        for (int64_t m = 0; m < slices; ++m) {
            const double u = (static_cast<double>(m) + 0.5) / static_cast<double>(slices);
            const double depth = h[k] + (h[k + 1] - h[k]) * u;
            brute += (side.b * depth + side.n * depth * depth) * slice;
        }
        prismoidal += side.n * (h[k + 1] - h[k]) * (h[k + 1] - h[k]) * d / 6;
    }
    for (const TXomRow& row : out.Rows)
        bound += 0.005 * (means ? row.DMinus : row.L) + 0.005;
    const double total = out.Sum.Totals[j][1];
    EXPECT_GT(total, brute) << j << means;
    EXPECT_NEAR(total - brute, prismoidal, bound) << j << means;
}

TEST(XomRunPrism, TotalsExceedTheTrueSolidByThePrismoidalTermWithinRounding)
{
    const double d = kPrismStep;
    const TPrismSide sides[] = {{1, 7, 1.5, &kPrismCut}, {2, 10, 2, &kPrismFill}};
    TStandInSections s;
    for (size_t i = 0; i < kPrismCut.size(); ++i) {
        std::map<int32_t, double> areas;
        for (const TPrismSide& side : sides) {
            const double h = (*side.h)[i];
            areas[side.code] = side.b * h + side.n * h * h;
        }
        s.Add(d * static_cast<double>(i), areas);
    }
    for (bool means : {false, true}) {
        TXomPinakas t;
        t.MeEfMhkh = !means;
        SetColumns(t, {1, 2}, {1, 2});
        TXomRun run(t, BuiltInErgasies());
        TCollect out;
        ASSERT_TRUE(run.DoCalculations(s, out));
        for (size_t j = 0; j < 2; ++j)
            ExpectPrismoidalExcess(sides[j], out, j, means);
    }
}

// The same road as sections of a set computed by the section computation
// from their points: a flat ground at 100, a cut of base 7 m with faces of
// 1:1.5 and, in a second road, a fill of base 10 m with faces of 1:2. The
// computation measures the trapezoids, the set gives the table its values,
// and the totals are those of the hand-made areas.
TEST(XomRunPrism, SectionsComputedByThePipelineGiveTheSameTotals)
{
    const double d = kPrismStep;
    // The computation's column of cut is 2 and of fill 1.
    const TPrismSide roads[] = {{2, 7, 1.5, &kPrismCut}, {1, 10, 2, &kPrismFill}};
    for (const TPrismSide& road : roads) {
        TSec set{nullptr};
        TStandInSections hand;
        const std::vector<double>& depth = *road.h;
        const double sign = road.code == 2 ? -1 : 1;
        for (size_t i = 0; i < depth.size(); ++i) {
            TDiatomh* dia = nullptr;
            ASSERT_TRUE(set.NewDiatByKmAA("Δ" + std::to_string(i + 1), d * static_cast<double>(i),
                                          DiaMode::dmIndexed, dia));
            dia->Errors = set.Errors.get();
            dia->MeTypikh = 0;
            for (int32_t k = 0; k <= 60; ++k)
                dia->Fys()->NewPoint(-1, spPoint, -30 + k, 100, 0);
            const double h = depth[i], half = road.b / 2, top = half + road.n * h;
            for (auto [x, y] : {std::pair{-top, 100.0}, {-half, 100 + sign * h}, {half, 100 + sign * h}, {top, 100.0}})
                dia->Tex()->NewPoint(-1, spPoint, x, y, 0);
            TSectionComputation c(*dia, nullptr, nullptr);
            ASSERT_TRUE(c.ComputeSection(true, false, true)) << i;
            hand.Add(d * static_cast<double>(i), {{road.code, road.b * h + road.n * h * h}});
        }
        for (int32_t i = set.SecIndex.Count() - 1; i >= 0; --i)
            if (set.SecIndex[i]->Name == "??")
                set.DelDiatByIndex(i);
        ASSERT_EQ(set.SecIndex.Count(), static_cast<int32_t>(depth.size()));
        for (int32_t i = 0; i < set.SecIndex.Count(); ++i) {
            set.SecIndex[i]->Checked = true;
            const TXomSetSections sections(set);
            const TCalcedSthlh* v = sections.CalcedValue(i, road.code);
            const double h = depth[size_t(i)];
            EXPECT_NEAR(v ? v->Embado : 0.0, road.b * h + road.n * h * h, 1e-9) << road.code << " " << i;
        }
        for (bool means : {false, true}) {
            TXomPinakas t;
            t.MeEfMhkh = !means;
            SetColumns(t, {road.code}, {1, 2});
            TCollect computed, byHand;
            TXomRun run(t, BuiltInErgasies());
            ASSERT_TRUE(run.DoCalculations(TXomSetSections(set), computed));
            TXomRun handRun(t, BuiltInErgasies());
            ASSERT_TRUE(handRun.DoCalculations(hand, byHand));
            // An area exactly on a rounding tie (16.235 at a depth of 1.7)
            // may round either way by a last-bit difference: one step of
            // the shown area per row at most.
            double tie = 0;
            for (const TXomRow& row : computed.Rows)
                tie += 0.01 * (means ? row.DMinus : row.L);
            EXPECT_NEAR(computed.Sum.Totals[0][1], byHand.Sum.Totals[0][1], tie + 1e-9) << road.code << means;
            ExpectPrismoidalExcess(road, computed, 0, means);
        }
    }
}

TEST(XomRunRounding, RoundValueReadsBackTheTwoDecimalText)
{
    const std::pair<double, double> cases[] = {
        {0.125, 0.12}, {51.084, 51.08}, {25.542, 25.54}, {-1.005, -1.0}, {1e15 + 0.126, 1e15 + 0.13}, {2.675, 2.67}};
    for (auto [x, want] : cases) {
        double v = x;
        RoundValue(v, 9, 2);
        EXPECT_DOUBLE_EQ(v, want) << x;
    }
    double n = std::numeric_limits<double>::quiet_NaN();
    RoundValue(n, 9, 2);
    EXPECT_TRUE(std::isnan(n));
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// Sections with no ground under them were run as sections of area 0: they
// showed 0.00 m² and 0 m³, and the sections beside them took half the
// distance towards them as their own (a full 20 m applicable length at the
// ground's edges), so the table summed volume across ground that is not
// there. Sections at 0, 20, ..., 140 of area 10, those at 0, 60, 80 and 140
// without ground: the rows of those sections show their reason and no
// value, no length is carried towards them, and with mean areas nothing
// lies between such a section and its neighbours. By hand: applicable
// lengths L = -, 10, 10, -, -, 10, 10, - and volumes 100 each, total 400;
// mean areas -, 0 (the first with a section before it is missing), 200,
// -, -, -, 200, -, total 400. The earth movement of those rows is left
// out: its cumulative volume grows only on the rows with values.
TEST(XomRunVolumes, SectionsWithoutGroundShowTheirReasonAndCarryNoVolume)
{
    const std::string reason = "no ground";
    const auto sections = [&] {
        TStandInSections s;
        for (int i = 0; i < 8; ++i)
            s.Add(20.0 * i, {{1, 10}, {2, 4}});
        for (int i : {0, 3, 4, 7}) {
            s.S[static_cast<size_t>(i)].Values.clear();
            s.S[static_cast<size_t>(i)].Missing = reason;
        }
        return s;
    };
    const struct {
        bool ByLengths;
        std::vector<double> L, V;  // -1: a blank row
        double Total;
    } cases[] = {
        {true, {-1, 10, 10, -1, -1, 10, 10, -1}, {-1, 100, 100, -1, -1, 100, 100, -1}, 400},
        {false, {}, {-1, -1, 200, -1, -1, -1, 200, -1}, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ByLengths ? "applicable lengths" : "mean areas");
        const auto catalogue = SignedCatalogue();
        TXomPinakas t;
        t.MeEfMhkh = c.ByLengths;
        SetColumns(t, {1}, {1, 2});
        TXomRun run(t, *catalogue);
        run.Gaies = true;
        run.SyntelEpipl = {1, 1, 1, 1, 1};
        run.PosostaKatal = {100, 100, 100, 100, 100};
        TCollect out;
        ASSERT_TRUE(run.DoCalculations(sections(), out));
        ASSERT_EQ(out.Rows.size(), 8u);
        double cumulative = 0;
        for (size_t i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            const TXomRow& row = out.Rows[i];
            const bool missing = i == 0 || i == 3 || i == 4 || i == 7;
            EXPECT_EQ(row.Missing, missing ? reason : std::string());
            EXPECT_DOUBLE_EQ(row.DMinus, i == 0 ? 0 : 20) << "the distance is the stations'";
            if (c.ByLengths && !missing) {
                EXPECT_DOUBLE_EQ(row.L, c.L[i]);
            }
            EXPECT_EQ(row.Blank, c.V[i] < 0);
            if (c.V[i] < 0) {
                EXPECT_TRUE(row.Values.empty() || row.Values[0].empty());
                EXPECT_FALSE(row.HasEarth);
                continue;
            }
            ASSERT_EQ(row.Values.size(), 1u);
            EXPECT_DOUBLE_EQ(row.Values[0][1], c.V[i]);
            ASSERT_TRUE(row.HasEarth);
            // U = 10 L (or 10 d- of the mean); V- = 4 of the same length.
            cumulative += c.V[i] - 0.4 * c.V[i];
            EXPECT_NEAR(row.Earth[4], cumulative, kLitre);
        }
        EXPECT_DOUBLE_EQ(out.Sum.Totals[0][1], c.Total);
        EXPECT_NEAR(out.Sum.VApArxis, 0.6 * c.Total, kLitre);
    }
}

TEST(XomRunSections, SectionObjectsAnswerTheirComputedColumnsByCode)
{
    TDiatomh a(nullptr), b(nullptr);
    a.SetName("A");
    b.SetName("B");
    b.Pososta = {40, 60, 0, 0, 0};
    for (int32_t code : {3, 7}) {
        auto v = std::make_unique<TCalcedSthlh>();
        v->sCode = code;
        v->Embado = code * 1.5;
        v->ePlus = 0.5;
        b.CalcedSthles.Add(std::move(v));
    }
    ASSERT_NE(CalcedValue(b, 7), nullptr);
    EXPECT_EQ(CalcedValue(b, 7)->Embado, 10.5);
    EXPECT_EQ(CalcedValue(b, 5), nullptr);
    EXPECT_EQ(CalcedValue(a, 3), nullptr);

    TXomDiatomhList list;
    list.Entries = {{&a, true}, {&b, true}};
    EXPECT_EQ(list.Name(1), "B");
    EXPECT_EQ(list.Pososta(1)[1], 60);
    EXPECT_EQ(list.CalcedValue(1, 3)->Embado + list.CalcedValue(1, 3)->ePlus, 5.0);
}

}  // namespace
}  // namespace vialtro
