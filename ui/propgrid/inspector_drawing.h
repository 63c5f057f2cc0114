#pragma once
// The painting every property grid shares: a property's name or the parts
// of its full name, a group heading, a value (a real rounded for display
// marked by the approximation indication, integer parts aligned on the
// decimal point) and the text of values that differ between objects. Each
// routine returns the width it needs; given an inverted rectangle (right
// left of left or bottom above top, the grids use (0, 0, -1, -1)) it draws
// nothing and only measures.
//
// The colour scheme of the inspector is computed once, from the system
// colours of the first use.
#include "properties/inspector_style.h"

#include <QColor>
#include <QRect>

#include <string>
#include <vector>

class QImage;
class QPainter;

namespace vialtro {

class TGeneralProperty;
class TObjectProperty;
class TPropertyEditor;
struct TRowData;

struct TInspectorColorScheme {
    QColor HighlightColor;  // button face half way to orange
    QColor AccentColor;     // button face three quarters to dark brown
    // Per column (name, value): normal, highlighted, read-only.
    QColor CellColors[2][3];
    // Per group level (0, 1, 2): the two colours of the heading.
    QColor GroupColors[3][2];
    QColor TitleButtonColor, TitleButtonHotColor;
};

// From the button-face and window colours.
TInspectorColorScheme MakeInspectorColors(const QColor& buttonFace, const QColor& window);
// The program's scheme, made at its first use from the application palette.
const TInspectorColorScheme& InspectorColors();
// The component-wise mix a + t (b - a), rounded.
QColor MixColors(const QColor& a, const QColor& b, double t);

bool RectIsInverted(const QRect& r);
// A rectangle that only measures.
inline QRect MeasureOnlyRect() { return QRect(QPoint(0, 0), QPoint(-1, -1)); }

// The painter's font set to that weight, size (points) and colour.
void SetCanvasFont(QPainter& p, bool bold, int pointSize, const QColor& color);
void SetCanvasFontNamed(QPainter& p, const QString& family, bool bold, int pointSize, const QColor& color);
// The image's black pixels drawn in the colour at (x, y), every other pixel
// left out.
void DrawBitmapInColor(QPainter& p, int x, int y, const QImage& bitmap, const QColor& color);

void DrawNameSeparator(QPainter& p, int x, int y, const QColor& color, TPropertyNameSeparator separator);
// sortMark: 0 none, 1 ascending, 2 descending. A name the cell cannot hold
// ends in an ellipsis at the cell's end (*cut then tells so); the answer is
// the width the whole name needs.
int DrawNameParts(QPainter& p, const QRect& r, const std::vector<std::string>& parts,
                  TPropertyNameSeparator separator, int sortMark, bool star, bool highlighted,
                  bool* cut = nullptr);
int DrawPropertyNameParts(QPainter& p, const QRect& r, const std::vector<std::string>& parts,
                          TPropertyNameSeparator separator, int sortMark, bool highlighted);
// The full name's parts or the name alone; the row's RowLeft and
// ReqWidthName are set, and when drawn its NameCut.
int DrawPropertyName(QPainter& p, const QRect& r, TRowData* row, TObjectProperty& property, bool fullName,
                     TPropertyNameSeparator separator, bool star, bool highlighted);
// The name alone, on the lines the rectangle holds, broken between words
// when it does not fit on one; a name the lines do not hold either is drawn
// as DrawPropertyName draws it. The row's RowLeft, ReqWidthName (the width
// of the name on one line) and NameCut are set.
int DrawPropertyNameWrapped(QPainter& p, const QRect& r, TRowData* row, TObjectProperty& property, bool star,
                            bool highlighted);
// The height of a row whose name takes two lines.
int TwoLineNameHeight(const QFont& font);
// A group's name (bold and larger at level 0), with its owner's name after
// a separator when withOwner and at level 0.
int DrawPropertyGroupName(QPainter& p, const QRect& r, TRowData* row, TObjectProperty& group, bool withOwner,
                          TPropertyNameSeparator separator);
int DrawTextValue(QPainter& p, const QRect& r, const std::string& text);
// indication: 0 none, 1 the sign of the rounding, 2 further digits, 3 the
// sign and the difference; with align the integer part ends at
// widestIntegerPart.
int DrawPropertyValue(QPainter& p, const QRect& r, TGeneralProperty& property, int indication, bool align,
                      int widestIntegerPart);
// The value of all objects, or the differing-values text; the row's
// ReqWidthValue is set.
int DrawPropertyEditorValue(QPainter& p, const QRect& r, TRowData* row, TPropertyEditor& editor, int indication,
                            bool align);
// The width of the integer part of a real value as the aligned painting
// measures it (regular 8 points).
int RealIntegerPartWidth(QPainter& p, double value);

// The property set to the next (or previous) entry of its value list, the
// first following the last; SetValue's answer. A value that is not in the
// list, or an empty list, leaves the property as it is (false).
bool StepPropertyValue(bool forward, TGeneralProperty& property);
// The entry such a step would write; false where it would leave the value.
bool SteppedPropertyValue(bool forward, TGeneralProperty& property, std::string& value);

}  // namespace vialtro
