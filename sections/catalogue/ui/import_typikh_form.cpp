/*
 * Copies typical sections from another project's file or from a library file into section sets of
 * the open project, and writes library files for the way back. Both dialogs work alike: SetData
 * lists the source and the target sets, the user ticks both, and BtnImportClick turns the ticks
 * into block names and hands them with the opened archive to ImportTypikes. They share the helpers
 * for check lists, targets and messages. The commands at the end create the dialogs on the section
 * window and refresh it afterwards, since the dialogs do not touch the window themselves.
 */
#include "sections/catalogue/ui/import_typikh_form.h"

#include "core/folders.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "sections/catalogue/typ_ergasies_file.h"
#include "sections/project/sec_project_model.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/typical_control_form.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/workwindow/section_commands.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <system_error>

namespace vialtro {

namespace fs = std::filesystem;

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The list itself knows nothing of check boxes; they come with the items AddCheck makes.
QListWidget* CheckList(QWidget* Parent, const char* Name)
{
    auto* l = new QListWidget(Parent);
    l->setObjectName(Name);
    return l;
}

void AddCheck(QListWidget* List, const QString& Text, const QVariant& Data, bool Checked)
{
    // Giving the list as parent inserts the item at once, so no separate addItem call is needed.
    auto* it = new QListWidgetItem(Text, List);
    // Data links the item to what it stands for: a section set's address in the target lists, an
    // index or an id in the lists of typical sections.
    it->setData(Qt::UserRole, Data);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    it->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
}

// The layout moves List under the new widget, so the caller places only the returned widget.
QWidget* Titled(QWidget* Parent, const char* Title, QWidget* List)
{
    auto* w = new QWidget(Parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(Tr(Title), w));
    l->addWidget(List, 1);
    return w;
}

// The missing selections told; true when there is something to import.
bool Selected(const QListWidget* TypList, const std::vector<TSecProjectModel*>& Targets)
{
    // The source is tested before the targets, so a user who ticked nothing at all gets one
    // message at a time. Both importing dialogs stay open after a false result.
    bool any = false;
    for (int i = 0; i < TypList->count(); ++i)
        any = any || TypList->item(i)->checkState() == Qt::Checked;
    if (!any) {
        ShowMessageBoxEx(TranslateText("Δεν έχετε επιλέξει καμία τυπική διατομή"), TMsgKind::Information,
                         MsgButtons({TMsgButton::OK}));
        return false;
    }
    if (Targets.empty()) {
        ShowMessageBoxEx(TranslateText("Δεν έχετε επιλέξει κανένα δρόμο για εισαγωγή"), TMsgKind::Information,
                         MsgButtons({TMsgButton::OK}));
        return false;
    }
    return true;
}

void Report(const TTypImportReport& R)
{
    ShowMessageBoxEx(ImportReportText(R), TMsgKind::Information, MsgButtons({TMsgButton::OK}));
}
}  // namespace

void FillTargetList(QListWidget* List, TProject& Project, const TSecProjectModel* Current)
{
    List->clear();
    for (const auto& m : Project.SecList) {
        // Entries of SecList that are not a TSecProjectModel fail the cast and are skipped
        // together with the composite ones.
        auto* set = dynamic_cast<TSecProjectModel*>(m.get());
        if (!set || set->Composite())
            continue;
        // Without a manager, or without a road set of that id, the number stands in for the name:
        // id 12 is listed as "12".
        const TRoadSet* rs = Project.Manager ? Project.Manager->RoadSetById(set->RoadSetId()) : nullptr;
        // The item holds a bare address. The project keeps the set, so the list must not be used
        // after the set has been removed from SecList.
        AddCheck(List, Q(rs ? rs->ShortName() : std::to_string(set->RoadSetId())),
                 QVariant::fromValue(static_cast<void*>(set)), set == Current);
    }
}

// Reads the address from the item and not from its row, so it works on a sorted list too. The
// pointer was stored as a void* made from a TSecProjectModel* and must be cast back to that same
// type.
std::vector<TSecProjectModel*> CheckedTargets(const QListWidget* List)
{
    std::vector<TSecProjectModel*> out;
    for (int i = 0; i < List->count(); ++i)
        if (List->item(i)->checkState() == Qt::Checked)
            out.push_back(static_cast<TSecProjectModel*>(List->item(i)->data(Qt::UserRole).value<void*>()));
    return out;
}

// ---- from a project file ----------------------------------------------------------------------

