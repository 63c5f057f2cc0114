// Reference-counted resources and the project's images with their two
// blocks.
#include "graphics/image_set.h"
#include "graphics/project_image_set.h"

#include "core/tests/test_folders.h"
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "engine/image.h"
#include "engine/image_codecs.h"
#include "engine/surface.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

// A resource kind that counts its creations and destructions.
struct TCounted : TResourceObject {
    // The counters are static and so outlive a single test; CountedSet puts them back to zero, so
    // a test has to build its set through it before reading them.
    static inline int Created = 0, Destroyed = 0;
    void OnCreate() override { ++Created; }
    void OnDestroy() override { ++Destroyed; }
};

// Builds a set whose factory makes a TCounted for each new entry. Build only one per test, since a
// second call clears the counts of the first.
TResourceSet CountedSet()
{
    TCounted::Created = TCounted::Destroyed = 0;
    return TResourceSet([] { return std::make_unique<TCounted>(); });
}

// Gives back an image that nothing owns yet. The caller must pass it to TImageSet::AddRef, whose
// entry takes it over; otherwise it leaks.
polyra::vcTImage* NewImage(int32_t w, int32_t h, uint32_t colour)
{
    std::unique_ptr<polyra::vcTImage> image;
    polyra::vcTSurface* s = polyra::vcCreateImage(image, w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            std::memcpy(s->GetPixelOffset(x, y), &colour, 4);
    return image.release();
}

// Reads the whole 32-bit pixel, alpha included. The coordinates are not checked, so they must lie
// inside the image.
uint32_t PixelOf(const polyra::vcTImage& image, int32_t x, int32_t y)
{
    uint32_t p;
    std::memcpy(&p, image.Surface->GetPixelOffset(x, y), 4);
    return p;
}

}  // namespace

TEST(ResourceSet, ReferencesShareOneEntry)
{
    TResourceSet set = CountedSet();
    int a = 0, b = 0;
    TResourceObject* first = set.AddRef(&a);
    // The address is the key: a second AddRef finds the entry and raises RefCount from 1 to 2
    // without calling the factory, so Created stays at 1.
    EXPECT_EQ(set.AddRef(&a), first);
    EXPECT_EQ(set.Count(), 1);
    EXPECT_EQ(first->RefCount, 2);
    EXPECT_EQ(TCounted::Created, 1);
    // RemoveRef ignores an unknown key, whereas GetResourceObject and Mark throw EResourceSetError
    // for one.
    set.RemoveRef(&b);
    EXPECT_EQ(set.Count(), 1) << "a resource outside the set changes nothing";
    // The count falls from 2 to 1 here and the entry survives; the next call brings it to 0, which
    // destroys the resource and removes the entry.
    set.RemoveRef(&a);
    EXPECT_EQ(set.Count(), 1);
    EXPECT_EQ(TCounted::Destroyed, 0);
    set.RemoveRef(&a);
    EXPECT_EQ(set.Count(), 0);
    EXPECT_EQ(TCounted::Destroyed, 1);
    EXPECT_THROW(set.GetResourceObject(&a), EResourceSetError);
}

TEST(ResourceSet, MarkedEntriesAreNumberedDensely)
{
    TResourceSet set = CountedSet();
    int r[4];
    for (int& x : r)
        set.AddRef(&x);
    // Starting indices 10 to 13 cannot be mistaken for the new numbers 0 and 1, so an entry that
    // was left alone is recognisable.
    for (int i = 0; i < 4; ++i)
        set.GetResourceObject(i)->Index = 10 + i;
    // Old marks are cleared before the new ones are set, and numbering comes last because it
    // counts the marked entries in set order: r[1] gets 0 and r[3] gets 1. Positions in the set do
    // not change, so the lookups by position below still find the same entries.
    set.UnmarkAll();
    set.Mark(&r[1]);
    set.Mark(&r[3]);
    set.GetNewIndices();
    EXPECT_EQ(set.GetResourceObject(1)->Index, 0);
    EXPECT_EQ(set.GetResourceObject(3)->Index, 1);
    EXPECT_EQ(set.GetResourceObject(0)->Index, 10) << "unmarked entries keep their index";
    EXPECT_EQ(set.GetResourceObject(2)->Index, 12);
    int other = 0;
    try {
        set.Mark(&other);
        FAIL();
    } catch (const EResourceSetError& e) {
        EXPECT_STREQ(e.what(), "Resource not found in resource set");
    }
}

TEST(ImageSet, AnEntryOwnsItsImageAndALinearCopy)
{
    TImageSet set;
    polyra::vcTImage* image = NewImage(2, 2, 0xFF808080u);
    TImageObject* entry = set.AddRef(image);
    ASSERT_EQ(entry->Image.get(), image);
    ASSERT_TRUE(entry->ImageLinear);
    EXPECT_EQ(PixelOf(*entry->ImageLinear, 1, 1) & 0xFF, 56u) << "(128 / 255)^2.2 x 255 = 55.98";
    EXPECT_EQ(set.GetImageObject(image), entry);
    // Adding the same pointer again only adds a reference, so two removals are needed. After the
    // second one the image is gone and the pointer must not be used.
    set.AddRef(image);
    set.RemoveRef(image);
    set.RemoveRef(image);
    EXPECT_EQ(set.Count(), 0);
}

