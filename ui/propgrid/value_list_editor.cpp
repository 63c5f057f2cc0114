/*
 * Keeps a two-column grid of names and values on top of a list of "name=value" lines and a
 * parallel list of records that tie rows to properties. InsertPropertyRow appends a line and its
 * record together, and the two lists must stay in the same order. Changes to the lines are framed
 * by Changing, which puts the editor's text away, and Changed, which refreshes the grid. Typed
 * text goes through CommitEditorText and SetEditText into the line, with refreshes held back
 * meanwhile. A mouse press chooses between sizing, row moving, editing and selecting, and the move
 * and release handlers carry on from the state it left.
 */
#include "ui/propgrid/value_list_editor.h"

#include "properties/general_property.h"
#include "properties/object_property.h"
#include "properties/property_editor.h"
#include "properties/value_kinds.h"
#include "ui/propgrid/inspector_drawing.h"
#include "ui/propgrid/pick_list_painter.h"
#include "ui/propgrid/property_button_images.h"
#include "ui/propgrid/qt_prop_canvas.h"

#include <QApplication>
#include <QHelpEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace vialtro::propgrid {
namespace {

// The band is centred on the border: for a border at 120 with a line of 0 or 1 pixel it covers 117
// to 123.
constexpr int MinSizingBand = 7;

int Scaled(int n, double scale) { return static_cast<int>(std::nearbyint(n * scale)); }

}  // namespace

// ---- the lines ---------------------------------------------------------------------

TValueListStrings::TLine TValueListStrings::Split(const std::string& line)
{
    TLine l;
    // The first equals sign splits the line. HasEquals tells "=x", an empty name, from "x", no
    // name at all, so that Get can give back the same line.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
        l.Value = line;
        return l;
    }
    l.HasEquals = true;
    l.Name = line.substr(0, eq);
    l.Value = line.substr(eq + 1);
    return l;
}

std::string TValueListStrings::Get(int i) const
{
    // at throws std::out_of_range for a bad index; a negative one turns into a huge size_t and is
    // caught as well.
    const TLine& l = FLines.at(static_cast<size_t>(i));
    return l.HasEquals ? l.Name + "=" + l.Value : l.Value;
}

