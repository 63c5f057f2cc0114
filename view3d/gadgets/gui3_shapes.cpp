/*
 * Computes outlines as point lists and turns them into line or triangle meshes. Gui3ArmBase is the
 * common source of the arm geometry: Gui3ArmShape and Gui3RingArcs both take their angles from it,
 * so for equal radius and length the arm and the ring end on matching base points. The functions
 * that return a mesh pointer leave its ownership to the caller.
 */
#include "view3d/gadgets/gui3_shapes.h"

#include "engine/generator_path.h"
#include "engine/geometry.h"
#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/mesh_generators.h"
#include "engine/triangle_mesh.h"
#include "engine/vector_text.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double Deg = Pi / 180;
}  // namespace

vcTVector2 Gui3Point(double X, double Y)
{
    vcTVector2 v;
    v.X = X;
    v.Y = Y;
    return v;
}

std::vector<vcTVector2> Gui3ArcPoints(double R, double A0, double A1)
{
    // vcPathArc leaves its result in the shared vcPathPoints, of which the first vcPathCount
    // entries count. They are copied out at once, before another arc can replace them.
    vcPathArc(1, 0, 0, R, A0, A1, true);
    return {vcPathPoints.begin(), vcPathPoints.begin() + vcPathCount};
}

void Gui3AddPolyline(vcTLineMesh& M, const std::vector<vcTVector2>& P)
{
    // Offsets the line indices, so several polylines can share a mesh. The line stays open: three
    // points give two lines, one point a lone vertex, none nothing.
    const int32_t first = M.VertexCount;
    for (const vcTVector2& p : P)
        M.AddVertex(p.X, p.Y, 0);
    for (int32_t i = 0; i + 1 < int32_t(P.size()); ++i)
        M.AddLine(first + i, first + i + 1);
}

vcTTriangleMesh* Gui3Fill(const std::vector<vcTVector2>& P)
{
    auto m = std::make_unique<vcTTriangleMesh>();
    double area = 0;
    for (size_t i = 0; i < P.size(); ++i) {
        const vcTVector2& a = P[i];
        const vcTVector2& b = P[(i + 1) % P.size()];
        // Sums up to twice the signed area, positive for a counter-clockwise outline; only the
        // sign is used, to choose the direction for Tesselate. The square (0,0), (1,0), (1,1),
        // (0,1) gives 2 and so -1.
        area += a.X * b.Y - b.X * a.Y;
        m->AddVertex(a.X, a.Y, 0);
    }
    m->Tesselate(area > 0 ? -1 : 1);
    m->Finalize();
    return m.release();
}

template <class TPlace>
void Gui3AddText(vcTLineMesh& Mesh, double Scale, const char* Text, TPlace Place)
{
    std::unique_ptr<vcTLineMesh> t = vcVectorTextMeshHeight(Scale, Text);
    t->CalculateBoundingBox();
    const vcTVector2 at = Place(t->Size.X, t->Size.Y);
    Mesh.MergeWith(*t, vcMatrix4Translation(at.X - t->BoundingBox.P1.X, at.Y - t->BoundingBox.P1.Y, 0));
}

TGui3ArmBase Gui3ArmBase(double R, double L)
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    TGui3ArmBase b;
    if (CircleLineIntersection(0, 24, L, 0, 0, 0, R, x1, y1, x2, y2) == 2)
        return b;  // the line misses the circle: the arm starts at the centre
    // The crossing farther along the line, which runs towards +x.
    b.X = x2 > x1 ? x2 : x1;
    b.Y = x2 > x1 ? y2 : y1;
    return b;
}

std::vector<vcTVector2> Gui3ArmShape(double R, double L)
{
    const TGui3ArmBase arm = Gui3ArmBase(R, L);
    // The lower base point mirrors the upper one, hence the negated Y. In the case R = 24, L = 32
    // the arc runs from about -16.3 to 16.3 degrees.
    std::vector<vcTVector2> shape = Gui3ArcPoints(R, std::atan2(-arm.Y, arm.X), std::atan2(arm.Y, arm.X));
    // The first point is not repeated after the tip, as Gui3Fill joins the last point to the
    // first.
    shape.push_back(Gui3Point(L, 0));
    return shape;
}

