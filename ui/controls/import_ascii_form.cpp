/*
 * Lets the user choose how a delimited text file is cut into columns and which column feeds which
 * field, then hands out its lines one by one. Changes in the controls go through RefreshPreview,
 * which reads the controls, splits the first lines into the grid and records their width.
 * ColIndexDef holds the chosen mapping, and PickField changes it from the column menu. The import
 * runs as ImportBegin, then ImportLine until it returns false with FieldValue after each line,
 * then ImportEnd. ImportBegin relies on the column counts left by the last preview, so a preview
 * must have run before it.
 */
#include "ui/controls/import_ascii_form.h"

#include "core/codepage.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "ui/controls/string_split.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vialtro {

namespace {

// Data lines shown at most; the grid gets one row more, because row 0 carries the titles.
constexpr int32_t PreviewLines = 100;

QString Q(const std::string& Text) { return QString::fromStdString(Text); }

// Blank or non-numeric text gives Default, so a half-typed line number never stops the preview.
int32_t NumberOr(const QLineEdit& Edit, int32_t Default)
{
    int32_t v = 0;
    return TryReadInteger(Edit.text().trimmed().toStdString(), v) ? v : Default;
}

}  // namespace

TImportASCIIForm::TImportASCIIForm(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(Q(TranslateText("Εισαγωγή αρχείου ASCII")));
    StringGrid1 = new QTableWidget(this);
    QFont fixed("DejaVu Sans Mono");
    fixed.setStyleHint(QFont::Monospace);
    StringGrid1->setFont(fixed);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(16);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Mouse presses on a table's cells reach its viewport, not the table itself, so the filter has
    // to sit there.
    StringGrid1->viewport()->installEventFilter(this);

    auto* fileType = new QGroupBox(Q(TranslateText("Τύπος αρχείου")), this);
    radAscii = new QRadioButton("ASCII", fileType);
    radUtf8 = new QRadioButton("UTF8", fileType);
    radAscii->setChecked(true);
    auto* typeLayout = new QVBoxLayout(fileType);
    typeLayout->addWidget(radAscii);
    typeLayout->addWidget(radUtf8);

    auto* separators = new QGroupBox(Q(TranslateText("Διαχωριστής")), this);
    chkSpace = new QCheckBox(Q(TranslateText("Κενό")), separators);
    chkTab = new QCheckBox("Tab", separators);
    chksemi = new QCheckBox(Q(TranslateText(", (κόμμα)")), separators);
    chksemi->setChecked(true);
    chkOther = new QCheckBox(Q(TranslateText("Άλλο")), separators);
    EditOther = new QLineEdit(separators);
    MergeDelimitersChk = new QCheckBox(Q(TranslateText("Συγχώνευση διαχωριστών")), separators);
    auto* sepLayout = new QGridLayout(separators);
    sepLayout->addWidget(chkSpace, 0, 0);
    sepLayout->addWidget(chkTab, 0, 1);
    sepLayout->addWidget(chksemi, 0, 2);
    sepLayout->addWidget(chkOther, 1, 0);
    sepLayout->addWidget(EditOther, 1, 1);
    sepLayout->addWidget(MergeDelimitersChk, 1, 2);

    auto* lines = new QGroupBox(this);
    edStartLine = new QLineEdit("1", lines);
    edStopLine = new QLineEdit(lines);
    chkInverseXY = new QCheckBox(Q(TranslateText("Αντιστροφή προσήμου X, Y")), lines);
    chkInverseXY->hide();
    auto* linesLayout = new QGridLayout(lines);
    linesLayout->addWidget(new QLabel(Q(TranslateText("Αρχική γραμμή")), lines), 0, 0);
    linesLayout->addWidget(edStartLine, 0, 1);
    linesLayout->addWidget(new QLabel(Q(TranslateText("Τελική γραμμή")), lines), 1, 0);
    linesLayout->addWidget(edStopLine, 1, 1);
    linesLayout->addWidget(chkInverseXY, 2, 0, 1, 2);

    Label1 = new QLabel(Q(TranslateText("Για να αλλάξετε την προέλευση της στήλης πατήστε στον τίτλο της.")), this);
    OKButton = new QPushButton(Q(TranslateText("Εντάξει")), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(Q(TranslateText("Άκυρο")), this);
    btnSimplify = new QPushButton(Q(TranslateText("Απλοποίηση")), this);
    FieldMenu = new QMenu(this);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Closes the dialog with SimplifyResult as its result code, in place of the codes that accept
    // and reject give.
    connect(btnSimplify, &QPushButton::clicked, this, [this] { done(SimplifyResult); });

    auto* options = new QHBoxLayout;
    options->addWidget(fileType);
    options->addWidget(separators);
    options->addWidget(lines);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label1, 1);
    buttons->addWidget(btnSimplify);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* main = new QVBoxLayout(this);
    main->addLayout(options);
    main->addWidget(StringGrid1, 1);
    main->addLayout(buttons);
    resize(720, 480);

    // The connections come after the initial check states and texts are set, so building the form
    // does not start a preview while FileName is still empty.
    auto refresh = [this] { RefreshPreview(); };
    for (QCheckBox* box : {chkSpace, chkTab, chksemi, chkOther, MergeDelimitersChk, chkInverseXY})
        connect(box, &QCheckBox::toggled, this, refresh);
    // The two radio buttons exclude each other, so radUtf8 toggles whichever one is clicked;
    // connecting radAscii as well would refresh twice.
    connect(radUtf8, &QRadioButton::toggled, this, refresh);
    connect(edStartLine, &QLineEdit::textChanged, this, refresh);
    connect(edStopLine, &QLineEdit::textChanged, this, refresh);
    connect(EditOther, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Ticking the box fires its own toggled signal. The flag mutes that one, so each text
        // change leads to a single refresh, made below once box and text agree.
        WritingToForm = true;
        chkOther->setChecked(!text.isEmpty());
        WritingToForm = false;
        RefreshPreview();
    });
}

