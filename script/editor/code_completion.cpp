/*
 * Fills a popup with the names that can continue a typed section, or with a message when the
 * lookup fails, and hands the rest of the chosen name to a callback. Change splits the section,
 * asks the runtime for a type or scope and has the list box build Rows; FillControl then gives the
 * model one empty item per row, and the delegate paints from Rows by row number. CreateRunTime has
 * to come before Change can look up names, and AdjustPlacement after it, since it measures what
 * Change left. The popup does not ask for the focus, so keys reach it through PerformKeyDown and
 * PerformKeyPress.
 */
#include "script/editor/code_completion.h"

#include "core/folders.h"
#include "script/editor/code_assist_text.h"
#include "script/editor/script_text.h"
#include "script/editor/syntax_edit.h"
#include "script/interpreter/run_time.h"
#include "script/interpreter/symbol_table.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTextBlock>

#include <stdexcept>

namespace vialtro {

namespace {

const QColor clGreen(0, 128, 0);
const QColor clGray(128, 128, 128);
const QColor clOlive(128, 128, 0);
const QColor clMaroon(128, 0, 0);
const QColor clNavy(0, 0, 128);
const QColor clSilver(192, 192, 192);

QColor WindowColor() { return QApplication::palette().color(QPalette::Base); }
QColor WindowTextColor() { return QApplication::palette().color(QPalette::Text); }

QFont ColumnFont(const TCodeCompletionColumn& column)
{
    QFont font = PopupFont();
    font.setPixelSize(std::max(column.TextHeight, 1));
    font.setBold((column.TextStyle & fsBold) != 0);
    font.setItalic((column.TextStyle & fsItalic) != 0);
    font.setUnderline((column.TextStyle & fsUnderline) != 0);
    font.setStrikeOut((column.TextStyle & fsStrikeOut) != 0);
    return font;
}

int ColumnWidth(const TCodeCompletionColumn& column)
{
    // A Size of 0 or more is a fixed width, used for indents and to line up the names behind "def"
    // and "var"; a negative one asks for the measured text.
    if (column.Size >= 0)
        return column.Size;
    return QFontMetrics(ColumnFont(column)).horizontalAdvance(FromScriptBytes(column.Text));
}

bool StartsWith(const std::string& name, const std::string& filter)
{
    // The comparison respects case, and an empty filter matches every name. A name shorter than
    // the filter does not match.
    return name.compare(0, filter.size(), filter) == 0;
}

// Sizes and paints the rows straight from the list's Rows, because the model items are empty. The
// row number is used as an index without a check, so Rows and the model have to agree whenever the
// view paints or measures, which FillControl brings about. The list is the delegate's parent and
// destroys it.
class TCompletionDelegate : public QStyledItemDelegate {
public:
    explicit TCompletionDelegate(TIDECodeCompletionListBox* list) : QStyledItemDelegate(list), FList(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        return {1, FList->Rows[static_cast<size_t>(index.row())].Height};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TCodeCompletionRow& row = FList->Rows[static_cast<size_t>(index.row())];
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const QPalette& palette = option.palette;
        const QRect r = option.rect;
        painter->save();
        painter->fillRect(r, selected ? palette.color(QPalette::Highlight) : row.Color);
        int x = r.left();
        for (const TCodeCompletionColumn& column : row.Columns) {
            const int width = ColumnWidth(column);
            if (!column.Text.empty()) {
                painter->setFont(ColumnFont(column));
                painter->setPen(selected ? palette.color(QPalette::HighlightedText) : column.TextColor);
                const QFontMetrics metrics(painter->font());
                // Text is placed from the bottom of the row: 11-pixel text in a 16-pixel row
                // starts 1 pixel down, a 14-pixel heading in a 20-pixel row 2 pixels down.
                const int top = r.top() + row.Height - column.TextHeight - 4;
                // The extra 64 pixels let text run somewhat past a fixed column without being cut
                // at its edge; the next column still starts at x + width.
                painter->drawText(QRect(x, top, std::max(width, 1) + 64, metrics.height()), Qt::AlignLeft | Qt::AlignTop,
                                  FromScriptBytes(column.Text));
            }
            x += width;
        }
        if (ShowTreeLines) {
            painter->setPen(clSilver);
            const int middle = r.top() + r.height() / 2;
            for (const TCodeCompletionLevelStackEntry& entry : row.Levels) {
                const int lx = r.left() + (entry.Level - 1) * LevelIndent + TreeLineOffset;
                // A level's vertical line starts at the middle of the row that enters it, ends at
                // the middle of the row that leaves it and runs the full height of the rows
                // between. A row that does both gets only the short horizontal tick.
                const int y1 = entry.Entering ? middle : r.top();
                const int y2 = entry.Leaving ? middle : r.bottom();
                painter->drawLine(lx, y1, lx, y2);
                if (entry.Entering || entry.Leaving)
                    painter->drawLine(lx, middle, lx + TreeTickLength, middle);
            }
        }
        painter->restore();
    }

private:
    TIDECodeCompletionListBox* FList;
};

}  // namespace

QFont PopupFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    return font;
}

