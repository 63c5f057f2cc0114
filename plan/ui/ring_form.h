#pragma once
// The ring dialog ("Διόρθωση δακτυλίου"): the cross-section dimensions of a
// roundabout ring, its driving side and where the slopes of its accesses
// start, filled from a ring radius or from the road and written back with
// the limits that keep the section buildable. Beside it the three small
// road dialogs that the plan window's commands fill and read back: road
// deflection, rotation of the next tangent and the ring profile.
#include "core/real_point.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vialtro {

class TDxfViewer;
class TOrizForm;
class TRoad;
struct TGradeOptions;
struct TRoadOptions;

// The six ring dimensions a ring of radius R gets from the road's widths
// (the inner side is the left one for right-hand traffic).
void DefaultRoundAboutData(TGradeOptions& G, double R, const TRoadOptions& O);

// Entry 452 "Διόρθωση δακτυλίου" of a closed road: the ring dialog filled
// from the ring's radius; on OK the road's ring data as the dialog left
// them. An unchanged ring changes nothing; a new apron alone widens the
// inner shoulder; any other change builds the ring again around its centre
// from its first vertex's bearing, and a ring with a profile that changed
// length gets its profile again, without the profile's mandatory points.
// One undo block, inside a plan calculation run. False when nothing changed (Cancel, no ring, the same
// values).
bool FixRing(TOrizForm& Plan, TRoad& Road);

// The limits of the ring's dimensions, in this order: negative inner extra
// width, paved shoulder, apron and outer shoulder become 0; the station step
// is at least 0.1; the ring width at least the inner extra width plus the
// paved shoulder, and at least 1; the diameter at least twice apron, ring
// width, inner extra width and paved shoulder together.
void LimitRingDimensions(TGradeOptions& G);

class TInpRoundRoadForm : public QDialog {
    Q_OBJECT
public:
    explicit TInpRoundRoadForm(QWidget* Parent = nullptr);

    // The controls from the ring radius R (the dimensions as a new ring of
    // that radius would get them from the road's widths) or, when R is
    // Undefined, from the road's ring data. The driving side is locked when
    // the road is the main road of a connected access.
    void FillFormData(double R, const TRoad& Road);
    // The controls into the road's ring data and options, limited.
    void StoreFormData(TRoad& Road) const;
    // The seven dimensions as typed, unlimited.
    void ReadDimensions(TGradeOptions& G) const;
    // The layer of the sample figure that an edit names; empty for others.
    std::string LayerOfEdit(const QObject* Edit) const;

    // Called with a layer name when the pointer enters a dimension's edit
    // (Undo false) and leaves it (Undo true): the figure's highlight.
    std::function<void(const std::string& Layer, bool Undo)> OnHighlightLayer;

    QLineEdit* lblICD;
    QLineEdit* lblApron;
    QLineEdit* lblRingWidth;
    QLineEdit* lblMargin;
    QLineEdit* lblShoulder;
    QLineEdit* lblStationStep;
    QLineEdit* lblInnMargin;
    QGroupBox* radDirection;
    QRadioButton* radDirectionRight;
    QRadioButton* radDirectionLeft;
    QGroupBox* radCircPrani;
    QRadioButton* radCircPraniTransition;
    QRadioButton* radCircPraniHelper;
    // Hosts the sample figure, "FormFigures/InpRoundRoad_Demo.Qzw" of the
    // common resources, shown by DxfViewer; hovering an edit colours its
    // layer blue.
    QFrame* Panel1;
    TDxfViewer* DxfViewer;

    // OK: a dimension outside its bounds (RingDimensionOutOfBounds) or no
    // finite number is refused with a message that names it and its bounds;
    // the dialog stays, with that edit selected.
    void accept() override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// "Εκτροπή δρόμου": station, radius of the new vertex and offset.
class TRoadDeflectionForm : public QDialog {
    Q_OBJECT
public:
    explicit TRoadDeflectionForm(QWidget* Parent = nullptr);
    QLabel* lblXth;
    QLineEdit* edXth;
    QLineEdit* edR;
    QLineEdit* edDeflection;
};

// "Στροφή επόμενης ευθυγραμμίας": the angle and what the tangent turns about.
class TRoadRotateTangentForm : public QDialog {
    Q_OBJECT
public:
    explicit TRoadRotateTangentForm(QWidget* Parent = nullptr);
    // The chosen pivot, 0 to 4; -1 when none.
    int RotateFrom() const;
    void SetRotateFrom(int Index);
    QLineEdit* edAngle;
    QGroupBox* radRotateFrom;
    QRadioButton* RotateFromItems[5];
};

// "Μηκοτομή δακτυλίου": the ring's height at its centre and one or two slopes.
class TRoundAboutProfileForm : public QDialog {
    Q_OBJECT
public:
    explicit TRoundAboutProfileForm(QWidget* Parent = nullptr);
    // The controls from the ring data; Height is the height to show.
    void FillFormData(const TGradeOptions& G, double Height);
    // The controls into the ring data: directions in 0 to 360 degrees,
    // slopes as absolute values, two slopes when the second is enabled.
    void StoreFormData(TGradeOptions& G) const;
    QLineEdit* edHeight;
    QLineEdit* edAngle1;
    QLineEdit* EdSlope1;
    QLineEdit* edAngle2;
    QLineEdit* edSlope2;
    QCheckBox* chkEnabled;
};

}  // namespace vialtro
