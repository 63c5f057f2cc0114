#pragma once
// The count of plan areas of the current terrain by slope zone of one of
// the project's colour scales, over the whole terrain or inside a closed
// boundary taken from the selected line or a point file, shown beside the
// zones and written to a text table. One modeless dialog for the whole run,
// kept on top while the user goes on working in the plan; the boundary and
// the last results stay between openings, the results shown only while
// they belong to the current choices.
//
// The results keep copies of the scale and of the terrain's name they were
// computed with, so that replacing the project's scales or deleting the
// terrain leaves the export sound; the project and view it was opened for
// are let go when the project's terrain set goes.
#include "document/color_scale.h"
#include "terrain/terrain_volume_outline.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace vialtro {

class TGrx;
class TProject;
class TTerrain;
class TTerrainSet;

class TTerrainSlopesForm : public QDialog {
public:
    static constexpr int32_t MaxZones = 12;

    explicit TTerrainSlopesForm(QWidget* Parent = nullptr);

    // The dialog made at start-up; nullptr before.
    static TTerrainSlopesForm* Shared();

    struct TCalculationState {
        bool Valid = false;
        // The terrain computed on, compared only, and its name.
        const TTerrain* Ground = nullptr;
        std::string GroundName;
        TVolumeOutline ExtentsPoints;
        int32_t ExtentsPointCount = 0;
        // A copy of the scale computed with.
        TColorScale ColorScale;
        std::vector<double> Results;
    };

    TProject* Project = nullptr;
    TGrx* Grx = nullptr;
    int32_t SlopeColorScaleIndex = 0;
    TVolumeOutline Extents;
    // 0 valid, 1 fewer than three points, 2 coinciding points, 3 crossing
    // sides: the last check of the boundary.
    int32_t ExtentsState = 0;
    TCalculationState CalculationState;

    void ImportData(TProject& AProject, TGrx* AGrx);
    // The plan window goes: the dialog forgets its project, view, terrain
    // and result and hides.
    void LetGo();
    void cbSlopeColorScaleChange(int Index);
    void sbExtentsClearClick();
    void sbExtentsSelectClick();
    // The boundary read from the file; false (the message shown, the
    // boundary as it was) when the file does not read.
    bool LoadExtents(const std::string& FileName);
    void sbExtentsLoadClick();
    // False when the boundary was refused (its message shown).
    bool sbCalculateClick();
    // The table written; false (the message shown) when it could not be.
    bool ExportToASCII(const std::string& FileName);
    void sbExportToASCIIClick();
    void RefreshZones();
    void RefreshExtents();

    // The file dialogs' answers instead of QFileDialog (tests); empty for Cancel.
    std::function<std::string()> ChooseOpenFile;
    std::function<std::string()> ChooseSaveFile;
    // Whether the view is still one of the project's.
    TGrx* LiveGrx() const;
    const TColorScale* ChosenScale() const;

    QComboBox* cbSlopeColorScale = nullptr;
    QGroupBox* gbSlopes = nullptr;
    std::array<QFrame*, MaxZones> Shapes{};
    QTableWidget* sgZones = nullptr;
    QGroupBox* gbExtents = nullptr;
    QToolButton* sbExtentsClear = nullptr;
    QToolButton* sbExtentsSelect = nullptr;
    QToolButton* sbExtentsLoad = nullptr;
    QTableWidget* sgExtents = nullptr;
    QPushButton* sbCalculate = nullptr;
    QPushButton* sbExportToASCII = nullptr;
    QPushButton* bnOk = nullptr;

private:
    int Scaled(int Pixels) const;
    void BoundaryChanged();
    TTerrainSet* FTerrainSet = nullptr;
    bool FFilling = false;
};

}  // namespace vialtro
