/*
 * Lets the user choose a library file and the road sets that receive it, and registers the
 * commands that import works, percentages, drawings and walls. PickLibrary runs the dialog:
 * SetMode shows the road list, SetData fills both lists, and ImportClick appends the ticked sets
 * to the caller's vector, while FileName follows the current row of the file list. The library
 * commands then load the file into each returned set. The commands for project files and
 * percentages use the window's file chooser instead and act on the current set alone.
 */
#include "sections/ui/import_from_lib_form.h"

#include "core/folders.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/road_set.h"
#include "sections/project/sec_project_model.h"
#include "sections/works/section_text.h"
#include "sections/works/set_defaults.h"
#include "sections/works_catalogue.h"
#include "sections/ui/dia_form.h"
#include "core/file_filters.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "ui/workwindow/common_form.h"
#include "ui/workwindow/section_commands.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <system_error>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Changes only the letters a to z, so the bytes of other characters, such as Greek ones in UTF-8,
// pass through and the length stays the same.
std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// "*.KTD" matches every name ending in ".KTD", in any case.
bool Matches(const std::string& name, const std::string& pattern)
{
    const std::string tail = pattern.starts_with("*") ? pattern.substr(1) : pattern;
    // The length is tested first because the subtraction is unsigned and would wrap for a name
    // shorter than the tail. With "*.KTE" the tail is ".KTE": "road.kte" matches, "kte" is too
    // short.
    return name.size() >= tail.size() && Upper(name.substr(name.size() - tail.size())) == Upper(tail);
}

}  // namespace

TD_ImportFromLibForm::TD_ImportFromLibForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("D_ImportFromLibForm");
    setWindowTitle(Tr("Εισαγωγή#Import#"));
    // SetData scans this folder, so it has to be set before the lists are filled.
    LibFolder = LibraryFolder / CrossSectionLibrarySubfolder;
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    lvFiles = new QTreeWidget(this);
    lvFiles->setObjectName("lvFiles");
    lvFiles->setHeaderLabels({Tr("Αρχείο")});
    lvFiles->setRootIsDecorated(false);
    lvFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvRoads = new QTreeWidget(this);
    lvRoads->setObjectName("lvRoads");
    lvRoads->setHeaderLabels({Tr("Διαθέσιμοι δρόμοι")});
    lvRoads->setRootIsDecorated(false);
    lists->addWidget(lvFiles);
    lists->addWidget(lvRoads);
    layout->addLayout(lists, 1);
    auto* buttons = new QHBoxLayout;
    btnImport = new QPushButton(Tr("Εισαγωγή#Import#"), this);
    btnExit = new QPushButton(Tr("Έξοδος"), this);
    buttons->addStretch(1);
    buttons->addWidget(btnImport);
    buttons->addWidget(btnExit);
    layout->addLayout(buttons);
    connect(btnImport, &QPushButton::clicked, this, [this] { ImportClick(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
    // Keeps FileName in step with the current row, whose data is an index into fList. SetData
    // empties fList before the tree, so a change signalled during the clearing can carry an index
    // past the end; the range check turns that into an empty name.
    connect(lvFiles, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        const int i = item ? item->data(0, Qt::UserRole).toInt() : -1;
        FileName = i >= 0 && size_t(i) < fList.size() ? fList[size_t(i)].string() : std::string();
    });
    SetMode(0);
    resize(width(), 300);
}

void TD_ImportFromLibForm::SetMode(int Mode)
{
    curMode = Mode;
    const int w = Mode == 1 ? 474 : 246;
    // Equal minimum and maximum fix the width at 474 or 246, while the height stays free for the
    // user.
    setMinimumWidth(w);
    setMaximumWidth(w);
    resize(w, height());
    // The narrow form shows the file list only.
    lvRoads->setVisible(Mode == 1);
}

void TD_ImportFromLibForm::SetData(const std::string& Pattern, TSec* Sec, std::vector<TSec*>* Result)
{
    // Both pointers are kept and used by ImportClick, so the set and the result vector must live
    // until the dialog closes.
    fSec = Sec;
    fSecList = Result;
    fList.clear();
    lvFiles->clear();
    std::error_code ec;
    // The error code forms are used so that a missing or unreadable folder gives an empty list and
    // not an exception; an error on the way ends the scan with the files found so far.
    for (std::filesystem::directory_iterator it(LibFolder, ec), end; !ec && it != end; it.increment(ec)) {
        // A code of its own, so an entry that cannot be examined is skipped without ending the
        // scan.
        std::error_code fileEc;
        if (it->is_regular_file(fileEc) && Matches(it->path().filename().string(), Pattern))
            fList.push_back(it->path());
    }
    // Compares bytes, so capitals come before small letters: "B.KTE" is listed ahead of "a.KTE".
    std::sort(fList.begin(), fList.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    for (size_t i = 0; i < fList.size(); ++i) {
        const std::string name = fList[i].filename().string();
        // Cuts the last four characters, the dot and a three-letter extension: "Walls.KST" is
        // shown as "Walls". The min keeps the subtraction from wrapping on a shorter name.
        auto* item = new QTreeWidgetItem(lvFiles, {QString::fromStdString(name.substr(0, name.size() - std::min<size_t>(4, name.size())))});
        item->setData(0, Qt::UserRole, int(i));
    }
    // Cleared first, so it stays empty when no file matched; otherwise selecting the first row
    // fills it through currentItemChanged.
    FileName.clear();
    if (!fList.empty())
        lvFiles->setCurrentItem(lvFiles->topLevelItem(0));

    lvRoads->clear();
    const TProject* project = Sec ? Sec->Project() : nullptr;
    if (project)
        for (const auto& model : project->SecList) {
            auto* set = dynamic_cast<TSec*>(model.get());
            if (!set)
                continue;
            const TRoadSet* roadSet = set->GetRoadSet();
            std::string name = roadSet ? roadSet->ShortName() : std::string();
            if (set->Composite())
                name += " (" + TranslateText("Σύνθετες") + ")";
            auto* item = new QTreeWidgetItem(lvRoads, {QString::fromStdString(name)});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Only the set the command was started on begins ticked, so accepting at once imports
            // into that one alone.
            item->setCheckState(0, set == Sec ? Qt::Checked : Qt::Unchecked);
            // The row carries the set itself, since the sorting below breaks any link between row
            // number and project order. It is stored from a TSec* and must be cast back to exactly
            // that type, as ImportClick does.
            item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(set)));
        }
    lvRoads->sortItems(0, Qt::AscendingOrder);
}

