// Rendering contexts: the gamma model, presenting and frame counting, the
// control context's presents through its host, host records, off-screen
// contexts in software and on an EGL pbuffer (Mesa's llvmpipe where the
// tests run), the processor and the engine application.
#include "engine_test_support.h"

#include "engine/application.h"
#include "engine/control.h"
#include "engine/control_host.h"
#include "engine/display_adapter.h"
#include "engine/gl/egl_context.h"
#include "engine/mouse_state.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/gpu_program.h"
#include "engine/off_screen.h"
#include "engine/processor.h"
#include "engine/texture_manager.h"
#include "engine/win_control.h"
#include "engine/window_layout.h"

#include <cmath>

#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace polyra {
namespace {

using namespace testing;

// A widget stand-in recording what is painted into it.
class TFakeHost : public vcTControlHost {
public:
    TFakeHost(int32_t W, int32_t H, TFakeHost* AParent = nullptr, int32_t ALeft = 0, int32_t ATop = 0)
        : W(W), H(H), ParentPtr(AParent), L(ALeft), T(ATop)
    {
    }
    // A host with a parent counts as not windowed, so a control on it has to paint into the
    // parent.
    bool Windowed() const override { return ParentPtr == nullptr; }
    vcTControlHost* ParentHost() const override { return ParentPtr; }
    int32_t Left() const override { return L; }
    int32_t Top() const override { return T; }
    int32_t Width() const override { return W; }
    int32_t Height() const override { return H; }
    int32_t ClientWidth() const override { return W; }
    int32_t ClientHeight() const override { return H; }
    void Invalidate() override { ++Invalidations; }
    // CanPaint set to false stands for a window that refuses to be painted.
    bool BeginPaint() override { return CanPaint; }
    bool RectVisible(int32_t, int32_t, int32_t, int32_t) const override { return Visible; }
    void PaintRows(const uint8_t* Pixels, int64_t Pitch, int32_t Width, int32_t Rows, int32_t DstX,
                   int32_t DstY) override
    {
        // Records the rectangle of every paint call, so tests can check how a present was split
        // and not just what it showed.
        Blocks.push_back({DstX, DstY, Width, Rows});
        for (int32_t y = 0; y < Rows; ++y)
            for (int32_t x = 0; x < Width; ++x) {
                uint32_t p;
                // Rows are found through Pitch, which may be wider than the painted width. Pixels
                // are stored under their place in the window, so later paints replace earlier
                // ones.
                std::memcpy(&p, Pixels + y * Pitch + x * 4, 4);
                Pixels_[{DstX + x, DstY + y}] = p;
            }
    }
    bool EndPaint() override { return true; }

