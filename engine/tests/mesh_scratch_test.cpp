#include "engine/mesh_scratch.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace polyra;

TEST(MeshScratch, AGivenBackBlockIsLentAgainAndLentBlocksAreApart)
{
    vcReleaseMeshScratch();
    const int32_t* first = nullptr;
    {
        const vcTScratchArray<int32_t> a(size_t(3) << 20, 7);
        first = a.data();
        EXPECT_EQ(a[0], 7);
        EXPECT_EQ(a[a.size() - 1], 7);
    }
    {
        // The same size again: the kept block, not fresh memory.
        const vcTScratchArray<int32_t> a(size_t(3) << 20);
        EXPECT_EQ(a.data(), first);
        // A second array while the first is lent: another block.
        const vcTScratchArray<int32_t> b(size_t(3) << 20, 1);
        EXPECT_NE(b.data(), a.data());
        EXPECT_GE(vcMeshScratchBytes(), 2 * (size_t(3) << 20) * sizeof(int32_t));
    }
    {
        // A small array does not take a kept block far larger than it.
        const vcTScratchArray<char> c(16);
        EXPECT_NE(static_cast<const void*>(c.data()), static_cast<const void*>(first));
        const vcTScratchArray<char> empty(0);
        EXPECT_EQ(empty.size(), 0u);
    }
    vcReleaseMeshScratch();
    EXPECT_EQ(vcMeshScratchBytes(), 0u);
}

TEST(MeshScratch, BlocksBeyondTheKeptTotalAreGivenBack)
{
    vcReleaseMeshScratch();
    {
        const vcTScratchArray<char> a(vcMeshScratchKeep / 2 + 1), b(vcMeshScratchKeep / 2 + 1);
        std::memset(a.data(), 1, 64);
        std::memset(b.data(), 2, 64);
    }
    EXPECT_LE(vcMeshScratchBytes(), vcMeshScratchKeep);
    vcReleaseMeshScratch();
}
