// Guard rails and signposts. Guard rails: the sections' barriers chained
// into runs, and each run's meshes: the beam profile swept from barrier to
// barrier, the sloping end pieces where a run starts or stops inside the
// road, posts at the class options' spacing and reflectors every 4 m.
// Signposts: station tags along the right edge and section-name tags along
// the left. Both are lit once per sky state, culled per frame and drawn by
// their passes.
#include "view3d/road/road_class_options.h"
#include "view3d/road/road_model.h"
#include "view3d/road/road_profile_shapes.h"
#include "view3d/road/road_render_view.h"
#include "view3d/tuning/tuning_switches.h"

#include "engine/application.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/matrices.h"
#include "engine/mesh_generators.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_output_gl.h"
#include "engine/text_placement.h"
#include "engine/texture_manager.h"
#include "engine/transforms_3d.h"
#include "engine/vectors.h"
#include "visuals/scene_drawing.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace vialtro {

using namespace polyra;

namespace {

// Height of the beam's upper edge above a barrier's base point. The post builders below also rise
// to 0.8 with their own literals, so a change here has to be made there too.
constexpr double BeamTop = 0.8;
constexpr double RunOffsetLimit = 5;
constexpr double FalloffLength = 4;
constexpr double FalloffDrop = 0.4;
constexpr double ReflectorStep = 4;
constexpr double TextureScale = 0.5;
constexpr double BeamSmoothing = 1.5707963705062866;
constexpr double CylinderSmoothing = 3.1415927410125732;
constexpr const char* MetalTexture = "Road\\Metal1.bmp";

vcTVector3 Lerp3(const vcTVector3& A, const vcTVector3& B, double T)
{
    return vcVector3(A.X + (B.X - A.X) * T, A.Y + (B.Y - A.Y) * T, A.Z + (B.Z - A.Z) * T);
}

// Applies the upper left 3x3 part of the matrix to a column vector and ignores the translation
// column. Callers therefore add the position themselves.
vcTVector3 Rotate(const vcTMatrix4& R, const vcTVector3& V)
{
    return vcVector3(R[0][0] * V.X + R[0][1] * V.Y + R[0][2] * V.Z, R[1][0] * V.X + R[1][1] * V.Y + R[1][2] * V.Z,
                     R[2][0] * V.X + R[2][1] * V.Y + R[2][2] * V.Z);
}

// The beam's profile, the same for every rail.
const TBeamProfile& BeamProfile()
{
    // Built on the first call and kept for the life of the program, so references to its points
    // stay valid.
    static const TBeamProfile profile = BuildBeamProfile();
    return profile;
}

bool Mirrored(TCSectionBarrierKind Kind) { return Kind == TCSectionBarrierKind::bkSingleRight; }

// The beam swept between two rings of the profile: ring k at Position[k]
// with the rotation R[k], its profile Drop[k] lower.
std::unique_ptr<vcTTriangleMesh> SweepBeam(TCSectionBarrierKind Kind, const vcTVector3 (&Position)[2],
                                           const vcTMatrix4 (&R)[2], const double (&Drop)[2])
{
    // A profile point's X is its depth below BeamTop and its Y its sideways reach, so a point
    // (0.1, 0.05) on a left rail lands at local (0.05, 0.7, 0) when the drop is 0.
    const std::vector<vcTVector2>& p = BeamProfile().Points;
    const int32_t n = int32_t(p.size());
    const double s = Mirrored(Kind) ? -1 : 1;
    auto mesh = std::make_unique<vcTTriangleMesh>();
    // Running length along the profile, the texture's second coordinate. It follows the folds of
    // the sheet, so the metal is not stretched where the profile turns inward.
    std::vector<double> along(size_t(n), 0);
    for (int32_t j = 1; j < n; ++j)
        along[size_t(j)] = along[size_t(j - 1)] + std::hypot(p[size_t(j)].X - p[size_t(j - 1)].X,
                                                              p[size_t(j)].Y - p[size_t(j - 1)].Y);
    for (int32_t ring = 0; ring < 2; ++ring)
        for (int32_t j = 0; j < n; ++j) {
            const vcTVector3 local = vcVector3(s * p[size_t(j)].Y, BeamTop - p[size_t(j)].X - Drop[ring], 0);
            mesh->AddVertex(vcVector3Add(Position[ring], Rotate(R[ring], local)));
        }
    // Vertices are stored ring after ring: with n profile points, point J of ring 1 is vertex n +
    // J. The texture and face code below relies on the order of the fill loop above.
    const auto vertex = [&](int32_t Ring, int32_t J) { return Ring * n + J; };
    const auto tex = [&](int32_t Ring, int32_t J) {
        // The first texture coordinate is the distance between the two rings measured at this
        // profile point. With the scale 0.5, a beam 20 long runs from 0 to 10.
        const double u = Ring == 0 ? 0
                                   : vcVector3Length(vcVector3Subtract(mesh->Vertices[size_t(vertex(1, J))],
                                                                       mesh->Vertices[size_t(vertex(0, J))]));
        return vcVector2(u * TextureScale, along[size_t(J)] * TextureScale);
    };
    // Two triangles per strip between neighbouring profile points, then the same two with their
    // vertices reversed, so the thin sheet has a face towards either side. The last argument keeps
    // the two sides apart, 1 and 2.
    for (int32_t j = 0; j + 1 < n; ++j) {
        const int32_t a = vertex(0, j), b = vertex(1, j), c = vertex(1, j + 1), d = vertex(0, j + 1);
        const vcTVector2 ta = tex(0, j), tb = tex(1, j), tc = tex(1, j + 1), td = tex(0, j + 1);
        mesh->AddFace(a, b, c, ta, tb, tc, 1);
        mesh->AddFace(a, c, d, ta, tc, td, 1);
        mesh->AddFace(c, b, a, tc, tb, ta, 2);
        mesh->AddFace(d, c, a, td, tc, ta, 2);
    }
    mesh->GenerateNormals();
    // The factor s = -1 above mirrors the profile and with it the direction of the computed
    // normals, so they are turned back. This has to come after GenerateNormals.
    if (Mirrored(Kind))
        mesh->FlipNormals();
    mesh->SmoothNormals = true;
    mesh->SmoothThreshold = BeamSmoothing;
    mesh->Finalize();
    return mesh;
}

// Mirrored in x with the winding turned back, for a rail on the right.
void MirrorForRight(vcTTriangleMesh& M, TCSectionBarrierKind Kind)
{
    if (!Mirrored(Kind))
        return;
    M.Transform(vcMatrix4Scaling(-1, 1, 1));
    M.FlipNormals();
}

// Colours the mesh from an ambient term, the main light D, a weaker side light with D's plan
// direction reversed but its vertical part kept, and a fixed 0.4 light exactly opposite to D.
// Starting from black makes a relight for a new sky state independent of the colours left by the
// last one.
void Shade(vcTTriangleMesh& M, const vcTVector3& D, const vcTColor4& K, double La, double L1d, double L2d)
{
    M.SetColorsToBlack();
    M.LightAmbient(K, La);
    M.LightDirectional(D, K, L1d);
    if (L2d > 0)
        M.LightDirectional(vcVector3(-D.X, D.Y, -D.Z), K, L2d);
    M.LightDirectional(vcVector3(-D.X, -D.Y, -D.Z), K, 0.4);
}

// Decides by the mean of the light colour: (0.2, 0.2, 0.3) has a mean of 0.23 and is night, while
// an even 0.25 is still day.
bool Night(const vcTColor3& C) { return (C.R + C.G + C.B) / 3 < 0.25; }

// Grows Box to take in the mesh's box. Box has to start inverted, P1 at DBL_MAX and P2 at
// -DBL_MAX, so that the first mesh sets both corners. Null and empty meshes are skipped and leave
// it inverted, which SphereOfBox recognises.
void BoxUnion(vcTAxisAlignedBox3& Box, const vcTTriangleMesh* M)
{
    if (!M || M->VertexCount == 0)
        return;
    for (int k = 0; k < 3; ++k) {
        Box.P1.Coords[k] = std::min(Box.P1.Coords[k], M->BoundingBox.P1.Coords[k]);
        Box.P2.Coords[k] = std::max(Box.P2.Coords[k], M->BoundingBox.P2.Coords[k]);
    }
}

void SphereOfBox(const vcTAxisAlignedBox3& Box, vcTSphere& Sphere)
{
    // Written as a negated test so that a NaN coordinate also ends here, along with the inverted
    // box of a barrier without meshes.
    if (!(Box.P1.X <= Box.P2.X && Box.P1.Y <= Box.P2.Y && Box.P1.Z <= Box.P2.Z)) {
        // Nothing bounded: never culled.
        Sphere.Center = vcVector3(0, 0, 0);
        Sphere.Radius = HUGE_VAL;
        return;
    }
    Sphere.Center = vcVector3((Box.P1.X + Box.P2.X) / 2, (Box.P1.Y + Box.P2.Y) / 2, (Box.P1.Z + Box.P2.Z) / 2);
    // Half the diagonal: a box of 6 by 3 by 2 gives sqrt(9 + 2.25 + 1) = 3.5.
    Sphere.Radius = vcVector3Length(vcVector3Subtract(Box.P2, Sphere.Center));
}

const TT3dRoadClassOptions& ClassOptions(const TCSectionList& L)
{
    // Classes outside 0 and 1 use the nearer of the two option sets: -1 reads set 0 and 3 reads
    // set 1.
    return T3dRoadClassOptions()[size_t(std::clamp(L.RoadClass, 0, 1))];
}

}  // namespace

