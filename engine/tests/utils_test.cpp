/*
 * Exercises the engine's bit, fixed-point, angle and memory helpers, the 3D clip plane list and
 * the Monk block pool. The clipping tests work on one shared plane list, so they clear it before
 * adding planes of their own. The pool's blocks, alignment and granularity are shared in the same
 * way. The pool tests therefore free what they take and put the settings back, since the expected
 * block sizes and the old values returned by the setters depend on them.
 */
#include "engine/clip_planes.h"
#include "engine/monk.h"
#include "engine/polyra_exception.h"
#include "engine/utils.h"
#include "engine/vectors.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

using namespace polyra;

TEST(EngineUtils, BitsAndSigns)
{
    // Zero and one both give 0, so the result alone cannot tell an empty mask from bit 0.
    EXPECT_EQ(vcLowestSetBit(0), 0);
    EXPECT_EQ(vcLowestSetBit(1), 0);
    EXPECT_EQ(vcLowestSetBit(0x80000000u), 31);
    EXPECT_EQ(vcBitCount(0xF0F0u), 8);
    EXPECT_FALSE(vcIsPowerOfTwo(0));
    EXPECT_TRUE(vcIsPowerOfTwo(1));
    EXPECT_FALSE(vcIsPowerOfTwo(6));
    EXPECT_TRUE(vcIsPowerOfTwo(0x80000000u));
    EXPECT_TRUE(vcTestBit(0x10, 36));  // the index is taken modulo 32
    // The two masks share just bit 1, so one common bit is enough; the whole mask need not be
    // present.
    EXPECT_TRUE(vcTestMask(0x6, 0x3));
    // The sign comes from the first argument and the magnitude from the second, the reverse of
    // std::copysign, and a zero sign gives 0.
    EXPECT_EQ(vcCopySign(0, 5), 0);
    EXPECT_EQ(vcCopySign(-2, 3), -3);
    EXPECT_EQ(vcCopySign(5, -3), 3);
    EXPECT_EQ(vcClamp(5, 0, 1), 1);
}

TEST(EngineUtils, FixedSixteenSixteen)
{
    // The scale is 65536: 1.5 becomes 98304, which is 0x18000, and -1.5 is its two's complement.
    EXPECT_EQ(vcToFixed16(1.5), 0x00018000);
    EXPECT_EQ(static_cast<uint32_t>(vcToFixed16(-1.5)), 0xFFFE8000u);
    EXPECT_EQ(vcFromFixed16(static_cast<int32_t>(0xFFFE8000u)), -1.5);
    EXPECT_EQ(vcToFixed16(-0.00001), 0);  // truncated toward zero
    // The low 32 bits of values beyond 16 bits of integer part.
    EXPECT_EQ(vcToFixed16(65536.5), 0x8000);
    EXPECT_EQ(vcToFixed16(NAN), 0);
}

TEST(EngineUtils, DirectionAngle)
{
    constexpr double pi = std::numbers::pi;
    // Coincident points have no direction and give 0. Other angles lie from 0 up to 2 pi, so
    // straight down is 3 pi / 2 where atan2 would give -pi / 2.
    EXPECT_EQ(vcDirectionAngle(0, 0, 0, 0), 0);
    EXPECT_DOUBLE_EQ(vcDirectionAngle(0, 0, -1, 0), pi);
    EXPECT_DOUBLE_EQ(vcDirectionAngle(0, 0, 0, -1), 3 * pi / 2);
    EXPECT_DOUBLE_EQ(vcDirectionAngle(0, 0, 1, -1), 7 * pi / 4);
    EXPECT_DOUBLE_EQ(vcDirectionAngle(1, 1, 0, 2), 3 * pi / 4);
}

TEST(EngineUtils, ColorRefToPixelAndMemory)
{
    // COLORREF keeps red in the low byte. Here red 0x40, green 0x80 and blue 0xFF are reordered to
    // put blue lowest, under an opaque alpha of 0xFF.
    EXPECT_EQ(vcColorRefToPixel(0x00FF8040u), 0xFF4080FFu);
    char buffer[8] = "abcdefg";
    // The source comes first and the destination second, unlike memmove. A plain forward byte copy
    // would smear the first letter and give "aaaaaag".
    vcMoveMemory(buffer, buffer + 1, 5);  // overlapping
    EXPECT_STREQ(buffer, "aabcdeg");
    double t0 = vcTime();
    EXPECT_GE(vcTime(), t0);
}

