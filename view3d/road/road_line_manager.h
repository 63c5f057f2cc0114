#pragma once
// Lines drawn by the user on a road in the 3D view: a managed line (a
// polyline in road coordinates, x the lateral offset and y the position
// along the road, stroked with a dash pattern, joins, caps and a texture,
// and when closed hatched with strokes that are thick lines of their own),
// the short polylines the hatch is merged into, and the manager that draws,
// reshapes, restyles and deletes lines with the mouse and the keys as one
// input object of the view's input manager. The lines live in the road
// model's ManagedLines, which the line pass draws after the model's own.
//
// The manager works through the same view interface as the marking
// manager; every point it takes from the pointer is snapped to the editor
// grid.
#include "engine/styled_thick_line.h"
#include "engine/vector_types.h"
#include "view3d/road/road_marking_manager.h"
#include "visuals/input_manager.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TCSectionLine;
class TCSectionList;
// Apart from the profile's band rows and plan lines of the same names.
namespace road3d {

class TLineManager;

class TLineStrip {
public:
    bool Closed = false;
    std::vector<polyra::vcTVector2> Points;
    int32_t PointCount = 0;

    void AddPoint(const polyra::vcTVector2& Point);
    // 1 first points meet, 2 this first meets the other's last, 3 this last
    // meets the other's first, 4 last points meet, 0 none (within 0.01,
    // tested in that order).
    int32_t IsAdjacentTo(const TLineStrip& LineStrip) const;
};

class TLine {
public:
    TLine(TLineManager* AOwner, TCSectionList* ACSectionList);
    ~TLine();
    TLine(const TLine&) = delete;
    TLine& operator=(const TLine&) = delete;

    int32_t PatternIndex() const { return FPatternIndex; }
    double PatternOffset() const { return FPatternOffset; }
    double PatternScale() const { return FPatternScale; }
    polyra::TStyledThickLineStyle Style() const { return FStyle; }
    double Width() const { return FWidth; }
    polyra::TThickLineJoinStyle JoinStyle() const { return FJoinStyle; }
    polyra::TThickLineCapStyle CapStyle() const { return FCapStyle; }
    polyra::TThickLineCapAlignment CapAlignment() const { return FCapAlignment; }
    bool Closed() const { return FClosed; }
    int32_t FillPatternIndex() const { return FFillPatternIndex; }
    int32_t FillPatternAngle() const { return FFillPatternAngle; }
    int32_t FillPatternScale() const { return FFillPatternScale; }
    double FillWidth() const { return FFillWidth; }
    polyra::TThickLineJoinStyle FillJoinStyle() const { return FFillJoinStyle; }
    polyra::TThickLineCapStyle FillCapStyle() const { return FFillCapStyle; }
    polyra::TThickLineCapAlignment FillCapAlignment() const { return FFillCapAlignment; }
    int32_t ArcQuality() const { return FArcQuality; }
    int32_t ColorIndex() const { return FColorIndex; }
    int32_t TextureIndex() const { return FTextureIndex; }
    polyra::TThickLineTextureMode TextureMode() const { return FTextureMode; }
    bool TextureScaled() const { return FTextureScaled; }
    bool IsCurrent() const { return FIsCurrent; }
    bool Invalidated() const { return FInvalidated; }

    // Each setter stores the value; it invalidates the line always or only
    // where the value shows (the dash style with a dashed pattern, the cap
    // alignment with axis-aligned caps, the hatch angle and scale with a
    // hatch, the arc quality and texture mode with round joins or caps).
    void SetPatternIndex(int32_t Value);
    void SetPatternOffset(double Value);
    void SetPatternScale(double Value);
    void SetStyle(polyra::TStyledThickLineStyle Value);
    void SetWidth(double Value);
    void SetJoinStyle(polyra::TThickLineJoinStyle Value);
    void SetCapStyle(polyra::TThickLineCapStyle Value);
    void SetCapAlignment(polyra::TThickLineCapAlignment Value);
    void SetClosed(bool Value);
    void SetFillPatternIndex(int32_t Value);
    void SetFillPatternAngle(int32_t Value);
    void SetFillPatternScale(int32_t Value);
    void SetFillWidth(double Value);
    void SetFillJoinStyle(polyra::TThickLineJoinStyle Value);
    void SetFillCapStyle(polyra::TThickLineCapStyle Value);
    void SetFillCapAlignment(polyra::TThickLineCapAlignment Value);
    void SetArcQuality(int32_t Value);
    void SetColorIndex(int32_t Value);
    void SetTextureIndex(int32_t Value);
    void SetTextureMode(polyra::TThickLineTextureMode Value);
    void SetTextureScaled(bool Value);
    void SetIsCurrent(bool Value);

