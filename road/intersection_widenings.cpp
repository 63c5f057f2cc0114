// TIntersection: the widenings an intersection makes on its two roads, the
// speed-change and right-turn lanes, the shift of the main road's pavement
// and the opening of its median for the left-turn lanes, and the pavement
// and island widenings of an access.
#include "road/diaplat.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace vialtro {

namespace {

// The widening and its chain partners as made by the intersection.
TDiaplat* Own(TDiaplat* d, TIntersection& by)
{
    // A null widening passes straight through, so Pavement and Line hand back null when the road
    // made none. The partners along the Slave chain are stamped as well, or a part of one widening
    // would not carry the mark of the intersection that made it.
    for (TDiaplat* p = d; p; p = p->Slave) {
        p->CreatedBy = &by;
        p->OwnerKind = static_cast<uint8_t>(JunctionIntersection);
    }
    return d;
}

// A pavement widening with its shoulder, and one of a single line.
TDiaplat* Pavement(TRoad& road, TIntersection& by, int side, double xth, double width, double length, double r1,
                   double r2, int type)
{
    return Own(road.NewDiaplatWithErisma(side, xth, width, length, r1, r2, type), by);
}

TDiaplat* Line(TRoad& road, TIntersection& by, int id, double xth, double width, double length, double r1, double r2,
               int type)
{
    return Own(road.NewDiaplat(id, xth, width, length, r1, r2, type, nullptr), by);
}

// The offset of a line at a station (0 without the line), stations below 0
// taken as 0.
double LineWidth(const TRoad& road, int id, double xth)
{
    const TParLine* line = road.ParLineByID(id);
    // A taper that would begin before the road is read at the road's start: station -12 counts as
    // 0.
    return line ? line->ExtGetWidthAtXtH(std::max(xth, 0.0)) : 0;
}

bool OneWay(const TRoad& road) { return road.Options.UniDirectional; }

// The roads' widenings recomputed once when the last of a group of changes
// is made, not after each (a road listed twice counts once).
class TWideningBatch {
public:
    explicit TWideningBatch(std::initializer_list<TRoad*> roads)
    {
        // The two vectors run in step: FWasOpen[i] keeps what BeginDiaplatBatch answered for
        // FRoads[i], and the destructor hands that same answer back. A null road, such as a
        // missing secondary road, is passed over, and a road listed twice is begun and ended once.
        for (TRoad* r : roads)
            if (r && std::find(FRoads.begin(), FRoads.end(), r) == FRoads.end()) {
                FRoads.push_back(r);
                FWasOpen.push_back(r->BeginDiaplatBatch());
            }
    }
    ~TWideningBatch()
    {
        // The roads are closed in the reverse of the order they were opened. The test comes before
        // the decrement, so the unsigned counter also copes with an empty list.
        for (size_t i = FRoads.size(); i-- > 0;)
            FRoads[i]->EndDiaplatBatch(FWasOpen[i]);
    }
    // A copy would end the same batches a second time from its own destructor.
    TWideningBatch(const TWideningBatch&) = delete;
    TWideningBatch& operator=(const TWideningBatch&) = delete;

private:
    std::vector<TRoad*> FRoads;
    std::vector<bool> FWasOpen;
};

// The left-turn lane values of CreateIntersectionWidenings.
struct TLeftTurns {
    // L2 and L3 are the waiting lanes of quarters 2 and 3. Along the main road e and c are the
    // length and transition before the crossing, h and g those after it. Of the lane width b, the
    // part f goes to side 1 and b - f to side -1.
    bool L2 = false, L3 = false, Exist = false;
    double e = 0, c = 0, h = 0, g = 0, b = 0, f = 0;
};

}  // namespace

void TIntersection::SecLaneSideAndDir(int q, int& Side, int& Dir) const
{
    Side = SecRoadSign(q);
    Dir = SecRoadXthSign(q);
}

