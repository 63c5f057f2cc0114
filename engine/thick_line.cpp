/*
 * Turns a polyline with a width into triangles and outline edges, and draws them. Setters store a
 * setting and mark the line stale; Compose does nothing unless it is stale, then derives the
 * texture scales, drops repeated points and runs TComposer. The composer builds a quad per
 * segment, lets joins and caps move or replace quad corners, and then cuts the quads into
 * triangles, so its steps must keep that order. They share MeshVertices, which the other arrays
 * index. The drawing functions read the finished arrays and need Compose to have run.
 */
#include "engine/thick_line.h"

#include "core/error.h"
#include "engine/curves.h"
#include "engine/geometry.h"
#include "engine/vectors.h"
#include "platform/memory_advice.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace polyra {

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;
// Round fans halve their step at most this often: a quality of zero or
// less still ends, with at most some 2^17 points on a full circle.
constexpr int MaxArcHalvings = 16;

double Distance(const vcTVector2& A, const vcTVector2& B) { return vcVector2Length(vcVector2Subtract(B, A)); }
vcTVector2 Mid(const vcTVector2& A, const vcTVector2& B) { return vcVector2((A.X + B.X) / 2, (A.Y + B.Y) / 2); }

}  // namespace

TThickLine::TThickLine() : TThickLineSettings(tmSeparate) {}

void TThickLineSettings::SetWidth(double Value)
{
    FWidth = Value;
    FInvalidated = true;
}

void TThickLineSettings::SetJoinStyle(TThickLineJoinStyle Value)
{
    FJoinStyle = Value;
    FInvalidated = true;
}

void TThickLineSettings::SetCapStyle(TThickLineCapStyle Value)
{
    FCapStyle = Value;
    FInvalidated = true;
}

void TThickLineSettings::SetCapAlignment(TThickLineCapAlignment Value)
{
    FCapAlignment = Value;
    // The alignment is read by axis-aligned caps alone, so with another cap style the mesh stays
    // valid. Switching to that style later marks the line stale through SetCapStyle.
    if (FCapStyle == csAxisAligned)
        FInvalidated = true;
}

void TThickLineSettings::SetClosed(bool Value)
{
    FClosed = Value;
    FInvalidated = true;
}

void TThickLineSettings::SetArcQuality(double Value)
{
    FArcQuality = Value;
    // RoundFan is the one reader of the arc quality, as it is of the texture mode and the round
    // image. Without round parts the mesh does not depend on them, and a later change of join or
    // cap style marks the line stale.
    if (RoundActive())
        FInvalidated = true;
}

void TThickLineSettings::SetTextureMode(TThickLineTextureMode Value)
{
    FTextureMode = Value;
    if (RoundActive())
        FInvalidated = true;
}

void TThickLineSettings::SetTextureLine(const TThickLineTexture& Value)
{
    FTextureLine = Value;
    FInvalidated = true;
}

void TThickLineSettings::SetTextureJoinRound(const TThickLineTexture& Value)
{
    // The sides must be equal because RoundFan scales both texture directions by the single
    // TexRoundScale, taken from the X size. The throw comes before the assignment, so a refused
    // image leaves the old one in place.
    if (Value.ImageSize.X != Value.ImageSize.Y)
        throw vialtro::EVialtroError("Round join image must be rectangular");
    FTextureJoinRound = Value;
    if (RoundActive())
        FInvalidated = true;
}

void TThickLineSettings::SetTextureScaled(bool Value)
{
    FTextureScaled = Value;
    FInvalidated = true;
}

// Marks the line stale, which a direct change to Vertices does not; code that writes the list
// itself relies on a setter call before Compose.
void TThickLine::AddVertex(const vcTVector2& P)
{
    Vertices.push_back(P);
    FInvalidated = true;
}

