#pragma once
// The work-window base's view interface over a 2D view object: zoom, move
// and redraw, the engine context of the control and the world cache go to
// the view; the Delete key goes to the window's own deletion.
#include "engine/context.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "graphics/grx.h"
#include "ui/workwindow/common_form.h"

#include <functional>

namespace vialtro {

class TGrxFormView : public ICommonFormView {
public:
    explicit TGrxFormView(TGrx& Grx, std::function<void(int32_t)> Delete = {}) : G(Grx), FDelete(std::move(Delete)) {}
    void ZoomWorld(double Factor) override { G.ZoomWorld(Factor); }
    void MoveWorldPixels(int32_t DX, int32_t DY) override { G.MoveWorldPixels(DX, DY); }
    void ChangeWorld() override { G.ChangeWorld(); }
    bool HasContext() const override { return G.GetContext() != nullptr; }
    void ResizeContext() override
    {
        if (polyra::vcTContext* c = G.GetContext())
            c->Resize();
    }
    void MakeContextCurrent() override
    {
        if (polyra::vcTContext* c = G.GetContext())
            polyra::vcSetContext(c);
    }
    void SetWorldCaching(bool On) override
    {
        if (On)
            G.CachingOn();
        else
            G.CachingOff();
    }
    TGrx* Grx() override { return &G; }
    bool HintsIdle() const override { return true; }
    void RestartHintTimer(uint32_t) override {}
    void DeleteSelection(int32_t Mode) override
    {
        if (FDelete)
            FDelete(Mode);
    }

private:
    TGrx& G;
    std::function<void(int32_t)> FDelete;
};

}  // namespace vialtro
