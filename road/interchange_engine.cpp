// The widenings an interchange makes: the speed-change lane beside the main
// road with its tapers, the diverging road's widening on the gore side with
// its taper, and the diverging road's options from the interchange.
#include "road/interchange_engine.h"

#include "core/real_point.h"
#include "core/road_options.h"
#include "core/translate.h"
#include "road/diaplat.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/plan_crossings.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

// The message kind 2 marks an error and 3, in the function below, a warning. Both append to
// MessageList, so earlier messages of the same calculation are kept.
void NoteInterchangeFailure(TInterchange& inter)
{
    inter.MessageList.push_back(
        {2, TranslateTextFmt("Ο υπολογισμός του μερισμού/συμβολής %s απέτυχε.", {TFormatArg(inter.Name)})});
}

void NoteInterchangeWarning(TInterchange& inter, const std::string& text)
{
    inter.MessageList.push_back({3, TranslateTextFmt("[Προειδοποίηση] %s", {TFormatArg(text)})});
}

namespace {

// The magnitude of the line's offset at the station; 0 without the line or
// where the line has no offset.
double AbsWidth(const TRoad& road, int id, double x)
{
    const TParLine* line = road.ParLineByID(id);
    if (!line)
        return 0;
    // An undefined or non-finite offset is turned into 0 here, so the sums in MainWidths and in
    // the widenings stay finite. The absolute value lets both sides of the road be handled with
    // the same formulas.
    const double w = line->GetWidthAtXth(x);
    return w == Undefined || !std::isfinite(w) ? 0 : std::abs(w);
}

// The main road's widths beside the lane at station x: the pavement beyond
// the hard-shoulder line (0 without one) and the shoulder beyond the
// pavement.
struct TMainWidths {
    double Gap = 0;
    double Shoulder = 0;
};

TMainWidths MainWidths(const TRoad& main, int side, double x)
{
    TMainWidths w;
    const double w51 = AbsWidth(main, side * 51, x);
    if (main.ParLineByID(side * 245))
        w.Gap = w51 - AbsWidth(main, side * 245, x);
    w.Shoulder = AbsWidth(main, side * 101, x) - w51;
    return w;
}

bool HasEdges(const TRoad& main, int side)
{
    return main.ParLineByID(side * 51) && main.ParLineByID(side * 101);
}

// A widening of the pavement edge with its deck-edge slave, both the
// interchange's.
TDiaplat* EdgeWidening(TRoad& road, TInterchange& inter, int side, double xth, double width, double length,
                       int type)
{
    // The master and its slave are both entered with the interchange, so that neither is left out
    // when the interchange goes through its own widenings. The slave may be absent, and ShiftSlave
    // checks for that again.
    TDiaplat* d = road.NewDiaplatWithErisma(side, xth, width, length, 0, 0, type);
    inter.DiaplatsAdd(*d);
    if (d->Slave)
        inter.DiaplatsAdd(*d->Slave);
    return d;
}

// A widening of one line, the interchange's.
TDiaplat* LineWidening(TRoad& road, TInterchange& inter, int id, double xth, double width, double length, int type)
{
    TDiaplat* d = road.NewDiaplat(id, xth, width, length, 0, 0, type, nullptr);
    inter.DiaplatsAdd(*d);
    return d;
}

// The slave's width moved by delta, the slave staying bound to its master.
void ShiftSlave(TDiaplat& master, double delta)
{
    // Adds to the slave's own width on top of what it already has, so the deck edge can move by
    // another amount than the pavement edge. The field is changed directly, so this belongs before
    // the DiaplatChanged that closes the caller's work.
    if (master.Slave)
        master.Slave->_Width += delta;
}

// Guards values that are later divided by. Zero, infinity and NaN are refused; a negative value
// passes.
bool Usable(double v) { return std::isfinite(v) && v != 0; }

// The road's lines recomputed once for the widenings made meanwhile.
struct TWideningBatch {
    // Begin's answer is kept and handed back to End, so a batch that was already open is reported
    // as such when this one closes. Being a destructor, the closing also runs on an early return,
    // and it comes after the DiaplatChanged call at the end of the lane functions.
    TRoad& Road;
    bool WasOpen;
    explicit TWideningBatch(TRoad& road) : Road(road), WasOpen(road.BeginDiaplatBatch()) {}
    ~TWideningBatch() { Road.EndDiaplatBatch(WasOpen); }
};

}  // namespace

