// The road model's stream: what a scene object keeps of its road in the
// project, and how the rest is derived again on reading.
#include "core/error.h"
#include "document/field_stream.h"
#include "core/stream.h"
#include "document/stream_helpers.h"
#include "engine/vectors.h"
#include "view3d/road/road_model.h"

#include "view3d/road/road_visibility_marker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace vialtro {

namespace {

// Wider counts than these do not come from a road: a fresh model refuses
// them instead of allocating for them.
constexpr double MaxLanesPerSide = 1000;

// Packs a colour as red, green and blue from the high byte down. Channels are scaled by 255,
// rounded and held within 0 to 255, and one that is not finite becomes 0. A channel of 1.2 gives
// 306 and is stored as 255.
uint32_t ColorValue(const polyra::vcTVector3& Color)
{
    auto channel = [](double c) {
        const double v = std::nearbyint(std::isfinite(c) ? c * 255.0 : 0.0);
        return uint32_t(std::clamp(v, 0.0, 255.0));
    };
    return (channel(Color.X) << 16) | (channel(Color.Y) << 8) | channel(Color.Z);
}

// The inverse of ColorValue for whole bytes: a stored 128 becomes 128 / 255, which rounds back to
// 128 on the next save.
polyra::vcTVector3 ColorOfValue(uint32_t Value)
{
    return polyra::vcVector3(((Value >> 16) & 255) / 255.0, ((Value >> 8) & 255) / 255.0, (Value & 255) / 255.0);
}

// A run of fixed-size entries packed in memory and written at once, in the
// stream's byte order.
class TPackedWriter {
public:
    explicit TPackedWriter(size_t Reserve) { FBytes.reserve(Reserve); }
    void Int32(int32_t V)
    {
        const uint32_t u = uint32_t(V);
        // The lowest byte goes first, whatever the machine's own order: 258 is written as 2, 1, 0,
        // 0.
        for (int k = 0; k < 4; ++k)
            FBytes.push_back(uint8_t(u >> (8 * k)));
    }
    void Double(double V)
    {
        uint64_t u;
        // The bit pattern is copied, not the value converted, so infinities and every digit
        // survive the stream.
        std::memcpy(&u, &V, sizeof u);
        for (int k = 0; k < 8; ++k)
            FBytes.push_back(uint8_t(u >> (8 * k)));
    }
    void Bool(bool V) { FBytes.push_back(V ? 1 : 0); }
    void WriteTo(TFieldWriter& W) const
    {
        // An empty run writes nothing; its count of 0, written beforehand, tells the reader so.
        if (!FBytes.empty())
            W.Bytes(FBytes.data(), int32_t(FBytes.size()));
    }

private:
    std::vector<uint8_t> FBytes;
};

// Count entries of Size bytes read at once and taken apart in order.
class TPackedReader {
public:
    // Count has to be checked against the record before it comes here, since the buffer is
    // allocated from it. Size must equal the bytes the caller takes per entry, because Int32,
    // Double and Bool move through the buffer without testing its end.
    TPackedReader(TFieldReader& R, int32_t Count, int32_t Size) : FBytes(size_t(Count) * size_t(Size))
    {
        R.Bytes(FBytes.data(), int32_t(FBytes.size()));
    }
    int32_t Int32()
    {
        uint32_t u = 0;
        for (int k = 0; k < 4; ++k)
            u |= uint32_t(FBytes[FAt++]) << (8 * k);
        return int32_t(u);
    }
    double Double()
    {
        uint64_t u = 0;
        for (int k = 0; k < 8; ++k)
            u |= uint64_t(FBytes[FAt++]) << (8 * k);
        double v;
        std::memcpy(&v, &u, sizeof v);
        return v;
    }
    double Finite()
    {
        const double v = Double();
        if (!std::isfinite(v))
            throw EVialtroError("The road model's stream holds a number that is not finite");
        return v;
    }
    bool Bool() { return FBytes[FAt++] != 0; }
    // The bytes not yet taken apart.
    size_t Left() const { return FBytes.size() - FAt; }
    // A count of entries of Size bytes that fit in the bytes left; raises
    // otherwise.
    int32_t Count(int32_t Size)
    {
        // Fewer than four bytes cannot hold a count, and -1 sends that case to the same error.
        // With 12 bytes left after the count and a Size of 4, a count of 3 passes and 4 raises.
        const int32_t n = Left() >= 4 ? Int32() : -1;
        if (n < 0 || size_t(n) * size_t(Size) > Left())
            throw EVialtroError("The road model's stream holds a count beyond its record");
        return n;
    }

private:
    std::vector<uint8_t> FBytes;
    size_t FAt = 0;
};

void WriteVector(TFieldWriter& W, const polyra::vcTVector3& V)
{
    W.Double(V.X);
    W.Double(V.Y);
    W.Double(V.Z);
}

// One record of the stream on reading: opened on construction (a missing
// record raises), read through Fields, and always closed, so an error
// inside leaves the stream after the record.
class TReadRecord {
public:
    explicit TReadRecord(TStream& St) : FStream(St)
    {
        // A raise here comes before the object is complete, so the destructor does not run and no
        // record is closed that was not opened.
        const int32_t length = StreamReadRecord(St);
        if (length < 0)
            throw EVialtroError("The road model's stream ends early");
        Fields.emplace(St, length);
    }
    ~TReadRecord()
    {
        // The destructor also runs while another error is on its way out; a second exception
        // leaving it would end the program.
        try {
            StreamEndRecord(FStream);
        } catch (...) {
        }
    }
    // Two copies would close the same record twice.
    TReadRecord(const TReadRecord&) = delete;
    TReadRecord& operator=(const TReadRecord&) = delete;

