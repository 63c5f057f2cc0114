/*
 * Cuts a copy of the polygon by one side of the rectangle after another, each pass walking the
 * closed outline that the previous pass left and stopping early once nothing remains.
 */
#include "engine/polygon_clip_2d.h"

#include <cmath>

namespace polyra {

std::vector<vcTVector2> vcClipPolygonToRect(const std::vector<vcTVector2>& Polygon, double Left, double Top,
                                            double Right, double Bottom)
{
    // An infinite coordinate would turn the interpolation below into infinity over infinity, which
    // is NaN.
    for (const vcTVector2& p : Polygon)
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            return {};
    std::vector<vcTVector2> in = Polygon, out;
    // Side 0 left, 1 top, 2 right, 3 bottom; the crossing is interpolated
    // from the inside end, so a far vertex costs no precision inside.
    for (int side = 0; side < 4 && !in.empty(); ++side) {
        auto inside = [&](const vcTVector2& p) {
            switch (side) {
            case 0: return p.X >= Left;
            case 1: return p.Y >= Top;
            case 2: return p.X <= Right;
            default: return p.Y <= Bottom;
            }
        };
        auto crossing = [&](const vcTVector2& a, const vcTVector2& b) {
            const bool vertical = side == 0 || side == 2;
            const double edge = side == 0 ? Left : side == 1 ? Top : side == 2 ? Right : Bottom;
            const double da = vertical ? a.X - edge : a.Y - edge;
            const double db = vertical ? b.X - edge : b.Y - edge;
            // The inside test includes the side itself, so da and db never cancel to a zero
            // divisor. With Left 0, a.X 30 and b.X -10, t is 30 / 40 = 0.75.
            const double t = da / (da - db);
            vcTVector2 r;
            if (vertical) {
                // Stored exactly, not interpolated, so rounding cannot push the new vertex off the
                // side.
                r.X = edge;
                r.Y = a.Y + t * (b.Y - a.Y);
            } else {
                r.X = a.X + t * (b.X - a.X);
                r.Y = edge;
            }
            return r;
        };
        out.clear();
        const size_t n = in.size();
        for (size_t i = 0; i < n; ++i) {
            const vcTVector2& a = in[i];
            const vcTVector2& b = in[(i + 1) % n];
            const bool ia = inside(a), ib = inside(b);
            if (ia) {
                out.push_back(a);
                if (!ib)
                    out.push_back(crossing(a, b));
            } else if (ib) {
                // Only the entry point is added here; b itself follows when it becomes a.
                out.push_back(crossing(b, a));
            }
        }
        std::swap(in, out);
    }
    if (in.size() < 3)
        in.clear();
    return in;
}

}  // namespace polyra
