/*
 * Gathers triangles into indexed vertex arrays in which corners whose values print alike share one
 * vertex. AddTriangle passes each corner to FindOrAddVertex, which turns its sixteen values into
 * whole numbers of the last printed decimal and looks them up in an open-addressing hash table. A
 * corner with a value that is not finite or too large goes to a map keyed by the printed text
 * instead. Both ways end in AddVertex for a new corner, so they number vertices in one common
 * sequence.
 */
#include "view3d/export/gltf_mesh.h"

#include "view3d/export/export_numbers.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vialtro {

namespace {

// Room for sixteen values of at most 309 digits each and the separators.
constexpr size_t KeyRoom = 16 * 330;

// Prints the first fifteen values with six decimals and TexIdx with none, and returns the length;
// no terminating zero is written. A position of 1, 2, 3 starts the key as
// 1.000000,2.000000,3.000000|.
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

// The whole number of units (10^-Decimals) that "%.*f" of V shows, its
// sign kept apart for a negative value shown as zero (NegativeZero); false
// for a value whose text is no integer of at most 9e18 units.
constexpr int64_t NegativeZero = INT64_MIN;
// Lies below the int64_t limit of about 9.22e18, so a value within it can change sign without
// overflow and never equals NegativeZero.
constexpr int64_t MaxUnits = 9'000'000'000'000'000'000;

// The text's integer read from the text itself.
[[gnu::noinline]] bool UnitsOfText(double V, int Decimals, int64_t& Out)
{
    // With six decimals this bound gives at most about 9.2e18 units, which the uint64_t below can
    // hold.
    if (!std::isfinite(V) || std::fabs(V) >= 9.2e12)
        return false;
    char buf[64];
    const char* const end = FormatFixed(buf, buf + sizeof buf, V, Decimals);
    const char* p = buf;
    const bool negative = *p == '-';
    p += negative;
    uint64_t u = 0;
    // Skipping the point turns -1.250000 into 1250000, and the sign is put back afterwards.
    for (; p < end; ++p)
        if (*p != '.')
            u = u * 10 + uint64_t(*p - '0');
    if (u > uint64_t(MaxUnits))
        return false;
    Out = u == 0 && negative ? NegativeZero : (negative ? -int64_t(u) : int64_t(u));
    return true;
}

// Gives the same integer as UnitsOfText but avoids formatting in the common case, where the
// rounding is beyond doubt.
inline bool Units(double V, int Decimals, int64_t& Out)
{
    // x is V * 10^6 rounded; the text rounds the exact product. Away from a
    // half the nearest integers agree. (Not a number fails the first test.)
    const double x = Decimals == 6 ? V * 1e6 : V;
    if (std::fabs(x) < 0x1p51) {
        // The nearest integer, ties to even: 1.5 * 2^52 leaves no fraction.
        const double q = (x + 0x1.8p52) - 0x1.8p52;
        // The margin grows with x to cover the rounding error of the multiplication. An x of 1.5
        // is exactly 0.5 from q and therefore goes to the text.
        if (std::fabs(x - q) < 0.5 - std::fabs(x) * 0x1p-51) {
            // -0.0000001 prints as -0.000000, which differs from 0.000000, so it needs a unit
            // value of its own.
            Out = q == 0 && std::signbit(V) ? NegativeZero : int64_t(q);
            return true;
        }
    }
    // Near a half, or beyond: the text itself.
    return UnitsOfText(V, Decimals, Out);
}

}  // namespace

// Fills Key in the order BuildKey prints the values. On false Key is only partly filled or out of
// range and must not be used.
bool TMeshData::Quantize(const polyra::vcTVector3& P, const polyra::vcTVector3& N, const polyra::vcTVector2& T,
                         const polyra::vcTVector3& C, const polyra::vcTVector4& W, float TexIdx, TQuantizedKey& Key)
{
    const double values[15] = {P.X, P.Y, P.Z, N.X, N.Y, N.Z, T.X, T.Y, C.X, C.Y, C.Z, W.X, W.Y, W.Z, W.W};
    for (int i = 0; i < 15; ++i)
        if (!Units(values[i], 6, Key.Values[i]))
            return false;
    if (!Units(double(TexIdx), 0, Key.Values[15]))
        return false;
    // Beyond 9e18 units the text path takes the value whichever way it was
    // read, so that equal texts always meet.
    for (const int64_t v : Key.Values)
        if (v != NegativeZero && (v > MaxUnits || v < -MaxUnits))
            return false;
    return true;
}

uint64_t TMeshData::HashOf(const TQuantizedKey& Key)
{
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (const int64_t v : Key.Values) {
        h ^= uint64_t(v);
        h *= 0xBF58476D1CE4E5B9ull;
        // Brings high bits down, since the tables pick a slot by the low bits alone, and a
        // product's low bits depend only on the low bits of its factors.
        h ^= h >> 31;
    }
    return h;
}