// Finds the first exact match, case included. Lines without an equals sign have no name and are
// passed over, even when an empty name is sought.
int TValueListStrings::IndexOfName(const std::string& name) const
{
    for (size_t i = 0; i < FLines.size(); ++i)
        if (FLines[i].HasEquals && FLines[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

bool TValueListStrings::KeyIsValid(const std::string& key, bool raiseError) const
{
    // An equals sign in the key throws whatever raiseError says, since the line could not be split
    // back into the same key. raiseError decides only whether a duplicate throws or returns false.
    if (key.find('=') != std::string::npos)
        throw EInvalidGridOperation("Key may not contain equals sign (\"=\")");
    // FEditor is the grid here, not the in-place editor that the grid itself calls FEditor.
    // Without a grid or without keyUnique duplicates are allowed, and empty keys may always
    // repeat.
    if (!FEditor || !(FEditor->KeyOptions() & keyUnique) || key.empty())
        return true;
    if (IndexOfName(key) < 0)
        return true;
    if (raiseError)
        throw EInvalidGridOperation("A key with the name of \"" + key + "\" already exists");
    return false;
}

void TValueListStrings::Put(int i, const std::string& line)
{
    TLine l = Split(line);
    // The line's own name does not count as a duplicate, so a new value under the same key passes.
    // The check comes before Changing, so a refused key leaves the lines and the editor alone.
    if (const int existing = IndexOfName(l.Name); l.HasEquals && existing >= 0 && existing != i)
        KeyIsValid(l.Name, true);
    Changing();
    FLines.at(static_cast<size_t>(i)) = std::move(l);
    Changed();
}

void TValueListStrings::Insert(int i, const std::string& line)
{
    TLine l = Split(line);
    if (l.HasEquals)
        KeyIsValid(l.Name, true);
    // From here the change goes ahead: a duplicate key has already thrown, before the editor was
    // hidden.
    Changing();
    FLines.insert(FLines.begin() + i, std::move(l));
    Changed();
}

int TValueListStrings::Add(const std::string& line)
{
    Insert(Count(), line);
    return Count() - 1;
}

void TValueListStrings::Delete(int i)
{
    Changing();
    // erase does not check its range as at does, so the caller must pass a valid index.
    FLines.erase(FLines.begin() + i);
    Changed();
}

void TValueListStrings::Exchange(int i, int j)
{
    Changing();
    std::swap(FLines.at(static_cast<size_t>(i)), FLines.at(static_cast<size_t>(j)));
    Changed();
}

void TValueListStrings::Clear()
{
    Changing();
    FLines.clear();
    Changed();
}

void TValueListStrings::EndUpdate()
{
    // Updates nest, and the outermost EndUpdate does the one refresh. Each call needs its
    // BeginUpdate, or the count never comes back to 0 at the right time.
    if (--FUpdateCount == 0)
        Changed();
}

// During an edit update the change comes from the editor's own text, so the editor is not hidden
// under the user's hands.
void TValueListStrings::Changing()
{
    // The editor's text goes to its cell before the lines change.
    if (FUpdateCount == 0 && FEditor && FEditor->InplaceEditor() && !FEditor->InEditUpdate())
        FEditor->HideEdit();
}

void TValueListStrings::Changed()
{
    if (FUpdateCount == 0 && FEditor)
        FEditor->Refresh();
}

// ---- the grid ----------------------------------------------------------------------

TValueListEditor::TValueListEditor(QWidget* parent) : TCustomGrid(parent)
{
    // 96 dots per inch count as scale 1, and the sizes below are given for that scale.
    const double s = logicalDpiX() / 96.0;
    FUpdateTextOnHide = true;
    FDrawLines = false;
    FRepaintWholeRows = true;
    setFrameShape(QFrame::NoFrame);
    SetColCount(2);
    SetRowCount(2);
    SetFixedCols(0);
    SetFixedRows(1);
    SetDefaultColWidth(Scaled(150, s));
    SetDefaultRowHeight(Scaled(18, s));
    resize(Scaled(306, s), Scaled(300, s));
    TCustomGrid::SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goEditing |
                            goAlwaysShowEditor | goThumbTracking);
    ButtonWidth = ButtonHeight = Scaled(16, s);
}

// The properties may be gone before the grid: their Data is left alone.
TValueListEditor::~TValueListEditor() = default;

// ---- rows ----

int TValueListEditor::InsertPropertyRow(const std::string& value, int height, TRowDataTag tag,
                                        TObjectProperty* property)
{
    // Count and height grow in both modes, so a measuring pass and a real fill give the same
    // totals: heights of 1, 21 and 18 make 40. A measuring pass returns -1, which is no row
    // number, and leaves the property's Data as it was.
    ++FPropertyRowCount;
    FGridHeightEx += height;
    if (FCalculateHeightOnly)
        return -1;
    auto data = std::make_unique<TRowData>();
    data->Tag = tag;
    data->ObjectProperty = property;
    // Taken before the unique_ptr is moved away. RowDataList owns the record from then on, and the
    // property's Data is a bare pointer that Clear has to reset.
    TRowData* record = data.get();
    const int row = AppendRow(std::string(), value, std::move(data));
    SetRowHeight(row, height);
    if (property)
        property->Data = record;
    return row;
}

int TValueListEditor::AppendRow(const std::string& keyName, const std::string& value,
                                std::unique_ptr<TRowData> data)
{
    // The record first: the refresh after the new line may paint it.
    if (data)
        RowDataList.push_back(std::move(data));
    FStrings.BeginUpdate();
    // InsertPropertyRow passes an empty name, so its lines begin with the equals sign. Empty keys
    // are exempt from keyUnique, and a value with its own equals signs survives because only the
    // first one splits.
    const int index = FStrings.Add(keyName + "=" + value);
    FStrings.EndUpdate();
    return index + FixedRows();
}

void TValueListEditor::DeleteRow(int row)
{
    if (FDeleting)
        return;
    FDeleting = true;
    try {
        const int index = row - FixedRows();
        if (Row() >= RowCount() - 1 && FStrings.Count() > 1)
            MoveCurrent(Col(), Row() - 1, false);
        if (index >= 0 && index < FStrings.Count())
            FStrings.Delete(index);
    } catch (...) {
        FDeleting = false;
        throw;
    }
    FDeleting = false;
}

void TValueListEditor::Clear()
{
    // The editor goes first, while its row still exists, so that losing the focus cannot fill it
    // again from a row being removed. The two cached pointers lead into that row and go with it.
    DestroyEditor();
    FEditorPropertyEditor = nullptr;
    FEditorRowData = nullptr;
    // Reads through the property pointers, so the properties must still be alive here. A property
    // whose Data already points to another record keeps it.
    for (auto& data : RowDataList)
        if (data->ObjectProperty && data->ObjectProperty->Data == data.get())
            data->ObjectProperty->Data = nullptr;
    RowDataList.clear();
    // The records are gone before the lines, so the refresh that this causes finds no property
    // behind the row that is left.
    FStrings.Clear();
    // This pointer is compared by address only. If it were kept, a new property at the same
    // address would pass for the old one and show no hint of its own.
    LastHintElement = nullptr;
    FPressedRow = -1;
    FPropertyRowCount = 0;
    FGridHeightEx = 0;
}

void TValueListEditor::Refresh()
{
    // While the editor's text is being stored, a refresh would refill the editor it comes from.
    // EndEditUpdate makes up for it if the number of lines changed.
    if (FEditUpdate > 0)
        return;
    AdjustRowCount();
    viewport()->update();
    InvalidateEditor();
}

void TValueListEditor::AdjustRowCount()
{
    // One row beyond the fixed ones always remains: with no title row, no lines give 1 row; with
    // one title row, five lines give 6.
    const int wanted = FStrings.Count() > 0 ? FStrings.Count() + FixedRows() : FixedRows() + 1;
    if (wanted == RowCount())
        return;
    // The current row is brought inside the new range before the rows are cut, so it does not
    // point past the end.
    if (Row() >= wanted)
        MoveCurrent(Col(), wanted - 1, false);
    SetRowCount(wanted);
}

TPropertyEditor* TValueListEditor::GetRowPropertyEditor(int row)
{
    // Null is an ordinary answer here, given for headings, the dummy row and rows outside the
    // records. Callers have to test for it.
    if (FStrings.Count() == 0 || row < 0 || row >= GetRowCount())
        return nullptr;
    TRowData& data = GetRowData(row);
    if (data.Tag != rdProperty)
        return nullptr;
    auto* property = dynamic_cast<TGeneralProperty*>(data.ObjectProperty);
    return property ? property->PropertyEditor : nullptr;
}

const std::string& TValueListEditor::CellText(int row) const
{
    const int index = row - FixedRows();
    // FEmpty is a member, so a row outside the lines can still be answered by reference.
    return index >= 0 && index < FStrings.Count() ? FStrings.Value(index) : FEmpty;
}

void TValueListEditor::SetRow(int row)
{
    // A row outside the grid means that no row is current. Row() keeps its old number, so
    // FNoCurrent is what makes CanEditModify refuse until a later move clears it.
    if (row < 0 || row >= RowCount()) {
        FNoCurrent = true;
        HideEdit();
        viewport()->update();
        return;
    }
    // Cleared before the move, since the editor is allowed to show only when a row is current.
    FNoCurrent = false;
    MoveCurrent(1, row, true);
}

// ---- cells ----

std::string TValueListEditor::Cell(int c, int r) const
{
    if (r == 0 && (FDisplayOptions & doColumnTitles))
        return c >= 0 && c < static_cast<int>(TitleCaptions.size()) ? TitleCaptions[static_cast<size_t>(c)]
                                                                    : std::string();
    const int index = r - FixedRows();
    if (index < 0 || index >= FStrings.Count())
        return {};
    return c == 0 ? FStrings.Name(index) : FStrings.Value(index);
}

void TValueListEditor::SetCell(int c, int r, const std::string& value)
{
    // The whole line is rebuilt from the new cell and its neighbour, always with an equals sign:
    // storing "x" as the value of the line "plain" makes it "=x". A row outside the lines appends
    // a new line.
    const std::string line = c == 0 ? value + "=" + Cell(1, r) : Cell(0, r) + "=" + value;
    const int index = r - FixedRows();
    if (index >= 0 && index < FStrings.Count())
        FStrings.Put(index, line);
    else
        FStrings.Add(line);
}

void TValueListEditor::SetStrings(const std::vector<std::string>& lines)
{
    // Inside the update Changing does not write the editor's text back, so uncommitted typing is
    // dropped and does not land in the new lines. The grid refreshes once, at the end.
    FStrings.BeginUpdate();
    FStrings.Clear();
    for (const std::string& line : lines)
        FStrings.Add(line);
    FStrings.EndUpdate();
}

// ---- options ----

void TValueListEditor::SetOptions(TGridOptions options)
{
    // Refused before the base class sees it, so the present options stay as they are.
    if (options & goColMoving)
        throw EInvalidGridOperation("goColMoving is not a supported option");
    TCustomGrid::SetOptions(options);
}

void TValueListEditor::SetDisplayOptions(TDisplayOptions options)
{
    // The exclusive or is set when the titles are switched on or off; otherwise the fixed rows are
    // left alone. Two rows are ensured before one is fixed, which leaves a row below the titles.
    if ((options ^ FDisplayOptions) & doColumnTitles) {
        if (options & doColumnTitles) {
            if (RowCount() < 2)
                SetRowCount(2);
            SetFixedRows(1);
        } else {
            SetFixedRows(0);
        }
    }
    FDisplayOptions = options;
    AdjustColWidths();
    Refresh();
}

void TValueListEditor::SetKeyOptions(TKeyOptions options)
{
    // Both rules compare with the old options, and the first runs before the second. From none,
    // keyAdd becomes keyAdd with keyEdit; from both, a request for keyAdd alone loses it and gives
    // none.
    if ((FKeyOptions & keyEdit) && !(options & keyEdit))
        options &= static_cast<TKeyOptions>(~keyAdd);
    if (!(FKeyOptions & keyAdd) && (options & keyAdd))
        options |= keyEdit;
    // Without keyEdit the name column cannot hold the current cell, so the cell moves to the value
    // column.
    if (!(options & keyEdit) && Col() == 0)
        MoveCurrent(1, Row(), false);
    FKeyOptions = options;
}

void TValueListEditor::SetTitleCaptions(const std::vector<std::string>& captions)
{
    TitleCaptions = captions;
    Refresh();
}

void TValueListEditor::SetDropDownRows(int rows)
{
    // The number is kept for an editor made later, because CreateEditor copies it; an editor that
    // already exists is told at once. SetOnEditButtonClick works in the same way.
    FDropDownRows = rows;
    if (FEditor)
        FEditor->DropDownRows = rows;
}

void TValueListEditor::SetOnEditButtonClick(std::function<void()> handler)
{
    OnEditButtonClick = std::move(handler);
    if (FEditor)
        FEditor->OnEditButtonClick = OnEditButtonClick;
}

// ---- column widths ----

void TValueListEditor::AdjustColWidths()
{
    // SetColWidth leads back here through ColWidthsChanged, and the flag ends that round. Nothing
    // is done before the grid is visible; showEvent then catches up.
    if (FAdjustingColWidths || !isVisible() || !(FDisplayOptions & doAutoColResize) || ColCount() < 2)
        return;
    FAdjustingColWidths = true;
    const int client = viewport()->width();
    if (ColWidth(0) + ColWidth(1) != client) {
        // With doKeyColFixed the value column alone takes up the difference. Otherwise the width
        // is halved and the value column gets the odd pixel: 333 gives 166 and 167.
        if (FDisplayOptions & doKeyColFixed) {
            SetColWidth(1, client - ColWidth(0));
        } else {
            SetColWidth(0, client / 2);
            SetColWidth(1, ColWidth(0) + client % 2);
        }
    }
    FAdjustingColWidths = false;
}

void TValueListEditor::ColWidthsChanged()
{
    AdjustColWidths();
    // The nested changes made by AdjustColWidths arrive with the flag set and are not reported, so
    // one change from outside gives one call.
    if (!FAdjustingColWidths && OnColWidthsChanged)
        OnColWidthsChanged();
}

void TValueListEditor::resizeEvent(QResizeEvent* e)
{
    TCustomGrid::resizeEvent(e);
    AdjustColWidths();
}

void TValueListEditor::showEvent(QShowEvent* e)
{
    TCustomGrid::showEvent(e);
    AdjustColWidths();
}

// ---- editing ----

bool TValueListEditor::CanEditModify() const
{
    auto* self = const_cast<TValueListEditor*>(this);
    // Rows without a property editor, such as headings, are refused along with read-only ones. The
    // const_cast is there because GetRowPropertyEditor is not const.
    if (FNoCurrent || Row() < 0)
        return false;
    TPropertyEditor* editor = self->GetRowPropertyEditor(Row());
    return editor && editor->GetProperty() && !editor->GetProperty()->ReadOnly;
}

bool TValueListEditor::CanEditShow() const
{
    // Unlike the classic grid, only where the row's value may change.
    return (Options() & goEditing) && EditorMode() &&
           ((Options() & goAlwaysShowEditor) || hasFocus() || (FEditor && FEditor->hasFocus())) && CanEditModify();
}

TEditStyle TValueListEditor::GetEditStyle(int, int r)
{
    TPropertyEditor* editor = GetRowPropertyEditor(r);
    // No property editor counts as no attributes and gives a plain text field. If a property
    // offers both a list and a dialog, the list wins.
    const TEditorAttributes attrs = editor ? editor->GetAttributes() : 0;
    if (attrs & paEditList)
        return esPickList;
    if (attrs & paEditDialog)
        return esEllipsis;
    return esSimple;
}

std::string TValueListEditor::GetEditText(int c, int r)
{
    // The handler gets the cell's text by reference and may put another in its place for editing;
    // the line itself does not change.
    std::string text = Cell(c, r);
    if (OnGetEditText)
        OnGetEditText(c, r, text);
    return text;
}

void TValueListEditor::SetEditText(int c, int r, const std::string& text)
{
    if (OnSetEditText)
        OnSetEditText(c, r, text);
    // Holds back both the hiding in Changing and the refresh after the line is written, so the
    // editor survives the storing of its own text.
    BeginEditUpdate();
    if (Cell(c, r) != text)
        SetCell(c, r, text);
    EndEditUpdate();
}

void TValueListEditor::BeginEditUpdate()
{
    // The outermost call notes the number of lines. If SetCell had to append a line, the numbers
    // differ at the end and the grid is refreshed after all.
    if (FEditUpdate == 0)
        FCountSave = FStrings.Count();
    ++FEditUpdate;
}

void TValueListEditor::EndEditUpdate()
{
    if (--FEditUpdate == 0 && FStrings.Count() != FCountSave)
        Refresh();
}

void TValueListEditor::CommitEditorText(const std::string& text)
{
    // Cell and old text are taken before anything is stored, since afterwards there is nothing
    // left to compare with. The handler comes last because it may clear and refill the grid.
    const int c = Col(), r = Row();
    const std::string before = Cell(c, r);
    SetEditText(c, r, text);
    if (text != before && OnCommitEdit)
        OnCommitEdit(c, r);
}

void TValueListEditor::CommitCell()
{
    // The editor must stand on the current cell, or its text would be written into a cell it was
    // not typed for.
    if (!FEditor || InplaceCol() != Col() || InplaceRow() != Row())
        return;
    CommitEditorText(FEditor->Text());
}

bool TValueListEditor::RestoreCurrentRow()
{
    if (!FEditor || InplaceCol() < 0 || !FEditor->Modified())
        return false;
    const std::string text = FEditor->Text();
    FEditor->RestoreContents();
    // True is returned only if the text really changed back; typing something and undoing it by
    // hand gives false.
    if (FEditor->Text() == text)
        return false;
    FEditor->selectAll();
    return true;
}

void TValueListEditor::InvalidateEditor()
{
    // Forgets the editor's cell so that it is filled again.
    if (FEditor && InplaceCol() >= 0) {
        // Hiding normally stores the editor's text. Here the cell may have just received a new
        // value, which the old text would overwrite, so storing is switched off for the moment.
        const bool wasUpdating = FUpdateTextOnHide;
        FUpdateTextOnHide = false;
        HideEdit();
        FUpdateTextOnHide = wasUpdating;
    }
    UpdateEdit();
}

void TValueListEditor::DoOnValidate()
{
    // The handler gets the name and value stored in the lines, not the text still in the editor.
    // It may throw to refuse: mousePressEvent and DoExit then take the focus back and pass the
    // exception on.
    if (OnValidate && FEditor && InplaceCol() >= 0 && FEditor->Modified())
        OnValidate(Col(), Row(), Cell(0, Row()), Cell(1, Row()));
}

bool TValueListEditor::SelectCell(int c, int r)
{
    // Validation and commit come first, while Row() is still the row being left. An exception from
    // validation ends the move before anything is stored.
    DoOnValidate();
    if (FEditor)
        CommitCell();
    const bool agreed = TCustomGrid::SelectCell(c, r);
    // The name column is accepted only with whole-row selection or editable keys.
    return agreed && ((Options() & goRowSelect) || (FKeyOptions & keyEdit) || c > 0);
}

void TValueListEditor::CreateEditor()
{
    // The base class makes FEditor, which the lines below rely on.
    TCustomGrid::CreateEditor();
    FEditor->DropDownRows = FDropDownRows;
    FEditor->OnEditButtonClick = OnEditButtonClick;
    FEditor->OnGetPickListItems = [this](QListWidget& list) {
        if (Col() == 0 || !OnGetPickList)
            return;
        std::vector<std::string> values;
        OnGetPickList(Row(), values);
        for (const std::string& v : values)
            list.addItem(QString::fromStdString(v));
        // Set after the items are added. Without a cached property editor the painter is given a
        // null property.
        SetPickListPainter(list, FEditorPropertyEditor ? FEditorPropertyEditor->GetProperty() : nullptr);
    };
    FEditor->PaintValue = [this](QPainter& p, const QRect& r) {
        // Uses the pointers that PlaceEditor cached, so they must belong to the row on which the
        // editor stands.
        if (FEditorPropertyEditor && FEditorRowData)
            DrawPropertyEditorValue(p, r, FEditorRowData, *FEditorPropertyEditor, 0, false);
    };
    connect(FEditor, &QLineEdit::textChanged, this, [this] {
        if (OnEditorChange)
            OnEditorChange();
    });
    // Lets eventFilter see when the editor loses the focus, which does not pass through the grid's
    // own focusOutEvent.
    FEditor->installEventFilter(this);
}

void TValueListEditor::PlaceEditor(TInplaceEdit& editor, QRect& rect)
{
    const int row = Row();
    // Cached for painting and for double clicks. The pointers last until the editor is placed
    // again or Clear resets them.
    FEditorPropertyEditor = GetRowPropertyEditor(row);
    FEditorRowData = row >= 0 && row < GetRowCount() ? &GetRowData(row) : nullptr;
    if (editor.EditStyle() == esSimple) {
        // A plain text field is moved in by 8 pixels and centred by its font: in a cell 20 high
        // with a font 12 high, the top goes down by (20 - 12) / 2 - 1 = 3. Pick lists and dialog
        // fields keep the whole cell.
        rect.setLeft(rect.left() + 8);
        if (FEditorPropertyEditor)
            rect.setTop(rect.top() + (rect.height() - QFontMetrics(editor.font()).height()) / 2 - 1);
    }
    rect.setRight(rect.right() - 1);
    rect.setBottom(rect.bottom() - 1);
    // The highlight colour wins on a highlighted row. If the colour chosen is invalid, the editor
    // keeps the one it has.
    QColor color = PropertyValueEditorColor;
    if (HighlightCurrentRow && (KeepHighlight || editor.hasFocus()))
        color = PropertyValueEditorColorHighlight;
    if (color.isValid())
        editor.SetColor(color);
}

void TValueListEditor::EditorDoubleClicked()
{
    if (FEditorPropertyEditor && FEditorPropertyEditor->IsBoolean() && OnToggleProperty) {
        OnToggleProperty(Row());
        return;
    }
    if (FEditor)
        FEditor->DropDown();
}

bool TValueListEditor::EditorOpensListOnPress()
{
    // The list of a truth value does not open at the first press, which leaves the double click
    // free to toggle the value in EditorDoubleClicked.
    return FEditorPropertyEditor && !FEditorPropertyEditor->IsBoolean();
}

void TValueListEditor::RowMoved(int from, int to)
{
    // The line and the record go with the row.
    const int f = from - FixedRows(), t = to - FixedRows();
    if (f >= 0 && t >= 0 && f < GetRowCount() && t < GetRowCount()) {
        auto data = std::move(RowDataList[static_cast<size_t>(f)]);
        // The old place is removed before the insertion, so t is the final index in both
        // directions: moving 3 to 1 turns A B C D into A D B C.
        RowDataList.erase(RowDataList.begin() + f);
        RowDataList.insert(RowDataList.begin() + t, std::move(data));
    }
    if (f >= 0 && t >= 0 && f < FStrings.Count() && t < FStrings.Count()) {
        FStrings.BeginUpdate();
        // Swapping neighbours step by step carries the line to t and shifts those between by one,
        // which gives the same order as in the records.
        for (int i = f; i != t; i += f < t ? 1 : -1)
            FStrings.Exchange(i, f < t ? i + 1 : i - 1);
        FStrings.EndUpdate();
    }
    TCustomGrid::RowMoved(from, to);
}

// ---- keys ----

bool TValueListEditor::KeyDown(QKeyEvent& e)
{
    if (OnKeyDown && OnKeyDown(e))
        return true;
    return ClassicKeyDown(e);
}

bool TValueListEditor::ClassicKeyDown(QKeyEvent& e)
{
    const bool ctrl = e.modifiers() & Qt::ControlModifier;
    const int last = RowCount() - 1;
    // A page: the rows shown whole, at least one.
    int page = 0;
    for (int r = TopRow(), y = 0; r <= last; ++r) {
        y += RowHeight(r);
        if (y > viewport()->height())
            break;
        ++page;
    }
    // One row less than fit, so a row stays in view from page to page: 13 whole rows of 18 in 240
    // pixels give a page of 12.
    page = std::max(1, page - 1);
    const auto go = [&](int r) {
        // The lower bound cannot exceed the upper one, since AdjustRowCount keeps a row below the
        // fixed ones. The key counts as handled even if the row stays the same.
        r = std::clamp(r, FixedRows(), last);
        if (r != Row()) {
            FNoCurrent = false;
            FocusCell(Col(), r, !(e.modifiers() & Qt::ShiftModifier));
        }
        return true;
    };
    switch (e.key()) {
    case Qt::Key_Up:
        if (ctrl) {
            SetTopRow(TopRow() - 1);
            return true;
        }
        return go(Row() - 1);
    case Qt::Key_Down:
        if (ctrl) {
            SetTopRow(TopRow() + 1);
            return true;
        }
        return go(Row() + 1);
    case Qt::Key_PageUp:
        if (ctrl)
            return go(TopRow());
        SetTopRow(TopRow() - page);
        return go(Row() - page);
    case Qt::Key_PageDown:
        if (ctrl)
            return go(TopRow() + page);
        SetTopRow(TopRow() + page);
        return go(Row() + page);
    case Qt::Key_Home:
        // Without Ctrl the answer is false, so the key is left for others to handle; the same goes
        // for End.
        return ctrl && go(FixedRows());
    case Qt::Key_End:
        return ctrl && go(last);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (e.modifiers() & Qt::AltModifier)
            return false;
        // Two columns and the name column never current: row by row,
        // wrapping at the ends.
        return go(e.key() == Qt::Key_Backtab ? (Row() <= FixedRows() ? last : Row() - 1)
                                             : (Row() >= last ? FixedRows() : Row() + 1));
    case Qt::Key_F2:
        SetEditorMode(true);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without an editor always shown, Enter shows and hides it.
        // Enter typed in the editor commits there instead.
        if ((Options() & goAlwaysShowEditor) || (FEditor && FEditor->hasFocus()))
            return false;
        SetEditorMode(!EditorMode());
        return true;
    default:
        return false;
    }
}

// ---- sizing ----

bool TValueListEditor::IsRowResizable(int row)
{
    if (row < 0 || row >= GetRowCount())
        return false;
    TRowData& data = GetRowData(row);
    auto* property = data.Tag == rdProperty ? dynamic_cast<TGeneralProperty*>(data.ObjectProperty) : nullptr;
    return property && (property->GetAttributes() & paResizable);
}

TGridState TValueListEditor::CalcSizingState(const QPoint& p, int& index, int& sizingPos, int& sizingOfs)
{
    index = -1;
    const TGridOptions o = Options();
    if (!(o & (goColSizing | goRowSizing)))
        return gsNormal;
    const int lineX = (o & (goFixedVertLine | goVertLine)) ? GridLineWidth() : 0;
    const int lineY = (o & (goFixedHorzLine | goHorzLine)) ? GridLineWidth() : 0;
    // A band around each border, at least 7 pixels wide.
    const auto hit = [](int pos, int border, int line) {
        const int band = std::max(line, MinSizingBand);
        // With a line thicker than 7 pixels the band is the line itself, and the start is the
        // border.
        const int start = border - (band - line) / 2;
        return pos >= start && pos < start + band;
    };
    if (o & goColSizing) {
        int x = 0;
        for (int c = 0; c < ColCount() && x <= viewport()->width(); ++c) {
            // Jumps from the fixed columns to the first one scrolled into view, as the rows do
            // below: with one fixed row and TopRow 5, the rows visited are 0, 5, 6 and so on.
            if (c == FixedCols())
                c = std::max(c, LeftCol());
            x += ColWidth(c);
            if (hit(p.x(), x, lineX)) {
                index = c;
                sizingPos = x;
                // The distance from the pointer to the border is kept, so the border does not jump
                // to the pointer when the drag begins.
                sizingOfs = x - p.x();
                return gsColSizing;
            }
            x += lineX;
        }
    }
    if (o & goRowSizing) {
        int y = 0;
        for (int r = 0; r < RowCount() && y <= viewport()->height(); ++r) {
            if (r == FixedRows())
                r = std::max(r, TopRow());
            y += RowHeight(r);
            // A row that may not be sized is passed over and the search goes on. Columns are
            // tested first, so where both bands cross the column is sized.
            if (hit(p.y(), y, lineY) && IsRowResizable(r)) {
                index = r;
                sizingPos = y;
                sizingOfs = y - p.y();
                return gsRowSizing;
            }
            y += lineY;
        }
    }
    return gsNormal;
}

int TValueListEditor::SizedExtent(int pos) const
{
    // For a row starting at 100 with its border at 120, a press at 118 gives an offset of 2; with
    // the pointer at 128 the height is 128 + 2 - 100 = 30.
    return pos + FSizingOfs - FSizingStart;
}

int TValueListEditor::SizedRowHeight(int pos)
{
    int h = SizedExtent(pos);
    if (auto* property = dynamic_cast<TGeneralProperty*>(GetRowData(FSizingIndex).ObjectProperty)) {
        // A negative limit means none. The upper limit is applied last and wins if the two
        // contradict each other.
        if (const int least = property->GetVisualMinHeight(); least >= 0)
            h = std::max(h, least);
        if (const int most = property->GetVisualMaxHeight(); most >= 0)
            h = std::min(h, most);
    }
    return h;
}

// ---- rows on screen ----

QRect TValueListEditor::GetRowRect(int row) const
{
    const QRect first = CellRect(0, row);
    const QRect last = CellRect(ColCount() - 1, row);
    if (first.isEmpty() && last.isEmpty())
        return {};
    return first.united(last);
}

int TValueListEditor::RowAtY(int y) const
{
    int c = -1, r = -1;
    MouseCoord(QPoint(0, y), c, r);
    return r;
}

// ---- row buttons ----

void TValueListEditor::DrawButtons(QPainter& p, const QRect& r, int row)
{
    if (row < 0 || row >= GetRowCount())
        return;
    const QPoint mouse = viewport()->mapFromGlobal(QCursor::pos());
    // Buttons run from right to left, starting 4 pixels from the edge and 2 apart: with r.right()
    // at 299 and a width of 16 they start at 280 and 262. A hidden button takes no room.
    int left = r.right() + 1 - ButtonWidth - 4;
    for (TRowDataButton& b : GetRowData(row).Buttons) {
        if (!b.Visible)
            continue;
        b.BoundsLeft = left;
        b.BoundsTop = r.top() + (r.height() - ButtonHeight) / 2 + 1;
        b.BoundsWidth = ButtonWidth;
        b.BoundsHeight = ButtonHeight;
        // Drawing is what makes a button hittable: GetButton and CheckButtons use the bounds
        // stored here and ignore a button that was never drawn.
        b.Valid = true;
        b.Hot = QRect(b.BoundsLeft, b.BoundsTop, ButtonWidth, ButtonHeight).contains(mouse);
        const int shift = b.Pressed ? 1 : 0;
        DrawBitmapInColor(p, b.BoundsLeft + shift, b.BoundsTop + shift, PropertyButtonImage(b.IconIndex),
                          QColor::fromRgb(static_cast<QRgb>(b.Hot ? b.ColorHot : b.Color)));
        left -= ButtonWidth + 2;
    }
}

TRowDataButton* TValueListEditor::GetButton(int row, const QPoint& p)
{
    if (row < 0 || row >= GetRowCount())
        return nullptr;
    for (TRowDataButton& b : GetRowData(row).Buttons)
        if (b.Valid && b.Visible && QRect(b.BoundsLeft, b.BoundsTop, b.BoundsWidth, b.BoundsHeight).contains(p))
            return &b;
    return nullptr;
}

TRowDataButton* TValueListEditor::CheckButtons(int row, const QPoint& p)
{
    if (row < 0 || row >= GetRowCount())
        return nullptr;
    TRowDataButton* last = nullptr;
    bool changed = false;
    for (TRowDataButton& b : GetRowData(row).Buttons) {
        if (!b.Valid || !b.Visible)
            continue;
        const bool in = QRect(b.BoundsLeft, b.BoundsTop, b.BoundsWidth, b.BoundsHeight).contains(p);
        // Once the pointer has left, the press is over; coming back before the release does not
        // bring it back.
        if (b.Pressed && !in) {
            b.Pressed = false;
            changed = true;
        }
        if (b.Hot != in) {
            b.Hot = in;
            changed = true;
        }
        if (in)
            last = &b;
    }
    if (changed)
        InvalidateRow(row);
    return last;
}

void TValueListEditor::CheckButtons(const QPoint& p)
{
    // leaveEvent calls this with a point outside the viewport, which clears Hot and Pressed in all
    // rows.
    for (int r = 0; r < GetRowCount(); ++r)
        CheckButtons(r, p);
}

void TValueListEditor::UpdateHint(int row, const QPoint& p)
{
    TRowData& data = GetRowData(row);
    std::string hint;
    const void* element = nullptr;
    // On a property row the property's hint is used and the buttons are not asked. The row must
    // have a record, which the callers check.
    if (data.Tag == rdProperty && dynamic_cast<TGeneralProperty*>(data.ObjectProperty)) {
        if (PropertyHint)
            hint = PropertyHint(row);
        element = data.ObjectProperty;
    } else if (TRowDataButton* b = GetButton(row, p); b && b->Hot) {
        hint = b->Hint;
        element = b;
    }
    FHint = QString::fromStdString(hint);
    // An empty hint is not remembered, so a later pointer move over the same element asks again.
    if (hint.empty()) {
        QToolTip::hideText();
        LastHintElement = nullptr;
        return;
    }
    LastHintElement = element;
    QToolTip::showText(viewport()->mapToGlobal(p), FHint, this);
}

// ---- the measurements of the painted rows ----

void TValueListEditor::CalculateRealValueMaxWidths(QPainter& p)
{
    const int count = GetRowCount();
    for (int r = 0; r < count;) {
        auto* real = dynamic_cast<TRealProperty*>(GetRowData(r).ObjectProperty);
        if (!real) {
            ++r;
            continue;
        }
        // The run starts with the row itself, so the inner loop takes at least one row and the
        // outer loop moves on.
        int end = r, widest = -2147483647;
        while (end < count) {
            auto* next = dynamic_cast<TRealProperty*>(GetRowData(end).ObjectProperty);
            if (!next || next->Level != real->Level)
                break;
            // Neighbouring real values of the same level share the widest whole part: widths of
            // 10, 24 and 17 are all stored as 24. Any other row, or another level, ends the run.
            widest = std::max(widest, RealIntegerPartWidth(p, next->GetRealValue(-1)));
            ++end;
        }
        for (int k = r; k < end; ++k)
            GetRowData(k).RealValueMaxWidth = widest;
        r = end;
    }
}

void TValueListEditor::GetRequiredColumnWidths(int& reqWidthName, int& reqWidthValue)
{
    // If no row holds a property, both results keep this very low number, so the caller has to
    // expect it.
    reqWidthName = reqWidthValue = -2147483647;
    // The picture is never shown; it only gives the painter something to measure on.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter p(&scratch);
    p.setFont(font());
    TQtPropCanvas canvas(p);
    for (auto& data : RowDataList) {
        if (!data->ObjectProperty)
            continue;
        reqWidthName = std::max(reqWidthName, data->RowLeft + data->ReqWidthName);
        if (auto* property = dynamic_cast<TGeneralProperty*>(data->ObjectProperty)) {
            int value = data->ReqWidthValue;
            if (property->GetAttributes() & paCustomDrawValue) {
                value = property->GetCustomDrawWidth(canvas, TPropRect{0, 0, -1, -1});
                // A custom-drawn value that names no width of its own is counted as 128.
                if (value == -1)
                    value = 128;
            }
            reqWidthValue = std::max(reqWidthValue, value);
        }
    }
}

// ---- mouse ----

void TValueListEditor::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    try {
        // Comes before anything else: if the handler refuses the edited value, the grid takes the
        // focus and the press has no further effect.
        DoOnValidate();
    } catch (...) {
        setFocus();
        throw;
    }
    setFocus();
    if (e->button() != Qt::LeftButton)
        return;
    int index = -1, sizingPos = 0, sizingOfs = 0;
    // Sizing is tried before row moving and before the cells, since a border's band lies over the
    // cells next to it.
    if (const TGridState s = CalcSizingState(pos, index, sizingPos, sizingOfs); s != gsNormal) {
        // Applied live: the extent follows the pointer.
        FSizing = s;
        FSizingIndex = index;
        FSizingOfs = sizingOfs;
        const QRect cell = s == gsColSizing ? CellRect(index, TopRow()) : CellRect(LeftCol(), index);
        // The cell's near edge is noted once, and SizedExtent measures from it for the whole drag.
        FSizingStart = s == gsColSizing ? cell.left() : cell.top();
        SetState(s);
        return;
    }
    if (StartRowMove(pos))
        return;
    int c = -1, r = -1;
    if (MouseCoord(pos, c, r) && c >= FixedCols() && r >= FixedRows() && (Options() & goEditing)) {
        // Only a writable property row becomes current.
        auto* property = r < GetRowCount() && GetRowData(r).Tag == rdProperty
                             ? dynamic_cast<TGeneralProperty*>(GetRowData(r).ObjectProperty)
                             : nullptr;
        if (property && !property->ReadOnly) {
            FNoCurrent = false;
            MoveCurrent(c, r, true);
            ShowEditorFocused();
            if (OnClick)
                OnClick();
        }
    } else if (r >= FixedRows() && c >= FixedCols() && !(Options() & goEditing)) {
        FNoCurrent = false;
        StartSelecting(pos, e->modifiers() & Qt::ShiftModifier);
    }
    // Row 0 is the one-pixel dummy row: its buttons are never pressed.
    if (r > 0 && r < GetRowCount())
        if (TRowDataButton* b = GetButton(r, pos)) {
            // The press only marks the button, and the click comes with the release. The row
            // number is kept rather than a pointer, as the records may be replaced in between.
            b->Pressed = true;
            FPressedRow = r;
            viewport()->update();
        }
}

void TValueListEditor::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (FSizing == gsColSizing) {
        // Extents of 1 or less are ignored, so a drag cannot make a column vanish.
        if (const int w = SizedExtent(pos.x()); w > 1)
            SetColWidth(FSizingIndex, w);
        return;
    }
    if (FSizing == gsRowSizing) {
        if (const int h = SizedRowHeight(pos.y()); h > 1)
            SetRowHeight(FSizingIndex, h);
        return;
    }
    if (State() == gsRowMoving) {
        TrackRowMove(pos);
        return;
    }
    if (State() == gsSelecting)
        TrackSelecting(pos);
    int index = -1, sizingPos = 0, sizingOfs = 0;
    const TGridState s = CalcSizingState(pos, index, sizingPos, sizingOfs);
    viewport()->setCursor(s == gsColSizing ? Qt::SplitHCursor : s == gsRowSizing ? Qt::SplitVCursor : Qt::ArrowCursor);
    // The hint, recomputed only when the element under the pointer changes.
    const int row = RowAtY(pos.y());
    if (row >= 0 && row < GetRowCount()) {
        // Must run before UpdateHint, which shows a button's hint only if Hot is already up to
        // date.
        TRowDataButton* hit = CheckButtons(row, pos);
        const bool same = (!hit || hit == LastHintElement) && LastHintElement &&
                          LastHintElement == GetRowData(row).ObjectProperty;
        if (!same)
            UpdateHint(row, pos);
    }
}

