/*
 * Draws a wire dome with a patch that marks a light direction, and turns pointer rays into azimuth
 * and elevation on a sphere around the gadget. SphereCoords does that conversion for DoPicking and
 * for dragging. A drag starts in MouseDown when the last picking hit the patch, MouseMove asks the
 * view for a new direction, and MouseUp ends it. The patch, the picking, the hint and the dome's
 * shading all read State.LightDirection. UpdatePatch and LightDome work on meshes that
 * CreateGeometry must have added.
 */
#include "view3d/gadgets/gui3_lighting.h"

#include "core/translate.h"
#include "engine/geometry.h"
#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/mesh_generators.h"
#include "engine/ray_queries.h"
#include "engine/triangle_mesh.h"
#include "engine/vectors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Deg = Pi / 180;
constexpr double ArmLength = 160, ArmRadius = 96, RingInner = 96, RingOuter = 104;
constexpr double LetterRadius = 164, DiagonalRadius = 98.4;

// A point of the sphere of radius R at azimuth A and elevation E, in the
// meshes' plane (z the height).
vcTVector3 SpherePoint(double R, double A, double E)
{
    return vcVector3(R * std::cos(E) * std::cos(A), R * std::cos(E) * std::sin(A), R * std::sin(E));
}

// Azimuth and elevation of a direction of the scene (y up).
vcTVector2 DirectionCoords(const vcTVector3& D)
{
    // D should have unit length, as asin takes its Y for the sine of the elevation. The clamp
    // keeps a Y that rounding pushed just above 1 from producing NaN.
    return Gui3Point(VectorAngleXY(D.X, D.Z), std::asin(std::clamp(D.Y, -1.0, 1.0)));
}

// A polyline on the sphere; each end's normal is its point's direction
// with y and z exchanged (the scene's frame).
void AddSphereLine(vcTLineMesh& M, const std::vector<vcTVector3>& P, bool Normals)
{
    const int32_t first = M.VertexCount;
    for (const vcTVector3& p : P)
        M.AddVertex(p);
    // Comparing i + 1 with the signed size means that an empty or one-point list adds no line.
    for (int32_t i = 0; i + 1 < int32_t(P.size()); ++i) {
        M.AddLine(first + i, first + i + 1);
        if (!Normals)
            continue;
        vcTLine3& l = M.Lines[size_t(M.LineCount - 1)];
        for (int j = 0; j < 2; ++j) {
            const vcTVector3 n = vcVector3Normalize(P[size_t(i + j)]);
            l.Normals[j] = vcVector3(n.X, n.Z, n.Y);
        }
    }
}

// The angles from A0 to A1 (A0 <= A1) in steps of Step, both ends included.
std::vector<double> Steps(double A0, double A1, double Step)
{
    std::vector<double> a;
    // Written as a negation so that a NaN step is refused too; the caller then gets an empty list.
    if (!(Step > 0) || !std::isfinite(A0) || !std::isfinite(A1))
        return a;
    // The 1e-9 keeps rounding from adding a step: a quotient of 40.00000000001 still gives 40
    // steps. If A1 lies below A0, n is 0 and the list holds A1 alone.
    const int32_t n = std::clamp(int32_t(std::ceil((A1 - A0) / Step - 1e-9)), 0, 3600);
    // A last partial step ends on A1: from 0 to 2.5 by 1 the angles are 0, 1, 2 and 2.5.
    for (int32_t i = 0; i <= n; ++i)
        a.push_back(std::min(A0 + i * Step, A1));
    return a;
}

}  // namespace

bool TGui3PatchWindow::Contains(const vcTVector2& C) const
{
    return C.X >= Azimuth1 && C.X <= Azimuth2 && C.Y >= Elevation1 && C.Y <= Elevation2;
}

TGui3Lighting::TGui3Lighting(TGui3ObjectManager& AOwner, TGui3View& AGrx) : TGui3Object(AOwner), Grx(AGrx)
{
    Hint = TranslateText("Φωτισμός");
    AddIcon(icAlpha, iaUser, TranslateText("Αρχικές τιμές"), [this](TGui3Object& G) { Grx.OnGui3SetDefaults(G); });
    AddIcon(icTurnCw, iaUser, TranslateText("Στροφή προς τα δεξιά"),
            [this](TGui3Object&) { Grx.OnGui3ChangeHeading(-Gui3HeadingStep); });
    AddIcon(icTurnCcw, iaUser, TranslateText("Στροφή προς τα αριστερά"),
            [this](TGui3Object&) { Grx.OnGui3ChangeHeading(Gui3HeadingStep); });
    CreateGeometry();
    SetControlAreaFromBoundingBox();
    AddHitCircle(Gui3Point(0, 0), LetterRadius);
}