int GetMemoTextWidth(const QPlainTextEdit& memo)
{
    const QFontMetrics metrics(memo.font());
    int width = -1;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next())
        width = std::max(width, metrics.horizontalAdvance(block.text()));
    return width;
}

int GetMemoTextHeight(const QPlainTextEdit& memo)
{
    return memo.document()->blockCount() * QFontMetrics(memo.font()).height();
}

std::unique_ptr<TRunTime> MakeEditorRunTime(const TRunTimeClass& runTimeClass, bool monitor)
{
    std::unique_ptr<TRunTime> runTime = runTimeClass ? runTimeClass() : std::make_unique<TRunTime>();
    // The class makes its monitors through an instance of itself.
    if (monitor)
        runTime = runTime->NewMonitor();
    // Only an empty path is filled in, so a class that sets its own keeps it.
    if (runTime->SearchPath.empty())
        runTime->SearchPath = ScriptLibraryPath;
    return runTime;
}

// Opens a level on this row; a LeaveLevel on the list has to close it, and rows added in between
// carry it along.
void TCodeCompletionRow::EnterLevel() { Levels.push_back({Level, true, false}); }

TCodeCompletionColumn& TCodeCompletionRow::AddColumn(std::string text, int textHeight, uint8_t textStyle,
                                                     QColor textColor, int size)
{
    Columns.push_back({std::move(text), textHeight, textStyle, textColor, size});
    return Columns.back();
}

