/*
 * Writes section data, diagrams, libraries and drawings to files chosen by the user.
 * RegisterExportAsciiCommands puts the handlers into the section command table, and they take
 * different routes. The reports by kind open TD_ExportAsciiForm, whose CalcBtnClick builds the
 * text; percentages and diagrams go through ExportSet; the libraries write their own files; the
 * DXF commands work from laid out pages. An empty name from a file or folder chooser means
 * cancelled, and nothing is written then. The Checked marks of the set's index entries are shared
 * state: the form reads them, and SetToDxf replaces them for a while and puts them back.
 */
#include "sections/batch/export_ascii_form.h"
#include "sections/batch/batch_commands.h"

#include "core/text_helpers.h"

#include "core/file_filters.h"
#include "core/message_box.h"
#include "core/shared_tools.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "platform/atomic_file.h"
#include "sections/batch/work_combo.h"
#include "sections/print/section_print_job.h"
#include "sections/project/diagram_text.h"
#include "sections/project/sec_project_model.h"
#include "sections/section_index.h"
#include "sections/ui/dia_form.h"
#include "sections/works/section_exports.h"
#include "sections/works/section_text.h"
#include "sections/works_catalogue.h"
#include "ui/controls/work_color_delegate.h"
#include "ui/workwindow/section_commands.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <filesystem>
#include <map>
#include <vector>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

std::string AllFiles() { return TranslateText("Όλα τα αρχεία") + " (*.*)|*.*"; }

// What each kind writes: its file filter, default extension and title.
struct TKindFile {
    std::string Filter;
    const char* Ext;
    // Kept untranslated; the callers translate it, once for the window and once for the file
    // chooser.
    const char* Title;
};

TKindFile KindFile(TSectionExport Kind)
{
    switch (Kind) {
    case TSectionExport::Lines: return {FilterSectionLinesCsv, "ACS", "Εξαγωγή Γραμμών σε ASCII"};
    case TSectionExport::Areas: return {FilterTextCsvAll, "txt", "Εξαγωγή Εμβαδών σε ASCII"};
    case TSectionExport::SectionInfo: return {FilterSectionDataCsv, "axs", "Εξαγωγή Στοιχείων Διατομών σε ASCII"};
    case TSectionExport::CalcData: return {FilterCsvTextAll, "csv", "Εξαγωγή Στοιχείων Υπολογισμού σε ASCII"};
    case TSectionExport::Walls: return {FilterCsvTextAll, "csv", "Εξαγωγή Εφαρμοσμένων Τοιχίων σε ASCII"};
    case TSectionExport::Hydraulics: return {FilterCsvTextAll, "csv", "Εξαγωγή Υδραυλικών Στοιχείων σε ASCII"};
    }
    // Reached only by a value without a case above, which gets the plain text filter.
    return {FilterTextCsvAll, "txt", "Εξαγωγή σε ASCII"};
}

// Counts the marks themselves, straight from the index entries.
int32_t MarkedCount(const TSec& Set)
{
    int32_t n = 0;
    for (int32_t i = 0; i < Set.SecIndex.Count(); ++i)
        n += Set.SecIndex[i]->Checked ? 1 : 0;
    return n;
}

// The bytes into the file; the outcome told.
bool WriteAndTell(const std::string& FileName, const std::string& Bytes)
{
    if (platform::WriteFileAtomically(std::filesystem::u8path(FileName), Bytes)) {
        ShowMessageBox(TranslateText("Αδύνατη η εγγραφή του αρχείου") + " " + FileName, TMsgKind::Error);
        return false;
    }
    ShowMessageBox(TranslateTextFmt("Το αρχείο#13%s#13αποθηκεύθηκε.", {FileName}), TMsgKind::Information);
    return true;
}

// Holds the replacement for the diagram dialog, empty until SetDiagramExportChooser fills it. It
// is returned by reference so that the setter can assign to it, and being a local static it is
// constructed on first use, whatever the order of start-up.
std::function<bool(const TDiagrammata&, TDiagramExportChoice&)>& DiagramChooser()
{
    static std::function<bool(const TDiagrammata&, TDiagramExportChoice&)> chooser;
    return chooser;
}


