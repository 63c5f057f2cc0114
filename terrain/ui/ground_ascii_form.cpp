/*
 * Moves a terrain to or from three text files, handled as kinds 0 (points), 1 (triangles) and 2
 * (lines); this index ties together the widgets, Items, the filters and the writers. A change of a
 * file name goes through ComboChanged to UpdateFileNames, which derives the other names, and ends
 * in UpdateControls, which decides whether OK is enabled. bnOkClick copies the widgets into Items
 * before it calls ImportFromASCII or ExportToASCII, because these two read Items and not the
 * widgets. FFilling is raised while code sets a text, so that it is not taken for the user's. The
 * terrain is only borrowed, through the pointer given to SetParameters.
 */
#include "terrain/ui/ground_ascii_form.h"

#include "core/case_fold.h"
#include "core/file_error_text.h"
#include "core/file_filters.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "engine/qt/save_file_dialog.h"
#include "platform/atomic_file.h"
#include "terrain/terrain.h"
#include "terrain/terrain_ascii_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vialtro {

namespace {

QString Tx(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Both arrays are indexed by kind. The dotted form is appended to a base name in UpdateFileNames;
// the form without the dot is what the file dialog takes as its default suffix.
const char* const Extensions[3] = {".GRD", ".TRG", ".BKL"};
const char* const DefaultExtensions[3] = {"GRD", "TRG", "BKL"};

std::string Text(const QComboBox* Box) { return Box->currentText().toStdString(); }

// The error_code overload keeps an unreadable path from throwing while the user is still typing
// it. A missing file, a directory and a failed lookup all give false.
bool FileExists(const std::string& Name)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(Name), ec);
}

}  // namespace

TGroundASCIIForm::TGroundASCIIForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("GroundASCIIForm");
    const std::string all = TranslateText("Όλα τα αρχεία") + "|*.*";
    // Alternating label|pattern text, one entry for each kind in index order. ChooseFile receives
    // it unchanged, while QFileDialog gets it through QtFilterText.
    FFilters = {TranslateText("Αρχεία σημείων εδάφους") + " (*.GRD)|*.GRD;|" + all,
                TranslateText("Αρχεία τριγώνων") + " (*.TRG)|*.TRG;|" + all,
                TranslateText("Αρχεία ΓΑΚ") + " (*.BKL)|*.BKL;|" + all};
    auto* box = new QVBoxLayout(this);
    gbElements = new QGroupBox(Tx("Στοιχεία Εδάφους#Terrain Elements#"), this);
    auto* grid = new QGridLayout(gbElements);
    const char* checks[3][2] = {{"cbPoints", "Σημεία"}, {"cbTriangles", "Τρίγωνα"}, {"cbBreakLines", "ΓΑΚ#Breaklines#"}};
    const char* combos[3] = {"coPoints", "coTriangles", "coBreakLines"};
    const char* browses[3] = {"bnPointsBrowse", "bnTrianglesBrowse", "bnBreakLinesBrowse"};
    // Pointers to the member fields, so that one loop can create the three rows and still store
    // each widget under its own name. The order must match the kind index that Check, Combo and
    // Browse use.
    QCheckBox** checkFields[3] = {&cbPoints, &cbTriangles, &cbBreakLines};
    QComboBox** comboFields[3] = {&coPoints, &coTriangles, &coBreakLines};
    QToolButton** browseFields[3] = {&bnPointsBrowse, &bnTrianglesBrowse, &bnBreakLinesBrowse};
    for (int i = 0; i < 3; ++i) {
        auto* check = new QCheckBox(Tx(checks[i][1]), gbElements);
        check->setObjectName(checks[i][0]);
        auto* combo = new QComboBox(gbElements);
        combo->setObjectName(combos[i]);
        combo->setEditable(true);
        combo->setMinimumWidth(300);
        auto* browse = new QToolButton(gbElements);
        browse->setObjectName(browses[i]);
        browse->setText("..");
        browse->setToolTip(Tx("Αναζήτηση"));
        grid->addWidget(check, i, 0);
        grid->addWidget(combo, i, 1);
        grid->addWidget(browse, i, 2);
        *checkFields[i] = check;
        *comboFields[i] = combo;
        *browseFields[i] = browse;
        // clicked comes from the user's action and not from setChecked, so ticking the box again
        // here, or in Reset, does not call this handler a second time.
        connect(check, &QCheckBox::clicked, this, [this, i] {
            // Points are always read on import.
            if (i == 0 && FMode == 0)
                cbPoints->setChecked(true);
            UpdateControls();
        });
        // editTextChanged also fires when code calls setEditText, which is why ComboChanged has to
        // look at FFilling.
        connect(combo, &QComboBox::editTextChanged, this, [this, i] { ComboChanged(i); });
        connect(browse, &QToolButton::clicked, this, [this, i] { BrowseClicked(i); });
    }
    grid->setColumnStretch(1, 1);
    box->addWidget(gbElements);
    auto* buttons = new QHBoxLayout;
    bnOk = new QPushButton(Tx("ΟΚ"), this);
    bnOk->setObjectName("bnOk");
    bnOk->setDefault(true);
    bnCancel = new QPushButton(Tx("Άκυρο"), this);
    bnCancel->setObjectName("bnCancel");
    buttons->addStretch(1);
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);
    box->addLayout(buttons);
    connect(bnOk, &QPushButton::clicked, this, [this] { bnOkClick(); });
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because Reset reaches through the widget pointers and sets the state of OK.
    Reset();
}

