#pragma once
// TDrawablePanelManager: lays out and draws the overlay panels a view or a
// print job reports as visible. It settles requested alignments so that no
// two panels share a corner or an edge, places aligned panels at their
// place, and in a view lets the user drag a panel by its caption: the
// frame without the panel is rendered once and cached, each pointer move
// redraws only the panel and the corner it would snap to, and the drop
// docks it there or leaves it free. It also marks the panels near the
// pointer, whose client areas then fade out (DoHotTimer advances the fade;
// a view's manager has a 50 ms timer for it, HotTimer, made disabled).
//
// Every view and every print job owns one. The panels belong to their
// owners; the manager forgets them at each GetVisiblePanels.
#include "graphics/drawable_panel.h"

#include "graphics/overlay_timer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

struct TPanelArea {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    friend bool operator==(const TPanelArea&, const TPanelArea&) = default;
};

class TDrawablePanelManager {
public:
    explicit TDrawablePanelManager(TGrx* AOwner);
    explicit TDrawablePanelManager(IPanelPrintJob* AOwner);
    ~TDrawablePanelManager();
    TDrawablePanelManager(const TDrawablePanelManager&) = delete;
    TDrawablePanelManager& operator=(const TDrawablePanelManager&) = delete;

    // In a view: every 50 ms DoHotTimer while enabled (it is made
    // disabled); null on paper.
    std::unique_ptr<IOverlayTimer> HotTimer;

    // Docking distance 64 and guard 32 (at the DPI scale) in a view, 16 and
    // 8 on paper; snapping within 32.
    void SetDefaults();
    double RoundIfDev(double X) const;
    // The view's drawing context, or ten times the printed page.
    TPanelArea GetClientRectangle() const;
    // Refills VisiblePanels from the owner.
    void GetVisiblePanels();

    // The requested place, or the next free one clockwise; alNone when all
    // eight are taken by the other visible panels.
    TDrawablePanelAlign GetAvailableAlign(TDrawablePanelAlign Align, const TDrawablePanel* Panel) const;
    TPanelArea GetDockingRectangle(TDrawablePanelAlign Align, double Width, double Height) const;
    // The place Border away from the edges of Area.
    TPanelArea GetDockingRectangle(const TPanelArea& Area, TDrawablePanelAlign Align, double Width, double Height,
                                   double Border) const;
    // Where the panels may lie: the client rectangle less what the view
    // draws over its edges.
    TPanelArea GetRoomRectangle() const;
    // The corner whose docking place lies within MaxDockingDistance of
    // (X, Y) on both axes, the nearest first; alNone when none.
    TDrawablePanelAlign GetAlignFromPoint(double X, double Y, double Width, double Height,
                                          TPanelArea& DockingRectangle) const;
    void DockPanel(TDrawablePanelAlign Align, TDrawablePanel& Panel) const;

    // Lays out and draws every visible panel except the one being dragged.
    void DrawPanels();
    // In a view, the visible panels laid out for the frame (the dragged one
    // where the pointer holds it): each inside the room rectangle and
    // over none laid out before it. A docked panel that has no room at its
    // place takes the first other place, clockwise, that has, then the
    // same places nearer the room's edges; a panel that can shrink (a
    // legend) keeps within the room's height, less the height of the
    // panels that would otherwise find no room (all docked near the edges
    // then); a free panel is pushed
    // back inside. A panel with no room anywhere is left out of the frame.
    // On paper every visible panel at its place.
    void LayOutPanels();
    // The panels of the last layout, in layout order.
    std::vector<TDrawablePanel*> PlacedPanels;

    // The drag of a panel in a view, in device pixels.
    void StartMove(int32_t X, int32_t Y, TDrawablePanel& Panel);
    void UpdateActivePanel(int32_t X, int32_t Y);
    void StopMove(int32_t X, int32_t Y);

    // The panel whose caption bar lies under the point (left and top
    // inclusive); false when none, Panel then the last one tried.
    bool GetPanelFromPoint(int32_t X, int32_t Y, TDrawablePanel*& Panel);
    // Marks the panels whose client area, grown by 32 pixels, holds the
    // point; true when a mark changed.
    bool MarkPanels(int32_t X, int32_t Y);
    // The snap preview: a faint (hatched in plan views) dotted rectangle.
    void DrawDockingRectangle(const TPanelDevRect& Rect);
    // Advances the visible panels' fades; a change redraws the view.
    void DoHotTimer();

    TGrx* View = nullptr;
    IPanelPrintJob* PrintJob = nullptr;
    double DockBorder = 64, GuardBorder = 32, MaxDockingDistance = 32;
    std::vector<TDrawablePanel*> VisiblePanels;
    TDrawablePanel* ActivePanel = nullptr;
    int32_t ActivePanelOffsetX = 0, ActivePanelOffsetY = 0;
    TPanelDevRect ActivePanelLastRect;

private:
    void RequireView(const char* What) const;
    // State, size, requested alignment and docking of a listed panel.
    void LayOut(TDrawablePanel& Panel);
    // How far in from the room's edges a panel docks when its docking
    // place has no room: 8 pixels at the DPI scale.
    double NearBorder() const;
    // The first docking place of the panel with room inside Area beside the
    // Taken rectangles (with NearerOnly, of the places near the edges only);
    // false when there is none.
    bool PlaceWithRoom(TDrawablePanel& Panel, const TPanelArea& Area, const std::vector<TPanelArea>& Taken,
                       bool NearerOnly) const;
};

// The alignment after Align in the search order: after alMiddleLeft comes
// alNone.
TDrawablePanelAlign NextDrawablePanelAlign(TDrawablePanelAlign Align);

}  // namespace vialtro
