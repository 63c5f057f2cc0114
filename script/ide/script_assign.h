#pragma once
// The assignment of plan objects to a console variable: the variable holds
// the one selected object's own value, or a list of the values of all
// selected objects (empty when none is selected).
#include <string>
#include <vector>

namespace vialtro {

class TGrxItem;
class TVialtroRunTime;

// Declares the variable in the console run time's current scope, after
// removing any symbol of that name there; the name becomes the most recent
// remembered one. Errors of the run time pass to the caller, and the
// remembered names are then left as they were.
void DoAssignToVariable(TVialtroRunTime& runTime, const std::string& name, const std::vector<TGrxItem*>& items);

}  // namespace vialtro
