#pragma once
// The labels of one kind in the plan (parcel names, vertex numbers), which
// keep their screen size whatever the zoom. Where labels would cover each
// other some are hidden: a uniform grid of screen cells finds the labels a
// label can overlap, so that each is compared only with its neighbours, and
// the choice is made again only when the zoom changes.
#include "engine/state.h"
#include "engine/vector_types.h"
#include "parcels/kernel/double_list.h"

#include <functional>
#include <string>
#include <vector>

namespace vialtro {
class TGenericOutput;
class TGrx;
}  // namespace vialtro

namespace vialtro::parcels {

class TKthmPrintOptions;

class TTextGridItem : public TDoubleListNode {
public:
    void Init() override;

    // The screen box meets the drawing surface (last layout).
    bool Visible() const { return fVisible; }
    void SetVisible(bool Value) { fVisible = Value; }
    // Takes no part in layout and drawing (it is still printed).
    bool Ignore() const { return fIgnore; }
    void SetIgnore(bool Value) { fIgnore = Value; }
    const std::string& Text() const { return fText; }
    // The box is measured again at the next layout.
    void SetText(const std::string& Value);
    bool Measured() const;

    // Hidden because an earlier label covers it.
    bool FRejected = false;
    // The anchor in world coordinates.
    polyra::vcTVector2 Point{};
    // The anchor and the corners of the box on the screen (last layout).
    polyra::vcTVector2 TextPos{}, TextPos1{}, TextPos2{};
    // The text's box relative to its anchor, in pixels; NaN until measured.
    polyra::vcTRectangle TextRect{};

private:
    bool fVisible = false;
    bool fIgnore = false;
    std::string fText;
};

// The labels, each made and freed on its own; no order.
class TTextGridItemList : public TDoubleList {
public:
    TTextGridItemList();
    int32_t Compare(const TDoubleListNode* A, const TDoubleListNode* B) const override { return 0; }
    TTextGridItem* First() const { return static_cast<TTextGridItem*>(TDoubleList::First()); }
    // A label with text s anchored at p.
    TTextGridItem* AddAfterLast(const std::string& s, const polyra::vcTVector2& p);
};

struct TTextGridCell {
    std::vector<TTextGridItem*> Item;
    int32_t ItemCount = 0;
};

// What a layout needs of the view it draws into: world to screen, the box
// of a text at the screen origin with the current text state, the size of
// the drawing surface and the view's scale.
struct TTextLayoutView {
    std::function<polyra::vcTVector2(const polyra::vcTVector2&)> ToScreen;
    std::function<polyra::vcTRectangle(const std::string&)> Measure;
    double Width = 0, Height = 0;
    double Scale = 0;
};

class TTextGrid {
public:
    TTextGrid(double AMinSize, double ABorder);

    // Lays out, thins and draws the labels in the view, in screen
    // coordinates and the given colour; with DrawEllipse an ellipse around
    // each label drawn.
    void Draw(vialtro::TGrx& AGrx, double Red, double Green, double Blue, double Alpha, bool DrawEllipse);
    // The layout and the thinning of a drawing: the screen boxes of the
    // labels that take part, and which of them are hidden (chosen again only
    // when the scale changed or PreviousSetting asks).
    void Layout(const TTextLayoutView& View);
    // Whether a label is drawn after the last layout.
    static bool Shown(const TTextGridItem& Item) { return !Item.Ignore() && Item.Visible() && !Item.FRejected; }
    // Every label, hidden and ignored ones too, as a text at its world
    // anchor in the font, colour and size of the options' vertex labels.
    // DrawEllipse has no effect on paper.
    void Print(vialtro::TGenericOutput& Output, const TKthmPrintOptions& PrintOptions, bool DrawEllipse) const;
    // The cells and every label's box in each, in screen coordinates.
    void DrawTextGrid(double Red, double Green, double Blue, double Alpha) const;

    const std::string& FixedFont() const { return fFixedFont; }
    void SetFixedFont(const std::string& Value);
    int32_t FixedFontHeight() const { return fFixedFontHeight; }
    void SetFixedFontHeight(int32_t Value);
    polyra::vcTFontStyles FixedFontStyle() const { return fFixedFontStyle; }
    void SetFixedFontStyle(polyra::vcTFontStyles Value);
    polyra::vcTRectAlignment FixedFontAlign() const { return fFixedFontAlign; }
    void SetFixedFontAlign(polyra::vcTRectAlignment Value);
    bool FixedFontChanged() const { return fFixedFontChanged; }

    vialtro::TGrx* Grx = nullptr;
    double Size = 0;
    double MinSize = 0;
    double Border = 0;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int32_t Columns = 0, Rows = 0;
    // [column][row]
    std::vector<std::vector<TTextGridCell>> Cells;
    double PreviousScale;
    // Nonzero forces the next thinning.
    int32_t PreviousSetting = 0;
    TTextGridItemList Items;

    // The longer side of the cell extent has at most this many cells.
    static constexpr int32_t CellsAcross = 128;

private:
    void UpdateLayout(const TTextLayoutView& View);
    void BuildCells();
    void AddToCells(TTextGridItem* Item);
    void RejectOverlapping(TTextGridItem* Item);

    std::string fFixedFont;
    int32_t fFixedFontHeight = 8;
    polyra::vcTFontStyles fFixedFontStyle{};
    polyra::vcTRectAlignment fFixedFontAlign = polyra::vcalTopLeft;
    bool fFixedFontChanged = true;
};

}  // namespace vialtro::parcels
