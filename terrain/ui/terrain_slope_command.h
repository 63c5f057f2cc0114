#pragma once
// The command "Νέο Έδαφος με Πρανή": a new terrain of the project from a
// closed 3D line and its cut and fill slopes down (or up) to a ground
// terrain, triangulated, checked and repaired when its triangulation fails.
#include "terrain/clipping/terrain_from_line_slope.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace vialtro {

class TGrx;
class TSelectSlopesForm;
class TTerrain;
class TTerrainSet;

// What the command needs of the window whose view shows the line.
struct TSlopeCommandHost {
    QWidget* Owner = nullptr;
    TGrx* Grx = nullptr;         // the line's view
    TGrx* ProjectGrx = nullptr;  // the project's own view, for the second triangulation
    TTerrainSet* TerrainSet = nullptr;
    // A message for the window's message pane (shown); Locate with the point it names.
    std::function<void(const std::string& Text, bool Locate, double X, double Y)> Message;
    // A marker line where a slope ray met no ground; Corner rays are drawn blue.
    std::function<void(const TSlopeRayMiss& Miss)> Marker;
    // Runs the dialog; true for OK. The modal dialog when not set.
    std::function<bool(TSelectSlopesForm&)> RunDialog;
    // The raster question: the reduction, false when cancelled. An input
    // dialog when not set.
    std::function<bool(const std::string& Caption, const std::string& Prompt, int32_t& Step)> AskStep;
};

// Runs the command on a copy of the line (closed, the first vertex not
// repeated). Returns the new terrain, none when the command ended early.
TTerrain* CreateTerrainFromLineSlope(std::vector<TSlopeLineVertex> Line, const TSlopeCommandHost& Host);

}  // namespace vialtro
