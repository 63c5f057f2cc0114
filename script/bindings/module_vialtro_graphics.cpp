/*
 * Creates, reads, changes, loads and saves the bitmaps scripts work with, and hands the member
 * names of the other shared classes on to BindMemberFunction. BindClassFunction attaches a
 * procedure to each Bitmap function, and GetBitmap answers width, height and pixels with values
 * that carry their own read and write procedures. Script values hold just the address of a
 * surface, while the Bitmaps vector owns it. The procedures run later than the binding, so each
 * looks the address up again through LiveBitmap before touching the surface. Sizes pass CheckSize
 * before a surface is created or resized.
 */
#include "script/bindings/module_vialtro_graphics.h"

#include "script/bindings/binding_support.h"

#include "engine/surface.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/value.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace vialtro {

using polyra::vcTSurface;

namespace {

// The stored 32-bit value of a pixel, bytes blue, green, red and the fourth
// from the low one up, unchanged by the surface's colour handling.
uint32_t ReadPixel(const vcTSurface& bitmap, int32_t x, int32_t y)
{
    uint32_t value = 0;
    std::memcpy(&value, bitmap.GetPixelOffset(x, y), sizeof value);
    return value;
}

void WritePixel(vcTSurface& bitmap, int32_t x, int32_t y, uint32_t value)
{
    std::memcpy(bitmap.GetPixelOffset(x, y), &value, sizeof value);
}

// Both sides are widened before the multiplication, so the product cannot overflow 32 bits.
int64_t PixelCount(const vcTSurface& bitmap) { return int64_t(bitmap.Width) * int64_t(bitmap.Height); }

// Takes 64-bit sizes so that the product is exact. Both the sides and the product are limited:
// 32768 x 2048 is exactly 67108864 pixels and passes, 32768 x 2049 raises the error though each
// side is allowed.
void CheckSize(int64_t width, int64_t height)
{
    if (width < 1 || height < 1 || width > TModuleVialtroGraphics::MaxBitmapSide ||
        height > TModuleVialtroGraphics::MaxBitmapSide || width * height > TModuleVialtroGraphics::MaxBitmapPixels)
        RaiseLangRuntimeErrorText("Bitmap size out of range: " + std::to_string(width) + " x " +
                                  std::to_string(height));
}

// The allocations of a file being loaded stay within what a script bitmap
// may hold, whatever size the file claims.
void* LimitedAllocation(size_t alignment, size_t bytes)
{
    // Twice the four bytes a pixel of the largest bitmap, 536870912 bytes, applied to each request
    // on its own.
    constexpr size_t limit = size_t(TModuleVialtroGraphics::MaxBitmapPixels) * 4 * 2;
    if (bytes > limit)
        return nullptr;
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 100 bytes at alignment 16 become 112.
    return std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
}

}  // namespace

TModuleVialtroGraphics::TModuleVialtroGraphics(std::string name, TSymbolTable* parent)
    : TSymbolTable(std::move(name), parent)
{
}

// Defined here, where vcTSurface is a complete type; the header only declares it, and the
// unique_ptr elements need the full type to delete it.
TModuleVialtroGraphics::~TModuleVialtroGraphics() = default;

// Compares addresses without dereferencing the one given, so a value whose bitmap has been
// released ends in an error instead of a read of freed memory. The search is linear in the number
// of bitmaps.
vcTSurface& TModuleVialtroGraphics::LiveBitmap(const void* object) const
{
    for (const auto& bitmap : Bitmaps)
        if (bitmap.get() == object)
            return *bitmap;
    RaiseObjectGone();
}

vcTSurface& TModuleVialtroGraphics::CreateBitmap(int32_t width, int32_t height)
{
    CheckSize(width, height);
    // The vector holds pointers, so the reference returned stays valid when the vector grows.
    Bitmaps.push_back(std::make_unique<vcTSurface>(width, height, 32, true));
    return *Bitmaps.back();
}

TValue* TModuleVialtroGraphics::BitmapValue(TLink& link, vcTSurface& bitmap)
{
    // The type is looked up at the first use and kept for later values.
    if (CBitmap == nullptr)
        CBitmap = ModuleType(*this, "Bitmap");
    return BindValue(link, CBitmap, &bitmap, -1, OnMainThread([this](TLink& l) { return GetBitmap(l); }), {});
}

