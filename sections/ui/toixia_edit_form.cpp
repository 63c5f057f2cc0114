/*
 * Shows one wall table of ToixiaLib at a time in a grid, whose cells reach the table only through
 * SaveGrid. CurMatr, ShownIndex and the grid's HasChanged are the shared state: FillMatrices
 * rebuilds the list and picks CurMatr, ShowMatrix loads the grid from it, and AskSave comes before
 * a switch of table, a new table and the closing. ToixiaLib has to be set before the window is
 * shown, since showEvent fills the list from it. The command registered at the end runs the window
 * as one edit step of the section and withdraws offered default walls when nothing was changed.
 */
#include "sections/ui/toixia_edit_form.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/stream_helpers.h"
#include "engine/qt/save_file_dialog.h"
#include "sections/libraries/lib_gfx.h"
#include "sections/libraries/toixia_lib.h"
#include "sections/project/sec_project_model.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/toixia_dialogs.h"
#include "ui/controls/grid_extra.h"
#include "ui/controls/numeric_edit.h"
#include "ui/workwindow/section_commands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <string>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

constexpr int32_t WallColumns = 8;

// The order is a contract: grid column c shows Titles[c - 1], and ShowMatrix's value array and
// SaveGrid's arguments to NewToixioItem follow the same order. A column moved here alone would put
// values under the wrong heading.
const char* const Titles[WallColumns] = {"Hact", "h1", "b0", "bu", "b1", "b2", "d1", "d2"};

QToolButton* ToolButton(QToolBar* Bar, const char* Name, const char* Text)
{
    auto* b = new QToolButton(Bar);
    b->setObjectName(Name);
    b->setText(Tr(Text));
    b->setToolTip(Tr(Text));
    Bar->addWidget(b);
    return b;
}

void ReportError(const std::exception& E) { ShowMessageBox(E.what(), TMsgKind::Error); }

}  // namespace

TD_ToixiaEditForm::TD_ToixiaEditForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_ToixiaEditForm");
    setWindowTitle(Tr("Βιβλιοθήκη Τοιχίων"));
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BtnNew = ToolButton(bar, "BtnNew", "Δημιουργία");
    BtnDel = ToolButton(bar, "BtnDel", "Διαγραφή");
    BtnRename = ToolButton(bar, "BtnRename", "Αλλ. Ονόματος");
    BtnClear = ToolButton(bar, "BtnClear", "Καθαρισμός Πίνακα");
    bar->addSeparator();
    btnImport = ToolButton(bar, "btnImport", "Εισαγωγή");
    btnExport = ToolButton(bar, "btnExport", "Εξαγωγή");

    cmbMatrix = new QComboBox(this);
    cmbMatrix->setObjectName("cmbMatrix");
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(Tr("Πίνακας για"), this));
    top->addWidget(cmbMatrix, 1);

    auto* Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    dg = new TGridExtra(Panel1);
    dg->setObjectName("dg");
    // Column 0 holds the wall's number and row 0 the headings, so walls occupy columns 1 to 8 from
    // row 1 on. Two rows are the least the grid has: the headings and one row to type in.
    dg->SetColCount(WallColumns + 1);
    dg->SetRowCount(2);
    for (int32_t c = 1; c <= WallColumns; ++c) {
        dg->ColKind[static_cast<size_t>(c)] = geCellKind::geReal;
        dg->ColRW[static_cast<size_t>(c)] = true;
        dg->SetCells(c, 0, Titles[c - 1]);
    }
    dg->Decimals = DefaultEditDecimals;
    dg->EqualSize = true;
    dg->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    panel->addWidget(dg);

    BtnToSxedia = new QPushButton(Tr("Αντιγραφή στα σχέδια"), this);
    BtnToSxedia->setObjectName("BtnToSxedia");
    BtnOK = new QPushButton(Tr("Εντάξει"), this);
    BtnOK->setObjectName("BtnOK");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BtnToSxedia);
    bottom->addStretch(1);
    bottom->addWidget(BtnOK);

    auto* main = new QVBoxLayout(this);
    main->addWidget(bar);
    main->addLayout(top);
    main->addWidget(Panel1, 1);
    main->addLayout(bottom);
    resize(620, 380);

    // Both hooks start with the window's own dialogs; the click handlers go through the hooks, so
    // a replacement has to be set after construction.
    AskParams = [this](const std::string& Caption, double& I, double& S) { return AskParamsDialog(Caption, I, S); };
    ChooseFile = [this](bool Save) { return ChooseFileDialog(Save); };

    // The activated signal comes only from the user's choice, so the setCurrentIndex calls in
    // FillMatrices and in the Cancel path do not run cmbMatrixChange again.
    connect(cmbMatrix, &QComboBox::activated, this, [this](int i) { cmbMatrixChange(i); });
    connect(BtnNew, &QToolButton::clicked, this, [this] { BtnNewClick(); });
    connect(BtnDel, &QToolButton::clicked, this, [this] { BtnDelClick(); });
    connect(BtnRename, &QToolButton::clicked, this, [this] { BtnRenameClick(); });
    connect(BtnClear, &QToolButton::clicked, this, [this] { BtnClearClick(); });
    connect(btnImport, &QToolButton::clicked, this, [this] { btnImportClick(); });
    connect(btnExport, &QToolButton::clicked, this, [this] { btnExportClick(); });
    connect(BtnToSxedia, &QPushButton::clicked, this, [this] { BtnToSxediaClick(); });
    // Goes through close() rather than accept(), so that closeEvent can ask the save question and
    // keep the window open.
    connect(BtnOK, &QPushButton::clicked, this, [this] { close(); });
}

