/*
 * Adds stations to the current road of the plan window, over a typed range or after another road's
 * stations, and opens the batch form that works from cross sections. SubPiknCommand fills a
 * TSubPiknDialog, shows it modally, reads its fields back and changes the road only after the
 * checks have passed, inside one undo block. The dialog itself only enables and disables its
 * controls and writes the range when shown. Chainages in the dialog are the road's own positions
 * plus its StartKilometer, and the command subtracts that again before it calls the road.
 */
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"

#include "plan/ui/sub_pikn_dialog.h"

#include "document/road_set.h"
#include "sections/batch/pikn_from_sec_form.h"
#include "sections/project/sec_project_model.h"

#include "core/edit_helpers.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "terrain/text_line_reader.h"
#include "ui/form_translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <string>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The number a field holds, blanks around it allowed; nothing for any
// other text (a comma, an infinity, not-a-number).
std::optional<double> Number(const QLineEdit& Edit) { return ReadTextNumber(Edit.text().trimmed().toStdString()); }

// FloatToEdit writes to a TTextControl, so the local adapter wraps the line edit for this one
// call. It holds a reference and does not own the edit.
void SetNumber(QLineEdit& Edit, double Value)
{
    struct TField : TTextControl {
        QLineEdit& E;
        explicit TField(QLineEdit& AE) : E(AE) {}
        std::string Text() const override { return E.text().toStdString(); }
        void SetText(const std::string& T) override { E.setText(QString::fromStdString(T)); }
    } field(Edit);
    FloatToEdit(field, Value);
}

// Only shows the text. The caller has to return by itself, as each one below does.
void Error(const char* Text) { ShowMessageBoxEx(TranslateText(Text), TMsgKind::Error, MsgButtons({TMsgButton::OK})); }

}  // namespace