TD_ImportTypikhForm::TD_ImportTypikhForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_ImportTypikhForm");
    setWindowTitle(Tr("Εισαγωγή Τυπ.Διατομών"));
    setMinimumSize(435, 400);
    lblQZWName = new QLabel(this);
    lblQZWName->setObjectName("lblQZWName");
    cbRoad = new QComboBox(this);
    cbRoad->setObjectName("cbRoad");
    TypList = CheckList(this, "TypList");
    SecList = CheckList(this, "SecList");
    SecList->setToolTip(Tr("Δρόμοι στους οποίους θα εισαχθούν οι τυπικές διατομές"));
    BtnImport = new QPushButton(Tr("Εντάξει"), this);
    BtnImport->setObjectName("BtnImport");
    BtnImport->setDefault(true);
    BtnCancel = new QPushButton(Tr("Άκυρο"), this);
    BtnCancel->setObjectName("BtnCancel");
    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel(Tr("Αρχείο :"), this));
    file->addWidget(lblQZWName, 1);
    auto* road = new QHBoxLayout;
    road->addWidget(new QLabel(Tr("Εισαγωγή από δρόμο"), this));
    road->addWidget(cbRoad, 1);
    auto* lists = new QHBoxLayout;
    lists->addWidget(Titled(this, "Τυπικές διατομές", TypList), 1);
    lists->addWidget(Titled(this, "Διαθέσιμοι δρόμοι", SecList), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnImport);
    buttons->addWidget(BtnCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(file);
    main->addLayout(road);
    main->addLayout(lists, 1);
    main->addLayout(buttons);
    connect(cbRoad, &QComboBox::currentIndexChanged, this, [this] { cbRoadChange(); });
    connect(BtnImport, &QPushButton::clicked, this, [this] { BtnImportClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Found tells the caller whether showing the dialog makes sense; the command below skips exec when
// it is false.
void TD_ImportTypikhForm::SetData(const std::string& AFileName, TSecProjectModel& ASec, TProject& AProject,
                                  bool& Found)
{
    FileName = AFileName;
    aSec = &ASec;
    Project = &AProject;
    Roads.clear();
    Found = true;
    lblQZWName->setText(Q(fs::path(AFileName).filename().string()));
    // An unreadable listing clears FileName, and BtnImportClick takes an empty name as nothing to
    // import and just closes.
    if (!ListProjectTypikes(AFileName, Roads))
        FileName.clear();
    if (Roads.empty())
        Found = false;
    else {
        // The first addItem would already select row 0 and fire cbRoadChange with the list half
        // filled. With signals held back, the single call after this block does the work.
        const QSignalBlocker block(cbRoad);
        cbRoad->clear();
        for (const MyRec& r : Roads)
            cbRoad->addItem(Q(r.RoadName));
        cbRoad->setCurrentIndex(0);
    }
    // Called by hand because the blocked signals did not report the new selection. With no roads
    // in a fresh dialog the index is -1 and the list of typical sections stays empty.
    cbRoadChange();
    FillTargetList(SecList, AProject, &ASec);
}

// Refills the typical sections for the chosen road, all unticked, so ticks made for one road never
// carry over to the next.
void TD_ImportTypikhForm::cbRoadChange()
{
    TypList->clear();
    const int i = cbRoad->currentIndex();
    if (i < 0 || i >= static_cast<int>(Roads.size()))
        return;
    // Row k shows Typikes[k], and BtnImportClick goes back from row to entry the same way. TypList
    // must therefore stay unsorted in this dialog.
    for (size_t k = 0; k < Roads[static_cast<size_t>(i)].Typikes.size(); ++k)
        AddCheck(TypList, Q(Roads[static_cast<size_t>(i)].Typikes[k].TName), static_cast<int>(k), false);
}

void TD_ImportTypikhForm::BtnImportClick()
{
    setResult(QDialog::Accepted);
    if (FileName.empty()) {
        accept();
        return;
    }
    const std::vector<TSecProjectModel*> targets = CheckedTargets(SecList);
    if (!Selected(TypList, targets))
        return;
    const int road = cbRoad->currentIndex();
    std::vector<std::string> blocks;
    // FName, not the TName shown in the list, names the block to read from the archive.
    for (int i = 0; i < TypList->count(); ++i)
        if (TypList->item(i)->checkState() == Qt::Checked && road >= 0)
            blocks.push_back(Roads[static_cast<size_t>(road)].Typikes[static_cast<size_t>(i)].FName);
    TTypImportReport report;
    try {
        // The archive is opened only for the import. An exception from opening or importing is
        // shown and leaves the dialog open with its ticks, so another choice can be tried.
        auto archive = TKesFile::CreateRead(FileName);
        ImportTypikes(*archive, blocks, targets, report);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return;
    }
    // The report comes before closing; this dialog serves one import, while the library dialog
    // stays open for more.
    Report(report);
    accept();
}

// ---- from the library ----------------------------------------------------------------------------

TD_ImportTypikhFromLibForm::TD_ImportTypikhFromLibForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_ImportTypikhFromLibForm");
    setWindowTitle(Tr("Εισαγωγή Τυπικών Διατομών"));
    setMinimumSize(693, 388);
    // Its items are made without AddCheck and so have no check box: one file is current at a time.
    ListView1 = CheckList(this, "ListView1");
    TypList = CheckList(this, "TypList");
    SecList = CheckList(this, "SecList");
    SecList->setToolTip(Tr("Δρόμοι στους οποίους θα εισαχθούν οι τυπικές διατομές"));
    // Sets are inserted in the order of their names here, which CheckedTargets allows because it
    // does not depend on rows.
    SecList->setSortingEnabled(true);
    BtnImport = new QPushButton(Tr("Εισαγωγή#Import#"), this);
    BtnImport->setObjectName("BtnImport");
    BtnImport->setDefault(true);
    BtnCancel = new QPushButton(Tr("Έξοδος"), this);
    BtnCancel->setObjectName("BtnCancel");
    auto* lists = new QHBoxLayout;
    lists->addWidget(Titled(this, "Αρχείο", ListView1), 1);
    lists->addWidget(Titled(this, "Τυπικές διατομές", TypList), 1);
    lists->addWidget(Titled(this, "Διαθέσιμοι δρόμοι", SecList), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnImport);
    buttons->addWidget(BtnCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(lists, 1);
    main->addLayout(buttons);
    // The signal also comes for the row SetData selects itself, which is how the first file gets
    // its typical sections listed.
    connect(ListView1, &QListWidget::currentRowChanged, this, [this] { ListView1Change(); });
    connect(BtnImport, &QPushButton::clicked, this, [this] { BtnImportClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TD_ImportTypikhFromLibForm::SetData(TSecProjectModel& ASec, TProject& AProject, const fs::path& Folder)
{
    aSec = &ASec;
    Project = &AProject;
    const fs::path folder = Folder.empty() ? LibraryFolder / CrossSectionLibrarySubfolder : Folder;
    Files.clear();
    std::error_code ec;
    // The error_code overloads do not throw: a folder that is missing or cannot be read simply
    // ends the loop, and the dialog opens with no files.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        std::string ext = it->path().extension().string();
        // Compares in capitals, so "a.ktd" and "A.KTD" are both found. Taking the character as
        // unsigned char keeps toupper defined for bytes above 127.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
        if (ext == ".KTD")
            Files.push_back(it->path());
    }
    // A directory is walked in no promised order. The comparison is by character codes, so "B.ktd"
    // comes before "a.ktd".
    std::sort(Files.begin(), Files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    {
        // Holds back the row signal while the list is rebuilt, so ListView1Change does not run on
        // a partial list.
        const QSignalBlocker block(ListView1);
        ListView1->clear();
        for (const fs::path& f : Files) {
            // The user sees the name without extension; the full path goes along as data for
            // ListView1Change.
            auto* it = new QListWidgetItem(Q(f.stem().string()), ListView1);
            it->setData(Qt::UserRole, Q(f.string()));
        }
    }
    // Stays empty when the folder has no library file, which makes BtnImportClick do nothing.
    FileName.clear();
    // This must come after the blocker has gone out of scope: the signal sets FileName and fills
    // TypList.
    if (!Files.empty())
        ListView1->setCurrentRow(0);
    FillTargetList(SecList, AProject, &ASec);
}

void TD_ImportTypikhFromLibForm::ListView1Change()
{
    QListWidgetItem* it = ListView1->currentItem();
    // No current item exists while the list is empty.
    if (!it)
        return;
    FileName = it->data(Qt::UserRole).toString().toStdString();
    std::error_code ec;
    if (!fs::is_regular_file(FileName, ec))
        return;
    TypList->clear();
    try {
        auto archive = TKesFile::CreateRead(FileName);
        // The id from the index is kept with each item, since the block name is built from it and
        // not from the row or the name.
        for (const TTypIndexEntry& e : ReadTypikhIndex(*archive))
            AddCheck(TypList, Q(e.Name), e.id, false);
    } catch (const std::exception&) {
        // No container: no typical sections listed.
    }
}

void TD_ImportTypikhFromLibForm::BtnImportClick()
{
    if (FileName.empty())
        return;
    const std::vector<TSecProjectModel*> targets = CheckedTargets(SecList);
    if (!Selected(TypList, targets))
        return;
    std::vector<std::string> blocks;
    // An item with id 3 asks for the block "_Typikh3".
    for (int i = 0; i < TypList->count(); ++i)
        if (TypList->item(i)->checkState() == Qt::Checked)
            blocks.push_back("_Typikh" + std::to_string(TypList->item(i)->data(Qt::UserRole).toInt()));
    TTypImportReport report;
    try {
        auto archive = TKesFile::CreateRead(FileName);
        ImportTypikes(*archive, blocks, targets, report);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return;
    }
    // There is no accept here, so the user can pick another file and import again; the dialog is
    // left with "Έξοδος".
    Report(report);
}

// ---- the commands ----------------------------------------------------------------------------------

namespace {
// Runs after either dialog whatever its result, because the library dialog closes as rejected even
// when it has imported something. The combo is refilled first, so the new typical sections can be
// chosen, and then the window's forms are updated.
void Refill(TDiaForm& d)
{
    if (d.TypicalPanel)
        d.TypicalPanel->FillTypCombo();
    d.UpdateForms();
}
}  // namespace

void RegisterImportTypikhCommands()
{
    SectionCommands()["Εισαγωγή Τυπ. Διατομών από Βιβλιοθήκη"] = [](TCommonForm& Form, TSec*) {
        // Commands receive the general form type; on a window that is not a TDiaForm, or that has
        // no set or project, the command does nothing.
        auto* d = dynamic_cast<TDiaForm*>(&Form);
        if (!d || !d->Sec || !d->Project)
            return;
        TD_ImportTypikhFromLibForm f(d);
        f.SetData(*d->Sec, *d->Project);
        f.exec();
        Refill(*d);
    };
    SectionCommands()["Εισαγωγή Τυπ. Διατομών από Αρχεία Vialtro"] = [](TCommonForm& Form, TSec*) {
        auto* d = dynamic_cast<TDiaForm*>(&Form);
        if (!d || !d->Sec || !d->Project)
            return;
        QFileDialog ask(d, Tr("Εισαγωγή Τυπ.Διατομών"));
        ask.setFileMode(QFileDialog::ExistingFile);
        ask.setNameFilter("Vialtro (*.qzw)");
        SetOpenDialogInitialDir(ask, d->Project->FName.string());
        if (ask.exec() != QDialog::Accepted || ask.selectedFiles().isEmpty())
            return;
        const std::string file = ask.selectedFiles().front().toStdString();
        TD_ImportTypikhForm f(d);
        bool found = false;
        f.SetData(file, *d->Sec, *d->Project, found);
        if (!found) {
            ShowMessageBox(TranslateTextFmt("Το αρχείο %s δεν έχει Διατομές", {file}), TMsgKind::Error);
            return;
        }
        f.exec();
        Refill(*d);
    };
    // The set's works and typical sections into library files, which the
    // imports "Από Βιβλιοθήκη" read.
    const auto exportLibrary = [](bool Typicals) {
        // Typicals is captured by value because the returned function lives on in the command
        // table after exportLibrary has returned.
        return [Typicals](TCommonForm& Form, TSec* Sec) {
            auto* set = dynamic_cast<TSecProjectModel*>(Sec);
            if (!set || !set->Ergasies)
                return;
            // Only the export of typical sections needs this test; the works export requires no
            // more than that the catalogue exists.
            if (Typicals && set->Typikes.Count() == 0) {
                ShowMessageBox(TranslateText("Δεν υπάρχουν τυπικές διατομές."), TMsgKind::Warning);
                return;
            }
            const std::string all = TranslateText("Όλα τα αρχεία") + " (*.*)|*.*";
            // The filter is made of pairs, a label and its mask, separated by bars, with the entry
            // for all files last.
            const std::string filter =
                Typicals ? TranslateText("Αρχεία Τυπ. Διατομών") + " (*.ktd)|*.ktd|" + all
                         : TranslateText("Αρχεία Τυπ. Εργασιών") + " (*.kte)|*.kte|" + all;
            const std::string file = Form.ChooseCommandFile(
                true, filter, Typicals ? "KTD" : "KTE",
                TranslateText(Typicals ? "Εξαγωγή Τυπ. Διατομών" : "Εξαγωγή Τυπ. Εργασιών"),
                (LibraryFolder / CrossSectionLibrarySubfolder).string());
            if (file.empty())
                return;
            // The chosen name is UTF-8 text; u8path converts it properly where the system's narrow
            // encoding differs, so Greek file names survive.
            const std::filesystem::path path = std::filesystem::u8path(file);
            // Both writers return the reason for a failure as text and an empty string on success.
            const std::string error = Typicals ? SaveTypikesLibrary(*set, path) : SaveTypErgasies(*set->Ergasies, path);
            if (!error.empty()) {
                ShowMessageBox(TranslateText("Αδύνατη η εγγραφή του αρχείου") + " " + file + "\n" + error,
                               TMsgKind::Error);
                return;
            }
            ShowMessageBox(TranslateTextFmt("Το αρχείο#13%s#13αποθηκεύθηκε.", {file}), TMsgKind::Information);
        };
    };
    SectionCommands()["Εξαγωγή Τυπ. Εργασιών"] = exportLibrary(false);
    SectionCommands()["Εξαγωγή Τυπ. Διατομών"] = exportLibrary(true);
}

}  // namespace vialtro
