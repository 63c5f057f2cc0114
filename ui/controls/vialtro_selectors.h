#pragma once
// The style pickers of the program: owner-drawn drop-down lists of colours,
// line types and line widths, each row a sample beside a name, with an
// optional by-layer row, exchanging their value as an integer descriptor:
// colour -1 by layer or 0x00RRGGBB; line type 0 by layer or the 1-based
// number of a drawing line type; line width -1 by layer or hundredths of a
// millimetre. The colour and width pickers take values that are not listed
// (added to the project's custom values, or kept as the picker's own) and
// can offer an other row that asks the user for one.
#include "core/error.h"
#include "ui/painted_texts.h"

#include <QComboBox>

#include <algorithm>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TLineType;
class TProject;

// A descriptor the picker was not set up to offer.
class ESelectorError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

enum TColorSelectorRowTag { clsByLayer, clsColor, clsOtherColor };
enum TColorSelectorOption : uint8_t {
    clsIncludeByLayer = 1,
    clsIncludeOtherColor = 2,
    clsAddCustomColors = 4,
    clsByLayerInstantiated = 8
};
enum TLineTypeSelectorRowTag { ltsByLayer, ltsLineType };
enum TLineTypeSelectorOption : uint8_t { ltsIncludeByLayer = 1, ltsByLayerInstantiated = 2 };
enum TLineWidthSelectorRowTag { lwsByLayer, lwsLineWidth, lwsOtherLineWidth };
enum TLineWidthSelectorOption : uint8_t {
    lwsIncludeByLayer = 1,
    lwsIncludeOtherLineWidth = 2,
    lwsAddCustomLineWidths = 4,
    lwsByLayerInstantiated = 8
};

struct TColorSelectorRow {
    TColorSelectorRowTag Tag;
    int32_t Height;
    std::string Text;
    uint32_t Color;
};
struct TLineTypeSelectorRow {
    TLineTypeSelectorRowTag Tag;
    int32_t Height;
    std::string Text;
    const TLineType* LineType;
};
struct TLineWidthSelectorRow {
    TLineWidthSelectorRowTag Tag;
    int32_t Height;
    std::string Text;
    double LineWidth;  // millimetres
};

// The base of the three: an owner-drawn list whose item i is row i. It asks
// for the room that shows its longest name whole beside its sample.
class TStyleSelector : public QComboBox, public IPaintedTexts {
    Q_OBJECT
public:
    explicit TStyleSelector(QWidget* Parent);
    // The screen's pixels per inch over 96.
    double DPIScale() const;
    virtual int32_t RowHeight(int32_t Index) const = 0;
    virtual void DrawRow(QPainter& Painter, int32_t Index, const QRect& Rect, bool Selected) const = 0;
    // The name row Index shows, and where in a row's rectangle it is drawn.
    virtual std::string RowName(int32_t Index) const = 0;
    virtual QRect NameRect(int32_t Index, const QRect& Rect) const = 0;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The closed picker's name.
    std::vector<TPaintedText> PaintedTexts() const override;
    int32_t ByLayerIndex = -1;
    TProject* Project = nullptr;

protected:
    // Rebuilds the list items after the rows changed.
    void SyncItems(int32_t Count);
    // The closed picker's field, where its chosen row is drawn.
    QRect FieldRect() const;
    // The closed picker shows its chosen row's sample and name.
    void paintEvent(QPaintEvent* Event) override;
};

class TColorSelector : public TStyleSelector {
    Q_OBJECT
public:
    explicit TColorSelector(QWidget* Parent = nullptr);
    std::vector<TColorSelectorRow> Rows;
    bool CustomColorValid = false;
    std::string CustomColorName;
    uint32_t CustomColor = 0;
    bool SelectingOtherColor = false;
    int32_t StoredItemIndex = -1;
    uint8_t Options = 0;
    uint32_t ByLayerColor = 0;
    // Asks the user for a colour (the platform's colour dialog); false when
    // cancelled.
    std::function<bool(uint32_t& RGB)> PickColor;

    void Clear();
    void Fill(TProject* AProject);
    void SelectColorDescriptor(int32_t ColorDescriptor);
    int32_t GetSelectedColorDescriptor() const;
    int32_t RowHeight(int32_t Index) const override;
    void DrawRow(QPainter& Painter, int32_t Index, const QRect& Rect, bool Selected) const override;
    std::string RowName(int32_t Index) const override;
    QRect NameRect(int32_t Index, const QRect& Rect) const override;

private:
    void BuildRows();
    void Chosen(int Index);
};

class TLineTypeSelector : public TStyleSelector {
    Q_OBJECT
public:
    explicit TLineTypeSelector(QWidget* Parent = nullptr);
    std::vector<TLineTypeSelectorRow> Rows;
    uint8_t Options = 0;
    int32_t ByLayerLineType = 1;

    void Clear();
    void Fill(TProject* AProject);
    // Raises for a line type the list does not hold.
    void SelectLineTypeDescriptor(int32_t LineTypeDescriptor);
    int32_t GetSelectedLineTypeDescriptor() const;
    int32_t RowHeight(int32_t Index) const override;
    void DrawRow(QPainter& Painter, int32_t Index, const QRect& Rect, bool Selected) const override;
    std::string RowName(int32_t Index) const override;
    QRect NameRect(int32_t Index, const QRect& Rect) const override;

private:
    // The line sample's width in a row of the width: half of it, within
    // 64 to 128 pixels.
    static int SampleWidth(int RowWidth) { return std::clamp(RowWidth / 2, 64, 128); }
};

class TLineWidthSelector : public TStyleSelector {
    Q_OBJECT
public:
    explicit TLineWidthSelector(QWidget* Parent = nullptr);
    std::vector<TLineWidthSelectorRow> Rows;
    bool CustomLineWidthValid = false;
    double CustomLineWidth = 0;
    bool SelectingOtherLineWidth = false;
    int32_t StoredItemIndex = -1;
    uint8_t Options = 0;
    double ByLayerLineWidth = 0.1;
    // Asks the user for a width in millimetres as text; false when cancelled.
    std::function<bool(std::string& Text)> AskLineWidth;

    void Clear();
    void Fill(TProject* AProject);
    void SelectLineWidthDescriptor(int32_t LineWidthDescriptor);
    int32_t GetSelectedLineWidthDescriptor() const;
    // The other row's answer: a text of millimetres ('.' separator).
    void TypedLineWidth(const std::string& Text);
    int32_t RowHeight(int32_t Index) const override;
    void DrawRow(QPainter& Painter, int32_t Index, const QRect& Rect, bool Selected) const override;
    std::string RowName(int32_t Index) const override;
    QRect NameRect(int32_t Index, const QRect& Rect) const override;

private:
    // The width sample's width in a row of the width: half of it, within
    // 32 to 128 pixels.
    static int SampleWidth(int RowWidth) { return std::clamp(RowWidth / 2, 32, 128); }
    void BuildRows();
    void Chosen(int Index);
    // The width given to SelectLineWidthDescriptor and the row that shows
    // it: a width thinner than the thinnest row (shown as that row) is
    // answered as it was given until another row is chosen.
    int32_t FGivenDescriptor = 0;
    int FGivenRow = -1;
};

}  // namespace vialtro
