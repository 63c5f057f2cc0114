#pragma once
// What a road stripe reads of the road model it lies on: the model's
// sections by index in station order, its frames, its surface points and
// its scene object's space, tree and stripe texture, and the stripe tuning
// switches (sampling step, simplification and its tolerance).
#include "view3d/road/road_model.h"

namespace vialtro {

// The lamp model's level of detail at a distance from the eye: 0 (the
// finest) below 50 m, 1 below 200 m, else 2; always 0 without ModelsLod.
int32_t LampLevelOfDetail(double Distance, bool Lod);

class TCSectionListStripeRoad : public TCSectionStripeRoad {
public:
    explicit TCSectionListStripeRoad(const TCSectionList* AModel) : Model(AModel) {}

    std::pair<int32_t, int32_t> GetCSectionsFromPosition(double Position) const override;
    double CSectionPosition(int32_t CSection) const override;
    int32_t NextCSection(int32_t CSection) const override;
    TT3dRoadFrame GetFrame(double Position) const override;
    bool GetPointFromDistance(double Position, double Distance, int32_t CSection1, int32_t CSection2,
                              polyra::vcTVector3& Point) const override;
    polyra::vcTVector3 TransformVector(const polyra::vcTVector3& Point) const override;
    polyra::vcTQuadTree* QuadTree() const override;
    double SamplingStep() const override;
    bool Simplification() const override;
    double SimplificationTolerance() const override;
    int32_t StripeTextureId() const override;

private:
    const TCSectionList* Model;
};

}  // namespace vialtro
