// The interchange dialog: its controls, filling it from a diverge record
// and reading the record back with its limits.
#include "plan/ui/diverge_form.h"

#include "core/edit_helpers.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_workspace.h"
#include "road/horiz.h"
#include "road/interchange_hooks.h"
#include "road/plan_junctions.h"
#include "road/road.h"


#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vialtro {

namespace {

// Shows a diverge record in the dialog's edits and reads it back with its limits, then carries the
// result into the plan. An existing interchange runs through ShowInterchangeSpecs: the values are
// read back from its diverging road, shown, edited, and written by ApplyToIntersection, which
// tests them, records undo and rebuilds the junctions. New interchanges and the program defaults
// use the same fill and read pair but change just the record. The dialog keeps a copy of the
// interchange, Untouched, which serves both as the undo state and as what is put back on Cancel,
// so it has to be taken before the values are read from the road.
QString Tr(const char* s) { return QString::fromStdString(TranslateText(s)); }

// A line edit or a label as a text control of the edit helpers.
template <class W>
class TQtText : public TTextControl {
public:
    explicit TQtText(W* w) : FWidget(w) {}
    std::string Text() const override { return FWidget->text().toStdString(); }
    void SetText(const std::string& text) override { FWidget->setText(QString::fromStdString(text)); }

private:
    // Not owned: the adapter lives on the stack for one helper call, and the widget must outlive
    // it.
    W* FWidget;
};

void SetReal(QLineEdit* e, double v)
{
    TQtText<QLineEdit> t(e);
    FloatToEdit(t, v);
}

// The text control wants a writable widget because it also has SetText, hence the const_cast. The
// value starts at 0, which is the result if EditToFloat leaves it untouched.
double Real(const QLineEdit* e)
{
    TQtText<QLineEdit> t(const_cast<QLineEdit*>(e));
    double v = 0;
    EditToFloat(t, v);
    return v;
}

// The start chainage of the interchange's main road's road set.
double Offset(const TInterchange* i)
{
    // The defaults have no interchange and an interchange may have no main road; both give 0, so
    // the station is then shown and read unshifted.
    const TRoad* road = i ? i->MainRoad() : nullptr;
    return road ? road->StartKilometer() : 0;
}

// Adds one captioned row to a form layout. The text is just a starting value that the fill routine
// replaces; label hands the caption out for rows that are hidden or have their caption changed
// later.
QLineEdit* Edit(QWidget* owner, QFormLayout* form, const char* name, const char* caption, const char* text,
                QLabel** label = nullptr)
{
    auto* e = new QLineEdit(QString::fromUtf8(text), owner);
    e->setObjectName(name);
    auto* l = new QLabel(Tr(caption), owner);
    // LabelOf finds the caption by this name, the edit's name plus "Label", so both places must
    // keep the same suffix.
    l->setObjectName(QString::fromUtf8(name) + "Label");
    l->setBuddy(e);
    form->addRow(l, e);
    if (label)
        *label = l;
    return e;
}

}  // namespace

