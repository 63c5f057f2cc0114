#pragma once
// The construction steps that the panel and gadget icon tables share: closed
// outlines, centring, rotation about z, scaling, and the block-arrow and
// plus outlines, all on the engine's line meshes.
#include "engine/line_mesh.h"

#include <initializer_list>
#include <memory>
#include <utility>

namespace vialtro {

// The vertices in order, each joined to the next and the last to the first.
void AddClosedOutline(polyra::vcTLineMesh& Mesh, std::initializer_list<std::pair<double, double>> Points);
// A block arrow with a 6-wide stem and a 10-wide head whose tip is at
// (5, 10), in a 10 x 8 box.
void AddArrowOutline(polyra::vcTLineMesh& Mesh);
// The block arrow, or with Thin one with a 2-wide stem from y = 0, centred,
// turned by Angle and scaled by Scale.
std::unique_ptr<polyra::vcTLineMesh> TurnedArrow(double Angle, double Scale, bool Thin);
// A plus sign with arms 2 wide in a 10 x 10 box.
void AddPlusOutline(polyra::vcTLineMesh& Mesh);
// Translates by minus the centre of the recomputed bounding box.
void CenterMesh(polyra::vcTLineMesh& Mesh);
// About z, counterclockwise with y up.
void RotateMesh(polyra::vcTLineMesh& Mesh, double Angle);
void ScaleMesh(polyra::vcTLineMesh& Mesh, double SX, double SY, double SZ);
void TranslateMesh(polyra::vcTLineMesh& Mesh, double DX, double DY, double DZ);
// The engine's arc of radius R from A1 to A2, counterclockwise.
std::unique_ptr<polyra::vcTLineMesh> ArcMesh(double R, double A1, double A2);
// The bounding box recomputed and the arrays trimmed.
void FinishMesh(polyra::vcTLineMesh& Mesh);

}  // namespace vialtro
