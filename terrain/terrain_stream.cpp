// The terrain record and the extension record of a terrain.
#include "terrain/terrain.h"

#include "terrain/terrain_record.h"

#include "core/codepage.h"
#include "core/log.h"
#include "document/record_stream.h"
#include "core/stream.h"
#include "document/stream_helpers.h"
#include "platform/memory_advice.h"
#include "platform/work_pieces.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <numeric>

namespace vialtro {

namespace {

// The six colour words of the header, kept for older readers.
constexpr uint32_t HeaderColors[6] = {0xA8A8A8, 0xFF0000, 0x00A800, 0x00A800, 0x5454FC, 0xFCFC54};
constexpr uint32_t ContourMajorColor = 0xFF8000;
constexpr uint32_t ContourMinorColor = 0x804000;


// The records the rest of the stream can hold at least minimumSize bytes
// each: an upper bound for a count read from a header. ahead: bytes already
// read from the stream that the records have not reached yet.
int32_t BoundCount(TStream& St, int32_t count, int32_t minimumSize, int64_t ahead = 0)
{
    const int64_t left = std::max<int64_t>(0, St.Size() - St.Position() + ahead);
    return static_cast<int32_t>(std::clamp<int64_t>(count, 0, left / minimumSize));
}

// The vertex list of a line or a contour: on a plain stream one record of
// a count and the entries, else a multi-record of one record per entry.
// readOne reads an entry of elementSize bytes. False when the list is
// damaged (the entries before the damage were read).
template <class F>
bool ReadVertexList(TStream& St, bool direct, int32_t elementSize, F readOne)
{
    if (direct) {
        TTerrainRecordIn r(St, true);
        r.Open();
        const int32_t n = r.Count(elementSize);
        for (int32_t k = 0; k < n; ++k)
            readOne(r);
        return n >= 0;
    }
    const int32_t n = StreamReadMultiRecord(St);
    if (n < 0)
        return false;
    bool whole = true;
    for (int32_t k = 0; k < n; ++k) {
        TTerrainRecordIn r(St, false);
        if (!r.Open()) {
            whole = false;
            break;
        }
        readOne(r);
    }
    StreamEndMultiRecord(St);
    return whole;
}

// A point record lying whole in bytes (the name's count and bytes, X, Y,
// Z, the enabled byte, the layer and the colour) into a new point p, and
// its layer. False, with p untouched, for a record that holds less: the
// field reader takes what it holds.
bool TakePointRecord(const uint8_t* bytes, int32_t size, TTerrainPoint& p, int32_t& layer, std::string& name)
{
    static_assert(std::endian::native == std::endian::little, "the fields are copied as they lie in memory");
    int32_t count = 0;
    if (size < 4)
        return false;
    std::memcpy(&count, bytes, 4);
    const int64_t nameBytes = std::max(count, 0);
    if (size - 4 - nameBytes < 33)
        return false;
    if (nameBytes > 0) {
        AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(bytes) + 4, static_cast<size_t>(nameBytes)), name);
        if (!name.empty())
            p.FName = name;
    }
    const uint8_t* f = bytes + 4 + nameBytes;
    std::memcpy(&p.FX, f, 8);
    std::memcpy(&p.FY, f + 8, 8);
    std::memcpy(&p.FZ, f + 16, 8);
    p.SetEnabled(f[24] != 0);
    std::memcpy(&layer, f + 25, 4);
    std::memcpy(&p.FColor, f + 29, 4);
    return true;
}

// The fields of an opened point record into a new point p, one by one (what
// a short record lacks keeps p's value).
void ReadPointFields(TTerrainRecordIn& r, TTerrainPoint& p, int32_t& layer, std::string& name)
{
    // Most points of a large network have no name: the new point's name is
    // empty already.
    r.Text(name);
    if (!name.empty())
        p.FName = name;
    r.Double(p.FX);
    r.Double(p.FY);
    r.Double(p.FZ);
    uint8_t enabled = 1;
    if (r.Byte(enabled))
        p.SetEnabled(enabled != 0);
    r.Int32(layer);
    r.UInt32(p.FColor);
}

// A point record of a run into a new point p: in place where it holds every
// field, else field by field (what a short record lacks keeps p's value).
void ReadPointRecord(TStream& St, const uint8_t* bytes, int32_t size, TTerrainPoint& p, int32_t& layer,
                     std::string& name)
{
    if (TakePointRecord(bytes, size, p, layer, name))
        return;
    TTerrainRecordIn r(St, false);
    r.Open(bytes, size);
    ReadPointFields(r, p, layer, name);
}

// The corners of a triangle record, -1 for those it does not hold.
void ReadTriangleRecord(const uint8_t* bytes, int32_t size, int32_t (&v)[3])
{
    for (int k = 0; k < 3; ++k) {
        v[k] = -1;
        if (size >= 4 * (k + 1))
            std::memcpy(&v[k], bytes + 4 * k, 4);
    }
}

// The records of a run's window taken at once, in pieces on several threads:
// the whole records the run would hand out one by one, at most a count.
// Marks holds the offset of every MarkEvery-th record and the end, so that
// a piece finds its records without reading those before.
constexpr size_t MarkEvery = 1024;

// Window records taken in pieces when at least this many are whole there;
// fewer go one by one.
constexpr size_t LeastWindowRecords = 2048;

// Reads of the block while records are taken in pieces: small enough that
// what a window's records make is still in the processors' caches when the
// window is done (larger windows are slower on one thread).
constexpr size_t WindowReadBytes = size_t{2} << 20;

size_t FindWindowRecords(const uint8_t* w, size_t bytes, uint32_t mask, size_t most, std::vector<size_t>& marks)
{
    marks.assign(1, 0);
    size_t pos = 0, n = 0;
    while (n < most && bytes - pos >= 4) {
        uint32_t packed = 0;
        std::memcpy(&packed, w + pos, 4);
        const uint32_t length = packed & mask;
        if ((packed & ~mask) != 0 || 4 + static_cast<size_t>(length) > bytes - pos)
            break;
        pos += 4 + static_cast<size_t>(length);
        if (++n % MarkEvery == 0)
            marks.push_back(pos);
    }
    if (n % MarkEvery != 0)
        marks.push_back(pos);
    return n;
}