    int32_t W, H;
    TFakeHost* ParentPtr;
    int32_t L, T;
    bool CanPaint = true, Visible = true;
    int Invalidations = 0;
    std::vector<std::vector<int32_t>> Blocks;
    std::map<std::pair<int32_t, int32_t>, uint32_t> Pixels_;
};

using Contexts = TEngineTest;

// Mode 1 is gamma applied in software, and it is performed when the ramp is not linear. Requesting
// it and performing it are separate: a fresh context has requested it and performs nothing.
TEST_F(Contexts, GammaRampIdentityIsTestedWith256AndSetGammaOneTurnsSoftwareGammaOff)
{
    vcTOffScreen c(4, 4);
    EXPECT_TRUE(c.LinearGamma);
    EXPECT_EQ(c.GammaMode.Requested, 1);
    EXPECT_EQ(c.GammaMode.Performed, 0);
    c.SetGamma(1.0, 1.0, 1.0);
    EXPECT_EQ(c.GammaMode.Performed, 0);
    EXPECT_FALSE(c.RequestGammaMode(1));

    uint16_t ramp[256];
    // Steps of 256 end at 255 * 256 = 65280 and are recognised as linear. Steps of 257 end at
    // 65535 and are just as straight, yet they do not match the test for identity, so the same
    // request for mode 1 now succeeds.
    for (int i = 0; i < 256; ++i)
        ramp[i] = uint16_t(i * 256);
    c.SetGammaRamp(ramp);
    EXPECT_TRUE(c.LinearGamma);
    for (int i = 0; i < 256; ++i)
        ramp[i] = uint16_t(i * 257);
    c.SetGammaRamp(ramp);
    EXPECT_FALSE(c.LinearGamma);
    EXPECT_TRUE(c.RequestGammaMode(1));
    EXPECT_EQ(c.GammaMode.Performed, 1);
    // Mode 2 is never performed here: no device ramp.
    EXPECT_FALSE(c.SetGammaMode(2));
    // A refused mode leaves the performed one as it was. Mode 0 does switch software gamma off.
    EXPECT_FALSE(c.RequestGammaMode(2));
    EXPECT_EQ(c.GammaMode.Performed, 1);
    EXPECT_TRUE(c.SetGammaMode(0));
    EXPECT_EQ(c.GammaMode.Performed, 0);
}

TEST_F(Contexts, GammaExponentsThatGiveNoFiniteRampAreRefusedAndTheRampKept)
{
    vcTOffScreen c(4, 4);
    c.SetGamma(1.0 / 2.4);
    const vcTGammaRamp16 before = c.GammaRamp;
    // The 32-bit ramp keeps the high byte of the 16-bit entry, already moved to red's place in a
    // pixel. Entry 128 comes to about 49176, whose high byte is 192, stored as 0x00C00000.
    EXPECT_EQ(c.GammaRamp32.Red[128], uint32_t(std::lround(std::pow(128 / 255.0, 1 / 2.4) * 65535) >> 8) << 16);
    for (double bad : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
        // One bad exponent out of three is enough: the whole ramp must stay as it was, not just
        // the channel with the bad value.
        c.SetGamma(bad, 1.0, 1.0);
        EXPECT_EQ(std::memcmp(&before, &c.GammaRamp, sizeof before), 0) << bad;
    }
    EXPECT_TRUE(Debug.Saw("Gamma must be positive"));
    EXPECT_FALSE(c.LinearGamma);
}

TEST_F(Contexts, FirstPresentClosesTheMeasuringWindowAtOnce)
{
    vcTOffScreen c(2, 2);
    // The first update ends the measurement, which gives a rate above zero and sets the counter
    // back to 0. The second is then counted as frame 1.
    c.Update(0);
    EXPECT_EQ(c.FrameCount, 0);
    EXPECT_GT(c.FramesPerSecond, 0.0);
    c.Update(0);
    EXPECT_EQ(c.FrameCount, 1);
}

TEST_F(Contexts, SoftwareGammaPresentGoesInBlocksAndTheLastIsShorter)
{
    struct Case {
        int32_t Width, Height, BlockSize;
        std::vector<int32_t> Rows;
    };
    // BlockSize counts bytes. A row of 1024 pixels takes 4096, so 65536 holds 16 rows, and 40 rows
    // split into 16, 16 and 8. A row of 16 pixels takes 64 bytes, more than the 10 allowed, but at
    // least one row must go at a time or the present would not advance.
    const Case cases[] = {
        {1024, 40, 65536, {16, 16, 8}},   // the default: 16 rows of 1024 pixels
        {16, 3, 10, {1, 1, 1}},           // a block smaller than a row copies one row
        {8, 5, 1 << 20, {5}},             // never more than the height
    };
    for (const Case& k : cases) {
        TFakeHost host(k.Width, k.Height);
        vcTControl c(&host);
        c.Surface->Fill(0x80402010u, 1);
        // An exponent of 2 makes the ramp non-linear, which selects the block-wise path. A plain
        // present copies once.
        c.SetGamma(2.0);
        c.BlockSize = k.BlockSize;
        c.Refresh();
        std::vector<int32_t> rows;
        int32_t y = 0;
        for (const auto& b : host.Blocks) {
            rows.push_back(b[3]);
            // Every block must start where the one before it ended, so that no row is skipped or
            // painted twice.
            EXPECT_EQ(b[1], y);
            y += b[3];
        }
        EXPECT_EQ(rows, k.Rows) << k.Width;
        // Each channel through the ramp, alpha 0.
        const uint32_t r = uint32_t(std::lround(std::pow(0x40 / 255.0, 2.0) * 65535)) >> 8;
        EXPECT_EQ(host.Pixels_[std::make_pair(0, 0)] >> 24, 0u);
        EXPECT_EQ((host.Pixels_[std::make_pair(0, 0)] >> 16) & 0xFF, r);
    }
}

TEST_F(Contexts, PlainPresentCopiesOnceAtTheControlsPlaceInItsParent)
{
    TFakeHost form(100, 80);
    TFakeHost box(20, 10, &form, 10, 20);
    vcTControl c(&box);
    // The box has a parent and no window of its own, so the control takes the form as its parent
    // and paints there.
    EXPECT_EQ(c.Parent(), &form);
    EXPECT_EQ(c.Surface->Width, 20);
    c.Surface->Fill(0xFF112233u, 1);
    c.Refresh();
    ASSERT_EQ(form.Blocks.size(), 1u);
    // The surface's corner goes to the box's left and top inside the form, and the whole surface
    // goes in one call.
    EXPECT_EQ(form.Blocks[0], (std::vector<int32_t>{10, 20, 20, 10}));
    // Without gamma the pixel is copied unchanged, alpha included.
    EXPECT_EQ(form.Pixels_[std::make_pair(10, 20)], 0xFF112233u);
    // Covered or unpaintable: nothing copied.
    form.Visible = false;
    c.Refresh();
    form.Visible = true;
    form.CanPaint = false;
    c.Refresh();
    // Neither attempt adds a block: the first finds its rectangle hidden, and the second is
    // refused when painting begins.
    EXPECT_EQ(form.Blocks.size(), 1u);
    EXPECT_TRUE(Debug.Saw("Win32: Could not get DC from window"));
}

// A window whose pixels lie open in memory, 32-bit rows of its width.
class TOpenHost : public TFakeHost {
public:
    using TFakeHost::TFakeHost;
    uint8_t* DirectRows(int32_t X, int32_t Y, int32_t Width, int32_t Height, int64_t& Pitch) override
    {
        // A rectangle that does not lie wholly inside the window is refused with null, as is every
        // request while Open is false. The control then falls back to PaintRows.
        if (!Open || X < 0 || Y < 0 || X + Width > W || Y + Height > H)
            return nullptr;
        // Pitch is in bytes, hence 4 per pixel, while the offset on the next line counts whole
        // pixels.
        Pitch = int64_t(W) * 4;
        return reinterpret_cast<uint8_t*>(Memory.data() + size_t(Y) * size_t(W) + size_t(X));
    }
    bool Open = true;
    // The base class is constructed first, so W and H are already set when they size this buffer.
    std::vector<uint32_t> Memory = std::vector<uint32_t>(size_t(W) * size_t(H), 0);
};

// Only the columns of each row given are shown, cut to the surface, at the
// control's place; straight into open pixels or row by row.
TEST_F(Contexts, RowsArePresentedOnlyBetweenTheirColumns)
{
    TOpenHost form(60, 40);
    TFakeHost box(20, 10, &form, 10, 20);
    vcTControl c(&box);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            // Every pixel gets a value of its own, and none is 0, so a 0 in the window means it
            // was not written.
            const uint32_t v = 0xFF000000u | uint32_t(y * 256 + x + 1);
            std::memcpy(c.Surface->GetPixelOffset(x, y), &v, 4);
        }
    // Both columns are inclusive. The rows cover a plain span, an empty one whose last column
    // precedes its first, one cut at the left edge, one cut at the right to columns 18 and 19, and
    // a single column.
    const std::vector<std::pair<int32_t, int32_t>> rows = {{2, 5}, {0, -1}, {-3, 1}, {18, 40}, {7, 7}};
    // Each row shown, from Y0 on, only between its columns.
    const auto expect = [&](const std::function<uint32_t(int32_t, int32_t)>& shown, int32_t y0) {
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 20; ++x) {
                // For rows above y0 the unsigned index wraps to a huge value. The test y >= y0
                // comes first in the condition and keeps it from being used.
                const size_t i = size_t(y - y0);
                const bool in = y >= y0 && i < rows.size() && x >= rows[i].first && x <= rows[i].second;
                // The offsets 10 and 20 are the box's place in the form.
                EXPECT_EQ(shown(x + 10, y + 20), in ? 0xFF000000u | uint32_t(y * 256 + x + 1) : 0u) << x << ", " << y;
            }
    };
    c.UpdateRows(*c.Surface, 3, rows);
    EXPECT_TRUE(form.Blocks.empty()) << "open pixels were painted row by row";
    expect([&](int32_t x, int32_t y) { return form.Memory[size_t(y) * 60 + size_t(x)]; }, 3);
    // Painted, the rows go in one band of the columns of them all, cut to
    // the surface.
    form.Open = false;
    // Starting at row 7 of 10 leaves room for three of the five rows.
    c.UpdateRows(*c.Surface, 7, rows);
    ASSERT_EQ(form.Blocks.size(), 1u);
    // The three rows span columns 2 to 5, nothing, and 0 to 1 after cutting at the left edge.
    // Together that is columns 0 to 5, so the band is 6 wide and lies at 10 + 0 and 20 + 7.
    EXPECT_EQ(form.Blocks[0], (std::vector<int32_t>{10, 27, 6, 3}));
    EXPECT_EQ(form.Pixels_[std::make_pair(12, 27)], 0xFF000000u | uint32_t(7 * 256 + 2 + 1));
    // A band holds no more than 16 rows.
    TFakeHost tall(20, 40, &form, 30, 0);
    vcTControl t(&tall);
    t.SetContext();
    form.Blocks.clear();
    t.UpdateRows(*t.Surface, 0, std::vector<std::pair<int32_t, int32_t>>(40, {3, 4}));
    // The control lies at 30, so column 3 lands at 33, and columns 3 to 4 are 2 wide. Its 40 rows
    // split into 16, 16 and 8.
    EXPECT_EQ(form.Blocks, (std::vector<std::vector<int32_t>>{{33, 0, 2, 16}, {33, 16, 2, 16}, {33, 32, 2, 8}}));
    // Through software gamma, in the open pixels as well: each channel
    // through the ramp, alpha 0.
    form.Open = true;
    c.Surface->Fill(0x80402010u, 1);
    c.SetGamma(2.0);
    c.UpdateRows(*c.Surface, 0, rows);
    // Row 20 and column 12 of the form are row 0 and column 2 of the control, the first pixel of
    // the first span.
    const uint32_t p = form.Memory[size_t(20) * 60 + 12];
    EXPECT_EQ(p >> 24, 0u);
    EXPECT_EQ((p >> 16) & 0xFF, uint32_t(std::lround(std::pow(0x40 / 255.0, 2.0) * 65535)) >> 8);
    // Column 16 is the control's column 6, one past the span's end at 5. The earlier direct
    // present began at row 3, so this pixel still has its initial 0.
    EXPECT_EQ(form.Memory[size_t(20) * 60 + 16], 0u) << "a column past the row's last was shown";
}