TEST(EngineUtils, DebugOutputReachesTheHandler)
{
    polyra::testing::TDebugCapture capture;
    vcDebugOutput("State stack full");
    ASSERT_EQ(capture.Texts.size(), 1u);
    EXPECT_EQ(capture.Texts[0], "State stack full");
}

namespace {

std::vector<vcTVector3> UnitSquare()
{
    return {vcVector3(0, 0, 0), vcVector3(1, 0, 0), vcVector3(1, 1, 0), vcVector3(0, 1, 0)};
}

}  // namespace

TEST(ClipPlanes, HalfSquareStaysARectangle)
{
    vcClearClipPlanes3();
    vcAddClipPlane3(vcVector4(1, 0, 0, -0.5));
    vcEndClipPlanes3();
    std::vector<vcTVector3> v = UnitSquare();
    // The result is written back into the same array, so it needs spare room: cutting a corner off
    // can add a vertex. The count, not the array size, says how many are in use.
    v.resize(8);
    int32_t count = 4;
    ASSERT_TRUE(vcClipPolygonToPlanes3(v, count));
    ASSERT_EQ(count, 4);
    for (int i = 0; i < count; ++i) {
        EXPECT_GE(v[i].X, 0.5);
        EXPECT_LE(v[i].X, 1);
    }
}

TEST(ClipPlanes, ClippedAwayLeavesTheInputAlone)
{
    vcClearClipPlanes3();
    // The plane keeps x - 2 >= 0, and the square reaches only x = 1, so nothing is left.
    vcAddClipPlane3(vcVector4(1, 0, 0, -2));
    std::vector<vcTVector3> v = UnitSquare();
    int32_t count = 4;
    EXPECT_FALSE(vcClipPolygonToPlanes3(v, count));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(v[1].X, 1);
}

TEST(ClipPlanes, VertexOnThePlaneCountsAsInside)
{
    vcClearClipPlanes3();
    vcAddClipPlane3(vcVector4(1, 0, 0, 0));
    // The first vertex has distance exactly 0 from the plane. It is kept once, with no extra
    // intersection point beside it.
    std::vector<vcTVector3> v = {vcVector3(0, 0, 0), vcVector3(1, 0, 0), vcVector3(1, 1, 0)};
    int32_t count = 3;
    ASSERT_TRUE(vcClipPolygonToPlanes3(v, count));
    EXPECT_EQ(count, 3);
    // With no planes the polygon comes back unchanged.
    vcClearClipPlanes3();
    EXPECT_TRUE(vcClipPolygonToPlanes3(v, count));
    EXPECT_EQ(count, 3);
}

TEST(ClipPlanes, PolygonsBeyondTheWorkingBuffersAreRefused)
{
    vcClearClipPlanes3();
    std::vector<vcTVector3> v(20, vcVector3(0, 0, 0));
    // With no plane set and room for 20 in the array, the count of 17 alone causes the refusal.
    int32_t count = 17;
    EXPECT_FALSE(vcClipPolygonToPlanes3(v, count));
    // A result that does not fit the caller's array is refused too.
    vcAddClipPlane3(vcVector4(1, 0, 0, -0.5));
    std::vector<vcTVector3> triangle = {vcVector3(0, 0, 0), vcVector3(1, 0, 0), vcVector3(1, 1, 0)};
    count = 3;
    // The cut triangle has four corners, one more than the array holds.
    EXPECT_FALSE(vcClipPolygonToPlanes3(std::span<vcTVector3>(triangle.data(), 3), count));
    // The refusal comes before anything is written back, so the caller still has the uncut
    // triangle.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(triangle[0].X, 0);
}

