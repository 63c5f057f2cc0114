/*
 * Asks for the options of a lines or an X, Y, H points import and runs it on a section set. The
 * commands choose a file and pass it to the functions ending in FromFile, which get a
 * TImportASCIIRec from AskLinesOptions and hand it to ImportAscii or ImportAsciiXYH. In the dialog
 * the radio buttons write four flags, SetControlStates turns them into enabled controls and
 * OkClick turns them into UpdRec. A points import also runs the column wizard, whose rows
 * ReadSectionPointLists groups by section name. Cancelling the options or the wizard returns false
 * before the importer is called.
 */
#include "sections/batch/import_ascii_lines_form.h"

#include "core/file_filters.h"
#include "core/shared_tools.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "sections/batch/work_combo.h"
#include "sections/project/sec_project_model.h"
#include "sections/section_index.h"
#include "sections/works/section_text.h"
#include "sections/works_catalogue.h"
#include "sections/xyz_line.h"
#include "sections/ui/dia_form.h"
#include "sections/view/grx_dia.h"
#include "ui/controls/import_ascii_form.h"
#include "ui/controls/numeric_edit.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "ui/workwindow/section_commands.h"
#include "updates/ui/d_maz_sxedia_props_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractItemView>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The work that receives the lines when the set holds only its placeholder.
constexpr int32_t GroundWork = 1;
constexpr int32_t DefaultWork = 16;

// The list's item data is the diagram's address stored as void* by InitializeForm, so the cast
// back must name the same type. Null while no row is selected, which is how both lists start. The
// set keeps the diagrams; the pointer is good as long as they are.
const TDiagramma* ChosenDiagram(const QComboBox* Combo)
{
    return Combo->currentIndex() < 0 ? nullptr : static_cast<const TDiagramma*>(Combo->currentData().value<void*>());
}

}  // namespace

