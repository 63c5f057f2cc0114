#pragma once
// The file-driven point simplifier: reads survey points from a text file
// before they become terrain points, thins them in slices along X of about
// 4,000,000 points each and, when asked, adds the surviving points (kept and
// locked) to a terrain.
//
// Points file: plain text, one point per line (LF or CR LF), fields split at
// one delimiter character (not merged: two delimiters enclose an empty
// field), numbered from 0; numbers with '.' as the decimal separator. Blank
// lines are passed over. The whole file is checked in the first pass: a line
// with too few fields, a field that is no finite number, an X or Y outside
// the project's range (IsProjectCoordinate) or a line over
// MaxPointsLineLength characters stops the run with EPointsFileError, which
// names the line, before any point reaches the terrain.
#include "core/error.h"
#include "terrain/simplification/simplify_core.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TTerrain;
class gdTGrid2D;

inline constexpr size_t MaxPointsLineLength = 65536;
inline constexpr int32_t PointsPerSlice = 4000000;

// A bad points file; Line is the 1-based line, 0 for the file as a whole.
class EPointsFileError : public EVialtroError {
public:
    EPointsFileError(int32_t ALine, const std::string& Message) : EVialtroError(Message), Line(ALine) {}
    int32_t Line;
};

struct TPointsFileFormat {
    char Delimiter = ' ';
    int32_t XColumn = 0, YColumn = 1, ZColumn = 2;
};

// One pass over a points file's lines: Visit(line number, x, y, z) for every
// point line, in file order; EPointsFileError on the first bad line. Every
// 1000 lines Progress gets the share of the file read (0 to 100).
void ReadPointsFile(const std::string& FileName, const TPointsFileFormat& Format,
                    const std::function<void(int32_t, double, double, double)>& Visit,
                    const std::function<void(int32_t)>& Progress = nullptr);

namespace terrain_simplification2 {

using simplify_core::ssCylinder;
using simplify_core::ssSphere;
using simplify_core::TTerrainSimplifyBoundary;
using simplify_core::TTerrainSimplifyPoint;
using simplify_core::TTerrainSimplifyShape;

class TTerrainSimplifyOptions : public simplify_core::TSimplifyOptionFields {
public:
    TTerrainSimplifyOptions() { SetDefaults(); }
    // Sphere of radius 1, cylinder of radius 1 and height 0.1, road
    // distances not used (threshold 50); line points have no meaning here.
    void SetDefaults();
};

struct TScanResult {
    int32_t Lines = 0;  // point lines
    double MinX = 0, MaxX = 0;
};

class TTerrainSimplify : public simplify_core::TSimplifierBase {
public:
    std::string FileName;
    TPointsFileFormat Format;
    TTerrainSimplifyOptions Options;
    // The window's progress bar (0 to 100) and the slice panel ("k / S").
    std::function<void(int32_t)> Progress;
    std::function<void(const std::string&)> SliceStatus;

    void InitializeFromFile(const std::string& AFileName, TTerrain* ATerrain);
    // First pass: the point count and the X range; every line checked.
    TScanResult ScanFile();
    // The slice of a point: slices are W = (MaxX - MinX) / Lines * 4,000,000
    // wide from MinX, the largest X in the last one.
    static int32_t SliceOf(double X, const TScanResult& Scan, int32_t Slices);
    // One slice: the file's points of slice Slice into the grid and the
    // records; the number taken.
    int32_t PopulateGridFromFile(int32_t Slice, int32_t Slices, const TScanResult& Scan);
    void ApplyMetricThreshold();
    bool Simplify();
    // Appends the slice's points that are not eliminated to the terrain's
    // first layer, in record order.
    void ExportResults();
    // The whole process, slice by slice; Save appends the kept points. The
    // sums of the slices' counts end in the three counts. A bad file raises
    // EPointsFileError before any slice is saved; any other failure of a
    // slice propagates after the points saved by the run were removed, so
    // that a failed run leaves the terrain as it was.
    void Run(bool Save);
};

}  // namespace terrain_simplification2
}  // namespace vialtro
