#pragma once
// Text files of diagrams, as the diagram import reads them, and the options
// record of an import of section lines from text.
//
// A diagram file holds one point a line: chainage (absolute, the road
// set's start chainage included), value and an optional radius, separated
// by blanks, tabs, commas or semicolons. A line beginning with "*" is
// dropped before anything else, one beginning with "#" is a comment, and a
// line "0 0" makes the file a left/right pair: the points before it go to
// the left diagram, those after it to the right one.
#include "geometry/section_constants.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

class TDiagramma;

// How imported lines find their sections.
enum ImportMode : int32_t { imUpdate = 0, imCreate = 1 };

// The shift of imported points: horizontally by Dx plus DxMode times the
// value of DxDiag at the section's station, vertically the same with Dy.
struct TDDiagOpts {
    double Dx = 0;
    const TDiagramma* DxDiag = nullptr;
    int32_t DxMode = 0;
    double Dy = 0;
    const TDiagramma* DyDiag = nullptr;
    int32_t DyMode = 0;
};

// The options of an import of section lines, as the lines dialog fills
// them for the section set's importer.
struct TImportASCIIRec {
    bool OK = false;
    ImportMode iMode = imUpdate;
    TDCurveParams sPars;
    TDDiagOpts dop;
    int32_t DrawingeCode = 0;
};

struct RDiagramTextPoint {
    double Xth = 0;
    double Value = 0;
    double Radius = 0;
};

// A diagram file read and prepared. Never raises on its contents: lines
// that add nothing are reported with their line numbers in Messages.
class TDiagramTextFile {
public:
    // Longer lines are reported and add nothing.
    static constexpr size_t MaxLineLength = 4096;

    // The file's bytes: decoded by their byte-order mark, else in the ANSI
    // code page; split, prepared and read into points.
    void Prepare(const std::string& bytes);
    // The points added strictly in station order to d (its start chainage
    // taken off), the file's order kept between equal stations, each after
    // the points d holds of no greater station.
    static void AddPoints(TDiagramma& d, const std::vector<RDiagramTextPoint>& points);

    // The prepared lines, each with the number of its line in the file
    // (from 1).
    std::vector<std::string> Lines;
    std::vector<int32_t> LineNumbers;
    // The file is a pair file (a line "0 0"), else a single one.
    bool PairsOk = false;
    bool SingleOk = false;
    // A single file's points; a pair file's points before and after the
    // first "0 0".
    std::vector<RDiagramTextPoint> Single;
    std::vector<RDiagramTextPoint> Left;
    std::vector<RDiagramTextPoint> Right;
    std::vector<std::string> Messages;

private:
    std::vector<int32_t> LongLineNumbers;
};

// The text of a single diagram file, as the reader above takes it back: a
// comment line "# " and the diagram's name, then one line "chainage value
// radius" a point (the chainage absolute), numbers with '.' and the
// decimals of "Export ASCII XY Decs", lines ending CR LF, the name in the
// ANSI code page. The pair file holds the left diagram's lines, a line
// "0 0" and the right diagram's lines; a point is always written with its
// three numbers, so none reads as the separator.
std::string DiagramText(const TDiagramma& d);
std::string DiagramPairText(const TDiagramma& Left, const TDiagramma& Right);

}  // namespace vialtro
