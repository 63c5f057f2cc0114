#pragma once
// TPrinting: the project's print pages, and the frame that drives an output
// driver page by page. For each page a flow picks a driver, gives it the
// page's world window (SetWorld) and draws the page's content through
// PrintWorld, which decides what is drawn, in which order and what is
// clipped: the items whose bounds meet the turned page, sorted by z-index,
// then the grid, the rulers, the overlay layer (images last) and the legend
// panels.
//
// The flows: Print (one printer job per page), Preview (a page into a
// bitmap), PrintPdf (the PDF driver), PrintPdf2 (one printer job written to
// a PDF file), PrintToDrawing (the line work into a new plan drawing),
// DxfOut (the whole plan into a DXF file) and DxfOutPages (every page into
// one DXF file). What a flow needs of the printer, of the windows and of
// the user comes through TPrintingHost, which the program gives on Qt.
//
// Stored in the block "Εκτύπωση": a record with the page count, then one
// record per page (TPrintingPage::SaveToStream).
#include "document/project_models.h"
#include "document/undo_client.h"
#include "graphics/drawable_panel.h"
#include "graphics/drivers/printer_paper.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TDrawablePanelManager;
class TDrawingTarget;
class TGenericOutput;
class TGrx;
class TGrxItem;
class TPrintingPage;
class TDxfOutput;
class TTerrainExporterDxf;
class TKesFile;
class TTerrain;
class TTerrainDxfExportSettings;
class TTerrainSetDxfExportSettings;
class TTerrainSetViewSettings;
class TTerrainVolumeDxfExporter;
class TTerrainVolumePrinter2d;
class TTerrainPrinter2d;

inline constexpr const char* PrintingBlockName = "Εκτύπωση";
inline constexpr const char* TerrainPrintSettingsBlockName = "Terrain print settings (r2011.03.03)";
inline constexpr const char* TerrainDxfSettingsBlockName = "Terrain DXF settings (r2011.08.08)";

// What the print flows need of the program around them.
class TPrintingHost {
public:
    virtual ~TPrintingHost() = default;
    // The current printer for the paper routines; nothing when there is none.
    virtual TPrinterAccess* Printer() = 0;
    // A printer driver (kind 1) printing one job on the current printer.
    virtual std::unique_ptr<TGenericOutput> NewPrinterOutput(TProject& Project) = 0;
    // The target of PrintToDrawing; nothing when no new plan can be made.
    virtual TDrawingTarget* DrawingTarget() = 0;
    // The DXF save dialog; false when cancelled.
    virtual bool AskDxfFileName(const std::string& ProjectFileName, std::string& FileName, int32_t& DxfVersion) = 0;
    // A line in the plan window's message pane, shown.
    virtual void AddFormMessage(const std::string& Text) = 0;
    virtual void OpenFileFolder(const std::filesystem::path& File) = 0;
    // The file the current printer writes into (the print dialog's print to
    // a file); empty when it prints on paper.
    virtual std::filesystem::path PrinterFile() { return {}; }
};

class TPrinting;

// The print job as its legend panels see it: the job's output, the page
// being printed and the legends its terrain print settings show.
class TPrintingPanelJob : public IPanelPrintJob {
public:
    explicit TPrintingPanelJob(TPrinting& APrinting) : Printing(APrinting) {}
    // std::logic_error "No print output" while no flow has made a driver.
    TGenericOutput& Output() override;
    // The page being printed in centimetres; 0 without one.
    double PageWidth() const override;
    double PageHeight() const override;
    void GetVisiblePanels(std::vector<TDrawablePanel*>& VisiblePanels) override;

private:
    TPrinting& Printing;
};

class TPrinting : public TUndoClient, public TPrintPagesModel {
public:
    explicit TPrinting(TCloneable* aOwner);
    ~TPrinting() override;

    // ---- pages ----
    int32_t Count() const { return static_cast<int32_t>(PlaisiaList.size()); }
    TPrintingPage* PrintingPage(int32_t i) const;
    // A page on the current printer's paper, its size the printable size
    // in whole centimetres, appended; without a printer the paper record
    // stays zero.
    TPrintingPage* NewPrintingPage();
    // The same on the paper of the record.
    TPrintingPage* NewPrintingPage(const PrinterInfoRec& Rec);
    std::unique_ptr<TCloneable> AddItem(std::unique_ptr<TCloneable> item) override;
    std::unique_ptr<TCloneable> ExtractItem(TCloneable* item) override;
    void UpdatePlaisiaVisibleAreas();
    // The first page whose unrotated visible box holds the point strictly.
    TPrintingPage* PlaisioAtXY(double X, double Y) const;
    std::vector<TGrxItem*> PageItems() const;
    // The legend panels of the terrain print settings.
    void GetVisiblePanels(std::vector<TDrawablePanel*>& VisiblePanels);

    // ---- printing ----
    // Draws a page (or, without one, the whole plan) on Output, whose world
    // window the caller has set.
    void PrintWorld(TPrintingPage* aPl);
    void PrintZIndexedItems(TPrintingPage* aPl, const std::vector<double>& plx, const std::vector<double>& ply,
                            double aPageRotation);
    void FreeWorld();
    void FindGridSize() {}