void TGui3Lighting::CreateDome(vcTLineMesh& Mesh) const
{
    const double r = DomeRadius;
    // A meridian runs from the horizon over the zenith to the opposite horizon, so 18 of them 10
    // degrees apart cover 36 azimuths. Past the zenith p.X is negative, which carries the points
    // to the far side.
    for (int32_t k = 0; k < 18; ++k) {
        const double a = k * 10 * Deg;
        std::vector<vcTVector3> meridian;
        for (const vcTVector2& p : Gui3ArcPoints(r, 0, Pi))  // horizon, zenith, horizon
            meridian.push_back(vcVector3(p.X * std::cos(a), p.X * std::sin(a), p.Y));
        AddSphereLine(Mesh, meridian, true);
    }
    // Stops at 80 degrees, since the parallel at 90 would shrink to a point. At 60 degrees the
    // radius is 44 and the height about 76.2.
    for (int32_t k = 0; k <= 8; ++k) {
        const double e = k * 10 * Deg;
        std::vector<vcTVector3> parallel;
        for (const vcTVector2& p : Gui3ArcPoints(r * std::cos(e), 0, 2 * Pi))
            parallel.push_back(vcVector3(p.X, p.Y, r * std::sin(e)));
        AddSphereLine(Mesh, parallel, true);
    }
    Mesh.CalculateBoundingBox();
}

void TGui3Lighting::CreateGeometry()
{
    vcSetMeshCurveQuality(0.1);
    const vcTMatrix4 I = vcMatrix4Identity();
    const vcTColor4 red{1, 0, 0, 0.2};
    vcTTriangleMesh* armFill = Gui3Fill(Gui3ArmShape(ArmRadius, ArmLength));
    for (int32_t i = 0; i < 4; ++i)
        IndexMeshArmF[size_t(i)] = AddMesh(armFill, I, red);
    std::vector<vcTVector2> inner, outer;
    Gui3RingArcs(RingInner, RingOuter, ArmLength, inner, outer);
    std::vector<vcTVector2> ring = inner;
    ring.insert(ring.end(), outer.rbegin(), outer.rend());
    vcTTriangleMesh* ringFill = Gui3Fill(ring);
    for (int32_t i = 0; i < 4; ++i)
        IndexMeshArcF[size_t(i)] = AddMesh(ringFill, I, red);
    // The arm's outline: its two sides and the arc between its base points.
    const TGui3ArmBase arm = Gui3ArmBase(ArmRadius, ArmLength);
    auto* armLine = new vcTLineMesh();
    Gui3AddPolyline(*armLine, {Gui3Point(arm.X, arm.Y), Gui3Point(ArmLength, 0), Gui3Point(arm.X, -arm.Y)});
    Gui3AddPolyline(*armLine, Gui3ArcPoints(ArmRadius, std::atan2(-arm.Y, arm.X), std::atan2(arm.Y, arm.X)));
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
    auto* dome = new vcTLineMesh();
    CreateDome(*dome);
    IndexMeshDome = AddMesh(dome, I);
    IndexMeshPatch = AddMesh(new vcTLineMesh(), I);
    IndexMeshPatchBorder = AddMesh(new vcTLineMesh(), I);
    for (int32_t i : {IndexMeshDome, IndexMeshPatch, IndexMeshPatchBorder})
        Meshes[size_t(i)].CastsShadow = false;
    CalculateBoundingBox();
}

// A window of LightArcStep on either side of the direction, moved up to whole multiples of
// LightArcLength so that the patch's lines sit on a fixed grid. A light at azimuth 30.4 and
// elevation 10.4 degrees gives 11 to 51 and 0 to 31: the lower elevation, -9, is raised to the
// horizon.
TGui3PatchWindow TGui3Lighting::CalculatePatchParameters(const vcTVector3& D) const
{
    const vcTVector2 c = DirectionCoords(D);
    const double az = c.X, el = std::max(c.Y, 0.0);
    const auto snap = [this](double A) { return std::ceil(A / LightArcLength) * LightArcLength; };
    TGui3PatchWindow w;
    w.Azimuth1 = snap(az - LightArcStep);
    w.Azimuth2 = snap(az + LightArcStep);
    w.Elevation1 = std::max(snap(el - LightArcStep), 0.0);
    w.Elevation2 = snap(el + LightArcStep);
    return w;
}

