#pragma once
// Makes a viewport current for as long as the guard lives, the previous one
// saved on the engine's state stack and restored at the end.
#include "engine/state.h"
#include "engine/state_stack.h"

namespace vialtro {

class TCurrentViewport {
public:
    explicit TCurrentViewport(polyra::vcTViewport* Viewport)
    {
        polyra::vcPushState(polyra::vcsmViewport);
        polyra::vcSetViewport(Viewport);
    }
    ~TCurrentViewport() { polyra::vcPopState(); }
    TCurrentViewport(const TCurrentViewport&) = delete;
    TCurrentViewport& operator=(const TCurrentViewport&) = delete;
};

}  // namespace vialtro
