#pragma once
// The error of the hash tables, stacks, queues and the grid index when they
// are misused or full ("Hash table is filled to capacity", "Queue full",
// "Item not found", ...). The texts are English and not translated. The
// operation that raises it leaves its container as it was before the call,
// so that the command fails and the project stays open and can be saved.
#include "core/error.h"

namespace vialtro {

class EContainerError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

// A position outside a list ("List index out of bounds (5)").
class EListIndexError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

}  // namespace vialtro
