#pragma once
// The small picture of the cross section of a road's station: the section
// of the road set's ordinary section set that corresponds to the station,
// its curves in the colours of their works, the axis, the pavement from the
// profile where the section is not computed yet, and the flags of its
// dimension points. The plan view's section panel shows it for the
// selected station.

namespace vialtro {

class TDiaPlace;

// A rectangle in device pixels.
struct TStationPreviewRect {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The frame a panel keeps between pictures: with LockScale on the picture
// takes its centre (LockX, LockY) and scale LockS from it, otherwise it
// stores its own there.
struct TStationPreviewFrame {
    bool LockScale = false;
    double LockX = 0, LockY = 0, LockS = 0;
};

// Draws the station's section picture with the engine, in pixels, centred in
// Rect and y up; a Panel gives or keeps its frame. False, with nothing
// drawn, when the project holds no section for the station, the road set has
// no section set, the section has no curves or its extent is empty.
bool HintCustomDraw2D(TDiaPlace& Station, const TStationPreviewRect& Rect, TStationPreviewFrame* Panel);

}  // namespace vialtro
