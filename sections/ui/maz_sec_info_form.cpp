/*
 * Shows the sections of one set as an editable grid, one row each, and writes the edits back only
 * when the whole grid passes its checks. Each row keeps a pointer to its section, so the rows stay
 * tied to the sections while names and chainages are being changed. An import from text works on
 * the grid alone: a matcher finds the row for each line by name, by chainage or by coordinates,
 * and nothing reaches the set before OK. The window command runs the dialog inside an edit step
 * and then refreshes the views that depend on names and order.
 */
#include "sections/ui/maz_sec_info_form.h"

#include "core/message_box.h"
#include "core/text_file_lines.h"
#include "core/translate.h"
#include "engine/qt/save_file_dialog.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/project/set_index_state.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/section_control_form.h"
#include "ui/controls/grid_extra.h"
#include "ui/controls/import_ascii_form.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "ui/workwindow/command_replay.h"
#include "ui/workwindow/common_form.h"
#include "ui/workwindow/section_commands.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Column 0 is the row number, 1 the section's name and 2 to 11 the ten numeric values, in the same
// order in FillGrid, OkClick and ImportLines. A new column has to be added in all three and in the
// titles.
constexpr int32_t Cols = 12;

// The eleven captions offered to the import wizard, in the order of the
// line's values.
const std::array<const char*, 11> ImportCaptions = {"Διατομή#CSEC#", "Χ.Θ.#Chainage#", "X", "Y", "Αζιμούθιο", "Γωνία",
                                                    "Κ. Άξονα", "Λ.Ο.Α.", "Λ.Ο.Δ.", "Λ.Κ.Α.", "Λ.Κ.Δ."};

// Strips spaces and tabs at both ends and keeps those inside; text of nothing else becomes empty.
// OkClick relies on this to treat a blank name as missing.
std::string Trimmed(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

}  // namespace

// ---- matching imported lines to rows ----

int64_t TSecInfoMatcher::Cell(double v) const
{
    // Numbers the interval of width Eps that holds the value. With Eps 0.01, 1.234 falls in cell
    // 123 and -0.004 in cell -1, since floor rounds down for negatives too. The limits keep the
    // conversion within 64 bits and leave room for the neighbour offsets added in Find.
    const double c = std::floor(v / Eps);
    return c > 4e18 ? int64_t(4e18) : c < -4e18 ? int64_t(-4e18) : int64_t(c);
}

// Takes the row out of the lookup table under the key made from its stored values. It must
// therefore run before those values are overwritten, or the old key would go on leading to this
// row. Rows never set are ignored.
void TSecInfoMatcher::Remove(int32_t row)
{
    if (row < 0 || size_t(row) >= Rows.size() || !Rows[size_t(row)].Set)
        return;
    const TRow& r = Rows[size_t(row)];
    if (ByWhat == 1) {
        ByName[r.Name].erase(row);
    } else {
        const TKey k = ByWhat == 2 ? TKey{Cell(r.Km), 0} : TKey{Cell(r.X), Cell(r.Y)};
        ByCell[k].erase(row);
    }
}

// Adds a row or moves it to its new key. Calling it again for the same row is allowed, as the old
// entry is removed first. The row list grows as needed, and the gaps stay marked as not set.
void TSecInfoMatcher::SetRow(int32_t row, const std::string& name, double km, double x, double y)
{
    if (row < 0)
        return;
    Remove(row);
    if (size_t(row) >= Rows.size())
        Rows.resize(size_t(row) + 1);
    // All values are stored whatever the matching mode, because Remove rebuilds the key from them
    // and Find compares the exact numbers.
    Rows[size_t(row)] = {name, km, x, y, true};
    if (ByWhat == 1)
        ByName[name].insert(row);
    else
        ByCell[ByWhat == 2 ? TKey{Cell(km), 0} : TKey{Cell(x), Cell(y)}].insert(row);
}