TImportASCIIForm::~TImportASCIIForm() = default;

void TImportASCIIForm::PrepareImportForm(bool, const std::string& aFileName, const std::string& aCaption,
                                         const std::vector<std::string>& aColNames, const TMandatorySet& Mandatory)
{
    FileName = aFileName;
    setWindowTitle(QString::fromStdString(aCaption));
    ColNames = aColNames;
    // The entry at position f is the zero-based file column that feeds field f, or -1 for none.
    // The mapping starts as the identity: field 0 from column 0, field 1 from column 1, and so on.
    ColIndexDef.resize(ColNames.size());
    for (size_t i = 0; i < ColNames.size(); ++i)
        ColIndexDef[i] = static_cast<int32_t>(i);
    GuessColIndeces = true;
    MandatoryFields = Mandatory;
    // The file's own mark says its encoding.
    if (StartsWithUtf8Mark(FileName))
        radUtf8->setChecked(true);
}

void TImportASCIIForm::showEvent(QShowEvent* E)
{
    QDialog::showEvent(E);
    ReadOptions();
}

void TImportASCIIForm::ReadOptions()
{
    // Without the flag the first box to toggle would run RefreshPreview, whose ReadControls writes
    // the half-filled controls back over the options still to be read.
    WritingToForm = true;
    chkSpace->setChecked(AsciiDelimiters.find(' ') != std::string::npos);
    chkTab->setChecked(AsciiDelimiters.find('\t') != std::string::npos);
    chksemi->setChecked(AsciiDelimiters.find(',') != std::string::npos);
    chkOther->setChecked(!AsciiDelimiters2.empty());
    MergeDelimitersChk->setChecked(AsciiMergeDelimiters);
    // Must stay the last control set: when the text changes, its handler clears WritingToForm and
    // refreshes at once, so a box set after it would no longer be muted.
    EditOther->setText(QString::fromStdString(AsciiDelimiters2));
    WritingToForm = false;
    RefreshPreview();
}

// Copies the controls into the options and into the values the reading loops use. Both the preview
// and ImportBegin call it, so they split by the same rules.
void TImportASCIIForm::ReadControls()
{
    AsciiMergeDelimiters = MergeDelimitersChk->isChecked();
    std::string d;
    if (chkSpace->isChecked())
        d += ' ';
    if (chkTab->isChecked())
        d += '\t';
    if (chksemi->isChecked())
        d += ',';
    AsciiDelimiters = d;
    AsciiDelimiters2 = EditOther->text().toStdString();
    // Line numbers count from 1, so a start of 0, a negative one or an unreadable one becomes 1.
    // An end of 0 means no limit, which is also what an empty field gives.
    FromLine = std::max(1, NumberOr(*edStartLine, 1));
    ToLine = std::max(0, NumberOr(*edStopLine, 0));
    Delimiters = DelimitersOf(AsciiDelimiters);
    // The text is kept in AsciiDelimiters2 either way; only a ticked box makes its characters
    // separate fields.
    if (chkOther->isChecked()) {
        // Each character of the other separators by its lower 8 bits.
        for (const QChar c : EditOther->text())
            Delimiters.set(c.unicode() & 0xFF);
    }
}