// ------------------------------------------------------------ barrier

void TCSectionBarrier::ClearRun()
{
    // Drops what a run build derives, including the link to the next barrier, which may belong to
    // an earlier chain. Kind and Distance are the barrier's input and stay. Assigned must be false
    // again or GenerateBarrierRuns would pass the barrier over.
    Assigned = false;
    NextBarrier = nullptr;
    MeshBeam.reset();
    MeshBeamFalloffs[0].reset();
    MeshBeamFalloffs[1].reset();
    MeshLights.clear();
    MeshPosts.clear();
    Visible = true;
    BoundingBox = {};
    BoundingSphere = {};
}

// Fills the span from this barrier to the next one in its run; the last barrier has no next and
// gets no beam. Each ring takes the rotation of its own section, so the beam turns gradually along
// the span, and the following beam starts with the same position and rotation, leaving no gap at
// the joint.
void TCSectionBarrier::GenerateBeam()
{
    if (!NextBarrier || !Owner || !NextBarrier->Owner)
        return;
    const vcTVector3 p[2] = {Position, NextBarrier->Position};
    const vcTMatrix4 r[2] = {Owner->GetTransform(), NextBarrier->Owner->GetTransform()};
    const double drop[2] = {0, 0};
    MeshBeam = SweepBeam(Kind, p, r, drop);
}