// Gives the lowest matching row, or -1 when none fits. Names must be equal character for
// character; numbers may differ by up to Eps, and for coordinates X and Y are tested separately,
// so the area accepted is a square and not a circle.
int32_t TSecInfoMatcher::Find(const std::string& name, double km, double x, double y) const
{
    if (ByWhat == 1) {
        const auto it = ByName.find(name);
        return it == ByName.end() || it->second.empty() ? -1 : *it->second.begin();
    }
    // A value within the tolerance lies in its own cell or a neighbour.
    int32_t best = -1;
    // Searches one cell and improves the best row found so far. Sharing a cell is not enough, so
    // the real distance is tested. The early exits rely on the rows of a cell coming in ascending
    // order.
    const auto look = [&](const TKey& k) {
        const auto it = ByCell.find(k);
        if (it == ByCell.end())
            return;
        for (int32_t row : it->second) {
            if (best >= 0 && row >= best)
                break;
            const TRow& r = Rows[size_t(row)];
            const bool near = ByWhat == 2 ? std::abs(r.Km - km) <= Eps
                                          : std::abs(r.X - x) <= Eps && std::abs(r.Y - y) <= Eps;
            if (near) {
                best = row;
                break;
            }
        }
    };
    // Stops values that have no cell number before they reach Cell.
    if (!std::isfinite(km) || !std::isfinite(x) || !std::isfinite(y))
        return -1;
    if (ByWhat == 2) {
        // With Eps 0.01, 10.004 lies in cell 1000 and a row at 9.996 in cell 999. They are 0.008
        // apart and must match, which a look into cell 1000 alone would miss.
        for (int64_t d = -1; d <= 1; ++d)
            look({Cell(km) + d, 0});
    } else {
        // In two dimensions the cell and its neighbours make a block of nine.
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy)
                look({Cell(x) + dx, Cell(y) + dy});
    }
    return best;
}

// ---- the dialog ----