void TIntersection::AddLaneWidenings(TRoad& Road, int Side, int Dir, double D, double T, double W, double A)
{
    const double x = &Road == MainRoad() ? MainXth : SecXth;
    const auto H = [&](double at) {
        if (!Road.ParLineByID(Side * 245))
            return 0.0;
        return std::abs(LineWidth(Road, Side * 51, at)) - std::abs(LineWidth(Road, Side * 245, at));
    };
    if (Dir < 0) {
        const double Wp = W + A - H(x - D - T - 10);
        // With x 100, D 50 and T 30 the lane opens from station 20 to 50, runs at full width, and
        // closes over the 10 m from 89.95, which leaves 5 cm before the crossing.
        Pavement(Road, *this, Side, x - D - T, Wp, T, 0, 0, DiaplQuadratic);
        Line(Road, *this, Side * 245, x - D - T, W, T, 0, 0, DiaplQuadratic);
        Pavement(Road, *this, Side, x - 0.05 - 10, -Wp, 10, 0, 0, DiaplArcs);
        Line(Road, *this, Side * 245, x - 0.05 - 10, -W, 10, 0, 0, DiaplArcs);
    } else {
        const double Wp = W + A - H(x + 0.05);
        // The mirror of the case above: the short 10 m opening stands at the crossing and the long
        // taper at the far end. With x 100, D 50 and T 30 the lane opens at 100.05 and closes from
        // 150 to 180.
        Pavement(Road, *this, Side, x + 0.05, Wp, 10, 0, 0, DiaplArcs);
        Line(Road, *this, Side * 245, x + 0.05, W, 10, 0, 0, DiaplArcs);
        // Where the road stops at or before the end of the closing taper, that taper is left out
        // and the lane stays open to the road's end.
        if (Road.EndXth() > x + D + T) {
            Pavement(Road, *this, Side, x + D, -Wp, T, 0, 0, DiaplQuadratic);
            Line(Road, *this, Side * 245, x + D, -W, T, 0, 0, DiaplQuadratic);
        }
    }
}

// Limit receives the station of the lane's outer end, which later holds the median's tapers.
// Without a calculated main road it is left untouched, so the caller must set it beforehand;
// CreateIntersectionWidenings puts -1 there, read as no limit.
void TIntersection::AddSpeedChangeLane(bool Trial, int Side, int Dir, double L, double T, double W, double A,
                                       double& Limit)
{
    TRoad* main = MainRoad();
    if (!main || !main->Calculated)
        return;
    double length = L;
    if (Trial) {
        // A trial takes no notice of where the secondary road's line ends and shows at least 50 m
        // of lane.
        length = std::max(L, 50.0);
        Limit = Dir < 0 ? MainXth - length - T : MainXth + length + T;
    } else {
        // A negative E puts no demand on the lane. Before the crossing the taper must be finished
        // 1 cm short of E: with MainXth 500, L 60, T 30 and E 430, the start moves from 410 to
        // 399.99 and the length grows from 60 to 70.01.
        const double E = MainRoadEndXth(Side, Dir);
        if (Dir < 0) {
            double start = MainXth - L - T;
            if (E >= 0 && E < start + T)
                start = E - T - 0.01;
            Limit = start;
            length = MainXth - start - T;
        } else {
            // After the crossing the full width must reach 1 cm past E: with MainXth 500, L 60, T
            // 30 and E 570, reach becomes 570.01, the length 70.01 and Limit 600.01.
            double reach = MainXth + L;
            if (E >= 0)
                reach = std::max(reach, E + 0.01);
            Limit = reach + T;
            length = reach - MainXth;
        }
    }
    AddLaneWidenings(*main, Side, Dir, length, T, W, A);
}

