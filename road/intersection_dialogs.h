#pragma once
// The specifications dialogs of intersections and accesses that the plan
// window's commands and the object inspector open. The windows' library
// registers them at start-up; a dialog nobody registered does nothing
// (tests register stand-ins).
#include <functional>

namespace vialtro {

class TIntersection;
class TProject;

struct TIntersectionDialogs {
    // The dialog of an existing intersection, or of an access when its
    // ConnectedRoad is set, in the plan window of its project.
    std::function<void(TIntersection&)> ShowSpecifications;
    // The dialogs of the program-wide defaults of new at-grade
    // intersections and of new accesses, in the project's plan window.
    std::function<void(TProject&)> EditIntersectionDefaults;
    std::function<void(TProject&)> EditAccessDefaults;
};

TIntersectionDialogs& IntersectionDialogs();

// The handler of an intersection's "Προδιαγραφές" entry and of the plan
// window's specifications command: the registered dialog, or nothing.
void ShowIntersectionSpecifications(TIntersection& Intersection);

}  // namespace vialtro
