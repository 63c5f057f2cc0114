#pragma once
// How the grid services window opens the visualisers: the program sets
// these when it starts; without them the window says that none is there.
#include <QWidget>

#include <functional>

namespace vialtro {

class TGridNet;

// A local visualiser window owned by `parent` for a node of this process.
std::function<void(QWidget* parent, TGridNet* node)>& GridLocalVisualizerLaunch();
// A remote visualiser window owned by `parent`.
std::function<void(QWidget* parent)>& GridRemoteVisualizerLaunch();

}  // namespace vialtro