    // A count of elements of at least ElementSize bytes that fit in the
    // record; raises otherwise.
    int32_t Count(int32_t ElementSize)
    {
        // ElementSize is a lower bound, so a damaged count is refused before a container is sized
        // from it.
        const int32_t n = Fields->Count(ElementSize);
        if (n < 0)
            throw EVialtroError("The road model's stream holds a count beyond its record");
        return n;
    }
    double Finite()
    {
        const double v = Fields->Double();
        if (!std::isfinite(v))
            throw EVialtroError("The road model's stream holds a number that is not finite");
        return v;
    }
    // Not a number is refused; an unlimited sight distance is a value.
    double Number()
    {
        const double v = Fields->Double();
        if (std::isnan(v))
            throw EVialtroError("The road model's stream holds a number that is not finite");
        return v;
    }
    // Raises when a field did not come whole.
    void Check() const
    {
        if (!Fields->Complete())
            throw EVialtroError("The road model's stream holds a record cut short");
    }

    // Optional because the record's length is known only once the constructor has opened it.
    std::optional<TFieldReader> Fields;

private:
    TStream& FStream;
};

// Valid indices run from 0 to Count - 1. The negative test comes first, as the cast would turn -1
// into a huge number.
void CheckIndex(int32_t Index, size_t Count)
{
    if (Index < 0 || size_t(Index) >= Count)
        throw EVialtroError("The road model's stream names a vertex it does not hold");
}

// Writes a section as six records in a row: identity, points, side points, curves, barriers and
// match groups. LoadSection must read them in the same order and with the same entry sizes. Task
// indices and segments are not written, since loading derives them again.
void SaveSection(const TCSection& S, TStream& St)
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.AnsiText(S.Name);
    w.Double(S.Position);
    w.Double(S.Angle);
    StreamEndRecord(St);

    StreamBeginRecord(St);
    // The number of lists is not written, so writer and reader must agree on how many a section
    // has. Each list is its count and then 17 bytes a point: code 4, axis flag 1, index 4,
    // distance 8.
    for (const auto& list : S.Points) {
        w.Int32(int32_t(list.size()));
        TPackedWriter run(list.size() * 17);
        for (const TCSectionPoint& p : list) {
            run.Int32(p.TaskId);
            run.Bool(p.Axis);
            run.Int32(p.Index);
            run.Double(p.Distance);
        }
        run.WriteTo(w);
    }
    StreamEndRecord(St);

