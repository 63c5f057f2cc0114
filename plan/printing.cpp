#include "plan/printing.h"

#include "terrain/terrain.h"
#include "terrain/terrain_view_settings.h"

#include "core/folders.h"
#include "core/global_texts.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/prefs.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "engine/context.h"
#include "geometry/space_helpers.h"
#include "graphics/drawable_panel_manager.h"
#include "graphics/drawing.h"
#include "graphics/drawing_image.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drivers/aci_colors.h"
#include "graphics/drivers/drawing_output.h"
#include "graphics/drivers/dxf_output.h"
#include "graphics/drivers/pdf_output.h"
#include "graphics/dxf/dxf_common.h"
#include "graphics/generic_output.h"
#include "graphics/grx.h"
#include "graphics/pdf/hpdf.h"
#include "plan/contour_clippers.h"
#include "plan/plan_contents.h"
#include "plan/printing_page.h"
#include "plan/terrain_set_view_settings.h"
#include "plan/terrain_set_view_settings_store.h"
#include "plan/terrain_printer.h"
#include "plan/terrain_volume_printer.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "terrain/export/terrain_dxf_settings.h"
#include "terrain/export/terrain_dxf_settings_record.h"
#include "terrain/export/terrain_exporter_dxf.h"
#include "terrain/export/terrain_volume_dxf_exporter.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_volume.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <stdexcept>