// Builds the sloping end piece before the run's first barrier (Side 0) or after its last one (Side
// 1). The far end lies 4 along the road from the section and 0.4 lower: a run starting at station
// 120 slopes up from station 116. When no road point is found there, the run simply ends without
// the piece.
void TCSectionBarrier::GenerateBeamFalloff(int32_t Side)
{
    if (!Owner)
        return;
    TCSectionList& L = *Owner->Owner;
    vcTVector3 far{};
    if (Side == 0) {
        const TCSection* prev = Owner->PrevCSection;
        if (!prev || !L.GetPointFromDistance(Owner->Position - FalloffLength, prev->CapDistance(Distance), prev, Owner,
                                             far))
            return;
        // Position is already in object space, while the point found on the road is not, so only
        // the far end is transformed. The rings stay in order of rising station, as in
        // GenerateBeam; swapping them would turn the faces round. For Side 0 the far end is
        // therefore ring 0 and carries the drop.
        const vcTVector3 p[2] = {L.T3dObject->TransformVector(far), Position};
        const vcTMatrix4 r[2] = {prev->GetTransform(), Owner->GetTransform()};
        const double drop[2] = {FalloffDrop, 0};
        MeshBeamFalloffs[0] = SweepBeam(Kind, p, r, drop);
    } else {
        const TCSection* next = Owner->NextCSection;
        if (!next || !L.GetPointFromDistance(Owner->Position + FalloffLength, Distance, Owner, next, far))
            return;
        const vcTVector3 p[2] = {Position, L.T3dObject->TransformVector(far)};
        const vcTMatrix4 rot = Owner->GetTransform();
        // Beyond the run's last barrier both rings keep this section's rotation, so the end piece
        // runs on without a twist.
        const vcTMatrix4 r[2] = {rot, rot};
        const double drop[2] = {0, FalloffDrop};
        MeshBeamFalloffs[1] = SweepBeam(Kind, p, r, drop);
    }
}

// Places reflectors on the span to the next barrier. LightPosition is a station carried from span
// to span by the caller, so the spacing runs on across sections. With sections at 0, 10 and 20 and
// a step of 4, the first span takes 0, 4 and 8 and the second 12 and 16.
void TCSectionBarrier::GenerateLights(double& LightPosition, double LightStep)
{
    MeshLights.clear();
    if (!NextBarrier || !Owner || !NextBarrier->Owner || !(LightStep > 0))
        return;
    const double s0 = Owner->Position, s1 = NextBarrier->Owner->Position;
    // A span of no length would divide by zero below. It is skipped with LightPosition unchanged,
    // so the next span carries on from there.
    if (!(s1 > s0))
        return;
    const TBeamProfile& profile = BeamProfile();
    // Half way between the depths of the profile's two end points: for depths 0 and 0.3 the
    // reflectors sit at height 0.65.
    const double mid = BeamTop - (profile.Points.front().X + profile.Points.back().X) / 2;
    const bool left = Kind == TCSectionBarrierKind::bkSingleLeft;
    const double w = left ? 0.07 : -0.07;
    const vcTMatrix4 rot = Owner->GetTransform();
    // A reflector falling exactly on the next section's station is left to the next span.
    // GeneratePosts takes such a station itself.
    while (s1 > LightPosition) {
        auto m = std::make_unique<vcTTriangleMesh>();
        // A small plate across the road's direction, 0.02 high at the beam and 0.1 high at its
        // outer edge. It points away from the side where the posts stand, towards positive x for a
        // left rail.
        const vcTVector3 corners[4] = {vcVector3(0, -0.01, 0), vcVector3(w, -0.05, 0), vcVector3(w, 0.05, 0),
                                       vcVector3(0, 0.01, 0)};
        const double t = (LightPosition - s0) / (s1 - s0);
        const vcTVector3 at = Lerp3(Position, NextBarrier->Position, t);
        for (const vcTVector3& c : corners) {
            const vcTVector3 local = vcVector3(c.X + (left ? 0.01 : -0.01), c.Y + mid, c.Z);
            m->AddVertex(vcVector3Add(at, Rotate(rot, local)));
        }
        const vcTVector2 t0 = vcVector2(0, 0), t1 = vcVector2(0, 1), t2 = vcVector2(1, 1), t3 = vcVector2(1, 0);
        const vcTColor4 red = vcColor4(0.5, 0, 0, 1), white = vcColor4(1, 1, 1, 1);
        // The same plate twice with opposite windings, red towards one driving direction and white
        // towards the other.
        m->AddFace(0, 1, 2, red, t0, t1, t2, 0);
        m->AddFace(0, 2, 3, red, t0, t2, t3, 0);
        m->AddFace(2, 1, 0, white, t2, t1, t0, 0);
        m->AddFace(3, 2, 0, white, t3, t2, t0, 0);
        m->GenerateNormals();
        m->Finalize();
        MeshLights.push_back(std::move(m));
        LightPosition += LightStep;
    }
}

