/*
 * Owns the sky's parts and issues their drawing. RenderWorld follows Items, a list of plain
 * pointers, while RenderScreen walks Bodies and RenderStars draws points itself around Position.
 * SetTransformV derives Position from the view matrix, so it must run before RenderStars in a
 * frame.
 */
#include "view3d/sky/sky.h"

#include "engine/gl/opengl_entry_points.h"
#include "engine/matrices.h"
#include "engine/vectors.h"
#include "view3d/sky/celestial_body.h"
#include "view3d/sky/sky_dome.h"
#include "view3d/sky/sky_plane.h"
#include "view3d/sky/star_texture.h"
#include "visuals/texture_random.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

TSky::TSky() : Dome(std::make_unique<TSkyDome>(this))
{
    TransformP = vcMatrix4Identity();
    TransformV = vcMatrix4Identity();
}

TSky::~TSky()
{
    // Items points into the other two lists, so it is emptied before the objects go. Dome is
    // released after this body, and so outlives them.
    Items.clear();
    Planes.clear();
    Bodies.clear();
}

// The sky keeps ownership. The body is not entered in Items, so RenderWorld draws it only once the
// caller adds it there.
TCelestialBody* TSky::NewBody()
{
    Bodies.push_back(std::make_unique<TCelestialBody>(this));
    return Bodies.back().get();
}

void TSky::CopyFrom(const TSky& Other)
{
    if (&Other == this)
        return;
    Dome->CopyFrom(*Other.Dome);
    // Pairs are matched by index and surplus entries on either side are left alone. Items and the
    // matrices are not copied.
    for (size_t i = 0; i < Bodies.size() && i < Other.Bodies.size(); ++i)
        Bodies[i]->CopyFrom(*Other.Bodies[i]);
    for (size_t i = 0; i < Planes.size() && i < Other.Planes.size(); ++i)
        Planes[i]->CopyFrom(*Other.Planes[i]);
}

void TSky::SetTransformP(const vcTMatrix4& M) { TransformP = M; }

void TSky::SetTransformV(const vcTMatrix4& M)
{
    TransformV = M;
    try {
        const vcTMatrix4 inverse = vcInvert4(M);
        Position = vcVector3(inverse[0][3], inverse[1][3], inverse[2][3]);
    } catch (const std::exception&) {
        // A singular view keeps the last position.
    }
}

void TSky::RenderWorld()
{
    if (Dome->Visible)
        Dome->Render();
    for (const TItem& item : Items) {
        if (item.Body) {
            if (item.Body->Visible && item.Body->Intensity > 0)
                item.Body->Render();
        } else if (item.Plane && item.Plane->Visible)
            item.Plane->Render();
    }
}

void TSky::RenderScreen()
{
    // Any zero factor in the product suppresses the effect.
    for (const auto& body : Bodies) {
        if (body->Visibility * body->Intensity * body->Flare > 0 && !body->TextureAutoCreate)
            body->RenderFlare();
        if (body->Visibility * body->Intensity * body->LensFlares > 0)
            body->RenderLensFlares();
    }
}

void TSky::RenderStars()
{
    if (!vcGL.glBegin)
        return;
    TTextureRandom& random = SharedRandom();
    // The generator is shared, so its seed is put back at the end; other users see no change.
    const uint32_t saved = random.GetSeed();
    random.SetSeed(0);
    double intensity = 0;
    for (const auto& plane : Planes)
        if (const auto* stars = dynamic_cast<const TStarPlane*>(plane.get())) {
            intensity = stars->Stars->Intensity;
            break;
        }
    vcGL.glPushAttrib(GL_STENCIL_BUFFER_BIT | GL_POINT_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT);
    vcGL.glEnable(GL_STENCIL_TEST);
    // Stars appear only where the stencil is still 0.
    vcGL.glStencilFunc(GL_EQUAL, 0, 255);
    vcGL.glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    vcGL.glEnable(GL_POINT_SMOOTH);
    vcGL.glMatrixMode(GL_MODELVIEW);
    vcGL.glPushMatrix();
    vcGL.glTranslated(Position.X, Position.Y, Position.Z);
    for (int32_t i = 0; i < 512; ++i) {
        double r[7];
        // All seven numbers are drawn before any star is skipped, so a skip does not shift the
        // later stars.
        for (double& v : r)
            v = random.NextReal();
        vcTVector3 v = vcVector3(r[0] - r[1], r[2] - r[3], r[4] - r[5]);
        if (std::fabs(vcVector3Length(v)) <= 1e-9)
            continue;
        v = vcVector3Normalize(v);
        v.Y = std::fabs(v.Y);
        v = vcVector3Scale(v, 16384);
        // Brightness peaks at r[6] = 0.5, less 1 - intensity: 0.6 at intensity 0.9 gives 0.82 -
        // 0.1 = 0.72. Size uses this value before the cap at 0.5.
        double b = std::max(std::exp(-(r[6] - 0.5) * (r[6] - 0.5) / 0.05) - (1 - intensity), 0.0);
        vcGL.glPointSize(float(3 * b));
        b = std::min(b, 0.5);
        // The second factor fades stars near the horizon: 0.94 at 45 degrees up, 0 at the horizon.
        const double alpha =
            (1 - std::exp(-8 * b)) * (1 - std::pow(std::min(std::sqrt(v.X * v.X + v.Z * v.Z) / 16384, 1.0), 8));
        vcGL.glColor4d(1, 1, 1, alpha);
        vcGL.glBegin(GL_POINTS);
        vcGL.glVertex3d(v.X, v.Y, v.Z);
        vcGL.glEnd();
    }
    vcGL.glPopMatrix();
    vcGL.glPopAttrib();
    random.SetSeed(saved);
}

}  // namespace vialtro
