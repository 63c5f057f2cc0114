// The texture manager: ids, shared textures by name, lazy uploads through
// the OpenGL interface, and contexts sharing names.
#include "engine/texture_manager.h"
#include "engine/image_files.h"

#include "engine/surface.h"
#include "engine_test_support.h"
#include "image_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace polyra {
namespace {

// Records the calls the manager makes.
class TRecordingOpenGL : public vcTTextureOpenGL {
public:
    // Names count up from 1, which leaves 0 free to mean that a texture has no OpenGL name.
    uint32_t GenTexture() override
    {
        Calls.push_back("gen");
        return ++LastName;
    }
    void BindTexture(uint32_t Name) override { Calls.push_back("bind " + std::to_string(Name)); }
    // Only the size and the pixel address are kept; the formats are ignored. The distinct "image"
    // and "mipmaps" entries show which upload path the manager chose.
    void TexImage2D(uint32_t, int32_t W, int32_t H, uint32_t, const void* P) override
    {
        Calls.push_back("image " + std::to_string(W) + "x" + std::to_string(H));
        Uploaded = static_cast<const uint8_t*>(P);
    }
    void Build2DMipmaps(uint32_t, int32_t W, int32_t H, uint32_t, const void* P) override
    {
        Calls.push_back("mipmaps " + std::to_string(W) + "x" + std::to_string(H));
        Uploaded = static_cast<const uint8_t*>(P);
    }
    void TexParameter(uint32_t Name, uint32_t Value) override
    {
        Calls.push_back("param " + std::to_string(Name) + " " + std::to_string(Value));
    }
    void DeleteTexture(uint32_t Name) override { Calls.push_back("delete " + std::to_string(Name)); }
    void PushTextureAttrib() override { Calls.push_back("push"); }
    void PopAttrib() override { Calls.push_back("pop"); }
    // The pair is recorded before the result is returned, so failed attempts appear in Shares too.
    bool ShareLists(void* First, void* Context) override
    {
        Shares.emplace_back(First, Context);
        return ShareSucceeds;
    }
    std::vector<std::string> Calls;
    std::vector<std::pair<void*, void*>> Shares;
    uint32_t LastName = 0;
    // Holds the address from the latest upload, not a copy, so a test can check which memory was
    // handed over. It must not be read once those pixels are gone.
    const uint8_t* Uploaded = nullptr;
    bool ShareSucceeds = true;
};

// Runs a manager against the recording interface. Debug and GL are declared before Manager and are
// therefore destroyed after it, so both are still there while its destructor runs.
class TextureManager : public ::testing::Test {
protected:
    void SetUp() override { Manager.OpenGL = &GL; }
    // Empties the manager so that its destructor finds no textures or contexts to report. Shared
    // textures go first; what remains is destroyed by id. The ids are collected beforehand because
    // destroying a texture removes it from the map being walked.
    void TearDown() override
    {
        Manager.UnloadAllSharedTextures();
        std::vector<int32_t> left;
        for (const auto& [id, t] : Manager.Textures)
            left.push_back(id);
        for (int32_t id : left)
            Manager.DestroyTexture(id);
        Manager.Contexts.clear();
    }
    // Makes an unshared 2 by 2 texture whose pixels are the fixture's own array. The surface wraps
    // that memory: 2 pixels of 4 bytes make a row of 8 bytes, 16 in all.
    int32_t Make(uint32_t MinFilter = vcGLLinear)
    {
        int32_t id = Manager.CreateTexture(2, 2, vcGLLinear, MinFilter, vcGLRGBA8, vcGLBGRA);
        vcTTextureObject* t = Manager.GetTexture(id);
        t->Pixels = vcMemorySurface(2, 2, Pixels, sizeof Pixels, 8);
        return id;
    }
    testing::TDebugCapture Debug;
    TRecordingOpenGL GL;
    vcTTextureManager Manager;
    uint32_t Pixels[4] = {1, 2, 3, 4};
};

TEST_F(TextureManager, IdsStartAtOneAndAreNeverReused)
{
    EXPECT_EQ(Make(), 1);
    EXPECT_EQ(Make(), 2);
    Manager.DestroyTexture(1);
    Manager.DestroyTexture(2);
    // The manager is empty again at this point, yet the counter goes on to 3, so a stale id cannot
    // come to mean a new texture.
    EXPECT_EQ(Make(), 3);
    EXPECT_EQ(Manager.GetTexture(99), nullptr);
    EXPECT_TRUE(Debug.Saw("Texture not found"));
    // This is the largest 32-bit signed value. Creation must return 0 with a message instead of
    // overflowing into negative ids.
    Manager.CurrentId = 2147483647;
    EXPECT_EQ(Manager.CreateTexture(1, 1, 0, 0, 0, 0), 0);
    EXPECT_TRUE(Debug.Saw("Texture manager cannot allocate any more unique identifiers"));
}

TEST_F(TextureManager, UploadsOnceWithMipLevelsOnlyForMipMapFilters)
{
    const int32_t plain = Make(vcGLLinear), mipped = Make(vcGLLinearMipmapLinear);
    Manager.SetTexture(plain);
    Manager.SetTexture(plain);
    Manager.SetTexture(mipped);
    // The first use of a texture generates a name, binds, uploads and sets both filters; the
    // second use of the plain one is a single bind. Only the parameter 10241 differs between the
    // two textures, since it carries the minification filter.
    EXPECT_EQ(GL.Calls, (std::vector<std::string>{"gen", "bind 1", "image 2x2", "param 10240 9729", "param 10241 9729",
                                                  "bind 1", "gen", "bind 2", "mipmaps 2x2", "param 10240 9729",
                                                  "param 10241 9987"}));
    // A texture that was created but given no pixels has nothing to upload. Binding it reports
    // this and leaves its OpenGL name at 0.
    const int32_t empty = Manager.CreateTexture(1, 1, vcGLNearest, vcGLNearest, vcGLAlpha8, vcGLAlpha);
    Manager.SetTexture(empty);
    EXPECT_TRUE(Debug.Saw("Pixel buffer does not exist"));
    EXPECT_EQ(Manager.GetTexture(empty)->OpenGLId, 0u);
}

TEST_F(TextureManager, UnloadKeepsPixelsAndTheNextBindUploadsAgain)
{
    const int32_t id = Make();
    Manager.SetTexture(id);
    Manager.UnloadTextures();
    EXPECT_EQ(Manager.GetTexture(id)->OpenGLId, 0u);
    EXPECT_EQ(GL.Calls.back(), "delete 1");
    // Cleared so that the first and last entries checked below belong to LoadTextures, which wraps
    // its uploads in a push and a pop of the texture attributes.
    GL.Calls.clear();
    Manager.LoadTextures();
    EXPECT_EQ(GL.Calls.front(), "push");
    EXPECT_EQ(GL.Calls[1], "gen");
    EXPECT_EQ(GL.Calls.back(), "pop");
    // The address is the fixture's array itself, so the pixels survived unloading and were not
    // copied.
    EXPECT_EQ(GL.Uploaded, reinterpret_cast<const uint8_t*>(Pixels));
}

TEST_F(TextureManager, SharedTexturesCountTheirUsesByName)
{
    testing::TTempFolder dir;
    testing::MakeSurface(2, 1, {0xFF102030, 0x80405060})->SaveToFilePNG(dir / "tree.png");
    // A query for a name that is not loaded returns -1 and loads nothing.
    EXPECT_EQ(Manager.QuerySharedTexture(dir / "tree.png"), -1);
    const int32_t id = Manager.LoadSharedTexture(dir / "tree.png", vcGLLinear, vcGLLinearMipmapLinear, vcGLRGBA8,
                                                 vcGLBGRA);
    // The name is already known, so the same id comes back and the zero filters and formats are
    // not applied. This raises the count to 2; GetSharedTexture only looks up and does not count.
    EXPECT_EQ(Manager.LoadSharedTexture(dir / "tree.png", 0, 0, 0, 0), id);
    vcTTextureObject* t = Manager.GetSharedTexture(dir / "tree.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->RefCount, 2);
    EXPECT_TRUE(t->OwnsPixels);
    EXPECT_EQ(testing::PixelsOf(*t->GetSurface()), (std::vector<uint32_t>{0xFF102030, 0x80405060}));
    // The count goes from 2 to 1, the query makes it 2 again, and the two unloads that follow
    // bring it to 0. Only then is the texture removed, and t must not be used after that.
    Manager.UnloadSharedTexture(id);
    EXPECT_EQ(Manager.QuerySharedTexture(dir / "tree.png"), id);  // raises the count again
    Manager.UnloadSharedTexture(id);
    Manager.UnloadSharedTexture(id);
    EXPECT_EQ(Manager.GetSharedTexture(dir / "tree.png"), nullptr);
    EXPECT_EQ(Manager.Textures.count(id), 0u);
    EXPECT_THROW(Manager.LoadSharedTexture(dir / "none.png", 0, 0, 0, 0), std::exception);
    // The failed load must not leave an entry behind under the missing file's name.
    EXPECT_TRUE(Manager.TexturesShared.empty());
}

TEST_F(TextureManager, ResourceTexturesAreSharedByTheResourceName)
{
    testing::TTempFolder dir;
    // The resource folder is a global, so its value is saved here and put back at the end for the
    // tests that follow.
    const std::string folder = vcResourceFolder;
    vcResourceFolder = dir.Path.string();
    testing::MakeSurface(2, 1, {0xFF102030, 0xFF405060})->SaveToFileBitmap(dir / "POINT1.bmp");
    const int32_t id = Manager.LoadSharedTextureFromResourceFile("POINT1", vcGLLinear, vcGLLinear, vcGLRGBA8, vcGLBGRA);
    EXPECT_GT(id, 0);
    EXPECT_EQ(Manager.LoadSharedTextureFromResourceFile("POINT1", 0, 0, 0, 0), id);
    // The key is the bare resource name, without folder or extension.
    vcTTextureObject* t = Manager.GetSharedTexture("POINT1");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->RefCount, 2);
    EXPECT_EQ(testing::PixelsOf(*t->GetSurface()), (std::vector<uint32_t>{0xFF102030, 0xFF405060}));
    // A missing resource, or a name that would leave the folder, raises and
    // leaves nothing behind.
    EXPECT_THROW(Manager.LoadSharedTextureFromResourceFile("POINT9", 0, 0, 0, 0), std::exception);
    EXPECT_THROW(Manager.LoadSharedTextureFromResourceFile("../POINT1", 0, 0, 0, 0), std::exception);
    EXPECT_EQ(Manager.TexturesShared.size(), 1u);
    // Only bitmaps are resources.
    EXPECT_EQ(vcTSurface::LoadFromResourceName("POINT1", vcImageFilePNG)->Width, 1);
    EXPECT_TRUE(Debug.Saw("Unknown file format"));
    vcResourceFolder = folder;
}

TEST_F(TextureManager, UnloadingATextureThatIsNotSharedChangesNothing)
{
    const int32_t id = Make();
    Manager.UnloadSharedTexture(id);
    EXPECT_TRUE(Debug.Saw("Not a shared texture"));
    ASSERT_NE(Manager.GetTexture(id), nullptr);
    // A texture starts with a count of 1, and the refused unload must not lower it.
    EXPECT_EQ(Manager.GetTexture(id)->RefCount, 1);
}

TEST_F(TextureManager, SurfaceTexturesCopyThePixelsAndMappedSurfacesShareThem)
{
    auto s = testing::MakeSurface(2, 2, {1, 2, 3, 4});
    const int32_t id = Manager.LoadSharedTextureFromSurface(*s, vcGLLinear, vcGLLinear, vcGLRGBA8, vcGLBGRA);
    // The source is overwritten after loading. The texture still holds 1 to 4 below, which shows
    // that it has its own copy.
    s->Fill(0, 1);
    vcTTextureObject* t = Manager.GetTexture(id);
    // A texture made from a surface has no name, so it is reachable by id but is not entered among
    // the shared names.
    EXPECT_TRUE(t->FileName.empty());
    EXPECT_TRUE(Manager.TexturesShared.empty());
    auto mapped = t->GetMappedSurface();
    EXPECT_EQ(testing::PixelsOf(*mapped), (std::vector<uint32_t>{1, 2, 3, 4}));
    mapped->Fill(7, 1);
    // Writing through the mapped surface shows up in the texture's own memory; index 3 is the last
    // of the four pixels.
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(t->Pixels.Offset)[3], 7u);
}

