/*
 * Takes heights from drawing texts and gives them to the points of the current terrain. The
 * command gathers the numeric texts of the drawing's current layer with their positions, and
 * SetHeightsFromTexts applies them using the offset typed in the dialog. That change runs inside
 * the window's TerrainDialogStep, which decides whether it becomes a step of the history, and the
 * number of points changed goes into the closing message.
 */
#include "plan/ui/oriz_form_terrain_heights.h"

#include "core/message_box.h"
#include "core/text_format.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_string.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_text_heights.h"
#include "ui/controls/string_split.h"

#include <QLineEdit>

#include <cmath>
#include <string>
#include <vector>

namespace vialtro {

TTextOffsetForm::TTextOffsetForm(QWidget* Parent) : TInpNumberForm(Parent, "Απόσταση κειμένου από σημείο")
{
    setObjectName("TextOffsetForm");
    edtX = AddBox("X", X, 2, false);
    edtX->setObjectName("edtX");
    edtY = AddBox("Y", Y, 2, false);
    edtY->setObjectName("edtY");
}

void UpdateTerrainHeightsFromTexts(TOrizForm& Form)
{
    auto* set = Form.Project ? dynamic_cast<TTerrainSet*>(Form.Project->TerrainSet.get()) : nullptr;
    TTerrain* t = set ? set->CurrentTerrain : nullptr;
    TDrawing* drawing = Form.GetDrawing();
    TDrawingLayer* layer = drawing ? drawing->CurrentLayer() : nullptr;
    // Checked before the dialog opens, so the user is not asked for an offset when there is no
    // layer to read or no terrain to work on.
    if (!set || !layer || !Form.TerrainToWorkOn(t))
        return;
    TTextOffsetForm form(&Form);
    if (Form.ShowModal(form) != QDialog::Accepted)
        return;
    // The boxes as they read now: a box that holds no number is refused
    // before any height changes.
    double dx = 0, dy = 0;
    if (!TryReadNumber(form.edtX->text().trimmed().toStdString(), dx) ||
        !TryReadNumber(form.edtY->text().trimmed().toStdString(), dy) || !std::isfinite(dx) || !std::isfinite(dy)) {
        ShowMessageBox(TranslateText("Μη αποδεκτός αριθμός."), TMsgKind::Error);
        return;
    }
    std::vector<TTerrainTextHeight> texts;
    for (const auto& item : layer->List) {
        const auto* s = item && item->ItemType == DrawingStringKind ? dynamic_cast<const TDrawingString*>(item.get()) : nullptr;
        double z = 0;
        // A text that is no number, such as a label, is passed over without a message. The
        // position stored is the text's own; the offset is handed over separately.
        if (s && TryReadNumber(s->Text, z) && std::isfinite(z))
            texts.push_back({s->X, s->Y, z});
    }
    // The heights taken are one step of the command's name; none when no
    // point took a new one.
    int32_t count = 0;
    // The count is captured by reference because the message below needs it after the step has
    // ended. With a count of 0 the terrain's extents and streams are left as they are.
    Form.TerrainDialogStep(*t, "Ενημέρωση Υψομέτρων Εδάφους", [&] {
        count = SetHeightsFromTexts(*t, texts, dx, dy);
        if (count > 0) {
            t->CalculateExtents();
            t->InvalidateStreams();
            t->Change();
        }
    });
    const TFormatArg args[] = {TFormatArg(count), TFormatArg(layer->Name)};
    const std::string text = TranslateText("Ενημερώθηκαν %d σημεία εδάφους από το layer \"%s\"");
    ShowMessageBoxEx(FormatText(text, args).value_or(text), TMsgKind::Information, MsgButtons({TMsgButton::OK}));
    if (TGrx* g = Form.Grx())
        g->ChangeWorld();
}

}  // namespace vialtro
