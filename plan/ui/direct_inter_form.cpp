// The ramp specifications dialog and the ramp creation dialog: their
// controls, filling them from option records and reading the records back
// with their limits.
#include "core/message_box.h"
#include "document/project.h"
#include "document/undo.h"
#include "geometry/clothoid.h"
#include "road/horiz.h"
#include "road/road.h"

#include "core/translate.h"
#include "plan/ui/direct_inter_form.h"
#include "plan/grx_oriz.h"
#include "ui/line_edit_numbers.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// QString::fromStdString reads its bytes as UTF-8, so the Greek captions come out right as long as
// this source and the translated texts are in UTF-8.
QString Tr(const char* s) { return QString::fromStdString(TranslateText(s)); }

// Adds one labelled row to a form layout. The label's object name is the edit's name plus "Label",
// so "edDstParam" gets "edDstParamLabel"; LabelOf finds captions by that rule, so both names must
// change together.
QLineEdit* Edit(QWidget* owner, QFormLayout* form, const char* name, const char* caption)
{
    auto* e = new QLineEdit(owner);
    e->setObjectName(name);
    auto* l = new QLabel(Tr(caption), owner);
    l->setObjectName(QString::fromUtf8(name) + "Label");
    l->setBuddy(e);
    form->addRow(l, e);
    return e;
}

// The two interchanges whose diverging road the ramp road is; false unless
// there are exactly two.
bool RampInterchanges(TRoad* road, TInterchange*& int1, TInterchange*& int2)
{
    // Both outputs are cleared first, so a road that is null or has no plan leaves null pointers
    // and not the caller's old values.
    int1 = int2 = nullptr;
    THoriz* plan = road ? road->OwnerByType<THoriz>() : nullptr;
    return plan && plan->GetInterchangesWithDivergeRoad(road, int1, int2) == 2 && int1 && int2;
}

// The defaults suffix of a caption.
QString DefaultsSuffix() { return " (" + Tr("εξ ορισμού") + ")"; }

}  // namespace

// ---- the ramp specifications ----

TDirectInterForm::TDirectInterForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("DirectInterForm");
    FCaption = Tr("Προδιαγραφές απευθείας κλάδου");
    setWindowTitle(FCaption);
    auto* top = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(Tr("Λωρίδες αλλαγής ταχύτητας"), this);
    GroupBox1->setObjectName("GroupBox1");
    auto* lane = new QFormLayout(GroupBox1);
    edSrcRoadLane = Edit(GroupBox1, lane, "edSrcRoadLane", "Πλάτος λωρίδας");
    edSrcRoadTransLEA = Edit(GroupBox1, lane, "edSrcRoadTransLEA", "Πλάτος μεταβατικής ΛΕΑ");
    edDecTotalLength = Edit(GroupBox1, lane, "edDecTotalLength", "Μήκος λωρίδας");
    edTransLength = Edit(GroupBox1, lane, "edTransLength", "Μήκος συναρμογής");
    top->addWidget(GroupBox1);
    GroupBox2 = new QGroupBox(Tr("Κλάδος"), this);
    GroupBox2->setObjectName("GroupBox2");
    auto* ramp = new QFormLayout(GroupBox2);
    edDstRoadWidth = Edit(GroupBox2, ramp, "edDstRoadWidth", "Πλάτος κυκλοφορίας");
    edDstRoadErisma = Edit(GroupBox2, ramp, "edDstRoadErisma", "Πλάτος ερείσματος");
    edDstRoadLEA = Edit(GroupBox2, ramp, "edDstRoadLEA", "Πλάτος ΛΕΑ");
    edDstWidenLength = Edit(GroupBox2, ramp, "edDstWidenLength", "Μήκος συναρμογής διαπλ.");
    edDstRadius = Edit(GroupBox2, ramp, "edDstRadius", "Ακτίνα εισόδου/εξόδου");
    edDstParam = Edit(GroupBox2, ramp, "edDstParam", "Παράμετρος εισόδου");
    edD1Length = Edit(GroupBox2, ramp, "edD1Length", "Κοινό μήκος");
    edSrcTotalRoadLane = Edit(GroupBox2, ramp, "edSrcTotalRoadLane", "Πλάτος εισερχ. λωρίδων");
    edDstParam2 = Edit(GroupBox2, ramp, "edDstParam2", "Παράμετρος εξόδου");
    top->addWidget(GroupBox2);
    gpDist = new QGroupBox(this);
    gpDist->setObjectName("gpDist");
    auto* dist = new QFormLayout(gpDist);
    chkUseDist = new QCheckBox(Tr("Σε απόσταση"), gpDist);
    chkUseDist->setObjectName("chkUseDist");
    dist->addRow(chkUseDist);
    edDist = Edit(gpDist, dist, "edDist", "Απόσταση");
    edExtraDist = Edit(gpDist, dist, "edExtraDist", "Πρόσθετη");
    // The distance edits start disabled to match the unticked box: toggled is emitted on a change
    // of state, so nothing would set them before the first tick.
    edDist->setEnabled(false);
    edExtraDist->setEnabled(false);
    top->addWidget(gpDist);
    connect(chkUseDist, &QCheckBox::toggled, this, [this] { chkUseDistClick(); });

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
    // OK just closes the dialog with Accepted; the caller then reads the edits and does the work.
    // Apply works while the dialog stays open.
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
}

