#pragma once
// vcTContextScope: a window's drawing makes its own context current and,
// when it ends, leaves the engine as it found it. What the drawing pushed
// and did not pop is dropped: entries left on the global stack, and states
// left on the viewports of the contexts the scope watches (the given one,
// the one current before, and those that paint into a given window); then
// the context and viewport that were current before are current again. A
// drawing that goes wrong in one window cannot leave the next window's
// drawing without a viewport or popping an empty stack.
#include <cstdint>
#include <utility>
#include <vector>

namespace polyra {

class vcTContext;
class vcTControlHost;
class vcTViewport;

class vcTContextScope {
public:
    // Context null keeps the current context (the drawing then makes its
    // own current) but restores the stacks all the same. Context and the
    // window's contexts outlive the scope; the one current before may go
    // meanwhile (none is current then).
    explicit vcTContextScope(vcTContext* Context, const vcTControlHost* Window = nullptr);
    ~vcTContextScope();
    vcTContextScope(const vcTContextScope&) = delete;
    vcTContextScope& operator=(const vcTContextScope&) = delete;

private:
    void Watch(const vcTContext* Context);
    // The viewport belongs to a context that still lives.
    bool Alive(const vcTViewport* Viewport) const;
    void PopLeftOnCurrentViewport();

    vcTContext* FContext;
    const vcTControlHost* FWindow;
    int32_t FGlobalDepth;
    // Each watched viewport with the depth of its stack when the scope began.
    std::vector<std::pair<vcTViewport*, int32_t>> FDepths;
};

}  // namespace polyra
