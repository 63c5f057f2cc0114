#include "terrain/terrain_line.h"

#include "terrain/terrain.h"

namespace vialtro {

void TTerrainLine::NewPoint(TTerrain& T, int32_t PointIndex)
{
    const int32_t segment = Count();
    POBPointList.push_back(PointIndex);
    if (PointIndex >= 0 && PointIndex < T.PointCount()) {
        TTerrainPointPOBdata& d = T.PointPOBData[static_cast<size_t>(PointIndex)];
        if (d.Line == -1) {
            d.Line = Index;
            d.Segment = segment;
        } else if (d.Line != -2) {
            if (d.Line != Index)
                d.Line = -2;
            d.Segment = -2;
        }
    }
    T.InvalidateStreams();
}

void TTerrainLine::SetLType(TTerrain& T, int32_t Value)
{
    FLType = Value;
    T.Change();
    T.InvalidateStreams();
}

void TTerrainLine::SetLTypeFactor(TTerrain& T, double Value)
{
    FLTypeFactor = Value;
    T.Change();
    T.InvalidateStreams();
}

void TTerrainLine::SetLTypeInvert(TTerrain& T, bool Value)
{
    FLTypeInvert = Value;
    T.Change();
    T.InvalidateStreams();
}

}  // namespace vialtro
