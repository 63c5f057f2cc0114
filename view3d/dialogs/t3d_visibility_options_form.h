#pragma once
// TT3dVisibilityOptionsForm: how the sight distances of the current scene
// object's roads show in the 3D view: the graph, the camera's chainage and
// the colour scale, with the zones of the chosen scale beside their
// colours. Nothing changes until OK.
#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QTableWidget;

namespace vialtro {

class TGrx3d;
class TProject;

class TT3dVisibilityOptionsForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int32_t ShownZones = 12;

    explicit TT3dVisibilityOptionsForm(QWidget* Owner);

    // The project's scales in the list and the current object's settings in
    // the controls.
    void ImportSettings(TProject* AProject, TGrx3d* AGrx);
    // The controls into the current object's settings; its roads' graphs
    // are made anew and the view redrawn.
    void ExportSettings();
    // The zones of the chosen scale: swatches and value ranges.
    void ShowColorScale();

    TProject* Project = nullptr;
    TGrx3d* Grx = nullptr;
    QCheckBox* cbGraph = nullptr;
    QCheckBox* cbOnCamera = nullptr;
    QCheckBox* cbColorScale = nullptr;
    QGroupBox* gbColorScale = nullptr;
    QComboBox* coColorScale = nullptr;
    QCheckBox* cbColorScaleContinuous = nullptr;
    QTableWidget* sgColorScaleGridL = nullptr;
    QTableWidget* sgColorScaleGridR = nullptr;
    std::array<QFrame*, ShownZones> Shapes{};
    QPushButton* bnOk = nullptr;
    QPushButton* bnCancel = nullptr;
};

}  // namespace vialtro