    // ---- the flows (pages numbered from 1; FromPage < 0 the selected pages) ----
    // With the bitmap driver the caller made, sized and cleared its bitmap
    // for; the window is the page's whatever the other arguments hold.
    void Preview(std::unique_ptr<TGenericOutput> BitmapOutput, TPrintingPage* pl, double aXc, double aYc, double aW,
                 double aH, double aScale, TGrx* AGrx);
    void Print(bool BlackAndWhite, TGrx* AGrx, int32_t FromPage, int32_t ToPage);
    // Every page (or, with PrintSelected and pages selected, those) as a
    // page of one PDF file on the page's paper; nothing without the PDF
    // library.
    void PrintPdf(const std::filesystem::path& FileName, TGrx* AGrx, bool PrintSelected);
    // The pages FromPage to ToPage (numbered from 1; FromPage < 0 the
    // selected pages, or every page when none is selected) into a PDF file,
    // written as PrintPdf writes its pages: texts as text, each page on
    // its own paper; the printer is not asked.
    void PrintPdf2(const std::filesystem::path& FileName, TGrx* AGrx, int32_t FromPage, int32_t ToPage);
    void PrintToDrawing(TGrx* AGrx, bool PrintSelected);
    void DxfOut(TGrx* AGrx);
    void DxfOutPages(TGrx* AGrx);
    // The pages a flow takes: in selected mode those in the view's
    // selection, else those numbered FromPage to ToPage; list positions.
    std::vector<int32_t> SelectedPages(TGrx* AGrx) const;

    // ---- the project's model ----
    void Load(TKesFile& AF) override;
    void Save(TKesFile& AF) override;
    void PrintScaleChanged() override;
    // The snapping mode of connected pages (0: by the triangle of the page
    // under the pointer, else by the page's longer side).
    int32_t PageType() const override { return FPageType; }
    void SetPageType(int32_t pageType) override { FPageType = pageType; }
    TProject* OwnerProject() const;

    // ---- fields ----
    double PageRotation = 0;
    std::unique_ptr<TGenericOutput> Output;
    std::vector<std::unique_ptr<TPrintingPage>> PlaisiaList;
    bool CheckPrinterPage = true;
    TPrintingPage* CurrentPrintingPage = nullptr;
    std::unique_ptr<TTerrainSetViewSettings> TerrainSetPrintSettings;
    // How terrains and the volume go into the DXF files of the plan, and
    // their writers.
    std::unique_ptr<TTerrainSetDxfExportSettings> TerrainDxfExportSettings;
    std::unique_ptr<TTerrainExporterDxf> TerrainDxfExporter;
    std::unique_ptr<TTerrainVolumeDxfExporter> TerrainVolumeDxfExporter;
    std::unique_ptr<TTerrainVolumePrinter2d> TerrainVolumePrinter;
    std::unique_ptr<TTerrainPrinter2d> TerrainPrinter;
    // The renderer of the printed legends and their manager, which lays
    // them out on each page.
    std::unique_ptr<TPrintingPanelJob> PanelJob;
    std::unique_ptr<TDrawablePanelManager> PanelManager;
    TPrintingHost* Host = nullptr;  // not owned; the program's, or a test's

private:
    // Frees the previous driver and makes Driver current on the view.
    TGenericOutput& UseDriver(std::unique_ptr<TGenericOutput> Driver, TGrx* AGrx);
    // The pages at the list positions Taken accepts, each on a PDF page of
    // its own paper, by the PDF driver.
    void WritePdfPages(const std::filesystem::path& FileName, TGrx* AGrx, const std::function<bool(int32_t)>& Taken,
                       bool BlackAndWhite = false);
    void SetPageWorld(TPrintingPage& Page);
    void DxfExport(TGrx* AGrx, bool Pages);
    // An entry with the defaults for every terrain of the project that has
    // none (entries follow the terrains by position), and each entry's
    // layer entries made to follow its terrain's layers.
    void SyncTerrainDxfExportSettings();
    // The project's terrains in the terrain set's order.
    std::vector<TTerrain*> ProjectTerrains() const;
    // The block "Terrain DXF settings": written after the pages; read after
    // them, except in safe mode, every terrain without an entry getting the
    // default one.
    void SaveTerrainDxfBlock(TKesFile& AF);
    void LoadTerrainDxfBlock(TKesFile& AF);
    // The block "Terrain print settings", read the same way.
    void LoadTerrainPrintBlock(TKesFile& AF);
    // The terrains' print settings as they are written and read: an entry
    // for every terrain of the project, in the terrain set's order, the
    // defaults for one that has none.
    void SyncTerrainPrintSettings();
    // The terrains' layers declared (Layers), then (Content) every written
    // terrain and, when asked for and valid, the volume, clipped as the
    // driver clips.
    void ExportTerrainsDxf(TDxfOutput& Dxf, bool Layers, bool Content);
    // The valid volume on a page that is not a DXF one, when the print
    // settings show it.
    void PrintTerrainVolume();
    // Every terrain whose print settings show it, in the set's order, on a
    // page that is not a DXF one.
    void PrintTerrains();
    // The print settings' legends made for this job over the project's
    // terrain set, when they are not yet.
    void BindTerrainPrintSettings();
    int32_t FPageType = 0;
    TGrx* FPrnView = nullptr;  // the view whose Prn is Output
};

// The print pages object of a project, nothing without one.
TPrinting* ProjectPrinting(TProject& Project);
// Registers the print pages with the project models and the plan view.
void RegisterPrintPages(TProjectModelRegistry& Registry);
// The host the program's flows use (set by the plan window at start-up).
TPrintingHost*& DefaultPrintingHost();

}  // namespace vialtro
