// The road model's frames (one per whole metre of station), the sight
// distances read into them, and the position queries along the road.
#include "view3d/road/road_model.h"

#include "engine/vectors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

// Samples the road's source into T3dFrames, where frame i stands for station i, and answers
// position queries from the frames and sections. GetFrames has to run before ImportVisibility,
// because it makes the frames anew and marks the sight distances invalid. GetFrame blends two
// neighbouring frames, while both GetPositionOfPoint searches run over the lines between
// neighbouring frames. These searches read Position, whereas GetFrames fills PositionHal, so they
// depend on Position having been set in between. Queries by station and lateral distance use the
// sections instead, through GetCSectionsFromPosition.
constexpr double Infinity = std::numeric_limits<double>::infinity();

double Lerp(double A, double B, double T) { return A + (B - A) * T; }

}  // namespace

void TCSectionList::GetFrames()
{
    T3dFrames.clear();
    VisibilityValid = false;
    // Without a section there is no last station to reach: no frames.
    if (!Source || CSections.empty() || !std::isfinite(CSections.back()->Position) ||
        CSections.back()->Position < 0)
        return;
    const bool profile = Source->HasProfile();
    // A last station of 123.7 gives 124 frames, for stations 0 to 123. The remaining 0.7 has no
    // frame of its own; GetFrame clamps to the last one there.
    const size_t count = size_t(std::floor(CSections.back()->Position)) + 1;
    T3dFrames.resize(count);
    for (size_t i = 0; i < count; ++i) {
        TT3dRoadFrame& f = T3dFrames[i];
        const double s = double(i);
        double x = 0, y = 0, az = 0;
        Source->AxisAt(s, x, y, az);
        // A station the axis does not reach keeps the frame before it.
        if (az == Undefined && i > 0) {
            f = T3dFrames[i - 1];
            continue;
        }
        // Degrees become radians from 0 up to a full turn, so -90 is stored as three quarters of a
        // turn. GetFrame needs this range, as it corrects a jump between two frames by one turn at
        // most.
        double a = std::fmod(az * std::numbers::pi / 180.0, 2 * std::numbers::pi);
        if (a < 0)
            a += 2 * std::numbers::pi;
        f.Angle = a;
        f.PositionHal = vcVector3(x, y, profile ? Source->ProfileValueAt(s) : 0.0);
        f.Slope = profile ? Source->ProfileSlopeAt(s) : 0.0;
        // The source's value is scaled by 0.01: 2.5 is stored as 0.025.
        f.SlopeL = Source->SuperelevationAt(true, s) * 0.01;
        f.SlopeR = Source->SuperelevationAt(false, s) * 0.01;
        f.LimitL = Source->DeckWidthAt(true, s);
        f.LimitR = Source->DeckWidthAt(false, s);
        // -1 marks a sight distance not read yet; it stays when the source has no sight curves.
        f.VisibilityL = f.VisibilityR = -1;
        f.V85Speed = Source->V85SpeedAt(s);
    }
}

TT3dRoadFrame TCSectionList::GetFrame(double Position) const
{
    if (T3dFrames.empty())
        throw EVialtroError("Position out of bounds");
    const double last = double(T3dFrames.size() - 1);
    // Stations outside the road take the nearest end frame and NaN counts as station 0, so an
    // empty frame list is the one case that throws.
    const double p = std::isnan(Position) ? 0.0 : std::min(std::max(Position, 0.0), last);
    const double a = std::floor(p);
    const double t = p - a;
    const size_t i = size_t(a);
    // A whole station needs no blending. The last frame leaves here as well, which is why frame i
    // + 1 exists below.
    if (t == 0)
        return T3dFrames[i];
    const TT3dRoadFrame& f0 = T3dFrames[i];
    const TT3dRoadFrame& f1 = T3dFrames[i + 1];
    double a0 = f0.Angle, a1 = f1.Angle;
    // Blends the short way round. Between 350 and 10 degrees the 10 becomes 370, and halfway gives
    // 360 instead of 180. The blended angle can therefore reach a full turn or more.
    if (std::fabs(a1 - a0) > std::numbers::pi) {
        if (a0 < a1)
            a0 += 2 * std::numbers::pi;
        else
            a1 += 2 * std::numbers::pi;
    }
    TT3dRoadFrame f;
    f.PositionHal = vcVector3Lerp(f0.PositionHal, f1.PositionHal, t);
    f.Position = vcVector3Lerp(f0.Position, f1.Position, t);
    f.Angle = Lerp(a0, a1, t);
    f.LimitL = Lerp(f0.LimitL, f1.LimitL, t);
    f.LimitR = Lerp(f0.LimitR, f1.LimitR, t);
    f.Slope = Lerp(f0.Slope, f1.Slope, t);
    f.SlopeL = Lerp(f0.SlopeL, f1.SlopeL, t);
    f.SlopeR = Lerp(f0.SlopeR, f1.SlopeR, t);
    f.V85Speed = Lerp(f0.V85Speed, f1.V85Speed, t);
    // An unlimited sight distance does not blend (infinity less infinity is
    // no number): between two unlimited frames it stays unlimited, beside a
    // limited one the nearer frame's holds.
    const auto sight = [t](double A, double B) {
        if (std::isinf(A) || std::isinf(B))
            return A == B ? A : (t < 0.5 ? A : B);
        return Lerp(A, B, t);
    };
    f.VisibilityL = sight(f0.VisibilityL, f1.VisibilityL);
    f.VisibilityR = sight(f0.VisibilityR, f1.VisibilityR);
    return f;
}

