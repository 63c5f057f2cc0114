#pragma once
// The script module VialtroDesign: the plan drawing, its layers and the
// items on each (points, lines, arcs and circles, ellipses, texts,
// images), and the layers and items that scripts create. Item values are
// bound to the item as a drawable item.
#include "script/interpreter/symbol_table.h"

#include <string>

namespace vialtro {

class TDrawing;
class TDrawingItem;
class TDrawingLayer;
class TLink;
class TModuleVialtroGraphics;

class TModuleVialtroDesign : public TSymbolTable {
public:
    TModuleVialtroDesign(std::string name, TSymbolTable* parent) : TSymbolTable(std::move(name), parent) {}

    void BindClassFunction(TRunTimeServices& runTime, const std::string& className, const std::string& name,
                           TType& form) override;

    TValue* DesignValue(TLink& link, TDrawing& drawing);
    TValue* LayerValue(TLink& link, TDrawingLayer& layer);
    // The value of the item's own type (DesignLine for a line ...).
    TValue* ItemValue(TLink& link, TDrawingItem& item);

    TValue* GetDesign(TLink& link);
    TValue* GetDesignLayer(TLink& link);
    TValue* GetDesignLayerDefaults(TLink& link);
    TValue* GetDesignItem(TLink& link);
    TValue* GetDesignPoint(TLink& link);
    TValue* GetDesignLine(TLink& link);
    TValue* GetDesignArc(TLink& link);
    TValue* GetDesignEllipse(TLink& link);
    TValue* GetDesignText(TLink& link);
    TValue* GetDesignImage(TLink& link);

private:
    TModuleVialtroGraphics& Graphics();
    TType* Type(TType*& slot, const char* name);
    TType* FDesign = nullptr;
    TType* FLayer = nullptr;
    TType* FLayerDefaults = nullptr;
    TType* FItem = nullptr;
    TType* FPoint = nullptr;
    TType* FLine = nullptr;
    TType* FArc = nullptr;
    TType* FEllipse = nullptr;
    TType* FText = nullptr;
    TType* FImage = nullptr;
    TType* FVector3 = nullptr;
};

}  // namespace vialtro
