/*
 * Builds the wall table parameters dialog and the wall insert dialog, and registers the section
 * window's library commands. The insert dialog is filled from aSec's walls library when it is
 * shown and writes back on OK, after which the command starts placing the wall. Number boxes are
 * corrected as the user types and read once more on OK, since text set by the program does not
 * pass the first check.
 */
#include "sections/ui/toixia_dialogs.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "sections/libraries/toixia_lib.h"
#include "sections/project/sec_project_model.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/lib_gfx_form.h"
#include "sections/ui/pick_epil_sxedia_dlg.h"
#include "sections/ui/toixia_edit_form.h"
#include "sections/works_catalogue.h"
#include "ui/controls/numeric_edit.h"
#include "ui/controls/work_color_delegate.h"
#include "ui/workwindow/section_commands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <vector>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The insert dialog offers works of this family and starts on the work with the eCode below, when
// the catalogue has one.
constexpr int32_t WallsFamily = 12;
constexpr int32_t WallWork = 11;

// Corrects the box as the user types: negatives refused.
void ValidateWhileTyping(QLineEdit* Edit)
{
    // textEdited comes from the user's edits and not from setText or clear, so the correction
    // cannot call itself. The box is also the context object, so the connection ends with it.
    QObject::connect(Edit, &QLineEdit::textEdited, Edit, [Edit] {
        // A minus alone is removed at once, so typing -66.5 leaves 66.5.
        if (Edit->text() == "-") {
            Edit->clear();
            return;
        }
        double v = 0;
        // Called for what it does to the text, as when 1x2 becomes 12; the value is dropped.
        EditGetFloat(Edit, v, false);
    });
}

// Reads the box as its validation does: a box that does not read as a
// number gives 0.
double ReadValue(QLineEdit* Edit)
{
    double v = 0;
    if (!EditGetFloat(Edit, v, false))
        v = 0;
    return v;
}

QHBoxLayout* ButtonRow(QPushButton* Ok, QPushButton* Cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(Ok);
    row->addWidget(Cancel);
    return row;
}

}  // namespace

TD_GetToixiaParsDlg::TD_GetToixiaParsDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_GetToixiaParsDlg");
    ed_i = new QLineEdit(this);
    ed_i->setObjectName("ed_i");
    ed_s = new QLineEdit(this);
    ed_s->setObjectName("ed_s");
    OKBtn = new QPushButton(Tr("Εντάξει"), this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(Tr("Άκυρο"), this);
    CancelBtn->setObjectName("CancelBtn");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Tr("Κλίση πρανούς (Ι)"), this), 0, 0);
    grid->addWidget(ed_i, 0, 1);
    grid->addWidget(new QLabel(Tr("Τάση εδάφους (σ)"), this), 1, 0);
    grid->addWidget(ed_s, 1, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addStretch(1);
    main->addLayout(ButtonRow(OKBtn, CancelBtn));
    ValidateWhileTyping(ed_i);
    ValidateWhileTyping(ed_s);
    // OK accepts without a check; the values are read afterwards through GetValues, which turns a
    // box that is not a number into 0.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TD_GetToixiaParsDlg::SetValues(double I, double S)
{
    EditSetFloat(ed_i, I);
    EditSetFloat(ed_s, S);
}

void TD_GetToixiaParsDlg::GetValues(double& I, double& S) const
{
    I = ReadValue(ed_i);
    S = ReadValue(ed_s);
}

TD_NewToixioDlg::TD_NewToixioDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_NewToixioDlg");
    setWindowTitle(Tr("Εισαγωγή Τοιχίου"));
    CurveCombo = new QComboBox(this);
    CurveCombo->setObjectName("CurveCombo");
    UseWorkColors(CurveCombo);
    cmb_ToixMatr = new QComboBox(this);
    cmb_ToixMatr->setObjectName("cmb_ToixMatr");
    edKlish = new QLineEdit(this);
    edKlish->setObjectName("edKlish");
    edMargin = new QLineEdit(this);
    edMargin->setObjectName("edMargin");
    cbReversedWalls = new QCheckBox(Tr("Αναστροφή τοιχίου"), this);
    cbReversedWalls->setObjectName("cbReversedWalls");
    OKBtn = new QPushButton(Tr("Εντάξει"), this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(Tr("Άκυρο"), this);
    CancelBtn->setObjectName("CancelBtn");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Tr("Εργασία"), this), 0, 0);
    grid->addWidget(CurveCombo, 0, 1, 1, 2);
    grid->addWidget(new QLabel(Tr("Επιλεγμένος πίνακας τοιχίων"), this), 1, 0, 1, 3);
    grid->addWidget(cmb_ToixMatr, 2, 0, 1, 3);
    grid->addWidget(new QLabel(Tr("Κλίση πρανούς μετά το τοιχίο"), this), 3, 0);
    grid->addWidget(edKlish, 3, 1);
    grid->addWidget(new QLabel("%", this), 3, 2);
    grid->addWidget(new QLabel(Tr("Πρόσθετο ύψος τοιχίου"), this), 4, 0);
    grid->addWidget(edMargin, 4, 1);
    grid->addWidget(new QLabel("m", this), 4, 2);
    grid->addWidget(cbReversedWalls, 5, 0, 1, 3);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addStretch(1);
    main->addLayout(ButtonRow(OKBtn, CancelBtn));

    ValidateWhileTyping(edKlish);
    ValidateWhileTyping(edMargin);
    // OK goes through OKBtnClick, which stores the choices and then accepts; connecting accept
    // directly would lose them.
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TD_NewToixioDlg::showEvent(QShowEvent* Event)
{
    // A spontaneous show comes from the window system, as when a minimised window returns; filling
    // again then would throw away what the user typed.
    if (!Event->spontaneous())
        FormShow();
    QDialog::showEvent(Event);
}

