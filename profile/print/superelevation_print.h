#pragma once
// TSuperElevationPrint: the print job of a profile's superelevation
// diagram. It draws the cross slopes of the left and right carriageway
// edges along the road (or the cant of a railway) above a block of bands
// with per-section values and the alignment's straights and curves.
//
// World x is the station in metres at 1:PrintScaleX; world y the diagram
// value, Epikl41cm value units to a centimetre of paper. Band heights and
// the names column are metres of paper. The pages follow one another from
// the names column, left of the first station, to the diagrams' end; the
// band block fills the bottom of every page up to world y HRef.
//
// The job's settings (scales, grid steps, styles, bands and print items)
// are one record inside the profile's record.
#include "core/real_point.h"
#include "profile/print/lektyp.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TSuperElevationPrint : public TLEktyp {
public:
    // The profile job's horizontal scale, superelevation scale and
    // curvature height copied; vertical scale 100; grid steps 20 m and 2.5.
    explicit TSuperElevationPrint(TLse& aOwner);
    ~TSuperElevationPrint() override;

    // A diagram of the road set as the job took it at the last layout.
    struct TBound {
        explicit TBound(int32_t aCode) : Code(aCode) {}
        int32_t Code;
        bool Bound = false;
        std::vector<TRealPoint> Points;
        double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
    };
    TBound LEpikl{-4}, REpikl{4}, Tangents{15}, LOdostr{-2}, ROdostr{2}, SuperElev{16};

    double GridStepX = 20.0;
    double GridStepY = 2.5;
    TLineHeader PropsEpiklL, PropsEpiklR, PropsTangents, PropsSuperEl;
    double SuperElScale = 2.0;

    // Appends the bands (chainage, sections, distances, heights, cross
    // slopes, edge heights, widths, alignment, cant) whose codes are
    // missing.
    void DefAxesDefaults() override;
    std::string SheetName() const override;
    // Appends the grid (4) and the scales (3) when missing.
    void DefPrintsDefaults() override;
    // Axes: the printed bands, sorted by AxisOrder.
    void FillPrintedAxes() override;
    // Binds the diagrams, then sizes the printed bands from the bottom up;
    // a band without its data takes no height.
    void CalcAuxBoxes() override;
    // The pages over the diagrams' station range. False, with no pages and
    // the reason in Message, for scales that are not positive, paper
    // without a size or a layout of too many pages. Calling it again gives
    // the same pages.
    bool CreatePrintPages(bool KeepPrnRec) override;
    // Draws page aPl on Prn: the scale legend on the first page, the grid,
    // the diagrams with their labels, the bands and the frame lines.
    void PrintWorld(profileprint::TPrintingPage& aPl, bool FirstPage) override;
    // The world of a page: its centre and size, 1:PrintScaleX across,
    // Epikl41cm per cm up.
    void SetPageWorld(TGenericOutput& out, const profileprint::TPrintingPage& aPage) override;
    bool ShowsNames(int32_t i) const override { return i == 0; }
    // The whole diagram on one page into a DXF file, the pages left as
    // they are; then "Η εξαγωγή ολοκληρώθηκε με επιτυχία". Nothing without
    // a page or when the DXF document cannot be made.
    void DxfOut(const std::string& aFileName, TAcadVersion aAcadVersion) override;
    // The page the DXF export prints: a copy of the first page as wide as
    // the diagrams.
    std::unique_ptr<profileprint::TPrintingPage> DxfPage() const;

    // The lift of the diagram above its zero: room for the upright
    // chainage labels under its lowest point (world y).
    double DiagramBaseOffset() const;
    // The longer scale legend text, metres of paper; 0 without the scales
    // item.
    double ScaleLegendWidth() const;

    // One record (version 4) with the counts, scales, grid steps and the
    // cant style, then the three edge and alignment styles, the bands and
    // the print items. Reading: an empty record keeps every setting; the
    // counts are bounded by the bytes left; a print item whose code was
    // read already is dropped; missing bands and items get their
    // defaults; scales and steps that are not finite and positive keep
    // theirs.
    void SaveToStream(TStream& st) const;
    bool LoadFromStream(TStream& st);
    void SaveJobRecord(TStream& st) const override { SaveToStream(st); }
    bool LoadJobRecord(TStream& st) override { return LoadFromStream(st); }

    // The edge height of one side at a station: the current grade line's
    // height plus cross slope × width / 100; -98765 where one is missing.
    double EdgeHeight(double x, bool left) const;

private:
    void Bind(TBound& b, bool bind);
    double BandNamesW = 0;  // the names column the bands need
};

// Makes every new profile own a TSuperElevationPrint.
void RegisterSuperElevationPrintJob();

}  // namespace vialtro
