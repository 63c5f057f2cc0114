/*
 * Holds one process-wide query pointer; while it is null, the answer is a default state with both
 * keys up.
 */
#include "terrain/modifier_keys.h"

#include <utility>

namespace vialtro {

namespace {
TModifierKeysQuery gQuery = nullptr;
}

TModifierKeysQuery SetModifierKeysQuery(TModifierKeysQuery Query) { return std::exchange(gQuery, Query); }

TModifierKeys QueryModifierKeys() { return gQuery ? gQuery() : TModifierKeys{}; }

}  // namespace vialtro
