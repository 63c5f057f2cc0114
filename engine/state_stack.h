#pragma once
// The current context and viewport, and the two state stacks behind
// vcPushState / vcPopState. All drawing goes to the current viewport of the
// current context; making a viewport current swaps its own render state into
// the engine's current state (current_state.h) and the leaving viewport's
// out of it.
//
// Stacks: every viewport has its own stack of eight states for pushes of
// state groups; a global stack of eight entries saves the current context
// (vcsmContext) or the current viewport (vcsmViewport). A pop takes from the
// current viewport's stack while it holds entries, else from the global
// stack. A push onto a full stack reports "State stack full" / "Global state
// stack full" and a pop from empty stacks "Global state stack empty"; neither
// raises and no stack is read or written beyond its eight entries.
//
// All of it is engine-wide state for the one drawing thread.
#include <cstdint>
#include <memory>

namespace polyra {

class vcTContext;
class vcTViewport;

// A context becomes current (its SetContext makes the first viewport of its
// surface current); null releases the current context: no viewport stays
// current, and an OpenGL context lets go of its rendering context (raising
// EPolyraMakeCurrentFailed when that fails, the context staying current).
void vcSetContext(vcTContext* Context);
vcTContext* vcGetContext();
// Captures the current viewport's state, then applies the new viewport's
// state and sets the viewport matrix from its window; null leaves none
// current and keeps the current settings. A viewport without a surface is
// reported ("Viewport not attached to any surface") and made current.
void vcSetViewport(vcTViewport* Viewport);
vcTViewport* vcGetViewport();
void vcPushState(uint32_t pStateMask);
void vcPopState();
// The number of entries on the global stack.
int32_t vcGlobalStateStackDepth();
// The state groups of a mask kept for the life of the object and put back
// after it. With a viewport current they are pushed on its stack; with none
// (a print or an export draws through its output, not a viewport) there is
// no stack to push on, and the whole current state is kept and put back.
class vcTStateScope {
public:
    explicit vcTStateScope(uint32_t Mask);
    ~vcTStateScope();
    vcTStateScope(const vcTStateScope&) = delete;
    vcTStateScope& operator=(const vcTStateScope&) = delete;

private:
    struct TSaved;
    std::unique_ptr<TSaved> FSaved;
};
// Drops every global stack entry that refers to an object being destroyed.
void vcForgetContext(const vcTContext* Context);
void vcForgetViewport(const vcTViewport* Viewport);

// Caching of the current viewport's surface (saved copies that make clearing
// a restore): on makes or refreshes the copies, off releases them.
void vcSetSurfaceCaching(bool On);
// Gamma of the current context (false, or nothing, without one).
bool vcSetGammaMode(int32_t Mode);
bool vcRequestGammaMode(int32_t Mode);
void vcSetGamma(double Gamma);
void vcSetGammaRGB(double Red, double Green, double Blue);
// Writes a pixel of the current viewport's surface when it lies inside the
// viewport's current scissor (edges included).
void vcSetPixel(int32_t X, int32_t Y, uint32_t Color);

}  // namespace polyra
