// The band rows of a profile: the initial rows, their sizes at a screen
// scale, the stream form with rows missing or unknown, slope units, the
// values of the grade-line rows.
#include "profile/model/lse.h"
#include "profile/model/lse_stripes.h"

#include "graphics/grx.h"

#include "profile_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <utility>
#include <vector>

using namespace vialtro;
using vialtro::testing::TTempContainer;

namespace {

// Cross slopes of a constant gradient for the edge gradient ΔS.
class TCrossSlopes : public ILseDiagrams {
public:
    bool HasDiagram(int code) const override { return code == -4 || code == 4; }
    void ResetDiagram(int, const std::string&) override {}
    void AddDiagramPoint(int, double, double, double) override {}
    int PolySlopeAt(int, double, double& slope) const override
    {
        slope = 0.004;
        return 1;
    }
    double ValueAt(int code, double) const override { return code == -4 ? -2.5 : 2.5; }
};

std::vector<int32_t> Modes(const TStripes& s)
{
    std::vector<int32_t> modes;
    for (int32_t i = 0; i < s.CountStripes(); ++i)
        modes.push_back(s.iStripe(i)->Mode);
    return modes;
}

}  // namespace

TEST(ProfileBandRows, InitialRowsTheirOrderVisibilityAndProjections)
{
    TLse lse;
    TLseStripes s(&lse);
    s.SetState();
    EXPECT_EQ(Modes(s), (std::vector<int32_t>{1, 2, 0, 3, 4, 5, 8, 9, 7, 6, 11, 12, 10, 19, 18}));
    for (int32_t i = 0; i < s.CountStripes(); ++i) {
        EXPECT_EQ(s.iStripe(i)->Visible, i < 10) << i;
        EXPECT_EQ(s.iStripe(i)->DrawProjections, i == 0) << i;
    }
    for (int32_t mode : {3, 4, 6, 7})
        EXPECT_TRUE(s.StripeByCode(mode)->BetweenMode) << mode;
    EXPECT_FALSE(s.StripeByCode(5)->BetweenMode);
    EXPECT_EQ(s.StripeByCode(13), nullptr);
    EXPECT_EQ(s.StripeByCode(1)->Caption, "Όνομα");
    EXPECT_EQ(s.StripeByCode(8)->Caption, "S(%)");
    EXPECT_EQ(s.StripeByCode(9)->Caption, "S+ΔS(%)");
    // Without lines nothing can be drawn: no height.
    EXPECT_EQ(s.CalcHeight(), 0);
}

TEST(ProfileBandRows, RowHeightsFollowTheScreenScale)
{
    auto& screen = GrxServices().ScreenDPIScale;
    const auto saved = screen;
    screen = [] { return 1.5; };  // 144 pixels per inch
    TLse lse;
    TLseStripes s(&lse);
    s.SetState();
    EXPECT_EQ(s.StripeByCode(0)->Height, 27);
    EXPECT_EQ(s.StripeByCode(1)->Height, 36);
    EXPECT_EQ(s.StripeByCode(1)->TextSize, 12);
    screen = saved;
    TLseStripes t(&lse);
    t.SetState();
    EXPECT_EQ(t.StripeByCode(0)->Height, 18);
    // Shown rows with their lines add up; hidden ones take no room.
    lse.NewSection(-1)->x = 0;
    lse.NewMLine()->Addpoint(-1, 100, true);
    EXPECT_EQ(t.CalcHeight(), 24 + 4 * 18);
    t.StripeByCode(2)->Visible = false;
    EXPECT_EQ(t.CalcHeight(), 24 + 3 * 18);
}

TEST(ProfileBandRows, PerMilleSlopesInCaptionsAndTenTimesTheEdgeGradient)
{
    TLse lse;
    TCrossSlopes slopes;
    lse.Diagrammata = &slopes;
    lse.Options.PlatosCircLeft = lse.Options.PlatosCircRight = 3.5;
    TPolyLine* line = lse.NewPLine();
    line->Addpoint(-1, 0, 100);
    line->Addpoint(-1, 100, 102);
    line->CalcAllPIs();
    for (bool perMille : {false, true}) {
        lse.Options.PerMilSlopes = perMille;
        TLseStripes s(&lse);
        s.SetState();
        const std::string unit = perMille ? "(‰)" : "(%)";
        for (int32_t mode : {3, 6, 8, 9}) {
            const std::string& c = s.StripeByCode(mode)->Caption;
            EXPECT_EQ(c.substr(c.size() - unit.size()), unit) << mode;
        }
        auto& row = dynamic_cast<TPolyStripe&>(*s.StripeByCode(9));
        std::string text;
        double value = 0, y = 0;
        ASSERT_TRUE(row.ValueText(50, text, value, y));
        // S 2 % (20 ‰), ΔS 0.004 × 3.5 = 0.014 per cent, ten times in per mille.
        EXPECT_EQ(text, perMille ? "20.140" : "2.014");
        EXPECT_DOUBLE_EQ(y, 101);
        auto& s8 = dynamic_cast<TPolyStripe&>(*s.StripeByCode(8));
        ASSERT_TRUE(s8.ValueText(50, text, value, y));
        EXPECT_EQ(text, perMille ? "20.000" : "2.000");
        // Outside the grade line no value.
        EXPECT_FALSE(s8.ValueText(150, text, value, y));
    }
}

