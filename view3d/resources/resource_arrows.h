#pragma once
// The arrow symbols among the 3D views' common meshes: a block arrow and a
// curved (turn) arrow, each as an outline and filled.
#include <memory>

namespace polyra {
class vcTLineMesh;
class vcTTriangleMesh;
}  // namespace polyra

namespace vialtro {

// The arrow outline, its tip at the origin pointing along -y: head 10 wide
// and 5 long, shaft 6 wide and 3 long.
std::unique_ptr<polyra::vcTLineMesh> BuildArrowLineMesh();
std::unique_ptr<polyra::vcTTriangleMesh> BuildArrowTriangleMesh();
// A three-quarter ring with an arrow head, centred on its box.
std::unique_ptr<polyra::vcTLineMesh> BuildCurvedArrowLineMesh();
// The same filled: the two sectors (radii 3 and 4.5) and the seven head
// points without faces, centred and scaled by 3.2.
std::unique_ptr<polyra::vcTTriangleMesh> BuildCurvedArrowTriangleMesh();

}  // namespace vialtro