QLabel* TDirectInterForm::LabelOf(const QLineEdit* Edit) const
{
    // findChild searches all descendants, so a label inside a group box is found from the dialog.
    // The result is null for an edit that was not made by Edit, and the callers use it unchecked.
    return findChild<QLabel*>(Edit->objectName() + "Label");
}

namespace {

// The ramp rebuilt on its road with the options of its kind (1 direct,
// 2 loop) in its quarter: its interchanges withdrawn (recorded as deleted)
// and the ramp built again between its main roads, in one undo block that
// is undone, with an error box, when the ramp cannot be built. Nothing for
// a road without its two interchanges. Whether the ramp was rebuilt.
bool RebuildRampRoad(TRoad& road, int type, int quarter, const TDirectRampOptions& direct,
                     const TLoopOptions& loop)
{
    // Interchanges are looked up before anything is changed, so every early return here leaves the
    // plan and the undo list untouched.
    THoriz* plan = road.OwnerByType<THoriz>();
    TInterchange *int1 = nullptr, *int2 = nullptr;
    if (!plan || !RampInterchanges(&road, int1, int2))
        return false;
    // The main roads are taken now because int1 and int2 are withdrawn in the loop below and must
    // not be used after it; the roads themselves are what the new ramp is built between.
    TRoad* M1 = int1->MainRoad();
    TRoad* M2 = int2->MainRoad();
    if (!M1 || !M2)
        return false;
    TProject* project = plan->Project();
    // undo stays null when the plan has no project or the project has no OrizUndo; each later use
    // tests it.
    TUndo* undo = project ? project->OrizUndo.get() : nullptr;
    // Selections are cleared before the interchanges go, so that no view still has one of them
    // selected.
    if (project)
        project->AllGrxClearSelected();
    if (undo)
        undo->NewBlock(TranslateText("Αλλαγή προδιαγραφών κλάδου"));
    // The list is walked from its end because entries leave it on the way: removing the one at k
    // does not shift those still to be visited. The test k-- > 0 also ends cleanly on an empty
    // list, although k is unsigned.
    for (size_t k = plan->InterChangeList.size(); k-- > 0;) {
        // One pass may shorten the list by more than one entry. If five entries shrink to three
        // after k = 4, then k = 3 is out of range and is skipped, and the walk goes on at 2.
        if (k >= plan->InterChangeList.size())
            continue;
        TInterchange* inter = plan->InterChangeList[k].get();
        // Every interchange that has this road on either side is withdrawn, so also one where
        // another road diverges from the ramp, not just the two at its ends.
        if (inter->MainRoad() != &road && inter->DivergeRoad() != &road)
            continue;
        plan->DeletingInterchange(*inter);
        if (undo)
            undo->AddAction(atDeleted, inter);
        else
            plan->DeleteJunction(inter);
        plan->FinalizeInterchanges();
    }
    double xth1 = 0, xth2 = 0;
    bool flipped = false;
    // Fills xth1, xth2 and flipped for the two main roads; it runs after the withdrawal, and both
    // ways of building take its results unchanged.
    plan->RampRoadsData(*M1, *M2, xth1, xth2, flipped);
    // Any type other than 1 is built as a loop, so callers must let through only 1 and 2. The
    // quarter also has to be found by the caller beforehand, while the ramp still has its
    // interchanges. A null result means that the ramp could not be built.
    const bool rebuilt = type == 1
                             ? plan->CreateDirectBetween(*M1, *M2, &road, quarter, xth1, xth2, flipped, direct) != nullptr
                             : plan->CreateLoopBetween(*M1, *M2, &road, quarter, xth1, xth2, flipped, loop) != nullptr;
    // When the ramp cannot be built the network goes back as it was and
    // the failed block is dropped; the blocks before it stay.
    if (undo) {
        if (rebuilt)
            undo->BlockDone();
        else
            undo->TakeBackOpenBlock(false);
    }
    // The message comes after the block has been taken back, so the user reads it with the old
    // network in place again.
    if (!rebuilt) {
        ShowMessageBox(TranslateText("Πρόβλημα επικάλυψης. Ο κόμβος δεν θα μεταβληθεί."), TMsgKind::Error);
    }
    return rebuilt;
}

// The ramp kind of a road (1 direct, 2 loop, else 0) and its quarter.
int RampType(TRoad* road, int& quarter)
{
    // The quarter is set even when there is no road or plan, so callers can pass an uninitialised
    // or used variable.
    quarter = 0;
    THoriz* plan = road ? road->OwnerByType<THoriz>() : nullptr;
    return plan ? plan->RoadRampType(road, quarter) : 0;
}

}  // namespace