// FindWindowRecords on the guess that every record has the first one's
// header, as a large network's points without names and its triangles do:
// as many records as the window would then hold whole. The pieces that take
// them check each header against expected (ForWindowRecords); when one
// differs, the window's records are found one after another instead. None
// when the first record is not whole.
size_t GuessWindowRecords(const uint8_t* w, size_t bytes, uint32_t mask, size_t most, std::vector<size_t>& marks,
                          uint32_t& expected)
{
    if (bytes < 4)
        return 0;
    std::memcpy(&expected, w, 4);
    const uint32_t length = expected & mask;
    if ((expected & ~mask) != 0 || 4 + static_cast<size_t>(length) > bytes)
        return 0;
    const size_t stride = 4 + static_cast<size_t>(length);
    const size_t n = std::min(most, bytes / stride);
    marks.clear();
    for (size_t i = 0; i < n; i += MarkEvery)
        marks.push_back(i * stride);
    marks.push_back(n * stride);
    return n;
}

// The records whole in a run's window, at most a count: on the guess that
// all are as long as the first where enough are, else found one after
// another, as they are again by FindEach when a piece finds the guess wrong.
struct TWindowRecords {
    const uint8_t* W = nullptr;
    size_t Bytes = 0;
    uint32_t Mask = 0;
    uint32_t Expected = 0;
    bool Guessed = false;
    size_t Count = 0;

    TWindowRecords(TTerrainRecordRun& Run, size_t Most, std::vector<size_t>& Marks)
    {
        W = Run.Window(Bytes);
        Mask = Run.LengthMask();
        Count = GuessWindowRecords(W, Bytes, Mask, Most, Marks, Expected);
        Guessed = Count >= LeastWindowRecords;
        if (!Guessed)
            FindEach(Most, Marks);
    }
    void FindEach(size_t Most, std::vector<size_t>& Marks)
    {
        Guessed = false;
        Count = FindWindowRecords(W, Bytes, Mask, Most, Marks);
    }
    // The header every record must have, while the records are guessed.
    const uint32_t* Guess() const { return Guessed ? &Expected : nullptr; }
};

// Calls f(record, bytes, size) for the records [first, last) of the window,
// first a multiple of MarkEvery. With expected, false (at the first) when a
// record's header differs from it.
template <class F>
bool ForWindowRecords(const uint8_t* w, const std::vector<size_t>& marks, uint32_t mask, size_t first, size_t last,
                      F f, const uint32_t* expected = nullptr)
{
    size_t pos = marks[first / MarkEvery];
    for (size_t i = first; i < last; ++i) {
        uint32_t packed = 0;
        std::memcpy(&packed, w + pos, 4);
        if (expected && packed != *expected)
            return false;
        const uint32_t length = packed & mask;
        f(i, w + pos + 4, static_cast<int32_t>(length));
        pos += 4 + static_cast<size_t>(length);
    }
    return true;
}

// The pieces for n window records: whole marks each, a few per thread, so
// that threads that finish early (the one that reads ahead starts late)
// take more. One thread takes them all in turn.
size_t WindowPieces(size_t n)
{
    const size_t marks = (n + MarkEvery - 1) / MarkEvery;
    const size_t threads = platform::WorkThreads();
    return threads <= 1 ? 1 : std::clamp<size_t>(marks / 2, 1, 4 * threads);
}

platform::TPieceRange WindowPiece(size_t n, size_t pieces, size_t i)
{
    const platform::TPieceRange marks = platform::PieceRange((n + MarkEvery - 1) / MarkEvery, pieces, i);
    return {marks.First * MarkEvery, std::min(n, marks.Last * MarkEvery)};
}

// Room for n elements in v with the huge page advice, its pages faulted in
// ahead, in pieces, on several threads.
// The steps in which large room is faulted in.
constexpr size_t FaultStep = size_t{2} << 20;

// Faults in bytes [from, to) of data, in pieces, on several threads.
void FaultInPieces(void* data, size_t from, size_t to)
{
    if (to <= from)
        return;
    auto* bytes = static_cast<uint8_t*>(data);
    const size_t steps = (to - from + FaultStep - 1) / FaultStep;
    const size_t pieces = platform::PiecesFor(steps, 2);
    platform::RunPieces(pieces, [&](size_t i) {
        const platform::TPieceRange r = platform::PieceRange(steps, pieces, i);
        const size_t first = from + r.First * FaultStep;
        platform::PrefaultForWrite(bytes + first, std::min(to, from + r.Last * FaultStep) - first);
    });
}

template <class TVector>
void ReserveFaulted(TVector& v, size_t n)
{
    if (n <= v.capacity())
        return;
    platform::ReserveAdvised(v, n);
    FaultInPieces(v.data(), 0, v.capacity() * sizeof(*v.data()));
}

