#include "engine/scratch_surface.h"

#include "engine/surface.h"

#include <memory>

namespace polyra {

vcTSurface& vcScratchSurface()
{
    static std::unique_ptr<vcTSurface> scratch = std::make_unique<vcTSurface>(8, 8, 32, true);
    return *scratch;
}

}  // namespace polyra