// Widens one side of the main road by Inc over a taper before the crossing and takes Dec off again
// after it. P and Q bound the two tapers on the crossing's side; a negative one means no bound,
// and the end of the secondary road's line from MainRoadEndXth takes its place.
void TIntersection::AddMainShiftWidenings(bool Trial, bool Fixed, int Side, double e, double h, double c, double g,
                                          double Inc, double Dec, double P, double Q, double GapBefore,
                                          double GapAfter)
{
    TRoad* main = MainRoad();
    if (!main || !main->Calculated)
        return;
    // The taper starts at m and runs for n. MainXth 500, a gap of 3, e 40 and c 30 give m 427 and
    // an end at 457; the floor of 0.01 keeps the start on the road.
    double m = std::max(MainXth - GapBefore - e - c, 0.01), n = c;
    if (Trial) {
        n = c / 4;
    } else if (P < 0) {
        const double F = MainRoadEndXth(Side, -1);
        if (F >= 0) {
            // With m 427 and n 30, an F of 440 cuts the taper to 12.99, ending 1 cm before F. An F
            // of 400 lies before the whole taper, which then becomes a 5 m one from 394.99. An F
            // past 457 changes nothing.
            if (F < m + n && F > m + 0.01) {
                n = F - m - 0.01;
            } else if (m > F) {
                n = 5;
                m = F - 5 - 0.01;
            }
        }
    } else {
        // With Fixed the start stays and the taper is cut to end 1 cm before P; otherwise the last
        // step moves it back whole. For m 427, n 30 and P 430 the first way gives 2.99, which is
        // stretched backwards to 5 m from 424.99, and the second gives 30 m from 399.99.
        if (Fixed && P > 0 && P < m + n && P > m + 0.01)
            n = P - m - 0.01;
        if (n < 5) {
            m = m - 5 + n;
            n = 5;
        }
        if (P > 0 && P < m + n)
            m = P - n - 0.01;
    }
    if (Inc > 0) {
        Pavement(*main, *this, Side, m, Inc, n, 0, 0, DiaplQuadratic);
        Line(*main, *this, Side * 245, m, Inc, n, 0, 0, DiaplQuadratic);
    }
    double o = MainXth + GapAfter + h, k = g;
    if (Trial) {
        k = g / 4;
    } else if (Q < 0) {
        // The narrowing waits until 1 cm past F. If F falls inside the taper, the part already
        // passed is taken off: o 560, k 30 and F 575 leave 15 m from 575.01. If F lies at or
        // beyond its end, a 5 m taper remains.
        const double F = MainRoadEndXth(Side, 1);
        if (F >= 0 && o < F) {
            if (F < o + k)
                k = k - (F - o);
            else
                k = 5;
            o = F + 0.01;
        }
    } else {
        // A Q inside the taper shortens it only with Fixed, and never below 5 m. The second test
        // serves a Q past the whole taper: it starts behind Q at its full length. After the first
        // case o already exceeds Q, so the second does not move it again.
        if (Q > 0 && o < Q && Q < o + k) {
            if (Fixed)
                k = k - (Q - o);
            k = std::max(k, 5.0);
            o = Q + 0.01;
        }
        if (Q > o)
            o = Q + 0.01;
    }
    if (main->EndXth() > o + k) {
        // The trial's quarter-length taper is pushed to the last quarter: g 40 gives k 10 and a
        // start 30 m on, so it ends where the full one would.
        if (Trial)
            o = o + 3 * k;
        if (Dec > 0) {
            Pavement(*main, *this, Side, o, -Dec, k, 0, 0, DiaplQuadratic);
            Line(*main, *this, Side * 245, o, -Dec, k, 0, 0, DiaplQuadratic);
        }
    }
}

// Works out, without laying anything, where the tapers would meet the full width for limits that
// are still negative: P is the end of the one before the crossing, Q the start of the one after. A
// side with no width to add keeps its negative limit, which the caller then fills from the other
// side.
void TIntersection::MedianLimitStations(int Side, double e, double h, double c, double g, double w, double& P,
                                        double& Q, double GapBefore, double GapAfter) const
{
    if (P < 0) {
        double m = std::max(MainXth - GapBefore - e - c, 0.01), n = c;
        const double F = MainRoadEndXth(Side, -1);
        if (F >= 0) {
            if (F < m + n && m < F) {
                n = F - m - 0.01;
            } else if (m > F) {
                m = F - 5 - 0.01;
                n = 5;
            }
        }
        if (w > 0)
            P = m + n;
    }
    if (Q < 0) {
        const double o = MainXth + GapAfter + h;
        const double F = MainRoadEndXth(Side, 1);
        const double limit = F >= 0 && o < F ? F + 0.01 : o;
        if (w > 0)
            Q = limit;
    }
}