// Builds the lane from a step at the common length and tapers it off after Xth. W1, W2 and W3 are
// set when the lane's beginning is built; with LaneEndOnly they are left as the caller passed
// them. False means that a road or an edge line is missing, and a failure note has then been left.
bool THoriz::AddMergeLaneWidenings(TInterchange& inter, bool AddLaneEnd, bool LaneEndOnly, TDiaplat*& W1,
                                   TDiaplat*& W2, TDiaplat*& W3)
{
    TRoad* main = inter.MainRoad();
    const TDivergeRec& r = inter.DivergeRec;
    if (!main || !HasEdges(*main, r.SrcSide)) {
        NoteInterchangeFailure(inter);
        return false;
    }
    const int side = r.SrcSide;
    // The lane end alone is measured where the interchange's widenings
    // start; before it has any, at its station.
    const double first = LaneEndOnly ? inter.StartXth() : Undefined;
    const double x = first != Undefined ? first : r.Xth;
    const TMainWidths m = MainWidths(*main, side, x);
    const double aW = r.SrcTotalRoadLane + r.DstRoadLEA;
    // What the last taper has to take away again, after the pavement Gap that was there before is
    // restored. With lane 3.5, transition LEA 0.3 and Gap 1.5 it is 2.3. Together with DstRoadLEA
    // 0.5 and a total lane of 3.5 the changes at the edge are -1.5, +4, -0.2 and -2.3, which add
    // up to 0.
    const double f = r.SrcRoadLane + r.SrcRoadTransLEA - m.Gap;
    TWideningBatch batch(*main);

    if (!LaneEndOnly) {
        // The old edge is drawn in just before the lane starts: with Xth 1000 and D1Length 20 this
        // widening runs from 978.9 to 979.9 and so ends 0.1 ahead of the next ones at 980, without
        // overlapping them.
        const double s1 = r.Xth - r.D1Length - 1 - 0.1;
        if (m.Gap != 0) {
            W1 = EdgeWidening(*main, inter, side, s1, -m.Gap, 1, 0);
            ShiftSlave(*W1, -m.Shoulder);
        } else {
            W1 = LineWidening(*main, inter, side * 101, s1, -m.Shoulder, 1, 0);
        }
        W3 = LineWidening(*main, inter, side * 245, r.Xth - r.D1Length, aW - r.DstRoadLEA, r.D1Length, 0);
        W2 = EdgeWidening(*main, inter, side, r.Xth - r.D1Length, aW, r.D1Length, 0);
        ShiftSlave(*W2, r.DstRoadErisma);
    }
    if (AddLaneEnd) {
        if (r.SrcRoadTransLEA != r.DstRoadLEA) {
            TDiaplat* t = EdgeWidening(*main, inter, side, r.Xth + 0.001, r.SrcRoadTransLEA - r.DstRoadLEA,
                                       r.D1Length - 0.001, 2);
            if (r.DstRoadErisma != m.Shoulder)
                ShiftSlave(*t, m.Shoulder - r.DstRoadErisma);
        } else if (r.DstRoadErisma != m.Shoulder) {
            LineWidening(*main, inter, side * 101, r.Xth + 0.01, m.Shoulder - r.DstRoadErisma, r.D1Length - 0.001,
                         2);
        }
        EdgeWidening(*main, inter, side, r.Xth + r.DecelerationLength, -f, r.TransLength, 2);
        LineWidening(*main, inter, side * 245, r.Xth + r.DecelerationLength, -r.SrcRoadLane, r.TransLength, 2);
    }
    main->DiaplatChanged();
    return true;
}

