// The binding against a fake loader: which pointers are bound, which flags
// set, and what loading, binding and unbinding leave behind.
#include "engine/gl/graphics_adapter.h"
#include "engine/gl/opengl_binding.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/gl/opengl_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace polyra {
namespace {

// What the fake driver reports as GL_EXTENSIONS; a test sets it before OpenGLBindExtensions, which
// takes its own copy of the text.
std::string FakeExtensions;
void FakeFunction() {}

const GLubyte* FakeGetString(GLenum Name)
{
    static const char* const vendor = "Fake";
    if (Name == GL_EXTENSIONS)
        return reinterpret_cast<const GLubyte*>(FakeExtensions.c_str());
    return reinterpret_cast<const GLubyte*>(vendor);
}

// Having no display ends ReadExtensionStrings before it calls eglQueryString, eglGetConfigs or
// eglChooseConfig, which are bound to FakeFunction and do not have its signature.
EGLDisplay FakeGetCurrentDisplay() { return EGL_NO_DISPLAY; }

// Gives a pointer for whatever name is asked, so a null extension pointer in these tests means
// that its group was not bound or that another lookup was installed.
__eglMustCastToProperFunctionPointerType FakeGetProcAddress(const char*) { return &FakeFunction; }

// Stands in for the dynamic linker. Libraries named in Missing fail to open, and Closed counts the
// closing calls. Open collects every name opened so far and loses none on closing.
class TFakeLoader : public vcTGLLoader {
public:
    std::set<std::string> Missing;
    std::set<std::string> Open;
    int Closed = 0;
    void* OpenLibrary(const char* Name) override
    {
        if (Missing.count(Name))
            return nullptr;
        Open.insert(Name);
        // All libraries share this one address as their handle; the binding only needs it to be
        // non-null.
        static char handle;
        return &handle;
    }
    void CloseLibrary(void*) override { ++Closed; }
    void* Symbol(void*, const char* Name) override
    {
        // These three are the entry points the binding really calls while binding, so they need
        // proper signatures. Other names get a pointer that is compared with null but not called.
        if (!std::strcmp(Name, "glGetString"))
            return reinterpret_cast<void*>(&FakeGetString);
        if (!std::strcmp(Name, "eglGetCurrentDisplay"))
            return reinterpret_cast<void*>(&FakeGetCurrentDisplay);
        if (!std::strcmp(Name, "eglGetProcAddress"))
            return reinterpret_cast<void*>(&FakeGetProcAddress);
        return reinterpret_cast<void*>(&FakeFunction);
    }
};

// Views vcGL as an array of pointers, the same layout that the binding writes by index.
void* const* Entries() { return reinterpret_cast<void* const*>(&vcGL); }
constexpr int32_t ExtensionFirst = vcGLCoreCount + vcGLWindowSystemCount + vcGLUCount;

int32_t BoundExtensionPointers()
{
    int32_t n = 0;
    // The comparison adds 1 for each pointer that is not null.
    for (int32_t i = 0; i < vcGLExtensionPointCount; ++i)
        n += Entries()[ExtensionFirst + i] != nullptr;
    return n;
}

int32_t SetFlags()
{
    int32_t n = 0;
    for (int32_t i = 0; i < vcGLExtensionCount; ++i)
        n += reinterpret_cast<const bool*>(&vcGLExtensions)[i];
    return n;
}

// Runs each test on the fake loader with version flags, extension flags and extension pointers
// cleared, and puts the saved tables back afterwards.
class OpenGLBinding : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The binding is process-wide: what a real context bound comes back
        // after the fake one.
        SavedEntries = vcGL;
        SavedFlags = vcGLExtensions;
        SavedVersion = vcGLVersion;
        Previous = OpenGLSetLoader(&Loader);
        vcGLVersion = {};
        OpenGLUnbindExtensions();
    }
    void TearDown() override
    {
        // The order matters: the fake loader must still be installed when its handles are closed,
        // and the saved tables go back last because the two calls above null vcGL and clear the
        // flags.
        OpenGLUnbindExtensions();
        OpenGLFreeLibraries();
        OpenGLSetLoader(Previous);
        vcGL = SavedEntries;
        vcGLExtensions = SavedFlags;
        vcGLVersion = SavedVersion;
    }
    vcTGLEntryPoints SavedEntries;
    vcTGLExtensionFlags SavedFlags;
    vcTGLVersionFlags SavedVersion;
    TFakeLoader Loader;
    vcTGLLoader* Previous = nullptr;
};

