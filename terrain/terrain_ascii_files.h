#pragma once
// The terrain ASCII files: one terrain's ground points, triangles and lines
// as three text files that share a base name.
//   .GRD  a point per line: X, Y, Z and an optional name
//   .TRG  a triangle per line: the names of its three points
//   .BKL  a block per line: a header holding the kind ("1" breakline, "2"
//         perimeter, "3" oasis), a line per point holding its name, "*"
// Fields are separated by commas (", " when written), numbers use '.',
// texts are in the ANSI code page, lines end in CR LF when written. A
// name is the text up to the next comma with the blanks and control
// characters about it removed; names are compared without regard to
// letter case, and triangles and lines find their points by them.
//
// The reader reads a whole import into a terrain of its own before the
// caller merges it: a point line that is not three numbers, or any line
// longer than MaxLineLength, stops it (ETerrainAsciiFileError naming the
// file and the line) so that nothing reaches the target. A triangle or
// line whose name finds no point, or finds a point whose name repeats,
// is left out and counted. A line block with fewer points than its kind
// needs is left out and counted too. Reading stops at the end of each
// file; a last block without its "*" is read as if it had one.
//
// The writer gives every point an export name: its own, or its position
// when it has none, with any comma, control character or character the
// code page cannot hold replaced by '_' and the blanks about it removed,
// and " (position)" appended while it repeats an earlier one. The
// terrain's own names stay as they are.
#include "core/error.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace vialtro {

class TTerrain;

class ETerrainAsciiFileError : public EVialtroError {
public:
    ETerrainAsciiFileError(const std::string& FileName, int64_t Line);
    std::string FileName;
    int64_t Line;
};

// The three files of an import or export: a stream for every requested
// kind (null when not requested) and the names that messages give them.
struct TGroundAsciiStreams {
    std::istream* Points = nullptr;
    std::istream* Triangles = nullptr;
    std::istream* Lines = nullptr;
    std::string PointsName, TrianglesName, LinesName;
};

// What an import left out.
struct TGroundAsciiCounts {
    int64_t RepeatedPoints = 0;
    int64_t TrianglesMissing = 0, TrianglesAmbiguous = 0;
    int64_t LinesMissing = 0, LinesAmbiguous = 0, LinesTooShort = 0;
    bool Any() const
    {
        return RepeatedPoints || TrianglesMissing || TrianglesAmbiguous || LinesMissing || LinesAmbiguous ||
               LinesTooShort;
    }
};

inline constexpr size_t MaxGroundAsciiLineLength = 65536;

// Reads the files into Into, a terrain with a current layer: points in file
// order (a point whose name repeats is kept and counted), then the
// triangles and lines that resolve. Streams.Points must be given.
TGroundAsciiCounts ReadGroundAscii(TTerrain& Into, const TGroundAsciiStreams& Streams);

// The whole import into Target: the files into a temporary terrain of the
// target's owner with a new layer, then, when every line was read, merged
// into the target with names and heights of coinciding points replaced
// (the target keeps those merge rules). On an error nothing is merged.
TGroundAsciiCounts ImportGroundAscii(TTerrain& Target, const TGroundAsciiStreams& Streams);

// The warning text of the counts ("Απορρίφθηκαν: ..."), empty when none.
std::string GroundAsciiImportReport(const TGroundAsciiCounts& Counts);

// The export names of every point in terrain order, with how many points
// had no name, were renamed to be unique or had characters replaced.
struct TGroundAsciiNames {
    std::vector<std::string> Names;  // UTF-8
    int64_t Unnamed = 0, Renamed = 0, Replaced = 0;
};
TGroundAsciiNames GroundAsciiExportNames(const TTerrain& Terrain);
// The question before an export that changes names, empty when none does.
std::string GroundAsciiExportQuestion(const TGroundAsciiNames& Names);

// The lines of the three files, CR LF after each, in the ANSI code page.
void WriteGroundPoints(std::ostream& Out, const TTerrain& Terrain, const TGroundAsciiNames& Names);
void WriteGroundTriangles(std::ostream& Out, const TTerrain& Terrain, const TGroundAsciiNames& Names);
void WriteGroundLines(std::ostream& Out, const TTerrain& Terrain, const TGroundAsciiNames& Names);

// The singular or plural of a word pair (the plural above 1), translated.
std::string GroundAsciiWord(const char* Singular, const char* Plural, int64_t Count);

}  // namespace vialtro
