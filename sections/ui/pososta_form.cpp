/*
 * Shows the percentages of every section of a set in an editable table and moves them between that
 * table, a text file and the sections. The text of the cells is the working copy: the constructor
 * fills it from the sections, typing, pasting, zeroing and importing change it, and export reads
 * it. Only OkClick writes it back to the sections, so Cancel drops the edits. Table row r stands
 * for entry r of the station index in all these steps, so the index must keep its order while the
 * window is open.
 */
#include "sections/ui/pososta_form.h"

#include "core/file_filters.h"
#include "core/message_box.h"
#include "core/program_globals.h"
#include "core/program_settings.h"
#include "core/shared_tools.h"
#include "core/text_file_lines.h"
#include "core/translate.h"
#include "engine/qt/save_file_dialog.h"
#include "sections/diatomh.h"
#include "sections/pososta_text.h"
#include "sections/project/sec_project_model.h"
#include "sections/ui/dia_form.h"
#include "ui/controls/string_split.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "ui/workwindow/command_replay.h"
#include "ui/workwindow/common_form.h"
#include "ui/workwindow/section_commands.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Table column c carries percentage c - 2 of a section, so column 2 is the first and column 6,
// ColCount - 1, the fifth.
constexpr int FirstValueCol = 2;
constexpr int ColCount = 7;
// Percentage files are read whole; none comes near this.
constexpr size_t MaxFileSize = 64u << 20;

// Writes v with a fixed number of decimals, so 7.5 with 2 decimals gives "7.50". snprintf cuts a
// longer text to the 63 characters that fit and still terminates it.
std::string Fixed(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// The editor of a percentage cell filters every change of its text.
class TPosostoDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Called after Enter has committed and closed an editor; the form uses it to move to the next
    // cell. It may stay empty.
    std::function<void()> OnEnter;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(parent);
        e->setAlignment(Qt::AlignRight);
        // textEdited reports the user's changes and not those made by setText, so writing the
        // filtered text back here does not start this handler again.
        connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
            int caret = e->cursorPosition();
            const std::string filtered = FilterPosostoText(text.toStdString(), caret);
            if (filtered != text.toStdString()) {
                // setText leaves the caret at the end of the text, so the position is set again
                // afterwards.
                e->setText(QString::fromStdString(filtered));
                e->setCursorPosition(caret);
            }
        });
        return e;
    }

protected:
    // Qt sends the events of an open editor here first, because the delegate is the event filter
    // of the editors it creates.
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto* w = qobject_cast<QWidget*>(editor);
                // The order matters: commitData has the view store the text while the editor still
                // exists, closeEditor then ends the edit, and only after that may OnEnter change
                // the current cell. NoHint keeps the view from choosing a next cell itself.
                emit commitData(w);
                emit closeEditor(w, QAbstractItemDelegate::NoHint);
                if (OnEnter)
                    OnEnter();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }
};

// One line of a percentages file: the name, the chainage and up to five
// numbers. False for a line to skip; an unterminated quote sets Error.
struct TPosostaLine {
    std::string Name;
    // -98765 stands for "no number", the same value that is tested for after NextNumber below.
    double Chainage = -98765;
    std::vector<double> Values;
};

