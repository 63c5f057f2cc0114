#pragma once
// The import of ground points from a delimited text file into a layer of a
// terrain: the user picks the file, maps its columns to X, Y, Z and the name
// in the column dialog, and the readable lines become points of the layer;
// the unreadable ones are counted and reported. Leaving the column dialog
// with "Απλοποίηση" hands the file to the file-driven simplification window
// instead. The reading is shown in a progress box of the calling view.
#include <functional>
#include <string>

class QWidget;

namespace polyra {
class vcTContext;
}

namespace vialtro {

class TImportASCIIForm;
class TTerrain;
class TTerrainLayer;
class TTerrainSimplifyForm2;

struct TTerrainPointImportCalls {
    // The file to read; empty when the user cancelled. Given the filter and
    // the default extension.
    std::function<std::string(const std::string& Filter, const std::string& DefaultExt)> ChooseFile;
    // Shows the dialogs modally; exec() unless set (tests).
    std::function<int(TImportASCIIForm&)> RunColumns;
    std::function<int(TTerrainSimplifyForm2&)> RunSimplify;
    // What the import did, for the window's messages: the points that came
    // in and the lines skipped, once a file was read.
    std::function<void(const std::string&)> Report;
    // The view frame that shows the progress box; none shows none.
    polyra::vcTContext* ProgressTarget = nullptr;
};

// True when at least one point was added; the extents (minimum X, maximum
// X, minimum Y, maximum Y) of the added points then hold.
bool ImportTerrainPointsFromASCII(QWidget* Parent, TTerrain& Terrain, TTerrainLayer& Layer, double& MinX,
                                  double& MaxX, double& MinY, double& MaxY, const TTerrainPointImportCalls& Calls);

}  // namespace vialtro
