#pragma once
// TRoad::TAxisCache: the axis points and directions found while a road's
// standard lines are rebuilt, by station, so that the lines, which share
// most of their stations, evaluate each axis point and its normal once.
//
// An open-addressed table of stations (compared as numbers, so 0 and -0 are
// one station), grown to twice the expected count: a rebuild makes no
// allocation per station. A station that is not a number is never kept.
#include "road/road.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vialtro {

struct TRoad::TAxisCache {
    struct TEntry {
        double X, Y, Az;
        // The normal's cosine and sine, made with the entry.
        double NormalCos, NormalSin;
        int Koryfi;
    };

    explicit TAxisCache(size_t Expected)
    {
        size_t n = 16;
        while (n < 2 * Expected)
            n *= 2;
        Slots.resize(n);
    }

    // The entry of Station, and whether it was made now (to be filled in);
    // nullptr for a station that is not a number.
    TEntry* Find(double Station, bool& Fresh)
    {
        Fresh = false;
        if (std::isnan(Station))
            return nullptr;
        if (2 * (Used + 1) > Slots.size())
            Grow();
        const double key = Station == 0 ? 0.0 : Station;
        const size_t mask = Slots.size() - 1;
        for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            TSlot& s = Slots[i];
            if (!s.Used) {
                s.Used = true;
                s.Station = key;
                ++Used;
                Fresh = true;
                return &s.Entry;
            }
            if (s.Station == key)
                return &s.Entry;
        }
    }

private:
    struct TSlot {
        double Station = 0;
        bool Used = false;
        TEntry Entry{};
    };
    std::vector<TSlot> Slots;
    size_t Used = 0;

    static size_t Hash(double Key)
    {
        const uint64_t h = std::bit_cast<uint64_t>(Key) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }

    void Grow()
    {
        std::vector<TSlot> old = std::move(Slots);
        Slots.assign(2 * old.size(), TSlot{});
        Used = 0;
        const size_t mask = Slots.size() - 1;
        for (const TSlot& s : old)
            if (s.Used)
                for (size_t i = Hash(s.Station) & mask;; i = (i + 1) & mask)
                    if (!Slots[i].Used) {
                        Slots[i] = s;
                        ++Used;
                        break;
                    }
    }
};

}  // namespace vialtro
