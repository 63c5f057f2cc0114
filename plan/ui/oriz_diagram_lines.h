#pragma once
// The plan context menu's "Μετατροπή" of one drawing line into a diagram of
// a road: its distances from the road's axis (a width diagram, left or
// right, of the existing road or a new user diagram) or the ground heights
// under it (a new user height diagram). The line's points are projected on
// the axis for their stations; points beside no part of the axis are left
// out, and a line that does not run one way along the axis still gives its
// diagram, with a warning.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vialtro {

class TDiagrammata;
class TOrizForm;
class TRoad;

// The entries 25 to 29 for one selected drawing line on a plan with roads.
void AddDiagramLinePopupEntries(TOrizForm& Form, const std::function<void(const std::string&)>& Add);
// Runs entry 25 to 29; false for another id.
bool RunDiagramLinePopupEntry(TOrizForm& Form, int32_t Id);

// Code below 100: the diagram of that code (-5 existing road left, 5
// right), emptied after the user agrees when it holds points; 100 or more:
// a new user diagram named by the user. Side -1 left, 1 right: the sign of
// the distances written.
void DrawingLineToWidthDiagram(TOrizForm& Form, int32_t Code, int32_t Side);
// The heights of the current terrain along the line into a new diagram.
void DrawingLineToGroundDiagram(TOrizForm& Form, int32_t Code);

// The plan points at which the width diagram samples a polyline: one a
// metre of each segment (its length rounded, halves to even), a segment
// shorter than half a metre only at its start, and the end vertex.
std::vector<std::pair<double, double>> WidthDiagramSamples(const std::vector<std::pair<double, double>>& Vertices);
// "Νέο Διάγραμμα %s" with the first number from 1 that no diagram of the
// set is named by (letter case ignored).
std::string FreeNewDiagramName(const TDiagrammata& Diagrams);

}  // namespace vialtro
