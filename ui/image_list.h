#pragma once
// TImageList: a list of pictures of one size, as tool bars, menus and tree
// views show them; every picture is held with 32-bit colour (and alpha). A
// list can be filled from engine surfaces.
#include <QImage>

#include <vector>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TImageList {
public:
    TImageList(int width, int height, bool masked = false, int growBy = 4);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Masked() const { return FMasked; }
    int GrowBy() const { return FGrowBy; }
    int Count() const { return static_cast<int>(FImages.size()); }
    const QImage& Image(int index) const { return FImages.at(static_cast<size_t>(index)); }
    // Appends a picture of the list's size, with 32-bit colour; raises
    // EVialtroError "Invalid image size" for another size.
    void Add(const QImage& image);

    // Every picture again with 32-bit colour, sizes and growth kept; raises
    // "Invalid ImageList" for a list without a valid picture size.
    void MakeImages32();

private:
    int FWidth;
    int FHeight;
    bool FMasked;
    int FGrowBy;
    std::vector<QImage> FImages;
};

// The surface as a 32-bit picture of its size.
QImage SurfaceImage(const polyra::vcTSurface& surface);

// A new list of that picture size, without masks.
TImageList NewImageList(int width, int height);
void MakeImageList32(TImageList& list);
// Adds the surface as one picture without mask; raises "Invalid image size"
// when its width or height differs from the list's, and adds nothing then.
void AddSurfaceToImageList(TImageList& list, const polyra::vcTSurface& surface);

}  // namespace vialtro
