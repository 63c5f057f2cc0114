#pragma once
// TDrawingLine: the polyline item of a user drawing (kind 0), an ordered
// list of vertices whose bulges turn segments into circular arcs; open or
// closed, a closed line can be hatched. Segment i runs from vertex i to
// vertex i + 1 (for a closed line the last segment back to vertex 0) with
// the bulge of vertex i.
//
// Stream: a record holding the item header record, the vertex count int32,
// a reserved uint8 0, ContourClipping and Closed uint8; then a multi-record
// of the vertex records (x, y, z, PenUp, bulge).
//
// Insertion modes: 0 new line, 1 insert before the current vertex, 2 after
// it, 3 move it, 4 rectangle from two corners, 5 bend the current segment
// through a point, 6 rectangle of a new map image.
#include "engine/vector_types.h"
#include "graphics/drawing_item.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TDrawingVertexR;

// The map-image service that mode 6 hands its box to (x1, x2, y2, y1, the
// line's layer); 1 when it placed an image.
using TMapImageService =
    std::function<int(IDrawingView* View, double X1, double X2, double Y2, double Y1, TDrawingLayer* Layer)>;
// Installs the service; returns the one it replaces.
TMapImageService SetMapImageService(TMapImageService Service);

// Points per arc that DeCurve emits at most.
inline constexpr int32_t MaxDeCurvePointsPerArc = 100000;

class TDrawingLine : public TDrawingItem {
public:
    explicit TDrawingLine(TCloneable* aOwner);
    ~TDrawingLine() override;

    bool Closed = false;
    bool ContourClipping = false;
    std::vector<std::unique_ptr<TDrawingVertexR>> Items;

    // ---- vertices ----
    // Appended when Idx < 0, else inserted at Idx; bulge 0.
    TDrawingVertexR* AddPoint(int32_t Idx, double X, double Y, double Z, bool PenUp);
    // Vertex i, or n + i for -n <= i < 0; nothing otherwise.
    TDrawingVertexR* GetPoint(int32_t i) const;
    void DeletePoint(int32_t i);
    int32_t Count() const { return static_cast<int32_t>(Items.size()); }
    double GetPointX(int32_t i) const;
    double GetPointY(int32_t i) const;
    double GetPointZ(int32_t i) const;
    void SetPointX(int32_t i, double v);
    void SetPointY(int32_t i, double v);
    void SetPointZ(int32_t i, double v);
    void SetStartX(double v) { SetPointX(0, v); }
    void SetStartY(double v) { SetPointY(0, v); }
    void SetStartZ(double v) { SetPointZ(0, v); }
    void SetEndX(double v) { SetPointX(1, v); }
    void SetEndY(double v) { SetPointY(1, v); }
    void SetEndZ(double v) { SetPointZ(1, v); }
    void SetClosed(bool Value);
    void SetContourClipping(bool AContourClipping);
    bool HasBulges() const;

    // ---- geometry and measures ----
    void Translate(double XOff, double YOff, double ZOff) override;
    void Rotate(double XOff, double YOff, double aAngle) override;
    void Scale(double XOff, double YOff, double ScaleX, double ScaleY) override;
    // Reverses the vertex order, arcs kept, in one undo block.
    void ReverseLine();
    // Drops the vertices that stay within Dist of the line through the
    // first two of their run.
    void Simplify(double Dist);
    // Replaces every arc by points Step apart along it; false (nothing
    // changed) for a Step that is not above 0 or not finite.
    bool DeCurve(double Step);
    double GetLnLength() const;
    double GetLnLength3D() const;
    double GetArea() const;
    double GetInteriorAngle() const;
    double GetAngle() const;
    void ReCalcLimits() override;
    bool GetSubObjectCenter(double& xc, double& yc) const override;
    // The SVG path data of the vertices relative to the base point.
    std::string GetAsSvgString(double BaseX, double BaseY) const;
    // The middle of the current vertex's arc.
    TRealPoint CurrentArcMiddle() const;

    // ---- drawing and output ----
    void Render(double OffsetX, double OffsetY, double Angle, double ScaleX, double ScaleY);
    // Render with the print scale of the view already known.
    void RenderScaled(double PrintScaleX, double OffsetX, double OffsetY, double Angle, double ScaleX, double ScaleY);
    void AddVerticesToRender() const;
    void Draw() override;
    void DrawSpecial(double OffsetX, double OffsetY, double Angle, double ScaleX, double ScaleY) override;
    void DrawSelected() override;
    // The line in a 3D view: one line strip in its colour through every
    // vertex taken into the view's frame by Transform (x, y, z), back to the
    // first vertex when closed; arcs are drawn as their chords.
    void Draw3D(const std::function<polyra::vcTVector3(double X, double Y, double Z)>& Transform) const;
    void Print() override;
    // Printing through a given driver (the view's Prn).
    void PrintTo(TGenericOutput& Prn);

    // ---- hits and snaps ----
    double ArcDistance(double x, double y, int32_t i) const;
    TRealPoint ArcNearestPoint(double x, double y, int32_t i) const;
    bool PointInPolygon(double x, double y) const;
    double DistFromItem(double xi, double yi, TFloatData& FloatData) override;
    bool IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect) override;
    bool SelectItem() override;
    bool SelectItemAt(double xi, double yi) override;
    double SnapOnItem(double xi, double yi, double& sX, double& sY, int32_t& SnapRes) override;
    void DrawExtension(double x, double y, int32_t point) override;
    // SelectItemAt's record of the arc grip (1) or not (0).
    int32_t SelMode2 = 0;

    // ---- insertion ----
    int32_t PreCreate(int32_t Mode) override;
    int32_t PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int32_t PreDone() override;
    std::string PrePrompt() override;

    bool ShowAttribute(int32_t Attribute) const override { return Attribute != 2 || Closed; }
    void RegisterProperties(IDrawingPropertySink& Sink) override;
    // The columns of the vertex grid; the number of rows.
    int32_t RegisterMultiProperties(IDrawingPropertySink& Sink);
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "Drawing line"; }

    void LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    int32_t SegmentCount() const;
    void AddArcPoints(TRealPoint c, double R, double start, double end, double Step, double Z, bool clockwise,
                      bool PenUp);
};

}  // namespace vialtro
