#pragma once
// The visualiser windows the grid services window opens: the local one of a
// node of this process and the remote one. Both are freed when closed.
class QWidget;

namespace vialtro {

class TGridNet;

// "Client 3" or "Server 1", following the node.
QWidget* ShowGridNetVisLocal(QWidget* parent, TGridNet* node);
// "Visualizer Remote".
QWidget* ShowGridNetVisRemote(QWidget* parent);

}  // namespace vialtro
