#pragma once
// What the views read of a road set's diagrams, found by code: -4 and 4 the
// superelevation of the left and the right carriageway (percent), 16 the
// cant of a railway, 15 the radius along the axis (metres, signed by the
// side, 0 on a straight). Stations are metres from the road's start.
//
// The diagram model implements it beside TRoadSetDiagrams, so that a road
// set's Diagrammata answers both; a road set whose diagrams do not (or
// that has none) shows no diagrams.
#include "core/real_point.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

class TRoadSet;

class IRoadSetDiagramsRead {
public:
    virtual ~IRoadSetDiagramsRead() = default;
    virtual bool HasDiagram(int32_t Code) const = 0;
    // The points (xi the station, yi the value) in station order; none for
    // a missing diagram.
    virtual std::vector<TRealPoint> DiagramPoints(int32_t Code) const = 0;
    // The value at a station, interpolated between the points; -98765 where
    // the diagram gives none.
    virtual double ValueAt(int32_t Code, double Station) const = 0;
};

// What the road's exchange files write into a road set's diagrams, found by
// code as above.
class IRoadSetDiagramsWrite {
public:
    virtual ~IRoadSetDiagramsWrite() = default;
    // Empties the diagram of the code, creating it under the name when it
    // is missing.
    virtual void ResetDiagram(int code, const std::string& name) = 0;
    // A point (station x, value y, radius r) in station order.
    virtual void AddDiagramPoint(int code, double x, double y, double r) = 0;
};

// The read side of the road set's diagrams; nothing when it has none.
const IRoadSetDiagramsRead* DiagramsReadOf(const TRoadSet& RoadSet);
// The write side; nothing when it has none.
IRoadSetDiagramsWrite* DiagramsWriteOf(TRoadSet& RoadSet);

}  // namespace vialtro
