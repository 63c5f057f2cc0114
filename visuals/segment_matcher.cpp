#include "visuals/segment_matcher.h"

#include <algorithm>

namespace vialtro {
namespace {

// Two parts of the rows being matched: Row1[P1, P1 + N1) against
// Row2[P2, P2 + N2). A part with N1 < 0 stands for the common run of
// length N2 that the node above put between its two children.
struct TPart {
    int32_t P1, N1, P2, N2;
};

struct TRun {
    int32_t Pos1 = 0, Pos2 = 0, Length = 0;
};

// The longest run common to both parts; among the longest the one that
// starts first in the second part, and there at its first place in the
// first part. Every maximal run lies on one diagonal j - i; a longest run is
// maximal, so scanning the diagonals' maximal runs finds it.
TRun LongestCommonRun(std::span<const int32_t> Row1, std::span<const int32_t> Row2, const TPart& P)
{
    TRun best;
    for (int32_t d = -(P.N1 - 1); d <= P.N2 - 1; ++d) {
        int32_t i = d < 0 ? -d : 0;
        int32_t j = i + d;
        int32_t runStart = -1;
        for (; i <= P.N1 && j <= P.N2; ++i, ++j) {
            const bool same = i < P.N1 && j < P.N2 && Row1[size_t(P.P1 + i)] == Row2[size_t(P.P2 + j)];
            if (same) {
                if (runStart < 0)
                    runStart = i;
                continue;
            }
            if (runStart >= 0) {
                const int32_t length = i - runStart, pos2 = runStart + d;
                if (length > best.Length || (length == best.Length && (pos2 < best.Pos2 ||
                                                                      (pos2 == best.Pos2 && runStart < best.Pos1))))
                    best = {runStart, pos2, length};
                runStart = -1;
            }
        }
    }
    return best;
}

}  // namespace

TMatchResults MatchSegments(std::span<const int32_t> Row1, std::span<const int32_t> Row2)
{
    TMatchResult result;
    // Depth first, left part before the run before the right part; the
    // explicit stack keeps long rows off the call stack.
    std::vector<TPart> stack{{0, int32_t(Row1.size()), 0, int32_t(Row2.size())}};
    while (!stack.empty()) {
        const TPart part = stack.back();
        stack.pop_back();
        if (part.N1 < 0) {
            result.Groups1.Append(part.N2);
            result.Groups2.Append(part.N2);
            continue;
        }
        const TRun run = LongestCommonRun(Row1, Row2, part);
        if (run.Length == 0) {
            result.Groups1.Append(part.N1);
            result.Groups2.Append(part.N2);
            continue;
        }
        const int32_t after1 = run.Pos1 + run.Length, after2 = run.Pos2 + run.Length;
        stack.push_back({part.P1 + after1, part.N1 - after1, part.P2 + after2, part.N2 - after2});
        stack.push_back({0, -1, 0, run.Length});
        stack.push_back({part.P1, run.Pos1, part.P2, run.Pos2});
    }
    TMatchResults results;
    results.push_back(std::move(result));
    return results;
}

TMatchResults ExpandMatchResults(const TMatchResults& Results)
{
    TMatchResults expanded(Results.size());
    for (size_t r = 0; r < Results.size(); ++r) {
        const TMatchResult& source = Results[r];
        TIntegerList& steps1 = expanded[r].Groups1;
        TIntegerList& steps2 = expanded[r].Groups2;
        const auto step = [&](int32_t A, int32_t B, int32_t Times) {
            for (int32_t k = 0; k < Times; ++k) {
                steps1.Append(A);
                steps2.Append(B);
            }
        };
        const int32_t n = std::min(source.Groups1.Count(), source.Groups2.Count());
        for (int32_t i = 0; i < n; ++i) {
            const int32_t a = source.Groups1[i], b = source.Groups2[i];
            if (a == b)
                step(1, 1, a);
            else if (a == 0 || a == 1)
                step(a, b, 1);
            else if (a < b) {
                step(1, 1, a);
                step(0, b - a, 1);
            } else {
                step(1, 1, b);
                step(1, 0, a - b);
            }
        }
    }
    return expanded;
}

}  // namespace vialtro