// Works like GenerateLights, with PostPosition carried along the run, but includes the span's end
// station so that a run can finish on a post. With sections at 0, 8 and 20 and a step of 4, the
// first span takes 0, 4 and 8 and the second 12, 16 and 20; the post at 8 is not doubled because
// the position has already moved on.
void TCSectionBarrier::GeneratePosts(double& PostPosition, double PostStep)
{
    MeshPosts.clear();
    if (!NextBarrier || !Owner || !NextBarrier->Owner || !(PostStep > 0))
        return;
    const double s0 = Owner->Position, s1 = NextBarrier->Owner->Position;
    if (!(s1 > s0))
        return;
    while (s1 >= PostPosition) {
        GeneratePost(Lerp3(Position, NextBarrier->Position, (PostPosition - s0) / (s1 - s0)));
        PostPosition += PostStep;
    }
}

// Appends one post of the road class's type at Base, given in object space. It does not clear
// MeshPosts; the callers do that first.
void TCSectionBarrier::GeneratePost(const vcTVector3& Base)
{
    if (!Owner)
        return;
    std::unique_ptr<vcTTriangleMesh> m;
    switch (ClassOptions(*Owner->Owner).BarrierPostType) {
    case 0:
        m = GeneratePostIBeam();
        break;
    case 1:
        m = GeneratePostBlock();
        break;
    case 2:
        m = GeneratePostBlockExt();
        break;
    case 3:
        m = GeneratePostCylinder();
        break;
    default:
        // The options are clamped when read; any other kind has no post.
        return;
    }
    // Texture coordinates are made while the post still stands in its own frame, before it is
    // moved to its place on the road.
    m->GenerateTexCoords(TextureScale);
    const vcTMatrix4 rot = Owner->GetTransform();
    // The rotation acts first, about the post's base at the origin, and the translation then moves
    // it to Base. In the other order the post would swing round the scene's origin.
    m->Transform(vcMatrix4Multiply(vcMatrix4TranslationV(Base), rot));
    m->Finalize();
    MeshPosts.push_back(std::move(m));
}

std::unique_ptr<vcTTriangleMesh> TCSectionBarrier::GeneratePostIBeam() const
{
    auto m = std::make_unique<vcTTriangleMesh>();
    // Adds a rectangle with its own four vertices and both windings, so the thin plates can be
    // seen from either side.
    const auto rect = [&](const vcTVector3& A, const vcTVector3& B, const vcTVector3& C, const vcTVector3& D) {
        const int32_t i = m->VertexCount;
        m->AddVertex(A);
        m->AddVertex(B);
        m->AddVertex(C);
        m->AddVertex(D);
        m->AddFace(i, i + 1, i + 2, 0);
        m->AddFace(i + 2, i + 1, i, 0);
        m->AddFace(i, i + 2, i + 3, 0);
        m->AddFace(i + 3, i + 2, i, 0);
    };
    constexpr double h = 0.8, w = 0.15;
    rect(vcVector3(0, 0, 0), vcVector3(0, h, 0), vcVector3(0, h, w), vcVector3(0, 0, w));
    rect(vcVector3(w, 0, 0), vcVector3(w, h, 0), vcVector3(w, h, w), vcVector3(w, 0, w));
    rect(vcVector3(0, 0, w / 2), vcVector3(0, h, w / 2), vcVector3(w, h, w / 2), vcVector3(w, 0, w / 2));
    // Centres the post along the road and puts it behind the beam: x from -0.15 to 0 on a left
    // rail, 0 to 0.15 on a right one. The section is symmetric, so shifting it is enough and no
    // mirroring is needed.
    m->Transform(vcMatrix4Translation(Kind == TCSectionBarrierKind::bkSingleLeft ? -0.15 : 0, 0, -0.075));
    m->GenerateNormals();
    return m;
}

namespace {

std::unique_ptr<vcTTriangleMesh> PostBlockMesh()
{
    auto m = std::make_unique<vcTTriangleMesh>();
    // A block whose top slopes from 0.5 at x = 0 up to 0.8 at x = 0.15. The five faces below leave
    // out the bottom, which rests on the ground.
    const double corners[8][3] = {{0, 0, 0},    {0, 0, 0.1},    {0, 0.5, 0.1},    {0, 0.5, 0},
                                  {0.15, 0, 0}, {0.15, 0, 0.1}, {0.15, 0.8, 0.1}, {0.15, 0.8, 0}};
    for (const auto& c : corners)
        m->AddVertex(c[0], c[1], c[2]);
    m->AddFace({0, 1, 2, 3}, 0);
    m->AddFace({1, 5, 6, 2}, 0);
    m->AddFace({7, 6, 5, 4}, 0);
    m->AddFace({3, 7, 4, 0}, 0);
    m->AddFace({3, 2, 6, 7}, 0);
    return m;
}

}  // namespace

std::unique_ptr<vcTTriangleMesh> TCSectionBarrier::GeneratePostBlock() const
{
    auto m = PostBlockMesh();
    // Brings the tall side to x = 0, against the beam, and centres the block along the road. The
    // normals follow before MirrorForRight, which flips them for a right rail.
    m->Transform(vcMatrix4Translation(-0.15, 0, -0.05));
    m->GenerateNormals();
    MirrorForRight(*m, Kind);
    return m;
}

