#pragma once
// The 16 x 16 symbols of the page sidebars: the execution arrow, the three
// error arrows and the breakpoint dots, each drawn by the engine four times
// larger on its surfaces, over a soft shadow with a colour gradient, and
// reduced, over the sidebar colour of its page kind (the bitmaps are drawn
// onto the sidebar without transparency).
#include "script/editor/editor_options.h"
#include "engine/color_scale.h"
#include "engine/colors.h"

#include <QImage>

#include <array>
#include <memory>

namespace vialtro {

using polyra::vcTColor3;
using polyra::vcTColorScale4;

class TEditorIcon {
public:
    TEditorIcon(int width, int height);
    virtual ~TEditorIcon() = default;
    virtual void Redraw(const vcTColor3& background, const vcTColorScale4& colors) = 0;
    QImage Bitmap;  // 24-bit, blank until drawn
};

class TEditorIconArrow : public TEditorIcon {
public:
    using TEditorIcon::TEditorIcon;
    void Redraw(const vcTColor3& background, const vcTColorScale4& colors) override;
};

class TEditorIconCircle : public TEditorIcon {
public:
    // The radius in pixels of the enlarged (64 x 64) drawing.
    TEditorIconCircle(int width, int height, int radius);
    void Redraw(const vcTColor3& background, const vcTColorScale4& colors) override;
    int Radius;
};

struct TEditorIconSet {
    TEditorIconSet();
    std::unique_ptr<TEditorIconArrow> Trace;
    // Lexical, syntax and run-time errors.
    std::array<std::unique_ptr<TEditorIconArrow>, 3> Errors;
    // [plain, conditional] x [enabled, disabled].
    std::array<std::array<std::unique_ptr<TEditorIconCircle>, 2>, 2> Breakpoints;
};

struct TEditorIcons {
    std::array<TEditorIconSet, 2> Sets;  // by TEditorPageTag
    // Every set over the "Sidebar left" colour of its page options.
    void Redraw(const TEditorOptions& options);
};

}  // namespace vialtro