// Lays the median line's widening before the crossing and its removal after it, with stations
// chosen as in AddMainShiftWidenings. It returns the one that CreateMedianWidenings reshapes for
// the opening: the later one on side -1, the earlier one on side 1. Null means it was not laid.
TDiaplat* TIntersection::AddAxisWidenings(bool Fixed, int Side, double e, double h, double c, double g, double w,
                                          double P, double Q, double GapBefore, double GapAfter)
{
    TRoad* main = MainRoad();
    if (!main || !main->Calculated)
        return nullptr;
    double m = std::max(MainXth - GapBefore - e - c, 0.01), n = c;
    if (P < 0) {
        const double F = MainRoadEndXth(Side, -1);
        if (F >= 0) {
            if (F < m + n && m < F) {
                n = F - m - 0.01;
            } else if (m > F) {
                m = F - 5 - 0.01;
                n = 5;
            }
        }
    } else {
        if (Fixed && m < P && P < m + n)
            n = P - m - 0.01;
        if (n < 5) {
            m = m - 5 + n;
            n = 5;
        }
        if (P > 0 && P < m + n)
            m = P - n - 0.01;
    }
    TDiaplat* before = nullptr;
    // The widening to be returned is laid whatever its width, since the caller gives it a new
    // width and length afterwards; the other one needs a positive w. The same rule holds for the
    // later one below.
    if (w > 0 || Side > 0)
        before = Line(*main, *this, Side * 240, m, w, n, 0, 0, DiaplBlend);
    const double o = MainXth + GapAfter + h;
    // Begun 1 cm past the end of the road's line or past Q, and shortened
    // for it, the median ends where the other side's does: the two meet at
    // the island's tip.
    double k = g, station = o;
    if (Q < 0) {
        const double F = MainRoadEndXth(Side, 1);
        // For o 560, k 30 and F 575 the rest is 14.99 m from 575.01, ending at 590 as it would
        // have without F.
        if (F >= 0 && o < F && F < o + k) {
            k = k - (F + 0.01 - o);
            station = F + 0.01;
        } else if (F < 0 || o >= F) {
            station = o;
        } else {
            k = 5;
            station = F + 0.01;
        }
    } else {
        if (o < Q && Q < o + k) {
            if (Fixed)
                k = k - (Q + 0.01 - o);
            k = std::max(k, 5.0);
        }
        station = Q > 0 && Q > o ? Q + 0.01 : o;
    }
    TDiaplat* after = nullptr;
    if (main->EndXth() > station + k && (w > 0 || Side < 0))
        after = Line(*main, *this, Side * 240, station, -w, k, 0, 0, DiaplBlend);
    return Side < 0 ? after : before;
}

