#pragma once
// TCachedImageList: the project's cache of rendered preview pictures, so
// that repainting the inspector copies a stored picture instead of
// rendering the road model again. An entry is keyed by the object it shows,
// the picture's size and the object's version (its build numbers): a
// resized row or a changed object finds no stale picture, and the stale
// entries of that object are dropped when a new one is added. An owner that
// is freed drops its entries (ForgetOwner). The budget is 32 MiB; entries
// leave oldest first.
#include <cstdint>
#include <memory>
#include <vector>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

struct TCachedImage {
    TCachedImage();
    ~TCachedImage();
    const void* OwnerObject = nullptr;
    int64_t Version = 0;
    std::unique_ptr<polyra::vcTSurface> Surface;
    int32_t Accessed = -1;
    // Width x 4 x height bytes.
    int64_t GetSize() const;
};

class TCachedImageList {
public:
    TCachedImageList();
    ~TCachedImageList();
    TCachedImageList(const TCachedImageList&) = delete;
    TCachedImageList& operator=(const TCachedImageList&) = delete;

    // The entry of that owner, size and version; nothing when none.
    TCachedImage* GetImage(const void* owner, int32_t width, int32_t height, int64_t version) const;
    // The entry with the smallest stamp, the first among equal ones; only on
    // a non-empty list.
    TCachedImage* GetLRUImage() const;
    // Evicts until the bytes fit; whether they do.
    bool MakeRoom(int64_t required);
    void DeleteImage(TCachedImage* image);
    // Drops the owner's entries of another size or version, then makes room
    // and takes the surface over. False when it cannot fit even in an empty
    // cache: the surface stays with the caller.
    bool AddImage(const void* owner, int64_t version, std::unique_ptr<polyra::vcTSurface>& surface);
    // Drops every entry of the owner (the owner is being freed).
    void ForgetOwner(const void* owner);
    int Count() const { return static_cast<int>(Images.size()); }

    std::vector<std::unique_ptr<TCachedImage>> Images;
    int64_t Size = 0;
    int64_t MaxSize = 33554432;
};

}  // namespace vialtro
