#include "engine/thick_line.h"

#include "core/error.h"
#include "engine/curves.h"
#include "engine/geometry.h"
#include "engine/vectors.h"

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

void TThickLine::AddVertex(const vcTVector2& P)
{
    Vertices.push_back(P);
    FInvalidated = true;
}

int32_t TThickLine::AddMeshVertex(const vcTVector2& P)
{
    MeshVertices.push_back(P);
    return int32_t(MeshVertices.size() - 1);
}

void TThickLine::ComposeTextureParameters()
{
    const TThickLineTexture& l = FTextureLine;
    const TThickLineTexture& r = FTextureJoinRound;
    const double w = FWidth;
    if (l.Width == 0 || l.Height == 0) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        TexC = TexL = TexR = TexRoundScale = nan;
        TexScale = TexRoundC = vcVector2(nan, nan);
        return;
    }
    const double u0 = double(l.ImagePos.X) / l.Width, u1 = u0 + double(l.ImageSize.X) / l.Width;
    TexC = (u0 + u1) / 2;
    TexRoundC = vcVector2((r.ImagePos.X + r.ImageSize.X / 2.0) / r.Width, (r.ImagePos.Y + r.ImageSize.Y / 2.0) / r.Height);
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

void TThickLine::Compose()
{
    if (!FInvalidated)
        return;
    ComposeTextureParameters();
    // Duplicate vertices.
    size_t kept = 0;
    for (size_t k = 0; k < Vertices.size(); ++k)
        if (kept == 0 || !vcVector2Same(Vertices[k], Vertices[kept - 1], 1e-9))
            Vertices[kept++] = Vertices[k];
    if (FClosed && kept > 1 && vcVector2Same(Vertices[kept - 1], Vertices[0], 0))
        --kept;
    Vertices.resize(kept);
    const int32_t n = int32_t(kept);
    if (n < 2)
        return;
    const double w = FWidth, h = w / 2;
    MeshVertices.clear();
    // The straight part of the output, known up front (joins and fans add more).
    const size_t segments = size_t(FClosed ? n : n - 1);
    MeshVertices.reserve(size_t(n) + 7 * segments);
    Triangles.reserve(6 * segments + 256);
    Lines.reserve(4 * segments + 256);
    for (const vcTVector2& v : Vertices)
        AddMeshVertex(v);
    TexCoords.assign(size_t(FClosed ? n + 1 : n), 0);
    for (int32_t k = 1; k < int32_t(TexCoords.size()); ++k)
        TexCoords[size_t(k)] =
            TexCoords[size_t(k - 1)] + Distance(Vertices[size_t(k - 1)], Vertices[size_t(k % n)]) * TexScale.Y;
    const int32_t quads = FClosed ? n : n - 1;
    // Every quad is written whole below.
    Quads.resize(size_t(quads));
    for (int32_t i = 0; i < quads; ++i) {
        const vcTVector2 a = Vertices[size_t(i)], b = Vertices[size_t((i + 1) % n)];
        const vcTVector2 d = vcVector2Normalize(vcVector2Subtract(b, a));
        const vcTVector2 nh = vcVector2(-d.Y * h, d.X * h);
        TThickLineQuad& q = Quads[size_t(i)];
        q.Indices = {AddMeshVertex(vcVector2Add(a, nh)), AddMeshVertex(vcVector2Subtract(a, nh)),
                     AddMeshVertex(vcVector2Subtract(b, nh)), AddMeshVertex(vcVector2Add(b, nh))};
        const double t0 = TexCoords[size_t(i)], t1 = TexCoords[size_t(i + 1)];
        q.TexCoords = {vcVector2(TexL, t0), vcVector2(TexR, t0), vcVector2(TexR, t1), vcVector2(TexL, t1)};
    }
    Triangles.clear();
    Lines.clear();
    if (FJoinStyle != jsNone) {
        const int32_t joins = FClosed ? quads : quads - 1;
        for (int32_t i = 0; i < joins; ++i)
            Join(i);
    }
    if (!FClosed)
        Caps();
    Segments();
    FInvalidated = false;
}