// The points, triangles, lines and contours of the terrain record as runs
// of records: the bytes SaveToStream writes record by record.
void SaveListsInRuns(const TTerrain& t, TRecordRunWriter& run)
{
    using W = TRecordRunWriter;
    // The points of a layer mostly follow each other.
    const TTerrainLayer* lastLayer = nullptr;
    int32_t lastLayerIndex = t.LayerIndex(nullptr);
    for (const TTerrainPoint& p : t.PointList) {
        // The name's bytes are never more than its text's.
        const std::string_view name = p.FName.View();
        uint8_t* const record = run.Begin(4 + name.size() + 3 * 8 + 1 + 4 + 4);
        const size_t length = name.empty() ? 0 : Utf8ToAnsi(name, reinterpret_cast<char*>(record + 4));
        uint8_t* at = W::Put(record, static_cast<int32_t>(length)) + length;
        at = W::Put(at, p.FX);
        at = W::Put(at, p.FY);
        at = W::Put(at, p.FZ);
        at = W::Put(at, static_cast<uint8_t>(p.GetEnabled() ? 1 : 0));
        if (p.FLayer != lastLayer) {
            lastLayer = p.FLayer;
            lastLayerIndex = t.LayerIndex(lastLayer);
        }
        at = W::Put(at, lastLayerIndex);
        at = W::Put(at, p.FColor);
        run.End(at);
    }
    for (const TTerrainTriangle& x : t.TriangleList) {
        uint8_t* at = run.Begin(12);
        at = W::Put(at, x.Points[0]);
        at = W::Put(at, x.Points[1]);
        at = W::Put(at, x.Points[2]);
        run.End(at);
    }
    for (const TTerrainLine& l : t.POBList) {
        uint8_t* at = run.Begin(4 + 4 + 8 + 1 + 4);
        at = W::Put(at, l.FPOBType);
        at = W::Put(at, l.FLType);
        at = W::Put(at, l.FLTypeFactor);
        at = W::Put(at, static_cast<uint8_t>(l.FLTypeInvert ? 1 : 0));
        at = W::Put(at, l.FColor);
        run.End(at);
        const size_t bytes = l.POBPointList.size() * sizeof(int32_t);
        if (t.UsingMemoryStream) {
            uint8_t* list = W::Put(run.Begin(4 + bytes), l.Count());
            if (bytes > 0)
                std::memcpy(list, l.POBPointList.data(), bytes);
            run.End(list + bytes);
        } else {
            run.BeginMulti(l.Count(), sizeof(int32_t));
            run.Elements(l.POBPointList.data(), l.Count());
        }
    }
    for (const auto& c : t.ContourList) {
        uint8_t* at = run.Begin(1 + 8 + 4);
        at = W::Put(at, static_cast<uint8_t>(c->Major ? 1 : 0));
        at = W::Put(at, c->Z);
        at = W::Put(at, c->Color);
        run.End(at);
        if (t.UsingMemoryStream) {
            uint8_t* list = W::Put(run.Begin(4 + c->PointList.size() * 16), c->Count());
            for (const TTerrainContourPoint& v : c->PointList)
                list = W::Put(W::Put(list, v.X), v.Y);
            run.End(list);
        } else {
            run.BeginMulti(c->Count(), 16);
            for (const TTerrainContourPoint& v : c->PointList)
                W::Put(W::Put(run.Element(), v.X), v.Y);
        }
    }
}

}  // namespace

void TTerrain::SaveToStream(TStream& St) const
{
    TTerrainRecordOut out;
    out.Int32(PointCount());
    out.Int32(TriangleCount());
    out.Int32(POBCount());
    out.Int32(ContourCount());
    for (uint32_t c : HeaderColors)
        out.UInt32(c);
    out.Int32(Id);
    out.Text(Name);
    out.Int32(ZIndex);
    // At the top of a block every record goes in runs; elsewhere (a plain
    // memory stream, the data of an open record) one by one.
    if (TRecordStream* rs = TRecordStream::ForRecordRuns(St)) {
        TRecordRunWriter run(*rs);
        out.WriteRecord(run);
        out.WriteRecord(run);
        out.WriteRecord(run);
        SaveListsInRuns(*this, run);
        run.Flush();
        return;
    }
    out.WriteRecord(St);
    out.WriteRecord(St);
    out.WriteRecord(St);

    for (const TTerrainPoint& p : PointList) {
        out.Text(p.FName);
        out.Double(p.FX);
        out.Double(p.FY);
        out.Double(p.FZ);
        out.Bool(p.GetEnabled());
        out.Int32(LayerIndex(p.FLayer));
        out.UInt32(p.FColor);
        out.WriteRecord(St);
    }
    for (const TTerrainTriangle& t : TriangleList) {
        out.Int32(t.Points[0]);
        out.Int32(t.Points[1]);
        out.Int32(t.Points[2]);
        out.WriteRecord(St);
    }
    for (const TTerrainLine& l : POBList) {
        out.Int32(l.FPOBType);
        out.Int32(l.FLType);
        out.Double(l.FLTypeFactor);
        out.Bool(l.FLTypeInvert);
        out.UInt32(l.FColor);
        out.WriteRecord(St);
        if (UsingMemoryStream) {
            out.Int32(l.Count());
            for (int32_t p : l.POBPointList)
                out.Int32(p);
            out.WriteRecord(St);
        } else {
            StreamBeginMultiRecord(St);
            for (int32_t p : l.POBPointList) {
                out.Int32(p);
                out.WriteRecord(St);
            }
            StreamEndMultiRecord(St);
        }
    }
    for (const auto& c : ContourList) {
        out.Bool(c->Major);
        out.Double(c->Z);
        out.UInt32(c->Color);
        out.WriteRecord(St);
        if (UsingMemoryStream) {
            out.Int32(c->Count());
            for (const TTerrainContourPoint& v : c->PointList) {
                out.Double(v.X);
                out.Double(v.Y);
            }
            out.WriteRecord(St);
        } else {
            StreamBeginMultiRecord(St);
            for (const TTerrainContourPoint& v : c->PointList) {
                out.Double(v.X);
                out.Double(v.Y);
                out.WriteRecord(St);
            }
            StreamEndMultiRecord(St);
        }
    }
}