void TThickLine::ComposeTextureParameters()
{
    const TThickLineTexture& l = FTextureLine;
    const TThickLineTexture& r = FTextureJoinRound;
    const double w = FWidth;
    // Without a line texture the parameters become NaN, and so do the V values that Quads sums
    // from them. Compose makes the same test to pick the composer that stores no texture
    // coordinates, so the NaNs do not reach the triangles.
    if (l.Width == 0 || l.Height == 0) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        TexC = TexL = TexR = TexRoundScale = nan;
        TexScale = TexRoundC = vcVector2(nan, nan);
        return;
    }
    // Pixel positions become fractions of the texture: an image at 64, 128 wide, in a texture 256
    // wide spans 0.25 to 0.75, with its centre TexC at 0.5.
    const double u0 = double(l.ImagePos.X) / l.Width, u1 = u0 + double(l.ImageSize.X) / l.Width;
    TexC = (u0 + u1) / 2;
    TexRoundC = vcVector2((r.ImagePos.X + r.ImageSize.X / 2.0) / r.Width, (r.ImagePos.Y + r.ImageSize.Y / 2.0) / r.Height);
    // Scaled, the image's full width is stretched over the line's width, and Y follows X by the
    // texture's aspect so that the pattern is not distorted. Unscaled, one unit of length is one
    // texel: a width of 32 on a 256-wide texture centred at 0.5 covers 0.4375 to 0.5625.
    if (FTextureScaled) {
        TexL = u0;
        TexR = u1;
        TexScale.X = (u1 - u0) / w;
        TexScale.Y = TexScale.X * l.Width / l.Height;
        TexRoundScale = double(r.ImageSize.X) / r.Width;
    } else {
        TexL = TexC - (w / 2) / l.Width;
        TexR = TexC + (w / 2) / l.Width;
        TexScale = vcVector2(1.0 / l.Width, 1.0 / l.Height);
        TexRoundScale = w / r.ImageSize.X;
    }
}

// One pass per step: the quads (with the V of each vertex), the joins, the
// caps, then the segments' triangles and the whole outline. The texture
// coordinates are worked out and kept only WithTexture; everything else is
// the same either way.
template <bool WithTexture>
class TThickLine::TComposer {
public:
    explicit TComposer(TThickLine& Line) : L(Line), MV(Line.MeshVertices) {}

    void Run()
    {
        const int32_t n = L.VertexCount();
        const bool closed = L.FClosed;
        // A closed line has a further quad from its last vertex back to the first: 4 points give 4
        // quads closed and 3 open.
        const int32_t quads = closed ? n : n - 1;
        const size_t segments = size_t(quads);
        L.Triangles.clear();
        L.Lines.clear();
        L.QuadTexCoords.clear();
        L.TriangleTexCoords.clear();
        MV.clear();
        // The straight part of the output, known up front (joins and fans
        // add more); large arrays on huge pages, whose first touch is cheap.
        vialtro::platform::ReserveAdvised(MV, size_t(n) + 7 * segments);
        vialtro::platform::ReserveAdvised(L.Triangles, 6 * segments + 256);
        vialtro::platform::ReserveAdvised(L.Lines, 4 * segments + 256);
        if constexpr (WithTexture) {
            vialtro::platform::ReserveAdvised(L.QuadTexCoords, segments);
            vialtro::platform::ReserveAdvised(L.TriangleTexCoords, 6 * segments + 256);
        }
        // The line's own vertices come first, so index i in the mesh is centre vertex i and quad
        // i's corners start at n + 4 * i. Quads, Join and Segments rely on this layout.
        MV.insert(MV.end(), L.Vertices.begin(), L.Vertices.end());
        Quads(n, quads);
        if (L.FJoinStyle != jsNone) {
            // A closed line also joins its last quad to quad 0; an open line has one join fewer
            // than quads, so a single segment has none.
            const int32_t joins = closed ? quads : quads - 1;
            for (int32_t i = 0; i < joins; ++i)
                Join(i);
        }
        if (!closed)
            Caps();
        Segments();
    }

private:
    TThickLine& L;
    std::vector<vcTVector2>& MV;

    int32_t AddVertex(const vcTVector2& P)
    {
        MV.push_back(P);
        return int32_t(MV.size() - 1);
    }

    void AddLine(int32_t From, int32_t To) { L.Lines.push_back({{From, To}}); }

    // Edges[k] tells whether the side from vertex k to the next one lies on the outline. TexIndex
    // is 0 for the line texture and 1 for the round image. Triangles and TriangleTexCoords grow
    // together here, so one index serves both.
    void AddTriangle(int32_t V0, int32_t V1, int32_t V2, std::array<bool, 3> Edges, uint8_t TexIndex,
                     const vcTVector2& T0, const vcTVector2& T1, const vcTVector2& T2)
    {
        L.Triangles.push_back({{V0, V1, V2}, TexIndex, Edges});
        if constexpr (WithTexture)
            L.TriangleTexCoords.push_back({T0, T1, T2});
    }

