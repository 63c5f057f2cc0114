/*
 * Asks the object held in a road set's Diagrammata for its reading or writing side by
 * dynamic_cast, null giving null.
 */
#include "document/road_set_diagrams_read.h"

#include "document/project_models.h"
#include "document/road_set.h"

namespace vialtro {

const IRoadSetDiagramsRead* DiagramsReadOf(const TRoadSet& RoadSet)
{
    return dynamic_cast<const IRoadSetDiagramsRead*>(RoadSet.Diagrammata.get());
}

IRoadSetDiagramsWrite* DiagramsWriteOf(TRoadSet& RoadSet)
{
    return dynamic_cast<IRoadSetDiagramsWrite*>(RoadSet.Diagrammata.get());
}

}  // namespace vialtro
