#pragma once
// THE ENGINE-WIDE CURRENT STATE.
//
// The engine draws from one current state: one variable for every drawing
// setting of vcTState (all but StateMask, CurveMode, the vector-text fields
// and ReferenceCount, which exist here only because the record is shared),
// the current context and viewport, and the engine-wide settings that no
// vcTState carries. Every drawing operation reads only this state; a
// viewport's own vcTState is swapped in when the viewport becomes current.
// The forms the setters derive for the rasteriser (fixed-point copies,
// tables, chosen routines) live in vcRasterFrame (raster_frame.h).
//
// There is exactly one, without locks: only one thread may draw through the
// engine at a time (the drawing thread), and an OpenGL context is current on
// the thread that made it current.
//
// Change settings through the setters (state_setters.h), never by writing
// the fields, so that the derived forms follow.
#include "engine/state.h"

namespace polyra {

class vcTContext;
class vcTViewport;
class vcTPolygonPatternCache;

struct vcTCurrentState : vcTStateFields {
    vcTContext* Context = nullptr;
    vcTViewport* Viewport = nullptr;
    // The text settings changed: the next text output selects the font again.
    bool TextChanged = true;
    // The matrix mode (0, 1 or 2) whose matrix the matrix operations change.
    int32_t CurrentMatrix = 1;
    // The hatch pattern cache and the reuse of its hatch lines.
    vcTPolygonPatternCache* PolygonPatternCache = nullptr;
    bool PolygonPatternCaching = false;
    // The 3D projection matrix (identity until the 3D pipeline sets one).
    vcTMatrix4 ProjectionMatrix3;

    // Every group at its reset values, the line pattern simple with mask 0
    // (so that the first stored pattern builds the rasteriser's tables).
    vcTCurrentState();
};

extern vcTCurrentState vcCurrentState;

}  // namespace polyra