void TD_ToixiaEditForm::FillMatrices(bool KeepEdits)
{
    // Has to be worked out first, because CurMatr is reset just below while the list is rebuilt.
    const bool keepGrid = KeepEdits && CurMatr && dg->HasChanged;
    TToixioMatrix* before = CurMatr;
    cmbMatrix->clear();
    CurMatr = nullptr;
    ShownIndex = -1;
    if (!ToixiaLib)
        return ShowMatrix();
    // Entries are added in the library's order, so a list index is also a library index;
    // cmbMatrixChange relies on this when it passes its index to GetItem.
    for (const auto& m : ToixiaLib->Matrixes)
        cmbMatrix->addItem(QString::fromStdString(m->GetName()));
    // The last table is the fallback when the former one is gone or there was none. With three
    // tables left that is index 2; with an empty library it is -1, no selection.
    int chosen = cmbMatrix->count() - 1;
    if (const int at = ToixiaLib->IndexOf(before); before && at >= 0)
        chosen = at;
    cmbMatrix->setCurrentIndex(chosen);
    ShownIndex = chosen;
    CurMatr = ToixiaLib->GetItem(chosen);
    // A re-activation (a message box or the parameters dialog closing) must
    // not throw away what the user typed before the save question.
    if (keepGrid && CurMatr == before)
        return;
    ShowMatrix();
}

void TD_ToixiaEditForm::ShowMatrix()
{
    // Shrinks to the headings and one row first, so no rows of a longer table shown before remain.
    dg->SetRowCount(2);
    dg->setCurrentCell(0, 0);
    const auto emptyRow = [this] {
        for (int32_t c = 1; c <= WallColumns; ++c)
            dg->EmptyCell(c, 1);
    };
    if (!CurMatr) {
        for (QToolButton* b : {BtnRename, BtnDel, BtnClear})
            b->setEnabled(false);
        BtnNew->setEnabled(true);
        emptyRow();
        dg->EditCells = false;
        // With no table there is nothing to save, and the cleared flag keeps edits of a former
        // table from counting for the next one.
        dg->HasChanged = false;
        return;
    }
    const int32_t n = CurMatr->Toixia.Count();
    if (n > 0) {
        dg->SetRowCount(n + 1);
        for (int32_t r = 0; r < n; ++r) {
            const TToixioItem* t = CurMatr->Toixia.GetItem(r);
            // Same order as Titles; element c - 1 goes to column c, and wall r to row r + 1 below
            // the headings.
            const std::array v{t->Hact, t->h1, t->b0, t->bu, t->b1, t->b2, t->d1, t->d2};
            dg->SetCells(0, r + 1, std::to_string(r + 1));
            for (int32_t c = 1; c <= WallColumns; ++c)
                dg->SetCell(c, r + 1, v[static_cast<size_t>(c - 1)]);
        }
        // Cleared after the cells are written, so that filling the grid does not count as an edit
        // by the user.
        dg->HasChanged = false;
    } else {
        emptyRow();
        // A table without walls counts as changed from the start, so AskSave asks about it even
        // when nothing was typed.
        dg->HasChanged = true;
    }
    for (QToolButton* b : {BtnRename, BtnDel, BtnClear, BtnNew})
        b->setEnabled(true);
    dg->EditCells = true;
}