    void Invalidate() { FInvalidated = true; }
    void AddVertex(const polyra::vcTVector2& P);
    // Whether P lies on the drawn outline.
    bool ContainsPoint(const polyra::vcTVector2& P) const;
    // The outline vertex nearest to P not farther than half the width (the
    // later of equals), -1 when none.
    int32_t GetClosestVertex(const polyra::vcTVector2& P) const;
    // The hatch strokes of the last hatch generation as two-point strips.
    void GetLineStrips();
    static std::unique_ptr<TLineStrip> GetLineStripUnion(const TLineStrip& LineStrip1, const TLineStrip& LineStrip2,
                                                         int32_t Code);
    // Joins strips that meet end to end until none do.
    void MergeLineStrips();
    // A strip whose ends meet is closed.
    void CloseLineStrips();
    static polyra::vcTVector3 GetLineFromPoints(const polyra::vcTVector2& P1, const polyra::vcTVector2& P2);
    // Rebuilds the outline and the hatch when invalidated.
    void Generate();

    std::vector<polyra::vcTVector3> ClipEdges;
    TLineManager* Owner;
    TCSectionList* CSectionList;
    std::unique_ptr<TCSectionLine> CSectionLine;
    std::vector<std::unique_ptr<TLineStrip>> LineStrips;
    std::vector<std::unique_ptr<TCSectionLine>> FillPatternLines;
    std::vector<polyra::vcTVector2> Vertices;
    int32_t VertexCount = 0;

private:
    int32_t FPatternIndex = 0;
    double FPatternOffset = 0, FPatternScale = 1;
    polyra::TStyledThickLineStyle FStyle = polyra::lsContinuous;
    double FWidth = 1;
    polyra::TThickLineJoinStyle FJoinStyle = polyra::jsMiter;
    polyra::TThickLineCapStyle FCapStyle = polyra::csSquare;
    polyra::TThickLineCapAlignment FCapAlignment = polyra::caMajor;
    bool FClosed = false;
    int32_t FFillPatternIndex = 0, FFillPatternAngle = 0, FFillPatternScale = 0;
    double FFillWidth = 1;
    polyra::TThickLineJoinStyle FFillJoinStyle = polyra::jsMiter;
    polyra::TThickLineCapStyle FFillCapStyle = polyra::csSquare;
    polyra::TThickLineCapAlignment FFillCapAlignment = polyra::caMajor;
    int32_t FArcQuality = 2;
    int32_t FColorIndex = 0;
    int32_t FTextureIndex = 0;
    polyra::TThickLineTextureMode FTextureMode = polyra::tmSingle;
    bool FTextureScaled = true;
    bool FIsCurrent = false;
    bool FInvalidated = true;

    bool RoundActive() const { return FJoinStyle == polyra::jsRound || FCapStyle == polyra::csRound; }
    void GenerateHatch();
};

enum TLineActionTag : uint8_t { laNone, laInsert, laModify };

struct TLineAction {
    TLine* CurrentLine() const { return FCurrentLine; }
    // Clears IsCurrent of the previous line, sets it on the new one.
    void SetCurrentLine(TLine* Value);
    TLineActionTag Tag = laNone;
    // The snapped pointer.
    polyra::vcTVector2 CurrentPoint{};
    int32_t CurrentLineVertex = -1;
    // The grab offset of a moved vertex.
    polyra::vcTVector2 Anchor{};

private:
    TLine* FCurrentLine = nullptr;
};

struct TLineHitRecord {
    TLine* Line = nullptr;
    int32_t LineVertex = -1;
};

class TLineInputObject : public TInputObject {
public:
    using TInputObject::TInputObject;
    std::string GetActionString() const override;
};

class TLineManager {
public:
    static constexpr int32_t InputPriority = 2000;

    explicit TLineManager(TMarkingManagerView* AGrx) : Grx(AGrx) {}
    ~TLineManager();
    TLineManager(const TLineManager&) = delete;
    TLineManager& operator=(const TLineManager&) = delete;

    TMarkingManagerView* Grx;
    TLineAction Action;
    TCSectionList* CSectionList = nullptr;
    TInputManager* InputManager = nullptr;
    TLineInputObject* InputObject = nullptr;

    // The input object "Lines", priority 2000, into the waiting list.
    void RegisterWithInputManager(TInputManager* AInputManager);
    void Unregister();
    void SetAction(TLineActionTag Tag);
    // A line with the template values of the tuning switches, appended to
    // the road model's list; none without a road model.
    TLine* NewLine();
    void InvalidateAll();
    TLineHitRecord DoPicking(const polyra::vcTVector2& P) const;
    void BeginLine();
    // Ends the drawing; a line whose drawn outline has fewer than two
    // vertices is dropped.
    void EndLine();
    void DeleteLine();

    void KeyDown(uint16_t Key, TShiftState Shift, bool& Handled);
    void MouseDown(TMouseButton, TShiftState, int32_t, int32_t, bool&) {}
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);

private:
    bool PickRoad(int32_t X, int32_t Y, polyra::vcTVector2& P) const;
    void Redraw() const;
    void RemoveLine(TLine* Line);
};

}  // namespace road3d
}  // namespace vialtro