// The mirror of the merge lane: the taper opens the lane before Xth and the steps after it close
// the lane. CriticalXth counts when AddLaneStart is false, as the station where the main road is
// measured. W1 to W3 stay untouched with LaneStartOnly.
bool THoriz::AddDivergeLaneWidenings(TInterchange& inter, bool AddLaneStart, bool LaneStartOnly,
                                     double CriticalXth, TDiaplat*& W1, TDiaplat*& W2, TDiaplat*& W3)
{
    TRoad* main = inter.MainRoad();
    const TDivergeRec& r = inter.DivergeRec;
    if (!main || !HasEdges(*main, r.SrcSide)) {
        NoteInterchangeFailure(inter);
        return false;
    }
    const int side = r.SrcSide;
    // The opening taper ends where the full lane begins: with Xth 1000, DecelerationLength 100 and
    // TransLength 50 it starts at 850 and is complete at 900.
    const double laneStart = r.Xth - r.DecelerationLength - r.TransLength;
    const double x = !AddLaneStart && CriticalXth != Undefined ? CriticalXth : laneStart;
    const TMainWidths m = MainWidths(*main, side, x);
    const double aW = r.SrcTotalRoadLane + r.DstRoadLEA;
    const double f = r.SrcRoadLane + r.SrcRoadTransLEA - m.Gap;
    TWideningBatch batch(*main);

    if (AddLaneStart) {
        EdgeWidening(*main, inter, side, laneStart, f, r.TransLength, 2);
        LineWidening(*main, inter, side * 245, laneStart, r.SrcRoadLane, r.TransLength, 2);
        if (r.SrcRoadTransLEA != r.DstRoadLEA) {
            TDiaplat* t = EdgeWidening(*main, inter, side, r.Xth - r.D1Length, r.DstRoadLEA - r.SrcRoadTransLEA,
                                       r.D1Length - 0.001, 2);
            if (r.DstRoadErisma != m.Shoulder)
                ShiftSlave(*t, r.DstRoadErisma - m.Shoulder);
        } else if (r.DstRoadErisma != m.Shoulder) {
            LineWidening(*main, inter, side * 101, r.Xth - r.D1Length, r.DstRoadErisma - m.Shoulder,
                         r.D1Length - 0.001, 2);
        }
    }
    if (!LaneStartOnly) {
        // From Xth on the whole lane is taken off the main road at once, since the ramp carries it
        // from here. The shoulder goes with it through the slave.
        W2 = EdgeWidening(*main, inter, side, r.Xth, -aW, r.D1Length, 0);
        ShiftSlave(*W2, -r.DstRoadErisma);
        W3 = LineWidening(*main, inter, side * 245, r.Xth, r.DstRoadLEA - aW, r.D1Length, 0);
        // The main road gets its own pavement strip and shoulder back just behind the common
        // length, 0.1 after it, so that the two widenings do not touch. This undoes what W2
        // removed beyond the original edge.
        const double s1 = r.Xth + r.D1Length + 0.1;
        if (m.Gap != 0) {
            W1 = EdgeWidening(*main, inter, side, s1, m.Gap, 1, 0);
            ShiftSlave(*W1, m.Shoulder);
        } else {
            W1 = LineWidening(*main, inter, side * 101, s1, m.Shoulder, 1, 0);
        }
    }
    main->DiaplatChanged();
    return true;
}