TDivergeForm::TDivergeForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("DivergeForm");
    setWindowTitle(Tr("Προδιαγραφές Μερισμών/Συμβολών (εξ ορισμού)"));
    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    radSide = new QGroupBox(Tr("Πλευρά"), this);
    radSide->setObjectName("radSide");
    {
        auto* l = new QVBoxLayout(radSide);
        radSideLeft = new QRadioButton(Tr("Αριστερά"), radSide);
        radSideRight = new QRadioButton(Tr("Δεξιά"), radSide);
        l->addWidget(radSideLeft);
        l->addWidget(radSideRight);
    }
    radType = new QGroupBox(Tr("Είδος"), this);
    radType->setObjectName("radType");
    {
        auto* l = new QVBoxLayout(radType);
        radTypeDiverge = new QRadioButton(Tr("Μερισμός"), radType);
        radTypeMerge = new QRadioButton(Tr("Συμβολή"), radType);
        l->addWidget(radTypeDiverge);
        l->addWidget(radTypeMerge);
    }
    head->addWidget(radSide);
    head->addWidget(radType);
    auto* xthForm = new QFormLayout;
    edXth = Edit(this, xthForm, "edXth", "Χ.Θ.", "300", &lblXth);
    head->addLayout(xthForm);
    top->addLayout(head);

    auto* groups = new QHBoxLayout;
    GroupBox1 = new QGroupBox(Tr("Λωρίδα αλλαγής ταχύτητας"), this);
    GroupBox1->setObjectName("GroupBox1");
    auto* lane = new QFormLayout(GroupBox1);
    edSrcRoadLane = Edit(GroupBox1, lane, "edSrcRoadLane", "Πλάτος λωρίδας", "3.75");
    edSrcRoadTransLEA = Edit(GroupBox1, lane, "edSrcRoadTransLEA", "Πλάτος μεταβατικής ΛΕΑ", "0.5");
    edDecTotalLength = Edit(GroupBox1, lane, "edDecTotalLength", "Μήκος λωρίδας", "210");
    edTransLength = Edit(GroupBox1, lane, "edTransLength", "Μήκος συναρμογής", "60");
    GroupBox2 = new QGroupBox(Tr("Κλάδος"), this);
    GroupBox2->setObjectName("GroupBox2");
    auto* ramp = new QFormLayout(GroupBox2);
    edDstRoadWidth = Edit(GroupBox2, ramp, "edDstRoadWidth", "Πλάτος κυκλοφορίας", "5");
    edDstRoadErisma = Edit(GroupBox2, ramp, "edDstRoadErisma", "Πλάτος ερείσματος", "0.75");
    edDstRoadLEA = Edit(GroupBox2, ramp, "edDstRoadLEA", "Πλάτος ΛΕΑ", "0.5");
    edDstWidenLength = Edit(GroupBox2, ramp, "edDstWidenLength", "Μήκος συναρμογής διαπλ.", "30");
    edDstRadius = Edit(GroupBox2, ramp, "edDstRadius", "Ακτίνα εισόδου/εξόδου", "50");
    edDstParam = Edit(GroupBox2, ramp, "edDstParam", "Παράμετρος 1", "30");
    edDstAngle = Edit(GroupBox2, ramp, "edDstAngle", "Γωνία κλάδου", "90", &lblDstAngle);
    edCriticalAngle = Edit(GroupBox2, ramp, "edCriticalAngle", "Γωνία εισόδου/εξόδου", "", &lblCriticalAngle);
    // Display only: FillIntersectionFromForm never reads this angle back into the record.
    edCriticalAngle->setReadOnly(true);
    edD1Length = Edit(GroupBox2, ramp, "edD1Length", "Κοινό μήκος", "10");
    edSrcTotalRoadLane = Edit(GroupBox2, ramp, "edSrcTotalRoadLane", "Πλάτος εισερχ. λωρίδων", "3.75");
    edDstParam2 = Edit(GroupBox2, ramp, "edDstParam2", "Παράμετρος 2", "30");
    groups->addWidget(GroupBox1, 0, Qt::AlignTop);
    groups->addWidget(GroupBox2, 0, Qt::AlignTop);
    top->addLayout(groups);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(Tr("Εντάξει"), this);
    btnOk->setObjectName("btnOk");
    btnOk->setDefault(true);
    btnCancel = new QPushButton(Tr("Άκυρο"), this);
    btnCancel->setObjectName("btnCancel");
    btnApply = new QPushButton(Tr("Εφαρμογή"), this);
    btnApply->setObjectName("btnApply");
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnApply);
    top->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Apply leaves the dialog open, unlike OK and Cancel, which end it through accept and reject.
    connect(btnApply, &QPushButton::clicked, this, &TDivergeForm::btnApplyClick);
}

QLabel* TDivergeForm::LabelOf(const QLineEdit* Edit) const
{
    // The search goes by object name through the nested group boxes too, and gives null when no
    // label carries the name.
    return findChild<QLabel*>(Edit->objectName() + "Label");
}

