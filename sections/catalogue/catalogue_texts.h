#pragma once
// The texts the works catalogue manager shows for its tree nodes and the
// drop rule its ordering lists share.
#include <cstdint>
#include <string>

namespace vialtro {

class TErgasiaItem;
class TErgasies;

// The label of a work under a mass-table column: the sign of the factor,
// then "0 x name" for a magnitude up to 0.001 (the factor keeps its value),
// "name" alone for exactly 1, else the magnitude (up to 10 significant
// digits) and "x name".
std::string FactorText(double Factor, const std::string& Name);
// A work of the families tree: its name and, when it feeds columns, four
// blanks and the column names in the order of its factor list between
// square brackets, followed by a blank.
std::string WorkNodeText(const TErgasiaItem& Work, const TErgasies& Catalogue);

// Where a dragged row lands in a list of Count rows: Target is the row
// dropped on (-1 for none), LowerHalf whether the drop lies in its lower
// half. -1 when nothing moves (no target, or the row itself); else the
// index the row takes once it is out of the list.
int32_t DropIndex(int32_t Dragged, int32_t Target, bool LowerHalf, int32_t Count);

}  // namespace vialtro
