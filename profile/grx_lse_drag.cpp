// The profile view while a grade line's preview follows the pointer: the
// world is cached, each frame puts it back and draws the preview over it,
// and only the part of the window where the frame differs from the one
// before is painted again.
//
// Where the frames differ is found from what the preview draws: it draws
// onto a canvas that keeps every primitive with the state it is drawn in,
// and the record is compared with that of the frame before. Pixels that no
// differing primitive covers, as it was or as it is, are the same in both
// frames.
//
// The preview is drawn whole each frame and never clipped to the part that
// changed: the engine clips a line at a scissor a little inside it, and
// from the clipped ends, so that a clipped frame would not be the same as
// one drawn whole near the scissor's edges.
#include "profile/grx_lse.h"

#include "engine/context.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "graphics/screen_drawing.h"
#include "profile/model/poly_line.h"
#include "profile/model/profile_canvas.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

// Pixels around a primitive: line widths, markers, the curve handles'
// staffs (30 pixels high) and anti-aliasing.
constexpr double MarkMargin = 24, StaffMargin = 32;

enum TMarkKind : int32_t {
    mkLine,
    mkBegin,
    mkVertex,
    mkEnd,
    mkArc,
    mkEllipseOutline,
    mkEllipseFilled,
    mkPointMarker,
    mkVertexFlag,
    mkCircleCross,
};

// A line type not yet set by the preview: drawn with whatever the frame
// had before, so a change of it is not told by the record.
constexpr int32_t UnknownLineType = -1000000;

// A canvas that keeps what is drawn on it, and draws it on another when it
// has one.
class TRecordingCanvas : public TProfileCanvas {
public:
    using TMark = TGrxLse::TPreviewMark;
    explicit TRecordingCanvas(TProfileCanvas* Target) : FTarget(Target) {}
    std::vector<TMark> Marks;

    void PushState() override
    {
        FStack.push_back(FState);
        if (FTarget)
            FTarget->PushState();
    }
    void PopState() override
    {
        if (FTarget)
            FTarget->PopState();
        if (FStack.empty())
            return;
        FState = FStack.back();
        FStack.pop_back();
    }
    void SetColor(double r, double g, double b, double a) override
    {
        if (FTarget)
            FTarget->SetColor(r, g, b, a);
        FState.Colour[0] = r;
        FState.Colour[1] = g;
        FState.Colour[2] = b;
        FState.Colour[3] = a;
        FState.Colour[4] = 1;
        FState.MarkerState = -1;
    }
    void SetColorRGB(int32_t rgb, double alpha) override
    {
        if (FTarget)
            FTarget->SetColorRGB(rgb, alpha);
        FState.Colour[0] = rgb;
        FState.Colour[1] = 0;
        FState.Colour[2] = 0;
        FState.Colour[3] = alpha;
        FState.Colour[4] = 2;
        FState.MarkerState = -1;
    }
    void SetLineType(int32_t lType) override
    {
        if (FTarget)
            FTarget->SetLineType(lType);
        FState.LineType = lType > 0 ? lType : 0;
    }
    void Line(double x1, double y1, double x2, double y2) override
    {
        if (FTarget)
            FTarget->Line(x1, y1, x2, y2);
        Add(mkLine, 0, {x1, y1, x2, y2, 0});
    }
    void BeginStrip() override
    {
        if (FTarget)
            FTarget->BeginStrip();
        Add(mkBegin, 0, {});
    }
    void Vertex(double x, double y) override
    {
        if (FTarget)
            FTarget->Vertex(x, y);
        Add(mkVertex, 0, {x, y, 0, 0, 0});
    }
    void EndStrip() override
    {
        if (FTarget)
            FTarget->EndStrip();
        Add(mkEnd, 0, {});
    }
    void Arc(double cx, double cy, double r, double a1, double a2) override
    {
        if (FTarget)
            FTarget->Arc(cx, cy, r, a1, a2);
        Add(mkArc, 0, {cx, cy, r, a1, a2});
    }
    void EllipseOutline(double cx, double cy, double rx, double ry) override
    {
        if (FTarget)
            FTarget->EllipseOutline(cx, cy, rx, ry);
        Add(mkEllipseOutline, 0, {cx, cy, rx, ry, 0});
    }
    void EllipseFilled(double cx, double cy, double rx, double ry) override
    {
        if (FTarget)
            FTarget->EllipseFilled(cx, cy, rx, ry);
        Add(mkEllipseFilled, 0, {cx, cy, rx, ry, 0});
    }
    void PointMarker(double x, double y, int32_t kind) override
    {
        if (FTarget)
            FTarget->PointMarker(x, y, kind);
        Add(mkPointMarker, kind, {x, y, 0, 0, 0});
        // Some markers leave a colour of their own behind them: what is
        // drawn after a marker is drawn in a state that depends on it.
        FState.MarkerState = kind;
    }
    void VertexFlag(double x, double y, bool Right) override
    {
        if (FTarget)
            FTarget->VertexFlag(x, y, Right);
        Add(mkVertexFlag, Right ? 1 : 0, {x, y, 0, 0, 0});
    }
    void CircleCrossMark(double x, double y) override
    {
        if (FTarget)
            FTarget->CircleCrossMark(x, y);
        Add(mkCircleCross, 0, {x, y, 0, 0, 0});
    }

private:
    struct TState {
        double Colour[5] = {0, 0, 0, 0, 0};  // [4]: 0 not set, 1 RGBA, 2 packed RGB
        int32_t LineType = UnknownLineType;
        int32_t MarkerState = -1;
    };
    void Add(int32_t Kind, int32_t Code, std::array<double, 5> A)
    {
        TMark m;
        m.Kind = Kind;
        m.Code = Code;
        m.LineType = FState.LineType;
        m.MarkerState = FState.MarkerState;
        std::copy(A.begin(), A.end(), m.A);
        std::copy(std::begin(FState.Colour), std::end(FState.Colour), m.Colour);
        Marks.push_back(m);
    }
    TProfileCanvas* FTarget;
    TState FState;
    std::vector<TState> FStack;
};

