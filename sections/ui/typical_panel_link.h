#pragma once
// What the section dialogs opened from the typical-section panel need of
// it: its undo blocks and the recomputation of the typical section.
#include <cstdint>
#include <string>

namespace vialtro {

class ITypicalPanelLink {
public:
    virtual ~ITypicalPanelLink() = default;
    virtual void StartTypUndo(const std::string& Caption) = 0;
    virtual void StopUndo() = 0;
    // The typical section computed again (Mode 1: the working section too).
    virtual void UpdateTypikh(int32_t Mode) = 0;
};

}  // namespace vialtro
