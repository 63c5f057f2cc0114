#pragma once
// TCSectionObject: the editing model of the match between one cross
// section of a 3D road model and the next. It takes the section's points
// and segments, lays the segments out as bars on a schematic strip (1/8 m a
// unit, left of the axis at positive x, right at negative x, 4 units apart
// with 12 around the axis), lets a matching editor build the match group by
// group (so many segments of this section, so many of the next, and which
// of them gives the family), checks a group against the axis, and stores
// the result back in the section in the order the road model reads it.
//
// Segments are counted from the end of the section: the k-th is
// Segments[SegmentCount - 1 - k].
#include "engine/colors.h"
#include "engine/vector_types.h"
#include "visuals/segment_matcher.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace polyra {
class vcTLineMesh;
class vcTPolygonPattern;
}

namespace vialtro {

class TCSection;
class TCSectionList;

// What every matching object draws with, set by the matching editor: the
// road model being matched, whose segment tasks give the bars and sectors
// their colours, and the hatch of the group under edit.
struct TSectionMatchingDrawing {
    const TCSectionList* Road = nullptr;
    polyra::vcTPolygonPattern* Hatch = nullptr;
};
TSectionMatchingDrawing& SectionMatchingDrawing();

struct TCSectionObjectPoint {
    bool Axis = false;
    polyra::vcTVector3 Pos{};
};

struct TCSectionObjectSegment {
    int32_t TaskIndex = 0;
    // The bar's ends on the schematic strip.
    int32_t X1 = 0, X2 = 0;
};

class TCSectionObject {
public:
    TCSectionObject(TCSection* ACSection, const polyra::vcTVector2& AAxisPos);
    ~TCSectionObject();
    TCSectionObject(const TCSectionObject&) = delete;
    TCSectionObject& operator=(const TCSectionObject&) = delete;

    TCSection* CSection;
    // Where the section's schematic stands in plan.
    polyra::vcTVector2 AxisPos;
    TCSectionObject* NextCSectionObject = nullptr;
    std::vector<TCSectionObjectPoint> Points;
    int32_t PointCount = 0;
    int32_t AxisPointIndex = -1;
    std::vector<TCSectionObjectSegment> Segments;
    int32_t SegmentCount = 0;
    int32_t AxisSegmentIndex = 0;
    TMatchResult MatchResult;
    // Groups remain to be matched.
    bool Editing = false;
    // The group under edit: segments of this and of the next section, and
    // which of them (this section's first) gives the family.
    int32_t SegmentCountC = 0, SegmentCountN = 0;
    int32_t TaskIndexIndex = 0;
    std::unique_ptr<polyra::vcTLineMesh> NameMesh;

    // The section's name as vector text half a unit high.
    void GetNameMesh();
    void ImportPoints();
    void ImportSegments();
    // The section's stored match, last group first.
    void ImportMatchResults();
    // Into the section, last group first, each family index turned round
    // within its part of the group.
    void ExportMatchResults();
    // The segments of each section the stored groups and the group under
    // edit take.
    void CalculateSegmentIndices(int32_t& SegmentIndexC, int32_t& SegmentIndexN) const;
    // Both parts of a group on one side of the axis.
    bool IsSectorValid(int32_t CountC, int32_t CountN, int32_t IndexC, int32_t IndexN) const;
    void Edit();
    void AdvanceCurrent() { ++SegmentCountC; }
    void AdvanceNext() { ++SegmentCountN; }
    // The next segment of the group gives the family (an empty group keeps 0).
    void Cycle();
    // The group under edit joins the match; the editing ends when every
    // segment of both sections is in a group.
    void Accept();
    void Delete();
    // A plan point across the bar strip: Code 0 to 4 at 8, 4, 0, -4, -8
    // units beside it, X along it.
    polyra::vcTVector2 GetSegmentPoint(int32_t Code, double X) const;
    // The segment task of the group's family segment; raises "TaskIndex
    // index outside bounds" past the group.
    int32_t GetTaskIndex(int32_t CountC, int32_t CountN, int32_t IndexC, int32_t IndexN,
                         int32_t ATaskIndexIndex) const;

    // ---- drawing, in the engine's 2D immediate mode ----
    // The bars on a flat strip at (X, Y), with the section's name at the
    // right end and a station text at the left.
    void Draw(double X, double Y);
    // The bars in plan, across the section at AxisPos, or their shadow.
    void Draw2(bool Shadow);
    // A polygon filled after FillType (0 outline only, 1 hatched and half
    // way from the button face to Cb, 2 plain and a fifth of the way),
    // with a shadow when asked, outlined in Cf.
    static void DrawPolygon(std::span<const polyra::vcTVector2> P, int32_t FillType, const polyra::vcTColor3& Cb,
                            const polyra::vcTColor3& Cf, bool Shadow);
    // One group between this section and the next: a quadrilateral, or a
    // triangle when one side has no segment; Mode 0 flat, 1 in plan. Its
    // outline is dark red when the group crosses the axis.
    void DrawSectorFragment(int32_t Mode, int32_t CountC, int32_t CountN, int32_t IndexC, int32_t IndexN,
                            int32_t ATaskIndexIndex, int32_t FillType, bool Shadow);
    // Every stored group, then the group under edit hatched.
    void DrawSector(int32_t Mode, double X, double Y, bool Shadow);
    // The display colour of a segment task of the road being matched.
    static polyra::vcTColor3 TaskColor(int32_t TaskIndex);

private:
    const TCSectionObjectSegment& FromEnd(int32_t K) const;
    // The corner of a sector on this section (Next false) or the next at
    // bar coordinate X.
    polyra::vcTVector2 SectorPoint(int32_t Mode, bool Next, double X) const;
    // The apex of a group's triangle on Side, whose other side holds
    // segments from OtherIndex on.
    double SectorApex(const TCSectionObject& Side, int32_t Index, const TCSectionObject& Other,
                      int32_t OtherIndex) const;
};

}  // namespace vialtro