void TThickLine::Join(int32_t I)
{
    const int32_t n = VertexCount(), quads = QuadCount();
    TThickLineQuad& A = Quads[size_t(I)];
    TThickLineQuad& B = Quads[size_t((I + 1) % quads)];
    const vcTVector2 p0 = Vertices[size_t(I)], p1 = Vertices[size_t((I + 1) % n)], p2 = Vertices[size_t((I + 2) % n)];
    const int32_t c = (I + 1) % n;
    const double t1 = TexCoords[size_t(I + 1)];
    const double s = TexScale.Y;
    auto addLine = [this](int32_t From, int32_t To) {
        Lines.push_back({{From, To}});
    };
    const int turn = Orient2Dv(p0, p1, p2);
    if (turn == 0) {
        const double da = vcVector2Angle(vcVector2Subtract(p1, p0)), db = vcVector2Angle(vcVector2Subtract(p2, p1));
        if (std::abs(WrapAnglePi(db - da)) <= 1e-7) {
            B.Indices[0] = A.Indices[3];
            B.Indices[1] = A.Indices[2];
        } else {
            B.Indices[0] = A.Indices[2];
            B.Indices[1] = A.Indices[3];
            addLine(A.Indices[2], A.Indices[3]);
        }
        return;
    }
    const bool right = turn < 0;
    // Inner edges: right 1 -> 2, left 0 -> 3; outer edges the other pair.
    const int ia0 = right ? 1 : 0, ia1 = right ? 2 : 3;
    const int oa0 = right ? 0 : 1, oa1 = right ? 3 : 2;
    const vcTVector2 ai0 = MeshVertices[size_t(A.Indices[size_t(ia0)])], ai1 = MeshVertices[size_t(A.Indices[size_t(ia1)])];
    const vcTVector2 bi0 = MeshVertices[size_t(B.Indices[size_t(ia0)])], bi1 = MeshVertices[size_t(B.Indices[size_t(ia1)])];
    vcTVector2 params;
    if (!SegmentsIntersect(ai0, ai1, bi0, bi1, params) || params.X < 0 || params.X > 1 || params.Y < 0 ||
        params.Y > 1) {
        addLine(A.Indices[2], A.Indices[3]);
        addLine(B.Indices[0], B.Indices[1]);
        return;
    }
    const double ta = params.X, tb = params.Y;
    const vcTVector2 xin = vcVector2Lerp(ai0, ai1, ta);
    const vcTVector2 texA = vcVector2Lerp(A.TexCoords[size_t(ia0)], A.TexCoords[size_t(ia1)], ta);
    const vcTVector2 texB = vcVector2Lerp(B.TexCoords[size_t(ia0)], B.TexCoords[size_t(ia1)], tb);
    const vcTVector2 ao0 = MeshVertices[size_t(A.Indices[size_t(oa0)])], ao1 = MeshVertices[size_t(A.Indices[size_t(oa1)])];
    const vcTVector2 bo0 = MeshVertices[size_t(B.Indices[size_t(oa0)])], bo1 = MeshVertices[size_t(B.Indices[size_t(oa1)])];
    vcTVector2 xout = ao1;
    if (LineIntersectionParams(ao0, ao1, bo0, bo1, params))
        xout = vcVector2Lerp(ao0, ao1, params.X);
    const int32_t o = AddMeshVertex(xout);
    const int32_t wv = AddMeshVertex(xin);
    A.Indices[size_t(ia1)] = wv;
    A.TexCoords[size_t(ia1)] = texA;
    B.Indices[size_t(ia0)] = wv;
    B.TexCoords[size_t(ia0)] = texB;
    TThickLineJoinStyle style = FJoinStyle;
    if (style == jsMiter && Distance(xin, xout) > 2 * FWidth)
        style = jsBevel;
    const int32_t ao = A.Indices[size_t(oa1)], bo = B.Indices[size_t(oa0)];
    const vcTVector2 Ta = A.TexCoords[size_t(oa1)], Tb = B.TexCoords[size_t(oa0)];
    const vcTVector2 aoP = MeshVertices[size_t(ao)], boP = MeshVertices[size_t(bo)];
    auto addTriangle = [this](int32_t V0, int32_t V1, int32_t V2, vcTVector2 T0, vcTVector2 T1, vcTVector2 T2,
                              int BorderEdge) {
        TThickLineTriangle t;
        t.Indices = {V0, V1, V2};
        t.TexCoords = {T0, T1, T2};
        t.Edges[size_t(BorderEdge)] = true;
        Triangles.push_back(t);
    };
    switch (style) {
    case jsButt:
        addLine(ao, c);
        addLine(c, bo);
        break;
    case jsMiter:
        addTriangle(ao, c, o, Ta, vcVector2(TexC, t1), vcVector2(Ta.X, Ta.Y + s * Distance(xout, aoP)), 2);
        addTriangle(c, bo, o, vcVector2(TexC, TexCoords[size_t((I + 1) % n)]), Tb,
                    vcVector2(Tb.X, Tb.Y - s * Distance(xout, boP)), 1);
        break;
    case jsBevel: {
        const vcTVector2 m = Mid(aoP, boP);
        const double e = Distance(aoP, boP);
        const double u = right ? TexL + TexScale.X * Distance(m, p1) : TexR - TexScale.X * Distance(m, p1);
        addTriangle(ao, c, bo, Ta, vcVector2(u, t1 + s * e / 2), vcVector2(Ta.X, Ta.Y + s * e), 2);
        break;
    }
    case jsRound:
        RoundFan(p1, FWidth / 2, DirectionAngle(p1, aoP), DirectionAngle(p1, boP), !right, true,
                 FTextureMode == tmSingle, Ta, t1);
        break;
    default: break;
    }
}

