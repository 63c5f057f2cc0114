#pragma once
// What a dockable form needs of a top or bottom dock panel: the height at
// which it is read whole (its own pixels, nothing of the panel's captions
// or tabs). A panel that shows such a form grows to it
// (TDockPanel::FitShownClient).
#include <cstdint>

namespace vialtro {

class IDockedHeight {
public:
    virtual ~IDockedHeight() = default;
    // 0 when any height will do.
    virtual int32_t DockedHeightNeeded() const = 0;

protected:
    IDockedHeight() = default;
    IDockedHeight(const IDockedHeight&) = default;
    IDockedHeight& operator=(const IDockedHeight&) = default;
};

}  // namespace vialtro
