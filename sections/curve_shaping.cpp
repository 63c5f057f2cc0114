/*
 * Cuts section curves where they meet and joins the pieces into one line, leaving the walk along
 * crossings to JoinAtoBinN. Closed shapes are given a closing point just for the crossing search
 * or the join and are opened again afterwards. A curve that has been consumed gets UsedState 1,
 * which the searches for further curves to join skip, so the state must be set before the next
 * search. Open lines are either trimmed against each other and strung together, or met at a corner
 * found by extending their end segments. Several operations alter their input curves directly,
 * even when they return false, while the joining of two open curves works on copies.
 */
#include "sections/curve_shaping.h"

#include "sections/curve.h"
#include "sections/curve_areas.h"
#include "sections/curve_join.h"
#include "sections/curve_walk.h"
#include "sections/diatomh.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/section_line_geometry.h"
#include "sections/tomes.h"
#include "sections/works_catalogue.h"

#include <cmath>
#include <memory>

namespace vialtro {

namespace {

inline constexpr int32_t LinedDitchFamily = 8;
// How far, in x, a corner may lie from the expected place: for x = 10 a corner at 10.009 is taken
// and one at 10.02 is not.
inline constexpr double CornerTolerance = 0.01;

std::unique_ptr<TCurve> Copy(const TCurve& c)
{
    std::unique_ptr<TCloneable> clone = c.CloneObject();
    return std::unique_ptr<TCurve>(dynamic_cast<TCurve*>(clone.release()));
}

// N is emptied before the copying starts, so from must be a different curve. OrgFirst and OrgLast
// are reset with the points they could refer to.
void ReplacePoints(TCurve& N, const TCurve& from)
{
    N.ClearPoints();
    N.PList.OrgFirst = N.PList.OrgLast = nullptr;
    from.CopyPointsTo(&N);
    N.SetLimitsInvalidated(true);
}

// A point at the first point's position appended when the curve is open;
// whether one was.
bool CloseForTheJoin(TCurve& c)
{
    // An empty or already closed curve is left alone. The answer has to be kept until the curve is
    // reopened, or a closing point of the curve's own would be deleted in place of an added one.
    if (c.Count() == 0 || c.isClosed())
        return false;
    c.NewPoint(-1, spPoint, c.GetX(0), c.GetY(0), 0);
    return true;
}

void Reopen(TCurve& c, bool closed)
{
    // Only a point added for the join is taken off; Arrange runs in either case.
    if (closed && c.Count() > 0)
        c.DeletePoint(c.Count() - 1);
    c.Arrange();
}

// The corner point after the last point of c, with that point's codes.
void AppendCorner(TCurve& c, double X, double Y)
{
    // Taken before the new point is made, because Last() would then return the corner itself. In
    // an empty curve there is nothing to copy and the corner keeps the codes it was made with.
    const TSecPoint* before = c.Count() > 0 ? c.PList.Last() : nullptr;
    TSecPoint* p = c.NewPoint(-1, spPoint, X, Y, 0);
    if (!p)
        return;
    if (before) {
        p->Road = before->Road;
        p->eId = before->eId;
        p->eCode = before->eCode;
        p->fCode = before->fCode;
    }
    p->TypPointRec = TTypPointRec{};
    p->IsWhat = 2;
    p->IsWhatSide = 3;
}

// The crossing of segment p-q with segment r-s; found and where.
bool Corner(double px, double py, double qx, double qy, double rx, double ry, double sx, double sy, double& X,
            double& Y)
{
    bool found = false;
    int ca = 0, cb = 0;
    IntersectSegments(px, py, qx, qy, rx, ry, sx, sy, X, Y, found, ca, cb);
    return found;
}

}  // namespace

// The steps depend on their order: the closing point goes first so that self has two free ends,
// these are extended to reach L, and only then is self trimmed to it. On false self may already
// have been opened and extended.
bool TrimAndShape(TCurve& self, TCurve& L, TCurve* N, bool withAreas)
{
    if (self.isClosed() && self.Count() > 0)
        self.DeletePoint(self.Count() - 1);
    self.ExtentCurve(1e9, self.GetTrimSide());
    if (!self.TrimCurve(L, esBoth))
        return false;
    // The areas are made before the join because N may be L, whose points the join would replace.
    if (withAreas)
        CreateAreasBetween(&self, &L, self.GetJoinWay());
    const bool ok = JoinAtoBinN(&self, &L, N, 3);
    if (ok)
        self.UsedState = 1;
    return ok;
}

bool ShapeClosedBetween(TCurve& self, TCurve& L, TCurve* N, bool withArea)
{
    const bool closed = CloseForTheJoin(self);
    const bool ok = JoinAtoBinN(&self, &L, N, 3);
    Reopen(self, closed);
    // The shape is open again by now whether or not the join succeeded, and the area is made from
    // its own points without the added one.
    if (ok) {
        self.UsedState = 1;
        if (withArea)
            self.CreateEmbado(false);
    }
    return ok;
}

bool ShapeClosedAgainst(TCurve& self, TCurve& L)
{
    const bool closed = CloseForTheJoin(self);
    // L is both the line joined into and the result, so it is reshaped in place. Unlike the mode 3
    // joins above, this leaves self's UsedState as it was.
    const bool ok = JoinAtoBinN(&self, &L, &L, 4);
    Reopen(self, closed);
    return ok;
}

// Made to be called in a loop with the same pos: a hit at index 3 sets pos to 4, where the next
// call resumes. When nothing is left, pos stays and curve is null. Changing the order of
// section.Curves between calls would skip or repeat curves.
bool NextSnappedCurve(const TDiatomh& section, int32_t id, int32_t& pos, TCurve*& curve)
{
    curve = nullptr;
    for (int32_t i = std::max(pos, 0); i < section.Curves.Count(); ++i) {
        TCurve* c = section.Curves.GetItem(i);
        if (c->fCode == LinedDitchFamily && c->id != id && c->UsedState != 1 && c->SnapTo() == 1 &&
            c->id2SnapTo() == id) {
            curve = c;
            pos = i + 1;
            return true;
        }
    }
    return false;
}

bool FindSnapCurveCrossing(const TDiatomh& section, TCurve& curve, int32_t& pos, TCurve*& found, int32_t family)
{
    found = nullptr;
    // A family of 0 stands for the one the catalogue names as shaping this curve's family.
    const int32_t f = family != 0 ? family : curve.Catalogue().Family(curve.fCode).ShapedByfCode;
    for (int32_t i = std::max(pos, 0); i < section.Curves.Count(); ++i) {
        TCurve* c = section.Curves.GetItem(i);
        if (c == &curve || c->fCode != f || c->UsedState == 1 || c->SnapTo() != 2)
            continue;
        // The candidate is closed so that a crossing on its closing side is found too, and the
        // added point is removed before the result is looked at, hit or not.
        const bool closed = CloseForTheJoin(*c);
        TTomes T;
        curve.FindTomes(*c, T);
        if (closed)
            c->DeletePoint(c->Count() - 1);
        if (T.GetCount() > 0) {
            found = c;
            pos = i + 1;
            return true;
        }
    }
    return false;
}

bool CutAtWall(TCurve& self, TCurve& wall)
{
    if (self.Count() < 2 || wall.Count() < 3 || wall.OrygEpix != 0)
        return false;
    wall.ReCalcLimits();
    TTomes T;
    self.FindTomes(wall, T);
    if (T.GetCount() == 0)
        return false;
    const int32_t side = wall.Side();
    if (side != 1 && side != 2)
        return false;
    // Side 1 takes the last crossing and keeps what follows it, side 2 takes the first and keeps
    // what precedes it. With three crossings that is index 2 or index 0.
    const TTomhPoint& t = *T.GetTomh(side == 1 ? T.GetCount() - 1 : 0, swCurve1);
    TSecPoint* cut = TomhToSecPoint(t, self, 1);
    if (!cut)
        return false;
    // The index is asked for only now, since putting the cut into self can shift the points after
    // it.
    const int32_t at = self.PList.IndexOf(cut);
    double X = 0, Y = 0;
    PointBySlopeSide(cut->X(), cut->Y(), wall.KlishToixioy, 0.1, side, wall.OrygEpix, X, Y);
    if (side == 1) {
        // Deleting the first point as many times as the cut's index brings the cut to the front:
        // at = 4 removes four points. The sloped point then goes before it; on the other side the
        // same is done from the end.
        for (int32_t k = 0; k < at; ++k)
            self.DeletePoint(0);
        if (TSecPoint* p = self.NewPoint(0, spPoint, X, Y, 0)) {
            p->IsWhat = 1;
            p->IsWhatSide = 1;
        }
    } else {
        while (self.Count() - 1 > at)
            self.DeletePoint(self.Count() - 1);
        if (TSecPoint* p = self.NewPoint(-1, spPoint, X, Y, 0)) {
            p->IsWhat = 1;
            p->IsWhatSide = 2;
        }
    }
    // The crossings in T end with this call, so no point may keep a number into them.
    for (TSecPoint* p : self.PList)
        p->Tomh = -1;
    wall.UsedState = 1;
    self.Arrange();
    return true;
}

// All trimming is done on copies, and N is written only when the result is complete, so on false
// all three curves are as they were.
bool JoinTwoCurves(TCurve& self, TCurve& other, TCurve& N, bool extend, int32_t mode)
{
    if (self.Count() < 2 || other.Count() < 2 || !CurveIsFinite(self) || !CurveIsFinite(other))
        return false;
    std::unique_ptr<TCurve> cS = Copy(self), cO = Copy(other), cN = Copy(N);
    cS->ReCalcLimits();
    cO->ReCalcLimits();
    cN->ReCalcLimits();
    int32_t overlap = 0;
    int32_t code = XRangeRelationJoin(*cS, *cO, overlap);
    if (overlap != 0) {
        switch (code) {
        // This counts as success with nothing to join: N keeps its points.
        case 0: return true;
        case 1:
            if (extend)
                cS->ExtentCurve(1e9, esFirst);
            // Code 1 means self follows other, so self is cut at its first end and other at its
            // last; code 2 is the mirror case. The second trim already works against the shortened
            // first copy.
            if (!cS->TrimCurve(*cO, esFirst) || !cO->TrimCurve(*cS, esLast))
                return false;
            break;
        case 2:
            if (extend)
                cS->ExtentCurve(1e9, esLast);
            if (!cS->TrimCurve(*cO, esLast) || !cO->TrimCurve(*cS, esFirst))
                return false;
            break;
        case 4: {
            if (extend)
                cS->ExtentCurve(1e9, esBoth);
            if (!JoinAtoBinN(cS.get(), cO.get(), cN.get(), mode))
                return false;
            ReplacePoints(N, *cN);
            return true;
        }
        default: return false;
        }
    }
    if (code != 1 && code != 2)
        return false;
    cN->ClearPoints();
    cN->PList.OrgFirst = cN->PList.OrgLast = nullptr;
    // The curve that comes first along the section is copied first: other for code 1, self for
    // code 2. Lines that do not overlap arrive here untrimmed and are strung together as they are.
    const TCurve& first = code == 1 ? *cO : *cS;
    const TCurve& second = code == 1 ? *cS : *cO;
    first.CopyPointsTo(cN.get());
    second.CopyPointsTo(cN.get());
    cN->PList.OrgFirst = cN->PList.OrgLast = nullptr;
    ReplacePoints(N, *cN);
    return true;
}

bool JoinAtCorner(TCurve& A, TCurve& B, double x)
{
    // Three points each are needed because the end point of A and the start point of B are given
    // up, and the segments next to them are extended to find the corner.
    if (A.Count() < 3 || B.Count() < 3)
        return false;
    A.MakeClockWise();
    B.MakeClockWise();
    const int32_t n = A.Count();
    const TSecPoint& P1 = A.Point(n - 3);
    const TSecPoint& P2 = A.Point(n - 2);
    const TSecPoint& Q1 = B.Point(1);
    const TSecPoint& Q2 = B.Point(2);
    double e1x = 0, e1y = 0, e2x = 0, e2y = 0, X = 0, Y = 0;
    ExtendSegment(P1.X(), P1.Y(), P2.X(), P2.Y(), 1e9, e1x, e1y);
    ExtendSegment(Q2.X(), Q2.Y(), Q1.X(), Q1.Y(), 1e9, e2x, e2y);
    bool found = Corner(P2.X(), P2.Y(), e1x, e1y, e2x, e2y, Q1.X(), Q1.Y(), X, Y) &&
                 std::fabs(X - x) <= CornerTolerance;
    // With no corner near x, the heights decide which line gives its outermost segment instead:
    // A's last one if Q1 is not above P2, otherwise B's first one. The distance to x is no longer
    // tested.
    if (!found) {
        if (Q1.Y() <= P2.Y()) {
            ExtendSegment(P2.X(), P2.Y(), A.GetX(n - 1), A.GetY(n - 1), 1e9, e1x, e1y);
            found = Corner(P2.X(), P2.Y(), e1x, e1y, e2x, e2y, Q2.X(), Q2.Y(), X, Y);
        } else {
            ExtendSegment(Q1.X(), Q1.Y(), B.GetX(0), B.GetY(0), 1e9, e2x, e2y);
            found = Corner(P2.X(), P2.Y(), e1x, e1y, e2x, e2y, Q1.X(), Q1.Y(), X, Y);
        }
    }
    // The end point goes only now, as the search above still reads it. The lines are joined even
    // without a corner: 5 and 4 points give 4 + 1 + 3 = 8 with one and 7 without, and the return
    // value tells which.
    A.DeletePoint(A.Count() - 1);
    if (found)
        AppendCorner(A, X, Y);
    for (int32_t i = 1; i < B.Count(); ++i)
        A.NewPoint(-1, B.Point(i));
    A.Ref.NormSK = B.Ref.Norm;
    A.Ref.AuxSK = B.Ref.Aux;
    A.Arrange();
    return found;
}

// With flag the branches are kept whole and their outermost segments extended; without it A's last
// and B's first point are dropped and the segments before them used. Branches of 5 and 4 points
// with a corner give 10 points or 8. C is emptied first, so it must be neither A nor B.
void JoinBranchesAtCorner(const TCurve& A, const TCurve& B, TCurve& C, double x, bool flag)
{
    C.ClearPoints();
    C.PList.OrgFirst = C.PList.OrgLast = nullptr;
    C.Klados = klSingle;
    const int32_t n = A.Count(), m = B.Count();
    const int32_t need = flag ? 2 : 3;
    double X = 0, Y = 0;
    bool found = false;
    // Branches too short for the search are still copied, just without a corner.
    if (n >= need && m >= need) {
        // A's segment extended beyond its end, B's extended back beyond its
        // start.
        const TSecPoint& a0 = A.Point(flag ? n - 2 : n - 3);
        const TSecPoint& a1 = A.Point(flag ? n - 1 : n - 2);
        const TSecPoint& b0 = B.Point(flag ? 0 : 1);
        const TSecPoint& b1 = B.Point(flag ? 1 : 2);
        double e1x = 0, e1y = 0, e2x = 0, e2y = 0;
        ExtendSegment(a0.X(), a0.Y(), a1.X(), a1.Y(), 1e9, e1x, e1y);
        ExtendSegment(b1.X(), b1.Y(), b0.X(), b0.Y(), 1e9, e2x, e2y);
        found = Corner(a0.X(), a0.Y(), e1x, e1y, e2x, e2y, b1.X(), b1.Y(), X, Y) &&
                std::fabs(X - x) <= CornerTolerance;
    }
    for (int32_t i = 0; i < (flag ? n : n - 1); ++i)
        C.NewPoint(-1, A.Point(i));
    C.Ref.Norm = A.Ref.Norm;
    C.Ref.Aux = A.Ref.Aux;
    if (found)
        AppendCorner(C, X, Y);
    for (int32_t i = flag ? 0 : 1; i < m; ++i)
        C.NewPoint(-1, B.Point(i));
    // The joined line begins as A and ends as B, so its own reference comes from A and the SK one
    // from B.
    C.Ref.NormSK = B.Ref.Norm;
    C.Ref.AuxSK = B.Ref.Aux;
    C.Arrange();
}

}  // namespace vialtro
