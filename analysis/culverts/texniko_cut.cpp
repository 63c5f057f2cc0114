#include "analysis/culverts/texniko_cut.h"

#include "analysis/culverts/texniko_record.h"
#include "core/real_point.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"

#include <cmath>

namespace vialtro {

namespace {

// A point of the cut line at the plan point Q, in station order, with the
// colour of the point before it.
TParPoint* AddAt(TRoad& road, TParLine& line, const TParLine& reference, const vcTVector2& Q, bool follow)
{
    double d = 0;
    const double s = road.KmPosOfPoint(TRealPoint{Q.X, Q.Y}, d);
    double w = 0;
    TRealPoint p;
    if (!std::isfinite(s) || s == Undefined || !reference.ExtGetWidthXYAtXth(s, w, p) || w == Undefined)
        return nullptr;
    TParPoint* pt = line.NewPoint();
    pt->_SetXth(s);
    // With an offset d of 9.5 and a reference width w of 6, the stored width is 3.5.
    pt->_SetW(d - w);
    pt->_ID1 = pt->_ID2 = 2;
    pt->FollowAxis = follow;
    line.FixItemXth(pt);
    const int at = line.IndexOfPoint(pt);
    pt->Color = at > 0 ? line.iPoint(at - 1)->Color : 0;
    return pt;
}

void CutSide(TRoad& road, TParLine& line, const TParLine& reference, const vcTVector2& a, bool fa,
             const vcTVector2& b, bool fb, const vcTVector2* rest)
{
    TParPoint* A = AddAt(road, line, reference, a, fa);
    TParPoint* B = AddAt(road, line, reference, b, fb);
    if (!A || !B)
        return;
    // Read once both ends are in, because inserting one can shift the other.
    const int ia = line.IndexOfPoint(A), ib = line.IndexOfPoint(B);
    // Runs downwards so that a deletion does not move the indices still to be visited.
    for (int i = ib - 1; i > ia; --i)
        line.DeletePoint(i);
    // Added last, or the loop above would delete these as well.
    for (int k = 0; k < 4; ++k)
        AddAt(road, line, reference, rest[k], false);
}

}  // namespace

void CutParLines(const TOrzTexnikoData& d, TRoad& road)
{
    const TOrzTexnikoState& s = d.fState;
    if (s.fRightSideType == 0)
        if (TParLine* line = road.ParLineByID(121); line)
            if (const TParLine* ref = road.ParLineByID(101)) {
                const vcTVector2 rest[4] = {s.fBack[4], s.fBack[3], s.fFront[3], s.fFront[4]};
                CutSide(road, *line, *ref, s.fBack[5], false, s.fFront[5], true, rest);
            }
    if (s.fLeftSideType == 0)
        if (TParLine* line = road.ParLineByID(-121); line)
            if (const TParLine* ref = road.ParLineByID(-101)) {
                const vcTVector2 rest[4] = {s.fBack[1], s.fBack[2], s.fFront[2], s.fFront[1]};
                CutSide(road, *line, *ref, s.fBack[0], true, s.fFront[0], false, rest);
            }
}

}  // namespace vialtro