void TGui3Lighting::UpdatePatch()
{
    // SetHotFlags compares against this copy, so until it is refreshed here a changed PatchHot
    // keeps asking for a redraw.
    State.PatchHot = PatchHot;
    const TGui3PatchWindow w = CalculatePatchParameters(State.LightDirection);
    vcTLineMesh& patch = *Meshes[size_t(IndexMeshPatch)].AsLineMesh;
    vcTLineMesh& border = *Meshes[size_t(IndexMeshPatchBorder)].AsLineMesh;
    patch.Clear();
    border.Clear();
    patch.SetMaterialColor(State.PatchHot ? vcTColor4{1, 0.5, 0, 0.2} : vcTColor4{1, 1, 1, 0.2});
    border.SetMaterialColor(vcTColor4{1, 1, 1, 1});
    const std::vector<double> elevations = Steps(w.Elevation1, w.Elevation2, LightArcLength);
    const std::vector<double> azimuths = Steps(w.Azimuth1, w.Azimuth2, LightArcLength);
    // SphereRadius puts the patch 16 outside the wires of the dome at scale 1, on the same sphere
    // that SphereCoords picks.
    const auto meridian = [&](double A) {
        std::vector<vcTVector3> p;
        for (double e : elevations)
            p.push_back(SpherePoint(SphereRadius, A, e));
        return p;
    };
    const auto parallel = [&](double E) {
        std::vector<vcTVector3> p;
        for (double a : azimuths)
            p.push_back(SpherePoint(SphereRadius, a, E));
        return p;
    };
    for (double a : azimuths)
        AddSphereLine(patch, meridian(a), false);
    // Two parallels and two meridians close the frame. No normals are stored, as patch and border
    // have a plain material colour and LightDome does not touch them.
    AddSphereLine(border, parallel(w.Elevation1), false);
    AddSphereLine(border, parallel(w.Elevation2), false);
    AddSphereLine(border, meridian(w.Azimuth1), false);
    AddSphereLine(border, meridian(w.Azimuth2), false);
    patch.CalculateBoundingBox();
    border.CalculateBoundingBox();
}

void TGui3Lighting::LightDome()
{
    vcTLineMesh& dome = *Meshes[size_t(IndexMeshDome)].AsLineMesh;
    // Going back to black first keeps repeated calls from building on the previous light. The
    // weights 0.2 and 0.8 add up to 1.
    dome.SetColorsToBlack();
    dome.LightAmbient(vcTColor4{1, 1, 1, 1}, 0.2);
    dome.LightDirectional(State.LightDirection, vcTColor4{1, 0.5, 0, 1}, 0.8);
}

// The dome, the patch and its border are left out of the turn and keep the identity matrix, as
// State.LightDirection is a direction of the scene.
void TGui3Lighting::UpdateGeometry()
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

bool TGui3Lighting::SphereCoords(const vcTVector3& Ro, const vcTVector3& Rd, double& T, vcTVector2& Coords) const
{
    // The ray comes in relative to the manager's origin, where the gadget's plane is y = 0 and
    // Position.Y runs along z.
    const vcTVector3 c = vcVector3(Position.X, 0, Position.Y);
    vcTVector3 p{};
    if (!vcIntersectRaySphere(Ro, Rd, c, Scale * SphereRadius, T, p) || T < 0)
        return false;
    const vcTVector3 n = vcVector3Normalize(vcVector3Subtract(p, c));
    // Refuses the lower half, the horizon itself and a NaN normal.
    if (!(n.Y > 0))
        return false;
    Coords = DirectionCoords(n);
    return true;
}

bool TGui3Lighting::DoPicking(const vcTVector3& Ro, const vcTVector3& Rd, double& T)
{
    // Goes first because the base picking calls the virtual ResetHitRecord, which clears HitDome
    // and HitPatch. A dome hit then replaces whatever area or icon the base found, along with its
    // distance.
    const bool base = TGui3Object::DoPicking(Ro, Rd, T);
    double t = 0;
    vcTVector2 coords{};
    if (!SphereCoords(Ro, Rd, t, coords))
        return base;
    HitRecord.Tag = hcGui3User;
    HitRecord.AreaIndex = -1;
    HitRecord.IconAreaIndex = -1;
    T = t;
    HitDome = true;
    HitCoords = coords;
    HitPatch = CalculatePatchParameters(State.LightDirection).Contains(coords);
    return true;
}

