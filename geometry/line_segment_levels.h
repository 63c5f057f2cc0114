#pragma once
// The level ranges of the segments (j, j + 1) of an ordinate line in a
// tree over blocks of sixteen segments: the segments whose range holds a
// level are found in order in logarithmic time each, instead of walking
// every segment. A range covering
// several segments is the range of a connected run of them, so it holds a
// crossing of every level within it; the ranges are widened beyond the
// tolerance of the line's exact tests, which decide. Private to the line.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace vialtro::detail {

// The level range of the segment between heights a and b, widened beyond
// the tolerance of the line's exact tests; the whole axis when a height is
// missing.
inline void WidenedLevelRange(double a, double b, double& low, double& high)
{
    if (std::isnan(a) || std::isnan(b)) {
        low = -std::numeric_limits<double>::infinity();
        high = std::numeric_limits<double>::infinity();
        return;
    }
    const double lo = std::min(a, b), hi = std::max(a, b);
    low = lo - (2 * 1e-4 + std::fabs(lo) * 1e-12);
    high = hi + (2 * 1e-4 + std::fabs(hi) * 1e-12);
}

class TSegmentLevels {
public:
    // Points 0 .. points - 1 with their heights y(i).
    template <class TY>
    TSegmentLevels(size_t points, TY y)
    {
        FSegments = points >= 2 ? points - 1 : 0;
        FSegLow.resize(FSegments);
        FSegHigh.resize(FSegments);
        for (size_t j = 0; j < FSegments; ++j)
            WidenedLevelRange(y(j), y(j + 1), FSegLow[j], FSegHigh[j]);
        // The tree's leaves are blocks of Block segments, read in a row.
        const size_t blocks = (FSegments + Block - 1) / Block;
        while (FSize < blocks)
            FSize *= 2;
        FLow.assign(2 * FSize, std::numeric_limits<double>::infinity());
        FHigh.assign(2 * FSize, -std::numeric_limits<double>::infinity());
        for (size_t j = 0; j < FSegments; ++j) {
            const size_t leaf = FSize + j / Block;
            FLow[leaf] = std::min(FLow[leaf], FSegLow[j]);
            FHigh[leaf] = std::max(FHigh[leaf], FSegHigh[j]);
        }
        for (size_t i = FSize - 1; i >= 1; --i) {
            FLow[i] = std::min(FLow[2 * i], FLow[2 * i + 1]);
            FHigh[i] = std::max(FHigh[2 * i], FHigh[2 * i + 1]);
        }
    }

    size_t Segments() const { return FSegments; }

    // The first segment from `from` up to `to` (forward) or down to it
    // whose range holds the level and which passes test(j); false when
    // none does.
    template <class TTest>
    bool First(size_t from, size_t to, bool forward, double level, TTest test) const
    {
        if (FSegments == 0)
            return false;
        const size_t lo = forward ? from : to, hi = forward ? to : from;
        if (lo > hi || hi >= FSegments)
            return false;
        return Visit(1, 0, FSize - 1, lo, hi, forward, level, test);
    }

    // Every segment whose range holds the level, in order, given to visit.
    template <class TVisit>
    void ForEach(double level, TVisit visit) const
    {
        if (FSegments > 0)
            First(0, FSegments - 1, true, level, [&](size_t j) {
                visit(j);
                return false;
            });
    }

private:
    static constexpr size_t Block = 16;

    // Blocks nodeLo .. nodeHi under node; lo .. hi are segments.
    template <class TTest>
    bool Visit(size_t node, size_t nodeLo, size_t nodeHi, size_t lo, size_t hi, bool forward, double level,
               TTest& test) const
    {
        if ((nodeHi + 1) * Block <= lo || nodeLo * Block > hi || !(FLow[node] <= level && level <= FHigh[node]))
            return false;
        if (nodeLo == nodeHi) {
            const size_t first = std::max(lo, nodeLo * Block), last = std::min({hi, nodeLo * Block + Block - 1});
            if (forward) {
                for (size_t j = first; j <= last; ++j)
                    if (FSegLow[j] <= level && level <= FSegHigh[j] && test(j))
                        return true;
            } else {
                for (size_t j = last + 1; j-- > first;)
                    if (FSegLow[j] <= level && level <= FSegHigh[j] && test(j))
                        return true;
            }
            return false;
        }
        const size_t mid = (nodeLo + nodeHi) / 2;
        if (forward)
            return Visit(2 * node, nodeLo, mid, lo, hi, forward, level, test) ||
                   Visit(2 * node + 1, mid + 1, nodeHi, lo, hi, forward, level, test);
        return Visit(2 * node + 1, mid + 1, nodeHi, lo, hi, forward, level, test) ||
               Visit(2 * node, nodeLo, mid, lo, hi, forward, level, test);
    }