TEST_F(Contexts, ControlsDoNotPresentWhileAContextIsFullScreen)
{
    TFakeHost form(20, 10);
    vcTControl c(&form);
    vcTContext fullScreen;
    // The accessor returns a reference to a global. It is set back to null below, because it
    // points at a local that ends with this test.
    vcFullScreenContext() = &fullScreen;
    c.Refresh();
    EXPECT_TRUE(form.Blocks.empty());
    vcFullScreenContext() = nullptr;
    c.Refresh();
    EXPECT_EQ(form.Blocks.size(), 1u);
}

TEST_F(Contexts, ControlsUnderOneParentShareAHostRecordFreedWithTheLast)
{
    TFakeHost form(100, 80);
    TFakeHost a(10, 10, &form), b(10, 10, &form);
    // Counted first, because the registry is global and may hold records of other controls.
    const size_t before = vcWinControls().size();
    auto ca = std::make_unique<vcTControl>(&a);
    auto cb = std::make_unique<vcTControl>(&b);
    EXPECT_EQ(vcWinControls().size(), before + 1);
    ASSERT_EQ(ca->Form(), cb->Form());
    EXPECT_EQ(ca->Form()->ControlCount, 2);
    vcTWinControl* record = ca->Form();
    record->Remove(nullptr);  // not held: unchanged
    EXPECT_EQ(record->ControlCount, 2);
    ca.reset();
    EXPECT_EQ(cb->Form(), record);
    // Removing the first control moves the second down to index 0, while the record itself stays
    // the same object.
    EXPECT_EQ(record->Control[0], cb.get());
    // The last control takes the record with it. The record pointer must not be used after this,
    // so the checks below go through the registry.
    cb.reset();
    EXPECT_EQ(vcWinControls().size(), before);
    EXPECT_EQ(vcFindWinControl(&form), nullptr);
}

