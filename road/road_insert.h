#pragma once
// How a road answers the plan view while the user creates or edits it with
// the mouse (the insertion protocol of drawable items): append, insert
// before or after the current vertex, move it, set its radius by a point,
// or draw a circular road; and the commands that remove or halve the
// straight next to a vertex.
//
// The view keeps the state of an insertion; the part of it these answers
// use is the record below, which the view's own state hands over.
#include "core/real_point.h"

#include <string>
#include <vector>

namespace vialtro {

class TRoad;
struct TGradeOptions;

struct TRoadEditState {
    int Item = -1;     // the current vertex
    int Count = 0;     // the number of sub-items shown
    int SelMode = 0;   // kind of the current sub-item
    int SelMode2 = 0;  // second kind of it
    bool VertexPicked = false;  // a click on the vertex itself, not on the road's line
    std::vector<TRealPoint> PrePnt;  // the points collected so far
    double PreX = 0, PreY = 0;       // the last mouse position
    int PrePhase = -1;               // final clicks so far
    int PreMode = 0;                 // the creation mode
    int PreSnap = 0;                 // kind of the current snap marker
    std::vector<double> ExtraData;   // what a form adds (the roundabout form)
};

// Creation modes.
inline constexpr int RoadAppend = 0;
inline constexpr int RoadInsertBefore = 1;
inline constexpr int RoadInsertAfter = 2;
inline constexpr int RoadMoveVertex = 3;
inline constexpr int RoadSetRadius = 4;
inline constexpr int RoadCircle = 5;

// baseResult: the answer of the item base (0 accepts, -1 refuses). -4 for an
// edit of an existing road (modes 1 to 4), -3 for a creation (0 and 5).
int RoadPreCreate(TRoadEditState& s, int mode, int baseResult);
// A final click or a mouse move; status receives the text for the status
// bar's panel 3 ("L1=..." "L2=..."), empty when there is none. 1 or 2: go
// on asking for points; 0: the insertion ends.
int RoadPreInsert(TRoad& road, TRoadEditState& s, double px, double py, bool final, std::string& status);
std::string RoadPrePrompt(const TRoadEditState& s);
// -3 the road was created, -2 cancel (the road is deleted), -4 or the
// base's answer: the edit ends.
int RoadPreDone(TRoad& road, TRoadEditState& s, int baseResult);

// The bounds of a ring's dimensions, in the order of the ring dialog's
// edits. Roundabouts have inscribed diameters of some 13 to 250 m; a ring of
// up to 3 km is still drawn and densified in reason, while one of thousands
// of km (a coordinate typed into the diameter) would fill the memory with
// its drawing. The widths are those of a ring's lanes and shoulders.
struct TRingDimensionBound {
    const char* Caption;  // the dialog's caption of the dimension
    double TGradeOptions::*Field;
    double Min, Max;
};
extern const TRingDimensionBound RingDimensionBounds[7];

// The first of RingDimensionBounds whose value in G is outside its bounds or
// no finite number, with the message that names it and its bounds in
// Message; -1 (and Message empty) when all hold.
int RingDimensionOutOfBounds(const TGradeOptions& G, std::string& Message);

// Each dimension of RingDimensionBounds in G brought within its bounds (one
// that is no finite number to its lower bound): what a dialog may show.
void LimitToRingDimensionBounds(TGradeOptions& G);

// A closed road of six vertices around a circle: drawn with the mouse
// (centre and a point of PrePnt) or from the roundabout data of the road's
// options when DataFromForm. A ring whose dimensions are out of their
// bounds, or whose centre or radius is no sound plan value, is refused
// before the road changes: false with the reason in Message.
bool CreateCircularPIs(TRoad& road, const TRoadEditState& s, bool DataFromForm, double Angle,
                       bool RightTrafficDirectionChanged, std::string* Message = nullptr);

// Which straight next to vertex `item` ZeroTangent can change: 0 none, 1 the
// one before, 2 the one after, 3 both (equally long).
int ZeroTangentTest(const TRoad& road, int item);
// Removes (fraction 0) or shortens to the fraction the shorter straight
// next to vertex `item`, by the radius of its clothoid group.
void ZeroTangent(TRoad& road, int item, double FractofTangent);

}  // namespace vialtro
