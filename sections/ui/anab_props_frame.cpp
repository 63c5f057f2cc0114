/*
 * Builds two groups of number boxes and two combo boxes over the Opt record, where a typed text or
 * a chosen entry goes straight into a field of Opt with no confirming step. SetData runs the other
 * way: it copies a record in, shows it, then has the boxes write back what they show.
 * UpdateEnabled makes the two step boxes follow the chosen kind of step.
 */
#include "sections/ui/anab_props_frame.h"

#include "core/translate.h"
#include "ui/controls/numeric_edit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
}  // namespace

TD_AnabPropsFrame::TD_AnabPropsFrame(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName("D_AnabPropsFrame");
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    // Appends one line of caption, box and unit to a group. The handler keeps a reference to
    // Field, so Field must live as long as the box; here it is a member of this frame's Opt, and
    // assigning a whole record to Opt keeps the reference good.
    const auto row = [this](QGroupBox* g, QGridLayout* l, const char* Caption, const char* Unit, double& Field,
                            bool AllowNegative, QLabel** Label = nullptr) {
        auto* lb = new QLabel(Tr(Caption), g);
        auto* e = new QLineEdit(g);
        e->setMaximumWidth(80);
        const int r = l->rowCount();
        l->addWidget(lb, r, 0);
        l->addWidget(e, r, 1);
        l->addWidget(new QLabel(Unit, g), r, 2);
        connect(e, &QLineEdit::textChanged, this, [e, &Field, AllowNegative] { EditGetFloat(e, Field, AllowNegative); });
        if (Label)
            *Label = lb;
        return e;
    };

    auto* gIns = new QGroupBox(Tr("Προδιαγραφές εισαγωγής"), this);
    auto* il = new QGridLayout(gIns);
    edGroundKlishMin = row(gIns, il, "Ελάχιστη κλίση εδάφους", "%", Opt.GroundKlishMin, false);
    edGroundKlishMax = row(gIns, il, "Μέγιστη κλίση εδάφους", "%", Opt.GroundKlishMax, false);
    edStepXMin = row(gIns, il, "Ελάχιστο οριζόντιο βήμα", "m", Opt.StepXMin, false);
    edStepYMin = row(gIns, il, "Ελάχιστο κατακόρυφο βήμα", "m", Opt.StepYMin, false);
    all->addWidget(gIns);

    auto* gCalc = new QGroupBox(Tr("Προδιαγραφές υπολογισμού"), this);
    auto* cl = new QGridLayout(gCalc);
    edGroundDxMin = row(gCalc, cl, "Ελάχιστη απόσταση γειτονικών αναβαθμών", "m", Opt.GroundDxMin, false);
    cbStepKind = new QComboBox(gCalc);
    cbStepKind->setObjectName("cbStepKind");
    for (const char* k : {"με ελάχιστο οριζόντιο βήμα", "με ελάχιστο κατακόρυφο βήμα", "με ελάχιστο οριζ. & κατακ/φο βήμα"})
        cbStepKind->addItem(Tr(k));
    cl->addWidget(cbStepKind, cl->rowCount(), 0, 1, 3);
    edStepX = row(gCalc, cl, "Οριζόντιο βήμα", "m", Opt.StepX, false, &lbStepX);
    edStepY = row(gCalc, cl, "Κατακόρυφο βήμα", "m", Opt.StepY, false, &lbStepY);
    edStepKlish = row(gCalc, cl, "Κλίση βαθμίδων", "%", Opt.StepKlish, true);
    cbStepStart = new QComboBox(gCalc);
    cbStepStart->setObjectName("cbStepStart");
    cbStepStart->addItem(Tr("Ψηλά"));
    cbStepStart->addItem(Tr("Χαμηλά"));
    const int r = cl->rowCount();
    cl->addWidget(new QLabel(Tr("Αρχή βαθμίδων από"), gCalc), r, 0);
    cl->addWidget(cbStepStart, r, 1, 1, 2);
    // The vertical slope is carried through unchanged, not shown.
    QLabel* lbVert = nullptr;
    edVertKlish = row(gCalc, cl, "Κατακόρυφη κλίση", "%", Opt.VertKlish, true, &lbVert);
    // rowCount() - 1 is the row just added, so this must run before another row is appended. The
    // box stays alive while hidden, and SetData still fills and reads it.
    for (int c = 0; c < 3; ++c)
        if (QLayoutItem* item = cl->itemAtPosition(cl->rowCount() - 1, c))
            if (item->widget())
                item->widget()->hide();
    all->addWidget(gCalc);
    all->addStretch();

    // Connected after the entries are added: the first addItem moves an empty combo box from index
    // -1 to 0, which would otherwise write 0 into Opt.
    connect(cbStepKind, &QComboBox::currentIndexChanged, this, [this](int i) {
        Opt.StepKind = i;
        UpdateEnabled();
    });
    connect(cbStepStart, &QComboBox::currentIndexChanged, this, [this](int i) { Opt.StepStart = i; });
    SetData(Opt);
}

void TD_AnabPropsFrame::SetData(const TAnabOptions& aOpt)
{
    Opt = aOpt;
    // Each box writes what it shows back into Opt.
    EditSetFloat(edGroundKlishMin, aOpt.GroundKlishMin);
    EditSetFloat(edGroundKlishMax, aOpt.GroundKlishMax);
    EditSetFloat(edGroundDxMin, aOpt.GroundDxMin);
    EditSetFloat(edStepXMin, aOpt.StepXMin);
    EditSetFloat(edStepYMin, aOpt.StepYMin);
    EditSetFloat(edStepX, aOpt.StepX);
    EditSetFloat(edStepY, aOpt.StepY);
    EditSetFloat(edStepKlish, aOpt.StepKlish);
    EditSetFloat(edVertKlish, aOpt.VertKlish);
    // Qt sends no textChanged when a box already holds the same text, so the signal is sent by
    // hand. A value of 1.2345 shown as 1.23 thus becomes 1.23 in Opt.
    for (QLineEdit* e : {edGroundKlishMin, edGroundKlishMax, edGroundDxMin, edStepXMin, edStepYMin, edStepX, edStepY,
                         edStepKlish, edVertKlish})
        emit e->textChanged(e->text());
    // The signals are held back so that showing a record does not run the handlers; UpdateEnabled
    // is called once at the end instead.
    cbStepKind->blockSignals(true);
    cbStepKind->setCurrentIndex(aOpt.StepKind >= 0 && aOpt.StepKind < 3 ? aOpt.StepKind : 0);
    cbStepKind->blockSignals(false);
    cbStepStart->blockSignals(true);
    cbStepStart->setCurrentIndex(aOpt.StepStart == 1 ? 1 : 0);
    cbStepStart->blockSignals(false);
    UpdateEnabled();
}

void TD_AnabPropsFrame::UpdateEnabled()
{
    // Kind 0 uses the horizontal step, 1 the vertical and 2 both: for index 1, x is false and y is
    // true, which leaves edStepY open and edStepX greyed.
    const int k = cbStepKind->currentIndex();
    const bool x = k == 0 || k == 2;
    const bool y = k == 1 || k == 2;
    edStepX->setEnabled(x);
    lbStepX->setEnabled(x);
    edStepY->setEnabled(y);
    lbStepY->setEnabled(y);
}

}  // namespace vialtro