std::unique_ptr<vcTTriangleMesh> TCSectionBarrier::GeneratePostBlockExt() const
{
    auto m = PostBlockMesh();
    const std::unique_ptr<vcTTriangleMesh> spacer = vcCreateBoxMesh(0.05, 0.3, 0.1);
    // The spacer fills x from 0.15 to 0.2 and y from 0.5 to 0.8, on the block's tall side. The
    // shift below is therefore -0.2 instead of -0.15, so that the spacer and not the block meets
    // the beam at x = 0.
    m->MergeWith(*spacer, vcMatrix4Translation(0.175, 0.65, 0.05));
    m->Transform(vcMatrix4Translation(-0.2, 0, -0.05));
    m->GenerateNormals();
    MirrorForRight(*m, Kind);
    return m;
}

std::unique_ptr<vcTTriangleMesh> TCSectionBarrier::GeneratePostCylinder() const
{
    auto m = vcCreateCylinderMesh(0.8, 0.075, 0.075, 8, true, false, true);
    // Raises the cylinder by half its height onto the ground and moves it by its radius, so that
    // it touches x = 0 from behind the beam.
    m->Transform(vcMatrix4Translation(-0.075, 0.4, 0));
    MirrorForRight(*m, Kind);
    m->SmoothNormals = true;
    m->SmoothThreshold = CylinderSmoothing;
    return m;
}

