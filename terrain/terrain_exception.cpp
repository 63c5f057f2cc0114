/*
 * Builds the structure error, translating its text at the moment of construction.
 */
#include "terrain/terrain_exception.h"

#include "core/translate.h"

namespace vialtro {

ETerrainStructureInvalid::ETerrainStructureInvalid()
    : ETerrainException(TranslateText("Λάθος στην δομή του εδάφους"))
{
}

}  // namespace vialtro
