#pragma once
// TLsePrinting: what the profile model reads of its print job: the scales,
// the height ratio, the flag layout, the print styles and band styles by
// code, the boxes of the page layout stored with the profile, and the
// output driver a page prints on. The print job itself (its pages and
// their layout) extends it.
#include "profile/model/line_header.h"

#include <cstdint>

namespace vialtro {

class TGenericOutput;
class TGrxItem;
class TKesFile;
class TStream;

// A width and a height of the page layout, in the units of its field.
struct TLseBox {
    double W = 0;
    double H = 0;
};

class TLsePrinting {
public:
    // Scales 1:1000 and 1:100, wide flags, the default band and print
    // styles, empty boxes.
    TLsePrinting();
    virtual ~TLsePrinting() = default;

    // Appends the default band styles (stations, distances, chainages,
    // diagrams, widths, edge elevations ...) whose codes are missing.
    virtual void DefAxesDefaults();

    // Appends the default print styles that are missing: 0 height
    // differences and datum marks, 1 PI flags, 2 table lines, 3 scales,
    // 6 road name, 4 grid, 5 curve start and end flags, 34 structure labels.
    // The table lines' name is set again on every call.
    virtual void DefPrintsDefaults();

    // The print job's own block (its printer paper, flag form and pages),
    // written and read with the profile's record. The profile model alone
    // has no pages and keeps no such block; the print job does.
    virtual void Save(TKesFile& AF) const;
    virtual void Load(TKesFile& AF);

    // The record of a job that the profile keeps inside its own record
    // (the superelevation job): written at the job's place there and read
    // back from it. The profile job keeps none. LoadJobRecord: false when
    // the record is damaged or cut short.
    virtual void SaveJobRecord(TStream&) const {}
    virtual bool LoadJobRecord(TStream&) { return false; }
    // The job's own record (its paper, flag form and pages) as the
    // profile's history keeps it: written, and read back with the pages it
    // holds (none when it holds none). The profile model alone keeps none.
    virtual void SaveOwnState(TStream&) const {}
    virtual void RestoreOwnState(TStream&) {}
    // The print pages over the profile, in page order. The profile model
    // alone has none; the print job owns and lays them out.
    virtual int32_t PageCount() const { return 0; }
    virtual TGrxItem* PageItem(int32_t i) const { return nullptr; }
    // The centre elevation of page i (-98765 without that page), and its
    // move to y.
    virtual double PageCentreY(int32_t i) const { return -98765.0; }
    virtual void SetPageCentreY(int32_t i, double y) {}
    // The elevation page i's band table hangs from (-98765 without that
    // page or without a datum of its own).
    virtual double PageDatum(int32_t i) const { return -98765.0; }
    // Lays the pages out again along the profile (KeepPrnRec: on the paper
    // already recorded); false with nothing laid out when that cannot be
    // done. Without a print job there is nothing to lay out.
    virtual bool CreatePrintPages(bool KeepPrnRec) { return true; }

    int32_t PrintScaleX = 1000;
    int32_t PrintScaleY = 100;
    double PRatio = 10.0;  // elevations are multiplied by it on paper
    bool NarrowFlags = false;
    TLineAxesList DefPrints;
    TLineAxesList DefAxes;
    TLseBox AxesNamesBox, InfoBox, MarginsInPcm, PaperInPm;
    double HRef = -98765.0;
    double Epikl41cm = 6.0;
    // The driver of the page being printed; nothing outside printing.
    TGenericOutput* Prn = nullptr;
};

}  // namespace vialtro
