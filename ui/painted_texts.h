#pragma once
// The texts a widget paints itself (a picker's chosen row, a property grid's
// names), each with the room it was given, for the checks that tell a text a
// user cannot read whole: a window's layout in every language, and the walk
// over the program's windows.
#include <QRect>
#include <QString>

#include <vector>

namespace vialtro {

struct TPaintedText {
    QString Text;
    // Where it is painted, in the widget's coordinates.
    QRect Room;
    // Shown shortened: ending in an ellipsis or clipped by its room.
    bool Cut = false;
};

class IPaintedTexts {
public:
    virtual ~IPaintedTexts() = default;
    // The texts as the widget paints them now.
    virtual std::vector<TPaintedText> PaintedTexts() const = 0;
};

}  // namespace vialtro
