#pragma once
// A road model for stripe tests and benchmarks: an axis that runs straight
// along +X or on a circular arc turning left, a constant grade, the same
// crossfall on both sides out to a half width, and cross sections at the
// stations given. The scene's tree holds the road surface between the
// sections as class 2 triangles and, listed before them, a terrain sheet of
// class 1 a few metres above (a cut), so that a pick that does not mask the
// terrain out finds the wrong height. The project's plan (X, Y) is the
// scene's (X, Z), with no offset. The stripe texture is a 32 x 128 texture
// of the engine application's texture manager, freed with the road.
#include "visuals/section_stripe.h"

#include "engine/quad_tree.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro::testing {

class TStripeTestRoad : public TCSectionStripeRoad {
public:
    // Radius 0: a straight axis.
    TStripeTestRoad(std::vector<double> Stations, double Radius = 0, double Grade = 0, double Crossfall = -0.025,
                    double HalfWidth = 6, bool Terrain = true);
    ~TStripeTestRoad() override;

    std::vector<double> Stations;
    double Radius, Grade, Crossfall, HalfWidth;
    double Height0 = 100;
    double Step = 0.2;
    bool Simplify = true;
    double Tolerance = 0.005;
    int32_t TextureId = 0;
    std::unique_ptr<polyra::vcTQuadTree> Tree;

    std::pair<int32_t, int32_t> GetCSectionsFromPosition(double Position) const override;
    double CSectionPosition(int32_t CSection) const override { return Stations[size_t(CSection)]; }
    int32_t NextCSection(int32_t CSection) const override;
    TT3dRoadFrame GetFrame(double Position) const override;
    bool GetPointFromDistance(double Position, double Distance, int32_t CSection1, int32_t CSection2,
                              polyra::vcTVector3& Point) const override;
    polyra::vcTVector3 TransformVector(const polyra::vcTVector3& Point) const override;
    polyra::vcTQuadTree* QuadTree() const override { return Tree.get(); }
    double SamplingStep() const override { return Step; }
    bool Simplification() const override { return Simplify; }
    double SimplificationTolerance() const override { return Tolerance; }
    int32_t StripeTextureId() const override { return TextureId; }
};

// Stations from 0 to Length every Spacing metres.
std::vector<double> EvenStations(double Length, double Spacing);

}  // namespace vialtro::testing
