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
#include <limits>
#include <vector>

namespace vialtro::detail {

class TSegmentLevels {
public:
    // Points 0 .. points - 1 with their heights y(i).
    template <class TY>
    TSegmentLevels(size_t points, TY y)
    {
        FSegments = points >= 2 ? points - 1 : 0;
        FSegLow.resize(FSegments);
        FSegHigh.resize(FSegments);
        for (size_t j = 0; j < FSegments; ++j) {
            const double a = y(j), b = y(j + 1);
            if (std::isnan(a) || std::isnan(b)) {
                FSegLow[j] = -std::numeric_limits<double>::infinity();
                FSegHigh[j] = std::numeric_limits<double>::infinity();
                continue;
            }
            const double lo = std::min(a, b), hi = std::max(a, b);
            FSegLow[j] = lo - (2 * 1e-4 + std::fabs(lo) * 1e-12);
            FSegHigh[j] = hi + (2 * 1e-4 + std::fabs(hi) * 1e-12);
        }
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
