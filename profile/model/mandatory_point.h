#pragma once
// TMandatoryPoint: a fixed elevation at a station that the grade line is to
// pass through; while a PI is dragged, a mandatory point near the grade
// line pulls the PI to the elevation at which the line, vertical curve
// included, passes through it. TMandatoryPointList: the profile's points
// with the style they are drawn and printed in.
#include "graphics/grx_item.h"
#include "properties/inspectable.h"
#include "profile/model/line_header.h"
#include "profile/model/owning_list.h"

#include <string>

namespace vialtro {

class TLse;
class TStream;

class TMandatoryPoint : public TBoundedGrxItem, public IInspectable {
public:
    explicit TMandatoryPoint(TCloneable* aOwner = nullptr);

    TLse* Lse() const;
    double X() const { return fX; }
    double Y() const { return fY; }
    double Xth() const;
    void SetXth(double v);

    bool Undoable() const override { return true; }
    // A circle with a cross at the point (offset in the print-pages mode).
    void Draw() override;
    void DrawSelected() override;
    bool NearLimits(double xi, double yi, double MouseNear) const override;
    void ReCalcLimits() override;
    double DistFromItem(double xi, double yi, TFloatData& floatData) override;
    double SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes) override;
    bool SelectItemAt(double xi, double yi) override;
    // Its chainage (refreshed first), elevation and name.
    void RegisterProperties(TObjectInspector& oi) override;
    void SetY(double v);
    void SetCaption(const std::string& v);
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "Profile mandatory point"; }
    void LoadFromStream(TStream& St) override { LoadPoint(St); }
    // False when no record came.
    bool LoadPoint(TStream& St);
    void SaveToStream(TStream& St) const override;
    void DeleteItem() override;
    int PreCreate(int mode) override;
    int PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int PreDone() override;
    std::string PrePrompt() override;

    double PreX = -98765.0, PreY = -98765.0;  // the preview while moving
    double fX = 0;                            // station
    double fY = 0;                            // elevation
    double fXth = 0;                          // the chainage the inspector shows
    double fDistFromHorAxis = -98765.0;
    std::string fCaption;
    bool Visible = true;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    // The base item, fX and fY: a move is what undo restores.
    void AssignTo(TCloneable& clone) const override;
};

class TMandatoryPointList : public TOwningList<TMandatoryPoint> {
public:
    explicit TMandatoryPointList(TCloneable* AOwner);

    TCloneable* Owner() const { return fOwner; }
    TMandatoryPoint* Add(double Xth, double Y);
    TMandatoryPoint* Add(std::unique_ptr<TMandatoryPoint> MandatoryPoint);
    // Captioned "Υποχρεωτικό σημείο <count + 1>".
    TMandatoryPoint* Insert(int Index, double Xth, double y);
    // Bounds the count by the bytes of its record; the style is read when
    // the record says it was written.
    void LoadFromStream(TStream& st);
    void SaveToStream(TStream& st) const;

    TLineHeader LineHeader;

private:
    TCloneable* fOwner;
};

}  // namespace vialtro