void TD_ImportFromLibForm::ImportClick()
{
    // In the narrow mode, or without a set or a result vector, the dialog is accepted without
    // looking at the roads.
    if (curMode == 1 && fSec && fSecList) {
        size_t ticked = 0;
        for (int i = 0; i < lvRoads->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = lvRoads->topLevelItem(i);
            if (item->checkState(0) == Qt::Checked) {
                fSecList->push_back(static_cast<TSec*>(item->data(0, Qt::UserRole).value<void*>()));
                ++ticked;
            }
        }
        // With nothing ticked nothing was appended either, so the dialog can stay open and the
        // next press starts from an unchanged vector.
        if (ticked == 0) {
            ShowMessageBox(TranslateText("Δεν έχετε επιλέξει κανένα δρόμο για εισαγωγή"), TMsgKind::Information);
            return;
        }
    }
    accept();
}

namespace {

// The picker in its wide mode on the set; the chosen file and the ticked
// sets, nothing when cancelled or no file was chosen.
bool PickLibrary(QWidget* parent, TSec& Sec, const char* Caption, const std::string& Pattern, std::string& File,
                 std::vector<TSec*>& Sets)
{
    TD_ImportFromLibForm form(parent);
    form.setWindowTitle(Tr(Caption));
    form.SetMode(1);
    form.SetData(Pattern, &Sec, &Sets);
    // Accepting is possible with an empty file list, hence the test of FileName. The sets may
    // already be filled when this returns false, so callers must use them only on true.
    if (form.exec() != QDialog::Accepted || form.FileName.empty())
        return false;
    File = form.FileName;
    return true;
}

// A composite set's catalogue keeps its composite settings.
void AfterWorksImport(TSecProjectModel& Set)
{
    // Has to run after the load, because it adjusts the catalogue that the load has just filled.
    if (Set.Composite() && Set.Ergasies)
        Set.Ergasies->FixErgasiesComposite();
}

// The window shows the new works.
void AfterWorksImportWindow(TCommonForm& Form)
{
    if (auto* window = dynamic_cast<TDiaForm*>(&Form))
        window->AfterWorksImport();
    else
        Form.UpdateControls();
}

}  // namespace

