#pragma once
// TBrucknerPrint: the print job of a profile's mass-haul diagram (in the
// mass-haul mode) or areas diagram (in the areas mode): its styles, bands
// and print items, the choice of tidy vertical scales, the layout of its
// bands and pages, and its record kept after the curve's in the profile's
// record. World x is the station, world y m³ (mass haul) or m² (areas);
// the scales are world units per metre of paper.
// Its pages print through the profile job's outputs (preview bitmap,
// printer, PDF) and into one DXF strip.
#include "profile/print/lektyp.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vialtro {

class TBrucknerLine;

class TBrucknerPrint : public TLEktyp {
public:
    // The profile job's horizontal scale; vertical scales not chosen (-1).
    explicit TBrucknerPrint(TLse& aOwner);
    ~TBrucknerPrint() override;

    // The profile's curve; nullptr without one.
    TBrucknerLine* BrucknerLine() const;

    TLineHeader PropsBruckner, PropsHelpDistr, PropsDistr, PropsFreeDist, PropsSOrig, PropsSEpix, PropsSDiff;
    int32_t PrnScaleYBruckner = -1;
    int32_t PrnScaleYSurf = -1;

    // Appends the ten bands and four print items whose codes are missing.
    void DefAxesDefaults() override;
    std::string SheetName() const override;
    void DefPrintsDefaults() override;
    // Axes: the printed bands, sorted by AxisOrder.
    void FillPrintedAxes() override;
    // The band heights from the bottom up and the names column.
    void CalcAuxBoxes() override;
    // The tidy vertical scale of the mass-haul ordinates and of the areas
    // (cut above, fill below zero) for the height the bands leave. A flat
    // curve takes the smallest scale, 1; no height or no curve changes
    // nothing. Whether a scale was chosen.
    bool FindNiceYScaleBruckner();
    bool FindNiceYScaleSurf();
    // The pages along the curve (mass-haul mode) or the cut areas. False,
    // with no pages and the reason in Message, without a curve, with a
    // vertical scale not chosen or not positive, or paper without a size.
    // Calling it again gives the same pages.
    bool CreatePrintPages(bool KeepPrnRec) override;
    // The sequence the outputs expect: the printed bands and their boxes,
    // the vertical scales chosen where still not chosen, then the pages of
    // the profile's mode. False as CreatePrintPages, or when no scale
    // can be chosen (the reason in Message).
    bool PreparePages(bool KeepPrnRec);

    // Draws page aPl on Prn: the grid; the mass-haul curve with its
    // balancing lines, level labels, haul arrows, the dashes where no line
    // distributes and the stations of the line limits (mass-haul mode) or
    // the cut, fill and cut-minus-fill areas; then the scale texts and
    // band names (first page only), the bands and the frame lines.
    void PrintWorld(profileprint::TPrintingPage& aPl, bool FirstPage) override;
    // The world of a page: its centre and size, 1:PrintScaleX across and
    // PrintScaleY world units a metre up; PRatio stays 1.
    void SetPageWorld(TGenericOutput& out, const profileprint::TPrintingPage& aPage) override;
    bool ShowsNames(int32_t i) const override { return i == 0; }
    // The whole diagram on one page into a DXF file, the pages left as
    // they are; then "Η εξαγωγή ολοκληρώθηκε με επιτυχία". Nothing without
    // a page or when the DXF document cannot be made.
    void DxfOut(const std::string& aFileName, TAcadVersion aAcadVersion) override;
    // The pages draw the diagram of the profile's mode (mass haul or
    // areas), which the print mode would replace.
    bool OutputsInPrintMode() const override { return false; }
    // A copy of the first page as wide as the names column and the curve.
    std::unique_ptr<profileprint::TPrintingPage> DxfPage() const;

    // One record (version 7): the counts, PrintScaleX and the two vertical
    // scales; then the seven line styles, the bands and the print items.
    // Reading takes the counts stored (bounded by the bytes left), drops a
    // band or item whose code was read already, adds the missing ones;
    // a vertical scale stored as 0 or less other than -1 reads as -1.
    // An empty record keeps every setting.
    void SaveToStream(TStream& st) const;
    bool LoadFromStream(TStream& st);
    void SaveJobRecord(TStream& st) const override { SaveToStream(st); }
    bool LoadJobRecord(TStream& st) override { return LoadFromStream(st); }

private:
    double BandNamesW = 0;
};

// Makes every new mass-haul curve of a profile own a TBrucknerPrint.
void RegisterBrucknerPrintJob();

}  // namespace vialtro
