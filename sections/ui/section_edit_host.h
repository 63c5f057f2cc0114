#pragma once
// The undo blocks and window updates that the section editors share: one
// block of the current section's history per edit, recording the section
// as changed before the edit, through the window's docked section panel
// when it has one.
#include "sections/ui/dia_grid.h"

namespace vialtro {

class TDiaForm;
class TDiatomh;
class TSecProjectModel;
class TSectionControlForm;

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
    // Marks the section not computed, its panel's indicator with it.
    void SectionLinesChanged() override;
    // The panel's indicator and computation way shown again.
    void RefreshPanel();
    // The section computed by the window's computation; false without one.
    bool ComputeSection(TDiatomh& Section);
    // The window's docked panel of this set, when it keeps undo blocks.
    TSectionControlForm* Panel() const;

private:
    bool FOpened = false;
    bool FPanel = false;
};

}  // namespace vialtro
