#pragma once
// TDrawingSymbol: an instance of a symbol definition (kind 3): the
// definition's items drawn displaced so that its base point lies at (X, Y),
// neither turned nor scaled, in their own attributes. An instance is not
// printed and has no preview of its own.
//
// Stream: one record of X, Y, Angle float64 and the definition's position
// in the drawing's list int32 (-1 for none); the item header is not
// written. An instance without a definition draws nothing and its limits
// are its position.
#include "engine/vector_types.h"
#include "graphics/drawing_item.h"

#include <string>

namespace vialtro {

class TSymbolComponent;

class TDrawingSymbol : public TDrawingItem {
public:
    explicit TDrawingSymbol(TCloneable* aOwner);

    double X = 0;
    double Y = 0;
    double Angle = 0;
    double Width = 1;
    TSymbolComponent* Symbol = nullptr;  // not owned
    polyra::vcTQuad Rect{};

    void SetX(double aX);
    void SetY(double aY);
    void SetAngle(double aAngle);
    void SetWidth(double aWidth);

    void Draw() override;
    void DrawSelected() override;
    void ReCalcLimits() override;
    double DistFromItem(double xi, double yi, TFloatData& FloatData) override;
    void Translate(double XOff, double YOff, double ZOff) override;

    int32_t PreCreate(int32_t Mode) override;
    int32_t PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int32_t PreDone() override;
    std::string PrePrompt() override;

    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "Drawing symbol"; }
    bool ShowAttribute(int32_t Attribute) const override { return false; }

    void LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
};

}  // namespace vialtro
