/*
 * Guards and wires the slope command for the plan window. The current item is checked and its
 * vertices copied, then a host is filled whose callbacks bring messages and missed rays back to
 * this window. The command works on the copy, so the drawn line itself is not handed over.
 */
#include "plan/ui/oriz_form_slope_terrain.h"

#include "core/message_box.h"
#include "core/msg_event.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_set.h"
#include "terrain/ui/terrain_slope_command.h"

#include <cmath>

namespace vialtro {

void CreateTerrainSlope(TOrizForm& Form)
{
    TGrx* g = Form.Grx();
    auto* set = Form.Project ? dynamic_cast<TTerrainSet*>(Form.Project->TerrainSet.get()) : nullptr;
    if (!g || !set)
        return;
    auto* line = dynamic_cast<TDrawingLine*>(g->CurrentItem());
    if (!line || g->SelectedCount() != 1 || line->Count() <= 2 || !line->Closed) {
        ShowMessageBox(TranslateText("Επιλέξτε μία κλειστή γραμμή σχεδίου με περισσότερες από δύο κορυφές."),
                       TMsgKind::Warning);
        return;
    }
    // Absolute values are summed so that heights of +5 and -5 do not cancel and pass for a line
    // without heights.
    double heights = 0;
    for (int32_t i = 0; i < line->Count(); ++i)
        heights += std::abs(line->GetPointZ(i));
    if (heights == 0 &&
        ShowMessageBoxEx(TranslateText("Η γραμμή σχεδίου πιθανόν δεν έχει υψόμετρα. Θέλετε να συνεχίσετε;"),
                         TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    std::vector<TSlopeLineVertex> copy;
    for (int32_t i = 0; i < line->Count(); ++i)
        copy.push_back({line->GetPointX(i), line->GetPointY(i), line->GetPointZ(i)});
    // A closed line may repeat its first vertex at the end. A last vertex within 0.01 of the first
    // in plan is dropped, whatever its height: (0,0), (10,0), (10,10), (0,0) leaves three.
    if (copy.size() > 1 && std::hypot(copy.back().X - copy.front().X, copy.back().Y - copy.front().Y) <= 0.01)
        copy.pop_back();

    TSlopeCommandHost host;
    host.Owner = &Form;
    host.Grx = g;
    host.ProjectGrx = g;
    host.TerrainSet = set;
    // The event exists only for a message with a place, and is deleted when the callback ends.
    host.Message = [&Form](const std::string& text, bool locate, double x, double y) {
        std::unique_ptr<TMsgEvent> event = locate ? NewMsgEvent(1, x, y) : nullptr;
        Form.AddFormMessage(text, event.get(), true);
    };
    // Without a drawing or a current layer the miss is simply not drawn.
    host.Marker = [&Form](const TSlopeRayMiss& miss) {
        TDrawing* drawing = Form.GetDrawing();
        TDrawingLayer* layer = drawing ? drawing->CurrentLayer() : nullptr;
        if (!layer)
            return;
        TDrawingLine* marker = layer->NewLine();
        marker->AddPoint(-1, miss.From.X, miss.From.Y, miss.From.Z, false);
        marker->AddPoint(-1, miss.To.X, miss.To.Y, miss.To.Z, false);
        // Packed RGB: a corner ray in blue, a segment ray in the breaklines' colour.
        marker->SetColor(static_cast<int32_t>(miss.Corner ? 0x0000FFu : TerrainLineDefaultColor(pobBreakline)));
    };
    if (CreateTerrainFromLineSlope(std::move(copy), host)) {
        g->ChangeWorld();
    }
}

}  // namespace vialtro