TEST_F(Contexts, InvalidateIsSkippedWhileRealTime)
{
    TFakeHost host(8, 8);
    vcTControl c(&host);
    c.Invalidate();
    c.RealTime = true;
    c.Invalidate();
    // One of two calls came through: the one made before RealTime was set.
    EXPECT_EQ(host.Invalidations, 1);
}

TEST_F(Contexts, SoftwareOffScreenResizesItsSurface)
{
    vcTOffScreen c(30, 20);
    EXPECT_EQ(c.GetWidth(), 30);
    c.Resize(12, 7);
    EXPECT_EQ(c.Surface->Width, 12);
    EXPECT_EQ(c.GetClientHeight(), 7);
    vcSetContext(&c);
    // Making the context current also puts its surface's viewport into the global drawing state.
    EXPECT_EQ(vcCurrentState.Viewport, c.Surface->Viewport[0]);
}

TEST_F(Contexts, OffScreenOpenGLDescendsInSamplesAndKeepsItsPbufferSize)
{
    vcTOffScreen c(64, 32, 32, 24, 8, 8, false);
    ASSERT_NE(c.EGL(), nullptr);
    // Eight samples are a wish here, not a demand: the set-up accepts fewer when the driver has no
    // such configuration.
    EXPECT_LE(c.EGL()->Samples(), 8);
    c.Resize(100, 50);
    EXPECT_EQ(c.Surface->Width, 100);
    // Resize changed the surface to 100 but left the pbuffer at its original 64.
    EXPECT_EQ(c.EGL()->Width(), 64);
    // Neither construction nor resizing leaves the context current. The GL calls below need one,
    // so vcSetContext has to come first.
    EXPECT_FALSE(c.EGL()->IsCurrent());
    vcSetContext(&c);
    EXPECT_TRUE(c.EGL()->IsCurrent());
    vcGL.glClearColor(0, 1, 0, 1);
    vcGL.glClear(GL_COLOR_BUFFER_BIT);
    // The colour-mapping fragment program compiles on this context.
    c.CreateGPUPrograms();
    EXPECT_NE(vcColorMappingProgram().Id, 0u);
    // OpenGL reports -1 as the error position when the last program string loaded without an
    // error.
    GLint error = -1;
    vcGL.glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &error);
    EXPECT_EQ(error, -1);
    // Deleting GL programs needs a current context, so this comes before the context is released.
    c.DestroyGPUPrograms();
    EXPECT_EQ(vcColorMappingProgram().Id, 0u);
    vcSetContext(nullptr);
    EXPECT_FALSE(c.EGL()->IsCurrent());
}