namespace {

double SampleSpan(const std::pair<double, double>& A, const std::pair<double, double>& B, double Position)
{
    if (A.second == RoadModelUndefined || B.second == RoadModelUndefined)
        return Infinity;
    // Two nodes at one station form a step; the first node's value is taken, as the division below
    // would be by zero.
    if (B.first == A.first)
        return A.second;
    // Nodes (100, 80) and (120, 120) give 80 + 0.25 * 40 = 90 at station 105.
    return A.second + (Position - A.first) / (B.first - A.first) * (B.second - A.second);
}

}  // namespace

// A station past the curve's last node has no span to sample: the sight
// there is taken as unlimited instead of stopping the build.
double TCSectionList::SampleCurveR(const TRoadSightCurveNodes& Curve, double Position, size_t& CurrentNode)
{
    // CurrentNode is the caller's cursor and just moves forward, so one cursor must be used with
    // rising stations. A station exactly on a node is still sampled in the span that ends there.
    while (CurrentNode + 1 < Curve.size() && Position > Curve[CurrentNode + 1].first)
        ++CurrentNode;
    if (CurrentNode + 1 >= Curve.size())
        return Infinity;
    return SampleSpan(Curve[CurrentNode], Curve[CurrentNode + 1], Position);
}

// The counterpart for falling stations: CurrentNode is the right end of the span and moves down,
// so the caller starts it at a high node. A station before the first node brings it to 0 and
// counts as unlimited.
double TCSectionList::SampleCurveL(const TRoadSightCurveNodes& Curve, double Position, size_t& CurrentNode)
{
    if (CurrentNode >= Curve.size())
        return Infinity;
    while (CurrentNode > 0 && Position < Curve[CurrentNode - 1].first)
        --CurrentNode;
    if (CurrentNode == 0)
        return Infinity;
    return SampleSpan(Curve[CurrentNode - 1], Curve[CurrentNode], Position);
}

void TCSectionList::ImportVisibility()
{
    if (!Source)
        return;
    const auto curves = Source->SightCurves();
    if (!curves)
        return;
    if (curves->first.empty() || curves->second.empty())
        throw EVialtroError("Visibility curve contains no nodes");
    size_t l = 0, r = 0;
    for (size_t i = 0; i < T3dFrames.size(); ++i) {
        // Stations rise in this loop, so both curves are read by the forward sampler. Each has its
        // own cursor because their nodes need not lie at the same stations.
        T3dFrames[i].VisibilityL = SampleCurveR(curves->first, double(i), l);
        T3dFrames[i].VisibilityR = SampleCurveR(curves->second, double(i), r);
    }
    VisibilityValid = true;
}

void TCSectionList::GetCSectionsFromPosition(double Position, TCSection*& CSection1, TCSection*& CSection2) const
{
    size_t k = 0;
    // Finds the first section beyond Position, which requires sections in rising order. With
    // sections at 0, 10 and 20, station 10 yields the pair 10 and 20. Station 20 finds none beyond
    // and is accepted below as the exact end, with the same pair; 20.5 throws.
    while (k < CSections.size() && !(CSections[k]->Position > Position))
        ++k;
    if (k == 0 || CSections.size() < 2)
        throw EVialtroError("Position out of bounds");
    if (k == CSections.size()) {
        if (Position != CSections.back()->Position)
            throw EVialtroError("Position out of bounds");
        k = CSections.size() - 1;
    }
    // The list keeps ownership; the pointers hold as long as these sections do.
    CSection1 = CSections[k - 1].get();
    CSection2 = CSections[k].get();
}

bool TCSectionList::GetPointFromDistance(double Position, double Distance, const TCSection* CSection1,
                                         const TCSection* CSection2, polyra::vcTVector3& P) const
{
    vcTVector3 p1, p2;
    if (!CSection1->GetPointFromDistance(Distance, p1) || !CSection2->GetPointFromDistance(Distance, p2))
        return false;
    const double span = CSection2->Position - CSection1->Position;
    // Two sections at the same station would divide by zero; the first one's point is taken.
    P = vcVector3Lerp(p1, p2, span != 0 ? (Position - CSection1->Position) / span : 0.0);
    return true;
}