struct ProjectImages : ::testing::Test {
    vialtro::testing::TempFolder Folder;
    // File is initialised from Folder, so it has to stay declared after it.
    fs::path File = Folder.Path / "images.qzw";
    void Save(TProjectImageSet& images)
    {
        auto c = TKesFile::Rewrite(File);
        images.Save(*c);
        c->Close();
    }
    void Load(TProjectImageSet& images)
    {
        auto c = TKesFile::CreateRead(File);
        images.Load(*c);
        // Damage is recorded on the container during reading, so it is checked after Load.
        EXPECT_FALSE(c->Corrupt());
    }
};

TEST_F(ProjectImages, OnlyMarkedImagesAreStoredDenselyAsPngAndPlaceholders)
{
    TProjectImageSet saving;
    polyra::vcTImage* unused = NewImage(3, 3, 0xFF0000FFu);
    polyra::vcTImage* used = NewImage(5, 4, 0xFF00FF00u);
    saving.Images.AddRef(unused);
    saving.Images.AddRef(used);
    // Save calls this to learn which images are in use. Only the second image is marked, so it
    // moves from position 1 to stored index 0.
    saving.MarkImages = [&](TImageSet& set) { set.Mark(used); };
    Save(saving);
    EXPECT_EQ(saving.Images.GetImageObject(used)->Index, 0);
    {
        auto c = TKesFile::CreateRead(File);
        EXPECT_EQ(c->FileCount(ImageListPngBlock), 1);
        EXPECT_EQ(c->FileCount(ImageListBlock), 1);
        TBlockStream part(*c, ImageListBlock, 0);
        std::vector<uint8_t> bytes(static_cast<size_t>(part.Size()));
        part.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
        // The bitmap part holds a fixed 128 x 64 notice instead of the 5 x 4 picture, which is
        // kept only as PNG.
        const polyra::vcTDecodedImage notice = polyra::vcDecodeBitmap(bytes);
        EXPECT_EQ(notice.Width, 128);
        EXPECT_EQ(notice.Height, 64);
        int red = 0;
        // Counts every pixel that is not white, with alpha masked off.
        for (uint32_t p : notice.Pixels)
            red += (p & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_GT(red, 50) << "the notice's text";
    }
    TProjectImageSet loading;
    Load(loading);
    ASSERT_EQ(loading.Images.Count(), 1);
    const TImageObject* entry = loading.Images.GetImageObject(0);
    EXPECT_EQ(entry->Image->Width, 5);
    EXPECT_EQ(entry->Image->Height, 4);
    EXPECT_EQ(PixelOf(*entry->Image, 4, 3), 0xFF00FF00u);
    ASSERT_TRUE(entry->ImageLinear);
}

TEST_F(ProjectImages, AFailedMarkWritesNoImageBlock)
{
    TProjectImageSet saving;
    saving.Images.AddRef(NewImage(2, 2, 0xFFFFFFFFu));
    int stranger = 0;
    // The address is not in the set, so Mark throws and the exception passes out through Save
    // before either block has a part.
    saving.MarkImages = [&](TImageSet& set) { set.Mark(&stranger); };
    {
        auto c = TKesFile::Rewrite(File);
        EXPECT_THROW(saving.Save(*c), EResourceSetError);
        EXPECT_EQ(c->FileCount(ImageListBlock), 0);
        EXPECT_EQ(c->FileCount(ImageListPngBlock), 0);
        c->Close();
    }
}

TEST_F(ProjectImages, BitmapsAreReadOnlyWithoutPngImages)
{
    // The two blocks get different colours, so the pixel read back tells which block the image
    // came from.
    const uint32_t blue[4] = {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu};
    const uint32_t red[4] = {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u};
    {
        auto c = TKesFile::Rewrite(File);
        auto bmp = polyra::vcEncodeBitmap(2, 2, blue, 8, 24);
        TBlockStream part = TBlockStream::CreateNewMulti(*c, ImageListBlock, 0);
        part.WriteBuffer(bmp.data(), static_cast<int32_t>(bmp.size()));
        part.Close();
        c->Close();
    }
    TProjectImageSet fromBitmaps;
    Load(fromBitmaps);
    ASSERT_EQ(fromBitmaps.Images.Count(), 1);
    EXPECT_EQ(PixelOf(*fromBitmaps.Images.GetImageObject(0)->Image, 0, 0) & 0xFFFFFF, 0x0000FFu);
    {
        // Create is used here, not Rewrite, because the bitmap part written above must remain for
        // the file to hold both blocks.
        auto c = TKesFile::Create(File);
        auto png = polyra::vcEncodePNG(2, 2, red, 8, 24);
        TBlockStream part = TBlockStream::CreateNewMulti(*c, ImageListPngBlock, 0);
        part.WriteBuffer(png.data(), static_cast<int32_t>(png.size()));
        part.Close();
        c->Close();
    }
    TProjectImageSet both;
    Load(both);
    ASSERT_EQ(both.Images.Count(), 1) << "a document with both ignores ImageList";
    EXPECT_EQ(PixelOf(*both.Images.GetImageObject(0)->Image, 0, 0), 0xFFFF0000u);
}
