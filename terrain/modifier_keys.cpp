#include "terrain/modifier_keys.h"

namespace vialtro {

namespace {
TModifierKeysQuery gQuery = nullptr;
}

void SetModifierKeysQuery(TModifierKeysQuery Query) { gQuery = Query; }

TModifierKeys QueryModifierKeys() { return gQuery ? gQuery() : TModifierKeys{}; }

}  // namespace vialtro
