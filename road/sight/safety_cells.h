#pragma once
// The operating-speed table of a road as the cells the engineer reads:
// a header row, a curve row per vertex and a tangent row between
// successive vertices, the three-row legend of the design qualities, an
// empty row and the mean V85. The values come from the road's safety
// table; the criteria and the tangent lengths carry their colours and
// hints.
#include "road/sight/safety_criteria.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {
class TPolyLine;
class TRoad;
}  // namespace vialtro

namespace vialtro::sight {

class TSafetyTable;

struct TSafetyCell {
    std::string Text;  // translated
    bool Bold = false;
    bool Coloured = false;
    uint32_t Color = 0;  // packed BGR
    std::string Hint;    // translated; empty: the cell's text
    int MergeTo = -1;    // last column the cell spans, -1: its own only
    bool LeftBorder = true;
};

inline constexpr int SafetyGridColumns = 19;

struct TSafetyCells {
    // Empty with Message set when the table cannot be shown.
    std::vector<std::vector<TSafetyCell>> Rows;
    std::string Message;
};

// The cells of the road's table: with n vertices and a calculated table
// 2 n + 5 rows, else the 4 rows of the header alone. A road of fewer than
// three vertices gives no rows and the message that V85 was taken equal to
// the design speed.
TSafetyCells SafetyTableCells(const TRoad& Road, const TSafetyTable* Table);

// The vertical curves of a grade line: a header row and one row per vertex
// (number, radius, and for an inner vertex the minimum crest radius or the
// minimum sag radius as its curve bends), 4 columns.
TSafetyCells VerticalCurveCells(const TPolyLine& Line);

}  // namespace vialtro::sight
