#pragma once
// The built-in modules that scripts import by name.
namespace vialtro {

class TRunTime;

// Registers Strings, IO, Math and Geometry with the run time; each is
// loaded from its declaration text when a script imports it.
void RegisterBuiltInModules(TRunTime& runTime);

}  // namespace vialtro