void Gui3RingArcs(double R2, double R3, double L, std::vector<vcTVector2>& Inner, std::vector<vcTVector2>& Outer)
{
    // Each radius needs its own base angle, because the arm narrows towards its tip. Both arcs run
    // counter-clockwise, so one must be reversed to join them into a single outline.
    const TGui3ArmBase b2 = Gui3ArmBase(R2, L), b3 = Gui3ArmBase(R3, L);
    const double a2 = std::atan2(b2.Y, b2.X), a3 = std::atan2(b3.Y, b3.X);
    Inner = Gui3ArcPoints(R2, a2, Pi / 2 - a2);
    Outer = Gui3ArcPoints(R3, a3, Pi / 2 - a3);
}

std::vector<TGui3Mark> Gui3Marks(double A)
{
    const double gap = A + double(float(2 * Deg));
    std::vector<TGui3Mark> marks;
    for (int32_t n = 0; n * 5 < 360; ++n) {
        const double a = n * 5 * Deg;
        bool nearArm = false;
        // q goes up to 4 so that marks just below 360 degrees are measured against the arm at 0 as
        // well. With A = 10 degrees the gap is 12: 350 and 355 are dropped, 345 stays.
        for (int32_t q = 0; q <= 4; ++q)
            nearArm = nearArm || std::abs(a - q * Pi / 2) <= gap;
        if (nearArm)
            continue;
        // The test for 9 comes first, since those indices also divide by 3: n = 9 (45 degrees)
        // gives 32, n = 6 gives 16, n = 7 gives 8.
        marks.push_back({a, n % 9 == 0 ? 32.0 : n % 3 == 0 ? 16.0 : 8.0});
    }
    return marks;
}

vcTLineMesh* Gui3MarksMesh(double A, double R)
{
    auto* marks = new vcTLineMesh();
    for (const TGui3Mark& m : Gui3Marks(A)) {
        const double c = std::cos(m.Angle), s = std::sin(m.Angle);
        // Length counts from R, not from the start of the stroke at R + 4, so the strokes drawn
        // are 28, 12 and 4 long.
        Gui3AddPolyline(*marks, {Gui3Point((R + 4) * c, (R + 4) * s), Gui3Point((R + m.Length) * c, (R + m.Length) * s)});
    }
    marks->CalculateBoundingBox();
    return marks;
}

vcTLineMesh* Gui3LettersMesh(double R1, double R2)
{
    vcSetVectorTextFont("Arial", 0, 32);
    auto* text = new vcTLineMesh();
    // Each lambda returns the text's lower left corner, so W and H are subtracted where the text
    // must end at the radius: the top of "S" lies at -R1.
    Gui3AddText(*text, 1, "N", [&](double W, double) { return Gui3Point(-W / 2, R1); });
    Gui3AddText(*text, 1, "S", [&](double W, double H) { return Gui3Point(-W / 2, -R1 - H); });
    Gui3AddText(*text, 1, "E", [&](double, double H) { return Gui3Point(R1, -H / 2); });
    Gui3AddText(*text, 1, "W", [&](double W, double H) { return Gui3Point(-R1 - W, -H / 2); });
    Gui3AddText(*text, 0.5, "NE", [&](double, double) { return Gui3Point(R2, R2); });
    Gui3AddText(*text, 0.5, "NW", [&](double W, double) { return Gui3Point(-R2 - W, R2); });
    Gui3AddText(*text, 0.5, "SE", [&](double, double H) { return Gui3Point(R2, -R2 - H); });
    Gui3AddText(*text, 0.5, "SW", [&](double W, double H) { return Gui3Point(-R2 - W, -R2 - H); });
    text->CalculateBoundingBox();
    return text;
}

}  // namespace vialtro
