#pragma once
// The error of a conversion that cannot be done.
#include "core/error.h"

namespace vialtro {

// A text or value that does not convert to what was asked for: a number that
// does not read, a colour name not known, a value a model setter or typed
// property cannot take. An edit that raises it fails and changes nothing.
class EConvertError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

}  // namespace vialtro