bool TTerrain::ReadTerrainRecord(TStream& St)
{
    ClearPointTree();
    ClearTriangleTree();
    PointList.clear();
    PointPOBData.clear();
    TriangleList.clear();
    TriangleShading.clear();
    TriangleIntensity.clear();
    FTriangleEdgeList.clear();
    FEdgesPending = false;
    POBList.clear();
    ContourList.clear();
    LoadedLayerIndexes.clear();
    if (PointTriangleData)
        PointTriangleData->SetCount(0);
    if (PointShadingData)
        PointShadingData->SetCount(0);
    if (PointTextLabelData)
        PointTextLabelData->SetCount(0);
    InvalidatePointFans();

    const bool direct = UsingMemoryStream;
    // whole: nothing damaged so far; intact: the records still follow in
    // step (a record that cannot be opened ends the reading).
    bool whole = true;
    bool intact = true;
    int32_t pointCount = 0, triangleCount = 0, lineCount = 0, contourCount = 0;
    // From the header to the last triangle the records follow each other
    // at the top of the block: on a record stream they come in runs.
    TTerrainRecordRun run(St);
    auto record = [&] { return direct ? TTerrainRecordIn(St, true) : TTerrainRecordIn(run); };
    {
        TTerrainRecordIn h = record();
        // A header without its four counts is damaged in every layout: read
        // on, it would pass for an empty terrain read whole.
        if (h.Open() && h.Int32(pointCount) && h.Int32(triangleCount) && h.Int32(lineCount) &&
            h.Int32(contourCount)) {
            uint32_t color = 0;
            for (int i = 0; i < 6; ++i)
                h.UInt32(color);
            h.Int32(Id);
            h.Text(Name);
            h.Int32(ZIndex);
        } else {
            whole = intact = false;
        }
    }
    for (int k = 0; k < 2 && intact; ++k) {
        TTerrainRecordIn empty = record();
        if (!empty.Open())
            whole = intact = false;
    }

    // Every record takes at least 4 bytes (its header, or on a plain
    // stream its first field).
    const int32_t points = intact ? BoundCount(St, pointCount, 4, run.Ahead()) : 0;
    if (points != pointCount)
        whole = false;
    // The lists are filled in place and the point side lists sized once
    // after the loop, as PointListAdd would leave them point by point.
    ReserveFaulted(PointList, static_cast<size_t>(points));
    // Room for the triangles is taken now, for as many as the block can hold
    // at their usual size after the points at their least whole size (a
    // count and 33 bytes of fields), and faulted in by the threads that wait
    // while the points are read; the count is bounded once the points are
    // read, and room lacking then is taken then.
    if (intact) {
        const int64_t left = St.Size() - St.Position() + run.Ahead() - int64_t{37} * points;
        const int64_t room = std::clamp<int64_t>(triangleCount, 0, std::max<int64_t>(left, 0) / 16);
        platform::ReserveAdvised(TriangleList, static_cast<size_t>(room));
    }
    const size_t triangleRoom = TriangleList.capacity() * sizeof(TTerrainTriangle);
    size_t triangleFaulted = 0;
    // The points' layers are kept from the first point of a layer other
    // than the first; until then every point is in the first layer.
    // remap: the position in the list of every point read, -1 for a dropped
    // one; kept from the first dropped point, the identity until then.
    std::vector<int32_t> remap;
    bool remapping = false;
    bool layersKept = false;
    int32_t pointsRead = 0;
    int32_t droppedPoints = 0;
    // The points kept so far: the list beyond them holds points just read.
    int32_t kept = 0;
    // The point read into the list at slot, of the given layer, kept or
    // dropped as read in turn.
    auto settlePoint = [&](size_t slot, int32_t layer) {
        ++pointsRead;
        TTerrainPoint& p = PointList[slot];
        if (!std::isfinite(p.FX) || !std::isfinite(p.FY) || !std::isfinite(p.FZ)) {
            if (!remapping) {
                remapping = true;
                platform::ReserveAdvised(remap, static_cast<size_t>(points));
                remap.resize(static_cast<size_t>(pointsRead - 1));
                std::iota(remap.begin(), remap.end(), 0);
            }
            remap.push_back(-1);
            ++droppedPoints;
            return;
        }
        const int32_t index = kept++;
        if (slot != static_cast<size_t>(index))
            PointList[static_cast<size_t>(index)] = std::move(p);
        PointList[static_cast<size_t>(index)].Index = index;
        if (remapping)
            remap.push_back(index);
        if (layer != 0 && !layersKept) {
            layersKept = true;
            platform::ReserveAdvised(LoadedLayerIndexes, static_cast<size_t>(points));
            LoadedLayerIndexes.resize(static_cast<size_t>(index), 0);
        }
        if (layersKept)
            LoadedLayerIndexes.push_back(layer);
    };
    auto dropUnkept = [&] { PointList.erase(PointList.begin() + kept, PointList.end()); };
    // While windows are taken, the list holds new points beyond those read,
    // made for the next window on this thread while the pieces take the
    // window before (as for the triangles below); within the room taken.
    auto makePointsAhead = [&](size_t end) {
        end = std::min({end, PointList.capacity(), static_cast<size_t>(points)});
        if (PointList.size() < end)
            PointList.resize(end);
    };
    std::string name;
    std::vector<size_t> marks;
    std::vector<int32_t> windowLayers;
    if (!direct)
        run.SetReadBytes(WindowReadBytes);
    // The points whole in the run's window, read in pieces into the list
    // beyond the points kept, then settled as they came. False when the
    // window holds too few.
    auto takeWindowPoints = [&](int32_t most) {
        TWindowRecords window(run, static_cast<size_t>(most), marks);
        const uint8_t* const w = window.W;
        const uint32_t mask = window.Mask;
        size_t& n = window.Count;
        if (n < LeastWindowRecords)
            return false;
        const size_t base = static_cast<size_t>(kept);
        // Per piece: a point with a non-finite coordinate, a layer other
        // than the first, its records as guessed.
        std::vector<uint8_t> nonFinite, otherLayer, asGuessed;
        for (;;) {
            makePointsAhead(base + n);
            windowLayers.resize(n);
            const size_t pieces = WindowPieces(n);
            // Pieces beyond the points fault in some of the triangles' room.
            const size_t faultFrom = triangleFaulted;
            const size_t faultPieces = std::min<size_t>(4, (triangleRoom - faultFrom + FaultStep - 1) / FaultStep);
            triangleFaulted = std::min(triangleRoom, faultFrom + faultPieces * FaultStep);
            nonFinite.assign(pieces, 0);
            otherLayer.assign(pieces, 0);
            asGuessed.assign(pieces, 1);
            // The block's next bytes are read meanwhile, on this thread.
            platform::RunPiecesBeside(
                pieces + faultPieces,
                [&](size_t piece) {
                    if (piece >= pieces) {
                        const size_t first = faultFrom + (piece - pieces) * FaultStep;
                        platform::PrefaultForWrite(reinterpret_cast<uint8_t*>(TriangleList.data()) + first,
                                                   std::min(FaultStep, triangleRoom - first));
                        return;
                    }
                    const platform::TPieceRange r = WindowPiece(n, pieces, piece);
                    std::string pieceName;
                    bool finite = true;
                    int32_t layers = 0;
                    asGuessed[piece] = ForWindowRecords(
                        w, marks, mask, r.First, r.Last,
                        [&](size_t i, const uint8_t* b, int32_t size) {
                            TTerrainPoint& p = PointList[base + i];
                            int32_t layer = 0;
                            ReadPointRecord(St, b, size, p, layer, pieceName);
                            p.Index = static_cast<int32_t>(base + i);
                            windowLayers[i] = layer;
                            layers |= layer;
                            finite &= std::isfinite(p.FX) && std::isfinite(p.FY) && std::isfinite(p.FZ);
                        },
                        window.Guess());
                    nonFinite[piece] = !finite;
                    otherLayer[piece] = layers != 0;
                },
                [&] {
                    run.ReadAhead();
                    // The next window most often holds as many.
                    makePointsAhead(base + 2 * n);
                });
            if (std::find(asGuessed.begin(), asGuessed.end(), 0) == asGuessed.end())
                break;
            // Records of other lengths: found one after another, and read
            // again into new points.
            PointList.resize(base);
            window.FindEach(static_cast<size_t>(most), marks);
        }
        run.Skip(marks.back());
        const bool drops = std::find(nonFinite.begin(), nonFinite.end(), 1) != nonFinite.end();
        if (remapping || drops) {
            for (size_t i = 0; i < n; ++i)
                settlePoint(base + i, windowLayers[i]);
            dropUnkept();
            return true;
        }
        // Every point kept where it was read, its index set.
        pointsRead += static_cast<int32_t>(n);
        kept += static_cast<int32_t>(n);
        size_t from = 0;
        if (!layersKept && std::find(otherLayer.begin(), otherLayer.end(), 1) != otherLayer.end()) {
            while (windowLayers[from] == 0)
                ++from;
            layersKept = true;
            platform::ReserveAdvised(LoadedLayerIndexes, static_cast<size_t>(points));
            LoadedLayerIndexes.resize(base + from, 0);
        }
        if (layersKept)
            LoadedLayerIndexes.insert(LoadedLayerIndexes.end(), windowLayers.begin() + static_cast<ptrdiff_t>(from),
                                      windowLayers.end());
        return true;
    };
    for (int32_t i = 0; i < points && intact;) {
        if (!direct && takeWindowPoints(points - i)) {
            i = pointsRead;
            continue;
        }
        ++i;
        // A record the run hands out whole is taken at fixed places; any
        // other goes field by field, from the run's bytes or the stream.
        const uint8_t* bytes = nullptr;
        int32_t size = 0;
        const bool handedOut = !direct && run.Next(bytes, size);
        int32_t layer = 0;
        // One by one at the list's end: what was made ahead goes (the list
        // would grow beyond its room).
        if (handedOut) {
            dropUnkept();
            ReadPointRecord(St, bytes, size, PointList.emplace_back(), layer, name);
        } else {
            TTerrainRecordIn r = direct ? TTerrainRecordIn(St, true) : TTerrainRecordIn(St, false);
            if (!r.Open()) {
                whole = intact = false;
                break;
            }
            dropUnkept();
            ReadPointFields(r, PointList.emplace_back(), layer, name);
        }
        settlePoint(PointList.size() - 1, layer);
        dropUnkept();
    }
    // What was made ahead and not read into.
    dropUnkept();
    // The point-to-line table is filled once, by LinkPointsToLines below;
    // nothing before it reads the table.
    ReserveFaulted(PointPOBData, PointList.size());
    if (PointTriangleData)
        PointTriangleData->SetCount(PointCount());
    if (PointShadingData)
        PointShadingData->SetCount(PointCount());
    // Each point's triangle is linked as the triangles are ordered (the
    // last triangle that has the point, as LinkPointsToTriangles leaves it).
    CreateTriangleData(true);
    PointTriangleData->Fill(TTerrainPointTriangleData{-1});
    if (PointTextLabelData)
        PointTextLabelData->SetCount(PointCount());
    if (droppedPoints > 0)
        LogLine("Terrain points with a non-finite coordinate dropped: " + std::to_string(droppedPoints));
    auto mapped = [&](int32_t p) {
        if (p < 0 || p >= pointsRead)
            return -1;
        return remapping ? remap[static_cast<size_t>(p)] : p;
    };

    const int32_t triangles = intact ? BoundCount(St, triangleCount, 4, run.Ahead()) : 0;
    if (triangles != triangleCount)
        whole = false;
    if (static_cast<size_t>(triangles) > TriangleList.capacity())
        ReserveFaulted(TriangleList, static_cast<size_t>(triangles));
    else
        FaultInPieces(TriangleList.data(), triangleFaulted, triangleRoom);
    // Each triangle is put in clockwise order with its normal and slope
    // soon after it comes, and the slope extents are gathered on the way:
    // what SetVertexOrder does over the whole list, in the same order. The
    // points of a large network lie scattered over memory: a triangle asks
    // for its points as it is read and is ordered a few triangles later.
    // The edges are left to the first that asks for them (EnsureTriangleEdges).
    TSlopeTangentRange tangents;
    constexpr size_t behind = 16;
    size_t ordered = 0;
    auto orderUpTo = [&](size_t end) {
        OrderTriangles(*this, ordered, end, tangents);
        for (; ordered < end; ++ordered) {
            const TTerrainTriangle& t = TriangleList[ordered];
            for (int32_t v : t.Points)
                PointTriangleData->Items(v)->Triangle = t.Index;
        }
    };
    auto prefetchCorners = [&](const TTerrainTriangle& t) {
        for (int32_t v : t.Points) {
            const TTerrainPoint& q = PointList[static_cast<size_t>(v)];
            __builtin_prefetch(&q.FX);
            __builtin_prefetch(&q.FZ);
        }
    };
    // A point's triangle is the last that has it, the one of the largest
    // index. A piece's triangles come in the order of their indexes, and
    // each window's after those before: a corner's link is stored where it
    // is smaller, without a lock (a locked exchange per corner waits for
    // every store before it, the triangles' too; and the load brings the
    // link's line in sooner than a store alone would). Where pieces
    // linking at once share a point, one may store its smaller triangle
    // just after another stored a larger: the window's links are checked
    // when the pieces are done, and those put right.
    auto linkCorners = [&](const TTerrainTriangle& t) {
        for (int32_t v : t.Points) {
            std::atomic_ref<int32_t> linked(PointTriangleData->Items(v)->Triangle);
            if (linked.load(std::memory_order_relaxed) < t.Index)
                linked.store(t.Index, std::memory_order_relaxed);
        }
    };
    // The window whose links are still to be checked: its first triangle,
    // its count and the pieces that linked it (none when nothing waits). The
    // next window's pieces check it while they link their own, which only
    // ever makes links larger; the last is checked at the end.
    struct TLinkCheck {
        size_t Base = 0, Count = 0, Pieces = 0;
    } unchecked;
    // Per piece that checks: the corners found linked to a smaller triangle
    // than theirs, and that triangle.
    std::vector<std::vector<std::pair<int32_t, int32_t>>> smaller;
    auto checkLinks = [&](const TLinkCheck& c, size_t piece, size_t pieces) {
        std::vector<std::pair<int32_t, int32_t>>& found = smaller[piece];
        for (size_t k = piece; k < c.Pieces; k += pieces) {
            const platform::TPieceRange r = WindowPiece(c.Count, c.Pieces, k);
            for (size_t i = c.Base + r.First; i < c.Base + r.Last; ++i) {
                const TTerrainTriangle& t = TriangleList[i];
                for (int32_t v : t.Points)
                    if (std::atomic_ref<int32_t>(PointTriangleData->Items(v)->Triangle)
                            .load(std::memory_order_relaxed) < t.Index)
                        found.emplace_back(v, t.Index);
            }
        }
    };
    auto putRight = [&] {
        for (std::vector<std::pair<int32_t, int32_t>>& found : smaller) {
            for (const auto& [v, triangle] : found) {
                int32_t& linked = PointTriangleData->Items(v)->Triangle;
                linked = std::max(linked, triangle);
            }
            found.clear();
        }
    };
    // Set when a window's triangles moved after their points were linked.
    bool relinkPoints = false;
    // The triangles read into the list so far. While windows are taken, the
    // list holds more: triangles made ahead for the next window (new ones,
    // as a resize makes them) on this thread, while the pieces take the
    // window before, instead of all threads waiting for it. Within the room
    // taken, so that the list never moves under the pieces.
    size_t listed = 0;
    auto makeAhead = [&](size_t end) {
        end = std::min({end, TriangleList.capacity(), static_cast<size_t>(triangles)});
        if (TriangleList.size() < end)
            TriangleList.resize(end);
    };
    // The triangles whole in the run's window, read, ordered and linked in
    // pieces into the list's end; those naming no point are then logged and
    // dropped in turn. The records taken, none when the window holds too few.
    auto takeWindowTriangles = [&](int32_t most) {
        TWindowRecords window(run, static_cast<size_t>(most), marks);
        const uint8_t* const w = window.W;
        const uint32_t mask = window.Mask;
        size_t& n = window.Count;
        if (n < LeastWindowRecords)
            return size_t{0};
        orderUpTo(listed);
        const size_t base = listed;
        // Per piece: its first triangle naming no point (its triangles from
        // there on are left unordered), its slope range, its records as
        // guessed.
        constexpr size_t none = SIZE_MAX;
        std::vector<size_t> firstBad;
        std::vector<TSlopeTangentRange> ranges;
        std::vector<uint8_t> asGuessed;
        size_t pieces = 0;
        const TLinkCheck before = unchecked;
        for (;;) {
            makeAhead(base + n);
            pieces = WindowPieces(n);
            firstBad.assign(pieces, none);
            ranges.assign(pieces, TSlopeTangentRange());
            asGuessed.assign(pieces, 1);
            smaller.resize(std::max(smaller.size(), pieces));
            // The block's next bytes are read meanwhile, on this thread.
            platform::RunPiecesBeside(pieces, [&](size_t piece) {
                checkLinks(before, piece, pieces);
                const platform::TPieceRange r = WindowPiece(n, pieces, piece);
                size_t bad = none;
                size_t orderedTo = r.First;
                auto orderTo = [&](size_t end) {
                    OrderTriangleRange(*this, base + orderedTo, base + end, ranges[piece]);
                    for (; orderedTo < end; ++orderedTo)
                        linkCorners(TriangleList[base + orderedTo]);
                };
                auto take = [&](size_t i, const uint8_t* b, int32_t size) {
                    int32_t v[3];
                    ReadTriangleRecord(b, size, v);
                    TTerrainTriangle& t = TriangleList[base + i];
                    t.Index = static_cast<int32_t>(base + i);
                    t.Points = {mapped(v[0]), mapped(v[1]), mapped(v[2])};
                    if (bad != none)
                        return;
                    if (t.Points[0] < 0 || t.Points[1] < 0 || t.Points[2] < 0) {
                        bad = i;
                        return;
                    }
                    prefetchCorners(t);
                    if (i + 1 >= orderedTo + 2 * behind)
                        orderTo(i + 1 - behind);
                };
                asGuessed[piece] =
                    ForWindowRecords(w, marks, mask, r.First, r.Last, take, window.Guess());
                // A window not as guessed is read again: the rest of the
                // piece was not read.
                if (!asGuessed[piece])
                    return;
                orderTo(std::min(bad, r.Last));
                firstBad[piece] = bad;
            }, [&] {
                run.ReadAhead();
                // The next window most often holds as many.
                makeAhead(base + 2 * n);
            });
            if (std::find(asGuessed.begin(), asGuessed.end(), 0) == asGuessed.end())
                break;
            // Records of other lengths: found one after another and read again;
            // the points linked meanwhile are linked anew at the end.
            relinkPoints = true;
            TriangleList.resize(base);
            window.FindEach(static_cast<size_t>(most), marks);
        }
        for (const TSlopeTangentRange& r : ranges)
            tangents.Merge(r);
        const bool dropped =
            std::find_if(firstBad.begin(), firstBad.end(), [&](size_t b) { return b != none; }) != firstBad.end();
        listed = base + n;
        putRight();
        // Where triangles are dropped, every point is linked anew at the end.
        unchecked = !dropped && pieces > 1 ? TLinkCheck{base, n, pieces} : TLinkCheck{};
        if (dropped) {
            // The triangles kept move down over those dropped, in order.
            relinkPoints = true;
            size_t to = base;
            for (size_t piece = 0; piece < pieces; ++piece) {
                const platform::TPieceRange r = WindowPiece(n, pieces, piece);
                ForWindowRecords(w, marks, mask, r.First, r.Last, [&](size_t i, const uint8_t* b, int32_t size) {
                    const TTerrainTriangle t = TriangleList[base + i];
                    if (t.Points[0] < 0 || t.Points[1] < 0 || t.Points[2] < 0) {
                        int32_t v[3];
                        ReadTriangleRecord(b, size, v);
                        LogLine("Link error, points " + std::to_string(v[0]) + " " + std::to_string(v[1]) + " " +
                                std::to_string(v[2]));
                        return;
                    }
                    TTerrainTriangle& kept = TriangleList[to];
                    kept = t;
                    kept.Index = static_cast<int32_t>(to);
                    if (i >= firstBad[piece])
                        OrderTriangleRange(*this, to, to + 1, tangents);
                    ++to;
                });
            }
            TriangleList.resize(to);
            listed = to;
        }
        run.Skip(marks.back());
        ordered = listed;
        return n;
    };
    for (int32_t i = 0; i < triangles && intact;) {
        if (!direct) {
            if (const size_t taken = takeWindowTriangles(triangles - i); taken > 0) {
                i += static_cast<int32_t>(taken);
                continue;
            }
        }
        ++i;
        TTerrainRecordIn r = record();
        if (!r.Open()) {
            whole = intact = false;
            break;
        }
        int32_t v[3] = {-1, -1, -1};
        r.Int32(v[0]);
        r.Int32(v[1]);
        r.Int32(v[2]);
        const int32_t a = mapped(v[0]), b = mapped(v[1]), c = mapped(v[2]);
        if (a < 0 || b < 0 || c < 0) {
            // Also the triangles of a dropped point.
            LogLine("Link error, points " + std::to_string(v[0]) + " " + std::to_string(v[1]) + " " +
                    std::to_string(v[2]));
            continue;
        }
        // One by one at the list's end: what was made ahead goes.
        TriangleList.resize(listed);
        TTerrainTriangle& t = TriangleList.emplace_back();
        listed = TriangleList.size();
        t.Index = TriangleCount() - 1;
        t.Points = {a, b, c};
        prefetchCorners(t);
        if (TriangleList.size() >= ordered + 2 * behind)
            orderUpTo(TriangleList.size() - behind);
    }
    // What was made ahead and not read into.
    TriangleList.resize(listed);
    orderUpTo(TriangleList.size());
    if (unchecked.Pieces > 0) {
        const size_t pieces = std::min(unchecked.Pieces, platform::WorkThreads());
        smaller.resize(std::max(smaller.size(), pieces));
        platform::RunPieces(pieces, [&](size_t piece) { checkLinks(unchecked, piece, pieces); });
        putRight();
    }
    if (relinkPoints) {
        PointTriangleData->Fill(TTerrainPointTriangleData{-1});
        for (const TTerrainTriangle& t : TriangleList)
            for (int32_t v : t.Points)
                PointTriangleData->Items(v)->Triangle = t.Index;
    }
    InvalidateStreams();
    FEdgesPending = !TriangleList.empty();
#ifndef NDEBUG
    FPendingTriangles = TrianglesMadeOf();
#endif
    run.Finish();

    const int32_t lines = intact ? BoundCount(St, lineCount, 8) : 0;
    if (lines != lineCount)
        whole = false;
    int32_t droppedVertices = 0;
    for (int32_t i = 0; i < lines && intact; ++i) {
        TTerrainLine& l = NewLine(pobBreakline);
        {
            TTerrainRecordIn r(St, direct);
            if (!r.Open()) {
                POBList.pop_back();
                whole = intact = false;
                break;
            }
            r.Int32(l.FPOBType);
            r.Int32(l.FLType);
            r.Double(l.FLTypeFactor);
            uint8_t invert = 0;
            if (r.Byte(invert))
                l.FLTypeInvert = invert != 0;
            r.UInt32(l.FColor);
        }
        auto add = [&](int32_t stored) {
            const int32_t p = mapped(stored);
            if (p < 0)
                ++droppedVertices;
            else
                l.POBPointList.push_back(p);
        };
        if (!ReadVertexList(St, direct, 4, [&](TTerrainRecordIn& r) {
                int32_t p = -1;
                r.Int32(p);
                add(p);
            }))
            whole = intact = false;
        if (l.Closed() && l.Count() > 1 && l.POBPointList.back() == l.POBPointList.front())
            l.POBPointList.pop_back();
        l.ReCalcLimits(*this);
    }
    if (droppedVertices > 0)
        LogLine("Terrain line vertices naming no point dropped: " + std::to_string(droppedVertices));

    const int32_t contours = intact ? BoundCount(St, contourCount, 8) : 0;
    if (contours != contourCount)
        whole = false;
    int32_t droppedContourVertices = 0;
    for (int32_t i = 0; i < contours && intact; ++i) {
        TTerrainContour& c = NewContour();
        {
            TTerrainRecordIn r(St, direct);
            if (!r.Open()) {
                ContourList.pop_back();
                whole = intact = false;
                break;
            }
            uint8_t major = 0;
            if (r.Byte(major))
                c.Major = major != 0;
            r.Double(c.Z);
            c.Color = c.Major ? ContourMajorColor : ContourMinorColor;
            r.UInt32(c.Color);
        }
        auto add = [&](double x, double y) {
            if (std::isfinite(x) && std::isfinite(y))
                c.NewPoint(-1, x, y);
            else
                ++droppedContourVertices;
        };
        if (!ReadVertexList(St, direct, 16, [&](TTerrainRecordIn& r) {
                double x = 0, y = 0;
                r.Double(x);
                r.Double(y);
                add(x, y);
            }))
            whole = intact = false;
        c.ReCalcLimits();
    }
    if (droppedContourVertices > 0)
        LogLine("Contour vertices with a non-finite coordinate dropped: " + std::to_string(droppedContourVertices));
    if (!whole)
        LogLine("Terrain record damaged: " + std::to_string(PointCount()) + " points, " +
                std::to_string(TriangleCount()) + " triangles, " + std::to_string(POBCount()) + " lines, " +
                std::to_string(ContourCount()) + " contours kept");

    PointsChanged = true;
    ContoursChanged = true;
    // The triangles are in order with their normals and slopes, the
    // points know a triangle each, and the slope extents are known: what is
    // left is the lines and CalculateExtents without its second pass.
    InvalidatePointFans();
    LinkPointsToLines();
    CalculateExtentsPosition();
    SetExtentsSlope(tangents.Least, tangents.Largest);
    ReCalcLimits();
    InvalidateStreams();
    return whole;
}