// The bounds cover the beam and the end pieces. Posts and reflectors do not extend them but share
// the barrier's Visible flag. A lone barrier without end pieces has nothing to bound and gets the
// infinite sphere.
void TCSectionBarrier::GetBoundingVolumes()
{
    BoundingBox.P1 = vcVector3(DBL_MAX, DBL_MAX, DBL_MAX);
    BoundingBox.P2 = vcVector3(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    BoxUnion(BoundingBox, MeshBeam.get());
    BoxUnion(BoundingBox, MeshBeamFalloffs[0].get());
    BoxUnion(BoundingBox, MeshBeamFalloffs[1].get());
    SphereOfBox(BoundingBox, BoundingSphere);
}

void TCSectionBarrier::Light(const vcTVector3& D, const vcTColor3& C, double La, double L1d, double L2d)
{
    const vcTColor4 k = vcColor4(C.R, C.G, C.B, 1);
    for (vcTTriangleMesh* m : {MeshBeam.get(), MeshBeamFalloffs[0].get(), MeshBeamFalloffs[1].get()})
        if (m)
            Shade(*m, D, k, La, L1d, L2d);
    for (auto& m : MeshPosts)
        Shade(*m, D, k, La, L1d, L2d);
    const bool night = Night(C);
    for (auto& m : MeshLights) {
        if (night) {
            // The reflectors throw back the headlights: a constant glow in
            // white, whatever the sky's colour.
            m->SetColorsToBlack();
            // The sky's light still sets the strength, capped at 1: La 0.2, L1d 0.1 and L2d 0 give
            // a glow of 0.7.
            m->LightAmbient(vcColor4(1, 1, 1, 1), std::min(1.0, La + L1d + L2d + 0.4));
        } else {
            Shade(*m, D, k, La, L1d, L2d);
        }
    }
}

// ---------------------------------------------------------------- run

bool TCSectionBarrierRun::CanAccept(const TCSectionBarrier& Barrier) const
{
    // Distance is that of the barrier added last, so a run may drift sideways: offsets 4, 8 and 12
    // chain together although the ends are 8 apart. A step of exactly 5 is refused.
    return Barrier.Kind == Kind && std::fabs(Distance - Barrier.Distance) < RunOffsetLimit;
}

void TCSectionBarrierRun::Add(TCSectionBarrier& Barrier)
{
    Kind = Barrier.Kind;
    Distance = Barrier.Distance;
    if (!Barriers.empty())
        Barriers.back()->NextBarrier = &Barrier;
    // The run stores plain pointers to barriers held by the sections. The sections' barrier lists
    // must not change while runs exist.
    Barriers.push_back(&Barrier);
    Barrier.Assigned = true;
}

void TCSectionBarrierRun::GenerateMeshes()
{
    if (Barriers.empty())
        return;
    // Positions of the whole run come first, because a beam reads the position of the barrier
    // after it. A barrier whose point is not found keeps the position it had.
    for (TCSectionBarrier* b : Barriers) {
        vcTVector3 p{};
        if (b->Owner && b->Owner->GetPointFromDistance(b->Distance, p))
            b->Position = Owner->T3dObject->TransformVector(p);
    }
    TCSectionBarrier& first = *Barriers.front();
    TCSectionBarrier& last = *Barriers.back();
    // Both counters start at the run's first section and are passed by reference through its
    // spans, which keeps reflectors and posts evenly spaced across section joints.
    double light = first.Owner->Position, post = first.Owner->Position;
    // The option counts up from 3: a value of 2 gives a post every 5.
    const double postStep = ClassOptions(*Owner).BarrierPostSpacing + 3;
    // A lone barrier has no span to fill, so it gets a single post at its own position. It is then
    // both first and last below and can receive both end pieces.
    if (Barriers.size() == 1) {
        first.MeshPosts.clear();
        first.GeneratePost(first.Position);
    } else {
        for (size_t i = 0; i + 1 < Barriers.size(); ++i) {
            TCSectionBarrier& b = *Barriers[i];
            b.GenerateBeam();
            b.GenerateLights(light, ReflectorStep);
            b.GeneratePosts(post, postStep);
        }
    }
    // End pieces are built where the road goes on beyond the run. At the road's first and last
    // section there is no neighbour and the beam stops square.
    if (first.Owner->PrevCSection)
        first.GenerateBeamFalloff(0);
    if (last.Owner->NextCSection)
        last.GenerateBeamFalloff(1);
    // Bounds come last, since they have to include the end pieces just built.
    for (TCSectionBarrier* b : Barriers)
        b->GetBoundingVolumes();
}

void TCSectionBarrierRun::Light(const vcTVector3& D, const vcTColor3& C, double La, double L1d, double L2d)
{
    for (TCSectionBarrier* b : Barriers)
        b->Light(D, C, La, L1d, L2d);
}

// -------------------------------------------------------------- model

void TCSectionList::GenerateBarrierRuns()
{
    size_t total = 0;
    for (auto& s : CSections)
        for (TCSectionBarrier& b : s->Barriers) {
            b.ClearRun();
            b.Owner = s.get();
            ++total;
        }
    BarrierRuns.clear();
    size_t assigned = 0;
    while (assigned < total) {
        std::unique_ptr<TCSectionBarrierRun> run;
        for (auto& s : CSections) {
            TCSectionBarrier* added = nullptr;
            for (TCSectionBarrier& b : s->Barriers) {
                if (b.Assigned)
                    continue;
                if (!run) {
                    run = std::make_unique<TCSectionBarrierRun>(this);
                    run->Add(b);
                    added = &b;
                    break;
                }
                if (run->CanAccept(b)) {
                    run->Add(b);
                    added = &b;
                    break;
                }
            }
            // A section without a match ends the run once it has started; before that, sections
            // with no free barrier are passed over until one is found.
            if (added)
                ++assigned;
            else if (run)
                break;
        }
        // A pass that starts no run would repeat for ever, so it ends the search.
        if (!run)
            break;
        BarrierRuns.push_back(std::move(run));
    }
    for (auto& r : BarrierRuns)
        r->GenerateMeshes();
}

void TCSectionList::RenderBarriers()
{
    if (!CurrentView)
        return;
    const TRoadModelView& view = *CurrentView;
    int32_t& counter = T3dDebug().Primitives.BarrierTriangles;
    const vcTMeshRenderFlags flags = vcMeshRenderFlag(vcrfColors) | vcMeshRenderFlag(vcrfTexCoords);
    const auto draw = [&](const vcTTriangleMesh* M) {
        if (!M)
            return;
        M->Render(flags);
        counter += M->FaceCount;
    };
    // Saves the texture, front face and colour state changed below, so the passes that follow find
    // it as it was.
    vcGL.glPushAttrib(GL_TEXTURE_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    double scale = 1;
    const int32_t id = view.TextureId(MetalTexture, scale);
    // A negative id means there is no texture to set, and the one already bound stays in use.
    if (id >= 0)
        if (vcTTextureManager* m = vcGetApplication().TextureManager.get())
            m->SetTexture(id);
    vcGL.glFrontFace(GL_CW);
    for (const auto& r : BarrierRuns)
        for (const TCSectionBarrier* b : r->Barriers)
            if (b->Visible) {
                draw(b->MeshBeam.get());
                draw(b->MeshBeamFalloffs[0].get());
                draw(b->MeshBeamFalloffs[1].get());
            }
    // The last barrier of a run is left out because reflectors are stored with the barrier that
    // starts a span. The post loop below covers it, as a lone barrier keeps its post there.
    for (const auto& r : BarrierRuns)
        for (size_t i = 0; i + 1 < r->Barriers.size(); ++i)
            if (r->Barriers[i]->Visible)
                for (const auto& m : r->Barriers[i]->MeshLights)
                    draw(m.get());
    for (const auto& r : BarrierRuns)
        for (const TCSectionBarrier* b : r->Barriers)
            if (b->Visible)
                for (const auto& m : b->MeshPosts)
                    draw(m.get());
    vcGL.glPopAttrib();
    // Switchable display of the culling volumes: the view's unit sphere scaled to the radius, and
    // the box. Depth writes are off so that the volumes do not hide what is drawn later, and
    // infinite spheres are skipped because they cannot be scaled.
    if (T3dSwitches().BarriersBoundingVolume) {
        vcGL.glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
        vcGL.glDepthMask(GL_FALSE);
        vcGL.glEnable(GL_LINE_SMOOTH);
        vcGL.glFrontFace(GL_CW);
        for (const auto& r : BarrierRuns)
            for (const TCSectionBarrier* b : r->Barriers) {
                if (!b->Visible || !std::isfinite(b->BoundingSphere.Radius))
                    continue;
                vcPushMatrix3(1);
                const double s = b->BoundingSphere.Radius;
                vcMultMatrix3(vcMatrix4Multiply(vcMatrix4TranslationV(b->BoundingSphere.Center),
                                                vcMatrix4Scaling(s, s, s)));
                vcGL.glColor4d(0, 0.5, 0, 0.5);
                if (const vcTTriangleMesh* sphere = view.UnitSphere())
                    sphere->Render(0);
                vcPopMatrix3(1);
                DrawBoxGL(b->BoundingBox.P1, b->BoundingBox.P2);
            }
        vcGL.glPopAttrib();
    }
}

// --------------------------------------------------------------- tags

namespace {

constexpr double TagSpacing = 100;
constexpr double PlateBottom = 0.7;
constexpr double PlateMargin = 0.25;
constexpr int32_t TagFontSize = 32;
constexpr double TagTextHeight = 0.5;
// PlateBottom plus PlateMargin, so the text stands one margin above the plate's lower edge. The
// three values have to change together.
constexpr double TagBaseline = 0.95;

void BindMetal(const TRoadModelView& View)
{
    double scale = 1;
    const int32_t id = View.TextureId(MetalTexture, scale);
    if (id >= 0)
        if (vcTTextureManager* m = vcGetApplication().TextureManager.get())
            m->SetTexture(id);
}

}  // namespace

std::string RoadTagStationText(double Station)
{
    const double km = std::floor(Station / 1000);
    char b[64];
    // The metres are padded with zeros to six characters, so station 1005.5 reads "1 + 005.50".
    std::snprintf(b, sizeof b, "%.0f + %06.2f", km, Station - km * 1000);
    return b;
}

std::unique_ptr<vcTTriangleMesh> TCSectionTag::GeneratePostCylinder() const
{
    auto m = vcCreateCylinderMesh(0.8, 0.1, 0.1, 8, true, false, true);
    m->Transform(vcMatrix4Translation(0, 0.4, 0));
    m->SmoothNormals = true;
    m->SmoothThreshold = CylinderSmoothing;
    return m;
}

void TCSectionTag::GeneratePost()
{
    MeshPost = GeneratePostCylinder();
    MeshPost->GenerateTexCoords(TextureScale);
    MeshPost->Transform(vcMatrix4Multiply(vcMatrix4TranslationV(Position), Owner->GetTransform()));
    MeshPost->Finalize();
}

void TCSectionTag::GenerateLabel()
{
    // Measured with the font size and height that RenderTags draws with; if they differed, the
    // text would no longer fit its plate. The pushed state keeps these settings from leaking out.
    vcPushState(vcsmText);
    vcSetTextFontSize(TagFontSize);
    vcSetTextHeight(TagTextHeight);
    const vcTVector2 extent = vcTextExtent(Text);
    vcPopState();
    // A text 3 wide and 0.5 high gets a plate of 3.5 by 1.
    const double a = extent.X + 2 * PlateMargin, b = extent.Y + 2 * PlateMargin;
    vcSetMeshCurveQuality(0.4);
    vcSetMeshColor(LabelColor);
    std::unique_ptr<vcTTriangleMesh> front = vcCreateRoundRectMesh(-a / 2, 0, a / 2, b, 0.25);
    std::unique_ptr<vcTTriangleMesh> back = vcCreateRoundRectMesh(-a / 2, 0, a / 2, b, 0.25);
    // The second plate has its vertex order reversed, so the label has a face to either side.
    back->ReorderVertices();
    MeshLabel = std::make_unique<vcTTriangleMesh>();
    const vcTMatrix4 up = vcMatrix4Translation(0, PlateBottom, 0);
    MeshLabel->MergeWith(*front, up);
    MeshLabel->MergeWith(*back, up);
    MeshLabel->GenerateTexCoords(TextureScale);
    MeshLabel->Transform(vcMatrix4Multiply(vcMatrix4TranslationV(Position), Owner->GetTransform()));
    MeshLabel->Finalize();
    // The mesh colour is a shared setting; back to white, or later meshes would take on the
    // label's colour.
    vcSetMeshColor(vcColor4(1, 1, 1, 1));
}

void TCSectionTag::GetBoundingVolumes()
{
    BoundingBox.P1 = vcVector3(DBL_MAX, DBL_MAX, DBL_MAX);
    BoundingBox.P2 = vcVector3(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    BoxUnion(BoundingBox, MeshPost.get());
    BoxUnion(BoundingBox, MeshLabel.get());
    SphereOfBox(BoundingBox, BoundingSphere);
}

void TCSectionTag::Light(const vcTVector3& D, const vcTColor3& C, double La, double L1d, double L2d)
{
    const vcTColor4 k = vcColor4(C.R, C.G, C.B, 1);
    for (vcTTriangleMesh* m : {MeshPost.get(), MeshLabel.get()})
        if (m)
            Shade(*m, D, k, La, L1d, L2d);
    // The text is drawn without a mesh, so its colours are worked out here by hand for the two
    // faces with the same lights as Shade. The colour is scaled but the alpha is kept.
    const vcTColor3 base{TextColor.R * C.R, TextColor.G * C.G, TextColor.B * C.B};
    const auto scaled = [&](double F) { return vcColor4(base.R * F, base.G * F, base.B * F, TextColor.A); };
    if (Night(C)) {
        ColorT1 = ColorT2 = scaled(std::min(1.0, La + L1d + L2d + 0.4));
        return;
    }
    // The faces' normal: the section's forward axis, reversed.
    const vcTVector3 n = vcVector3(-Transform[0][2], -Transform[1][2], -Transform[2][2]);
    double t1 = La, t2 = La;
    const std::pair<vcTVector3, double> lights[3] = {
        {D, L1d}, {vcVector3(-D.X, D.Y, -D.Z), L2d}, {vcVector3(-D.X, -D.Y, -D.Z), 0.4}};
    // Each light falls on one of the two faces, chosen by the sign of c. With La 0.3, L1d 0.6, L2d
    // 0 and D exactly against n, t1 becomes 0.9 and t2, lit by the fixed light, 0.7.
    for (const auto& [dir, intensity] : lights) {
        const double c = vcVector3Dot(n, dir);
        if (c < 0)
            t1 += -c * intensity;
        else
            t2 += c * intensity;
    }
    ColorT1 = scaled(t1);
    ColorT2 = scaled(t2);
}

void TCSectionTagRun::GenerateMeshes()
{
    for (auto& t : Tags) {
        t->GeneratePost();
        t->GenerateLabel();
        t->GetBoundingVolumes();
    }
}

void TCSectionTagRun::Light(const vcTVector3& D, const vcTColor3& C, double La, double L1d, double L2d)
{
    for (auto& t : Tags)
        t->Light(D, C, La, L1d, L2d);
}

// Builds two tag runs, one along each end of the sections' point rows: station texts at the front
// points and section names at the back points. The section vertices have to exist already, since a
// tag's place is read from them.
void TCSectionList::GenerateTagRuns()
{
    TagRuns.clear();
    for (int32_t run = 0; run < 2; ++run) {
        auto r = std::make_unique<TCSectionTagRun>(this);
        double last = 0;
        for (auto& s : CSections) {
            // Measured from the last tag placed, starting at 0. With sections at 0, 60, 110, 180
            // and 215, tags stand at 110 and 215. A section whose point has no valid vertex leaves
            // the count alone, so the next section is tried.
            if (last + TagSpacing > s->Position || s->Points[0].empty())
                continue;
            const TCSectionPoint& p = run == 0 ? s->Points[0].front() : s->Points[0].back();
            if (p.Index < 0 || size_t(p.Index) >= CSectionVertices.size())
                continue;
            auto t = std::make_unique<TCSectionTag>(s.get());
            t->Position = T3dObject->TransformVector(CSectionVertices[size_t(p.Index)].Pos);
            t->Transform = s->GetTransform();
            if (run == 0) {
                t->LabelColor = vcColor4(1, 0.8, 0, 1);
                t->Text = RoadTagStationText(s->Position);
                t->TextColor = vcColor4(0, 0, 0, 0.6);
            } else {
                t->LabelColor = vcColor4(0, 0.5, 0, 1);
                t->Text = s->Name;
                t->TextColor = vcColor4(1, 0.8, 0, 0.6);
            }
            r->Tags.push_back(std::move(t));
            last = s->Position;
        }
        r->GenerateMeshes();
        TagRuns.push_back(std::move(r));
    }
}

void TCSectionList::RenderTags()
{
    if (!CurrentView)
        return;
    const vcTMeshRenderFlags flags = vcMeshRenderFlag(vcrfColors) | vcMeshRenderFlag(vcrfTexCoords);
    vcGL.glPushAttrib(GL_TEXTURE_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    vcGL.glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the posts and plates slightly back in depth, so that the text drawn later in the
    // plate's plane wins the depth test. The attribute pop below ends the offset before the text
    // is drawn.
    vcGL.glPolygonOffset(2, 8);
    vcGL.glFrontFace(GL_CW);
    BindMetal(*CurrentView);
    for (const auto& r : TagRuns)
        for (const auto& t : r->Tags)
            if (t->Visible) {
                if (t->MeshPost)
                    t->MeshPost->Render(flags);
                if (t->MeshLabel)
                    t->MeshLabel->Render(flags);
            }
    vcGL.glPopAttrib();
    vcPushState(vcsmText);
    vcSetTextAlignment(vcalBottomMiddle);
    vcSetTextFontSize(TagFontSize);
    vcSetTextHeight(TagTextHeight);
    vcGL.glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    vcGL.glFrontFace(GL_CW);
    for (const auto& r : TagRuns)
        for (const auto& t : r->Tags) {
            if (!t->Visible)
                continue;
            const vcTVector3 anchor = vcVector3(t->Position.X, t->Position.Y + TagBaseline, t->Position.Z);
            // The transform's first two columns are the section's sideways and upward axes, which
            // the text is laid along.
            const vcTVector3 right = vcVector3(t->Transform[0][0], t->Transform[1][0], t->Transform[2][0]);
            const vcTVector3 up = vcVector3(t->Transform[0][1], t->Transform[1][1], t->Transform[2][1]);
            vcGL.glColor4d(t->ColorT1.R, t->ColorT1.G, t->ColorT1.B, t->ColorT1.A);
            vcTextOut3(anchor, right, up, t->Text);
            vcGL.glColor4d(t->ColorT2.R, t->ColorT2.G, t->ColorT2.B, t->ColorT2.A);
            // The second text turns the writing direction half round about the vertical, so that
            // it reads correctly from behind the plate.
            vcTextOut3(anchor, vcVector3(-right.X, right.Y, -right.Z), up, t->Text);
        }
    vcGL.glPopAttrib();
    vcPopState();
}

}  // namespace vialtro