// An on-screen OpenGL context that counts its swaps; like the widget's, it
// notes with the EGL layer whether it shares the engine's objects.
class TFakeOpenGL : public vcTOnScreenOpenGL {
public:
    // Swaps points into the host, so the count can still be read after this context is gone.
    TFakeOpenGL(int* ASwaps, bool Shares) : Swaps(ASwaps) { vcEGLNoteSharing(this, Shares); }
    // The note is kept under this object's address, so it has to go with the object, or a later
    // context at the same address could inherit it.
    ~TFakeOpenGL() override { vcEGLForgetSharing(this); }
    // The assignment is intended: it records the state and returns true. DoneCurrent likewise
    // stores false and reports success.
    bool MakeCurrent() override { return Current = true; }
    bool DoneCurrent() override { return !(Current = false); }
    bool IsCurrent() const override { return Current; }
    bool SwapBuffers() override { return ++*Swaps > 0; }
    void* Context() const override { return const_cast<TFakeOpenGL*>(this); }
    int32_t Samples() const override { return 0; }
    int* Swaps;
    bool Current = false;
};

class TFakeGLHost : public TFakeHost {
public:
    using TFakeHost::TFakeHost;
    // Returning null stands for a toolkit that could not create a context. With Offer left on,
    // Shares decides what the new context tells the EGL layer.
    std::unique_ptr<vcTOnScreenOpenGL> CreateOpenGL(int32_t) override
    {
        if (!Offer)
            return nullptr;
        return std::make_unique<TFakeOpenGL>(&Swaps, Shares);
    }
    bool Offer = true, Shares = true;
    int Swaps = 0;
};

TEST_F(Contexts, UpdateZeroOnAnOpenGLContextCopiesTheSurfaceAndDoesNotSwap)
{
    TFakeGLHost host(16, 8);
    vcTControl c(&host, 32, 24, 8, 0, false);
    ASSERT_NE(c.OpenGL(), nullptr);
    vcSetContext(&c);
    EXPECT_TRUE(c.OpenGL()->IsCurrent());
    // Interval 0 takes the surface through the host's PaintRows, which adds a block. Interval 1
    // swaps the GL buffers instead, so the block count stays at 1.
    vcUpdate(0);
    EXPECT_EQ(host.Swaps, 0);
    EXPECT_EQ(host.Blocks.size(), 1u);
    vcUpdate(1);
    EXPECT_EQ(host.Swaps, 1);
    EXPECT_EQ(host.Blocks.size(), 1u);
    vcSetContext(nullptr);
}

TEST_F(Contexts, FailedOpenGLControlSetUpLeavesNoHostRecordOrRegistration)
{
    TFakeGLHost host(16, 8);
    host.Offer = false;
    const size_t contexts = vcGetApplication().TextureManager->Contexts.size();
    // When a constructor throws, the object's own destructor does not run. The constructor itself
    // must therefore undo the host record and the texture manager's registration, which the next
    // two checks look for.
    EXPECT_THROW(vcTControl(&host, 32, 24, 8, 4, false), EPolyraOpenGLInitializationFailed);
    EXPECT_EQ(vcFindWinControl(&host), nullptr);
    EXPECT_EQ(vcGetApplication().TextureManager->Contexts.size(), contexts);
}