    // Quad i from V[i] to V[(i + 1) mod n]: corners at the ends across the
    // unit direction, and the V of the end vertex from the segment's length.
    void Quads(int32_t n, int32_t quads)
    {
        const double h = L.FWidth / 2, s = L.TexScale.Y;
        const vcTVector2* v = L.Vertices.data();
        // There is one entry more than quads, so that the end of a closed line has its own V, the
        // full length, while its start keeps 0.
        L.TexCoords.resize(size_t(quads) + 1);
        double* t = L.TexCoords.data();
        t[0] = 0;
        L.Quads.clear();
        L.Quads.reserve(size_t(quads));
        for (int32_t i = 0; i < quads; ++i) {
            const vcTVector2 a = v[i], b = v[i + 1 < n ? i + 1 : 0];
            const vcTVector2 ab = vcVector2Subtract(b, a);
            const double length = vcVector2Length(ab);
            // The length is not zero here because Compose has dropped neighbouring points that
            // coincide, along with a closing point equal to the first.
            const vcTVector2 d = vcVector2(ab.X / length, ab.Y / length);
            // The left-hand normal times half the width. For width 2 from (0,0) to (10,0) it is
            // (0,1), and the corners 0 to 3 are (0,1), (0,-1), (10,-1), (10,1). Corners 0 and 3
            // are thus on the left with TexL, 1 and 2 on the right with TexR.
            const vcTVector2 nh = vcVector2(-d.Y * h, d.X * h);
            t[i + 1] = t[i] + length * s;
            MV.push_back(vcVector2Add(a, nh));
            MV.push_back(vcVector2Subtract(a, nh));
            MV.push_back(vcVector2Subtract(b, nh));
            MV.push_back(vcVector2Add(b, nh));
            const int32_t c = n + 4 * i;
            L.Quads.push_back({{c, c + 1, c + 2, c + 3}});
            if constexpr (WithTexture)
                L.QuadTexCoords.push_back({vcVector2(L.TexL, t[i]), vcVector2(L.TexR, t[i]),
                                           vcVector2(L.TexR, t[i + 1]), vcVector2(L.TexL, t[i + 1])});
        }
    }

    // The corner texture coordinates of quad Q (nothing without a texture).
    vcTVector2 QuadTex(int32_t Q, int Corner) const
    {
        if constexpr (WithTexture)
            return L.QuadTexCoords[size_t(Q)][size_t(Corner)];
        else
            return vcTVector2{};
    }
    void SetQuadTex(int32_t Q, int Corner, const vcTVector2& T)
    {
        if constexpr (WithTexture)
            L.QuadTexCoords[size_t(Q)][size_t(Corner)] = T;
    }

