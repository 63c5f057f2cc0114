// A road made from a drawing polyline that contains arcs.
#include "core/real_point.h"
#include "core/translate.h"
#include "document/project.h"
#include "geometry/circle_geometry.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_vertex.h"
#include "road/alignment_elements.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_services.h"

#include <cmath>

namespace vialtro {

// Turns each segment of a drawing polyline into a straight or circular alignment element and has a
// road built from the list. The line must still hold an arc and at least three vertices after
// simplification. Null comes back when the source is not a drawing line, there is no project, the
// line does not qualify or no road was built.
TRoad* THoriz::ImportRoadFromDrawingLine(const TCloneable* ALine)
{
    const auto* source = dynamic_cast<const TDrawingLine*>(ALine);
    TProject* project = Project();
    if (!source || !project)
        return nullptr;
    // Simplify changes the line it works on, so it is given a copy and the user's drawing stays as
    // it was.
    std::unique_ptr<TCloneable> clone = source->CloneObject(nullptr);
    auto* line = dynamic_cast<TDrawingLine*>(clone.get());
    if (!line)
        return nullptr;
    line->Simplify(0);
    if (!line->HasBulges() || line->Count() < 3)
        return nullptr;
    TAlignmentElements elements;
    elements.reserve(line->Count() - 1);
    for (int i = 0; i + 1 < line->Count(); ++i) {
        const TDrawingVertexR& v = *line->GetPoint(i);
        const TDrawingVertexR& w = *line->GetPoint(i + 1);
        // The bulge of a vertex describes the segment to the next vertex, so the last one's is not
        // read. Zero is a straight line, positive turns counter-clockwise; the radius is stored
        // without sign because Ccw holds the turn.
        if (v.bulge() == 0) {
            auto e = std::make_unique<TAlignmentLine>();
            e->StartX = v.x(), e->StartY = v.y(), e->EndX = w.x(), e->EndY = w.y();
            elements.push_back(std::move(e));
        } else {
            auto e = std::make_unique<TAlignmentCurve>();
            e->StartX = v.x(), e->StartY = v.y(), e->EndX = w.x(), e->EndY = w.y();
            e->Radius = std::fabs(v.GetRadius());
            e->Ccw = v.bulge() > 0;
            const TRealPoint c = BulgeCenter({v.x(), v.y()}, {w.x(), w.y()}, v.bulge());
            e->CenterX = c.xi, e->CenterY = c.yi;
            elements.push_back(std::move(e));
        }
    }
    const int32_t id = BuildRoadFromAlignmentElements(*project, elements, "", "", 0);
    // A negative id means that no road was made.
    TRoad* road = id >= 0 ? RoadByRoadSetID(id) : nullptr;
    if (road && RoadServices().MessagePane)
        if (TRoadMessagePane* pane = RoadServices().MessagePane(*road))
            pane->AddOrizMessage(TranslateText("Δημιουργήθηκε νέος δρόμος από γραμμή σχεδίου."), nullptr, 1);
    return road;
}

}  // namespace vialtro