// A context on a window that the toolkit made without the engine's objects
// (another display, a driver that refused) must not pass as sharing: beside
// an off-screen context its control fails and nothing of it stays
// registered; one that shares is taken.
TEST_F(Contexts, OnScreenContextThatDoesNotShareFailsBesideAnOffScreenOne)
{
    // This context must exist first: it gives the control something it is required to share with.
    vcTOffScreen offScreen(8, 8, 32, 24, 8, 0, false);
    ASSERT_NE(offScreen.EGL(), nullptr);
    vcTTextureManager& textures = *vcGetApplication().TextureManager;
    const size_t contexts = textures.Contexts.size();
    TFakeGLHost host(16, 8);
    host.Shares = false;
    // The count of OpenGL users is taken after the off-screen context has joined, so a failed
    // control has to bring it back to this number.
    const int32_t users = vcGetApplication().RefCountOpenGL;
    EXPECT_THROW(vcTControl(&host, 32, 24, 8, 0, false), EPolyraResourceSharingFailed);
    EXPECT_EQ(textures.Contexts.size(), contexts);
    EXPECT_EQ(vcFindWinControl(&host), nullptr);
    EXPECT_EQ(vcGetApplication().RefCountOpenGL, users);
    // The same host is used again, which also shows that the failure left nothing behind that
    // blocks a second try.
    host.Shares = true;
    {
        // The inner scope ends the control, so the checks after it see that the registration and
        // the user count are given back.
        vcTControl c(&host, 32, 24, 8, 0, false);
        EXPECT_EQ(textures.Contexts.size(), contexts + 1);
        EXPECT_EQ(vcGetApplication().RefCountOpenGL, users + 1);
    }
    EXPECT_EQ(textures.Contexts.size(), contexts);
    EXPECT_EQ(vcGetApplication().RefCountOpenGL, users);
}

TEST_F(Contexts, OffScreenWithoutPbuffersFailsEvenWithoutStrictMatch)
{
    // The support test is a replaceable global function. It is saved here and put back after the
    // catch block, since other tests create real pbuffers.
    const vcTPbufferSupport previous = vcPbufferSupport;
    vcPbufferSupport = [] { return false; };
    const size_t contexts = vcGetApplication().TextureManager->Contexts.size();
    const int32_t users = vcGetApplication().RefCountOpenGL;
    // Written out instead of using EXPECT_THROW because the message is checked too.
    try {
        vcTOffScreen c(8, 8, 32, 24, 8, 0, false);
        ADD_FAILURE() << "no error";
    } catch (const EPolyraExtensionNotSupported& e) {
        EXPECT_STREQ(e.what(), "A required OpenGL extension is not supported");
    }
    vcPbufferSupport = previous;
    EXPECT_EQ(vcGetApplication().TextureManager->Contexts.size(), contexts);
    // The failed context is no OpenGL user.
    EXPECT_EQ(vcGetApplication().RefCountOpenGL, users);
}

// A CPUID of made-up leaves.
std::map<uint32_t, vcTCpuidRegisters> Leaves;
// Stands in for the CPUID instruction and reads the global table, so the leaves must be set before
// a processor is constructed. A leaf not in the table reads as all zero.
vcTCpuidRegisters FakeCpuid(uint32_t Leaf)
{
    auto it = Leaves.find(Leaf);
    return it == Leaves.end() ? vcTCpuidRegisters{} : it->second;
}

// Leaf 0 returns the highest leaf in EAX and the vendor's twelve letters in EBX, EDX, ECX, in that
// order. GenuineIntel is split into Genu, ineI and ntel. The string must have at least twelve
// characters.
void SetVendor(const char* Vendor, uint32_t Highest)
{
    vcTCpuidRegisters r;
    r.Eax = Highest;
    std::memcpy(&r.Ebx, Vendor, 4);
    std::memcpy(&r.Edx, Vendor + 4, 4);
    std::memcpy(&r.Ecx, Vendor + 8, 4);
    Leaves[0] = r;
}

