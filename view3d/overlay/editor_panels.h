#pragma once
// The three in-view panels of the editing view: "Προβολή" (projection),
// "Χώρος" (space) and "Έδαφος" (terrain), with their controls, hints and
// icons, and the animated icons some of their buttons draw (a turning grid,
// a waving surface, a turning engine letter and a tetrahedron over its
// shadow).
//
// Only the five guide buttons of the space panel act: each shows or hides
// one gadget of the view. The other controls change nothing but their own
// look. A guide button reaches the view through its owners: the button,
// its button panel, the panel and the panel's host, which must be a
// TEditorPanelsHost.
#include "visuals/gui2_panel.h"

#include <cstdint>
#include <functional>

namespace vialtro {

// The gadgets the guide buttons show and hide, in the buttons' order.
enum TEditorGuide : int32_t { egAxisSystem, egAxisSystemS, egCompass, egLighting, egLegend };
constexpr int32_t EditorGuideCount = 5;

// The view that holds the editor panels.
class TEditorPanelsHost : public TGui2PanelHost {
public:
    // A guide button was checked or unchecked.
    virtual void SetGuideVisible(TEditorGuide Guide, bool Visible) = 0;
    // The pointer's x in the client pixels of the view's control; false when
    // it is not known.
    virtual bool PointerX(int32_t& X) const = 0;
};

// The editor colours, set once for the program.
struct TEditorPanelColors {
    polyra::vcTColor3 DarkGrey{0.2, 0.2, 0.2}, NearBlack{0.05, 0.05, 0.05}, Blue{0, 0, 1}, LightBlue{0, 0.5, 1},
        Red{1, 0, 0}, Orange{1, 0.5, 0};
};
const TEditorPanelColors& EditorPanelColors();

// Each builds its panel in the host's list and returns it.
TGui2Panel* CreateProjectionPanel(TEditorPanelsHost& Host);
TGui2Panel* CreateSpacePanel(TEditorPanelsHost& Host);
TGui2Panel* CreateTerrainPanel(TEditorPanelsHost& Host);

// The guide buttons panel of a space panel (its seventh control), or none.
TGui2CheckButtonPanel* SpacePanelGuides(TGui2Panel& Space);

// The x of the light over the "Σκιές" tetrahedron: half the distance from
// the pointer to the icon's centre, held within -64..64, while the control
// animates; 5 otherwise.
double ShadowsLightX(bool Animating, bool PointerKnown, int32_t PointerX, int32_t Left, int32_t Right);

}  // namespace vialtro
