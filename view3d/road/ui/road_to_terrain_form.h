#pragma once
// TRoadToTerrainForm: the dialog "Μετατροπή σε Έδαφος". Every road chosen
// becomes a new terrain of the project: its cross sections are built into
// the road model's surface, with breaklines along the road when asked, and
// the model's points, triangles and lines are written into the terrain.
// With the ground fitted the chosen ground terrain is clipped against each
// road's outline and joined to its edges by connecting triangles of the
// given slope; the ground itself is not changed.
#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vialtro {

class TCSectionList;
class TProject;
class TTerrain;
enum class TBreaklineLevel;

// The clipping of a ground terrain against a road model's outline with the
// ground kept: the clipped ground's points, triangles and lines go into the
// model. The program's is the terrain clipping against roads; the dialog
// offers the ground fitting only while one is set.
using TRoadGroundClip = std::function<void(TTerrain& Ground, TCSectionList& Model)>;
TRoadGroundClip& RoadGroundClip();

// Whether the road set has a plan road with computed cross sections to build
// a terrain from; otherwise Message says why.
bool RoadReadyForTerrain(TProject& Project, int32_t RoadSetId, std::string& Message);

class TRoadToTerrainForm : public QDialog {
    Q_OBJECT
public:
    explicit TRoadToTerrainForm(QWidget* Parent = nullptr);

    TProject* Project = nullptr;
    QLineEdit* edDisplacement;
    QCheckBox* cbInsertBreaklines;
    QComboBox* cmRoadLine;
    QCheckBox* cbGround;
    QLabel* lbGround;
    QComboBox* cmGround;
    QLabel* lbSlope;
    QLineEdit* edSlope;
    QPushButton* bnOk;
    QPushButton* bnCancel;

    // Displacement 2 cm, breaklines and ground fitting ticked (the fitting
    // only while a ground clipping exists), the terrains listed with the one
    // of TerrainId chosen, slope 1 %.
    void ImportData(TProject& AProject, int32_t TerrainId);
    // The ground controls follow "Συναρμογή εδάφους".
    void cbGroundClick();
    // Closes with OK when both numbers read; otherwise the bad box is named
    // in an error message and the dialog stays open.
    void bnOkClick();
    // 0 without breaklines, 2 with the ground fitted, else 1.
    TBreaklineLevel BreaklineLevel() const;
    // One new terrain per road set, in the given order, each appended to
    // the project's terrain set; EConvertError for a displacement or slope
    // that is not a number (nothing converted then), EVialtroError for a
    // road set without a road model.
    std::vector<TTerrain*> ConvertRoadsToTerrain(const std::vector<int32_t>& RoadSetIds);
};

}  // namespace vialtro