    size_t FSegments = 0;
    size_t FSize = 1;
    std::vector<double> FLow, FHigh;        // the tree over the blocks
    std::vector<double> FSegLow, FSegHigh;  // each segment's range
};

}  // namespace vialtro::detail

namespace vialtro::detail {

// The segments (j, j + 1) of an ordinate line filed by bands of height:
// band k of a tier holds, in order, every segment whose widened level range
// reaches into it, so that a level's candidates are read in a row from one
// band of each tier rather than found by a descent of the tree for each of
// them. The first tier's bands are about as high as a typical sloping
// segment, each further tier's four times as high, up to one band over
// the whole range; a segment is filed in the first tier where it reaches
// over at most four bands, so that a steep jump or a huge value costs one
// entry and a level's band holds little more than the segments that cross
// it. Segments with a height that is not finite (a missing or infinite
// value) are kept apart, candidates of every level their range holds.
// Private to the line.
class TSegmentBands {
public:
    template <class TY>
    TSegmentBands(size_t points, TY y)
    {
        const size_t segments = points >= 2 ? points - 1 : 0;
        FLow.resize(segments);
        FHigh.resize(segments);
        std::vector<double> sloping, flat;
        double low = std::numeric_limits<double>::infinity(), high = -low;
        const auto apart = [this](size_t j) { return !std::isfinite(FLow[j]) || !std::isfinite(FHigh[j]); };
        for (size_t j = 0; j < segments; ++j) {
            const double a = y(j), b = y(j + 1);
            WidenedLevelRange(a, b, FLow[j], FHigh[j]);
            if (apart(j))
                continue;
            low = std::min(low, FLow[j]);
            high = std::max(high, FHigh[j]);
            (std::fabs(a - b) >= 1e-4 ? sloping : flat).push_back(FHigh[j] - FLow[j]);
        }
        // The first tier's step: the median sloping segment's height, at
        // least the range over twice the segments.
        std::vector<double>& heights = sloping.empty() ? flat : sloping;
        const double range = high - low;
        double step = 0;
        if (!heights.empty() && std::isfinite(range) && range > 0) {
            const auto middle = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2);
            std::nth_element(heights.begin(), middle, heights.end());
            step = std::max(*middle, range / (2.0 * static_cast<double>(segments)));
        }
        FBase = std::isfinite(low) ? low : 0;
        for (;;) {
            TTier tier;
            const double bands = step > 0 ? range / step : 0;
            if (std::isfinite(bands) && bands >= 1 && std::isfinite(step)) {
                tier.Bands = static_cast<uint32_t>(bands) + 1;
                tier.Step = step;
            }
            FTiers.push_back(std::move(tier));
            if (FTiers.back().Bands == 1)
                break;
            step *= WideSpan;
        }
        // Each segment's tier and bands; counted, then filed in order.
        std::vector<uint8_t> tierOf(segments, 0);
        for (TTier& t : FTiers)
            t.Start.assign(size_t(t.Bands) + 1, 0);
        for (size_t j = 0; j < segments; ++j) {
            if (apart(j)) {
                FApart.push_back(static_cast<uint32_t>(j));
                continue;
            }
            size_t m = 0;
            while (m + 1 < FTiers.size() && Band(FTiers[m], FHigh[j]) - Band(FTiers[m], FLow[j]) >= WideSpan)
                ++m;
            tierOf[j] = static_cast<uint8_t>(m);
            TTier& t = FTiers[m];
            for (uint32_t k = Band(t, FLow[j]), last = Band(t, FHigh[j]); k <= last; ++k)
                ++t.Start[size_t(k) + 1];
        }
        std::vector<std::vector<uint32_t>> fill;
        for (TTier& t : FTiers) {
            for (size_t k = 0; k < t.Bands; ++k)
                t.Start[k + 1] += t.Start[k];
            t.Entries.resize(t.Start[t.Bands]);
            fill.emplace_back(t.Start.begin(), t.Start.end() - 1);
        }
        for (size_t j = 0; j < segments; ++j) {
            if (apart(j))
                continue;
            TTier& t = FTiers[tierOf[j]];
            std::vector<uint32_t>& at = fill[tierOf[j]];
            for (uint32_t k = Band(t, FLow[j]), last = Band(t, FHigh[j]); k <= last; ++k)
                t.Entries[at[k]++] = {FLow[j], FHigh[j], static_cast<uint32_t>(j)};
        }
    }

