#pragma once
// The dialog that sets up and starts the cut-and-fill calculation of the
// project's terrain volume: the initial terrain, the final surface (a
// second terrain or a plane through three points, an axis and an angle, a
// height, or the calculation outline's points) and the calculation outline
// (from the selected line or an outline file). One modeless dialog for the
// whole run, kept on top; the plan window fills it from the volume with
// ImportData and shows it, and the user may go on selecting in the plan
// while it is open. Its outline with the heights, its coordinates at full
// precision and the outline's plane stay between openings.
//
// OK checks every field and the outline first and stores nothing unless
// all are good: a text that is not a number names its field, and an
// outline with repeated points or crossing sides is refused with its state.
// The volume, project and view it was opened for are let go when the
// volume's terrain set goes with its project, and the view is used only
// while its project still holds it.
#include "terrain/terrain_volume.h"
#include "terrain/terrain_volume_outline.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QToolButton;
class QPushButton;

namespace vialtro {

class TGrx;
class TProject;
class TTerrainVolume;

class TTerrainVolumeForm : public QDialog {
public:
    explicit TTerrainVolumeForm(QWidget* Parent = nullptr);
    ~TTerrainVolumeForm() override;

    // The dialog made at start-up; nullptr before.
    static TTerrainVolumeForm* Shared();

    TProject* Project = nullptr;
    TGrx* Grx = nullptr;

    void ImportData(TTerrainVolume& Volume);
    // The plan window goes: the dialog forgets its project, view and volume
    // and hides.
    void LetGo();
    // The inputs checked, then written into the volume; false (with the
    // message shown) when a field or the outline is refused, the volume
    // then untouched.
    bool ExportData();
    void ShowExtents();
    void ProcessExtents();
    void UpdateExtentsLabel();
    // OK: the inputs stored, the dialog hidden, the volume calculated.
    void bnOkClick();
    void rbGroundClick();
    void rbPlaneClick();
    // Picks: the selected terrain point into point k of mode 0 (k 0 to 2)
    // or of mode 1 (k 3, 4); nothing unless exactly one terrain point is
    // selected in Grx.
    void SelectPoint(int k);
    void sbExtentsClearClick();
    void sbExtentsSelectClick();
    // The outline file read; true when it was (a bad line is reported and
    // leaves the outline as it was).
    bool LoadExtents(const std::string& FileName);
    void sbExtentsLoadClick();

    // The open dialog's answer instead of a QFileDialog (tests).
    std::function<std::string()> ChooseFile;
    // Whether the view is the plan window's, still in the project.
    TGrx* LiveGrx() const;

    TTerrainVolume* Volume = nullptr;
    TVolumeOutline Outline;
    TVolumeOutlineState ExtentsState = voTooFewPoints;
    std::array<double, 4> ExtentsPlane{0, 0, 0, 0};
    // The fifteen coordinates of modes 0 and 1 at full precision.
    std::array<double, 15> Coordinates{};

    QComboBox* cbGround1 = nullptr;
    QRadioButton* rbGround = nullptr;
    QComboBox* cbGround2 = nullptr;
    QRadioButton* rbPlane = nullptr;
    QTabWidget* PageControl1 = nullptr;
    // ebPoint1XA .. ebPoint3ZA, then ebPoint1XB .. ebPoint2ZB.
    std::array<QLineEdit*, 15> ebPoints{};
    std::array<QToolButton*, 5> sbSelect{};
    QLineEdit* ebAngle1B = nullptr;
    QLineEdit* ebZValue = nullptr;
    QLabel* lbExtents = nullptr;
    QToolButton* sbExtentsClear = nullptr;
    QToolButton* sbExtentsSelect = nullptr;
    QToolButton* sbExtentsLoad = nullptr;
    QTableWidget* sgExtents = nullptr;
    QPushButton* bnOk = nullptr;
    QPushButton* bnCancel = nullptr;

private:
    void ShowCoordinate(int i, double v);
};

}  // namespace vialtro