void TValueListEditor::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (State() == gsRowMoving) {
        FinishRowMove();
        UpdateEdit();
        return;
    }
    if (State() == gsSelecting)
        FinishSelecting(pos);
    // The state is cleared before the last size is applied, so handlers called from here find the
    // drag already over.
    const TGridState sizing = FSizing;
    FSizing = gsNormal;
    SetState(gsNormal);
    if (sizing == gsColSizing) {
        // The point of release decides the final width, even if no move came before it.
        // OnColResize is called here and not during the drag.
        if (const int w = SizedExtent(pos.x()); w > 1) {
            SetColWidth(FSizingIndex, w);
            UpdateEdit();
            if (OnColResize)
                OnColResize(FSizingIndex);
        }
        return;
    }
    if (sizing == gsRowSizing) {
        if (const int h = SizedRowHeight(pos.y()); h > 1) {
            SetRowHeight(FSizingIndex, h);
            if (OnRowResize)
                OnRowResize(FSizingIndex);
        }
        return;
    }
    UpdateEdit();
    const int pressed = FPressedRow;
    FPressedRow = -1;
    if (pressed <= 0 || pressed >= GetRowCount())
        return;
    // Looked up before the loop below clears Pressed. A click needs the pointer to be on the
    // button and the press to have lasted until now.
    TRowDataButton* b = GetButton(pressed, pos);
    const bool click = b && b->Pressed;
    int index = -1;
    auto& buttons = GetRowData(pressed).Buttons;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (&buttons[i] == b)
            index = static_cast<int>(i);
        buttons[i].Pressed = false;
    }
    viewport()->update();
    // Comes last, because the handler may refill the grid; the button is passed by index and not
    // by pointer.
    if (click)
        ClickButton(pressed, index);
}