void TThickLine::RoundFan(const vcTVector2& Centre, double Radius, double A0, double A1, bool CounterClockwise,
                          bool CentreIncluded, bool LineTexture, const vcTVector2& StartTex, double StartV)
{
    ArcVertices.clear();
    auto arcPoint = [&](double a) {
        const vcTVector2 dir = vcVector2(std::cos(a), std::sin(a));
        ArcVertices.push_back({vcVector2Add(Centre, vcVector2Scale(dir, Radius)),
                               vcVector2Add(TexRoundC, vcVector2Scale(dir, 0.5 * TexRoundScale))});
    };
    if (CentreIncluded)
        ArcVertices.push_back({Centre, TexRoundC});
    if (CounterClockwise && A0 > A1)
        A1 += TwoPi;
    if (!CounterClockwise && A0 < A1)
        A0 += TwoPi;
    double step = 2 * (A1 - A0);
    for (int k = 0; k < MaxArcHalvings; ++k) {
        step /= 2;
        if (Radius - Radius * std::cos(step / 2) <= FArcQuality)
            break;
    }
    if (step != 0)
        for (double a = A0; CounterClockwise ? a < A1 : a > A1; a += step)
            arcPoint(a);
    arcPoint(A1);
    const int32_t count = int32_t(ArcVertices.size());
    if (count < 3)
        return;
    const int32_t f = AddMeshVertex(ArcVertices[0].Pos);
    const double s = TexScale.Y;
    vcTVector2 T = StartTex;
    double V = StartV;
    for (int32_t k = 1; k <= count - 2; ++k) {
        const TArcVertex& pa = ArcVertices[size_t(k)];
        const TArcVertex& pb = ArcVertices[size_t(k + 1)];
        const int32_t a = AddMeshVertex(pa.Pos), b = AddMeshVertex(pb.Pos);
        vcTVector2 tf = ArcVertices[0].TexCoord, ta = pa.TexCoord, tb = pb.TexCoord;
        if (LineTexture) {
            const double d = Distance(Mid(pa.Pos, pb.Pos), ArcVertices[0].Pos), e = Distance(pa.Pos, pb.Pos);
            tf = vcVector2(CounterClockwise ? TexR - TexScale.X * d : TexL + TexScale.X * d, V + s * e / 2);
            ta = T;
            tb = vcVector2(T.X, T.Y + s * e);
            T = tb;
            V += s * e;
        }
        TThickLineTriangle t;
        t.TexIndex = LineTexture ? 0 : 1;
        const bool sideEdge = k == 1 && !CentreIncluded;
        if (CounterClockwise) {
            t.Indices = {f, a, b};
            t.TexCoords = {tf, ta, tb};
            t.Edges = {sideEdge, true, false};
        } else {
            t.Indices = {b, a, f};
            t.TexCoords = {tb, ta, tf};
            t.Edges = {true, sideEdge, false};
        }
        Triangles.push_back(t);
    }
}

