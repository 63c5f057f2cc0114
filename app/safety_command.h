#pragma once
// "Κριτήρια Ασφαλείας": the safety criteria of a road. The road is the plan
// window's current road (or the one the user chooses), or the plan road of
// the profile or section window's road set; its grade line the current
// grade line of the road set's profile. A calculated road gets its safety
// table and its needed sight distance computed first; then the safety
// criteria window opens for the road, the view and the grade line.
namespace vialtro {

class TMainForm;

void SafetyCriteriaCommand(TMainForm& Form);

}  // namespace vialtro
