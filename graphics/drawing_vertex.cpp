/*
 * Holds the points of drawing items, with their storage, their memory and the snapping on
 * extensions. A vertex reaches its item only through Owner: coordinate and bulge setters
 * invalidate the item's limits there, while radius and snapping search the item's list for the
 * vertex to find its neighbours. The radius is never stored but converted from and to the bulge
 * over the chord to the next vertex. Polyline vertices take their memory from one pool for the
 * whole program, which reuses freed blocks and keeps its chunks.
 */
#include "graphics/drawing_vertex.h"

#include "core/translate.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "geometry/circle_geometry.h"
#include "geometry/plane_geometry.h"
#include "geometry/segment_offset.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_math.h"
#include "graphics/grx.h"
#include "graphics/drawing_view.h"
#include "platform/memory_advice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <memory>
#include <vector>

namespace vialtro {

// The mark must go before the memory does: the pool hands a freed block out again first, so a mark
// left behind would soon point at a different vertex.
TDrawingVertex::~TDrawingVertex() { TGrx::ExtensionVertexEnds(this); }

void TDrawingVertex::InvalidateOwner() const
{
    // A missing owner, or one that is no TGrxItem, makes the cast null and nothing is marked.
    if (auto* item = dynamic_cast<TGrxItem*>(Owner))
        item->SetLimitsInvalidated(true);
}

void TDrawingVertex::SetX(double aX)
{
    _x = aX;
    InvalidateOwner();
}

void TDrawingVertex::SetY(double aY)
{
    _y = aY;
    InvalidateOwner();
}

void TDrawingVertex::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Double(_x);
    w.Double(_y);
    w.Double(_z);
    w.Bool(_PenUp);
    StreamEndRecord(St);
}

void TDrawingVertex::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return;
    TFieldReader r(St, length);
    // Each field is read only if its bytes are present, so a 16-byte record sets x and y and
    // leaves z and the flag as they were.
    if (r.Remaining() >= 8)
        _x = r.Double();
    if (r.Remaining() >= 8)
        _y = r.Double();
    if (r.Remaining() >= 8)
        _z = r.Double();
    if (r.Remaining() >= 1)
        _PenUp = r.Bool();
    StreamEndRecord(St);
}

void TDrawingVertexR::ToRecord(char* Bytes) const
{
    std::memcpy(Bytes, &_x, 8);
    std::memcpy(Bytes + 8, &_y, 8);
    std::memcpy(Bytes + 16, &_z, 8);
    // The flag takes one byte, which puts the bulge at the unaligned offset 25; hence memcpy
    // instead of a cast.
    Bytes[24] = _PenUp ? 1 : 0;
    std::memcpy(Bytes + 25, &_bulge, 8);
}

void TDrawingVertexR::FromRecord(const char* Bytes, int32_t Got)
{
    // Each threshold is the end of a field. With Got = 30 the coordinates and the flag are taken
    // and the bulge, ending at 33, is not.
    if (Got >= 8)
        std::memcpy(&_x, Bytes, 8);
    if (Got >= 16)
        std::memcpy(&_y, Bytes + 8, 8);
    if (Got >= 24)
        std::memcpy(&_z, Bytes + 16, 8);
    if (Got >= 25)
        _PenUp = Bytes[24] != 0;
    if (Got >= 33)
        std::memcpy(&_bulge, Bytes + 25, 8);
}

void TDrawingVertexR::SaveToStream(TStream& St) const
{
    // One write of the whole record: polylines hold millions of vertices.
    char b[RecordBytes];
    ToRecord(b);
    StreamBeginRecord(St);
    St.WriteBuffer(b, RecordBytes);
    StreamEndRecord(St);
}

void TDrawingVertexR::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return;
    char b[RecordBytes];
    // At most RecordBytes are read, so a longer record cannot overrun the buffer. The count really
    // read is passed on, which keeps FromRecord away from uninitialised bytes.
    FromRecord(b, St.Read(b, std::min(length, RecordBytes)));
    StreamEndRecord(St);
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer by this macro, Clang through __has_feature, so both are
// tested.
#define VIALTRO_VERTEX_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VIALTRO_VERTEX_POOL 0
#endif
#endif
#ifndef VIALTRO_VERTEX_POOL
#define VIALTRO_VERTEX_POOL 1
#endif

