/*
 * Turns the property rows handed over in Properties into a table in which the selected objects can
 * be compared, edited and exported. Fill builds the grid's columns, rows and cells and has to run
 * again whenever Properties or the display options change. Painting and writing come back from the
 * grid through two callbacks set in the constructor, PropertiesDrawCell and WriteValue, so cell
 * edits pass through the undo handling here. The cells are plain pointers into the property
 * editors, which must outlive the table.
 */
#include "ui/propgrid/inspector_list_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/undo.h"
#include "engine/qt/save_file_dialog.h"
#include "properties/general_property.h"
#include "properties/property_editor.h"
#include "properties/property_error.h"
#include "properties/property_proxy.h"
#include "properties/value_kinds.h"
#include "ui/propgrid/inspector_drawing.h"
#include "ui/propgrid/property_grid2.h"

#include <QFileDialog>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <fstream>

namespace vialtro {

using namespace propgrid;

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

// These repeat the numbers inside GridLeft and GridTop in the header (8, and 26 + 8); change them
// together or the grid and the buttons no longer line up.
constexpr int Margin = 8;
constexpr int ToolBarHeight = 26;

}  // namespace

// Buttons and grid are children of the dialog, so Qt deletes them with it. resizeEvent uses FGrid,
// hence the grid is made before the form gets its size.
TInspectorListForm::TInspectorListForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Tr("Επιλεγμένα Αντικείμενα"));
    FAutoResize = new QToolButton(this);
    FAutoResize->setText("↔");
    FAutoResize->setToolTip(Tr("Fit window to data"));
    FAutoResize->setAutoRaise(true);
    FAutoResize->setGeometry(2, 2, ToolBarHeight - 4, ToolBarHeight - 4);
    connect(FAutoResize, &QToolButton::clicked, this, [this] { AutoResize(); });
    FExport = new QToolButton(this);
    FExport->setText("CSV");
    FExport->setToolTip(Tr("Export to CSV file"));
    FExport->setAutoRaise(true);
    FExport->setGeometry(ToolBarHeight, 2, 2 * ToolBarHeight, ToolBarHeight - 4);
    connect(FExport, &QToolButton::clicked, this, [this] { ExportToCsvClick(); });

    FGrid = new TPropertyGrid2(this);
    // The grid paints nothing of its own accord; OnDrawCell below supplies title cells and value
    // cells alike.
    FGrid->DefaultDrawing = false;
    FGrid->setFrameShape(QFrame::NoFrame);
    FGrid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goEditing |
                      goAlwaysShowEditor);
    FGrid->Color = QColor(255, 255, 0);  // seen only where no cell is drawn
    FGrid->ButtonWidth = FGrid->ButtonHeight = 16;
    FGrid->HighlightCurrentRow = HighlightCurrentRow;
    FGrid->KeepHighlight = KeepHighlight;
    // Taken from the same colour table as the cell backgrounds in PropertiesDrawCell, so the
    // editor blends with the cell it lies on.
    FGrid->EditorColor = InspectorColors().CellColors[1][0];
    FGrid->EditorColorHighlight = InspectorColors().CellColors[1][1];
    FGrid->OnDrawCell = [this](TCustomGrid&, int c, int r, const QRect& rect, TGridDrawStates) {
        PropertiesDrawCell(c, r, rect);
    };
    FGrid->WriteValue = [this](TGeneralProperty& p, const std::string& text) { return WriteValue(p, text); };
    resize(480, 320);
}

TInspectorListForm::~TInspectorListForm() = default;

