#pragma once
// TTerrainFlags: the one-byte mark set of every terrain element (point,
// triangle, edge, line).
//   bit 0 visited    working mark of walks and flood fills
//   bit 1 deleted    removal mark, executed by the deletion pass
//   bit 2 excluded   left out of drawing and searches; edge lists mark
//                    collected edges with it
//   bit 3 flat       triangles: flat enough for grass
//   bit 4 selected
//   bit 5 enabled    points: taken into triangulation
//   bit 6 limits invalidated
//   bit 7 shadow     points: in shadow (3D lighting)
// The three marks are bits 0 to 2; Unmark clears them and nothing else.
#include <cstdint>

namespace vialtro {

struct TTerrainFlags {
    static constexpr uint8_t Visited = 0x01;
    static constexpr uint8_t Deleted = 0x02;
    static constexpr uint8_t Excluded = 0x04;
    static constexpr uint8_t Flat = 0x08;
    static constexpr uint8_t Selected = 0x10;
    static constexpr uint8_t Enabled = 0x20;
    static constexpr uint8_t LimitsInvalidated = 0x40;
    static constexpr uint8_t Shadow = 0x80;
    static constexpr uint8_t Marks = Visited | Deleted | Excluded;

    uint8_t FFlags = 0;

    void Reset() { FFlags = 0; }
    void Unmark() { FFlags &= static_cast<uint8_t>(~Marks); }
    bool None() const { return (FFlags & Marks) == 0; }

    bool Get(uint8_t bit) const { return (FFlags & bit) != 0; }
    void Set(uint8_t bit, bool value)
    {
        if (value)
            FFlags |= bit;
        else
            FFlags &= static_cast<uint8_t>(~bit);
    }

    bool GetVisited() const { return Get(Visited); }
    void SetVisited(bool value) { Set(Visited, value); }
    bool GetDeleted() const { return Get(Deleted); }
    void SetDeleted(bool value) { Set(Deleted, value); }
    bool GetExcluded() const { return Get(Excluded); }
    void SetExcluded(bool value) { Set(Excluded, value); }
};
static_assert(sizeof(TTerrainFlags) == 1);

}  // namespace vialtro
