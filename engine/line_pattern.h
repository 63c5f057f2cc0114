#pragma once
// A line pattern: either a simple pattern, a 32-bit stipple mask the line
// rasteriser repeats pixel by pixel (position i of the 32-position period is
// drawn when bit 31 - i is set; $FFFFFFFF is solid), or a composite pattern of
// dash and gap lengths in world units with small symbols placed along the
// line. The current state owns one line pattern whose content vcSetLinePattern
// replaces.
#include <cstdint>
#include <span>
#include <vector>

namespace polyra {

class vcTShape;

class vcTLinePattern {
public:
    bool Composite = false;
    uint32_t Pattern = 0;
    // Composite patterns: dash and gap lengths alternating (dashes at even
    // indices), their count and sum, and the axis kind (0 no axis, 1 solid
    // axis, 2 dashed axis).
    std::vector<double> Segment;
    int32_t SegmentCount = 0;
    double SegmentLength = 0;
    int32_t Axis = 0;
    // The shapes set along the line (not owned; they must outlive every
    // pattern that refers to them) with their distance along the line,
    // offset to the left, angle, scale and repeat step; Count shapes are in
    // use, the arrays may be longer.
    std::vector<vcTShape*> Shape;
    std::vector<double> X;
    std::vector<double> Y;
    std::vector<double> Angle;
    std::vector<double> Scale;
    std::vector<double> Step;
    int32_t Count = 0;

    vcTLinePattern() = default;
    // A simple pattern with this mask.
    explicit vcTLinePattern(uint32_t APattern) : Pattern(APattern) {}
    // A composite pattern of these dash and gap lengths: mask $FFFFFFFF,
    // SegmentLength their sum, no shapes, and Axis 0 when the dashes sum to
    // exactly 0, else 1 when the gaps do, else 2.
    explicit vcTLinePattern(std::span<const double> Segments);

    // Appends a shape entry (a full set of shape arrays grows by 16 first).
    void InsertShape(vcTShape* AShape, double AX, double AY, double AAngle, double AScale, double AStep);
    void InsertShape(vcTShape* AShape, double AX, double AY, double AStep);

    // Copies the content. Into the current state's line pattern a simple
    // mask is installed through vcBuildLinePatternTables, which rebuilds the
    // rasteriser's pattern tables (and does nothing when the mask is
    // unchanged). The shapes are shared, not copied.
    void CopyFrom(const vcTLinePattern& Source);
};

}  // namespace polyra