TValue* TModuleVialtroGraphics::GetBitmap(TLink& link)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    const std::string name = link.MatchName();
    if (name == "width" || name == "height") {
        const bool width = name == "width";
        return BindValue(link, CInteger, link.AsObject, -1, OnMainThread([this, width](TLink& l) -> TValue* {
            const vcTSurface& bitmap = LiveBitmap(l.AsObject);
            return l.CreateInteger(width ? bitmap.Width : bitmap.Height);
        }), OnMainThread([this, width](TValue* value, TLink& l) {
            const int32_t size = value->ToIntegerEx();
            vcTSurface& bitmap = LiveBitmap(l.AsObject);
            const int32_t w = width ? size : bitmap.Width;
            const int32_t h = width ? bitmap.Height : size;
            // The new side is checked together with the one that stays: width 4096 is refused on a
            // bitmap 32768 high, as the product exceeds the pixel limit. The check comes first, so
            // a refused size leaves the bitmap as it was.
            CheckSize(w, h);
            bitmap.Resize(w, h);
        }));
    }
    if (name != "pixels")
        return nullptr;
    return BindValue(link, ModuleListType(*this, "Integer"), link.AsObject, -1,
                     OnMainThread([this](TLink& l) -> TValue* {
                         const vcTSurface& bitmap = LiveBitmap(l.AsObject);
                         // Within the size limits, so that the count is an Integer.
                         const auto count = static_cast<int32_t>(PixelCount(bitmap));
                         if (l.LookAhead() == ltLength)
                             return l.CreateInteger(count);
                         if (l.LookAhead() != ltIndex)
                             return nullptr;
                         const int32_t index = l.ValidateIndex(0, count - 1);
                         // The pixel at the index, checked again at each use.
                         const auto pixel = [this, index](TLink& m, int32_t& x, int32_t& y) -> vcTSurface& {
                             vcTSurface& b = LiveBitmap(m.AsObject);
                             // The bitmap may have been resized since the index was validated:
                             // index 10 of a 4 x 4 bitmap is out of range once it is 2 x 2, and
                             // the error then names the range 0 to 3. The lower bound was settled
                             // by ValidateIndex.
                             if (index >= PixelCount(b))
                                 RaiseLangRuntimeErrorFmt(6, {0, static_cast<int32_t>(PixelCount(b)) - 1, index});
                             // Pixels are numbered row by row: at width 3, index 7 is x 1, y 2.
                             x = index % b.Width;
                             y = index / b.Width;
                             return b;
                         };
                         return BindValue(l, CInteger, l.AsObject, index, OnMainThread([pixel](TLink& m) -> TValue* {
                             int32_t x = 0, y = 0;
                             const vcTSurface& b = pixel(m, x, y);
                             // The bits are kept, not the magnitude, so a pixel with the top byte
                             // set reads as a negative Integer: 0xFF000000 gives -16777216.
                             // Writing casts back to the same bits.
                             return m.CreateInteger(static_cast<int32_t>(ReadPixel(b, x, y)));
                         }), OnMainThread([pixel](TValue* value, TLink& m) {
                             const auto color = static_cast<uint32_t>(value->ToIntegerEx());
                             int32_t x = 0, y = 0;
                             vcTSurface& b = pixel(m, x, y);
                             WritePixel(b, x, y, color);
                         }));
                     }), {});
}

void TModuleVialtroGraphics::BindClassFunction(TRunTimeServices&, const std::string& className,
                                               const std::string& name, TType& form)
{
    if (className != "Bitmap") {
        static const char* const classes[] = {"Vector2",       "Vector3",   "Vector4",        "LineType",
                                              "LineParameters", "FontStyle", "ExtentItem",     "Drawable",
                                              "Transformable2", "Point2List", "Selectable"};
        if (std::find_if(std::begin(classes), std::end(classes), [&](const char* c) { return className == c; }) ==
            std::end(classes))
            RaiseLangRuntimeErrorFmt(43, {className});
        if (name == "_destroy") {
            // These classes own nothing in Bitmaps, so there is nothing to release.
            form.FinalizeProc = nullptr;
            return;
        }
        BindMemberFunction(className, name, form);
        return;
    }
    if (name == "_destroy") {
        form.FinalizeProc = [this](TValue& value) {
            if (!value.Imported || !value.Link.Exists())
                return;
            const void* object = value.Link->AsObject;
            // Erasing the owning pointer deletes the surface; an address no longer in the list is
            // simply not found.
            std::erase_if(Bitmaps, [object](const auto& bitmap) { return bitmap.get() == object; });
        };
        return;
    }
    const auto self = [this](TLink& link) -> vcTSurface& {
        return LiveBitmap(link.GetArgument(0)->Value->Link->AsObject);
    };
    if (name == "Bitmap") {
        form.ExecuteProc = OnMainThread([this](TLink& link) -> TValue* {
            // The constructor's arguments start at 0, whereas in the methods below argument 0 is
            // the bitmap itself and the file name is argument 1.
            const int32_t width = link.GetArgument(0)->Value->ToIntegerEx();
            const int32_t height = link.GetArgument(1)->Value->ToIntegerEx();
            return BitmapValue(link, CreateBitmap(width, height));
        });
        return;
    }
    if (name == "loadFromFile") {
        form.ExecuteProc = OnMainThread([self](TLink& link) -> TValue* {
            const std::string fileName = ProgramText(link.GetArgument(1)->Value);
            vcTSurface& bitmap = self(link);
            std::unique_ptr<vcTSurface> loaded;
            // The allocator set here also serves surfaces outside this load, so the previous one
            // is put back on both the normal and the throwing path.
            const polyra::vcTSurfaceAllocator previous = polyra::vcSetSurfaceAllocator(LimitedAllocation);
            try {
                loaded = vcTSurface::LoadFromFile(fileName, 0);
            } catch (...) {
                polyra::vcSetSurfaceAllocator(previous);
                throw;
            }
            polyra::vcSetSurfaceAllocator(previous);
            // The byte limit alone does not bound the sides: an image of 40000 x 1 is small but
            // too wide. Checking before Resize leaves the script's bitmap unchanged when the file
            // is refused.
            CheckSize(loaded->Width, loaded->Height);
            bitmap.Resize(loaded->Width, loaded->Height);
            for (int32_t y = 0; y < loaded->Height; ++y)
                for (int32_t x = 0; x < loaded->Width; ++x)
                    WritePixel(bitmap, x, y, ReadPixel(*loaded, x, y));
            return nullptr;
        });
        return;
    }
    if (name == "saveToFile") {
        form.ExecuteProc = OnMainThread([self](TLink& link) -> TValue* {
            const std::string fileName = ProgramText(link.GetArgument(1)->Value);
            self(link).SaveToFile(fileName);
            return nullptr;
        });
        return;
    }
    RaiseLangRuntimeErrorFmt(43, {className + "." + name});
}

}  // namespace vialtro
