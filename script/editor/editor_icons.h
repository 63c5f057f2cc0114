#pragma once
// The 16 x 16 symbols of the page sidebars: the execution arrow, the three
// error arrows and the breakpoint dots, each drawn four times larger over a
// soft shadow with a colour gradient and reduced, over the sidebar colour
// of its page kind.
#include "script/editor/editor_options.h"

#include <QColor>
#include <QImage>

#include <array>
#include <memory>
#include <vector>

namespace vialtro {

// A gradient: stops at 0..1 with opaque colours.
struct TIconColorStop {
    double At = 0.0;
    QColor Color;
};
using TIconColorScale = std::vector<TIconColorStop>;

class TEditorIcon {
public:
    TEditorIcon(int width, int height);
    virtual ~TEditorIcon() = default;
    virtual void Redraw(QColor background, const TIconColorScale& colors) = 0;
    QImage Bitmap;  // 24-bit, blank until drawn
};

class TEditorIconArrow : public TEditorIcon {
public:
    using TEditorIcon::TEditorIcon;
    void Redraw(QColor background, const TIconColorScale& colors) override;
};

class TEditorIconCircle : public TEditorIcon {
public:
    // The radius in pixels of the enlarged (64 x 64) drawing.
    TEditorIconCircle(int width, int height, int radius);
    void Redraw(QColor background, const TIconColorScale& colors) override;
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
