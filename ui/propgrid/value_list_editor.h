#pragma once
// TValueListEditor: the inspector's value grid. Two columns, the property
// name and its value, one row per property, group heading and spacing
// line; each row carries a TRowData that ties it to its property. The grid
// keeps a key=value line per row, binds the in-place editor to the current
// row's property editor and shows it only where the value may change, lays
// out and hit-tests the small buttons of group headings, shows the hints
// of merged values and measures what aligned decimals and the inspector's
// sizing need. It paints nothing itself: the owner's OnDrawCell paints
// every cell from the row data.
//
// It is the classic grid base with the value grid's changes: the current
// cell never lies in the name column (goRowSelectEx), column borders can be
// dragged on any row and row borders below resizable properties, both
// applied live; hiding the editor writes its text to its cell; a pick-list
// choice and Enter commit at once (OnCommitEdit only when the text
// changed); no grid lines are drawn.
#include "properties/inspector_grid.h"
#include "ui/propgrid/grid_base.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {
class TPropertyEditor;
}

namespace vialtro::propgrid {

class TValueListEditor;

enum TKeyOption : uint8_t { keyEdit = 1, keyAdd = 2, keyDelete = 4, keyUnique = 8 };
using TKeyOptions = uint8_t;
enum TDisplayOption : uint8_t { doColumnTitles = 1, doAutoColResize = 2, doKeyColFixed = 4 };
using TDisplayOptions = uint8_t;

// The grid's lines "name=value", one per row below the title row. Changes
// outside an update refresh the grid.
class TValueListStrings {
public:
    explicit TValueListStrings(TValueListEditor* editor) : FEditor(editor) {}
    int Count() const { return static_cast<int>(FLines.size()); }
    std::string Get(int i) const;
    // The text before the first "=" (empty without one), and after it (the
    // whole line without one).
    const std::string& Name(int i) const { return FLines.at(static_cast<size_t>(i)).Name; }
    const std::string& Value(int i) const { return FLines.at(static_cast<size_t>(i)).Value; }
    void Put(int i, const std::string& line);
    void Insert(int i, const std::string& line);
    int Add(const std::string& line);
    void Delete(int i);
    void Exchange(int i, int j);
    void Clear();
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    // "Key may not contain equals sign ("=")"; with keyUnique a second key
    // of a name is refused ("A key with the name of "%s" already exists")
    // when raiseError, else answered false.
    bool KeyIsValid(const std::string& key, bool raiseError = true) const;
    int IndexOfName(const std::string& name) const;

private:
    struct TLine {
        bool HasEquals = false;
        std::string Name, Value;
    };
    static TLine Split(const std::string& line);
    void Changing();
    void Changed();

    TValueListEditor* FEditor;
    std::vector<TLine> FLines;
    int FUpdateCount = 0;
};

class TValueListEditor : public TCustomGrid, public IInspectorGrid {
    Q_OBJECT
public:
    explicit TValueListEditor(QWidget* parent = nullptr);
    ~TValueListEditor() override;

    // ---- rows ----
    // Appends a row of the value, height, kind and property (may be nil);
    // in measure-only mode only counts it. The new row, -1 when measuring.
    int InsertPropertyRow(const std::string& value, int height, TRowDataTag tag, TObjectProperty* property) override;
    // The line name=value with its record; the new row.
    int AppendRow(const std::string& keyName, const std::string& value, std::unique_ptr<TRowData> data);
    void DeleteRow(int row);
    // Frees the editor, the records and the lines; the counters go to 0.
    void Clear() override;
    // Adjusts the row count and repaints, unless an edit update is open.
    void Refresh();
    // The rows that have records (every row of a fill).
    int GetRowCount() const override { return static_cast<int>(RowDataList.size()); }
    TRowData& GetRowData(int row) override { return *RowDataList.at(static_cast<size_t>(row)); }
    TObjectProperty* GetObjectProperty(int row) { return GetRowData(row).ObjectProperty; }
    // The property editor of a property row, else nothing.
    TPropertyEditor* GetRowPropertyEditor(int row);
    const std::string& CellText(int row) const override;
    int RowHeight(int row) const override { return TCustomGrid::RowHeight(row); }
    // The current row, -1 while there is none (after a blank fill).
    int GetRow() const override { return FNoCurrent ? -1 : Row(); }
    // Makes a row current (the editor follows); -1 for none.
    void SetRow(int row) override;
    bool CalculateHeightOnly() const override { return FCalculateHeightOnly; }
    void SetCalculateHeightOnly(bool value) override { FCalculateHeightOnly = value; }
    int GridHeightEx() const override { return FGridHeightEx; }
    int PropertyRowCount() const override { return FPropertyRowCount; }

    // ---- cells ----
    std::string Cell(int c, int r) const;
    void SetCell(int c, int r, const std::string& value);
    std::string Key(int index) const { return Cell(0, index); }
    TValueListStrings& Strings() { return FStrings; }
    void SetStrings(const std::vector<std::string>& lines);

    // ---- options ----
    // "goColMoving is not a supported option".
    void SetOptions(TGridOptions options);
    TDisplayOptions DisplayOptions() const { return FDisplayOptions; }
    void SetDisplayOptions(TDisplayOptions options);
    TKeyOptions KeyOptions() const { return FKeyOptions; }
    void SetKeyOptions(TKeyOptions options);
    std::vector<std::string> TitleCaptions{"Key", "Value"};
    void SetTitleCaptions(const std::vector<std::string>& captions);
    int DropDownRows() const { return FDropDownRows; }
    void SetDropDownRows(int rows);
    void SetOnEditButtonClick(std::function<void()> handler);