void TInspectorListForm::Fill()
{
    TPropertyGrid2& g = *FGrid;
    // The options are copied on every fill because the public fields may have been set after the
    // constructor ran.
    g.AlignDecimalNumbers = AlignDecimalNumbers;
    g.IndicateApproximation = IndicateApproximation;
    g.HighlightCurrentRow = HighlightCurrentRow;
    g.KeepHighlight = KeepHighlight;
    g.Clear();
    // The first pass only collects the axes, since the cell table cannot be sized before both
    // counts are known. An object met again keeps its row: one property over A and B and another
    // over B and C give two columns and three rows, with two cells left null.
    for (TGeneralProperty* p : Properties) {
        g.InsertColumn(*p);
        if (p->PropertyEditor)
            for (const auto& q : p->PropertyEditor->Properties)
                g.InsertRow(q->OwnerObject());
    }
    // Sizing sets every cell to null, so it has to stand between the two passes. The lookups below
    // cannot fail, as the first pass inserted each of these columns and objects.
    g.SizeCells();
    for (TGeneralProperty* p : Properties) {
        const int c = g.FindColumn(p->GetFullName());
        if (p->PropertyEditor)
            for (const auto& q : p->PropertyEditor->Properties)
                g.Cells[size_t(c)][size_t(g.FindRow(q->OwnerObject()))] = q.get();
    }
    // The widest integer parts once per fill, not per painted cell.
    g.CalculateRealValueMaxWidths();
    g.Sort();
    // Without a writable cell there is nothing to edit, and the in-place editor is hidden.
    int c = 0, r = 0;
    if (g.GetFirstSelectable(c, r))
        g.SetCurrentCell(c, r);
    else
        g.HideEdit();
    g.viewport()->update();
}

void TInspectorListForm::PropertiesDrawCell(int c, int r, const QRect& rect)
{
    TPropertyGrid2& g = *FGrid;
    QPainter& p = *g.Canvas();
    const TInspectorColorScheme& colors = InspectorColors();
    if (r == 0) {
        p.fillRect(rect, g.FixedColor);
        if (c >= static_cast<int>(g.Columns.size()))
            return;
        TPropertyGridColumn& column = *g.Columns[size_t(c)];
        // 0 draws no sort arrow, 1 an ascending and 2 a descending one.
        const int mark = c == g.SortColumn ? (g.SortAscending ? 1 : 2) : 0;
        DrawPropertyNameParts(p, rect, column.Names, nsArrow, mark, c == g.Col());
        column.DrawButtons(p, rect);
        return;
    }
    // Null means that this object lacks the property, or that the row is the placeholder of a
    // table without objects; both are painted plain grey.
    TGeneralProperty* q = g.CellProperty(c, r);
    if (!q) {
        p.fillRect(rect, QColor(128, 128, 128));
        return;
    }
    const bool current = c == g.Col() && r == g.Row();
    const TInplaceEdit* editor = g.InplaceEditor();
    const bool highlighted =
        current && g.HighlightCurrentRow && ((editor && editor->ListVisible()) || g.KeepHighlight);
    // The read-only colour wins over the highlight. The current cell gets its background but no
    // value here, because the in-place editor shows that.
    p.fillRect(rect, colors.CellColors[1][q->ReadOnly ? 2 : highlighted ? 1 : 0]);
    if (!current && c < static_cast<int>(g.Columns.size()))
        DrawPropertyValue(p, rect, *q, g.IndicateApproximation, g.AlignDecimalNumbers,
                          g.Columns[size_t(c)]->RealValueMaxWidth);
}

// Returns true for an accepted or unchanged text and false for a refused one, upon which the
// grid's SetEditText puts the old text back into the editor.
bool TInspectorListForm::WriteValue(TGeneralProperty& property, const std::string& text)
{
    // Leaving a cell writes its text back even unchanged: that is no edit,
    // and makes neither a block nor a refresh.
    std::string shown = property.GetValue(-1);
    // The comparison must use the text GetEditText gave the editor, which for a real with a
    // disparity is the exact number; otherwise merely leaving such a cell would count as an edit.
    if (auto* real = dynamic_cast<TRealProperty*>(&property); real && real->ValueDisparity() != 0)
        shown = ShortestRealText(real->GetRealValue(-1));
    if (text == shown)
        return true;
    // One undo block per commit, whatever the objects behind the cell; a
    // text the property refuses leaves no block.
    const bool recorded = Undo != nullptr;
    // The objects are recorded before SetValue, while they still hold their old values. A proxy
    // stands for several objects, and each of them goes into the same block.
    if (recorded) {
        Undo->NewBlock(TranslateTextFmt("Μεταβολή τιμής: %s", {property.Name}));
        if (TPropertyProxy* proxy = property.Proxy()) {
            for (TCloneable* item : proxy->Items->Items)
                Undo->AddAction(atModified, item);
        } else if (property.OwnerObject()) {
            Undo->AddAction(atModified, property.OwnerObject());
        }
    }
    bool ok = false;
    // A text that cannot be converted is treated like one SetValue turns down, so both take the
    // path that withdraws the block.
    try {
        ok = property.SetValue(-1, text);
    } catch (const EConvertError&) {
        ok = false;
    }
    if (recorded) {
        if (ok)
            Undo->BlockDone();
        else
            Undo->TakeBackOpenBlock(false);
    }
    if (ok) {
        // The editor is invalidated before OnChanged, so that the listener refreshes from an
        // editor already marked stale.
        if (property.PropertyEditor)
            property.PropertyEditor->Invalidate();
        if (OnChanged)
            OnChanged();
    }
    return ok;
}