    void Join(int32_t I)
    {
        const int32_t n = L.VertexCount(), quads = L.QuadCount();
        const int32_t qa = I, qb = (I + 1) % quads;
        TThickLineQuad& A = L.Quads[size_t(qa)];
        TThickLineQuad& B = L.Quads[size_t(qb)];
        const vcTVector2 p0 = L.Vertices[size_t(I)], p1 = L.Vertices[size_t((I + 1) % n)],
                         p2 = L.Vertices[size_t((I + 2) % n)];
        const int32_t c = (I + 1) % n;
        const double t1 = L.TexCoords[size_t(I + 1)];
        const double s = L.TexScale.Y;
        const int turn = Orient2Dv(p0, p1, p2);
        if (turn == 0) {
            const double da = vcVector2Angle(vcVector2Subtract(p1, p0)), db = vcVector2Angle(vcVector2Subtract(p2, p1));
            // Straight on, the next quad simply starts at this quad's end corners. When the line
            // doubles back, left and right change places, so the corners are taken crosswise and
            // the end edge becomes part of the outline.
            if (std::abs(WrapAnglePi(db - da)) <= 1e-7) {
                B.Indices[0] = A.Indices[3];
                B.Indices[1] = A.Indices[2];
            } else {
                B.Indices[0] = A.Indices[2];
                B.Indices[1] = A.Indices[3];
                AddLine(A.Indices[2], A.Indices[3]);
            }
            return;
        }
        const bool right = turn < 0;
        // Inner edges: right 1 -> 2, left 0 -> 3; outer edges the other pair.
        const int ia0 = right ? 1 : 0, ia1 = right ? 2 : 3;
        const int oa0 = right ? 0 : 1, oa1 = right ? 3 : 2;
        const vcTVector2 ai0 = MV[size_t(A.Indices[size_t(ia0)])], ai1 = MV[size_t(A.Indices[size_t(ia1)])];
        const vcTVector2 bi0 = MV[size_t(B.Indices[size_t(ia0)])], bi1 = MV[size_t(B.Indices[size_t(ia1)])];
        vcTVector2 params;
        // The inner edges must cross within both segments. With a short segment or a sharp turn on
        // a wide line they may not; then the quads keep their own corners and overlap, and their
        // facing ends are outlined.
        if (!SegmentsIntersect(ai0, ai1, bi0, bi1, params) || params.X < 0 || params.X > 1 || params.Y < 0 ||
            params.Y > 1) {
            AddLine(A.Indices[2], A.Indices[3]);
            AddLine(B.Indices[0], B.Indices[1]);
            return;
        }
        const double ta = params.X, tb = params.Y;
        const vcTVector2 xin = vcVector2Lerp(ai0, ai1, ta);
        const vcTVector2 ao0 = MV[size_t(A.Indices[size_t(oa0)])], ao1 = MV[size_t(A.Indices[size_t(oa1)])];
        const vcTVector2 bo0 = MV[size_t(B.Indices[size_t(oa0)])], bo1 = MV[size_t(B.Indices[size_t(oa1)])];
        vcTVector2 xout = ao1;
        // The outer edges are cut as endless lines, so the parameter may pass 1. For width 2 along
        // (0,0), (10,0), (10,10) the inner crossing is (9,1) at ta = 0.9 and the outer one (11,-1)
        // at 1.1. If they have no crossing, the end of the first outer edge stands in.
        if (LineIntersectionParams(ao0, ao1, bo0, bo1, params))
            xout = vcVector2Lerp(ao0, ao1, params.X);
        const int32_t o = AddVertex(xout);
        const int32_t wv = AddVertex(xin);
        if constexpr (WithTexture) {
            // The crossing lies at a different fraction of each quad's inner edge, so each quad
            // gets its own texture coordinate there although the vertex is shared.
            const vcTVector2 texA = vcVector2Lerp(QuadTex(qa, ia0), QuadTex(qa, ia1), ta);
            const vcTVector2 texB = vcVector2Lerp(QuadTex(qb, ia0), QuadTex(qb, ia1), tb);
            SetQuadTex(qa, ia1, texA);
            SetQuadTex(qb, ia0, texB);
        }
        // The next join reads these corners again, so where it turns to the same side it works on
        // the edge already shortened here.
        A.Indices[size_t(ia1)] = wv;
        B.Indices[size_t(ia0)] = wv;
        TThickLineJoinStyle style = L.FJoinStyle;
        // The distance between the crossings is the width divided by the sine of half the corner
        // angle, so corners sharper than 60 degrees are bevelled. A right angle at width 2 gives
        // about 2.83, below the limit of 4, and keeps its point.
        if (style == jsMiter && Distance(xin, xout) > 2 * L.FWidth)
            style = jsBevel;
        const int32_t ao = A.Indices[size_t(oa1)], bo = B.Indices[size_t(oa0)];
        const vcTVector2 Ta = QuadTex(qa, oa1), Tb = QuadTex(qb, oa0);
        const vcTVector2 aoP = MV[size_t(ao)], boP = MV[size_t(bo)];
        switch (style) {
        // The wedge stays open, and the outline runs in to the centre vertex and out again.
        case jsButt:
            AddLine(ao, c);
            AddLine(c, bo);
            break;
        case jsMiter:
            if constexpr (WithTexture) {
                AddTriangle(ao, c, o, {false, false, true}, 0, Ta, vcVector2(L.TexC, t1),
                            vcVector2(Ta.X, Ta.Y + s * Distance(xout, aoP)));
                // This half continues the next quad, so its V at the centre is looked up with a
                // wrapped index. At the closing join that gives 0, where quad 0 starts, while t1
                // holds the full length.
                AddTriangle(c, bo, o, {false, true, false}, 0, vcVector2(L.TexC, L.TexCoords[size_t((I + 1) % n)]), Tb,
                            vcVector2(Tb.X, Tb.Y - s * Distance(xout, boP)));
            } else {
                AddTriangle(ao, c, o, {false, false, true}, 0, {}, {}, {});
                AddTriangle(c, bo, o, {false, true, false}, 0, {}, {}, {});
            }
            break;
        case jsBevel:
            if constexpr (WithTexture) {
                const vcTVector2 m = Mid(aoP, boP);
                const double e = Distance(aoP, boP);
                // The centre's U is measured inwards from the outer edge by its distance from the
                // middle of the bevel, and V runs on along the bevel by its length e. The line
                // texture thus goes round the corner at its normal scale.
                const double across = L.TexScale.X * Distance(m, p1);
                const double u = right ? L.TexL + across : L.TexR - across;
                AddTriangle(ao, c, bo, {false, false, true}, 0, Ta, vcVector2(u, t1 + s * e / 2),
                            vcVector2(Ta.X, Ta.Y + s * e));
            } else {
                AddTriangle(ao, c, bo, {false, false, true}, 0, {}, {}, {});
            }
            break;
        case jsRound:
            // The arc runs from this quad's outer corner to the next one's, counterclockwise on a
            // left turn. With tmSingle it carries on the line texture from Ta and t1; otherwise it
            // shows the round image.
            RoundFan(p1, L.FWidth / 2, DirectionAngle(p1, aoP), DirectionAngle(p1, boP), !right, true,
                     L.FTextureMode == tmSingle, Ta, t1);
            break;
        default: break;
        }
    }