// The road sets' ordinary section sets of the project, in road-set order,
// that hold sections.
std::vector<TSecProjectModel*> OrdinarySets(TProject& Project)
{
    std::vector<TSecProjectModel*> sets;
    if (!Project.Manager)
        return sets;
    // A road set is passed over when it has no section set of this type, when its set is composite
    // or when the set has no sections. A project without a manager gives an empty list.
    for (const auto& rs : Project.Manager->RoadSets)
        if (auto* set = dynamic_cast<TSecProjectModel*>(Project.SecByRoadSetId(rs->Id, false));
            set && !set->Composite() && set->SecIndex.Count() > 0)
            sets.push_back(set);
    return sets;
}


// Every section of a set into a DXF file, the marks as they were after.
bool SetToDxf(TSecProjectModel& Set, const std::filesystem::path& File, int32_t PaperW, int32_t PaperH)
{
    if (!Set.Printing)
        return false;
    std::vector<bool> marks;
    // Each mark is saved before it is overwritten, in index order, since the restoring loop finds
    // it again by position. Entries whose KmAA is still unset are left unmarked.
    for (int32_t i = 0; i < Set.SecIndex.Count(); ++i) {
        marks.push_back(Set.SecIndex[i]->Checked);
        Set.SecIndex[i]->Checked = Set.SecIndex[i]->KmAA > UnsetKmAA;
    }
    bool written = false;
    try {
        // DxfOut runs only on a complete layout; any other layout result leaves written false. An
        // exception is turned into the same false, so that the lines below still free the pages
        // and restore the marks, and a caller working through several roads can go on to the next.
        if (Set.Printing->CreatePages(true, PaperW, PaperH) == TLayoutResult::Laid)
            written = Set.Printing->DxfOut(File, TAcadVersion::AutoCadv2000, -1, -1);
    } catch (const std::exception&) {
        written = false;
    }
    Set.Printing->FreePages();
    // Bounded by both sizes, so that neither the index nor the saved marks are read past their end
    // should the counts differ.
    for (int32_t i = 0; i < Set.SecIndex.Count() && i < static_cast<int32_t>(marks.size()); ++i)
        Set.SecIndex[i]->Checked = marks[static_cast<size_t>(i)];
    return written;
}

// Opens the form for one kind of report. It does nothing unless the set is a TSecProjectModel and
// the window a TDiaForm, because the form needs the window's view and its file chooser.
void ExportSections(TCommonForm& Form, TSec* Sec, TSectionExport Kind)
{
    auto* set = dynamic_cast<TSecProjectModel*>(Sec);
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    if (!set || !window)
        return;
    window->MyClearActions();
    // The form lives on the stack, so it exists only until ShowModal returns; ChooseFile captures
    // the window, which outlives it.
    TD_ExportAsciiForm form(set, window->DiaGrx(), window, Kind);
    form.ChooseFile = [window](const std::string& Filter, const std::string& Ext, const std::string& Title) {
        return window->ChooseCommandFile(true, Filter, Ext, Title);
    };
    window->ShowModal(form);
}

// A file of the whole set, asked and written.
template <class Make>
void ExportSet(TCommonForm& Form, const std::string& Filter, const char* Ext, const char* Title, Make make)
{
    // The file comes before the content because make may depend on its name, as the percentages do
    // on the extension. The content is complete before WriteAndTell starts, and after a cancel it
    // isn't built at all.
    const std::string file = Form.ChooseCommandFile(true, Filter, Ext, TranslateText(Title));
    if (!file.empty())
        WriteAndTell(file, make(file));
}