THintPosition TGui3Lighting::GetHintPosition()
{
    if (!HitDome)
        return TGui3Object::GetHintPosition();
    THintPosition h;
    const vcTVector3 centre = vcVector3Add(Owner.Origin(), vcVector3(Position.X, 0, Position.Y));
    // At Scale 2 the hint sits 208 along the light direction for the patch, or 176 above the
    // centre for the dome.
    h.World = HitPatch ? vcVector3Add(centre, vcVector3Scale(State.LightDirection, Scale * SphereRadius))
                       : vcVector3Add(centre, vcVector3(0, Scale * DomeRadius, 0));
    return h;
}

std::string TGui3Lighting::GetHintText()
{
    if (!HitDome)
        return TGui3Object::GetHintText();
    return TranslateText(HitPatch ? "Φωτεινή πηγή" : "Θόλος");
}

// The base class resets through this override, so the drag tag goes whenever Action does. While
// the TGui3Object constructor runs ResetState, though, the base versions are called, and the
// members here rely on their initialisers.
void TGui3Lighting::ResetAction()
{
    TGui3Object::ResetAction();
    UserActionTag = acGui3LightingNone;
}

void TGui3Lighting::ResetHitRecord()
{
    TGui3Object::ResetHitRecord();
    HitDome = false;
    HitPatch = false;
    HitCoords = vcTVector2{};
}

void TGui3Lighting::ResetHotFlags()
{
    TGui3Object::ResetHotFlags();
    PatchHot = false;
}

void TGui3Lighting::ResetState()
{
    TGui3Object::ResetState();
    PatchHot = false;
    UserActionTag = acGui3LightingNone;
}

void TGui3Lighting::SetHotFlags(bool& UpdateGraphics)
{
    TGui3Object::SetHotFlags(UpdateGraphics);
    // A running drag keeps the patch highlighted even when the pointer leaves it.
    PatchHot = (HitDome && HitPatch) || UserActionTag == acGui3LightingMovePatch;
    if (PatchHot != State.PatchHot)
        UpdateGraphics = true;
}

bool TGui3Lighting::MouseDown(int32_t Button, uint32_t Shift, const vcTVector3& Ro, const vcTVector3& Rd,
                              bool& UpdateGraphics)
{
    // On a dome hit the record's tag is hcGui3User, so the base call starts no move and no icon
    // press.
    const bool result = TGui3Object::MouseDown(Button, Shift, Ro, Rd, UpdateGraphics);
    if (Button == 0 && HitDome && HitPatch) {
        const vcTVector2 light = DirectionCoords(State.LightDirection);
        Action.Tag = acGui3User;
        // Keeps the gap between pointer and light so that the patch does not jump: grabbed at (35,
        // 25) degrees with the light at (30, 20), the anchor is (5, 5), and a pointer at (45, 30)
        // then asks for (40, 25).
        Action.Anchor = Gui3Point(HitCoords.X - light.X, HitCoords.Y - light.Y);
        UserActionTag = acGui3LightingMovePatch;
    }
    return result;
}

bool TGui3Lighting::MouseMove(uint32_t Shift, const vcTVector3& Ro, const vcTVector3& Rd, bool& UpdateGraphics)
{
    const bool result = TGui3Object::MouseMove(Shift, Ro, Rd, UpdateGraphics);
    if (UserActionTag != acGui3LightingMovePatch)
        return result;
    double t = 0;
    vcTVector2 coords{};
    if (!SphereCoords(Ro, Rd, t, coords))
        return true;  // off the dome or below the plane: ignored
    const double bx = coords.X - Action.Anchor.X, by = coords.Y - Action.Anchor.Y;
    // Elevation goes into y, the scene's height: azimuth 0 and elevation 0 give (1, 0, 0).
    Grx.OnGui3ChangeLightDirection(
        *this, vcVector3(std::cos(bx) * std::cos(by), std::sin(by), std::sin(bx) * std::cos(by)));
    UpdateGraphics = true;
    return true;
}

bool TGui3Lighting::MouseUp(int32_t Button, uint32_t Shift, const vcTVector3& Ro, const vcTVector3& Rd,
                            bool& UpdateGraphics)
{
    TGui3Object::MouseUp(Button, Shift, Ro, Rd, UpdateGraphics);
    // Releasing whichever button ends the drag; the base call has no case for acGui3User.
    if (UserActionTag == acGui3LightingMovePatch)
        ResetAction();
    return false;
}

}  // namespace vialtro