    // Fills a sector with triangles around the first entry of ArcVertices, which is the centre
    // when CentreIncluded is set. The arc goes from angle A0 to A1 in the given direction, and
    // ArcVertices is scratch space cleared on each call.
    void RoundFan(const vcTVector2& Centre, double Radius, double A0, double A1, bool CounterClockwise,
                  bool CentreIncluded, bool LineTexture, const vcTVector2& StartTex, double StartV)
    {
        std::vector<TArcVertex>& arc = L.ArcVertices;
        arc.clear();
        auto arcPoint = [&](double a) {
            const vcTVector2 dir = vcVector2(std::cos(a), std::sin(a));
            vcTVector2 tex{};
            if constexpr (WithTexture)
                tex = vcVector2Add(L.TexRoundC, vcVector2Scale(dir, 0.5 * L.TexRoundScale));
            arc.push_back({vcVector2Add(Centre, vcVector2Scale(dir, Radius)), tex});
        };
        if (CentreIncluded)
            arc.push_back({Centre, L.TexRoundC});
        // Brings the angles into order for the direction of travel. Counterclockwise from 3 to -3
        // the end becomes about 3.283, a short step over the half turn instead of an empty loop.
        if (CounterClockwise && A0 > A1)
            A1 += TwoPi;
        if (!CounterClockwise && A0 < A1)
            A0 += TwoPi;
        // Starts at twice the sweep because the loop halves before it tests, so the whole sweep is
        // the first candidate. The test is the gap between chord and arc: for a half circle of
        // radius 1 and a quality of 0.0005 it ends at pi / 64, with a gap of about 0.0003.
        // Clockwise the step is negative, which the cosine ignores.
        double step = 2 * (A1 - A0);
        for (int k = 0; k < MaxArcHalvings; ++k) {
            step /= 2;
            if (Radius - Radius * std::cos(step / 2) <= L.FArcQuality)
                break;
        }
        if (step != 0)
            for (double a = A0; CounterClockwise ? a < A1 : a > A1; a += step)
                arcPoint(a);
        // The end is added by itself, so the arc meets the corner at A1 whatever rounding the
        // summed steps have gathered.
        arcPoint(A1);
        const int32_t count = int32_t(arc.size());
        if (count < 3)
            return;
        const int32_t f = AddVertex(arc[0].Pos);
        const double s = L.TexScale.Y;
        vcTVector2 T = StartTex;
        double V = StartV;
        const uint8_t texIndex = LineTexture ? 0 : 1;
        for (int32_t k = 1; k <= count - 2; ++k) {
            const TArcVertex& pa = arc[size_t(k)];
            const TArcVertex& pb = arc[size_t(k + 1)];
            const int32_t a = AddVertex(pa.Pos), b = AddVertex(pb.Pos);
            vcTVector2 tf = arc[0].TexCoord, ta = pa.TexCoord, tb = pb.TexCoord;
            if constexpr (WithTexture)
                if (LineTexture) {
                    // With the line texture a triangle is mapped like a small bevel: the chord
                    // lies on the texture's outer edge and advances V by its length, and the hub
                    // lies inwards by its distance d. T and V carry the position on to the next
                    // triangle.
                    const double d = Distance(Mid(pa.Pos, pb.Pos), arc[0].Pos), e = Distance(pa.Pos, pb.Pos);
                    tf = vcVector2(CounterClockwise ? L.TexR - L.TexScale.X * d : L.TexL + L.TexScale.X * d,
                                   V + s * e / 2);
                    ta = T;
                    tb = vcVector2(T.X, T.Y + s * e);
                    T = tb;
                    V += s * e;
                }
            const bool sideEdge = k == 1 && !CentreIncluded;
            // A clockwise fan lists its vertices backwards, so triangles of both directions wind
            // the same way. The edge flags are reordered to match, leaving the chord on the
            // outline.
            if (CounterClockwise)
                AddTriangle(f, a, b, {sideEdge, true, false}, texIndex, tf, ta, tb);
            else
                AddTriangle(b, a, f, {true, sideEdge, false}, texIndex, tb, ta, tf);
        }
    }

