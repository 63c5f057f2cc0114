/*
 * Builds the two-page road options dialog in code and moves values between its controls and a
 * profile. The caller fills the controls with ProgramToForm and, once the dialog is accepted,
 * writes them back with FormToProgram; the mass-haul pointer kept by the first call decides
 * whether the second writes costs. While the user edits the second page, each change recomputes
 * the transfer limit and shows it in a label. The OK button reads that label to decide whether the
 * dialog may close, so the label text is state as well as display.
 */
#include "profile/ui/lse_options_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/road_set.h"
#include "profile/model/lse.h"
#include "ui/controls/numeric_edit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

// Reads a numeric box (the box is cleaned as it is read); 0 for an empty one.
double ReadBox(QLineEdit* edit, bool allowNegative)
{
    double value = 0;
    EditGetFloat(edit, value, allowNegative, 3);
    return value;
}

}  // namespace

// The factor 1000 turns a cost per km into metres, to match Lf. With Lf = 100, Cf = 2, m = 0.5,
// Lap = 600 and Ldan = 50, the base is 1000 * 2 / 0.5 + 100 = 4100; Lap adds 600 - 100 = 500 and
// Ldan adds nothing, giving 4600. When m is 0 the function returns before X0 is written, so the
// caller's value stays as it was.
bool MassHaulTransferLimit(double Lf, double Cf, double Lap, double Ldan, double m, double& X0)
{
    if (m == 0)
        return false;
    X0 = 1000.0 * Cf / m + Lf;
    // Only the part of a haul beyond the free distance counts. A spoil or borrow distance shorter
    // than Lf leaves the limit unchanged instead of lowering it, and the small margin ignores
    // rounding differences.
    if (Lap - Lf > 0.0001)
        X0 += Lap - Lf;
    if (Ldan - Lf > 0.0001)
        X0 += Ldan - Lf;
    return true;
}

// BtnOKClick compares the label with this text, so whatever writes the undefined state into the
// label must take it from here; a differently worded text would let the dialog close.
QString TLseOptionsForm::UndefinedText() { return Tr("#UNDEFINED#Undefined transfer distance limit#"); }

