#pragma once
// Plan window commands that copy what the plan paints beside a road into
// the plan drawing: the free-space envelopes, and the points of the road
// set's profile diagram as numbered ticks across the axis.

namespace vialtro {

class TOrizForm;

// "Μετατροπή Περιβαλουσών σε Γραμμές Σχεδίου": asks before adding to the
// visibility layer; the needed envelopes when computed (a warning when
// not), the available ones always.
void ConvertEnvelopesToDrawingCommand(TOrizForm& Form);
// "Αντιγραφή Θέσεων Κορυφών Μηκοτομής σε Σχέδιο": the layer chosen in the
// layer dialog receives the ticks.
void ProfileMarksToDrawingCommand(TOrizForm& Form);

}  // namespace vialtro
