#pragma once
// TDrawingPoint: the point item of a user drawing (kind 10): one located
// point with a height, drawn as a marker (one engine point while the view
// shows less than one pixel per world unit), printed as a small circle and
// placed with one click.
//
// Stream: a record holding the item header record, then X, Y, Z float64.
#include "graphics/drawing_item.h"

#include <string>

namespace vialtro {

class TDrawingPoint : public TDrawingItem {
public:
    explicit TDrawingPoint(TCloneable* aOwner);

    double X = Undefined;
    double Y = Undefined;
    double Z = 0;
    void SetX(double aX);
    void SetY(double aY);
    void SetZ(double aZ);

    void Draw() override;
    void DrawSelected() override;
    void DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY) override;
    void Print() override;
    void ReCalcLimits() override;
    double DistFromItem(double xi, double yi, TFloatData& FloatData) override;
    bool IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect) override;
    void Translate(double XOff, double YOff, double ZOff) override;
    void Rotate(double XOff, double YOff, double aAngle) override;
    void Scale(double XOff, double YOff, double ScaleX, double ScaleY) override;

    int32_t PreCreate(int32_t Mode) override;
    int32_t PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int32_t PreDone() override;
    std::string PrePrompt() override;

    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "Drawing point"; }
    void RegisterProperties(IDrawingPropertySink& Sink) override;

    void LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
};

}  // namespace vialtro
