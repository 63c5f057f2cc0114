#pragma once
// The plan window's sight-distance commands on a road ("Υπολογισμοί
// Ορατότητας") and the deletion of its swept paths.
#include <functional>

class QMenu;

namespace vialtro {

class TOrizForm;
class TRoad;

// A computation on Road whose results are kept with it (its sight-distance
// results): Run computes; when what Save writes of the road changed, the
// change is one step of Caption's name (untranslated) in the plan's
// history, else nothing is recorded and nothing marked. True when it
// changed.
bool KeepRoadComputation(TOrizForm& Form, TRoad& Road, const char* Caption, const std::function<void()>& Run);

// "Απαιτούμενος Πλευρικός Ελεύθερος Χώρος": the needed lateral free space
// from the road's safety table; without an operating speed a warning and
// nothing computed, without a grade line a warning and level grades.
void NeededFreeSpaceCommand(TOrizForm& Form);
// "Υφιστάμενο Μήκος Ορατότητας": the needed and the available sight
// distances in plan, in profile and combined, of a road with stations
// whose road set has a grade line.
void AvailableVisibilityCommand(TOrizForm& Form);
// "Μήκη Ορατότητας": the safety criteria window on its visibility page.
void VisibilityLengthsCommand(TOrizForm& Form);
// "Διαγραφή Όλων" > "Τροχιών": the swept-path lines of a calculated road,
// one step of "Διαγραφή Τροχιών" when it had any.
void DeleteSweptPathsCommand(TOrizForm& Form);

// Their entries in the road menu's "Υπολογισμοί Ορατότητας" and
// "Διαγραφή Όλων", each one separated block.
void AddSightCommandEntries(TOrizForm& Form, QMenu& Road);

}  // namespace vialtro
