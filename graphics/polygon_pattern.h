#pragma once
// Hatch pattern references: what a closed figure is filled with. A pattern
// is by layer, none, solid or geometric; a geometric one owns the engine's
// hatch definition (families of parallel, possibly dashed lines). Patterns
// are identified by namespace and name, letter case ignored: "Basic" holds
// the three non-geometric system patterns, a pattern read from a .pat file
// has the file's base name as namespace, the program's internal patterns an
// empty one.
//
// Record layout of one pattern on a record stream (written by
// SavePolygonPattern, read by LoadPolygonPattern): a record holding a header
// record (namespace and name as ANSI texts, scale, angle in degrees, offset
// X and Y as doubles) and a lines record (int32 line count, then per line a
// record with the angle in radians, origin X and Y, offset DX and DY as
// doubles, an int32 dash count and the dash lengths as doubles).
#include "core/error.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace polyra {
class vcTPolygonPattern;
}

namespace vialtro {

class TStream;

enum TPolygonPatternTag : uint8_t { ppByLayer = 0, ppNone = 1, ppSolid = 2, ppGeometric = 3 };

// A pattern that cannot be stored or read as asked.
class EPolygonPatternError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

class TPolygonPattern {
public:
    TPolygonPatternTag Tag = ppNone;
    std::string Namespace;
    std::string Name;
    double Scale = 1;
    double Angle = 0;  // degrees
    double OffsetX = 0;
    double OffsetY = 0;
    std::unique_ptr<polyra::vcTPolygonPattern> Pattern;  // the line definition, may be null

    // ppNone, no names, scale 1, no definition.
    TPolygonPattern();
    // Takes ownership of APattern (may be null).
    TPolygonPattern(TPolygonPatternTag ATag, std::string ANamespace, std::string AName,
                    std::unique_ptr<polyra::vcTPolygonPattern> APattern);
    ~TPolygonPattern();
    TPolygonPattern(const TPolygonPattern&) = delete;
    TPolygonPattern& operator=(const TPolygonPattern&) = delete;

    // Namespace + "." + Name.
    std::string GetFullName() const;
    // Kind, names, scale, angle and offsets; the own definition is replaced
    // by a new one, a copy of the source's when it has one (else empty).
    void CopyFrom(const TPolygonPattern& Source);
    // Same namespace and name, letter case ignored.
    bool SameAs(std::string_view ANamespace, std::string_view AName) const;
};

// Writes one geometric pattern; any other kind raises
// "SavePolygonPattern: Pattern not ppGeometric".
void SavePolygonPattern(TStream& Stream, const TPolygonPattern& Pattern);
// Reads one pattern into a geometric one ("LoadPolygonPattern: Pattern not
// ppGeometric" otherwise), its definition replaced by a new one named like
// the pattern. False when the record does not hold a whole pattern; what was
// read stays, and counts never make it allocate beyond the record's bytes.
bool LoadPolygonPattern(TStream& Stream, TPolygonPattern& Pattern);

// The position of the first pattern with that namespace and name (letter
// case ignored), -1 when none.
int32_t IndexOfPolygonPattern(std::string_view Namespace, std::string_view Name,
                              std::span<TPolygonPattern* const> List);
int32_t IndexOfPolygonPattern(std::string_view Namespace, std::string_view Name,
                              const std::vector<std::unique_ptr<TPolygonPattern>>& List);
TPolygonPattern* FindPolygonPattern(std::string_view Namespace, std::string_view Name,
                                    std::span<TPolygonPattern* const> List);
TPolygonPattern* FindPolygonPattern(std::string_view Namespace, std::string_view Name,
                                    const std::vector<std::unique_ptr<TPolygonPattern>>& List);

}  // namespace vialtro
