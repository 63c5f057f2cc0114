#include "view3d/gadgets/gui3_compass.h"

#include "core/translate.h"
#include "engine/generator_path.h"
#include "engine/geometry.h"
#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/mesh_generators.h"
#include "engine/triangle_mesh.h"
#include "engine/vector_text.h"
#include "engine/vectors.h"

#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Deg = Pi / 180;
constexpr double ArmLength = 160, DiscRadius = 32, RingInner = 96, RingOuter = 104;
constexpr double LetterRadius = 164, DiagonalRadius = 98.4;

vcTVector2 V2(double X, double Y)
{
    vcTVector2 v;
    v.X = X;
    v.Y = Y;
    return v;
}

// The points of an arc of the generator path, counter-clockwise from A0 to A1.
std::vector<vcTVector2> ArcPoints(double R, double A0, double A1)
{
    vcPathArc(1, 0, 0, R, A0, A1, true);
    return {vcPathPoints.begin(), vcPathPoints.begin() + vcPathCount};
}

void AddPolyline(vcTLineMesh& M, const std::vector<vcTVector2>& P)
{
    const int32_t first = M.VertexCount;
    for (const vcTVector2& p : P)
        M.AddVertex(p.X, p.Y, 0);
    for (int32_t i = 0; i + 1 < int32_t(P.size()); ++i)
        M.AddLine(first + i, first + i + 1);
}

// A simple polygon filled, whichever its turning.
vcTTriangleMesh* Fill(const std::vector<vcTVector2>& P)
{
    auto* m = new vcTTriangleMesh();
    double area = 0;
    for (size_t i = 0; i < P.size(); ++i) {
        const vcTVector2& a = P[i];
        const vcTVector2& b = P[(i + 1) % P.size()];
        area += a.X * b.Y - b.X * a.Y;
        m->AddVertex(a.X, a.Y, 0);
    }
    m->Tesselate(area > 0 ? -1 : 1);
    m->Finalize();
    return m;
}

void AddText(vcTLineMesh& Mesh, double Scale, const char* Text, auto Place)
{
    std::unique_ptr<vcTLineMesh> t = vcVectorTextMeshHeight(Scale, Text);
    t->CalculateBoundingBox();
    const vcTVector2 at = Place(t->Size.X, t->Size.Y);
    Mesh.MergeWith(*t, vcMatrix4Translation(at.X - t->BoundingBox.P1.X, at.Y - t->BoundingBox.P1.Y, 0));
}

}  // namespace

TGui3ArmBase Gui3ArmBase(double R, double L)
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    TGui3ArmBase b;
    if (CircleLineIntersection(0, 24, L, 0, 0, 0, R, x1, y1, x2, y2) == 2)
        return b;  // the line misses the circle: the arm starts at the centre
    // The intersection farther along the line, which runs towards +x.
    if (x2 > x1) {
        b.X = x2;
        b.Y = y2;
    } else {
        b.X = x1;
        b.Y = y1;
    }
    return b;
}

std::vector<TGui3Mark> Gui3Marks(double A)
{
    const double gap = A + double(float(2 * Deg));
    std::vector<TGui3Mark> marks;
    for (int32_t n = 0; n * 5 < 360; ++n) {
        const double a = n * 5 * Deg;
        bool nearArm = false;
        for (int32_t q = 0; q <= 4; ++q)
            nearArm = nearArm || std::abs(a - q * Pi / 2) <= gap;
        if (nearArm)
            continue;
        marks.push_back({a, n % 9 == 0 ? 32.0 : n % 3 == 0 ? 16.0 : 8.0});
    }
    return marks;
}

TGui3Compass::TGui3Compass(TGui3ObjectManager& AOwner, TGui3View& AGrx) : TGui3Object(AOwner), Grx(AGrx)
{
    Hint = TranslateText("Πυξίδα");
    AddIcon(icAlpha, iaUser, TranslateText("Αρχικές τιμές"), [this](TGui3Object& G) { Grx.OnGui3SetDefaults(G); });
    AddIcon(icTurnCw, iaUser, TranslateText("Στροφή προς τα δεξιά"),
            [this](TGui3Object&) { Grx.OnGui3ChangeHeading(-Gui3HeadingStep); });
    AddIcon(icTurnCcw, iaUser, TranslateText("Στροφή προς τα αριστερά"),
            [this](TGui3Object&) { Grx.OnGui3ChangeHeading(Gui3HeadingStep); });
    CreateGeometry();
    SetControlAreaFromBoundingBox();
    AddHitCircle(V2(0, 0), LetterRadius);
}

