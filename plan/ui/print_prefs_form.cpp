// The plan print preferences dialog: the print grid, scales and paper, the
// drawing's print switch, and the decimals and DXF options of road data.
#include "road/road.h"

#include "plan/ui/print_prefs_form.h"

#include "core/message_box.h"
#include "core/shared_tools.h"
#include "core/translate.h"
#include "document/prefs.h"
#include "document/project.h"
#include "document/stream_helpers.h"
#include "graphics/drawing.h"
#include "plan/ui/dialog_buttons.h"
#include "plan/ui/oriz_form.h"
#include "road/horiz.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vialtro {

namespace {

QString Tr(const char* s) { return QString::fromStdString(TranslateText(s)); }

// A caption with a word between double quotes after it.
QString Quoted(const char* Before, const char* Word) { return Tr(Before) + " \"" + Tr(Word) + "\""; }

// The width limit suits short numbers; a caller that needs more room sets its own afterwards.
QLineEdit* Edit(QWidget* Owner, const char* Name)
{
    auto* e = new QLineEdit(Owner);
    e->setObjectName(Name);
    e->setMaximumWidth(90);
    return e;
}

// The general notation of up to ten significant digits, '.' as the point.
QString General(double V) { return QString::number(V, 'g', 10); }

// The edit read as a real; false when it is not one.
bool ReadReal(const QLineEdit* E, double& V) { return TryTextToReal(E->text().trimmed().toStdString(), V); }

// The decimals are kept from 1 to 5: text that is not an integer counts as 0 and becomes 1, and 7
// becomes 5.
int ReadDecimals(const QLineEdit* E)
{
    int v = 0;
    if (!TryTextToInt(E->text().trimmed().toStdString(), v))
        v = 0;
    return std::clamp(v, 1, 5);
}

}  // namespace