TEST_F(OpenGLBinding, SplitKeepsEmptyElementsAndMatchesWholeNames)
{
    TExtensionsArray list = OpenGLSplitExtensions("GL_A  GL_B");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], "GL_A");
    EXPECT_EQ(list[1], "");
    EXPECT_EQ(list[2], "GL_B");
    EXPECT_TRUE(OpenGLSplitExtensions("").empty());
    // A tab does not separate names, so the text stays one element.
    EXPECT_EQ(OpenGLSplitExtensions("A\tB").size(), 1u);

    ASSERT_TRUE(OpenGLLoadLibraries());
    // The outer blanks are trimmed away, while the double blank inside stays and yields an empty
    // element: three elements for two names.
    FakeExtensions = "  GL_EXT_texture3D  GL_ARB_multisample ";
    OpenGLBindExtensions();
    EXPECT_EQ(OpenGLExtensionString(), "GL_EXT_texture3D  GL_ARB_multisample");
    EXPECT_EQ(OpenGLExtensionList().size(), 3u);
    EXPECT_TRUE(vcGLExtensions.EXT_texture3D);
    EXPECT_TRUE(vcGLExtensions.ARB_multisample);
    EXPECT_FALSE(vcGLExtensions.EXT_texture);  // a prefix is no match
    EXPECT_FALSE(OpenGLHasExtension("gl_arb_multisample"));
    EXPECT_TRUE(OpenGLExtensionFlag("GL_ARB_multisample"));
}

TEST_F(OpenGLBinding, VersionGroupsFollowTheirFlagsAndExtensionGroupsTheirs)
{
    ASSERT_TRUE(OpenGLLoadLibraries());
    FakeExtensions = "GL_ARB_vertex_buffer_object";
    OpenGLBindExtensions();
    // The 1.2 group is exported by the fake driver but its flag is false.
    for (int32_t i = 0; i < vcGLVersionGroups[0].Count; ++i)
        EXPECT_EQ(Entries()[ExtensionFirst + vcGLVersionGroups[0].First + i], nullptr);
    EXPECT_EQ(vcGLVersionGroups[0].Count, 38);
    EXPECT_NE(vcGL.glBindBufferARB, nullptr);
    EXPECT_NE(vcGL.glGetBufferPointervARB, nullptr);
    // With all version flags false, the 11 pointers of the buffer object group are the only ones
    // bound.
    EXPECT_EQ(BoundExtensionPointers(), 11);

    // "1.2" sets only the first version flag (2 > 1, but not 2 > 2), so the next binding adds
    // exactly the 38 pointers of the 1.2 group.
    vcApplyOpenGLRevision(vcParseOpenGLVersion("1.2"));
    OpenGLBindExtensions();
    EXPECT_EQ(BoundExtensionPointers(), 11 + 38);
    EXPECT_NE(vcGL.glTexImage3D, nullptr);
    EXPECT_NE(vcGL.glResetMinmax, nullptr);

    // A new context without the extension: flag false, pointers null.
    OpenGLUnbindExtensions();
    // Cleared as well, since unbinding leaves the version flags alone and the 1.2 group would be
    // bound again.
    vcGLVersion = {};
    FakeExtensions = "GL_EXT_abgr";
    OpenGLBindExtensions();
    EXPECT_FALSE(vcGLExtensions.ARB_vertex_buffer_object);
    EXPECT_EQ(vcGL.glBindBufferARB, nullptr);
    EXPECT_TRUE(vcGLExtensions.EXT_abgr);
}

TEST_F(OpenGLBinding, InstalledLookupServesTheVersionAndExtensionGroups)
{
    ASSERT_TRUE(OpenGLLoadLibraries());
    std::set<std::string> asked;
    // The lambda refers to the local set, so the former lookup is put back before the test ends.
    // It answers one name only, which shows that nothing falls back to eglGetProcAddress: the fake
    // one would have supplied glMapBufferARB.
    vcTGLProcAddressFunction previous = OpenGLSetProcAddressFunction([&](const char* Name) -> void* {
        asked.insert(Name);
        return std::string(Name) == "glBindBufferARB" ? reinterpret_cast<void*>(&FakeFunction) : nullptr;
    });
    FakeExtensions = "GL_ARB_vertex_buffer_object";
    OpenGLBindExtensions();
    OpenGLSetProcAddressFunction(previous);
    // Core, window-system and GLU names come from the loader and never reach this lookup, so only
    // the 11 names of the one enabled group are asked.
    EXPECT_EQ(asked.size(), 11u);
    EXPECT_TRUE(asked.count("glMapBufferARB"));
    EXPECT_NE(vcGL.glBindBufferARB, nullptr);
    EXPECT_EQ(vcGL.glMapBufferARB, nullptr);  // what the lookup lacks stays null
}