TD_ImportAsciiForm::TD_ImportAsciiForm(TSecProjectModel* Set, const std::string& FileName, QWidget* parent)
    : QDialog(parent), aSec(Set), FName(FileName)
{
    setObjectName("D_ImportAsciiForm");
    setWindowTitle(Tr("Εισαγωγή Γραμμών από ASCII"));
    RunPropsDialog = [](TD_MazSxediaPropsDlg& dlg) { return dlg.exec() == QDialog::Accepted; };
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(Tr("Γραμμή στην οποία θα εισαχθούν τα σημεία :"), this), 0, 0);
    cbWork = new QComboBox(this);
    cbWork->setObjectName("cbWork");
    top->addWidget(cbWork, 0, 1);
    top->addWidget(new QLabel(Tr("Αρχείο ASCII :"), this), 1, 0);
    lbFile = new QLabel(this);
    lbFile->setObjectName("lbFile");
    top->addWidget(lbFile, 1, 1);
    top->setColumnStretch(1, 1);
    layout->addLayout(top);
    chkShift = new QCheckBox(Tr("Μετατόπιση σημείων :"), this);
    chkShift->setObjectName("chkShift");
    layout->addWidget(chkShift);
    auto* groups = new QHBoxLayout;
    // The flags are passed by reference and the radio buttons' handlers keep those references, so
    // they have to be members that live as long as the dialog, never locals.
    MakeGroup(Hor, "Οριζόντια  :", "κατά Δx", "κατά Δx + διάγραμμα", "Δx", dxon, dxdiagon);
    MakeGroup(Ver, "Κατακόρυφα :", "κατά Δy", "κατά Δy + διάγραμμα", "Δy", dyon, dydiagon);
    groups->addWidget(Hor.Box);
    groups->addWidget(Ver.Box);
    layout->addLayout(groups);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(Tr("Εντάξει"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(Tr("Άκυρο"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(chkShift, &QCheckBox::toggled, this, [this] { SetControlStates(); });
    // Comes last because it fills and reads the widgets made above, the two groups included.
    InitializeForm();
}

void TD_ImportAsciiForm::MakeGroup(TShiftGroup& g, const char* Caption, const char* Const, const char* ConstDiag,
                                   const char* Value, bool& on, bool& diagon)
{
    g.Box = new QGroupBox(Tr(Caption), this);
    auto* l = new QGridLayout(g.Box);
    g.rbNone = new QRadioButton(Tr("ως έχει"), g.Box);
    g.rbConst = new QRadioButton(Tr(Const), g.Box);
    g.rbDiag = new QRadioButton(Tr(ConstDiag), g.Box);
    l->addWidget(g.rbNone, 0, 0, 1, 2);
    l->addWidget(g.rbConst, 1, 0, 1, 2);
    l->addWidget(g.rbDiag, 2, 0, 1, 2);
    g.lbValue = new QLabel(Tr(Value), g.Box);
    g.edValue = new QLineEdit(g.Box);
    l->addWidget(g.lbValue, 3, 0);
    l->addWidget(g.edValue, 3, 1);
    g.lbDiag = new QLabel(Tr("Διάγραμμα"), g.Box);
    g.cbDiag = new QComboBox(g.Box);
    l->addWidget(g.lbDiag, 4, 0);
    l->addWidget(g.cbDiag, 4, 1);
    g.chkReverse = new QCheckBox(Tr("Αντιστροφή προσήμων διαγράμματος"), g.Box);
    l->addWidget(g.chkReverse, 5, 0, 1, 2);
    l->setColumnStretch(1, 1);
    // A radio button sets the group's two flags.
    connect(g.rbNone, &QRadioButton::clicked, this, [this, &on, &diagon] {
        // The handlers listen to clicked, which Qt emits for the user's click but not for
        // setChecked. Code that checks a button itself must set the two flags too and call
        // SetControlStates, as InitializeForm does.
        on = diagon = false;
        SetControlStates();
    });
    connect(g.rbConst, &QRadioButton::clicked, this, [this, &on, &diagon] {
        on = true;
        diagon = false;
        SetControlStates();
    });
    connect(g.rbDiag, &QRadioButton::clicked, this, [this, &on, &diagon] {
        on = diagon = true;
        SetControlStates();
    });
    // The box is read while typing; a text that does not read keeps the
    // last value read.
    TShiftGroup* group = &g;
    // textEdited is likewise silent on setText, so InitializeForm sets Value next to the text.
    // OkClick takes Value and not the box: after "2.5" is typed and then spoiled to something
    // unreadable, 2.5 is still what gets imported.
    connect(g.edValue, &QLineEdit::textEdited, this, [group] {
        double v = 0;
        if (EditGetFloat(group->edValue, v, true))
            group->Value = v;
    });
}

void TD_ImportAsciiForm::InitializeForm()
{
    lbFile->setText(QString::fromStdString(FName));
    FillBatchWorkCombo(cbWork, aSec, DefaultWork);
    if (const TErgasiaItem* w = BatchComboWork(cbWork))
        UpdRec.DrawingeCode = w->eCode();
    // Matches the "ως έχει" buttons checked below, whose setChecked does not run the handlers that
    // would clear these flags.
    dxon = dyon = dxdiagon = dydiagon = false;
    for (TShiftGroup* g : {&Hor, &Ver}) {
        g->rbNone->setChecked(true);
        g->Value = 0;
        g->edValue->setText("0");
        g->cbDiag->clear();
        if (TDiagrammata* diagrams = aSec ? aSec->Diagrammata() : nullptr)
            for (int32_t i = 0; i < diagrams->Count(); ++i)
                if (TDiagramma* d = diagrams->GetDiagramma(i))
                    g->cbDiag->addItem(QString::fromStdString(d->Name), QVariant::fromValue<void*>(d));
        // A combo box selects its first row when items are added to an empty list; without this
        // the first diagram would look chosen before the user picked one.
        g->cbDiag->setCurrentIndex(-1);
        g->chkReverse->setChecked(false);
    }
    UpdRec.dop.DxDiag = UpdRec.dop.DyDiag = nullptr;
    chkShift->setChecked(false);
    // Called directly because unchecking a box that is already unchecked emits no toggled signal,
    // and the groups would stay enabled.
    SetControlStates();
}

void TD_ImportAsciiForm::showEvent(QShowEvent* E)
{
    // The base handler runs first, and the lists are widened here and not in the constructor
    // because the layout gives the boxes their width when the dialog is shown. A box 200 pixels
    // wide gets a list of at least 300.
    QDialog::showEvent(E);
    for (QComboBox* c : {Hor.cbDiag, Ver.cbDiag})
        c->view()->setMinimumWidth(c->width() * 3 / 2);
}

void TD_ImportAsciiForm::SetControlStates()
{
    const bool shift = chkShift->isChecked();
    // The value follows "on" and the diagram controls follow "diagon". The choice with a diagram
    // sets both flags, so it opens the value box as well, since the constant is added to the
    // diagram's value.
    const auto apply = [shift](TShiftGroup& g, bool on, bool diagon) {
        g.Box->setEnabled(shift);
        for (QRadioButton* rb : {g.rbNone, g.rbConst, g.rbDiag})
            rb->setEnabled(shift);
        g.lbValue->setEnabled(shift && on);
        g.edValue->setEnabled(shift && on);
        g.lbDiag->setEnabled(shift && diagon);
        g.cbDiag->setEnabled(shift && diagon);
        g.chkReverse->setEnabled(shift && diagon);
    };
    apply(Hor, dxon, dxdiagon);
    apply(Ver, dyon, dydiagon);
}

void TD_ImportAsciiForm::OkClick()
{
    // Starts from a fresh record, so with the shift unchecked the values typed in the groups do
    // not reach the import, even though the groups still hold them.
    UpdRec.dop = TDDiagOpts{};
    if (chkShift->isChecked()) {
        // Copies one group's choice into its half of the record. With 2.5 typed, a diagram chosen
        // and the signs reversed, the horizontal group gives Dx 2.5, DxDiag that diagram and
        // DxMode -1; with the plain constant only Dx is written and the rest keeps its defaults.
        const auto read = [](const TShiftGroup& g, bool on, bool diagon, double& value, const TDiagramma*& diag,
                             int32_t& mode) {
            if (on || diagon)
                value = g.Value;
            if (diagon) {
                diag = ChosenDiagram(g.cbDiag);
                mode = g.chkReverse->isChecked() ? -1 : 1;
            }
        };
        read(Hor, dxon, dxdiagon, UpdRec.dop.Dx, UpdRec.dop.DxDiag, UpdRec.dop.DxMode);
        read(Ver, dyon, dydiagon, UpdRec.dop.Dy, UpdRec.dop.DyDiag, UpdRec.dop.DyMode);
    }
    // Read again because the user may have changed the work since InitializeForm stored the first
    // one. With no work selected the stored code stays.
    if (const TErgasiaItem* w = BatchComboWork(cbWork))
        UpdRec.DrawingeCode = w->eCode();
    bool refused = false;
    const TErgasies* works = aSec ? aSec->Ergasies.get() : nullptr;
    // Without a catalogue the family is 0, which matches none of the families below, so no
    // properties are asked.
    const int32_t family = works ? works->Ergasia(UpdRec.DrawingeCode).fCode() : 0;
    if (family == 6 || family == 8 || family == 12) {
        TD_MazSxediaPropsDlg dlg(this);
        dlg.aErg = works;
        dlg.SetTab(UpdRec.DrawingeCode);
        // The order matters: the parameters are read only after the dialog was accepted, and a
        // missing runner, a cancel or a failed GetParams all count as refusal.
        refused = !RunPropsDialog || !RunPropsDialog(dlg) || !dlg.GetParams(UpdRec.sPars);
    }
    UpdRec.iMode = imUpdate;
    UpdRec.OK = !refused;
    if (refused)
        reject();
    else
        accept();
}

namespace {

// The options of a lines import: the dialog's, or the ground of new
// sections while the set holds only its placeholder. False when cancelled.
bool AskLinesOptions(QWidget* Parent, TSecProjectModel& Set, const std::string& FileName,
                     const TImportLinesAsk& Ask, TImportASCIIRec& rec)
{
    const bool placeholderOnly = Set.SecIndex.Count() == 1 && Set.SecIndex[0]->Name == "??";
    if (placeholderOnly) {
        rec = TImportASCIIRec{};
        rec.OK = true;
        rec.iMode = imCreate;
        rec.DrawingeCode = GroundWork;
        return true;
    }
    TD_ImportAsciiForm form(&Set, FileName, Parent);
    const bool accepted = Ask.RunForm ? Ask.RunForm(form) : form.exec() == QDialog::Accepted;
    // OkClick stores its outcome in UpdRec.OK, so a RunForm replacement that returns true after
    // the line properties were refused still ends as a cancel.
    if (!accepted || !form.UpdRec.OK)
        return false;
    rec = form.UpdRec;
    return true;
}

// How an update finds its sections.
int32_t AskFindBy(const TImportASCIIRec& rec, const TImportLinesAsk& Ask)
{
    if (rec.iMode != imUpdate)
        return FindByName;
    // Just the chainage answer is singled out; every other value the question returns means a
    // search by name. New sections are not searched for, so creation returned above without
    // asking.
    return (Ask.AskFindBy ? Ask.AskFindBy() : AskNameAndChainage(false)) == FindByChainage ? FindByChainage
                                                                                          : FindByName;
}

bool ChooseFile(QWidget* Parent, const char* Title, std::string& FileName)
{
    QFileDialog d(Parent, Tr(Title));
    d.setNameFilters(QtNameFilters(FilterSectionLinesCsv));
    d.setDefaultSuffix("acs");
    d.setFileMode(QFileDialog::ExistingFile);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return false;
    FileName = d.selectedFiles().front().toStdString();
    return true;
}

}  // namespace

bool ImportSectionLinesFromFile(QWidget* Parent, TSecProjectModel& Set, const std::string& FileName,
                                const TImportLinesAsk& Ask, ImportMode* Used)
{
    TImportASCIIRec rec;
    if (!AskLinesOptions(Parent, Set, FileName, Ask, rec))
        return false;
    // Written once the options are settled and before the importer runs; a cancelled import leaves
    // the caller's value as it was.
    if (Used)
        *Used = rec.iMode;
    ImportAscii(Set, FileName, rec.DrawingeCode, rec.iMode, rec.sPars, rec.dop, AskFindBy(rec, Ask));
    return true;
}

std::vector<TXYZDiat> ReadSectionPointLists(TImportASCIIForm& Form)
{
    std::vector<TXYZDiat> lists;
    Form.ImportBegin();
    try {
        while (Form.ImportLine()) {
            bool has[4] = {};
            // The numbers 0 to 3 follow the order of the fields given to PrepareImportForm: X, Y,
            // Z and section name. Changing that order means changing it here too.
            const std::string x = Form.FieldValue(0, has[0]), y = Form.FieldValue(1, has[1]),
                              z = Form.FieldValue(2, has[2]);
            std::string name(TrimBlanks(Form.FieldValue(3, has[3])));
            double p[3] = {};
            // Unreadable rows are dropped before the name is looked at, so they do not split a
            // section: rows A, a bad B, A give one list A. The finite test keeps out infinities
            // and NaN.
            if (!TryTextToReal(TrimBlanks(x), p[0]) || !TryTextToReal(TrimBlanks(y), p[1]) || !TryTextToReal(TrimBlanks(z), p[2]) ||
                !std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
                continue;
            if (name.empty())
                name = "CS ???";
            // Only the last list is compared, so names A, A, B, A give three lists, the final A
            // apart from the first. A new list gets its point right below and is therefore never
            // empty.
            if (lists.empty() || lists.back().name != name) {
                lists.emplace_back();
                lists.back().name = name;
            }
            lists.back().NewPnt(p[0], p[1], p[2]);
        }
    } catch (...) {
        // ImportBegin must be matched by ImportEnd on this path too; the exception then goes on to
        // the caller.
        Form.ImportEnd();
        throw;
    }
    Form.ImportEnd();
    return lists;
}

bool ImportSectionPointsFromFile(QWidget* Parent, TSecProjectModel& Set, const std::string& FileName,
                                 const TImportLinesAsk& Ask, ImportMode* Used)
{
    TImportASCIIRec rec;
    if (!AskLinesOptions(Parent, Set, FileName, Ask, rec))
        return false;
    TImportASCIIForm form(Parent);
    form.PrepareImportForm(true, FileName, TranslateText("Εισαγωγή Σημείων Διατομών από ASCII"),
                           {"X", "Y", "Z", TranslateText("Διατομή#CSEC#")}, {0, 1, 2, 3});
    // The simplify button gives its place to the choice of the first
    // point's side.
    auto* firstLeft = new QCheckBox(Tr("Πρώτο σημείο αριστερά"), &form);
    firstLeft->setObjectName("chkFirstLeft");
    firstLeft->setChecked(true);
    firstLeft->setFixedWidth(140);
    form.btnSimplify->hide();
    // The button's own layout is not known here, so each box layout is asked for it; indexOf gives
    // -1 where it is absent. The search ends at the first hit, which puts the check box in the
    // hidden button's place.
    for (QBoxLayout* l : form.findChildren<QBoxLayout*>())
        if (const int at = l->indexOf(form.btnSimplify); at >= 0) {
            l->insertWidget(at, firstLeft);
            break;
        }
    const bool accepted =
        Ask.RunColumns ? Ask.RunColumns(form, *firstLeft) : form.exec() == QDialog::Accepted;
    if (!accepted)
        return false;
    // An accepted wizard may still leave a field without a column, shown by a short list or a
    // negative index. This returns before Used is written or any row is read.
    for (size_t k = 0; k < 4; ++k)
        if (form.ColIndexDef.size() <= k || form.ColIndexDef[k] < 0)
            return false;
    // Reads through the wizard after it has closed, so the form has to stay alive until the lists
    // are complete.
    const std::vector<TXYZDiat> lists = ReadSectionPointLists(form);
    if (Used)
        *Used = rec.iMode;
    ImportAsciiXYH(Set, lists, rec.DrawingeCode, rec.iMode, rec.sPars, rec.dop, firstLeft->isChecked(),
                   AskFindBy(rec, Ask));
    return true;
}

bool ImportSectionPointsFromText(QWidget* Parent, TSecProjectModel& Set, ImportMode* Used)
{
    std::string file;
    return ChooseFile(Parent, "Εισαγωγή Γραμμών ΧΥΗ από ASCII", file) &&
           ImportSectionPointsFromFile(Parent, Set, file, {}, Used);
}

bool ImportSectionLinesFromText(QWidget* Parent, TSecProjectModel& Set, ImportMode* Used)
{
    std::string file;
    // The empty Ask selects the modal dialogs. If no file was chosen, the && stops here and no
    // options are asked.
    return ChooseFile(Parent, "Εισαγωγή Γραμμών από ASCII", file) &&
           ImportSectionLinesFromFile(Parent, Set, file, {}, Used);
}

void AfterSectionLinesImport(TDiaForm& Window, ImportMode Used)
{
    Window.UpdateControls();
    if (Used == imCreate && Window.DiaGrx())
        Window.DiaGrx()->ZoomExtents();
}

void RegisterImportAsciiLinesForm()
{
    SectionCommands()["Εισαγωγή από ASCII: Γραμμών"] = [](TCommonForm& Form, TSec* Sec) {
        auto* set = dynamic_cast<TSecProjectModel*>(Sec);
        if (!set)
            return;
        // The window is optional: the import runs with any form, and the refresh is left out when
        // the form is not a TDiaForm.
        auto* window = dynamic_cast<TDiaForm*>(&Form);
        ImportMode used = imUpdate;
        if (ImportSectionLinesFromText(&Form, *set, &used) && window)
            AfterSectionLinesImport(*window, used);
    };
    SectionCommands()["Εισαγωγή από ASCII: Γραμμών ΧΥΗ"] = [](TCommonForm& Form, TSec* Sec) {
        auto* set = dynamic_cast<TSecProjectModel*>(Sec);
        if (!set)
            return;
        auto* window = dynamic_cast<TDiaForm*>(&Form);
        ImportMode used = imUpdate;
        if (ImportSectionPointsFromText(&Form, *set, &used) && window)
            AfterSectionLinesImport(*window, used);
    };
}

}  // namespace vialtro
