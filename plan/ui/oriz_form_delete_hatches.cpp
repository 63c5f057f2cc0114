// The hatches of the plan drawing taken away at once. The program's list
// of hatch patterns stays as it is: the drawing's layers, the default
// attributes and other open projects still point at its patterns.
#include "plan/ui/oriz_form_delete_hatches.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/grx.h"
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"
#include "plan/ui/oriz_form.h"

#include <string>

namespace vialtro {

namespace {

// An item that takes its hatch from its layer counts whatever the layer itself holds, since only
// the item's own tag is tested; a null pattern or any other tag does not count.
bool Hatched(const TDrawingItem& Item)
{
    return Item.Pattern && (Item.Pattern->Tag == ppByLayer || Item.Pattern->Tag == ppGeometric);
}

// Null layers and null items are skipped. Visit gets a changeable item even from a const drawing,
// so counting and clearing share this walk; it must not add or remove items, because the loops go
// by index.
template <class F>
void ForEachItem(const TDrawing& Drawing, F&& Visit)
{
    for (int32_t l = 0; l < Drawing.Count(); ++l)
        if (const TDrawingLayer* layer = Drawing.Layer(l))
            for (int32_t i = 0; i < layer->Count(); ++i)
                if (TDrawingItem* item = layer->Item(i))
                    Visit(*item);
}

}  // namespace

int DrawingHatchedItemCount(const TDrawing& Drawing)
{
    int n = 0;
    ForEachItem(Drawing, [&n](const TDrawingItem& Item) { n += Hatched(Item) ? 1 : 0; });
    return n;
}

void DeleteDrawingHatchPatterns(TOrizForm& Form)
{
    TDrawing* drawing = Form.GetDrawing();
    if (!drawing)
        return;
    // Counted with the same test that picks the items below, so the number in the question is the
    // number changed.
    const int n = DrawingHatchedItemCount(*drawing);
    if (n == 0) {
        ShowMessageBox(TranslateText("Δεν υπάρχουν διαγραμμίσεις."), TMsgKind::Information);
        return;
    }
    std::string text;
    if (n == 1) {
        text = TranslateText("Υπάρχει 1 διαγραμμισμένο στοιχείο σχεδίου. #13#13Αν προχωρήσετε με την διαγραφή, η "
                             "διαγράμμιση του θα μεταβληθεί σε Κενή.");
    } else {
        text = TranslateText("Υπάρχουν %s διαγραμμισμένα στοιχεία σχεδίου. #13#13Αν προχωρήσετε με την διαγραφή, "
                             "η διαγράμμιση τους θα μεταβληθεί σε Κενή.");
        // A translation without %s is shown as it is; replacing at npos would throw.
        if (const size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, std::to_string(n));
    }
    // Any other answer leaves before the undo block is opened, so no empty step remains.
    if (ShowMessageBoxEx(text, TMsgKind::Warning, MsgButtons({TMsgButton::OK, TMsgButton::Cancel})) != mrOk)
        return;
    // One step of the command's name, which gives every hatch back.
    TUndo* undo = Form.GetUndo();
    if (undo)
        undo->NewBlock(TranslateText("Διαγραφή όλων των διαγραμμίσεων"));
    TPolygonPattern* none = &NonePolygonPattern();
    ForEachItem(*drawing, [none, undo](TDrawingItem& Item) {
        if (!Hatched(Item))
            return;
        // Recorded before SetPattern, while the item still has the hatch that Undo must bring
        // back.
        if (undo)
            undo->AddAction(atModified, &Item);
        Item.SetPattern(none);
    });
    if (undo)
        undo->BlockDone();
    if (Form.Project) {
        // Without an undo object no step is recorded, so the project is marked here instead.
        if (!undo)
            Form.Project->MarkChanged();
        Form.Project->Change();
    }
    if (Form.Grx())
        Form.Grx()->ChangeWorld();
}

}  // namespace vialtro