// Rebuilds the ramp from the edits without closing the dialog, then fills the edits again. It
// depends on myRoad, which Prepare sets, and does nothing when that road is neither a direct ramp
// nor a loop. Returns whether the ramp was rebuilt.
bool TDirectInterForm::btnApplyClick()
{
    int quarter = 0;
    const int type = RampType(myRoad, quarter);
    if (type != 1 && type != 2)
        return false;
    // Both records start as copies of the defaults, so a field that has no edit in the form keeps
    // its default value, and the defaults themselves do not change.
    TDirectRampOptions direct = DirectRampDefaults();
    TLoopOptions loop = LoopDefaults();
    if (type == 1)
        FillDataFromForm(direct);
    else
        FillDataFromFormLoop(loop);
    const bool rebuilt = RebuildRampRoad(*myRoad, type, quarter, direct, loop);
    // Filling again shows what the road now holds: Prepare reads the interchange records, so a
    // value cut by the limits appears as cut, and after a failed build the old specifications
    // return. The distance values are not among those records and are shown as they were read from
    // the form.
    if (type == 1)
        FillFormFromData(direct, false, true, myRoad);
    else
        FillFormFromDataLoop(loop, false, true, myRoad);
    return rebuilt;
}

// Asks for the specifications of an existing ramp and rebuilds it on OK. Show, when given, stands
// in for exec and must return a dialog code. The result concerns the final rebuild alone: Apply
// followed by Cancel returns false, yet what Apply built stays.
bool EditRampSpecs(QWidget* Parent, TRoad& Road, const std::function<int(QDialog&)>& Show)
{
    int quarter = 0;
    const int type = RampType(&Road, quarter);
    if (type != 1 && type != 2)
        return false;
    TDirectInterForm form(Parent);
    TDirectRampOptions direct = DirectRampDefaults();
    TLoopOptions loop = LoopDefaults();
    if (type == 1)
        form.FillFormFromData(direct, false, true, &Road);
    else
        form.FillFormFromDataLoop(loop, false, true, &Road);
    if ((Show ? Show(form) : form.exec()) != QDialog::Accepted)
        return false;
    // Apply may have rebuilt the ramp: the quarter is asked again.
    if (const int again = RampType(&Road, quarter); again != type)
        return false;
    if (type == 1)
        form.FillDataFromForm(direct);
    else
        form.FillDataFromFormLoop(loop);
    return RebuildRampRoad(Road, type, quarter, direct, loop);
}

void TDirectInterForm::chkUseDistClick()
{
    edDist->setEnabled(chkUseDist->isChecked());
    edExtraDist->setEnabled(chkUseDist->isChecked());
}

