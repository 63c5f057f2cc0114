#pragma once
// "Μαζική Ανάθεση Σχεδίων": one drawing of the set's drawing library placed
// into every chosen section as a line of a chosen work, by a reference line
// and point of the section, offsets and diagrams; and the library kept up:
// browsed with a preview, drawings deleted or imported from other project
// files and from text files.
#include "geometry/section_constants.h"
#include "sections/batch/dia_select_form.h"

#include <filesystem>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace vialtro {

class TD_MazSxediaPropsDlg;
class TDiagramma;
class TLibCurve;
class TLibGfx;

// Appends every drawing of From to To, each under its name with "1"
// appended while To holds a drawing of that name (upper-case comparison);
// the number added.
int32_t ImportLibDrawings(const TLibGfx& From, TLibGfx& To);

class TD_MazSxediaForm : public TD_DiaSelectForm {
public:
    TD_MazSxediaForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner);

    void InitializeForm() override;
    void DoCalcPerSec(TDiatomh*& aDia, int32_t row) override;
    bool EditsByHand() const override { return true; }
    void CalcBtnClick() override;
    // The drawing list from the library, its first drawing chosen.
    void FillList();
    void ChooseDrawing(int32_t index);
    // The drawings of another project file, read-only; false, with a
    // message and nothing added, when it is no container or holds none.
    bool ImportFromProject(const std::filesystem::path& FileName);
    bool ImportFromText(const std::filesystem::path& FileName);
    void DeleteDrawing();

    TLibCurve* CurDrawing = nullptr;
    int32_t BasePntNo = -1;
    int32_t DrawingeCode = 16;
    std::string DrawingName;
    int32_t RefLineeCode = 2, RefLineNo = 1, RefPointNo = 1;
    int32_t DxMode = 0, DyMode = 0;
    double Dx = 0, Dy = 0;
    const TDiagramma* DxDiag = nullptr;
    const TDiagramma* DyDiag = nullptr;
    int32_t DxDiagSign = 1, DyDiagSign = 1;
    TDCurveParams sPars{};
    // Runs the line placement dialog; true on OK (its exec by default).
    std::function<bool(TD_MazSxediaPropsDlg&)> RunPropsDialog;

    QTabWidget* Pages = nullptr;
    QListWidget* DrawingList = nullptr;
    QSpinBox* seBasePnt = nullptr;
    QWidget* Preview = nullptr;
    QComboBox* cbDrawingWork = nullptr;
    QComboBox* cbRefLine = nullptr;
    QSpinBox* seRefLineNo = nullptr;
    QSpinBox* seRefPoint = nullptr;
    QCheckBox* cbShowOutlines = nullptr;
    QRadioButton* rbDx[3] = {};
    QRadioButton* rbDy[4] = {};
    QLineEdit *edDx = nullptr, *edDy = nullptr;
    QComboBox *cbDxDiag = nullptr, *cbDyDiag = nullptr;
    QCheckBox *cbDxSign = nullptr, *cbDySign = nullptr;

    void UpdateEnabled();

private:
    void FillDiagCombos();
};

}  // namespace vialtro