struct TPixelBox {
    double X1 = DBL_MAX, Y1 = DBL_MAX, X2 = -DBL_MAX, Y2 = -DBL_MAX;
    bool Empty() const { return X1 > X2; }
    void Add(double X, double Y, double Margin)
    {
        X1 = std::min(X1, X - Margin);
        Y1 = std::min(Y1, Y - Margin);
        X2 = std::max(X2, X + Margin);
        Y2 = std::max(Y2, Y + Margin);
    }
};

// Whether the direction a (degrees) lies on the counter-clockwise sweep
// from a1 to a2.
bool OnSweep(double a, double a1, double a2)
{
    const double sweep = std::fmod(std::fmod(a2 - a1, 360) + 360, 360);
    const double at = std::fmod(std::fmod(a - a1, 360) + 360, 360);
    return at <= sweep;
}

// Matches two records in order: a primitive of one is matched to an equal
// one of the other, matches never cross, and what is left unmatched of
// each is listed. Where they part, they are joined again at the nearest
// place where two primitives in a row agree, looked for a few primitives
// ahead in each (what is not matched only draws again more than needed).
void MatchPreviews(const std::vector<TGrxLse::TPreviewMark>& A, const std::vector<TGrxLse::TPreviewMark>& B,
                   std::vector<size_t>& OnlyA, std::vector<size_t>& OnlyB)
{
    constexpr size_t Ahead = 48;
    const size_t n = A.size(), m = B.size();
    const auto agree = [&](size_t i, size_t j) {
        if (i >= n || j >= m)
            return i >= n && j >= m;
        return A[i] == B[j] && (i + 1 >= n || j + 1 >= m || A[i + 1] == B[j + 1]);
    };
    size_t i = 0, j = 0;
    while (i < n && j < m) {
        if (A[i] == B[j]) {
            ++i;
            ++j;
            continue;
        }
        size_t di = 0, dj = 0;
        bool found = false;
        for (size_t sum = 1; sum <= 2 * Ahead && !found; ++sum)
            for (size_t d = sum > Ahead ? sum - Ahead : 0; d <= std::min(sum, Ahead) && !found; ++d)
                if (agree(i + d, j + sum - d)) {
                    di = d;
                    dj = sum - d;
                    found = true;
                }
        if (!found)
            break;
        for (size_t k = 0; k < di; ++k)
            OnlyA.push_back(i + k);
        for (size_t k = 0; k < dj; ++k)
            OnlyB.push_back(j + k);
        i += di;
        j += dj;
    }
    for (; i < n; ++i)
        OnlyA.push_back(i);
    for (; j < m; ++j)
        OnlyB.push_back(j);
}

}  // namespace

