/*
 * Builds the dome mesh, colours its face corners by height and draws it centred on the sky's
 * position. GenerateMesh must run before SetColors or CopyFrom can colour anything, though both
 * set the fog colour without a mesh.
 */
#include "view3d/sky/sky_dome.h"

#include "engine/color_scale.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/matrices.h"
#include "engine/mesh_generators.h"
#include "engine/triangle_mesh.h"
#include "view3d/sky/sky.h"

#include <algorithm>

namespace vialtro {

using namespace polyra;

TSkyDome::TSkyDome(TSky* AParent) : Parent(AParent) {}

TSkyDome::~TSkyDome() = default;

void TSkyDome::GenerateMesh()
{
    Mesh = vcCreateDomeMesh(Radius, TilesV, TilesH, true);
    // Halves the height only: radius 16384 gives a dome 8192 high.
    Mesh->Transform(vcMatrix4Scaling(1, 0.5, 1));
    Mesh->Finalize();
}

void TSkyDome::SetColors(const vcTColorScale3& Scale)
{
    FogColor = Scale.GetColorFromValue(0);
    if (!Mesh)
        return;
    Mesh->CalculateBoundingBox();
    const double height = Mesh->BoundingBox.P2.Y - Mesh->BoundingBox.P1.Y;
    for (int32_t i = 0; i < Mesh->FaceCount; ++i) {
        vcTFace3& f = Mesh->Faces[size_t(i)];
        for (int k = 0; k < 3; ++k) {
            // Height becomes the scale position 0 to 1, with the base at Y = 0; a flat mesh takes
            // the horizon colour throughout.
            const double t = height > 0 ? Mesh->Vertices[size_t(f.V[k])].Y / height : 0;
            const vcTColor3 c = Scale.GetColorFromValue(t, 0);
            f.Colors[k] = vcColor4FromColor3(c, 1);
        }
    }
}

void TSkyDome::CopyFrom(const TSkyDome& Other)
{
    FogColor = Other.FogColor;
    if (!Mesh || !Other.Mesh)
        return;
    // Colours pair up by face index, so they match by place only when both domes have the same
    // tiling.
    const int32_t n = std::min(Mesh->FaceCount, Other.Mesh->FaceCount);
    for (int32_t i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k)
            Mesh->Faces[size_t(i)].Colors[k] = Other.Mesh->Faces[size_t(i)].Colors[k];
}

void TSkyDome::Render()
{
    if (!Mesh || !vcGL.glBegin)
        return;
    vcGL.glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT);
    vcGL.glDisable(GL_DEPTH_TEST);
    vcGL.glDisable(GL_CULL_FACE);
    // With no depth written, whatever is drawn later covers the dome at any distance. The pushed
    // attributes restore this, but the matrix mode stays at modelview.
    vcGL.glDepthMask(GL_FALSE);
    vcGL.glMatrixMode(GL_MODELVIEW);
    vcGL.glPushMatrix();
    vcGL.glTranslated(Parent->Position.X, Parent->Position.Y, Parent->Position.Z);
    Mesh->Render(vcMeshRenderFlag(vcrfColors));
    vcGL.glPopMatrix();
    vcGL.glPopAttrib();
}

}  // namespace vialtro