// Reduces the line to single spaces, takes the name off its front and reads the rest as numbers.
// K1;120.5;30,40 becomes "K1 120.5 30 40", which gives the name K1, the chainage 120.5 and the
// values 30 and 40. A comma always separates, so decimals need a point.
bool ParsePosostaLine(const std::string& raw, TPosostaLine& out, bool& Error)
{
    Error = false;
    std::string line;
    bool inSep = false;
    for (char c : raw) {
        const bool sep = c == '\t' || c == ' ' || c == ',' || c == ';';
        if (sep) {
            if (!inSep)
                line += ' ';
        } else {
            line += c;
        }
        // Remembering the last character makes a run of mixed separators, such as a semicolon and
        // a tab, count as one.
        inSep = sep;
    }
    const size_t b = line.find_first_not_of(' ');
    if (b == std::string::npos)
        return false;
    line = line.substr(b, line.find_last_not_of(' ') - b + 1);
    // Tested after the leading spaces are gone, so an indented comment line is skipped too.
    if (line[0] == CsvCommentMark)
        return false;
    // A quoted name may contain spaces. It ends at the next mark of the same kind, so a name in
    // double quotes can hold an apostrophe.
    if (line[0] == '\'' || line[0] == '"') {
        const size_t close = line.find(line[0], 1);
        if (close == std::string::npos) {
            Error = true;
            return false;
        }
        out.Name = line.substr(1, close - 1);
        line.erase(0, close + 1);
        const size_t r = line.find_first_not_of(' ');
        line = r == std::string::npos ? std::string() : line.substr(r);
    } else {
        // Without a space sp is npos: substr then takes the whole line as the name and nothing is
        // left for the numbers.
        const size_t sp = line.find(' ');
        out.Name = line.substr(0, sp);
        line = sp == std::string::npos ? std::string() : line.substr(sp + 1);
    }
    out.Chainage = NextNumber(line);
    // Stops after five values, one for each percentage column, or at the first text that is no
    // number. A line with fewer values, or none, is still accepted.
    while (out.Values.size() < 5 && !line.empty()) {
        const double v = NextNumber(line);
        if (v == -98765)
            break;
        out.Values.push_back(v);
    }
    return true;
}

}  // namespace