void TD_NewToixioDlg::FormShow()
{
    if (!aSec)
        return;
    TToixiaLib& lib = aSec->ToixiaLib;
    EditSetFloat(edKlish, lib.ToixioKlish);
    EditSetFloat(edMargin, lib.ToixioMargin);
    cbReversedWalls->setChecked(WallsReversed);

    CurveCombo->clear();
    if (const TErgasies* erg = aSec->Ergasies.get()) {
        const TErgasiaChoices choices = erg->ErgasiesChoices(WallWork, false, std::vector<int32_t>{WallsFamily});
        int selected = -1;
        for (const TErgasiaChoice& c : choices.Entries) {
            // Entries without a work are left out, so combo positions can differ from positions in
            // Entries; the selection is therefore taken from the combo's own count.
            if (!c.Work)
                continue;
            AddWorkItem(CurveCombo, QString::fromStdString(c.Text), static_cast<uint32_t>(c.Work->Color),
                        QVariant::fromValue(static_cast<void*>(c.Work)));
            if (c.Work->eCode() == WallWork && selected < 0)
                selected = CurveCombo->count() - 1;
        }
        // Without a WallWork entry the last one is chosen; an empty combo gives -1, no selection.
        CurveCombo->setCurrentIndex(selected >= 0 ? selected : CurveCombo->count() - 1);
    }

    cmb_ToixMatr->clear();
    // Added in library order, so a combo index is also the library index that OK passes to
    // GetItem.
    for (const auto& m : lib.Matrixes)
        cmb_ToixMatr->addItem(QString::fromStdString(m->GetName()));
    int current = lib.CurMatrix ? lib.IndexOf(lib.CurMatrix) : -1;
    // A null table, or one that IndexOf does not find, shows the last one: index 1 of two, or -1
    // when there are none. CurMatrix is cleared and not moved to that table, so Cancel does not
    // choose it.
    if (current < 0) {
        current = cmb_ToixMatr->count() - 1;
        lib.CurMatrix = nullptr;
    }
    cmb_ToixMatr->setCurrentIndex(current);
}

void TD_NewToixioDlg::OKBtnClick()
{
    if (aSec) {
        TToixiaLib& lib = aSec->ToixiaLib;
        // An empty combo gives a null pointer, and the stored work code stays as it was.
        if (const auto* work = static_cast<const TErgasiaItem*>(CurveCombo->currentData().value<void*>()))
            lib.ToixioeCode = work->eCode();
        lib.ToixioKlish = ReadValue(edKlish);
        lib.ToixioMargin = ReadValue(edMargin);
        WallsReversed = cbReversedWalls->isChecked();
        lib.CurMatrix = lib.GetItem(cmb_ToixMatr->currentIndex());
    }
    accept();
}

void RegisterSectionLibraryCommands()
{
    SectionCommands()["Εισαγωγή Τοιχίου"] = [](TCommonForm& Form, TSec*) {
        // Another kind of window gives null here and the command does nothing.
        auto* window = dynamic_cast<TDiaForm*>(&Form);
        TSecProjectModel* sec = window ? window->Sec : nullptr;
        if (!sec || sec->State() != ssSections || !sec->Diatomh)
            return;
        window->MyClearActions();
        // Has to come before the dialog, whose combo lists the tables present when it is shown.
        sec->OfferDefaultWalls();
        // The dialog may make a table of the walls library.
        const std::string before = SavedWalls(*sec);
        TD_NewToixioDlg dlg(window);
        dlg.aSec = sec;
        const bool accepted = window->ShowModal(dlg) == QDialog::Accepted;
        // Runs on Cancel too, since the library can change while the dialog is open whatever the
        // answer; FormShow itself may clear CurMatrix.
        MarkIfWallsChanged(*sec, before);
        if (!accepted)
            return;
        // Without a table there is nothing to place.
        window->BeginWallPlacing();
    };
    RegisterWallLibraryWindowCommand();
    RegisterLibGfxWindowCommand();
    RegisterPickDrawingCommand();
}

}  // namespace vialtro
