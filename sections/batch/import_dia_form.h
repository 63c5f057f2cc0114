#pragma once
// "Εισαγωγή Διατομών": cross sections copied from a section set of another
// project file into the window's set, placed by chainage with an optional
// shift, their works, mass-table columns and typical sections matched to
// the receiving set's (or left as coded).
#include "sections/batch/dia_select_form.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vialtro {

class TKesFile;
class TProject;

class TD_ImportDiaForm : public TD_DiaSelectForm {
public:
    TD_ImportDiaForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner);
    ~TD_ImportDiaForm() override;

    // Opens the project file and reads every section set of its roads
    // (ordinary ones, then composite ones); false, and the form is not to
    // be shown, when the file is no project that can be opened.
    bool SetData(const std::filesystem::path& FileName);

    void InitializeForm() override;
    bool DoCalculations() override;
    void DoCalcPerSec(TDiatomh*& aDia, int32_t row) override;
    void CalcBtnClick() override;
    // The foreign set of combo item i becomes the listed one.
    void ChooseRoad(int32_t i);

    std::filesystem::path FName;
    std::unique_ptr<TKesFile> AF;
    std::unique_ptr<TProject> ErgoIn;
    // The receiving set (the window's).
    TSecProjectModel* mSec = nullptr;
    // The foreign sets, in combo order; owned by ErgoIn.
    std::vector<TSecProjectModel*> Foreign;
    double Offset = 0;
    bool Overwrite = false;
    bool Sync = true;
    std::vector<int32_t> eCnv, sCnv, tCnv;
    int32_t DiaIn = 0, DiaOut = 0;

    QLabel* lbFile = nullptr;
    QComboBox* cbRoad = nullptr;
    QLineEdit* edOffset = nullptr;
    QRadioButton* rbOverwrite = nullptr;
    QRadioButton* rbKeep = nullptr;
    QCheckBox* cbSync = nullptr;
};

}  // namespace vialtro
