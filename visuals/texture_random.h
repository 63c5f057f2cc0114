#pragma once
// The pseudo-random numbers of the procedural textures: a 32-bit linear
// congruential generator (multiplier 134775813, increment 1) whose
// Next(Range) is the high half of the product of the new seed and the range
// and whose NextReal() is the new seed over 2^32. The same seed gives the
// same numbers on every machine, so that a texture drawn from seed 0 is the
// same at every start.
#include <cstdint>

namespace vialtro {

class TTextureRandom {
public:
    explicit TTextureRandom(uint32_t ASeed = 0) : Seed(ASeed) {}
    // 0 <= result < Range (0 for a Range of 0 or less).
    int32_t Next(int32_t Range)
    {
        Seed = Seed * 134775813u + 1u;
        if (Range <= 0)
            return 0;
        return static_cast<int32_t>((uint64_t(Seed) * uint32_t(Range)) >> 32);
    }
    // 0 <= result < 1.
    double NextReal()
    {
        Seed = Seed * 134775813u + 1u;
        return double(Seed) * (1.0 / 4294967296.0);
    }
    uint32_t GetSeed() const { return Seed; }
    void SetSeed(uint32_t ASeed) { Seed = ASeed; }

private:
    uint32_t Seed;
};

// The one generator that the 3D textures and effects share (main thread
// only): code that needs a repeatable result seeds it, and says whether it
// restores the seed afterwards.
inline TTextureRandom& SharedRandom()
{
    static TTextureRandom random(0);
    return random;
}

}  // namespace vialtro
