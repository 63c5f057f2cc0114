/*
 * Keeps a road profile's ground lines, grade lines, sections, structures and mandatory points
 * consistent with each other and with the road set they belong to. Edits arrive through the undo
 * calls (AddItem, ExtractItem, RemoveItem) or the New methods; they adjust the current ground and
 * grade line, and a changed grade line index raises the build stamp and rebuilds the road set's
 * grade diagram. Ground line points match the sections by index, so the section methods and
 * FixIntegrity keep the two counts equal. SetMode switches the view and prepares what it needs,
 * such as print pages or the mass-haul curve. Function hooks, which may be unset, supply the
 * printing and mass-haul parts.
 */
#include "profile/model/lse.h"

#include "core/date_time.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/shared_tools.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/masshaul/mass_haul_sections.h"
#include "profile/model/lse_mass_haul_items.h"
#include "graphics/drawing.h"
#include "graphics/grx.h"
#include "road/road.h"

#include <cmath>
#include <string>

namespace vialtro {

// Called by UpdateRoadLseInfo after the road has received the new stamp; it may stay unset.
std::function<void(TCloneable& road, TLse& lse)> TLse::RoadLseChanged;

// Reduces a diagram to its break points by the cross product of the steps before and after each
// point. For (0,0), (10,1), (20,2) it is 10*1 - 1*10 = 0 and the middle point goes; with (20,3) it
// is 10, far above the tolerance of 8e-8, and the point stays. The first and last points are
// always kept.
std::vector<TRealPoint> ILseDiagrams::StraightLines(int code) const
{
    const std::vector<TRealPoint> p = DiagramPoints(code);
    std::vector<TRealPoint> runs;
    for (size_t i = 0; i < p.size(); ++i) {
        if (i > 0 && i + 1 < p.size()) {
            // An interior point on the line through its neighbours is no break.
            const double ax = p[i].xi - p[i - 1].xi, ay = p[i].yi - p[i - 1].yi;
            const double bx = p[i + 1].xi - p[i].xi, by = p[i + 1].yi - p[i].yi;
            if (std::abs(ax * by - ay * bx) <= 1e-9 * (std::abs(ax) + std::abs(bx)) * (1 + std::abs(ay) + std::abs(by)))
                continue;
        }
        runs.push_back(p[i]);
    }
    return runs;
}

std::function<std::unique_ptr<TLsePrinting>(TLse&)> TLse::NewPrintJob;
std::function<std::unique_ptr<TLsePrinting>(TLse&)> TLse::NewSuperElevationPrint;

namespace {

// Falls back to a plain TLsePrinting when the hook is unset or returns nothing, so the constructor
// always has an object to bind the Printing reference to.
std::unique_ptr<TLsePrinting> MakePrintJob(TLse& lse)
{
    if (TLse::NewPrintJob)
        if (auto job = TLse::NewPrintJob(lse))
            return job;
    return std::make_unique<TLsePrinting>();
}

}  // namespace

// Members are initialised in the order of their declaration, so PrintJob has to be declared before
// Printing, which refers to it. The print job hook receives a profile still under construction and
// must not rely on members set up later.
TLse::TLse(TCloneable* aOwner)
    : TUndoClient(aOwner), PrintJob(MakePrintJob(*this)), Printing(*PrintJob), MandatoryPoints(this),
      TexnikaProps(this)
{
    BuildInfo.RoadBuildNo = -1;
    BuildInfo.LseBuildNo = 0;
    BuildInfo.SecBuildNo = -1;
    BuildInfo.LseBuildDate = DateTimeNow();
    PrePolyLine = std::make_unique<TPolyLine>(this);
    Drawing = std::make_unique<TDrawing>(this);
    DefaultOptions();
    // Comes after Drawing is made, since SetDescriptors can name the drawing only once it exists.
    SetRoadSetId(-1);
    SetCurrentPoly(-1);
    if (NewSuperElevationPrint)
        SuperElevationPrint = NewSuperElevationPrint(*this);
    // Set explicitly, because DefaultOptions carries the existing Ha over instead of resetting it.
    Options.Ha = 1.0;
    TexnikaProps.code = -1;
    TexnikaProps.Visible = true;
    TexnikaProps.Color = 0xFFFFFF;
    TexnikaProps.Name = TexnikaProps.AxisName = TranslateText("Τεχνικά");
    TexnikaProps.Layer = TexnikaProps.AxisLayer = TranslateText("TEXNIKA#Layer Name#");
    TexnikaProps.LWidth = 1;
    TexnikaProps.LType = 1;
    TexnikaProps.LTypeFactor = 1.0;
    TexnikaProps.PrintAxis = TexnikaProps.PrintLine = true;
    TexnikaProps.AxisFont = "Arial";
    TexnikaProps.AxisFontSize = 0.2;
    TexnikaProps.AxisOrder = -1;
    LseUndo = std::make_unique<TUndo>(Project());
}

TLse::~TLse() = default;

// The search starts at obj itself and climbs the owners, so a profile finds itself; a null obj or
// a chain without a profile gives null.
TLse* TLse::Of(const TCloneable* obj)
{
    for (const TCloneable* o = obj; o; o = o->Owner)
        if (auto* lse = dynamic_cast<const TLse*>(o))
            return const_cast<TLse*>(lse);
    return nullptr;
}

double TLse::StartKilometerOf(const TCloneable* owner)
{
    const TLse* lse = Of(owner);
    return lse ? lse->StartKilometer() : 0;
}

void TLse::SetDescriptors()
{
    // Road set 3 in version 2 gives "Lse3_v2", and its drawing "Lse3_v2_Drawing".
    LseDescriptor = "Lse" + std::to_string(_RoadSetId) + "_v" + std::to_string(_RoadVer);
    if (Drawing)
        Drawing->Descriptor = LseDescriptor + "_Drawing";
}

void TLse::SetRoadSetId(int32_t aVal)
{
    _RoadSetId = aVal;
    SetDescriptors();
    // The grade line goes into the diagrams of the road set the profile
    // belongs to; without them the road's profile diagram stays empty.
    const TRoadSet* rs = GetRoadSet();
    // A borrowed pointer: the road set keeps ownership. It is taken at this moment and does not
    // follow a later replacement of the set's diagrams; calling SetRoadSetId again refreshes it.
    Diagrammata = rs ? dynamic_cast<ILseDiagrams*>(rs->Diagrammata.get()) : nullptr;
}

void TLse::SetRoadVer(int32_t aVal)
{
    _RoadVer = aVal;
    SetDescriptors();
}

// Null when the project, its manager or the road set with this id is absent; callers have to test
// for it.
TRoadSet* TLse::GetRoadSet() const
{
    const TProject* project = Project();
    return project && project->Manager ? project->Manager->RoadSetById(_RoadSetId) : nullptr;
}

double TLse::StartKilometer() const
{
    const TRoadSet* rs = GetRoadSet();
    return rs ? rs->Options.StartKilometer : 0;
}

void TLse::Change()
{
    if (TProject* project = Project())
        project->Change();
}

void TLse::SetCurrentPoly(int32_t aVal)
{
    // The index must change before CalculateDiagrams, which reads the current line through Tex. An
    // unchanged index rebuilds nothing, so code that puts another line at the same index has to
    // call CalculateDiagrams itself.
    if (aVal != _CurrentPoly) {
        UpdateBuildInfo();
        _CurrentPoly = aVal;
        CalculateDiagrams();
    } else {
        _CurrentPoly = aVal;
    }
}

void TLse::SetShowFlags(bool Value)
{
    _ShowFlags = Value;
    if (LseMode == 1)
        Change();
}

TMhkoLine* TLse::Fys() const
{
    // An index of -1 is the regular state for "no current line", so null is an expected answer
    // here and in Tex.
    return CurrentMhko >= 0 && CurrentMhko < MLines.Count() ? MLines[CurrentMhko] : nullptr;
}

TPolyLine* TLse::Tex() const
{
    return _CurrentPoly >= 0 && _CurrentPoly < PLines.Count() ? PLines[_CurrentPoly] : nullptr;
}

TSection* TLse::NewSection(int Idx)
{
    if (Idx == -1 || Idx >= Sections.Count())
        return Sections.Add();
    return Sections.Insert(Idx);
}

TMhkoLine* TLse::NewMLine()
{
    TMhkoLine* line = MLines.Add(std::make_unique<TMhkoLine>(this));
    const int64_t i = MLines.Count() - 1;
    if (i == 0) {
        line->Props.Color = 0x00A800;
        CurrentMhko = 0;
    } else {
        // Later ground lines take their colour from palette row i + 5, with a fixed colour when
        // the palette is shorter. The second line (i = 1) uses row 6 and gets the suffixes " 1"
        // and "_1".
        const size_t row = static_cast<size_t>(i + 5);
        line->Props.Color = DrawingColors.size() > row ? static_cast<int32_t>(DrawingColors[row].RGB) : 0x00A8A8;
        const std::string n = std::to_string(i);
        line->Props.Name += " " + n;
        line->Props.AxisName += " " + n;
        line->Props.Layer += "_" + n;
        line->Props.AxisLayer += "_" + n;
    }
    return line;
}

TPolyLine* TLse::NewPLine()
{
    TPolyLine* line = PLines.Add(std::make_unique<TPolyLine>(this));
    // Numbered by a running counter rather than the list size, so a suffix is not given again
    // after a line was removed: with three made and one deleted, the next is still 4.
    const int32_t k = ++AbsolutePLineCount;
    if (PLines.Count() == 1) {
        SetCurrentPoly(0);
    } else {
        const std::string n = std::to_string(k);
        for (TLineHeader* h : {&line->KoryfesProps, &line->CurveProps}) {
            h->Name += " " + n;
            h->AxisName += " " + n;
            h->Layer += "_" + n;
            h->AxisLayer += "_" + n;
        }
    }
    return line;
}

bool TLse::SetMode(int NewMode)
{
    if (NewMode == 1) {
        if (Sections.Empty())
            return false;
        SetPrintMode(true);
        LseMode = 1;
        return true;
    }
    // Checked before SetPrintMode, so an invalid number throws with the profile unchanged.
    if (NewMode < 0 || NewMode > 4)
        throw EVialtroError("Invalid mode");
    SetPrintMode(false);
    switch (NewMode) {
    case 0:
    case 4: LseMode = static_cast<uint8_t>(NewMode); return true;
    default: break;
    }
    // The areas and mass-haul diagrams show the curve: built from the
    // sections when there is none, rebuilt on request when the sections
    // changed since it was built.
    const IMassHaulSections* sections = MassHaulSections ? MassHaulSections(*this) : nullptr;
    if (!BrucknerLine) {
        if (!MassHaulSectionsReady(sections)) {
            // Without a curve this discards any drawing items left from an earlier one.
            SyncMassHaulItems();
            return false;
        }
        bool built = false;
        try {
            // An exception is reported and leaves built false, so it joins the path of an ordinary
            // failure below.
            built = GenerateBrucknerFromSections(sections);
        } catch (const EVialtroError& e) {
            ShowMessageBox(e.what(), TMsgKind::Error);
        }
        if (!built) {
            ShowMessageBox(TranslateText(NewMode == 2 ? "Δεν είναι δυνατή η δημιουργία διαγράμματος επιφανειών"
                                                      : "Δεν είναι δυνατή η δημιουργία διαγράμματος Bruckner"),
                           TMsgKind::Error);
            SyncMassHaulItems();
            return false;
        }
    } else if (!OfferMassHaulRebuild()) {
        return false;
    }
    LseMode = static_cast<uint8_t>(NewMode);
    // The curve exists at this point, so items come back; their limits are invalidated because the
    // curve may just have been built or rebuilt.
    if (TMassHaulItems* items = SyncMassHaulItems())
        items->Curve->SetLimitsInvalidated(true);
    return true;
}

// When this hook is unset, SetMode carries on with null sections.
std::function<const IMassHaulSections*(const TLse&)> TLse::MassHaulSections;

// Brings the drawing items in line with BrucknerLine: freed when there is no curve, created when
// missing, synchronised otherwise. Returns null only without a curve.
TMassHaulItems* TLse::SyncMassHaulItems()
{
    if (!BrucknerLine) {
        if (MassHaulItems) {
            // The selection is cleared before the items are freed, as it could otherwise still
            // refer to one of them.
            if (TGrx* grx = MassHaulItems->Curve->GetGrx())
                grx->ClearSelected();
            MassHaulItems.reset();
        }
        return nullptr;
    }
    if (!MassHaulItems)
        MassHaulItems = std::make_unique<TMassHaulItems>(*this);
    else
        MassHaulItems->Sync();
    return MassHaulItems.get();
}

double TLse::MassHaulCarpetHeight() const
{
    // Both are tested because the items can outlive the curve until the next SyncMassHaulItems.
    return MassHaulItems && BrucknerLine ? MassHaulItems->Stripes->CalcHeight() : 0;
}

void TLse::SetPrintMode(bool Mode)
{
    if (!Mode) {
        RemoveBreakInterpolationPoints();
        return;
    }
    AddBreakInterpolationPoints();
    // Pages are created only when there are none, so an existing layout is kept on entering the
    // mode again.
    if (Printing.PageCount() == 0) {
        Printing.CreatePrintPages(false);
        LineupPrintPages();
        // The pages laid out are the profile's own from now on, kept by
        // Save: a change the project shows. Entering the layout again and
        // leaving it changes nothing.
        if (TProject* project = Project(); project && Printing.PageCount() > 0)
            project->MarkChanged();
    }
}

void TLse::LineupPrintPages()
{
    // A page that hangs from a datum of its own (its stretch of the lines
    // did not fit above the first page's) keeps its frame as far above that
    // datum as the first page's is above its own.
    constexpr double Unset = -98765.0;
    const double y = Printing.PageCentreY(0), datum = Printing.PageDatum(0);
    for (int32_t i = 1; i < Printing.PageCount(); ++i) {
        const double own = Printing.PageDatum(i);
        const bool apart = datum != Unset && own != Unset && std::isfinite(datum) && std::isfinite(own);
        // With the first page centred at 12 over datum 10, a page with its own datum 25 is centred
        // at 12 + 15 = 27; a page without one is centred at 12.
        Printing.SetPageCentreY(i, apart ? y + (own - datum) : y);
    }
    if (TProject* project = Project())
        project->Change();
}

void TLse::DrawPrinterPages()
{
    for (int32_t i = 0; i < Printing.PageCount(); ++i)
        if (TGrxItem* page = Printing.PageItem(i))
            page->Draw();
}

// ---- undo client ----

std::unique_ptr<TCloneable> TLse::AddItem(std::unique_ptr<TCloneable> Item)
{
    // The item is cast while Item still owns it, then released into a pointer of its own type for
    // the list. Null tells the caller that the profile took it; an object of none of the four
    // kinds is handed back at the end.
    if (auto* m = dynamic_cast<TMhkoLine*>(Item.get())) {
        // With no current ground line the sections are rebuilt from the stations stored in the
        // line, one section per point, so that the counts match. This reverses what ExtractItem
        // does with the last ground line.
        if (CurrentMhko == -1) {
            Sections.Clear();
            for (int64_t i = 0; i < m->Points.Count(); ++i) {
                TSection* s = NewSection(-1);
                if (i < static_cast<int64_t>(m->StoredStations.size())) {
                    s->x = m->StoredStations[static_cast<size_t>(i)].x;
                    s->Name = m->StoredStations[static_cast<size_t>(i)].Name;
                }
            }
            // The count before the Add below is the index this line is about to get.
            CurrentMhko = static_cast<int32_t>(MLines.Count());
        }
        Item.release();
        MLines.Add(std::unique_ptr<TMhkoLine>(m));
        return nullptr;
    }
    if (auto* p = dynamic_cast<TPolyLine*>(Item.get())) {
        Item.release();
        PLines.Add(std::unique_ptr<TPolyLine>(p));
        if (_CurrentPoly == -1)
            SetCurrentPoly(static_cast<int32_t>(PLines.Count() - 1));
        return nullptr;
    }
    if (auto* mp = dynamic_cast<TMandatoryPoint*>(Item.get())) {
        Item.release();
        MandatoryPoints.Add(std::unique_ptr<TMandatoryPoint>(mp));
        return nullptr;
    }
    if (auto* t = dynamic_cast<TLseTexniko*>(Item.get())) {
        Item.release();
        Texnika.Add(std::unique_ptr<TLseTexniko>(t));
        return nullptr;
    }
    return Item;
}

void TLse::RechooseCurrent(TMhkoLine* F, TPolyLine* T)
{
    const int64_t f = MLines.IndexOf(F);
    CurrentMhko = static_cast<int32_t>(f >= 0 ? f : MLines.Count() - 1);
    const int64_t t = PLines.IndexOf(T);
    SetCurrentPoly(static_cast<int32_t>(t >= 0 ? t : PLines.Count() - 1));
}

std::unique_ptr<TCloneable> TLse::ExtractItem(TCloneable* Item)
{
    TMhkoLine* F = Fys();
    TPolyLine* T = Tex();
    std::unique_ptr<TCloneable> taken;
    if (auto* m = dynamic_cast<TMhkoLine*>(Item)) {
        if (m == F && MLines.Count() == 1) {
            // Has to run while the sections still exist, since they are cleared just below;
            // AddItem later reads the line's StoredStations.
            m->StoreX();
            taken = MLines.Extract(m);
            Sections.Clear();
            CurrentMhko = -1;
        } else {
            taken = MLines.Extract(m);
        }
    } else if (auto* p = dynamic_cast<TPolyLine*>(Item)) {
        taken = PLines.Extract(p);
    } else if (auto* mp = dynamic_cast<TMandatoryPoint*>(Item)) {
        taken = MandatoryPoints.Extract(mp);
    } else if (auto* t = dynamic_cast<TLseTexniko*>(Item)) {
        taken = Texnika.Extract(t);
    }
    if (!taken)
        return nullptr;
    RechooseCurrent(F, T);
    // Only the current grade line taken out changes the road set's grade
    // diagram and the version the plan road keeps; taking out another (the
    // Undo of a new grade line) leaves both as they were.
    if (Item == T) {
        CalculateDiagrams();
        UpdateRoadLseInfo();
    }
    return taken;
}

// Unlike ExtractItem, this drops what Extract returns, so the item is destroyed here and must not
// be used afterwards.
void TLse::RemoveItem(TCloneable* Item)
{
    TMhkoLine* F = Fys();
    TPolyLine* T = Tex();
    if (auto* m = dynamic_cast<TMhkoLine*>(Item)) {
        if (m == F) {
            // Cleared along with F so that RechooseCurrent does not search for a destroyed line
            // and settles on the last one left.
            CurrentMhko = -1;
            F = nullptr;
        }
        MLines.Extract(m);
    } else if (auto* p = dynamic_cast<TPolyLine*>(Item)) {
        if (p == T) {
            // Going through -1 empties the grade diagram and makes the later choice in
            // RechooseCurrent a real change of index, so the diagram is rebuilt for the line that
            // takes over.
            SetCurrentPoly(-1);
            T = nullptr;
        }
        PLines.Extract(p);
    } else if (auto* mp = dynamic_cast<TMandatoryPoint*>(Item)) {
        MandatoryPoints.Extract(mp);
    } else if (auto* t = dynamic_cast<TLseTexniko*>(Item)) {
        Texnika.Extract(t);
        return;
    } else {
        return;
    }
    RechooseCurrent(F, T);
}

// ---- structures ----

TLseTexniko* TLse::NewTexniko(bool AllocateID)
{
    auto t = std::make_unique<TLseTexniko>(this, AllocateID);
    t->fName = TranslateTextFmt("Τεχνικό %s", {std::to_string(Texnika.Count() + 1)});
    return Texnika.Add(std::move(t));
}

TLseTexniko* TLse::TexnikoByID(int64_t ID) const
{
    for (const auto& t : Texnika)
        if (t->fID == ID)
            return t.get();
    return nullptr;
}

void TLse::DellAllTexnika()
{
    // The loop relies on DeleteItem taking the structure out of the list; the starting count
    // bounds the rounds, so one that stays cannot keep it running forever.
    for (int64_t n = Texnika.Count(); n > 0 && !Texnika.Empty(); --n)
        Texnika.First()->DeleteItem();
}

void TLse::FixTexnikaIntegrity()
{
    // Runs backwards so that a deletion does not shift the indexes still to be visited.
    for (int64_t i = Texnika.Count() - 1; i >= 0; --i)
        if (std::isnan(Texnika[i]->fCenter.Y))
            Texnika.Delete(i);
}

// ---- repairs ----

void TLse::FixMLines()
{
    // Ground lines without points are dropped first; if none remains the sections go too, else the
    // current index is brought back into range.
    for (int64_t i = MLines.Count() - 1; i >= 0; --i)
        if (MLines[i]->Points.Empty())
            MLines.Delete(i);
    if (MLines.Empty()) {
        Sections.Clear();
        CurrentMhko = -1;
        return;
    }
    if (CurrentMhko < 0)
        CurrentMhko = 0;
    if (CurrentMhko > MLines.Count() - 1)
        CurrentMhko = static_cast<int32_t>(MLines.Count() - 1);
}

void TLse::FixPLines()
{
    for (int64_t i = PLines.Count() - 1; i >= 0; --i)
        if (PLines[i]->PIList.Empty())
            PLines.Delete(i);
    if (PLines.Empty()) {
        SetCurrentPoly(-1);
        return;
    }
    if (_CurrentPoly < 0)
        SetCurrentPoly(0);
    if (_CurrentPoly > PLines.Count() - 1)
        SetCurrentPoly(static_cast<int32_t>(PLines.Count() - 1));
}

// Gives every ground line exactly one point per section. Surplus points are cut from the end;
// missing ones are appended with the last elevation and marked not valid. With 5 sections and 3
// points ending at 102.5, two invalid points at 102.5 are added.
void TLse::FixIntegrity()
{
    const int64_t n = Sections.Count();
    for (const auto& line : MLines) {
        while (line->Points.Count() > n)
            line->Points.Delete(line->Points.Count() - 1);
        while (line->Points.Count() < n) {
            const double y = line->Points.Empty() ? Undefined : line->Points.Last()->y;
            line->Addpoint(-1, y, false);
        }
    }
}

// Expects the new section to be in Sections already while the lines still lack its point. Lines
// whose count already matches are skipped, so a second call adds nothing.
void TLse::AddSectionPoint(int Idx)
{
    for (const auto& line : MLines) {
        if (line->Points.Count() == Sections.Count())
            continue;
        // The elevation between the neighbours, interpolated at the new
        // station.
        const TMhkoPointList& pts = line->Points;
        double y = Undefined;
        bool valid = false;
        const int n = static_cast<int>(pts.Count());
        const double x = Sections[Idx]->x;
        if (Idx > 0 && Idx < n) {
            // The lists are offset by one here: the right-hand neighbour is section Idx + 1 but
            // still point Idx. A station 105 between 100 and 120 with elevations 50 and 54 gets 50
            // + 4 * 5 / 20 = 51, valid only if both neighbours are.
            const double x0 = Sections[Idx - 1]->x, x1 = Sections[Idx + 1]->x;
            const double y0 = pts[Idx - 1]->y, y1 = pts[Idx]->y;
            y = x1 == x0 ? y1 : y0 + (y1 - y0) * (x - x0) / (x1 - x0);
            valid = pts[Idx - 1]->Valid && pts[Idx]->Valid;
        } else if (n > 0) {
            // At either end there is nothing to interpolate, so the nearest end point lends its
            // elevation and validity.
            const TMhkoPoint* end = Idx <= 0 ? pts.First() : pts.Last();
            y = end->y;
            valid = end->Valid;
        }
        line->Addpoint(Idx, y, valid);
    }
}

void TLse::RemoveSectionPoint(int Idx)
{
    // The section must be gone from Sections already: a line whose count still equals the section
    // count is left alone.
    for (const auto& line : MLines)
        if (line->Points.Count() != Sections.Count() && Idx < line->Points.Count()) {
            line->Points.Delete(Idx);
            line->SetLimitsInvalidated(true);
        }
}

// ---- build stamps and diagrams ----

void TLse::UpdateBuildInfo()
{
    // Wraps to 1 rather than overflowing, which also avoids 0, the number a new profile starts
    // with.
    BuildInfo.LseBuildNo = BuildInfo.LseBuildNo == 2147483647 ? 1 : BuildInfo.LseBuildNo + 1;
    BuildInfo.LseBuildDate = DateTimeNow();
}

void TLse::UpdateRoadLseInfo()
{
    TProject* project = Project();
    if (!project || !project->Horiz || !GetRoadSet())
        return;
    TCloneable* found = project->Horiz->RoadByRoadSetId(GetRoadSet()->Id);
    auto* road = dynamic_cast<TRoad*>(found);
    // A road that is not calculated receives no stamp, and the hook is not called for it.
    if (!road || !road->Calculated)
        return;
    road->BuildInfo.LseBuildNo = BuildInfo.LseBuildNo;
    if (RoadLseChanged)
        RoadLseChanged(*road, *this);
}

void TLse::CalculateDiagrams()
{
    if (PLines.Empty() || !Diagrammata)
        return;
    // Reset before the current line is looked up, so that having none leaves the diagram empty
    // instead of showing the previous line.
    Diagrammata->ResetDiagram(0, TranslateText("Διάγραμμα ερυθράς μηκοτομής"));
    const TPolyLine* line = Tex();
    if (!line)
        return;
    const std::string& name = line->KoryfesProps.Name;
    const auto endsWith = [&name](const std::string& suffix) {
        return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (endsWith("_Round") || endsWith("_Leg"))
        return;
    // The diagram receives the line's PI points with their radii, not the computed points of its
    // Curve.
    for (const auto& pi : line->PIList)
        Diagrammata->AddDiagramPoint(0, pi->x, pi->y, pi->Radius());
}

// Multiplies each side's slope by that side's width and returns the larger in magnitude with its
// sign; equal magnitudes give the right side. Left 0.5 * 4 = 2 and right -0.8 * 3.5 = -2.8 give
// -2.8. On -1, DS is left untouched.
int TLse::Calc_maxDS(double x, double& DS) const
{
    if (!Diagrammata || !Diagrammata->HasDiagram(-4) || !Diagrammata->HasDiagram(4))
        return -1;
    double gl = 0, gr = 0;
    if (Diagrammata->PolySlopeAt(-4, x, gl) == -1 || Diagrammata->PolySlopeAt(4, x, gr) == -1)
        return -1;
    const double left = gl * Options.PlatosCircLeft;
    const double right = gr * Options.PlatosCircRight;
    DS = std::abs(left) > std::abs(right) ? left : right;
    return 1;
}

// Combines the grade of line Poly with the cross slope of one side, option 11 for code -4 and 12
// for code 4, as the root of the sum of squares: 3 and 4 give 5. SlopeAtX answers in per cent
// here, so the diagram value has to be in per cent as well. On -1, obl_slope is left untouched.
int TLse::Calc_ObliqueSlope(double x, int option, int Poly, double& obl_slope) const
{
    if (option != 11 && option != 12)
        return -1;
    const int code = option == 11 ? -4 : 4;
    if (!Diagrammata || !Diagrammata->HasDiagram(code))
        return -1;
    // A grade line that is not there has no gradient.
    if (Poly < 0 || Poly >= PLines.Count())
        return -1;
    const double c = Diagrammata->ValueAt(code, x);
    double g = 0;
    if (PLines[Poly]->Curve.SlopeAtX(x, g) == -1 || c == Undefined)
        return -1;
    obl_slope = std::sqrt(g * g + c * c);
    return 1;
}

void TLse::ReCalcLimitsMP(double& aMinX, double& aMinY, double& aMaxX, double& aMaxY)
{
    // The bounds start inverted, so the first line sets them; without lines they come back with
    // minimum above maximum.
    aMinX = aMinY = 1e100;
    aMaxX = aMaxY = -1e100;
    const auto widen = [&](TBoundedGrxItem& item) {
        item.ReCalcLimits();
        aMinX = std::min(aMinX, item.minX());
        aMinY = std::min(aMinY, item.minY());
        aMaxX = std::max(aMaxX, item.maxX());
        aMaxY = std::max(aMaxY, item.maxY());
    };
    for (const auto& line : MLines)
        widen(*line);
    for (const auto& line : PLines)
        widen(*line);
}

void TLse::DefaultOptions()
{
    const double ha = Options.Ha;
    Options = TLseRoadOptions{};
    Options.Ha = ha;
}

// ---- drawing breaks ----

void TLse::Lock(int PntIdx)
{
    const int n = static_cast<int>(Sections.Count());
    if (n < 3)
        return;
    // Tested before anything else about the index: from the last section but one onwards the whole
    // profile is frozen and no break is made. With 10 sections, index 8 freezes all, while index 4
    // freezes 0 to 4 and makes 4 a break.
    if (PntIdx >= n - 2) {
        for (const auto& s : Sections)
            s->Frozen = true;
        Change();
        return;
    }
    if (PntIdx <= 0)
        return;
    for (int i = 0; i <= PntIdx; ++i)
        Sections[i]->Frozen = true;
    Sections[PntIdx]->BreakPoint = true;
    for (const auto& line : PLines)
        line->AddBreakPoint(Sections[PntIdx]->x);
    Change();
}

void TLse::UnLock(int PntIdx)
{
    const int n = static_cast<int>(Sections.Count());
    if (n == 0 || PntIdx < 0 || PntIdx >= n)
        return;
    // Finds the stretch S to E around PntIdx, bounded by breaks; a break belongs to the stretch on
    // its left. With breaks at 3 and 6, index 5 gives S = 4 and E = 6.
    int E = n - 1;
    for (int i = PntIdx; i < n; ++i)
        if (Sections[i]->BreakPoint) {
            E = i;
            break;
        }
    int S = 0;
    for (int k = PntIdx - 1; k >= 0; --k)
        if (Sections[k]->BreakPoint) {
            S = k + 1;
            break;
        }
    // The released stretch takes the offset of the first section that is already loose, so that it
    // moves on with that part; 0 when everything is frozen. It has to be read before the loop
    // below unfreezes the stretch.
    double d = 0;
    for (const auto& s : Sections)
        if (!s->Frozen) {
            d = s->dy;
            break;
        }
    for (int i = S; i <= E; ++i) {
        Sections[i]->dy = d;
        Sections[i]->Frozen = false;
    }
    const auto clearBreak = [this](TSection& s) {
        s.BreakPoint = false;
        for (const auto& line : PLines)
            line->RemoveBreakPoint(s.x);
    };
    // A break is removed only when the section across it is loose too; next to a frozen stretch it
    // still marks the border. The test on E < n - 1 also protects the access to E + 1.
    if (Sections[E]->BreakPoint && E < n - 1 && !Sections[E + 1]->Frozen)
        clearBreak(*Sections[E]);
    if (S > 0 && Sections[S - 1]->BreakPoint && !Sections[S - 1]->Frozen)
        clearBreak(*Sections[S - 1]);
    Change();
}

void TLse::UnLockAll()
{
    // Also takes the interpolated points out of the grade lines, which clearing the section flags
    // alone would leave behind.
    RemoveBreakInterpolationPoints();
    for (const auto& s : Sections) {
        s->BreakPoint = false;
        s->Frozen = false;
        s->dy = 0;
    }
    Change();
}

// Offsets add up over repeated calls, and frozen sections keep theirs. Unlike Lock and UnLock, it
// does not call Change itself.
void TLse::MoveUpDown(double v)
{
    for (const auto& s : Sections)
        if (!s->Frozen)
            s->dy += v;
}

bool TLse::HasKatarrakth() const
{
    for (const auto& s : Sections)
        if (s->BreakPoint)
            return true;
    return false;
}

void TLse::AddBreakInterpolationPoints()
{
    for (const auto& s : Sections)
        if (s->BreakPoint)
            for (const auto& line : PLines)
                line->AddBreakPoint(s->x);
}

// Undoes AddBreakInterpolationPoints: points marked as interpolated are deleted, while the line's
// own points only lose their break flag. Both lists are walked backwards because of the deletions.
void TLse::RemoveBreakInterpolationPoints()
{
    for (const auto& line : PLines) {
        for (int64_t i = line->PIList.Count() - 1; i >= 0; --i) {
            if (line->PIList[i]->isInterpolation)
                line->PIList.Delete(i);
            else
                line->PIList[i]->isBreak = false;
        }
        // Delete makes the curve prepare its lookup data again; clearing isBreak in place needs no
        // such notice, as the lookups do not read that flag.
        for (int64_t i = line->Curve.Count() - 1; i >= 0; --i) {
            if (line->Curve[i]->isInterpolation)
                line->Curve.Delete(i);
            else
                line->Curve[i]->isBreak = false;
        }
    }
}

}  // namespace vialtro
