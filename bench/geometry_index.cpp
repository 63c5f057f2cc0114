// The spatial index and the hash tables beside the standard alternatives.
//
// Grid: 1,000,000 random points (a large terrain, 10 km square) in the
// uniform grid at density 1, then 1,000,000 nearest-item and 100,000 circle
// searches; the same points in a k-d tree of nanoflann with the same
// queries in the same run. Each benchmark reports both times and the ratio
// kdtree / grid (above 1: the grid is faster) and checks that both found
// the same items.
//
// Grid with an outlier: 200,000 points clustered about one place (normally
// spread, 50 m) and one more point a million kilometres away, then 200,000
// nearest-item searches about the cluster, in the grid and in the k-d tree.
// Cells sized by the extent alone put the whole cluster into one cell, and
// every search read all of it.
//
// Hash tables: 10,000,000 pair keys (mesh edges between random vertices)
// inserted into a growing table and looked up again, beside
// std::unordered_map with the same keys; the ratio is unordered_map / ours.
#include "core/hash_table.h"
#include "geometry/uniform_grid.h"

#include <benchmark/benchmark.h>
#include <nanoflann.hpp>

#include <chrono>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

using namespace vialtro;

namespace {

constexpr int32_t PointCount = 1000000;
constexpr int32_t NearestQueries = 1000000;
constexpr int32_t CircleQueries = 100000;
constexpr double Side = 10000;
constexpr double CircleRadius = 18;  // about ten points per circle
constexpr int32_t PairKeys = 10000000;

struct TCloud {
    std::vector<double> X, Y;
    size_t kdtree_get_point_count() const { return X.size(); }
    double kdtree_get_pt(size_t i, size_t dim) const { return dim == 0 ? X[i] : Y[i]; }
    template <class B>
    bool kdtree_get_bbox(B&) const
    {
        return false;
    }
};

using TKdTree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, TCloud>, TCloud, 2>;

TCloud RandomPoints(int32_t n, uint32_t seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0, Side);
    TCloud c;
    c.X.resize(static_cast<size_t>(n));
    c.Y.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        c.X[static_cast<size_t>(i)] = u(rng);
        c.Y[static_cast<size_t>(i)] = u(rng);
    }
    return c;
}

const TCloud& Points()
{
    static const TCloud points = RandomPoints(PointCount, 1);
    return points;
}

const TCloud& Queries()
{
    static const TCloud queries = RandomPoints(NearestQueries, 2);
    return queries;
}

std::unique_ptr<gdTGrid2D> BuildGrid()
{
    const TCloud& p = Points();
    auto grid = std::make_unique<gdTGrid2D>(1);
    for (int32_t i = 0; i < PointCount; ++i)
        grid->CreateItem(i, 1, p.X[static_cast<size_t>(i)], p.Y[static_cast<size_t>(i)]);
    grid->Calibrate();
    grid->InsertAll();
    grid->SearchGrid();
    return grid;
}

std::unique_ptr<TKdTree> BuildTree()
{
    auto tree = std::make_unique<TKdTree>(2, Points(), nanoflann::KDTreeSingleIndexAdaptorParams(10));
    tree->buildIndex();
    return tree;
}

gdTGrid2D& Grid()
{
    static const std::unique_ptr<gdTGrid2D> grid = BuildGrid();
    return *grid;
}

TKdTree& Tree()
{
    static const std::unique_ptr<TKdTree> tree = BuildTree();
    return *tree;
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Counter names: ours, theirs and the ratio theirs / ours.
struct TNames {
    const char* Ours;
    const char* Theirs;
    const char* Ratio;
};
constexpr TNames GridNames{"grid_ms", "kdtree_ms", "kdtree_per_grid"};
constexpr TNames TableNames{"hashtable_ms", "unordered_map_ms", "unordered_map_per_hashtable"};

template <class G, class K>
void Compare(benchmark::State& state, const TNames& names, G grid, K other)
{
    double a = 0, b = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const int64_t ca = grid();
        const auto t1 = std::chrono::steady_clock::now();
        const int64_t cb = other();
        const auto t2 = std::chrono::steady_clock::now();
        if (ca != cb)
            state.SkipWithError("the two found different items");
        a += Milliseconds(t1 - t0);
        b += Milliseconds(t2 - t1);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters[names.Ours] = a / n;
    state.counters[names.Theirs] = b / n;
    state.counters[names.Ratio] = a > 0 ? b / a : 0;
}

// The sums of the ids of the items nearest to the first n queries.
int64_t GridNearestSum(gdTGrid2D& grid, const TCloud& q, int32_t n)
{
    int64_t sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        grid.GetClosestItem(q.X[static_cast<size_t>(i)], q.Y[static_cast<size_t>(i)]);
        sum += grid.SearchResult[0].ItemId;
    }
    return sum;
}

int64_t TreeNearestSum(TKdTree& tree, const TCloud& q, int32_t n)
{
    int64_t sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        const double p[2] = {q.X[static_cast<size_t>(i)], q.Y[static_cast<size_t>(i)]};
        uint32_t index = 0;
        double d2 = 0;
        tree.knnSearch(p, 1, &index, &d2);
        sum += static_cast<int64_t>(index);
    }
    return sum;
}

