#pragma once
// TLseQuickSettingsForm: "Επιλογές Μηκοτομής", the quick-settings panel of
// the profile window. In the profile, print and drawing modes the left
// tree lists what the profile view shows and snaps to; the right tree holds
// the switches of the chosen node: display flags of the view, the current
// ground and grade lines, the band rows and how they are filled. In the
// areas and mass-haul modes only the grid and band-row switches of those
// diagrams are offered.
#include "ui/quicksettings/quick_settings_form.h"

#include <string>

namespace vialtro {

class TGrxLse;
class TLse;

class TLseQuickSettingsForm : public TQuickSettingsForm {
public:
    explicit TLseQuickSettingsForm(QWidget* Parent = nullptr);

    // The view whose settings the panel shows, set by the profile window;
    // the profile is taken from it at the start of every operation.
    TGrxLse* GrxLse = nullptr;
    TLse* Lse = nullptr;

    int32_t DataToState(int32_t Id, int32_t Index, int32_t SubIndex, int32_t GroupIndex) override;
    void StateToData(int32_t Id, int32_t StateIndex, int32_t Index, int32_t SubIndex, int32_t GroupIndex) override;
    void TextToData(int32_t Id, int32_t Index, int32_t SubIndex, int32_t GroupIndex, const std::string& Text) override;
    void DoRegenerateLeftSide() override;
    void DoRegenerateRightSide(int32_t Id, int32_t Index) override;

private:
    enum TKind { kProfile, kAreas, kMassHaul };
    // Refreshes Lse from the view and answers which tree the profile's mode
    // shows; raises "Unknown Lse mode" for any other mode.
    TKind Refresh();
    // The Boolean setting a check box of the profile tree maps to; nullptr
    // for an id that is no check box there, or an index past its list.
    bool* ProfileCheck(int32_t Id, int32_t Index, bool& Known);
    // The grid and band-table switches of the areas or mass-haul diagram
    // (ids 1 and 6); nullptr for other ids.
    bool* DiagramCheck(int32_t Id);
};

}  // namespace vialtro
