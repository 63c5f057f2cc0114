#pragma once
// The workspace buttons of the main window: plan, profile, cross sections and 3D.
#include "ui/icons/icons32.h"


namespace vialtro {

class TIconsWorkspaces32 : public TIconsUniform32 {
public:
    using TIconsUniform32::TIconsUniform32;
    using TSurfacePtr = std::unique_ptr<polyra::vcTSurface>;

    TSurfacePtr CreateIconPlan();
    TSurfacePtr CreateIconProfile();
    TSurfacePtr CreateIconCrossSections();
    TSurfacePtr CreateIconT3D();

private:
    void DrawArrowIcon(double TurnDegrees, const std::string& Label);
    void DrawGround(const TPointList& Line);
};

}  // namespace vialtro