// Builds the controls and connects them but does not run the enabling rules. Whoever opens the
// dialog sets the first enabled state, as SubPiknCommand does.
TSubPiknDialog::TSubPiknDialog(QWidget* Owner) : QDialog(Owner)
{
    setObjectName("TSubPiknDialog");
    setWindowTitle(Tr("Πύκνωση διατομών"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    chPiknFromOther = new QCheckBox(Tr("Εξαρτημένη με βάση το δρόμο"), this);
    chPiknFromOther->setObjectName("chPiknFromOther");
    layout->addWidget(chPiknFromOther);
    cmbMainRoad = new QComboBox(this);
    cmbMainRoad->setObjectName("cmbMainRoad");
    layout->addWidget(cmbMainRoad);
    auto* range = new QFormLayout;
    ed_FromXth = new QLineEdit(this);
    ed_FromXth->setObjectName("ed_FromXth");
    ed_ToXth = new QLineEdit(this);
    ed_ToXth->setObjectName("ed_ToXth");
    range->addRow(Tr("Από Χ.Θ."), ed_FromXth);
    range->addRow(Tr("Μέχρι Χ.Θ."), ed_ToXth);
    layout->addLayout(range);
    grpOrientation = new QGroupBox(Tr("Προσανατολισμός Διατομών"), this);
    grpOrientation->setObjectName("grpOrientation");
    auto* group = new QVBoxLayout(grpOrientation);
    radDpOrientation = new QRadioButton(Tr("Κάθετα στον κύριο"), grpOrientation);
    radDpOrientation->setObjectName("radDpOrientation");
    radDpOrientation->setChecked(true);
    radDpKiloPos = new QRadioButton(Tr("Κάθετα στον δευτερεύοντα"), grpOrientation);
    radDpKiloPos->setObjectName("radDpKiloPos");
    radDpTomiKataklisi = new QRadioButton(Tr("Με τομή και κατάκλιση"), grpOrientation);
    radDpTomiKataklisi->setObjectName("radDpTomiKataklisi");
    cmbMiddleRoad = new QComboBox(grpOrientation);
    cmbMiddleRoad->setObjectName("cmbMiddleRoad");
    for (QWidget* w : std::initializer_list<QWidget*>{radDpOrientation, radDpKiloPos, radDpTomiKataklisi, cmbMiddleRoad})
        group->addWidget(w);
    layout->addWidget(grpOrientation);
    auto* angle = new QFormLayout;
    edMaxAngle = new QLineEdit(this);
    edMaxAngle->setObjectName("edMaxAngle");
    angle->addRow(Tr("Μέγιστη γωνία"), edMaxAngle);
    layout->addLayout(angle);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(Tr("Εντάξει"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton(Tr("Άκυρο"), this);
    btnCancel->setObjectName("btnCancel");
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // All three buttons are connected, because choosing one of the first two must also disable the
    // middle list. The signal is clicked, which setChecked does not emit, so code that ticks a
    // button or the box below must set the enabled states itself.
    for (QRadioButton* r : {radDpOrientation, radDpKiloPos, radDpTomiKataklisi})
        connect(r, &QRadioButton::clicked, this, [this] { OrientationClicked(); });
    connect(chPiknFromOther, &QCheckBox::clicked, this, [this] { PiknFromOtherClicked(); });
    // Comes last, when all the controls exist.
    TranslateForm(this);
}

// The range is written at showing, so a text put in the two fields earlier is replaced. Callers
// set Min and Max instead.
void TSubPiknDialog::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    SetNumber(*ed_FromXth, Min);
    SetNumber(*ed_ToXth, Max);
}

void TSubPiknDialog::OrientationClicked() { cmbMiddleRoad->setEnabled(radDpTomiKataklisi->isChecked()); }

void TSubPiknDialog::PiknFromOtherClicked()
{
    const bool on = chPiknFromOther->isChecked();
    // The radio buttons are listed beside their group because SubPiknCommand disables them one by
    // one, and Qt does not enable an explicitly disabled child when its parent is enabled.
    for (QWidget* w : std::initializer_list<QWidget*>{radDpOrientation, radDpKiloPos, radDpTomiKataklisi,
                                                      grpOrientation, cmbMainRoad, edMaxAngle})
        w->setEnabled(on);
    // The group's children follow it; the middle list keeps its own state.
    cmbMiddleRoad->setEnabled(on && radDpTomiKataklisi->isChecked());
}

void SubPiknCommand(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    auto* horiz = Form.Project ? dynamic_cast<THoriz*>(Form.Project->Horiz.get()) : nullptr;
    // At least one PI is needed, as the first and the last are read below. With exactly one, a and
    // b are equal.
    if (!road || !horiz || road->PICount() < 1)
        return;
    const double start = road->StartKilometer();
    const double a = road->iPI(0)->KKiloPos, b = road->iPI(road->PICount() - 1)->KKiloPos;
    TSubPiknDialog dialog(&Form);
    // With a start of 1000 and PIs from 0 to 850.5, the dialog shows 1000 to 1850.5; a typed 1200
    // becomes 200 again below.
    dialog.Min = a + start;
    dialog.Max = b + start;
    dialog.chPiknFromOther->setChecked(false);
    // Matches the unticked box above, since setChecked does not run PiknFromOtherClicked.
    for (QWidget* w : std::initializer_list<QWidget*>{dialog.cmbMainRoad, dialog.cmbMiddleRoad, dialog.grpOrientation,
                                                      dialog.radDpOrientation, dialog.radDpKiloPos,
                                                      dialog.radDpTomiKataklisi, dialog.edMaxAngle})
        w->setEnabled(false);
    // The road itself is in neither list. A main road must have stations to follow, while a middle
    // road needs none. The items carry plain pointers owned by RoadList, so they are good only
    // while the roads stay in it.
    for (const auto& r : horiz->RoadList) {
        if (!r || r.get() == road)
            continue;
        const QVariant data = QVariant::fromValue(static_cast<void*>(r.get()));
        if (!r->DiaPlaceList.empty())
            dialog.cmbMainRoad->addItem(QString::fromStdString(r->Name()), data);
        dialog.cmbMiddleRoad->addItem(QString::fromStdString(r->Name()), data);
    }
    dialog.cmbMainRoad->setCurrentIndex(dialog.cmbMainRoad->count() > 0 ? 0 : -1);
    dialog.cmbMiddleRoad->setCurrentIndex(dialog.cmbMiddleRoad->count() > 0 ? 0 : -1);
    // With no road to follow, the box cannot be ticked and only the plain range is possible.
    dialog.chPiknFromOther->setEnabled(dialog.cmbMainRoad->count() > 0);
    dialog.edMaxAngle->setText("45");
    if (Form.ShowModal(dialog) != QDialog::Accepted)
        return;
    const std::optional<double> from = Number(*dialog.ed_FromXth), to = Number(*dialog.ed_ToXth);
    const bool dependent = dialog.chPiknFromOther->isChecked();
    // The angle is read only for a dependent densification, so a bad text in the disabled field
    // cannot block a plain one.
    const std::optional<double> maxAngle = dependent ? Number(*dialog.edMaxAngle) : std::optional<double>(45);
    if (!from || !to || !maxAngle) {
        Error("Μη αποδεκτές χιλιομετρικές θέσεις");
        return;
    }
    double x1 = *from - start, x2 = *to - start;
    // A field's text can hold fewer decimals than the value it shows. If b is 850.12345 and the
    // start 1000, a text of 1850.123 gives 850.123, which is 0.00045 away and is set back to b
    // exactly, so the range still reaches the road's end.
    if (std::abs(x1 - a) < 0.0005)
        x1 = a;
    if (std::abs(x2 - b) < 0.0005)
        x2 = b;
    const TRoad* mainRoad = nullptr;
    const TRoad* middle = nullptr;
    if (dependent) {
        mainRoad = static_cast<const TRoad*>(dialog.cmbMainRoad->currentData().value<void*>());
        // The middle road stays null unless the intersection choice is ticked. An empty selection
        // also reads as null.
        if (dialog.radDpTomiKataklisi->isChecked())
            middle = static_cast<const TRoad*>(dialog.cmbMiddleRoad->currentData().value<void*>());
        // Both lists start at their first entry, which can be the same road. With just one other
        // road that has stations, the intersection choice always ends here.
        if (middle && middle == mainRoad) {
            Error("Ο κεντρικός και ο ενδιάμεσος δρόμος δεν μπορεί να είναι ίδιοι.");
            return;
        }
        if (!mainRoad)
            return;
    }
    // Compared after the ends were adjusted. Equal ends are let through.
    if (x1 > x2) {
        Error("Μη αποδεκτές χιλιομετρικές θέσεις");
        return;
    }
    // The checks above return before this point, so a refused input leaves the selection and the
    // history as they were.
    Form.IdleAction();
    if (Form.Grx())
        Form.Grx()->ClearSelected();
    Form.SelectionChanged();
    TUndo* undo = Form.Project->OrizUndo.get();
    if (undo) {
        undo->NewBlock(TranslateText("Πύκνωση διατομών"));
        // Recorded before the stations change, so that Undo has the earlier state.
        undo->AddAction(atModified, road);
    }
    // The three orientations arrive as two arguments: a middle road for the intersection, true for
    // perpendicular to the secondary road, and null with false for perpendicular to the main one.
    if (dependent)
        road->PiknosiFrom(*mainRoad, middle, x1, x2, dialog.radDpKiloPos->isChecked(), *maxAngle);
    else
        road->Piknosi(x1, x2);
    // Runs after the densification, on the stations it left, and before the block is closed.
    road->CalculateLseDiagrams();
    if (undo)
        undo->BlockDone();
    Form.Project->Change();
    if (Form.Grx())
        Form.Grx()->ChangeWorld();
}

void PiknFromSecCommand(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    if (!road || !Form.Project)
        return;
    const TRoadSet* set = road->GetRoadSet();
    // SecExists is asked first, so the project is not searched for a set without sections.
    // Sections held as another model than TSecProjectModel give null from the cast and end in the
    // same message as missing ones.
    auto* sec = set && set->SecExists
                    ? dynamic_cast<TSecProjectModel*>(Form.Project->SecByRoadSetId(road->RoadSetID, false))
                    : nullptr;
    if (!sec) {
        Error("Δεν υπάρχουν αντίστοιχες Διατομές.");
        return;
    }
    TPiknFromSecForm form(sec, Form.Grx(), &Form);
    // The road must be set before the form is shown. The command opens no undo block and does not
    // look at the form's result.
    form.myRoad = road;
    Form.ShowModal(form);
}

}  // namespace vialtro
