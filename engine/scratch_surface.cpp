/*
 * Keeps one surface for the whole process, made on demand and handed out by reference; freeing it
 * leaves earlier references dangling.
 */
#include "engine/scratch_surface.h"

#include "engine/surface.h"

#include <memory>

namespace polyra {

namespace {

std::unique_ptr<vcTSurface>& Scratch()
{
    static std::unique_ptr<vcTSurface> scratch;
    return scratch;
}

}  // namespace

vcTSurface& vcScratchSurface()
{
    if (!Scratch())
        Scratch() = std::make_unique<vcTSurface>(8, 8, 32, true);
    return *Scratch();
}

void vcFreeScratchSurface() { Scratch().reset(); }

}  // namespace polyra
