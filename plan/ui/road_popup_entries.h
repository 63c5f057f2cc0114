#pragma once
// The plan context menu's entries of the road, junction and drawing-line
// commands: the plan's hand-over to the profile and the sections, reversing
// a road, copies into drawing lines, roads from drawing lines, the
// insertions anchored on a road and the web map.
#include <cstdint>
#include <functional>
#include <string>

namespace vialtro {

class TOrizForm;

// Adds the entries for the view's current item and selection through Add
// (paths as the context-menu builder takes them).
void AddRoadPopupEntries(TOrizForm& Form, const std::function<void(const std::string&)>& Add);
// Runs the entry of the id at the world point; false for an id not its own.
bool RunRoadPopupEntry(TOrizForm& Form, int32_t Id, double X, double Y);

}  // namespace vialtro