void TValueListEditor::ClickButton(int row, int index)
{
    // A copy: the handler may fill the grid again, which drops the button.
    TRowDataButton copy = GetRowData(row).Buttons.at(static_cast<size_t>(index));
    // Reset before the handler runs, since it may destroy the element that this points to.
    LastHintElement = nullptr;
    if (copy.OnClick)
        copy.OnClick(copy);
}

void TValueListEditor::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && OnDblClick)
        OnDblClick();
}

void TValueListEditor::wheelEvent(QWheelEvent* e)
{
    const bool down = e->angleDelta().y() < 0;
    e->accept();
    // The handler may take the wheel for itself by returning true. Otherwise the wheel moves the
    // current row by one, within the rows below the fixed ones, and does not just scroll.
    if (OnMouseWheel && OnMouseWheel(down))
        return;
    if (down && Row() < RowCount() - 1)
        SetRow(Row() + 1);
    else if (!down && Row() > FixedRows())
        SetRow(Row() - 1);
}

bool TValueListEditor::viewportEvent(QEvent* e)
{
    // The tool-tip request of a pointer resting on the grid shows the row's
    // hint (a cut name whole, merged values) and ends here: passed on, it
    // reached the dock panel and splitter around the grid, which hide any
    // tool tip away from their own buttons, so that the hint went within a
    // second of showing.
    if (e->type() == QEvent::ToolTip) {
        const QPoint p = static_cast<QHelpEvent*>(e)->pos();
        const int row = RowAtY(p.y());
        if (row >= 0 && row < GetRowCount())
            UpdateHint(row, p);
        else
            QToolTip::hideText();
        e->accept();
        return true;
    }
    return TCustomGrid::viewportEvent(e);
}

