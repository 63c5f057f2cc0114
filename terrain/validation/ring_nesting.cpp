#include "terrain/validation/ring_nesting.h"

#include "geometry/plane_geometry.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

std::vector<std::vector<int32_t>> RingsHoldingVertices(const std::vector<TRingXY>& Rings)
{
    const size_t n = Rings.size();
    std::vector<std::vector<int32_t>> held(n);
    struct TBox {
        double X0 = HUGE_VAL, Y0 = HUGE_VAL, X1 = -HUGE_VAL, Y1 = -HUGE_VAL;
    };
    std::vector<TBox> box(n);
    TBox all;
    size_t holders = 0;
    for (size_t k = 0; k < n; ++k) {
        const TRingXY& r = Rings[k];
        for (size_t v = 0; v < std::min(r.X.size(), r.Y.size()); ++v) {
            box[k].X0 = std::min(box[k].X0, r.X[v]);
            box[k].Y0 = std::min(box[k].Y0, r.Y[v]);
            box[k].X1 = std::max(box[k].X1, r.X[v]);
            box[k].Y1 = std::max(box[k].Y1, r.Y[v]);
        }
        all.X0 = std::min(all.X0, box[k].X0);
        all.Y0 = std::min(all.Y0, box[k].Y0);
        all.X1 = std::max(all.X1, box[k].X1);
        all.Y1 = std::max(all.Y1, box[k].Y1);
        if (r.X.size() >= 3 && r.Y.size() >= 3) ++holders;
    }
    if (holders == 0) return held;
    // About one cell per ring; a box that is not finite covers every cell.
    const int32_t side = static_cast<int32_t>(std::clamp(std::ceil(std::sqrt(static_cast<double>(holders))), 1.0, 1024.0));
    const double w = all.X1 - all.X0, h = all.Y1 - all.Y0;
    const bool finite = std::isfinite(w) && std::isfinite(h);
    auto cell = [&](double v, double lo, double span) -> int32_t {
        if (!finite || !(span > 0)) return 0;
        const double f = std::floor((v - lo) / span * side);
        if (!(f >= 0)) return 0;
        return f >= side - 1 ? side - 1 : static_cast<int32_t>(f);
    };
    // The rings whose box covers each cell, cell by cell.
    const size_t cells = static_cast<size_t>(side) * static_cast<size_t>(side);
    std::vector<int32_t> start(cells + 1, 0), list;
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int32_t> fill(start.begin(), start.end() - 1);
        for (size_t k = 0; k < n; ++k) {
            if (Rings[k].X.size() < 3 || Rings[k].Y.size() < 3) continue;
            const int32_t x0 = cell(box[k].X0, all.X0, w), x1 = cell(box[k].X1, all.X0, w);
            const int32_t y0 = cell(box[k].Y0, all.Y0, h), y1 = cell(box[k].Y1, all.Y0, h);
            for (int32_t y = y0; y <= y1; ++y)
                for (int32_t x = x0; x <= x1; ++x) {
                    const size_t c = static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x);
                    if (pass == 0)
                        ++start[c + 1];
                    else
                        list[static_cast<size_t>(fill[c]++)] = static_cast<int32_t>(k);
                }
        }
        if (pass == 0) {
            for (size_t c = 0; c < cells; ++c) start[c + 1] += start[c];
            list.resize(static_cast<size_t>(start[cells]));
        }
    }
    // Each ring's vertices against the rings of their cells; a pair is
    // settled by its first vertex inside.
    std::vector<size_t> settled(n, SIZE_MAX);
    for (size_t j = 0; j < n; ++j) {
        const TRingXY& r = Rings[j];
        for (size_t v = 0; v < std::min(r.X.size(), r.Y.size()); ++v) {
            const double x = r.X[v], y = r.Y[v];
            const size_t c = static_cast<size_t>(cell(y, all.Y0, h)) * static_cast<size_t>(side) +
                             static_cast<size_t>(cell(x, all.X0, w));
            for (int32_t e = start[c]; e < start[c + 1]; ++e) {
                const auto k = static_cast<size_t>(list[static_cast<size_t>(e)]);
                if (k == j || settled[k] == j) continue;
                const TBox& b = box[k];
                if (x >= b.X0 && x <= b.X1 && y >= b.Y0 && y <= b.Y1 && PointInPolygonXY(x, y, Rings[k].X, Rings[k].Y)) {
                    settled[k] = j;
                    held[j].push_back(static_cast<int32_t>(k));
                }
            }
        }
        std::sort(held[j].begin(), held[j].end());
    }
    return held;
}

}  // namespace vialtro