void BM_GridBuild(benchmark::State& state)
{
    Compare(
        state, GridNames, [] { return static_cast<int64_t>(BuildGrid()->ItemsInGrid[0]); },
        [] { return static_cast<int64_t>(BuildTree()->dataset.kdtree_get_point_count()); });
}

void BM_GridNearest(benchmark::State& state)
{
    gdTGrid2D& grid = Grid();
    TKdTree& tree = Tree();
    const TCloud& q = Queries();
    Compare(
        state, GridNames, [&] { return GridNearestSum(grid, q, NearestQueries); },
        [&] { return TreeNearestSum(tree, q, NearestQueries); });
}

void BM_GridCircle(benchmark::State& state)
{
    gdTGrid2D& grid = Grid();
    TKdTree& tree = Tree();
    const TCloud& q = Queries();
    std::vector<std::pair<uint32_t, double>> matches;
    Compare(
        state, GridNames,
        [&] {
            int64_t sum = 0;
            for (int32_t i = 0; i < CircleQueries; ++i) {
                grid.SearchCircle(q.X[static_cast<size_t>(i)], q.Y[static_cast<size_t>(i)], CircleRadius);
                grid.GetItems();
                for (int32_t k = 0; k < grid.SearchResultCount; ++k)
                    sum += grid.SearchResult[static_cast<size_t>(k)].ItemId;
            }
            grid.SearchGrid();
            return sum;
        },
        [&] {
            int64_t sum = 0;
            nanoflann::SearchParams params;
            params.sorted = false;
            for (int32_t i = 0; i < CircleQueries; ++i) {
                const double p[2] = {q.X[static_cast<size_t>(i)], q.Y[static_cast<size_t>(i)]};
                tree.radiusSearch(p, CircleRadius * CircleRadius, matches, params);
                for (const auto& m : matches)
                    sum += static_cast<int64_t>(m.first);
            }
            return sum;
        });
}

constexpr int32_t ClusterCount = 200000;
constexpr int32_t ClusterQueries = 200000;

// The cluster about (5000, 5000) and, last, the far point.
TCloud ClusterWithOutlier(int32_t n, uint32_t seed, bool Outlier)
{
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> u(5000, 50);
    TCloud c;
    for (int32_t i = 0; i < n; ++i) {
        c.X.push_back(u(rng));
        c.Y.push_back(u(rng));
    }
    if (Outlier) {
        c.X.push_back(1e9);
        c.Y.push_back(-1e9);
    }
    return c;
}

const TCloud& Cluster()
{
    static const TCloud points = ClusterWithOutlier(ClusterCount, 4, true);
    return points;
}

void BM_GridNearestBesideAnOutlier(benchmark::State& state)
{
    const TCloud& p = Cluster();
    const TCloud q = ClusterWithOutlier(ClusterQueries, 5, false);
    const auto count = static_cast<int32_t>(p.X.size());
    Compare(
        state, GridNames,
        [&] {
            gdTGrid2D grid(1);
            for (int32_t i = 0; i < count; ++i)
                grid.CreateItem(i, 1, p.X[static_cast<size_t>(i)], p.Y[static_cast<size_t>(i)]);
            grid.Calibrate();
            grid.InsertAll();
            grid.SearchGrid();
            return GridNearestSum(grid, q, ClusterQueries);
        },
        [&] {
            TKdTree tree(2, p, nanoflann::KDTreeSingleIndexAdaptorParams(10));
            tree.buildIndex();
            return TreeNearestSum(tree, q, ClusterQueries);
        });
}

// Edges between random vertices of a ten-million-edge mesh.
const std::vector<std::pair<int32_t, int32_t>>& Keys()
{
    static const std::vector<std::pair<int32_t, int32_t>> keys = [] {
        std::mt19937 rng(3);
        std::uniform_int_distribution<int32_t> v(0, 5000000);
        std::vector<std::pair<int32_t, int32_t>> k(PairKeys);
        for (auto& e : k)
            e = {v(rng), v(rng)};
        return k;
    }();
    return keys;
}

void BM_PairHashTable(benchmark::State& state)
{
    const auto& keys = Keys();
    Compare(
        state, TableNames,
        [&] {
            hash_table::htTHashTable t(1000);
            for (int32_t i = 0; i < PairKeys; ++i)
                t.InsertItem(keys[static_cast<size_t>(i)].first, keys[static_cast<size_t>(i)].second, i);
            int64_t sum = 0, v = 0;
            for (const auto& k : keys)
                if (t.QueryItem(k.first, k.second, v))
                    sum += v;
            return sum;
        },
        [&] {
            std::unordered_map<uint64_t, int64_t> m(1000);
            auto key = [](const std::pair<int32_t, int32_t>& k) {
                return (static_cast<uint64_t>(static_cast<uint32_t>(k.first)) << 32) | static_cast<uint32_t>(k.second);
            };
            for (int32_t i = 0; i < PairKeys; ++i)
                m[key(keys[static_cast<size_t>(i)])] = i;
            int64_t sum = 0;
            for (const auto& k : keys) {
                const auto it = m.find(key(k));
                if (it != m.end())
                    sum += it->second;
            }
            return sum;
        });
}

}  // namespace

BENCHMARK(BM_GridBuild)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GridNearest)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GridCircle)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GridNearestBesideAnOutlier)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PairHashTable)->Unit(benchmark::kMillisecond)->Iterations(1);
