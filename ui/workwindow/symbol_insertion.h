#pragma once
// The drawing command "Νέο Σύμβολο": the symbol dialog over the symbol
// definitions of the current layer's drawing, and on OK an instance of the
// chosen one in the layer, placed by the work window with one click.
#include "ui/workwindow/symbol_form.h"

#include <functional>

class QWidget;

namespace vialtro {

class TDrawing;

// The definitions of a drawing as the symbol dialog shows them.
class TDrawingSymbolSource : public ISymbolSource {
public:
    explicit TDrawingSymbolSource(TDrawing& Drawing) : FDrawing(Drawing) {}
    int32_t SymbolCount() const override;
    std::string SymbolName(int32_t i) const override;
    void SymbolBounds(int32_t i, double& MinX, double& MinY, double& MaxX, double& MaxY) const override;
    void DrawSymbol(int32_t i) const override;

private:
    TDrawing& FDrawing;
};

// Registers the command's dialog with the work windows; Parent gives the
// dialog's parent window (may answer none).
void RegisterSymbolInsertion(std::function<QWidget*()> Parent);

}  // namespace vialtro
