#pragma once
// TDiagramsQuickSettingsForm: "Επιλογές Διαγράμματος Επικλίσεων", the
// quick-settings panel of a diagrams window. The left tree offers the pages
// "Γενικά", "Στοιχεία" and the check "Πίνακας"; each page's check boxes
// switch a field of the window's TDiagramsSettings (bound through the
// base's Settings).
#include "ui/quicksettings/quick_settings_form.h"

#include <string>

namespace vialtro {

class TDiagramsSettings;

class TDiagramsQuickSettingsForm : public TQuickSettingsForm {
    Q_OBJECT
public:
    explicit TDiagramsQuickSettingsForm(QWidget* Parent = nullptr);

    // The check state image of the node's setting; an id without a setting
    // raises "Unknown node id: %d".
    int32_t DataToState(int32_t Id, int32_t Index, int32_t SubIndex, int32_t GroupIndex) override;
    // Stores the state into the node's setting; other ids are ignored.
    void StateToData(int32_t Id, int32_t StateIndex, int32_t Index, int32_t SubIndex, int32_t GroupIndex) override;
    // The panel has no edit fields.
    void TextToData(int32_t, int32_t, int32_t, int32_t, const std::string&) override {}
    void DoRegenerateLeftSide() override;
    void DoRegenerateRightSide(int32_t Id, int32_t Index) override;

private:
    TDiagramsSettings* Bound() const;
    // The Boolean a node id stands for; nullptr for ids without one.
    bool* Setting(int32_t Id) const;
};

}  // namespace vialtro