QCheckBox* TGroundASCIIForm::Check(int i) const { return i == 0 ? cbPoints : i == 1 ? cbTriangles : cbBreakLines; }
QComboBox* TGroundASCIIForm::Combo(int i) const { return i == 0 ? coPoints : i == 1 ? coTriangles : coBreakLines; }
QToolButton* TGroundASCIIForm::Browse(int i) const
{
    return i == 0 ? bnPointsBrowse : i == 1 ? bnTrianglesBrowse : bnBreakLinesBrowse;
}

void TGroundASCIIForm::SetParameters(int AMode, TTerrain* AGround)
{
    // A mode other than 1 is taken as import, so the rest of the class can rely on FMode being 0
    // or 1.
    FMode = AMode == 1 ? 1 : 0;
    FGround = AGround;
    Reset();
}

void TGroundASCIIForm::Reset()
{
    setWindowTitle(Tx(FMode == 0 ? "Εισαγωγή από ASCII" : "Εξαγωγή σε ASCII"));
    // Without the flag, emptying the first box would count as an edit: it would be marked Assigned
    // and the other boxes would be filled with bare extensions.
    FFilling = true;
    for (int i = 0; i < 3; ++i) {
        Check(i)->setChecked(true);
        Combo(i)->setEditText(QString());
        Items[static_cast<size_t>(i)].Assigned = false;
    }
    FFilling = false;
    UpdateControls();
}

void TGroundASCIIForm::showEvent(QShowEvent* Event)
{
    // Showing the dialog starts it afresh, so names or ticks set before exec() are lost. Code that
    // wants to preset them has to do it after the show, or drive the dialog without showing it.
    QDialog::showEvent(Event);
    Reset();
}

void TGroundASCIIForm::UpdateControls()
{
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
        const bool on = Check(i)->isChecked();
        Combo(i)->setEnabled(on);
        Browse(i)->setEnabled(on);
        if (!on)
            continue;
        const std::string name = Text(Combo(i));
        // Import needs a file that exists for each ticked kind; export needs only a name, since
        // the file may be new. Unticked kinds do not hold OK back.
        ok = ok && !name.empty() && (FMode == 1 || FileExists(name));
    }
    bnOk->setEnabled(ok);
}

void TGroundASCIIForm::UpdateFileNames(int SrcIndex)
{
    if (SrcIndex < 0 || SrcIndex > 2)
        return;
    // From now on this name belongs to the user and is no longer overwritten when another one
    // changes. Only Reset releases it.
    Items[static_cast<size_t>(SrcIndex)].Assigned = true;
    const std::string name = Text(Combo(SrcIndex));
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    // A dot counts as the start of an extension only after the last slash. "/data/hill.grd" gives
    // the base "/data/hill", so the others become "/data/hill.TRG" and "/data/hill.BKL";
    // "/data/v1.2/hill" has its last dot in the folder and is kept whole.
    const std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                 ? name.substr(0, dot)
                                 : name;
    // The flag stops the derived names from coming back through ComboChanged, which would mark
    // them Assigned and end their following after the first typed letter.
    FFilling = true;
    for (int i = 0; i < 3; ++i)
        if (i != SrcIndex && !Items[static_cast<size_t>(i)].Assigned)
            Combo(i)->setEditText(QString::fromStdString(base + Extensions[i]));
    FFilling = false;
    UpdateControls();
}

void TGroundASCIIForm::ComboChanged(int i)
{
    if (!FFilling)
        UpdateFileNames(i);
}

