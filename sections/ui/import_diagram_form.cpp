/*
 * Reads a text file of diagrams and puts its points into one diagram or a left and right pair of a
 * set. ImportDiagramsFromText asks for the file, SetDataToForm parses it into txt, and txt.PairsOk
 * then decides for the whole dialog whether OkClick goes to ImportPair or to ImportSingle. Both of
 * these ask their questions before they first change the set, so a refusal leaves the diagrams as
 * they were.
 */
#include "sections/ui/import_diagram_form.h"

#include "core/file_filters.h"
#include "core/message_box.h"
#include "core/text_file_lines.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "sections/project/sec_project_model.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "ui/workwindow/common_form.h"
#include "ui/workwindow/section_commands.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Lies outside the codes -7 to 16 offered in the lists, so it can share the item data with them
// and still be told apart.
constexpr int32_t NewDiagramCode = 100;
// Diagram files are read whole; none comes near this.
constexpr size_t MaxDiagramFileSize = 64u << 20;

bool AskYesNo(const std::string& text)
{
    // Any result other than Yes counts as a refusal.
    return ShowMessageBoxEx(text, TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) == mrYes;
}

}  // namespace

TD_ImportDiagramForm::TD_ImportDiagramForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("D_ImportDiagramForm");
    setWindowTitle(Tr("Εισαγωγή Διαγραμμάτων από ASCII"));
    auto* layout = new QVBoxLayout(this);
    lbFile = new QLabel(this);
    layout->addWidget(lbFile);
    auto* g = new QGridLayout;
    rbPairs = new QRadioButton(Tr("κατά Ζεύγη"), this);
    rbSingle = new QRadioButton(Tr("Μεμονωμένα"), this);
    cbPairs = new QComboBox(this);
    cbSingle = new QComboBox(this);
    g->addWidget(rbPairs, 0, 0);
    g->addWidget(cbPairs, 0, 1);
    g->addWidget(rbSingle, 1, 0);
    g->addWidget(cbSingle, 1, 1);
    g->setColumnStretch(1, 1);
    layout->addLayout(g);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(Tr("Εντάξει"), this);
    auto* cancel = new QPushButton(Tr("Άκυρο"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

    // Must stay the first entry of each list: SetDataToForm selects index 0, so by default nothing
    // existing is replaced.
    cbPairs->addItem(Tr("Νέο Διάγραμμα"), NewDiagramCode);
    // A pair is listed once, under its negative code, which is the left side; ImportPair negates
    // it for the right. The entry -3 thus stands for diagrams -3 and 3.
    for (int32_t c = -7; c <= -1; ++c)
        cbPairs->addItem(QString::fromStdString(DiagramPairName(c)), c);
    cbSingle->addItem(Tr("Νέο Διάγραμμα"), NewDiagramCode);
    // Codes without a full name are skipped, so an entry's position does not give its code; the
    // code travels as item data.
    for (int32_t c = -7; c <= 16; ++c)
        if (const std::string& name = DiagramKindNames(c).Full; !name.empty())
            cbSingle->addItem(QString::fromStdString(name), c);
    AskName = [this](std::string& Text, const std::string& Caption, const std::string& Prompt) {
        return GetTypNameDialog(Text, Caption, Prompt, this);
    };
    resize(460, 180);
}

void TD_ImportDiagramForm::SetDataToForm(const std::string& aName, TDiagrammata& aDiagrammata)
{
    FName = aName;
    // Only the address is kept, so the set must outlive the dialog.
    aDiagrs = &aDiagrammata;
    lbFile->setText(QString::fromStdString(aName));
    // A failed read throws from here, before the choices below are set; ImportDiagramsFromText
    // catches it and never opens the dialog.
    txt.Prepare(ReadFileBytes(aName, MaxDiagramFileSize));
    const bool pairs = txt.PairsOk;
    rbPairs->setChecked(pairs);
    rbSingle->setChecked(!pairs);
    // The kind that does not fit the file is disabled, so the radio buttons show what was found
    // and OkClick can go by txt.PairsOk without asking them.
    rbPairs->setEnabled(pairs);
    cbPairs->setEnabled(pairs);
    rbSingle->setEnabled(!pairs);
    cbSingle->setEnabled(!pairs);
    cbPairs->setCurrentIndex(0);
    if (cbSingle->count() > 0)
        cbSingle->setCurrentIndex(0);
}

// Returns false only when the user cancels the name or refuses the replacement, and then nothing
// has been changed.
bool TD_ImportDiagramForm::ImportSingle(int32_t Code)
{
    TDiagramma* target = nullptr;
    if (Code == NewDiagramCode) {
        std::string name = TranslateText("Νέο Διάγραμμα");
        if (!AskName(name, TranslateText("Νέο Διάγραμμα"), TranslateText("Δώστε το όνομα του νέου διαγράμματος :")))
            return false;
        target = &aDiagrs->NewDiagramma(NewDiagramCode, name);
    } else if (TDiagramma* existing = aDiagrs->DiagrammaByCode(Code)) {
        if (!AskYesNo(TranslateTextFmt("Υπάρχει ήδη %s.", {DiagramKindNames(Code).Full}) + "\r\n" +
                      TranslateText("Να αντικατασταθεί;")))
            return false;
        // The existing diagram is emptied and reused, so the set does not get a second one under
        // the same code.
        existing->ClearPoints();
        target = existing;
    } else {
        target = &aDiagrs->NewDiagramma(Code, DiagramKindNames(Code).Full);
    }
    TDiagramTextFile::AddPoints(*target, txt.Single);
    return true;
}

bool TD_ImportDiagramForm::ImportPair(int32_t Code)
{
    TDiagramma* left = nullptr;
    TDiagramma* right = nullptr;
    if (Code == NewDiagramCode) {
        // Both names first: a cancelled right name leaves no empty left
        // diagram behind.
        const std::string prompt = TranslateText("Δώστε το όνομα του νέου διαγράμματος :");
        std::string leftName = TranslateText("Νέο Αριστερά");
        if (!AskName(leftName, TranslateText("Νέο Διάγραμμα Αριστερά"), prompt))
            return false;
        std::string rightName = TranslateText("Νέο Δεξιά");
        if (!AskName(rightName, TranslateText("Νέο Διάγραμμα Δεξιά"), prompt))
            return false;
        // The left pointer is held while the right diagram is created, here and in the branch
        // below, so adding a diagram to the set must not move those already in it.
        left = &aDiagrs->NewDiagramma(NewDiagramCode, leftName);
        right = &aDiagrs->NewDiagramma(NewDiagramCode, rightName);
    } else {
        // One question covers both sides, and one existing side is enough to ask it. If only 3
        // exists and the user agrees, -3 is created and 3 is emptied.
        if ((aDiagrs->DiagrammaByCode(Code) || aDiagrs->DiagrammaByCode(-Code)) &&
            !AskYesNo(TranslateTextFmt("Υπάρχουν ήδη %s.", {DiagramKindNames(Code).Full}) + "\r\n" +
                      TranslateText("Να αντικατασταθούν;")))
            return false;
        // Gives an empty diagram of the code, reusing the one in the set or adding a new one under
        // its standard name. It clears points at once, so it may run only after the question
        // above.
        const auto emptied = [this](int32_t c) -> TDiagramma& {
            if (TDiagramma* d = aDiagrs->DiagrammaByCode(c)) {
                d->ClearPoints();
                return *d;
            }
            return aDiagrs->NewDiagramma(c, DiagramKindNames(c).Full);
        };
        left = &emptied(Code);
        right = &emptied(-Code);
    }
    TDiagramTextFile::AddPoints(*left, txt.Left);
    TDiagramTextFile::AddPoints(*right, txt.Right);
    return true;
}

void TD_ImportDiagramForm::OkClick()
{
    // Null until SetDataToForm has run; there is then no set to import into.
    if (!aDiagrs)
        return;
    const bool pairs = txt.PairsOk;
    const QComboBox* list = pairs ? cbPairs : cbSingle;
    if (list->currentIndex() < 0)
        return;
    const int32_t code = list->currentData().toInt();
    // A refused question returns to the open dialog, where another target can be chosen.
    if (!(pairs ? ImportPair(code) : ImportSingle(code)))
        return;
    // Lines that added nothing are listed with their numbers.
    if (!txt.Messages.empty()) {
        // The points are already in the diagrams here; the warning reports the lines but does not
        // undo the import.
        std::string text;
        for (const std::string& m : txt.Messages)
            text += m + "\n";
        ShowMessageBox(text, TMsgKind::Warning);
    }
    accept();
}

void ImportDiagramsFromText(QWidget* Parent, TDiagrammata& Diagrams)
{
    QFileDialog d(Parent, Tr("Εισαγωγή Διαγραμμάτων από ASCII"));
    d.setNameFilters(QtNameFilters(FilterSectionDiagramsCsv));
    d.setDefaultSuffix("adg");
    d.setFileMode(QFileDialog::ExistingFile);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return;
    TD_ImportDiagramForm form(Parent);
    // Only the reading is guarded. On failure the message is shown and the set has not been
    // touched.
    try {
        form.SetDataToForm(d.selectedFiles().front().toStdString(), Diagrams);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return;
    }
    // The result is not needed, as OkClick has already changed the set by the time the dialog
    // closes.
    form.exec();
}

void RegisterImportDiagramForm()
{
    SectionCommands()["Εισαγωγή από ASCII: Διαγραμμάτων"] = [](TCommonForm& Form, TSec* Sec) {
        auto* set = dynamic_cast<TSecProjectModel*>(Sec);
        // A model that is no section project, or one without a diagram set, makes the command do
        // nothing.
        if (TDiagrammata* diagrams = set ? set->Diagrammata() : nullptr)
            ImportDiagramsFromText(&Form, *diagrams);
    };
}

}  // namespace vialtro
