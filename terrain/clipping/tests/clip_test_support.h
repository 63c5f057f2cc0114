#pragma once
// The terrain that the clipping tests cut.
#include "terrain/terrain.h"
#include "terrain/tests/terrain_test_support.h"

#include <memory>

namespace vialtro::clip_test {

inline double PlaneZ(double x, double y) { return x + 2 * y; }

// An 11 x 11 lattice 1 apart over [0, 10]^2 on the plane z = x + 2y.
inline std::unique_ptr<TTerrain> Lattice()
{
    auto t = std::make_unique<TTerrain>(nullptr);
    t->CurrentLayer = t->NewLayer();
    terrain_test::GridNetwork(*t, 11, 1.0, PlaneZ, [](int, int) { return false; });
    return t;
}

}  // namespace vialtro::clip_test
