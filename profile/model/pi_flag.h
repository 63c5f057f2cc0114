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

// The room a printed flag keeps to: its page's edges in print coordinates
// (the names column left out), the distance it keeps inside them, and the
// height it leaves over the grade line for the texts the page writes there.
struct TFlagRoom {
    double Left = -1e300, Right = 1e300, Top = 1e300;
    double Margin = 0;
    double OverGrade = 0;
    // Before ClearTo the texts over the grade line keep over ClearTop.
    double ClearTo = -1e300, ClearTop = -1e300;
};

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
    // tangents before and after the PI, -98765 where there is none. The
    // flag stands where it was put as far as Room allows: moved along the
    // road to lie whole inside the page, and up or down to stand over the
    // upright chainage and height of its PI (written over the grade line
    // and Room's OverGrade) and under the page's top.
    void Print(double k1, double k2, TGenericOutput& Prn, const TFlagRoom& Room = {});
    // The paper (metres) a printed flag takes over the foot of its upright
    // texts: those texts, the circle and the pennant.
    double PrintedHeight() const;
    // The grades (rise over run) of the tangents before and after the PI,
    // -98765 where there is none.
    void Grades(double& k1, double& k2) const;
    // The station a printed flag stands at in Room (its own, or moved to
    // lie whole inside), and the stretch its PI's upright texts take.
    double PrintedX(double k1, double k2, const TFlagRoom& Room, double& TextsFrom, double& TextsTo) const;
    // Prints the start and end flags of the PI's vertical curve that fall
    // on the page from StartX to StopX (none for a curve of no length,
    // whose ends are the PI). A flag whose texts would run past a side of
    // Room points the other way, and one that would run past its top
    // hangs under the curve.
    void PrintTFlags(double StartX, double StopX, TGenericOutput& Prn, const TFlagRoom& Room = {});
    // The paper (metres) a curve's end flag takes over the curve.
    double PrintedTFlagHeight() const;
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
