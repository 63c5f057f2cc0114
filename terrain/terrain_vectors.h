#pragma once
// The packed single-precision vectors and boxes of terrain records (normals
// of triangles and points, texture coordinates, boxes): half the room of the
// engine's double-precision records, into which they convert both ways.
// Widening is exact; packing rounds each component to the nearest single
// (a value beyond the single range becomes infinite).
#include "engine/vector_types.h"

namespace vialtro {

struct TVector2pack {
    union {
        struct { float X, Y; };
        float Coords[2];
    };
    constexpr TVector2pack() : Coords{0, 0} {}
    constexpr TVector2pack(float AX, float AY) : Coords{AX, AY} {}
    constexpr TVector2pack(const polyra::vcTVector2& V) : Coords{float(V.X), float(V.Y)} {}
    constexpr operator polyra::vcTVector2() const { return polyra::vcTVector2{{{X, Y}}}; }
};

struct TVector3pack {
    union {
        struct { float X, Y, Z; };
        float Coords[3];
    };
    constexpr TVector3pack() : Coords{0, 0, 0} {}
    constexpr TVector3pack(float AX, float AY, float AZ) : Coords{AX, AY, AZ} {}
    constexpr TVector3pack(const polyra::vcTVector3& V) : Coords{float(V.X), float(V.Y), float(V.Z)} {}
    constexpr operator polyra::vcTVector3() const { return polyra::vcTVector3{{{X, Y, Z}}}; }
};

// P1 the minimum, P2 the maximum corner, as in the engine's box.
struct TAxisAlignedBox3pack {
    TVector3pack P1, P2;
    constexpr TAxisAlignedBox3pack() = default;
    constexpr TAxisAlignedBox3pack(const TVector3pack& AP1, const TVector3pack& AP2) : P1(AP1), P2(AP2) {}
    constexpr TAxisAlignedBox3pack(const polyra::vcTAxisAlignedBox3& B) : P1(B.P1), P2(B.P2) {}
    constexpr operator polyra::vcTAxisAlignedBox3() const { return polyra::vcTAxisAlignedBox3{P1, P2}; }
};

static_assert(sizeof(TVector2pack) == 2 * sizeof(float));
static_assert(sizeof(TVector3pack) == 3 * sizeof(float));
static_assert(sizeof(TAxisAlignedBox3pack) == 6 * sizeof(float));

inline polyra::vcTVector2 Vector2FromSingles(const TVector2pack& V) { return V; }
inline TVector2pack Vector2ToSingles(const polyra::vcTVector2& V) { return V; }
inline polyra::vcTVector3 Vector3FromSingles(const TVector3pack& V) { return V; }
inline TVector3pack Vector3ToSingles(const polyra::vcTVector3& V) { return V; }

}  // namespace vialtro