void TThickLine::AxisAlignedCap(bool AtStart)
{
    const int32_t n = VertexCount();
    TThickLineQuad& q = AtStart ? Quads.front() : Quads.back();
    const vcTVector2 p = Vertices[size_t(AtStart ? 0 : n - 1)];
    const vcTVector2 d = AtStart ? vcVector2Subtract(Vertices[0], Vertices[1])
                                 : vcVector2Subtract(Vertices[size_t(n - 1)], Vertices[size_t(n - 2)]);
    const bool horizontal =
        FCapAlignment == caHorizontal || (FCapAlignment == caMajor && std::abs(d.X) >= std::abs(d.Y));
    // Long edges from the near corner to the far one.
    const int nearCorner[2] = {AtStart ? 0 : 3, AtStart ? 1 : 2};
    const int farCorner[2] = {AtStart ? 3 : 0, AtStart ? 2 : 1};
    vcTVector2 moved[2], tex[2];
    for (int e = 0; e < 2; ++e) {
        const vcTVector2 nP = MeshVertices[size_t(q.Indices[size_t(nearCorner[e])])];
        const vcTVector2 fP = MeshVertices[size_t(q.Indices[size_t(farCorner[e])])];
        double t;
        if (horizontal) {
            t = (p.Y - nP.Y) / (fP.Y - nP.Y);
            moved[e] = vcVector2(nP.X + t * (fP.X - nP.X), p.Y);
        } else {
            t = (p.X - nP.X) / (fP.X - nP.X);
            moved[e] = vcVector2(p.X, nP.Y + t * (fP.Y - nP.Y));
        }
        const vcTVector2 nT = q.TexCoords[size_t(nearCorner[e])], fT = q.TexCoords[size_t(farCorner[e])];
        tex[e] = vcVector2(nT.X, nT.Y + t * (fT.Y - nT.Y));
    }
    if (!(Distance(moved[0], moved[1]) <= 2 * FWidth))
        return;
    for (int e = 0; e < 2; ++e) {
        MeshVertices[size_t(q.Indices[size_t(nearCorner[e])])] = moved[e];
        q.TexCoords[size_t(nearCorner[e])] = tex[e];
    }
}

