/*
 * Builds the option controls of a batch run that adds walls, keeps them in step with the set's
 * wall library, and does the work for one section at a time. InitializeForm loads the controls
 * from the library. CalcBtnClick writes them back, checks that the run can start and hands over to
 * the base class's run. DoCalcPerSec then takes its values from the library and from WallOffset,
 * not from the controls, so the write-back has to come first. The count toixc ties the run to the
 * closing message.
 */
#include "sections/batch/maz_toixia_form.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "graphics/grx.h"
#include "sections/diatomh.h"
#include "sections/libraries/toixio_matrix.h"
#include "sections/pipeline/compute_section.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_messages.h"
#include "sections/works/walls.h"
#include "sections/works_catalogue.h"
#include "ui/controls/numeric_edit.h"
#include "ui/controls/work_color_delegate.h"
#include "ui/context_help.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
// WallsFamily limits which works the combo offers, while WallWork is only the code preselected
// among them.
constexpr int32_t WallsFamily = 12;
constexpr int32_t WallWork = 11;
}  // namespace

TD_MazToixiaForm::TD_MazToixiaForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner)
    : TD_DiaSelectForm(mySec, AGrx, AOwner)
{
    setObjectName("D_MazToixiaForm");
    SetHelpContext(*this, 2169);
    setWindowTitle(Tr("Μαζική Εισαγωγή Τοιχίων"));
    CalcBtn->setText(Tr("Εισαγωγή"));
    auto* l = new QGridLayout(OptionsHost);
    l->setContentsMargins(0, 0, 0, 0);
    cbWork = new QComboBox(OptionsHost);
    cbWork->setObjectName("cbWork");
    UseWorkColors(cbWork);
    cbMatrix = new QComboBox(OptionsHost);
    cbMatrix->setObjectName("cbMatrix");
    edKlish = new QLineEdit(OptionsHost);
    edMargin = new QLineEdit(OptionsHost);
    edKlish->setObjectName("edKlish");
    edMargin->setObjectName("edMargin");
    cbReversed = new QCheckBox(Tr("Αναστροφή τοιχίου"), OptionsHost);
    l->addWidget(new QLabel(Tr("Εργασία τοιχίου"), OptionsHost), 0, 0);
    l->addWidget(cbWork, 0, 1);
    l->addWidget(new QLabel(Tr("Πίνακας τοιχίων που θα χρησιμοποιηθεί"), OptionsHost), 1, 0, 1, 2);
    l->addWidget(cbMatrix, 2, 0, 1, 2);
    l->addWidget(new QLabel(Tr("Κλίση πρανούς μετά το τοιχίο") + " (%)", OptionsHost), 3, 0);
    l->addWidget(edKlish, 3, 1);
    l->addWidget(new QLabel(Tr("Πρόσθετο ύψος τοιχίου") + " (m)", OptionsHost), 4, 0);
    l->addWidget(edMargin, 4, 1);
    l->addWidget(cbReversed, 5, 0, 1, 2);

    auto* gPos = new QGroupBox(OptionsHost);
    auto* pl = new QGridLayout(gPos);
    auto* g = new QButtonGroup(this);
    rbDx = new QRadioButton(Tr("βάσει Δx"), gPos);
    rbDiag = new QRadioButton(Tr("βάσει διαγράμματος απόστασης + Δx"), gPos);
    g->addButton(rbDx);
    g->addButton(rbDiag);
    edDx = new QLineEdit(gPos);
    edDx->setObjectName("edDx");
    cbDiag = new QComboBox(gPos);
    cbDiag->setObjectName("cbDiag");
    cbDiagSign = new QCheckBox(Tr("Αντιστροφή προσήμων διαγράμματος"), gPos);
    pl->addWidget(rbDx, 0, 0, 1, 2);
    pl->addWidget(rbDiag, 1, 0, 1, 2);
    pl->addWidget(cbDiag, 2, 0, 1, 2);
    pl->addWidget(cbDiagSign, 3, 0, 1, 2);
    pl->addWidget(new QLabel(Tr("Δx"), gPos), 4, 0);
    pl->addWidget(edDx, 4, 1);
    l->addWidget(gPos, 6, 0, 1, 2);
    l->setRowStretch(7, 1);

    // WallsReversed is not a member of the dialog: a click takes effect at once, without waiting
    // for the run, and the value outlives the dialog.
    connect(cbReversed, &QCheckBox::toggled, this, [](bool on) { WallsReversed = on; });
    // The parsed value is thrown away here. The library gets the slope only in CalcBtnClick, so
    // typing without running leaves it unchanged. The margin box below works the same way.
    connect(edKlish, &QLineEdit::textEdited, this, [this] {
        double v = 0;
        EditGetFloat(edKlish, v, false);
    });
    connect(edMargin, &QLineEdit::textEdited, this, [this] {
        double v = 0;
        EditGetFloat(edMargin, v, false);
    });
    // Unlike the slope and the margin, Dx is stored while typing, and CalcBtnClick does not read
    // this box again.
    connect(edDx, &QLineEdit::textEdited, this, [this] { EditGetFloat(edDx, Dx, true); });
    // The two radio buttons exclude each other, so a change of either one toggles rbDx and one
    // connection is enough.
    connect(rbDx, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
    connect(cbDiagSign, &QCheckBox::toggled, this, [this](bool on) { DiagSign = on ? -1 : 1; });
    connect(cbDiag, &QComboBox::currentIndexChanged, this, [this](int i) {
        const TDiagrammata* diags = aSec ? aSec->Diagrammata() : nullptr;
        DxDiag = diags && i >= 0 ? diags->GetDiagramma(i) : nullptr;
    });
}

// Sets DxMode as well as the enabled states. WallOffset and CalcBtnClick look at DxMode and not at
// the radio buttons, so code that changes the buttons must end up here. The Dx box stays enabled,
// because Dx counts in both modes.
void TD_MazToixiaForm::UpdateEnabled()
{
    DxMode = rbDiag->isChecked() ? 1 : 0;
    cbDiag->setEnabled(DxMode == 1);
    cbDiagSign->setEnabled(DxMode == 1);
}

void TD_MazToixiaForm::InitializeForm()
{
    TD_DiaSelectForm::InitializeForm();
    // The drop-down list is at least a fifth wider than the box: a box of 200 pixels gives a list
    // of 240.
    cbDiag->view()->setMinimumWidth(static_cast<int>(cbDiag->width() * 1.2));
    if (!aSec)
        return;
    TToixiaLib& lib = aSec->ToixiaLib;
    EditSetFloat(edKlish, lib.ToixioKlish);
    EditSetFloat(edMargin, lib.ToixioMargin);
    // Signals are held back so that showing the stored state does not run the handler that writes
    // WallsReversed.
    cbReversed->blockSignals(true);
    cbReversed->setChecked(WallsReversed);
    cbReversed->blockSignals(false);

    cbWork->clear();
    if (const TErgasies* erg = aSec->Ergasies.get()) {
        const TErgasiaChoices choices = erg->ErgasiesChoices(WallWork, false, std::vector<int32_t>{WallsFamily});
        int selected = -1;
        for (const TErgasiaChoice& c : choices.Entries) {
            if (!c.Work)
                continue;
            AddWorkItem(cbWork, QString::fromStdString(c.Text), static_cast<uint32_t>(c.Work->Color),
                        QVariant::fromValue(static_cast<void*>(c.Work)));
            // The first entry with the default code wins. Its position is taken from the combo and
            // not from the choices, because entries without a work were skipped: if the first of
            // three choices has none, the third sits at index 1.
            if (c.Work->eCode() == WallWork && selected < 0)
                selected = cbWork->count() - 1;
        }
        // Without the default work the last entry is selected. An empty combo gives 0 - 1 = -1,
        // which Qt takes as no selection.
        cbWork->setCurrentIndex(selected >= 0 ? selected : cbWork->count() - 1);
    }

    cbMatrix->clear();
    int current = -1;
    for (size_t i = 0; i < lib.Matrixes.size(); ++i) {
        cbMatrix->addItem(QString::fromStdString(lib.Matrixes[i]->GetName()));
        if (lib.Matrixes[i].get() == lib.CurMatrix)
            current = static_cast<int>(i);
    }
    // The library's current table is not among its tables, so the pointer is dropped and the last
    // table is offered instead. CurMatrix stays null until CalcBtnClick sets it. With no tables
    // the index is -1, which CalcBtnClick refuses.
    if (current < 0) {
        lib.CurMatrix = nullptr;
        current = cbMatrix->count() - 1;
    }
    cbMatrix->setCurrentIndex(current);

    // Clearing and filling would fire currentIndexChanged and move DxDiag along the way, so
    // signals are blocked and DxDiag is set by hand afterwards.
    cbDiag->blockSignals(true);
    cbDiag->clear();
    const TDiagrammata* diags = aSec->Diagrammata();
    if (diags)
        for (int32_t i = 0; i < diags->Count(); ++i)
            if (const TDiagramma* d = diags->GetDiagramma(i))
                cbDiag->addItem(QString::fromStdString(d->NameShort()));
    cbDiag->setCurrentIndex(cbDiag->count() > 0 ? 0 : -1);
    cbDiag->blockSignals(false);
    DxDiag = diags && diags->Count() > 0 ? diags->GetDiagramma(0) : nullptr;
    rbDx->setChecked(true);
    Dx = 0;
    EditSetFloat(edDx, 0);
    DiagSign = 1;
    cbDiagSign->setChecked(false);
    // Called explicitly because setChecked emits nothing when rbDx was already on.
    UpdateEnabled();
}

// Example for diagram mode: with axis X 10, diagram value 3.5, DiagSign -1 and Dx 0.5 the wall
// goes to 10 - 3.5 + 0.5 = 7.
double TD_MazToixiaForm::WallOffset(const TDiatomh& d) const
{
    if (DxMode == 0)
        return Dx;
    // A missing diagram or a station where it has no value counts as 0, which leaves the axis X
    // plus Dx. Without this test the Undefined marker would enter the sum as if it were a
    // distance.
    double v = DxDiag ? DxDiag->ValueAt(d.KmAA()) : 0;
    if (v == Undefined)
        v = 0;
    return d.Axes[2].X + DiagSign * v + Dx;
}

void TD_MazToixiaForm::CalcBtnClick()
{
    if (!aSec)
        return;
    TToixiaLib& lib = aSec->ToixiaLib;
    // The item data is the work's address stored as void* by InitializeForm. With an empty combo
    // it is null and the library keeps its earlier work code.
    const auto* work = static_cast<const TErgasiaItem*>(cbWork->currentData().value<void*>());
    if (work)
        lib.ToixioeCode = work->eCode();
    EditGetFloat(edKlish, lib.ToixioKlish, false);
    EditGetFloat(edMargin, lib.ToixioMargin, false);
    // The combo was filled in the order of lib.Matrixes, so its index is also the table's index.
    // Work, slope and margin are already stored by now and stay stored even if the run is refused
    // here.
    const int m = cbMatrix->currentIndex();
    if (m < 0 || m >= static_cast<int>(lib.Matrixes.size())) {
        lib.CurMatrix = nullptr;
        ShowMessageBoxEx(TranslateText("Δεν υπάρχει επιλεγμένος πίνακας τοιχίων."), TMsgKind::Error,
                         MsgButtons({TMsgButton::OK}));
        return;
    }
    lib.CurMatrix = lib.Matrixes[static_cast<size_t>(m)].get();
    if (DxMode == 1 && !DxDiag) {
        ShowMessageBoxEx(TranslateText("Δεν έχετε επιλέξει διάγραμμα για τον ορισμό της απόστασης."),
                         TMsgKind::Error, MsgButtons({TMsgButton::OK}));
        return;
    }
    // Zeroed before the base run, which raises it through DoCalcPerSec, so that a second run does
    // not add to the first one's total.
    toixc = 0;
    if (Grx)
        Grx->ClearSelected();
    TD_DiaSelectForm::CalcBtnClick();
    if (aSec->Errors)
        aSec->Errors->AddMsg(secInfo, nullptr,
                             TranslateTextFmt("Έγινε εισαγωγή τοιχίων σε %s από τις %s επιλεγμένες διατομές.",
                                              {std::to_string(toixc), std::to_string(SelectedCount())}));
}

void TD_MazToixiaForm::DoCalcPerSec(TDiatomh*& aDia, int32_t)
{
    if (!aDia || !aSec)
        return;
    TToixiaLib& lib = aSec->ToixiaLib;
    // A section that took no wall is neither computed nor counted, so the message can say 7 of 10.
    if (!AddAutoToixio(*aDia, lib.CurMatrix, lib.ToixioeCode, WallOffset(*aDia), lib.ToixioMargin, lib.ToixioKlish))
        return;
    // A typical section is looked up only for modes 1 and 2; for other modes the computation gets
    // a null pointer.
    TTypikh* typ = (aDia->MeTypikh == 1 || aDia->MeTypikh == 2) ? aSec->TypikhById(aDia->TypikhId) : nullptr;
    TSectionComputation c(*aDia, typ, aSec->Diagrammata());
    c.ComputeSection(true, true, true);
    ++toixc;
}

}  // namespace vialtro