void TGui3Compass::CreateGeometry()
{
    vcSetMeshCurveQuality(0.1);
    vcSetVectorTextFont("Arial", 0, 32);
    const vcTMatrix4 I = vcMatrix4Identity();
    const vcTColor4 blue{0, 0, 1, 0.2};
    AddMesh(vcCreateDiscMesh(DiscRadius).release(), I, vcTColor4{0.3, 0.3, 1, 0.2});

    const TGui3ArmBase arm = Gui3ArmBase(DiscRadius, ArmLength);
    std::vector<vcTVector2> armShape = ArcPoints(DiscRadius, std::atan2(-arm.Y, arm.X), std::atan2(arm.Y, arm.X));
    armShape.push_back(V2(ArmLength, 0));
    vcTTriangleMesh* armFill = Fill(armShape);
    for (int32_t i = 0; i < 4; ++i)
        IndexMeshArmF[size_t(i)] = AddMesh(armFill, I, blue);

    const TGui3ArmBase b2 = Gui3ArmBase(RingInner, ArmLength), b3 = Gui3ArmBase(RingOuter, ArmLength);
    const double a2 = std::atan2(b2.Y, b2.X), a3 = std::atan2(b3.Y, b3.X);
    const std::vector<vcTVector2> inner = ArcPoints(RingInner, a2, Pi / 2 - a2);
    const std::vector<vcTVector2> outer = ArcPoints(RingOuter, a3, Pi / 2 - a3);
    std::vector<vcTVector2> ring = inner;
    ring.insert(ring.end(), outer.rbegin(), outer.rend());
    vcTTriangleMesh* ringFill = Fill(ring);
    for (int32_t i = 0; i < 4; ++i)
        IndexMeshArcF[size_t(i)] = AddMesh(ringFill, I, blue);

    AddMesh(vcCreateCircleLineMesh(DiscRadius).release(), I);
    auto* armLine = new vcTLineMesh();
    AddPolyline(*armLine, {V2(arm.X, arm.Y), V2(ArmLength, 0), V2(arm.X, -arm.Y)});
    armLine->CalculateBoundingBox();
    for (int32_t i = 0; i < 4; ++i)
        IndexMeshArmL[size_t(i)] = AddMesh(armLine, I);
    auto* ringLine = new vcTLineMesh();
    AddPolyline(*ringLine, inner);
    AddPolyline(*ringLine, outer);
    ringLine->CalculateBoundingBox();
    for (int32_t i = 0; i < 4; ++i)
        IndexMeshArcL[size_t(i)] = AddMesh(ringLine, I);

    auto* marks = new vcTLineMesh();
    for (const TGui3Mark& m : Gui3Marks(a3)) {
        const double c = std::cos(m.Angle), s = std::sin(m.Angle);
        AddPolyline(*marks, {V2((RingOuter + 4) * c, (RingOuter + 4) * s),
                             V2((RingOuter + m.Length) * c, (RingOuter + m.Length) * s)});
    }
    marks->CalculateBoundingBox();
    IndexMeshMarks = AddMesh(marks, I);

    auto* text = new vcTLineMesh();
    const double r1 = LetterRadius, r2 = DiagonalRadius;
    AddText(*text, 1, "N", [&](double W, double) { return V2(-W / 2, r1); });
    AddText(*text, 1, "S", [&](double W, double H) { return V2(-W / 2, -r1 - H); });
    AddText(*text, 1, "E", [&](double, double H) { return V2(r1, -H / 2); });
    AddText(*text, 1, "W", [&](double W, double H) { return V2(-r1 - W, -H / 2); });
    AddText(*text, 0.5, "NE", [&](double, double) { return V2(r2, r2); });
    AddText(*text, 0.5, "NW", [&](double W, double) { return V2(-r2 - W, r2); });
    AddText(*text, 0.5, "SE", [&](double, double H) { return V2(r2, -r2 - H); });
    AddText(*text, 0.5, "SW", [&](double W, double H) { return V2(-r2 - W, -r2 - H); });
    text->CalculateBoundingBox();
    IndexMeshText = AddMesh(text, I);
    for (const TGui3Mesh& e : Meshes)
        if (e.AsLineMesh)
            e.AsLineMesh->CalculateBoundingBox();
    CalculateBoundingBox();
}

void TGui3Compass::UpdateGeometry()
{
    const double heading = Grx.Gui3Heading();
    if (!ForcedUpdate && heading == State.Heading)
        return;
    State.Heading = heading;
    for (int32_t i = 0; i < 4; ++i) {
        const vcTMatrix4 turn = vcMatrix4RotationZ(i * Pi / 2 + heading);
        for (const auto* list : {&IndexMeshArmF, &IndexMeshArcF, &IndexMeshArmL, &IndexMeshArcL})
            SetMeshTransform((*list)[size_t(i)], turn);
    }
    SetMeshTransform(IndexMeshMarks, vcMatrix4RotationZ(heading));
    SetMeshTransform(IndexMeshText, vcMatrix4RotationZ(heading));
    CalculateBoundingBox();
    ForcedUpdate = false;
}

}  // namespace vialtro
