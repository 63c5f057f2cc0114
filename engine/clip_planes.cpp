/*
 * Keeps a process-wide plane list and two working buffers in function-local statics and clips
 * polygons against that list. vcClipPolygonToPlanes3 copies the caller's vertices into buffer 0,
 * then cuts them plane by plane, each pass reading one buffer and filling the other. The caller's
 * span and Count are written only after the last plane has passed.
 */
#include "engine/clip_planes.h"

#include "engine/vectors.h"

#include <vector>

namespace polyra {

namespace {

struct TClipPlanes {
    std::vector<vcTVector4> Plane;  // capacity in steps of 8; Count alone is authoritative
    int32_t Count = 0;
};

TClipPlanes& Planes()
{
    static TClipPlanes planes;
    return planes;
}

std::array<vcTClipBuffer, 2>& Buffers()
{
    static std::array<vcTClipBuffer, 2> buffers;
    return buffers;
}

double Distance(const vcTVector4& P, const vcTVector3& V) { return P.X * V.X + P.Y * V.Y + P.Z * V.Z + P.W; }

// D1 and D2 must lie on different sides of the plane, so the divisor is not 0. Distances 3 and -1
// give t = 3 / 4, three quarters of the way from A to B.
vcTVector3 Cut(const vcTVector3& A, const vcTVector3& B, double D1, double D2)
{
    double t = D1 / (D1 - D2);
    return vcVector3Add(A, vcVector3Scale(vcVector3Subtract(B, A), t));
}

}  // namespace

vcTClipBuffer& vcClipBuffer(int Index) { return Buffers()[Index & 1]; }

void vcSwapClipBuffers() { std::swap(Buffers()[0], Buffers()[1]); }

void vcClearClipPlanes3() { Planes().Count = 0; }

void vcAddClipPlane3(const vcTVector4& Plane)
{
    TClipPlanes& p = Planes();
    // The vector's size serves as the capacity: with 8 planes held, the ninth makes it 16.
    if (p.Count >= static_cast<int32_t>(p.Plane.size()))
        p.Plane.resize(p.Plane.size() + 8);
    p.Plane[p.Count++] = Plane;
}

void vcEndClipPlanes3() {}

int32_t vcClipPlaneCount3() { return Planes().Count; }

bool vcClipPolygonToPlanes3(std::span<vcTVector3> Vertices, int32_t& Count)
{
    if (Count < 0 || Count > vcClipBufferCapacity || Count > static_cast<int32_t>(Vertices.size()))
        return false;
    vcTClipBuffer* a = &vcClipBuffer(0);
    vcTClipBuffer* b = &vcClipBuffer(1);
    for (int32_t i = 0; i < Count; ++i)
        a->Vertex[i] = Vertices[i];
    a->Count = Count;
    const TClipPlanes& planes = Planes();
    for (int32_t k = 0; k < planes.Count; ++k) {
        const vcTVector4& plane = planes.Plane[k];
        b->Count = 0;
        auto append = [&](const vcTVector3& v) {
            if (b->Count >= vcClipBufferCapacity)
                return false;
            b->Vertex[b->Count++] = v;
            return true;
        };
        int32_t n = a->Count;
        // Each edge p-q adds its crossing point, if it has one, and then q when q is inside; p was
        // dealt with as the q of the edge before.
        for (int32_t i = 0; i < n; ++i) {
            const vcTVector3& p = a->Vertex[i];
            const vcTVector3& q = a->Vertex[(i + 1) % n];
            double d1 = Distance(plane, p), d2 = Distance(plane, q);
            bool ok = true;
            if (d1 >= 0 && d2 < 0)
                ok = append(Cut(p, q, d1, d2));
            else if (d1 < 0 && d2 >= 0)
                ok = append(Cut(p, q, d1, d2)) && append(q);
            else if (d1 >= 0 && d2 >= 0)
                ok = append(q);
            if (!ok)
                return false;
        }
        if (b->Count <= 2)
            return false;
        // Only the local pointers change places, so a names the newest polygon after each plane.
        std::swap(a, b);
    }
    if (a->Count > static_cast<int32_t>(Vertices.size()))
        return false;
    for (int32_t i = 0; i < a->Count; ++i)
        Vertices[i] = a->Vertex[i];
    Count = a->Count;
    return true;
}

}  // namespace polyra
