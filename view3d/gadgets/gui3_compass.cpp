/*
 * Builds the meshes of a dial once and turns them by rewriting their matrices, so a change of
 * heading rebuilds no geometry. A button asks the view to change its heading; the new angle comes
 * back when UpdateGeometry reads Grx.Gui3Heading and compares it with the one in State.
 * CreateGeometry records the mesh indices that UpdateGeometry needs, so it has to run first.
 */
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
constexpr double ArmLength = 160, DiscRadius = 32, RingInner = 96, RingOuter = 104;
constexpr double LetterRadius = 164, DiagonalRadius = 98.4;

}  // namespace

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
    AddHitCircle(Gui3Point(0, 0), LetterRadius);
}

void TGui3Compass::CreateGeometry()
{
    vcSetMeshCurveQuality(0.1);
    vcSetVectorTextFont("Arial", 0, 32);
    const vcTMatrix4 I = vcMatrix4Identity();
    const vcTColor4 blue{0, 0, 1, 0.2};
    AddMesh(vcCreateDiscMesh(DiscRadius).release(), I, vcTColor4{0.3, 0.3, 1, 0.2});

    // Four entries share the mesh; they lie on top of each other until UpdateGeometry turns them
    // apart.
    vcTTriangleMesh* armFill = Gui3Fill(Gui3ArmShape(DiscRadius, ArmLength));
    for (int32_t i = 0; i < 4; ++i)
        IndexMeshArmF[size_t(i)] = AddMesh(armFill, I, blue);
    std::vector<vcTVector2> inner, outer;
    Gui3RingArcs(RingInner, RingOuter, ArmLength, inner, outer);
    // The inner arc forwards and the outer one backwards give a single outline that does not cross
    // itself.
    std::vector<vcTVector2> ring = inner;
    ring.insert(ring.end(), outer.rbegin(), outer.rend());
    vcTTriangleMesh* ringFill = Gui3Fill(ring);
    for (int32_t i = 0; i < 4; ++i)
        IndexMeshArcF[size_t(i)] = AddMesh(ringFill, I, blue);

    AddMesh(vcCreateCircleLineMesh(DiscRadius).release(), I);
    const TGui3ArmBase arm = Gui3ArmBase(DiscRadius, ArmLength);
    auto* armLine = new vcTLineMesh();
    Gui3AddPolyline(*armLine, {Gui3Point(arm.X, arm.Y), Gui3Point(ArmLength, 0), Gui3Point(arm.X, -arm.Y)});
    armLine->CalculateBoundingBox();
    for (int32_t i = 0; i < 4; ++i)
        IndexMeshArmL[size_t(i)] = AddMesh(armLine, I);
    auto* ringLine = new vcTLineMesh();
    Gui3AddPolyline(*ringLine, inner);
    Gui3AddPolyline(*ringLine, outer);
    ringLine->CalculateBoundingBox();
    for (int32_t i = 0; i < 4; ++i)
        IndexMeshArcL[size_t(i)] = AddMesh(ringLine, I);
    const TGui3ArmBase b3 = Gui3ArmBase(RingOuter, ArmLength);
    IndexMeshMarks = AddMesh(Gui3MarksMesh(std::atan2(b3.Y, b3.X), RingOuter), I);
    IndexMeshText = AddMesh(Gui3LettersMesh(LetterRadius, DiagonalRadius), I);
    CalculateBoundingBox();
}

// State.Heading starts at 0, so at a heading of 0 only ForcedUpdate gets the quarter turns
// applied. The exact comparison works because State.Heading is a plain copy of the last value
// used.
void TGui3Compass::UpdateGeometry()
{
    const double heading = Grx.Gui3Heading();
    if (!ForcedUpdate && heading == State.Heading)
        return;
    State.Heading = heading;
    for (int32_t i = 0; i < 4; ++i) {
        // At a heading of 5 degrees, arm 1 stands at 90 + 5 = 95 degrees.
        const vcTMatrix4 turn = vcMatrix4RotationZ(i * Pi / 2 + heading);
        for (const auto* list : {&IndexMeshArmF, &IndexMeshArcF, &IndexMeshArmL, &IndexMeshArcL})
            SetMeshTransform((*list)[size_t(i)], turn);
    }
    // Marks and letters are one mesh apiece for the whole circle, so they take the heading without
    // quarter turns.
    SetMeshTransform(IndexMeshMarks, vcMatrix4RotationZ(heading));
    SetMeshTransform(IndexMeshText, vcMatrix4RotationZ(heading));
    // ControlArea is not taken again from the new box, so the control panel stays put while the
    // dial turns.
    CalculateBoundingBox();
    ForcedUpdate = false;
}

}  // namespace vialtro
