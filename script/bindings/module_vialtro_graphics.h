#pragma once
// The script module VialtroGraphics: the shared structures of positions and
// planes, and the bitmaps (32 bits a pixel, blue, green, red, alpha from the
// low byte up) that scripts create, read, write and keep in files.
#include "script/interpreter/symbol_table.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TGrxItem;
class TLink;

// What a shared member getter's value is bound to: a drawable item (a
// TGrxItem), a drawing layer, or an element of a terrain (the terrain and
// the element's index); anything else answers "Interface error".
enum class TGraphicsTarget : uint8_t { Other, Item, Layer, TerrainPoint, TerrainLine, TerrainContour };

class TModuleVialtroGraphics : public TSymbolTable {
public:
    TModuleVialtroGraphics(std::string name, TSymbolTable* parent);
    ~TModuleVialtroGraphics() override;

    void BindClassFunction(TRunTimeServices& runTime, const std::string& className, const std::string& name,
                           TType& form) override;

    // A bitmap of that size among Bitmaps; a run-time error for a size
    // outside 1 .. MaxBitmapSide a side or MaxBitmapPixels in all.
    polyra::vcTSurface& CreateBitmap(int32_t width, int32_t height);
    TValue* GetBitmap(TLink& link);
    TValue* BitmapValue(TLink& link, polyra::vcTSurface& bitmap);

    // The member getters other modules hand the names on to; each answers
    // nothing for a name it does not know.
    TValue* GetLineParameters(TLink& link, TGraphicsTarget target);
    TValue* GetFontStyle(TLink& link);
    TValue* GetExtentItem(TLink& link);
    TValue* GetPoint2List(TLink& link, TGraphicsTarget target);
    TValue* GetSelectable(TLink& link, TGraphicsTarget target);
    TValue* GetDrawable(TLink& link) { return GetSelectable(link, TGraphicsTarget::Item); }
    // A Drawable value bound to the item.
    TValue* DrawableValue(TLink& link, TGrxItem& item);
    // A Vector2 value bound to object (and index) whose x and y are read
    // and written by the procedures given (axis 0 for x, 1 for y).
    TValue* BoundVector2(TLink& link, void* object, int32_t index, std::function<double(TLink&, int)> read,
                         std::function<void(TLink&, int, double)> write, TSetValueProc whole);

    static constexpr int32_t MaxBitmapSide = 32768;
    static constexpr int64_t MaxBitmapPixels = int64_t(1) << 26;

    // The bitmaps scripts made; each goes when its value does.
    std::vector<std::unique_ptr<polyra::vcTSurface>> Bitmaps;

private:
    polyra::vcTSurface& LiveBitmap(const void* object) const;
    void BindMemberFunction(const std::string& className, const std::string& name, TType& form);
    TType* CBitmap = nullptr;
    TType* CVector2 = nullptr;
    TType* CDrawable = nullptr;
    TType* FVector2List = nullptr;
};

}  // namespace vialtro
