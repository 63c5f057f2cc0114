#pragma once
// TT3dRoadOptionsForm: how the road models of each road class are
// furnished in the 3D view (stripes, lights, barrier posts, direction
// arrows), one tab per class ("Δρόμος", "Λεωφόρος"). The dialog edits a
// working copy of both entries and writes it back on OK or Apply; Cancel
// drops the changes of both tabs.
#include "view3d/road/road_class_options.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSlider;
class QTabBar;

namespace vialtro {

class TGrx3d;

// The working copy the dialog edits, refilled at each creation.
std::array<TT3dRoadClassOptions, 2>& EditedRoadOptions();

class TT3dRoadOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TT3dRoadOptionsForm(QWidget* Owner);

    // The view the options apply to; Apply is enabled only when its current
    // object has road models.
    void SetGrx(TGrx3d* AGrx);
    // Both entries of the working copy into the program's table; the
    // current object's first road model is rendered anew.
    void ExportOptions();
    // The working copy from the program's table.
    void ImportOptions();
    // The controls from the entry of the tab shown.
    void ShowTabValues();

    TGrx3d* Grx = nullptr;
    QTabBar* tcRoadOptions = nullptr;
    QComboBox* coStripeColorAxis = nullptr;
    QComboBox* coStripeKindAxis = nullptr;
    QCheckBox* cbStripeWideAxis = nullptr;
    QComboBox* coStripeColorOthers = nullptr;
    QComboBox* coStripeKindOthers = nullptr;
    QCheckBox* cbStripeWideOthers = nullptr;
    QCheckBox* cbInsertLights = nullptr;
    QSlider* trLightStep = nullptr;
    QSlider* TrackBar3 = nullptr;
    QComboBox* coBarrierPostType = nullptr;
    QSlider* trBarrierPostStep = nullptr;
    QCheckBox* cbInsertArrows = nullptr;
    QComboBox* coArrowColor = nullptr;
    QSlider* trArrowStep = nullptr;
    QPushButton* bnOk = nullptr;
    QPushButton* bnCancel = nullptr;
    QPushButton* bnApply = nullptr;

private:
    // The entry of the tab shown.
    TT3dRoadClassOptions& Edited();
    bool FShowing = false;
};

}  // namespace vialtro
