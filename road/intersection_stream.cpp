// TIntersection: its record in the plan's block.
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "junctions/intersection_record.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/record_reader.h"

namespace vialtro {

// The order of the writes is the format: LoadFromStream reads the same sequence, so a field added,
// moved or resized here must change there too.
void TIntersection::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.AnsiText(Name);
    w.Int32(MainRoadId);
    w.Int32(SecondaryRoadId);
    w.Double(MainXth);
    w.Double(SecXth);
    w.Double(InterX);
    w.Double(InterY);
    w.Bool(FlippedRoad2);
    w.Bool(Calculated);
    ROdo.SaveToStream(St);
    RKat.SaveToStream(St);
    RLea.SaveToStream(St);
    for (int q = 1; q <= 4; ++q)
        SaveQuarterOptions(St, Options[q]);
    w.Double(InterAngle);
    // Holds a place in the record; the loader passes over these four bytes with Skip(4).
    w.Int32(0);
    SaveIslandList(St, IslandList);
    SaveIslandOptions(St, StagonaOptions[0]);
    SaveIslandOptions(St, StagonaOptions[1]);
    // The island, median clip and widening values sit in a nested record of their own, which the
    // loader reads through ReadRecordFields. Its end must be written before ConnectedRoad, which
    // belongs to the outer record again.
    StreamBeginRecord(St);
    for (double v : {IslandMaxWidth, IslandWidth, IslandEndWidth, IslandStartArc, IslandHeadArc, IslandEndArc,
                     IslandMargin, MedianClip.LeftStartXth, MedianClip.LeftStopXth, MedianClip.RightStartXth,
                     MedianClip.RightStopXth})
        w.Double(v);
    w.Bool(TwinExists);
    for (double v : {IslandLength2, MainIncLeft, MainIncRight, MainDecLeft, MainDecRight})
        w.Double(v);
    w.Bool(MainRoadParlines);
    w.Bool(SecRoadParlines);
    w.Double(IslandOpeningWidth);
    StreamEndRecord(St);
    w.Bool(ConnectedRoad);
    RSAxis.SaveToStream(St);
    for (int q = 1; q <= 4; ++q)
        V_Connected[q].SaveToStream(St);
    w.Int32(InRoadId);
    w.Int32(OutRoadId);
    StreamEndRecord(St);
}

void TIntersection::LoadFromStream(TStream& St)
{
    TBoundedGrxItem::LoadFromStream(St);
    // A negative length means there is no record: the fields keep their values, but the road ids
    // are still checked and the handles still calculated.
    const int32_t length = StreamReadRecord(St);
    if (length >= 0) {
        TRecordReader r(St, length);
        r.Text(Name);
        r.Int32(MainRoadId);
        r.Int32(SecondaryRoadId);
        r.Double(MainXth);
        r.Double(SecXth);
        r.Double(InterX);
        r.Double(InterY);
        r.Bool(FlippedRoad2);
        r.Bool(Calculated);
        // Each nested record answers whether it was there; the first that is
        // missing ends the record.
        bool more = r.Complete() && ROdo.LoadFromStream(St) && RKat.LoadFromStream(St) && RLea.LoadFromStream(St);
        // Once more turns false, every later part is passed over and its members keep the values
        // they had before loading.
        for (int q = 1; q <= 4 && more; ++q)
            more = LoadQuarterOptions(St, Options[q]);
        if (more) {
            r.Double(InterAngle);
            // Stands for the constant 0 that SaveToStream writes after InterAngle.
            r.Skip(4);
            more = r.Complete();
        }
        if (more) {
            // The old islands are dropped only when the record reaches this point; a record that
            // ends earlier leaves the list as it was.
            IslandList.clear();
            // The callback supplies a new island of this intersection for the loader to fill; the
            // 0 is only a starting value for the quarter argument.
            more = LoadIslandList(St, [this]() -> TIsland& { return NewIsland(0); });
        }
        more = more && LoadIslandOptions(St, StagonaOptions[0]) && LoadIslandOptions(St, StagonaOptions[1]);
        if (more)
            more = ReadRecordFields(St, [this](TRecordReader& v) {
                // The list holds addresses so that each value is read straight into its member.
                // Its order must match the list of doubles in SaveToStream: seven island values,
                // then the four clip stations.
                for (double* d : {&IslandMaxWidth, &IslandWidth, &IslandEndWidth, &IslandStartArc, &IslandHeadArc,
                                  &IslandEndArc, &IslandMargin, &MedianClip.LeftStartXth, &MedianClip.LeftStopXth,
                                  &MedianClip.RightStartXth, &MedianClip.RightStopXth})
                    v.Double(*d);
                v.Bool(TwinExists);
                for (double* d : {&IslandLength2, &MainIncLeft, &MainIncRight, &MainDecLeft, &MainDecRight})
                    v.Double(*d);
                v.Bool(MainRoadParlines);
                v.Bool(SecRoadParlines);
                v.Double(IslandOpeningWidth);
            });
        if (more) {
            // The outer reader goes on after the nested records, so r and the nested loaders must
            // take turns on the stream exactly as the writes do.
            r.Bool(ConnectedRoad);
            more = r.Complete() && RSAxis.LoadFromStream(St);
        }
        for (int q = 1; q <= 4 && more; ++q)
            more = V_Connected[q].LoadFromStream(St);
        if (more) {
            r.Int32(InRoadId);
            r.Int32(OutRoadId);
        }
        // Runs even when a part was missing, so that the outer record is closed on every path that
        // opened it.
        StreamEndRecord(St);
    }
    // Ids of roads the plan does not hold point nowhere.
    if (Plan())
        for (int32_t* id : {&MainRoadId, &SecondaryRoadId, &InRoadId, &OutRoadId})
            if (*id != -1 && !RoadById(*id))
                *id = -1;
    // The handles are not stored: they follow from the crossing.
    CalculateHandles();
}

}  // namespace vialtro