TIDECodeCompletionListBox::TIDECodeCompletionListBox(QWidget* parent)
    : QListView(parent), FModel(new QStandardItemModel(this))
{
    setModel(FModel);
    setItemDelegate(new TCompletionDelegate(this));
    setUniformItemSizes(false);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

TCodeCompletionRow& TIDECodeCompletionListBox::AddRow(int level, bool selectable, int height, QColor color)
{
    TCodeCompletionRow row;
    row.Level = level;
    row.Selectable = selectable;
    row.Height = height;
    row.Color = color;
    // The levels that the previous row left open pass on to this one, neither entered nor left
    // here, so their lines run on through it.
    if (!Rows.empty())
        for (const TCodeCompletionLevelStackEntry& entry : Rows.back().Levels)
            if (!entry.Leaving)
                row.Levels.push_back({entry.Level, false, false});
    if (ShowLevelIndent)
        row.AddColumn({}, 0, 0, WindowTextColor(), level * LevelIndent);
    Rows.push_back(std::move(row));
    return Rows.back();
}

void TIDECodeCompletionListBox::LeaveLevel()
{
    // Closes the innermost level still open on the last row, passing over those already closed
    // there. When a heading has nothing under it, its row both enters and leaves; when nested
    // levels end together, one row closes several. An unpaired call ends in the exception.
    if (!Rows.empty())
        for (auto it = Rows.back().Levels.rbegin(); it != Rows.back().Levels.rend(); ++it)
            if (!it->Leaving) {
                it->Leaving = true;
                return;
            }
    throw std::logic_error("Cannot leave level");
}

void TIDECodeCompletionListBox::FillControl()
{
    FModel->clear();
    for (const TCodeCompletionRow& row : Rows) {
        auto* item = new QStandardItem;
        item->setFlags(row.Selectable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
        FModel->appendRow(item);
    }
    int first = -1;
    for (size_t i = 0; i < Rows.size() && first < 0; ++i)
        if (Rows[i].Selectable)
            first = static_cast<int>(i);
    Select(first);
}

// Adds a type depth-first: heading, parent, included types, then its own fields. Code 0 is a type
// asked for, 1 a parent and 2 an included type; it decides the heading's size and colour. The
// filter drops fields only, so headings stay even when nothing under them matches. The form must
// not be null.
void TIDECodeCompletionListBox::FillType(const TType* form, int code, int level)
{
    TCodeCompletionRow& header = AddRow(level, false, code == 0 ? 20 : 16, WindowColor());
    if (code == 0)
        header.AddColumn(form->Name, 14, fsBold, clGreen);
    else
        header.AddColumn(form->Name, 12, fsBold, clGray);
    header.EnterLevel();
    if (form->Parent != nullptr)
        FillType(form->Parent, 1, level + 1);
    for (const TType* included : form->Includes)
        FillType(included, 2, level + 1);
    const bool ownFields =
        std::any_of(form->Fields.begin(), form->Fields.end(), [](const TField& f) { return f.Tag == ftLocal; });
    if (ownFields) {
        AddRow(level + 1, false, 16, WindowColor()).AddColumn(form->Name, 11, 0, clGray);
        for (const TField& field : form->Fields) {
            if (field.Tag != ftLocal || !StartsWith(field.Name, Filter))
                continue;
            TCodeCompletionRow& row = AddRow(level + 1, true, 16, WindowColor());
            if (field.Form != nullptr && field.Form->Tag == tgFunction) {
                row.FillText = field.Name + "()";
                // The offset lies between the parentheses: for "Area" the fill text is "Area()"
                // and the offset 5.
                row.FillOffset = static_cast<int>(field.Name.size()) + 1;
                row.AddColumn("def", 11, 0, clGreen, 24);
                row.AddColumn(field.Name, 11, fsBold, WindowTextColor());
                row.AddColumn(PrototypeToText(field.Form), 11, 0, WindowTextColor());
                if (field.Form->FunctionImported)
                    row.AddColumn(" external", 11, 0, clMaroon);
            } else {
                row.FillText = field.Name;
                row.FillOffset = static_cast<int>(field.Name.size());
                row.AddColumn("var", 11, 0, clOlive, 24);
                row.AddColumn(field.Name, 11, fsBold, WindowTextColor());
                row.AddColumn(TypeToText(field.Form), 11, 0, WindowTextColor());
            }
        }
    }
    LeaveLevel();
}

// Lists a scope's matching symbols and then, one level deeper, its outer scope or, at the end of
// that chain, the imported ones. Code 0 is the scope asked for, 1 an outer scope and 2 an imported
// one.
void TIDECodeCompletionListBox::FillScope(TSymbolTable* scope, int code, int level)
{
    // This return comes before the heading is added, so no level is left open.
    if ((code == 1 || code == 2) && scope->Parent != nullptr &&
        std::none_of(scope->Symbols.begin(), scope->Symbols.end(),
                     [this](const std::unique_ptr<TSymbol>& s) { return StartsWith(s->Name, Filter); }))
        return;
    TCodeCompletionRow& header = AddRow(level, false, code == 0 ? 20 : 16, WindowColor());
    if (code == 0)
        header.AddColumn(scope->Name, 14, fsBold, clGreen);
    else
        header.AddColumn(scope->Name, 12, fsBold, clGray);
    header.EnterLevel();
    for (const std::unique_ptr<TSymbol>& symbol : scope->Symbols) {
        if (!StartsWith(symbol->Name, Filter))
            continue;
        const std::string& name = symbol->Name;
        if (symbol->Tag == stVariable) {
            const auto* variable = static_cast<const TVariable*>(symbol.get());
            // A variable without a Form shows its StaticForm; when both are null the row has the
            // name without a type.
            const TType* form = variable->Form != nullptr ? variable->Form : variable->StaticForm;
            TCodeCompletionRow& row = AddRow(level, true, 16, WindowColor());
            if (form != nullptr && form->Tag == tgFunction) {
                row.FillText = name + "()";
                row.FillOffset = static_cast<int>(name.size()) + 1;
                row.AddColumn("def", 11, 0, clGreen, 64);
                row.AddColumn(name, 11, fsBold, WindowTextColor());
                row.AddColumn(PrototypeToText(form), 11, 0, WindowTextColor());
                if (form->FunctionImported)
                    row.AddColumn(" external", 11, 0, clMaroon);
            } else {
                row.FillText = name;
                row.FillOffset = static_cast<int>(name.size());
                row.AddColumn("var", 11, 0, clOlive, 64);
                row.AddColumn(name, 11, fsBold, WindowTextColor());
                row.AddColumn(TypeToText(form), 11, 0, WindowTextColor());
            }
        } else if (symbol->Tag == stEnumValue) {
            TCodeCompletionRow& row = AddRow(level, true, 16, WindowColor());
            row.FillText = name;
            row.FillOffset = static_cast<int>(name.size());
            row.AddColumn("enum", 11, 0, clMaroon, 32);
        } else if (symbol->Tag == stType && static_cast<const TType*>(symbol.get())->Tag == tgStructure) {
            TCodeCompletionRow& row = AddRow(level, true, 16, WindowColor());
            row.FillText = name;
            row.FillOffset = static_cast<int>(name.size());
            row.AddColumn("class", 11, 0, clNavy, 64);
            row.AddColumn(name, 11, fsBold, WindowTextColor());
        }
    }
    // Imports are listed only at the end of the parent chain, last import first. An imported scope
    // without a parent stops here, so its own imports are not followed and two such scopes that
    // import each other do not recurse.
    if (scope->Parent != nullptr)
        FillScope(scope->Parent, 1, level + 1);
    else if (code != 2)
        for (auto it = scope->Imported.rbegin(); it != scope->Imported.rend(); ++it)
            FillScope(*it, 2, level + 1);
    LeaveLevel();
}

void TIDECodeCompletionListBox::FillAsType(const TType* form, const std::string& filter)
{
    Filter = filter;
    Rows.clear();
    // Change makes the same test before it calls and shows a message instead.
    if (form == nullptr || form->Tag != tgStructure)
        throw std::logic_error("Not a structure");
    FillType(form, 0, 1);
    FillControl();
}

void TIDECodeCompletionListBox::FillAsScope(TSymbolTable* scope, const std::string& filter)
{
    Filter = filter;
    Rows.clear();
    FillScope(scope, 0, 1);
    FillControl();
}

void TIDECodeCompletionListBox::FillAsTypes(const std::vector<TType*>& types, const std::string& filter)
{
    Filter = filter;
    Rows.clear();
    for (const TType* type : types)
        FillType(type, 0, 1);
    FillControl();
}

bool TIDECodeCompletionListBox::GetFillInfo(std::string& fillText, int& fillOffset) const
{
    const int selected = Selected();
    if (selected < 0)
        return false;
    const TCodeCompletionRow& row = Rows[static_cast<size_t>(selected)];
    // The filter is already in the text, so only the rest is handed out. With filter "Ar" and a
    // row for "Area()" with offset 5, the text is "ea()" and the offset 3, again between the
    // parentheses.
    fillText = row.FillText.substr(std::min(Filter.size(), row.FillText.size()));
    fillOffset = row.FillOffset - static_cast<int>(Filter.size());
    return true;
}

void TIDECodeCompletionListBox::CalculateSize(int& maxWidth, int& maxHeight) const
{
    maxWidth = -1;
    maxHeight = 0;
    for (const TCodeCompletionRow& row : Rows) {
        int width = 0;
        for (const TCodeCompletionColumn& column : row.Columns)
            width += ColumnWidth(column);
        maxWidth = std::max(maxWidth, width);
        maxHeight += row.Height;
    }
}

int TIDECodeCompletionListBox::Selected() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

void TIDECodeCompletionListBox::Select(int row)
{
    // Clearing first makes a row out of range mean no selection. Whether the row is selectable is
    // not tested here; the callers do that.
    selectionModel()->clearSelection();
    if (row < 0 || row >= static_cast<int>(Rows.size()))
        return;
    const QModelIndex index = FModel->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void TIDECodeCompletionListBox::DoDown()
{
    // With nothing selected the search starts at row 0. When no selectable row follows, the
    // selection stays where it is.
    for (int i = Selected() + 1; i < static_cast<int>(Rows.size()); ++i)
        if (Rows[static_cast<size_t>(i)].Selectable) {
            Select(i);
            return;
        }
}

void TIDECodeCompletionListBox::DoUp()
{
    const int start = Selected();
    for (int i = start - 1; i >= 0 && start >= 0; --i)
        if (Rows[static_cast<size_t>(i)].Selectable) {
            Select(i);
            return;
        }
}

void TIDECodeCompletionListBox::DoPageDown()
{
    const int start = Selected();
    int reached = start;
    // Moves to the first selectable row at least 8 rows on, or else to the last selectable one:
    // from row 3 it takes the first one from row 11 on. Headings count as rows.
    for (int i = start + 1; i < static_cast<int>(Rows.size()) && reached < start + 8; ++i)
        if (Rows[static_cast<size_t>(i)].Selectable)
            reached = i;
    if (reached != start)
        Select(reached);
}

void TIDECodeCompletionListBox::DoPageUp()
{
    const int start = Selected();
    if (start < 0)
        return;
    int reached = start;
    // The mirror of DoPageDown: from row 20 it takes the nearest selectable row at index 12 or
    // less, or else the topmost selectable one.
    for (int i = start - 1; i >= 0 && reached > start - 8; --i)
        if (Rows[static_cast<size_t>(i)].Selectable)
            reached = i;
    if (reached != start)
        Select(reached);
}

bool TIDECodeCompletionListBox::PerformKeyDown(int key)
{
    switch (key) {
    // True means that the key belongs to the list, even when the selection could not move.
    case Qt::Key_PageUp: DoPageUp(); return true;
    case Qt::Key_PageDown: DoPageDown(); return true;
    case Qt::Key_Up: DoUp(); return true;
    case Qt::Key_Down: DoDown(); return true;
    default: return false;
    }
}

void TIDECodeCompletionListBox::mousePressEvent(QMouseEvent* event)
{
    // The base class is not called, so a click on a heading or below the rows leaves the selection
    // alone.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && Rows[static_cast<size_t>(index.row())].Selectable)
        Select(index.row());
}

void TIDECodeCompletionListBox::mouseDoubleClickEvent(QMouseEvent*)
{
    // Qt sends a press before the double click, so a selectable row under the mouse is already
    // selected; over a heading the earlier selection is chosen.
    if (OnChoose)
        OnChoose();
}

TIDECodeCompletionForm::TIDECodeCompletionForm(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    // Typing has to go on in the editor while the popup is open, so neither the window nor its two
    // children take the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFont(PopupFont());
    setAutoFillBackground(true);
    lxInformation = new TIDECodeCompletionListBox(this);
    lxInformation->setFont(font());
    lxInformation->OnChoose = [this] { DoInsertText(); };
    meErrorMessage = new QPlainTextEdit(this);
    meErrorMessage->setReadOnly(true);
    meErrorMessage->setFrameShape(QFrame::NoFrame);
    meErrorMessage->setLineWrapMode(QPlainTextEdit::NoWrap);
    meErrorMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    meErrorMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    meErrorMessage->setFocusPolicy(Qt::NoFocus);
    meErrorMessage->setFont(font());
    meErrorMessage->document()->setDocumentMargin(2);
    meErrorMessage->hide();
}

TIDECodeCompletionForm::~TIDECodeCompletionForm() = default;

TPopupRunTime::TPopupRunTime() = default;
TPopupRunTime::~TPopupRunTime() = default;

void TPopupRunTime::CreateRunTime(TRunTime* live)
{
    // RunTime only points to what OwnRunTime holds, so both paths below have to set it again after
    // this.
    OwnRunTime.reset();
    if (live != nullptr) {
        // What the popup's evaluations leave stays with its monitor.
        OwnRunTime = live->NewMonitor();
        OwnRunTime->CopyFrom(*live);
        RunTime = OwnRunTime.get();
        return;
    }
    OwnRunTime = MakeEditorRunTime(RunTimeClass);
    RunTime = OwnRunTime.get();
    // The outcome is not tested here: Change later takes a null Scope as a failed preparation and
    // shows the error kept in RunResults.
    RunTime->InitializeTypeInference(SourceFile, SourceLine, SourceText);
}

void TPopupRunTime::FreeRunTime()
{
    OwnRunTime.reset();
    // Change relies on this null to know that there is no runtime.
    RunTime = nullptr;
}

void TIDECodeCompletionForm::ShowMessage(const std::string& text)
{
    meErrorMessage->setPlainText(FromScriptBytes(text));
}

void TIDECodeCompletionForm::ShowErrorResults(const TRunTime& runTime)
{
    ShowMessage(ErrorResultsText(runTime.RunResults));
}

// Refills the popup for the section and tells whether there is still something to complete. A
// section that became empty after the start gives false; any other gives true, also when only a
// message can be shown. Without a runtime, a section that splits leaves the content as it is.
bool TIDECodeCompletionForm::Change(const std::string& textSection, bool start)
{
    std::string expression, filter;
    if (!SplitTextSection(textSection, expression, filter)) {
        ShowMessage("Could not parse text section: " + textSection);
        SetMode(1);
        return true;
    }
    const bool answer = start || !textSection.empty();
    if (!answer || RunTime == nullptr)
        return answer;
    if (CodeCompletionTypes) {
        SetMode(0);
        lxInformation->Rows.clear();
        if (!expression.empty()) {
            lxInformation->Filter = filter;
            for (TType* type : Types) {
                // The expression is looked up inside each type in turn, and the type is left again
                // whatever the outcome, so that the types do not pile up. Types where the lookup
                // fails or finds no structure add no rows, and no message appears.
                RunTime->EnterWithType(type);
                TType* found = RunTime->GetTypeOfTextSection(expression, false);
                RunTime->LeaveWithType();
                if (RunTime->RunResults.ErrorClass == ecNone && found != nullptr && found->Tag == tgStructure)
                    lxInformation->FillType(found, 0, 1);
            }
        } else {
            lxInformation->Filter = textSection;
            for (TType* type : Types)
                lxInformation->FillType(type, 0, 1);
        }
        lxInformation->FillControl();
        return true;
    }
    if (!expression.empty()) {
        TType* type = RunTime->GetTypeOfTextSection(expression, Evaluate);
        // The error is tested before the type, so that a failed lookup shows its own message and
        // not the general one below.
        if (RunTime->RunResults.ErrorClass != ecNone) {
            ShowErrorResults(*RunTime);
            SetMode(1);
        } else if (type == nullptr) {
            ShowMessage("Could not determine type of expression");
            SetMode(1);
        } else if (type->Tag == tgStructure) {
            SetMode(0);
            lxInformation->FillAsType(type, filter);
        } else {
            ShowMessage("Type " + type->Name + " not a structure");
            SetMode(1);
        }
        return true;
    }
    if (RunTime->Scope != nullptr) {
        SetMode(0);
        lxInformation->FillAsScope(RunTime->Scope, filter);
    } else {
        ShowMessage(InitializationErrorText(RunTime->RunResults));
        SetMode(1);
    }
    return true;
}

void TIDECodeCompletionForm::SetMode(int mode)
{
    Mode = mode;
    lxInformation->setVisible(mode == 0);
    meErrorMessage->setVisible(mode == 1);
    if (mode == 1) {
        // A new cursor stands at the start of the document, so a long message is shown from its
        // beginning.
        QTextCursor cursor(meErrorMessage->document());
        meErrorMessage->setTextCursor(cursor);
        meErrorMessage->ensureCursorVisible();
    }
}

void TIDECodeCompletionForm::GetReqControlSize(int& reqWidth, int& reqHeight)
{
    int maxWidth = 0, maxHeight = 0;
    lxInformation->CalculateSize(maxWidth, maxHeight);
    reqWidth = maxWidth + 4 + 32;
    reqHeight = std::min(maxHeight, MaxCompletionHeight);
}

void TIDECodeCompletionForm::AdjustPlacement()
{
    int width = 0, height = 0;
    if (Mode == 0) {
        GetReqControlSize(width, height);
    } else {
        width = GetMemoTextWidth(*meErrorMessage) + 12;
        height = GetMemoTextHeight(*meErrorMessage) + 8;
    }
    QScreen* screen = QGuiApplication::screenAt(Position);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    int x = Position.x(), y = Position.y();
    // QRect::right() is the last pixel inside, hence the + 1. A popup that does not fit is flipped
    // to the other side of Position: at x 1800 with width 300 on a desktop ending at 1920 it moves
    // to 1500. The same is done upwards for y.
    if (x + width > desktop.right() + 1)
        x -= width;
    if (y + height > desktop.bottom() + 1)
        y -= height;
    setGeometry(x, y, width, height);
    lxInformation->setGeometry(0, 0, width, height);
    meErrorMessage->setGeometry(0, 0, width, height);
}

void TIDECodeCompletionForm::MakeVisible() { show(); }

void TIDECodeCompletionForm::Stop()
{
    hide();
    // From here on Change finds no runtime, so CreateRunTime is needed before the popup can look
    // up names again.
    FreeRunTime();
}

void TIDECodeCompletionForm::DoInsertText()
{
    std::string text;
    int offset = 0;
    // text is a copy, so it stays valid if the handler stops or refills the popup.
    if (lxInformation->GetFillInfo(text, offset) && OnInsertText)
        OnInsertText(text, offset);
}

bool TIDECodeCompletionForm::PerformKeyDown(int key)
{
    // While a message is shown the keys are left to the caller.
    return Mode == 0 && lxInformation->PerformKeyDown(key);
}

bool TIDECodeCompletionForm::PerformKeyPress(char key)
{
    if (key != '\r')
        return false;
    // Enter is taken even when there is nothing to insert, as while a message is shown.
    if (Mode == 0 && lxInformation->Selected() >= 0)
        DoInsertText();
    return true;
}

}  // namespace vialtro
