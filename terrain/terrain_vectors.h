#pragma once
// The packed single-precision vector of terrain records (normals of
// triangles and points).
namespace vialtro {

struct TVector3pack {
    float X = 0, Y = 0, Z = 0;
};

}  // namespace vialtro
