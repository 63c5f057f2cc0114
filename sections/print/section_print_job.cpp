/*
 * Runs the layout and the drawing of the sheets for one section set. CreatePages or
 * CreatePageTypikhs fills Layout by having Printer measure sheets without output; the routes then
 * walk Layout.PrintPages and have Printer draw the same sheets through a driver. isTypikh, set by
 * the layout call, decides for the later calls whether a placed sheet stands for an indexed
 * section or the typical one, so a layout has to come before any route.
 */
#include "sections/print/section_print_job.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "graphics/drivers/aci_colors.h"
#include "graphics/drivers/pdf_output.h"
#include "sections/diatomh.h"
#include "sections/print/dxf_sec_output.h"
#include "sections/section_index.h"
#include "sections/sec_set.h"

#include <algorithm>
#include <memory>

namespace vialtro {

// Sheet keeps the addresses of the preferences and the works catalogue, so both must outlive this
// object.
TD_Ektyp::TD_Ektyp(TSec& aSec, TPrintPrefs& aPrefs, const TErgasies& Works) : Sec(aSec), Prefs(aPrefs)
{
    Sheet.Prefs = &Prefs;
    Sheet.Works = &Works;
}

TDiatomh* TD_Ektyp::SectionAt(int32_t DiatIndex) const
{
    const TIndexItem* e = Sec.SecIndex.GetItem(DiatIndex);
    return e ? e->Diatomh.get() : nullptr;
}

TDiatomh* TD_Ektyp::SheetSection(const PrintDiatPage& placed) const
{
    return isTypikh ? Sec.TypDiatomh.get() : SectionAt(placed.DiatIndex);
}

// CompositeSet belongs to the section while Sheet is shared by all, so it is set before each
// sheet, as the callbacks in CreatePages do. The true flag and the driver make this the drawing
// pass; the layouts pass false and no driver.
void TD_Ektyp::DrawSheet(TDiatomh& d, PrintDiatPage& org, TGenericOutput& out)
{
    Sheet.CompositeSet = d.Composite;
    if (isTypikh)
        Printer.PrintTypikh(Sheet, d, org, true, &out);
    else
        Printer.PrintDiatomh(Sheet, d, org, true, &out);
}

TLayoutResult TD_Ektyp::CreatePageTypikhs(bool, int32_t PaperW, int32_t PaperH)
{
    FreePages();
    isTypikh = true;
    // DxfOut goes through PrintLayers to create layers, so entries of an earlier layout must not
    // remain.
    Printer.PrintLayers.Clear();
    Sheet.MaxEpiklish = Sec.Options.MaxEpiklish;
    TDiatomh* typ = Sec.TypDiatomh.get();
    const auto measure = [this, typ](int32_t, PrintDiatPage& info) {
        if (typ)
            Printer.PrintTypikh(Sheet, *typ, info, false, nullptr);
    };
    // An Extent left from CreatePages would be asked about index -1, which stands for no section
    // of the index.
    Layout.Extent = nullptr;
    Layout.PaperMarginsCm = {};
    return Layout.CreateTypicalPage(Prefs, measure, PaperW, PaperH);
}

void TD_Ektyp::FreePages()
{
    Layout.FreePages();
    Printer.BandRows.clear();
    Printer.GroundCopies.clear();
    Printer.LandTakeCopies.clear();
    Printer.WidthCache.clear();
}

TLayoutResult TD_Ektyp::CreatePages(bool isForDxf, int32_t PaperW, int32_t PaperH, const TPageMargins& PaperMargins)
{
    FreePages();
    Layout.PaperMarginsCm = PaperMargins;
    isTypikh = false;
    Printer.PrintLayers.Clear();
    Sheet.Diagrams = RoadDiagrams ? RoadDiagrams() : nullptr;
    Sheet.RoadDescription = Sec.Options.RoadDescription;
    Sheet.MaxEpiklish = Sec.Options.MaxEpiklish;
    Sheet.PosostaName = Sec.PosostaName;
    const auto checked = [this](int32_t i) {
        const TIndexItem* e = Sec.SecIndex.GetItem(i);
        return e && e->Checked && e->Diatomh;
    };
    // Layout keeps this callback after the call, for FittingScale, and it captures this, so the
    // object must stay at its address while Layout is in use.
    const auto measure = [this](int32_t i, PrintDiatPage& info) {
        if (TDiatomh* d = SectionAt(i)) {
            Sheet.CompositeSet = d->Composite;
            Printer.PrintDiatomh(Sheet, *d, info, false, nullptr);
        }
    };
    Layout.Extent = [this](int32_t i, TRealRect& extent) {
        TDiatomh* d = SectionAt(i);
        if (!d)
            return false;
        Sheet.CompositeSet = d->Composite;
        return Printer.LinesExtent(Sheet, *d, extent);
    };
    return Layout.CreatePages(Prefs, Sec.SecIndex.Count(), checked, measure, PaperW, PaperH, isForDxf);
}

void TD_Ektyp::Unmark(const std::vector<int32_t>& Printed)
{
    if (isTypikh)
        return;
    for (int32_t i : Printed)
        if (TIndexItem* e = Sec.SecIndex.GetItem(i))
            e->Checked = false;
}

// With three pages, -1 and -1 give 0..2, and 5 and 9 give 2..2, as both ends are drawn back to the
// last page; 2 and 1 give false. Without pages, from and to are left untouched.
bool TD_Ektyp::Range(int32_t FromPage, int32_t ToPage, int32_t& from, int32_t& to) const
{
    const TPrintPages& pages = Layout.PrintPages;
    if (pages.empty() || pages.front().Diats.empty())
        return false;
    const int32_t last = static_cast<int32_t>(pages.size()) - 1;
    from = FromPage < 0 ? 0 : std::min(FromPage, last);
    to = ToPage < 0 || ToPage > last ? last : ToPage;
    return from <= to;
}

// Each sheet gets its own world window. Offsets in paper metres times the scale become world
// metres: centre 10, OffsX 0.05 and ox 0.02 at 1:200 give 10 + 10 - 4 = 16. Moving the window left
// moves the sheet right on the page, so a larger ox shifts the block right and a larger oy shifts
// it down.
void TD_Ektyp::PlaceAndDraw(TGenericOutput& out, const PrintPage& page, double ox, double oy, double width,
                            double height, std::vector<int32_t>* printed)
{
    for (const PrintDiatPage& placed : page.Diats) {
        TDiatomh* d = SheetSection(placed);
        if (!d)
            continue;
        const double cx = (placed.Rect.Left + placed.Rect.Right) / 2;
        const double cy = (placed.Rect.Top + placed.Rect.Bottom) / 2;
        const double xc = cx + placed.OffsX * placed.ScaleX - ox * placed.ScaleX;
        const double yc = cy + placed.OffsY * placed.ScaleY + oy * placed.ScaleY;
        out.SetWorld(xc, yc, width, height, 0, placed.ScaleX, placed.ScaleY, {});
        // DrawSheet takes the placement by non-const reference; the copy keeps the stored layout
        // unchanged for another drawing of the page.
        PrintDiatPage org = placed;
        DrawSheet(*d, org, out);
        if (printed)
            printed->push_back(placed.DiatIndex);
    }
}

void TD_Ektyp::DrawPrinterPage(TGenericOutput& out, int32_t Page, std::vector<int32_t>& Printed)
{
    if (Page < 0 || Page >= static_cast<int32_t>(Layout.PrintPages.size()))
        return;
    const PrintPage& page = Layout.PrintPages[static_cast<size_t>(Page)];
    const TPageMargins& m = Layout.MarginsCm;
    const double ox = (Layout.PageWidthMeters - page.PageW) / 2 + m.Left / 200;
    const double oy = (Layout.PageHeightMeters - page.PageH) / 2 - m.Top / 200;
    PlaceAndDraw(out, page, ox, oy, Layout.PageWidthMeters * 100, Layout.PageHeightMeters * 100,
                 isTypikh ? nullptr : &Printed);
}

// The window here is the whole paper, in centimetres (210000 becomes 21). Half the unused width
// centres the block in the usable area, and half the difference of the margins moves that area off
// the paper's centre: 2 cm left and 1 cm right give 2/200 - 1/200 = 0.005 m to the right.
void TD_Ektyp::DrawPaperPage(TGenericOutput& out, int32_t Page, std::vector<int32_t>* Printed)
{
    if (Page < 0 || Page >= static_cast<int32_t>(Layout.PrintPages.size()))
        return;
    const PrintPage& page = Layout.PrintPages[static_cast<size_t>(Page)];
    const TPageMargins& m = Layout.MarginsCm;
    const double ox = (Layout.PageWidthMeters - page.PageW) / 2 + m.Left / 200 - m.Right / 200;
    const double oy = (Layout.PageHeightMeters - page.PageH) / 2 + m.Top / 200 - m.Bottom / 200;
    PlaceAndDraw(out, page, ox, oy, Layout.PaperW / 10000.0, Layout.PaperH / 10000.0,
                 isTypikh ? nullptr : Printed);
}

void TD_Ektyp::DrawPreviewPage(TGenericOutput& out, int32_t Page) { DrawPaperPage(out, Page, nullptr); }

std::string TD_Ektyp::PlacedName(const PrintDiatPage& placed) const
{
    if (const TIndexItem* e = Sec.SecIndex.GetItem(placed.DiatIndex); e && !isTypikh)
        return e->Name;
    return {};
}

// The library is checked first, so its message appears even when there are no pages to print. The
// printed sections are collected over the whole range and unmarked after EndOut, so an exception
// on the way leaves their marks set.
bool TD_Ektyp::PrintPdf(const std::filesystem::path& FileName, bool aBlackAndWhite, int32_t FromPage, int32_t ToPage)
{
    if (!HaruLibraryLoaded()) {
        ShowMessageBoxEx(TranslateText("Δεν μπορεί να γίνει εξαγωγή PDF."), TMsgKind::Error,
                         MsgButtons({TMsgButton::OK}));
        return false;
    }
    int32_t from = 0, to = -1;
    if (!Range(FromPage, ToPage, from, to))
        return false;
    auto out = std::make_unique<TPrintOutputPdf>(nullptr);
    out->BlackAndWhite = aBlackAndWhite;
    out->BeginOut(FileName.string());
    // Pages of the whole paper, the margins left white as on the preview.
    out->SetPage(Layout.PaperW / 10000.0, Layout.PaperH / 10000.0);
    std::vector<int32_t> printed;
    for (int32_t p = from; p <= to; ++p) {
        out->NextPage();
        DrawPaperPage(*out, p, &printed);
    }
    out->EndOut();
    Unmark(printed);
    return true;
}

bool TD_Ektyp::DxfOut(const std::filesystem::path& FileName, TAcadVersion aAcadVersion, int32_t FromPage,
                      int32_t ToPage, const std::filesystem::path& TemplateFile)
{
    const TPrintPages& pages = Layout.PrintPages;
    int32_t from = 0, to = -1;
    if (!Range(FromPage, ToPage, from, to))
        return false;
    std::unique_ptr<TDxfSecOutput> out =
        TemplateFile.empty() ? std::make_unique<TDxfSecOutput>(nullptr, "", FileName, aAcadVersion)
                             : std::make_unique<TDxfSecOutput>(nullptr, "", FileName, aAcadVersion, TemplateFile);
    if (!out->DXF->Ready)
        return false;
    out->BlackAndWhite = false;
    out->BeginOut("");
    // The first layer of a name wins: the preferences' layers are added before the printer's, so a
    // later entry with the same safe name does not change line type or colour. The factor f is
    // needed for the call and is not used.
    const auto addLayer = [&](const std::string& name, int32_t lType, int32_t color) {
        const std::string safe = DxfSafeName(name);
        if (safe.empty() || out->DXF->LayerExists(safe))
            return;
        double f = 1;
        out->DXF->AddLayer(safe, TDxfSecOutput::SecLineTypeToString(lType, f), RgbToAciColor(static_cast<uint32_t>(color)));
    };
    for (int32_t code = 0; code < SecLayerCount; ++code) {
        const TSecLayerItem* l = Prefs.Layer(code);
        if (!l || !l->Printable)
            continue;
        if (code == slSecInfo) {
            addLayer(l->Name + KmPosLayerSuffix(), l->LType, l->Color);
            addLayer(l->Name + NameLayerSuffix(), l->LType, l->Color);
        } else {
            addLayer(l->Name, l->LType, l->Color);
        }
    }
    for (int32_t i = 0; i < Printer.PrintLayers.Count(); ++i) {
        const auto* l = static_cast<const TSecLayerItem*>(Printer.PrintLayers.GetItem(i));
        addLayer(l->Name, l->LType, l->Color);
    }
    // Must be the same test as in TSectionPageLayout::CreatePages: the preference is read again
    // here, and if it changed after the layout the pages would be stepped along the wrong axis.
    const bool vertical = Prefs.HorVerScan != 1;
    double x0 = 0, y0 = 0;
    std::vector<int32_t> printed;
    for (int32_t p = from; p <= to; ++p) {
        const PrintPage& page = pages[static_cast<size_t>(p)];
        for (const PrintDiatPage& placed : page.Diats) {
            TDiatomh* d = SheetSection(placed);
            if (!d)
                continue;
            const double cx = (placed.Rect.Left + placed.Rect.Right) / 2;
            const double cy = (placed.Rect.Top + placed.Rect.Bottom) / 2;
            const double xc = cx + placed.OffsX * placed.ScaleX, yc = cy + placed.OffsY * placed.ScaleY;
            const double px = vertical ? x0 + Layout.PageWidthMeters * 100 / 2 : Layout.PageWidthMeters * 100;
            const double py = vertical ? Layout.PageHeightMeters * 100 : y0 - Layout.PageHeightMeters * 100 / 2;
            out->SetWorld(xc, yc, px, py, 0, placed.ScaleX, placed.ScaleY, {});
            PrintDiatPage org = placed;
            DrawSheet(*d, org, *out);
            printed.push_back(placed.DiatIndex);
        }
        if (vertical)
            x0 += page.PageW * 100 + Prefs.BetweenXcm;
        else
            y0 -= page.PageH * 100 + Prefs.BetweenYcm;
    }
    out->EndOut();
    // On a typical page the list holds -1, which does no harm because Unmark returns at once
    // there.
    Unmark(printed);
    return true;
}

}  // namespace vialtro