// Widens the ramp's start on the gore side and finds where the edges of both roads cross. It
// writes back into DivergeRec, the crossing as OdoCrossX and OdoCrossY and a longer DstWidenLength
// if needed. W is already set when a missing crossing makes it answer false.
bool THoriz::AddDstStartWidenings(TInterchange& inter, TDiaplat*& W, double& CrossXth, double& AxisDist)
{
    TRoad* main = inter.MainRoad();
    TRoad* div = inter.DivergeRoad();
    if (!main || !div)
        return false;
    TDivergeRec& r = inter.DivergeRec;

    AxisDist = 0;
    double a = div->KmPosOfPoint(r.ZebraCriticalX, r.ZebraCriticalY, AxisDist, 0);
    // When the critical point gives no usable station, or one inside the common length, the
    // nearest allowed station is taken. The AxisDist of 0 then serves as the mark of this fallback
    // for the choices below and for the caller.
    if (a == Undefined || !std::isfinite(AxisDist) || a < r.D1Length + 0.1) {
        AxisDist = 0;
        a = r.D1Length + 0.1;
    }
    // A provisional widening of length 1, wide enough for the edge to have its full offset while
    // the crossing is sought. Its station, length and possibly width are replaced once the
    // crossing is known.
    W = EdgeWidening(*div, inter, -r.DstSide, a - r.D1Length, r.DstRoadWidth - r.SrcTotalRoadLane + r.DstRoadLEA,
                     1, 0);
    if (AxisDist == 0)
        ShiftSlave(*W, r.DstRoadErisma);
    // The crossing search reads the computed lines, so they have to be brought up to date with W
    // first.
    div->DiaplatChanged();

    const TParLine* src = main->ParLineByID(r.SrcSide * 51);
    const TParLine* dst = div->ParLineByID(r.DstSide * -51);
    // The search starts at the expected end of the widening; a second try starts half as far again
    // beyond it.
    CrossXth = FindParlineCrossXth(src, dst, a + r.DstWidenLength, r.OdoCrossX, r.OdoCrossY);
    if (CrossXth == Undefined)
        CrossXth = FindParlineCrossXth(src, dst, a + 1.5 * r.DstWidenLength, r.OdoCrossX, r.OdoCrossY);
    if (CrossXth == Undefined)
        return false;

    W->SetXth(r.D1Length);
    // With a real critical point the final widening runs up to it with half its axis distance as
    // width. In the fallback it reaches to the crossing and keeps the provisional width.
    if (std::abs(AxisDist) > 0) {
        W->SetLength(a - r.D1Length);
        W->SetWidth(std::abs(AxisDist) / 2);
    } else {
        W->SetLength(CrossXth - r.D1Length);
    }
    // The taper must end at least 0.2 past the crossing. With a = 80, DstWidenLength 30 and a
    // crossing at 115 the end would be 110, so the length becomes 35.2 and the end 115.2.
    if (CrossXth > a + r.DstWidenLength - 0.2)
        r.DstWidenLength = CrossXth - a + 0.2;
    LineWidening(*div, inter, r.DstSide * -245, a, std::max(r.DstRoadWidth - r.SrcTotalRoadLane, 0.001),
                 r.DstWidenLength, 2);
    div->DiaplatChanged();
    return true;
}

// The same for a ramp whose end meets the main road, measured back from its last vertex. Unlike at
// the start, the crossing is found first and the widening made afterwards in its final form, so a
// false answer leaves no widening behind.
bool THoriz::AddDstEndWidenings(TInterchange& inter, TDiaplat*& W, double& CrossXth, double& AxisDist)
{
    TRoad* main = inter.MainRoad();
    TRoad* div = inter.DivergeRoad();
    if (!main || !div || div->PICount() == 0)
        return false;
    TDivergeRec& r = inter.DivergeRec;
    const int s = r.DstSign * r.DstSide;
    const double E = div->iPI(div->PICount() - 1)->KKiloPos;

    AxisDist = 0;
    double a = div->KmPosOfPoint(r.ZebraCriticalX, r.ZebraCriticalY, AxisDist, 0);
    if (a == Undefined || !std::isfinite(AxisDist) || a > E - r.D1Length - 0.1) {
        AxisDist = 0;
        a = E - r.D1Length - 0.1;
    }
    const TParLine* src = main->ParLineByID(r.SrcSide * 51);
    const TParLine* dst = div->ParLineByID(s * 51);
    CrossXth = FindParlineCrossXth(src, dst, a - r.DstWidenLength, r.OdoCrossX, r.OdoCrossY);
    if (CrossXth == Undefined)
        CrossXth = FindParlineCrossXth(src, dst, a - 1.5 * r.DstWidenLength, r.OdoCrossX, r.OdoCrossY);
    if (CrossXth == Undefined)
        return false;

    double w, start, length;
    if (std::abs(AxisDist) > 0) {
        w = std::abs(AxisDist) / 2;
        start = a;
        length = E - (a + r.D1Length);
    } else {
        w = r.DstRoadWidth - r.SrcTotalRoadLane + r.DstRoadLEA;
        start = CrossXth;
        length = E - (CrossXth + r.D1Length);
    }
    W = EdgeWidening(*div, inter, s, start, -w, length, 0);
    if (AxisDist == 0)
        ShiftSlave(*W, -r.DstRoadErisma);
    // The taper ends at a and is stretched backwards: with a = 200, length 30 and a crossing at
    // 165 the length becomes 35.2, so it starts at 164.8, just before the crossing.
    if (CrossXth < a - r.DstWidenLength + 0.2)
        r.DstWidenLength = a - CrossXth + 0.2;
    LineWidening(*div, inter, s * 245, a - r.DstWidenLength, -std::max(r.DstRoadWidth - r.SrcTotalRoadLane, 0.001),
                 r.DstWidenLength, 2);
    div->DiaplatChanged();
    return true;
}