    StreamBeginRecord(St);
    for (const auto& side : S.SidePoints) {
        w.Int32(int32_t(side.size()));
        for (const TCSectionSidePoint& p : side) {
            w.Int32(p.SideZ);
            w.Int32(p.Index);
        }
    }
    StreamEndRecord(St);

    StreamBeginRecord(St);
    w.Int32(int32_t(S.Curves.size()));
    for (const auto& c : S.Curves) {
        // Each curve has a record of its own inside the list's record, so its points can be
        // counted and checked against that curve alone.
        StreamBeginRecord(St);
        w.Int32(c->TaskId);
        w.Int32(c->PointCount());
        for (const TCSectionCurvePoint& p : c->Points) {
            WriteVector(w, p.PosHal);
            w.Double(p.PosCSec.X);
            w.Double(p.PosCSec.Y);
        }
        StreamEndRecord(St);
    }
    StreamEndRecord(St);

    StreamBeginRecord(St);
    w.Int32(int32_t(S.Barriers.size()));
    for (const TCSectionBarrier& b : S.Barriers) {
        StreamBeginRecord(St);
        w.Byte(uint8_t(b.Kind));
        w.Double(b.Distance);
        StreamEndRecord(St);
    }
    StreamEndRecord(St);

    StreamBeginRecord(St);
    const TMatchResult& m = S.MatchResult;
    const int32_t groups = m.Groups1.Count();
    w.Int32(groups);
    for (int32_t k = 0; k < groups; ++k) {
        w.Int32(m.Groups1[k]);
        // Groups1 sets the number of rows; where Groups2 or Families is shorter, 0 stands in.
        w.Int32(k < m.Groups2.Count() ? m.Groups2[k] : 0);
        const int32_t family = k < m.Families.Count() ? m.Families[k] : 0;
        // The family is an index into SegmentTasks, and its Id is what goes to the stream. Loading
        // looks the index up again, so it need not be the same as when saved.
        w.Int32(S.Owner->SegmentTasks.at(size_t(family)).Id);
    }
    StreamEndRecord(St);
}

