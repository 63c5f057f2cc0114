#pragma once
// TLEktyp: the print job of a profile-type drawing. Beside the scales, the
// styles and the layout boxes the profile keeps in its own record, it owns
// the print pages and the printer paper they were made for, and keeps both
// with the flag form in the block of the profile's descriptor + "_Print":
// one record with the page count, the printer record and NarrowFlags, then
// one record per page.
#include "document/undo_client.h"
#include "engine/state.h"
#include "graphics/drivers/printer_paper.h"
#include "profile/model/lse_printing.h"
#include "profile/model/pi_flag.h"
#include "core/text_helpers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TDrawing;
class TProject;
class TLse;
class TMhkoLine;
class TPolyLine;

namespace profileprint {
class TPrintingPage;
}

class TLEktyp : public TLsePrinting, public TUndoClient {
public:
    explicit TLEktyp(TLse& aOwner);
    ~TLEktyp() override;

    TLse& Lse() const { return FLse; }

    int32_t Count() const { return static_cast<int32_t>(PlaisiaList.size()); }
    // nullptr when i is outside the list.
    profileprint::TPrintingPage* PrintingPage(int32_t i) const;
    // A page owned by the job, appended, sized to the printable area of
    // PrnRec (cm) and numbered by its position: an object set aside by
    // SetPagesAside made as new, else a new one.
    profileprint::TPrintingPage* NewPrintingPage();
    // The job with no pages, their objects kept aside for the pages laid
    // out or read next (TakePages): the history's records of a page (its
    // drag) go on acting on the object of its place, and no record names a
    // freed page.
    void SetPagesAside();
    // The undo history's way to put a page back and to take it out.
    std::unique_ptr<TCloneable> AddItem(std::unique_ptr<TCloneable> item) override;
    std::unique_ptr<TCloneable> ExtractItem(TCloneable* item) override;

    // ---- the page layout ----
    // Refills Axes: the printed band styles of DefAxes in list order, of
    // the ground lines, then of each grade line (PI polygon, grade line,
    // slopes, tangent slope, real length), sorted by AxisOrder; styles of
    // equal order keep that order.
    virtual void FillPrintedAxes();
    // The band heights (each printed band's AxisH, in world units) and
    // with them AxesNamesBox and InfoBox. A band without data keeps its
    // AxisH and takes no height.
    virtual void CalcAuxBoxes();
    // Rebuilds the pages along the profile: PrnRec from the printer
    // (Printer) unless KeepPrnRec, the fallback paper (with PaperReport)
    // when the record then holds no paper at all, the page size from it,
    // HRef from the
    // lowest line point when undefined, pages from the left edge of the
    // names column to the end of the printed range. False, with the pages
    // cleared and the reason in Message, when the scales, the paper or the
    // advance of the pages leave no sound layout.
    bool CreatePrintPages(bool KeepPrnRec) override;
    int32_t PageCount() const override { return Count(); }
    TGrxItem* PageItem(int32_t i) const override;
    double PageCentreY(int32_t i) const override;
    void SetPageCentreY(int32_t i, double y) override;
    double PageDatum(int32_t i) const override;
    std::string Message;
    // Set by the last layout that found no paper (no printer and none
    // stored) and laid the pages out on the fallback paper; empty
    // otherwise. The windows show it.
    std::string PaperReport;
    // Lays the pages out again: on the recorded paper when the current
    // printer's printable area is the same; otherwise after asking, on the
    // printer's new paper (Yes) or on the recorded one (No). A dismissed
    // question leaves the pages; false then, or when the layout failed.
    bool RegeneratePages();

    // The printer CreatePrintPages reads the paper of; the program sets it.
    // Without one the stored printer record is kept.
    static TPrinterAccess* Printer;
    // No layout makes more pages.
    static constexpr int32_t MaxPages = 5000;

    std::vector<TLineHeader*> Axes;  // not owned