// The result keeps its dot, so callers compare with ".csv" and not "csv": "Roads.CSV" gives
// ".csv", and a name without an extension gives an empty string. The cast to unsigned char is
// needed because tolower is undefined for negative values, which the bytes of a non-ASCII name can
// be.
std::string LowerExtension(const std::string& File)
{
    std::string ext = std::filesystem::u8path(File).extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// A road set's name, or "Δρόμος N" for one without a name.
std::string RoadName(const TProject& Project, int32_t RoadSetId)
{
    // A project without a manager and an unknown id end in the numbered name as well, so id 3
    // becomes "Δρόμος 3".
    const TRoadSet* rs = Project.Manager ? Project.Manager->RoadSetById(RoadSetId) : nullptr;
    return rs && !rs->Name.empty() ? rs->Name : TranslateTextFmt("Δρόμος %d", {RoadSetId});
}

}  // namespace

TD_ExportAsciiForm::TD_ExportAsciiForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner, TSectionExport aKind)
    : TD_DiaSelectForm(mySec, AGrx, AOwner), Kind(aKind)
{
    setObjectName("D_ExportAsciiForm");
    setWindowTitle(Tr(KindFile(Kind).Title));
    CalcBtn->setText(Tr("Εξαγωγή"));
    // Only the line export has an option. For the other kinds cbWork gets no combo here, so code
    // using it has to stay within the Lines case.
    if (Kind == TSectionExport::Lines) {
        auto* l = new QVBoxLayout(OptionsHost);
        l->setContentsMargins(0, 0, 0, 0);
        auto* gb = new QGroupBox(Tr("Γραμμή"), OptionsHost);
        auto* gl = new QVBoxLayout(gb);
        cbWork = new QComboBox(gb);
        cbWork->setObjectName("cbWork");
        UseWorkColors(cbWork);
        gl->addWidget(cbWork);
        l->addWidget(gb);
        l->addStretch();
        // The ground first.
        FillBatchWorkCombo(cbWork, mySec, 1);
    }
}

// Replaces the base form's run: the operation for each section isn't used, and one export function
// gets the whole set and returns the complete text. Without marked sections it warns before any
// file is asked for.
void TD_ExportAsciiForm::CalcBtnClick()
{
    if (!aSec)
        return;
    if (MarkedCount(*aSec) == 0) {
        ShowMessageBoxEx(TranslateText("Δεν υπάρχουν επιλεγμένες διατομές."), TMsgKind::Warning,
                         MsgButtons({TMsgButton::OK}));
        return;
    }
    const TKindFile kind = KindFile(Kind);
    // A form whose ChooseFile was never set behaves as if the user had cancelled.
    const std::string file = ChooseFile ? ChooseFile(kind.Filter, kind.Ext, TranslateText(kind.Title)) : std::string();
    if (file.empty())
        return;
    std::string bytes;
    switch (Kind) {
    case TSectionExport::Lines: {
        const TErgasiaItem* work = BatchComboWork(cbWork);
        // Falls back to code 1, the one the list starts on, when the combo yields no work.
        const int32_t code = work ? work->eCode() : 1;
        // The format follows the name the user chose, not the kind alone, which is why the file
        // has to be known before the text is built.
        bytes = IsCsvFile(file) ? ExportSectionLinesCsv(*aSec, code) : ExportSectionLinesText(*aSec, code);
        break;
    }
    case TSectionExport::Areas: bytes = ExportShmeiaEmvadonText(*aSec, LowerExtension(file) == ".csv"); break;
    case TSectionExport::SectionInfo: bytes = ExportSectionInfoText(*aSec); break;
    case TSectionExport::CalcData: bytes = ExportCalcDataText(*aSec); break;
    case TSectionExport::Walls: bytes = ExportAppliedWallsText(*aSec); break;
    case TSectionExport::Hydraulics: bytes = ExportHydraulicsText(*aSec); break;
    }
    if (WriteAndTell(file, bytes))
        Written = file;
}

