#pragma once
// THorQuickSettingsForm: "Επιλογές Οριζοντιογραφίας", the quick-settings
// panel of the plan window. The left tree lists the plan's areas (the
// general view, the drawing, the terrains, the roads, the legends, the
// snaps), the right tree the switches of the selected area; every node
// reads and writes one switch of the plan view's settings.
#include "ui/quicksettings/quick_settings_form.h"

#include <QTimer>

#include <functional>

#include <string>
#include <vector>

namespace vialtro {

class TGrxItem;
class TGrxOriz;
class TRoad;
class TDrawingLayer;

class THorQuickSettingsForm : public TQuickSettingsForm {
    Q_OBJECT
public:
    explicit THorQuickSettingsForm(QWidget* Parent = nullptr);
    // The plan view whose settings the panel shows.
    TGrxOriz* Oriz = nullptr;
    // The plan's drawing layers by name in natural order, made again with
    // the drawing's page.
    std::vector<TDrawingLayer*> LayerList;
    // A colour as the trees write it: six upper-case hexadecimal digits.
    static std::string ColorCode(uint32_t Color);
    // The extra text of a road's node (its intersections, each in the
    // colour of its name's place among every road's intersection names).
    std::string RoadExtraText(const TRoad& Road, std::vector<std::string>& Names) const;
    // The plan window's repaint after a road flash step, and its scroll to
    // a road out of sight.
    std::function<void()> OnRepaint;
    std::function<void(TGrxItem&)> OnCenter;
    // The steps of a road flash run on a timer, 250 ms apart.
    QTimer FlashTimer;

    int32_t DataToState(int32_t Id, int32_t Index, int32_t SubIndex, int32_t GroupIndex) override;
    std::string DataToText(int32_t Id, int32_t Index, int32_t SubIndex, int32_t GroupIndex) override;
    void NodeActivated(int32_t Id, int32_t Index, int32_t SubIndex, int32_t GroupIndex) override;
    void StateToData(int32_t Id, int32_t StateIndex, int32_t Index, int32_t SubIndex, int32_t GroupIndex) override;
    void TextToData(int32_t, int32_t, int32_t, int32_t, const std::string&) override {}
    void DoRegenerateLeftSide() override;
    void DoRegenerateRightSide(int32_t Id, int32_t Index) override;

private:
    // The switch a check node maps to; nothing for an unmapped id.
    bool* CheckField(int32_t Id, int32_t Index, int32_t SubIndex);
    // The value of a radio node's setting; false for an id that is no radio.
    bool RadioValue(int32_t Id, int32_t Index, int32_t& Value);
    void SetRadioValue(int32_t Id, int32_t Index, int32_t Value);
    void FlashStep();
    std::vector<TRoad*> PlanRoads() const;
    TRoad* FFlashRoad = nullptr;
    int FFlashStep = 0;
};

}  // namespace vialtro
