#pragma once
// What a recording writes into the 3D view beside its layout and cameras:
// the sky's requested settings and the sight-distance display. The sky
// exists only when the view draws through OpenGL; in software the sky is
// left alone.
#include "view3d/scene/view_settings.h"
#include "view3d/sky/sky_settings.h"

namespace vialtro {

class TGrx3d;
class TProjectRoadModel;

// The current object's first road model, none for an object without roads.
TProjectRoadModel* FirstRoadModel(const TGrx3d& Grx);
// Whether the view has a sky to change (it draws through OpenGL).
bool ViewHasSky(const TGrx3d& Grx);
// Whether the current object's first road model has its sight distances.
bool RoadVisibilityValid(const TGrx3d& Grx);
// The sky applies its requested settings; the current object is lit again
// when the lighting changed.
void ApplySky(TGrx3d& Grx);
// The sky's requested settings become these and are applied as above.
void WriteRequestedSky(TGrx3d& Grx, const TT3dSkySettings& Requested);
// The current object's sight-distance display; its roads' graphs are made anew.
void WriteVisibility(TGrx3d& Grx, const TT3dVisibilityViewSettings& Visibility);

}  // namespace vialtro
