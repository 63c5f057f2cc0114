#include "engine/line_pattern.h"

#include "engine/current_state.h"
#include "engine/state_setters.h"

#include <algorithm>

namespace polyra {

void vcTLinePattern::CopyFrom(const vcTLinePattern& Source)
{
    if (&Source == this)
        return;
    Composite = Source.Composite;
    if (this == &vcCurrentState.LinePattern && !Source.Composite)
        vcBuildLinePatternTables(Source.Pattern);
    else
        Pattern = Source.Pattern;
    auto copy = [](auto& To, const auto& From, int32_t Count) {
        size_t n = static_cast<size_t>(std::max(0, Count));
        To.assign(From.begin(), From.begin() + std::min(n, From.size()));
        To.resize(n);
    };
    SegmentCount = Source.SegmentCount;
    SegmentLength = Source.SegmentLength;
    copy(Segment, Source.Segment, SegmentCount);
    Axis = Source.Axis;
    Count = Source.Count;
    copy(Shape, Source.Shape, Count);
    copy(X, Source.X, Count);
    copy(Y, Source.Y, Count);
    copy(Angle, Source.Angle, Count);
    copy(Scale, Source.Scale, Count);
    copy(Step, Source.Step, Count);
}

}  // namespace polyra