    // ---- editing ----
    // Writes the editor's text to the current cell; OnCommitEdit when it
    // differs from the cell's text before.
    void CommitCell();
    // Undoes the typing in the editor; whether the text changed.
    bool RestoreCurrentRow();
    // Re-reads the current row into the editor.
    void InvalidateEditor();
    void BeginEditUpdate();
    void EndEditUpdate();
    bool InEditUpdate() const { return FEditUpdate > 0; }

    // ---- measuring and painting helpers for the owner ----
    // The widest integer part of each run of real values of one level.
    void CalculateRealValueMaxWidths(QPainter& p);
    // What the painted rows need: name (RowLeft + ReqWidthName) and value
    // (-2147483647 when nothing was measured).
    void GetRequiredColumnWidths(int& reqWidthName, int& reqWidthValue);
    // Lays the row's visible buttons out from the right end of the
    // rectangle and draws them.
    void DrawButtons(QPainter& p, const QRect& r, int row);
    // The rectangle of a whole row in the viewport, empty when not shown.
    QRect GetRowRect(int row) const;
    // The row under a viewport y, -1 below the rows.
    int RowAtY(int y) const;
    // Hot and pressed states of the buttons under the point; the last
    // button hit.
    TRowDataButton* CheckButtons(int row, const QPoint& p);
    TRowDataButton* GetButton(int row, const QPoint& p);
    void CheckButtons(const QPoint& p);
    // The hint of the point over a row: the property's hint (its blocks
    // and the full value of a rounded real) or a hot button's.
    void UpdateHint(int row, const QPoint& p);
    // Runs button index of the row (its handler may fill the grid again).
    virtual void ClickButton(int row, int index);
    // The property hint the owner computes for a row.
    std::function<std::string(int row)> PropertyHint;
    const void* LastHintElement = nullptr;
    QString CurrentHint() const { return FHint; }

    int ButtonWidth = 16, ButtonHeight = 16;
    bool HighlightCurrentRow = true, KeepHighlight = false;
    QColor PropertyValueEditorColor, PropertyValueEditorColorHighlight;
    std::vector<std::unique_ptr<TRowData>> RowDataList;

    // ---- events ----
    std::function<bool(QKeyEvent& e)> OnKeyDown;
    std::function<void(int row, std::vector<std::string>& values)> OnGetPickList;
    std::function<void()> OnEditButtonClick, OnEditorChange, OnColWidthsChanged, OnExit;
    std::function<void(int c, int r, const std::string& key, const std::string& value)> OnValidate;
    std::function<void(int row)> OnToggleProperty;
    std::function<void(int c, int r)> OnCommitEdit;
    std::function<void(int c, int r, std::string& value)> OnGetEditText;
    std::function<void(int c, int r, const std::string& value)> OnSetEditText;
    std::function<void(int c)> OnColResize;
    std::function<void(int r)> OnRowResize;
    // The wheel turned down (true) or up; true when taken.
    std::function<bool(bool down)> OnMouseWheel;

    // ---- the grid base's questions ----
    bool CanEditShow() const override;
    bool CanEditModify() const;
    bool SelectCell(int c, int r) override;
    TEditStyle GetEditStyle(int c, int r) override;
    std::string GetEditText(int c, int r) override;
    void SetEditText(int c, int r, const std::string& text) override;
    void CommitEditorText(const std::string& text) override;
    bool KeyDown(QKeyEvent& e) override;
    void PlaceEditor(TInplaceEdit& editor, QRect& rect) override;
    void CreateEditor() override;
    void EditorDoubleClicked() override;
    bool EditorOpensListOnPress() override;
    void RowMoved(int from, int to) override;
    // The row's property takes a dragged bottom border.
    bool IsRowResizable(int row);
    // The border under the point: a column border on any row, else a row
    // border below a resizable row.
    TGridState CalcSizingState(const QPoint& p, int& index, int& sizingPos, int& sizingOfs);
    // Column widths to the client width (doAutoColResize).
    void AdjustColWidths();
    void AdjustRowCount();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void leaveEvent(QEvent* e) override;
    // The resting pointer's tool-tip request is the grid's own (see the
    // definition).
    bool viewportEvent(QEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ColWidthsChanged() override;
    // The grid's keys without the owner: rows, pages, tab, F2.
    bool ClassicKeyDown(QKeyEvent& e);
    void DoOnValidate();
    void DoExit();
    // The extent of the sized column or row under the pointer position.
    int SizedExtent(int pos) const;
    // The same for a row, within its property's least and most height.
    int SizedRowHeight(int pos);

    TValueListStrings FStrings{this};
    TKeyOptions FKeyOptions = 0;
    TDisplayOptions FDisplayOptions = doColumnTitles | doAutoColResize | doKeyColFixed;
    int FDropDownRows = 8;
    bool FDeleting = false;
    bool FAdjustingColWidths = false;
    int FEditUpdate = 0;
    int FCountSave = 0;
    bool FCalculateHeightOnly = false;
    int FPropertyRowCount = 0;
    int FGridHeightEx = 0;
    bool FNoCurrent = true;
    // The editor's binding.
    TPropertyEditor* FEditorPropertyEditor = nullptr;
    TRowData* FEditorRowData = nullptr;
    // Sizing and pressed buttons.
    TGridState FSizing = gsNormal;
    int FSizingIndex = -1, FSizingOfs = 0, FSizingStart = 0;
    int FPressedRow = -1;
    QString FHint;
    std::string FEmpty;
};

}  // namespace vialtro::propgrid
