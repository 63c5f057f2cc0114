#pragma once
// TDxfInForm "Εισαγωγή από DXF": a DXF file into the plan together with
// terrain data. When it first shows it runs the reader's pre-processing
// pass to learn which layers hold points, texts, faces and lines, offers
// those layers for each kind of data, and on OK passes the choices to the
// reader and runs the import pass.
#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;

namespace vialtro {

class TDXFin;
class TProject;
class TProjectView;

class TDxfInForm : public QDialog {
    Q_OBJECT
public:
    TDxfInForm(QWidget* AOwner, TProject* aErgo, TProjectView* aGrx);
    ~TDxfInForm() override;

    TProject* Ergo;
    TProjectView* Grx;
    std::unique_ptr<TDXFin> DXFin;

    QPushButton* bnOk;
    QPushButton* bnCancel;
    QTabWidget* pcPageControl;
    QWidget* tsTerrain;
    QWidget* tsLand;
    QGroupBox* GroupBox2;
    QCheckBox* cbPoints;
    QComboBox* coLayerPoints;
    QCheckBox* cbPointHeights;
    QComboBox* coLayerPointHeights;
    QCheckBox* cbPointNames;
    QComboBox* coLayerPointNames;
    QCheckBox* cbMaxTextDistance;
    QLineEdit* edMaxTextDistance;
    QLabel* lbPointTextMatching;
    QComboBox* coPointTextMatching;
    QGroupBox* GroupBox3;
    QCheckBox* cbBreaklines;
    QComboBox* coLayerBreaklines;
    QCheckBox* cbMinPointAngle;
    QLineEdit* edMinPointAngle;
    QCheckBox* cbLoadPOB;
    QCheckBox* cbTriangles;
    QComboBox* coLayerTriangles;
    QGroupBox* GroupBox1;
    QCheckBox* cbLand;
    QComboBox* coLayerLand;
    QProgressBar* pbProgressBar;
    QCheckBox* cbSortLayers;
    QCheckBox* cbImportDrawing;

    // The settings and a clear start; everything disabled until the
    // pre-processing pass has run.
    void FormShow();
    // Once per dialog: the pre-processing pass over the reader's file. A
    // file that cannot be read gives the message and leaves the dialog
    // disabled but for Cancel.
    void FormActivate();
    // Both numbers are checked first: a text that is no number shows the
    // message and changes nothing, the dialog stays open. Then the choices
    // go to the reader and the settings, and the import pass runs.
    void bnOkClick();
    void ImportDXF();
    void UpdateControls(bool State);
    void FillLayerCombo(int Hint, QComboBox& Combo);
    void FillLayerCombos();
    void FindExistingClasses();

protected:
    void showEvent(QShowEvent* E) override;

private:
    bool FShown = false;
};

}  // namespace vialtro