bool TGroundASCIIForm::FileDialog(int SrcIndex)
{
    if (SrcIndex < 0 || SrcIndex > 2)
        return false;
    const bool save = FMode == 1;
    const std::string initial = Text(Combo(SrcIndex));
    const std::string& filter = FFilters[static_cast<size_t>(SrcIndex)];
    std::string chosen;
    if (ChooseFile) {
        chosen = ChooseFile(save, filter, DefaultExtensions[SrcIndex], initial);
    } else {
        QFileDialog dialog(this, QString(), QString::fromStdString(initial), QString::fromStdString(QtFilterText(filter)));
        if (save) {
            chosen = AskFileToWrite(dialog).toStdString();
        } else {
            dialog.setFileMode(QFileDialog::ExistingFile);
            dialog.setDefaultSuffix(DefaultExtensions[SrcIndex]);
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                chosen = dialog.selectedFiles().front().toStdString();
        }
    }
    // An empty answer means cancelled; Chosen then keeps its earlier value, so callers must test
    // the result before they use it.
    if (chosen.empty())
        return false;
    Chosen = chosen;
    return true;
}

void TGroundASCIIForm::BrowseClicked(int i)
{
    if (!FileDialog(i))
        return;
    // Remembers which name the save dialog has dealt with, so that ExportToASCII can tell it from
    // a name that was typed or derived.
    if (FMode == 1)
        Items[static_cast<size_t>(i)].Asked = Chosen;
    // The text is set silently and UpdateFileNames is called directly. It therefore runs exactly
    // once, even when the chosen name equals the text already there and Qt sends no change signal.
    FFilling = true;
    Combo(i)->setEditText(QString::fromStdString(Chosen));
    FFilling = false;
    UpdateFileNames(i);
}

void TGroundASCIIForm::bnOkClick()
{
    // Takes all three kinds before the checks start, because the comparison below looks at the
    // names of the other kinds too.
    for (int i = 0; i < 3; ++i) {
        Items[static_cast<size_t>(i)].Requested = Check(i)->isChecked();
        Items[static_cast<size_t>(i)].FileName = Text(Combo(i));
    }
    for (int i = 0; i < 3; ++i) {
        const TGroundItems& item = Items[static_cast<size_t>(i)];
        if (!item.Requested)
            continue;
        if (item.FileName.empty())
            return;
        // A ticked name is compared with both others, ticked or not, and ignoring case, so
        // "Hill.GRD" and "hill.grd" count as one file. The dialog simply stays open on a match.
        for (int j = 0; j < 3; ++j)
            if (j != i && SameTextIgnoringCase(item.FileName, Items[static_cast<size_t>(j)].FileName))
                return;
    }
    for (int i = 0; i < 3; ++i) {
        const TGroundItems& item = Items[static_cast<size_t>(i)];
        QComboBox* combo = Combo(i);
        const QString name = QString::fromStdString(item.FileName);
        // Adds the name to the drop-down list once. Adding the first item to an empty combo box
        // makes it current and changes its text, hence the flag; the text is then set again so
        // that the box shows the name in use.
        if (item.Requested && combo->findText(name) < 0) {
            FFilling = true;
            combo->addItem(name);
            combo->setEditText(name);
            FFilling = false;
        }
    }
    if (FMode == 0 ? ImportFromASCII() : ExportToASCII())
        accept();
}

bool TGroundASCIIForm::ImportFromASCII()
{
    if (!FGround)
        return false;
    // The streams structure only points at these, so they must live until ImportGroundAscii
    // returns.
    std::ifstream files[3];
    TGroundAsciiStreams streams;
    std::istream** inputs[3] = {&streams.Points, &streams.Triangles, &streams.Lines};
    std::string* names[3] = {&streams.PointsName, &streams.TrianglesName, &streams.LinesName};
    for (int i = 0; i < 3; ++i) {
        const TGroundItems& item = Items[static_cast<size_t>(i)];
        // Points are always read.
        if (!item.Requested && i > 0)
            continue;
        files[i].open(item.FileName, std::ios::binary);
        // All the files are opened before the import begins, so a name that cannot be opened ends
        // the method with the terrain untouched.
        if (!files[i]) {
            ShowMessageBox(TranslateText("Δεν είναι δυνατό το άνοιγμα του αρχείου ") + item.FileName, TMsgKind::Error);
            return false;
        }
        *inputs[i] = &files[i];
        *names[i] = item.FileName;
    }
    TGroundAsciiCounts counts;
    try {
        // Errors of the reader arrive as exceptions; they become a message here and do not escape
        // into Qt's event loop, which does not support that.
        counts = ImportGroundAscii(*FGround, streams);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return false;
    }
    // Counts to report do not make the import fail: the user gets the report and the method still
    // returns true. AutomatedTest silences only the plain success message.
    if (counts.Any())
        ShowMessageBox(GroundAsciiImportReport(counts), TMsgKind::Warning);
    else if (!AutomatedTest)
        ShowMessageBox(TranslateText("Η εισαγωγή ολοκληρώθηκε με επιτυχία"), TMsgKind::Information);
    return true;
}