bool TCSectionList::GetPositionOfPoint(const polyra::vcTVector3& P, polyra::vcTVector2& Q, polyra::vcTVector3& R,
                                       int32_t& Side) const
{
    double best = Infinity;
    bool result = false;
    for (size_t i = 0; i + 1 < T3dFrames.size(); ++i) {
        const vcTVector3& A = T3dFrames[i].Position;
        const vcTVector3& B = T3dFrames[i + 1].Position;
        const vcTVector3 ab = vcVector3Subtract(B, A);
        const double b = vcVector3Dot(vcVector3Subtract(P, A), ab);
        const double L = vcVector3Dot(ab, ab);
        // Counts a segment when the foot of the perpendicular from P falls within it. The negated
        // test also skips a NaN.
        if (!(b >= 0 && b <= L))
            continue;
        const double t = L > 0 ? b / L : 0.0;
        const vcTVector3 r = vcVector3Add(A, vcVector3Scale(ab, t));
        const double e = vcVector3Length(vcVector3Subtract(P, r));
        if (e <= 50 && e <= best) {
            result = true;
            R = r;
            // Q holds the distance from the road line and then the station: a foot a quarter of
            // the way along segment 12 gives 12.25.
            Q = vcVector2(e, double(i) + t);
            // The side is judged in the X, Z plane, and a point exactly on the line counts as side
            // 1.
            Side = RoadModelOrientation(P.X, P.Z, A.X, A.Z, B.X, B.Z) < 0 ? 0 : 1;
            best = e;
        }
    }
    return result;
}

namespace {

// The closest points of the ray Ro + t Rd (t >= 0) and the segment A + s (B
// - A) (0 <= s <= 1).
void RaySegmentClosest(const vcTVector3& Ro, const vcTVector3& Rd, const vcTVector3& A, const vcTVector3& B,
                       double& T, double& S)
{
    const vcTVector3 d2 = vcVector3Subtract(B, A);
    const vcTVector3 r = vcVector3Subtract(Ro, A);
    const double a = vcVector3Dot(Rd, Rd), e = vcVector3Dot(d2, d2), f = vcVector3Dot(d2, r);
    // A ray without direction is treated as the point Ro. Otherwise Rd may have any length, since
    // T is measured in multiples of it.
    if (a <= 0) {
        T = 0;
        S = e > 0 ? std::clamp(f / e, 0.0, 1.0) : 0.0;
        return;
    }
    const double c = vcVector3Dot(Rd, r);
    if (e <= 0) {
        S = 0;
        T = std::max(-c / a, 0.0);
        return;
    }
    const double b = vcVector3Dot(Rd, d2);
    const double denom = a * e - b * b;
    // Parallel lines have no single closest pair, so the segment's start is used.
    S = denom > 0 ? std::clamp((a * f - b * c) / denom, 0.0, 1.0) : 0.0;
    T = (b * S - c) / a;
    // The closest point lies behind the ray's origin: the origin takes its place, and S has to be
    // found again for it.
    if (T < 0) {
        T = 0;
        S = std::clamp(f / e, 0.0, 1.0);
    }
}

}  // namespace

bool TCSectionList::GetPositionOfPoint(const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd, double& Position,
                                       polyra::vcTVector3& ClosestPointR, polyra::vcTVector3& ClosestPointA,
                                       int32_t& Side) const
{
    double best = Infinity;
    // Without a segment within 50 of the ray the function returns false and leaves all the output
    // arguments as they were.
    size_t found = SIZE_MAX;
    double foundS = 0;
    for (size_t i = 0; i + 1 < T3dFrames.size(); ++i) {
        const vcTVector3& A = T3dFrames[i].Position;
        const vcTVector3& B = T3dFrames[i + 1].Position;
        double t, s;
        RaySegmentClosest(Ro, Rd, A, B, t, s);
        const vcTVector3 cr = vcVector3Add(Ro, vcVector3Scale(Rd, t));
        const vcTVector3 ca = vcVector3Lerp(A, B, s);
        const double d = vcVector3Length(vcVector3Subtract(cr, ca));
        // Segment ends count here, unlike in the search for a point. Of equally near segments the
        // later one wins.
        if (d <= 50 && d <= best) {
            found = i;
            foundS = s;
            ClosestPointR = cr;
            ClosestPointA = ca;
            best = d;
        }
    }
    if (found == SIZE_MAX)
        return false;
    Position = double(found) + foundS;
    const vcTVector3& A = T3dFrames[found].Position;
    const vcTVector3& B = T3dFrames[found + 1].Position;
    Side = RoadModelOrientation(ClosestPointR.X, ClosestPointR.Z, A.X, A.Z, B.X, B.Z) < 0 ? 0 : 1;
    return true;
}

}  // namespace vialtro