// Reads the six records of SaveSection. The owner's task table must be loaded already, because
// task codes are turned into indices here. Vertex indices cannot be checked yet, as the vertices
// come later in the stream; LoadFromStream does that at its end.
void LoadSection(TCSection& S, TStream& St)
{
    {
        TReadRecord r(St);
        S.Name = r.Fields->AnsiText();
        S.Position = r.Finite();
        S.Angle = r.Finite();
        r.Check();
    }
    {
        TReadRecord r(St);
        for (auto& list : S.Points) {
            list.resize(size_t(r.Count(17)));
            TPackedReader run(*r.Fields, int32_t(list.size()), 17);
            for (TCSectionPoint& p : list) {
                p.TaskId = run.Int32();
                p.Axis = run.Bool();
                p.Index = run.Int32();
                p.Distance = run.Finite();
            }
        }
        // Checked before the profile is judged, so a record cut short is reported as such and not
        // as a missing profile. Two points also ensure that code taking the profile's first and
        // last point finds them.
        r.Check();
        // The build leaves out sections without a road profile.
        if (S.Points[0].size() < 2)
            throw EVialtroError("The road model's stream holds a section without a road profile");
    }
    {
        TReadRecord r(St);
        for (auto& side : S.SidePoints) {
            side.resize(size_t(r.Count(8)));
            TPackedReader run(*r.Fields, int32_t(side.size()), 8);
            for (TCSectionSidePoint& p : side) {
                p.SideZ = run.Int32();
                p.Index = run.Int32();
            }
        }
        r.Check();
    }
    // The indices come first, since GetSegments groups the points by them. The points already hold
    // model indices, so the segments do too.
    S.GetTaskIndices();
    S.GetSegments();
    {
        TReadRecord r(St);
        // A curve's size is not known from outside its record, so the count is held only to one
        // byte for each; the 40 used inside is five doubles a point.
        const int32_t curves = r.Count(1);
        for (int32_t i = 0; i < curves; ++i) {
            TReadRecord c(St);
            TCSectionCurve* curve = S.NewCurve();
            curve->TaskId = c.Fields->Int32();
            const int32_t points = c.Count(40);
            curve->Points.reserve(size_t(points));
            TPackedReader run(*c.Fields, points, 40);
            for (int32_t k = 0; k < points; ++k) {
                polyra::vcTVector3 hal;
                hal.X = run.Finite();
                hal.Y = run.Finite();
                hal.Z = run.Finite();
                polyra::vcTVector2 sec;
                sec.X = run.Finite();
                sec.Y = run.Finite();
                curve->NewPoint(hal, sec);
            }
            c.Check();
        }
        r.Check();
    }
    {
        TReadRecord r(St);
        const int32_t barriers = r.Count(1);
        for (int32_t i = 0; i < barriers; ++i) {
            TReadRecord b(St);
            const uint8_t kind = b.Fields->Byte();
            // The byte is tested before the cast; kinds up to and including bkDouble are accepted.
            if (kind > uint8_t(TCSectionBarrierKind::bkDouble))
                throw EVialtroError("The road model's stream holds a guard rail of an unknown kind");
            TCSectionBarrier barrier;
            barrier.Kind = TCSectionBarrierKind(kind);
            barrier.Distance = b.Finite();
            b.Check();
            S.Barriers.push_back(std::move(barrier));
        }
        r.Check();
    }
    {
        TReadRecord r(St);
        const int32_t groups = r.Count(12);
        TPackedReader run(*r.Fields, groups, 12);
        // One buffer holds three columns, because the stream has the values row by row and the
        // lists take them whole. With 2 groups, the first column starts at 0, the second at 2 and
        // the third at 4.
        std::vector<int32_t> columns(size_t(groups) * 3);
        int32_t* const groups1 = columns.data();
        int32_t* const groups2 = groups1 + groups;
        int32_t* const families = groups2 + groups;
        for (int32_t k = 0; k < groups; ++k) {
            groups1[k] = run.Int32();
            groups2[k] = run.Int32();
            families[k] = S.Owner->GetTaskIndexByTaskId(run.Int32());
        }
        S.MatchResult.Groups1.Append({groups1, size_t(groups)});
        S.MatchResult.Groups2.Append({groups2, size_t(groups)});
        S.MatchResult.Families.Append({families, size_t(groups)});
        r.Check();
    }
}

}  // namespace

