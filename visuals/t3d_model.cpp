/*
 * Rebuilds a model's extent meshes from the volumes its first node already carries, so that node
 * must be set beforehand.
 */
#include "visuals/t3d_model.h"

#include "engine/colors.h"
#include "engine/matrices.h"
#include "engine/mesh_generators.h"
#include "engine/model_3ds.h"
#include "engine/triangle_mesh.h"
#include "engine/vectors.h"

namespace vialtro {

using namespace polyra;

TT3dModel::TT3dModel() : Transform(vcMatrix4Identity()) {}

// Defaulted here because deleting the meshes needs the complete vcTTriangleMesh.
TT3dModel::~TT3dModel() = default;

void TT3dModel::GetBoundingVolumes()
{
    // Clearing comes before the node check, so a model that lost its node keeps no outdated
    // meshes.
    BoundingSphere.reset();
    BoundingBox.reset();
    const TNode3ds* node = Node3ds[0];
    if (!node)
        return;
    // Index 1 holds the volumes of the node with its children: the model.
    const TBoundingBox3ds& box = node->BoundingBox[1];
    BoundingSphere = vcCreateGeosphereMesh(node->BoundingSphere[1].R, 3, false);
    BoundingBox = vcCreateBoxMesh(box.C2.X - box.C1.X, box.C2.Y - box.C1.Y, box.C2.Z - box.C1.Z);
    for (vcTTriangleMesh* mesh : {BoundingSphere.get(), BoundingBox.get()}) {
        mesh->SetColorsToBlack();
        mesh->LightDirectional(vcVector3(1, 0, 0), vcColor4(1, 1, 1, 1), 1);
    }
}

}  // namespace vialtro