void RegisterImportFromLibForm()
{
    SectionCommands()["Εισαγωγή Τυπ. Εργασιών από Βιβλιοθήκη"] = [](TCommonForm& Form, TSec* Sec) {
        std::string file;
        std::vector<TSec*> sets;
        if (!Sec || !PickLibrary(&Form, *Sec, "Εισαγωγή Τυπ.Εργασιών", "*.KTE", file, sets))
            return;
        // A set whose works were kept (the question refused, the file
        // unread) leaves the window as it was.
        bool imported = false;
        // Each set is loaded on its own: one that is refused or fails does not keep the next from
        // being tried, and the window is refreshed once at the end if at least one succeeded.
        for (TSec* s : sets)
            if (auto* set = dynamic_cast<TSecProjectModel*>(s); set && LoadDefErgasies(*set, file, false)) {
                AfterWorksImport(*set);
                imported = true;
            }
        if (imported)
            AfterWorksImportWindow(Form);
    };
    // The works of a road of another project file.
    SectionCommands()["Εισαγωγή Τυπ. Εργασιών από Αρχεία Vialtro"] = [](TCommonForm& Form, TSec* Sec) {
        auto* set = dynamic_cast<TSecProjectModel*>(Sec);
        if (!set)
            return;
        const std::string file = Form.ChooseCommandFile(false, FilterProject, "QZW",
                                                        TranslateText("Εισαγωγή Τυπ.Εργασιών"), ProjectsFolder.string());
        // Only the current set receives the works here; an empty name means no file was chosen,
        // and the load is then not attempted.
        if (file.empty() || !LoadDefErgasies(*set, file, false))
            return;
        AfterWorksImport(*set);
        AfterWorksImportWindow(Form);
    };
    // The five percentages of the sections from a text file.
    SectionCommands()["Εισαγωγή από ASCII: Ποσοστών"] = [](TCommonForm& Form, TSec* Sec) {
        if (!Sec)
            return;
        const std::string file = Form.ChooseCommandFile(false, FilterSectionPercentagesCsv, "APS",
                                                        TranslateText("Εισαγωγή Ποσοστών από ASCII"));
        if (file.empty())
            return;
        // Any answer other than FindByChainage matches the sections by name.
        const int32_t findBy = AskNameAndChainage(false) == FindByChainage ? FindByChainage : FindByName;
        // The percentages read are one step of the section shown.
        if (auto* window = dynamic_cast<TDiaForm*>(&Form))
            window->EditStep(TranslateText("Εισαγωγή Ποσοστών από ASCII"), window->SetObjects(),
                             [&] { ImportPososta(*Sec, file, findBy); });
        else
            ImportPososta(*Sec, file, findBy);
        Form.UpdateControls();
    };
    // Builds the handler shared by the two library commands. The handler outlives this function,
    // so caption, pattern and walls are captured by copy; the two texts are string literals, whose
    // pointers stay valid.
    const auto library = [](const char* caption, const char* pattern, bool walls) {
        return [=](TCommonForm& Form, TSec* Sec) {
            std::string file;
            std::vector<TSec*> sets;
            if (!Sec || !PickLibrary(&Form, *Sec, caption, pattern, file, sets))
                return;
            // The guard encloses the whole loop, so the first failure ends it: if the second of
            // three sets throws, the first has been imported and the third is not tried.
            try {
                for (TSec* s : sets)
                    if (auto* set = dynamic_cast<TSecProjectModel*>(s))
                        walls ? set->ToixiaLib.ImportTxt(file) : set->LibGfx.ImportTxt(file);
            } catch (const std::exception& e) {
                ShowMessageBox(e.what(), TMsgKind::Error);
            }
        };
    };
    // The last argument picks the target library: false loads LibGfx, true loads ToixiaLib.
    SectionCommands()["Εισαγωγή από ASCII: Βιβλιοθήκης Σχεδίων"] =
        library("Εισαγωγή Βιβλιοθήκης Σχεδίων από ASCII", "*.KDR", false);
    SectionCommands()["Εισαγωγή από ASCII: Βιβλιοθήκης Τοιχίων"] =
        library("Εισαγωγή Βιβλιοθήκης Τοιχίων από ASCII", "*.KST", true);
}

}  // namespace vialtro