TEST_F(OpenGLBinding, UnbindingNullsEveryExtensionPointerAndFlag)
{
    ASSERT_TRUE(OpenGLLoadLibraries());
    std::string all;
    // Joins every GL name with single blanks, the first without one, so that each GL flag comes
    // out true.
    for (int32_t i = 0; i < vcGLFirstWGLExtension; ++i)
        all += std::string(i ? " " : "") + vcGLExtensionNames[i];
    FakeExtensions = all;
    // Major 2 sets all five version flags, so every version group is bound too.
    vcApplyOpenGLRevision(vcParseOpenGLVersion("2.1"));
    OpenGLBindExtensions();
    EXPECT_EQ(SetFlags(), 254);  // no EGL display: no window-system flag
    // The 67 pointers left null belong to the groups with WGL flags, which OpenGLBindExtensions
    // skips.
    EXPECT_EQ(BoundExtensionPointers(), 1153 - 67);
    OpenGLUnbindExtensions();
    EXPECT_EQ(BoundExtensionPointers(), 0);
    EXPECT_EQ(SetFlags(), 0);
    EXPECT_TRUE(OpenGLExtensionString().empty());
    EXPECT_TRUE(OpenGLExtensionList().empty());
    // Core pointers and version flags are untouched.
    EXPECT_NE(vcGL.glBegin, nullptr);
    EXPECT_TRUE(vcGLVersion.Version2_0);
}

TEST_F(OpenGLBinding, MissingLibraryFreesTheOthersAndFails)
{
    Loader.Missing = {"libGLU.so.1"};
    EXPECT_FALSE(OpenGLLoadLibraries());
    EXPECT_EQ(Loader.Closed, 2);  // OpenGL and EGL were opened and are closed again
    EXPECT_FALSE(OpenGLLibrariesLoaded());
    EXPECT_EQ(vcGL.glBegin, nullptr);

    // The assignment replaces the set, so the GLU library can be opened again and only the first
    // OpenGL name fails.
    Loader.Missing = {"libOpenGL.so.0"};
    EXPECT_TRUE(OpenGLLoadLibraries());  // falls back to libGL.so.1
    EXPECT_TRUE(Loader.Open.count("libGL.so.1"));
    // Loading again frees the libraries first.
    int closed = Loader.Closed;
    EXPECT_TRUE(OpenGLLoadLibraries());
    // The second load closes the three handles of the first before it opens its own.
    EXPECT_EQ(Loader.Closed, closed + 3);
    EXPECT_NE(vcGL.gluBuild2DMipmaps, nullptr);
    EXPECT_NE(vcGL.eglMakeCurrent, nullptr);
}

// Does not use the fixture, so it saves and restores the version flags itself; it needs no loader,
// because parsing and applying touch no entry point.
TEST(OpenGLVersion, ParsesTheTextAndClearsFlagsAboveIt)
{
    const vcTGLVersionFlags saved = vcGLVersion;
    // Each row gives a text, the parsed result and the five flags from 1.2 to 2.0. "Mesa 4.5" is
    // invalid because the cut at the first blank leaves "Mesa", which is no number.
    struct {
        const char* Text;
        bool Valid;
        int32_t Major, Minor, Release;
        bool Flags[5];
    } cases[] = {
        {"4.5 (Compatibility Profile) Mesa 22.3.6", true, 4, 5, 0, {1, 1, 1, 1, 1}},
        {"4.6.0 NVIDIA 535", true, 4, 6, 0, {1, 1, 1, 1, 1}},
        {"10.2.1", true, 10, 2, 1, {1, 1, 1, 1, 1}},
        {"1.3", true, 1, 3, 0, {1, 1, 0, 0, 0}},
        {"1.1.0", true, 1, 1, 0, {0, 0, 0, 0, 0}},
        {"Mesa 4.5", false, 0, 0, 0, {0, 0, 0, 0, 0}},
        {"", false, 0, 0, 0, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        vcTOpenGLRevision r = vcParseOpenGLVersion(c.Text);
        EXPECT_EQ(r.Valid, c.Valid);
        EXPECT_EQ(r.Major, c.Major);
        EXPECT_EQ(r.Minor, c.Minor);
        EXPECT_EQ(r.Release, c.Release);
        // Starting with every flag true proves that the call clears flags; starting from false
        // would hide one left untouched.
        vcGLVersion = {true, true, true, true, true};  // stale flags of an earlier context
        vcApplyOpenGLRevision(r);
        const bool got[5] = {vcGLVersion.Version1_2, vcGLVersion.Version1_3, vcGLVersion.Version1_4,
                             vcGLVersion.Version1_5, vcGLVersion.Version2_0};
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(got[k], c.Flags[k]) << k;
    }
    vcGLVersion = saved;
}

}  // namespace
}  // namespace polyra
