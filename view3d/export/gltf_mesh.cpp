#include "view3d/export/gltf_mesh.h"

#include "view3d/export/export_numbers.h"

namespace vialtro {

namespace {

// Room for sixteen values of at most 309 digits each and the separators.
constexpr size_t KeyRoom = 16 * 330;

size_t BuildKey(char* buf, const polyra::vcTVector3& P, const polyra::vcTVector3& N, const polyra::vcTVector2& T,
                const polyra::vcTVector3& C, const polyra::vcTVector4& W, float TexIdx)
{
    char* p = buf;
    char* const end = buf + KeyRoom;
    const double values[15] = {P.X, P.Y, P.Z, N.X, N.Y, N.Z, T.X, T.Y, C.X, C.Y, C.Z, W.X, W.Y, W.Z, W.W};
    // After the value of that index comes "|", after the others ",".
    static constexpr bool GroupEnd[15] = {false, false, true, false, false, true, false, true,
                                          false, false, true, false, false, false, true};
    for (int i = 0; i < 15; ++i) {
        p = FormatFixed(p, end, values[i], 6);
        *p++ = GroupEnd[i] ? '|' : ',';
    }
    p = FormatFixed(p, end, double(TexIdx), 0);
    return size_t(p - buf);
}

}  // namespace

void TMeshData::Clear()
{
    FPositions.clear();
    FNormals.clear();
    FTexCoords.clear();
    FColors.clear();
    FTexWeights.clear();
    for (auto& l : FIndices)
        l.clear();
    FVertexMap.clear();
    FMinPos = {};
    FMaxPos = {};
    FHasBounds = false;
}

void TMeshData::Reserve(size_t Vertices)
{
    FPositions.reserve(3 * Vertices);
    FNormals.reserve(3 * Vertices);
    FTexCoords.reserve(2 * Vertices);
    FColors.reserve(3 * Vertices);
    FTexWeights.reserve(4 * Vertices);
    FVertexMap.reserve(Vertices);
}

const TUInt32Array& TMeshData::GetIndices(int32_t Idx) const
{
    static const TUInt32Array None;
    return Idx >= 0 && Idx < SlotCount ? FIndices[size_t(Idx)] : None;
}

std::string TMeshData::VertexKey(const polyra::vcTVector3& P, const polyra::vcTVector3& N,
                                 const polyra::vcTVector2& T, const polyra::vcTVector3& C,
                                 const polyra::vcTVector4& W, float TexIdx)
{
    char buf[KeyRoom];
    return std::string(buf, BuildKey(buf, P, N, T, C, W, TexIdx));
}

uint32_t TMeshData::FindOrAddVertex(const polyra::vcTVector3& P, const polyra::vcTVector3& N,
                                    const polyra::vcTVector2& T, const polyra::vcTVector3& C,
                                    const polyra::vcTVector4& W, float TexIdx)
{
    char buf[KeyRoom];
    const size_t n = BuildKey(buf, P, N, T, C, W, TexIdx);
    const std::string_view key(buf, n);
    if (const auto it = FVertexMap.find(key); it != FVertexMap.end())
        return it->second;
    const uint32_t index = uint32_t(VertexCount());
    FVertexMap.emplace(std::string(key), index);
    FPositions.insert(FPositions.end(), {float(P.X), float(P.Y), float(P.Z)});
    FNormals.insert(FNormals.end(), {float(N.X), float(N.Y), float(N.Z)});
    FTexCoords.insert(FTexCoords.end(), {float(T.X), float(T.Y)});
    FColors.insert(FColors.end(), {float(C.X), float(C.Y), float(C.Z)});
    FTexWeights.insert(FTexWeights.end(), {float(W.X), float(W.Y), float(W.Z), float(W.W)});
    if (!FHasBounds) {
        FMinPos = P;
        FMaxPos = P;
        FHasBounds = true;
    } else {
        for (int k = 0; k < 3; ++k) {
            if (P.Coords[k] < FMinPos.Coords[k])
                FMinPos.Coords[k] = P.Coords[k];
            if (P.Coords[k] > FMaxPos.Coords[k])
                FMaxPos.Coords[k] = P.Coords[k];
        }
    }
    return index;
}

void TMeshData::AddTriangle(int32_t MaterialIndex, const polyra::vcTVector3& P0, const polyra::vcTVector3& P1,
                            const polyra::vcTVector3& P2, const polyra::vcTVector3& N0, const polyra::vcTVector3& N1,
                            const polyra::vcTVector3& N2, const polyra::vcTVector2& T0, const polyra::vcTVector2& T1,
                            const polyra::vcTVector2& T2, const polyra::vcTVector3& C0, const polyra::vcTVector3& C1,
                            const polyra::vcTVector3& C2, const polyra::vcTVector4& W0, const polyra::vcTVector4& W1,
                            const polyra::vcTVector4& W2, float TexIdx)
{
    if (MaterialIndex < 0 || MaterialIndex >= SlotCount)
        return;
    const uint32_t a = FindOrAddVertex(P0, N0, T0, C0, W0, TexIdx);
    const uint32_t b = FindOrAddVertex(P1, N1, T1, C1, W1, TexIdx);
    const uint32_t c = FindOrAddVertex(P2, N2, T2, C2, W2, TexIdx);
    FIndices[size_t(MaterialIndex)].insert(FIndices[size_t(MaterialIndex)].end(), {a, b, c});
}

}  // namespace vialtro