// Common start of both fill methods: o gets the given options, overwritten by the road's own
// specifications when it has its two interchanges. It also sets myRoad and EditingDefaults, which
// LimitParams and Apply use later, so it has to run before either of them and before the window
// title is chosen.
void TDirectInterForm::Prepare(const TRampOptions& Options, bool AEditingDefaults, bool ShowApply, TRoad* Road,
                               TRampOptions& o)
{
    // Only the common part is assigned: when o is the base of a direct ramp record, its distance
    // fields keep what the caller put there.
    o = Options;
    // Without Apply, OK and Cancel close up to the right edge. Apply is
    // offered for a direct ramp or a loop, whose interchanges it rebuilds.
    myRoad = Road;
    int quarter = 0;
    // While defaults are edited the kind counts as 0, which hides Apply whatever ShowApply says.
    const int type = AEditingDefaults ? 0 : RampType(Road, quarter);
    btnApply->setVisible(ShowApply && (type == 1 || type == 2));
    // Both parameters are enabled anew on each fill, because an earlier fill of the same form may
    // have locked one and the rebuilt ramp may no longer need that.
    edDstParam->setEnabled(true);
    edDstParam2->setEnabled(true);
    TInterchange *int1 = nullptr, *int2 = nullptr;
    if (!AEditingDefaults && RampInterchanges(Road, int1, int2)) {
        const TDivergeRec& d1 = int1->DivergeRec;
        o.DstRadius = d1.DstRadius;
        o.DstParam = d1.DstParam;
        // The second parameter is the DstParam of the second interchange; the radius, the widths
        // and the lengths are taken from the first one alone.
        o.DstParam2 = int2->DivergeRec.DstParam;
        // With UseEgg the parameter is shown but cannot be typed. The disabled state of the edit
        // is also the mark by which LimitParams knows to take the value from the interchange.
        if (d1.UseEgg)
            edDstParam->setEnabled(false);
        if (int2->DivergeRec.UseEgg)
            edDstParam2->setEnabled(false);
        o.DstRoadWidth = d1.DstRoadWidth;
        o.DstRoadErisma = d1.DstRoadErisma;
        o.DstRoadLEA = d1.DstRoadLEA;
        o.SrcRoadLane = d1.SrcRoadLane;
        o.SrcTotalRoadLane = d1.SrcTotalRoadLane;
        o.SrcRoadTransLEA = d1.SrcRoadTransLEA;
        o.DstWidenLength = d1.DstWidenLength;
        o.D1Length = d1.D1Length;
        o.DecelerationLength = d1.DecelerationLength;
        o.TransLength = d1.TransLength;
    }
    EditingDefaults = AEditingDefaults;
}

void TDirectInterForm::ShowRamp(const TRampOptions& o)
{
    SetEditReal(edSrcRoadLane, o.SrcRoadLane);
    SetEditReal(edSrcRoadTransLEA, o.SrcRoadTransLEA);
    // The edit shows the whole lane, deceleration plus transition: 190 and 60 appear as 250.
    // ReadRamp subtracts the transition again, so the two must stay in step.
    SetEditReal(edDecTotalLength, o.DecelerationLength + o.TransLength);
    SetEditReal(edTransLength, o.TransLength);
    SetEditReal(edDstRoadWidth, o.DstRoadWidth);
    SetEditReal(edDstRoadErisma, o.DstRoadErisma);
    SetEditReal(edDstRoadLEA, o.DstRoadLEA);
    SetEditReal(edDstWidenLength, o.DstWidenLength);
    SetEditReal(edDstRadius, o.DstRadius);
    SetEditReal(edDstParam, o.DstParam);
    SetEditReal(edD1Length, o.D1Length);
    SetEditReal(edSrcTotalRoadLane, o.SrcTotalRoadLane);
    SetEditReal(edDstParam2, o.DstParam2);
}