void TThickLine::Caps()
{
    const int32_t n = VertexCount();
    const double h = FWidth / 2, s = TexScale.Y;
    for (int end = 0; end < 2; ++end) {
        const bool atStart = end == 0;
        TThickLineQuad& q = atStart ? Quads.front() : Quads.back();
        const int32_t vi = atStart ? 0 : n - 1;
        vcTVector2 d = atStart ? vcVector2Subtract(Vertices[0], Vertices[1])
                               : vcVector2Subtract(Vertices[size_t(n - 1)], Vertices[size_t(n - 2)]);
        const double len = vcVector2Length(d);
        const bool displace = len > 1e-12;
        const vcTVector2 shift = displace ? vcVector2Scale(d, h / len) : vcVector2(0, 0);
        const double dv = atStart ? -h * s : h * s;
        switch (FCapStyle) {
        case csButt: break;
        case csAxisAligned: AxisAlignedCap(atStart); break;
        case csTriangular:
            if (displace) {
                MeshVertices[size_t(vi)] = vcVector2Add(MeshVertices[size_t(vi)], shift);
                TexCoords[size_t(vi)] += dv;
            }
            break;
        case csSquare:
            if (displace) {
                for (int corner : {atStart ? 0 : 3, atStart ? 1 : 2}) {
                    vcTVector2& m = MeshVertices[size_t(q.Indices[size_t(corner)])];
                    m = vcVector2Add(m, shift);
                    q.TexCoords[size_t(corner)].Y += dv;
                }
                MeshVertices[size_t(vi)] = vcVector2Add(MeshVertices[size_t(vi)], shift);
                TexCoords[size_t(vi)] += dv;
            }
            break;
        case csRound: {
            const vcTVector2 from = MeshVertices[size_t(q.Indices[atStart ? 1 : 3])];
            const vcTVector2 to = MeshVertices[size_t(q.Indices[atStart ? 0 : 2])];
            const double a0 = DirectionAngle(from, to);
            const double t = TexCoords[size_t(vi)];
            RoundFan(MeshVertices[size_t(vi)], h, a0, a0 + std::numbers::pi, true, true, FTextureMode == tmSingle,
                     vcVector2(TexR, t), t);
            break;
        }
        }
    }
}

void TThickLine::Segments()
{
    const int32_t n = VertexCount(), quads = QuadCount();
    const bool capVertex = FCapStyle == csTriangular || FCapStyle == csRound || FClosed;
    struct TEntry {
        int32_t Vertex;
        vcTVector2 Tex;
        bool Border;
    };
    // The outline: the border edges of the join and cap triangles made so
    // far, then those of each quad's triangles as they are made.
    const auto addBorders = [this](const TThickLineTriangle& t) {
        for (int edge = 0; edge < 3; ++edge)
            if (t.Edges[size_t(edge)])
                Lines.push_back({{t.Indices[size_t(edge)], t.Indices[size_t((edge + 1) % 3)]}});
    };
    for (const TThickLineTriangle& t : Triangles)
        addBorders(t);
    for (int32_t i = 0; i < quads; ++i) {
        const TThickLineQuad& q = Quads[size_t(i)];
        const bool first = i == 0 && FCapStyle != csRound && !FClosed;
        const bool last = i == quads - 1 && FCapStyle != csRound && !FClosed;
        TEntry e[6];
        int k = 0;
        if (i > 0 || capVertex)
            e[k++] = {i, vcVector2(TexC, TexCoords[size_t(i)]), first};
        e[k++] = {q.Indices[1], q.TexCoords[1], true};
        e[k++] = {q.Indices[2], q.TexCoords[2], last};
        if (i < quads - 1 || capVertex)
            e[k++] = {(i + 1) % n, vcVector2(TexC, TexCoords[size_t(i + 1)]), last};
        e[k++] = {q.Indices[3], q.TexCoords[3], true};
        e[k++] = {q.Indices[0], q.TexCoords[0], first};
        for (int j = 1; j <= k - 2; ++j) {
            TThickLineTriangle t;
            t.Indices = {e[0].Vertex, e[j].Vertex, e[j + 1].Vertex};
            t.TexCoords = {e[0].Tex, e[j].Tex, e[j + 1].Tex};
            t.Edges = {j == 1 && e[0].Border, e[j].Border, j + 1 == k - 1 && e[j + 1].Border};
            Triangles.push_back(t);
            addBorders(t);
        }
    }
}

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
    const int32_t count = vcStrokedPointCount(Points, Closed);
    TThickLine line;
    line.SetWidth(Width);
    line.SetClosed(Closed);
    line.SetArcQuality(0.0005);
    line.SetJoinStyle(JoinStyle);
    line.SetCapStyle(CapStyle);
    line.SetCapAlignment(caMajor);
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
    DrawThickPolyline(Width, false, jsNone, CapStyle, points, Outline);
}

}  // namespace polyra