    size_t Segments() const { return FLow.size(); }

    // An upper bound of the segments ForEach gives for the level.
    size_t Candidates(double level) const
    {
        size_t n = FApart.size();
        for (const TTier& t : FTiers) {
            const uint32_t k = Band(t, level);
            n += t.Start[k + 1] - t.Start[k];
        }
        return n;
    }

    // Every segment whose range holds the level, in order, given to visit.
    template <class TVisit>
    void ForEach(double level, TVisit visit) const
    {
        // The lists to merge: one band of each tier holding any, and the
        // segments kept apart.
        struct TRun {
            const TEntry* At;
            const TEntry* End;
        };
        TRun runs[MaxTiers];
        size_t count = 0;
        for (const TTier& t : FTiers) {
            const uint32_t k = Band(t, level);
            if (t.Start[k] < t.Start[k + 1])
                runs[count++] = {t.Entries.data() + t.Start[k], t.Entries.data() + t.Start[k + 1]};
        }
        const uint32_t* apart = FApart.data();
        const uint32_t* const apartEnd = apart + FApart.size();
        if (count == 1 && apart == apartEnd) {
            // One list, as a line of like segments has it.
            for (const TEntry* e = runs[0].At; e < runs[0].End; ++e)
                if (e->Low <= level && level <= e->High)
                    visit(static_cast<size_t>(e->Segment));
            return;
        }
        for (;;) {
            size_t best = count;
            uint32_t segment = apart < apartEnd ? *apart : UINT32_MAX;
            for (size_t r = 0; r < count; ++r)
                if (runs[r].At < runs[r].End && runs[r].At->Segment < segment) {
                    segment = runs[r].At->Segment;
                    best = r;
                }
            if (best < count) {
                const TEntry& e = *runs[best].At++;
                if (e.Low <= level && level <= e.High)
                    visit(static_cast<size_t>(segment));
            } else if (apart < apartEnd) {
                if (FLow[segment] <= level && level <= FHigh[segment])
                    visit(static_cast<size_t>(segment));
                ++apart;
            } else {
                return;
            }
        }
    }

private:
    // A segment reaching over more bands of a tier than this goes to the
    // next tier, whose bands are as much higher.
    static constexpr uint32_t WideSpan = 4;
    // Tiers enough for any number of segments a line may hold.
    static constexpr size_t MaxTiers = 24;
    struct TEntry {
        double Low, High;
        uint32_t Segment;
    };
    struct TTier {
        double Step = 1;
        uint32_t Bands = 1;
        std::vector<uint32_t> Start;  // band k's entries: Start[k] .. Start[k + 1] - 1
        std::vector<TEntry> Entries;
    };
    // The band of a value: rising with the value (so that a range holding a
    // level is filed in the level's band), the ends taking what lies beyond.
    uint32_t Band(const TTier& t, double v) const
    {
        const double b = (v - FBase) / t.Step;
        if (!(b > 0))
            return 0;
        if (b >= static_cast<double>(t.Bands - 1))
            return t.Bands - 1;
        return static_cast<uint32_t>(b);
    }

    double FBase = 0;
    std::vector<TTier> FTiers;
    std::vector<uint32_t> FApart;     // the segments of every level, in order
    std::vector<double> FLow, FHigh;  // each segment's widened range
};

}  // namespace vialtro::detail
