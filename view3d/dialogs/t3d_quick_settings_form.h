#pragma once
// TT3dQuickSettingsForm: "Επιλογές 3D", the quick settings of a 3D view.
// The left tree holds the general page, the scene object with its terrain
// (colouring and elements pages) and its road page, the plan drawing and
// the plan roads, one check each, in natural order of their names; the
// right tree holds the page of the selected node. Every node maps onto the
// bound view's settings, its current object's settings or the terrain
// shading. A change of the terrain's look invalidates the terrains of
// every scene object, any change the current object's road models.
#include "ui/quicksettings/quick_settings_form.h"

#include <string>
#include <vector>

namespace vialtro {

class TGrx3d;

class TT3dQuickSettingsForm : public TQuickSettingsForm {
    Q_OBJECT
public:
    explicit TT3dQuickSettingsForm(QWidget* Parent = nullptr);

    // The view the settings belong to; none: nothing is shown.
    TGrx3d* Grx3d = nullptr;

    // The state image of a node's setting, off for a setting of an object
    // the view lacks now (the tree may still hold the nodes of the object
    // current before); an id without one raises "Unknown node id: %d".
    int32_t DataToState(int32_t Id, int32_t Index, int32_t SubIndex, int32_t GroupIndex) override;
    void StateToData(int32_t Id, int32_t StateIndex, int32_t Index, int32_t SubIndex, int32_t GroupIndex) override;
    // The panel has no edit fields.
    void TextToData(int32_t, int32_t, int32_t, int32_t, const std::string&) override {}
    void DoRegenerateLeftSide() override;
    void DoRegenerateRightSide(int32_t Id, int32_t Index) override;

private:
    // The Boolean a check node stands for; nullptr for ids without one, and
    // for a setting of an object the view lacks now (a terrain's, when the
    // current object has none), Known then true.
    bool* Setting(int32_t Id, int32_t Index, bool* Known = nullptr) const;
    // The value a radio node chooses among; nullptr for other ids.
    bool Radio(int32_t Id, int32_t& Value) const;
    void SetRadio(int32_t Id, int32_t Value);
};

}  // namespace vialtro
