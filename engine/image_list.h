#pragma once
// vcTImageList: the images of a platform image list (the icons of the user
// interface) as engine surfaces with transparency, converted when first
// asked for after the list was set or invalidated.
//
// The platform side is vcTPlatformImageList, which the user interface
// implements over its own image list: it tells how many images there are
// and draws one into a 32-bit work bitmap of the list's size.
#include "engine/surface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace polyra {

class vcTPlatformImageList {
public:
    virtual ~vcTPlatformImageList() = default;
    virtual int32_t Count() const = 0;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // Draws image Index into Bitmap (32 bits, the list's size, cleared).
    virtual void GetBitmap(int32_t Index, vcTSurface& Bitmap) const = 0;
};

class vcTImageList {
public:
    // Pixels of this platform colour ($00BBGGRR; negative values name system
    // colours) become transparent while Transparent is set.
    bool Transparent = true;
    int32_t TransparentColor = 0xFF00FF;
    bool Invalidated = false;

    vcTImageList() = default;
    vcTImageList(const vcTImageList&) = delete;
    vcTImageList& operator=(const vcTImageList&) = delete;

    // Stores the list (not owned; it must outlive this object or be
    // replaced) and invalidates the surfaces.
    void SetImageList(const vcTPlatformImageList* ImageList);
    const vcTPlatformImageList* GetImageList() const { return FImageList; }
    void Invalidate() { Invalidated = true; }
    // The surface of an image, converting all of them first when the list
    // was invalidated. An index outside the list raises EVialtroError "List
    // index out of bounds (i)"; before any list is set the list is empty.
    vcTSurface& GetSurface(int32_t Index);
    int32_t SurfaceCount() const { return int32_t(FSurfaces.size()); }

private:
    void Rebuild();
    std::unique_ptr<vcTSurface> SurfaceFromBitmap(const vcTSurface& Bitmap) const;

    const vcTPlatformImageList* FImageList = nullptr;
    std::vector<std::unique_ptr<vcTSurface>> FSurfaces;
};

}  // namespace polyra
