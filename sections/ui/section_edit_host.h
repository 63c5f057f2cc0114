#pragma once
// The undo blocks and window updates that the section editors share: one
// block of the current section's history per edit, recording the section
// as changed before the edit.
#include "sections/ui/dia_grid.h"

namespace vialtro {

class TDiaForm;
class TSecProjectModel;

class TSectionEditHost : public IDiaGridHost {
public:
    TSecProjectModel* Sec = nullptr;
    // The section window: its controls and information pane; may be none.
    TDiaForm* DForm = nullptr;

    // Nothing while another block is open: the edit joins that one.
    void StartDiaUndo(const std::string& Caption) override;
    void StopUndo() override;
    void ComputeWithPoints() override;
    void UpdatePnInfo(int32_t Item) override;

private:
    bool FOpened = false;
};

}  // namespace vialtro
