#pragma once
// The pictures of the main window's tool buttons, drawn by the program
// under the names the buttons know them by ("00_zivurod_new", ...).
#include <QIcon>
#include <QString>

namespace vialtro {

// The picture of that name, side pixels square at 96 pixels per inch (a
// device pixel ratio for other screens); an empty icon for an unknown name.
QIcon ToolBarImage(const QString& name, int side, qreal devicePixelRatio = 1.0);

}  // namespace vialtro
