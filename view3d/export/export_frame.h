#pragma once
// The frame the 3D model files are written in: right-handed with y up, as
// OBJ and glTF readers take it: x east, y up, z south (the scene's local
// frame holds north in z, a mirror image). Normals are turned the same way
// and point to the side of the face they light; the scene's own normals
// point away from it.
#include "engine/vectors.h"

namespace vialtro {

inline polyra::vcTVector3 ExportPosition(double X, double Y, double Z) { return polyra::vcVector3(X, Y, -Z); }
inline polyra::vcTVector3 ExportNormal(double X, double Y, double Z) { return polyra::vcVector3(-X, -Y, Z); }

}  // namespace vialtro
