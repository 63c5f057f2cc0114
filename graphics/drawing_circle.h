#pragma once
// TDrawingCircle: the circle and circular-arc item of a user drawing (kind
// 1). A closed item is a full circle; an open one an arc running
// counter-clockwise from StartAngle to EndAngle (degrees), drawn open or
// closed by its chord. Four defining points: 0 centre, 1 start, 2 end,
// 3 middle of the arc (a circle uses 0 and 1).
//
// Stream: a record holding the item header record, Rad, StartAngle,
// EndAngle float64, 8 reserved bytes, Closed uint8, the four vertex
// records and DrawChord uint8.
//
// Insertion modes: 1 arc through three points, 2 arc from centre, start and
// end, 3 circle from centre and radius, 4 move a defining point of an arc,
// 5 of a circle.
#include "graphics/drawing_item.h"

#include <array>
#include <memory>
#include <string>

namespace vialtro {

class TDrawingVertex;

class TDrawingCircle : public TDrawingItem {
public:
    explicit TDrawingCircle(TCloneable* aOwner);
    ~TDrawingCircle() override;

    double Rad = 0;
    bool Closed = false;
    double StartAngle = 0;
    double EndAngle = 360;
    bool DrawChord = false;
    std::array<std::unique_ptr<TDrawingVertex>, 4> Point;

    TRealPoint GetPoint(int32_t i) const;
    void SetPoint(int32_t i, TRealPoint s);
    void SetCenterX(double v);
    void SetCenterY(double v);
    void SetRad(double aRad);
    void SetStartAngle(double aStartAngle);
    void SetEndAngle(double aEndAngle);
    void SetClosed(bool Value);
    void SetDrawChord(bool ADrawChord);

    void Render(double X, double Y, double Radius, double aStartAngle, double aEndAngle);
    void Render(double X, double Y, double Radius, double aStartAngle, double aEndAngle, double OffsetX,
                double OffsetY, double Angle, double ScaleX, double ScaleY);
    // Render with the print scale of the view already known.
    void RenderScaled(double PrintScaleX, double X, double Y, double Radius, double aStartAngle, double aEndAngle,
                      double OffsetX, double OffsetY, double Angle, double ScaleX, double ScaleY);
    void Draw() override;
    void DrawSpecial(double OffsetX, double OffsetY, double Angle, double ScaleX, double ScaleY) override;
    void DrawSelected() override;
    void DrawExtension(double x, double y, int32_t point) override;
    void Print() override;
    void PrintTo(TGenericOutput& Prn);

    void Translate(double XOff, double YOff, double ZOff) override;
    void Rotate(double XOff, double YOff, double aAngle) override;
    void Scale(double XOff, double YOff, double ScaleX, double ScaleY) override;
    void ReCalcLimits() override;

    double DistFromItem(double xi, double yi, TFloatData& FloatData) override;
    bool SelectItemAt(double xi, double yi) override;
    bool IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect) override;
    double SnapOnItem(double xi, double yi, double& sX, double& sY, int32_t& SnapRes) override;

    int32_t PreCreate(int32_t Mode) override;
    int32_t PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int32_t PreDone() override;
    std::string PrePrompt() override;

    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    void RegisterProperties(IDrawingPropertySink& Sink) override;
    std::string ObjectIdentifier() const override { return "Drawing cirle"; }

    void LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    void SetArcPoints();
    void MovePoint(int32_t i, double x, double y);
    int32_t DefiningPointCount() const { return Closed ? 2 : 4; }
};

// The arc through start, end and middle: centre, radius and the
// counter-clockwise angles through the middle (the end may pass 360); false
// for collinear points.
bool ArcThroughPoints(TRealPoint start, TRealPoint end, TRealPoint middle, TRealPoint& centre, double& r,
                      double& a1, double& a2);

}  // namespace vialtro