TEST(MonkPool, UsableSizesCarrySlackAndStartAligned)
{
    // A request gets 32 bytes of slack and is then rounded up to the granularity of 32: 33 + 32 =
    // 65 becomes 96, and 100 + 32 = 132 becomes 160.
    struct TCase {
        uint64_t Request, Usable;
    } cases[] = {{1, 64}, {32, 64}, {33, 96}, {100, 160}};
    for (const TCase& c : cases) {
        void* p = MonkGetMem(c.Request);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        EXPECT_EQ(MonkBlock(MonkIndexOf(p)).Size, c.Usable) << c.Request;
        MonkFreeMem(p);
    }
    // Resizing null to zero still allocates a minimal block, whereas resizing a live block to zero
    // frees it and returns null.
    void* q = MonkReallocMem(nullptr, 0);
    EXPECT_EQ(MonkBlock(MonkIndexOf(q)).Size, 64u);
    MonkFreeMem(q);
    MonkFreeMem(nullptr);
}

TEST(MonkPool, ResizingKeepsTheContents)
{
    auto* p = static_cast<uint8_t*>(MonkGetMem(40));
    for (int i = 0; i < 40; ++i)
        p[i] = static_cast<uint8_t>(i);
    auto* grown = static_cast<uint8_t*>(MonkReallocMem(p, 1000));
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(grown[i], i);
    // The block has moved, so the old pointer now serves only as a lookup key and must not be
    // read.
    EXPECT_EQ(MonkIndexOf(p), -1);
    auto* shrunk = static_cast<uint8_t*>(MonkReallocMem(grown, 10));
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(shrunk[i], i);
    EXPECT_EQ(MonkReallocMem(shrunk, 0), nullptr);
    EXPECT_EQ(MonkIndexOf(shrunk), -1);
}

TEST(MonkPool, BrokenContractsRaiseInsteadOfEndingTheProgram)
{
    try {
        MonkGetMem(0);
        FAIL();
    } catch (const EPolyraPoolError& e) {
        EXPECT_STREQ(e.what(), "Cannot allocate a block of size zero");
    }
    void* p = MonkGetMem(8);
    MonkFreeMem(p);
    try {
        // The first free took the pointer out of the pool's records, so the second one finds no
        // entry and raises.
        MonkFreeMem(p);
        FAIL();
    } catch (const EPolyraPoolError& e) {
        EXPECT_STREQ(e.what(), "Pointer not found");
    }
    int dummy;
    EXPECT_THROW(MonkReallocMem(&dummy, 8), EPolyraPoolError);
}

TEST(MonkPool, FreeingFromTheMiddleKeepsTheOthersFindable)
{
    // The count is compared with its starting value, so blocks held elsewhere do not matter.
    int32_t before = MonkBlockCount();
    void* a = MonkGetMem(10);
    void* b = MonkGetMem(10);
    void* c = MonkGetMem(10);
    MonkFreeMem(b);
    EXPECT_EQ(MonkBlockCount(), before + 2);
    EXPECT_GE(MonkIndexOf(a), 0);
    EXPECT_GE(MonkIndexOf(c), 0);
    std::memset(c, 1, 10);
    MonkFreeMem(a);
    MonkFreeMem(c);
    EXPECT_EQ(MonkBlockCount(), before);
}

TEST(MonkPool, AlignmentAppliesToLaterBlocks)
{
    void* early = MonkGetMem(8);
    // The setter returns the previous alignment. The next call returns 64 and leaves it in force,
    // which the later block confirms.
    EXPECT_EQ(MonkSetAlignment(64), 16u);
    EXPECT_EQ(MonkSetAlignment(48), 64u);  // not a power of two: ignored
    void* late = MonkGetMem(8);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(late) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(early) % 16, 0u);
    MonkSetAlignment(16);
    EXPECT_EQ(MonkSetGranularity(64), 32u);
    // 1 + 32 bytes of slack is 33, rounded up to one unit of 64.
    void* coarse = MonkGetMem(1);
    EXPECT_EQ(MonkBlock(MonkIndexOf(coarse)).Size, 64u);
    MonkSetGranularity(32);
    MonkFreeMem(early);
    MonkFreeMem(late);
    MonkFreeMem(coarse);
}