// Builds the toolbar, table and buttons, sets the default questions and fills the table once its
// columns and delegate exist. The set is kept by reference, so it has to outlive the window.
TD_PosostaForm::TD_PosostaForm(TSecProjectModel& Sec, QWidget* parent) : QDialog(parent), aSec(Sec)
{
    setObjectName("D_PosostaForm");
    setWindowTitle(Tr("Ποσοστά Προϊόντων Εκσκαφής"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    const auto tool = [&](const char* name, const char* hint, const char* text, auto onClick) {
        QAction* a = bar->addAction(QString::fromUtf8(text));
        a->setObjectName(name);
        a->setToolTip(Tr(hint));
        // Through the history's check, as the windows' tool buttons.
        ConnectToolButtonCommand(*bar, *a, onClick);
        return a;
    };
    btnCopy = tool("btnCopy", "Αντιγραφή κελιού στο πρόχειρο", "⧉", [this] { CopyCell(); });
    btnPaste = tool("btnPaste", "Επικόλληση από το πρόχειρο", "⎘", [this] { PasteCells(); });
    btnZero = tool("btnZero", "Μηδενισμός κελιού", "0", [this] { ZeroCells(); });
    bar->addSeparator();
    btnImport = tool("btnImport", "Εισαγωγή από αρχείο ASCII", "⇩", [this] { ImportClick(); });
    btnExport = tool("btnExport", "Εξαγωγή σε αρχείο ASCII", "⇧", [this] { ExportClick(); });
    auto* top = new QHBoxLayout;
    top->addWidget(bar);
    lbClip = new QLabel(Tr("Μαζική επικόλληση: (Shift + ↓) "), this);
    lbClip->setToolTip(Tr("Περιεχόμενο προχείρου"));
    // A QLabel has no click signal, so the form watches its events and eventFilter turns a press
    // into ClearClip.
    lbClip->installEventFilter(this);
    top->addStretch(1);
    top->addWidget(lbClip);
    layout->addLayout(top);

    tGrid = new QTableWidget(this);
    tGrid->setObjectName("tGrid");
    tGrid->setColumnCount(ColCount);
    tGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    tGrid->verticalHeader()->setVisible(false);
    tGrid->setColumnWidth(0, 50);
    tGrid->setColumnWidth(1, 60);
    for (int c = FirstValueCol; c < ColCount; ++c)
        tGrid->setColumnWidth(c, 70);
    tGrid->verticalHeader()->setDefaultSectionSize(20);
    auto* delegate = new TPosostoDelegate(tGrid);
    // Enter moves right; from the last column it goes to the first percentage of the next row, so
    // from row 3, column 6 to row 4, column 2. In the last row it returns to column 2 of the same
    // row.
    delegate->OnEnter = [this] {
        const int r = tGrid->currentRow(), c = tGrid->currentColumn();
        if (c < ColCount - 1)
            tGrid->setCurrentCell(r, c + 1);
        else
            tGrid->setCurrentCell(r + 1 < tGrid->rowCount() ? r + 1 : r, FirstValueCol);
    };
    // setItemDelegate does not take ownership; the delegate is freed through its parent, the
    // table.
    tGrid->setItemDelegate(delegate);
    tGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    // Catches Enter while no cell is being edited; during an edit the delegate handles it.
    tGrid->installEventFilter(this);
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

    ChooseFile = [this](std::string& FileName, bool Save) {
        const QStringList filters = QtNameFilters(FilterSectionPercentagesCsv);
        QFileDialog d(this, Save ? Tr("Εξαγωγή Ποσοστών σε ASCII") : Tr("Εισαγωγή Ποσοστών από ASCII"));
        d.setNameFilters(filters);
        if (Save) {
            FileName = AskFileToWrite(d).toStdString();
            return !FileName.empty();
        }
        d.setDefaultSuffix("aps");
        d.setFileMode(QFileDialog::ExistingFile);
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return false;
        FileName = d.selectedFiles().front().toStdString();
        return true;
    };
    AskMatch = [] { return AskNameAndChainage(false); };

    acckm = SecExportAsciiKMDecs;
    btnPaste->setEnabled(false);
    FillGrid();
    resize(520, 420);
}

// Replaces all the cells, so calling it again discards edits not yet applied. An entry whose
// Diatomh is null still gets its row, with empty percentage cells, to keep rows and index in step.
void TD_PosostaForm::FillGrid()
{
    const TSecIndexList& index = aSec.SecIndex;
    tGrid->setRowCount(index.Count());
    QStringList titles{Tr("Διατομή#CSEC#"), Tr("Χ.Θ.#Chainage#")};
    for (int k = 0; k < 5; ++k)
        titles << QString::fromStdString(aSec.PosostaName[size_t(k)] + " %");
    tGrid->setHorizontalHeaderLabels(titles);
    // A column at least as wide as its title.
    for (int c = 0; c < ColCount; ++c)
        tGrid->setColumnWidth(c, std::max(tGrid->columnWidth(c), tGrid->horizontalHeader()->sectionSizeHint(c)));
    for (int32_t r = 0; r < index.Count(); ++r) {
        const TIndexItem* entry = index[r];
        const auto fixed = [](const std::string& text, Qt::Alignment align) {
            auto* it = new QTableWidgetItem(QString::fromStdString(text));
            // Without ItemIsEditable the name and chainage cannot be changed. They can still be
            // selected, so a block may cover them and SetCellsOfSelection has to leave them out.
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            it->setTextAlignment(align | Qt::AlignVCenter);
            it->setBackground(QColor(0xF0, 0xF0, 0xF0));
            return it;
        };
        tGrid->setItem(r, 0, fixed("  " + entry->Name, Qt::AlignLeft));
        tGrid->setItem(r, 1, fixed(Fixed(entry->GetKmPos(), 3), Qt::AlignLeft));
        for (int c = FirstValueCol; c < ColCount; ++c) {
            const TDiatomh* d = entry->Diatomh.get();
            auto* it = new QTableWidgetItem(d ? QString::fromStdString(Fixed(d->Pososta[size_t(c - 2)], 2)) : QString());
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tGrid->setItem(r, c, it);
        }
    }
    if (index.Count() > 0)
        tGrid->setCurrentCell(0, FirstValueCol);
}

// Passes over entries without a section. A cell that TryReadNumber rejects leaves the stored
// percentage as it was.
void TD_PosostaForm::OkClick()
{
    const TSecIndexList& index = aSec.SecIndex;
    for (int32_t r = 0; r < index.Count() && r < tGrid->rowCount(); ++r) {
        TDiatomh* d = index[r]->Diatomh.get();
        if (!d)
            continue;
        for (int c = FirstValueCol; c < ColCount; ++c) {
            double v = 0;
            const QTableWidgetItem* it = tGrid->item(r, c);
            if (it && TryReadNumber(it->text().toStdString(), v))
                d->Pososta[size_t(c - 2)] = v;
        }
    }
    accept();
}

// Takes the text of the current cell alone, even when a block is selected, into the form's own
// clip and not the system clipboard. An empty cell can be copied too, and pasting it blanks the
// target cells.
void TD_PosostaForm::CopyCell()
{
    const QTableWidgetItem* it = tGrid->currentItem();
    clip = it ? it->text().toStdString() : std::string();
    btnPaste->setEnabled(true);
}

void TD_PosostaForm::SetCellsOfSelection(const std::string& Text)
{
    const QString text = QString::fromStdString(Text);
    const QList<QTableWidgetSelectionRange> ranges = tGrid->selectedRanges();
    bool any = false;
    // The left edge is raised to FirstValueCol, so a selection of columns 0 to 3 changes only
    // columns 2 and 3. Text set this way does not pass through the delegate's filter.
    for (const QTableWidgetSelectionRange& range : ranges)
        for (int r = range.topRow(); r <= range.bottomRow(); ++r)
            for (int c = std::max(range.leftColumn(), FirstValueCol); c <= range.rightColumn(); ++c) {
                if (QTableWidgetItem* it = tGrid->item(r, c))
                    it->setText(text);
                any = true;
            }
    // With no percentage cell selected, the current cell takes the text, provided it is a
    // percentage cell itself.
    if (!any && tGrid->currentColumn() >= FirstValueCol)
        if (QTableWidgetItem* it = tGrid->currentItem())
            it->setText(text);
}

void TD_PosostaForm::PasteCells() { SetCellsOfSelection(clip); }

void TD_PosostaForm::ZeroCells() { SetCellsOfSelection("0"); }

// Clip and button change together: pasting stays disabled until the next CopyCell.
void TD_PosostaForm::ClearClip()
{
    clip.clear();
    btnPaste->setEnabled(false);
}

bool TD_PosostaForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == lbClip && Event->type() == QEvent::MouseButtonPress) {
        ClearClip();
        return true;
    }
    if (Watched == tGrid && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter)) {
            const int r = tGrid->currentRow(), c = tGrid->currentColumn();
            if (c < ColCount - 1)
                tGrid->setCurrentCell(r, c + 1);
            else
                tGrid->setCurrentCell(r + 1 < tGrid->rowCount() ? r + 1 : r, FirstValueCol);
            // Consuming the key keeps Enter from reaching the dialog, where it would press the
            // default button and could close the window.
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

// Writes the percentages as the table shows them, edits not yet applied included; only names and
// chainages come from the index.
void TD_PosostaForm::ExportToFile(const std::string& FileName)
{
    std::vector<TPosostaRow> rows;
    for (int r = 0; r < tGrid->rowCount(); ++r) {
        const TIndexItem* entry = aSec.SecIndex[r];
        if (!entry)
            break;
        TPosostaRow row;
        row.Name = entry->Name;
        row.Chainage = entry->GetKmPos();
        for (int c = FirstValueCol; c < ColCount; ++c) {
            const QTableWidgetItem* it = tGrid->item(r, c);
            row.Cells[size_t(c - 2)] = it ? it->text().toStdString() : std::string();
        }
        rows.push_back(std::move(row));
    }
    const char sep = IsCsvFile(FileName) ? CsvSeparator : ' ';
    try {
        // A failed write throws; its message is shown and the return skips the report of success.
        WriteFileBytes(FileName, PosostaExportBytes(rows, sep, acckm, OemCharacterSet == 2));
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return;
    }
    ShowMessageBox(TranslateText("Η εξαγωγή ολοκληρώθηκε με επιτυχία"), TMsgKind::Information);
}

// Changes the table only, so the imported values reach the sections with OkClick. The file is read
// before the matching question, so the user is not asked about one that cannot be read.
bool TD_PosostaForm::ImportFromFile(const std::string& FileName)
{
    std::string text;
    try {
        text = TextOfFileBytes(ReadFileBytes(FileName, MaxFileSize), false);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return false;
    }
    const bool byChainage = AskMatch() == 2;
    const std::vector<std::string> lines = SplitTextLines(text);
    std::string problems;
    std::vector<TPosostaRow> changed;
    for (size_t n = 0; n < lines.size(); ++n) {
        TPosostaLine line;
        bool error = false;
        // A skipped line does not stop the import. Only an unclosed quote is reported, with its
        // line number counted from 1.
        if (!ParsePosostaLine(lines[n], line, error)) {
            if (error)
                problems += TranslateTextFmt("Γραμμή %d: τα εισαγωγικά του ονόματος δεν κλείνουν", {int(n + 1)}) + "\n";
            continue;
        }
        int32_t r = -1;
        if (byChainage) {
            // A line without a chainage matches no section here, whatever its name.
            if (line.Chainage != -98765)
                r = aSec.SecIndex.KmPosExist(line.Chainage, StationTolerance);
        } else if (!line.Name.empty()) {
            r = aSec.SecIndex.IndexOfName(line.Name);
        }
        if (r < 0 || r >= tGrid->rowCount())
            continue;
        TPosostaRow row;
        row.Name = aSec.SecIndex[r]->Name;
        // Only the values present are written: a line with two of them changes columns 2 and 3 and
        // leaves 4 to 6 alone. When two lines match one section, the later one overwrites the
        // earlier.
        for (size_t j = 0; j < line.Values.size(); ++j) {
            row.Cells[j] = Fixed(line.Values[j], 2);
            if (QTableWidgetItem* it = tGrid->item(r, FirstValueCol + int(j)))
                it->setText(QString::fromStdString(row.Cells[j]));
        }
        changed.push_back(std::move(row));
    }
    // Values outside 0..100 stay in the table as read; the user is told.
    for (const std::string& cell : PosostaOutOfRange(changed))
        problems += TranslateTextFmt("Ποσοστό εκτός ορίων 0 - 100: %s", {cell}) + "\n";
    if (!problems.empty())
        ShowMessageBox(problems, TMsgKind::Warning);
    return true;
}

// The emptiness test comes first because calling an empty std::function throws.
void TD_PosostaForm::ImportClick()
{
    std::string name;
    if (ChooseFile && ChooseFile(name, false))
        ImportFromFile(name);
}

void TD_PosostaForm::ExportClick()
{
    std::string name;
    if (ChooseFile && ChooseFile(name, true))
        ExportToFile(name);
}

void RegisterPosostaForm()
{
    // A set of another kind, or none, fails the cast and no window opens.
    SectionCommands()["Ποσοστά Προϊόντων Εκσκαφής"] = [](TCommonForm& Form, TSec* Sec) {
        auto* set = dynamic_cast<TSecProjectModel*>(Sec);
        if (!set)
            return;
        // The constructor only reads the set. Writing happens in OkClick during exec, which is why
        // exec itself is what the edit step is given to run.
        TD_PosostaForm form(*set, &Form);
        // The percentages it writes are one step of the section shown.
        if (auto* window = dynamic_cast<TDiaForm*>(&Form))
            window->EditStep(TranslateText("Ποσοστά Προϊόντων Εκσκαφής"), window->SetObjects(), [&form] { form.exec(); });
        else
            form.exec();
    };
}

}  // namespace vialtro
