/*
 * Both commands follow one path: they take the current road from the form, stop silently when
 * there is none, ask the user, and open a TImportStep on the project before the road writes into
 * the drawing. Finish then gives the step its caption, and the graphics view, when the form has
 * one, is told through ChangeWorld that its contents differ. The order matters, since lines added
 * before the step is opened would lie outside it.
 */
#include "road/road.h"

#include "plan/ui/road_drawing_copies.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/grx.h"
#include "plan/ui/import_step.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/small_plan_dialogs.h"

#include <QDialog>

#include <string>

namespace vialtro {

void ConvertEnvelopesToDrawingCommand(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    if (!road)
        return;
    std::string text = TranslateText("Αντικείμενα σχεδίου θα εισαχθούν στην ενότητα %s.");
    // A translation that lacks the placeholder is shown as it stands, because the replacement is
    // made only where it is found.
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, DxfVisibilityLayer);
    text += " " + TranslateText("Θέλετε να συνεχίσετε;");
    if (ShowMessageBoxEx(text, TMsgKind::Warning, MsgButtons({TMsgButton::OK, TMsgButton::Cancel})) != mrOk)
        return;
    // The drawing's new lines are one step of the history.
    TImportStep step(*Form.Project);
    if (road->NeededFreeSpaceL)
        road->ConvertNeededFreeSpaceToDrawing();
    else
        ShowMessageBox(TranslateText("Δεν έχει γίνει υπολογισμός του απαιτούμενου πλευρικού ελεύθερου χώρου."),
                       TMsgKind::Warning);
    road->ConvertAvailFreeSpaceToDrawing();
    step.Finish(TranslateText("Μετατροπή Περιβαλουσών σε Γραμμές Σχεδίου"), false);
    if (Form.Grx())
        Form.Grx()->ChangeWorld();
}

void ProfileMarksToDrawingCommand(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    TDrawing* drawing = Form.GetDrawing();
    if (!road || !drawing)
        return;
    TSelectLayerForm dialog(&Form);
    dialog.FillForm(*drawing);
    if (Form.ShowModal(dialog) != QDialog::Accepted)
        return;
    TDrawingLayer* layer = dialog.SelectedLayer();
    if (!layer)
        return;
    TImportStep step(*Form.Project);
    // With no marks copied, Finish is skipped, so no caption is given to an empty step.
    if (road->LseDiagrammataToDrawing(*layer) > 0)
        step.Finish(TranslateText("Αντιγραφή Θέσεων Κορυφών Μηκοτομής σε Σχέδιο"), false);
    if (Form.Grx())
        Form.Grx()->ChangeWorld();
}

}  // namespace vialtro
