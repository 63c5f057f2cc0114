#pragma once
// TStyledThickLine strokes a polyline with a dash pattern: it cuts the line
// into dashes and composes one open TThickLine per dash with the same width,
// joins, caps and textures. The pattern runs on along the whole line
// (lsContinuous) or restarts at every vertex so that a dash covers every
// corner (lsAdjusted), centred on it with lsAdjustedCentered.
//
// A pattern with a negative or non-finite entry, or whose cycle times the
// scale is not above 0, composes to no dashes; one so fine that the line
// would take more than MaxDashes dashes composes as one solid line.
#include "engine/list_of_vector2.h"
#include "engine/thick_line.h"
#include "engine/vector_types.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace polyra {

enum TStyledThickLinePatternAxis : uint8_t { laClear, laSolid, laSegments };
enum TStyledThickLineStyle : uint8_t { lsContinuous, lsAdjusted, lsAdjustedCentered };

struct TStyledThickLinePattern {
    TStyledThickLinePatternAxis Axis = laSolid;
    double CycleLength = 0;
    std::vector<double> Segments;  // dash, gap, dash, gap, ... lengths
    int32_t SegmentCount = 0;
};

// laClear when the dashes (even entries) sum to 0, else laSolid when the
// gaps (odd entries) do, else laSegments.
TStyledThickLinePattern StyledThickLinePattern(const std::vector<double>& Lengths);

class TStyledThickLine : public TThickLineSettings {
public:
    static constexpr int32_t MaxDashes = 1 << 20;

    TStyledThickLine();
    ~TStyledThickLine();
    TStyledThickLine(TStyledThickLine&&) = default;
    TStyledThickLine& operator=(TStyledThickLine&&) = default;

    TStyledThickLineStyle Style() const { return FStyle; }
    // Invalidates only while the pattern has gaps.
    void SetStyle(TStyledThickLineStyle Value);
    const TStyledThickLinePattern& Pattern() const { return FPattern; }
    void SetPattern(const TStyledThickLinePattern& Value);
    // Kept; the composition does not use it.
    double PatternOffset() const { return FPatternOffset; }
    void SetPatternOffset(double Value);
    double PatternScale() const { return FPatternScale; }
    void SetPatternScale(double Value);

    void AddVertex(const vcTVector2& P);
    // Rebuilds the dash lines when invalidated; fewer than two vertices
    // leave the line invalidated and the totals as they were.
    void Compose();
    bool ContainsPoint(const vcTVector2& P) const;

    std::vector<vcTVector2> Vertices;  // the polyline
    // The composed dash lines.
    std::vector<std::unique_ptr<TThickLine>> Lines;
    int32_t TotalVertexCount = 0, TotalLineCount = 0, TotalTriangleCount = 0;
    // The dashes of the last split: dash j has the points from SegIndices[j]
    // (continuous: up to SegIndices[j + 1]; adjusted: boundaries 2j, 2j + 1).
    std::vector<int32_t> SegIndices;
    std::vector<vcTVector2> SegPoints;

private:
    TStyledThickLineStyle FStyle = lsContinuous;
    TStyledThickLinePattern FPattern;
    double FPatternOffset = 0;
    double FPatternScale = 1;

    TThickLine& NewDashLine();
    void ContinuousSplit(const std::vector<vcTVector2>& V);
    void AdjustedSplit(const std::vector<vcTVector2>& V);
    void DashLine(int32_t First, int32_t Last);
};

void DrawStyledThickLineTriangles(const TStyledThickLine& Line);
void DrawStyledThickLineOutline(const TStyledThickLine& Line);
// As DrawThickPolyline (the caller's points are left as they are), dashed.
void DrawStyledThickPolyline(double Width, bool Closed, TStyledThickLineStyle Style,
                             const TStyledThickLinePattern& Pattern, TThickLineJoinStyle JoinStyle,
                             TThickLineCapStyle CapStyle, const TListOfVector2& Points, bool Outline);
void DrawStyledThickSegment(double Width, TStyledThickLineStyle Style, const TStyledThickLinePattern& Pattern,
                            TThickLineCapStyle CapStyle, double X1, double Y1, double X2, double Y2, bool Outline);

}  // namespace polyra