// Refuses with false only when DiaplatBetween objects to the left-turn stretch, and that happens
// before a widening is laid or a limit is set. The four limits are results, passed on to
// CreateMedianWidenings. I1 answers for quarters 1 and 3, I2 for 2 and 4, and both may be the same
// intersection.
bool TIntersection::CreateIntersectionWidenings(bool Trial, bool& Fixed, double& BeforeLeft, double& AfterLeft,
                                                double& BeforeRight, double& AfterRight, TIntersection& I1,
                                                TIntersection& I2)
{
    TRoad* main = MainRoad();
    if (!main || !main->Calculated)
        return true;
    const auto owner = [&](int q) -> TIntersection& { return q == 1 || q == 3 ? I1 : I2; };
    const auto active = [&](int q) { return owner(q).Options[q].Active; };
    const auto dropLeftTurns = [](TIntersectionOptions& o) {
        o.LeftTurn = o.LeftWaitingLane = o.LeftAccelerationLane = false;
    };
    TWideningBatch batch{main, I1.SecRoad(), I2.SecRoad()};
    // This writes to the stored options: where one intersection holds all four quarters, quarter 2
    // loses its left turn unless 1 and 3 are active, and quarter 3 loses its own unless 2 and 4
    // are. A trial leaves them as they are.
    if (!Trial && &I1 == &I2) {
        if (!active(1) || !active(3))
            dropLeftTurns(I2.Options[2]);
        if (!active(2) || !active(4))
            dropLeftTurns(I1.Options[3]);
    }
    // Copies: the lengthening below leaves the stored options alone.
    TQuarterArray<TIntersectionOptions> Q;
    for (int q = 1; q <= 4; ++q)
        Q[q] = owner(q).Options[q];

    TLeftTurns lt;
    lt.L2 = Q[2].LeftTurn && Q[2].LeftWaitingLane;
    lt.L3 = Q[3].LeftTurn && Q[3].LeftWaitingLane;
    lt.Exist = (lt.L2 && active(1) && active(3)) || (lt.L3 && active(2) && active(4));
    if (lt.Exist) {
        // With both turns, quarter 2 gives the stretch before the crossing and the widths, and
        // quarter 3 the stretch after it. With one turn the opposite side has no lane, just a
        // transition of at least IslandLength2.
        if (lt.L2 && lt.L3) {
            lt.e = Q[2].LeftTurnDecLength;
            lt.c = Q[2].LeftTurnDecTransLength;
            lt.h = Q[3].LeftTurnDecLength;
            lt.g = Q[3].LeftTurnDecTransLength;
            lt.b = Q[2].LeftTurnDecLaneWidth;
            lt.f = Q[2].LeftTurnWidenWidth;
        } else if (lt.L2) {
            lt.e = Q[2].LeftTurnDecLength;
            lt.c = Q[2].LeftTurnDecTransLength;
            lt.g = std::max(IslandLength2, lt.c);
            lt.b = Q[2].LeftTurnDecLaneWidth;
            lt.f = Q[2].LeftTurnWidenWidth;
        } else {
            lt.c = std::max(IslandLength2, Q[3].LeftTurnDecTransLength);
            lt.h = Q[3].LeftTurnDecLength;
            lt.g = Q[3].LeftTurnDecTransLength;
            lt.b = Q[3].LeftTurnDecLaneWidth;
            // The width in quarter 3 is the share of side -1, so side 1 gets the rest: a lane of
            // 3.5 with a widening of 1.5 gives f = 2, and b - f is 1.5 again.
            lt.f = lt.b - Q[3].LeftTurnWidenWidth;
        }
        if (!Trial) {
            // The side to search: 1 when the whole lane goes to side 1, -1 when none of it does, 0
            // for both. With MainXth 500, e 40, c 30, h 20 and g 30 the search runs from 427 to
            // 553.
            const int s = lt.b == lt.f ? 1 : lt.f == 0 ? -1 : 0;
            if (main->DiaplatBetween(s, std::max(MainXth - 3 - lt.e - lt.c, 0.01), MainXth + 3 + lt.h + lt.g))
                return false;
        }
    }

    BeforeLeft = AfterLeft = BeforeRight = AfterRight = -1;
    // The right-turn lanes on the main road must reach 4 m past the left-turn stretch beside them:
    // e 40 and c 30 lift a lane of 50 to 74. Without left turns the sums are 0 and the least
    // length is 4.
    if (!(lt.L3 && (lt.L2 || !lt.Exist))) {
        const double before = lt.e + lt.c + 4, after = lt.h + lt.g + 4;
        Q[1].RightTurnAccLength = std::max(Q[1].RightTurnAccLength, before);
        Q[2].RightTurnDecLength = std::max(Q[2].RightTurnDecLength, before);
        Q[3].RightTurnDecLength = std::max(Q[3].RightTurnDecLength, after);
        Q[4].RightTurnAccLength = std::max(Q[4].RightTurnAccLength, after);
    }
    if (active(1) && Q[1].RightTurn && Q[1].RightAccelerationLane)
        I1.AddSpeedChangeLane(Trial, -1, -1, Q[1].RightTurnAccLength, Q[1].RightTurnAccTransLength,
                              Q[1].RightTurnAccLaneWidth, Q[1].RightTurnAccAuxWidth, BeforeLeft);
    if (active(3) && Q[3].RightTurn && Q[3].RightWaitingLane)
        I1.AddSpeedChangeLane(Trial, -1, 1, Q[3].RightTurnDecLength, Q[3].RightTurnDecTransLength,
                              Q[3].RightTurnDecLaneWidth, Q[3].RightTurnDecAuxWidth, AfterLeft);
    if (active(2) && Q[2].RightTurn && Q[2].RightWaitingLane)
        I2.AddSpeedChangeLane(Trial, 1, -1, Q[2].RightTurnDecLength, Q[2].RightTurnDecTransLength,
                              Q[2].RightTurnDecLaneWidth, Q[2].RightTurnDecAuxWidth, BeforeRight);
    if (active(4) && Q[4].RightTurn && Q[4].RightAccelerationLane)
        I2.AddSpeedChangeLane(Trial, 1, 1, Q[4].RightTurnAccLength, Q[4].RightTurnAccTransLength,
                              Q[4].RightTurnAccLaneWidth, Q[4].RightTurnAccAuxWidth, AfterRight);

    // A side without a limit first borrows the other's, then both take the outermost one. The
    // filling must come first, or the minimum of 410 and -1 would be -1. Limits of 410 and 395
    // before the crossing give 395 on both sides; two missing ones stay -1.
    const auto merge = [&] {
        if (BeforeLeft == -1)
            BeforeLeft = BeforeRight;
        if (BeforeRight == -1)
            BeforeRight = BeforeLeft;
        if (AfterLeft == -1)
            AfterLeft = AfterRight;
        if (AfterRight == -1)
            AfterRight = AfterLeft;
        BeforeLeft = BeforeRight = std::min(BeforeLeft, BeforeRight);
        AfterLeft = AfterRight = std::max(AfterLeft, AfterRight);
    };
    if (!Trial)
        merge();

    if (lt.Exist) {
        if (!Trial && &I1 != &I2 && (BeforeLeft < 0 || BeforeRight < 0 || AfterLeft < 0 || AfterRight < 0)) {
            Fixed = false;
            I1.MedianLimitStations(-1, lt.e, lt.h, lt.c, lt.g, lt.b - lt.f, BeforeLeft, AfterLeft);
            I2.MedianLimitStations(1, lt.e, lt.h, lt.c, lt.g, lt.f, BeforeRight, AfterRight);
            merge();
        }
        // Unless both left turns exist the tapers are not tied to the right-turn lanes: the limits
        // go back to -1 here, for the shift below and for the caller.
        if (!(lt.L2 && lt.L3))
            BeforeLeft = AfterLeft = BeforeRight = AfterRight = -1;
        I1.AddMainShiftWidenings(Trial, Fixed, -1, lt.e, lt.h, lt.c, lt.g, I1.MainIncLeft, I1.MainDecLeft,
                                 BeforeLeft, AfterLeft);
        I2.AddMainShiftWidenings(Trial, Fixed, 1, lt.e, lt.h, lt.c, lt.g, I2.MainIncRight, I2.MainDecRight,
                                 BeforeRight, AfterRight);
    }

    for (int q = 1; q <= 4; ++q) {
        if (!active(q))
            continue;
        TIntersection& o = owner(q);
        TRoad* sec = o.SecRoad();
        if (!sec || !sec->Calculated)
            continue;
        int side = 0, dir = 0;
        o.SecLaneSideAndDir(q, side, dir);
        const TIntersectionOptions& x = Q[q];
        // On the secondary road the roles are reversed: quarters 2 and 3 accelerate, 1 and 4 wait.
        // The lengths read here are not those raised above, which belong to the lanes on the main
        // road.
        if ((q == 2 || q == 3) && x.RightTurn && x.RightAccelerationLane)
            o.AddLaneWidenings(*sec, side, dir, x.RightTurnAccLength, x.RightTurnAccTransLength,
                               x.RightTurnAccLaneWidth, x.RightTurnAccAuxWidth);
        if ((q == 1 || q == 4) && x.RightTurn && x.RightWaitingLane)
            o.AddLaneWidenings(*sec, side, dir, x.RightTurnDecLength, x.RightTurnDecTransLength,
                               x.RightTurnDecLaneWidth, x.RightTurnDecAuxWidth);
    }

    // The batch's end recomputes every road that changed.
    return true;
}

