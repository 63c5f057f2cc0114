/*
 * Replaces the ground line of the chosen sections by three points: the height it had at the axis,
 * and one end on each side placed by the crossfall at the section's chainage. CalcBtnClick looks
 * up the diagram, reads the widths, asks for consent and then starts the inherited run, which
 * hands the sections to DoCalcPerSec. The two methods share kDiag, platosL, platosR and errCount,
 * so these must be set before the run begins.
 */
#include "sections/batch/maz_egarsies_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "graphics/grx.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_messages.h"
#include "sections/sec_point.h"
#include "sections/section_line_geometry.h"
#include "ui/controls/numeric_edit.h"
#include "ui/context_help.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

constexpr int32_t CrossfallDiagram = 12;

}  // namespace

TD_MazEgarsiesForm::TD_MazEgarsiesForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner)
    : TD_DiaSelectForm(mySec, AGrx, AOwner)
{
    setObjectName("D_MazEgarsiesForm");
    SetHelpContext(*this, 2225);
    setWindowTitle(Tr("Δημιουργία Εδάφους από Εγκάρσιες Κλίσεις#CSEC#"));
    CalcBtn->setText(Tr("Δημιουργία#Create#"));
    auto* l = new QVBoxLayout(OptionsHost);
    l->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(Tr("Νέο έδαφος#CSEC#"), OptionsHost);
    auto* g = new QGridLayout(group);
    edPlatosL = new QLineEdit(group);
    edPlatosR = new QLineEdit(group);
    g->addWidget(new QLabel(Tr("Πλάτος αριστερά"), group), 0, 0);
    g->addWidget(edPlatosL, 0, 1);
    g->addWidget(new QLabel(Tr("Πλάτος δεξιά"), group), 1, 0);
    g->addWidget(edPlatosR, 1, 1);
    l->addWidget(group);
    l->addStretch(1);
    // Typing only passes the text through the number reader and drops the value; the widths that
    // count are read when the run starts.
    for (QLineEdit* e : {edPlatosL, edPlatosR})
        connect(e, &QLineEdit::textEdited, this, [e] {
            double v = 0;
            EditGetFloat(e, v, false);
        });
}

void TD_MazEgarsiesForm::InitializeForm()
{
    TD_DiaSelectForm::InitializeForm();
    platosL = platosR = 10;
    EditSetFloat(edPlatosL, platosL);
    EditSetFloat(edPlatosR, platosR);
}

void TD_MazEgarsiesForm::CalcBtnClick()
{
    if (!aSec)
        return;
    const TDiagrammata* diags = aSec->Diagrammata();
    kDiag = diags ? diags->DiagrammaByCode(CrossfallDiagram) : nullptr;
    EditGetFloat(edPlatosL, platosL, false);
    EditGetFloat(edPlatosR, platosR, false);
    errCount = 0;
    const int answer = ShowMessageBoxEx(
        TranslateText("Το φυσικό έδαφος των διατομών θα τροποποιηθεί οριστικά.#13Θέλετε να συνεχίσετε;"),
        TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No}));
    if (answer != mrYes)
        return;
    // Checked after the consent but before messages and selection are cleared, so a set with no
    // crossfall diagram keeps both as they were.
    if (!kDiag) {
        ShowMessageBox(
            TranslateText("Δεν υπάρχουν οι εγκάρσιες κλίσεις.#13Παρακαλώ δημιουργήστε το αντίστοιχο διάγραμμα."),
            TMsgKind::Error);
        return;
    }
    if (aSec->Errors)
        aSec->Errors->ClearMsgs(secAll);
    if (Grx)
        Grx->ClearSelected();
    TD_DiaSelectForm::CalcBtnClick();
    if (!aSec->Errors)
        return;
    // One report or the other, never both: with 20 sections chosen and 3 failed, only the 3 are
    // mentioned.
    aSec->Errors->AddMsg(secInfo, nullptr,
                         errCount > 0 ? TranslateTextFmt("Παρουσιάστηκε πρόβλημα σε %d διατομές.", {errCount})
                                      : TranslateTextFmt("Ενημερώθηκαν %d διατομές.", {SelectedCount()}));
}

void TD_MazEgarsiesForm::DoCalcPerSec(TDiatomh*& aDia, int32_t)
{
    if (!aDia || !kDiag)
        return;
    TCurve* ground = aDia->Fys();
    ground->ReCalcLimits();
    double y = Undefined;
    int32_t index = -1;
    const bool found = ground->YatX(0, y, index, 1) && y != Undefined;
    const double s = kDiag->ValueAt(aDia->KmAA());
    // A two-bit code that doubles as the index into the texts: 1 for no ground height, 2 for no
    // crossfall, 3 for both. The section is left untouched in all three cases.
    const int32_t missing = (found ? 0 : 1) + (s == Undefined ? 2 : 0);
    if (missing) {
        static const char* const texts[] = {"", "Δεν υπάρχει το υψόμετρο Φυσικού.", "Δεν υπάρχει η εγκάρσια κλίση.",
                                            "Δεν υπάρχει το υψόμετρο Φυσικού και η εγκάρσια κλίση."};
        if (aSec && aSec->Errors)
            aSec->Errors->AddMsg(secError, aDia, TranslateText(texts[missing]));
        ++errCount;
        return;
    }
    double xl = 0, yl = 0, xr = 0, yr = 0;
    // The slope changes sign between the sides so that both ends lie on one straight line through
    // the axis point, one side rising while the other falls. With the same sign the ground would
    // break at the axis.
    PointBySlopeAndWidth(0, y, s, platosL, -1, xl, yl);
    PointBySlopeAndWidth(0, y, -s, platosR, 1, xr, yr);
    // Only now may the old points go, because the axis height was read from them. The new ones are
    // entered from left to right.
    ground->ClearPoints();
    ground->NewPoint(-1, spPoint, xl, yl, 0);
    ground->NewPoint(-1, spPoint, 0, y, 0);
    ground->NewPoint(-1, spPoint, xr, yr, 0);
    // The ground has changed, so earlier results no longer count as computed.
    aDia->CalcOk = false;
}

}  // namespace vialtro
