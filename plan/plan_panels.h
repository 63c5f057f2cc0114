#pragma once
// The two overlay panels of the plan view: the section preview of the
// station the user has selected on a road (top right, 320 x 180 pixels at
// the DPI scale, twice that when doubled, with three caption buttons: open
// the section, double the size, lock the preview's scale) and the
// statistics panel (top left, 120 x 120: frame rate, frame time, the scale
// and the number of items drawn).
#include "graphics/drawable_panel.h"

#include "engine/line_mesh.h"

#include <string>
#include <vector>

namespace vialtro {

class TGrxOriz;

class TSecPanel : public TDrawablePanel {
public:
    explicit TSecPanel(TGrxOriz* ARenderer);

    void SetDefaults() override;
    void GetSize() override;
    void DrawButtons() override;
    // The station's preview, when the view's current item is a road with a
    // station selected.
    void DrawClientArea() override;

    bool DoubleSize = false;
    polyra::vcTLineMesh CSecMesh, ZoomMesh, LockOnMesh, LockOffMesh;
    bool LockScale = false;
    double LockX = 0, LockY = 0, LockS = 0;

private:
    TGrxOriz* FView;
};

class TDebugPanel : public TDrawablePanel {
public:
    explicit TDebugPanel(TGrxOriz* ARenderer);

    void SetDefaults() override;
    void GetSize() override;
    void DrawClientArea() override;

    std::vector<std::string> strings;
};

// The separate-lines primitive of a mesh drawn at (x, y) scaled by s.
void DrawPanelMesh(const polyra::vcTLineMesh& Mesh, double x, double y, double s);

}  // namespace vialtro
