#pragma once
// The helpers of the parcels work that reach beyond the polygon kernel: a
// road point at a station and offset, polygon sets written into the plan
// drawing and read back from its lines, and the positioned messages of the
// plan window.
#include "parcels/kernel/poly_set.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace polyra {
struct vcTLine;
}

namespace vialtro {
class TDrawing;
class TDrawingLayer;
class TDrawingLine;
class TDrawingString;
class TRoad;
class TRoadMessagePane;
}  // namespace vialtro

namespace vialtro::parcels {

// The line from the axis point at Station to the point beside the axis
// there: Side 0 on the left at Distance, Side 1 on the right. Any other
// side, or a station the road does not reach, leaves the second point (and
// without an axis point also the first) at NaN.
polyra::vcTLine RoadPointAtOffset(const vialtro::TRoad& Road, double Station, int32_t Side, double Distance);

// A drawing line through the points of the list in Layer (the drawing's
// current layer when Layer is null), the first point repeated at the end of
// a closed list; with WithIndices a text with each vertex's Index at the
// vertex. The new line, or null for an empty list.
vialtro::TDrawingLine* DrawVertexList(vialtro::TDrawing& Drawing, const TVertexList& List,
                                      vialtro::TDrawingLayer* Layer, bool WithIndices);
// DrawVertexList for every line of the set.
void DrawPolySet(vialtro::TDrawing& Drawing, const TPolySet& Set, vialtro::TDrawingLayer* Layer, bool WithIndices);
// A two-point drawing line.
vialtro::TDrawingLine* DrawSegment(vialtro::TDrawing& Drawing, const TLine2& Segment, vialtro::TDrawingLayer* Layer);
// A drawing text at a point.
vialtro::TDrawingString* DrawText(vialtro::TDrawing& Drawing, const std::string& Text, const TVector2& Point,
                                  vialtro::TDrawingLayer* Layer);

// A new line of the set from a drawing line. A line of at least two points
// whose last point repeats the first becomes a closed list without the
// repeated point; otherwise the list takes every point and is closed when
// the drawing line is. With MakeCounterClockwise a list of negative area is
// reversed. A point that is not finite raises EGeometricError and leaves
// the set as it was.
TVertexList* PolySetLineFromDrawingLine(const vialtro::TDrawingLine& Line, TPolySet& Set, bool MakeCounterClockwise);

// The kinds of a plan message.
inline constexpr int32_t PlanMessageInformation = 1;
inline constexpr int32_t PlanMessageError = 2;
inline constexpr int32_t PlanMessageWarning = 3;

// The message pane of the current plan window, registered by the program;
// nothing when there is no plan window.
std::function<vialtro::TRoadMessagePane*()>& CurrentPlanMessagePane();

// Adds Text, behind the prefix of its kind ("[Πληροφορία] ", "[Λάθος] ",
// "[Προειδοποίηση] "; none for another kind), to the message list of the
// current plan window with an event (its type 1) that points at Point.
// Nothing without a plan window.
void AddPlanMessage(const std::string& Text, int32_t Kind, const TVector2& Point);

// Exchanges two object references.
template <class T>
void SwapRefs(T*& a, T*& b) noexcept
{
    std::swap(a, b);
}

}  // namespace vialtro::parcels
