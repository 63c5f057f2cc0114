// The interchange dialog: its controls, filling it from a diverge record
// and reading the record back with its limits.
#include "plan/ui/diverge_form.h"

#include "core/edit_helpers.h"
#include "core/program_settings.h"
#include "core/translate.h"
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

namespace vialtro {

namespace {

QString Tr(const char* s) { return QString::fromStdString(TranslateText(s)); }

// A line edit or a label as a text control of the edit helpers.
template <class W>
class TQtText : public TTextControl {
public:
    explicit TQtText(W* w) : FWidget(w) {}
    std::string Text() const override { return FWidget->text().toStdString(); }
    void SetText(const std::string& text) override { FWidget->setText(QString::fromStdString(text)); }

private:
    W* FWidget;
};

void SetReal(QLineEdit* e, double v)
{
    TQtText<QLineEdit> t(e);
    FloatToEdit(t, v);
}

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
    const TRoad* road = i ? i->MainRoad() : nullptr;
    return road ? road->StartKilometer() : 0;
}

QLineEdit* Edit(QWidget* owner, QFormLayout* form, const char* name, const char* caption, const char* text,
                QLabel** label = nullptr)
{
    auto* e = new QLineEdit(QString::fromUtf8(text), owner);
    e->setObjectName(name);
    auto* l = new QLabel(Tr(caption), owner);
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
}

QLabel* TDivergeForm::LabelOf(const QLineEdit* Edit) const
{
    return findChild<QLabel*>(Edit->objectName() + "Label");
}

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
    SetReal(edXth, d.Xth + offset);
    SetReal(edDstRoadWidth, d.DstRoadWidth);
    SetReal(edDstRoadErisma, d.DstRoadErisma);
    SetReal(edSrcRoadLane, d.SrcRoadLane);
    SetReal(edSrcTotalRoadLane, d.SrcTotalRoadLane);
    SetReal(edDstRoadLEA, d.DstRoadLEA);
    SetReal(edSrcRoadTransLEA, d.SrcRoadTransLEA);
    SetReal(edTransLength, d.TransLength);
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
        AngleToEdit(e, d.DstAngle, gon, &l);
    }
    {
        TQtText<QLineEdit> e(edCriticalAngle);
        TQtText<QLabel> l(lblCriticalAngle);
        AngleToEdit(e, d.CriticalAngle, gon, &l);
    }
    const bool shown = !edCriticalAngle->isHidden() && d.CriticalAngle > 0;
    edCriticalAngle->setVisible(shown);
    lblCriticalAngle->setVisible(shown);
    (d.Diverge ? radTypeDiverge : radTypeMerge)->setChecked(true);
    (d.SrcSide == -1 ? radSideLeft : radSideRight)->setChecked(true);
}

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
    d.DecelerationLength = std::max(Real(edDecTotalLength) - d.TransLength, 0.01);
    d.DstWidenLength = Real(edDstWidenLength);
    d.DstRadius = Real(edDstRadius);
    if (d.DstRadius <= 5)
        d.DstRadius = 5;
    if (edDstParam->isEnabled())
        d.DstParam = Real(edDstParam);
    if (edDstParam2->isEnabled())
        d.DstParam2 = Real(edDstParam2);
    {
        TQtText<QLineEdit> e(edDstAngle);
        EditToAngle(e, d.DstAngle, !AnglesInDegrees);
    }
    d.D1Length = Real(edD1Length);
    if (d.DecelerationLength < d.D1Length + 0.11)
        d.DecelerationLength = d.D1Length + 0.11;
    d.Diverge = radTypeDiverge->isChecked();
    d.SrcSide = radSideRight->isChecked() ? 1 : -1;
    d.DstRoadWidth = std::max(d.DstRoadWidth, d.SrcTotalRoadLane);
    d.ManuallyEdited = true;
}

bool EditDefaultDivergeOptions(QWidget* Parent, const std::function<int(QDialog&)>& Show)
{
    TDivergeForm form(Parent);
    TDivergeRec& rec = DefaultDivergeRec();
    form.FillFormFromIntersection(rec, nullptr, true, false);
    if ((Show ? Show(form) : form.exec()) != QDialog::Accepted)
        return false;
    form.FillIntersectionFromForm(rec, nullptr);
    rec.Save();
    return true;
}

}  // namespace vialtro
