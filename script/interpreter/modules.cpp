/*
 * Ties four import names to the module classes that bind their external declarations, all in the
 * mode msTextOnly. A further module needs its header and a line here; System is not registered in
 * this place.
 */
#include "script/interpreter/modules.h"

#include "script/interpreter/module_geometry.h"
#include "script/interpreter/module_io.h"
#include "script/interpreter/module_math.h"
#include "script/interpreter/module_strings.h"
#include "script/interpreter/run_time.h"

namespace vialtro {

void RegisterBuiltInModules(TRunTime& runTime)
{
    runTime.AddBinding("Strings", ModuleClassOf<TModuleStrings>(), msTextOnly);
    runTime.AddBinding("IO", ModuleClassOf<TModuleIO>(), msTextOnly);
    runTime.AddBinding("Math", ModuleClassOf<TModuleMath>(), msTextOnly);
    runTime.AddBinding("Geometry", ModuleClassOf<TModuleGeometry>(), msTextOnly);
}

}  // namespace vialtro
