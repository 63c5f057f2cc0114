#pragma once
// Four small modal dialogs of the plan window whose commands fill them and
// read them back: a new parallel line, the offset of the project's
// elements, the choice of a drawing layer and the options of land-take
// areas.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace vialtro {

class TDrawing;
class TProject;
class TDrawingLayer;

// "Νέα παράλληλη": the chainages of its start and end and its distance.
class TNewParLineDlg : public QDialog {
    Q_OBJECT
public:
    explicit TNewParLineDlg(QWidget* Parent = nullptr);
    QLineEdit* edXth1;
    QLineEdit* edXth2;
    QLineEdit* edWidth;
    // The distance's caption, which a command may relabel.
    QLabel* lblWidth;
};

// "Μετατόπιση στοιχείων έργου": what moves and by how much.
class TTranslateProjectForm : public QDialog {
    Q_OBJECT
public:
    explicit TTranslateProjectForm(QWidget* Parent = nullptr);
    QCheckBox* chkDesign;
    QCheckBox* chkTerrain;
    QCheckBox* chkHoriz;
    QLineEdit* edXOfs;
    QLineEdit* edYOfs;
    QLineEdit* edZOfs;
};

// The shift the form asks for (a text that is no number reads as 0), in
// this order: the plan drawing by (dx, dy, dz), every road by (dx, dy), the
// current terrain by (dx, dy, dz), each as ticked. The plan's undo history
// is emptied after a shift (its records hold places from before it, and
// undoing one would put an object back beside everything else moved) and
// the project is marked for saving.
void ApplyProjectTranslation(const TTranslateProjectForm& Form, TProject& Project);

// "Επιλογή Layer": one layer of a drawing.
class TSelectLayerForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectLayerForm(QWidget* Parent = nullptr);
    // Every layer of the drawing by name, in order, the first selected.
    void FillForm(const TDrawing& Drawing);
    // The selected layer; null when none is.
    TDrawingLayer* SelectedLayer() const;
    QComboBox* cmbLayers;

private:
    const TDrawing* FDrawing = nullptr;
};

// "Εμβαδά κατάληψης": labels of the areas and how the outlines simplify.
// The areas are computed before simplifying whenever no labels are made.
class TCalcRoadAreaForm : public QDialog {
    Q_OBJECT
public:
    explicit TCalcRoadAreaForm(QWidget* Parent = nullptr);
    QCheckBox* chkAddLabels;
    QLineEdit* edLabelLayer;
    QCheckBox* chkEmptyLayer;
    QLineEdit* edLabelChord;
    QLineEdit* edLabelDistance;
    QCheckBox* chkAreaNotSimplified;
};

}  // namespace vialtro