TD_MazSecInfoForm::TD_MazSecInfoForm(TSecProjectModel& Sec, QWidget* parent) : QDialog(parent), aSec(Sec)
{
    setObjectName("D_MazSecInfoForm");
    setWindowTitle(Tr("Στοιχεία Διατομών#CSEC#"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* bar = new QToolBar(this);
    // Creates one action of the bar; the object name is fixed while the hint is translated.
    const auto tool = [&](const char* name, const char* hint, const char* text, auto onClick) {
        QAction* a = bar->addAction(QString::fromUtf8(text));
        a->setObjectName(name);
        a->setToolTip(Tr(hint));
        // Through the history's check, as the windows' tool buttons.
        ConnectToolButtonCommand(*bar, *a, onClick);
        return a;
    };
    tool("btnCopy", "Αντιγραφή κελιού στο πρόχειρο", "⧉", [this] { CopyCell(); });
    btnPaste = tool("btnPaste", "Επικόλληση από το πρόχειρο", "⎘", [this] { PasteCells(); });
    tool("btnZero", "Μηδενισμός κελιού", "0", [this] { ZeroCells(); });
    bar->addSeparator();
    tool("btnImport", "Εισαγωγή από αρχείο ASCII", "⇩", [this] { ImportClick(); });
    tool("btnExport", "Εξαγωγή σε αρχείο ASCII", "⇧", [this] { ExportClick(); });
    tool("btnPrecision", "Καθορισμός ακρίβειας εισαγωγής", "±", [this] { PrecisionClick(); });
    top->addWidget(bar);
    top->addStretch(1);
    lbClip = new QLabel(this);
    lbClip->setObjectName("lbClip");
    lbClip->setToolTip(Tr("Περιεχόμενο προχείρου"));
    lbClip->setMinimumWidth(80);
    lbClip->setFrameShape(QFrame::Panel);
    // A label has no click signal, so its mouse presses are caught in eventFilter, where they
    // empty the clip.
    lbClip->installEventFilter(this);
    top->addWidget(lbClip);
    layout->addLayout(top);

    tGrid = new TGridExtra(this);
    tGrid->setObjectName("tGrid");
    tGrid->SetColCount(Cols);
    // Rows stand for existing sections, so the user may change their cells but not insert or
    // delete rows.
    tGrid->SetEnableInsDel(false);
    tGrid->EditCells = true;
    tGrid->ColKind.assign(Cols, geCellKind::geReal);
    tGrid->ColKind[0] = geCellKind::geInteger;
    tGrid->ColKind[1] = geCellKind::geString;
    tGrid->ColRW.assign(Cols, true);
    // The running number is read-only; it is no property of the section.
    tGrid->ColRW[0] = false;
    const char* titles[Cols][3] = {{"", "No", ""},
                                   {"", "Διατομή#CSEC#", ""},
                                   {"", "Χ.Θ.#Chainage#", ""},
                                   {"", "X Άξονα", ""},
                                   {"", "Y Άξονα", ""},
                                   {"", "Αζιμούθιο", "(°)"},
                                   {"", "Γωνία", "(°)"},
                                   {"Δx", "από", "Κ. Άξονα"},
                                   {"Λοξό", "Οδοστρ.", "Αριστ."},
                                   {"Λοξό", "Οδοστρ.", "Δεξιά"},
                                   {"Λοξό", "Κατάστρ.", "Αριστ."},
                                   {"Λοξό", "Κατάστρ.", "Δεξιά"}};
    for (int32_t c = 1; c < Cols; ++c) {
        std::string t;
        for (int i = 0; i < 3; ++i) {
            const std::string part = titles[c][i];
            // Empty parts and the degree sign go in untranslated. The three parts are always
            // joined by line breaks, so every title has three lines and the header height set
            // below suits them all.
            t += (i ? "\n" : "") + (part.empty() || part == "(°)" ? part : TranslateText(part));
        }
        tGrid->SetCells(c, 0, t);
    }
    tGrid->horizontalHeader()->setMinimumHeight(int(std::lround(2.5 * tGrid->verticalHeader()->defaultSectionSize())));
    tGrid->verticalHeader()->setMinimumWidth(27);
    // The columns are sized to their contents once the grid is filled
    // (FitColumns).
    layout->addWidget(tGrid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(Tr("Εντάξει"), this);
    auto* cancel = new QPushButton(Tr("Άκυρο"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

    // Returns false when the user gives no file. Saving goes through AskFileToWrite, while loading
    // requires an existing file.
    ChooseFile = [this](std::string& FileName, bool Save) {
        const QString text = Tr("Αρχεία κειμένου ASCII") + " (*.txt)", all = Tr("Όλα τα αρχεία") + " (*)";
        if (Save) {
            // The grid is written as CSV: its filter first.
            QFileDialog d(this, Tr("Εξαγωγή Στοιχείων Διατομών σε ASCII"));
            d.setNameFilters({Tr("Αρχεία CSV") + " (*.csv)", text, all});
            FileName = AskFileToWrite(d).toStdString();
            return !FileName.empty();
        }
        QFileDialog d(this, Tr("Εισαγωγή Στοιχείων Διατομών από ASCII"));
        d.setNameFilters({text, all});
        d.setDefaultSuffix("txt");
        d.setFileMode(QFileDialog::ExistingFile);
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return false;
        FileName = d.selectedFiles().front().toStdString();
        return true;
    };
    RunWizard = [](TImportASCIIForm& w) { return w.exec(); };
    AskMatch = [] { return AskNameAndChainage(true); };
    // Nothing has been copied yet. CopyCell enables the button and ClearClip disables it again.
    btnPaste->setEnabled(false);
    // The grid is filled before it is fitted, because the column widths are measured from the
    // cells.
    FillGrid();
    FitColumns();
}

void TD_MazSecInfoForm::FitColumns()
{
    // Every column as wide as its title's lines and its cells (the
    // coordinates in full), kept so; the window as wide as the columns
    // within the screen, scrolling them when narrower.
    tGrid->EqualSize = false;
    tGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tGrid->resizeColumnsToContents();
    int32_t columns = 0;
    for (int32_t c = 0; c < tGrid->columnCount(); ++c) {
        // Six pixels of air are added to each measured width, and the sum is taken after the
        // change so that it holds the real widths.
        tGrid->setColumnWidth(c, tGrid->columnWidth(c) + 6);
        columns += tGrid->columnWidth(c);
    }
    // Adds what surrounds the columns: row header, vertical scroll bar, both frame edges and a
    // pixel for each column. Without it the last column would not fit and a horizontal scroll bar
    // would appear.
    const int32_t frame = tGrid->verticalHeader()->sizeHint().width() + tGrid->verticalScrollBar()->sizeHint().width() +
                          2 * tGrid->frameWidth() + tGrid->columnCount() + 2;
    const QMargins m = layout()->contentsMargins();
    int32_t width = columns + frame + m.left() + m.right();
    if (const QScreen* screen = this->screen())
        width = std::min(width, screen->availableGeometry().width() - 40);
    // The lower limit is applied after the screen limit and so wins over it: the width asked for
    // is at least 760 even when the screen limit is smaller.
    resize(std::max(width, 760), 460);
}

void TD_MazSecInfoForm::FillGrid()
{
    const TSecIndexList& index = aSec.SecIndex;
    // One row more than the sections for the titles, and at least one row below them even when the
    // set has no sections.
    tGrid->SetRowCount(std::max<int32_t>(index.Count(), 1) + 1);
    for (int32_t i = 0; i < index.Count(); ++i) {
        TDiatomh* d = index[i]->Diatomh.get();
        // Grid row 0 holds the titles, so section i stands in row i + 1.
        const int32_t r = i + 1;
        // The pointer is stored even when it is null; OkClick skips such rows in its checks and
        // when writing.
        tGrid->SetRowObject(r, d);
        if (!d)
            continue;
        tGrid->SetCell(1, r, d->Name());
        const double values[10] = {d->GetKmPos(),   d->HorX,           d->HorY,           d->Azimuth,
                                   d->Gonia,        d->DistFromMain,   d->ObliqueOdoLeft, d->ObliqueOdoRight,
                                   d->ObliqueKatLeft, d->ObliqueKatRight};
        for (int32_t c = 0; c < 10; ++c)
            tGrid->SetCell(c + 2, r, values[c]);
    }
    // The table counts from 0 without the titles and the number column, so this cell is the
    // chainage of the first section, column 2 and row 1 in the grid's own counting.
    if (index.Count() > 0)
        tGrid->setCurrentCell(0, 1);
}

// Works in two passes, first checking all rows and then writing them, so a refused grid leaves
// every section as it was and the dialog open. Returns true only when the values were written.
bool TD_MazSecInfoForm::OkClick()
{
    // Brings the text of a cell still being edited into the grid; otherwise the last entry would
    // be missing from the checks and from the result.
    tGrid->FlushCell();
    // Names must not be empty and no two chainages may lie within the
    // index's tolerance: the index would lose its order otherwise.
    std::vector<std::pair<double, int32_t>> kms;
    std::string empty, used;
    for (int32_t r = 1; r < tGrid->RowCount(); ++r) {
        if (!tGrid->RowObject(r))
            continue;
        if (Trimmed(tGrid->GetCellS(1, r)).empty())
            empty += (empty.empty() ? "" : ", ") + std::to_string(r);
        // The row travels with its chainage, so the section's name can still be found after
        // sorting.
        kms.emplace_back(tGrid->GetCellR(2, r), r);
    }
    // Once sorted, the closest chainages are neighbours, so one pass finds every clash. For 250,
    // 100 and 100 the order becomes 100, 100, 250 and the first pair is reported, whatever rows
    // they stood in.
    std::sort(kms.begin(), kms.end());
    for (size_t i = 1; i < kms.size(); ++i)
        if (kms[i].first - kms[i - 1].first <= StationTolerance)
            used += (used.empty() ? "" : ", ") + tGrid->GetCellS(1, kms[i - 1].second) + " - " +
                    tGrid->GetCellS(1, kms[i].second);
    // Both kinds of error are gathered into one message with the rows or pairs concerned, so the
    // user can correct them together.
    std::string message;
    if (!empty.empty())
        message = TranslateText("Το όνομα της διατομής δεν μπορεί να είναι κενό.") + " (No " + empty + ")";
    if (!used.empty())
        message += (message.empty() ? "" : "\r") +
                   TranslateText("Αυτή η χιλιομετρική θέση χρησιμοποιείται από άλλη διατομή.") + " (" + used + ")";
    if (!message.empty()) {
        ShowMessageBox(message, TMsgKind::Error);
        return false;
    }
    for (int32_t r = 1; r < tGrid->RowCount(); ++r) {
        auto* d = static_cast<TDiatomh*>(tGrid->RowObject(r));
        if (!d)
            continue;
        if (d->Index)
            d->Index->NewKmAA = tGrid->GetCellR(2, r);
        d->SetName(Trimmed(tGrid->GetCellS(1, r)));
        d->HorX = tGrid->GetCellR(3, r);
        d->HorY = tGrid->GetCellR(4, r);
        d->Azimuth = tGrid->GetCellR(5, r);
        d->Gonia = tGrid->GetCellR(6, r);
        d->DistFromMain = tGrid->GetCellR(7, r);
        d->ObliqueOdoLeft = tGrid->GetCellR(8, r);
        d->ObliqueOdoRight = tGrid->GetCellR(9, r);
        d->ObliqueKatLeft = tGrid->GetCellR(10, r);
        d->ObliqueKatRight = tGrid->GetCellR(11, r);
        // The index entry converts the new chainage first, and the section then takes the
        // resulting KmAA. In the other order the section would receive the entry's previous value.
        if (d->Index) {
            d->Index->SetKmAAByKmPos(d->Index->NewKmAA);
            d->Set_KmAA(d->Index->KmAA);
        }
    }
    // Sorting waits until all rows are written, since halfway through the index would mix old and
    // new chainages. The grid is not rebuilt, as the dialog closes at once.
    aSec.SecIndex.SortByKmPos();
    accept();
    return true;
}

void TD_MazSecInfoForm::CopyCell()
{
    // The table's current cell is counted from 0 without titles and number column, hence the 1
    // added to both before asking the grid.
    clip = tGrid->Cells(tGrid->currentColumn() + 1, tGrid->currentRow() + 1);
    lbClip->setText(QString::fromStdString(clip));
    btnPaste->setEnabled(true);
}

// Writes one text into every selected cell, across several separate blocks if there are any. Paste
// and zero differ only in the text they pass.
void TD_MazSecInfoForm::SetSelection(const std::string& Text)
{
    const QList<QTableWidgetSelectionRange> ranges = tGrid->selectedRanges();
    bool any = false;
    for (const QTableWidgetSelectionRange& range : ranges)
        for (int r = range.topRow(); r <= range.bottomRow(); ++r)
            for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
                tGrid->SetCell(c + 1, r + 1, Text);
                any = true;
            }
    // Without a selection the current cell is taken; a current row of -1 means there is none, and
    // nothing is written.
    if (!any && tGrid->currentRow() >= 0)
        tGrid->SetCell(tGrid->currentColumn() + 1, tGrid->currentRow() + 1, Text);
}

void TD_MazSecInfoForm::PasteCells() { SetSelection(clip); }

// The zero is written as text, so a selected name becomes "0" as well.
void TD_MazSecInfoForm::ZeroCells() { SetSelection("0"); }

void TD_MazSecInfoForm::ClearClip()
{
    clip.clear();
    lbClip->clear();
    btnPaste->setEnabled(false);
}

bool TD_MazSecInfoForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == lbClip && Event->type() == QEvent::MouseButtonPress) {
        ClearClip();
        // The press is consumed here; other events take the base class's way.
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

// Reads the wizard's lines into the grid and returns the messages about lines that could not be
// used. A bad or unmatched line is skipped and the rest still go in. It uses byWhat and myEpsilon,
// so both must be set before the call.
std::vector<std::string> TD_MazSecInfoForm::ImportLines(TImportASCIIForm& Wizard)
{
    std::vector<std::string> messages;
    TSecInfoMatcher matcher(byWhat, myEpsilon);
    // Filled from the cells and not from the sections, so edits not yet confirmed take part in the
    // matching.
    for (int32_t r = 1; r < tGrid->RowCount(); ++r)
        matcher.SetRow(r, tGrid->GetCellS(1, r), tGrid->GetCellR(2, r), tGrid->GetCellR(3, r), tGrid->GetCellR(4, r));
    Wizard.ImportBegin();
    try {
        // The counter also advances on skipped lines, so a message gives the line's number among
        // those the wizard delivered.
        for (int32_t n = 1; Wizard.ImportLine(); ++n) {
            TSecInfoLine line;
            bool ok = true;
            bool present = false;
            line.Name = Trimmed(Wizard.FieldValue(0, present));
            ok = present;
            // Field 0 is the name, so value k comes from field k + 1. The first missing or
            // unreadable value ends the loop and rejects the whole line; no row receives part of a
            // line.
            for (size_t k = 0; k < 10 && ok; ++k) {
                const std::optional<double> v = ReadFiniteNumber(Trimmed(Wizard.FieldValue(k + 1, present)));
                ok = present && v.has_value();
                if (ok)
                    line.Values[k] = *v;
            }
            if (!ok) {
                messages.push_back(TranslateTextFmt("Η %d γραμμή του αρχείου δεν διαβάστηκε.", {n}));
                continue;
            }
            // The first three values are chainage, X and Y. All are passed, and the matcher uses
            // those its mode needs.
            const int32_t row = matcher.Find(line.Name, line.Values[0], line.Values[1], line.Values[2]);
            if (row < 0) {
                messages.push_back(
                    TranslateTextFmt("Η \"%s\" με Χ.Θ. %.2f του αρχείου ASCII, δεν υπάρχει στη λίστα.", {line.Name, line.Values[0]}));
                continue;
            }
            tGrid->SetCell(1, row, line.Name);
            for (int32_t c = 0; c < 10; ++c)
                tGrid->SetCell(c + 2, row, line.Values[size_t(c)]);
            // The row now holds other values, and later lines must be matched against these. By
            // chainage with tolerance 0.01, a row at 100 that took 100.008 can then match a line
            // at 100.016, which it would not have done before.
            matcher.SetRow(row, line.Name, line.Values[0], line.Values[1], line.Values[2]);
        }
    } catch (const std::exception& e) {
        // An exception ends the reading but not the cleanup: its text joins the messages, rows
        // already written stay, and ImportEnd still runs.
        messages.push_back(e.what());
    }
    Wizard.ImportEnd();
    return messages;
}

void TD_MazSecInfoForm::ImportClick()
{
    std::string file;
    if (!ChooseFile || !ChooseFile(file, false))
        return;
    TImportASCIIForm wizard(this);
    std::vector<std::string> captions;
    for (const char* c : ImportCaptions)
        captions.push_back(TranslateText(c));
    wizard.PrepareImportForm(true, file, TranslateText("Εισαγωγή Στοιχείων Διατομών από ASCII"), captions, {0, 1});
    wizard.btnSimplify->hide();
    if (RunWizard(wizard) != QDialog::Accepted)
        return;
    // Asked only once the wizard is accepted, and stored before ImportLines, which builds its
    // matcher from it.
    byWhat = AskMatch();
    const std::vector<std::string> messages = ImportLines(wizard);
    if (!messages.empty()) {
        std::string text;
        for (const std::string& m : messages)
            text += m + "\n";
        ShowMessageBox(text, TMsgKind::Warning);
    }
}

void TD_MazSecInfoForm::ExportClick()
{
    std::string file;
    if (!ChooseFile || !ChooseFile(file, true))
        return;
    try {
        // Writes the grid's present contents, so values not yet confirmed with OK are exported
        // too.
        tGrid->SaveToCsv(file);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

void TD_MazSecInfoForm::PrecisionClick()
{
    // The dialog works on a copy, and the tolerance changes only on acceptance. It takes effect at
    // the next import, since each import builds a new matcher.
    double eps = myEpsilon;
    if (GetNumberDialog(eps, TranslateText("Καθορισμός Ακρίβειας"), TranslateText("Ακρίβεια"), this, false, 0))
        myEpsilon = eps;
}

void RegisterMazSecInfoForm()
{
    SectionCommands()["Στοιχεία Διατομών"] = [](TCommonForm& Form, TSec* Sec) {
        auto* set = dynamic_cast<TSecProjectModel*>(Sec);
        if (!set)
            return;
        TD_MazSecInfoForm form(*set, &Form);
        auto* window = dynamic_cast<TDiaForm*>(&Form);
        // What it writes into the sections and the index (names, chainages
        // and their order) is one step of the section shown.
        bool accepted = false;
        // Passed to EditStep as the body of the step, so the dialog opens and writes inside it.
        // The result leaves through the captured flag, which stays false unless the dialog was
        // accepted.
        const auto run = [&] { accepted = form.exec() == QDialog::Accepted; };
        if (window) {
            std::vector<TCloneable*> objects = window->SetObjects();
            // The index state is added to the window's own objects because OK changes the
            // chainages and sorts the index, which the sections alone do not cover.
            objects.push_back(&set->IndexState());
            window->EditStep(TranslateText("Στοιχεία Διατομών"), objects, run);
        } else {
            // In another kind of window the dialog runs directly, without an edit step and without
            // the refresh below.
            run();
        }
        if (!accepted)
            return;
        if (window) {
            if (window->SectionControlForm) {
                window->SectionControlForm->UpdateDiatList();
                window->SectionControlForm->UpdateSecInfo();
            }
            // Sorting may have moved the current section, so its position is looked up again. If
            // chainages 100, 200, 300 become 400, 200, 300, the first section now has index 2 and
            // the track bar must follow it.
            if (set->Diatomh && set->Diatomh->Index)
                window->KmPosTrackBarSetPos(set->SecIndex.IndexOf(set->Diatomh->Index));
        }
    };
}

}  // namespace vialtro
