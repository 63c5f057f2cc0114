#pragma once
// The script module VialtroGraphics: the shared structures of positions and
// planes, and the bitmaps (32 bits a pixel, blue, green, red, alpha from the
// low byte up) that scripts create, read, write and keep in files.
#include "script/interpreter/symbol_table.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TLink;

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

    static constexpr int32_t MaxBitmapSide = 32768;
    static constexpr int64_t MaxBitmapPixels = int64_t(1) << 26;

    // The bitmaps scripts made; each goes when its value does.
    std::vector<std::unique_ptr<polyra::vcTSurface>> Bitmaps;

private:
    polyra::vcTSurface& LiveBitmap(const void* object) const;
    TType* CBitmap = nullptr;
};

}  // namespace vialtro