    // Cuts an end of the line along a horizontal or vertical line through its end point, by
    // sliding the two end corners along the quad's long edges. It works on the corners as the
    // joins left them.
    void AxisAlignedCap(bool AtStart)
    {
        const int32_t n = L.VertexCount();
        const int32_t qi = AtStart ? 0 : L.QuadCount() - 1;
        const TThickLineQuad& q = L.Quads[size_t(qi)];
        const vcTVector2 p = L.Vertices[size_t(AtStart ? 0 : n - 1)];
        const vcTVector2 d = AtStart ? vcVector2Subtract(L.Vertices[0], L.Vertices[1])
                                     : vcVector2Subtract(L.Vertices[size_t(n - 1)], L.Vertices[size_t(n - 2)]);
        const bool horizontal =
            L.FCapAlignment == caHorizontal || (L.FCapAlignment == caMajor && std::abs(d.X) >= std::abs(d.Y));
        // Long edges from the near corner to the far one.
        const int nearCorner[2] = {AtStart ? 0 : 3, AtStart ? 1 : 2};
        const int farCorner[2] = {AtStart ? 3 : 0, AtStart ? 2 : 1};
        vcTVector2 moved[2], tex[2];
        for (int e = 0; e < 2; ++e) {
            const vcTVector2 nP = MV[size_t(q.Indices[size_t(nearCorner[e])])];
            const vcTVector2 fP = MV[size_t(q.Indices[size_t(farCorner[e])])];
            double t;
            if (horizontal) {
                // The fraction of the long edge at which it reaches the cut; it is negative where
                // the corner has to move outwards. An edge parallel to the cut divides by zero,
                // which the length test below deals with.
                t = (p.Y - nP.Y) / (fP.Y - nP.Y);
                moved[e] = vcVector2(nP.X + t * (fP.X - nP.X), p.Y);
            } else {
                t = (p.X - nP.X) / (fP.X - nP.X);
                moved[e] = vcVector2(p.X, nP.Y + t * (fP.Y - nP.Y));
            }
            const vcTVector2 nT = QuadTex(qi, nearCorner[e]), fT = QuadTex(qi, farCorner[e]);
            // The corner slides along its edge, so V changes in proportion and U stays.
            tex[e] = vcVector2(nT.X, nT.Y + t * (fT.Y - nT.Y));
        }
        // Written as a negated <= so that NaN is refused too. At width 2 a horizontal cut through
        // a line rising at 45 degrees is about 2.83 long and accepted; at 20 degrees it is about
        // 5.85, over the limit of 4, and the end stays square. Both corners are worked out before
        // either is written, so a refusal leaves the quad as it was.
        if (!(Distance(moved[0], moved[1]) <= 2 * L.FWidth))
            return;
        for (int e = 0; e < 2; ++e) {
            MV[size_t(q.Indices[size_t(nearCorner[e])])] = moved[e];
            SetQuadTex(qi, nearCorner[e], tex[e]);
        }
    }

    void Caps()
    {
        const int32_t n = L.VertexCount();
        const double h = L.FWidth / 2, s = L.TexScale.Y;
        for (int end = 0; end < 2; ++end) {
            const bool atStart = end == 0;
            const int32_t qi = atStart ? 0 : L.QuadCount() - 1;
            const TThickLineQuad& q = L.Quads[size_t(qi)];
            const int32_t vi = atStart ? 0 : n - 1;
            // Points outwards, away from the line, at both ends. V grows along the line, so
            // extending the start lowers it and extending the end raises it; hence the sign of dv.
            vcTVector2 d = atStart ? vcVector2Subtract(L.Vertices[0], L.Vertices[1])
                                   : vcVector2Subtract(L.Vertices[size_t(n - 1)], L.Vertices[size_t(n - 2)]);
            const double len = vcVector2Length(d);
            const bool displace = len > 1e-12;
            const vcTVector2 shift = displace ? vcVector2Scale(d, h / len) : vcVector2(0, 0);
            const double dv = atStart ? -h * s : h * s;
            switch (L.FCapStyle) {
            case csButt: break;
            case csAxisAligned: AxisAlignedCap(atStart); break;
            case csTriangular:
                if (displace) {
                    // Moves the end's centre vertex in the mesh out by half the width, leaving the
                    // entry in Vertices alone. Segments then takes this vertex into the quad's
                    // polygon, which gives the point.
                    MV[size_t(vi)] = vcVector2Add(MV[size_t(vi)], shift);
                    L.TexCoords[size_t(vi)] += dv;
                }
                break;
            case csSquare:
                if (displace) {
                    // The end corners and the centre vertex move out together: for width 2 from
                    // (0,0) to (10,0) the ends come to lie at x = -1 and x = 11.
                    for (int corner : {atStart ? 0 : 3, atStart ? 1 : 2}) {
                        vcTVector2& m = MV[size_t(q.Indices[size_t(corner)])];
                        m = vcVector2Add(m, shift);
                        if constexpr (WithTexture)
                            L.QuadTexCoords[size_t(qi)][size_t(corner)].Y += dv;
                    }
                    MV[size_t(vi)] = vcVector2Add(MV[size_t(vi)], shift);
                    L.TexCoords[size_t(vi)] += dv;
                }
                break;
            case csRound: {
                const vcTVector2 from = MV[size_t(q.Indices[atStart ? 1 : 3])];
                const vcTVector2 to = MV[size_t(q.Indices[atStart ? 0 : 2])];
                // The corners are chosen so that a counterclockwise half turn passes outside the
                // line. For a line running to the right the start sweeps from 90 to 270 degrees
                // and the end from -90 to 90.
                const double a0 = DirectionAngle(from, to);
                const double t = L.TexCoords[size_t(vi)];
                RoundFan(MV[size_t(vi)], h, a0, a0 + std::numbers::pi, true, true, L.FTextureMode == tmSingle,
                         vcVector2(L.TexR, t), t);
                break;
            }
            }
        }
    }