#if VIALTRO_VERTEX_POOL
// Free blocks of the size of a polyline vertex, taken from chunks that are
// kept for reuse: first the blocks given back, then the unused rest of the
// newest chunk in address order. Model objects live on the main thread only.
struct TVertexPool {
    // A free block holds the link of the list in its own bytes, so the list costs no extra memory.
    union TBlock {
        TBlock* Next;
        alignas(TDrawingVertexR) unsigned char Bytes[sizeof(TDrawingVertexR)];
    };
    // A chunk is one large page where the system offers them on request:
    // a drawing of millions of vertices then takes its memory in hundreds
    // of page faults instead of tens of thousands.
    static constexpr size_t ChunkBytes = size_t(2) << 20;
    // Rounded down: blocks of 64 bytes would give 32768 to a chunk, and a remainder smaller than
    // one block stays unused.
    static constexpr size_t ChunkBlocks = ChunkBytes / sizeof(TBlock);
    struct TFreeChunk {
        void operator()(TBlock* p) const { std::free(p); }
    };
    TBlock* Free = nullptr;
    // Both pointers start null and therefore equal, which makes the first Take allocate a chunk.
    TBlock* Unused = nullptr;
    TBlock* UnusedEnd = nullptr;
    std::vector<std::unique_ptr<TBlock, TFreeChunk>> Chunks;

    void* Take()
    {
        if (TBlock* b = Free) {
            // The link is read before the block is handed out, because the new vertex overwrites
            // it.
            Free = b->Next;
            return b;
        }
        // A new chunk is taken only when the newest is used up, so replacing the range below loses
        // no blocks.
        if (Unused == UnusedEnd) {
            // Left uninitialised: each block is written when it is taken.
            void* chunk = std::aligned_alloc(ChunkBytes, ChunkBytes);
            if (!chunk)
                throw std::bad_alloc();
            // Advised before the first write, since that write is what makes the system back the
            // memory with pages.
            platform::AdviseHugePages(chunk, ChunkBytes);
            Chunks.emplace_back(static_cast<TBlock*>(chunk));
            Unused = Chunks.back().get();
            UnusedEnd = Unused + ChunkBlocks;
        }
        return Unused++;
    }
    void Give(void* p)
    {
        auto* b = static_cast<TBlock*>(p);
        // This overwrites the start of the block, so the vertex must already be destroyed. The
        // block given back last is taken first.
        b->Next = Free;
        Free = b;
    }
};

TVertexPool& VertexPool()
{
    static TVertexPool* pool = new TVertexPool;  // outlives every static drawing
    return *pool;
}
#endif

}  // namespace

void* TDrawingVertexR::operator new(size_t size)
{
#if VIALTRO_VERTEX_POOL
    // A derived class of another size goes to the general heap. operator delete makes the same
    // test, and the virtual destructor supplies the true size, so memory returns to where it came
    // from.
    if (size == sizeof(TDrawingVertexR))
        return VertexPool().Take();
#endif
    return ::operator new(size);
}

void TDrawingVertexR::operator delete(void* p, size_t size) noexcept
{
    if (!p)
        return;
#if VIALTRO_VERTEX_POOL
    if (size == sizeof(TDrawingVertexR)) {
        VertexPool().Give(p);
        return;
    }
#endif
    ::operator delete(p);
}

std::string TDrawingVertex::ObjectName(bool Plural) const
{
    return Plural ? TranslateText("Σημεία σχεδίου") : TranslateText("Σημείο σχεδίου");
}

void TDrawingVertexR::SetBulge(double aBulge)
{
    // The bulge changes how far the arc reaches beyond its chord, so the owner's limits change
    // too.
    _bulge = aBulge;
    InvalidateOwner();
}

namespace {

// The polyline, this vertex's index and the next vertex.
const TDrawingVertexR* NextVertex(const TDrawingVertexR& v, const TDrawingLine*& line)
{
    // The search is linear in the number of vertices, so calling this for each vertex of a long
    // polyline costs quadratic time. The last vertex wraps round: in a line of 5, index 4 is
    // followed by index 0.
    line = dynamic_cast<const TDrawingLine*>(v.Owner);
    if (!line || line->Count() < 2)
        return nullptr;
    for (int32_t i = 0; i < line->Count(); ++i)
        if (line->Items[static_cast<size_t>(i)].get() == &v)
            return line->Items[static_cast<size_t>((i + 1) % line->Count())].get();
    return nullptr;
}

}  // namespace

double TDrawingVertexR::GetRadius() const
{
    if (_bulge == 0)
        return 0;
    const TDrawingLine* line;
    const TDrawingVertexR* next = NextVertex(*this, line);
    if (!next)
        return 0;
    return BulgeRadius({_x, _y}, {next->x(), next->y()}, _bulge);
}

void TDrawingVertexR::SetRadius(double aRadius)
{
    // Handled before the neighbour is looked up, so a segment can be straightened even when there
    // is no next vertex.
    if (aRadius == 0) {
        SetBulge(0);
        return;
    }
    const TDrawingLine* line;
    const TDrawingVertexR* next = NextVertex(*this, line);
    if (!next)
        return;
    // The bulge fits the present chord only: moving either end later keeps the bulge and alters
    // the radius. A chord of 10 with radius 5 is a half circle, whose bulge has the size tan 45° =
    // 1.
    SetBulge(BulgeFromChordRadius(Distance2D(_x, _y, next->x(), next->y()), aRadius));
}

