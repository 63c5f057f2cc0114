/*
 * Holds the process's single TTypicalEditing in a function-local static, created on first use;
 * whoever replaces it receives ownership of the former object.
 */
#include "sections/typical_editing.h"

#include <utility>

namespace vialtro {

namespace {

std::unique_ptr<TTypicalEditing>& Registered()
{
    static std::unique_ptr<TTypicalEditing> editing;
    return editing;
}

}  // namespace

TTypicalEditing* TypicalEditing() { return Registered().get(); }

std::unique_ptr<TTypicalEditing> SetTypicalEditing(std::unique_ptr<TTypicalEditing> editing)
{
    return std::exchange(Registered(), std::move(editing));
}

}  // namespace vialtro
