// The profile of a roundabout ring: the planes of its surface, the ground
// line at its stations and the grade line around it.
#include "core/message_box.h"
#include "geometry/plane_geometry.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_insert.h"
#include "road/road_pi.h"
#include "road/road_round_about_profile.h"
#include "road/road_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// What the update wrote into the stand-in profile.
struct TWritten {
    int GroundLines = 0, GradeLines = 0, MandatoryDeletes = 0;
    std::string GroundName;
    std::vector<TRoundAboutStationHeight> Ground;
    std::vector<TRoundAboutGradeVertex> Grade;
};

class TRecorder final : public TRoundAboutProfile {
public:
    explicit TRecorder(TWritten& W) : FW(W) {}
    void ReplaceGroundLine(const std::string& Name, const std::vector<TRoundAboutStationHeight>& Heights) override
    {
        ++FW.GroundLines;
        FW.GroundName = Name;
        FW.Ground = Heights;
    }
    void ReplaceGradeLine(const std::vector<TRoundAboutGradeVertex>& Vertices) override
    {
        ++FW.GradeLines;
        FW.Grade = Vertices;
    }
    void DeleteMandatoryPoints() override { ++FW.MandatoryDeletes; }

private:
    TWritten& FW;
};

// The plan window's message pane.
class TPane final : public TRoadMessagePane {
public:
    void ClearOrizMessages() override { Texts.clear(); }
    void AddOrizMessage(const std::string& text, const TMsgEvent*, int kind) override
    {
        Texts.push_back(text);
        Kinds.push_back(kind);
    }
    std::vector<std::string> Texts;
    std::vector<int> Kinds;
};

// A stand-in profile (present unless told otherwise), the message pane and
// the message boxes, for the test's length.
struct TStandIns {
    TWritten Written;
    bool Present = true;
    TPane Pane;
    std::vector<std::string> Boxes;
    TMessageBoxHandler Previous;
    TStandIns()
    {
        RoadServices().RoundAboutProfile = [this](TRoad&) -> std::unique_ptr<TRoundAboutProfile> {
            if (!Present)
                return nullptr;
            return std::make_unique<TRecorder>(Written);
        };
        RoadServices().MessagePane = [this](const TRoad&) -> TRoadMessagePane* { return &Pane; };
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return 0;
        });
    }
    ~TStandIns()
    {
        RoadServices().RoundAboutProfile = nullptr;
        RoadServices().MessagePane = nullptr;
        SetMessageBoxHandler(Previous);
    }
};

const TRealPoint Centre{500, 300};
constexpr double RingRadius = 30;

// A calculated ring of radius 30 around the centre, driven counter-clockwise,
// or clockwise when told.
void Ring(TRoad& Road, bool Clockwise = false)
{
    TRoadEditState drawn;
    drawn.PrePnt = {Centre, {Centre.xi + RingRadius, Centre.yi}};
    CreateCircularPIs(Road, drawn, false, Undefined, false);
    if (Clockwise)
        for (const auto& pi : Road.PIList)
            pi->Y = 2 * Centre.yi - pi->Y;
    Road.Calculate();
    ASSERT_TRUE(Road.Calculated);
    ASSERT_GT(Road.DiaPlaceList.size(), 10u);
}

void Planes(TRoad& Road, double Height, double Direction1, double Slope1, double Direction2 = 180,
            double Slope2 = 0, int Count = 1)
{
    TGradeOptions& g = Road.GradeOptions;
    g.Height = Height;
    g.Direction1 = Direction1;
    g.Slope1 = Slope1;
    g.Direction2 = Direction2;
    g.Slope2 = Slope2;
    g.SlopeCount = static_cast<uint8_t>(Count);
}