// Rebuilds the table from nothing: its walls are cleared and created anew, so pointers to the old
// TToixioItem objects must not be kept across this call. HasChanged is left as it is; callers
// reset it through ShowMatrix or, in closeEvent, themselves.
void TD_ToixiaEditForm::SaveGrid()
{
    if (!CurMatr)
        return;
    dg->FlushCell();
    CurMatr->Toixia.Clear();
    for (int32_t r = 1; r < dg->RowCount(); ++r) {
        std::array<double, WallColumns> v{};
        bool any = false;
        for (int32_t c = 1; c <= WallColumns; ++c) {
            v[static_cast<size_t>(c - 1)] = dg->GetCellR(c, r);
            // One value other than zero keeps the row. A row with only b0 = 0.3 becomes a wall
            // with seven zeros, while a row of eight zeros is skipped.
            any = any || v[static_cast<size_t>(c - 1)] != 0;
        }
        if (any)
            CurMatr->NewToixioItem(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    }
}

// Returning mrNo when there is nothing to ask lets callers handle only two cases: mrCancel stops
// the action, mrYes calls SaveGrid first, and the rest goes on.
int TD_ToixiaEditForm::AskSave()
{
    dg->FlushCell();
    if (!CurMatr || !dg->HasChanged)
        return mrNo;
    const std::string text =
        FinishText(TranslateTextFmt("Ο πίνακας \"%s\" έχει τροποποιηθεί.#13Θέλετε να τον αποθηκεύσετε;", {CurMatr->GetName()}));
    return ShowMessageBoxEx(text, TMsgKind::Confirmation,
                            MsgButtons({TMsgButton::Yes, TMsgButton::No, TMsgButton::Cancel}));
}

void TD_ToixiaEditForm::cmbMatrixChange(int Index)
{
    if (!ToixiaLib)
        return;
    TToixioMatrix* chosen = ToixiaLib->GetItem(Index);
    if (chosen == CurMatr && Index == ShownIndex)
        return;
    const int answer = AskSave();
    if (answer == mrCancel) {
        // The list already stands on the new entry when the signal arrives, so Cancel has to put
        // it back to the table still in the grid.
        cmbMatrix->setCurrentIndex(ShownIndex);
        return;
    }
    // Must come before CurMatr changes, since SaveGrid writes to CurMatr and would otherwise put
    // these walls into the newly chosen table.
    if (answer == mrYes)
        SaveGrid();
    CurMatr = chosen;
    ShownIndex = Index;
    ShowMatrix();
}

void TD_ToixiaEditForm::BtnNewClick()
{
    if (!ToixiaLib)
        return;
    if (CurMatr) {
        const int answer = AskSave();
        if (answer == mrCancel)
            return;
        if (answer == mrYes)
            SaveGrid();
    }
    double i = 0, s = 0;
    if (!AskParams(TranslateText("Παράμετροι Ι, σ νέου πίνακα"), i, s))
        return;
    // Making the new table current before the refill is what gets it selected: FillMatrices looks
    // CurMatr up in the library and shows it.
    CurMatr = ToixiaLib->NewMatrix(i, s);
    FillMatrices();
}

void TD_ToixiaEditForm::BtnRenameClick()
{
    if (!ToixiaLib || !CurMatr)
        return;
    // The dialog works on copies, so Cancel leaves the table's parameters alone.
    double i = CurMatr->yota, s = CurMatr->sigma;
    const int at = cmbMatrix->currentIndex();
    if (!AskParams(TranslateText("Αλλάγη παραμέτρων Ι, σ πίνακα"), i, s))
        return;
    CurMatr->yota = i;
    CurMatr->sigma = s;
    if (at >= 0) {
        // The name is read again after yota and sigma are set. Only the list entry is updated; the
        // grid is not reloaded, so unsaved edits stay.
        cmbMatrix->setItemText(at, QString::fromStdString(CurMatr->GetName()));
        cmbMatrix->setCurrentIndex(at);
    }
}

// Empties only the grid. The table keeps its walls until SaveGrid runs, so answering No to the
// save question still leaves them in place.
void TD_ToixiaEditForm::BtnClearClick()
{
    if (!CurMatr)
        return;
    dg->SetRowCount(2);
    for (int32_t c = 1; c <= WallColumns; ++c)
        dg->EmptyCell(c, 1);
    dg->HasChanged = true;
}

void TD_ToixiaEditForm::BtnDelClick()
{
    if (!ToixiaLib || !CurMatr)
        return;
    const std::string text = FinishText(TranslateTextFmt("Θέλετε να διαγράψετε τον πίνακα \"%s\";", {CurMatr->GetName()}));
    if (ShowMessageBoxEx(text, TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    ToixiaLib->Delete(ToixiaLib->IndexOf(CurMatr));
    // The deleted table must not be looked up or asked about again, so the pointer and the change
    // flag are dropped before the refill. With no former table, FillMatrices then shows the last
    // one left.
    CurMatr = nullptr;
    dg->HasChanged = false;
    FillMatrices();
}

void TD_ToixiaEditForm::btnImportClick()
{
    if (!ToixiaLib)
        return;
    const std::string file = ChooseFile(false);
    if (file.empty())
        return;
    try {
        ToixiaLib->ImportTxt(file);
    } catch (const EVialtroError& e) {
        ReportError(e);
    }
    // The import deletes tables without walls, the shown one among them.
    if (ToixiaLib->IndexOf(CurMatr) < 0)
        CurMatr = nullptr;
    // Runs after a failed import too, so the list matches whatever the library holds by then.
    FillMatrices();
}

void TD_ToixiaEditForm::btnExportClick()
{
    if (!ToixiaLib)
        return;
    // Checked before the file is asked for, so the user does not choose a name for nothing. What
    // is exported is the library's tables; edits still only in the grid are not part of them.
    if (ToixiaLib->Count() == 0) {
        ShowMessageBox(TranslateText("Η βιβλιοθήκη τοιχίων είναι κενή: δεν υπάρχει τίποτα για εξαγωγή."),
                       TMsgKind::Warning);
        return;
    }
    const std::string file = ChooseFile(true);
    if (file.empty())
        return;
    try {
        ToixiaLib->ExportTxt(true, file);
    } catch (const EVialtroError& e) {
        ReportError(e);
    }
}

void TD_ToixiaEditForm::BtnToSxediaClick()
{
    if (!ToixiaLib || !CurMatr)
        return;
    // The drawings go to the library of the set that owns the walls; with any other kind of owner
    // the button does nothing. The table's stored walls are converted, not the grid's cells.
    if (auto* set = dynamic_cast<TSecProjectModel*>(ToixiaLib->Owner))
        CurMatr->ConvertToSxedia(set->LibGfx);
}

void TD_ToixiaEditForm::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Spontaneous show events come from the window system, such as a restore after minimising;
    // refilling then would reload the grid over unsaved edits.
    if (Event->spontaneous())
        return;
    FillMatrices();
    // The columns share the grid's width.
    dg->InitializeCols();
}

void TD_ToixiaEditForm::changeEvent(QEvent* Event)
{
    QDialog::changeEvent(Event);
    // ActivationChange arrives both on gaining and on losing activation; isActiveWindow lets only
    // the gain refresh the list.
    if (Event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        FillMatrices(true);
}

// Cancel ignores the event and the window stays open. After Yes or No the flag is cleared, so a
// further close does not ask about the same edits.
void TD_ToixiaEditForm::closeEvent(QCloseEvent* Event)
{
    const int answer = AskSave();
    if (answer == mrCancel) {
        Event->ignore();
        return;
    }
    if (answer == mrYes)
        SaveGrid();
    dg->HasChanged = false;
    QDialog::closeEvent(Event);
}

bool TD_ToixiaEditForm::AskParamsDialog(const std::string& Caption, double& I, double& S)
{
    TD_GetToixiaParsDlg dlg(this);
    dlg.setWindowTitle(QString::fromStdString(Caption));
    dlg.SetValues(I, S);
    dlg.adjustSize();
    // Centres the dialog on this window, which needs the size set by adjustSize. For a window of
    // 620 x 380 at (100, 100) and a dialog of 200 x 100, (409, 289) minus (99, 49) puts it at
    // (310, 240).
    dlg.move(geometry().center() - dlg.rect().center());
    if (dlg.exec() != QDialog::Accepted)
        return false;
    dlg.GetValues(I, S);
    return true;
}

std::string TD_ToixiaEditForm::ChooseFileDialog(bool Save)
{
    QFileDialog ask(this, Tr(Save ? "Εξαγωγή Τοιχίων σε ASCII" : "Εισαγωγή Τοιχίων από ASCII"));
    ask.setNameFilters({"CSV (*.csv *.CSV)", "ASCII (*.txt *.TXT *.kst *.KST)", "* (*)"});
    if (Save)
        return AskFileToWrite(ask).toStdString();
    ask.setDefaultSuffix("CSV");
    ask.setFileMode(QFileDialog::ExistingFile);
    if (ask.exec() != QDialog::Accepted || ask.selectedFiles().isEmpty())
        return {};
    return ask.selectedFiles().front().toStdString();
}

// Meant only for comparing for equality. The count makes added drawings visible even when the
// walls' bytes stay the same: three more drawings turn an ending of "/12" into "/15". A drawing
// altered without a change in their number goes unnoticed.
std::string SavedWalls(const TSecProjectModel& Sec)
{
    return StreamedBytes([&Sec](TStream& s) { Sec.ToixiaLib.SaveToStream(s); }) + "/" +
           std::to_string(Sec.LibGfx.Count());
}

// Before has to come from SavedWalls, taken ahead of the change. Without a project nothing is
// streamed or compared.
void MarkIfWallsChanged(TSecProjectModel& Sec, const std::string& Before)
{
    if (TProject* project = Sec.Project(); project && SavedWalls(Sec) != Before)
        project->MarkChanged();
}

void RegisterWallLibraryWindowCommand()
{
    SectionCommands()["Βιβλιοθήκη Τοιχίων"] = [](TCommonForm& Form, TSec*) {
        auto* window = dynamic_cast<TDiaForm*>(&Form);
        TSecProjectModel* sec = window ? window->Sec : nullptr;
        if (!sec)
            return;
        window->MyClearActions();
        // Default walls the window offered and the user left as they came
        // go again, and the project is as it was.
        TProject* project = window->Project;
        // Remembered before the offer, so that the default walls alone do not leave the project
        // marked as needing a save.
        const bool marked = project && project->ForceSave;
        const auto saved = [sec] { return TProject::DigestsOf([sec](TKesFile& archive) { sec->Save(archive); }); };
        // What the window changed (default walls it offered and the user
        // kept included) is one step of the section shown.
        window->EditStep(TranslateText("Βιβλιοθήκη Τοιχίων"), {sec->ListsState()}, [&] {
            const bool offered = sec->OfferDefaultWalls();
            if (project)
                project->ForceSave = marked;
            // Taken after the offer and before the window opens, so a later difference can only
            // come from what was done in the window.
            const auto shown = saved();
            TD_ToixiaEditForm form(window);
            form.ToixiaLib = &sec->ToixiaLib;
            window->ShowModal(form);
            // Without an offer the second digest is not computed. With one, equal digests mean the
            // user left the default walls as they came, and they are withdrawn with the earlier
            // mark passed along.
            if (offered && saved() == shown)
                sec->WithdrawDefaultWalls(marked);
        });
        window->UpdateControls();
    };
}

}  // namespace vialtro
