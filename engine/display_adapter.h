#pragma once
// vcTDisplayAdapter, the display side of the graphics adapter: the first
// display device, the list of display modes and the desktop's gamma ramp.
// The program never changes the display mode or the device's gamma ramp
// here: GammaSupport stays false, and a full-screen request for a mode other
// than the current one is reported "Display mode not supported". The user
// interface fills the device and its modes from its screens.
#include <cstdint>
#include <string>
#include <vector>

namespace polyra {

struct vcTDisplayMode {
    int32_t Width = 0, Height = 0, BitsPerPixel = 0;
    // Not distinguished: always 0.
    int32_t Frequency = 0;
};

class vcTDisplayAdapter {
public:
    std::string DeviceName, DeviceString;
    bool GammaSupport = false;
    // Entry 0 the desktop mode, entry 1 the current one, then the modes
    // offered (16 and 32 bits per pixel, one entry per size and depth).
    std::vector<vcTDisplayMode> DisplayModes{2};
    int32_t DisplayModeCount = 2;

    // Rebuilds the list from the desktop mode and the modes the display
    // offers (their refresh rates ignored).
    void EnumDisplayModes(const vcTDisplayMode& Desktop, const std::vector<vcTDisplayMode>& Offered);
    // The entry from 2 on with that size and depth (Index is
    // DisplayModeCount when there is none).
    bool GetDisplayModeIndex(int32_t Width, int32_t Height, int32_t BitsPerPixel, int32_t& Index) const;
    bool DisplayModeSupported(int32_t Width, int32_t Height, int32_t BitsPerPixel) const;
    // Nothing for the current mode; any other is reported and not set.
    void SetDisplayMode(int32_t Width, int32_t Height, int32_t BitsPerPixel);
    // Nothing while the current mode is the desktop's (it always is here).
    void RestoreDisplayMode();
};

}  // namespace polyra
