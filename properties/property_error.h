#pragma once
// The errors of property registration and editing.
#include "core/convert_error.h"
#include "core/error.h"

namespace vialtro {

// A registration or property operation that cannot be done: the fixed texts
// of the registration errors, "Invalid operation" of a proxy without getter
// or setter.
class EPropertyError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

}  // namespace vialtro
