// The small plan dialogs: their controls and the one rule between the
// land-take options.
#include "road/horiz.h"
#include "road/road.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "plan/ui/small_plan_dialogs.h"

#include "plan/ui/dialog_buttons.h"
#include "ui/line_edit_numbers.h"

#include "core/translate.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "document/project.h"
#include "document/undo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vialtro {

namespace {

// The captions in this file are Greek source texts, and each goes through TranslateText here.
// Object names are passed to Qt untranslated, so they stay the same whatever the language.
QString Tr(const char* s) { return QString::fromStdString(TranslateText(s)); }


// Adds one caption and edit row to the form. The caption is made as a QLabel of its own, not as a
// text given to addRow, so that its pointer can be handed out through label. Callers that never
// touch the caption later leave that argument out.
QLineEdit* Edit(QWidget* owner, QFormLayout* form, const char* name, const char* caption, QLabel** label = nullptr)
{
    auto* e = new QLineEdit(owner);
    e->setObjectName(name);
    auto* l = new QLabel(Tr(caption), owner);
    form->addRow(l, e);
    if (label)
        *label = l;
    return e;
}

// Only creates the box. It is in no layout yet, so the caller has to add it, as the callers below
// do with addWidget or addRow.
QCheckBox* Check(QWidget* owner, const char* name, const char* caption, bool checked)
{
    auto* c = new QCheckBox(Tr(caption), owner);
    c->setObjectName(name);
    c->setChecked(checked);
    return c;
}

}  // namespace

TNewParLineDlg::TNewParLineDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("NewParLineDlg");
    setWindowTitle(Tr("Νέα παράλληλη"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edXth1 = Edit(this, form, "edXth1", "Χ.θ. αρχής");
    edXth2 = Edit(this, form, "edXth2", "Χ.θ. τέλους");
    // The one row whose label is kept, because its caption may change after construction.
    edWidth = Edit(this, form, "edWidth", "Απόσταση από παράλληλη", &lblWidth);
    layout->addLayout(form);
    AddDialogButtons(this, layout, "OK", "Cancel");
}

TTranslateProjectForm::TTranslateProjectForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("TranslateProjectForm");
    setWindowTitle(Tr("Μετατόπιση στοιχείων έργου"));
    auto* layout = new QVBoxLayout(this);
    auto* what = new QGroupBox(Tr("Στοιχεία που θα μετατοπιστούν"), this);
    auto* w = new QVBoxLayout(what);
    chkDesign = Check(what, "chkDesign", "Σχέδιο", true);
    chkTerrain = Check(what, "chkTerrain", "Τρέχον έδαφος", true);
    chkHoriz = Check(what, "chkHoriz", "Δρόμοι", true);
    for (QCheckBox* c : {chkDesign, chkTerrain, chkHoriz})
        w->addWidget(c);
    auto* by = new QGroupBox(Tr("Μετατόπιση κατά (Χ, Υ, Z)"), this);
    auto* b = new QHBoxLayout(by);
    // Pointers to the members, not their values: the members are still unset here and the loop
    // assigns them through these addresses. The order must match names, so that index 1, for
    // example, sets edYOfs and calls it "edYOfs".
    QLineEdit** edits[] = {&edXOfs, &edYOfs, &edZOfs};
    const char* names[] = {"edXOfs", "edYOfs", "edZOfs"};
    for (int i = 0; i < 3; ++i) {
        *edits[i] = new QLineEdit(QStringLiteral("0"), by);
        (*edits[i])->setObjectName(names[i]);
        b->addWidget(*edits[i]);
    }
    layout->addWidget(what);
    layout->addWidget(by);
    AddDialogButtons(this, layout);
}

