/*
 * Writes and reads the options of a quarter, a widening group and an island, and the list of
 * islands, as nested stream records. The fields follow one another with nothing to name them, so a
 * save function and its load function must keep the same sequence; the quarter functions share the
 * member tables below for this and call the widening functions for two inner records. Loading goes
 * over an object that already holds values, which stay where a record is too short to replace
 * them.
 */
#include "junctions/intersection_record.h"

#include "junctions/record_fields.h"

namespace vialtro {

using namespace junction_fields;

namespace {

using O = TIntersectionOptions;
using C = TCornerParams;

// The corner parameters in the order of the stored corner record.
constexpr double C::* StoredCorner[] = {
    &C::RasRadius,        &C::RasRadius1,       &C::RasRadius2,       &C::RasRadius3,       &C::RasRadiusAngle1,
    &C::RasRadiusAngle3,  &C::ClothRadius,      &C::ClothParam1,      &C::ClothParam2,      &C::TaperRadius,
    &C::TaperOffset1,     &C::TaperOffset2,     &C::TaperLT1,         &C::TaperLT2,         &C::Taper2Radius1,
    &C::Taper2Radius2,    &C::Taper2LT,         &C::Taper2Offset,     &C::Taper2Offset2,    &C::AashtoRadius1,
    &C::AashtoRadius2,    &C::AashtoRadius3,    &C::AashtoOffset1,    &C::AashtoOffset2,    &C::Ras4Radius1,
    &C::Ras4Radius2,      &C::Ras4Radius3,      &C::Ras4Radius4,      &C::Ras4RadiusAngle1, &C::Ras4RadiusAngle3,
    &C::Ras4RadiusAngle4, &C::Ras4TaperLength,  &C::Taper3Radius1,    &C::Taper3Radius2,    &C::Taper3Radius3,
    &C::Taper3Angle1,     &C::Taper3Angle3,     &C::Taper3LT,         &C::Taper3Offset,
};

constexpr bool O::* StoredTurns[] = {&O::LeftTurn,  &O::LeftWaitingLane,  &O::LeftAccelerationLane,
                                     &O::Across,    &O::RightTurn,        &O::RightWaitingLane,
                                     &O::RightAccelerationLane, &O::RightCorridor};

// The 22 reals of the lanes, the corridor set and the mark point (a null
// entry stands for the mark point's two reals).
constexpr double O::* StoredLanes[] = {
    &O::RightTurnDecLength,     &O::RightTurnDecTransLength, &O::RightTurnDecLaneWidth, &O::RightTurnDecAuxWidth,
    &O::RightTurnAccLength,     &O::RightTurnAccTransLength, &O::RightTurnAccLaneWidth, &O::RightTurnAccAuxWidth,
    &O::RightTurnCorridorWidth, &O::LeftTurnDecLength,       &O::LeftTurnDecTransLength, &O::LeftTurnDecLaneWidth,
    &O::LeftTurnAccLength,      &O::LeftTurnAccTransLength,  &O::LeftTurnAccLaneWidth, &O::RightTurnCorridorLength,
    &O::LeftTurnWidenWidth,     &O::LeftTurnCorridorWidth,   &O::TriangIslandOffset,   &O::TriangIslandRadius,
    nullptr,                    &O::TriangIslandConstrRadius,
};

// Reads the older corner values that follow the corner type directly in the quarter's record. That
// form holds one value where the options have several fields, so each is collected in a local and
// then spread over the corner types that share it. The Ras4 and Taper3 parameters have no
// counterpart there and keep what o held.
void ReadOlderCorner(TFieldReader& r, TIntersectionOptions& o)
{
    // A2 has no field to start from or go to; it is read only to bring the reader to A3.
    double R = o.RasRadius, R1 = o.RasRadius1, R2 = o.RasRadius2, R3 = o.RasRadius3;
    double P1 = o.ClothParam1, P2 = o.ClothParam2, A1 = o.RasRadiusAngle1, A2 = 0, A3 = o.RasRadiusAngle3;
    double O1 = o.TaperOffset1, O2 = o.TaperOffset2, L1 = o.TaperLT1, L2 = o.TaperLT2;
    Real(r, R);
    Real(r, R1);
    Real(r, R2);
    Real(r, R3);
    // Active lies between the four radii and the other nine reals and goes straight into o, so it
    // can change even when the record ends too early for the corner values.
    Flag(r, o.Active);
    for (double* v : {&P1, &P2, &A1, &A2, &A3, &O1, &O2, &L1, &L2})
        Real(r, *v);
    // All or nothing for the parameters: a record that ends early must not leave a mixture of
    // stored and previous values.
    if (!r.Complete())
        return;
    // A stored R of 25 becomes the radius of the single arc, the clothoid corner and the taper
    // corner, so it is in place whichever of these types the mark named.
    o.RasRadius = o.ClothRadius = o.TaperRadius = R;
    o.RasRadius1 = o.Taper2Radius1 = o.AashtoRadius1 = R1;
    o.RasRadius2 = o.Taper2Radius2 = o.AashtoRadius2 = R2;
    o.RasRadius3 = o.AashtoRadius3 = R3;
    o.RasRadiusAngle1 = A1;
    o.RasRadiusAngle3 = A3;
    o.ClothParam1 = P1;
    o.ClothParam2 = P2;
    o.TaperOffset1 = o.Taper2Offset = o.AashtoOffset1 = O1;
    o.TaperOffset2 = o.Taper2Offset2 = o.AashtoOffset2 = O2;
    o.TaperLT1 = o.Taper2LT = L1;
    o.TaperLT2 = L2;
}

}  // namespace

// ---- quarter options ----

void SaveWideningOptions(TStream& St, const TWideningOptions& x)
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Bool(x.Enabled);
    w.Double(x.StartDist);
    w.Double(x.Length);
    w.Double(x.Width);
    // Type goes between Width and R1, not where the struct declares it; the loader follows the
    // same order.
    w.Int32(x.Type);
    w.Double(x.R1);
    w.Double(x.R2);
    w.Bool(x.IsIslandWidening);
    StreamEndRecord(St);
}