// Expects the limits left by CreateIntersectionWidenings. The median is widened by f on side 1 and
// by g on side -1; then the widening at each waiting lane is split to make the opening.
void TIntersection::CreateMedianWidenings(bool Fixed, double BeforeLeft, double AfterLeft, double BeforeRight,
                                          double AfterRight, TIntersection& I1, TIntersection& I2)
{
    TRoad* main = MainRoad();
    if (!main || !main->Calculated)
        return;
    const TIntersectionOptions& Q2 = I2.Options[2];
    const TIntersectionOptions& Q3 = I1.Options[3];
    const bool L2 = Q2.LeftTurn && Q2.LeftWaitingLane;
    const bool L3 = Q3.LeftTurn && Q3.LeftWaitingLane;
    if (!L2 && !L3)
        return;
    const TIntersection& v = I2;  // the island values
    double f = 0, g = 0, l = 0, h = 0, m = 0, e = 0;
    bool Both = false;
    if (L2 && L3) {
        f = Q2.LeftTurnWidenWidth;
        // The two shares add up to lane plus island: a lane of 3.5, an island of 1.5 and a
        // widening of 2 give f = 2 and g = 3. With a single turn they add up to IslandMaxWidth
        // instead.
        g = Q2.LeftTurnDecLaneWidth + v.IslandWidth - f;
        l = Q2.LeftTurnDecLength;
        h = Q2.LeftTurnDecTransLength;
        m = Q3.LeftTurnDecTransLength;
        e = Q3.LeftTurnDecLength;
        Both = true;
    } else if (L2) {
        l = Q2.LeftTurnDecLength;
        h = Q2.LeftTurnDecTransLength;
        m = std::max(v.IslandLength2, h);
        g = Q2.LeftTurnDecLaneWidth + v.IslandWidth - Q2.LeftTurnWidenWidth;
        f = v.IslandMaxWidth - g;
    } else {
        f = Q3.LeftTurnDecLaneWidth + v.IslandWidth - Q3.LeftTurnWidenWidth;
        g = v.IslandMaxWidth - f;
        h = std::max(v.IslandLength2, Q3.LeftTurnDecTransLength);
        m = Q3.LeftTurnDecTransLength;
        e = Q3.LeftTurnDecLength;
    }
    if (f < 0.01) {
        f = 0.01;
        g = v.IslandMaxWidth - 0.01;
    } else if (g < 0.01) {
        g = 0.01;
        f = v.IslandMaxWidth - 0.01;
    }
    TWideningBatch batch{main};
    // Mind the letters: l and h here are the callee's e and c, the stretch before the crossing,
    // while e and m are its h and g, the stretch after it.
    TDiaplat* A = I1.AddAxisWidenings(Fixed, -1, l, e, h, m, g, BeforeLeft, AfterLeft);
    TDiaplat* B = I2.AddAxisWidenings(Fixed, 1, l, e, h, m, f, BeforeRight, AfterRight);
    // The widths below read the widenings' stations, not the lines.
    main->CalculateDiaplat();
    // The 2 m closings below are centred on M, halfway between the two intersections, or on the
    // station itself where I1 and I2 are one.
    const double M = (I1.MainXth + I2.MainXth) / 2;
    Both = Both && A && B;
    const double margin = Both ? v.IslandMargin : 0;
    int iDiapl = -1, idDiapl = 2;
    if (L3 && A) {
        // A keeps the last two thirds of the transition and its first third goes to a new
        // widening. With m 30 and A at 560, A moves to 570 with a length of 20, and the new one
        // runs from 559.9 to 569.9. The line must be calculated again before r is read at the
        // moved station.
        A->_Length = 2 * m / 3;
        A->SetXth(A->Xth() + m / 3);
        main->CalculateDiaplat();
        const double r = main->DiaplatWidth(A->Xth(), 240, iDiapl, idDiapl);
        // The widths of A, of the new first third and of the closing at M add up to -g, what A had
        // before the split, so the median line still returns to its place. A change to one of the
        // three needs its counterpart in the others.
        A->_Width = -(v.IslandOpeningWidth - r) - margin;
        Line(*main, I1, -240, A->Xth() - m / 3 - 0.1, (v.IslandOpeningWidth - r) + f - v.IslandWidth + margin, m / 3,
             0, 0, DiaplBlend);
        Line(*main, I1, -240, M - 1, Both ? -g - f + v.IslandWidth : v.IslandWidth - v.IslandMaxWidth, 2, 0, 0,
             DiaplArcs);
        // B's part reads line -240, on which the widenings above have just been laid.
        main->CalculateDiaplat();
    }
    if (L2 && B) {
        // The mirror of A: B keeps its start and the first two thirds, and the last third goes to
        // a new widening 10 cm past its end. The three widths again add up to B's former one, f.
        // The new length must be calculated before r is read at B's end.
        B->_Length = 2 * h / 3;
        main->CalculateDiaplat();
        const double r = main->DiaplatWidth(B->Xth() + B->Length(), -240, iDiapl, idDiapl);
        B->_Width = v.IslandOpeningWidth + r + margin;
        Line(*main, I2, 240, B->Xth() + 2 * h / 3 + 0.1, -(v.IslandOpeningWidth + r) - g + v.IslandWidth - margin,
             h / 3, 0, 0, DiaplBlend);
        Line(*main, I2, 240, M - 1, Both ? g + f - v.IslandWidth : v.IslandMaxWidth - v.IslandWidth, 2, 0, 0,
             DiaplArcs);
    }
    // B's width and the lines laid after it came later than the last calculation.
    main->DiaplatChanged();
}