    void AddBorders(const TThickLineTriangle& T)
    {
        for (int edge = 0; edge < 3; ++edge)
            if (T.Edges[size_t(edge)])
                AddLine(T.Indices[size_t(edge)], T.Indices[size_t((edge + 1) % 3)]);
    }

    // Each quad's outline polygon fanned from its first entry; the outline:
    // the border edges of the join and cap triangles, then those of each
    // quad's triangles as they are made.
    void Segments()
    {
        const int32_t n = L.VertexCount(), quads = L.QuadCount();
        // capVertex puts the centre vertex of the line's two ends into the polygon: as the tip of
        // a triangular cap, to meet a round fan, or to meet the neighbour on a closed line. ends
        // tells whether the end edges are on the outline, which they are not where a fan or
        // another quad adjoins.
        const bool capVertex = L.FCapStyle == csTriangular || L.FCapStyle == csRound || L.FClosed;
        const bool ends = L.FCapStyle != csRound && !L.FClosed;
        const double texC = L.TexC;
        const double* t = L.TexCoords.data();
        struct TEntry {
            int32_t Vertex;
            vcTVector2 Tex;
            bool Border;
        };
        // Done before the quads add their triangles, whose borders are added as they are made; a
        // later pass over the whole list would outline those twice.
        for (size_t k = 0, joinsAndCaps = L.Triangles.size(); k < joinsAndCaps; ++k)
            AddBorders(L.Triangles[k]);
        for (int32_t i = 0; i < quads; ++i) {
            const TThickLineQuad& q = L.Quads[size_t(i)];
            const bool first = i == 0 && ends;
            const bool last = i == quads - 1 && ends;
            const bool start = i > 0 || capVertex, end = i < quads - 1 || capVertex;
            const vcTVector2 t0 = vcVector2(texC, t[i]), t1 = vcVector2(texC, t[i + 1]);
            // The usual case for inner quads, written out without the entry list. It gives four
            // triangles around the start vertex, with the two long sides as the outline.
            if (start && end && !first && !last) {
                // Six entries, the long sides on the border.
                const int32_t s0 = i, s1 = (i + 1) % n;
                const auto& ct = QuadCorners(i);
                AddTriangle(s0, q.Indices[1], q.Indices[2], {false, true, false}, 0, t0, ct[1], ct[2]);
                AddLine(q.Indices[1], q.Indices[2]);
                AddTriangle(s0, q.Indices[2], s1, {false, false, false}, 0, t0, ct[2], t1);
                AddTriangle(s0, s1, q.Indices[3], {false, false, false}, 0, t0, t1, ct[3]);
                AddTriangle(s0, q.Indices[3], q.Indices[0], {false, true, false}, 0, t0, ct[3], ct[0]);
                AddLine(q.Indices[3], q.Indices[0]);
                continue;
            }
            // The general case: Border belongs to the edge from an entry to the next, and the last
            // entry's edge closes the polygon. A single segment with butt caps has four entries,
            // two triangles and four outlined sides; with triangular caps it has six entries and
            // four triangles.
            TEntry e[6];
            int k = 0;
            if (start)
                e[k++] = {i, t0, first};
            e[k++] = {q.Indices[1], QuadTex(i, 1), true};
            e[k++] = {q.Indices[2], QuadTex(i, 2), last};
            if (end)
                e[k++] = {(i + 1) % n, t1, last};
            e[k++] = {q.Indices[3], QuadTex(i, 3), true};
            e[k++] = {q.Indices[0], QuadTex(i, 0), first};
            for (int j = 1; j <= k - 2; ++j) {
                // The first triangle alone has the polygon's first edge and the last one alone its
                // closing edge. The diagonals between them are not marked, so they stay out of the
                // outline.
                AddTriangle(e[0].Vertex, e[j].Vertex, e[j + 1].Vertex,
                            {j == 1 && e[0].Border, e[j].Border, j + 1 == k - 1 && e[j + 1].Border}, 0, e[0].Tex,
                            e[j].Tex, e[j + 1].Tex);
                AddBorders(L.Triangles.back());
            }
        }
    }

