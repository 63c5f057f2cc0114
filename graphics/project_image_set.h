#pragma once
// A project's images as read and written with the project: "ImageListPNG"
// (one part per image, a PNG file each) and "ImageList" (the same parts as
// Windows bitmaps: placeholders telling older programs that they cannot
// show the images; read only from documents that have no PNG images).
//
// Saving first unmarks every image, lets the drawings mark the images they
// use and numbers the marked ones afresh, all before either block is
// written, so that a failure to mark leaves no half-written image list;
// then each marked image is written under its new index.
#include "document/project_models.h"
#include "graphics/image_set.h"

#include <functional>

namespace vialtro {

inline constexpr const char* ImageListBlock = "ImageList";
inline constexpr const char* ImageListPngBlock = "ImageListPNG";

class TProjectImageSet : public TProjectModel {
public:
    void Load(TKesFile& archive) override;
    void Save(TKesFile& archive) override;

    TImageSet Images;
    // Marks the images the drawings use (the plan drawing's and every
    // profile drawing's MarkImages); without it every image is kept.
    std::function<void(TImageSet&)> MarkImages;
};

// The 128 x 64 notice stored in "ImageList" in place of every image, as a
// bitmap file.
std::vector<uint8_t> ImagePlaceholderBitmap();

TProjectImageSet* ProjectImageSet(TProject& project);
// Makes every project created afterwards read and write its images.
void RegisterImageSet(TProjectModelRegistry& registry);

}  // namespace vialtro
