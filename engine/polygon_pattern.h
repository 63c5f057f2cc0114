#pragma once
// Hatch patterns of filled polygons: vcTPolygonPattern holds families of
// parallel, possibly dashed lines in pattern units, as the pattern files
// define them (pattern_parser.h); the loaders turn parsed definitions into
// pattern objects in the engine-wide list vcPolygonPatterns; the hatch
// generator clips every family of the current PolygonPattern against a
// polygon boundary and produces dots and dashes in world coordinates, which
// the polygon filler draws as points and lines. vcTPolygonPatternCache keeps
// a generated hatch for redrawing the same polygon with the same pattern and
// placement.
//
// Placement (render state): PolygonPatternOffset O, PolygonPatternAngle A
// and PolygonPatternScale S put a pattern point q at O + R(A) (S q).
//
// Limits: a generation that would take more than vcMaxHatchSteps rows and
// dash steps (a tiny line distance or dash period, a scale of 0) stops and
// reports that the hatch is too dense; the filler then fills the polygon
// solid, which is what such a hatch would look like. A dash list whose
// entries are all 0 draws its lines solid. Families with a line distance of
// 0 or with values that are not finite numbers produce nothing.
//
// All lists are engine-wide, used from the drawing thread, and keep their
// capacity between calls.
#include "engine/pattern_parser.h"
#include "engine/vector_types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace polyra {

// One family of parallel lines in pattern units (the engine's record; the
// pattern reader has a record of its own of the same name).
struct hpTLine {
    double Angle = 0;     // direction of the lines, radians
    vcTVector2 Origin{};  // a point on one of the lines
    // X: shift of the dash list along the line from one line to the next;
    // Y: distance between neighbouring lines, across them.
    vcTVector2 Delta{};
    // Dash list: > 0 a dash of that length, 0 a dot, < 0 a gap of the
    // absolute length; SegmentEnd[i] is the sum of the absolute lengths of
    // entries 0..i, Length the sum of all (the period). No entries: solid.
    std::vector<double> Segment;
    std::vector<double> SegmentEnd;
    int32_t SegmentCount = 0;
    double Length = 0;
};

struct hpTDash {
    vcTVector2 P1, P2;
};

class vcTPolygonPattern {
public:
    std::string FileName;  // the file (without folder) it was loaded from
    std::string FilePath;  // that file's folder, with its trailing separator
    std::string Name;
    std::string Description;
    std::vector<hpTLine> Line;  // capacity grows by 256
    int32_t LineCount = 0;

    // Appends a family: angle in radians, the dash list copied.
    void AddLine(double Angle, double OriginX, double OriginY, double DeltaX, double DeltaY,
                 std::span<const double> Segments);
    void AddLine(double Angle, double OriginX, double OriginY, double DeltaX, double DeltaY);
    // Copies Name and Description and appends every family of the source
    // (the file name and folder are not copied; families already held stay
    // in front).
    void CopyFrom(const vcTPolygonPattern& Pattern);
    // Appends the pattern to vcPolygonPatterns, which then owns it.
    static vcTPolygonPattern* Register(std::unique_ptr<vcTPolygonPattern> Pattern);
};

class vcTPolygonPatternCache {
public:
    bool Valid = false;
    const vcTPolygonPattern* Pattern = nullptr;  // not owned
    double Angle = 0;
    vcTVector2 Offset{};
    double Scale = 0;
    // A hatch too dense to draw as lines: the polygon is filled solid.
    bool Solid = false;
    std::vector<vcTVector2> Dot;
    int32_t DotCount = 0;
    std::vector<hpTDash> Dash;
    int32_t DashCount = 0;
};

// The loaded patterns (the list owns them) and their count.
extern std::vector<std::unique_ptr<vcTPolygonPattern>> vcPolygonPatterns;
extern int32_t vcPolygonPatternCount;

// Parse a pattern text or file (pattern_parser.h) and register one pattern
// per parsed definition, angles turned from degrees to radians; from a file
// every pattern gets its FileName and FilePath. Patterns of several loads
// accumulate. A syntax error raises EPatternSyntaxError and registers
// nothing of that text.
void vcLoadPolygonPatternsFromText(const std::string& Text);
void vcLoadPolygonPatternsFromFile(const std::string& FileName);
// Every .pat file of a folder, in name order (patterns::hpParsePatternFolder):
// the patterns of the files that read are registered as from
// vcLoadPolygonPatternsFromFile; a malformed file registers nothing and is
// reported in the result, and the others load.
std::vector<patterns::hpTPatternFileError> vcLoadPolygonPatternsFromFolder(const std::string& Folder);
// Frees every listed pattern; the count becomes 0.
void vcFreePolygonPatterns();

// The most rows and dash steps one vcHatchGenerate takes.
constexpr int64_t vcMaxHatchSteps = int64_t(1) << 22;

// The hatch boundary (world coordinates) and the generated hatch.
void vcHatchReset();
void vcHatchVertex(double X, double Y);
// Empties the output lists and generates the dots and dashes of the current
// PolygonPattern over the closed polygon through the boundary points (even-
// odd rule). False when the hatch is too dense (see above): the output
// lists are then empty. Without a current pattern nothing is generated.
bool vcHatchGenerate();
extern std::vector<vcTVector2> vcHatchDots;
extern int32_t vcHatchDotCount;
extern std::vector<hpTDash> vcHatchDashes;
extern int32_t vcHatchDashCount;

}  // namespace polyra
