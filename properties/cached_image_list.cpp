/*
 * Keeps rendered surfaces within a byte budget. AddImage drops the owner's entries, lets MakeRoom
 * evict those with the smallest Accessed, and only then takes the surface and adds its bytes to
 * Size. Removal goes through DeleteImage, which subtracts the same bytes, so Size stays the sum
 * over Images.
 */
#include "properties/cached_image_list.h"

#include "engine/surface.h"

#include <algorithm>

namespace vialtro {

TCachedImage::TCachedImage() = default;
TCachedImage::~TCachedImage() = default;

int64_t TCachedImage::GetSize() const
{
    return Surface ? int64_t(Surface->Width) * 4 * int64_t(Surface->Height) : 0;
}

TCachedImageList::TCachedImageList() = default;
TCachedImageList::~TCachedImageList() = default;

TCachedImage* TCachedImageList::GetImage(const void* owner, int32_t width, int32_t height, int64_t version) const
{
    for (const auto& image : Images)
        if (image->OwnerObject == owner && image->Version == version && image->Surface &&
            image->Surface->Width == width && image->Surface->Height == height)
            return image.get();
    return nullptr;
}

TCachedImage* TCachedImageList::GetLRUImage() const
{
    TCachedImage* best = nullptr;
    for (const auto& image : Images)
        if (!best || image->Accessed < best->Accessed)
            best = image.get();
    return best;
}

bool TCachedImageList::MakeRoom(int64_t required)
{
    // A request larger than MaxSize empties the whole cache before the loop ends and false is
    // returned.
    while (!Images.empty() && MaxSize - Size < required)
        DeleteImage(GetLRUImage());
    return MaxSize - Size >= required;
}

void TCachedImageList::DeleteImage(TCachedImage* image)
{
    const auto it = std::find_if(Images.begin(), Images.end(), [image](const auto& p) { return p.get() == image; });
    if (it == Images.end())
        return;
    // The size is read before the erase, which frees the image.
    Size -= image->GetSize();
    Images.erase(it);
}

void TCachedImageList::ForgetOwner(const void* owner)
{
    // Runs backwards because DeleteImage closes the gap, and a forward loop would skip the entry
    // that moves into it.
    for (size_t i = Images.size(); i-- > 0;)
        if (Images[i]->OwnerObject == owner)
            DeleteImage(Images[i].get());
}

bool TCachedImageList::AddImage(const void* owner, int64_t version, std::unique_ptr<polyra::vcTSurface>& surface)
{
    if (!surface)
        return false;
    ForgetOwner(owner);
    const int64_t bytes = int64_t(surface->Width) * 4 * int64_t(surface->Height);
    if (!MakeRoom(bytes))
        return false;
    auto entry = std::make_unique<TCachedImage>();
    entry->OwnerObject = owner;
    entry->Version = version;
    entry->Surface = std::move(surface);
    Size += bytes;
    Images.push_back(std::move(entry));
    return true;
}

}  // namespace vialtro