// The surface as the test reads the rule: planes (s, theta) by the side of
// the dividing line h each station lies on.
double Surface(const TRoad& Road, TRealPoint P, double s1, double t1, double s2, double t2, double h)
{
    const TRealPoint C = Road.GradeOptions.Center;
    const double Height = Road.GradeOptions.Height;
    const double psi = PointBearing(C, P), rho = PointDistance(C, P);
    const bool second = psi > h && psi < h + 180;
    const double s = second ? s2 : s1, t = second ? t2 : t1;
    return Height - rho * s / 100 * std::cos(DegToRad(psi - t));
}

// The written ground height at station x, taken around the ring.
double GroundAt(const TWritten& W, double x, double L)
{
    x = std::fmod(x, L);
    if (x < 0)
        x += L;
    const auto& g = W.Ground;
    for (size_t i = 1; i < g.size(); ++i)
        if (g[i].Station >= x)
            return g[i - 1].Height + (g[i].Height - g[i - 1].Height) * (x - g[i - 1].Station) /
                                         (g[i].Station - g[i - 1].Station);
    return g.back().Height;
}

TEST(RoundAboutPlanes, DividingDirectionOfTwoPlanesAndTheirOrder)
{
    struct TCase {
        double t1, s1, t2, s2;
        int count;
        bool usable, single;
        double h, theta1;
    };
    const TCase cases[] = {
        {30, 2, 200, 5, 1, true, true, 0, 30},      // one plane: the second is ignored
        {40, 2, 40, 3, 2, true, true, 0, 40},       // equal directions: one plane
        {0, 2, 180, 3, 2, true, false, 90, 0},      // opposite: halfway
        {0, 2, 60, 2, 2, true, false, 30, 0},       // equal slopes: the bisector
        {60, 2, 0, 2, 2, true, false, 30, 0},       // given in the other order
        {0, 1, 60, 4, 2, false, false, 0, 0},       // the line falls outside the angle
        {0, 5, 60, 2, 2, false, false, 0, 0},       // ... on the other side
        {200, 2, 260, 2, 2, true, false, 50, 260},  // beyond 180: turned, planes swapped
        {350, 2, 20, 2, 2, true, false, 5, 350},    // across north: the bisector 5 / 185
        {0, 0, 90, 0, 2, true, true, 0, 0},         // two level planes are one
    };
    for (const TCase& c : cases) {
        TGradeOptions g;
        g.Direction1 = c.t1;
        g.Slope1 = c.s1;
        g.Direction2 = c.t2;
        g.Slope2 = c.s2;
        g.SlopeCount = static_cast<uint8_t>(c.count);
        const TRoundAboutPlanes p = RoundAboutPlanes(g);
        const std::string at = std::to_string(c.t1) + "/" + std::to_string(c.t2);
        EXPECT_EQ(p.Usable, c.usable) << at;
        if (!c.usable)
            continue;
        EXPECT_EQ(p.Single, c.single) << at;
        EXPECT_NEAR(p.H, c.h, 1e-9) << at;
        EXPECT_NEAR(p.Theta1, c.theta1, 1e-9) << at;
    }
}