// Fills Choice and returns true when a diagram or a pair was chosen; on false Choice is left as it
// was. A chooser set through SetDiagramExportChooser answers in place of the dialog.
bool ChooseDiagramExport(QWidget* Parent, const TDiagrammata& Diagrams, TDiagramExportChoice& Choice)
{
    if (DiagramChooser())
        return DiagramChooser()(Diagrams, Choice);
    QDialog dialog(Parent);
    dialog.setObjectName("D_ExportDiagramForm");
    dialog.setWindowTitle(Tr("Εξαγωγή Διαγραμμάτων σε ASCII"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* rbPairs = new QRadioButton(Tr("κατά Ζεύγη"), &dialog);
    auto* cbPairs = new QComboBox(&dialog);
    auto* rbSingle = new QRadioButton(Tr("Μεμονωμένα"), &dialog);
    auto* cbSingle = new QComboBox(&dialog);
    // The two diagrams of a pair have opposite codes, and the pair is offered only when both
    // exist: -3 needs 3 as well. The item stores the negative code, from which the other one is
    // derived after the dialog.
    for (int32_t c = -7; c <= -1; ++c)
        if (Diagrams.DiagrammaByCode(c) && Diagrams.DiagrammaByCode(-c))
            cbPairs->addItem(QString::fromStdString(DiagramPairName(c)), c);
    for (const auto& d : Diagrams.Diags)
        cbSingle->addItem(QString::fromStdString(d->Name), d->Code);
    for (QWidget* w : std::initializer_list<QWidget*>{rbPairs, cbPairs, rbSingle, cbSingle})
        layout->addWidget(w);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(Tr("Εντάξει"), QDialogButtonBox::AcceptRole);
    buttons->addButton(Tr("Άκυρο"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    const bool pairs = cbPairs->count() > 0;
    // Without any pair the first option is disabled and the single diagrams are preselected.
    rbPairs->setEnabled(pairs);
    (pairs ? rbPairs : rbSingle)->setChecked(true);
    // Only the list of the chosen option is enabled. Watching rbPairs is enough, since the two
    // radio buttons share a parent and exclude each other; the direct call sets the state for the
    // opening.
    const auto follow = [=] {
        cbPairs->setEnabled(rbPairs->isChecked());
        cbSingle->setEnabled(rbSingle->isChecked());
    };
    QObject::connect(rbPairs, &QRadioButton::toggled, &dialog, follow);
    follow();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (rbPairs->isChecked() && cbPairs->currentIndex() >= 0) {
        Choice.Pair = true;
        // With the item for -3 chosen, Left is -3 and Right is 3.
        Choice.Left = cbPairs->currentData().toInt();
        Choice.Right = -Choice.Left;
        return true;
    }
    // An empty list of diagrams leaves nothing to export, which callers see as a cancel.
    if (cbSingle->currentIndex() < 0)
        return false;
    Choice.Pair = false;
    Choice.Left = cbSingle->currentData().toInt();
    Choice.Right = 0;
    return true;
}

// An empty function brings the dialog back.
void SetDiagramExportChooser(std::function<bool(const TDiagrammata&, TDiagramExportChoice&)> Chooser)
{
    DiagramChooser() = std::move(Chooser);
}

// Makes a file name, without extension, that isn't in Taken. The caller has to add each result to
// Taken before asking for the next: with roads 2 and 5 both named "A", the first gets "A" and the
// second "A (5)".
std::string RoadSetFileName(const TProject& Project, int32_t RoadSetId, const std::vector<std::string>& Taken)
{
    std::string name = SafeFileNamePart(RoadName(Project, RoadSetId));
    // Windows drops dots and spaces at the end of a name, so they are removed before the
    // comparison; otherwise "A" and "A." would count as different and end up in the same file.
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    if (name.empty() || std::find(Taken.begin(), Taken.end(), name) != Taken.end())
        name += " (" + std::to_string(RoadSetId) + ")";
    return name;
}

// Fills the table by command name; registering again replaces the handlers instead of doubling
// them.
void RegisterExportAsciiCommands()
{
    const std::map<const char*, TSectionExport> perSection = {
        {"Εξαγωγή σε ASCII: Γραμμών", TSectionExport::Lines},
        {"Εξαγωγή σε ASCII: Εμβαδών", TSectionExport::Areas},
        {"Εξαγωγή σε ASCII: Στοιχείων Διατομών", TSectionExport::SectionInfo},
        {"Εξαγωγή σε ASCII: Στοιχείων Υπολογισμού", TSectionExport::CalcData},
        {"Εξαγωγή σε ASCII: Εφαρμοσμένων Τοιχίων", TSectionExport::Walls},
        {"Εξαγωγή σε ASCII: Υδραυλικών Στοιχείων", TSectionExport::Hydraulics},
    };
    for (const auto& entry : perSection) {
        // Copied into the handler, because the map is local and gone by the time a command runs.
        const TSectionExport kind = entry.second;
        SectionCommands()[entry.first] = [kind](TCommonForm& Form, TSec* Sec) { ExportSections(Form, Sec, kind); };
    }

    SectionCommands()["Εξαγωγή σε ASCII: Ποσοστών"] = [](TCommonForm& Form, TSec* Sec) {
        if (!Sec)
            return;
        ExportSet(Form, FilterSectionPercentagesCsv, "APS", "Εξαγωγή Ποσοστών σε ASCII", [Sec](const std::string& f) {
            // The extension selects the form of the text: ".aps" in any case of letters passes
            // true, every other extension false.
            return ExportPosostaText(*Sec, LowerExtension(f) == ".aps");
        });
    };
    SectionCommands()["Εξαγωγή σε ASCII: Διαγραμμάτων"] = [](TCommonForm& Form, TSec* Sec) {
        auto* set = dynamic_cast<TSecProjectModel*>(Sec);
        const TDiagrammata* diags = set ? set->Diagrammata() : nullptr;
        if (!diags || diags->Count() == 0) {
            ShowMessageBox(TranslateText("Δεν υπάρχουν διαγράμματα."), TMsgKind::Warning);
            return;
        }
        TDiagramExportChoice choice;
        if (!ChooseDiagramExport(&Form, *diags, choice))
            return;
        const TDiagramma* left = diags->DiagrammaByCode(choice.Left);
        const TDiagramma* right = choice.Pair ? diags->DiagrammaByCode(choice.Right) : nullptr;
        // Checked again after the choice, since a replaced chooser may return codes the set
        // doesn't have. The handler then ends without a message.
        if (!left || (choice.Pair && !right))
            return;
        // Capturing by reference is fine here, because ExportSet calls the function before it
        // returns.
        ExportSet(Form, FilterSectionDiagramsCsv, "ADG", "Εξαγωγή Διαγραμμάτων σε ASCII", [&](const std::string&) {
            return choice.Pair ? DiagramPairText(*left, *right) : DiagramText(*left);
        });
    };
    // Builds the handler for either library. Walls is captured by value, as the handler outlives
    // this call.
    const auto library = [](bool Walls) {
        return [Walls](TCommonForm& Form, TSec* Sec) {
            auto* set = dynamic_cast<TSecProjectModel*>(Sec);
            if (!set)
                return;
            // An empty library has nothing to write: no file is asked for.
            if ((Walls ? set->ToixiaLib.Count() : set->LibGfx.Count()) == 0) {
                ShowMessageBox(TranslateText(Walls ? "Η βιβλιοθήκη τοιχίων είναι κενή: δεν υπάρχει τίποτα για εξαγωγή."
                                                   : "Η βιβλιοθήκη σχεδίων είναι κενή: δεν υπάρχει τίποτα για εξαγωγή."),
                               TMsgKind::Warning);
                return;
            }
            const std::string filter =
                Walls ? TranslateText("Αρχεία βιβλιοθήκης τοιχίων") + " (*.kst)|*.kst|" + FilterCsv + "|" + AllFiles()
                      : FilterSectionDrawingsCsv;
            const std::string file =
                Form.ChooseCommandFile(true, filter, Walls ? "KST" : "KDR",
                                       TranslateText(Walls ? "Εξαγωγή Βιβλιοθήκης Τοιχίων σε ASCII"
                                                           : "Εξαγωγή Βιβλιοθήκης Σχεδίων σε ASCII"));
            if (file.empty())
                return;
            // ExportTxt writes the file itself, so this path doesn't use WriteAndTell; an
            // exception from it is shown with its own text, and the message of a saved file is
            // skipped.
            try {
                if (Walls)
                    set->ToixiaLib.ExportTxt(true, file);
                else
                    set->LibGfx.ExportTxt(true, file);
            } catch (const std::exception& e) {
                ShowMessageBox(TranslateText("Αδύνατη η εγγραφή του αρχείου") + " " + file + "\n" + e.what(),
                               TMsgKind::Error);
                return;
            }
            ShowMessageBox(TranslateTextFmt("Το αρχείο#13%s#13αποθηκεύθηκε.", {file}), TMsgKind::Information);
        };
    };
    SectionCommands()["Εξαγωγή σε ASCII: Βιβλιοθήκης Σχεδίων"] = library(false);
    SectionCommands()["Εξαγωγή σε ASCII: Βιβλιοθήκης Τοιχίων"] = library(true);

    // The chosen sections' pages into a DXF file.
    SectionCommands()["Εξαγωγή σε DXF"] = [](TCommonForm& Form, TSec* Sec) {
        ShowSelect4Print(Form, Sec, 1, [&Form] {
            return Form.ChooseCommandFile(true, TranslateText("Αρχεία DXF") + " (*.dxf)|*.dxf", "dxf",
                                          TranslateText("Εξαγωγή διατομών σε DXF"));
        });
    };
    // Every road's sections, a file a road named after it, in a folder.
    SectionCommands()["Όλοι οι δρόμοι: Εξαγωγή σε DXF"] = [](TCommonForm& Form, TSec*) {
        if (!Form.Project)
            return;
        const std::vector<TSecProjectModel*> sets = OrdinarySets(*Form.Project);
        if (sets.empty()) {
            ShowMessageBox(TranslateText("Δεν υπάρχουν διατομές."), TMsgKind::Warning);
            return;
        }
        const std::string folder = Form.ChooseCommandFolder(TranslateText("Εξαγωγή διατομών όλων των δρόμων σε DXF"));
        if (folder.empty())
            return;
        // The pages of the program's printer's default paper.
        QPrinter printer(QPrinter::HighResolution);
        const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter);
        // The size is passed in thousandths of a millimetre: a sheet 210 mm wide gives 210000.
        // Rounding keeps a width such as 209.9999 from losing a unit.
        const auto paperW = static_cast<int32_t>(std::lround(paper.width() * 1000));
        const auto paperH = static_cast<int32_t>(std::lround(paper.height() * 1000));
        std::vector<std::string> names, failed;
        for (TSecProjectModel* set : sets) {
            // Named in road-set order, and the name is recorded even if the export then fails, so
            // the names of later roads don't depend on earlier failures.
            const std::string name = RoadSetFileName(*Form.Project, set->RoadSetId(), names);
            names.push_back(name);
            const std::filesystem::path file = std::filesystem::u8path(folder) / (name + ".dxf");
            // One road's failure doesn't stop the others; its name is collected for the message at
            // the end.
            if (!SetToDxf(*set, file, paperW, paperH))
                failed.push_back(RoadName(*Form.Project, set->RoadSetId()));
        }
        if (!failed.empty()) {
            std::string text = TranslateText("Η εξαγωγή σε DXF απέτυχε.");
            for (const std::string& road : failed)
                text += "\n" + road;
            ShowMessageBox(text, TMsgKind::Warning);
        } else {
            // Reached only without failures, so the number of names is the number of files
            // written.
            ShowMessageBox(TranslateTextFmt("Έγινε εξαγωγή %d αρχείων DXF στο φάκελο#13%s", {int(names.size()), folder}),
                           TMsgKind::Information);
        }
    };
}

}  // namespace vialtro
