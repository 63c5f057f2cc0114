#pragma once
// The checks that refuse deleting a line or a point of the typical section
// being edited while other lines or points are defined from it: the
// dependents are listed as warnings in the set's message list.
namespace vialtro {

class TSecProjectModel;
class TTypModule;
class TTypPoint;

// True, with the warnings, when other modules of the edited typical section
// refer to the module; data is the warnings' data object.
bool CheckTypModuleDeletion(TSecProjectModel& sectionSet, const TTypModule& module, const void* data);
// The same for one point, with the point as the first warning's data object.
bool CheckTypPointDeletion(TSecProjectModel& sectionSet, const TTypPoint& point);

}  // namespace vialtro