// Writes nine top-level records, in the order LoadFromStream reads them: tasks, sections, frames,
// lane settings, the two-branch flag, visibility markers, vertices, triangles and polygons. Tasks
// come first because sections and triangles name them by Id, and vertices come before the
// triangles and polygons that are checked against them.
void TCSectionList::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    // Entry 0 of SegmentTasks is not written and must exist, or the count would be -1. With four
    // entries in the table, the count is 3 and entries 1 to 3 follow.
    w.Int32(int32_t(SegmentTasks.size()) - 1);
    for (size_t i = 1; i < SegmentTasks.size(); ++i) {
        const TCSectionSegmentTask& t = SegmentTasks[i];
        w.Int32(t.Id);
        w.Int32(t.Family);
        w.AnsiText(t.Name);
        w.UInt32(ColorValue(t.Color));
    }
    StreamEndRecord(St);

    StreamBeginRecord(St);
    w.Int32(int32_t(CSections.size()));
    for (const auto& s : CSections)
        SaveSection(*s, St);
    StreamEndRecord(St);

    StreamBeginRecord(St);
    w.Int32(int32_t(T3dFrames.size()));
    {
        // 88 bytes are eleven doubles. The two visibilities stand last, since reading lets them be
        // infinite and holds the other nine to finite values.
        TPackedWriter run(T3dFrames.size() * 88);
        for (const TT3dRoadFrame& f : T3dFrames)
            for (const double v : {f.PositionHal.X, f.PositionHal.Y, f.PositionHal.Z, f.Angle, f.LimitL, f.LimitR,
                                   f.Slope, f.SlopeL, f.SlopeR, f.VisibilityL, f.VisibilityR})
                run.Double(v);
        run.WriteTo(w);
    }
    StreamEndRecord(St);

    StreamBeginRecord(St);
    w.Double(LaneSettings.Left.Surface);
    w.Double(LaneSettings.Left.Emergency);
    w.Bool(LaneSettings.Left.SideStripe);
    w.Double(LaneSettings.Right.Surface);
    w.Double(LaneSettings.Right.Emergency);
    w.Bool(LaneSettings.Right.SideStripe);
    w.Double(LaneSettings.Circulation);
    StreamEndRecord(St);

    StreamBeginRecord(St);
    w.Bool(TwoBranches);
    StreamEndRecord(St);

    StreamBeginRecord(St);
    w.Bool(VisibilityValid);
    for (const TVisibilityMarkerPlace& m : VisibilityMarkerPlaces) {
        StreamBeginRecord(St);
        w.Bool(m.Valid);
        w.Double(m.Position);
        StreamEndRecord(St);
    }
    StreamEndRecord(St);

    StreamBeginRecord(St);
    w.Int32(int32_t(CSectionVertices.size()));
    {
        // 29 bytes a vertex: the flag 1, the shared index 4 and three doubles. U, V and UniqueId
        // are not kept, so a loaded vertex has their initial values.
        TPackedWriter run(CSectionVertices.size() * 29);
        for (const TCSectionVertex& v : CSectionVertices) {
            run.Bool(v.Shared);
            run.Int32(v.SharedIndex);
            run.Double(v.Pos.X);
            run.Double(v.Pos.Y);
            run.Double(v.Pos.Z);
        }
        run.WriteTo(w);
    }
    StreamEndRecord(St);

    StreamBeginRecord(St);
    w.Int32(int32_t(CSectionTriangles.size()));
    {
        TPackedWriter run(CSectionTriangles.size() * 16);
        for (const TCSectionTriangle& t : CSectionTriangles) {
            // As with the match groups, the task goes out by Id and not by its place in the table;
            // with three vertex indices that makes 16 bytes.
            run.Int32(SegmentTasks.at(size_t(t.TaskIndex)).Id);
            for (const int32_t v : t.V)
                run.Int32(v);
        }
        run.WriteTo(w);
    }
    StreamEndRecord(St);

    StreamBeginRecord(St);
    w.Int32(int32_t(CSectionPolygons.size()));
    for (const TIntegerList& p : CSectionPolygons) {
        w.Int32(p.Count());
        for (const int32_t i : p.Items())
            w.Int32(i);
    }
    StreamEndRecord(St);
}

