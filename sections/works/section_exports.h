#pragma once
// The text exports of a section set beside the percentages and the area
// points (section_text.h), each over the checked sections (the marks of the
// station index that the batch lists set) in station order:
//
// - the lines of one work, in the block form that the lines import reads
//   back: "*" on the first line (every block gives its own chainage), then
//   for each section a header "name chainage", its points "offset
//   elevation", a line "-98765 0" between two curves of the work, and "*";
// - the same lines as a comma-separated file (the separator the program's
//   list separator, texts quoted): a header, then a row a point with the
//   section's name, its chainage, the number of the line within the
//   section (from 1), the offset and the elevation; the lines import reads
//   it back;
// - the plan data of the sections in the eleven columns that the section
//   information table imports (name, chainage, axis X and Y, azimuth,
//   angle, offset from the main axis, the four skew widths);
// - the computed columns of the earthworks table (area and length of each
//   column of the set's catalogue);
// - the walls applied to the sections: side, top and foot points, height;
// - the hydraulic data of the side ditches (below).
//
// Every other file is ";"-separated after a header line beginning with "#"
// (a semicolon in a name written as a comma). Numbers are written with '.';
// chainages with the decimals of "Export ASCII KM Decs", everything else
// with those of "Export ASCII XY Decs"; names in the ANSI code page (the OEM
// one when "OEM Character Set" is 2); lines end CR LF.
//
// A side ditch is the channel that the section's top surface (the outline
// of the artificial ground, work -2) forms beyond the outer end of the
// roadway (work -6) of that side: the water stands at the height of the
// roadway's end, and the channel runs from there outwards, below that
// level, until the surface rises to it again. A side whose surface never
// comes back to that level (an embankment) or never falls below it has no
// ditch. Its data: the invert (lowest point), the level, the depth, the
// width at the level, the wetted area, the wetted perimeter and the
// hydraulic radius (area over perimeter).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vialtro {

class TCurve;
class TSec;
class TSecProjectModel;

std::string ExportSectionLinesText(TSec& Set, int32_t aeCode);
std::string ExportSectionLinesCsv(TSec& Set, int32_t aeCode);
std::string ExportSectionInfoText(TSec& Set);
std::string ExportCalcDataText(TSecProjectModel& Set);
std::string ExportAppliedWallsText(TSecProjectModel& Set);
std::string ExportHydraulicsText(TSec& Set);

// The channel below a level of a surface (offset and height pairs in
// order), from a start offset outwards (Direction -1 to the left, +1 to the
// right); nothing when the surface does not fall below the level there or
// does not come back up to it.
struct TDitchChannel {
    double InvertX = 0, InvertH = 0;
    double Level = 0;
    double Width = 0;
    double Area = 0;
    double WettedPerimeter = 0;
};
std::optional<TDitchChannel> DitchChannel(const std::vector<std::pair<double, double>>& Surface, double StartX,
                                          double Level, int32_t Direction);

}  // namespace vialtro
