#pragma once
// What the typed editors ask of the layers above the property model: the
// line-width table, the screen's fonts, the colour, hatch pattern,
// clothoid and picture dialogs, the point-list window and the vertex
// dialog. The program registers its windows at start-up; tests register
// fakes. An entry left empty makes the editor that needs it do nothing and
// report false.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class IPointListOwner;
class TCloneable;
class TDrawingKloth;
class TPolygonPattern;
class TProject;

struct TTypedEditorServices {
    // The standard line widths in millimetres, in table order.
    std::function<const std::vector<double>&()> LineWidths;
    // The screen's font names in the screen's order.
    std::function<std::vector<std::string>()> ScreenFonts;
    // The colour dialog: starts at Rgb (00RRGGBB); false when cancelled.
    std::function<bool(uint32_t& Rgb)> ChooseColor;
    // The hatch dialog over the project's patterns, starting at the pattern
    // of that namespace and name; on OK the chosen pattern, else nothing.
    std::function<TPolygonPattern*(TProject* Project, const std::string& Namespace, const std::string& Name)>
        ChoosePattern;
    // The clothoid dialog: fills itself from the item, on OK writes the
    // values back (the item recomputes); false for Cancel.
    std::function<bool(TDrawingKloth& Item)> EditKloth;
    // The picture open dialog; false when cancelled.
    std::function<bool(std::string& FileName)> ChooseImageFile;
    // The point-list window's view of an inspected object that is no
    // IPointListOwner itself (a drawing line lies below the model); none
    // for an object the window cannot take.
    std::function<std::unique_ptr<IPointListOwner>(TCloneable& Object)> PointListOwnerOf;
};

TTypedEditorServices& TypedEditorServices();

// The widths of the registered table; empty without one.
const std::vector<double>& EditorLineWidths();

}  // namespace vialtro
