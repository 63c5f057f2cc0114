#include "analysis/culverts/texniko_outline.h"

#include "analysis/culverts/culvert_geometry.h"
#include "analysis/culverts/texniko_record.h"
#include "core/real_point.h"
#include "engine/vectors.h"
#include "road/sight/intersections.h"
#include "road/sight/samplers.h"
#include "road/sight/sight_curve.h"

#include <cmath>

namespace vialtro {

namespace {

vcTVector2 Add(const vcTVector2& a, const vcTVector2& b) { return polyra::vcVector2(a.X + b.X, a.Y + b.Y); }
vcTVector2 Sub(const vcTVector2& a, const vcTVector2& b) { return polyra::vcVector2(a.X - b.X, a.Y - b.Y); }
vcTVector2 Plan(const vcTVector3& p) { return polyra::vcVector2(p.X, p.Y); }

// v scaled to the length (unchanged direction); a zero vector stays zero.
vcTVector2 Scaled(const vcTVector2& v, double length)
{
    const double l = std::hypot(v.X, v.Y);
    if (!(l > 0) || !std::isfinite(l))
        return polyra::vcVector2(0, 0);
    return polyra::vcVector2(v.X / l * length, v.Y / l * length);
}

vcTVector2 Turned(vcTVector2 v, double deg)
{
    RotateDeg(v, deg);
    return v;
}

vcTVector2 Mid(const vcTVector2& a, const vcTVector2& b) { return polyra::vcVector2((a.X + b.X) / 2, (a.Y + b.Y) / 2); }

// The crossing, nearest to Near, of the segment From -> From + Dir*1000 with
// a sampled line; false when there is none.
bool EdgeCrossing(const sight::TCurve& Edge, const vcTVector2& From, const vcTVector2& Dir, const vcTVector2& Near,
                  vcTVector2& Out)
{
    sight::TMyIntersectionList list(8);
    sight::IntersectSegment(Edge, list, From, Add(From, Scaled(Dir, 1000)));
    sight::TMyIntersection* best = NearestIntersection(list, Near.X, Near.Y);
    if (!best)
        return false;
    best->GetPoint(Out.X, Out.Y);
    return std::isfinite(Out.X) && std::isfinite(Out.Y);
}

// A head in cut: both corners of a side move to the deck edge along the
// body side, outwards by Sign (+1 right head, -1 left head). Corner k of
// each side is replaced (2 index 3, 3 index 4); succeeds when the back side
// found the edge.
bool CutHead(TOrzTexnikoData& d, const TParLine* deck, double from, double to, int corner, double sign)
{
    if (!deck)
        return false;
    sight::TCurve edge(8);
    sight::TParLineSampler sampler;
    sampler.ACurve = &edge;
    sampler.ParLine = deck;
    sampler.Tolerance = 0.0005;
    sampler.LoadSamples(from, to);
    TOrzTexnikoState& s = d.fState;
    const auto side = [&](vcTVector2* pts) {
        const vcTVector2 dir = Sub(pts[3], pts[2]);
        return EdgeCrossing(edge, Mid(pts[2], pts[3]), polyra::vcVector2(dir.X * sign, dir.Y * sign), s.fCenter,
                            pts[corner]);
    };
    side(s.fFront);
    return side(s.fBack);
}

// A head in fill: the corners move along the body sides to the head line
// through the top end, skewed by the head angle.
bool FillHead(TOrzTexnikoData& d, const vcTVector2& top, double phi, int corner)
{
    TOrzTexnikoState& s = d.fState;
    vcTVector2 a = s.fBack[corner], b = s.fFront[corner];
    RotatePairAbout(a, b, top, -phi);
    vcTVector2 front{}, back{};
    if (!LineCrossing(s.fFront[2], s.fFront[3], a, b, front) || !LineCrossing(s.fBack[2], s.fBack[3], a, b, back))
        return false;
    s.fFront[corner] = front;
    s.fBack[corner] = back;
    return true;
}

// The wings of a head in fill: from the head corners (index c) outward to
// the toe line, the foot at index f and the return end at index e.
bool FillWings(TOrzTexnikoData& d, int c, int f, int e, double backTurn, double frontTurn, const vcTVector2& toe)
{
    TOrzTexnikoState& s = d.fState;
    const vcTVector2 backDir = Add(s.fBack[c], Turned(Sub(s.fFront[c], s.fBack[c]), backTurn));
    const vcTVector2 frontDir = Add(s.fFront[c], Turned(Sub(s.fBack[c], s.fFront[c]), frontTurn));
    const vcTVector2 t1 = Add(s.fBack[c], toe), t2 = Add(s.fFront[c], toe);
    vcTVector2 back{}, front{};
    if (!LineCrossing(t1, t2, s.fBack[c], backDir, back) || !LineCrossing(t1, t2, s.fFront[c], frontDir, front))
        return false;
    s.fBack[f] = back;
    s.fFront[f] = front;
    const vcTVector2 r = Scaled(Sub(front, back), d.fFinalL);
    s.fFront[e] = Add(front, r);
    s.fBack[e] = Sub(back, r);
    return true;
}

void Grating(TOrzTexnikoData& d, int c, int f, int e, double width, double turn)
{
    TOrzTexnikoState& s = d.fState;
    const vcTVector2 g = Turned(Scaled(Sub(s.fFront[c], s.fBack[c]), width), turn);
    s.fFront[f] = s.fFront[e] = Add(s.fFront[c], g);
    s.fBack[f] = s.fBack[e] = Add(s.fBack[c], g);
}

}  // namespace

void ProvisionalOutline(TOrzTexnikoData& d, double WidthCalc)
{
    TOrzTexnikoState& s = d.fState;
    const vcTVector2 l = Plan(s.fTopL), r = Plan(s.fTopR);
    const vcTVector2 v = Turned(Scaled(Sub(r, l), WidthCalc / 2), 90);
    for (int i = 0; i < 3; ++i) {
        s.fFront[i] = Add(l, v);
        s.fBack[i] = Sub(l, v);
        s.fFront[i + 3] = Add(r, v);
        s.fBack[i + 3] = Sub(r, v);
    }
}

void StoreTop(TOrzTexnikoData& d, const vcTVector2& TL, const vcTVector2& TR)
{
    TOrzTexnikoState& s = d.fState;
    const vcTVector2 u = Scaled(Sub(Plan(s.fTopR), s.fCenter), 1);
    s.fTopL = polyra::vcVector3(s.fCenter.X + u.X * TL.X, s.fCenter.Y + u.Y * TL.X, TL.Y);
    s.fTopR = polyra::vcVector3(s.fCenter.X + u.X * TR.X, s.fCenter.Y + u.Y * TR.X, TR.Y);
}

bool CalcHeads(TOrzTexnikoData& d, double WidthCalc, const TParLine* LeftDeck, const TParLine* RightDeck)
{
    TOrzTexnikoState& s = d.fState;
    const vcTVector2 l = Plan(s.fTopL), r = Plan(s.fTopR);
    const vcTVector2 v = Turned(Scaled(Sub(r, l), WidthCalc / 2), 90);
    s.fFront[2] = Add(l, v);
    s.fBack[2] = Sub(l, v);
    s.fFront[3] = Add(r, v);
    s.fBack[3] = Sub(r, v);
    bool right = false;
    switch (s.fRightSideType) {
    case 0: right = FillHead(d, r, d.fPhiR, 3); break;
    case 1: right = CutHead(d, RightDeck, d.fKmPos - 100, d.fKmPos + 100, 3, 1); break;
    default: return false;
    }
    if (!right)
        return false;
    switch (s.fLeftSideType) {
    case 0: return FillHead(d, l, d.fPhiL, 2);
    case 1: return CutHead(d, LeftDeck, Undefined, Undefined, 2, -1);
    default: return false;
    }
}

bool CalcWings(TOrzTexnikoData& d)
{
    TOrzTexnikoState& s = d.fState;
    switch (s.fRightSideType) {
    case 0:
        if (!FillWings(d, 3, 4, 5, -(90 + d.fPhi1), 90 + d.fPhi2, Sub(Plan(s.fBottomR), Plan(s.fTopR))))
            return false;
        break;
    case 1: Grating(d, 3, 4, 5, d.fSxaraWidthR, -90); break;
    default: return false;
    }
    switch (s.fLeftSideType) {
    case 0: return FillWings(d, 2, 1, 0, d.fPhi4 + 90, -(90 + d.fPhi3), Sub(Plan(s.fBottomL), Plan(s.fTopL)));
    case 1: Grating(d, 2, 1, 0, d.fSxaraWidthL, 90); return true;
    default: return false;
    }
}

}  // namespace vialtro