TLseOptionsForm::TLseOptionsForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("LseOptionsForm");
    setWindowTitle(Tr("Ιδιότητες Δρόμου"));
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    layout->addWidget(PageControl1);

    auto box = [](const char* name, QWidget* parent) {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(name);
        return edit;
    };
    // The boxes of the first page clean what is typed into them.
    auto cleaned = [this](QLineEdit* edit, bool allowNegative) {
        // The number is thrown away because EditGetFloat is called here for its side effect of
        // cleaning the box. Nothing is written to the profile until FormToProgram.
        connect(edit, &QLineEdit::textChanged, this, [edit, allowNegative] {
            double discarded = 0;
            EditGetFloat(edit, discarded, allowNegative, 3);
        });
    };

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    auto* general = new QFormLayout(TabSheet1);
    edtDescription = box("edtDescription", TabSheet1);
    general->addRow(Tr("Περιγραφή δρόμου"), edtDescription);
    EdtArcRadius = box("EdtArcRadius", TabSheet1);
    general->addRow(Tr("Αρχική ακτίνα κορυφών πολυγωνικής"), EdtArcRadius);
    auto* group = new QGroupBox(TabSheet1);
    group->setObjectName("GroupBox1");
    auto* groupForm = new QFormLayout(group);
    edPlatosCircLeft = box("edPlatosCircLeft", group);
    groupForm->addRow(Tr("Πλάτος κυκλοφορίας αριστερά"), edPlatosCircLeft);
    edPlatosCircRight = box("edPlatosCircRight", group);
    groupForm->addRow(Tr("Πλάτος κυκλοφορίας δεξιά"), edPlatosCircRight);
    edtHa = box("edtHa", group);
    groupForm->addRow(Tr("Ύψος οφθαλμών"), edtHa);
    edtDesignSpeed = box("edtDesignSpeed", group);
    groupForm->addRow(Tr("Ταχύτητα μελέτης (km/h)"), edtDesignSpeed);
    edtRoadV85Speed = box("edtRoadV85Speed", group);
    groupForm->addRow(Tr("Ταχύτητα V85 (km/h)"), edtRoadV85Speed);
    auto* corridor = new QGroupBox(Tr("Τύπος"), group);
    corridor->setObjectName("radCorridorType");
    auto* corridorLayout = new QVBoxLayout(corridor);
    radCorridorRoad = new QRadioButton(Tr("Δρόμος"), corridor);
    radCorridorRail = new QRadioButton(Tr("Σιδηροδρομική Γραμμή"), corridor);
    corridorLayout->addWidget(radCorridorRoad);
    corridorLayout->addWidget(radCorridorRail);
    groupForm->addRow(corridor);
    edtStartKilometer = box("edtStartKilometer", group);
    groupForm->addRow(Tr("Χιλιομετρική θέση αρχής"), edtStartKilometer);
    chkPerMilSlopes = new QCheckBox(Tr("Κλίσεις επί \"τοις χιλίοις\""), group);
    chkPerMilSlopes->setObjectName("chkPerMilSlopes");
    groupForm->addRow(chkPerMilSlopes);
    general->addRow(group);
    PageControl1->addTab(TabSheet1, Tr("Γενικά"));

    cleaned(EdtArcRadius, false);
    cleaned(edPlatosCircLeft, false);
    cleaned(edPlatosCircRight, false);
    cleaned(edtHa, false);
    cleaned(edtDesignSpeed, false);
    cleaned(edtRoadV85Speed, false);
    // The start chainage is the one box on this page that accepts a negative number, and
    // FormToProgram reads it back with the same permission.
    cleaned(edtStartKilometer, true);

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    auto* haul = new QFormLayout(TabSheet2);
    txtLf = box("txtLf", TabSheet2);
    haul->addRow(Tr("Απόσταση ελεύθερης μεταφοράς Lf (m):"), txtLf);
    txtCf = box("txtCf", TabSheet2);
    haul->addRow(Tr("Κόστος εκσκαφής Cf (EURO/m3):"), txtCf);
    txtLap = box("txtLap", TabSheet2);
    haul->addRow(Tr("Απόσταση μεταφοράς αποθέσεων Lαπ (m):"), txtLap);
    txtLdan = box("txtLdan", TabSheet2);
    haul->addRow(Tr("Απόσταση μεταφοράς δανείων Lδαν(m):"), txtLdan);
    txtM = box("txtM", TabSheet2);
    haul->addRow(Tr("Κόστος μεταφοράς μ (EURO / m3 / km):"), txtM);
    pnlX0 = new QLabel(TabSheet2);
    pnlX0->setObjectName("pnlX0");
    pnlX0->setFrameShape(QFrame::Panel);
    haul->addRow(Tr("Οριακή απόσταση μεταφοράς X0 (m)"), pnlX0);
    PageControl1->addTab(TabSheet2, "Bruckner");
    // The five cost boxes share one handler, since the limit depends on all of them.
    // FMassHaulHandlers starts out false, so text set before ProgramToForm has loaded the costs
    // triggers no calculation.
    for (QLineEdit* edit : {txtLf, txtCf, txtLap, txtLdan, txtM})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (FMassHaulHandlers)
                txtLfChange();
        });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOK = new QPushButton(Tr("Εντάξει"), this);
    BtnOK->setObjectName("BtnOK");
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(Tr("Ακύρωση"), this);
    BtnCancel->setObjectName("BtnCancel");
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    // OK is not wired to accept directly, because BtnOKClick may refuse to close the dialog.
    connect(BtnOK, &QPushButton::clicked, this, &TLseOptionsForm::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TLseOptionsForm::SetMassHaulHandlers(bool On) { FMassHaulHandlers = On; }

// The MassHaul pointer is kept without taking ownership, so the object must outlive the later
// FormToProgram call. Passing null also clears the pointer of an earlier call, which stops
// FormToProgram from writing costs.
void TLseOptionsForm::ProgramToForm(TLse& Lse, ILseMassHaul* MassHaul)
{
    FMassHaul = MassHaul;
    edtDescription->setText(QString::fromStdString(Lse.Options.Description));
    EditSetFloat(EdtArcRadius, Lse.DefaultArcRadius, 3);
    EditSetFloat(edtStartKilometer, Lse.StartKilometer(), 3);
    EditSetFloat(edPlatosCircLeft, Lse.Options.PlatosCircLeft, 3);
    EditSetFloat(edPlatosCircRight, Lse.Options.PlatosCircRight, 3);
    EditSetFloat(edtHa, Lse.Options.Ha, 3);
    EditSetFloat(edtRoadV85Speed, Lse.Options.V85Speed, 3);
    EditSetFloat(edtDesignSpeed, Lse.Options.DesignSpeed, 3);
    // A corridor type other than 0 or 1 selects neither button on a new form. FormToProgram then
    // finds neither checked and leaves the stored type alone.
    radCorridorRoad->setChecked(Lse.Options.CorridorType == 0);
    radCorridorRail->setChecked(Lse.Options.CorridorType == 1);
    chkPerMilSlopes->setChecked(Lse.Options.PerMilSlopes);
    if (!MassHaul) {
        TabSheet2->setEnabled(false);
        return;
    }
    TabSheet2->setEnabled(true);
    // setText emits textChanged, so with the handlers on, each box filled would recompute the
    // limit from a mix of new and old values.
    SetMassHaulHandlers(false);
    const TMassHaulCosts costs = MassHaul->Costs();
    EditSetFloat(txtLf, costs.Lf, 3);
    EditSetFloat(txtCf, costs.Cf, 3);
    EditSetFloat(txtLap, costs.Lap, 3);
    EditSetFloat(txtLdan, costs.Ldan, 3);
    EditSetFloat(txtM, costs.m, 3);
    // This is the limit stored in the model, not one computed from the boxes; txtLfChange replaces
    // it at the first edit.
    pnlX0->setText(QString::fromStdString(FloatEditText(costs.x0, 3)));
    SetMassHaulHandlers(true);
}

void TLseOptionsForm::FormToProgram(TLse& Lse)
{
    Lse.Options.Description = edtDescription->text().toStdString();
    Lse.DefaultArcRadius = ReadBox(EdtArcRadius, false);
    Lse.Options.PlatosCircLeft = ReadBox(edPlatosCircLeft, false);
    Lse.Options.PlatosCircRight = ReadBox(edPlatosCircRight, false);
    Lse.Options.Ha = ReadBox(edtHa, false);
    Lse.Options.V85Speed = ReadBox(edtRoadV85Speed, false);
    Lse.Options.DesignSpeed = ReadBox(edtDesignSpeed, false);
    const double startKilometer = ReadBox(edtStartKilometer, true);
    // The start chainage belongs to the road set, not to the profile. Without a road set the typed
    // value is dropped.
    if (TRoadSet* roadSet = Lse.GetRoadSet())
        roadSet->Options.StartKilometer = startKilometer;
    if (radCorridorRoad->isChecked())
        Lse.Options.CorridorType = 0;
    else if (radCorridorRail->isChecked())
        Lse.Options.CorridorType = 1;
    Lse.Options.PerMilSlopes = chkPerMilSlopes->isChecked();
    // X0 is not passed along, because SetCosts derives it again from the five parameters.
    if (FMassHaul)
        FMassHaul->SetCosts(ReadBox(txtLf, false), ReadBox(txtCf, false), ReadBox(txtLap, false),
                            ReadBox(txtLdan, false), ReadBox(txtM, false));
    // The change is announced last, when the options and costs have all been written.
    Lse.Change();
}

// Runs for a change in any of the five cost boxes, not just txtLf. An empty box reads as 0, so
// clearing txtM makes the limit undefined and the label shows UndefinedText until a nonzero cost
// is typed.
void TLseOptionsForm::txtLfChange()
{
    const double Lf = ReadBox(txtLf, true);
    const double Cf = ReadBox(txtCf, false);
    const double Lap = ReadBox(txtLap, false);
    const double Ldan = ReadBox(txtLdan, false);
    const double m = ReadBox(txtM, false);
    double X0 = 0;
    if (!MassHaulTransferLimit(Lf, Cf, Lap, Ldan, m, X0)) {
        pnlX0->setText(UndefinedText());
        return;
    }
    pnlX0->setText(QString::fromStdString(FloatEditText(X0, 3)));
}

void TLseOptionsForm::BtnOKClick()
{
    // The test looks at the label and not at the boxes. A new form filled without a mass-haul line
    // has an empty label and therefore closes normally.
    if (pnlX0->text() != UndefinedText()) {
        accept();
        return;
    }
    ShowMessageBox(TranslateText(
                       "Ένα η περισσότερα στοιχεία, που απαιτούνται για τον υπολογισμό #13της οριακής απόστασης μεταφοράς δεν είναι έγκυρα."),
                   TMsgKind::Error);
}

void TLseOptionsForm::keyReleaseEvent(QKeyEvent* E)
{
    // A form shown floating (not modal) hides on Escape.
    if (E->key() == Qt::Key_Escape && !isModal()) {
        // Hiding skips reject, so this path emits no rejected signal; accepting the event keeps
        // the key from travelling on to the parent widget.
        hide();
        E->accept();
        return;
    }
    QDialog::keyReleaseEvent(E);
}

}  // namespace vialtro
