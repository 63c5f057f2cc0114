// The sight-distance labels of the OpenGL panel: beside each marker the
// distance the road is seen from it, and its station.
#include "view3d/scene/grx3d.h"

#include "core/text_format.h"
#include "core/translate.h"
#include "engine/gl/opengl_binding.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_output.h"
#include "engine/text_output_gl.h"
#include "engine/text_placement.h"
#include "engine/triangle_mesh.h"
#include "engine/vectors.h"
#include "view3d/resources/common_resources.h"
#include "view3d/scene/view_settings.h"

#include <cmath>

namespace vialtro {

using namespace polyra;

// Labels the markers of both sides of every road model, then the camera's own marker. SightMarker
// fills m only when it returns true, so ObstacleVisible is tested after it. A marker whose
// obstacle is not visible gets no labels.
void TT3dViewPanelOpenGL::RenderVisibilityMarkers()
{
    const TT3dObject* object = Grx->CurrentT3dObject();
    if (!object || !object->HasRoads())
        return;
    for (int32_t i = 0; i < object->CSectionListSet->Count(); ++i)
        for (int32_t side : {0, 1}) {
            TT3dSightMarker m;
            if (object->CSectionListSet->GetCSectionList(i).SightMarker(side, m) && m.ObstacleVisible)
                RenderVisibilityMarker(m);
        }
    // The camera's marker is labelled only while the camera follows the road in one of these two
    // modes and the object's settings ask for it.
    const TT3dObjectViewSettings* os = Grx->GetT3dObjectViewSettings();
    if (Camera && os && os->Road.Visibility.OnCamera &&
        (Camera->Mode == cmRoadSurvey || Camera->Mode == cmRoadSurface))
        RenderVisibilityOnCamera();
}

void TT3dViewPanelOpenGL::RenderVisibilityOnCamera()
{
    const TT3dObject* object = Grx->CurrentT3dObject();
    if (!object || !object->HasRoads())
        return;
    for (int32_t i = 0; i < object->CSectionListSet->Count(); ++i) {
        // Side 2 asks the road model for its camera marker; 0 and 1 are the two sides of the road.
        TT3dSightMarker m;
        if (object->CSectionListSet->GetCSectionList(i).SightMarker(2, m) && m.ObstacleVisible)
            RenderVisibilityMarker(m);
    }
}

void TT3dViewPanelOpenGL::RenderVisibilityMarker(const TT3dSightMarker& Marker)
{
    if (!Camera)
        return;
    // The labels stand on top of the marker's box.
    const double top = MeshUnitBox ? MeshUnitBox->BoundingBox.P2.Y : 0.5;
    // The last column of M holds the position. It is raised by the elevation sum, because the
    // transforms are kept in the view's unlifted frame while the camera works in the lifted one. A
    // point that WorldToViewport refuses gets no label.
    const auto label = [&](const vcTMatrix4& M, const vcTColor3& Color, const std::string& Text) {
        const vcTVector3 p = vcVector3(M[0][3], M[1][3] + Grx->ElevationSum() + top, M[2][3]);
        vcTVector2 s{};
        if (Camera->WorldToViewport(p, s))
            RenderVisibilityValue(s.X, s.Y, Color, Text);
    };
    const TFormatArg distance[] = {Marker.ObstacleDistance};
    label(Marker.ObstacleTransform, {1, 0.75, 0}, FormatText("%5.1f m", distance).value_or(std::string()));
    label(Marker.Transform, {1, 0.5, 0}, TranslateTextFmt("Χ.Θ. %7.1f m", {Marker.Position}));
}

void TT3dViewPanelOpenGL::RenderVisibilityValue(double X, double Y, const vcTColor3& Color, const std::string& Text)
{
    // The width is measured at height 8, the height the text is drawn with below; the pushed state
    // keeps that height from leaking out.
    vcPushState(vcsmText);
    vcSetTextHeight(8);
    const double tw = std::ceil(std::fabs(vcTextExtent(Text).X));
    vcPopState();
    const double x0 = std::nearbyint(X), y0 = std::nearbyint(Y);
    const double x1 = x0 + 16, y1 = y0 - 16, x2 = x1 + 16, y2 = y1;
    // The box is a multiple of 16 wide, with 16 to just under 32 spare. For X 100.4, Y 200.7 and a
    // text 50 wide, the leader runs from (100, 201) over (116, 185) to (132, 185). The box is then
    // 64 + 16 = 80 wide, from x 132 to 212 and y 177 to 193, and the text starts at 132 + 15 =
    // 147.
    const double bw = 16 * std::ceil(tw / 16) + 16;
    const double bx1 = x2, by1 = y2 - 8, bx2 = bx1 + bw, by2 = y2 + 8;
    const auto quad = [](double Ax, double Ay, double Bx, double By) {
        vcGL.glBegin(GL_QUADS);
        vcGL.glVertex2d(Ax, Ay);
        vcGL.glVertex2d(Bx, Ay);
        vcGL.glVertex2d(Bx, By);
        vcGL.glVertex2d(Ax, By);
        vcGL.glEnd();
    };
    const auto leader = [&](double D) {
        vcGL.glBegin(GL_LINE_STRIP);
        vcGL.glVertex2d(x0 + D, y0 + D);
        vcGL.glVertex2d(x1 + D, y1 + D);
        vcGL.glVertex2d(x2 + D, y2 + D);
        vcGL.glEnd();
    };
    // These bits cover the current colour and the texture and blend switches, which glPopAttrib
    // restores at the end.
    vcGL.glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    vcGL.glDisable(GL_TEXTURE_2D);
    vcGL.glEnable(GL_BLEND);
    vcGL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    vcGL.glColor4d(0, 0, 0, 0.4);
    leader(2);
    // The two shadow strips meet at by2 + 1 without overlapping, since a shared corner would be
    // blended twice and come out darker.
    quad(bx1 + 2, by2 + 1, bx2 + 3, by2 + 3);
    quad(bx2 + 1, by1 + 2, bx2 + 3, by2 + 1);
    vcGL.glColor4d(Color.R, Color.G, Color.B, 0.5);
    quad(bx1, by1, bx2, by2);
    vcGL.glColor4d(1, 1, 1, 1);
    leader(0);
    vcGL.glColor4d(0, 0, 0, 0.5);
    vcGL.glBegin(GL_LINE_LOOP);
    vcGL.glVertex2d(bx1, by1);
    vcGL.glVertex2d(bx2, by1);
    vcGL.glVertex2d(bx2, by2);
    vcGL.glVertex2d(bx1, by2);
    vcGL.glEnd();
    vcGL.glColor4d(0, 0, 0, 1);
    vcTextOutHeightGL(x2 + std::floor((bw - tw) / 2), y2 + 4, 8, Text);
    vcGL.glPopAttrib();
}

}  // namespace vialtro