// Builds the controls without values; SetDataToForm fills them. Radio buttons under the same
// parent widget exclude one another, so the parent given to each button decides which choice it
// belongs to.
TPrintPrefsForm::TPrintPrefsForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("PrintPrefsForm");
    setWindowTitle(Tr("Προδιαγραφές Εκτύπωσης Οριζοντιογραφίας"));
    auto* layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    layout->addWidget(Pages);

    // "Γενικά": the grid, the scales and the paper.
    auto* general = new QWidget(Pages);
    auto* g = new QVBoxLayout(general);
    radGridType = new QGroupBox(Tr("Μορφή Κανάβου"), general);
    radGridType->setObjectName("radGridType");
    auto* grid = new QGridLayout(radGridType);
    // These three share radGridType as parent and form the choice of grid type, stored as 0, 1 and
    // 2.
    radGridNone = new QRadioButton(Tr("Καθόλου"), radGridType);
    radGridLines = new QRadioButton(Tr("Πλήρεις γραμμές"), radGridType);
    radGridCrosses = new QRadioButton("\"" + Tr("Σταυρούς") + "\"", radGridType);
    grid->addWidget(radGridNone, 0, 0);
    grid->addWidget(radGridLines, 1, 0);
    grid->addWidget(radGridCrosses, 2, 0);
    auto* step = new QHBoxLayout;
    lblStepBy = new QLabel(Tr("ανά"), radGridType);
    edGridStep = Edit(radGridType, "edGridStep");
    lblStepM = new QLabel("m", radGridType);
    step->addWidget(lblStepBy);
    step->addWidget(edGridStep);
    step->addWidget(lblStepM);
    step->addStretch();
    grid->addLayout(step, 1, 1);
    // A widget of its own around the two unit buttons. Placed directly in radGridType they would
    // join the three grid types, and choosing a unit would clear the type.
    auto* unit = new QWidget(radGridType);
    auto* u = new QHBoxLayout(unit);
    u->setContentsMargins(0, 0, 0, 0);
    radCrossWorld = new QRadioButton(Quoted("m", "κόσμου"), unit);
    radCrossPage = new QRadioButton(Quoted("cm", "σελίδας"), unit);
    u->addWidget(radCrossWorld);
    u->addWidget(radCrossPage);
    grid->addWidget(unit, 2, 1);
    auto* len = new QHBoxLayout;
    lblCrossLen = new QLabel(Quoted("Μέγεθος", "σταυρών"), radGridType);
    edCrossLen = Edit(radGridType, "edCrossLen");
    len->addWidget(lblCrossLen);
    len->addWidget(edCrossLen);
    len->addStretch();
    grid->addLayout(len, 3, 1);
    // Ticking it enables the letter height in the row below, through UpdateGridControls.
    chkCrossLabel = new QCheckBox(Quoted("Αναγραφή συντεταγμένων στους", "σταυρούς"), radGridType);
    chkCrossLabel->setObjectName("chkCrossLabel");
    grid->addWidget(chkCrossLabel, 4, 0, 1, 2);
    auto* crossFont = new QHBoxLayout;
    lblCrossFontSize = new QLabel(Tr("Ύψος γραμμάτων σε cm"), radGridType);
    edCrossFontSize = Edit(radGridType, "edCrossFontSize");
    crossFont->addSpacing(20);
    crossFont->addWidget(lblCrossFontSize);
    crossFont->addWidget(edCrossFontSize);
    crossFont->addStretch();
    grid->addLayout(crossFont, 5, 0, 1, 2);
    // Works like the label box above but for the ruler letters, and is available with lines as
    // well as crosses.
    chkRulers = new QCheckBox(Tr("Εμφάνιση συντεταγμένων γύρω από τα πλαίσια"), radGridType);
    chkRulers->setObjectName("chkRulers");
    grid->addWidget(chkRulers, 6, 0, 1, 2);
    auto* rulerFont = new QHBoxLayout;
    lblRulerFontSize = new QLabel(Tr("Ύψος γραμμάτων σε cm"), radGridType);
    edRulerFontSize = Edit(radGridType, "edRulerFontSize");
    rulerFont->addSpacing(20);
    rulerFont->addWidget(lblRulerFontSize);
    rulerFont->addWidget(edRulerFontSize);
    rulerFont->addStretch();
    grid->addLayout(rulerFont, 7, 0, 1, 2);
    g->addWidget(radGridType);

    auto* lower = new QHBoxLayout;
    auto* scale = new QGroupBox(Tr("Κλίμακα σχεδίασης"), general);
    auto* s = new QGridLayout(scale);
    // Both scales are the N of 1 to N. They are the entries that can keep the dialog open on OK.
    edScaleX = Edit(scale, "edScaleX");
    edScaleY = Edit(scale, "edScaleY");
    s->addWidget(new QLabel(Tr("1 προς"), scale), 0, 0);
    s->addWidget(edScaleX, 0, 1);
    s->addWidget(new QLabel(Tr("κατά Χ"), scale), 0, 2);
    s->addWidget(new QLabel(Tr("1 προς"), scale), 1, 0);
    s->addWidget(edScaleY, 1, 1);
    s->addWidget(new QLabel(Tr("κατά Υ"), scale), 1, 2);
    lower->addWidget(scale);
    // A separate box, so the paper choice is independent of the grid buttons.
    auto* printer = new QGroupBox(Tr("Εκτυπωτής με"), general);
    auto* p = new QVBoxLayout(printer);
    radPagesSeparate = new QRadioButton(Tr("Διακριτές σελίδες"), printer);
    radPagesContinuous = new QRadioButton(Tr("Συνεχόμενο χαρτί"), printer);
    p->addWidget(radPagesSeparate);
    p->addWidget(radPagesContinuous);
    lower->addWidget(printer);
    g->addLayout(lower);
    g->addStretch();
    Pages->addTab(general, Tr("Γενικά"));

    // "Στοιχεία εκτύπωσης".
    auto* items = new QWidget(Pages);
    auto* i = new QVBoxLayout(items);
    auto* drawing = new QGroupBox(Tr("Σχέδιο"), items);
    auto* d = new QVBoxLayout(drawing);
    // The one control here whose value belongs to the plan drawing and not to the preferences.
    chkDrawing = new QCheckBox(Tr("Σχέδιο"), drawing);
    chkDrawing->setObjectName("chkDrawing");
    d->addWidget(chkDrawing);
    i->addWidget(drawing);
    i->addStretch();
    Pages->addTab(items, Tr("Στοιχεία εκτύπωσης"));

    // "Επιλογές".
    auto* options = new QWidget(Pages);
    auto* o = new QGridLayout(options);
    edLengthAcc = Edit(options, "edLengthAcc");
    edAngleAcc = Edit(options, "edAngleAcc");
    edOverlayLayer = Edit(options, "edOverlayLayer");
    // Replaces the narrow limit set by Edit, since a name needs more room than a number.
    edOverlayLayer->setMaximumWidth(160);
    o->addWidget(new QLabel(Tr("Δεκαδικά ψηφία στοιχείων δρόμου (μήκη)"), options), 0, 0);
    o->addWidget(edLengthAcc, 0, 1);
    o->addWidget(new QLabel(Tr("Δεκαδικά ψηφία στοιχείων δρόμου (γωνίες)"), options), 1, 0);
    o->addWidget(edAngleAcc, 1, 1);
    o->addWidget(new QLabel(Tr("Ενότητα πινακίδας"), options), 2, 0);
    o->addWidget(edOverlayLayer, 2, 1);
    // The two angle units need their own parent box to form one exclusive pair.
    auto* angles = new QGroupBox(Tr("Γωνίες"), options);
    auto* a = new QVBoxLayout(angles);
    radDegrees = new QRadioButton(Tr("Σε μοίρες"), angles);
    radGrads = new QRadioButton(Tr("Σε βαθμούς"), angles);
    a->addWidget(radDegrees);
    a->addWidget(radGrads);
    o->addWidget(angles, 3, 0, 1, 2);
    chk3DAxis = new QCheckBox(Tr("Άξονας σε 3D Polyline (DXF)"), options);
    chk3DAxis->setObjectName("chk3DAxis");
    o->addWidget(chk3DAxis, 4, 0, 1, 2);
    edDxfStep = Edit(options, "edDxfStep");
    o->addWidget(new QLabel(Tr("Βήμα Polyline (DXF)"), options), 5, 0);
    o->addWidget(edDxfStep, 5, 1);
    o->setRowStretch(6, 1);
    Pages->addTab(options, Tr("Επιλογές"));

    AddDialogButtons(this, layout);
    // OK stores; a print scale that is not a number keeps the dialog open.
    auto* box = findChild<QDialogButtonBox*>();
    // The standard connection would close the dialog on OK even when GetDataFromForm refuses the
    // input, so it must go before the one below is made.
    disconnect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The dialog closes when GetDataFromForm returns true; on false it stays open with the text as
    // typed.
    connect(box, &QDialogButtonBox::accepted, this, [this] {
        if (GetDataFromForm())
            accept();
    });
    // A change of type signals twice, once for the button switched off and once for the one
    // switched on. This is harmless because UpdateGridControls derives everything from the current
    // state.
    for (QRadioButton* r : {radGridNone, radGridLines, radGridCrosses})
        connect(r, &QRadioButton::toggled, this, [this] { UpdateGridControls(); });
    connect(chkCrossLabel, &QCheckBox::toggled, this, [this] { UpdateGridControls(); });
    connect(chkRulers, &QCheckBox::toggled, this, [this] { UpdateGridControls(); });
}