    // ---- the bands under the profile of a page ----
    // The page being printed: the first and the last station of its drawn
    // range, its left edge (where the names column starts) and its right
    // edge, in world x.
    double FromX = 0, ToX = 0, FromX_Pl = 0, ToX_Pl = 0;
    // A text of the page in style's font and colour, written only by the
    // page its anchor (x) stands on and moved along the road to lie whole
    // 2 mm inside its edges.
    void PageText(const TLineHeader& style, const std::string& t, polyra::vcTRectAlignment align, double angle,
                  double x, double y);
    // Each band routine draws on Prn between FromSec and ToSec (station
    // indexes of the page), writes its title when FirstPage is set, and
    // lowers CurY, the band's top line, by the band's height.
    // Code -1: the elevations of the ground line whose style it is.
    void PrintGroundHeightsAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec,
                                const TLineHeader& style);
    // Codes 2 (PageIndex -1) and 36: the metres of each station's chainage
    // within its kilometre, less the page start for a page's band.
    void PrintKmPosAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec, const TLineHeader& style,
                        int32_t PageIndex);
    // Code 0: the station names, kept apart by their widths.
    void PrintSectionsAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec, const TLineHeader& style);
    // Code 1: a tick at every station and the distance between stations
    // where it fits.
    void PrintDistancesAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec,
                            const TLineHeader& style);
    // Code 3: a scale line with a tick and a text every 100 m of chainage.
    void PrintChainageAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec, const TLineHeader& style);
    // Codes -2 and -3: the elevations of the PI polygon and of the grade
    // line whose style it is.
    void PrintPolygonHeightsAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec,
                                 const TLineHeader& style);
    void PrintGradeHeightsAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec,
                               const TLineHeader& style);
    // Codes 7 and 8: the left or right superelevation.
    void PrintEpiklAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec, const TLineHeader& style,
                        bool left);
    // Code 37: the cant; nothing at all without its diagram.
    void PrintSuperelAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec, const TLineHeader& style);
    // Codes 11 and 12: the left or right pavement width.
    void PrintWidthAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec, const TLineHeader& style,
                        int32_t code);
    // Codes 9 and 10: the elevation of the left or right pavement edge on
    // the current grade line.
    void PrintEdgeHeightAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec,
                             const TLineHeader& style, int32_t code);
    // Code 35: the metres within the kilometre of the length along the
    // PI polygon of the grade line whose style it is.
    void PrintRealLengthAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec,
                             const TLineHeader& style);
    // Code 38: grade minus ground elevation; nothing at all without both
    // lines.
    void PrintHeightDiffsAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec,
                              const TLineHeader& style);
    // Code 33: the slope of the grade line whose style it is at each
    // station, kept apart by the texts' widths.
    void PrintTangentSlopeAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec,
                               const TLineHeader& style);
    // Code 4: each tangent of the grade line whose style it is as a short
    // rising, falling or level line with its slope and length.
    void PrintSlopesAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec, const TLineHeader& style);
    // Code 6: the left and right superelevation diagrams over one zero
    // line; nothing at all without either.
    void PrintEpiklDiagramAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec,
                               const TLineHeader& style);
    // Code 5: the curvature of the alignment; nothing at all without its
    // diagram.
    void PrintCurvatureAxis(bool FirstPage, double& CurY, int32_t FromSec, int32_t ToSec,
                            const TLineHeader& style);
    // ---- the page loop ----
    // Prints page aPl on Prn: the lines, the grid and the flags of the
    // profile, its drawing through the view's drawing regions (printer and
    // bitmap only), the datum line, the names column with the scales and
    // the road name when FirstPage, the grade-minus-ground texts, the datum
    // marks and every printed band in order.
    virtual void PrintWorld(profileprint::TPrintingPage& aPl, bool FirstPage);
    // The paper (metres) the grade-minus-ground texts take over the grade
    // line, written upright a millimetre over it; 0 when they do not print.
    double DifferencesHeight() const;
    // Whether the page writes a difference whose text could reach into the
    // stretch from x0 to x1: one at a station that stands in it or a line's
    // height after it (the texts lie before their station).
    bool WritesDifferencesBetween(double x0, double x1) const;
    // The room a printed flag keeps on the page from From to To whose top
    // is Top (print y): 2 mm inside, over what the page writes over the
    // grade line under the flag's texts (its differences, the texts at its
    // start).
    TFlagRoom FlagRoom(const TPIFlag& flag, double From, double To, double Top, double ClearTo, double ClearTop) const;
    // The PI flags of grade line i of the profile between from and to: a
    // flag whose own place stands on the page, whole inside it.
    void PrintPIFlags(double from, double to, const TLineHeader& style, int32_t i,
                      const profileprint::TPrintingPage& page, bool FirstPage);
    // What the page loop asks of the profile view that started an output:
    // the drawing regions between the drawing breaks, and the profile's
    // own drawing printed on the view's print target (texts or the rest).
    class IPrintView {
    public:
        struct TRegion {
            double x1, x2;  // stations
            int32_t iSec;   // the station whose drawing offset the region has
        };
        virtual ~IPrintView() = default;
        // Makes driver (nullptr: none) the view's print target, so that the
        // profile's items print to it.
        virtual void SetPrn(TGenericOutput* driver) = 0;
        virtual std::vector<TRegion> DrawingRegions() const = 0;
        virtual void PrintProfileDrawing(const profileprint::TPrintingPage* page, bool nonTexts, bool texts) = 0;
    };
    IPrintView* Grx = nullptr;  // not owned
    // Whether an item's bounds minX..maxX, minY..maxY meet the page's world
    // window; always without a page.
    static bool BoxOnPage(const profileprint::TPrintingPage* page, double minX, double minY, double maxX,
                          double maxY);
    // The profile's own drawing on the page, for a view to call from
    // PrintProfileDrawing: every item of the printable layers but the
    // overlay layer and the images whose bounds meet the page, each with
    // its own print operation; in the non-text pass all but the texts, in
    // the text pass the texts, their elevation multiplied by PRatio while
    // they print. Nothing when the drawing's print option is off.
    void PrintDrawing(TDrawing& drawing, const std::string& overlayLayer, const profileprint::TPrintingPage* page,
                      bool nonTexts, bool texts) const;

    // ---- the outputs ----
    // Each frees the driver of an earlier output first, and a driver whose
    // output throws is freed with Prn cleared.
    // Page pl on BitmapOutput, which stays in Output until the next output.
    void Preview(std::unique_ptr<TGenericOutput> BitmapOutput, int32_t pl, IPrintView* AGrx);
    // The pages FromPage to ToPage (-1: the first, the last), each its own
    // document on a driver of NewPrinterOutput named after the project's
    // file and the page number. When the printer writes into a file the
    // pages go into one PDF file the user names for them instead.
    void Print(bool BlackAndWhite, IPrintView* AGrx, int32_t FromPage, int32_t ToPage);
    // Where a print on Printer goes: false when it prints on paper. True
    // when it writes into a file, which another print named for its own
    // pages: File is then the PDF file the user names for this print
    // (JobName offered in the folder of the printer's file), empty when
    // they cancelled.
    static bool PrinterWritesAFile(const std::string& JobName, std::string& File);
    // The name such a print proposes for its file, without the extension:
    // the project's name, the sheet's and the first page's, words in the
    // interface's language ("Sample_Profile_Page 1").
    static std::string PagesFileStem(const std::string& Project, const std::string& Sheet, int32_t FirstPage);
    // The name of the job's sheet in the interface's language, part of the
    // file a print into the printer's file proposes: the profile's, the
    // superelevation's and the mass haul's files of one project differ.
    virtual std::string SheetName() const;
    // The pages into one PDF file; without the PDF library a message and
    // no file.
    void PrintPDF(const std::string& FileName, bool BlackAndWhite, IPrintView* AGrx, int32_t FromPage,
                  int32_t ToPage);
    // The whole profile as one strip into a DXF file; nothing without
    // pages or when the DXF document cannot be made. The driver stays in
    // Output.
    virtual void DxfOut(const std::string& aFileName, TAcadVersion aAcadVersion);
    // Whether the outputs draw the profile in its print mode, whatever
    // mode it is in; a job that draws what the profile's current mode
    // shows says false.
    virtual bool OutputsInPrintMode() const { return true; }
    // One page, with world y at PrintScaleY world units a metre of paper,
    // into a DXF file, the job's pages left as they are; then "Η εξαγωγή
    // ολοκληρώθηκε με επιτυχία". Nothing when the DXF document cannot be
    // made. The driver stays in Output.
    void DxfOutPage(profileprint::TPrintingPage& aPage, double PrintScaleY, const std::string& aFileName,
                    TAcadVersion aAcadVersion);
    // The world of page aPage on a driver before the page prints: the
    // page's centre and size, the scales of the job.
    virtual void SetPageWorld(TGenericOutput& out, const profileprint::TPrintingPage& aPage);
    // The page the DXF export prints: the first page as wide as all the
    // pages together, centred at the mean of their centres.
    std::unique_ptr<profileprint::TPrintingPage> DxfStrip();
    // Whether page i shows the names column.
    virtual bool ShowsNames(int32_t i) const;
    // The printer driver of a print for the profile's project (may be
    // absent); the program sets it.
    static std::function<std::unique_ptr<TGenericOutput>(TProject*)> NewPrinterOutput;
    std::unique_ptr<TGenericOutput> Output;

    // ---- the items of the profile area and the names column ----
    // Vertical lines from the ground at each station down to yTop, the
    // top of the band table; two at a drawing break.
    void PrintGrid(double yTop, int32_t FromSec, int32_t ToSec, const TLineHeader& style);
    // Grade minus ground elevation written at the grade line: a fill above
    // it, a cut (without its sign) below, but a millimetre over Datum (the
    // datum line's print y) when the grade line runs nearer to it.
    // Before ClearTo (world x) they keep over ClearTop instead, clear of
    // what the page writes at its start.
    void PrintHeightDiffs(int32_t FromSec, int32_t ToSec, const TLineHeader& style, double Datum = -1e300,
                          double ClearTo = -1e300, double ClearTop = -1e300);
    // The top (print y) of what a page writes at its start over its datum
    // line D: the datum mark and the page's own vertical scale; Right
    // takes the x they reach to. -1e300 when it writes neither.
    double PageStartTextsTop(bool FirstPage, const profileprint::TPrintingPage& page, double D,
                             double& Right) const;
    // A circle with a cross at the mandatory point at station x, elevation z.
    void PrintMandatoryPoint(double x, double z, const TLineHeader& style);
    // The datum marks "H = ..." on the datum line D (the page's datum
    // elevation times PRatio): at the names column on the first page, at
    // the start of a page that has a datum of its own, and at every drawing
    // break of the page.
    void PrintDatumMarks(bool FirstPage, double D, int32_t FromSec, int32_t ToSec, const TLineHeader& style);
    // The scales and the road name over the names column whose left edge
    // is X, above the datum (elevation) of the page; HRef when undefined.
    void PrintScales(double X, double Datum = -98765.0);
    // The vertical scale of a page at a scale of its own, above its datum
    // line (paper height D) from X, clear over the datum mark "H = ...".
    void PrintOwnScaleY(double X, double D);
    void PrintRoadName(double X, double Datum = -98765.0);
    // The ground and the grade line the page prints; nullptr when the
    // profile has none.
    TMhkoLine* PrintFys = nullptr;
    TPolyLine* PrintTex = nullptr;

    // The block name: the profile's descriptor + "_Print".
    std::string BlockName() const;
    void Save(TKesFile& AF) const override;
    // A missing block changes nothing; a stored page count of 0 keeps the
    // pages the job has. A damaged record marks the file corrupt and keeps
    // what was read whole.
    void Load(TKesFile& AF) override;
    // The same record on a stream (the block's contents).
    void SaveToStream(TStream& s) const;
    // False when the stream held less than it announced.
    bool LoadFromStream(TStream& s);
    void SaveOwnState(TStream& s) const override { SaveToStream(s); }
    // The record's pages, none when it holds none.
    void RestoreOwnState(TStream& s) override;

    std::vector<std::unique_ptr<profileprint::TPrintingPage>> PlaisiaList;
    PrinterInfoRec PrnRec;
    int32_t PageType = 0;
    bool CheckPrinterPage = true;
    double Cm4MinRadius = 1.0;

private:
    // The pages read become the job's pages in the page objects there are,
    // in their order, so that the history's records of a page (its drag)
    // still act on the page of their place after a state is restored:
    // objects beyond the pages read wait aside, and more pages read take
    // them back before new ones.
    void TakePages(std::vector<std::unique_ptr<profileprint::TPrintingPage>> Read);
    // The page objects a restored state had fewer pages than.
    std::vector<std::unique_ptr<profileprint::TPrintingPage>> FPagesAside;
    TLse& FLse;
};

// Makes every new profile own a TLEktyp.
void RegisterProfilePrintJob();

}  // namespace vialtro
