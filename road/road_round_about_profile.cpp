/*
 * Turns the inclined planes of a ring into a ground line and a grade line for its profile. The
 * full update resolves the grade options into ordered planes and a dividing direction, then takes
 * the surface height at each station and builds the grade vertices from those same planes, so both
 * lines describe one surface. Nothing is kept here between calls: input comes from the road and
 * its grade options, and the registered writer receives the results. A second entry point takes
 * the planes from its caller and replaces just the grade line.
 */
#include "road/road_round_about_profile.h"

#include "core/log.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "geometry/plane_geometry.h"
#include "road/dia_place.h"
#include "road/par_line.h"
#include "road/plan_crossings.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <cmath>
#include <memory>
#include <utility>

namespace vialtro {

namespace {

bool CentreDefined(const TGradeOptions& G) { return G.Center.xi != Undefined && G.Center.yi != Undefined; }

// The radius of the vertical curve of a ring of radius m on a plane of
// slope s (%): the profile's curvature at its highest and lowest points.
// A level plane has no curve.
double RingArcRadius(double m, double s) { return std::fabs(s) > 1e-9 ? 100 * m / std::fabs(s) : 0; }

// Null means either that no writer is registered or that the registered one found no profile;
// callers treat both alike.
std::unique_ptr<TRoundAboutProfile> ProfileOf(TRoad& Road)
{
    const auto& find = RoadServices().RoundAboutProfile;
    return find ? find(Road) : nullptr;
}

// A point of the profile (station, height).
struct TStationPoint {
    double X = 0, Y = 0;
};

// Where two guide segments of the profile cross. False when they do not;
// collinear segments cross at the midpoint of the first points.
bool GuidesCross(TStationPoint A, TStationPoint A2, TStationPoint B, TStationPoint B2, TStationPoint& X)
{
    TRealPoint p;
    if (!SegmentsCrossPoint({A.X, A.Y}, {A2.X, A2.Y}, {B.X, B.Y}, {B2.X, B2.Y}, 1e-6, p))
        return false;
    if (p.xi == Undefined || p.yi == Undefined || !std::isfinite(p.xi) || !std::isfinite(p.yi))
        X = {(A.X + B.X) / 2, (A.Y + B.Y) / 2};
    else
        X = {p.xi, p.yi};
    return true;
}

}  // namespace

TRoundAboutPlanes RoundAboutPlanes(const TGradeOptions& G)
{
    TRoundAboutPlanes p;
    p.Slope1 = G.Slope1;
    p.Slope2 = G.Slope2;
    p.Theta1 = G.Direction1;
    p.Theta2 = G.Direction2;
    p.Single = G.SlopeCount == 1;
    if (p.Single) {
        p.Slope2 = p.Slope1;
        p.Theta2 = p.Theta1;
    } else if (p.Theta1 > p.Theta2) {
        // Ordering the directions makes diff non-negative; a slope belongs to its direction, so
        // the two swap together.
        std::swap(p.Slope1, p.Slope2);
        std::swap(p.Theta1, p.Theta2);
    }
    // Two level planes are one: they have no dividing line to find.
    if (!p.Single && p.Slope1 == 0 && p.Slope2 == 0)
        p.Single = true;
    const double diff = p.Theta2 - p.Theta1;
    // The angle the short way round: directions 10 and 350 give diff 340 and g 20.
    const double g = diff > 180 ? 360 - diff : diff;
    double h = 0;
    if (p.Single || std::fabs(g) < 1e-5) {
        p.Single = true;
        h = 0;
    } else if (std::fabs(g - 180) < 1e-5) {
        // Opposed falls meet square to both directions, whatever the slopes; the formula for u
        // would divide by a sine near zero.
        h = p.Theta1 + g / 2;
    } else {
        // u: how far the meeting line lies from the first direction towards
        // the second; it must lie between them. When the second direction
        // is reached clockwise (diff > 180) the line's other half is taken.
        const double u =
            std::atan((p.Slope1 / p.Slope2 - std::cos(DegToRad(g))) / std::sin(DegToRad(g))) * DegPerRad;
        // At u both planes stand equally high: Slope1 cos(u) = Slope2 cos(g - u). Slopes 2 and 2
        // with g 90 give u 45; slopes 1 and 3 with g 60 give a negative u, so the planes are
        // refused and H stays unset.
        if (!(u > 0 && u < g)) {
            p.Usable = false;
            return p;
        }
        h = (diff > 180 ? 180 - u : u) + p.Theta1;
    }
    // Turning the line by 180 exchanges its two sides, so the planes must swap too. Equal slopes
    // at 200 and 260 give h 230, which becomes 50; the second plane is then the one at 200, inside
    // 50 to 230.
    if (h > 180) {
        h -= 180;
        std::swap(p.Slope1, p.Slope2);
        std::swap(p.Theta1, p.Theta2);
    }
    p.H = h;
    return p;
}

double RoundAboutSurfaceHeight(const TGradeOptions& G, const TRoundAboutPlanes& Planes, TRealPoint P)
{
    const double psi = PointBearing(G.Center, P);
    const double rho = PointDistance(G.Center, P);
    const bool second = !Planes.Single && psi > Planes.H && psi < Planes.H + 180;
    const double s = second ? Planes.Slope2 : Planes.Slope1;
    const double theta = second ? Planes.Theta2 : Planes.Theta1;
    // With a 2 % slope, a point 20 m from the centre lies 0.4 m below Height along the fall and
    // 0.4 m above it on the opposite side.
    return G.Height + rho * (-s / 100) * std::cos(DegToRad(psi - theta));
}

// Treats the ring as an unrolled lap. A and B are where the axis crosses the dividing line;
// straight guides run from them, and where guides cross a vertex with a vertical curve is placed.
// S and E lie beyond the lap, so that the line continues across the closing point.
bool RoundAboutGradeLine(TRoad& Road, double PhiK, double Theta1, double Theta2, double Slope1, double Slope2,
                         bool SingleGrade, std::vector<TRoundAboutGradeVertex>& Vertices)
{
    Vertices.clear();
    const TGradeOptions& G = Road.GradeOptions;
    const TRealPoint C = G.Center;
    const double H = G.Height;
    const double L = Road.EndXth();
    const TParLine* axis = Road.ParLineByID(0);
    if (Road.PICount() < 2 || !axis)
        return false;
    const double b = NormalizeAngle360(PointBearing(C, {Road.iPI(0)->X, Road.iPI(0)->Y}));
    double s1 = Slope1, s2 = Slope2, t1 = Theta1, t2 = Theta2;
    if (SingleGrade) {
        if (std::fabs(s1) < 0.01) {
            Vertices = {{0, H, 0, false}, {L, H, 0, false}};
            return true;
        }
        // A single plane has no dividing line, so the PhiK passed in is replaced by the direction
        // square to the fall, where the ring is at centre height. The ring climbs through one such
        // point and descends through the opposite one, hence the sign change with each half turn.
        PhiK = NormalizeAngle360(t1 + 90);
        if (PhiK >= b + 180) {
            s1 = s2 = -s1;
            PhiK -= 180;
        } else if (PhiK < b && b < PhiK + 180) {
            PhiK = NormalizeAngle360(PhiK + 180);
            s1 = s2 = -s1;
        }
    } else if (PhiK < b && b < PhiK + 180) {
        // The start lies on the second plane's side. With PhiK 45 and b 90, PhiK becomes 225 and
        // s1, t1 now describe the plane under the start.
        PhiK = NormalizeAngle360(PhiK + 180);
        std::swap(s1, s2);
        std::swap(t1, t2);
    }
    if (Road.IsClosedRoadImperial())
        PhiK = NormalizeAngle360(PhiK + 180);

    // The crossings of the axis with the dividing line, on either side of
    // the centre.
    TRealPoint Pa, Pb;
    const double a = FindParlineCrossLine(*axis, PolarPoint(C, 5, PhiK), PolarPoint(C, 100, PhiK), Pa);
    if (a == Undefined || !std::isfinite(a))
        return false;
    const double zA = H + PointDistance(C, Pa) * (-s1 / 100) * std::cos(DegToRad(PhiK - t1));
    double l = FindParlineCrossLine(*axis, PolarPoint(C, 5, PhiK + 180), PolarPoint(C, 100, PhiK + 180), Pb);
    double direction = PhiK + 180;
    // Without a second crossing at least 1 m past the first, the road's last vertex stands in for
    // B.
    if (l == Undefined || !std::isfinite(l) || l < a + 1) {
        l = L;
        Pb = {Road.iPI(-1)->X, Road.iPI(-1)->Y};
        direction = PointBearing(C, Pb);
    }
    const double m = PointDistance(C, Pb);
    const double zB = H + m * (-s1 / 100) * std::cos(DegToRad(direction - t1));

    // The guides: the grades leaving A and B, 1000 m long in station.
    const TStationPoint A{a, zA}, B{l, zB};
    // Over 1000 m a grade of s % changes the height by 10 s metres, 20 m for 2 %. On one plane the
    // grade runs straight through A; on two it changes there.
    const TStationPoint ARight{a + 1000, SingleGrade ? zA + 10 * s1 : zA - 10 * s2};
    const TStationPoint ALeft{a - 1000, zA - 10 * s1};
    const TStationPoint BRight{l + 1000, zB - 10 * s1};
    const TStationPoint BLeft{l - 1000, SingleGrade ? zB + 10 * s1 : zB - 10 * s2};
    TStationPoint X1;
    const bool hasX1 = GuidesCross(A, ARight, B, BLeft, X1);
    if (!hasX1) {
        // Guides that miss each other: the meeting point of their lines
        // still places the ends of a single plane's line.
        TRealPoint p;
        SegmentsCrossPoint({A.X, A.Y}, {ARight.X, ARight.Y}, {B.X, B.Y}, {BLeft.X, BLeft.Y}, 1e-6, p);
        if (p.xi != Undefined && p.yi != Undefined && std::isfinite(p.xi) && std::isfinite(p.yi))
            X1 = {p.xi, p.yi};
        else
            X1 = {(A.X + B.X) / 2, (A.Y + B.Y) / 2};
    }
    // For two planes S is B one lap earlier and E is A one lap later: with L 100, a 20 and l 70
    // they stand at -30 and 120. For one plane both are copies of X1.
    const TStationPoint S = SingleGrade ? TStationPoint{X1.X - L, X1.Y} : TStationPoint{l - L, zB};
    const TStationPoint E = SingleGrade ? TStationPoint{X1.X + L, X1.Y} : TStationPoint{a + L, zA};
    const TStationPoint SRight{S.X + 1000, S.Y - 10 * s1};
    const TStationPoint ELeft{E.X - 1000, E.Y - 10 * s1};

    Vertices.push_back({S.X, S.Y, 0, false});
    TStationPoint X0;
    if (GuidesCross(S, SRight, A, ALeft, X0))
        Vertices.push_back({X0.X, X0.Y, RingArcRadius(m, s1), true});
    // One plane's grade passes A and B unbroken, so they become vertices, without a curve, only
    // where two planes meet.
    if (!SingleGrade)
        Vertices.push_back({A.X, A.Y, 0, false});
    if (hasX1)
        Vertices.push_back({X1.X, X1.Y, RingArcRadius(m, s2), true});
    if (!SingleGrade)
        Vertices.push_back({B.X, B.Y, 0, false});
    TStationPoint X2;
    if (GuidesCross(B, BRight, E, ELeft, X2))
        Vertices.push_back({X2.X, X2.Y, RingArcRadius(m, s1), true});
    Vertices.push_back({E.X, E.Y, 0, false});
    return true;
}

void TRoad::UpdateRoundAboutProfile()
{
    if (!CentreDefined(GradeOptions))
        return;
    GradeOptions.RoundAbout = true;
    std::unique_ptr<TRoundAboutProfile> profile = ProfileOf(*this);
    if (!profile) {
        ShowMessageBox(TranslateText("Δεν βρέθηκε μηκοτομή."), TMsgKind::Warning);
        return;
    }
    const TRoundAboutPlanes planes = RoundAboutPlanes(GradeOptions);
    // Tested before anything is replaced, so unusable planes leave the old ground and grade lines
    // in place.
    if (!planes.Usable) {
        const std::string text = TranslateText("Ασύμβατες κλίσεις - γωνίες. Δεν μπορεί να δημιουργηθεί ερυθρά.");
        const TRoadServices& services = RoadServices();
        if (TRoadMessagePane* pane = services.MessagePane ? services.MessagePane(*this) : nullptr)
            pane->AddOrizMessage(text, nullptr, 2);  // an error, without a place
        LogLine(text);
        return;
    }
    std::vector<TRoundAboutStationHeight> heights;
    heights.reserve(DiaPlaceList.size());
    for (const auto& place : DiaPlaceList)
        heights.push_back(
            {place->KiloPos, place->Name, RoundAboutSurfaceHeight(GradeOptions, planes, {place->X, place->Y})});
    profile->ReplaceGroundLine(TranslateText("Οδόστρωμα") + RoundAboutGroundSuffix, heights);
    std::vector<TRoundAboutGradeVertex> vertices;
    if (RoundAboutGradeLine(*this, planes.H, planes.Theta1, planes.Theta2, planes.Slope1, planes.Slope2,
                            planes.Single, vertices))
        profile->ReplaceGradeLine(vertices);
}

// Leaves the ground line and the RoundAbout flag alone, and ends without a message when there is
// no writer or no grade line.
void TRoad::UpdateRoundAboutProfilePoly(double PhiK, double Theta1, double Theta2, double Slope1, double Slope2,
                                        bool SingleGrade)
{
    std::unique_ptr<TRoundAboutProfile> profile = ProfileOf(*this);
    std::vector<TRoundAboutGradeVertex> vertices;
    if (profile && RoundAboutGradeLine(*this, PhiK, Theta1, Theta2, Slope1, Slope2, SingleGrade, vertices))
        profile->ReplaceGradeLine(vertices);
}

}  // namespace vialtro