// Remembers the project for GetDataFromForm, even when it has no preferences and the controls are
// left unfilled.
void TPrintPrefsForm::SetDataToForm(TProject* AErgo)
{
    Ergo = AErgo;
    if (!Ergo || !Ergo->Prefs)
        return;
    const TPrefs& p = *Ergo->Prefs;
    // A grid type other than 1 or 2 is shown as no grid, and a cross unit other than 1 as
    // centimetres on the page.
    const GridInfoRec& gr = p.PlGrid;
    (gr.GridType == 1 ? radGridLines : gr.GridType == 2 ? radGridCrosses : radGridNone)->setChecked(true);
    edGridStep->setText(General(gr.GridStep));
    (gr.CrossUnit == 1 ? radCrossWorld : radCrossPage)->setChecked(true);
    edCrossLen->setText(General(gr.CrossLen));
    chkCrossLabel->setChecked(gr.CrossLabel);
    edCrossFontSize->setText(General(gr.CrossFontSize));
    chkRulers->setChecked(gr.Rulers);
    edRulerFontSize->setText(General(gr.RulerFontSize));
    // OK reads the numbers back from the text, so the format chosen here decides the precision
    // that is kept; the scales are shown as whole numbers.
    edScaleX->setText(QString::number(p.PrintScaleX(), 'f', 0));
    edScaleY->setText(QString::number(p.PrintScaleY(), 'f', 0));
    (p.PageType() == 1 ? radPagesContinuous : radPagesSeparate)->setChecked(true);
    // The cast gives null when there is no plan drawing or it is of another type. The print switch
    // is then unticked and disabled, and GetDataFromForm leaves it alone.
    const auto* drawing = dynamic_cast<const TDrawing*>(Ergo->PlanDrawing.get());
    chkDrawing->setChecked(drawing && drawing->PrintOptions.Print);
    chkDrawing->setEnabled(drawing != nullptr);
    // Shown as stored; the range of 1 to 5 is applied when OK reads the text.
    edLengthAcc->setText(QString::number(p.PrnRoadLengthAcc));
    edAngleAcc->setText(QString::number(p.PrnRoadAngleAcc));
    edOverlayLayer->setText(QString::fromStdString(p.PrnOverlayLayer));
    (p.PrnDegAngleUnits ? radDegrees : radGrads)->setChecked(true);
    chk3DAxis->setChecked(p.PrnRoad3DAxis);
    // Three decimals, so a step of 2.5 appears as 2.500.
    edDxfStep->setText(QString::number(p.PrnRoadDxfStep, 'f', 3));
    // The toggled signals come only when a button's state really changes, so the final state is
    // settled once here, after the values are in.
    UpdateGridControls();
}

