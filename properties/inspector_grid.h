#pragma once
// IInspectorGrid: the value grid the inspector window fills, one row per
// property or group heading, with the row data its painters and sidebar
// read. The window's grid implements it; TInspectorRowList is the plain
// form (rows in memory) that stands in for it until a painted grid is
// plugged in.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TObjectProperty;

enum TRowDataTag : uint8_t { rdDummy, rdSpacing, rdProperty, rdPropertyGroup };

struct TRowDataButton {
    bool Visible = true;
    // Laid out at least once (a button never drawn cannot be hit), under
    // the pointer, pressed and not yet released on it.
    bool Valid = false;
    bool Hot = false;
    bool Pressed = false;
    // Grid client rectangle: left, top, width, height.
    int BoundsLeft = 0, BoundsTop = 0, BoundsWidth = 0, BoundsHeight = 0;
    int IconIndex = 0;
    uint32_t Color = 0xC0C0C0;
    uint32_t ColorHot = 0;
    std::string Hint;
    std::function<void(TRowDataButton&)> OnClick;
};

struct TRowData {
    TRowDataTag Tag = rdDummy;
    TObjectProperty* ObjectProperty = nullptr;
    bool Selected = false;
    bool DotHot = false;
    bool DotPressed = false;
    std::vector<TRowDataButton> Buttons;
    // What the painters measured: the name's left edge and the widths the
    // name and the value need; and the widest integer part of the row's run
    // of real values (for aligned decimals).
    int RowLeft = 0;
    int ReqWidthName = 0;
    int ReqWidthValue = 0;
    int RealValueMaxWidth = 0;
    // The name was drawn cut to its cell (ending in an ellipsis).
    bool NameCut = false;

    TRowDataButton& AddButton()
    {
        Buttons.emplace_back();
        return Buttons.back();
    }
};

class IInspectorGrid {
public:
    virtual ~IInspectorGrid() = default;
    // Appends a row; in measure-only mode it only counts it and adds its
    // height. Returns the new row's index (-1 when measuring).
    virtual int InsertPropertyRow(const std::string& caption, int height, TRowDataTag tag,
                                  TObjectProperty* property) = 0;
    virtual void Clear() = 0;
    virtual int GetRowCount() const = 0;
    virtual TRowData& GetRowData(int row) = 0;
    virtual const std::string& CellText(int row) const = 0;
    virtual int RowHeight(int row) const = 0;
    virtual int GetRow() const = 0;
    // -1 clears the selection (no current cell).
    virtual void SetRow(int row) = 0;
    virtual bool CalculateHeightOnly() const = 0;
    virtual void SetCalculateHeightOnly(bool value) = 0;
    // The sum of the row heights of the last fill (or measure).
    virtual int GridHeightEx() const = 0;
    virtual int PropertyRowCount() const = 0;
};

class TInspectorRowList : public IInspectorGrid {
public:
    int InsertPropertyRow(const std::string& caption, int height, TRowDataTag tag, TObjectProperty* property) override;
    void Clear() override;
    int GetRowCount() const override { return static_cast<int>(FRows.size()); }
    TRowData& GetRowData(int row) override { return *FRows.at(static_cast<size_t>(row)).Data; }
    const std::string& CellText(int row) const override { return FRows.at(static_cast<size_t>(row)).Text; }
    int RowHeight(int row) const override { return FRows.at(static_cast<size_t>(row)).Height; }
    int GetRow() const override { return FRow; }
    void SetRow(int row) override { FRow = row; }
    bool CalculateHeightOnly() const override { return FMeasure; }
    void SetCalculateHeightOnly(bool value) override { FMeasure = value; }
    int GridHeightEx() const override { return FHeight; }
    int PropertyRowCount() const override { return FPropertyRows; }

private:
    struct TRow {
        std::string Text;
        int Height = 0;
        std::unique_ptr<TRowData> Data;
    };
    std::vector<TRow> FRows;
    int FRow = -1;
    bool FMeasure = false;
    int FHeight = 0;
    int FPropertyRows = 0;
};

}  // namespace vialtro