bool THoriz::SetDstRoadOptions(TInterchange& inter, bool InvertNormal)
{
    TRoad* main = inter.MainRoad();
    TRoad* div = inter.DivergeRoad();
    if (!main || !div)
        return false;
    TDivergeRec& r = inter.DivergeRec;
    // The road width is a divisor for DsCycle, and the radius is one for the clothoid's length
    // when an inversed road has been calculated. They are checked before any option is changed, so
    // a refusal leaves the ramp as it was.
    if (!Usable(r.DstRoadWidth) || (r.DstInversed && div->Calculated && !Usable(r.DstRadius))) {
        NoteInterchangeFailure(inter);
        return false;
    }
    TRoadOptions& o = div->Options;
    const TRoadOptions& mo = main->Options;

    // Worked out first because the side decides which half of the options is filled below. SrcSide
    // 1 with DstSign 1 gives 1 when DstApoklisi is set and -1 when it is not.
    r.DstSide = r.SrcSide * r.DstSign;
    if (!r.DstApoklisi)
        r.DstSide = -r.DstSide;

    o.UniDirectional = true;
    o.SameDirection = r.DstInversed ? !r.DstApoklisi : r.DstApoklisi;
    // The ramp's direction follows the carriageway it joins. On a one-way main road that is given
    // by SameDirection, on a two-way road by the side; a negative result flips the ramp's
    // direction, and a two-way road with left-hand traffic flips it once more.
    const int b = mo.UniDirectional ? (mo.SameDirection ? 1 : -1) : r.SrcSide;
    if (b < 0)
        o.SameDirection = !o.SameDirection;
    o.RightTrafficDirection = mo.RightTrafficDirection;
    if (!mo.UniDirectional && !mo.RightTrafficDirection)
        o.SameDirection = !o.SameDirection;

    o.Classic_R = r.DstRadius;
    o.Classic_A = o.Classic_L = o.Classic_e = 0;
    // The value is scaled by the part of the ramp's width beside the lane, but not below DsMin: 8
    // with a width of 7 and a lane of 3.5 becomes 4.
    o.DsCycle = std::max(o.DsCycle * (r.DstRoadWidth - r.SrcTotalRoadLane) / r.DstRoadWidth, o.DsMin);

    if (r.DstSide == 1) {
        o.PlatosCircLeft = r.DstRoadWidth - r.SrcTotalRoadLane;
        o.PlatosCircRight = r.SrcTotalRoadLane;
        if (InvertNormal)
            o.EpNormLeft = -std::abs(o.EpNormLeft);
    } else {
        o.PlatosCircLeft = r.SrcTotalRoadLane;
        o.PlatosCircRight = r.DstRoadWidth - r.SrcTotalRoadLane;
        if (InvertNormal)
            o.EpNormRight = -std::abs(o.EpNormRight);
    }

    const double lane = r.SrcTotalRoadLane + r.DstRoadLEA;
    if (!r.DstInversed) {
        if (r.DstSide == 1) {
            o.LeaLeft = o.ErismaLeft = o.PlatosLeft = 0;
            o.LeaRight = r.DstRoadLEA;
            o.ErismaRight = r.DstRoadErisma;
            o.PlatosRight = lane;
        } else {
            o.LeaRight = o.ErismaRight = o.PlatosRight = 0;
            o.LeaLeft = r.DstRoadLEA;
            o.ErismaLeft = r.DstRoadErisma;
            o.PlatosLeft = lane;
        }
    } else if (div->Calculated && div->PICount() > 0) {
        const double E = div->iPI(div->PICount() - 1)->KKiloPos;
        // Samples the ramp before the widening, the common length and the clothoid at its end,
        // whose length is A squared over R. With E 500, lengths 30 and 20, A 100 and R 200 that is
        // 500 - 100 = 400.
        const double x = E - (r.DstWidenLength + r.D1Length + r.DstParam * r.DstParam / r.DstRadius);
        const double e = r.DstRoadWidth - r.SrcTotalRoadLane + r.DstRoadLEA;
        auto width = [&](int id) {
            const TParLine* line = div->ParLineByID(id);
            const double w = line ? line->GetWidthAtXth(x) : Undefined;
            return w == Undefined || !std::isfinite(w) ? 0.0 : w;
        };
        if (r.DstSide == 1) {
            // Offsets on the left are negative, so a sum near 0 means that the width is already
            // right. Options are rewritten when the difference exceeds 0.01, which keeps a ramp
            // that already has these widths unchanged.
            if (std::abs(width(-51) + e) > 0.01) {
                o.LeaLeft = r.DstRoadLEA;
                o.PlatosLeft = e;
                o.ErismaLeft = r.DstRoadErisma;
            }
            if (std::abs(width(51) - lane) > 0.01) {
                o.LeaRight = r.DstRoadLEA;
                o.ErismaRight = r.DstRoadErisma;
                o.PlatosRight = lane;
            }
        } else {
            if (std::abs(width(51) - e) > 0.01) {
                o.LeaRight = r.DstRoadLEA;
                o.PlatosRight = e;
                o.ErismaRight = r.DstRoadErisma;
            }
            if (std::abs(width(-51) + lane) > 0.01) {
                o.LeaLeft = r.DstRoadLEA;
                o.ErismaLeft = r.DstRoadErisma;
                o.PlatosLeft = lane;
            }
        }
    }
    return true;
}