TEST(ProfileBandRows, StoredRowsKeepTheirVisibilityMissingKindsAreAddedUnknownDropped)
{
    TTempContainer c;
    // Rows 1 and 5 hidden, an unknown row 44; no height-difference row nor
    // rows 12, 18, 19.
    std::string data;
    vialtro::testing::PutInt(data, 0);
    int32_t n = 0;
    for (auto [visible, mode] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {1, 0}, {1, 3}, {1, 4}, {0, 5},
                                                               {1, 8}, {1, 9}, {1, 7}, {1, 6}, {1, 11}, {1, 44}}) {
        vialtro::testing::PutByte(data, static_cast<uint8_t>(visible));
        vialtro::testing::PutInt(data, mode);
        ++n;
    }
    std::memcpy(data.data(), &n, 4);
    c.WriteRaw(vialtro::testing::Record(data));
    TLse lse;
    TLseStripes s(&lse);
    c.Read([&](TRecordStream& st) { s.LoadFromStream(st); });
    EXPECT_EQ(Modes(s), (std::vector<int32_t>{1, 2, 0, 3, 4, 5, 8, 9, 7, 6, 11, 12, 10, 19, 18}));
    EXPECT_FALSE(s.StripeByCode(1)->Visible);
    EXPECT_FALSE(s.StripeByCode(5)->Visible);
    EXPECT_TRUE(s.StripeByCode(11)->Visible);  // as stored
    EXPECT_TRUE(s.StripeByCode(10)->Visible);  // added, visible
    for (int32_t mode : {12, 18, 19})
        EXPECT_FALSE(s.StripeByCode(mode)->Visible) << mode;
    EXPECT_TRUE(s.iStripe(0)->DrawProjections);
    EXPECT_FALSE(s.iStripe(1)->DrawProjections);

    // Written and read again: the same rows.
    const std::string bytes = c.Write([&](TRecordStream& st) { s.SaveToStream(st); });
    TLseStripes t(&lse);
    c.Read([&](TRecordStream& st) { t.LoadFromStream(st); });
    EXPECT_EQ(Modes(t), Modes(s));
    EXPECT_FALSE(t.StripeByCode(5)->Visible);

    // A count beyond the record reads nothing of it: the initial kinds.
    std::string huge = data;
    const int32_t big = 0x7fffffff;
    std::memcpy(huge.data(), &big, 4);
    c.WriteRaw(vialtro::testing::Record(huge));
    TLseStripes u(&lse);
    c.Read([&](TRecordStream& st) { u.LoadFromStream(st); });
    EXPECT_EQ(u.CountStripes(), 15);
}

TEST(ProfileBandRows, NumbersRoundHalvesToEvenAndNeverShowMinusZero)
{
    EXPECT_EQ(BandNumberText(2.5, 0), "2");
    EXPECT_EQ(BandNumberText(3.5, 0), "4");
    EXPECT_EQ(BandNumberText(-0.0001, 3), "0.000");
    EXPECT_EQ(BandNumberText(12.3456, 3), "12.346");
    EXPECT_EQ(BandNumberText(100, 2), "100.00");
}

// The cells of an interval row: narrow intervals join the next ones until
// the run has room, the rest at the row's end joins the last cell when the
// two have room together, and only intervals reaching into the row's
// station range count. Stations 0, 10, ..., 100; a run has room when it is
// at least Least metres long and, as for texts that grow with the value,
// at most Most.
TEST(ProfileBandRows, NarrowIntervalsJoinTheNextOnesAndTheRestJoinsTheLastCell)
{
    using TRuns = std::vector<std::pair<int32_t, int32_t>>;
    const struct {
        const char* Name;
        double Least, Most, XL, XR;
        TRuns Expected;
    } cases[] = {
        {"each interval has room", 10, 1e9, -1e9, 1e9, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}}},
        {"three intervals a cell, the rest joins the last", 25, 1e9, -1e9, 1e9, {{0, 3}, {3, 6}, {6, 10}}},
        {"the rest has no room with the last cell", 25, 30, -1e9, 1e9, {{0, 3}, {3, 6}, {6, 9}}},
        {"the whole row too narrow", 101, 1e9, -1e9, 1e9, {}},
        {"the whole row one cell", 100, 1e9, -1e9, 1e9, {{0, 10}}},
        {"only the intervals in the row's range", 10, 1e9, 35, 62, {{3, 4}, {4, 5}, {5, 6}, {6, 7}}},
        {"an interval cut by the range's start still counts", 20, 1e9, 35, 1e9, {{3, 5}, {5, 7}, {7, 10}}},
    };
    const auto station = [](int32_t i) { return 10.0 * i; };
    for (const auto& c : cases) {
        const auto fits = [&](int32_t a, int32_t b) {
            const double length = station(b) - station(a);
            return length >= c.Least && length <= c.Most;
        };
        TRuns runs;
        for (const TIntervalRun& r : IntervalRuns(11, station, c.XL, c.XR, fits))
            runs.emplace_back(r.A, r.B);
        EXPECT_EQ(runs, c.Expected) << c.Name;
    }
    for (const int32_t count : {0, 1})
        EXPECT_TRUE(IntervalRuns(count, station, -1e9, 1e9, [](int32_t, int32_t) { return true; }).empty()) << count;
}
