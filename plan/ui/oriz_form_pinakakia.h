#pragma once
// The plan window's commands on the vertex data tables of the roads: put
// back beside their vertices, lined up beside the drawing, or turned to
// suit one print page.
#include <string>

class QMenu;

namespace vialtro {

class TOrizForm;

// "Σε κάθε κορυφή": every table of every road beside its vertex.
void ResetPinakakia(TOrizForm& Form);
// "Κάθετη/Οριζόντια Στοίχιση Πινάκων Κορυφών": every table put beside its
// vertex, then lined up from the upper right corner of the view's limits.
// An entry whose name holds "Vert" gives one column per road (tables 1
// apart downwards, columns 4 apart to the right of the widest table); any
// other one row per road (tables 1 apart to the right, rows 4 below the
// tallest table).
void ArrayPinakakia(TOrizForm& Form, const std::string& EntryName);
// "Προσανατολισμός πινάκων κορυφών": the tables turned to suit the print
// page that is the view's current item.
void ResetPinakakiaOfPage(TOrizForm& Form);
// The sub-menu "Επαναφορά Πινάκων Κορυφών", after a separator of its own.
void AddPinakakiaEntries(TOrizForm& Form, QMenu& Print);

}  // namespace vialtro
