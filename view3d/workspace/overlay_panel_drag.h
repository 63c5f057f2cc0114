#pragma once
// Dragging the overlay panels of a 3D view (the colour-scale legends of its
// terrain colouring) by their caption bars. While the view's panel manager
// works, the view is the project's view in use and its context is current;
// both are put back afterwards, so other 3D windows keep theirs. A drag
// takes the pointer from the press to the release: nothing reaches the
// window's input manager in between.
#include <cstdint>

namespace vialtro {

class TGrx3d;
class TProject;

class TOverlayPanelDrag {
public:
    // True from a press on a caption to the release.
    bool Moving = false;

    // A press: starts dragging the panel whose caption lies under the
    // point; false when none does.
    bool Begin(TProject* Project, TGrx3d& View, int32_t X, int32_t Y);
    // The pointer moved during a drag: the panel follows it.
    void Move(TProject* Project, TGrx3d& View, int32_t X, int32_t Y);
    // The release: the panel docks or stays where it was dropped and the
    // view draws again.
    void End(TProject* Project, TGrx3d& View, int32_t X, int32_t Y);
    // Outside a drag: marks the panels near the pointer; true when a mark
    // changed (the view must draw again).
    bool Mark(TProject* Project, TGrx3d& View, int32_t X, int32_t Y);
};

}  // namespace vialtro