TEST(Processor, OnlyIntelAndAmdGiveSse2AndBrandLeavesGiveTheName)
{
    Leaves.clear();
    SetVendor("GenuineIntel", 1);
    // Bits 25, 26 and 15 of EDX in leaf 1 announce SSE, SSE2 and CMOV.
    Leaves[1].Edx = (1u << 25) | (1u << 26) | (1u << 15);
    vcTProcessor intel(FakeCpuid);
    EXPECT_EQ(intel.VendorId, "GenuineIntel");
    EXPECT_TRUE(intel.HasSSE && intel.HasSSE2 && intel.HasCMOV);
    // No extended leaves are set up, so there is no brand text to read.
    EXPECT_EQ(intel.Name, "Unknown");
    EXPECT_FALSE(intel.FrequencyValid);

    // Leaf 1 still holds the bits set above, so the vendor alone makes the difference: SSE is
    // believed and SSE2 is not.
    SetVendor("CentaurHauls", 1);
    vcTProcessor other(FakeCpuid);
    EXPECT_TRUE(other.HasSSE);
    EXPECT_FALSE(other.HasSSE2);

    SetVendor("AuthenticAMD", 1);
    // The highest extended leaf has to reach 0x80000004, because the brand text is spread over the
    // three leaves 0x80000002 to 0x80000004.
    Leaves[0x80000000u].Eax = 0x80000004u;
    // Bit 29 announces 64-bit mode and bit 22 AMD's MMX extensions.
    Leaves[0x80000001u].Edx = (1u << 29) | (1u << 22);
    const char brand[49] = "   AMD Made Up Processor                        ";
    // Each leaf carries 16 of the 48 characters. The array's 49th is the terminating zero and is
    // not copied.
    for (uint32_t i = 0; i < 3; ++i)
        std::memcpy(&Leaves[0x80000002u + i], brand + 16 * i, 16);
    vcTProcessor amd(FakeCpuid);
    EXPECT_TRUE(amd.HasAMD64 && amd.HasMMXPlus && amd.HasSSE2);
    // The three leading blanks are gone, but blanks at the end are kept: the 22 characters are the
    // 21 of the name and one blank.
    EXPECT_EQ(amd.Name.substr(0, 22), "AMD Made Up Processor ");
    vcTProcessor machine;
    // This one is built without the made-up leaves, so the test asks for no more than some vendor
    // name.
    EXPECT_FALSE(machine.VendorId.empty());
}

// The start-up's processor check: only the two vendors whose SSE2 bit the
// engine trusts run without the report; another vendor is reported even
// with both bits set, and a trusted vendor without SSE2 is reported too.
TEST(Application, ProcessorWithoutTrustedSse2IsReportedAtStartUp)
{
    struct TCase {
        const char* Vendor;
        uint32_t Edx;
        bool Reported;
    };
    const uint32_t sse = 1u << 25, sse2 = 1u << 26;
    const TCase cases[] = {
        {"GenuineIntel", sse | sse2, false}, {"AuthenticAMD", sse | sse2, false}, {"CentaurHauls", sse | sse2, true},
        {"HygonGenuine", sse | sse2, true},  {"GenuineIntel", sse, true},         {"AuthenticAMD", 0, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Vendor) + " edx " + std::to_string(c.Edx));
        Leaves.clear();
        SetVendor(c.Vendor, 1);
        Leaves[1].Edx = c.Edx;
        // Must be in place before the application is constructed, because the check runs inside
        // the constructor.
        TDebugCapture debug;
        vcTApplication app(FakeCpuid);
        EXPECT_EQ(app.Processor->VendorId, c.Vendor);
        // Compares in both directions, so an unwanted report fails as well as a lacking one.
        EXPECT_EQ(debug.Saw("Unable to run, SSE and SSE2 required"), c.Reported);
    }
}

TEST(Application, CommandLineSplitsAtBlanksAndQuotes)
{
    EXPECT_EQ(vcSplitCommandLine("prog.exe  \"a b\"   c"), (std::vector<std::string>{"prog.exe", "a b", "c"}));
    // A quote without a partner yields an empty argument, and the text after it is split at blanks
    // as usual.
    EXPECT_EQ(vcSplitCommandLine(" x \"y z"), (std::vector<std::string>{"x", "", "y", "z"}));
    // A quote inside a word is an ordinary character and does not hold the blank after it.
    EXPECT_EQ(vcSplitCommandLine("a\"b c"), (std::vector<std::string>{"a\"b", "c"}));
    EXPECT_TRUE(vcSplitCommandLine("  \t ").empty());
    EXPECT_FALSE(vcGetApplication().ParamStr.empty());
    EXPECT_FALSE(vcGetApplication().ExeName.empty());
}

TEST(Application, InitializeOpenGLCountsEachSuccessAndFinalizeEndsOne)
{
    vcTApplication app;
    ASSERT_TRUE(app.InitializeOpenGL());
    ASSERT_TRUE(app.InitializeOpenGL());
    EXPECT_EQ(app.RefCountOpenGL, 2);
    app.FinalizeOpenGL();
    EXPECT_EQ(app.RefCountOpenGL, 1);
    app.FinalizeOpenGL();
    // One call more than there were successes: the count stays at 0 and does not go negative.
    app.FinalizeOpenGL();
    EXPECT_EQ(app.RefCountOpenGL, 0);
    // Loaded still: the next user counts again.
    ASSERT_TRUE(app.InitializeOpenGL());
    EXPECT_EQ(app.RefCountOpenGL, 1);
}

