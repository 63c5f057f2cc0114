/*
 * Keeps one engine surface for each image of a platform list and converts them all together on the
 * first request after an invalidation. Setting a list only marks the surfaces stale; GetSurface
 * does the work.
 */
#include "engine/image_list.h"

#include "core/error.h"
#include "engine/colors.h"

#include <string>

namespace polyra {

void vcTImageList::SetImageList(const vcTPlatformImageList* ImageList)
{
    FImageList = ImageList;
    Invalidate();
}

vcTSurface& vcTImageList::GetSurface(int32_t Index)
{
    if (Invalidated) {
        Rebuild();
        // Cleared only after Rebuild returns, so a conversion that throws is tried again on the
        // next request.
        Invalidated = false;
    }
    // Checked after the rebuild, because the number of surfaces may have changed.
    if (Index < 0 || Index >= SurfaceCount())
        throw vialtro::EVialtroError("List index out of bounds (" + std::to_string(Index) + ")");
    return *FSurfaces[size_t(Index)];
}

void vcTImageList::Rebuild()
{
    FSurfaces.clear();
    if (!FImageList)
        return;
    const int32_t count = FImageList->Count();
    if (count <= 0)
        return;
    vcTSurface bitmap(FImageList->Width(), FImageList->Height(), 32, true);
    for (int32_t i = 0; i < count; ++i) {
        // One work bitmap serves all images, so it is cleared each time to keep the previous image
        // from showing through.
        bitmap.Fill(0, 1);
        FImageList->GetBitmap(i, bitmap);
        FSurfaces.push_back(SurfaceFromBitmap(bitmap));
    }
}

std::unique_ptr<vcTSurface> vcTImageList::SurfaceFromBitmap(const vcTSurface& Bitmap) const
{
    auto surface = std::make_unique<vcTSurface>(Bitmap.Width, Bitmap.Height, 32, true);
    surface->CopyFrom(Bitmap);
    if (Transparent)
        surface->SetAlphaFromColorKey(vcRGBFromTColor(TransparentColor), 255);
    else
        surface->SetAlphaFromValue(1.0);
    return surface;
}

}  // namespace polyra