// Shows the record without changing it. With General set, the rows that make no sense for defaults
// are hidden but still filled, so that reading the form back returns their values unchanged.
void TDivergeForm::FillFormFromIntersection(const TDivergeRec& d, const TInterchange* Interchange, bool General,
                                            bool ShowApply)
{
    if (General) {
        edXth->hide();
        lblXth->hide();
        radSide->hide();
        radType->hide();
        edCriticalAngle->hide();
        lblCriticalAngle->hide();
    }
    btnApply->setVisible(ShowApply);
    const double offset = Offset(Interchange);
    // The record counts the station from the start of the main road, the dialog shows the full
    // chainage: Xth 300 on a road starting at 1000 is shown as 1300.
    SetReal(edXth, d.Xth + offset);
    SetReal(edDstRoadWidth, d.DstRoadWidth);
    SetReal(edDstRoadErisma, d.DstRoadErisma);
    SetReal(edSrcRoadLane, d.SrcRoadLane);
    SetReal(edSrcTotalRoadLane, d.SrcTotalRoadLane);
    SetReal(edDstRoadLEA, d.DstRoadLEA);
    SetReal(edSrcRoadTransLEA, d.SrcRoadTransLEA);
    SetReal(edTransLength, d.TransLength);
    // The edit holds the whole lane, taper included: a deceleration length of 150 with a taper of
    // 60 is shown as 210. FillIntersectionFromForm takes the taper off again.
    SetReal(edDecTotalLength, d.DecelerationLength + d.TransLength);
    SetReal(edDstWidenLength, d.DstWidenLength);
    SetReal(edDstRadius, d.DstRadius);
    SetReal(edDstParam, d.DstParam);
    SetReal(edDstParam2, d.DstParam2);
    SetReal(edD1Length, d.D1Length);
    const bool gon = !AnglesInDegrees;
    {
        TQtText<QLineEdit> e(edDstAngle);
        TQtText<QLabel> l(lblDstAngle);
        // The label is passed along with the edit so that the helper can treat the caption
        // together with the angle's unit.
        AngleToEdit(e, d.DstAngle, gon, &l);
    }
    {
        TQtText<QLineEdit> e(edCriticalAngle);
        TQtText<QLabel> l(lblCriticalAngle);
        AngleToEdit(e, d.CriticalAngle, gon, &l);
    }
    // Tests isHidden and not isVisible, since a child of a dialog that has not been shown yet is
    // not visible even when nobody hid it. The entry angle therefore stays hidden for the defaults
    // and when the record has none above 0.
    const bool shown = !edCriticalAngle->isHidden() && d.CriticalAngle > 0;
    edCriticalAngle->setVisible(shown);
    lblCriticalAngle->setVisible(shown);
    (d.Diverge ? radTypeDiverge : radTypeMerge)->setChecked(true);
    (d.SrcSide == -1 ? radSideLeft : radSideRight)->setChecked(true);
}

// Reads the edits over the record and then forces the limits. The order matters: the taper must be
// read before the deceleration length, and the common length and incoming lanes before the limits
// that depend on them.
void TDivergeForm::FillIntersectionFromForm(TDivergeRec& d, const TInterchange* Interchange) const
{
    d.Xth = Real(edXth) - Offset(Interchange);
    d.DstRoadWidth = Real(edDstRoadWidth);
    d.DstRoadErisma = Real(edDstRoadErisma);
    d.SrcRoadLane = Real(edSrcRoadLane);
    d.SrcTotalRoadLane = Real(edSrcTotalRoadLane);
    d.DstRoadLEA = Real(edDstRoadLEA);
    d.SrcRoadTransLEA = Real(edSrcRoadTransLEA);
    d.TransLength = Real(edTransLength);
    // The taper comes off the total: 210 with a taper of 60 gives 150. A total of 50 with the same
    // taper would give -10 and becomes 0.01, so the length stays positive.
    d.DecelerationLength = std::max(Real(edDecTotalLength) - d.TransLength, 0.01);
    d.DstWidenLength = Real(edDstWidenLength);
    d.DstRadius = Real(edDstRadius);
    if (d.DstRadius <= 5)
        d.DstRadius = 5;
    // A disabled parameter keeps the record's value. ShowInterchangeSpecs relies on this when it
    // puts the former value back in the record while the edit shows the one read from the road.
    if (edDstParam->isEnabled())
        d.DstParam = Real(edDstParam);
    if (edDstParam2->isEnabled())
        d.DstParam2 = Real(edDstParam2);
    {
        TQtText<QLineEdit> e(edDstAngle);
        EditToAngle(e, d.DstAngle, !AnglesInDegrees);
    }
    d.D1Length = Real(edD1Length);
    // The deceleration lane must outlast the common length by 0.11. With a total of 65, a taper of
    // 60 and a common length of 10, the 5 left over is raised to 10.11.
    if (d.DecelerationLength < d.D1Length + 0.11)
        d.DecelerationLength = d.D1Length + 0.11;
    d.Diverge = radTypeDiverge->isChecked();
    // The side is stored as a sign, 1 for right and -1 for left, matching the test that ticks the
    // buttons in the fill routine.
    d.SrcSide = radSideRight->isChecked() ? 1 : -1;
    // The carriageway can't be narrower than the lanes entering it: 3.5 against incoming lanes of
    // 3.75 becomes 3.75, while 5 stays 5.
    d.DstRoadWidth = std::max(d.DstRoadWidth, d.SrcTotalRoadLane);
    d.ManuallyEdited = true;
}

