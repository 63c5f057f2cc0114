/*
 * Loads the slide pictures and overlays from the pack into global arrays, and builds slides from
 * surfaces the caller passes in. The loading half is guarded by StaticImagesLoaded, which
 * LoadStaticImages sets last and FreeStaticImages clears. The composing half does not read those
 * globals: FillSlideBackground and FillSlideMask prepare two inputs, ComposeSlide stacks
 * background, masked picture and overlay, and ComposeSlideBlend mixes two such results.
 */
#include "visuals/static_images.h"

#include "core/folders.h"
#include "core/memory_stream.h"
#include "document/resource_stream.h"
#include "engine/colors.h"
#include "engine/image_files.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"

namespace vialtro {

using namespace polyra;

const std::array<std::string, StaticImageCount> StaticImageNames = {
    "Common\\Images\\Static\\CrossSections1.bmp", "Common\\Images\\Static\\CrossSections2.bmp",
    "Common\\Images\\Static\\CrossSections3.bmp", "Common\\Images\\Static\\HorAlignment1.bmp",
    "Common\\Images\\Static\\HorAlignment2.bmp",  "Common\\Images\\Static\\HorAlignment3.bmp",
    "Common\\Images\\Static\\T3dEditor1.bmp",     "Common\\Images\\Static\\T3dEditor2.bmp",
    "Common\\Images\\Static\\T3dEditor3.bmp",     "Common\\Images\\Static\\T3dRendering1.bmp",
    "Common\\Images\\Static\\T3dRendering2.bmp",  "Common\\Images\\Static\\T3dRendering3.bmp",
    "Common\\Images\\Static\\VerAlignment.bmp",
};
const std::array<std::string, StaticOverlayCount> StaticOverlayNames = {
    "Common\\Images\\Static\\Overlay1.tga",
    "Common\\Images\\Static\\Overlay2.tga",
};

std::array<std::unique_ptr<vcTSurface>, StaticImageCount> StaticImages;
std::array<std::unique_ptr<vcTSurface>, StaticOverlayCount> StaticOverlays;
std::array<int32_t, StaticImageCount> StaticImageOrder{};
bool StaticImagesLoaded = false;

namespace {

// A permutation of 0 to 12, so each picture appears once per round; the values index StaticImages
// and StaticImageNames and must stay below StaticImageCount.
constexpr std::array<int32_t, StaticImageCount> DisplayOrder = {7, 9, 3, 6, 10, 4, 0, 8, 5, 11, 1, 12, 2};

std::unique_ptr<vcTSurface> LoadEntry(TResourceStream& Pack, const std::string& Name)
{
    // A working copy for vcResolveImageFileName; the pack is searched with the unchanged Name.
    std::string name = Name;
    const int32_t type = vcResolveImageFileName(name, false);
    return vcTSurface::LoadFromStream(Pack.GetMemoryStream(Name), type);
}

struct TSlideColors {
    vcTColor3 A, B;
};

// Indexed by Kind. B is a quarter of A in each entry but kind 3, whose green drops from 0.5 to 0.
constexpr TSlideColors SlideColors[] = {
    {{0, 0, 0}, {0, 0, 0}},
    {{0, 0, 1}, {0, 0, 0.25}},
    {{1, 0.6, 0.1}, {0.25, 0.15, 0.025}},
    {{0, 0.5, 1}, {0, 0, 0.25}},
    {{0.1, 0.6, 1}, {0.025, 0.15, 0.25}},
    {{0, 0.8, 0}, {0, 0.2, 0}},
};

void FillDiagonal(vcTSurface& Surface, vcTColor4 A, vcTColor4 B, int32_t Swap)
{
    // The colours are passed by value, so the exchange stays local; a Swap other than 1 leaves the
    // order alone.
    if (Swap == 1)
        std::swap(A, B);
    Surface.FillGradient(0, 0, Surface.Width - 1, Surface.Height - 1, A, B);
}

// Lays Source over Target by Source's alpha, keeping Target's alpha.
void LayOver(const vcTSurface& Source, vcTSurface& Target, int32_t SrcX, int32_t SrcY, int32_t SrcWidth,
             int32_t SrcHeight, int32_t DstX, int32_t DstY)
{
    // Saves the surface shader state so that the op set here does not carry over into the caller's
    // later drawing.
    vcPushState(vcsmSurfaceShader);
    vcSetSurfaceShaderOp(11);
    Source.ApplyTo(Target, SrcX, SrcY, SrcWidth, SrcHeight, DstX, DstY);
    vcPopState();
}

}  // namespace

void LoadStaticImages() { LoadStaticImages(CommonResourcesFolder / StaticImagesPackName); }

void LoadStaticImages(const std::filesystem::path& PackFileName)
{
    // With a set loaded, even a different PackFileName is ignored until FreeStaticImages has run.
    if (StaticImagesLoaded)
        return;
    // Everything is read into local arrays and moved to the globals after the pack is closed, so
    // an exception on the way leaves the globals as they were.
    std::array<std::unique_ptr<vcTSurface>, StaticImageCount> images;
    std::array<std::unique_ptr<vcTSurface>, StaticOverlayCount> overlays;
    TResourceStream pack(PackFileName, TFileMode::fmRead);
    for (int32_t i = 0; i < StaticOverlayCount; ++i)
        overlays[i] = LoadEntry(pack, StaticOverlayNames[i]);
    for (int32_t i = 0; i < StaticImageCount; ++i)
        images[i] = LoadEntry(pack, StaticImageNames[i]);
    pack.Close();
    StaticImages = std::move(images);
    StaticOverlays = std::move(overlays);
    StaticImageOrder = DisplayOrder;
    StaticImagesLoaded = true;
}

// StaticImageOrder keeps its values; a later LoadStaticImages reads the pack again.
void FreeStaticImages()
{
    for (auto& s : StaticImages)
        s.reset();
    for (auto& s : StaticOverlays)
        s.reset();
    StaticImagesLoaded = false;
}

void FillSlideBackground(vcTSurface& Surface, int32_t Kind, int32_t Swap)
{
    // The range check keeps an unknown Kind from indexing past the table.
    const TSlideColors c = Kind >= 0 && Kind < int32_t(std::size(SlideColors)) ? SlideColors[Kind] : SlideColors[0];
    FillDiagonal(Surface, vcColor4(c.A.R, c.A.G, c.A.B, 1), vcColor4(c.B.R, c.B.G, c.B.B, 1), Swap);
}

void FillSlideMask(vcTSurface& Surface, bool Dim, int32_t Kind, int32_t Swap)
{
    double a = 1, b = 0.25;
    if (Dim) {
        switch (Kind) {
        case 0: a = 0.5, b = 0.5; break;
        case 1: a = 0.5, b = 0.25; break;
        case 2: a = 0.5, b = 0.125; break;
        // Alpha 0 at both ends hides the picture altogether, so ComposeSlide shows just the
        // background and the overlay.
        default: a = 0, b = 0; break;
        }
    }
    FillDiagonal(Surface, vcColor4(0, 0, 0, a), vcColor4(0, 0, 0, b), Swap);
}

void ComposeSlide(vcTSurface& Target, const vcTSurface& Background, const vcTSurface& Mask, const vcTSurface& Image,
                  const vcTSurface& Overlay, int32_t OffsetY)
{
    Target.Resize(Background.Width, Background.Height);
    Target.CopyFrom(Background);
    const int32_t w = Target.Width, h = Target.Height;
    vcTSurface picture(w, h, 32, true);
    // For a 145 x 281 background, a 145 x 369 image and OffsetY 88 the destination is (0, -44):
    // image row 132 lands on slide row 0 and row 368 on slide row 236.
    Image.CopyTo(picture, 0, OffsetY, w, h, (w - Image.Width) / 2, (h - Image.Height) / 2);
    // Has to follow the copy, since it replaces the alpha that came with the image; working on the
    // scratch surface leaves Image untouched.
    picture.SetAlphaFromSurface(Mask, 3);
    LayOver(picture, Target, 0, 0, w, h, 0, 0);
    // The overlay is not centred: its row OffsetY always lies on slide row 0.
    LayOver(Overlay, Target, 0, OffsetY, w, h, 0, 0);
}

void ComposeSlideBlend(vcTSurface& Target, const vcTSurface& Background, const vcTSurface& Mask,
                       const vcTSurface& Image1, const vcTSurface& Image2, const vcTSurface& Overlay, int32_t OffsetY,
                       double U)
{
    if (U <= 0) {
        ComposeSlide(Target, Background, Mask, Image1, Overlay, OffsetY);
        return;
    }
    if (U >= 1) {
        ComposeSlide(Target, Background, Mask, Image2, Overlay, OffsetY);
        return;
    }
    // Both slides are composed in full, overlay included, before they are mixed; Target is written
    // at the very end.
    vcTSurface first(Background.Width, Background.Height, 32, true);
    vcTSurface second(Background.Width, Background.Height, 32, true);
    ComposeSlide(first, Background, Mask, Image1, Overlay, OffsetY);
    ComposeSlide(second, Background, Mask, Image2, Overlay, OffsetY);
    // At U = 0.25 the second slide counts for a quarter and the first for three quarters.
    second.SetAlphaFromValue(U);
    LayOver(second, first, 0, 0, first.Width, first.Height, 0, 0);
    Target.Resize(first.Width, first.Height);
    Target.CopyFrom(first);
}

}  // namespace vialtro