void TTerrain::SaveToStreamEx(TStream& St) const
{
    TTerrainRecordOut out;
    StreamBeginRecord(St);
    StreamBeginRecord(St);
    out.Int32(static_cast<int32_t>(Layers.size()));
    out.WriteBytes(St);
    for (const auto& layer : Layers) {
        out.Text(layer->Name);
        out.WriteRecord(St);
    }
    StreamEndRecord(St);
    out.Int32(LayerIndex(CurrentLayer));
    out.WriteRecord(St);
    StreamEndRecord(St);

    out.Bool(Settings.MaximumEdgeLengthCheck);
    out.Double(Settings.MaximumEdgeLength);
    out.Double(Settings.ContourStep);
    out.Double(Settings.MajorContourStep);
    out.Bool(Settings.PointNaming);
    out.Text(Settings.PointNamePrefix);
    out.Int32(Settings.PointNameSuffix);
    out.Bool(Settings.AlternateCalcMethod);
    out.WriteRecord(St);

    out.Int32(TerrainMode);
    DEM2.SaveToStream(out);
    out.WriteRecord(St);
}

bool TTerrain::LoadFromStreamEx(TStream& St)
{
    if (StreamReadRecord(St) < 0)
        return false;
    bool whole = true;
    if (StreamReadRecord(St) >= 0) {
        int32_t count = 0;
        {
            TTerrainRecordIn in(St, true);
            // Each layer record takes at least its 4-byte header.
            count = in.Count(4);
        }
        if (count < 0)
            whole = false;
        for (int32_t i = 0; i < count; ++i) {
            TTerrainRecordIn r(St, false);
            if (!r.Open()) {
                whole = false;
                break;
            }
            std::string name;
            r.Text(name);
            NewLayer()->Name = name;
        }
        StreamEndRecord(St);
    } else {
        whole = false;
    }
    {
        int32_t current = 0;
        TTerrainRecordIn r(St, false);
        if (r.Open())
            r.Int32(current);
        if (current < 0 || current >= static_cast<int32_t>(Layers.size()))
            current = 0;
        CurrentLayer = Layers.empty() ? nullptr : Layers[static_cast<size_t>(current)].get();
    }
    StreamEndRecord(St);

    {
        TTerrainRecordIn r(St, false);
        if (r.Open()) {
            uint8_t b = 0;
            if (r.Byte(b))
                Settings.MaximumEdgeLengthCheck = b != 0;
            r.Double(Settings.MaximumEdgeLength);
            r.Double(Settings.ContourStep);
            r.Double(Settings.MajorContourStep);
            if (r.Byte(b))
                Settings.PointNaming = b != 0;
            r.Text(Settings.PointNamePrefix);
            r.Int32(Settings.PointNameSuffix);
            if (r.Byte(b))
                Settings.AlternateCalcMethod = b != 0;
        }
    }
    {
        TTerrainRecordIn r(St, false);
        if (r.Open()) {
            r.Int32(TerrainMode);
            if (!DEM2.LoadFromStream(r))
                whole = false;
        }
    }
    return whole;
}