namespace vialtro {

namespace {

// The smallest page record: its packed size and 140 bytes of fields.
constexpr int64_t MinPageRecordBytes = 144;

// Whether the road prints the line: the print row of its id, on cut or on
// fill, is ticked.
bool PrintRowTicked(const TRoad& Road, const TParLine& Line)
{
    const auto& rows = Road.PrintOptions.LineOptions;
    for (bool onCut : {true, false}) {
        const int r = Line.ParIdToPrnIdx(onCut);
        if (r >= 0 && r < static_cast<int>(rows.size()) && rows[static_cast<size_t>(r)].Print)
            return true;
    }
    return false;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

THoriz* PlanOf(TProject* project) { return project ? dynamic_cast<THoriz*>(project->Horiz.get()) : nullptr; }
TDrawing* DrawingOf(TProject* project)
{
    return project ? dynamic_cast<TDrawing*>(project->PlanDrawing.get()) : nullptr;
}

}  // namespace

TPrinting::TPrinting(TCloneable* aOwner)
    : TUndoClient(aOwner),
      TerrainSetPrintSettings(std::make_unique<TTerrainSetViewSettings>(nullptr, true)),
      TerrainDxfExportSettings(std::make_unique<TTerrainSetDxfExportSettings>(aOwner)),
      TerrainDxfExporter(std::make_unique<TTerrainExporterDxf>()),
      TerrainVolumeDxfExporter(std::make_unique<TTerrainVolumeDxfExporter>()),
      TerrainVolumePrinter(std::make_unique<TTerrainVolumePrinter2d>(this)),
      TerrainPrinter(std::make_unique<TTerrainPrinter2d>(this)),
      PanelJob(std::make_unique<TPrintingPanelJob>(*this)),
      PanelManager(std::make_unique<TDrawablePanelManager>(PanelJob.get()))
{
    // Bound to the project's terrain set from the start, as an open binds
    // them: its volume classes get their hatches now, not at the first print
    // (which changed what Save writes) nor only in a project read back.
    TProject* project = Project();
    TerrainSetPrintSettings->SetRenderer(PanelJob.get(),
                                         dynamic_cast<TTerrainSet*>(project ? project->TerrainSet.get() : nullptr));
}

TGenericOutput& TPrintingPanelJob::Output()
{
    if (!Printing.Output)
        throw std::logic_error("No print output");
    return *Printing.Output;
}

double TPrintingPanelJob::PageWidth() const
{
    return Printing.CurrentPrintingPage ? Printing.CurrentPrintingPage->MaxWidth() : 0;
}

double TPrintingPanelJob::PageHeight() const
{
    return Printing.CurrentPrintingPage ? Printing.CurrentPrintingPage->MaxHeight() : 0;
}

void TPrintingPanelJob::GetVisiblePanels(std::vector<TDrawablePanel*>& VisiblePanels)
{
    Printing.GetVisiblePanels(VisiblePanels);
}

void TPrinting::GetVisiblePanels(std::vector<TDrawablePanel*>& VisiblePanels)
{
    TerrainSetPrintSettings->GetVisiblePanels(VisiblePanels);
}

void TPrinting::BindTerrainPrintSettings()
{
    auto* set = dynamic_cast<TTerrainSet*>(Project() ? Project()->TerrainSet.get() : nullptr);
    TTerrainSetViewSettings& ps = *TerrainSetPrintSettings;
    if (ps.TerrainSet != set || ps.Volume.Volume != (set ? set->Volume.get() : nullptr))
        ps.SetRenderer(PanelJob.get(), set);
}

TPrinting::~TPrinting() { FreeWorld(); }

TProject* TPrinting::OwnerProject() const { return Project(); }

TPrintingPage* TPrinting::PrintingPage(int32_t i) const
{
    return i >= 0 && i < Count() ? PlaisiaList[static_cast<size_t>(i)].get() : nullptr;
}

TPrintingPage* TPrinting::NewPrintingPage()
{
    PrinterInfoRec rec;
    if (TPrinterAccess* printer = Host ? Host->Printer() : nullptr)
        GetPrinterPaper(*printer, rec);
    return NewPrintingPage(rec);
}

TPrintingPage* TPrinting::NewPrintingPage(const PrinterInfoRec& Rec)
{
    auto page = std::make_unique<TPrintingPage>(this);
    page->PrnRec = Rec;
    // Whole centimetres, the fraction dropped.
    page->SetMaxWidth(Rec.W / 10000);
    page->SetMaxHeight(Rec.H / 10000);
    PlaisiaList.push_back(std::move(page));
    return PlaisiaList.back().get();
}

std::unique_ptr<TCloneable> TPrinting::AddItem(std::unique_ptr<TCloneable> item)
{
    auto* page = dynamic_cast<TPrintingPage*>(item.get());
    if (!page)
        return item;
    item.release();
    page->Owner = this;
    PlaisiaList.emplace_back(page);
    page->SetLimitsInvalidated(true);
    return nullptr;
}

std::unique_ptr<TCloneable> TPrinting::ExtractItem(TCloneable* item)
{
    for (auto it = PlaisiaList.begin(); it != PlaisiaList.end(); ++it)
        if (it->get() == item) {
            std::unique_ptr<TCloneable> taken(it->release());
            PlaisiaList.erase(it);
            if (CurrentPrintingPage == item)
                CurrentPrintingPage = nullptr;
            if (TProject* project = Project())
                project->Change();
            return taken;
        }
    return nullptr;
}

void TPrinting::UpdatePlaisiaVisibleAreas()
{
    for (const auto& page : PlaisiaList) {
        page->UpdateVisibleWidth();
        page->UpdateVisibleHeight();
    }
}

TPrintingPage* TPrinting::PlaisioAtXY(double X, double Y) const
{
    const TProject* project = Project();
    const double sx = project && project->Prefs ? project->Prefs->PrintScaleX() : 1000;
    const double sy = project && project->Prefs ? project->Prefs->PrintScaleY() : 1000;
    for (const auto& p : PlaisiaList) {
        const double a = p->VisibleWidth() * sx / 200, c = p->VisibleHeight() * sy / 200;
        if (p->Xc() - a < X && X < p->Xc() + a && p->Yc() - c < Y && Y < p->Yc() + c)
            return p.get();
    }
    return nullptr;
}

std::vector<TGrxItem*> TPrinting::PageItems() const
{
    std::vector<TGrxItem*> items;
    items.reserve(PlaisiaList.size());
    for (const auto& p : PlaisiaList)
        items.push_back(p.get());
    return items;
}

void TPrinting::PrintScaleChanged()
{
    for (const auto& p : PlaisiaList)
        p->SetLimitsInvalidated(true);
}

// ---- drawing a page ----------------------------------------------------------------

void TPrinting::PrintWorld(TPrintingPage* aPl)
{
    if (!Output)
        return;
    TProject* project = Project();
    if (Output->Driver == 4)
        Output->SetClippingPath();
    std::vector<double> plx, ply;
    if (aPl) {
        std::array<double, 5> x{}, y{};
        aPl->PageQuad(x, y);
        plx.assign(x.begin(), x.end());
        ply.assign(y.begin(), y.end());
        PageRotation = aPl->Angle() * M_PI / 180;
    } else {
        PageRotation = 0;
    }
    CurrentPrintingPage = aPl;
    PrintTerrains();
    PrintTerrainVolume();
    PrintZIndexedItems(aPl, plx, ply, PageRotation);
    const GridInfoRec grid = project && project->Prefs ? project->Prefs->PlGrid : GridInfoRec{};
    Output->PrnGrid(grid);
    if (Output->Driver == 4)
        Output->ClearClippingPath();
    Output->PrnRulers(grid);
    // The overlay layer above everything, its images last.
    TDrawing* drawing = DrawingOf(project);
    if (drawing && drawing->PrintOptions.Print && project->Prefs) {
        TDrawingLayer* overlay = drawing->LayerByName(project->Prefs->PrnOverlayLayer);
        if (overlay && overlay->Printable)
            for (bool images : {false, true})
                for (int32_t i = 0; i < overlay->Count(); ++i) {
                    TDrawingItem* item = overlay->Item(i);
                    if (item->IsDrawingImage() != images)
                        continue;
                    if (PageIntersectsBox(aPl != nullptr, plx.data(), ply.data(), item->GetminX(), item->GetminY(),
                                          item->GetmaxX(), item->GetmaxY(), GetGeometryTolerance()))
                        item->Print();
                }
    }
    // The legends over everything, on a page only.
    if (aPl) {
        BindTerrainPrintSettings();
        PanelManager->DrawPanels();
    }
}

void TPrinting::PrintZIndexedItems(TPrintingPage* aPl, const std::vector<double>& plx, const std::vector<double>& ply,
                                   double)
{
    TProject* project = Project();
    struct TEntry {
        TGrxItem* Item;
        int64_t Primary;
        int64_t Secondary;
    };
    std::vector<TEntry> list;
    const bool hasPage = aPl != nullptr && plx.size() >= 5 && ply.size() >= 5;
    const auto passes = [&](const TGrxItem& item) {
        return PageIntersectsBox(hasPage, plx.data(), ply.data(), item.GetminX(), item.GetminY(), item.GetmaxX(),
                                 item.GetmaxY(), GetGeometryTolerance());
    };
    const auto add = [&](TGrxItem* item, int64_t primary) {
        const auto position = static_cast<int>(list.size());
        item->SetSecondaryZIndex(position);
        list.push_back({item, primary, position});
    };
    // Drawing items, layer by layer, but the overlay layer.
    if (TDrawing* drawing = DrawingOf(project); drawing && drawing->PrintOptions.Print) {
        const std::string overlay = project->Prefs ? project->Prefs->PrnOverlayLayer : std::string();
        for (int32_t l = 0; l < drawing->Count(); ++l) {
            TDrawingLayer* layer = drawing->Layer(l);
            if (!layer->Printable || layer->Name == overlay)
                continue;
            for (int32_t i = 0; i < layer->Count(); ++i)
                if (TDrawingItem* item = layer->Item(i); passes(*item))
                    add(item, item->ZIndex);
        }
    }
    // Roads with their printable lines (the axis, the edges, the slope
    // lines, the lanes: whatever a ticked print row takes, on the page or
    // not), then the junctions of the plan, whatever their position.
    if (THoriz* plan = PlanOf(project)) {
        for (int32_t i = 0; i < plan->Count(); ++i) {
            TRoad* road = plan->Road(i);
            if (!road->PrintOptions.Print)
                continue;
            if (passes(*road))
                add(road, road->zIndex);
            for (int32_t k = 0; k < road->ParLinesCount(); ++k)
                if (TParLine* line = road->ParLine(k); line && PrintRowTicked(*road, *line))
                    add(line, road->zIndex);
        }
        TProjectPlanContents contents(*project);
        for (const auto& junctions : {contents.Interchanges(), contents.Intersections()})
            for (TGrxItem* junction : junctions) {
                const TRoad* main = contents.JunctionMainRoad(*junction);
                add(junction, main ? main->zIndex : 0);
            }
    }
    // The parcels work above the plan's other items, as the plan view
    // draws it: parcels with their parts and names, zones, axes, burden
    // and old-road zones, the vertex labels, those on the page.
    if (project)
        for (TGrxItem* item : TProjectPlanContents(*project).ParcelPrintItems())
            if (passes(*item))
                add(item, std::numeric_limits<int32_t>::max() - 1);
    std::stable_sort(list.begin(), list.end(), [](const TEntry& a, const TEntry& b) {
        return a.Primary != b.Primary ? a.Primary < b.Primary : a.Secondary < b.Secondary;
    });
    for (const TEntry& e : list)
        e.Item->Print();
}

void TPrinting::FreeWorld()
{
    // The view is cleared only while the project still holds it: a closing
    // project frees its views before its models.
    bool viewAlive = false;
    if (const TProject* project = Project(); FPrnView && project)
        for (const auto& v : project->ListOfGrx)
            viewAlive = viewAlive || dynamic_cast<TGrx*>(v.get()) == FPrnView;
    if (viewAlive && Output && FPrnView->Prn == Output.get())
        FPrnView->Prn = nullptr;
    FPrnView = nullptr;
    Output.reset();
}

TGenericOutput& TPrinting::UseDriver(std::unique_ptr<TGenericOutput> Driver, TGrx* AGrx)
{
    FreeWorld();
    Output = std::move(Driver);
    if (AGrx) {
        AGrx->Prn = Output.get();
        FPrnView = AGrx;
    }
    return *Output;
}

void TPrinting::SetPageWorld(TPrintingPage& Page)
{
    const TProject* project = Project();
    const double sx = project && project->Prefs ? project->Prefs->PrintScaleX() : 1000;
    const double sy = project && project->Prefs ? project->Prefs->PrintScaleY() : 1000;
    Output->SetWorld(Page.Xc(), Page.Yc(), Page.MaxWidth(), Page.MaxHeight(), Page.Angle(), sx, sy,
                     Page.ExtraBorder);
}

std::vector<int32_t> TPrinting::SelectedPages(TGrx* AGrx) const
{
    std::vector<int32_t> pages;
    if (!AGrx)
        return pages;
    for (int32_t i = 0; i < Count(); ++i) {
        TPrintingPage* page = PrintingPage(i);
        if (std::find(AGrx->SelectedItems.begin(), AGrx->SelectedItems.end(), page) != AGrx->SelectedItems.end())
            pages.push_back(i);
    }
    return pages;
}

// ---- the flows ----------------------------------------------------------------------

void TPrinting::Preview(std::unique_ptr<TGenericOutput> BitmapOutput, TPrintingPage* pl, double, double, double,
                        double, double, TGrx* AGrx)
{
    if (!pl || !BitmapOutput)
        return;
    TGenericOutput& out = UseDriver(std::move(BitmapOutput), AGrx);
    out.BeginOut("");
    SetPageWorld(*pl);
    PrintWorld(pl);
    out.EndOut();
}

void TPrinting::Print(bool BlackAndWhite, TGrx* AGrx, int32_t FromPage, int32_t ToPage)
{
    TProject* project = Project();
    const bool selectedMode = FromPage < 0;
    const std::vector<int32_t> selected = SelectedPages(AGrx);
    if (selectedMode && selected.empty()) {
        ShowMessageBoxEx(TranslateText("Δεν έχουν επιλεγεί σελίδες εκτύπωσης"), TMsgKind::Error,
                         MsgButtons({TMsgButton::OK}));
        return;
    }
    if (ToPage < 0)
        ToPage = FromPage;
    CheckPrinterPage = true;
    if (!Host || !project)
        return;
    const auto taken = [&](int32_t i) {
        return selectedMode ? std::find(selected.begin(), selected.end(), i) != selected.end()
                            : i + 1 >= FromPage && i + 1 <= ToPage;
    };
    // A printer that writes a file gets the chosen pages as one document
    // through the PDF driver, texts as text and each page on its own
    // paper: a job a page would write each page over the one before, and
    // the printer's engine draws every letter as a picture.
    if (const std::filesystem::path file = Host->PrinterFile(); !file.empty()) {
        WritePdfPages(file, AGrx, taken, BlackAndWhite);
        return;
    }
    const std::string stem = project->FName.stem().string();
    for (int32_t i = 1; i <= Count(); ++i) {
        TPrintingPage* page = PrintingPage(i - 1);
        if (!taken(i - 1))
            continue;
        TPrinterAccess* printer = Host->Printer();
        if (!printer || !ConfirmPrinterPaper(*printer, page->PrnRec, CheckPrinterPage))
            break;
        TGenericOutput& out = UseDriver(Host->NewPrinterOutput(*project), AGrx);
        out.BlackAndWhite = BlackAndWhite;
        out.BeginOut(stem + "_Page " + std::to_string(i));
        SetPageWorld(*page);
        PrintWorld(page);
        out.EndOut();
    }
}

void TPrinting::WritePdfPages(const std::filesystem::path& FileName, TGrx* AGrx,
                              const std::function<bool(int32_t)>& Taken, bool BlackAndWhite)
{
    TProject* project = Project();
    if (!HaruLibraryLoaded()) {
        ShowMessageBoxEx(TranslateText("Δεν μπορεί να γίνει εξαγωγή PDF."), TMsgKind::Information,
                         MsgButtons({TMsgButton::OK}));
        return;
    }
    CheckPrinterPage = true;
    auto driver = std::make_unique<TPrintOutputPdf>(project);
    TPrintOutputPdf* pdf = driver.get();
    TGenericOutput& out = UseDriver(std::move(driver), AGrx);
    out.BlackAndWhite = BlackAndWhite;
    out.BeginOut(FileName.string());
    for (int32_t i = 0; i < Count(); ++i) {
        if (!Taken(i))
            continue;
        TPrintingPage* page = PrintingPage(i);
        pdf->SetPage(page->MaxWidth(), page->MaxHeight());
        SetPageWorld(*page);
        out.NextPage();
        PrintWorld(page);
    }
    out.EndOut();
}

void TPrinting::PrintPdf(const std::filesystem::path& FileName, TGrx* AGrx, bool PrintSelected)
{
    const std::vector<int32_t> selected = SelectedPages(AGrx);
    const bool selectedMode = PrintSelected && !selected.empty();
    WritePdfPages(FileName, AGrx, [&](int32_t i) {
        return !selectedMode || std::find(selected.begin(), selected.end(), i) != selected.end();
    });
}

void TPrinting::PrintPdf2(const std::filesystem::path& FileName, TGrx* AGrx, int32_t FromPage, int32_t ToPage)
{
    std::vector<int32_t> selected = SelectedPages(AGrx);
    if (FromPage < 0 && selected.empty()) {
        FromPage = 0;
        ToPage = Count();
    }
    if (ToPage < 0)
        ToPage = FromPage;
    // Pages numbered from 1; in selected mode the selected ones.
    WritePdfPages(FileName, AGrx, [&](int32_t i) {
        const bool isSelected = std::find(selected.begin(), selected.end(), i) != selected.end();
        return (FromPage >= 0 || isSelected) && (FromPage < 0 || (FromPage <= i + 1 && i + 1 <= ToPage));
    });
}

void TPrinting::PrintToDrawing(TGrx* AGrx, bool PrintSelected)
{
    TProject* project = Project();
    const std::vector<int32_t> selected = SelectedPages(AGrx);
    const bool selectedMode = PrintSelected && !selected.empty();
    CheckPrinterPage = true;
    TDrawingTarget* target = Host ? Host->DrawingTarget() : nullptr;
    if (!target || !project)
        return;
    auto driver = std::make_unique<TDrawingOutput>(project, *target);
    TDrawingOutput* drawing = driver.get();
    TGenericOutput& out = UseDriver(std::move(driver), AGrx);
    out.BlackAndWhite = false;
    out.BeginOut("FileName");
    for (int32_t i = 0; i < Count(); ++i) {
        if (selectedMode && std::find(selected.begin(), selected.end(), i) == selected.end())
            continue;
        TPrintingPage* page = PrintingPage(i);
        drawing->SetPage(page->MaxWidth(), page->MaxHeight());
        SetPageWorld(*page);
        out.NextPage();
        PrintWorld(page);
    }
    out.EndOut();
}

void TPrinting::DxfOut(TGrx* AGrx) { DxfExport(AGrx, false); }
void TPrinting::DxfOutPages(TGrx* AGrx) { DxfExport(AGrx, true); }

void TPrinting::DxfExport(TGrx* AGrx, bool Pages)
{
    TProject* project = Project();
    if (!Host || !project || !AGrx)
        return;
    std::string fileName;
    int32_t version = 3;
    if (!Host->AskDxfFileName(project->FName.string(), fileName, version))
        return;
    // The driver goes when the export ends, however it ends.
    struct TFree {
        TPrinting& P;
        ~TFree() { P.FreeWorld(); }
    } freeAtEnd{*this};
    TDrawing* drawing = DrawingOf(project);
    const std::string defaultLayer = drawing ? drawing->GetDefaultLayerName() : DefaultLayerName;
    auto driver =
        std::make_unique<TDxfOutput>(project, defaultLayer, fileName, static_cast<TAcadVersion>(version));
    TDxfOutput* dxf = driver.get();
    dxf->DoPaging = Pages;
    FreeWorld();
    Output = std::move(driver);
    if (!dxf->DXF || !dxf->DXF->Ready) {
        LogLine("DXF export: " + (dxf->DXF ? dxf->DXF->NotReadyReason : std::string("no document")));
        return;
    }
    AGrx->Prn = dxf;
    FPrnView = AGrx;
    TPrefs& prefs = *project->Prefs;
    prefs.PlGrid.x1 = AGrx->minX;
    prefs.PlGrid.x2 = AGrx->maxX;
    prefs.PlGrid.y1 = AGrx->maxY;
    prefs.PlGrid.y2 = AGrx->minY;
    dxf->BeginOut("");
    dxf->SetWorld(0, 0, 0, 0, 0, prefs.PrintScaleX(), prefs.PrintScaleY(), TPageMargins{});
    // The file's extents are the plan's, not the template's.
    if (AGrx->minX <= AGrx->maxX && AGrx->minY <= AGrx->maxY) {
        dxf->DXF->ProfileDXF.SetHeaderPoint("$EXTMIN", AGrx->minX, AGrx->minY, 0);
        dxf->DXF->ProfileDXF.SetHeaderPoint("$EXTMAX", AGrx->maxX, AGrx->maxY, 0);
    }
    double w = 0, h = 0;
    if (polyra::vcTContext* context = AGrx->GetContext()) {
        w = context->GetWidth();
        h = context->GetHeight();
    }
    dxf->DXF->AddVPort("*Active", AGrx->ViewX, AGrx->ViewY, AGrx->ViewScaleX > 0 ? w / AGrx->ViewScaleX : 0,
                       AGrx->ViewScaleY > 0 ? h / AGrx->ViewScaleY : 0);
    if (prefs.PlGrid.GridType == 1 || prefs.PlGrid.GridType == 2)
        dxf->DXF->AddLayer("GRID", "CONTINUOUS", RgbToAciColor(0xFFFFFF));
    if (drawing)
        for (int32_t l = 0; l < drawing->Count(); ++l) {
            const TDrawingLayer& layer = *drawing->Layer(l);
            if (layer.Name == dxf->DefaultLayer || Upper(layer.Name) == "DEFPOINTS")
                continue;
            double factor = 1;
            dxf->DXF->AddLayer(DxfSafeName(layer.Name), dxf->LineTypeToString(layer.LType, factor),
                               RgbToAciColor(static_cast<uint32_t>(layer.Color)));
        }
    ExportTerrainsDxf(*dxf, true, !Pages);
    // The layers of the roads' print rows, each with its row's line type
    // and colour: the ticked rows of the printed roads, or every row of
    // every road when the pages are exported.
    if (THoriz* plan = PlanOf(project))
        for (int32_t i = 0; i < plan->Count(); ++i) {
            const TRoad& road = *plan->Road(i);
            if (!Pages && !road.PrintOptions.Print)
                continue;
            const auto addLayer = [&](const std::string& layer, const std::string& lineType, int32_t color) {
                const std::string name = DxfSafeName(road.LayerWithSuffixDxf(layer));
                if (!name.empty() && !dxf->DXF->LayerExists(name))
                    dxf->DXF->AddLayer(name, lineType, RgbToAciColor(static_cast<uint32_t>(color)));
            };
            for (const TLinesPrintOption& row : road.PrintOptions.LineOptions)
                if (Pages || row.Print) {
                    double factor = 1;
                    addLayer(row.Layer, dxf->LineTypeToString(row.LnType, factor), row.Color);
                }
            for (size_t k = 0; k < 6; ++k)
                if (const TLettersPrintOption& row = road.PrintOptions.LetterOptions[k]; Pages || row.Print)
                    addLayer(row.Layer, "CONTINUOUS", row.Color);
        }
    if (!Pages) {
        PrintWorld(nullptr);
    } else {
        // Each page's frame with what the page shows, cut to it: the
        // terrains as the whole plan's export writes them, then the page's
        // drawing.
        for (int32_t i = 0; i < Count(); ++i) {
            TPrintingPage& page = *PrintingPage(i);
            SetPageWorld(page);
            dxf->NoPageClip();
            std::array<double, 5> x{}, y{};
            page.PageQuad(x, y);
            dxf->SetLayer(dxf->DefaultLayer);
            dxf->PrnSetPen(0xFFFFFF, 10, 1, 1.0, false);
            dxf->PrnPolylineBegin(true);
            for (size_t k = 0; k < 4; ++k)
                dxf->PrnPolyPoint(x[k], y[k]);
            dxf->PrnPolylineEnd(0);
            dxf->ClipToPage({page.Xc(), page.Yc(), page.Angle(), page.WX1(), page.WY1(), page.WX2(), page.WY2()});
            ExportTerrainsDxf(*dxf, false, true);
            PrintWorld(&page);
        }
        dxf->NoPageClip();
    }
    dxf->EndOut();
    if (!dxf->HatchList.empty()) {
        const std::filesystem::path folder =
            dxf->PatternExportFolder.empty() ? std::filesystem::path(ExportFolder) : dxf->PatternExportFolder;
        Host->AddFormMessage(TranslateText("Αποθηκεύτηκαν .pat αρχεία (Hatches) στον φάκελο ") +
                             (folder / "AutoCAD" / "Hatches" / "").string());
    }
    ShowMessageBoxEx(TranslateText("Η εξαγωγή ολοκληρώθηκε με επιτυχία"), TMsgKind::Information,
                     MsgButtons({TMsgButton::OK}));
    Host->OpenFileFolder(fileName);
}

// ---- storage ---------------------------------------------------------------------------

void TPrinting::Save(TKesFile& AF)
{
    TRecordStream s = TRecordStream::CreateNew(AF, PrintingBlockName);
    TFieldWriter w(s);
    StreamBeginRecord(s);
    w.Int32(Count());
    StreamEndRecord(s);
    for (const auto& page : PlaisiaList)
        page->SaveToStream(s);
    s.Close();
    // The terrains' print settings, their volume chunk entries following
    // the chunks there are.
    TerrainSetPrintSettings->Volume.Cuttings.MatchChunks();
    TerrainSetPrintSettings->Volume.Fillings.MatchChunks();
    SyncTerrainPrintSettings();
    TRecordStream ps = TRecordStream::CreateNew(AF, TerrainPrintSettingsBlockName);
    SaveTerrainSetViewSettings(ps, *TerrainSetPrintSettings);
    ps.Close();
    SaveTerrainDxfBlock(AF);
}

std::vector<TTerrain*> TPrinting::ProjectTerrains() const
{
    std::vector<TTerrain*> list;
    if (auto* terrains = dynamic_cast<TTerrainSet*>(Project() ? Project()->TerrainSet.get() : nullptr))
        for (int32_t i = 0; i < terrains->Count(); ++i)
            list.push_back(terrains->GetTerrain(i));
    return list;
}

void TPrinting::SyncTerrainPrintSettings()
{
    // The entries are read back by position, one for every terrain in the
    // terrain set's order: a terrain made since the settings were read
    // gets the defaults an open would give it, and an entry whose terrain
    // is gone is dropped. Without a terrain set nothing is bound.
    TTerrainSetViewSettingsTerrain& settings = TerrainSetPrintSettings->Terrain;
    const std::vector<TTerrain*> terrains = ProjectTerrains();
    if (terrains.empty() && !(Project() && Project()->TerrainSet))
        return;
    std::vector<std::unique_ptr<TTerrainViewSettings>> ordered;
    for (TTerrain* terrain : terrains) {
        settings.InsertTerrain(terrain);
        const int32_t k = settings.GetViewSettingsIndex(terrain);
        ordered.push_back(std::move(settings.Settings[static_cast<size_t>(k)]));
        settings.Settings.erase(settings.Settings.begin() + k);
        // Its layers' entries, read back by position too: one for every
        // layer of the terrain in its order, the defaults for a layer made
        // since.
        TTerrainViewSettings& entry = *ordered.back();
        std::vector<TTerrainLayerSettings> layers;
        for (const auto& layer : terrain->Layers) {
            const auto own = std::find_if(entry.Layers.begin(), entry.Layers.end(),
                                          [&](const TTerrainLayerSettings& l) { return l.Layer == layer.get(); });
            if (own != entry.Layers.end()) {
                layers.push_back(*own);
            } else {
                TTerrainLayerSettings& made = layers.emplace_back();
                made.Layer = layer.get();
                made.SetDefaults();
            }
        }
        entry.Layers = std::move(layers);
    }
    settings.Settings = std::move(ordered);
}

void TPrinting::SaveTerrainDxfBlock(TKesFile& AF)
{
    // The entries are bound to the terrains by position: they are written in
    // the terrain set's order, one for every terrain; an entry whose terrain
    // is gone is dropped.
    SyncTerrainDxfExportSettings();
    auto& entries = TerrainDxfExportSettings->Terrains;
    std::vector<std::unique_ptr<TTerrainDxfExportSettings>> ordered;
    for (TTerrain* terrain : ProjectTerrains()) {
        const int32_t k = TerrainDxfExportSettings->GetSettingsIndex(terrain);
        if (k >= 0)
            ordered.push_back(std::move(entries[static_cast<size_t>(k)]));
        std::erase(entries, nullptr);
    }
    entries = std::move(ordered);
    TRecordStream s = TRecordStream::CreateNew(AF, TerrainDxfSettingsBlockName);
    SaveTerrainSetDxfExportSettings(s, *TerrainDxfExportSettings);
    s.Close();
}

void TPrinting::LoadTerrainPrintBlock(TKesFile& AF)
{
    TTerrainSetViewSettings& ps = *TerrainSetPrintSettings;
    auto* set = dynamic_cast<TTerrainSet*>(Project() ? Project()->TerrainSet.get() : nullptr);
    ps.SetRenderer(PanelJob.get(), set);
    ps.Terrain.Settings.clear();
    if (!SafeOpenMode)
        if (TRecordStream s(AF, TerrainPrintSettingsBlockName); s.HasBlock())
            LoadTerrainSetViewSettings(s, ps);
    SyncTerrainPrintSettings();
}

void TPrinting::LoadTerrainDxfBlock(TKesFile& AF)
{
    TerrainDxfExportSettings->Terrains.clear();
    const std::vector<TTerrain*> terrains = ProjectTerrains();
    if (!SafeOpenMode) {
        TRecordStream s(AF, TerrainDxfSettingsBlockName);
        if (s.HasBlock())
            LoadTerrainSetDxfExportSettings(s, *TerrainDxfExportSettings, terrains);
    }
    // A missing block, safe mode or a stored count unlike the project's gives
    // every terrain without an entry the default one.
    SyncTerrainDxfExportSettings();
}

void TPrinting::Load(TKesFile& AF)
{
    {
        TRecordStream s(AF, PrintingBlockName);
        if (!s.HasBlock())
            return;
        int32_t count = 0;
        if (const int32_t length = StreamReadRecord(s); length >= 0) {
            TFieldReader r(s, length);
            count = r.Int32();
            StreamEndRecord(s);
        }
        // No more pages than the bytes left can hold.
        const int64_t left = s.Size() - s.Position();
        if (count < 0 || count > left / MinPageRecordBytes) {
            LogLine("Print pages: " + std::to_string(count) + " pages stored in " + std::to_string(left) + " bytes");
            AF.SetCorrupt();
            count = static_cast<int32_t>(std::clamp<int64_t>(count, 0, left / MinPageRecordBytes));
        }
        for (int32_t i = 0; i < count; ++i) {
            if (s.Position() >= s.Size()) {
                AF.SetCorrupt();
                break;
            }
            PlaisiaList.push_back(std::make_unique<TPrintingPage>(this));
            TPrintingPage& page = *PlaisiaList.back();
            page.LoadFromStream(s);
            if (!page.ReadComplete) {
                AF.SetCorrupt();
                if (!page.RecordOpened)
                    PlaisiaList.pop_back();
                break;
            }
        }
    }
    UpdatePlaisiaVisibleAreas();
    // The terrains' print and DXF settings from their blocks (not in safe
    // mode): every terrain without a stored entry gets the defaults.
    LoadTerrainPrintBlock(AF);
    LoadTerrainDxfBlock(AF);
}

void TPrinting::PrintTerrains()
{
    TProject* project = Project();
    auto* terrains = dynamic_cast<TTerrainSet*>(project ? project->TerrainSet.get() : nullptr);
    if (!Output || Output->Driver == 3 || !terrains || !TerrainSetPrintSettings->Visible ||
        !TerrainSetPrintSettings->Terrain.Visible)
        return;
    for (int32_t i = 0; i < terrains->Count(); ++i) {
        TTerrain* terrain = terrains->GetTerrain(i);
        // A terrain made after the settings were loaded prints by the defaults.
        if (TerrainSetPrintSettings->Terrain.GetViewSettingsIndex(terrain) < 0)
            TerrainSetPrintSettings->Terrain.InsertTerrain(terrain);
        TerrainPrinter->PrintTerrain(*terrain);
    }
}

void TPrinting::PrintTerrainVolume()
{
    TProject* project = Project();
    auto* terrains = dynamic_cast<TTerrainSet*>(project ? project->TerrainSet.get() : nullptr);
    if (!Output || Output->Driver == 3 || !terrains || !terrains->Volume || !terrains->Volume->Signature.Valid)
        return;
    const TTerrainSetViewSettings& s = *TerrainSetPrintSettings;
    if (s.Visible && s.Volume.Visible)
        TerrainVolumePrinter->PrintVolume(*terrains->Volume, s.Volume, s.Terrain.Shading.Triangles.Lighting);
}

void TPrinting::SyncTerrainDxfExportSettings()
{
    auto* terrains = dynamic_cast<TTerrainSet*>(Project() ? Project()->TerrainSet.get() : nullptr);
    if (!terrains)
        return;
    for (int32_t i = 0; i < terrains->Count(); ++i) {
        TTerrain* terrain = terrains->GetTerrain(i);
        if (const int32_t k = TerrainDxfExportSettings->GetSettingsIndex(terrain); k >= 0)
            TerrainDxfExportSettings->GetSettings(k).FollowLayers();
        else
            TerrainDxfExportSettings->InsertTerrain(terrain);
    }
}

void TPrinting::ExportTerrainsDxf(TDxfOutput& Dxf, bool Layers, bool Content)
{
    TProject* project = Project();
    auto* terrains = dynamic_cast<TTerrainSet*>(project ? project->TerrainSet.get() : nullptr);
    if (!terrains || !project->Prefs)
        return;
    if (Layers)
        SyncTerrainDxfExportSettings();
    TTerrainSetDxfExportSettings& settings = *TerrainDxfExportSettings;
    if (Layers)
        settings.ExportLayers(Dxf);
    if (!settings.Output || !Content)
        return;
    if (settings.TerrainOutput)
        for (int32_t i = 0; i < terrains->Count(); ++i) {
            TTerrain* terrain = terrains->GetTerrain(i);
            TTerrainDxfExportSettings& entry = settings.GetSettings(terrain);
            if (entry.Output)
                TerrainDxfExporter->ExportTerrain(Dxf, project->Prefs->PrintScaleX(), entry, *terrain);
        }
    if (settings.VolumeOutput && terrains->Volume && terrains->Volume->Signature.Valid) {
        // The volume's writer starts the output again, which resets the
        // driver's scales: they are kept for what the page writes next.
        const double sx = Dxf.PrintScaleX, sy = Dxf.PrintScaleY, ratio = Dxf.ratio;
        TerrainVolumeDxfExporter->ExportVolume(Dxf, *terrains->Volume);
        Dxf.PrintScaleX = sx, Dxf.PrintScaleY = sy, Dxf.ratio = ratio;
    }
}

// ---- registration ------------------------------------------------------------------------

TPrinting* ProjectPrinting(TProject& Project) { return dynamic_cast<TPrinting*>(Project.Printing.get()); }

TPrintingHost*& DefaultPrintingHost()
{
    static TPrintingHost* host = nullptr;
    return host;
}

void RegisterPrintPages(TProjectModelRegistry& Registry)
{
    // Printed and exported contours are cut by the drawing's clipping
    // lines and the printed roads' outlines.
    RegisterContourClippers();
    Registry.PrintPages = [](TProject& project) {
        auto printing = std::make_unique<TPrinting>(&project);
        printing->Host = DefaultPrintingHost();
        return printing;
    };
    Registry.BlockParts.push_back([](const TProject&, const std::string& name) {
        if (name == PrintingBlockName)
            return TranslateText("Οι σελίδες εκτύπωσης");
        if (name == TerrainPrintSettingsBlockName)
            return TranslateText("Οι ρυθμίσεις εκτύπωσης του εδάφους");
        if (name == TerrainDxfSettingsBlockName)
            return TranslateText("Οι ρυθμίσεις DXF του εδάφους");
        return std::string();
    });
    PlanContentsHooks().PrintPages = [](TProject& project) {
        TPrinting* printing = ProjectPrinting(project);
        return printing ? printing->PageItems() : std::vector<TGrxItem*>{};
    };
    // Texts along a road stay readable on a turned page.
    RoadHooks().PrintPageAngle = [](const TRoad& road, double X, double Y) {
        TProject* project = road.Project();
        TPrinting* printing = project ? ProjectPrinting(*project) : nullptr;
        const TPrintingPage* page = printing ? printing->PlaisioAtXY(X, Y) : nullptr;
        return page ? page->Angle() : 0.0;
    };
    RoadHooks().PrintPageFrames = [](const TRoad& road) {
        std::vector<TRoadHooks::TPrintPageFrame> frames;
        TProject* project = road.Project();
        if (TPrinting* printing = project ? ProjectPrinting(*project) : nullptr)
            for (const auto& p : printing->PlaisiaList)
                frames.push_back({p->Xc(), p->Yc(), p->Angle(), p->VisibleWidth(), p->VisibleHeight()});
        return frames;
    };
}

}  // namespace vialtro
