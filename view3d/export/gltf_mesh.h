#pragma once
// The triangles of one glTF mesh (the terrain, the roads or the stripes):
// every corner arrives with all its attributes; equal corners (all sixteen
// values agreeing to 6 decimals and the texture index to an integer) are
// merged into one vertex, the first corner's values kept. The result is an
// indexed vertex list with one flat single-precision array per attribute
// and one index list per material slot (0..5), plus the box of the
// positions for the position accessor.
#include "engine/vector_types.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vialtro {

using TFloatArray = std::vector<float>;
using TUInt32Array = std::vector<uint32_t>;

class TMeshData {
public:
    static constexpr int32_t SlotCount = 6;

    TMeshData() { Clear(); }
    void Clear();
    // Room for about that many vertices ahead (arrays and merge map).
    void Reserve(size_t Vertices);

    // A material outside 0..5 adds nothing.
    void AddTriangle(int32_t MaterialIndex, const polyra::vcTVector3& P0, const polyra::vcTVector3& P1,
                     const polyra::vcTVector3& P2, const polyra::vcTVector3& N0, const polyra::vcTVector3& N1,
                     const polyra::vcTVector3& N2, const polyra::vcTVector2& T0, const polyra::vcTVector2& T1,
                     const polyra::vcTVector2& T2, const polyra::vcTVector3& C0, const polyra::vcTVector3& C1,
                     const polyra::vcTVector3& C2, const polyra::vcTVector4& W0, const polyra::vcTVector4& W1,
                     const polyra::vcTVector4& W2, float TexIdx);

    int32_t VertexCount() const { return int32_t(FPositions.size() / 3); }
    // The slot's list, an empty one outside 0..5.
    const TUInt32Array& GetIndices(int32_t Idx) const;

    const TFloatArray& Positions() const { return FPositions; }
    const TFloatArray& Normals() const { return FNormals; }
    const TFloatArray& TexCoords() const { return FTexCoords; }
    const TFloatArray& Colors() const { return FColors; }
    const TFloatArray& TexWeights() const { return FTexWeights; }
    const TUInt32Array& Indices(int32_t Slot) const { return GetIndices(Slot); }
    bool HasBounds() const { return FHasBounds; }
    const polyra::vcTVector3& MinPos() const { return FMinPos; }
    const polyra::vcTVector3& MaxPos() const { return FMaxPos; }

    // The merge key of a corner: "%.6f" of the fifteen values in groups
    // separated by "|" and components by ",", then "%.0f" of the texture
    // index; the decimal separator is always ".".
    static std::string VertexKey(const polyra::vcTVector3& P, const polyra::vcTVector3& N,
                                 const polyra::vcTVector2& T, const polyra::vcTVector3& C,
                                 const polyra::vcTVector4& W, float TexIdx);

private:
    uint32_t AddVertex(const polyra::vcTVector3& P, const polyra::vcTVector3& N, const polyra::vcTVector2& T,
                       const polyra::vcTVector3& C, const polyra::vcTVector4& W);
    uint32_t FindOrAddVertex(const polyra::vcTVector3& P, const polyra::vcTVector3& N, const polyra::vcTVector2& T,
                             const polyra::vcTVector3& C, const polyra::vcTVector4& W, float TexIdx);

    TFloatArray FPositions, FNormals, FTexCoords, FColors, FTexWeights;
    std::array<TUInt32Array, SlotCount> FIndices;
    // The merge key as integers: each value's text read as a whole number
    // of millionths (the texture index as a whole number), "-0.000000" a
    // value of its own. Two corners have equal texts exactly when their
    // integers agree. A corner with a value whose text is no such integer
    // (not finite, or beyond 9e12) is merged by its text instead.
    struct TQuantizedKey {
        int64_t Values[16];
        bool operator==(const TQuantizedKey&) const = default;
    };
    static bool Quantize(const polyra::vcTVector3& P, const polyra::vcTVector3& N, const polyra::vcTVector2& T,
                         const polyra::vcTVector3& C, const polyra::vcTVector4& W, float TexIdx, TQuantizedKey& Key);
    static uint64_t HashOf(const TQuantizedKey& Key);
    // Open addressing over FKeys: each slot the key's index + 1 (0 empty).
    std::vector<TQuantizedKey> FKeys;
    std::vector<uint64_t> FKeyHashes;
    std::vector<uint32_t> FKeyVertices;
    std::vector<uint32_t> FSlots;
    // Size a power of two.
    void GrowSlots(size_t Size);
    // The corners merged by their text.
    struct TKeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view K) const { return std::hash<std::string_view>{}(K); }
    };
    std::unordered_map<std::string, uint32_t, TKeyHash, std::equal_to<>> FVertexMap;
    polyra::vcTVector3 FMinPos{}, FMaxPos{};
    bool FHasBounds = false;
};

}  // namespace vialtro
