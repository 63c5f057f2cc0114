#pragma once
// The wind-turbine platform dialog: the rotation point and the platform's
// dimensions and slopes in edits, the six corners in a table, the values
// kept in and taken from a twelve-line text file, the corners exported as
// CSV and made into a triangulated terrain of the project. Its texts are
// shown as they stand.
#include "terrain/platform_ground.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace vialtro {

class TGridExtra;
class TProject;
class TTerrainSet;
class TGrx;
class TTerrain;

class TPlatformGroundDlg : public QDialog {
public:
    explicit TPlatformGroundDlg(QWidget* Parent = nullptr);
    ~TPlatformGroundDlg() override;

    TProject* Project = nullptr;
    // The plan view: the new terrain is triangulated in it and it redraws.
    TGrx* Grx = nullptr;
    // The file dialogs' answer instead of a QFileDialog (tests): the name
    // chosen, empty when cancelled.
    std::function<std::string(bool Save, const std::string& Filter, const std::string& DefaultExt)> ChooseFile;

    TPlatformGround Platform;

    void eChange(QLineEdit* Edit);
    void tbCalcClick();
    // The new terrain, nullptr without a terrain set.
    TTerrain* tbGroundClick();
    void miAsciiInClick();
    void miAsciiOutClick();
    void miShmeiaOutClick();
    // The work of the three file commands on a chosen file; a bad parameter
    // file is reported and changes no edit.
    bool LoadParameters(const std::string& FileName);
    void SaveParameters(const std::string& FileName) const;
    void SavePoints(const std::string& FileName) const;

    QLineEdit *ex, *ey, *ez, *exo, *eyo, *eAngle, *ewl, *eh, *ewr, *ekr, *ek, *ekl;
    QToolButton *tbAsciiIn, *tbGround, *tbCalc;
    QMenu* AsciiMenu;
    QAction *miAsciiIn, *miAsciiOut, *miShmeiaOut;
    QPushButton* OKBtn;
    TGridExtra* g;

private:
    // The edits in the order of the parameter file.
    std::array<QLineEdit*, 12> Edits() const;
    void ReadEdits();
    void ShowPoints();
    std::string Choose(bool Save, const std::string& Filter, const std::string& DefaultExt);
};

}  // namespace vialtro
