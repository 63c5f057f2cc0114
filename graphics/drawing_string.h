#pragma once
// TDrawingString: the text item of a user drawing (kind 2). One text of
// one or more lines (separated by the code "\P"), anchored at (X, Y),
// placed round the anchor by an alignment (row x 3 + column: rows top,
// middle, bottom; columns left, centre, right), pushed away from it by a
// displacement and turned about it by an angle. Size and Displacement are
// paper units: in a view of print scales (sx, sy) the block is measured at
// height Size / 100 and stretched by sx across and sy up, so that a text
// keeps its printed size and shape whatever the zoom, and is not distorted
// in a profile whose two scales differ.
//
// TDrawingStringXY: a text whose placement writes its own coordinates
// into it; stored as an ordinary text.
//
// Stream: a record holding the item header record, Text (ANSI text),
// Alignment int32, Angle, Size, Displacement, X, Y float64, FontName (ANSI
// text), bold, italic, PaperSpace uint8, Width float64. A stored Size of 0
// or below reads as 0.3.
#include "engine/state.h"
#include "engine/vector_types.h"
#include "graphics/drawing_item.h"

#include <functional>
#include <string>

namespace vialtro {

inline constexpr double DefaultTextSize = 0.3;
inline constexpr double MinTextSize = 0.0001;

class TDrawingString : public TDrawingItem {
public:
    explicit TDrawingString(TCloneable* aOwner);

    std::string Text;
    double X = Undefined;
    double Y = Undefined;
    double Z = 0;
    // The world corners of the block (bottom-left, bottom-right, top-right,
    // top-left), filled by ReCalcLimits.
    polyra::vcTQuad Rect{};
    int32_t Alignment = polyra::vcalBottomLeft;
    double Angle = 0;
    std::string FontName = "Arial";
    polyra::vcTFontStyles FontStyle;
    double Size = DefaultTextSize;
    double Width = 0;
    double Displacement = 0;
    bool PaperSpace = true;

    void SetX(double aX);
    void SetY(double aY);
    void SetZ(double aZ);
    void SetAngle(double aAngle);
    // Values below 0.0001 become 0.0001.
    void SetSize(double aSize);
    void SetWidth(double aWidth);
    void SetDisplacement(double aDisplacement);
    void SetAlignment(int32_t aAlignment);
    void SetText(const std::string& aText);
    void SetFontName(const std::string& aFontName);
    void SetFontStyle(polyra::vcTFontStyles aFontStyle);
    void SetPaperSpace(bool aPaperSpace);
    void SetBold(bool Value);
    void SetItalic(bool Value);

    // The text drawn with its anchor at (x, y).
    void DrawAt(double x, double y);
    // The multi-line text dialog over the text; OK sets the edited text.
    void EditText();
    // The dialog the program installs: the text with CR LF line breaks in,
    // the edited one out; false for Cancel. Nothing installed: no edit.
    static std::function<bool(std::string& Text)> EditTextDialog;

    void Draw() override;
    void DrawSelected() override;
    void DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY) override;
    void Print() override;
    void ReCalcLimits() override;
    double DistFromItem(double xi, double yi, TFloatData& FloatData) override;
    bool IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect) override;
    void Translate(double XOff, double YOff, double ZOff) override;
    void Rotate(double XOff, double YOff, double aAngle) override;
    void Scale(double XOff, double YOff, double ScaleX, double ScaleY) override;

    int32_t PreCreate(int32_t Mode) override;
    int32_t PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int32_t PreDone() override;
    std::string PrePrompt() override;

    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "Drawing text"; }
    void RegisterProperties(IDrawingPropertySink& Sink) override;

    void LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
};

class TDrawingStringXY : public TDrawingString {
public:
    using TDrawingString::TDrawingString;
    // The text's own answer; a placed label then reads "X , Y" with three
    // decimals.
    int32_t PreDone() override;
};

// The names of the nine alignments, in code order.
const char* const* TextAlignmentNames();

// "X , Y" with three decimals, the thousandths rounded half to even.
std::string CoordinateLabel(double X, double Y);

}  // namespace vialtro
