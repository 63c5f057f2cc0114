#pragma once
// The errors of the terrain model.
//   ETerrainException          the base; the perimeter adjustment steps raise it
//   ETerrainStructureInvalid   triangles and edges disagree; carries the
//                              translated "Λάθος στην δομή του εδάφους"
//   EArgumentOutOfRangeException  a write outside a block list ("Index out of range")
#include "core/error.h"

#include <string>

namespace vialtro {

class ETerrainException : public EVialtroError {
public:
    explicit ETerrainException(const std::string& message) : EVialtroError(message) {}
};

class ETerrainStructureInvalid : public ETerrainException {
public:
    // The translated text of the structure error.
    ETerrainStructureInvalid();
};

class EArgumentOutOfRangeException : public EVialtroError {
public:
    explicit EArgumentOutOfRangeException(const std::string& message) : EVialtroError(message) {}
};

}  // namespace vialtro
