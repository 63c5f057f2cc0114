#pragma once
// TPrintingPage: one print page placed on the plan. It keeps the centre of
// the page on the plan, the paper size and margins in centimetres, its
// rotation in degrees (positive turns the page clockwise on the plan) and
// the printer paper it was made for. On the plan it draws the paper outline
// dashed, the printed area inside the margins with its number, and, when
// selected, a rotation handle at the top-right corner of the visible area.
//
// Placement runs through the work window's insertion protocol: mode 0 a new
// page, 2 a new page attached to the side of an existing one, 3 a move of an
// existing page or, when it starts on the handle, its rotation.
//
// The visible size is the paper less the ruler band of the plan grid, taken
// once; the plan area of a page is its visible size times the print scale.
#include "graphics/drivers/printer_paper.h"
#include "graphics/generic_output.h"
#include "graphics/grx_item.h"
#include "graphics/turned_frame_pick.h"
#include "properties/inspectable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vialtro {

class TPrefs;
class TPrinting;

class TPrintingPage : public TBoundedGrxItem, public IInspectable {
public:
    explicit TPrintingPage(TCloneable* aOwner);
    ~TPrintingPage() override;

    // ---- fields as properties ----
    double Xc() const { return _X; }
    double Yc() const { return _Y; }
    double MaxWidth() const { return _MaxWidth; }
    double MaxHeight() const { return _MaxHeight; }
    double VisibleWidth() const { return _VisibleWidth; }
    double VisibleHeight() const { return _VisibleHeight; }
    double Angle() const { return _Angle; }
    void SetXc(double v);
    void SetYc(double v);
    // Stored normalised into [0, 360).
    void SetAngle(double v);
    void SetMaxWidth(double v);
    void SetMaxHeight(double v);
    void SetMarginLeft(double v);
    void SetMarginRight(double v);
    void SetMarginTop(double v);
    void SetMarginBottom(double v);
    // Stored as they are: the page record keeps what it was given.
    void StoreCentre(double x, double y)
    {
        _X = x;
        _Y = y;
    }
    void StoreAngle(double a) { _Angle = a; }

    TPageMargins ExtraBorder;
    PrinterInfoRec PrnRec;

    // ---- derived extents (plan metres, unrotated, about the centre) ----
    double WX1() const;
    double WX2() const;
    double WY1() const;
    double WY2() const;
    void UpdateVisibleWidth();
    void UpdateVisibleHeight();
    // The visible area turned about the centre, closed (five corners): the
    // area printing selects items by.
    void PageQuad(std::array<double, 5>& X, std::array<double, 5>& Y) const;
    // The plan length of 10 screen pixels of the view, 0 without a view.
    double HandleSize() const;

    // ---- drawing on the plan ----
    void Draw() override;
    void DrawSelected() override;
    void DrawSpecial(double, double, double, double, double) override {}
    void DrawPaperOutline();
    void DrawPlaisio(bool Filled, const std::string& txt, double OfsX, double OfsY, double OfsAngle);
    // The 1-based position in the owner's list, 0 when not listed.
    int32_t PageNumber() const;

    // ---- geometry and picking ----
    void ReCalcLimits() override;
    double DistFromItem(double xi, double yi, TFloatData& floatData) override;
    bool SelectItemAt(double xi, double yi) override;
    void Translate(double XOff, double YOff, double ZOff) override;
    // Position and angle of a page attached to the page under (mX, mY).
    void SnapOnFrame(double mX, double mY, double& nX, double& nY, double& nA);

    // ---- the insertion protocol ----
    int PreCreate(int mode) override;
    int PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int PreDone() override;
    std::string PrePrompt() override;

    // ---- undo, names, inspector, storage ----
    bool Undoable() const override { return true; }
    void DeleteItem() override;
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "Page"; }
    void RegisterProperties(TObjectInspector& oi) override;
    void LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;

    TPrinting* Printing() const;
    // What the last LoadFromStream found: its record, and all its fields.
    bool RecordOpened = false, ReadComplete = false;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    double PrintScaleX() const;
    double PrintScaleY() const;
    const TPrefs* Prefs() const;
    // The point turned into the page's own (unrotated) frame.
    void ToPageFrame(double x, double y, double& px, double& py) const;
    // A local point (u, v) of a page centred on (cx, cy) turned by a degrees.
    static void Place(double cx, double cy, double a, double u, double v, double& x, double& y);
    // The preview centre and angle of the running insertion.
    void PreviewPlace(double& cx, double& cy, double& a);
    // The visible area and its handle, for picking.
    TTurnedFrame Frame() const;
    void Changed(bool Limits);

    double _X, _Y;
    double _MaxWidth = 0, _MaxHeight = 0;
    double _VisibleWidth, _VisibleHeight;
    double _Angle = 0;
};

}  // namespace vialtro
