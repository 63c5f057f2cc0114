#pragma once
// Sight-distance markers of a road model: an observer on the middle of the
// first lane of one side, 0.5 m above the road, an obstacle at the end of
// the available sight distance that side looks along, and a dashed stripe
// (2 m dashes, 1 m gaps, 1 m wide) painted on the road between them.
//
// The stripe samples the road as the painted road stripes do (a fixed step,
// every cross section passed, simplification that keeps the samples on
// sections); each of its vertices holds the surface point lifted 0.05 m
// (WorldS) and 0.5 m (WorldG) along the surface's up vector.
#include "engine/colors.h"
#include "engine/vector_types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

class TCSectionList;
class TCSectionStripe;

struct TT3dVisibilityStripeVertex {
    polyra::vcTVector2 Pos{};  // lateral distance, position along the road
    polyra::vcTVector3 WorldS{};
    polyra::vcTVector3 WorldG{};
};

struct TT3dVisibilityStripeTriangle {
    int32_t Indices[3] = {0, 0, 0};
};

class TT3dVisibilityStripe {
public:
    explicit TT3dVisibilityStripe(TCSectionList* AOwner);
    ~TT3dVisibilityStripe();
    TT3dVisibilityStripe(const TT3dVisibilityStripe&) = delete;
    TT3dVisibilityStripe& operator=(const TT3dVisibilityStripe&) = delete;

    double RangeLo() const { return FRangeLo; }
    double RangeHi() const { return FRangeHi; }
    double Displacement() const { return FDisplacement; }
    bool RoadAsSource() const { return FRoadAsSource; }
    bool Invalidated() const { return FInvalidated; }
    void SetRangeLo(double Value);
    void SetRangeHi(double Value);
    void SetDisplacement(double Value);
    void SetRoadAsSource(bool Value);
    void Invalidate() { FInvalidated = true; }
    // Rebuilds the dashes when invalidated; a range of no length gives none.
    void Generate();
    // Whether P (road coordinates) lies in a triangle of the stripe.
    bool ContainsPoint(const polyra::vcTVector2& P) const;

    TCSectionList* Owner;
    polyra::vcTColor4 Color{1, 1, 1, 1};
    std::vector<TT3dVisibilityStripeVertex> Vertices;
    int32_t VertexCount = 0;
    std::vector<TT3dVisibilityStripeTriangle> Triangles;
    int32_t TriangleCount = 0;

private:
    double FRangeLo = 0, FRangeHi = 0, FDisplacement = 0;
    bool FRoadAsSource = false;
    bool FInvalidated = true;
    // The road stripe whose sampling and dashes the stripe is made of.
    std::unique_ptr<TCSectionStripe> Sampler;
};

class TT3dVisibilityMarker {
public:
    explicit TT3dVisibilityMarker(TCSectionList* AOwner);
    ~TT3dVisibilityMarker();
    TT3dVisibilityMarker(const TT3dVisibilityMarker&) = delete;
    TT3dVisibilityMarker& operator=(const TT3dVisibilityMarker&) = delete;

    int32_t Side() const { return FSide; }
    double Position() const { return FPosition; }
    bool Invalidated() const { return FInvalidated; }
    // Each invalidates only when the value changes.
    void SetSide(int32_t Value);
    void SetPosition(double Value);
    void Invalidate() { FInvalidated = true; }
    void Generate();

    TCSectionList* Owner;
    bool Valid = false;
    polyra::vcTMatrix4 Transform{};
    bool ObstacleVisible = false;
    double ObstacleDistance = 0;
    polyra::vcTMatrix4 ObstacleTransform{};
    std::unique_ptr<TT3dVisibilityStripe> Stripe;

private:
    int32_t FSide = 0;
    double FPosition = 0;
    bool FInvalidated = true;
};

}  // namespace vialtro