TEST(RoundAboutProfile, OnePlaneGivesThePlaneAtEveryStationAndAGradeLineAroundTheRing)
{
    TStandIns s;
    TRoad road;
    Ring(road);
    Planes(road, 100, 30, 2.5);
    road.UpdateRoundAboutProfile();
    EXPECT_TRUE(road.GradeOptions.RoundAbout);
    ASSERT_EQ(s.Written.GroundLines, 1);
    EXPECT_EQ(s.Written.GroundName, "Οδόστρωμα_Round");
    ASSERT_EQ(s.Written.Ground.size(), road.DiaPlaceList.size());
    for (size_t i = 0; i < road.DiaPlaceList.size(); ++i) {
        const TDiaPlace& p = *road.DiaPlaceList[i];
        EXPECT_EQ(s.Written.Ground[i].Station, p.KiloPos);
        EXPECT_NEAR(s.Written.Ground[i].Height, Surface(road, {p.X, p.Y}, 2.5, 30, 2.5, 30, 0), 1e-9) << i;
    }
    // Ends one lap apart around the highest point, a curve at each turn of
    // the grade, highs and lows alternating.
    const double L = road.EndXth();
    const auto& v = s.Written.Grade;
    ASSERT_EQ(s.Written.GradeLines, 1);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_LE(v.front().Station, 0);
    EXPECT_GE(v.back().Station, L);
    EXPECT_NEAR(v.back().Station - v.front().Station, 2 * L, 1e-9);
    for (size_t k = 1; k < v.size(); ++k) {
        EXPECT_LT(v[k - 1].Station, v[k].Station) << k;
        EXPECT_LT((v[k - 1].Height - 100) * (v[k].Height - 100), 0) << k;
    }
    for (size_t k : {1u, 2u, 3u}) {
        EXPECT_TRUE(v[k].FitRadius) << k;
        EXPECT_NEAR(v[k].ArcRadius, 100 * RingRadius / 2.5, 0.05) << k;
    }
    EXPECT_EQ(v.front().ArcRadius, 0);
    EXPECT_EQ(v.back().ArcRadius, 0);
}

TEST(RoundAboutProfile, TheGradeLineTurnsWhereTheSurfaceDoesInEitherDirectionOfTravel)
{
    for (const bool clockwise : {false, true}) {
        for (const double direction : {0.0, 75.0, 200.0, 330.0}) {
            TStandIns s;
            TRoad road;
            Ring(road, clockwise);
            Planes(road, 50, direction, 3);
            road.UpdateRoundAboutProfile();
            const double L = road.EndXth();
            const auto& v = s.Written.Grade;
            ASSERT_EQ(v.size(), 5u);
            // Each inner vertex is a high or a low of the grade, where the
            // ring is high or low too.
            for (size_t k = 1; k + 1 < v.size(); ++k) {
                const double ground = GroundAt(s.Written, v[k].Station, L);
                EXPECT_GT((v[k].Height - 50) * (ground - 50), 0)
                    << (clockwise ? "clockwise " : "counter-clockwise ") << direction << " vertex " << k;
                EXPECT_NEAR(std::fabs(ground - 50), 0.03 * RingRadius, 0.05) << direction << " vertex " << k;
            }
        }
    }
}

TEST(RoundAboutProfile, TwoPlanesMeetOnTheRidgeWithoutCurves)
{
    TStandIns s;
    TRoad road;
    Ring(road);
    Planes(road, 80, 0, 2, 180, 4, 2);
    road.UpdateRoundAboutProfile();
    ASSERT_EQ(s.Written.Ground.size(), road.DiaPlaceList.size());
    for (size_t i = 0; i < road.DiaPlaceList.size(); ++i) {
        const TDiaPlace& p = *road.DiaPlaceList[i];
        EXPECT_NEAR(s.Written.Ground[i].Height, Surface(road, {p.X, p.Y}, 2, 0, 4, 180, 90), 1e-9) << i;
    }
    // The ridge runs north-south through the centre: the ring crosses it at
    // a quarter and three quarters of its length, at the centre's height,
    // with a kink and no curve.
    const double L = road.EndXth();
    std::vector<TRoundAboutGradeVertex> ridge;
    for (const TRoundAboutGradeVertex& v : s.Written.Grade)
        if (std::fabs(v.Height - 80) < 1e-6 && v.Station > -1e-6 && v.Station < L + 1e-6)
            ridge.push_back(v);
    ASSERT_EQ(ridge.size(), 2u);
    EXPECT_NEAR(ridge[0].Station, L / 4, 0.05);
    EXPECT_NEAR(ridge[1].Station, 3 * L / 4, 0.05);
    EXPECT_EQ(ridge[0].ArcRadius, 0);
    EXPECT_EQ(ridge[1].ArcRadius, 0);
    // Between them the steeper plane's low, beyond them the other's.
    for (const TRoundAboutGradeVertex& v : s.Written.Grade)
        if (v.FitRadius) {
            const bool between = v.Station > ridge[0].Station && v.Station < ridge[1].Station;
            EXPECT_NEAR(v.ArcRadius, 100 * RingRadius / (between ? 4 : 2), 0.05) << v.Station;
            EXPECT_LT(v.Height, 80) << v.Station;
        }
}