TGrxItem* TGrxLse::DraggedPreview() const
{
    if (!PreviewMode || WorldCaching != TWorldCaching::wcOn || !PreItem || PreItem != CurrentItem())
        return nullptr;
    return dynamic_cast<TPolyLine*>(PreItem.get()) ? PreItem.get() : nullptr;
}

TGrxLse::TPixelRect TGrxLse::WholeWindow() { return {0, 0, ContextWidth() - 1, ContextHeight() - 1}; }

// The frame may differ from the last one in part only in a software
// context, when the preview alone is drawn over the cached world (Last: and
// the last frame drew it so).
bool TGrxLse::PartialPreviewPossible(bool Last)
{
    const vcTContext* context = RenderTarget();
    if (!context || context->GraphicsMode != 0 || (Last && !FPreview.Valid) || !DraggedPreview())
        return false;
    return std::none_of(ExtSnaps.begin(), ExtSnaps.end(), [](const TExtSnap& e) { return e.Item != nullptr; });
}

TGrxLse::TPreviewShape TGrxLse::RecordPreview(bool Draw)
{
    TRecordingCanvas canvas(Draw ? &ProfileCanvas() : nullptr);
    TProfileCanvas* previous = SetProfileCanvas(&canvas);
    // The preview's status text is given when it is drawn.
    std::function<void(const std::string&)> message;
    if (!Draw)
        std::swap(message, TPolyLine::EditMessage);
    struct TRestore {
        TProfileCanvas* Canvas;
        std::function<void(const std::string&)>& Message;
        bool Put;
        ~TRestore()
        {
            SetProfileCanvas(Canvas);
            if (Put)
                std::swap(Message, TPolyLine::EditMessage);
        }
    } restore{previous, message, !Draw};
    PreDraw();
    TPreviewShape shape;
    shape.Valid = true;
    shape.Marks = std::move(canvas.Marks);
    return shape;
}

bool TGrxLse::PreviewRect(const TPreviewShape& Last, const TPreviewShape& Now, TPixelRect& Rect)
{
    Rect = WholeWindow();
    if (!Last.Valid || !Now.Valid)
        return false;
    const std::vector<TPreviewMark>& a = Last.Marks;
    const std::vector<TPreviewMark>& b = Now.Marks;
    // The primitives that differ, as the two records are matched in order.
    std::vector<size_t> changedA, changedB;
    MatchPreviews(a, b, changedA, changedB);
    if (changedA.empty() && changedB.empty()) {
        Rect = {};
        return true;
    }
    // A patterned line's dashes run on along it and from one line to the
    // next: a change moves them further on.
    for (const std::vector<TPreviewMark>* marks : {&a, &b})
        for (const TPreviewMark& m : *marks)
            if (m.LineType != 0 && m.Kind != mkPointMarker)
                return false;
    const double s = std::max({1.0, DPIScale, CurrentDPIScale});
    TPixelBox box;
    const auto add = [this, &box](double x, double y, double margin) {
        double px, py;
        WorldToPixel(x, y, px, py);
        if (!std::isfinite(px) || !std::isfinite(py))
            px = py = DBL_MAX / 2;
        box.Add(px, py, margin);
    };
    for (const auto& [marks, changed] : {std::pair{&a, &changedA}, std::pair{&b, &changedB}}) {
        const std::vector<TPreviewMark>& v = *marks;
        for (const size_t k : *changed) {
            const TPreviewMark& m = v[k];
            const double* p = m.A;
            switch (m.Kind) {
            case mkLine:
                add(p[0], p[1], MarkMargin * s);
                add(p[2], p[3], MarkMargin * s);
                break;
            case mkVertex:
                // The strip's pieces on either side.
                add(p[0], p[1], MarkMargin * s);
                if (k > 0 && v[k - 1].Kind == mkVertex)
                    add(v[k - 1].A[0], v[k - 1].A[1], MarkMargin * s);
                if (k + 1 < v.size() && v[k + 1].Kind == mkVertex)
                    add(v[k + 1].A[0], v[k + 1].A[1], MarkMargin * s);
                break;
            case mkArc: {
                const double cx = p[0], cy = p[1], r = p[2], a1 = p[3], a2 = p[4];
                const auto at = [&](double deg) {
                    const double t = deg * M_PI / 180;
                    return std::array<double, 2>{cx + r * std::cos(t), cy + r * std::sin(t)};
                };
                // The arc lies in the box of its ends and of the
                // quadrant points it passes.
                double x1 = DBL_MAX, y1 = DBL_MAX, x2 = -DBL_MAX, y2 = -DBL_MAX;
                const auto take = [&](std::array<double, 2> q) {
                    x1 = std::min(x1, q[0]);
                    y1 = std::min(y1, q[1]);
                    x2 = std::max(x2, q[0]);
                    y2 = std::max(y2, q[1]);
                };
                take(at(a1));
                take(at(a2));
                const double sweep = std::fmod(std::fmod(a2 - a1, 360) + 360, 360);
                if (std::fabs(a2 - a1) >= 360 || (sweep == 0 && a2 != a1)) {
                    take({cx - r, cy - r});
                    take({cx + r, cy + r});
                } else {
                    for (int q = 0; q < 4; ++q)
                        if (OnSweep(90.0 * q, a1, a2))
                            take(at(90.0 * q));
                }
                for (double x : {x1, x2})
                    for (double y : {y1, y2})
                        add(x, y, MarkMargin * s);
                break;
            }
            case mkEllipseOutline:
            case mkEllipseFilled:
                for (double x : {p[0] - p[2], p[0] + p[2]})
                    for (double y : {p[1] - p[3], p[1] + p[3]})
                        add(x, y, MarkMargin * s);
                break;
            case mkPointMarker:
            case mkCircleCross: add(p[0], p[1], MarkMargin * s); break;
            case mkVertexFlag: add(p[0], p[1], (MarkMargin + StaffMargin) * s); break;
            default:
                // Where a strip begins or ends changed: its pieces are not
                // told apart.
                return false;
            }
        }
    }
    if (box.Empty()) {
        Rect = {};
        return true;
    }
    const double w = ContextWidth(), h = ContextHeight();
    if (box.X2 < 0 || box.Y2 < 0 || box.X1 > w - 1 || box.Y1 > h - 1) {
        Rect = {};
        return true;
    }
    Rect.X1 = static_cast<int32_t>(std::clamp(std::floor(box.X1), 0.0, w - 1));
    Rect.Y1 = static_cast<int32_t>(std::clamp(std::floor(box.Y1), 0.0, h - 1));
    Rect.X2 = static_cast<int32_t>(std::clamp(std::ceil(box.X2), 0.0, w - 1));
    Rect.Y2 = static_cast<int32_t>(std::clamp(std::ceil(box.Y2), 0.0, h - 1));
    return true;
}

