#pragma once
// TD_DiatFromDxfForm "Δημιουργία Διατομής": cross sections of a road in
// another project file made from a drawing of sections imported into the
// plan. For each drawn section the user selects its lines, picks its name
// and chainage, fixes how drawing coordinates map to section coordinates
// and adds the definition to the list; saving makes the listed sections in
// the target set, each line on the work its layer is mapped to, and saves
// the target file.
#include "sections/dxf_sections.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace vialtro {

class TDrawing;
class TDrawingString;
class TErgasies;
class TGrx;
class TLayerToTaskForm;
class TMyGridExtra;
class TProject;
class TSec;

// Whether a project file is open in a main window (the program registers
// it); a file that is open cannot take sections from here.
std::function<bool(const std::string& File)>& ProjectFileOpenCheck();

class TD_DiatFromDxfForm : public QDialog {
public:
    // The dialog owns ErgoToSave; Sec is a section set of it, Works its
    // catalogue of works.
    TD_DiatFromDxfForm(TProject* Ergo, TGrx* Grx, std::unique_ptr<TProject> ErgoToSave, TSec* Sec,
                       const TErgasies* Works, QWidget* Owner = nullptr);
    ~TD_DiatFromDxfForm() override;

    void Init();
    // The edits from the working definition.
    void ShowValues();
    void UpdateGrid();
    void CalcKlimaka();
    // A new mapping for the dialog and the target set; the target file is
    // saved at once.
    void CloneList(const TDxfLayerList& Layers);

    void btnGetNameClick();
    void btnGetKmPosClick();
    void btnGetLinesClick();
    void btnMakeDiatClick();
    void btnSaveClick();
    // A picked vertex as the reference (1) or the second point (2), the
    // two texts above it giving the desired values.
    void GetPointClick(int Which);
    void btDxfAxisClick();
    void btDxfHorClick();

    std::unique_ptr<TDiatFromDxf> aDiatFromDxf;
    double klimakaViewX = 100, KlimakaViewY = 100;
    std::vector<std::unique_ptr<TDiatFromDxf>> DiatFromDxfList;
    std::unique_ptr<TDxfLayerList> LayerList;
    TProject* aErgo;
    std::unique_ptr<TProject> aErgoToSave;
    TGrx* aGrx;
    TSec* aSec;

    QLineEdit* ledDiaName;
    QPushButton* btnGetName;
    QLineEdit* ledDiaKmPos;
    QPushButton* btnGetKmPos;
    QPushButton* btnGetLines;
    QLabel* lbLines;
    QCheckBox* cbAddAsDrawing;
    QPushButton* btnMakeDiat;
    QLineEdit* ledScaleX;
    QLineEdit* ledScaleY;
    QPushButton* btnCalcKlimaka;
    QPushButton* sbGetPoint2;
    QLineEdit* ledPoint2X;
    QLineEdit* ledPoint2Y;
    QPushButton* btnGetDesired2X;
    QPushButton* btnGetDesired2Y;
    QLineEdit* ledDesired2X;
    QLineEdit* ledDesired2Y;
    QTabWidget* PivotTabs;
    QPushButton* btDxfAxis;
    QLineEdit* edDxfAxis;
    QPushButton* btDxfHor;
    QLineEdit* edDxfHor;
    QPushButton* btDiaAxis;
    QLineEdit* edDiaAxis;
    QPushButton* btDiaHor;
    QLineEdit* edDiaHor;
    QPushButton* sbGetPoint1;
    QLineEdit* ledPointX;
    QLineEdit* ledPointY;
    QPushButton* btnGetPointRealX;
    QPushButton* btnGetPointRealY;
    QLineEdit* ledDesiredPointX;
    QLineEdit* ledDesiredPointY;
    QPushButton* btnLayers;
    QPushButton* btnSave;
    QPushButton* btnExit;
    QListWidget* lbMessages;
    TMyGridExtra* sgDiat;

private:
    // The one selected drawing text, or nothing.
    TDrawingString* PickedText() const;
    // The vertex of the one selected drawing line where it was picked.
    bool PickedVertex(double& X, double& Y) const;
    // The value of the picked text read strictly; 0 when it is no number.
    bool PickedValue(double& Value) const;
    TDrawing* PlanDrawing() const;
    const TErgasies* FWorks;
    TLayerToTaskForm* FLayers = nullptr;
    bool FShowing = false;
};

}  // namespace vialtro