// Fills the model from the records of SaveToStream and derives lanes, road class, segments and
// links again. A faulty record does not stop the reading, so the stream ends up behind the ninth
// record when the error is raised. The model then holds whatever was stored before the fault and
// has no new links.
void TCSectionList::LoadFromStream(TStream& St)
{
    // Each of the nine records is read in its turn; after the first fault
    // the rest are only read past, and the fault is raised at the end.
    std::exception_ptr fault;
    auto step = [&](auto&& Read) {
        // Once a fault is set, Read is not called any more: the record is opened and closed to
        // move past it. A negative length means there was none to close.
        if (fault) {
            const int32_t length = StreamReadRecord(St);
            if (length >= 0)
                StreamEndRecord(St);
            return;
        }
        try {
            // The record closes when r goes out of scope, before the handler runs, so the next
            // step starts at the next record even after an error.
            TReadRecord r(St);
            Read(r);
            r.Check();
        } catch (const EVialtroError&) {
            // The first EVialtroError is the one kept, as later steps skip their reading.
            // Exceptions of other types are not caught here and leave LoadFromStream at once.
            fault = std::current_exception();
        }
    };

    step([&](TReadRecord& r) {
        const int32_t n = r.Count(16);
        // Keeps entry 0, which the stream does not hold, and drops the rest, so the tasks read get
        // the indices from 1 on.
        SegmentTasks.resize(1);
        for (int32_t i = 0; i < n; ++i) {
            TCSectionSegmentTask t;
            t.Id = r.Fields->Int32();
            t.Family = r.Fields->Int32();
            t.Name = r.Fields->AnsiText();
            t.Color = ColorOfValue(r.Fields->UInt32());
            // Checked at each task, so that an entry cut short is not added to the table.
            r.Check();
            SegmentTasks.push_back(std::move(t));
        }
    });
    step([&](TReadRecord& r) {
        const int32_t n = r.Count(1);
        for (int32_t i = 0; i < n; ++i)
            LoadSection(*NewCSection(), St);
        // The links wait until all sections are read, since a section's next one does not exist
        // while it is loading. The first has no previous and the last no next section.
        for (size_t i = 0; i < CSections.size(); ++i) {
            CSections[i]->PrevCSection = i > 0 ? CSections[i - 1].get() : nullptr;
            CSections[i]->NextCSection = i + 1 < CSections.size() ? CSections[i + 1].get() : nullptr;
        }
    });
    step([&](TReadRecord& r) {
        T3dFrames.resize(size_t(r.Count(88)));
        TPackedReader run(*r.Fields, int32_t(T3dFrames.size()), 88);
        for (TT3dRoadFrame& f : T3dFrames) {
            // Resizing keeps frames the model already had, so each is set back to its initial
            // state before its fields are read.
            f = TT3dRoadFrame{};
            for (double* v : {&f.PositionHal.X, &f.PositionHal.Y, &f.PositionHal.Z, &f.Angle, &f.LimitL, &f.LimitR,
                              &f.Slope, &f.SlopeL, &f.SlopeR})
                *v = run.Finite();
            // An unlimited sight distance is a value; not a number is not.
            f.VisibilityL = run.Double();
            f.VisibilityR = run.Double();
            if (std::isnan(f.VisibilityL) || std::isnan(f.VisibilityR))
                throw EVialtroError("The road model's stream holds a number that is not finite");
        }
    });
    step([&](TReadRecord& r) {
        TT3dRoadLaneSettings& s = LaneSettings;
        s.Left.Surface = r.Finite();
        s.Left.Emergency = r.Finite();
        s.Left.SideStripe = r.Fields->Bool();
        s.Right.Surface = r.Finite();
        s.Right.Emergency = r.Finite();
        s.Right.SideStripe = r.Fields->Bool();
        s.Circulation = r.Finite();
        r.Check();
        // The ratio is the number of lanes a side would get, and it must be tested before
        // CreateLanes runs. A surface of 3503.5 without emergency width and a circulation lane of
        // 3.5 make 1001 lanes and are refused. A circulation width of zero or less skips the
        // division.
        for (const TT3dRoadSideLaneSettings* side : {&s.Left, &s.Right})
            if (s.Circulation > 0 && (side->Surface - side->Emergency) / s.Circulation > MaxLanesPerSide)
                throw EVialtroError("The road model's stream holds lane widths no road has");
        CreateLanes();
    });
    step([&](TReadRecord& r) {
        TwoBranches = r.Fields->Bool();
        r.Check();
        // Runs after the check, with the flag, sections, frames and lanes already in the model.
        ClassifyRoad();
    });
    step([&](TReadRecord& r) {
        VisibilityValid = r.Fields->Bool();
        for (int32_t i = 0; i < 2; ++i) {
            TVisibilityMarkerPlace& m = VisibilityMarkerPlaces[i];
            // Each marker place has a nested record, so it is opened and checked separately from
            // the list around it.
            TReadRecord k(St);
            m.Valid = k.Fields->Bool();
            m.Position = k.Finite();
            k.Check();
            // The markers stand where the stream placed them.
            VisibilityMarkers[i]->Valid = m.Valid;
            VisibilityMarkers[i]->SetPosition(m.Position);
        }
    });
    step([&](TReadRecord& r) {
        CSectionVertices.resize(size_t(r.Count(29)));
        TPackedReader run(*r.Fields, int32_t(CSectionVertices.size()), 29);
        for (TCSectionVertex& v : CSectionVertices) {
            v = TCSectionVertex{};
            v.Shared = run.Bool();
            v.SharedIndex = run.Int32();
            v.Pos.X = run.Finite();
            v.Pos.Y = run.Finite();
            v.Pos.Z = run.Finite();
        }
    });
    step([&](TReadRecord& r) {
        const int32_t n = r.Count(16);
        const size_t vertices = CSectionVertices.size();
        TPackedReader run(*r.Fields, n, 16);
        // Checked before the indices are used, so a short record is reported as cut short and not
        // as naming a wrong vertex.
        r.Check();
        // Triangles of one task come in runs: its index is looked up again
        // only when the code changes.
        int32_t lastCode = 0, lastTask = GetTaskIndexByTaskId(0);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t code = run.Int32();
            int32_t v[3];
            for (int32_t& k : v) {
                k = run.Int32();
                // The index is tested before NewTriangle gets it; a failure leaves the triangles
                // made so far in the model.
                CheckIndex(k, vertices);
            }
            if (code != lastCode) {
                lastTask = GetTaskIndexByTaskId(code);
                lastCode = code;
            }
            NewTriangle(lastTask, 1, v[0], v[1], v[2]);
        }
    });
    step([&](TReadRecord& r) {
        const int32_t n = r.Count(4);
        const size_t vertices = CSectionVertices.size();
        // A record of known length is read at once and taken apart in
        // memory; a plain stream's fields one by one.
        std::optional<TPackedReader> run;
        // A negative Remaining means the length is not known. Otherwise the whole rest is taken as
        // one entry of that many bytes, and the polygon counts are then checked against what is
        // left in the buffer.
        if (const int64_t rest = r.Fields->Remaining(); rest >= 0)
            run.emplace(*r.Fields, 1, int32_t(rest));
        CSectionPolygons.reserve(CSectionPolygons.size() + size_t(n));
        std::vector<int32_t> items;
        for (int32_t i = 0; i < n; ++i) {
            // The list is reused from one polygon to the next, and its size is set only after the
            // count has passed the check, whichever way the record is read.
            items.resize(size_t(run ? run->Count(4) : r.Count(4)));
            for (int32_t& index : items) {
                index = run ? run->Int32() : r.Fields->Int32();
                CheckIndex(index, vertices);
            }
            CSectionPolygons.emplace_back().Append(items);
        }
    });
    // Raised before the index check and the linking, so neither works on a model that was read in
    // part.
    if (fault)
        std::rethrow_exception(fault);

    // The sections' vertex references are checked once the vertices are in.
    const size_t vertices = CSectionVertices.size();
    // The sections were read before the vertices, so this is the first point where their indices
    // can be compared with the vertex count.
    for (const auto& s : CSections) {
        for (const auto& list : s->Points)
            for (const TCSectionPoint& p : list)
                CheckIndex(p.Index, vertices);
        for (const auto& side : s->SidePoints)
            for (const TCSectionSidePoint& p : side)
                CheckIndex(p.Index, vertices);
    }
    // The links are not in the stream. They are made last, when the indices of points, side
    // points, triangles and polygons have all passed CheckIndex.
    LinkTriangles();
    LinkPointsToTriangles();
}

}  // namespace vialtro
