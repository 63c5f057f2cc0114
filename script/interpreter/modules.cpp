#include "script/interpreter/modules.h"

#include "script/interpreter/run_time.h"

namespace vialtro {

void RegisterBuiltInModules(TRunTime&) {}

}  // namespace vialtro
