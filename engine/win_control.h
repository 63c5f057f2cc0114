#pragma once
// vcTWinControl, the host record of one parent window: the control contexts
// that paint into it, in the order they came. The engine keeps one record
// per parent window while at least one control context paints there.
#include <cstdint>
#include <memory>
#include <vector>

namespace polyra {

class vcTControl;
class vcTControlHost;

class vcTWinControl {
public:
    explicit vcTWinControl(vcTControlHost* pWinControl) : WinControl(pWinControl) {}

    vcTControlHost* WinControl = nullptr;
    std::vector<vcTControl*> Control;
    int32_t ControlCount = 0;

    // Appends (the array grows by 8 entries when full).
    void Insert(vcTControl* pControl);
    // Deletes the first entry equal to pControl, keeping the order of the
    // rest; nothing when it is not held.
    void Remove(vcTControl* pControl);
};

// The engine-wide host list and its upkeep by the control contexts.
std::vector<std::unique_ptr<vcTWinControl>>& vcWinControls();
vcTWinControl* vcFindWinControl(const vcTControlHost* Parent);
void vcRegisterControl(vcTControl* Control, vcTControlHost* Parent);
void vcUnregisterControl(vcTControl* Control, const vcTControlHost* Parent);

}  // namespace polyra
