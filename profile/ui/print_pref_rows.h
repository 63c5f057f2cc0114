#pragma once
// The rows of the print settings dialogs of the profile-type print jobs:
// a band row (title, decimals, colour, font, size, layer), a line row
// (name, printed, shown, colour, width, type, layer) and a general item
// row (printed, decimals, colour, font, size, layer), each over one style,
// laid out on a scrolled tab, filled from their styles and written back.
#include "profile/model/line_header.h"

#include <QString>

#include <functional>
#include <utility>
#include <string>
#include <vector>

class QCheckBox;
class QFont;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace vialtro {

class TColorSelector;
class TL_SortAxesFrame;
class TLineTypeSelector;
class TLineWidthSelector;
class TProject;

struct TPrefAxisRow {
    TLineHeader* data = nullptr;
    QLabel* Label = nullptr;
    QLineEdit* Edit = nullptr;
    QSpinBox* Decs = nullptr;
    TColorSelector* Color = nullptr;
    QPushButton* FontButton = nullptr;
    QLineEdit* FontName = nullptr;
    QLineEdit* FontSize = nullptr;
    QLineEdit* Layer = nullptr;
};
struct TPrefLineRow {
    TLineHeader* data = nullptr;
    QLineEdit* name = nullptr;
    QCheckBox* print = nullptr;
    QCheckBox* view = nullptr;
    TColorSelector* Color = nullptr;
    TLineTypeSelector* LnType = nullptr;
    TLineWidthSelector* LnWidth = nullptr;
    QLineEdit* Layer = nullptr;
};
struct TPrefGenRow {
    TLineHeader* data = nullptr;
    QCheckBox* print = nullptr;
    QSpinBox* Decs = nullptr;
    TColorSelector* Color = nullptr;
    QPushButton* FontButton = nullptr;
    QLineEdit* FontName = nullptr;
    QLineEdit* FontSize = nullptr;
    QLineEdit* Layer = nullptr;
};

// The rows of each kind on their tab, one per style; FontClick(row) runs
// when a row's "..." is pressed.
std::vector<TPrefLineRow> BuildLineRows(QWidget* tab, const std::vector<TLineHeader*>& lines, TProject* project);
std::vector<TPrefAxisRow> BuildAxisRows(QWidget* tab, const std::vector<TLineHeader*>& axes, TProject* project,
                                        const std::function<void(int)>& FontClick);
std::vector<TPrefGenRow> BuildGenRows(QWidget* tab, const TLineAxesList& items, TProject* project,
                                      const std::function<void(int)>& FontClick);

// The rows shown from their styles; the general items of codes 2 and 4
// show no font and no decimals, of code 3 no decimals.
void RowsToForm(std::vector<TPrefAxisRow>& axes, std::vector<TPrefLineRow>& lines, std::vector<TPrefGenRow>& gen);
// The rows written into their styles: a size box without a number and a
// selector without a row keep the style's value.
void RowsFromForm(std::vector<TPrefAxisRow>& axes, std::vector<TPrefLineRow>& lines, std::vector<TPrefGenRow>& gen);

// A font picked (pick false: cancelled, nothing changes) shown in a row's
// font name box: the family as its text, drawn in the font.
void PickRowFont(QLineEdit* name, const std::function<bool(QFont& Font)>& pick);
// The band rows' edited titles into the ordering frame's copies (each
// row i edits the band whose copy is AxesSource[i].first), the frame's
// order and ticks kept.
void AxisNamesToFrame(const std::vector<TPrefAxisRow>& axes,
                      const std::vector<std::pair<TLineHeader*, TLineHeader*>>& AxesSource, TL_SortAxesFrame& frame);

// A number box's text: fixed notation with 3 decimals.
void SetFixed3(QLineEdit* e, double v);
// The dialogs' translated text.
QString TrPref(const char* text);

}  // namespace vialtro