// Writes the form into the interchange, validates, records undo, then rebuilds. False comes back
// before the undo block is opened, either without a plan or with the interchange restored, so a
// refusal leaves no entry in the history.
bool TDivergeForm::ApplyToIntersection(TInterchange& Interchange)
{
    THoriz* plan = Interchange.Plan();
    if (!plan)
        return false;
    // Two snapshots with different uses: the full copy restores the interchange if the new values
    // are refused, while the old record is compared field by field to decide what must be rebuilt.
    const std::unique_ptr<TCloneable> saved = Interchange.CloneObject(Interchange.Owner);
    const TDivergeRec old = Interchange.DivergeRec;
    FillIntersectionFromForm(Interchange.DivergeRec, &Interchange);
    int error = 0;
    if (!Interchange.IsValid(error)) {
        saved->CloneObject(Interchange);
        ShowMessageBox(InterchangeErrorText(error, false), TMsgKind::Error);
        return false;
    }
    // The history keeps the interchange and its roads as they were, the
    // interchange as before the dialog read its values back from its
    // diverging road.
    const TDivergeRec applied = Interchange.DivergeRec;
    TUndo* undo = OrizForm ? OrizForm->GetUndo() : nullptr;
    if (undo) {
        (Untouched ? Untouched : saved)->CloneObject(Interchange);
        undo->NewBlock(windowTitle().toStdString());
        undo->AddAction(atModified, &Interchange);
        undo->AddAction(atModified, Interchange.MainRoad());
        undo->AddAction(atModified, Interchange.DivergeRoad());
        // The new record returns only after the actions are added; put back earlier, it would
        // enter the history as the state before the change.
        Interchange.DivergeRec = applied;
    }
    const TDivergeRec& n = Interchange.DivergeRec;
    // Differences up to 0.001 count as no change, so digits lost in the edit's text don't trigger
    // a rebuild: 50.0004 against 50 is ignored, 50.002 is not.
    const auto changed = [](double a, double b) { return std::fabs(a - b) > 0.001; };
    const bool xth = changed(n.Xth, old.Xth), angle = changed(n.DstAngle, old.DstAngle),
               radius = changed(n.DstRadius, old.DstRadius), param = changed(n.DstParam, old.DstParam),
               param2 = changed(n.DstParam2, old.DstParam2), d1 = changed(n.D1Length, old.D1Length),
               lane = changed(n.SrcRoadLane, old.SrcRoadLane),
               total = changed(n.SrcTotalRoadLane, old.SrcTotalRoadLane),
               width = changed(n.DstRoadWidth, old.DstRoadWidth), lea = changed(n.DstRoadLEA, old.DstRoadLEA),
               transLea = changed(n.SrcRoadTransLEA, old.SrcRoadTransLEA),
               erisma = changed(n.DstRoadErisma, old.DstRoadErisma);
    // Vertices are laid out anew only when the interchange lets its fields drive them and a field
    // that places them has changed. Otherwise the diverging road keeps its vertices.
    const bool rebuild =
        Interchange.AllowEditFields() && (xth || angle || param || param2 || radius || lane || total || d1);
    // The three flags tell NewDivergeRoad which parts to redo: moveK1 follows the curve's
    // geometry, moveK2 the lane and emergency lane widths, modKlados the ramp's own cross-section.
    // One field may raise several: the incoming lane width sets both moveK2 and modKlados.
    const bool moveK1 = angle || param || param2 || radius || d1;
    const bool moveK2 = total || lane || lea || transLea;
    const bool modKlados = total || width || lea || erisma;
    // True when none of the listed fields changed, as when only the shoulder, an emergency lane
    // width or the taper was edited. It is set before ResetDiverge and the rebuild, which work on
    // this interchange.
    Interchange.DoNoMove = !(xth || angle || param || param2 || width || radius || lane || total || d1);
    plan->ResetDiverge(Interchange, false);
    // The engine lays the vertices out again and calculates the road once:
    // a road calculated at each vertex taken, shorter each time, would cut
    // its diagrams.
    if (TRoad* road = Interchange.DivergeRoad(); rebuild && road)
        for (int i = road->PICount() - 1; i >= 0; --i)
            road->DeletePI(i, false);
    if (OrizForm)
        OrizForm->StartOrizSession();
    // The roads designed again once, on the widths the rebuild gives them.
    TInterchange* other = nullptr;
    // The coupled partner is looked up only if the curve moves; other is filled by
    // StrictlyCoupled, so it may be used only where coupled holds.
    const bool coupled = moveK1 && Interchange.StrictlyCoupled(other) && other;
    std::vector<TRoad*> roads{Interchange.MainRoad(), Interchange.DivergeRoad()};
    // The partner's two roads join the list because a moved curve affects them as well, and they
    // need the same new design.
    if (coupled)
        roads.insert(roads.end(), {other->MainRoad(), other->DivergeRoad()});
    plan->RebuildJunctionsThenDesign(roads, [&] {
        // The former station is passed separately, since the record already holds the new one.
        plan->NewDivergeRoad(Interchange, old.Xth, moveK1, moveK2, modKlados, false);
        if (coupled) {
            // A coupled pair is marked on both sides, the partner first, in place of the general
            // finalizing of interchanges used for a single one.
            plan->MarkForRecalcInterchanges(*other);
            plan->MarkForRecalcInterchanges(Interchange);
        } else {
            plan->FinalizeInterchanges();
        }
    });
    if (OrizForm)
        OrizForm->EndOrizSession();
    // Closed after the rebuild and the end of the session, so that what they record still falls
    // into the same undo block.
    if (undo)
        undo->BlockDone();
    // The state a further Apply starts from, before the values are read
    // back again.
    Untouched = Interchange.CloneObject(Interchange.Owner);
    if (TProject* project = Interchange.Project())
        project->Change();
    return true;
}

