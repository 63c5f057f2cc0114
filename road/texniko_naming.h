#pragma once
// The names of a road's structures given in bulk, in station order: a
// base name, and with numbering a blank and a running number. Every
// structure is visited, those at one station in list order; the renamed
// ones go into one undo block of the plan, and the project is marked
// changed (nothing is recomputed).
#include <string>
#include <vector>

namespace vialtro {

class TOrzTexniko;
class TRoad;

// The road's structures by station, equal stations in list order.
std::vector<TOrzTexniko*> TexnikaInStationOrder(const TRoad& Road);
// Every structure of one kind (0 box, 1 pipe) named BaseName, or with
// Numbering "BaseName N" counting up from BaseNumber; others keep theirs.
void MazTexnikaNaming(TRoad& Road, int TexnikoType, const std::string& BaseName, int BaseNumber, bool Numbering);
// Every structure named by its kind (boxes RectName, pipes CircName, other
// kinds keep their name), with Numbering one counter over all of them.
void NameAllTexCommonNumbering(TRoad& Road, const std::string& RectName, const std::string& CircName,
                               int BaseNumber, bool Numbering);

}  // namespace vialtro
