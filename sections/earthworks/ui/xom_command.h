#pragma once
// The section window's command "Εκτύπωση Πίνακα Χωματισμών": the
// earthworks table window on the window's set and its first table.

namespace vialtro {

// Registers the command with the section window's commands; the program
// calls it at start-up.
void RegisterXomPinakasCommand();

}  // namespace vialtro