void TDivergeForm::btnApplyClick()
{
    TInterchange* i = AppliedIntersection;
    if (!i)
        return;
    // The result is not needed: after a refusal the interchange has its earlier values again, and
    // the lines below show those in place of the rejected entries.
    ApplyToIntersection(*i);
    if (THoriz* plan = i->Plan())
        plan->DetectInterValuesFromDstRoad(*i, nullptr, nullptr, nullptr);
    FillFormFromIntersection(i->DivergeRec, i, false, true);
    if (OrizForm && OrizForm->Grx())
        OrizForm->Grx()->ChangeWorld();
}

// Runs the dialog on the live interchange. Reading the values from the road alters its record even
// before the user edits anything, so each way out either applies the form or copies Untouched
// back.
void ShowInterchangeSpecs(TOrizForm& Plan, TInterchange& Interchange)
{
    TRoad* divergeRoad = Interchange.DivergeRoad();
    THoriz* plan = Interchange.Plan();
    if (!divergeRoad || !plan)
        return;
    TDivergeForm form(&Plan);
    form.OrizForm = &Plan;
    // The values read back from the diverging road are the dialog's, not a
    // change of the interchange.
    form.Untouched = Interchange.CloneObject(Interchange.Owner);
    TDivergeRec& d = Interchange.DivergeRec;
    // Kept from before the read-back, for the parameters the user may not edit.
    const double param = d.DstParam, param2 = d.DstParam2;
    plan->DetectInterValuesFromDstRoad(Interchange, nullptr, nullptr, nullptr);
    form.FillFormFromIntersection(d, &Interchange, false, true);
    form.setWindowTitle(QString::fromStdString(TranslateTextFmt(
        d.Diverge ? "Προδιαγραφές μερισμού %s" : "Προδιαγραφές συμβολής %s", {Interchange.Name})));
    const bool allow = Interchange.AllowEditFields();
    form.edXth->setEnabled(allow);
    form.edDstAngle->setEnabled(allow);
    const bool coupled = Interchange.StrictlyCoupled();
    form.edDstParam->setEnabled(!coupled && !d.UseEgg);
    form.edDstParam2->setEnabled(!coupled);
    form.edDstRadius->setEnabled(!coupled);
    // The edit is skipped when the form is read, so the record itself must get its own parameter
    // back; otherwise OK would store the value measured on the road.
    if (!form.edDstParam->isEnabled())
        d.DstParam = param;
    if (!form.edDstParam2->isEnabled())
        d.DstParam2 = param2;
    form.radSide->setEnabled(false);
    form.radType->setEnabled(false);
    form.edD1Length->setEnabled(true);
    // A diverging road shared by two interchanges has widths common to both, so they are editable
    // only when this interchange is the road's only one.
    const bool single = plan->CountInterchangesWithRoad(divergeRoad) < 2;
    for (QLineEdit* e : {form.edDstRoadWidth, form.edSrcTotalRoadLane, form.edDstRoadLEA, form.edDstRoadErisma,
                         form.edSrcRoadLane})
        e->setEnabled(single);
    // Entries in DiaPlaceList lock the station and the widths. The angle, both parameters, the
    // radius and the common length are locked too, unless another interchange is found on the same
    // diverge. This comes after the earlier enabling, which it overrides.
    if (!divergeRoad->DiaPlaceList.empty()) {
        if (!plan->GetInterchangeOnSameDiverge(&Interchange))
            for (QLineEdit* e : {form.edDstAngle, form.edDstParam, form.edDstParam2, form.edDstRadius, form.edD1Length})
                e->setEnabled(false);
        for (QLineEdit* e : {form.edXth, form.edDstRoadLEA, form.edDstRoadErisma, form.edDstRoadWidth,
                             form.edSrcTotalRoadLane, form.edSrcRoadLane})
            e->setEnabled(false);
    }
    // Must be set before the dialog runs, as btnApplyClick does nothing without it.
    form.AppliedIntersection = &Interchange;
    // Cancel and a refused OK both end in Untouched. Each successful Apply renews that copy, so
    // Apply followed by Cancel keeps what was applied and drops only later edits.
    if (Plan.ShowModal(form) != QDialog::Accepted || !form.ApplyToIntersection(Interchange))
        form.Untouched->CloneObject(Interchange);
    if (Plan.Grx())
        Plan.Grx()->ChangeWorld();
}

