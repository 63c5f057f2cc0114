#pragma once
// TPIFlag: the label flag of a vertical PI. It keeps only its offset from
// the PI, so it follows the PI when the grade line changes; its sizes come
// from the profile (TLse::UpdateFlags) and its print job.
#include "graphics/grx_item.h"

namespace vialtro {

class TLsePolyPI;
class TPolyLine;
class TLse;
class TGenericOutput;

class TPIFlag : public TBoundedGrxItem {
public:
    explicit TPIFlag(TCloneable* aOwner = nullptr) : TBoundedGrxItem(aOwner) {}

    TLsePolyPI* PI() const;
    TPolyLine* Line() const;
    TLse* Lse() const;

    double x() const;
    double y() const;
    double xs() const;
    // The drawing offset of the grade line at the PI's station.
    double Dy() const;
    void SetX(double v);
    void SetY(double v);
    void SetXS(double v);

    // The flag shape centred at (ax, ay) plus the drawing offset: an
    // ellipse with side arms, a pennant and a stem to the PI.
    void DrawFlag(double ax, double ay, bool Filled);
    // Gives a new flag its default height first.
    void Draw() override;
    // Prints the flag; k1 and k2 are the grades (rise over run) of the
    // tangents before and after the PI, -98765 where there is none.
    void Print(double k1, double k2, TGenericOutput& Prn);
    // Prints the start and end flags of the PI's vertical curve that fall
    // on the page from StartX to StopX.
    void PrintTFlags(double StartX, double StopX, TGenericOutput& Prn);
    using TBoundedGrxItem::Print;
    void ReCalcLimits() override;
    double DistFromItem(double xi, double yi, TFloatData& floatData) override;
    bool SelectItemAt(double xi, double yi) override;
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "Profile Tangent Flag"; }
    void LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;
    int PreCreate(int mode) override;
    int PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int PreDone() override;
    std::string PrePrompt() override;

    double _dx = 0;
    double _dy = -98765.0;  // undefined until drawn or sized
    bool isPrintable = true;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
};

}  // namespace vialtro
