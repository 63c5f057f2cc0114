#pragma once
// TSecQuickSettingsForm: "Επιλογές Διατομών", the quick-settings panel of
// the section window. The left tree lists "Γενικά", "Εργασίες" and
// "Προσέγγιση"; the right tree holds the display switches of the section
// view, one check per work of the shown set's catalogue (its visibility),
// and the snapping switches.
#include "ui/quicksettings/quick_settings_form.h"

namespace vialtro {

class TGrxDia;
class TErgasies;

class TSecQuickSettingsForm : public TQuickSettingsForm {
public:
    explicit TSecQuickSettingsForm(QWidget* Parent = nullptr);

    // The bound view (also Settings); its set's catalogue gives the works.
    TGrxDia* GrxDia = nullptr;

    // The check image of the switch of a node; raises "Unknown node id: %d"
    // for an id that has no switch.
    int32_t DataToState(int32_t Id, int32_t Index, int32_t SubIndex, int32_t GroupIndex) override;
    // Stores a check state; raises "Unknown node id" for an id without one.
    void StateToData(int32_t Id, int32_t StateIndex, int32_t Index, int32_t SubIndex, int32_t GroupIndex) override;
    void TextToData(int32_t Id, int32_t Index, int32_t SubIndex, int32_t GroupIndex, const std::string& Text) override;
    // The catalogue sorted into screen order, then the three categories.
    void DoRegenerateLeftSide() override;
    void DoRegenerateRightSide(int32_t Id, int32_t Index) override;

private:
    TErgasies* Works() const;
    // The switch of a node id (not 19); nullptr for an id without one.
    bool* Switch(int32_t Id) const;
};

}  // namespace vialtro