void TInspectorListForm::AutoResize()
{
    TPropertyGrid2& g = *FGrid;
    g.CalculateRequiredColumnWidths();
    int widths = 0;
    for (size_t c = 0; c < g.Columns.size() && static_cast<int>(c) < g.ColCount(); ++c) {
        const TPropertyGridColumn& column = *g.Columns[c];
        // A name of 90 pixels over values of 60, with one button 16 wide, gives 90 + 18 + 12 =
        // 120.
        const int w = std::max(column.ReqWidthName, column.ReqWidthValues) +
                      (g.ButtonWidth + 2) * static_cast<int>(column.Buttons.size()) + 12;
        g.SetColWidth(static_cast<int>(c), w);
        widths += w;
    }
    int heights = 0;
    for (int r = 0; r < g.RowCount(); ++r)
        heights += g.RowHeight(r);
    // One pixel per column is added for the grid lines: three columns of 120 make 8 + 360 + 3 + 11
    // = 382.
    int width = GridLeft + widths + g.ColCount() + 11;
    int height = GridTop + heights + g.RowCount() + 11;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Width goes first, since its scroll bar adds to the height tested next. With a bar of 16,
    // 1100 by 1020 becomes 1024 by 1036 and then 1040 by 1024.
    if (width > 1024) {
        width = 1024;
        height += bar;
    }
    if (height > 1024) {
        height = 1024;
        width += bar;
    }
    resize(width, height);
}

bool TInspectorListForm::ExportToCsv(const std::string& fileName)
{
    const std::string text = FGrid->GetCommaSeparatedValues(true);
    // Binary mode keeps the line ends as the grid wrote them, and an existing file is replaced.
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a failed open, write or flush all show in the single test
    // that follows.
    out.close();
    if (!out) {
        ShowMessageBox(TranslateTextFmt("Δεν ήταν δυνατή η εγγραφή του αρχείου %s", {fileName}), TMsgKind::Error);
        return false;
    }
    return true;
}

void TInspectorListForm::ExportToCsvClick()
{
    // A list of no object or no property has nothing to write: no file is
    // asked for.
    if (FGrid->Columns.empty() || FGrid->Items.empty()) {
        ShowMessageBox(TranslateText("Ο πίνακας δεν έχει τιμές: δεν υπάρχει τίποτα για εξαγωγή."), TMsgKind::Warning);
        return;
    }
    std::string name;
    // A set ChooseCsvFile takes the place of the dialog; from either, an empty name means
    // cancelled.
    if (ChooseCsvFile) {
        name = ChooseCsvFile();
    } else {
        name = AskFileToWrite(this, QString(), QString(), Tr("Αρχεία CSV") + " (*.csv)").toStdString();
    }
    // The result can be dropped because ExportToCsv reports a failure itself.
    if (!name.empty())
        ExportToCsv(name);
}

void TInspectorListForm::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // At 480 by 320 the grid gets 464 by 278.
    FGrid->setGeometry(GridLeft, GridTop, width() - GridLeft - Margin, height() - GridTop - Margin);
}

void TInspectorListForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FGrid->setFocus();
}

}  // namespace vialtro