void TDirectInterForm::FillFormFromData(const TDirectRampOptions& Options, bool AEditingDefaults, bool ShowApply,
                                        TRoad* Road)
{
    TDirectRampOptions o = Options;
    // The constructor's captions speak of entry and exit, which a loop keeps; for a direct ramp
    // they are numbered instead.
    LabelOf(edDstParam)->setText(Tr("Παράμετρος 1"));
    LabelOf(edDstParam2)->setText(Tr("Παράμετρος 2"));
    Prepare(Options, AEditingDefaults, ShowApply, Road, o);
    FCaption = Tr("Προδιαγραφές απευθείας κλάδου");
    setWindowTitle(EditingDefaults ? FCaption + DefaultsSuffix() : FCaption);
    gpDist->setVisible(true);
    ShowRamp(o);
    SetEditReal(edDist, o.Dist);
    SetEditReal(edExtraDist, o.ExtraDist);
    chkUseDist->setChecked(o.UseDist);
    // setChecked emits nothing when the box already has that state, so the edits are enabled or
    // disabled here explicitly.
    chkUseDistClick();
}

void TDirectInterForm::FillFormFromDataLoop(const TLoopOptions& Options, bool AEditingDefaults, bool ShowApply,
                                            TRoad* Road)
{
    TLoopOptions o = Options;
    Prepare(Options, AEditingDefaults, ShowApply, Road, o);
    FCaption = Tr("Προδιαγραφές βρόχου");
    setWindowTitle(EditingDefaults ? FCaption + DefaultsSuffix() : FCaption);
    // A loop has no distance options: the group is hidden and FillDataFromFormLoop does not read
    // it.
    gpDist->setVisible(false);
    ShowRamp(o);
}

void TDirectInterForm::ReadRamp(TRampOptions& o) const
{
    o.SrcRoadLane = EditReal(edSrcRoadLane);
    o.SrcRoadTransLEA = EditReal(edSrcRoadTransLEA);
    // The transition is read before the total, since the deceleration length is what remains: a
    // total of 250 with a transition of 60 gives 190. A transition longer than the total gives a
    // negative length, which LimitParams then raises.
    o.TransLength = EditReal(edTransLength);
    o.DecelerationLength = EditReal(edDecTotalLength) - o.TransLength;
    o.DstRoadWidth = EditReal(edDstRoadWidth);
    o.DstRoadErisma = EditReal(edDstRoadErisma);
    o.DstRoadLEA = EditReal(edDstRoadLEA);
    o.DstWidenLength = EditReal(edDstWidenLength);
    o.DstRadius = EditReal(edDstRadius);
    o.DstParam = EditReal(edDstParam);
    o.D1Length = EditReal(edD1Length);
    o.SrcTotalRoadLane = EditReal(edSrcTotalRoadLane);
    o.DstParam2 = EditReal(edDstParam2);
    // The radius gets its lower limit of 5 here, before LimitParams derives the largest parameters
    // from it; a typed 3 becomes 5.
    if (o.DstRadius <= 5)
        o.DstRadius = 5;
}

// Brings values that depend on one another within their limits; ReadRamp must have filled o first.
// The length and width limits hold for defaults too, while the parameter limits need the angles of
// a real ramp and are left out without its two interchanges.
void TDirectInterForm::LimitParams(TRampOptions& o, bool) const
{
    // The deceleration length must exceed the common length by at least 0.11: with a common length
    // of 200, a typed 190 becomes 200.11, and a transition of 60 then makes the total shown
    // 260.11.
    if (o.DecelerationLength < o.D1Length + 0.11)
        o.DecelerationLength = o.D1Length + 0.11;
    // The ramp is widened, and the incoming lanes are not narrowed: lanes of 7.5 on a width of 6
    // make the width 7.5.
    if (o.SrcTotalRoadLane > o.DstRoadWidth)
        o.DstRoadWidth = o.SrcTotalRoadLane;
    TInterchange *int1 = nullptr, *int2 = nullptr;
    if (EditingDefaults || !RampInterchanges(myRoad, int1, int2))
        return;
    // A locked edit is not trusted as a source, because it holds the value as formatted text; the
    // record gives the number itself.
    if (!edDstParam->isEnabled())
        o.DstParam = int1->DivergeRec.DstParam;
    if (!edDstParam2->isEnabled())
        o.DstParam2 = int2->DivergeRec.DstParam;
    // Each parameter is capped by what the common radius allows at the angle of its own
    // interchange, so the two ends may get different caps. With a cap of 80 a typed 100 becomes 80
    // and a typed 60 stays. The cap applies to locked values as well.
    o.DstParam = std::min(o.DstParam, KlothParamFromAngle(o.DstRadius, int1->DivergeRec.DstAngle));
    o.DstParam2 = std::min(o.DstParam2, KlothParamFromAngle(o.DstRadius, int2->DivergeRec.DstAngle));
}

