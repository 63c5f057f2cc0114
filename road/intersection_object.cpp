// TIntersection as an item of the plan: its copy, its limits, the hit test
// and the choice of a quarter by its handles.
#include "core/translate.h"
#include "geometry/clothoid.h"
#include "geometry/plane_geometry.h"
#include "graphics/grx.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_services.h"

#include <array>
#include <cmath>

namespace vialtro {

// The new object is only created here; AssignTo fills it. Without an owner it goes to this
// junction's own Plan(), while an owner that is not a THoriz turns into a null plan pointer in the
// cast.
std::unique_ptr<TCloneable> TIntersection::NewClone(TCloneable* aOwner) const
{
    return MakeIntersection(aOwner ? dynamic_cast<THoriz*>(aOwner) : Plan());
}

// The target must itself be a TIntersection: the cast to a reference throws std::bad_cast for
// anything else, and by then the base class part has already been assigned. A field added to the
// class has to be added here too, or copies lose it.
void TIntersection::AssignTo(TCloneable& clone) const
{
    TBoundedGrxItem::AssignTo(clone);
    auto& c = dynamic_cast<TIntersection&>(clone);
    c.MainRoadId = MainRoadId;
    c.SecondaryRoadId = SecondaryRoadId;
    c.OrizSession = OrizSession;
    c.MainXth = MainXth;
    c.SecXth = SecXth;
    c.InterX = InterX;
    c.InterY = InterY;
    c.InterAngle = InterAngle;
    c.FlippedRoad2 = FlippedRoad2;
    c.Calculated = Calculated;
    c.ConnectedRoad = ConnectedRoad;
    // What the file keeps of the roads' lines beside the junction: whether
    // the side slopes from the sections reached the main and the secondary
    // road, and the twin of an island.
    c.TwinExists = TwinExists;
    c.MainRoadParlines = MainRoadParlines;
    c.SecRoadParlines = SecRoadParlines;
    c.ROdo = ROdo;
    c.RKat = RKat;
    c.RLea = RLea;
    c.RSAxis = RSAxis;
    c.MedianClip = MedianClip;
    c.V_Connected = V_Connected;
    c.InRoadId = InRoadId;
    c.OutRoadId = OutRoadId;
    c.P13 = P13, c.P34 = P34, c.P42 = P42, c.P21 = P21;
    c.P13T = P13T, c.P34T = P34T, c.P42T = P42T, c.P21T = P21T;
    c.DrawCount = DrawCount;
    c.Name = Name;
    c.MessageList.insert(c.MessageList.end(), MessageList.begin(), MessageList.end());
    c.DoRecalc = DoRecalc;
    c.DoCutParLines = DoCutParLines;
    c.Options = Options;
    c.StagonaOptions[0] = StagonaOptions[0];
    c.StagonaOptions[1] = StagonaOptions[1];
    // The braced list of member pointers must deduce to one type, so a field of another type
    // cannot join it and needs its own assignment.
    for (auto f : {&TIntersection::IslandMaxWidth, &TIntersection::IslandWidth, &TIntersection::IslandEndWidth,
                   &TIntersection::IslandStartArc, &TIntersection::IslandHeadArc, &TIntersection::IslandEndArc,
                   &TIntersection::IslandOpeningWidth, &TIntersection::IslandMargin, &TIntersection::IslandLength2,
                   &TIntersection::MainIncLeft, &TIntersection::MainIncRight, &TIntersection::MainDecLeft,
                   &TIntersection::MainDecRight})
        c.*f = this->*f;
    // Islands are rebuilt element by element inside the target, so the two junctions share no
    // island objects and either can be edited alone.
    c.IslandList.clear();
    for (const auto& island : IslandList) {
        TIsland& n = c.NewIsland(island->iType);
        for (int i = 0; i < island->Count(); ++i) {
            const TIslandElement* e = island->Element(i);
            TIslandElement* made = nullptr;
            // Kind decides the static_cast, so it has to agree with the real class of the element.
            // A new kind without a case here leaves made null, and the element is dropped from the
            // copy.
            switch (e->Kind) {
                case TIslandElement::TKind::Point:
                    made = n.AddPoint(static_cast<const TIslandPoint*>(e)->P);
                    break;
                case TIslandElement::TKind::Line: {
                    const auto* l = static_cast<const TIslandLine*>(e);
                    made = n.AddLine(l->P1, l->P2);
                    break;
                }
                case TIslandElement::TKind::Arc: {
                    const auto* a = static_cast<const TIslandArc*>(e);
                    made = n.AddArc(a->K, a->R, a->A1, a->A2, a->CCW);
                    break;
                }
            }
            if (made) {
                made->OnCut = e->OnCut;
                made->PenUp = e->PenUp;
            }
        }
        // Changed() runs once all elements are in. The attributes follow it, so the source's
        // values are the ones that stand, whatever building the island set in them.
        n.Changed();
        n.Helper = island->Helper;
        n.Segments = island->Segments;
        n.ParId = island->ParId;
        n.Debug = island->Debug;
        n.iType = island->iType;
        n.PatternAngle = island->PatternAngle;
        n.OnCut = island->OnCut;
        n.DistR = island->DistR;
        n.UseColors = island->UseColors;
    }
    *c.Params = *Params;
    c.Printing = Printing;
}

// A road that cannot be found leaves its place empty, as in "Name (A / )". Only the leading words,
// for an access or a level junction, are translated.
std::string TIntersection::InterName() const
{
    const TRoad* main = MainRoad();
    const TRoad* sec = SecRoad();
    return TranslateText(ConnectedRoad ? "Πρόσβαση" : "Ισόπεδος Κόμβος") + " " + Name + " (" +
           (main ? main->Name() : std::string()) + " / " + (sec ? sec->Name() : std::string()) + ")";
}

void TIntersection::ReCalcLimits()
{
    ClearLimits();
    // Both coordinates must be set; otherwise neither the centre nor the handles count towards the
    // limits.
    if (InterX != Undefined && InterY != Undefined) {
        ExpandLimits(InterX, InterY);
        // An access has no quads, so a margin of 4 round its centre stands in for them: a centre
        // at (100, 200) gives 96..104 by 196..204. This encloses the ring of radius 3 that
        // DistFromItem tests.
        if (ConnectedRoad) {
            for (auto [dx, dy] : {std::pair{4.0, 0.0}, std::pair{-4.0, 0.0}, std::pair{0.0, 4.0}, std::pair{0.0, -4.0}})
                ExpandLimits(InterX + dx, InterY + dy);
        } else {
            for (const TRealPoint* p : {&P13, &P34, &P42, &P21, &P13T, &P34T, &P42T, &P21T})
                ExpandLimits(p->xi, p->yi);
        }
    }
    if (Calculated)
        for (int q = 1; q <= 4; ++q)
            if (Options[q].Active) {
                for (const TRealPoint* p : {&RKat.Main[q], &RKat.Sec[q], &RLea.Main[q], &RLea.Sec[q]})
                    ExpandLimits(p->xi, p->yi);
                // Only a corner of one arc has its centre in Center; corners
                // of two or more arcs keep theirs in Center1.., and Center
                // is then an unset point at the origin, which would stretch
                // the limits (and the plan's extents) over the country.
                const TIntersectionOptions& o = Options[q];
                if (o.QuarterType == RasSimple || !o.RightTurn || o.QuarterType == Taper || o.QuarterType == Cloth)
                    ExpandLimits(ROdo.Center[q].xi, ROdo.Center[q].yi);
            }
    SetLimitsInvalidated(false);
    TBoundedGrxItem::ReCalcLimits();
}

// An unset callback or a missing main road counts as hidden, and the order of the tests keeps both
// from being used. DistFromItem then reports a miss everywhere.
bool TIntersection::HandlesVisible() const
{
    const auto& f = RoadServices().IntersectionsHandlesVisible;
    const TRoad* road = MainRoad();
    return f && road && f(*road);
}

// Both q and j count from 1, while the table counts from 0: q = 2, j = 3 reads Quads[1][2], which
// is P42T. Each row lists its corners in order round the quad, and neighbouring quads share an
// edge, such as P21 to P21T for 1 and 2. Indices outside 1..4 give an Undefined point.
TRealPoint TIntersection::GetHandlePoints(int q, int j) const
{
    static constexpr std::array<std::array<TRealPoint TIntersection::*, 4>, 4> Quads{{
        {&TIntersection::P13, &TIntersection::P21, &TIntersection::P21T, &TIntersection::P13T},
        {&TIntersection::P21, &TIntersection::P42, &TIntersection::P42T, &TIntersection::P21T},
        {&TIntersection::P13, &TIntersection::P34, &TIntersection::P34T, &TIntersection::P13T},
        {&TIntersection::P34, &TIntersection::P42, &TIntersection::P42T, &TIntersection::P34T},
    }};
    if (q < 1 || q > 4 || j < 1 || j > 4)
        return {Undefined, Undefined};
    return this->*Quads[static_cast<size_t>(q - 1)][static_cast<size_t>(j - 1)];
}

bool TIntersection::InHandleQuad(int q, double xi, double yi) const
{
    std::array<double, 4> xs{}, ys{};
    for (int j = 1; j <= 4; ++j) {
        const TRealPoint p = GetHandlePoints(q, j);
        xs[static_cast<size_t>(j - 1)] = p.xi;
        ys[static_cast<size_t>(j - 1)] = p.yi;
    }
    return PointInQuadXY(xi, yi, xs, ys);
}

// The result is a hit flag in the form of a distance: 0 for a hit, 1e100 for a miss, with nothing
// between.
double TIntersection::DistFromItem(double xi, double yi, TFloatData&)
{
    if (!HandlesVisible())
        return 1e100;
    // Only the ring strictly between 2 and 3 units from the centre reacts: a point 2.5 away hits,
    // while the centre itself misses.
    if (ConnectedRoad) {
        const double d = std::hypot(xi - InterX, yi - InterY);
        return d > 2 && d < 3 ? 0 : 1e100;
    }
    // Inactive quarters can be picked as long as there is no twin; once TwinExists is set, only
    // active ones respond. SelectItemAt applies the same rule.
    for (int q = 1; q <= 4; ++q)
        if ((Options[q].Active || !TwinExists) && InHandleQuad(q, xi, yi))
            return 0;
    return 1e100;
}

// Takes the secondary axis' azimuth at SecXth and turns it a right angle, to the side HalfSecond
// chooses. An azimuth of 30 becomes 120, or -60 normalised to 300 when onStart is set. Without a
// secondary road the answer is 0.
double TIntersection::SecSquareAzimuth() const
{
    const TRoad* sec = SecRoad();
    if (!sec)
        return 0;
    double x = 0, y = 0;
    int koryfi = 0, element = -1;
    const double az = sec->ExtItemsofAxis(SecXth, x, y, koryfi, element, 0);
    bool onStart = false;
    HalfSecond(onStart);
    return NormalizeAngle360(az + (onStart ? -90 : 90));
}

// The return value tells whether an item was already current before this call, not whether the
// point hit one.
bool TIntersection::SelectItemAt(double xi, double yi)
{
    TBoundedGrxItem::SelectItemAt(xi, yi);
    TGrx* grx = GetGrx();
    if (!grx)
        return false;
    // Has to be read before Item is overwritten below.
    const bool had = grx->CurrentData.Item >= 0;
    if (ConnectedRoad) {
        grx->CurrentData.Count = 2;
        const double a = NormalizeAngle360(PointBearing({xi, yi}, {InterX, InterY}) - SecSquareAzimuth());
        grx->CurrentData.Item = a > 270 ? 0 : 1;
        return had;
    }
    grx->CurrentData.Count = 4;
    // Quarter 4 is the fallback and is never tested: a point outside the first three quads gets
    // item 3. Where quads overlap, the lowest quarter wins.
    int item = 3;
    for (int q = 1; q <= 3; ++q)
        if (InHandleQuad(q, xi, yi)) {
            item = q - 1;
            break;
        }
    // Items count from 0 and Options from 1, hence the + 1. The -1 means no current item, which
    // the next call sees as had being false.
    if (TwinExists && !Options[item + 1].Active)
        item = -1;
    grx->CurrentData.Item = item;
    return had;
}

// Reverses the numbering of SelectItemAt. For an ordinary junction item 2 is quarter 3, and -1
// gives 0, which is no quarter.
int TIntersection::GetQuarterFromCurrentItem(int CurrentItem) const
{
    if (!ConnectedRoad)
        return CurrentItem + 1;
    // An access uses one of two pairs of quarters, and quarter 1 being valid tells which: items 0
    // and 1 mean 1 and 3, otherwise 4 and 2. Any item other than 0 counts as the second.
    if (QuarterValid(1))
        return CurrentItem == 0 ? 1 : 3;
    return CurrentItem == 0 ? 4 : 2;
}

}  // namespace vialtro