// Rebuilds the slot table from the stored hashes; the keys themselves stay in place. Size must be
// a power of two for the mask to work, and larger than the number of keys, or the probing would
// find no empty slot.
void TMeshData::GrowSlots(size_t Size)
{
    std::vector<uint32_t> slots(Size, 0);
    const size_t mask = slots.size() - 1;
    for (size_t k = 0; k < FKeys.size(); ++k) {
        size_t i = size_t(FKeyHashes[k]) & mask;
        while (slots[i] != 0)
            i = (i + 1) & mask;
        // A slot holds the key's position plus one, because 0 marks an empty slot.
        slots[i] = uint32_t(k + 1);
    }
    FSlots.swap(slots);
}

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
    FKeys.clear();
    FKeyHashes.clear();
    FKeyVertices.clear();
    // With no slots left, the next quantized lookup starts a new table of 1024.
    FSlots.clear();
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
    FKeys.reserve(Vertices);
    FKeyHashes.reserve(Vertices);
    FKeyVertices.reserve(Vertices);
    // At least two slots per vertex, rounded up to a power of two: 1000 vertices get 2048 slots,
    // so adding them causes no rebuild.
    size_t n = 1024;
    while (n < 2 * Vertices)
        n *= 2;
    if (FSlots.size() < n)
        GrowSlots(n);
}

const TUInt32Array& TMeshData::GetIndices(int32_t Idx) const
{
    static const TUInt32Array None;
    // An index out of range yields a shared empty list, static so that the returned reference
    // stays valid.
    return Idx >= 0 && Idx < SlotCount ? FIndices[size_t(Idx)] : None;
}

std::string TMeshData::VertexKey(const polyra::vcTVector3& P, const polyra::vcTVector3& N,
                                 const polyra::vcTVector2& T, const polyra::vcTVector3& C,
                                 const polyra::vcTVector4& W, float TexIdx)
{
    char buf[KeyRoom];
    return std::string(buf, BuildKey(buf, P, N, T, C, W, TexIdx));
}

// TexIdx takes part in the comparison only and is not stored with the vertex. The first corner
// with a given key supplies the stored values; later ones that print alike just receive its index.
uint32_t TMeshData::FindOrAddVertex(const polyra::vcTVector3& P, const polyra::vcTVector3& N,
                                    const polyra::vcTVector2& T, const polyra::vcTVector3& C,
                                    const polyra::vcTVector4& W, float TexIdx)
{
    TQuantizedKey key;
    if (Quantize(P, N, T, C, W, TexIdx, key)) {
        // Growing comes before the search, because it moves the slots and would make i stale. It
        // also keeps at least half of them empty, so the probe below always ends.
        if (2 * (FKeys.size() + 1) > FSlots.size())
            GrowSlots(std::max<size_t>(FSlots.size() * 2, 1024));
        const uint64_t hash = HashOf(key);
        const size_t mask = FSlots.size() - 1;
        size_t i = size_t(hash) & mask;
        for (; FSlots[i] != 0; i = (i + 1) & mask) {
            const size_t k = FSlots[i] - 1;
            // Comparing the hashes first spares most comparisons of all sixteen values; the full
            // comparison is still needed, as different keys can share a hash.
            if (FKeyHashes[k] == hash && FKeys[k] == key)
                return FKeyVertices[k];
        }
        const uint32_t index = AddVertex(P, N, T, C, W);
        // The probe stopped at this empty slot, which is where a later search for the same key
        // will look. The key is pushed next, so its position plus one is the present size plus
        // one.
        FSlots[i] = uint32_t(FKeys.size() + 1);
        FKeys.push_back(key);
        FKeyHashes.push_back(hash);
        // Kept apart from the key's position, since vertices added through the text map take
        // indices too and the two counts can drift apart.
        FKeyVertices.push_back(index);
        return index;
    }
    // One value that cannot be quantized sends the whole corner here.
    char buf[KeyRoom];
    const size_t n = BuildKey(buf, P, N, T, C, W, TexIdx);
    const std::string_view text(buf, n);
    if (const auto it = FVertexMap.find(text); it != FVertexMap.end())
        return it->second;
    const uint32_t index = AddVertex(P, N, T, C, W);
    FVertexMap.emplace(std::string(text), index);
    return index;
}

uint32_t TMeshData::AddVertex(const polyra::vcTVector3& P, const polyra::vcTVector3& N, const polyra::vcTVector2& T,
                              const polyra::vcTVector3& C, const polyra::vcTVector4& W)
{
    // Read before the arrays grow, so it is the new vertex's own number.
    const uint32_t index = uint32_t(VertexCount());
    FPositions.insert(FPositions.end(), {float(P.X), float(P.Y), float(P.Z)});
    FNormals.insert(FNormals.end(), {float(N.X), float(N.Y), float(N.Z)});
    FTexCoords.insert(FTexCoords.end(), {float(T.X), float(T.Y)});
    FColors.insert(FColors.end(), {float(C.X), float(C.Y), float(C.Z)});
    FTexWeights.insert(FTexWeights.end(), {float(W.X), float(W.Y), float(W.Z), float(W.W)});
    // The first vertex sets both corners of the box; starting from zero would pull the origin into
    // it.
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
    // Tested before any corner is added, so a rejected triangle leaves no unused vertices behind.
    if (MaterialIndex < 0 || MaterialIndex >= SlotCount)
        return;
    const uint32_t a = FindOrAddVertex(P0, N0, T0, C0, W0, TexIdx);
    const uint32_t b = FindOrAddVertex(P1, N1, T1, C1, W1, TexIdx);
    const uint32_t c = FindOrAddVertex(P2, N2, T2, C2, W2, TexIdx);
    // The corners keep their given order, and with it the triangle's winding.
    FIndices[size_t(MaterialIndex)].insert(FIndices[size_t(MaterialIndex)].end(), {a, b, c});
}

}  // namespace vialtro