void TDirectInterForm::FillDataFromForm(TDirectRampOptions& Options) const
{
    ReadRamp(Options);
    Options.Dist = EditReal(edDist);
    Options.ExtraDist = EditReal(edExtraDist);
    Options.UseDist = chkUseDist->isChecked();
    LimitParams(Options, false);
}

void TDirectInterForm::FillDataFromFormLoop(TLoopOptions& Options) const
{
    ReadRamp(Options);
    LimitParams(Options, true);
}

bool EditDirectRampDefaults(QWidget* Parent, const std::function<int(QDialog&)>& Show)
{
    TDirectInterForm form(Parent);
    form.FillFormFromData(DirectRampDefaults(), true, false, nullptr);
    if ((Show ? Show(form) : form.exec()) != QDialog::Accepted)
        return false;
    // DirectRampDefaults gives the shared record itself, so it is changed in place and new ramps
    // in this session see it at once; saving comes second so that it stores the new values. After
    // Cancel neither happens.
    form.FillDataFromForm(DirectRampDefaults());
    SaveDirectRampOptions(DirectRampDefaults());
    return true;
}

bool EditLoopDefaults(QWidget* Parent, const std::function<int(QDialog&)>& Show)
{
    TDirectInterForm form(Parent);
    form.FillFormFromDataLoop(LoopDefaults(), true, false, nullptr);
    if ((Show ? Show(form) : form.exec()) != QDialog::Accepted)
        return false;
    // As for the direct ramp, the shared loop record is changed first and then saved.
    form.FillDataFromFormLoop(LoopDefaults());
    SaveLoopOptions(LoopDefaults());
    return true;
}

// ---- the ramp creation ----

TIntersectionRampForm::TIntersectionRampForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("IntersectionRampForm");
    setWindowTitle(Tr("Δημιουργία απευθείας κλάδων"));
    auto* top = new QVBoxLayout(this);
    auto* rows = new QHBoxLayout;
    auto* group = new QGroupBox(this);
    group->setObjectName("GroupBox1");
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(Tr("Ακτίνα"), group), 0, 1);
    grid->addWidget(new QLabel(Tr("Παράμετρος 1"), group), 0, 2);
    grid->addWidget(new QLabel(Tr("Παράμετρος 2"), group), 0, 3);
    pnlDist = new QWidget(this);
    pnlDist->setObjectName("pnlDist");
    auto* dist = new QGridLayout(pnlDist);
    dist->addWidget(new QLabel(Tr("Απόσταση"), pnlDist), 0, 1);
    dist->addWidget(new QLabel(Tr("Πρόσθετη"), pnlDist), 0, 2);
    const char* quarters[] = {"1ο Τεταρτημόριο", "2ο Τεταρτημόριο", "3ο Τεταρτημόριο", "4ο Τεταρτημόριο"};
    auto edit = [](QWidget* owner, const QString& name) {
        auto* e = new QLineEdit(owner);
        e->setObjectName(name);
        e->setFixedWidth(60);
        return e;
    };
    // Row i stands for quarter i + 1: the arrays count from 0, while the object names and captions
    // count from 1, so cbQuarter[0] is named "cbQuarter1".
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        cbQuarter[i] = new QCheckBox(Tr(quarters[i]), group);
        cbQuarter[i]->setObjectName("cbQuarter" + n);
        cbQuarter[i]->setChecked(true);
        edR[i] = edit(group, "edR" + n);
        edA[i] = edit(group, "edA" + n);
        edB[i] = edit(group, "edB" + n);
        grid->addWidget(cbQuarter[i], i + 1, 0);
        grid->addWidget(edR[i], i + 1, 1);
        grid->addWidget(edA[i], i + 1, 2);
        grid->addWidget(edB[i], i + 1, 3);
        chkDist[i] = new QCheckBox(Tr("Σε απόσταση"), pnlDist);
        chkDist[i]->setObjectName("chkDist" + n);
        edDist[i] = edit(pnlDist, "edDist" + n);
        edExtraDist[i] = edit(pnlDist, "edExtraDist" + n);
        edDist[i]->setEnabled(false);
        edExtraDist[i]->setEnabled(false);
        dist->addWidget(chkDist[i], i + 1, 0);
        dist->addWidget(edDist[i], i + 1, 1);
        dist->addWidget(edExtraDist[i], i + 1, 2);
        connect(chkDist[i], &QCheckBox::toggled, this, [this] { chkDistClick(); });
    }
    rows->addWidget(group, 0, Qt::AlignTop | Qt::AlignLeft);
    rows->addWidget(pnlDist, 0, Qt::AlignTop | Qt::AlignLeft);
    rows->addStretch(1);
    top->addLayout(rows);
    auto* buttons = new QHBoxLayout;
    btnDefaults = new QPushButton(Tr("Επιλογές εξ ορισμού.."), this);
    btnDefaults->setObjectName("btnDefaults");
    buttons->addWidget(btnDefaults);
    buttons->addStretch(1);
    btnOk = new QPushButton(Tr("Εντάξει"), this);
    btnOk->setObjectName("btnOk");
    btnOk->setDefault(true);
    btnCancel = new QPushButton(Tr("Άκυρο"), this);
    btnCancel->setObjectName("btnCancel");
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    top->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDefaults, &QPushButton::clicked, this, [this] { btnDefaultsClick(); });
}

