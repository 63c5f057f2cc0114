#pragma once
// The dialog "Εισαγωγή Γραμμής" of the typical-section mode: the work of a
// new line of the typical section, the carriageway and the level that will
// own it (the carriageways the typical-editing section uses), and whether
// the line is drawn point by point or taken from the drawing library. On
// OK the chosen carriageway and level become the typical section's place
// for new lines (EditOdostrosia, EditLevel). Without a work to choose, OK
// is disabled.
#include <QDialog>

#include <cstdint>
#include <string>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace vialtro {

class TCommonForm;
class TSecProjectModel;
class TTypikh;
class TTypLevel;
class TTypOdostrosia;

class TD_NewTypGrammhDlg : public QDialog {
    Q_OBJECT
public:
    explicit TD_NewTypGrammhDlg(QWidget* Parent = nullptr);

    void LoadStandards(TSecProjectModel* aSec);
    // The chosen work's code and name and whether "από βιβλιοθήκη" is
    // chosen; the chosen carriageway and level stored in the typical
    // section; then the opener's controls are refreshed.
    void GetValues(int32_t& aeCode, std::string& aName, bool& ApoLib);
    void OdoComboChange();

    TSecProjectModel* Sec = nullptr;
    TTypOdostrosia* curOdo = nullptr;
    TTypLevel* curLevel = nullptr;
    TCommonForm* ParentForm = nullptr;

    QComboBox* CurveCombo;
    QComboBox* OdoCombo;
    QComboBox* LevelCombo;
    QGroupBox* InputFromLib;
    QRadioButton* rbPoints;
    QRadioButton* rbLibrary;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    TTypikh* Typikh() const;
    void FillLevels();
};

}  // namespace vialtro
