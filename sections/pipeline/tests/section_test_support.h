#pragma once
// What the closing, topsoil and rounding tests share: lines set from
// coordinate lists and the texts of the section's messages.
#include "sections/curve.h"
#include "sections/tests/curve_fixture.h"

#include <string>
#include <utility>
#include <vector>

namespace vialtro::testing {

using TXY = std::vector<std::pair<double, double>>;

// The line's points replaced by plain points at pts.
inline void SetPoints(TCurve* c, const TXY& pts)
{
    c->ClearPoints();
    for (auto [x, y] : pts)
        c->NewPoint(-1, spPoint, x, y, 0);
    c->ReCalcLimits();
}

// Message i's text without the kind and the section in front.
inline std::string MessageText(const TCurveTestSet& set, size_t i)
{
    const std::string t = set.Texts().at(i);
    const size_t at = t.find(": ");
    return at == std::string::npos ? t : t.substr(at + 2);
}

}  // namespace vialtro::testing
