#pragma once
// The engine draws through state it keeps once for the whole process: the
// current context and the state stack, the matrices, the immediate-mode
// buffers, the clipper and the software pipeline's input. Two threads that
// draw at the same time corrupt each other's frames (and crash the software
// pipeline), whatever contexts they draw into.
//
// A thread that draws besides the main thread (a render server's worker,
// which draws off screen) holds the drawing turn for the whole of its
// frame and for every change it makes to the views the windows draw. The
// windows' paints on the main thread only try for it: a paint that finds
// the turn taken is left out and asked for again (vcTPaintTurn), so the
// windows never wait behind a long frame.
#include <mutex>

namespace polyra {

// Recursive: a frame may draw a nested frame on the same thread.
std::recursive_mutex& vcDrawingTurn();

// The turn for one paint of a window, taken without waiting.
class vcTPaintTurn {
public:
    vcTPaintTurn() : FLock(vcDrawingTurn(), std::try_to_lock) {}
    // False: another thread draws now; the paint must draw nothing.
    bool Taken() const { return FLock.owns_lock(); }

private:
    std::unique_lock<std::recursive_mutex> FLock;
};

}  // namespace polyra
