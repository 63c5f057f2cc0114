/*
 * Reads and writes a project's pictures as numbered parts of two archive blocks, converting
 * between encoded bytes and engine surfaces. Loading takes each part through ReadPart, a decoder
 * and a pixel copy into Images. Saving marks, renumbers and collects the images first, then writes
 * the placeholders and the PNG parts under the same indices. RegisterImageSet connects the model
 * to the project registry.
 */
#include "graphics/project_image_set.h"

#include "core/log.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/project.h"
#include "engine/current_state.h"
#include "engine/image.h"
#include "engine/image_codecs.h"
#include "engine/immediate_2d.h"
#include "engine/polyra_exception.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_output.h"
#include "engine/viewport.h"

#include <cstring>

namespace vialtro {

namespace {

// The bytes of one part of a multi block; empty when the part is missing.
bool ReadPart(TKesFile& archive, const char* name, int32_t index, std::vector<uint8_t>& bytes)
{
    TBlockStream part(archive, name, index);
    if (!part.HasBlock())
        return false;
    const int64_t size = part.Size();
    // A negative size counts as zero. The second resize cuts the buffer to what was really read,
    // so a short read leaves no zero padding for the decoder.
    bytes.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
    const int32_t read = size > 0 ? part.Read(bytes.data(), static_cast<int32_t>(size)) : 0;
    bytes.resize(static_cast<size_t>(std::max(read, 0)));
    return true;
}

// Decodes the parts of one block into the set; the number of images added.
int32_t LoadImages(TKesFile& archive, const char* name, bool png, TImageSet& images)
{
    const int32_t parts = archive.FileCount(name);
    int32_t added = 0;
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < parts; ++i) {
        // Parts are taken in order from 0, and the first missing one ends the loop even when the
        // archive counts more.
        if (!ReadPart(archive, name, i, bytes))
            break;
        polyra::vcTDecodedImage decoded;
        try {
            decoded = png ? polyra::vcDecodePNG(bytes) : polyra::vcDecodeBitmap(bytes);
        } catch (const std::exception& e) {
            // A damaged image: the others are still read.
            archive.SetCorrupt();
            LogLine("The image " + std::to_string(i) + " of " + name + " cannot be read: " + e.what());
            continue;
        }
        if (decoded.Width <= 0 || decoded.Height <= 0)
            continue;
        std::unique_ptr<polyra::vcTImage> image;
        polyra::vcTSurface* surface = polyra::vcCreateImage(image, decoded.Width, decoded.Height);
        for (int32_t y = 0; y < decoded.Height; ++y) {
            for (int32_t x = 0; x < decoded.Width; ++x) {
                uint32_t p = decoded.Pixels[static_cast<size_t>(y) * decoded.Width + x];
                // PNG pixels get a top byte of FF, so 0x00336699 becomes 0xFF336699; bitmap pixels
                // keep the top byte the decoder gave them.
                if (png)
                    p |= 0xFF000000u;
                std::memcpy(surface->GetPixelOffset(x, y), &p, 4);
            }
        }
        images.AddLoaded(std::move(image), DisplayGamma);
        ++added;
    }
    return added;
}

// Copies the surface into one array without gaps, pixel (x, y) at y * Width + x, so the encoder
// can be given rows of Width * 4 bytes whatever the surface's own layout is.
std::vector<uint32_t> ImagePixels(const polyra::vcTImage& image)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(image.Width) * image.Height);
    for (int32_t y = 0; y < image.Height; ++y)
        for (int32_t x = 0; x < image.Width; ++x)
            std::memcpy(&pixels[static_cast<size_t>(y) * image.Width + x], image.Surface->GetPixelOffset(x, y), 4);
    return pixels;
}

void WritePart(TKesFile& archive, const char* name, int32_t index, const std::vector<uint8_t>& bytes)
{
    TBlockStream part = TBlockStream::CreateNewMulti(archive, name, index);
    part.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    part.Close();
}

}  // namespace