// Works in three passes: find what is ticked and present, record all of it in the undo block, then
// move it. Each target that is missing or not ticked stays null or false and is skipped in both
// later passes, so what is recorded and what is moved are the same set.
void ApplyProjectTranslation(const TTranslateProjectForm& Form, TProject& Project)
{
    const double dx = EditReal(Form.edXOfs), dy = EditReal(Form.edYOfs), dz = EditReal(Form.edZOfs);
    auto* horiz = dynamic_cast<THoriz*>(Project.Horiz.get());
    // The drawing is reached through the road model, so without a THoriz neither the drawing nor
    // the roads move, whatever is ticked. The terrain does not depend on it.
    TDrawing* drawing = Form.chkDesign->isChecked() && horiz ? horiz->Drawing() : nullptr;
    const bool roads = Form.chkHoriz->isChecked() && horiz;
    auto* terrains = dynamic_cast<TTerrainSet*>(Project.TerrainSet.get());
    TTerrain* terrain = Form.chkTerrain->isChecked() && terrains ? terrains->CurrentTerrain : nullptr;
    // One step over everything the shift moves, each object recorded as it
    // was: Undo puts the old places back and Redo the new ones. A shift that
    // moves nothing (by 0, or nothing ticked) says so and leaves no step.
    TUndo* undo = Project.OrizUndo.get();
    if (undo) {
        // The recording has to come before the first Translate below, since each object is
        // recorded with its place at this moment. Recorded after the move, Undo would have only
        // the new places to put back.
        undo->NewCheckedBlock(TranslateText("Μετατόπιση Στοιχείων Έργου"));
        if (drawing)
            for (const auto& layer : drawing->LayerList)
                for (const auto& item : layer->List)
                    undo->AddAction(atModified, item.get());
        if (roads)
            for (const auto& road : horiz->RoadList)
                undo->AddAction(atModified, road.get());
        if (terrain)
            undo->AddAction(atModified, &terrain->ElementsUndoState());
    }
    if (drawing)
        drawing->Translate(dx, dy, dz);
    if (roads)
        horiz->Translate(dx, dy, dz);
    if (terrain)
        terrain->Translate(dx, dy, dz);
    // With a history, closing the block ends the step. Without one the project is marked here
    // directly, and a shift of 0, 0, 0 does not mark it.
    if (undo)
        undo->BlockDone();
    else if (dx != 0 || dy != 0 || dz != 0)
        Project.MarkChanged();
    Project.Change();
}

TSelectLayerForm::TSelectLayerForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("SelectLayerForm");
    setWindowTitle(Tr("Επιλογή Layer"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(Tr("Επιλέξτε ενότητα:"), this);
    auto* g = new QVBoxLayout(group);
    cmbLayers = new QComboBox(group);
    cmbLayers->setObjectName("cmbLayers");
    cmbLayers->setMaxVisibleItems(20);
    g->addWidget(cmbLayers);
    layout->addWidget(group);
    AddDialogButtons(this, layout);
}

// Keeps a pointer to the drawing, not a copy, so the drawing must outlive the use of
// SelectedLayer. The row in the list is the layer's index: layers must not be added, removed or
// reordered between filling and reading back. An empty drawing leaves the index at -1.
void TSelectLayerForm::FillForm(const TDrawing& Drawing)
{
    FDrawing = &Drawing;
    cmbLayers->clear();
    for (int32_t i = 0; i < Drawing.Count(); ++i)
        cmbLayers->addItem(QString::fromStdString(Drawing.GetLayerName(i)));
    cmbLayers->setCurrentIndex(Drawing.Count() > 0 ? 0 : -1);
}

// Null before FillForm, with nothing selected, or when the index is past the drawing's present
// count.
TDrawingLayer* TSelectLayerForm::SelectedLayer() const
{
    const int i = cmbLayers->currentIndex();
    return FDrawing && i >= 0 && i < FDrawing->Count() ? FDrawing->Layer(i) : nullptr;
}

TCalcRoadAreaForm::TCalcRoadAreaForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("CalcRoadAreaForm");
    setWindowTitle(Tr("Εμβαδά κατάληψης"));
    auto* layout = new QVBoxLayout(this);
    chkAddLabels = Check(this, "chkAddLabels", "Δημιουργία δεικτών", true);
    layout->addWidget(chkAddLabels);
    auto* group = new QGroupBox(this);
    auto* form = new QFormLayout(group);
    edLabelLayer = Edit(group, form, "edLabelLayer", "Layer");
    chkEmptyLayer = Check(group, "chkEmptyLayer", "Διαγραφή περιεχομένων του layer", true);
    form->addRow(chkEmptyLayer);
    edLabelChord = Edit(group, form, "edLabelChord", "Απόσταση από χορδή για απλοποίηση");
    edLabelDistance = Edit(group, form, "edLabelDistance", "Απόσταση δείκτη από σημείο");
    layout->addWidget(group);
    chkAreaNotSimplified =
        Check(this, "chkAreaNotSimplified", "Υπολογισμός εμβαδών πριν την απλοποίηση", true);
    layout->addWidget(chkAreaNotSimplified);
    // Unticking the labels forces the areas to be computed before simplifying and locks that
    // choice. Ticking them again unlocks the box but leaves it ticked; an earlier unticked state
    // is not restored. The signal is toggled, so the rule also holds when a command changes the
    // box with setChecked. Both boxes start ticked, which already agrees with the rule.
    connect(chkAddLabels, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            chkAreaNotSimplified->setChecked(true);
        chkAreaNotSimplified->setEnabled(on);
    });
    AddDialogButtons(this, layout);
}

}  // namespace vialtro
