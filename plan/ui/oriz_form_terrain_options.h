#pragma once
// The plan window's commands "Επιλογές Εδάφους" and "Προδιαγραφές
// Εκτύπωσης Εδάφους": the terrain options dialog over the plan view's and
// the print job's terrain settings, the second opened on the printing page
// of the current terrain.
#include <functional>

namespace vialtro {

class TOptionsForm;
class TOrizForm;

// Show runs the dialog's modal showing (QDialog::exec when not set). After
// OK the plan view redraws and the window's controls follow.
void ShowTerrainOptions(TOrizForm& Form, bool PrintingPage,
                        const std::function<int(TOptionsForm&)>& Show = nullptr);

}  // namespace vialtro
