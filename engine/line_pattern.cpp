/*
 * Builds composite line patterns, appends shapes to them and copies patterns. Shape entries live
 * in parallel arrays indexed alike, so one insertion writes the same slot in each, and Count marks
 * where the next goes.
 */
#include "engine/line_pattern.h"

#include "engine/current_state.h"
#include "engine/state_setters.h"

#include <algorithm>

namespace polyra {

vcTLinePattern::vcTLinePattern(std::span<const double> Segments)
    : Composite(true), Pattern(0xFFFFFFFFu), Segment(Segments.begin(), Segments.end()),
      SegmentCount(int32_t(Segments.size()))
{
    // Lengths 5, 2, 1, 2 sum to dashes 6 and gaps 4, giving SegmentLength 10 and Axis 2; an empty
    // span gives Axis 0.
    double dashes = 0, gaps = 0;
    for (size_t i = 0; i < Segments.size(); ++i) {
        SegmentLength += Segments[i];
        (i % 2 == 0 ? dashes : gaps) += Segments[i];
    }
    Axis = dashes == 0 ? 0 : (gaps == 0 ? 1 : 2);
}

void vcTLinePattern::InsertShape(vcTShape* AShape, double AX, double AY, double AAngle, double AScale, double AStep)
{
    // A negative Count is taken as empty, so the entry lands in slot 0.
    const size_t k = size_t(std::max(0, Count));
    // Every full array grows by 16 (the arrays are public, so each is checked).
    if (k >= Shape.size())
        Shape.resize(k + 16, nullptr);
    for (std::vector<double>* a : {&X, &Y, &Angle, &Scale, &Step})
        if (k >= a->size())
            a->resize(k + 16, 0.0);
    Shape[k] = AShape;
    X[k] = AX;
    Y[k] = AY;
    Angle[k] = AAngle;
    Scale[k] = AScale;
    Step[k] = AStep;
    Count = int32_t(k) + 1;
}

void vcTLinePattern::InsertShape(vcTShape* AShape, double AX, double AY, double AStep)
{
    InsertShape(AShape, AX, AY, 0, 1, AStep);
}

void vcTLinePattern::CopyFrom(const vcTLinePattern& Source)
{
    // vector::assign must not be given iterators into the vector itself.
    if (&Source == this)
        return;
    Composite = Source.Composite;
    if (this == &vcCurrentState.LinePattern && !Source.Composite)
        vcBuildLinePatternTables(Source.Pattern);
    else
        Pattern = Source.Pattern;
    // Yields exactly Count elements: with Count 3, a source of 19 is cut to 3, and one of 2 is
    // padded with a zero or null.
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
