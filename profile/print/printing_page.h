#pragma once
// TPrintingPage of a profile-type print job: one paper sheet placed over
// the profile drawing, known by its centre (station, true elevation), its
// paper size in cm and the datum elevation from which its band table
// hangs. Its extent on the drawing follows from the scales of the
// profile's own print job, for the pages of every job of the profile.
#include "graphics/grx_item.h"
#include "properties/inspectable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vialtro {

class TLEktyp;
class TLsePrinting;

namespace profileprint {

class TPrintingPage : public TBoundedGrxItem, public IInspectable {
public:
    explicit TPrintingPage(TCloneable* aOwner);

    double Xc() const { return _X; }
    double Yc() const { return _Y; }
    double Width() const { return _Width; }
    double Height() const { return _Height; }
    // The centre moves mark the project changed and, once the page has a
    // size, its limits stale.
    void SetXc(double v);
    void SetYc(double v);
    void SetWidth(double v) { _Width = v; }
    void SetHeight(double v) { _Height = v; }

    // The page extent on the drawing.
    double WX1() const;
    double WX2() const;
    double WY1() const;
    double WY2() const;

    // The frame in the profile view: captioned with its page number, and
    // plain when selected.
    void Draw() override;
    void DrawSelected() override;
    // A frame of the printer record's paper at the scales of the
    // profile's job centred at (Xc, Yc), with the datum line at AxisH, the
    // names column's edge and the datum labels "H=" (of the first station
    // and after every drawing break) on the first page; every point moved
    // by (-OfsX, -OfsY). Width and Height do not enter: the frame follows
    // the paper the pages are laid out for.
    void DrawPlaisio(double Xc, double Yc, double Width, double Height, bool Filled, const std::string& txt,
                     double OfsX, double OfsY);
    // "Κέντρο X" and "Κέντρο Y" under "Θέση".
    void RegisterProperties(TObjectInspector& oi) override;
    // Placing a page (modes 0 and 2) at the clicked point, or moving one
    // vertically (mode 3): the frame follows the pointer until the final
    // point.
    int PreCreate(int mode) override;
    int PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int PreDone() override;
    // The offset between the grab point and the centre of the page being
    // moved; zero otherwise.
    static double DragOfsX, DragOfsY;

    void ReCalcLimits() override;
    // Half the view's click tolerance strictly inside the page, else an
    // infinite distance.
    double DistFromItem(double xi, double yi, TFloatData& floatData) override;
    // SelectItemAt is the base's: the page is selected whole and the answer
    // is false, so that a click never starts an edit by itself.
    void Translate(double XOff, double YOff, double ZOff) override;
    bool Undoable() const override { return true; }
    // Leaves the job's page list and is freed.
    void DeleteItem() override;
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "Print page"; }
    std::string PrePrompt() override;
    // One record: _X, _Y, _Width, _Height and AxisH as doubles.
    void SaveToStream(TStream& St) const override;
    void LoadFromStream(TStream& St) override;
    // Whether the last LoadFromStream found its record, and all of it.
    bool RecordOpened = false, ReadComplete = false;

    TLEktyp* Job() const;

    int32_t Index = -1;
    double AxisH;
    // A vertical scale of the page's own (0: the job's), taken when its
    // stretch of the lines is taller than the sheet leaves room for at the
    // job's; set by the layout, not kept in the record. The page's frame
    // spans the heights it prints at that scale.
    int32_t PageScaleY = 0;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    // The print job of the profile the page lies over, whose scales size
    // every page of the profile.
    const TLsePrinting* ProfileJob() const;
    double ScaleX() const;
    double ScaleY() const;

    double _X, _Y;
    double _Width = 0, _Height = 0;
};

// The bytes of one stored page record, header included.
inline constexpr int64_t PageRecordBytes = 4 + 5 * 8;

}  // namespace profileprint
}  // namespace vialtro