std::vector<std::string> TImportASCIIForm::SplitLine(const std::string& Line, size_t MaxFields) const
{
    std::vector<std::string> fields = SplitDelimitedLine(Line, Delimiters, AsciiMergeDelimiters, MaxFields);
    // The conversion works on the finished fields, so separators are matched against the line as
    // it was read, before its characters change.
    if (OemCharacterSet == 2)
        for (std::string& f : fields)
            f = OemToUtf8(Utf8ToAnsi(f));
    return fields;
}

// Rebuilds the whole grid from the file at each call. It also leaves LastColumn, the largest field
// count seen, and FPreviewColumns, the grid width including the number column, for ImportBegin.
void TImportASCIIForm::RefreshPreview()
{
    if (WritingToForm)
        return;
    ReadControls();
    StringGrid1->clear();
    StringGrid1->setRowCount(PreviewLines + 1);
    StringGrid1->setColumnCount(2);
    LastColumn = 0;
    try {
        TDelimitedTextFile file(FileName, radUtf8->isChecked());
        std::string line;
        bool more = true;
        while (more && file.LineNumber() < FromLine - 1)
            more = file.ReadLine(line);
        int32_t shown = 0;
        while (more && shown < PreviewLines && (ToLine == 0 || file.LineNumber() < ToLine) && file.ReadLine(line)) {
            ++shown;
            StringGrid1->setItem(shown, 0, new QTableWidgetItem(QString::number(file.LineNumber())));
            const std::vector<std::string> fields = SplitLine(line, SIZE_MAX);
            // The grid only grows here. A line with 4 fields needs 5 columns, as column 0 holds
            // the line number.
            if (static_cast<int32_t>(fields.size()) + 1 > StringGrid1->columnCount())
                StringGrid1->setColumnCount(static_cast<int>(fields.size()) + 1);
            for (size_t i = 0; i < fields.size(); ++i)
                StringGrid1->setItem(shown, static_cast<int>(i) + 1, new QTableWidgetItem(QString::fromStdString(fields[i])));
            LastColumn = std::max(LastColumn, static_cast<int32_t>(fields.size()));
        }
    } catch (const std::exception&) {
        // An unreadable file shows an empty preview; the import reports it.
    }
    FPreviewColumns = StringGrid1->columnCount();
    WriteTitles();
}

void TImportASCIIForm::WriteTitles()
{
    StringGrid1->setItem(0, 0, new QTableWidgetItem("No"));
    for (int c = 1; c < StringGrid1->columnCount(); ++c) {
        QString title;
        // Grid column c shows file column c - 1. A column that no field uses gets an empty title.
        for (size_t f = 0; f < ColIndexDef.size(); ++f)
            if (ColIndexDef[f] == c - 1)
                title = "▼ " + QString::fromStdString(ColNames[f]);
        StringGrid1->setItem(0, c, new QTableWidgetItem(title));
    }
    const QFontMetrics m(StringGrid1->font());
    for (int c = 0; c < StringGrid1->columnCount(); ++c) {
        int w = 0;
        // Cells that were never filled have no item, as in the rows below a short file's last
        // line, and are passed over.
        for (int r = 0; r < StringGrid1->rowCount(); ++r)
            if (QTableWidgetItem* item = StringGrid1->item(r, c))
                w = std::max(w, m.horizontalAdvance(item->text()));
        StringGrid1->setColumnWidth(c, std::max(16, w + 8));
    }
}

// Assigns a grid column to a field and keeps a column from feeding two fields. With {0, 1, 2},
// picking field 2 for grid column 1 first clears field 0 and then gives {-1, 1, 0}; file column 2
// is left without a field.
void TImportASCIIForm::PickField(int32_t GridColumn, int32_t Field)
{
    if (GridColumn < 1 || Field < 0 || Field >= static_cast<int32_t>(ColIndexDef.size()))
        return;
    for (int32_t& index : ColIndexDef)
        if (index == GridColumn - 1)
            index = -1;
    ColIndexDef[static_cast<size_t>(Field)] = GridColumn - 1;
    WriteTitles();
}

void TImportASCIIForm::UpdateOkButton()
{
    bool ok = true;
    // A mandatory number beyond the known fields counts as unassigned and disables the button, and
    // the size test also keeps the index in range.
    for (const uint8_t f : MandatoryFields)
        ok = ok && f < ColIndexDef.size() && ColIndexDef[f] >= 0;
    OKButton->setEnabled(ok);
}

