/*
 * Connects the symbol dialog to a drawing's symbol definitions and installs the hook through which
 * a work window picks and inserts one. TDrawingSymbolSource forwards the dialog's queries to the
 * drawing and answers missing symbols with empty results. The hook runs the dialog modally and
 * inserts into the layer after acceptance.
 */
#include "core/real_point.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_symbol.h"
#include "graphics/symbol_component.h"
#include "ui/workwindow/symbol_insertion.h"

#include "ui/workwindow/common_form.h"

namespace vialtro {

int32_t TDrawingSymbolSource::SymbolCount() const { return static_cast<int32_t>(FDrawing.SymbolList.size()); }

std::string TDrawingSymbolSource::SymbolName(int32_t i) const
{
    const TSymbolComponent* s = FDrawing.Symbol(i);
    return s ? s->Name : std::string();
}

void TDrawingSymbolSource::SymbolBounds(int32_t i, double& MinX, double& MinY, double& MaxX, double& MaxY) const
{
    MinX = MinY = MaxX = MaxY = 0;
    if (TSymbolComponent* s = FDrawing.Symbol(i)) {
        // The extents are recalculated before they are read. A symbol without items keeps the
        // zeros set above.
        s->CalcMinMax();
        if (s->Items.empty())
            return;
        MinX = s->MinX;
        MinY = s->MinY;
        MaxX = s->MaxX;
        MaxY = s->MaxY;
    }
}

void TDrawingSymbolSource::DrawSymbol(int32_t i) const
{
    if (const TSymbolComponent* s = FDrawing.Symbol(i))
        for (const auto& item : s->Items)
            item->DrawSpecial(-s->BasePointX, -s->BasePointY, Undefined, Undefined, Undefined);
}

// Parent is copied into the hook and called each time the command runs, so it must stay callable
// after this function returns.
void RegisterSymbolInsertion(std::function<QWidget*()> Parent)
{
    WorkWindowHooks().PickAndInsertSymbol = [Parent](TCommonForm&, TDrawingLayer& Layer,
                                                     const std::function<void()>& Prepare, TGrxItem*& Instance) {
        Instance = nullptr;
        TDrawing* drawing = Layer.Drawing();
        if (!drawing)
            return false;
        // Declared before the form, so it is destroyed after the form that points to it.
        TDrawingSymbolSource source(*drawing);
        TSymbolForm form(&source, Parent ? Parent() : nullptr);
        if (form.exec() != QDialog::Accepted)
            return false;
        // Runs after acceptance and before the layer changes; a cancelled dialog leaves both
        // untouched.
        if (Prepare)
            Prepare();
        Instance = Layer.InsertSymbol(form.Selected);
        return true;
    };
}

}  // namespace vialtro
