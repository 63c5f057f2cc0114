#pragma once
// TDrawingEllipse: the ellipse and elliptic-arc item of a user drawing
// (kind 5). A closed item is a full ellipse; an open one an arc between two
// polar angles of the ellipse's own frame (degrees from the first axis),
// drawn open or closed by its chord. Five defining points: 0 the centre;
// of a full ellipse 1 and 3 the ends of the first axis, 2 and 4 of the
// second; of an arc 1 its start, 2 its end, 3 its middle.
//
// Stream: a record holding the item header record, Angle, RX, RY,
// StartAngle, EndAngle float64, Closed uint8, the five vertex records and
// DrawChord uint8.
//
// Insertion modes: 1 full ellipse from centre, first axis end and second
// radius, 2 from centre, first radius and second axis end, 3 arc from
// centre, first radius, start and end, 4 move a defining point of a full
// ellipse, 5 of an arc.
#include "graphics/drawing_item.h"

#include <array>
#include <memory>
#include <string>

namespace vialtro {

class TDrawingVertex;

class TDrawingEllipse : public TDrawingItem {
public:
    explicit TDrawingEllipse(TCloneable* aOwner);
    ~TDrawingEllipse() override;

    double Angle = 0;
    double RX = 0;
    double RY = 0;
    bool Closed = false;
    double StartAngle = 0;
    double EndAngle = 360;
    bool DrawChord = false;
    std::array<std::unique_ptr<TDrawingVertex>, 5> Point;

    TRealPoint GetPoint(int32_t i) const;
    void SetPoint(int32_t i, TRealPoint s);
    void SetXKentrou(double r);
    void SetYKentrou(double r);
    void SetAngle(double Value);
    void SetRX(double Value);
    void SetRY(double Value);
    void SetStartAngle(double Value);
    void SetEndAngle(double Value);
    void SetClosed(bool Value);
    void SetDrawChord(bool Value);
    // The defining points from the parameters.
    void UpdateDefiningPoints();

    // Rotation, start and end in degrees.
    void Render(double X, double Y, double RadiusX, double RadiusY, double Rotation, double aStartAngle,
                double aEndAngle);
    void Render(double X, double Y, double RadiusX, double RadiusY, double Rotation, double aStartAngle,
                double aEndAngle, double OffsetX, double OffsetY, double aAngle, double ScaleX, double ScaleY);
    void Draw() override;
    void DrawSelected() override;
    void DrawSpecial(double OffsetX, double OffsetY, double aAngle, double ScaleX, double ScaleY) override;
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
    std::string ObjectIdentifier() const override { return "Drawing ellipse"; }

    void LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    void MovePoint(int32_t i, double x, double y);
    int32_t DefiningPointCount() const { return Closed ? 5 : 4; }
    // The ellipse point at polar angle a of the item's frame (false, (0, 0),
    // when a semi-axis is 0).
    bool PointAt(double a, double& x, double& y) const;
    // The polar angle of (x, y) in the item's frame, raised to the start.
    bool ArcAngleOf(double x, double y, double& a) const;
};

}  // namespace vialtro
