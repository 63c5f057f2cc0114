#pragma once
// TRoad::TAxisCache: the axis points and directions found while a road's
// standard lines are rebuilt, by station, so that the lines, which share
// most of their stations, evaluate each axis point and its normal once; and
// what each line reads of the vertices, gathered by the first line for the
// others.
//
// An open-addressed table of stations (compared as numbers, so 0 and -0 are
// one station), grown to twice the expected count: a rebuild makes no
// allocation per station. A station that is not a number is never kept.
#include "road/road.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <vector>

namespace vialtro {

struct TRoad::TAxisCache {
    struct TEntry {
        double X, Y, Az;
        // The normal's cosine and sine, made with the entry.
        double NormalCos, NormalSin;
        int Koryfi;
    };

    // A vertex between the first and the last, not an auxiliary one: a
    // corner (its elements shorter than 1 mm in all), or the stations where
    // its curve group starts and ends.
    struct TVertex {
        bool Corner;
        double KKiloPos, X, Y, Alpha, Beta, Delta, Lamda;  // of a corner
        double Start, End;                                  // of a curve group
    };
    std::vector<TVertex> Vertices;
    bool VerticesGathered = false;

    explicit TAxisCache(size_t Expected)
    {
        size_t n = 16;
        while (n < 2 * Expected)
            n *= 2;
        Slots.assign(n, TSlot{});
        Entries.reserve(n / 2);
    }

    // The entry of Station, and whether it was made now (to be filled in);
    // nullptr for a station that is not a number. The entry stays where it
    // is until the next station is asked for.
    TEntry* Find(double Station, bool& Fresh)
    {
        Fresh = false;
        if (std::isnan(Station))
            return nullptr;
        const double key = Station == 0 ? 0.0 : Station;
        // A line asks for its stations in the order in which the line before
        // it made their entries: the entry after the last one found is
        // tried before the table.
        if (const size_t next = Last + 1; next < Entries.size() && Entries[next].Station == key) {
            Last = next;
            return &Entries[next].Entry;
        }
        if (2 * (Entries.size() + 1) > Slots.size())
            Grow();
        const size_t mask = Slots.size() - 1;
        for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            TSlot& s = Slots[i];
            if (s.Entry < 0) {
                s.Station = key;
                s.Entry = static_cast<int32_t>(Entries.size());
                Entries.push_back({key, TEntry{}});
                Fresh = true;
                Last = Entries.size() - 1;
                return &Entries.back().Entry;
            }
            if (s.Station == key) {
                Last = static_cast<size_t>(s.Entry);
                return &Entries[Last].Entry;
            }
        }
    }

private:
    // The table holds the stations and where their entries are; the
    // entries lie in the order they were made, the order in which a line
    // walks its stations, so that the lines after the first read them one
    // after another instead of from all over a table of whole entries.
    struct TSlot {
        double Station = 0;
        int32_t Entry = -1;  // -1: free
    };
    struct TMade {
        double Station;
        TEntry Entry;
    };
    std::vector<TSlot> Slots;
    std::vector<TMade> Entries;
    size_t Last = SIZE_MAX;  // the entry found last

    static size_t Hash(double Key)
    {
        const uint64_t h = std::bit_cast<uint64_t>(Key) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }

    void Grow()
    {
        std::vector<TSlot> old = std::move(Slots);
        Slots.assign(2 * old.size(), TSlot{});
        Entries.reserve(Slots.size() / 2);
        const size_t mask = Slots.size() - 1;
        for (const TSlot& s : old)
            if (s.Entry >= 0)
                for (size_t i = Hash(s.Station) & mask;; i = (i + 1) & mask)
                    if (Slots[i].Entry < 0) {
                        Slots[i] = s;
                        break;
                    }
    }
};

}  // namespace vialtro