void TIntersectionRampForm::chkDistClick()
{
    // All four rows are set in one pass, so the handler need not know which box was toggled and
    // can also be called after a fill.
    for (int i = 0; i < 4; ++i) {
        edDist[i]->setEnabled(chkDist[i]->isChecked());
        edExtraDist[i]->setEnabled(chkDist[i]->isChecked());
    }
}

// Puts the same direct ramp defaults in all four rows, over anything typed there; the quarter
// ticks are left alone. Loop records the kind, by which btnDefaultsClick chooses the defaults to
// edit.
void TIntersectionRampForm::FillFormFromData()
{
    Loop = false;
    const TDirectRampOptions& o = DirectRampDefaults();
    for (int i = 0; i < 4; ++i) {
        SetEditReal(edR[i], o.DstRadius);
        SetEditReal(edA[i], o.DstParam);
        SetEditReal(edB[i], o.DstParam2);
        SetEditReal(edDist[i], o.Dist);
        SetEditReal(edExtraDist[i], o.ExtraDist);
        chkDist[i]->setChecked(o.UseDist);
    }
    chkDistClick();
}

void TIntersectionRampForm::FillFormFromDataLoop()
{
    Loop = true;
    // 440 px at 96 dpi: the distance panel falls outside (and is neither
    // shown nor used).
    const int width = static_cast<int>(std::nearbyint(440.0 * logicalDpiX() / 96.0));
    pnlDist->setEnabled(false);
    pnlDist->hide();
    setFixedWidth(width);
    setWindowTitle(Tr("Δημιουργία βρόχων"));
    const TLoopOptions& o = LoopDefaults();
    for (int i = 0; i < 4; ++i) {
        SetEditReal(edR[i], o.DstRadius);
        SetEditReal(edA[i], o.DstParam);
        SetEditReal(edB[i], o.DstParam2);
    }
}

void TIntersectionRampForm::FillDataFromForm(TDirectRampOptions& O1, TDirectRampOptions& O2,
                                             TDirectRampOptions& O3, TDirectRampOptions& O4) const
{
    TDirectRampOptions* out[] = {&O1, &O2, &O3, &O4};
    for (int i = 0; i < 4; ++i) {
        TDirectRampOptions& o = *out[i];
        // Each record starts from the defaults, so the widths and lengths that have no column here
        // come from there. All four are filled whether or not their quarter is ticked; the mask
        // from RunInterQuarterDialog tells which ones count.
        o = DirectRampDefaults();
        o.DstRadius = EditReal(edR[i]);
        o.DstParam = EditReal(edA[i]);
        o.DstParam2 = EditReal(edB[i]);
        o.Dist = EditReal(edDist[i]);
        o.ExtraDist = EditReal(edExtraDist[i]);
        o.UseDist = chkDist[i]->isChecked();
    }
}