TEST_F(TextureManager, ContextsShareWithTheFirstRegistered)
{
    // Only the addresses of these variables matter; they stand in for context handles.
    int a, b, c;
    Manager.RegisterContext(&a);
    Manager.RegisterContext(&b);
    Manager.RegisterContext(&c);
    // The first context has nothing to share with and causes no call. Later ones are paired with
    // the first, not with their predecessor.
    EXPECT_EQ(GL.Shares, (std::vector<std::pair<void*, void*>>{{&a, &b}, {&a, &c}}));
    EXPECT_TRUE(Manager.ContextRegistered(&b));
    Manager.UnregisterContext(&b);
    EXPECT_FALSE(Manager.ContextRegistered(&b));
    Manager.UnregisterContext(&b);
    EXPECT_TRUE(Debug.Saw("Context not found"));
    GL.ShareSucceeds = false;
    int d;
    EXPECT_THROW(Manager.RegisterContext(&d), EPolyraResourceSharingFailed);
    // The context stays registered even though sharing failed and an exception was raised.
    EXPECT_TRUE(Manager.ContextRegistered(&d));
}

TEST(TextureManagerLife, DestroyReportsWhatIsLeft)
{
    // Declared outside the inner block so that it is still capturing when the manager is destroyed
    // there.
    testing::TDebugCapture debug;
    {
        vcTTextureManager m;
        // No OpenGL interface is set here. None is needed, because the texture is never bound and
        // a single context has nothing to share with.
        m.CreateTexture(1, 1, 0, 0, 0, 0);
        int rc;
        m.RegisterContext(&rc);
    }
    EXPECT_TRUE(debug.Saw("Texture manager contains unreleased textures"));
    EXPECT_TRUE(debug.Saw("Texture manager contains unreleased contexts"));
}

}  // namespace
}  // namespace polyra
