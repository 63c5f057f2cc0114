#include "engine/display_adapter.h"

#include "engine/utils.h"

namespace polyra {

namespace {

bool Same(const vcTDisplayMode& A, int32_t Width, int32_t Height, int32_t BitsPerPixel)
{
    return A.Width == Width && A.Height == Height && A.BitsPerPixel == BitsPerPixel;
}

}  // namespace

void vcTDisplayAdapter::EnumDisplayModes(const vcTDisplayMode& Desktop, const std::vector<vcTDisplayMode>& Offered)
{
    vcTDisplayMode desktop = Desktop;
    desktop.Frequency = 0;
    DisplayModes.assign(2, desktop);
    for (const vcTDisplayMode& m : Offered) {
        if (m.BitsPerPixel != 16 && m.BitsPerPixel != 32)
            continue;
        int32_t index = 0;
        DisplayModeCount = static_cast<int32_t>(DisplayModes.size());
        if (GetDisplayModeIndex(m.Width, m.Height, m.BitsPerPixel, index))
            continue;
        DisplayModes.push_back({m.Width, m.Height, m.BitsPerPixel, 0});
    }
    DisplayModeCount = static_cast<int32_t>(DisplayModes.size());
}

bool vcTDisplayAdapter::GetDisplayModeIndex(int32_t Width, int32_t Height, int32_t BitsPerPixel,
                                            int32_t& Index) const
{
    for (Index = 2; Index < DisplayModeCount; ++Index)
        if (Same(DisplayModes[static_cast<size_t>(Index)], Width, Height, BitsPerPixel))
            return true;
    return false;
}

bool vcTDisplayAdapter::DisplayModeSupported(int32_t Width, int32_t Height, int32_t BitsPerPixel) const
{
    int32_t index = 0;
    return GetDisplayModeIndex(Width, Height, BitsPerPixel, index);
}

void vcTDisplayAdapter::SetDisplayMode(int32_t Width, int32_t Height, int32_t BitsPerPixel)
{
    if (Same(DisplayModes[1], Width, Height, BitsPerPixel))
        return;
    vcDebugOutput("Display mode not supported");
}

void vcTDisplayAdapter::RestoreDisplayMode()
{
    const vcTDisplayMode& desktop = DisplayModes[0];
    if (!Same(DisplayModes[1], desktop.Width, desktop.Height, desktop.BitsPerPixel))
        DisplayModes[1] = desktop;
}

}  // namespace polyra
