#pragma once
// TSymbolComponent: a symbol definition of a drawing, a named group of
// drawing items drawn relative to its base point. It is a layer only as the
// by-layer source of its items (its layer fields keep their defaults); the
// items are in Items, owned, at most 255 (the stored count is one byte).
//
// Stream: a record holding BasePointX, BasePointY float64, the item count
// uint8 and Name (ANSI text); then a record holding, for each item, a
// nested record of the int32 kind code and the item's own stream.
#include "graphics/drawing_layer.h"

#include <memory>
#include <string>
#include <vector>

namespace vialtro {

inline constexpr int32_t MaxSymbolItems = 255;

class TSymbolComponent : public TDrawingLayer {
public:
    explicit TSymbolComponent(TCloneable* aOwner);
    ~TSymbolComponent() override;

    double BasePointX = 0, BasePointY = 0;
    std::vector<std::unique_ptr<TDrawingItem>> Items;
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    std::string Name;

    // Appends the item (its owner becomes the definition); false, the item
    // not taken, when the definition is full.
    bool AddDrawingItem(std::unique_ptr<TDrawingItem> Item);
    // The items' extent relative to the base point.
    void CalcMinMax();

    bool LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;
};

}  // namespace vialtro