// Only the record is written on OK; there is no validity test, undo block or rebuild here. Without
// a plan window the dialog runs by its own exec, and Cancel leaves the record as it was.
bool EditNewInterchange(TOrizForm* Plan, TInterchange& Interchange)
{
    TDivergeForm form(Plan);
    form.OrizForm = Plan;
    form.FillFormFromIntersection(Interchange.DivergeRec, &Interchange, false, false);
    form.setWindowTitle(
        Tr(Interchange.DivergeRec.Diverge ? "Προδιαγραφές μερισμού" : "Προδιαγραφές συμβολής"));
    const int answer = Plan ? Plan->ShowModal(form) : form.exec();
    if (answer != QDialog::Accepted)
        return false;
    form.FillIntersectionFromForm(Interchange.DivergeRec, &Interchange);
    return true;
}

void RegisterInterchangeDialogs()
{
    InterchangeHooks().EditNewInterchange = [](TInterchange& i) {
        // A missing plan window is passed on as null, which the new interchange dialog accepts;
        // the dialog below takes a reference and is skipped without a window.
        return EditNewInterchange(OrizFormOf(i.Project()), i);
    };
    InterchangeHooks().ShowInterchangeSpecs = [](TInterchange& i) {
        if (TOrizForm* plan = OrizFormOf(i.Project()))
            ShowInterchangeSpecs(*plan, i);
    };
}

bool EditDefaultDivergeOptions(QWidget* Parent, const std::function<int(QDialog&)>& Show)
{
    TDivergeForm form(Parent);
    // A reference to the program-wide record, not a copy, so it may be written only after the
    // answer is OK.
    TDivergeRec& rec = DefaultDivergeRec();
    form.FillFormFromIntersection(rec, nullptr, true, false);
    if ((Show ? Show(form) : form.exec()) != QDialog::Accepted)
        return false;
    // No interchange means no start chainage, as when the form was filled. The hidden station,
    // side and kind come back as they were shown.
    form.FillIntersectionFromForm(rec, nullptr);
    rec.Save();
    return true;
}

}  // namespace vialtro
