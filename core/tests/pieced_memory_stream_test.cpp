// The stream in pieces holds the bytes a plain vector would hold after the
// same writes, seeks and size changes: a write across the seam of two
// pieces (the 64 KB and 128 KB pieces, the 4 MB ones), one past the end
// that leaves zero bytes between, a size cut and grown again (the bytes cut
// off never read again) and reads that stop at the end. The reference is a
// std::vector worked by hand beside it, and TMemoryStream must agree with
// both.
#include "core/memory_stream.h"
#include "core/pieced_memory_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// One step: write Count bytes of Fill at Position, or (Count < 0) set the
// size to Position.
struct TStep {
    int64_t Position;
    int32_t Count;
    uint8_t Fill;
};

void Apply(std::vector<uint8_t>& reference, const TStep& s)
{
    if (s.Count < 0) {
        reference.resize(static_cast<size_t>(s.Position));
        return;
    }
    const size_t end = static_cast<size_t>(s.Position) + static_cast<size_t>(s.Count);
    if (end > reference.size())
        reference.resize(end, 0);
    std::fill(reference.begin() + s.Position, reference.begin() + static_cast<int64_t>(end), s.Fill);
}

void Apply(TStream& stream, const TStep& s)
{
    if (s.Count < 0) {
        stream.SetSize(s.Position);
        return;
    }
    const std::vector<uint8_t> bytes(static_cast<size_t>(s.Count), s.Fill);
    stream.SetPosition(s.Position);
    ASSERT_EQ(stream.Write(bytes.data(), s.Count), s.Count);
    ASSERT_EQ(stream.Position(), s.Position + s.Count);
}

std::vector<uint8_t> AllBytes(TStream& stream)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()) + 100, 0xEE);
    stream.SetPosition(0);
    // Reads in uneven pieces, the last one asking past the end.
    size_t at = 0;
    for (int32_t n; (n = stream.Read(bytes.data() + at, 70001)) > 0;)
        at += static_cast<size_t>(n);
    bytes.resize(at);
    return bytes;
}

}  // namespace

TEST(PiecedMemoryStream, HoldsTheBytesOfThePlainVectorAcrossPiecesGapsAndCuts)
{
    constexpr int64_t K = 1024, M = 1024 * K;
    const std::vector<TStep> steps = {
        {0, 2048, 0x11},                  // the container's first clusters
        {64 * K - 10, 20, 0x22},          // across the first seam
        {200 * K, 3000, 0x33},            // past the end: zeros between
        {100, 10, 0x44},                  // over bytes written
        {150 * K, -1, 0},                 // cut inside the gap's bytes
        {180 * K, 100, 0x55},             // past the cut end: the cut bytes read as zeros
        {300 * K, -1, 0},                 // grown by the size: zeros
        {4 * M - 64 * K - 7, 1 << 20, 0x66},  // across the seam of the 2 MB and 4 MB pieces
        {9 * M + 5, 2 * M, 0x77},         // far past the end, over several large pieces
        {3 * M, -1, 0},                   // cut back below the large pieces
        {3 * M - 1, 2, 0x88},
    };
    std::vector<uint8_t> reference;
    TPiecedMemoryStream pieced;
    TMemoryStream plain;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("after step " + std::to_string(i));
        Apply(reference, steps[i]);
        Apply(pieced, steps[i]);
        Apply(plain, steps[i]);
        ASSERT_EQ(pieced.Size(), static_cast<int64_t>(reference.size()));
        EXPECT_EQ(plain.Size(), pieced.Size());
        const std::vector<uint8_t> held = AllBytes(pieced);
        ASSERT_EQ(held.size(), reference.size());
        EXPECT_TRUE(held == reference);
        EXPECT_TRUE(AllBytes(plain) == reference);
    }
    // Reads at and past the end deliver nothing; a read across it what is
    // there.
    uint8_t four[4] = {};
    pieced.SetPosition(pieced.Size());
    EXPECT_EQ(pieced.Read(four, 4), 0);
    pieced.Seek(-2, TSeekOrigin::soEnd);
    EXPECT_EQ(pieced.Read(four, 4), 2);
    EXPECT_EQ(four[0], 0x88);
    EXPECT_EQ(four[1], 0x88);
}

TEST(PiecedMemoryStream, SmallStreamHoldsOneSmallPieceAndLargeOneLittleMore)
{
    TPiecedMemoryStream small;
    const std::vector<uint8_t> bytes(6144, 1);
    small.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(small.Capacity(), TPiecedMemoryStream::FirstPieceBytes);
    TPiecedMemoryStream large;
    const std::vector<uint8_t> megabyte(1 << 20, 2);
    for (int i = 0; i < 20; ++i)
        large.Write(megabyte.data(), static_cast<int32_t>(megabyte.size()));
    EXPECT_EQ(large.Size(), int64_t{20} << 20);
    EXPECT_LT(large.Capacity(), large.Size() + TPiecedMemoryStream::LargestPieceBytes);
}