// A shorter form for a ramp without an interchange record: both sides get the same widths and the
// direction options are not touched. It refuses a width of 0 before dividing by it and changes
// nothing in that case.
bool THoriz::SetRampRoadOptions(TRoad& Road, const TRampOptions& Options) const
{
    const double width = Options.DstRoadWidth, shoulder = Options.DstRoadErisma, lea = Options.DstRoadLEA;
    const double radius = Options.DstRadius, total = Options.SrcTotalRoadLane;
    if (!Usable(width))
        return false;
    TRoadOptions& o = Road.Options;
    o.Classic_R = radius;
    o.Classic_A = o.Classic_L = o.Classic_e = 0;
    o.DsCycle = std::max(o.DsCycle * (width - total) / width, o.DsMin);
    o.PlatosCircLeft = o.PlatosCircRight = total;
    o.PlatosLeft = o.PlatosRight = total + lea;
    o.LeaLeft = o.LeaRight = lea;
    o.ErismaLeft = o.ErismaRight = shoulder;
    return true;
}

// Gives a neighbouring interchange on the same side of the main road its lane end or start again,
// when its limit is not at the typical place. The neighbour is looked for before Xth or after it
// depending on DstApoklisi, and inter itself is handed to the search.
void THoriz::DeInvolve(double CriticalXth, TInterchange& inter)
{
    const TDivergeRec& r = inter.DivergeRec;
    TDiaplat *w1 = nullptr, *w2 = nullptr, *w3 = nullptr;
    if (r.DstApoklisi) {
        TInterchange* n = iInterchange(InterChangeBeforeXth(r.Xth, r.SrcSide, &inter));
        if (n && n->EndXth() != n->TypicalEndXth())
            AddMergeLaneWidenings(*n, true, true, w1, w2, w3);
    } else {
        TInterchange* n = iInterchange(InterChangeAfterXth(r.Xth, r.SrcSide, &inter));
        if (n && n->StartXth() != n->TypicalStartXth())
            AddDivergeLaneWidenings(*n, true, true, CriticalXth, w1, w2, w3);
    }
}

}  // namespace vialtro
