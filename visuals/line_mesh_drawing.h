#pragma once
// Line meshes drawn through the 2D interface: every line of the mesh as a
// separate 2D line from x and y of its two ends (z is ignored, so a 3D mesh
// shows its projection on the x-y plane), in the current colour and 2D
// transform.
namespace polyra {
class vcTLineMesh;
}

namespace vialtro {

void RenderLineMeshGL(const polyra::vcTLineMesh& Mesh);

}  // namespace vialtro
