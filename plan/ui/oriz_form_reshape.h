#pragma once
// The plan window's commands that reshape a road through small dialogs:
// the deflection ("Εκτροπή δρόμου"), the turn of the side after the current
// vertex ("Στροφή επόμενης ευθυγραμμίας"), a ring's profile ("Μηκοτομή
// δακτυλίου") and a user's parallel line beside a road line or the axis
// ("Νέα παράλληλη").

namespace vialtro {

class TOrizForm;

// "Χάραξη > Εργαλεία > Εκτροπή Δρόμου" and pop-up entry 611: the current
// road (or one chosen) deflected where the dialog says, by default in its
// middle with radius 200 and shift 7 to the right. A road that is the
// secondary road of a junction is left alone: whether it enters the
// junction is the junction's quarter rules, which its model does not hold.
void DetourRoad(TOrizForm& Plan);

// Pop-up entry 612: the side after the plan view's current vertex turned by
// the dialog's angle (1 by default) about the chosen pivot; the curve
// centres that the end vertices lack are not offered.
void RotateNextTangentCommand(TOrizForm& Plan);

// Pop-up entry 613 "Υψομετρική διαμόρφωση δακτυλίου" of a closed road: the
// ring's height at its centre and one or two slopes in the dialog
// "Μηκοτομή δακτυλίου" (a ring without a profile yet starts from the
// current terrain's height at its first vertex); on OK the ring's profile is
// made again from them inside a plan calculation run, whose messages say
// when two slopes cannot meet.
void RingProfile(TOrizForm& Plan);

// Pop-up entries 600 (beside the current parallel line) and 601 (OnAxis:
// measured from the axis): a user line (id ±150 by the width's sign) from
// the dialog's stations (shown with the road set's start station) at its
// distance, as one undo block "Νέα παράλληλη". A width of 0 would make the
// line an axis: it is refused.
void NewParLineDialog(TOrizForm& Plan, bool OnAxis);

}  // namespace vialtro
