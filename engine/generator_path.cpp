/*
 * Appends points behind a count marking the live entries, so a clear leaves old ones in the
 * vector.
 */
#include "engine/generator_path.h"

#include <cstddef>

namespace polyra {

std::vector<vcTVector2> vcPathPoints;
int32_t vcPathCount = 0;

void vcPathClear() { vcPathCount = 0; }

void vcPathAdd(double X, double Y)
{
    if (int32_t(vcPathPoints.size()) <= vcPathCount)
        vcPathPoints.resize(std::size_t(vcPathCount) + 256);
    // Taken after the resize, which may move the storage.
    vcTVector2& p = vcPathPoints[std::size_t(vcPathCount++)];
    p.X = X;
    p.Y = Y;
}

}  // namespace polyra