std::vector<uint8_t> ImagePlaceholderBitmap()
{
    constexpr int32_t W = 128, H = 64;
    std::unique_ptr<polyra::vcTSurface> surface;
    polyra::vcTViewport* viewport = nullptr;
    // Drawing goes through the engine's global current state, so the caller's viewport is
    // remembered here and set again before the function returns.
    polyra::vcTViewport* const previous = polyra::vcCurrentState.Viewport;
    polyra::vcCreateSurfaceViewport(surface, W, H, viewport);
    polyra::vcSetViewport(viewport);
    // The state is pushed after the switch to the new viewport and popped before the switch back,
    // so that the two changes nest.
    polyra::vcPushState(polyra::vcsmAll);
    polyra::vcSetTransformation(false);
    surface->Fill(0xFFFFFFFFu, 1);
    polyra::vcSetColor(0xFFFF0000u);
    polyra::vcSetTextFont("Arial");
    polyra::vcSetTextHeightUnits(1);
    polyra::vcSetTextHeight(11);
    polyra::vcSetTextOrientation(0);
    polyra::vcSetTextAlignment(polyra::vcalTopLeft);
    polyra::vcTextOut(16, 10, "Cannot load images.");
    polyra::vcTextOut(16, 26, "Please use a newer");
    polyra::vcTextOut(26, 42, "program version.");
    polyra::vcPopState();
    std::vector<uint32_t> pixels(static_cast<size_t>(W) * H);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            pixels[static_cast<size_t>(y) * W + x] = surface->GetPixel(x, y);
    polyra::vcSetViewport(previous);
    return polyra::vcEncodeBitmap(W, H, pixels.data(), int64_t(W) * 4, 24);
}

void TProjectImageSet::Load(TKesFile& archive)
{
    // In a document that holds both blocks, ImageList has only notices, and reading it too would
    // add a false picture for each real one. The test of Images.Count() also keeps the fallback
    // away from a set that already has images.
    if (LoadImages(archive, ImageListPngBlock, true, Images) == 0 && Images.Count() == 0)
        LoadImages(archive, ImageListBlock, false, Images);
}

void TProjectImageSet::Save(TKesFile& archive)
{
    Images.UnmarkAll();
    if (MarkImages) {
        MarkImages(Images);
    } else {
        for (int32_t i = 0; i < Images.Count(); ++i)
            Images.GetResourceObject(i)->Used = true;
    }
    // The indices are given once the marks are final, because both writing loops below use
    // entry->Index as the part number.
    Images.GetNewIndices();
    std::vector<const TImageObject*> used;
    for (int32_t i = 0; i < Images.Count(); ++i) {
        const TImageObject* entry = Images.GetImageObject(i);
        // ImagePixels follows both pointers without a test, so a marked entry that lacks its image
        // or surface must be left out here.
        if (entry->Used && entry->Image && entry->Image->Surface)
            used.push_back(entry);
    }
    // With nothing to keep, neither block is written.
    if (used.empty())
        return;
    // The notice is drawn and encoded once, and the same bytes serve for each image.
    const std::vector<uint8_t> placeholder = ImagePlaceholderBitmap();
    for (const TImageObject* entry : used)
        WritePart(archive, ImageListBlock, entry->Index, placeholder);
    for (const TImageObject* entry : used) {
        const polyra::vcTImage& image = *entry->Image;
        const std::vector<uint32_t> pixels = ImagePixels(image);
        WritePart(archive, ImageListPngBlock, entry->Index,
                  polyra::vcEncodePNG(image.Width, image.Height, pixels.data(), int64_t(image.Width) * 4, 24));
    }
}

TProjectImageSet* ProjectImageSet(TProject& project)
{
    // The cast gives nullptr both when the project has no image set and when its model is of
    // another type.
    return dynamic_cast<TProjectImageSet*>(project.ImageSet.get());
}

void RegisterImageSet(TProjectModelRegistry& registry)
{
    registry.ImageSet = [](TProject&) { return std::make_unique<TProjectImageSet>(); };
    registry.BlockParts.push_back([](const TProject&, const std::string& name) {
        return name == ImageListBlock || name == ImageListPngBlock ? TranslateText("Οι εικόνες του έργου")
                                                                   : std::string();
    });
    // The placeholders of a document with PNG images are for older programs
    // alone: each save writes them anew for the images it keeps.
    registry.OutdatedBlocks.push_back([](const std::string& name) { return name == ImageListBlock; });
}

}  // namespace vialtro