int TDrawingVertex::ExtensionSnap(double xi, double yi, int& Distance, int& Index, double& sX, double& sY)
{
    int32_t code = SnapNone;
    // The roles swap here: SnapOnExtension returns the distance and reports the code by reference,
    // while this method returns the code.
    Distance = SnapOnExtension(xi, yi, sX, sY, code, Index);
    return code;
}

int32_t TDrawingVertex::SnapOnExtension(double xi, double yi, double& sX, double& sY, int32_t& SnapRes,
                                        int32_t& Pnt) const
{
    sX = sY = Undefined;
    SnapRes = SnapNone;
    auto* item = dynamic_cast<const TGrxItem*>(Owner);
    IDrawingView* view = item ? DrawingViewOf(*item) : nullptr;
    if (!view)
        return static_cast<int32_t>(Undefined);
    const double nearX = view->MouseSnapNearX(), nearY = view->MouseSnapNearY();
    int32_t result = static_cast<int32_t>(Undefined);
    if (auto* line = dynamic_cast<const TDrawingLine*>(Owner)) {
        const int32_t n = line->Count();
        if (n < 2)
            return result;
        int32_t k = -1;
        for (int32_t i = 0; i < n; ++i)
            if (line->Items[static_cast<size_t>(i)].get() == this)
                k = i;
        if (k < 0)
            return result;
        Pnt = k;
        int32_t segs[2][2];
        int count = 0;
        // An end vertex has one segment, an inner one two. With n = 5, k = 0 takes 0-1, k = 4
        // takes 3-4, and k = 2 takes 1-2 and 2-3.
        if (k == 0) {
            segs[count][0] = 0, segs[count++][1] = 1;
        } else if (k == n - 1) {
            segs[count][0] = n - 2, segs[count++][1] = n - 1;
        } else {
            segs[count][0] = k - 1, segs[count++][1] = k;
            segs[count][0] = k, segs[count++][1] = k + 1;
        }
        bool found = false;
        for (int s = 0; s < count; ++s) {
            const TDrawingVertexR& a = *line->Items[static_cast<size_t>(segs[s][0])];
            const TDrawingVertexR& b = *line->Items[static_cast<size_t>(segs[s][1])];
            double t;
            const double d = SegmentOffsetOfXY(xi, yi, a.x(), a.y(), b.x(), b.y(), t);
            // The foot point on the segment's line: for a.x = 0 and b.x = 10, t = 1.5 gives 15,
            // half a length past b.
            const double fx = a.x() + t * (b.x() - a.x()), fy = a.y() + t * (b.y() - a.y());
            // The flag is needed because result starts at a negative value that no distance could
            // undercut. After the first match the nearer segment wins, provided the foot lies
            // within both tolerances.
            if ((!found || result > std::fabs(d)) && std::fabs(fx - xi) < nearX && std::fabs(fy - yi) < nearY) {
                sX = fx;
                sY = fy;
                SnapRes = SnapExtension;
                result = RoundToInt(std::fabs(d));
                found = true;
            }
        }
        return result;
    }
    if (auto* arc = dynamic_cast<const TDrawingCircle*>(Owner)) {
        TRealPoint p1 = arc->GetPoint(1), p2 = arc->GetPoint(2);
        // The comparison is exact; a vertex that coincides with neither point gets no snap.
        if (_x == p1.xi && _y == p1.yi)
            Pnt = 1;
        else if (_x == p2.xi && _y == p2.yi)
            Pnt = 2;
        else
            return result;
        const TRealPoint c = arc->GetPoint(0);
        // The distance from the pointer to the full circle: 12.3 from the centre with Rad 10 gives
        // 2.3, rounded to 2.
        const int32_t h = RoundToInt(std::fabs(Distance2D(xi, yi, c.xi, c.yi) - arc->Rad));
        if (nearX > h) {
            double a;
            if (!RaiseAngleTo(NormalizeAngle360(AngleOfVector(xi - c.xi, yi - c.yi)), arc->StartAngle, a))
                return result;
            // Only angles past the end count as extension: with EndAngle 120, a = 200 snaps to the
            // circle at 200 while a = 90 gives none.
            if (a > arc->EndAngle) {
                PolarPointXY(c.xi, c.yi, arc->Rad, a, sX, sY);
                SnapRes = SnapExtension;
                return h;
            }
        }
        return result;
    }
    return result;
}

}  // namespace vialtro