bool TGroundASCIIForm::ExportToASCII()
{
    if (!FGround)
        return false;
    // A file of a kind the terrain has none of (triangles of a terrain
    // simplified and not triangulated again, breaklines never drawn) would
    // be empty: said instead, and nothing is written.
    const struct {
        bool None;
        const char* Said;
    } empties[3] = {{FGround->PointCount() == 0, "Το έδαφος \"%s\" δεν έχει σημεία."},
                    {FGround->TriangleCount() == 0, "Το έδαφος \"%s\" δεν έχει τρίγωνα."},
                    {FGround->POBCount() == 0, "Το έδαφος \"%s\" δεν έχει γραμμές αλλαγής κλίσης."}};
    // Looks at ticked kinds only, and before the questions about files, so nobody is asked about
    // replacing a file that will not be written.
    for (size_t i = 0; i < 3; ++i)
        if (Items[i].Requested && empties[i].None) {
            ShowMessageBox(TranslateTextFmt(empties[i].Said, {FGround->Name}), TMsgKind::Warning);
            return false;
        }
    // A name typed, or filled in beside the one asked for, is asked about
    // here: no file is replaced that no question named.
    QStringList requested, asked;
    for (const TGroundItems& item : Items)
        if (item.Requested) {
            requested << QString::fromStdString(item.FileName);
            if (!item.Asked.empty())
                asked << QString::fromStdString(item.Asked);
        }
    // Refusal returns false, which keeps the dialog open with its names.
    if (!MayWriteFiles(requested, asked))
        return false;
    // Worked out once, so that the question and the three writers use the same set of names.
    const TGroundAsciiNames names = GroundAsciiExportNames(*FGround);
    if (const std::string question = GroundAsciiExportQuestion(names); !question.empty())
        if (ShowMessageBoxEx(question, TMsgKind::Warning, MsgButtons({TMsgButton::OK, TMsgButton::Cancel})) !=
            ButtonResult(TMsgButton::OK))
            return true;
    using TWriter = void (*)(std::ostream&, const TTerrain&, const TGroundAsciiNames&);
    const TWriter writers[3] = {WriteGroundPoints, WriteGroundTriangles, WriteGroundLines};
    // The chosen files are one set: all are written or none is.
    std::vector<std::pair<std::filesystem::path, std::string>> files;
    for (int i = 0; i < 3; ++i) {
        const TGroundItems& item = Items[static_cast<size_t>(i)];
        if (!item.Requested)
            continue;
        // Each text is built fully in memory first; the disk is touched only after the last writer
        // has finished.
        std::ostringstream out;
        writers[i](out, *FGround, names);
        files.emplace_back(item.FileName, out.str());
    }
    size_t failed = 0;
    // failed is an index into files, which holds ticked kinds only, and not a kind: with points
    // unticked, 0 means the triangles file.
    if (const std::error_code ec = platform::WriteFilesAtomically(files, &failed)) {
        ShowMessageBox(TranslateTextFmt("Δεν ήταν δυνατή η εγγραφή του αρχείου %s", {files[failed].first.string()}) +
                           ": " + FileErrorReason(ec) + ".",
                       TMsgKind::Error);
        return false;
    }
    ShowMessageBox(TranslateText("Η εξαγωγή ολοκληρώθηκε με επιτυχία"), TMsgKind::Information);
    return true;
}

// The form lives on the stack and borrows the terrain for the call only. An export returns false
// even when accepted, because the result tells whether the terrain was read into.
bool RunGroundASCIIForm(QWidget* Parent, TTerrain& Terrain, int Mode, const std::function<int(TGroundASCIIForm&)>& Run)
{
    TGroundASCIIForm form(Parent);
    form.SetParameters(Mode, &Terrain);
    const int result = Run ? Run(form) : form.exec();
    return Mode == 0 && result == QDialog::Accepted;
}

}  // namespace vialtro