// Enables what the chosen grid type uses. The step and the rulers need lines or crosses, the size,
// unit and labels need crosses, and each letter height also needs its own check box. With crosses
// chosen and labels unticked, edCrossLen is enabled and edCrossFontSize is not. Disabled controls
// keep their contents, and OK still reads them.
void TPrintPrefsForm::UpdateGridControls()
{
    const bool any = !radGridNone->isChecked();
    const bool crosses = radGridCrosses->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lblStepBy, edGridStep, lblStepM, chkRulers})
        w->setEnabled(any);
    lblRulerFontSize->setEnabled(any && chkRulers->isChecked());
    edRulerFontSize->setEnabled(any && chkRulers->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{lblCrossLen, edCrossLen, radCrossWorld, radCrossPage, chkCrossLabel})
        w->setEnabled(crosses);
    lblCrossFontSize->setEnabled(crosses && chkCrossLabel->isChecked());
    edCrossFontSize->setEnabled(crosses && chkCrossLabel->isChecked());
}

// True means the dialog may close, which includes having no project or preferences to write to.
// False comes from an unreadable scale, before anything has been stored.
bool TPrintPrefsForm::GetDataFromForm()
{
    if (!Ergo || !Ergo->Prefs)
        return true;
    // The scales first, so that a wrong one stores nothing at all.
    double scaleX = 0, scaleY = 0;
    // X is read before Y, and the first one that fails is named in the message and given the
    // focus. The values go to local variables until both are known to be good.
    for (auto [edit, value] : {std::pair{edScaleX, &scaleX}, std::pair{edScaleY, &scaleY}})
        if (!ReadReal(edit, *value)) {
            ShowMessageBox("'" + edit->text().toStdString() + "' is not a valid floating point value",
                           TMsgKind::Error);
            edit->setFocus();
            return false;
        }
    TPrefs& p = *Ergo->Prefs;
    auto* drawing = dynamic_cast<TDrawing*>(Ergo->PlanDrawing.get());
    // What the preferences and the drawing's print switch are saved as.
    const auto saved = [&p, drawing] {
        // The print switch is added as one character because it lives in the drawing; without it,
        // a change of that switch alone would not be noticed.
        return StreamedBytes([&p](TStream& s) { p.SaveFields(s); }) + (drawing && drawing->PrintOptions.Print ? "1" : "0");
    };
    // Has to be taken before the first assignment below, or the comparison at the end would miss
    // changes.
    const std::string before = saved();
    GridInfoRec& gr = p.PlGrid;
    gr.GridType = radGridLines->isChecked() ? 1 : radGridCrosses->isChecked() ? 2 : 0;
    // Unlike the scales, a grid number that cannot be read raises no message.
    for (auto [edit, value] : {std::pair{edGridStep, &gr.GridStep}, std::pair{edCrossLen, &gr.CrossLen},
                               std::pair{edCrossFontSize, &gr.CrossFontSize},
                               std::pair{edRulerFontSize, &gr.RulerFontSize}}) {
        // Read into a local first, so a failed reading leaves the stored value as it was.
        double v = 0;
        if (ReadReal(edit, v))
            *value = v;
    }
    gr.CrossUnit = radCrossWorld->isChecked() ? 1 : 0;
    gr.CrossLabel = chkCrossLabel->isChecked();
    gr.Rulers = chkRulers->isChecked();
    // Both scales were parsed above, so one is not stored without the other.
    p.SetPrintScaleX(scaleX);
    p.SetPrintScaleY(scaleY);
    p.SetPageType(radPagesContinuous->isChecked() ? 1 : 0);
    // The flag is cleared on each road of the plan at every OK that gets this far, whether or not
    // a preference changed. A project without a plan gives a null cast and skips the loop.
    if (const auto* plan = dynamic_cast<const THoriz*>(Ergo->Horiz.get()))
        for (int i = 0; i < plan->Count(); ++i)
            plan->Road(i)->PinakakiMetricsReady = false;
    // The drawing is null in the same cases in which SetDataToForm disabled the check box.
    if (drawing)
        drawing->PrintOptions.Print = chkDrawing->isChecked();
    // These correct bad input quietly: an entry of 0 is stored as 1 and 9 as 5.
    p.PrnRoadLengthAcc = ReadDecimals(edLengthAcc);
    p.PrnRoadAngleAcc = ReadDecimals(edAngleAcc);
    p.PrnRoad3DAxis = chk3DAxis->isChecked();
    double step = 0;
    // An unreadable step is stored as 0, whereas an unreadable grid number keeps its old value.
    if (!ReadReal(edDxfStep, step))
        step = 0;
    p.PrnRoadDxfStep = step;
    // Taken as typed, with no trimming, so spaces around the name are part of it.
    p.PrnOverlayLayer = edOverlayLayer->text().toStdString();
    // This value has no control in the dialog but is brought into range with the others. A stored
    // 0 becomes 1, which by itself counts as a change if it is among the saved fields.
    p.PrnGroundAcc = std::clamp(p.PrnGroundAcc, 1, 5);
    p.PrnDegAngleUnits = radDegrees->isChecked();
    // Compares the saved form after all the writes, so pressing OK with nothing altered does not
    // mark the project as changed.
    if (saved() != before)
        Ergo->MarkChanged();
    return true;
}

// Does nothing without a project. The form is filled before it is shown, and its OK handler does
// the storing, so the result of ShowModal is not needed.
void ShowPrintPrefs(TOrizForm& Plan)
{
    if (!Plan.Project)
        return;
    TPrintPrefsForm form(&Plan);
    form.SetDataToForm(Plan.Project);
    Plan.ShowModal(form);
}

}  // namespace vialtro
