/*
 * Computes window styles, border icons, size limits and docked positions from plain values,
 * without calling the window system. A limit setter stores its value and then tells the owner
 * which limits changed. Marking records whether the window or the client side was set last, and
 * updating derives the other side from it by writing the fields directly, so the owner is not
 * notified again. Docking shifts a proposed rectangle against one neighbour after another.
 */
#include "engine/window_layout.h"

#include <cstdlib>

namespace polyra {

vcTWindowStyles vcWindowStyles(int32_t Style, vcTBorderIcons Icons, bool StayOnTop, bool Visible, int32_t State,
                               const vcTWindowStyles& Last)
{
    vcTWindowStyles s;
    if (State == 1 || State == 2)
        return Last;
    if (State == 3) {
        s.ExStyle = WS_EX_TOPMOST;
        s.Style = WS_POPUP | WS_VISIBLE;
        return s;
    }
    s.ExStyle = Style >= 0 && Style <= 2 ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
    if (StayOnTop)
        s.ExStyle |= WS_EX_TOPMOST;
    s.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (Style == 1 || Style == 3)
        s.Style |= WS_BORDER;
    if (Style == 2 || Style == 4)
        s.Style |= WS_THICKFRAME;
    // WS_CAPTION contains the WS_BORDER bit, so a captioned window has that bit whatever its
    // Style.
    if (Icons & vcbiCaption)
        s.Style |= WS_CAPTION;
    if (Icons & vcbiSystemMenu)
        s.Style |= WS_SYSMENU;
    if (Icons & vcbiMinimize)
        s.Style |= WS_MINIMIZEBOX;
    if (Icons & vcbiMaximize)
        s.Style |= WS_MAXIMIZEBOX;
    if (Visible)
        s.Style |= WS_VISIBLE;
    return s;
}

vcTBorderIcons vcCompleteBorderIcons(vcTBorderIcons Icons)
{
    // The order matters: minimize alone (4) becomes 6 here and 7 after the next step. With the
    // steps swapped it would end at 6, without the caption.
    if (Icons & (vcbiMinimize | vcbiMaximize))
        Icons |= vcbiSystemMenu;
    if (Icons & vcbiSystemMenu)
        Icons |= vcbiCaption;
    return Icons;
}

void vcTSizeConstraints::Changed(int32_t Mask)
{
    // Runs after the new values are stored, so an owner that reads them back sees the change. A
    // null owner is simply not told.
    if (FOwner)
        FOwner->ConstraintsChanged(FIndex, Mask);
}

void vcTSizeConstraints::SetMinWidth(int32_t Value)
{
    FMinWidth = Value;
    Changed(1);
}

void vcTSizeConstraints::SetMinHeight(int32_t Value)
{
    FMinHeight = Value;
    Changed(2);
}

void vcTSizeConstraints::SetMaxWidth(int32_t Value)
{
    FMaxWidth = Value;
    Changed(4);
}

void vcTSizeConstraints::SetMaxHeight(int32_t Value)
{
    FMaxHeight = Value;
    Changed(8);
}

void vcTSizeConstraints::SetMinSize(int32_t pMinWidth, int32_t pMinHeight)
{
    FMinWidth = pMinWidth;
    FMinHeight = pMinHeight;
    // Both bits (1 + 2) go out in one call, after both fields are stored, so the owner doesn't see
    // a new width with the old height.
    Changed(3);
}

void vcTSizeConstraints::SetMaxSize(int32_t pMaxWidth, int32_t pMaxHeight)
{
    FMaxWidth = pMaxWidth;
    FMaxHeight = pMaxHeight;
    Changed(12);
}

void vcMarkConstraints(vcTClientLimitFlags& Flags, int32_t Index, int32_t Mask)
{
    // An Index other than 1 counts as the window. Limits outside Mask keep their earlier source,
    // so the minimum width can follow the client while the maximum follows the window.
    const bool client = Index == 1;
    if (Mask & 1)
        Flags.MinWidth = client;
    if (Mask & 2)
        Flags.MinHeight = client;
    if (Mask & 4)
        Flags.MaxWidth = client;
    if (Mask & 8)
        Flags.MaxHeight = client;
}

namespace {

void Follow(bool FromClient, int32_t& Window, int32_t& Client, int32_t Frame)
{
    if (FromClient)
        Window = Client + Frame;
    else
        Client = Window - Frame;
}

// Whether Id is one of the ids of List (ids above 63 never are).
bool Listed(int32_t Id, uint64_t List) { return Id >= 0 && Id <= 63 && ((List >> Id) & 1u); }

// Self's edge A docks to the other window's edge B.
bool Docks(const vcTDockArea& A, const vcTDockArea& B)
{
    // Consent must be mutual: for ids 1 and 2, the first list needs bit 2 and the second bit 1. Id
    // 0 is ruled out first, so bit 0 of a list has no effect.
    return A.Id != 0 && B.Id != 0 && Listed(A.Id, B.DockList) && Listed(B.Id, A.DockList);
}

// Both ends are inclusive, so rectangles that merely touch count as overlapping.
bool Within(int32_t A, int32_t Low, int32_t High) { return A >= Low && A <= High; }

// Moves all four edges alike, so docking keeps the window's size.
void Shift(vcTRectanglei& R, int32_t Dx, int32_t Dy)
{
    R.Left += Dx;
    R.Right += Dx;
    R.Top += Dy;
    R.Bottom += Dy;
}

}  // namespace

void vcUpdateConstraints(vcTSizeConstraints& Window, vcTSizeConstraints& Client, const vcTClientLimitFlags& Flags,
                         const vcTRectanglei& NonClient)
{
    // NonClient holds thicknesses, not coordinates, hence the sums. With 8 left and 8 right, a
    // client minimum width of 300 gives a window minimum of 316, or a window minimum of 300 gives
    // a client one of 284.
    const int32_t h = NonClient.Left + NonClient.Right, v = NonClient.Top + NonClient.Bottom;
    Follow(Flags.MinWidth, Window.FMinWidth, Client.FMinWidth, h);
    Follow(Flags.MinHeight, Window.FMinHeight, Client.FMinHeight, v);
    Follow(Flags.MaxWidth, Window.FMaxWidth, Client.FMaxWidth, h);
    Follow(Flags.MaxHeight, Window.FMaxHeight, Client.FMaxHeight, v);
}

void vcTDockSite::SetId(int32_t Value) { Left.Id = Top.Id = Right.Id = Bottom.Id = Value; }

void vcTDockSite::SetDockList(uint64_t Value) { Left.DockList = Top.DockList = Right.DockList = Bottom.DockList = Value; }

void vcTDockSite::SetThreshold(int32_t Value)
{
    Left.Threshold = Top.Threshold = Right.Threshold = Bottom.Threshold = Value;
}

void vcDockRect(vcTRectanglei& R, const vcTDockSite& Self, const std::vector<vcTDockNeighbour>& Others)
{
    // R is changed in place, so each neighbour is tested against the position the earlier ones
    // left, and the order of Others can affect the result.
    for (const vcTDockNeighbour& other : Others) {
        const vcTRectanglei& w = other.Rect;
        const vcTDockSite& site = *other.Site;
        // Side by side: left or right edges meet.
        if (Within(R.Top, w.Top, w.Bottom) || Within(R.Bottom, w.Top, w.Bottom) ||
            (R.Top <= w.Top && R.Bottom >= w.Bottom)) {
            // These are signed distances R must move: with R.Left at 210 and w.Right at 200, dl is
            // -10, within the default threshold of 16, so R moves 10 to the left.
            const int32_t dl = w.Right - R.Left, dr = w.Left - R.Right;
            const int32_t dTop = w.Top - R.Top, dBottom = w.Bottom - R.Bottom;
            auto dock = [&](const vcTDockArea& Edge, int32_t D) {
                Shift(R, D, 0);
                // Once docked sideways, R also lines up with the neighbour's top, or failing that
                // its bottom, if within the same edge's threshold.
                if (std::abs(dTop) <= Edge.Threshold)
                    Shift(R, 0, dTop);
                else if (std::abs(dBottom) <= Edge.Threshold)
                    Shift(R, 0, dBottom);
            };
            if (Docks(Self.Left, site.Right) && std::abs(dl) <= Self.Left.Threshold)
                dock(Self.Left, dl);
            if (Docks(Self.Right, site.Left) && std::abs(dr) <= Self.Right.Threshold)
                dock(Self.Right, dr);
        }
        // One above the other: top or bottom edges meet.
        if (Within(R.Left, w.Left, w.Right) || Within(R.Right, w.Left, w.Right) ||
            (R.Left <= w.Left && R.Right >= w.Right)) {
            // Measured after any sideways docking above, so one neighbour can pull R on both axes.
            const int32_t dt = w.Bottom - R.Top, db = w.Top - R.Bottom;
            const int32_t dLeft = w.Left - R.Left, dRight = w.Right - R.Right;
            auto dock = [&](const vcTDockArea& Edge, int32_t D) {
                Shift(R, 0, D);
                if (std::abs(dLeft) <= Edge.Threshold)
                    Shift(R, dLeft, 0);
                else if (std::abs(dRight) <= Edge.Threshold)
                    Shift(R, dRight, 0);
            };
            if (Docks(Self.Top, site.Bottom) && std::abs(dt) <= Self.Top.Threshold)
                dock(Self.Top, dt);
            if (Docks(Self.Bottom, site.Top) && std::abs(db) <= Self.Bottom.Threshold)
                dock(Self.Bottom, db);
        }
    }
}

vcTContext*& vcFullScreenContext()
{
    // Returned by reference, so callers set or clear the shared pointer by assigning to the call's
    // result.
    static vcTContext* context = nullptr;
    return context;
}

}  // namespace polyra
