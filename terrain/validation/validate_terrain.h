#pragma once
// The terrain validation checks: ValidateTerrain examines one terrain's
// points, triangles, triangle edges, breaklines and boundaries (perimeters
// and oases) and records each fault as a finding on the analysed item,
// sorting the items into three result lists per kind (invalid, excepted,
// rejected). The terrain is not changed.
//
// The results are the state of one validation at a time (ValidationData);
// the validation window and its repairs work on them until the caller
// frees them with FreeValidationData.
//
// Items are named by a key and a class. Points, triangles and edges by
// their index; a segment of a line by a packed line item: the line's
// position in its record table (breaklines, or boundaries) and the position
// of the segment's first vertex, 32 bits each, so any line table and any
// line length can be keyed.

#include "terrain/validation/terrain_work_view.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

class TTerrain;

// Item classes.
inline constexpr int32_t icPoint = 1;
inline constexpr int32_t icTriangle = 2;
inline constexpr int32_t icEdge = 4;
inline constexpr int32_t icBreakline = 8;
inline constexpr int32_t icBoundary = 16;

// Event classes (a finding's class, an item's State).
inline constexpr int32_t evNone = 0;
inline constexpr int32_t evInvalid = 1;
inline constexpr int32_t evExcepted = 2;
inline constexpr int32_t evRejected = 3;

int64_t PackLineItem(int32_t Record, int32_t Vertex);
void UnpackLineItem(int64_t Key, int32_t& Record, int32_t& Vertex);

// One finding on an item.
struct tnTEvent {
    int32_t EventClass = 0;
    int32_t EventSubClass = 0;  // the finding code
    int64_t ItemIndex = 0;      // the other item named, 0 and class 0 for none
    int32_t ItemClass = 0;
    int32_t ValueAsInteger = 0;
    double ValueAsReal = 0;
    double EventX = 0, EventY = 0;  // where two items meet
};

// The fields every analysis record has. Index names the terrain item (the
// point, triangle or edge index, or the terrain line index). Action,
// ActionSys (none: 0), ActionArg1, ActionArg2 and View are the validation
// window's working fields.
struct tnTRecord {
    int32_t State = evNone;
    bool Active = true;
    int32_t Index = -1;
    int32_t Action = 0;
    int32_t ActionSys = 0;
    int64_t ActionArg1 = 0;  // a key: line items need 64 bits
    int32_t ActionArg2 = 0;
    bool View = false;
    std::vector<tnTEvent> Event;  // empty until the first finding
};

struct tnTPoint : tnTRecord {
    double X = 0, Y = 0, Z = 0;
    bool Enabled = true;
    int32_t Triangle = -1;  // one triangle using the point, -1 none
};

struct tnTTriangle : tnTRecord {
    int32_t P1 = -1, P2 = -1, P3 = -1;
    int32_t E1 = -1, E2 = -1, E3 = -1;
};

struct tnTTriangleEdge : tnTRecord {
    int32_t P1 = -1, P2 = -1;
    int32_t T1 = -1, T2 = -1;
};

// A terrain line that is neither an oasis nor a perimeter.
struct tnTBreakline : tnTRecord {
    int32_t POBType = 1;
    std::vector<int32_t> P;  // vertex point indexes; empty for too few vertices
};

struct tnTBoundary : tnTRecord {
    int32_t Level = 0;  // nesting level among the boundaries
    int32_t POBType = 0;
    std::vector<int32_t> P;
};

struct tnTAnalysis {
    std::vector<int64_t> Invalid, Excepted, Rejected;  // item keys, each once per list
    std::array<int32_t, 4> Completed{};
    std::array<std::string, 4> Text;
    int32_t Total = 0;
    void Clear();
};

// The state of the last validation.
struct TValidationData {
    TTerrain* Terrain = nullptr;
    TTerrainWorkView* View = nullptr;
    bool SkipTIN = false;
    // The pre-check: the searches that only add rejections are left out.
    bool AnswerOnly = false;

    std::vector<tnTPoint> Points;
    std::vector<tnTTriangle> Triangles;
    std::vector<tnTTriangleEdge> Edges;
    std::vector<tnTBreakline> Breaklines;
    std::vector<tnTBoundary> Boundaries;
    tnTAnalysis PointAnalysis, TriangleAnalysis, EdgeAnalysis, BreaklineAnalysis, BoundaryAnalysis;

    bool StructuralError = false;
    bool MixedOuterBoundaries = false;
    bool WrongTriangleOrientation = false;
    bool GeneralError = false;
    TTerrainWorkProgress Progress;

    // The record of an item, nullptr for a key outside its table; a line
    // segment's key reaches its line's record.
    tnTRecord* Record(int64_t Key, int32_t Class);
    tnTAnalysis* Analysis(int32_t Class);
};

TValidationData& ValidationData();

// True when no structural finding (code 300 or more) was added and neither
// general condition (mixed outer boundaries, wrong triangle orientation)
// holds. SkipTIN leaves triangles and edges out of every check.
bool ValidateTerrain(TTerrain& Terrain, TTerrainWorkView* Grx, bool SkipTIN);

// The triangulation's pre-check: the answer of ValidateTerrain(Terrain, Grx,
// true), from the checks that can make it false alone. The points near
// another point or a line and the points far from all others only ever add
// findings below the structural codes, which leave the answer as it is:
// those searches are left out, and so are their findings. A terrain with
// lines keeps the other findings of the full check; one without lines is
// answered by its coincident enabled points alone, with no records. A
// caller that shows the findings runs ValidateTerrain.
bool PrecheckTerrain(TTerrain& Terrain, TTerrainWorkView* Grx);

// Frees every table, finding and result list of the last validation.
void FreeValidationData();

// Attaches a finding to an item: a code of 300 or more is structural; an
// item's first finding lists its key under the finding's class; State takes
// the latest class and Active becomes KeepActive; an exact repeat of a
// finding the item has is not added again. The overloads differ in the
// values they give (the others are 0).
void AddEvent(int64_t Key, int32_t Class, int32_t EventClass, int32_t Code, bool KeepActive);
void AddEvent(int64_t Key, int32_t Class, int32_t EventClass, int32_t Code, bool KeepActive, int64_t ItemKey,
              int32_t ItemClass);
void AddEvent(int64_t Key, int32_t Class, int32_t EventClass, int32_t Code, bool KeepActive, int32_t Value);
void AddEvent(int64_t Key, int32_t Class, int32_t EventClass, int32_t Code, bool KeepActive, double Value);
void AddEvent(int64_t Key, int32_t Class, int32_t EventClass, int32_t Code, bool KeepActive, int64_t ItemKey,
              int32_t ItemClass, double Value);
void AddEvent(int64_t Key, int32_t Class, int32_t EventClass, int32_t Code, bool KeepActive, int64_t ItemKey,
              int32_t ItemClass, double X, double Y);

// The position of Key in a result list, -1 when absent; for line classes
// the first key of the same line counts.
int32_t IndexOfItemKey(const std::vector<int64_t>& List, int64_t Key, int32_t Class);

// The point's name, or its index in decimals when the name is empty.
std::string PointDisplayName(const TTerrain& Terrain, int32_t Index);

}  // namespace vialtro
