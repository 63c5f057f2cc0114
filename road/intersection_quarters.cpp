// TIntersection: the quarters, their signs and access roles, the options from
// the defaults and the corner geometry accessors.
#include "core/road_options.h"
#include "document/project.h"
#include "geometry/clothoid.h"
#include "geometry/plane_geometry.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cmath>

namespace vialtro {

namespace {

// Quarters 1 and 4 differ in both signs of QuarterFromSigns, so they lie opposite each other. The
// pair selects the second set of corridor defaults, the entries of a two-way access and the normal
// order of a corner's angles.
bool OneOrFour(int q) { return q == 1 || q == 4; }

// A missing road counts as two-way, so callers can pass SecRoad() or MainRoad() unchecked and
// dereference the road once this has returned true.
bool OneWay(const TRoad* road) { return road && road->Options.UniDirectional; }

}  // namespace

// ---- options ----

void TIntersection::GetDefaultQuarterOptions(TIntersectionDefaults& Dest, int Quarter) const
{
    // Without a connected road the quarter plays no part: 0 to 4 get the same defaults.
    if (!ConnectedRoad) {
        Dest = IntersectionDefaults();
        return;
    }
    bool corner = false;
    // Quarter 0 stands for the intersection as a whole and takes the entry set. The short circuit
    // keeps it away from ConnectedInOrOut, whose rules are written for quarters 1 to 4. The corner
    // flag is not needed here.
    Dest = Quarter == 0 || ConnectedInOrOut(Quarter, corner) ? AccessEntryDefaults() : AccessExitDefaults();
}

void TIntersection::DefaultStagonesOptions(int side, bool ForceSmall)
{
    // Side 2 maps to index 1 and other values to index 0. Major is read from the old record before
    // that is replaced, so the caller has to set it first, as DefaultOptions does.
    TIslandOptions& o = StagonaOptions[side == 2 ? 1 : 0];
    if (o.Major && !ForceSmall) {
        o = MajorIslandDefaults();
        o.Major = true;
    } else {
        o = MinorIslandDefaults();
        // After a forced small island Major is true although the dimensions are the minor ones, so
        // a later call with ForceSmall false picks the major set again. Without forcing, Major was
        // already false and stays false.
        o.Major = ForceSmall;
    }
    // Both branches replace the whole record, so this flag has to be written after them.
    o.ForceSmall = ForceSmall;
}

void TIntersection::DefaultOptions()
{
    for (int side : {1, 2}) {
        StagonaOptions[side - 1].Major = true;
        DefaultStagonesOptions(side, false);
    }
    TIntersectionDefaults d;
    // The values kept once per intersection come from quarter 0, which on an access means the
    // entry defaults.
    GetDefaultQuarterOptions(d, 0);
    IslandMaxWidth = d.IslandMaxWidth;
    IslandWidth = d.IslandWidth;
    IslandEndWidth = d.IslandEndWidth;
    IslandStartArc = d.IslandStartArc;
    IslandHeadArc = d.IslandHeadArc;
    IslandEndArc = d.IslandEndArc;
    IslandOpeningWidth = d.IslandOpeningWidth;
    IslandMargin = d.IslandMargin;
    IslandLength2 = d.IslandMinLength;
    MainIncLeft = d.MainIncLeft;
    MainIncRight = d.MainIncRight;
    MainDecLeft = d.MainDecLeft;
    MainDecRight = d.MainDecRight;
    for (int q = 1; q <= 4; ++q) {
        // Fetched again for each quarter, because on an access one quarter can be an entry and the
        // next an exit.
        GetDefaultQuarterOptions(d, q);
        TIntersectionOptions& o = Options[q];
        // The quarter starts from a fresh record, so nothing of its old state survives. A field
        // that is not copied below keeps its initial value, which means that a new option with a
        // default has to be added to this list.
        o = TIntersectionOptions();
        o.QuarterType = d.QuarterType;
        o.CornerParams() = d.CornerParams();
        o.LeftTurn = d.LeftTurn;
        o.LeftWaitingLane = d.LeftWaitingLane;
        o.LeftAccelerationLane = d.LeftAccelerationLane;
        o.Across = d.Across;
        o.RightTurn = d.RightTurn;
        o.RightWaitingLane = d.RightWaitingLane;
        o.RightAccelerationLane = d.RightAccelerationLane;
        o.LeftTurnDecLength = d.LeftTurnDecLength;
        o.LeftTurnDecTransLength = d.LeftTurnDecTransLength;
        o.LeftTurnDecLaneWidth = d.LeftTurnDecLaneWidth;
        o.LeftTurnWidenWidth = d.LeftTurnWidenWidth;
        o.LeftTurnAccLength = d.LeftTurnAccLength;
        o.LeftTurnAccTransLength = d.LeftTurnAccTransLength;
        o.LeftTurnAccLaneWidth = d.LeftTurnAccLaneWidth;
        o.RightTurnDecLength = d.RightTurnDecLength;
        o.RightTurnDecTransLength = d.RightTurnDecTransLength;
        o.RightTurnDecLaneWidth = d.RightTurnDecLaneWidth;
        o.RightTurnDecAuxWidth = d.RightTurnDecAuxWidth;
        o.RightTurnAccLength = d.RightTurnAccLength;
        o.RightTurnAccTransLength = d.RightTurnAccTransLength;
        o.RightTurnAccLaneWidth = d.RightTurnAccLaneWidth;
        o.RightTurnAccAuxWidth = d.RightTurnAccAuxWidth;
        if (OneOrFour(q)) {
            // The entry island's set; it has no corridor length.
            o.RightCorridor = d.RightCorridor2;
            o.LeftTurnCorridorWidth = d.LeftTurnCorridorWidth2;
            o.TriangIslandOffset = d.TriangIslandOffset2;
            o.TriangIslandRadius = d.TriangIslandRadius2;
            o.TriangIslandConstrRadius = d.TriangIslandConstrRadius2;
            o.RightTurnCorridorWidth = d.RightTurnCorridorWidth2;
            o.RightTurnCorridorLength = 0;
        } else {
            o.RightCorridor = d.RightCorridor;
            o.LeftTurnCorridorWidth = d.LeftTurnCorridorWidth;
            o.TriangIslandOffset = d.TriangIslandOffset;
            o.TriangIslandRadius = d.TriangIslandRadius;
            o.TriangIslandConstrRadius = d.TriangIslandConstrRadius;
            o.RightTurnCorridorLength = d.RightTurnCorridorLength;
            o.RightTurnCorridorWidth = d.RightTurnCorridorWidth;
        }
        o.RWWidening = d.RWWidening;
        // The copy above brings over the flag stored in the defaults, so the flag is set after it.
        // The same holds for SACWidening with the opposite value.
        o.RWWidening.IsIslandWidening = false;
        o.SACWidening = d.SACWidening;
        o.SACWidening.IsIslandWidening = true;
        o.RoundaboutInnerOffset = d.RoundaboutInnerOffset;
        o.MedianRadiusOffset = d.MedianRadiusOffset;
        // CalcRingCorner clears Active again when it cannot give the quarter a corner; this reset
        // is what brings such a quarter back.
        o.Active = true;
        o.ConnectedType = 0;
    }
    for (int q = 1; q <= 4; ++q)
        Options[q].KeepEntered();
}

// The list owns the island and the caller gets a plain reference. It stays good while the list
// grows, since only the pointers move, and ends when the entry is removed.
TIsland& TIntersection::NewIsland(uint8_t aType)
{
    IslandList.push_back(std::make_unique<TIsland>(Project()));
    IslandList.back()->iType = aType;
    return *IslandList.back();
}

// ---- signs ----

int TIntersection::QuarterSign(int Quarter) const { return Quarter == 1 || Quarter == 3 ? -1 : 1; }

// Gives the side of the secondary road as the sign that CalcRingCorner multiplies into line ids.
// Quarter 3 gives 1, or -1 when the second road is flipped.
int TIntersection::SecRoadSign(int Quarter) const
{
    const int s = Quarter == 1 || Quarter == 2 ? -1 : 1;
    return FlippedRoad2 ? -s : s;
}

// Inverse of QuarterSign together with the sign along the main road, which is -1 for quarters 1
// and 2. Side -1 with XthSign 1 gives 3. A zero counts as positive.
int TIntersection::QuarterFromSigns(int Side, int XthSign) const
{
    if (XthSign < 0)
        return Side < 0 ? 1 : 2;
    return Side < 0 ? 3 : 4;
}

// Inverse of SecRoadSign and SecRoadXthSign taken together; the three have to change as one.
// Flipping the road turns quarter q into 5 - q: side 1 with XthSign 1 gives 3 unflipped and 2
// flipped.
int TIntersection::QuarterFromSecSideSign(int Side, int XthSign) const
{
    if (!FlippedRoad2) {
        if (XthSign >= 0)
            return Side >= 0 ? 3 : 1;
        return Side >= 0 ? 4 : 2;
    }
    if (XthSign >= 0)
        return Side >= 0 ? 2 : 4;
    return Side >= 0 ? 1 : 3;
}

int TIntersection::SecRoadXthSign(int i) const
{
    const int s = i == 1 || i == 3 ? 1 : -1;
    return FlippedRoad2 ? -s : s;
}

// Returns true when only one half of the secondary road counts at this intersection, and OnStart
// then tells that it is the half running from the crossing towards larger stations. False means
// that the road passes through and has both halves.
bool TIntersection::HalfSecond(bool& OnStart) const
{
    OnStart = false;
    const TRoad* main = MainRoad();
    const TRoad* sec = SecRoad();
    // These stay 0 when a road is missing or has no vertices. An access then still returns true,
    // with OnStart false.
    double d1 = 0, d2 = 0;
    if (main && sec && sec->PICount() > 0) {
        const TRoadPI* first = sec->iPI(0);
        const TRoadPI* last = sec->iPI(sec->PICount() - 1);
        main->KmPosOfPoint(TRealPoint{first->X, first->Y}, d1);
        main->KmPosOfPoint(TRealPoint{last->X, last->Y}, d2);
        d1 = std::abs(d1);
        d2 = std::abs(d2);
    }
    if (ConnectedRoad) {
        // The end nearer to the main axis is taken as the joined one. With the first vertex 3 from
        // the axis and the last 120, OnStart is true; equal distances give false.
        OnStart = d2 > d1;
        // A road through the ring meets it twice: each access takes the
        // half that lies outside the ring beside its own crossing.
        if (main && sec && main->IsRoadClosed() && std::isfinite(SecXth)) {
            // The ring is probed 10 before and 10 after the crossing. If only the point before
            // lies inside, the outer half begins at the crossing and OnStart is true. If both
            // points fall on the same side, the distance test above stands.
            TRealPoint before, after;
            sec->ExtItemsofAxis(SecXth - 10, before);
            sec->ExtItemsofAxis(SecXth + 10, after);
            const bool inBefore = PointInRoundabout(51, before, 0), inAfter = PointInRoundabout(51, after, 0);
            if (inBefore != inAfter)
                OnStart = inBefore;
        }
        return true;
    }
    // The distances would still be 0 here, and the next test would take that for a road starting
    // on the main axis.
    if (!main || !sec || sec->PICount() == 0)
        return false;
    // Away from an access an end counts as joined when it lies less than 5 from the main axis. The
    // first end is tested first and wins if both are that close.
    if (d1 < 5) {
        OnStart = true;
        return true;
    }
    return d2 < 5;
}

bool TIntersection::QuarterValid(int i) const
{
    if (i < 1 || i > 4)
        return false;
    bool onStart = false;
    if (!HalfSecond(onStart))
        return true;
    // The valid quarters are those whose SecRoadXthSign points along the existing half. With
    // OnStart true that is 1 and 3, or 2 and 4 when the road is flipped.
    const bool h = FlippedRoad2 ? onStart : !onStart;
    return h ? (i == 2 || i == 4) : (i == 1 || i == 3);
}

// True for 1 and 4, reversed on a quarter that ConnectedAndCorner reports. The order decides which
// stored angle is the start and which clothoid lies at the main road. On an access with a one-way
// secondary road each call measures the roads again through HalfSecond.
bool TIntersection::isNormalOrder(int i) const { return OneOrFour(i) != ConnectedAndCorner(i); }

namespace {

// Steps 3 and 4 of the entry-or-exit rule with the validity v.
bool InOrOut(const TIntersection& x, int Quarter, bool v, bool& Corner)
{
    const TRoad* sec = x.SecRoad();
    if (OneWay(sec)) {
        // Same sign as SecRoadXthSign. On a one-way road it decides the result alone, so 1 and 3
        // agree and 2 and 4 get the opposite; v changes only Corner. Quarter 1, unflipped with
        // SameDirection, has t = 1: the result is false and Corner true, or false with v. Corner
        // comes out equal for 1 and 2 and opposite for 3 and 4.
        int s = Quarter == 1 || Quarter == 3 ? 1 : -1;
        if (x.FlippedRoad2)
            s = -s;
        const int t = s * (sec->Options.SameDirection ? 1 : -1);
        bool result = false;
        if (t == -1) {
            result = true;
            Corner = !OneOrFour(Quarter);
        } else {
            Corner = OneOrFour(Quarter);
        }
        if (v)
            Corner = !Corner;
        return result;
    }
    // A two-way road leaves Corner as it came in, which is why both callers clear it first.
    const bool result = OneOrFour(Quarter);
    return v ? !result : result;
}

}  // namespace

bool TIntersection::ConnectedInOrOut(int Quarter, bool& Corner) const
{
    Corner = false;
    if (SecondaryRoadId == -1)
        return Quarter == 1;
    // Quarter 1 stands for the pair 1 and 3, and is also valid when the secondary road passes
    // through. A one-way main road running against its direction turns the answer round.
    bool v = QuarterValid(1);
    if (const TRoad* main = MainRoad(); OneWay(main) && !main->Options.SameDirection)
        v = !v;
    return InOrOut(*this, Quarter, v, Corner);
}

// The same rule with v held at false, so neither the existing half of the secondary road nor the
// direction of the main road counts.
bool TIntersection::ConnectedInOrOut_Prev(int Quarter, bool& Corner) const
{
    Corner = false;
    if (SecondaryRoadId == -1)
        return Quarter == 1;
    return InOrOut(*this, Quarter, false, Corner);
}

bool TIntersection::ConnectedAndCorner(int Quarter) const
{
    if (!ConnectedRoad || !OneWay(SecRoad()))
        return false;
    bool corner = false;
    ConnectedInOrOut(Quarter, corner);
    return corner;
}

bool TIntersection::SecondaryIsIngoing(int& ActiveQuarter) const
{
    ActiveQuarter = -1;
    // Quarter 2 is preferred to 3, and 4 to 1; the second choice is taken without asking whether
    // it is active.
    const int Qa = QuarterActive(2) ? 2 : 3;
    const int Qb = QuarterActive(4) ? 4 : 1;
    if (!ConnectedRoad || !OneWay(SecRoad()))
        return false;
    bool Ca = false, Cb = false;
    ConnectedInOrOut(Qa, Ca);
    ConnectedInOrOut(Qb, Cb);
    bool result = false;
    if (Ca && Qb == 4) {
        ActiveQuarter = 4;
        result = true;
    }
    // With Qa 3 and Qb 4 the two corner flags are equal, so both tests can pass and this later one
    // leaves ActiveQuarter at 3. With Qa 2 and Qb 1 neither can pass and it stays -1.
    if (Cb && Qa == 3) {
        ActiveQuarter = 3;
        result = true;
    }
    return result;
}

// Only an exact pair counts: 2 and 4 active alone give 1, 1 and 3 alone give -1. Any other mix,
// such as three active quarters, gives 0.
int TIntersection::isImperial_Connected() const
{
    if (!ConnectedRoad)
        return 0;
    const bool a1 = QuarterActive(1), a2 = QuarterActive(2), a3 = QuarterActive(3), a4 = QuarterActive(4);
    if (a2 && a4 && !a1 && !a3)
        return 1;
    if (a1 && a3 && !a2 && !a4)
        return -1;
    return 0;
}

// ---- corner geometry ----

void TIntersection::CornerCenterInRec(TRealPoint& P, int Quarter, const TQuarterRec& R) const
{
    // The grouping of types has to match CornerMainRadiusInRec, or the centre and the radius would
    // come from different arcs.
    switch (Options[Quarter].QuarterType) {
        case 0: case 3: case 4: P = R.Center[Quarter]; break;
        case 1: case 2: case 6: case 7: P = R.Center2[Quarter]; break;
        case 5: P = R.Center1[Quarter]; break;
        default: P = TRealPoint{}; break;
    }
}

double TIntersection::CornerMainRadius(int Quarter) const { return CornerMainRadiusInRec(Quarter, RKat); }

double TIntersection::CornerMainRadiusInRec(int Quarter, const TQuarterRec& R) const
{
    switch (Options[Quarter].QuarterType) {
        case 0: case 3: case 4: return R.R[Quarter];
        case 1: case 2: case 6: case 7: return R.R2[Quarter];
        case 5: return R.R1[Quarter];
        default: return -1;
    }
}

// 0 means that the corner has no arc at this end, while -1 means an unknown type; callers have to
// tell the two apart.
double TIntersection::CornerEntryRadiusInRec(int Quarter, const TQuarterRec& R) const
{
    switch (Options[Quarter].QuarterType) {
        case 0: case 4: return R.R[Quarter];
        case 1: case 2: case 6: return R.R1[Quarter];
        case 3: case 7: return 0;
        case 5: return ConnectedRoad ? R.R1[Quarter] : 0;
        default: return -1;
    }
}

double TIntersection::CornerExitRadiusInRec(int Quarter, const TQuarterRec& R) const
{
    switch (Options[Quarter].QuarterType) {
        case 0: case 4: return R.R[Quarter];
        case 1: case 2: case 7: return R.R3[Quarter];
        // R4 is read as a radius here, but FillParamsInto reads the same array as a length along
        // the clothoid.
        case 6: return R.R4[Quarter];
        case 5: return R.R2[Quarter];
        case 3: return 0;
        default: return -1;
    }
}

int TIntersection::FirstItemofParLine(int i, const TQuarterRec&, int& QCount) const
{
    const int t = Options[i].QuarterType;
    // The count is set before the type is checked, so an unknown type gives 3 together with the
    // result -1.
    QCount = t == 0 ? 1 : t == 3 ? 2 : 3;
    switch (t) {
        case 0: case 1: case 2: case 6: return 0;
        case 4: return 1;
        case 3: case 5: case 7: return 2;
        default: return -1;
    }
}

int TIntersection::SecondItemofParLine(int i, const TQuarterRec&) const
{
    const int t = Options[i].QuarterType;
    return t >= 1 && t <= 7 ? 0 : -1;
}

void TIntersection::GetFirstCycle(const TQuarterRec& R, int Quarter, double& Radius, double& A1, double& A2,
                                  TRealPoint& C) const
{
    // Types 3 to 7 leave all four outputs untouched, so the caller needs values of its own in
    // them. GetSecondCycle does the same for types 0, 6 and 7.
    const int t = Options[Quarter].QuarterType;
    if (t == 0) {
        Radius = R.R[Quarter];
        A1 = R.A1[Quarter];
        A2 = R.A2[Quarter];
        C = R.Center[Quarter];
    } else if (t == 1 || t == 2) {
        Radius = R.R1[Quarter];
        C = R.Center1[Quarter];
        const bool normal = isNormalOrder(Quarter);
        A1 = normal ? R.A11[Quarter] : R.A12[Quarter];
        A2 = normal ? R.A12[Quarter] : R.A11[Quarter];
    }
}

void TIntersection::GetSecondCycle(const TQuarterRec& R, int Quarter, double& Radius, double& A1, double& A2,
                                   TRealPoint& C) const
{
    const int t = Options[Quarter].QuarterType;
    const bool normal = isNormalOrder(Quarter);
    if (t == 1 || t == 2 || t == 5) {
        // Type 5 has its main arc in the first slot, yet its angles are the A12 and A23 of a
        // middle arc.
        Radius = t == 5 ? R.R1[Quarter] : R.R2[Quarter];
        C = t == 5 ? R.Center1[Quarter] : R.Center2[Quarter];
        A1 = normal ? R.A12[Quarter] : R.A23[Quarter];
        A2 = normal ? R.A23[Quarter] : R.A12[Quarter];
    } else if (t == 3 || t == 4) {
        Radius = R.R[Quarter];
        A1 = R.A1[Quarter];
        A2 = R.A2[Quarter];
        C = R.Center[Quarter];
    }
}

void TIntersection::GetCornerGeometry(const TQuarterRec& R, int Quarter, double& RMain, double& RFirst,
                                      double& RLast, double& AStart, double& AEnd, double& AOuterStart,
                                      double& AOuterEnd, double& AMid, TRealPoint& CMain, TRealPoint& CFirst,
                                      TRealPoint& CLast) const
{
    const int q = Quarter;
    const int t = Options[q].QuarterType;
    // Single-arc values go in first, so a type without a branch below still gets every output.
    RMain = RFirst = RLast = R.R[q];
    AStart = AOuterStart = R.A1[q];
    AEnd = AOuterEnd = R.A2[q];
    CMain = CFirst = CLast = R.Center[q];
    if (t == 1 || t == 2 || t == 5) {
        if (t == 5) {
            RMain = RFirst = R.R1[q];
            RLast = R.R2[q];
            CMain = CFirst = R.Center1[q];
            CLast = R.Center2[q];
        } else {
            RMain = R.R2[q];
            RFirst = R.R1[q];
            RLast = R.R3[q];
            CMain = R.Center2[q];
            CFirst = R.Center1[q];
            CLast = R.Center3[q];
        }
        AStart = R.A23[q];
        AEnd = R.A12[q];
        AOuterStart = R.A33[q];
        AOuterEnd = R.A11[q];
        // The angles are loaded in reversed order and exchanged for a normal quarter, which then
        // runs from A12 to A23 inside and from A11 to A33 outside. This matches GetSecondCycle.
        if (isNormalOrder(q)) {
            std::swap(AStart, AEnd);
            std::swap(AOuterStart, AOuterEnd);
        }
    } else if (t == 4) {
        // Builds an outer centre from the corner centre and the two points of one end. In one
        // coordinate, with end 0, end2 4 and c 10, P1 is 2 + 9 = 11 and the result 10.5.
        const auto outer = [&](TRealPoint end, TRealPoint end2) {
            const TRealPoint c = R.Center[q];
            const TRealPoint P1{(end.xi + end2.xi) / 2 + 1.5 * (c.xi - end2.xi),
                                (end.yi + end2.yi) / 2 + 1.5 * (c.yi - end2.yi)};
            return TRealPoint{(c.xi + P1.xi) / 2, (c.yi + P1.yi) / 2};
        };
        CFirst = outer(R.Main[q], R.Main2[q]);
        CLast = outer(R.Sec[q], R.Sec2[q]);
    }
    // Comes after the exchange, since it needs the final start and end.
    AMid = MidAngle(AStart, AEnd);
}

// Fills the one parameter set the intersection holds, so the result has to be used before the next
// call overwrites it.
void TIntersection::FillParams(const TQuarterRec& R, int i, bool Leading) { FillParamsInto(*Params, R, i, Leading); }

void TIntersection::FillParamsInto(KlothItemType& p, const TQuarterRec& R, int i, bool Leading) const
{
    // A normal quarter has its leading clothoid at the main road and the other at the secondary
    // road; a reversed quarter has them the other way round.
    const bool atMain = Leading == isNormalOrder(i);
    p.FirstKloth = Leading;
    TRealPoint origin, stop;
    const TRealPoint localEnd = R.Kor[i];
    const double radius = R.R[i];
    if (atMain) {
        // CalcRingCorner moves Main and Main2 to the crossing with the ring, so an access takes
        // the untrimmed points to keep the clothoid's shape.
        origin = ConnectedRoad ? R.MainOrig[i] : R.Main[i];
        stop = ConnectedRoad ? R.Main2Orig[i] : R.Main2[i];
        p.Xstart = origin.xi;
        p.Ystart = origin.yi;
        // On an access Param1 is a length and A follows from A² = L·R: 40 with radius 90 gives 60.
        // Elsewhere Param1 is already A.
        p.AParam = ConnectedRoad ? std::sqrt(R.Param1[i] * radius) : R.Param1[i];
    } else {
        origin = R.Sec[i];
        stop = R.Sec2[i];
        p.Xstart = origin.xi;
        p.Ystart = origin.yi;
        if (ConnectedRoad) {
            p.AParam = std::sqrt(R.Param2[i] * radius);
            if (R.TapLength[i] > 0) {
                p.AParam = std::sqrt((R.Param2[i] + R.TapLength[i]) * radius);
                // Only the local origin moves to the taper's start; Xstart and Ystart were taken
                // from Sec before this.
                origin = R.Sec3T[i];
            }
        } else {
            p.AParam = R.Param2[i];
        }
    }
    p.XStop = stop.xi;
    p.YStop = stop.yi;
    p.XstartL = origin.xi;
    p.YstartL = origin.yi;
    p.XStopL = localEnd.xi;
    p.YStopL = localEnd.yi;
    p.LenStart = 0;
    // The inverse of A² = L·R, 3600 / 90 = 40, so the radius must not be 0.
    p.LenStop = p.AParam * p.AParam / radius;
    if (ConnectedRoad) {
        if (!atMain && R.TapLength[i] > 0) {
            // The taper's share of the clothoid is skipped: with a taper of 10 and Param2 30 the
            // piece runs from 10 to 40.
            p.LenStart = R.TapLength[i];
            p.LenStop = R.Param2[i] + R.TapLength[i];
        }
        // R4 and A34 carry the trim found by CalcRingCorner: the main clothoid starts at R4, the
        // secondary one ends at A34. An A34 of 0 means no trim and fails the first comparison.
        if (atMain) {
            p.LenStart = R.R4[i];
        } else if (R.A34[i] > p.LenStart && p.LenStop > R.A34[i]) {
            p.LenStop = R.A34[i];
        }
    }
    p.LineAngle = PointBearing(origin, localEnd);
    p.CAngle = std::cos(DegToRad(p.LineAngle));
    p.SAngle = std::sin(DegToRad(p.LineAngle));
    p.CRAngle = std::cos(DegToRad(p.LineAngle - 90));
    p.SRAngle = std::sin(DegToRad(p.LineAngle - 90));
    p.DevSign = Leading ? -1 : 1;
}

}  // namespace vialtro