void TIntersection::AddAccessWidenings(TRoad& Road, int Side, int Dir, const TIntersectionOptions& Q, int Sign)
{
    if (!Road.Calculated)
        return;
    const TWideningOptions& P = Q.RWWidening;
    const TWideningOptions& I = Q.SACWidening;
    const bool island = I.Enabled && !OneWay(Road);
    double w = 5;
    if (const TRoad* main = MainRoad())
        if (const TParLine* l = main->ParLineByID(Sign * 51)) {
            const double v = l->ExtGetWidthAtXtH(MainXth);
            if (std::isfinite(v) && v != Undefined)
                w = v;
        }
    const double x = SecXth + std::abs(w) * Dir;
    const double end = Road.EndXth();
    if (Dir < 0) {
        if (P.Enabled) {
            // The widening never passes the edge: with x 196, a StartDist of 40 and a Length of 15
            // it runs from 156 to 171; with a StartDist of 10 it is cut to 10 m and ends at 196.
            const double at = std::max(0.0, x - P.StartDist), len = std::min(P.Length, P.StartDist);
            Pavement(Road, *this, Side, at, P.Width, len, P.R1, P.R2, P.Type);
            Line(Road, *this, Side * 245, at, P.Width, len, P.R1, P.R2, P.Type);
        }
        if (island)
            Line(Road, *this, Side * 240, std::max(0.0, x - I.StartDist), I.Width, std::min(I.Length, I.StartDist),
                 I.R1, I.R2, I.Type);
        // The widening is taken back within 1 m, centred 1 m before the crossing, or 1 m before
        // the road's end where the road does not pass the crossing.
        const double m = (end > SecXth ? SecXth - 1 : end - 1) - 0.5;
        if (P.Enabled) {
            Pavement(Road, *this, Side, m, -P.Width, 1, 0, 0, DiaplArcs);
            Line(Road, *this, Side * 245, m, -P.Width, 1, 0, 0, DiaplArcs);
        }
        if (island)
            Line(Road, *this, Side * 240, m, -I.Width, 1, 0, 0, DiaplArcs);
        return;
    }
    if (P.Enabled) {
        const double at = std::max(0.0, SecXth - P.Length) + 0.5;
        Pavement(Road, *this, Side, at, P.Width, 1, 0, 0, DiaplArcs);
        Line(Road, *this, Side * 245, at, P.Width, 1, 0, 0, DiaplArcs);
    }
    if (island)
        Line(Road, *this, Side * 240, std::max(0.0, SecXth - I.Length) + 0.5, I.Width, 1, 0, 0, DiaplArcs);
    // The closing ends StartDist past the edge: x 204, StartDist 40 and Length 15 give a start at
    // 229. If the road ends at 240 it is drawn back to 224.5, half a metre short of the end.
    const auto back = [&](const TWideningOptions& o) {
        double a = x + o.StartDist - o.Length;
        if (a + o.Length + 0.5 > end)
            a = end - o.Length - 0.5;
        return a;
    };
    const double a = back(P), b = back(I);
    if (P.Enabled && a < end) {
        const double len = std::min(P.Length, P.StartDist);
        // R1 and R2 change places because this widening is passed in the opposite sense to the one
        // before the crossing.
        Pavement(Road, *this, Side, a, -P.Width, len, P.R2, P.R1, P.Type);
        Line(Road, *this, Side * 245, a, -P.Width, len, P.R2, P.R1, P.Type);
    }
    if (island && b < end)
        Line(Road, *this, Side * 240, b, -I.Width, std::min(I.Length, I.StartDist), I.R2, I.R1, I.Type);
}

bool TIntersection::CreateAccessWidenings(bool /*Trial*/, TIntersection& I1, TIntersection& I2)
{
    TWideningBatch batch{MainRoad(), I1.SecRoad(), I2.SecRoad()};
    for (int q = 1; q <= 4; ++q) {
        TIntersection& o = q == 1 || q == 3 ? I1 : I2;
        const TIntersectionOptions& Q = o.Options[q];
        if (!Q.Active || !(Q.RWWidening.Enabled || Q.SACWidening.Enabled))
            continue;
        TRoad* sec = o.SecRoad();
        if (!sec)
            continue;
        int side = 0, dir = 0;
        o.SecLaneSideAndDir(q, side, dir);
        o.AddAccessWidenings(*sec, side, dir, Q, QuarterSign(q));
    }
    return true;
}

}  // namespace vialtro
