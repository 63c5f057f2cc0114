#pragma once
// The window of the file-driven simplifier, opened from the ASCII point
// import: the thinning options, "Προεπισκόπιση" (a run over the file that
// only counts) and "Εκτέλεση" (the run that adds the kept points to the
// terrain and closes the window). There is no visible preview. While a run
// reads the file the options and the buttons are disabled, and they are
// enabled again however the run ends; a bad line or option is reported and
// the terrain keeps what it had.
#include "terrain/simplification/terrain_simplification2.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace vialtro {

class TTerrain;

class TTerrainSimplifyForm2 : public QDialog {
public:
    explicit TTerrainSimplifyForm2(QWidget* Parent = nullptr);
    ~TTerrainSimplifyForm2() override;

    QGroupBox* gbOptions = nullptr;
    QLabel* lbDescription = nullptr;
    QRadioButton* rbUseSphere = nullptr;
    QLineEdit* edSphereRadius = nullptr;
    QRadioButton* rbUseCylinder = nullptr;
    QLineEdit* edCylinderRadius = nullptr;
    QLineEdit* edCylinderHeight = nullptr;
    QPushButton* bnRun = nullptr;
    QPushButton* bnOk = nullptr;
    QPushButton* bnCancel = nullptr;
    QStatusBar* sbStatusBar = nullptr;
    QLabel* lbPanels[3] = {nullptr, nullptr, nullptr};
    QProgressBar* pbProgress = nullptr;

    terrain_simplification2::TTerrainSimplify TerrainSimplify;
    bool TestHasBeenRun = false;
    TTerrain* Terrain = nullptr;
    // The file's columns (from 0) of X, Y and Z.
    int32_t XPos = 0, YPos = 1, ZPos = 2;

    // Binds the window to the terrain that receives the points and the file.
    void InitializeFromFile(TTerrain& ATerrain, const std::string& FileName);
    // The counting run; false, with a message, when it could not run.
    bool RunAlgorithm();
    // The saving run; false, with a message, when it could not run.
    bool CommitResults();
    void OptionsToControls();
    // False, with a message naming the box, when a box holds no positive number.
    bool ControlsToOptions();
    void UpdateView();
    void UpdateStatusBar();
    bool Running() const { return FRunning; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool RunFile(bool Save);
    bool FRunning = false;
};

// The delimiter of the points file: the first of space, tab and comma that
// the import's separator setting holds, else its first other separator,
// else a comma.
char PointsFileDelimiter(const std::string& Delimiters, const std::string& OtherDelimiters);

}  // namespace vialtro