bool LoadWideningOptions(TStream& St, TWideningOptions& x)
{
    return InRecord(St, [&](TFieldReader& r) {
        Flag(r, x.Enabled);
        Real(r, x.StartDist);
        Real(r, x.Length);
        Real(r, x.Width);
        Int(r, x.Type);
        Real(r, x.R1);
        Real(r, x.R2);
        Flag(r, x.IsIslandWidening);
    });
}

void SaveQuarterOptions(TStream& St, const TIntersectionOptions& o)
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    // A corner type is 0 or more, so -1 cannot be taken for one and tells the loader that a nested
    // corner record follows.
    w.Int32(-1);
    // With a record of their own, the corner parameters can be closed as a unit, and the loader
    // finds the turn flags behind them whatever the record's length.
    StreamBeginRecord(St);
    w.Int32(o.QuarterType);
    w.Bool(o.Active);
    // The working parameters are written; Entered is not stored, and the loader fills it from
    // them.
    for (auto f : StoredCorner)
        w.Double(o.CornerParams().*f);
    StreamEndRecord(St);
    for (auto f : StoredTurns)
        w.Bool(o.*f);
    for (auto f : StoredLanes)
        if (f)
            w.Double(o.*f);
        else
            Point(w, o.MarkPoint);
    w.Byte(o.ConnectedType);
    SaveWideningOptions(St, o.RWWidening);
    SaveWideningOptions(St, o.SACWidening);
    w.Double(o.RoundaboutInnerOffset);
    w.Double(o.MedianRadiusOffset);
    StreamEndRecord(St);
}

bool LoadQuarterOptions(TStream& St, TIntersectionOptions& o)
{
    return InRecord(St, [&](TFieldReader& r) {
        const int32_t mark = r.Int32();
        // Without this test the result of a failed read would be taken for a mark or a corner
        // type.
        if (!r.Complete())
            return;
        if (mark < 0) {
            InRecord(St, [&](TFieldReader& c) {
                Int(c, o.QuarterType);
                Flag(c, o.Active);
                for (auto f : StoredCorner)
                    Real(c, o.CornerParams().*f);
            });
        } else {
            o.QuarterType = mark;
            ReadOlderCorner(r, o);
        }
        // Both forms have set only the working parameters. Without this copy a later
        // RestoreEntered() would bring back the corner that o had before loading.
        o.KeepEntered();
        for (auto f : StoredTurns)
            Flag(r, o.*f);
        for (auto f : StoredLanes)
            if (f)
                Real(r, o.*f);
            else
                Point(r, o.MarkPoint);
        Byte(r, o.ConnectedType);
        if (!r.Complete())
            return;
        // The two offsets below lie behind these records, so they are read only when both widening
        // groups were there; otherwise they keep their values.
        if (!LoadWideningOptions(St, o.RWWidening) || !LoadWideningOptions(St, o.SACWidening))
            return;
        Real(r, o.RoundaboutInnerOffset);
        Real(r, o.MedianRadiusOffset);
    });
}

// ---- island options ----

void SaveIslandOptions(TStream& St, const TIslandOptions& o)
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(o.Type);
    // LoadIslandOptions repeats this list with pointers, and the two lists must stay alike.
    for (double v : {o.RadiusIn, o.RadiusOut, o.RadiusHead, o.RadiusTail, o.MinWidth, o.MaxWidth, o.HeadDistance,
                     o.SDistance})
        w.Double(v);
    w.Bool(o.Major);
    w.Bool(o.Enabled);
    w.Bool(o.ForceSmall);
    w.Double(o.EndWidth);
    w.Double(o.EndWidthDec);
    w.Bool(o.HideZebra);
    StreamEndRecord(St);
}

bool LoadIslandOptions(TStream& St, TIslandOptions& o)
{
    return InRecord(St, [&](TFieldReader& r) {
        Int(r, o.Type);
        for (double* v : {&o.RadiusIn, &o.RadiusOut, &o.RadiusHead, &o.RadiusTail, &o.MinWidth, &o.MaxWidth,
                          &o.HeadDistance, &o.SDistance})
            Real(r, *v);
        Flag(r, o.Major);
        Flag(r, o.Enabled);
        Flag(r, o.ForceSmall);
        Real(r, o.EndWidth);
        Real(r, o.EndWidthDec);
        Flag(r, o.HideZebra);
    });
}