void TTerrain::FixLayers()
{
    // In pieces: each point's layer set as FixLayer sets it, the layers'
    // point counts gathered per piece and added afterwards.
    const bool none = Layers.empty();
    if (none)
        CurrentLayer = NewLayer();
    const int32_t layers = static_cast<int32_t>(Layers.size());
    const size_t pieces = platform::PiecesFor(PointList.size(), 1 << 16);
    std::vector<std::vector<int32_t>> counts(pieces, std::vector<int32_t>(static_cast<size_t>(layers), 0));
    std::vector<int32_t> outsides(pieces, 0);
    platform::RunPieces(pieces, [&](size_t piece) {
        const platform::TPieceRange r = platform::PieceRange(PointList.size(), pieces, piece);
        std::vector<int32_t>& count = counts[piece];
        for (size_t i = r.First; i < r.Last; ++i) {
            int32_t layer = !none && i < LoadedLayerIndexes.size() ? LoadedLayerIndexes[i] : 0;
            if (layer < 0 || layer >= layers) {
                ++outsides[piece];
                layer = 0;
            }
            PointList[i].FLayer = Layers[static_cast<size_t>(layer)].get();
            ++count[static_cast<size_t>(layer)];
        }
    });
    for (const std::vector<int32_t>& count : counts)
        for (int32_t k = 0; k < layers; ++k)
            Layers[static_cast<size_t>(k)]->PointCount += count[static_cast<size_t>(k)];
    int32_t outside = 0;
    for (int32_t o : outsides)
        outside += o;
    if (none) {
        LoadedLayerIndexes.clear();
        return;
    }
    if (outside > 0)
        LogLine("Terrain points naming no layer put in the first layer: " + std::to_string(outside));
    LoadedLayerIndexes.clear();
}

}  // namespace vialtro
