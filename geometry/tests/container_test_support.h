#pragma once
// The text of the container error that an action raises, empty when it
// raises none.
#include "core/container_error.h"

#include <string>

namespace vialtro::testing {

template <class F>
std::string ErrorOf(F f)
{
    try {
        f();
    } catch (const EContainerError& e) {
        return e.what();
    }
    return "";
}

}  // namespace vialtro::testing