    // The four corner texture coordinates of quad Q (unused without a texture).
    const std::array<vcTVector2, 4>& QuadCorners(int32_t Q) const
    {
        static constexpr std::array<vcTVector2, 4> none{};
        if constexpr (WithTexture)
            return L.QuadTexCoords[size_t(Q)];
        else
            return none;
    }
};

void TThickLine::Compose()
{
    if (!FInvalidated)
        return;
    ComposeTextureParameters();
    // Duplicate vertices.
    size_t kept = 0;
    // Packs the list in place and compares with the last point kept, so a run of points that each
    // lie within 1e-9 of it shrinks to that one. The write index never passes the read index.
    for (size_t k = 0; k < Vertices.size(); ++k)
        if (kept == 0 || !vcVector2Same(Vertices[k], Vertices[kept - 1], 1e-9))
            Vertices[kept++] = Vertices[k];
    // Quads makes the way back to the first vertex itself, so a repeated closing point would yield
    // a segment of zero length.
    if (FClosed && kept > 1 && vcVector2Same(Vertices[kept - 1], Vertices[0], 0))
        --kept;
    Vertices.resize(kept);
    // A line needs two separate points. With fewer nothing is composed and the line stays stale,
    // so the next Compose tries again.
    if (kept < 2)
        return;
    FTextured = FTextureLine.Width != 0 && FTextureLine.Height != 0;
    if (FTextured)
        TComposer<true>(*this).Run();
    else
        TComposer<false>(*this).Run();
    FInvalidated = false;
}

// Tests the triangles of the last Compose one by one, so the cost grows with the mesh and a
// changed setting shows after the next Compose.
bool TThickLine::ContainsPoint(const vcTVector2& P) const
{
    for (const TThickLineTriangle& t : Triangles)
        if (PointInTriangleV(P, MeshVertices[size_t(t.Indices[0])], MeshVertices[size_t(t.Indices[1])],
                             MeshVertices[size_t(t.Indices[2])]))
            return true;
    return false;
}

void DrawThickLineTriangles(const TThickLine& Line)
{
    for (const TThickLineTriangle& t : Line.Triangles)
        vcTriangleFilled2v(Line.MeshVertices[size_t(t.Indices[0])], Line.MeshVertices[size_t(t.Indices[1])],
                           Line.MeshVertices[size_t(t.Indices[2])]);
}

void DrawThickLineOutline(const TThickLine& Line)
{
    for (const TThickLineLine& l : Line.Lines)
        vcLine2v(Line.MeshVertices[size_t(l.Indices[0])], Line.MeshVertices[size_t(l.Indices[1])]);
}

// Points whose ends meet within Eps count as closed: Closed is set and the repeated last point is
// left out of the count. A square given as 5 points gives 4. If Closed is already set the count is
// unchanged, and Compose drops an exact repeat.
int32_t vcStrokedPointCount(const TListOfVector2& Points, bool& Closed)
{
    int32_t count = Points.Count();
    if (!Closed && Points.IsClosed(Eps)) {
        --count;
        Closed = true;
    }
    return count;
}

void DrawThickPolyline(double Width, bool Closed, TThickLineJoinStyle JoinStyle, TThickLineCapStyle CapStyle,
                       const TListOfVector2& Points, bool Outline)
{
    // Has to come before SetClosed, because it may turn the local Closed on.
    const int32_t count = vcStrokedPointCount(Points, Closed);
    TThickLine line;
    line.SetWidth(Width);
    line.SetClosed(Closed);
    line.SetArcQuality(0.0005);
    line.SetJoinStyle(JoinStyle);
    line.SetCapStyle(CapStyle);
    line.SetCapAlignment(caMajor);
    // Replaces the list without marking the line stale; the setter calls above have already done
    // that.
    line.Vertices.assign(Points.Data(), Points.Data() + count);
    line.Compose();
    DrawThickLineTriangles(line);
    if (Outline)
        DrawThickLineOutline(line);
}

void DrawThickSegment(double Width, TThickLineCapStyle CapStyle, double X1, double Y1, double X2, double Y2,
                      bool Outline)
{
    TListOfVector2 points;
    points.Add(X1, Y1);
    points.Add(X2, Y2);
    // One segment has no corner, hence jsNone. If both ends coincide Compose keeps one point and
    // nothing is drawn.
    DrawThickPolyline(Width, false, jsNone, CapStyle, points, Outline);
}

}  // namespace polyra
