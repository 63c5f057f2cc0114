#pragma once
// The section window's commands "Εκτύπωση Πίνακα Χωματισμών" (the
// earthworks table window on the window's set and its first table) and
// "Όλοι οι δρόμοι: Εξαγωγή Πινάκα Χωματισμών" (the first table of every
// road's sections, all of them chosen, into one workbook, a sheet a road
// named after it).

namespace vialtro {

// Registers the command with the section window's commands; the program
// calls it at start-up.
void RegisterXomPinakasCommand();

}  // namespace vialtro