bool TGrxLse::MoveDraggedPreview(const std::function<void()>& Move, TPixelRect& Dirty)
{
    Dirty = WholeWindow();
    // The part that changed is asked for by the caller.
    const bool pending = MoveHoldingPreviewRequest(Move);
    if (Changed || CurrentChanged || !PartialPreviewPossible(true))
        return false;
    if (!PreviewRect(FPreview, RecordPreview(false), Dirty))
        return false;
    // Nothing to draw again: no frame is asked for, and the next request
    // of the view asks for one again.
    if (Dirty.Empty() && !pending)
        PreChanged = false;
    return true;
}

void TGrxLse::RenderSceneDefault()
{
    const bool any = Changed || PreChanged || CurrentChanged;
    if (!DraggedPreview() || !any || ContextWidth() <= 0 || ContextHeight() <= 0) {
        // A paint with nothing to draw keeps the last frame's preview.
        if (any || !DraggedPreview())
            FPreview = {};
        FFrameRect = any && ContextWidth() > 0 && ContextHeight() > 0 ? WholeWindow() : TPixelRect{};
        TGrx2d::RenderSceneDefault();
        return;
    }
    // The base loads the transform and the pick tolerances and, when it
    // changed, draws the world and caches it; the preview and the current
    // item's marks are drawn here, in the base's order.
    const bool world = Changed, current = CurrentChanged;
    const bool partial = !world && !current && PartialPreviewPossible(true);
    PreChanged = CurrentChanged = false;
    TGrx2d::RenderSceneDefault();
    vcClear();  // the cached world
    vcPushState(vcsmAll);
    TPreviewShape now = RecordPreview(true);
    DrawExtSnapsPreview();
    vcPopState();
    TPixelRect rect;
    if (!partial || !PreviewRect(FPreview, now, rect))
        rect = WholeWindow();
    if (current)
        DrawCurrent();
    // Marks drawn over the preview, not in its record: the next frame
    // differs from this one anywhere.
    if (current || !PartialPreviewPossible(false))
        now.Valid = false;
    FPreview = std::move(now);
    FFrameRect = rect;
}

}  // namespace vialtro
