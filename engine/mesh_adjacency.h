#pragma once
// The items (faces or edges) around every vertex of a mesh, each vertex's
// list in ascending item order and holding an item once even when the item
// names the vertex twice: the adjacency that lets the smoothing of normals
// and the chaining of line strips visit only the neighbours that a walk over
// every item would have found, in the same order. The lists live in the
// mesh passes' kept working memory.
#include "engine/mesh_scratch.h"

#include <algorithm>
#include <cstdint>

namespace polyra {

class vcTTriangleMesh;

class vcTVertexItems {
public:
    // Corners(i, out) writes item i's vertex indices to out and returns how
    // many (at most 3); indices must lie in 0 .. VertexCount - 1.
    template <class TCorners>
    vcTVertexItems(int32_t VertexCount, int32_t ItemCount, TCorners Corners)
        : Start(size_t(VertexCount) + 1, 0), Items(Count(Start, ItemCount, Corners))
    {
        const vcTScratchArray<int32_t> fill{size_t(VertexCount)};
        std::copy(Start.begin(), Start.end() - 1, fill.begin());
        int32_t c[3];
        for (int32_t i = 0; i < ItemCount; ++i) {
            const int n = Corners(i, c);
            for (int k = 0; k < n; ++k)
                if (!Repeated(c, k))
                    Items[size_t(fill[size_t(c[k])]++)] = i;
        }
    }

    const int32_t* Begin(int32_t Vertex) const { return Items.data() + Start[size_t(Vertex)]; }
    const int32_t* End(int32_t Vertex) const { return Items.data() + Start[size_t(Vertex) + 1]; }

private:
    static bool Repeated(const int32_t* C, int K)
    {
        for (int m = 0; m < K; ++m)
            if (C[m] == C[K])
                return true;
        return false;
    }

    // Makes Start the list starts (zeros before) and returns the items.
    template <class TCorners>
    static size_t Count(const vcTScratchArray<int32_t>& Start, int32_t ItemCount, TCorners& Corners)
    {
        int32_t c[3];
        for (int32_t i = 0; i < ItemCount; ++i) {
            const int n = Corners(i, c);
            for (int k = 0; k < n; ++k)
                if (!Repeated(c, k))
                    ++Start[size_t(c[k]) + 1];
        }
        for (size_t v = 1; v < Start.size(); ++v)
            Start[v] += Start[v - 1];
        return size_t(Start[Start.size() - 1]);
    }

    vcTScratchArray<int32_t> Start;
    vcTScratchArray<int32_t> Items;
};

}  // namespace polyra
