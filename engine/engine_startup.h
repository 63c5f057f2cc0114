#pragma once
// The engine's one start-up and shut-down. vcStartEngine makes the engine's
// global objects, tables and defaults in a fixed order, once: a second call
// does nothing until vcStopEngine has released them again. The program
// calls it before its first window and the engine tests before their first
// test. Tables and objects that are also made on first use keep their
// identity: start-up only makes sure they exist before any drawing starts.
namespace polyra {

class vcTSurface;
class vcTViewport;

void vcStartEngine();
// Frees what start-up made, in the reverse of its order; nothing when the
// engine was not started.
void vcStopEngine();
bool vcEngineStarted();

// The 16 x 16 surface and its viewport for small renderings of other parts of
// the program; null while the engine is not started.
vcTSurface* vcSmallSurface();
vcTViewport* vcSmallViewport();

}  // namespace polyra
