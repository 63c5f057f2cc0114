#pragma once
// One placed 3D model of a road model (a light post, a sign): its mesh in
// three versions, taken from the scene's loaded 3D Studio models and not
// owned, its placement in the scene, whether the road model's last culling
// pass found it inside the view, and on request its bounding sphere and box
// as lit meshes centred on the origin (drawn to show the model's extent).
#include "engine/vector_types.h"

#include <memory>

namespace polyra {
class TNode3ds;
class vcTTriangleMesh;
}  // namespace polyra

namespace vialtro {

class TT3dModel {
public:
    TT3dModel();
    ~TT3dModel();
    TT3dModel(const TT3dModel&) = delete;
    TT3dModel& operator=(const TT3dModel&) = delete;

    bool Visible = false;
    std::unique_ptr<polyra::vcTTriangleMesh> BoundingSphere, BoundingBox;
    polyra::TNode3ds* Node3ds[3] = {nullptr, nullptr, nullptr};
    polyra::vcTMatrix4 Transform{};

    // Builds both meshes from the first node's volumes over its whole
    // subtree: a geosphere of three subdivisions with the sphere's radius
    // and a box of the box's extent, black, lit from (1, 0, 0) in white at
    // intensity 1. Without a first node both stay empty.
    void GetBoundingVolumes();
};

}  // namespace vialtro
