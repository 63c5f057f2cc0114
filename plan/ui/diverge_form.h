#pragma once
// The interchange dialog ("Προδιαγραφές Μερισμών/Συμβολών"): the side and
// kind of an interchange, its station, its speed-change lane and its ramp,
// for the program-wide defaults, a new interchange or an existing one (with
// an Apply button). The fill routine shows a record (the station with the
// main road's start chainage, the lane length with its taper, the angles in
// the program's angle unit); the read routine writes it back with the
// limits that keep the interchange buildable.
#include <QDialog>

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vialtro {

class TCloneable;
class TInterchange;
class TOrizForm;
struct TDivergeRec;

class TDivergeForm : public QDialog {
    Q_OBJECT
public:
    explicit TDivergeForm(QWidget* Parent = nullptr);

    // General: the defaults (no station, side, kind or entry angle);
    // ShowApply: the Apply button of an existing interchange. Interchange
    // gives the start chainage of its main road's road set.
    void FillFormFromIntersection(const TDivergeRec& DivergeRec, const TInterchange* Interchange, bool General,
                                  bool ShowApply);
    void FillIntersectionFromForm(TDivergeRec& DivergeRec, const TInterchange* Interchange) const;
    // The label of an edit.
    QLabel* LabelOf(const QLineEdit* Edit) const;
    // The dialog onto an existing interchange, as one undo block under the
    // dialog's caption: an interchange IsValid refuses is put back as it was
    // (with the error's message, false); else its widenings are reset, its
    // diverging road rebuilt when its vertices follow the record and a
    // field that places them changed, and the junctions recalculated in one
    // calculation step of the plan window.
    bool ApplyToIntersection(TInterchange& Interchange);
    // Applies to AppliedIntersection, reads its values back from its
    // diverging road and shows them.
    void btnApplyClick();

    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPushButton* btnApply;
    QGroupBox* radSide;
    QRadioButton* radSideLeft;
    QRadioButton* radSideRight;
    QGroupBox* radType;
    QRadioButton* radTypeDiverge;
    QRadioButton* radTypeMerge;
    QLineEdit* edXth;
    QGroupBox* GroupBox1;
    QLineEdit* edSrcRoadLane;
    QLineEdit* edSrcRoadTransLEA;
    QLineEdit* edDecTotalLength;
    QLineEdit* edTransLength;
    QGroupBox* GroupBox2;
    QLineEdit* edDstRoadWidth;
    QLineEdit* edDstRoadErisma;
    QLineEdit* edDstRoadLEA;
    QLineEdit* edDstWidenLength;
    QLineEdit* edDstRadius;
    QLineEdit* edDstParam;
    QLineEdit* edDstAngle;
    QLineEdit* edCriticalAngle;
    QLineEdit* edD1Length;
    QLineEdit* edSrcTotalRoadLane;
    QLineEdit* edDstParam2;
    // The interchange Apply works on.
    TInterchange* AppliedIntersection = nullptr;
    // The plan window whose undo history and calculation messages an Apply
    // uses; none: no undo and no messages.
    TOrizForm* OrizForm = nullptr;
    // The interchange as it stood before the dialog read its values back
    // from its diverging road (and since the last Apply): what the history
    // keeps as the state before an Apply, and what a Cancel leaves.
    std::unique_ptr<TCloneable> Untouched;

private:
    QLabel* lblXth;
    QLabel* lblDstAngle;
    QLabel* lblCriticalAngle;
};

// The plan window's command for the defaults of new interchanges: the
// dialog over the program-wide record; on OK the record as the dialog left
// it, saved to the settings. Show runs the dialog modally. False on Cancel.
bool EditDefaultDivergeOptions(QWidget* Parent, const std::function<int(QDialog&)>& Show);

// The dialog of an existing interchange in the plan window (nothing without
// a diverging road): the values read back from the diverging road, the
// fields its roads allow enabled, Apply on it; OK applies once more.
void ShowInterchangeSpecs(TOrizForm& Plan, TInterchange& Interchange);
// The dialog of a new interchange: filled from its record, captioned after
// its kind; on OK the record read back, and true.
bool EditNewInterchange(TOrizForm* Plan, TInterchange& Interchange);
// The interchange dialogs as the model asks for them, in the plan window of
// the interchange's project.
void RegisterInterchangeDialogs();

}  // namespace vialtro
