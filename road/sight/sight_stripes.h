#pragma once
// The band rows a road's safety window draws under its diagrams: the
// operating-speed rows under the V85 diagram (speed and length of each
// segment of the V85 line, the chainages of its points, the cross-section
// names) and the sight-distance rows under the sight-distance diagram (the
// available distance on the profile and on the plan and the needed one, per
// side, and the chainages). The rows share the frame, caption column and
// placement of the profile's band rows; their owner is the road.
#include "profile/model/lse_stripes.h"

#include <cstdint>
#include <string>

namespace vialtro {
class TRoad;
class TRoadSightCurve;
}  // namespace vialtro

namespace vialtro::sight {

// Mode 13 speed of each segment, 2 chainage of each point, 4 length of each
// segment, 1 cross-section names at their stations.
class TV85Stripe : public TStripe {
public:
    TV85Stripe(TStripes& Stripes, int32_t aMode);
    void DrawDataNormalDens() override;
    void DrawDataHighDens() override {}
    void DrawDataBetween() override;
};

class TV85Stripes : public TStripes {
public:
    explicit TV85Stripes(TRoad* AOwner);
    // The rows 13, 2, 4, 1, all visible, none with projections.
    void SetState() override;
};

// Modes 25, 26 available on the profile right and left, 21, 22 available
// on the plan, 23, 24 needed, 2 the chainages of the needed curve right.
class TVisibilityStripe : public TStripe {
public:
    TVisibilityStripe(TStripes& Stripes, int32_t aMode);
    // Mode 2: visible; 21 to 26: visible and the road holds the row's
    // curve; any other mode: never.
    bool CanDraw() const override;
    bool WritesColumns() const override { return Mode == 2 || (Mode >= 21 && Mode <= 26); }
    bool ColumnText(const TBandColumn& Column, std::string& Text, double& Value, double& AnchorY) const override;
    // Writes its value at each of the set's columns.
    void DrawDataNormalDens() override;
    void DrawDataHighDens() override {}
    void DrawDataBetween() override {}
    // The road's curve the row reads; none for another mode.
    const TRoadSightCurve* Curve() const;
    // What the row writes at station s: the chainage with the road's start
    // (mode 2), or the length there with 2 decimals, or the end-of-road
    // mark between nodes of which one carries no value; empty outside the
    // curve or without it.
    std::string ValueText(double s) const;
};

class TVisibilityStripes : public TStripes {
public:
    explicit TVisibilityStripes(TRoad* AOwner);
    // The rows 25, 26, 21, 22, 23, 24, 2, all visible, none with projections.
    void SetState() override;
    // The stations where every row shown has room for its text beside the
    // last one it wrote: each row writes there and only there.
    void ChooseColumns() override;
};

}  // namespace vialtro::sight
