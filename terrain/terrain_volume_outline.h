#pragma once
// The calculation outline of a terrain volume as the volume dialog edits
// it: points with heights (the volume keeps their plan positions only),
// read from a text file or taken from a line, checked for repeated points
// and crossing sides, and the plane through them that the plane mode of
// the outline uses.
//
// Outline file: a point per line, fields separated by commas and padded
// with blanks as wished: a point number (an integer, not used), X, Y and
// an optional Z (0 when absent); '.' is the decimal separator. A line that
// is not that (an empty one too) stops the reading with
// ETerrainAsciiFileError naming the file and the line.
#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace vialtro {

class TGrxItem;

struct TVolumeOutlinePoint {
    double X = 0, Y = 0, Z = 0;
};
using TVolumeOutline = std::vector<TVolumeOutlinePoint>;

// The state of an outline: 0 usable, 1 fewer than three points, 2 a point
// at another's place or on a side that does not end at it, 3 two sides
// cross, 4 the points do not lie on one plane.
enum TVolumeOutlineState : int32_t {
    voUsable = 0,
    voTooFewPoints = 1,
    voRepeatedPoint = 2,
    voCrossingSides = 3,
    voNotPlanar = 4
};

TVolumeOutline ReadVolumeOutline(std::istream& In, const std::string& FileName);
// The outline of a file: false, Outline untouched and the reason in Error,
// when the file does not open or does not read.
bool ReadVolumeOutlineFile(const std::string& FileName, TVolumeOutline& Outline, std::string& Error);

// Drops the last point while it repeats the first (within 1e-7 in X and in
// Y) and more than one point is left: a closed line's repeated end.
void DropRepeatedEnd(TVolumeOutline& Outline);

// The vertices of a drawing line, or the points a terrain line runs
// through, with their heights, the repeated end of a closed line dropped;
// false (Outline untouched) for any other item.
bool OutlineFromItem(const TGrxItem& Item, TVolumeOutline& Outline);

// The outline's state; for states 0 and 4 the unit-normal plane (A, B, C,
// D) through the first three points goes into Plane, which otherwise
// keeps what it held.
TVolumeOutlineState ProcessVolumeOutline(const TVolumeOutline& Outline, std::array<double, 4>& Plane);

// The translated text of a state; state 0 names the plane, "Επίπεδο
// (A, B, C, D)" with two decimals.
std::string VolumeOutlineStateText(TVolumeOutlineState State, const std::array<double, 4>& Plane);

}  // namespace vialtro