// ---- island list ----

void SaveIslandList(TStream& St, const std::vector<std::unique_ptr<TIsland>>& islands)
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(static_cast<int32_t>(islands.size()));
    for (const auto& island : islands) {
        StreamBeginRecord(St);
        w.Int32(island->Count());
        for (int i = 0; i < island->Count(); ++i) {
            const TIslandElement& e = *island->Element(i);
            // Each case writes the kind outside the element's record, then opens that record and
            // leaves it open; the two common flags and the single StreamEndRecord below complete
            // it. A new case has to open a record too, or that call would close the island's
            // record instead.
            switch (e.Kind) {
                case TIslandElement::TKind::Line: {
                    const auto& l = static_cast<const TIslandLine&>(e);
                    w.Int32(1);
                    StreamBeginRecord(St);
                    Point(w, l.P1);
                    Point(w, l.P2);
                    break;
                }
                case TIslandElement::TKind::Arc: {
                    const auto& a = static_cast<const TIslandArc&>(e);
                    w.Int32(2);
                    StreamBeginRecord(St);
                    Point(w, a.K);
                    w.Double(a.R);
                    w.Double(a.A1);
                    w.Double(a.A2);
                    w.Bool(a.CCW);
                    break;
                }
                case TIslandElement::TKind::Point: {
                    w.Int32(3);
                    StreamBeginRecord(St);
                    Point(w, static_cast<const TIslandPoint&>(e).P);
                    break;
                }
            }
            w.Bool(e.OnCut);
            w.Bool(e.PenUp);
            StreamEndRecord(St);
        }
        w.Bool(island->Helper);
        w.Bool(island->Segments);
        w.Bool(island->Debug);
        w.Int32(island->ParId);
        w.Byte(island->iType);
        w.Double(island->PatternAngle);
        // Four bytes that carry no field. ReadIsland steps over them with Skip(4), which keeps
        // OnCut and the fields after it in place.
        w.Int32(0);
        w.Bool(island->OnCut);
        w.Double(island->DistR);
        w.Bool(island->UseColors);
        StreamEndRecord(St);
    }
    StreamEndRecord(St);
}

namespace {

// One island's record: its elements and its own fields.
void ReadIsland(TStream& St, TFieldReader& r, TIsland& island)
{
    const int32_t count = r.Int32();
    for (int32_t i = 0; r.Complete() && i < count; ++i) {
        const int32_t kind = r.Int32();
        if (!r.Complete())
            break;
        if (kind < 1 || kind > 3)
            continue;  // no element record follows
        const bool read = InRecord(St, [&](TFieldReader& e) {
            TIslandElement* element = nullptr;
            if (kind == 1) {
                TRealPoint p1, p2;
                Point(e, p1);
                Point(e, p2);
                element = island.AddLine(p1, p2);
            } else if (kind == 2) {
                TRealPoint k;
                double R = 0, A1 = 0, A2 = 0;
                bool ccw = false;
                Point(e, k);
                Real(e, R);
                Real(e, A1);
                Real(e, A2);
                Flag(e, ccw);
                // This overload stores both angles as read, so a circle saved as 0 to 360 comes
                // back as a full circle.
                element = island.AddArc(k, R, A1, A2, ccw);
            } else {
                TRealPoint p;
                Point(e, p);
                element = island.AddPoint(p);
            }
            // The add methods preset OnCut from the island and PenUp to false, and these values
            // remain when the record has no flags. The island's own OnCut is read further down, so
            // the preset is the one the new island came with.
            Flag(e, element->OnCut);
            Flag(e, element->PenUp);
        });
        if (!read)
            break;
    }
    // When the elements used up the record, the island keeps its own fields as newIsland()
    // supplied them, along with the elements read so far.
    if (!r.Complete())
        return;
    Flag(r, island.Helper);
    Flag(r, island.Segments);
    Flag(r, island.Debug);
    Int(r, island.ParId);
    Byte(r, island.iType);
    Real(r, island.PatternAngle);
    r.Skip(4);
    Flag(r, island.OnCut);
    Real(r, island.DistR);
    Flag(r, island.UseColors);
    island.Changed();
}

}  // namespace

bool LoadIslandList(TStream& St, const std::function<TIsland&()>& newIsland)
{
    return InRecord(St, [&](TFieldReader& r) {
        const int32_t count = r.Int32();
        for (int32_t i = 0; r.Complete() && i < count; ++i) {
            // Every island is a record of its own: reading stops at the
            // first that is not there, so a count beyond the bytes costs
            // nothing.
            const int32_t length = StreamReadRecord(St);
            if (length < 0)
                break;
            // The island is requested only once its record has been found, so a count larger than
            // the list leaves no surplus islands with the caller.
            TIsland& island = newIsland();
            TFieldReader ir(St, length);
            ReadIsland(St, ir, island);
            StreamEndRecord(St);
        }
    });
}

}  // namespace vialtro