void TValueListEditor::leaveEvent(QEvent* e)
{
    CheckButtons(QPoint(-1, -1));
    QToolTip::hideText();
    LastHintElement = nullptr;
    TCustomGrid::leaveEvent(e);
}

// ---- leaving the grid ----

void TValueListEditor::DoExit()
{
    try {
        DoOnValidate();
    } catch (...) {
        setFocus();
        throw;
    }
    // An editor that is always shown stays in place when the focus goes; otherwise it is hidden
    // and its text stored before OnExit hears of it.
    if (!(Options() & goAlwaysShowEditor))
        HideEdit();
    if (OnExit)
        OnExit();
}

void TValueListEditor::focusOutEvent(QFocusEvent* e)
{
    TCustomGrid::focusOutEvent(e);
    QWidget* now = QApplication::focusWidget();
    // The focus passing to the in-place editor or another child does not count as leaving. With no
    // focus widget at all, isAncestorOf is false and the grid is left.
    if (now != this && !isAncestorOf(now))
        DoExit();
}

bool TValueListEditor::eventFilter(QObject* o, QEvent* e)
{
    // The same test as in focusOutEvent, for the case where the editor had the focus: going back
    // to the grid does not count as an exit.
    if (FEditor && o == FEditor && e->type() == QEvent::FocusOut) {
        QWidget* now = QApplication::focusWidget();
        if (now != this && !isAncestorOf(now))
            DoExit();
    }
    return TCustomGrid::eventFilter(o, e);
}

}  // namespace vialtro::propgrid
