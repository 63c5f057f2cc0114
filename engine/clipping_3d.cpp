/*
 * Cuts the engine-wide vcClip3 against six planes in turn, using vcClipDistance3 both to tell
 * inside from outside and to place the cut. A line is shortened in place in the current list; a
 * polygon is rebuilt in the other list at each plane, and then the two lists change roles. The
 * current list, and Count for a polygon, must be filled first, and a false result can leave it
 * partly clipped.
 */
#include "engine/clipping_3d.h"

namespace polyra {

vcTClipPolygon3 vcClip3;

namespace {

vcTClipVertex3 Cut(const vcTClipVertex3& A, const vcTClipVertex3& B, double T, bool Texture)
{
    vcTClipVertex3 c;
    c.X = A.X + T * (B.X - A.X);
    c.Y = A.Y + T * (B.Y - A.Y);
    c.Z = A.Z + T * (B.Z - A.Z);
    c.W = A.W + T * (B.W - A.W);
    c.Color = vcLerpColor3(A.Color, B.Color, T);
    // Without Texture the cut point takes A's coordinates, so the new end of a cut line carries
    // those of p[0].
    if (Texture) {
        c.S = A.S + T * (B.S - A.S);
        c.T = A.T + T * (B.T - A.T);
        c.R = A.R + T * (B.R - A.R);
        c.Q = A.Q + T * (B.Q - A.Q);
    } else {
        c.S = A.S;
        c.T = A.T;
        c.R = A.R;
        c.Q = A.Q;
    }
    return c;
}

}  // namespace

double vcClipDistance3(const vcTClipVertex3& V, int32_t Plane)
{
    switch (Plane) {
    case 0: return V.X + V.W;
    case 1: return V.W - V.X;
    case 2: return V.Y + V.W;
    case 3: return V.W - V.Y;
    case 4: return V.Z;
    default: return V.W - V.Z;
    }
}

uint32_t vcLerpColor3(uint32_t A, uint32_t B, double T)
{
    uint32_t r = 0;
    for (int32_t s = 0; s < 32; s += 8) {
        double a = (A >> s) & 255, b = (B >> s) & 255;
        double c = a + T * (b - a);
        // The cast drops the fraction: 0 and 255 at T = 0.5 give 127.5 and then 127. The clamp
        // keeps a T outside 0..1 from spilling into the next channel.
        int32_t v = static_cast<int32_t>(c);
        v = v < 0 ? 0 : (v > 255 ? 255 : v);
        r |= uint32_t(v) << s;
    }
    return r;
}

bool vcSWClipLineToPlane3(int32_t Plane)
{
    vcTClipVertex3* p = vcClip3.Polygon();
    double a = vcClipDistance3(p[0], Plane), b = vcClipDistance3(p[1], Plane);
    if (a < 0 && b < 0)
        return false;
    if ((a >= 0) == (b >= 0))
        return true;
    // The signs differ here, so a - b is not 0; distances -1 and 3 cut at -1 / -4 = 0.25 of the
    // way from p[0].
    vcTClipVertex3 c = Cut(p[0], p[1], a / (a - b), false);
    if (a < 0)
        p[0] = c;
    else
        p[1] = c;
    return true;
}

bool vcSWClipLine3()
{
    for (int32_t k = 0; k < 6; ++k)
        if (!vcSWClipLineToPlane3(k))
            return false;
    return true;
}

void vcSWAddClipOutputVertex3(const vcTClipVertex3& Vertex)
{
    // A vertex beyond the sixteenth is dropped without notice.
    if (vcClip3.OutputCount < vcClipPolygonCapacity3)
        vcClip3.Output()[vcClip3.OutputCount++] = Vertex;
}

bool vcSWClipPolygon3()
{
    vcTClipPolygon3& c = vcClip3;
    for (int32_t k = 0; k < 6; ++k) {
        const vcTClipVertex3* in = c.Polygon();
        c.OutputCount = 0;
        for (int32_t j = 0; j < c.Count; ++j) {
            const vcTClipVertex3& a = in[j];
            const vcTClipVertex3& b = in[(j + 1) % c.Count];
            double u = vcClipDistance3(a, k), v = vcClipDistance3(b, k);
            if (u >= 0 && v < 0) {
                vcSWAddClipOutputVertex3(Cut(a, b, u / (u - v), true));
            } else if (u < 0 && v >= 0) {
                vcSWAddClipOutputVertex3(Cut(a, b, u / (u - v), true));
                vcSWAddClipOutputVertex3(b);
            } else if (u >= 0 && v >= 0) {
                vcSWAddClipOutputVertex3(b);
            }
        }
        if (c.OutputCount < 3)
            return false;
        // Six passes exchange the lists an even number of times, so on success Current ends where
        // it began.
        c.Current = 1 - c.Current;
        c.Count = c.OutputCount;
    }
    return true;
}

}  // namespace polyra