TEST(Application, TerminateEndsRunAfterThePassThatReceivesIt)
{
    vcTApplication app;
    app.Active = true;
    int loops = 0, pumps = 0, entries = 0, exits = 0;
    app.OnEntry = [&] { ++entries; };
    app.OnExit = [&] { ++exits; };
    app.MessagePump = [&] { ++pumps; };
    // Asks for the end in the third pass, from inside the loop callback.
    app.OnLoop = [&](double) {
        if (++loops == 3)
            app.Terminate();
    };
    app.Run();
    EXPECT_EQ(loops, 3);
    // Each pass pumps messages before it calls OnLoop. The request made in the third pass is
    // picked up by the fourth pump, and Run then ends without a fourth loop.
    EXPECT_EQ(pumps, 4);
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(exits, 1);
}

}  // namespace
}  // namespace polyra

namespace polyra {
namespace {

TEST(DisplayAdapter, ModesDifferingInRefreshGiveOneEntryAnd8And24BitsAreNotListed)
{
    vcTDisplayAdapter a;
    a.EnumDisplayModes({1920, 1080, 32, 60},
                       {{1920, 1080, 32, 60}, {1920, 1080, 32, 75}, {1280, 720, 16, 60}, {1280, 720, 8, 60},
                        {1280, 720, 24, 60}});
    ASSERT_EQ(a.DisplayModeCount, 4);
    // The refresh rate is not kept, which is why the 60 and 75 Hz variants cannot be told apart.
    EXPECT_EQ(a.DisplayModes[0].Frequency, 0);
    EXPECT_TRUE(a.DisplayModeSupported(1920, 1080, 32));
    EXPECT_TRUE(a.DisplayModeSupported(1280, 720, 16));
    EXPECT_FALSE(a.DisplayModeSupported(1280, 720, 24));
    int32_t index = 0;
    EXPECT_FALSE(a.GetDisplayModeIndex(1280, 720, 8, index));
    // When nothing matches, the index is set to the number of modes, one past the last, so the
    // return value must be checked before using it.
    EXPECT_EQ(index, 4);
    EXPECT_FALSE(a.GammaSupport);
    TDebugCapture debug;
    // This is the mode given as the current one, and setting it passes without a report. The
    // 16-bit mode below is listed as supported but still reported, so being listed is not enough
    // for a change.
    a.SetDisplayMode(1920, 1080, 32);
    EXPECT_TRUE(debug.Texts.empty());
    a.SetDisplayMode(1280, 720, 16);
    EXPECT_TRUE(debug.Saw("Display mode not supported"));
    a.RestoreDisplayMode();
    EXPECT_EQ(a.DisplayModes[1].Width, 1920);
}

}  // namespace
}  // namespace polyra

namespace polyra {
namespace {

TEST(MouseState, PressesWithinTheDoubleClickTimeGivePressedThenDoubleClickThenANewPress)
{
    // The mouse state is global, so it is cleared before the test and again at its end.
    vcResetMouse();
    vcTMouseButtons down, up;
    down.Left = true;
    vcMouseButtonMessage(down, 10.0);
    EXPECT_TRUE(vcMouse.LeftPressed);
    EXPECT_FALSE(vcMouse.LeftDoubleClick);
    vcMouseButtonMessage(up, 10.05);
    // The second press comes 0.15 after the first and counts as a double click in place of a
    // press, not in addition to it.
    vcMouseButtonMessage(down, 10.15);
    EXPECT_FALSE(vcMouse.LeftPressed);
    EXPECT_TRUE(vcMouse.LeftDoubleClick);
    vcMouseButtonMessage(up, 10.16);
    // Only 0.02 later, yet this is a plain press: a double click uses up the press before it, so
    // three quick presses do not give two double clicks.
    vcMouseButtonMessage(down, 10.17);
    EXPECT_TRUE(vcMouse.LeftPressed);
    EXPECT_FALSE(vcMouse.LeftDoubleClick);
    vcTMouseButtons shifted;
    shifted.Shift = true;
    // Wheel messages bring the modifier keys with them, so Shift is updated without any button
    // message.
    vcMouseWheelMessage(-120, shifted);
    EXPECT_EQ(vcMouse.WheelDelta, -120);
    EXPECT_TRUE(vcMouse.Shift);
    vcResetMouse();
}

}  // namespace
}  // namespace polyra