TEST(RoundAboutProfile, EqualDirectionsGiveTheOnePlaneLines)
{
    TWritten one, two;
    TRoad a, b;
    Ring(a);
    Ring(b);
    Planes(a, 10, 120, 2);
    Planes(b, 10, 120, 2, 120, 6, 2);
    {
        TStandIns s;
        a.UpdateRoundAboutProfile();
        one = s.Written;
    }
    {
        TStandIns s;
        b.UpdateRoundAboutProfile();
        two = s.Written;
    }
    ASSERT_EQ(one.Grade.size(), two.Grade.size());
    for (size_t k = 0; k < one.Grade.size(); ++k) {
        EXPECT_DOUBLE_EQ(one.Grade[k].Station, two.Grade[k].Station);
        EXPECT_DOUBLE_EQ(one.Grade[k].Height, two.Grade[k].Height);
    }
    for (size_t i = 0; i < one.Ground.size(); ++i)
        EXPECT_DOUBLE_EQ(one.Ground[i].Height, two.Ground[i].Height);
}

TEST(RoundAboutProfile, ALevelRingIsLevelFromStartToEnd)
{
    TStandIns s;
    TRoad road;
    Ring(road);
    Planes(road, 123.5, 45, 0);
    road.UpdateRoundAboutProfile();
    for (const TRoundAboutStationHeight& h : s.Written.Ground)
        EXPECT_DOUBLE_EQ(h.Height, 123.5);
    ASSERT_EQ(s.Written.Grade.size(), 2u);
    EXPECT_EQ(s.Written.Grade[0].Station, 0);
    EXPECT_EQ(s.Written.Grade[0].Height, 123.5);
    EXPECT_DOUBLE_EQ(s.Written.Grade[1].Station, road.EndXth());
    EXPECT_EQ(s.Written.Grade[1].Height, 123.5);
}

TEST(RoundAboutProfile, NoCentreNoProfileOrPlanesThatDoNotMeetChangeNoLine)
{
    {
        // An open road has no ring centre: nothing happens.
        TStandIns s;
        TRoad road;
        for (double x : {0.0, 100.0, 200.0})
            road.NewPI()->X = x;
        road.Calculate();
        road.UpdateRoundAboutProfile();
        EXPECT_FALSE(road.GradeOptions.RoundAbout);
        EXPECT_EQ(s.Written.GroundLines + s.Written.GradeLines, 0);
        EXPECT_TRUE(s.Boxes.empty());
    }
    {
        TStandIns s;
        s.Present = false;
        TRoad road;
        Ring(road);
        Planes(road, 10, 0, 2);
        road.UpdateRoundAboutProfile();
        ASSERT_EQ(s.Boxes.size(), 1u);
        EXPECT_EQ(s.Boxes[0], "Δεν βρέθηκε μηκοτομή.");
    }
    {
        TStandIns s;
        TRoad road;
        Ring(road);
        Planes(road, 10, 0, 1, 60, 4, 2);
        road.UpdateRoundAboutProfile();
        EXPECT_EQ(s.Written.GroundLines + s.Written.GradeLines, 0);
        ASSERT_EQ(s.Pane.Texts.size(), 1u);
        EXPECT_EQ(s.Pane.Texts[0], "Ασύμβατες κλίσεις - γωνίες. Δεν μπορεί να δημιουργηθεί ερυθρά.");
        EXPECT_EQ(s.Pane.Kinds[0], 2) << "an error";
        EXPECT_TRUE(s.Boxes.empty());
    }
}

}  // namespace