void TIntersectionRampForm::FillDataFromFormLoop(TLoopOptions& O1, TLoopOptions& O2, TLoopOptions& O3,
                                                 TLoopOptions& O4) const
{
    TLoopOptions* out[] = {&O1, &O2, &O3, &O4};
    for (int i = 0; i < 4; ++i) {
        TLoopOptions& o = *out[i];
        o = LoopDefaults();
        o.DstRadius = EditReal(edR[i]);
        o.DstParam = EditReal(edA[i]);
        o.DstParam2 = EditReal(edB[i]);
    }
}

void TIntersectionRampForm::btnDefaultsClick()
{
    // The rows are filled again only when the new defaults were accepted, which replaces the
    // values typed in all of them; after Cancel they stay as typed. ShowDefaults is handed on as
    // the Show of the inner dialog.
    if (Loop) {
        if (EditLoopDefaults(this, ShowDefaults))
            FillFormFromDataLoop();
    } else if (EditDirectRampDefaults(this, ShowDefaults)) {
        FillFormFromData();
    }
}

// Asks in which quarters to build ramps and with what options. Bit q in the masks stands for
// quarter q + 1, so a result of 5 means quarters 1 and 3. Returns 0 on Cancel and also when
// nothing is ticked. Only the array of the requested kind is filled, O for direct ramps or L for
// loops.
int RunInterQuarterDialog(QWidget* Parent, const TInterQuarterRequest& Request, TDirectRampOptions (&O)[4],
                          TLoopOptions (&L)[4], const std::function<int(QDialog&)>& Show)
{
    TIntersectionRampForm form(Parent);
    if (Request.Loop)
        form.FillFormFromDataLoop();
    else
        form.FillFormFromData();
    for (int q = 0; q < 4; ++q) {
        const int bit = 1 << q;
        const bool available = (Request.Available & bit) != 0;
        // A quarter is ticked when it is both requested and available: with Available 13 and
        // Quarter 7, quarters 1 and 3 are ticked, 4 is free to tick, and 2 is unticked and
        // disabled.
        form.cbQuarter[static_cast<size_t>(q)]->setChecked(available && (Request.Quarter & bit));
        form.cbQuarter[static_cast<size_t>(q)]->setEnabled(available);
    }
    // The available quarters' numbers over the plan while the dialog asks.
    auto* view = dynamic_cast<TGrxOriz*>(Request.View);
    if (view) {
        view->OverlayLabels.clear();
        for (int q = 0; q < 4; ++q)
            if (Request.Available & (1 << q))
                view->OverlayLabels.emplace_back(Request.Labels[q], std::to_string(q + 1));
        view->ChangeWorld();
    }
    const int answer = Show ? Show(form) : form.exec();
    // The numbers are removed before the answer is looked at, so they leave the plan after Cancel
    // too.
    if (view) {
        view->OverlayLabels.clear();
        view->ChangeWorld();
    }
    if (answer != QDialog::Accepted)
        return 0;
    int mask = 0;
    for (int q = 0; q < 4; ++q)
        if ((Request.Available & (1 << q)) && form.cbQuarter[static_cast<size_t>(q)]->isChecked())
            mask |= 1 << q;
    // The output arrays are written only after OK, so Cancel leaves the caller's options as they
    // were.
    if (Request.Loop)
        form.FillDataFromFormLoop(L[0], L[1], L[2], L[3]);
    else
        form.FillDataFromForm(O[0], O[1], O[2], O[3]);
    return mask;
}

void RegisterInterQuarterDialog()
{
    // Installs the dialog as the handler behind InterQuarterDialog, so this has to run before that
    // handler is called. The lambda captures nothing, and the parent window is looked up at each
    // call, not at registration.
    InterQuarterDialog() = [](const TInterQuarterRequest& Request, TDirectRampOptions (&O)[4], TLoopOptions (&L)[4]) {
        return RunInterQuarterDialog(QApplication::activeWindow(), Request, O, L, nullptr);
    };
}

}  // namespace vialtro