bool TImportASCIIForm::eventFilter(QObject* Watched, QEvent* E)
{
    if (Watched == StringGrid1->viewport() && E->type() == QEvent::MouseButtonPress) {
        const QPoint pos = static_cast<QMouseEvent*>(E)->pos();
        const int column = StringGrid1->columnAt(pos.x());
        // Column 0 holds line numbers and columnAt gives -1 beside the columns, so neither opens
        // the menu. The row is not looked at: a press on a data cell works like one on the title.
        if (column >= 1) {
            FieldMenu->clear();
            for (size_t f = 0; f < ColNames.size(); ++f)
                FieldMenu->addAction(QString::fromStdString(ColNames[f]), this,
                                     [this, column, f] { PickField(column, static_cast<int32_t>(f)); });
            // exec returns only once the menu has closed, so UpdateOkButton below already sees the
            // new assignment.
            FieldMenu->exec(StringGrid1->viewport()->mapToGlobal(pos));
        }
        UpdateOkButton();
    }
    return QDialog::eventFilter(Watched, E);
}

void TImportASCIIForm::ImportBegin()
{
    ReadControls();
    Reader = std::make_unique<TDelimitedTextFile>(FileName, radUtf8->isChecked());
    // The import keeps as many columns as the preview had, without the number column: a grid of 4
    // gives 3 strings. This size stays fixed until ImportEnd.
    Column.assign(static_cast<size_t>(std::max(FPreviewColumns - 1, 0)), std::string());
    std::string line;
    while (Reader->LineNumber() < FromLine - 1 && Reader->ReadLine(line)) {
    }
    // Here LastColumn is still the widest field count of the preview, so this must come before it
    // is overwritten below. Fields set to columns that no previewed line had are dropped from
    // ColIndexDef itself, not just for this run.
    for (int32_t& index : ColIndexDef)
        if (index >= LastColumn)
            index = -1;
    Count = 0;
    ColIndex = ColIndexDef;
    LastColumn = static_cast<int32_t>(Column.size());
}

// Loads the next non-empty line into Column. False means that the end line or the end of the file
// was reached, or that no import is open; Column then keeps its former content.
bool TImportASCIIForm::ImportLine()
{
    if (!Reader)
        return false;
    const int32_t previous = LastColumn;
    std::string line;
    for (;;) {
        // The last line is a physical line number: empty lines count too.
        if (ToLine != 0 && Reader->LineNumber() >= ToLine)
            return false;
        if (!Reader->ReadLine(line))
            return false;
        if (!line.empty())
            break;
    }
    const std::vector<std::string> fields = SplitLine(line, Column.size());
    LastColumn = static_cast<int32_t>(fields.size());
    // Columns a short line lacks are emptied, so no value of the line before shows through.
    for (size_t i = 0; i < Column.size(); ++i)
        Column[i] = i < fields.size() ? fields[i] : std::string();
    ++Count;
    // The mapping is rebuilt from ColIndexDef only when the field count changes. With {0, 2, 1}, a
    // line of 2 fields gives {0, -1, 1}, and the next line of 3 brings {0, 2, 1} back.
    if (LastColumn != previous) {
        ColIndex = ColIndexDef;
        for (int32_t& index : ColIndex)
            if (index >= LastColumn)
                index = -1;
    }
    return true;
}

// Closes the file and empties Column, after which ImportLine returns false and FieldValue reports
// every field as not present. Count keeps its value.
void TImportASCIIForm::ImportEnd()
{
    Reader.reset();
    Column.clear();
}

double TImportASCIIForm::ImportFraction() const
{
    // An empty file has no size to divide by and reports 0.
    if (!Reader || Reader->Size() <= 0)
        return 0;
    return std::min(1.0, static_cast<double>(Reader->BytesRead()) / static_cast<double>(Reader->Size()));
}

int64_t TImportASCIIForm::ImportLineNumber() const { return Reader ? Reader->LineNumber() : 0; }

// Present tells a missing field from an empty one: an unassigned field or a line too short gives
// false, while an empty column within the line gives true with an empty string.
std::string TImportASCIIForm::FieldValue(size_t K, bool& Present) const
{
    Present = K < ColIndex.size() && ColIndex[K] >= 0 && static_cast<size_t>(ColIndex[K]) < Column.size();
    return Present ? Column[static_cast<size_t>(ColIndex[K])] : std::string();
}

}  // namespace vialtro
