// The calculations of the parcels work: the split of the parcels into their
// parts with the zones merged and frozen, its undoing, and the label
// operations over the work.
#include "parcels/ergo/kthm_ergo.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "parcels/items/kthm_names.h"
#include "parcels/kernel/poly_intersect.h"
#include "parcels/kernel/poly_position.h"
#include "parcels/kernel/structure_checker.h"
#include "parcels/kernel/structure_checks.h"
#include "parcels/ergo/epiv_calculator.h"
#include "parcels/ergo/kthm_parts_calculator.h"
#include "parcels/kernel/kernel_utils.h"
#include "document/undo.h"
#include "road/par_line.h"
#include "road/road_pi.h"
#include "road/horiz.h"
#include "road/road.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vialtro::parcels {

namespace {

void Error(const std::string& Text) { ShowMessageBox(TranslateText(Text), TMsgKind::Error); }

// The Closed flag is given to the new line and set once more after the copy, so the ring ends with
// the source's flag whatever the copying does to it. The rings already in To stay where they are.
void CopyRingTo(const TVertexList& From, TPolySet& To)
{
    TVertexList* l = To.NewLine(From.Closed);
    From.CopyTo(*l);
    l->Closed = From.Closed;
}

}  // namespace

// Null when the work stands in no project, or when the project's Horiz is not a THoriz. Callers
// test the result before they walk the roads.
vialtro::THoriz* TKthmErgo::Plan() const
{
    vialtro::TProject* project = Project();
    return project ? dynamic_cast<vialtro::THoriz*>(project->Horiz.get()) : nullptr;
}

// ---- the burden zones ----

bool TKthmErgo::CalcEpiv()
{
    // Refused before anything is freed.
    if (fApalLevel == TApalLevel::apalFrozen) {
        Error("Πρέπει να γίνει αναίρεση υπολογισμού");
        return false;
    }
    vialtro::THoriz* plan = Plan();
    if (!plan || plan->Count() == 0) {
        Error("Το έργο δεν περιέχει δρόμους.");
        return false;
    }
    // One undo block: the zones as drawn, the burden zones and axes that
    // go, and those that come; none, and the user told so, when the
    // burden zones come out as they were.
    vialtro::TUndo* undo = GetUndo();
    // Declared outside the undo test because two exits need it: the one that takes the step back
    // and the one that completes it. It stays empty when there is no undo.
    std::unique_ptr<vialtro::TCloneable> state;
    if (undo) {
        undo->NewCheckedBlock(TranslateText("Υπολογισμός Ορίου Επιβάρυνσης"));
        state = OpenWorkState(*undo);
        // Zones and old-road zones are recorded before the clean-up below, which works on the live
        // outlines and not on copies. Recorded any later, an undo would give back the simplified
        // outlines.
        for (TApal* a : Apals())
            undo->AddAction(vialtro::atModified, a);
        for (TOldRoad* o : OldRoads())
            undo->AddAction(vialtro::atModified, o);
        const std::vector<TEpiv*> epivs = Epivs();
        // Recorded last to first, so that an undo, which runs backwards through the block, puts
        // the burden zones back in their order. The axes below follow the same rule.
        for (auto e = epivs.rbegin(); e != epivs.rend(); ++e)
            undo->AddAction(vialtro::atDeleted, *e);
        const std::vector<TApalBaseLine*> axes = ApalBaseLines();
        for (auto b = axes.rbegin(); b != axes.rend(); ++b)
            undo->AddAction(vialtro::atDeleted, *b);
    }
    // The lists are emptied after the deletions are recorded, because the recording needs the
    // items still alive. Without an undo this is where the old zones and axes are freed.
    fEpivs.clear();
    fApalBaseLines.clear();

    std::vector<TPolySet*> zoneSets, cleanSets;
    for (TApal* a : Apals()) {
        // Simplifying may remove vertices, so the current vertex is let go two lines below and the
        // limits are marked to be found again. The old-road zones get the same treatment before
        // the shared clean-up.
        a->PolySet()->Simplify(0.005);
        zoneSets.push_back(a->PolySet());
        a->SetCurrentVertex(nullptr);
        a->SetLimitsInvalidated(true);
    }
    cleanSets = zoneSets;
    for (TOldRoad* o : OldRoads()) {
        cleanSets.push_back(o->PolySet());
        o->SetCurrentVertex(nullptr);
        o->SetLimitsInvalidated(true);
    }
    if (!cleanSets.empty()) {
        TStructureChecker checker;
        // The two steps feed each other: fitting the outlines together can leave very short edges,
        // and removing those can change how the outlines meet. The number of passes is fixed, so
        // the loop ends even if the geometry has not settled.
        for (int pass = 0; pass < 5; ++pass) {
            checker.Calculate(cleanSets, 0.001, nullptr);
            RemoveShortEdges(cleanSets, 0.001);
        }
        NormalizeRings(cleanSets, true, true, 0.001);
        // A last pass for edges the normalizing may leave, with a tolerance fifty times finer than
        // the 0.001 used before, so that it takes out near-coincident points and leaves real short
        // edges alone.
        RemoveShortEdges(cleanSets, 0.00002);
    }

    TEpivCalculator calculator;
    calculator.Progress = CalcProgress;
    std::vector<std::string> noBurden;
    std::vector<std::unique_ptr<TPolySet>> burdens;
    std::vector<TApalBaseLine*> made;
    // The extra points are gathered afresh for the whole plan, one open line for each road that
    // reaches the calculator. RenumberVertices later reads them along with the burden zones.
    fEpivExtraPoints.Clear();
    vialtro::TDrawing* drawing = nullptr;
    if (vialtro::TProject* project = Project())
        drawing = dynamic_cast<vialtro::TDrawing*>(project->PlanDrawing.get());
    for (int i = 0; i < plan->Count(); ++i) {
        vialtro::TRoad& road = *plan->Road(i);
        if (!road.Calculated) {
            // A road that is not calculated is passed over with a warning and the others go on. It
            // adds nothing to noBurden, so it cannot by itself cause the refusal after the loop.
            ShowMessageBox(TranslateText("Ο δρόμος ") + "\"" + road.Name() + "\"" +
                               TranslateText(" δεν είναι υπολογισμένος"),
                           TMsgKind::Warning);
            continue;
        }
        if (RoadApals(road).empty()) {
            // The message is placed at the road's first intersection point, or at the origin when
            // the road has none.
            TVector2 at;
            if (road.PICount() > 0)
                at = TVector2{road.iPI(0)->X, road.iPI(0)->Y};
            AddPlanMessage(TranslateText("Καμία ζώνη απαλλοτριώσης δεν έχει αντιστοιχιθεί με τον δρόμο [") +
                               road.Name() + "]",
                           PlanMessageWarning, at);
            continue;
        }
        auto burden = std::make_unique<TPolySet>();
        TPolySet axisSet;
        // The line is made before the calculation because the calculator fills it. When the road
        // turns out to have no burden zone its points are deleted again, and an empty line stays
        // in the set.
        TVertexList* extra = fEpivExtraPoints.NewLine(false);
        try {
            calculator.Calculate(road, *burden, axisSet, *this, extra);
        } catch (const std::exception&) {
            // The hidden points of this road could not be told: this and
            // the following roads are not calculated.
            break;
        }
        // A zone nowhere wider than its Maximum lambda has a burden band of
        // no width: what the calculator's ends leave of it (slivers along
        // the axis where the zone starts and ends) is no burden zone.
        if (burden->TotalPointCount() == 0 || WithinLambda(calculator)) {
            // No burden zone for this road: say why, where its zone is.
            if (extra && extra->First())
                extra->DeleteRange(extra->First(), extra->Last());
            NoBurdenZone(road, calculator, noBurden);
            continue;
        }
        // The axis carries the road's RoadSetID. CalcKthmParts finds the road again through it,
        // and RoadsChangedUnderTheBurden uses it to match an axis to an edited road.
        TApalBaseLine* axis = NewApalBaseLine(road.RoadSetID);
        for (int32_t r = 0; r < axisSet.Count(); ++r)
            CopyRingTo(*axisSet.Line(r), *axis->PolySet());
        axis->SetLimitsInvalidated(true);
        made.push_back(axis);
        if (Options.fEpivIntermToDrawing && drawing)
            DrawPolySet(*drawing, *burden, nullptr, false);
        // The set is kept alive in burdens until the merge, which works on plain pointers to it.
        burdens.push_back(std::move(burden));
    }
    std::vector<TPolySet*> sets;
    for (const auto& b : burdens)
        sets.push_back(b.get());
    // Bands of different roads that join become one zone. If two of three roads have bands that
    // overlap, the three bands give two burden zones but still three axes, so a zone's index says
    // nothing about its road.
    TPolySetMerger merger;
    merger.Calculate(sets);
    std::vector<TEpiv*> epivs;
    for (int32_t n = 0; n < merger.ComponentCount(); ++n) {
        TPolySet component;
        merger.ConstructComponent(n, component);
        if (component.TotalPointCount() == 0)
            continue;
        TEpiv* e = NewEpiv();
        // The rings are exchanged with those of the new zone instead of being copied. The
        // component is a local that ends with this turn of the loop, and takes the zone's former
        // lines with it.
        component.SwapLines(*e->PolySet());
        e->SetLimitsInvalidated(true);
        epivs.push_back(e);
    }
    // Not one burden zone came out: the step is taken back whole and the
    // user reads why, rather than the calculation of the areas later.
    if (epivs.empty() && !noBurden.empty()) {
        std::string text;
        for (const std::string& why : noBurden)
            text += (text.empty() ? "" : "\n") + why;
        if (undo) {
            // The work state is closed before the block is taken back, so that the block is
            // complete and the work's own values return together with the items.
            CloseWorkState(*undo, std::move(state));
            undo->TakeBackOpenBlock(true);
        }
        ShowMessageBox(text, TMsgKind::Error);
        return false;
    }
    if (undo) {
        // The new items are recorded once their outlines are filled, axes before zones.
        for (TApalBaseLine* b : made)
            undo->AddAction(vialtro::atCreated, b);
        for (TEpiv* e : epivs)
            undo->AddAction(vialtro::atCreated, e);
        // The extra points of the burden zones, after the zones.
        CloseWorkState(*undo, std::move(state));
        // A checked block answers false when the outcome equals what was there before. The project
        // is then not marked as changed, and the caller learns that nothing new was calculated.
        if (!undo->BlockDone())
            return false;
    }
    ChangeProject();
    return true;
}

// With a Maximum lambda of 15 m, widths of 7 and 8 m give 15 and are within; 7.50 and 7.52 give
// 15.02, above 15.01, and are not. The loop goes on after the answer is known, because Low and
// High must cover every critical point.
bool TKthmErgo::WithinLambda(const TEpivCalculator& Calculator, double* Low, double* High)
{
    // The zone's width at each critical point against its Maximum lambda:
    // within lambda the burden band of both sides covers the whole zone
    // (an old road inside the zone narrows the band, and leaves a burden
    // zone). Wider by no more than the calculator's 0.01 m, in which its
    // two burden boundaries meet, is within.
    double lambdaLow = 0, lambdaHigh = 0;
    // With no critical points there is nothing to judge, so the answer is false and both lambdas
    // are 0. NoBurdenZone then gives its general reason instead of naming lambda.
    bool within = !Calculator.CriticalPoints().empty();
    bool first = true;
    for (const TApalCriticalPoint& p : Calculator.CriticalPoints()) {
        // A point without a zone counts as lambda 0: a finite width above 0.01 m there makes the
        // answer false, and the 0 enters the lowest value reported.
        const double lambda = p.Apal ? p.Apal->MaxLamda() : 0;
        // The first point sets both ends of the range. Without the flag the starting 0 would win
        // every minimum.
        lambdaLow = first ? lambda : std::min(lambdaLow, lambda);
        lambdaHigh = first ? lambda : std::max(lambdaHigh, lambda);
        first = false;
        for (size_t k = 0; k < 2; ++k) {
            // A pair of widths with a value that is not finite is passed over and does not count
            // against the road. If no pair can be used, the answer stays true.
            if (!std::isfinite(p.ApalWL[k]) || !std::isfinite(p.ApalWR[k]))
                continue;
            const double width = p.ApalWL[k] + p.ApalWR[k];
            // Two ways to fail: the zone is wider than lambda, or wider than the band in Delta. A
            // width of 15 m under a lambda of 15 passes the first test, but with a Delta of 14.5
            // it exceeds the band by 0.5 m and the road keeps its burden zone.
            if (width > lambda + LambdaTolerance ||
                (std::isfinite(p.Delta[k]) && width - p.Delta[k] > LambdaTolerance))
                within = false;
        }
    }
    if (Low)
        *Low = lambdaLow;
    if (High)
        *High = lambdaHigh;
    return within;
}

void TKthmErgo::NoBurdenZone(const vialtro::TRoad& Road, const TEpivCalculator& Calculator,
                             std::vector<std::string>& Reasons)
{
    double lambdaLow = 0, lambdaHigh = 0;
    // Asked again here for the range of lambda. The calculator must still hold this road, which is
    // so because CalcEpiv calls this method before going on to the next one.
    const bool withinLambda = WithinLambda(Calculator, &lambdaLow, &lambdaHigh);
    const auto metres = [](double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f", v);
        return std::string(buf);
    };
    std::string text;
    // One lambda is printed when all points share it, otherwise the range: 12 and 15 give
    // "12.00-15.00".
    if (withinLambda)
        text = TranslateTextFmt("Ο δρόμος \"%s\" δεν έχει ζώνη επιβάρυνσης: η ζώνη απαλλοτρίωσής του δεν είναι "
                                "πουθενά πλατύτερη από το Μέγιστο λ (%s m).",
                                {Road.Name(), lambdaLow == lambdaHigh ? metres(lambdaLow)
                                                                      : metres(lambdaLow) + "-" + metres(lambdaHigh)});
    else
        text = TranslateTextFmt("Ο δρόμος \"%s\" δεν έχει ζώνη επιβάρυνσης: ο υπολογισμός δεν έδωσε καμία.",
                                {Road.Name()});
    // The message points at the first vertex of the road's first zone that has one, or at the
    // origin when none does. The same text goes to Reasons, which CalcEpiv shows if no road gives
    // a burden zone.
    TVector2 at{0, 0};
    for (TApal* a : RoadApals(Road))
        if (a->PolySet()->Count() > 0 && a->PolySet()->Line(0) && a->PolySet()->Line(0)->First()) {
            at = a->PolySet()->Line(0)->First()->Point;
            break;
        }
    AddPlanMessage(text, PlanMessageError, at);
    Reasons.push_back(text);
}

std::vector<std::string> TKthmErgo::RoadsChangedUnderTheBurden(const std::vector<vialtro::TRoad*>& Roads) const
{
    std::vector<std::string> out;
    // The axis of the calculation is the road's own axis, prolonged 20 m at
    // each end: it still lies on the road when the road did not move. (An
    // axis through the zones' middles gives no such test.)
    if (!Options.fSimpleApalAxis)
        return out;
    for (vialtro::TRoad* road : Roads) {
        if (!road || !road->Calculated)
            continue;
        const TApalBaseLine* axis = nullptr;
        // Axes without rings are passed over, and when several axes carry the road's id the last
        // one is taken.
        for (const auto& b : fApalBaseLines)
            if (b && b->RoadSetID() == road->RoadSetID && b->PolySet()->Count() > 0)
                axis = b.get();
        const TVertexList* line = axis ? axis->PolySet()->Line(0) : nullptr;
        vialtro::TParLine* centre = road->ParLineByID(0);
        // The first and last vertices are the prolonged ends and lie off the road, so at least
        // three vertices are needed to have one to test.
        if (!line || line->Count() < 3 || !centre)
            continue;
        vialtro::TDrawPntArray points;
        centre->MakePolyline(points, Options.fAxisSampling, false);
        // The axis keeps a subset of the road's points, in their order.
        size_t j = 0;
        // A road line with fewer than two points has no segment an axis vertex could lie on, so
        // the road counts as moved at once.
        bool moved = points.size() < 2;
        // The walk starts at the second vertex and stops before the last, which leaves out both
        // prolonged ends. One vertex off the road is enough to end it.
        for (const TVertex* v = line->First()->NextV(); v && v->NextV() && !moved; v = v->NextV()) {
            // The index j is not reset for the next vertex: the search continues from the segment
            // where the last one was found. This keeps the whole test linear, and a vertex that
            // lies on an earlier stretch of the road counts as moved.
            while (j + 1 < points.size()) {
                const TVector2 a{points[j].X, points[j].Y}, b{points[j + 1].X, points[j + 1].Y};
                // The distance to the segment's start is the answer when the vertex projects
                // before it, or when the two points coincide and there is no direction to project
                // on.
                double distance = std::hypot(v->Point.X - a.X, v->Point.Y - a.Y);
                if (std::hypot(b.X - a.X, b.Y - a.Y) > 1e-9) {
                    const TSegmentProjection p = ProjectPointOnSegment(a, b, v->Point);
                    // With a at (0,0) and b at (10,0), a vertex at (12,0) projects beyond the end
                    // and is 2 m from b, so the search goes on. One at (4,0.003) is 0.003 m
                    // across, within 0.005, and lies on the road.
                    if (p.Along > p.Length)
                        distance = std::hypot(v->Point.X - b.X, v->Point.Y - b.Y);
                    else if (p.Along >= 0)
                        distance = std::fabs(p.Across);
                }
                if (distance <= 0.005)
                    break;
                ++j;
            }
            // A match breaks out with j still at a segment's start, so j + 1 is below the number
            // of points. With five points, running out leaves j at 4, and 4 + 1 reaches 5: the
            // vertex was found on no segment.
            moved = j + 1 >= points.size();
        }
        if (!moved)
            continue;
        // A frozen work gets a text that asks for the calculation to be undone first, because
        // CalcEpiv refuses to run at that level.
        const char* text =
            fApalLevel == TApalLevel::apalFrozen
                ? "Ο δρόμος \"%s\" άλλαξε μετά τον υπολογισμό του ορίου επιβάρυνσης: η ζώνη επιβάρυνσης και ο "
                  "άξονας απαλλοτρίωσης έμειναν στον δρόμο όπως ήταν. Κάντε Αναίρεση Υπολογισμού και υπολογίστε "
                  "ξανά το όριο επιβάρυνσης και τα εμβαδά."
                : "Ο δρόμος \"%s\" άλλαξε μετά τον υπολογισμό του ορίου επιβάρυνσης: η ζώνη επιβάρυνσης και ο "
                  "άξονας απαλλοτρίωσης έμειναν στον δρόμο όπως ήταν. Υπολογίστε ξανά το όριο επιβάρυνσης και τα "
                  "εμβαδά.";
        out.push_back(TranslateTextFmt(text, {road->Name()}));
    }
    return out;
}

// ---- the parts ----

bool TKthmErgo::CalcKthmParts()
{
    if (Apals().empty()) {
        Error("Δεν υπάρχει ζώνη απαλλοτρίωσης");
        return false;
    }
    if (Epivs().empty()) {
        Error("Δεν υπάρχει ζώνη επιβάρυνσης");
        return false;
    }
    const std::vector<TApalBaseLine*> axes = ApalBaseLines();
    // A work without axes is warned about but not refused, unlike the missing zones above.
    if (axes.empty())
        Error("Προσοχή: Δεν βρέθηκε άξονας απαλλοτρίωσης");
    const vialtro::THoriz* plan = Plan();
    for (const TApalBaseLine* b : axes)
        if (!plan || !plan->RoadByRoadSetID(b->RoadSetID())) {
            ShowMessageBox(TranslateText("Ο ") + b->Name() + TranslateText(" δεν έχει αντιστοιχιθεί με δρόμο"),
                           TMsgKind::Error);
            return false;
        }
    // A side code keeps one bit per axis.
    if (axes.size() > 32) {
        Error("Οι άξονες απαλλοτρίωσης είναι περισσότεροι από 32");
        return false;
    }

    // The clean-up runs on copies: a refused calculation leaves every
    // outline as it was.
    const std::vector<TKthma*> parcels = Kthmata();
    const std::vector<TApal*> zones = Apals();
    const std::vector<TEpiv*> epivs = Epivs();
    std::vector<std::unique_ptr<TPolySet>> copies;
    std::vector<TKthmPolygon*> owners;
    // Copy and owner are pushed together, so copies[i] belongs to owners[i]; the swaps further
    // down depend on this. The pointers returned stay good while the vector grows, since each copy
    // has its own allocation.
    auto copyOf = [&](TKthmPolygon* item) {
        copies.push_back(std::make_unique<TPolySet>());
        item->PolySet()->CopyTo(*copies.back());
        owners.push_back(item);
        return copies.back().get();
    };
    std::vector<TPolySet*> parcelSets, zoneSets, epivSets, axisSets;
    for (TKthma* k : parcels)
        parcelSets.push_back(copyOf(k));
    for (TApal* a : zones)
        zoneSets.push_back(copyOf(a));
    for (TEpiv* e : epivs)
        epivSets.push_back(copyOf(e));
    for (TApalBaseLine* b : axes)
        axisSets.push_back(copyOf(b));
    // A fault of the geometry met on the way refuses the calculation with
    // its reason, every outline as it was.
    const auto failed = [this](const std::exception& e) {
        // The reason is copied before the message box opens. It goes both to MessageList, where it
        // stays for later reading, and to the user.
        const std::string reason = e.what();
        const std::string text = TranslateText("Απέτυχε ο υπολογισμός των εμβαδών");
        MessageList.push_back(text + (reason.empty() ? "" : ": " + reason));
        ShowMessageBox(text + (reason.empty() ? "" : "\n" + reason), TMsgKind::Error);
    };
    TSelfIntersectingFilter filter;
    try {
        RemoveShortEdges(parcelSets, 0.001);
        filter.Find(parcelSets);
        std::vector<TPolySet*> all;
        // Self-intersecting parcels are kept out of the joint clean-up, since their outlines have
        // no definite inside. They are also left out of the axis test below and get no related
        // roads.
        for (TPolySet* s : parcelSets)
            if (!s->IsSelfIntersecting())
                all.push_back(s);
        all.insert(all.end(), zoneSets.begin(), zoneSets.end());
        all.insert(all.end(), epivSets.begin(), epivSets.end());
        all.insert(all.end(), axisSets.begin(), axisSets.end());
        TStructureChecker checker;
        for (int pass = 0; pass < 5; ++pass) {
            checker.Calculate(all, 0.001, nullptr);
            RemoveShortEdges(all, 0.001);
        }
        std::vector<TPolySet*> zonesAndEpivs = zoneSets;
        zonesAndEpivs.insert(zonesAndEpivs.end(), epivSets.begin(), epivSets.end());
        // Zones and burden zones have their rings normalized; parcels and axes keep theirs as the
        // passes above left them.
        NormalizeRings(zonesAndEpivs, true, true, 0.001);

        TPointPosFinder finder;
        for (size_t b = 0; b < axisSets.size(); ++b) {
            const TPolySet& axis = *axisSets[b];
            if (axis.Count() == 0 || !axis.Line(0) || !axis.Line(0)->First())
                continue;
            // Both ends of the axis must lie outside each parcel tested, and a point on the
            // boundary is refused as well, because anything but pntOuter fails. Just the first
            // line of the axis is looked at.
            const TVector2 first = axis.Line(0)->First()->Point, last = axis.Line(0)->Last()->Point;
            for (size_t i = 0; i < parcels.size(); ++i) {
                if (parcelSets[i]->IsSelfIntersecting())
                    continue;
                if (finder.PointInPolygon(*parcelSets[i], first) != TPointPos::pntOuter) {
                    ShowMessageBox(TranslateText("Το πρώτο σημείο του άξονα απαλλοτρίωσης βρίσκεται μέσα στο Kτήμα ") +
                                       parcels[i]->KthmaName(),
                                   TMsgKind::Error);
                    // Refusing here costs nothing: so far the copies alone were changed and no
                    // undo block is open.
                    return false;
                }
                if (finder.PointInPolygon(*parcelSets[i], last) != TPointPos::pntOuter) {
                    ShowMessageBox(
                        TranslateText("Το τελευταίο σημείο του άξονα απαλλοτρίωσης βρίσκεται μέσα στο Kτήμα ") +
                            parcels[i]->KthmaName(),
                        TMsgKind::Error);
                    return false;
                }
            }
        }
    } catch (const std::exception& e) {
        failed(e);
        return false;
    }

    // Accepted: one undo step holds the items as they are, the merged
    // zones of an earlier calculation that go and the new ones.
    vialtro::TUndo* undo = GetUndo();
    std::unique_ptr<vialtro::TCloneable> state;
    if (undo) {
        undo->NewBlock(TranslateText("Υπολογισμός Εμβαδών"));
        state = OpenWorkState(*undo);
        for (TKthmPolygon* item : owners)
            undo->AddAction(vialtro::atModified, item);
        std::vector<TApal*> frozen;
        for (TApal* a : zones)
            if (a->Level() == TApalLevel::apalFrozen)
                frozen.push_back(a);
        for (auto a = frozen.rbegin(); a != frozen.rend(); ++a)
            undo->AddAction(vialtro::atDeleted, *a);
    }
    // Merged zones of an earlier calculation go with the merge below: their
    // outlines are neither replaced nor given back.
    for (auto it = owners.begin(); it != owners.end();) {
        auto* a = dynamic_cast<TApal*>(*it);
        if (a && a->Level() == TApalLevel::apalFrozen) {
            // The copy goes before the owner, while the iterator still gives the index they share.
            // Removing one without the other would give later items the wrong outline.
            copies.erase(copies.begin() + (it - owners.begin()));
            it = owners.erase(it);
        } else {
            ++it;
        }
    }
    // The cleaned outlines replace the drawn ones, the earlier parts go,
    // and the outlines come back should the calculation fail.
    for (size_t i = 0; i < owners.size(); ++i) {
        // After the swap copies[i] holds the outline as drawn, so a second swap in the handler
        // below brings it back. The copies must therefore live until the calculation has
        // succeeded.
        owners[i]->PolySet()->SwapLines(*copies[i]);
        owners[i]->SetCurrentVertex(nullptr);
        owners[i]->SetLimitsInvalidated(true);
    }
    {
        std::vector<TPolySet*> live;
        for (TKthma* k : parcels)
            live.push_back(k->PolySet());
        // The first search marked the copies. It is repeated on the live outlines because
        // FindKthmApalRelations asks those whether they intersect themselves.
        filter.Find(live);
    }
    for (TKthma* k : parcels) {
        k->ClearApalParts();
        k->ClearUniApalParts();
        k->ClearRemParts();
    }
    try {
        // The order matters: the final zone is the union of the merged zones, so the merge comes
        // first, and the calculator receives the work with the final zones and the related roads
        // ready.
        MergeApals();
        FindFinalApal();
        FindFinalEpiv();
        FindKthmApalRelations();
        TKthmPartsCalculator calculator;
        calculator.Progress = CalcProgress;
        calculator.Calculate(*this, plan);
        MessageList.insert(MessageList.end(), calculator.Report.begin(), calculator.Report.end());
    } catch (const std::exception& e) {
        // Parts made before the fault are dropped, as are the merged zones, so no half-finished
        // result remains beside the outlines given back below.
        for (TKthma* k : parcels) {
            k->ClearApalParts();
            k->ClearUniApalParts();
            k->ClearRemParts();
        }
        for (auto& a : fApals)
            if (a && a->Level() == TApalLevel::apalFrozen)
                a.reset();
        PackApals();
        for (size_t i = 0; i < owners.size(); ++i)
            owners[i]->PolySet()->SwapLines(*copies[i]);
        fFinalApal->Clear();
        fFinalEpiv->Clear();
        if (undo) {
            CloseWorkState(*undo, std::move(state));
            undo->BlockDone();
        }
        failed(e);
        ChangeProject();
        return false;
    }
    // The two final zones serve the calculation and are emptied once it has ended, on success as
    // on failure.
    fFinalApal->Clear();
    fFinalEpiv->Clear();
    // Numbering comes after the parts, whose vertices it takes in. The level is set next, before
    // the work state is closed, so that a redo brings back both.
    RenumberVertices();
    fApalLevel = TApalLevel::apalFrozen;
    if (undo) {
        for (TApal* a : Apals())
            if (a->Level() == TApalLevel::apalFrozen)
                undo->AddAction(vialtro::atCreated, a);
        // The level and the vertex numbers, after the merged zones that
        // bring them.
        CloseWorkState(*undo, std::move(state));
        undo->BlockDone();
    }
    ChangeProject();
    return true;
}

// Everything is recorded first and removed afterwards. The burden zones and the axes are not
// touched, so the areas can be calculated again without another CalcEpiv.
void TKthmErgo::TakeCalculationAway(vialtro::TUndo* Undo)
{
    if (Undo) {
        for (const auto& k : fKthmata)
            if (k)
                Undo->AddAction(vialtro::atModified, k.get());
        std::vector<TApal*> frozen;
        for (const auto& a : fApals)
            if (a && a->Level() == TApalLevel::apalFrozen)
                frozen.push_back(a.get());
            else if (a)
                Undo->AddAction(vialtro::atModified, a.get());
        // The history takes the merged zones out; last to first, so that
        // an undo puts them back in their order.
        for (auto a = frozen.rbegin(); a != frozen.rend(); ++a)
            Undo->AddAction(vialtro::atDeleted, *a);
    }
    for (const auto& k : fKthmata)
        if (k) {
            k->ClearApalParts();
            k->ClearUniApalParts();
            k->ClearRemParts();
            k->PolySet()->ClearKthmIndices();
        }
    for (auto& a : fApals) {
        if (!a)
            continue;
        // With an undo the history has already taken the merged zones and their slots are empty;
        // without one they are freed here. PackApals then closes the gaps in both cases.
        if (a->Level() == TApalLevel::apalFrozen)
            a.reset();
        else
            a->PolySet()->ClearKthmIndices();
    }
    PackApals();
    fVertexLabels.Items.Clear();
    fVertexLabelsView.SetLimitsInvalidated(true);
    // Back at the user level, which is what lets CalcEpiv run again. UnCalcKthmParts closes the
    // work state after this call, so the new level is part of its step.
    fApalLevel = TApalLevel::apalUser;
}

void TKthmErgo::UnCalcKthmParts()
{
    // Over a work that was not calculated nothing changes: the block
    // leaves no step and the user reads that nothing changed.
    vialtro::TUndo* undo = GetUndo();
    std::unique_ptr<vialtro::TCloneable> state;
    if (undo) {
        undo->NewCheckedBlock(TranslateText("Αναίρεση Υπολογισμού"));
        state = OpenWorkState(*undo);
    }
    TakeCalculationAway(undo);
    if (undo) {
        CloseWorkState(*undo, std::move(state));
        undo->BlockDone();
    }
    ChangeProject();
}

// Earlier merged zones go first, or they would be merged into the new ones. Packing is needed as
// well, because the loop that gathers the outlines does not test for empty slots. Two overlapping
// zones and one apart give two merged zones, which are added to the list beside the three drawn
// ones.
void TKthmErgo::MergeApals()
{
    for (auto& a : fApals)
        if (a && a->Level() == TApalLevel::apalFrozen)
            a.reset();
    PackApals();
    std::vector<TPolySet*> sets;
    for (const auto& a : fApals)
        sets.push_back(a->PolySet());
    TPolySetMerger merger;
    merger.Calculate(sets);
    for (int32_t n = 0; n < merger.ComponentCount(); ++n) {
        TApal* z = NewApal(TApalLevel::apalFrozen);
        z->SetName(z->Name() + TranslateText(" (Τελική)"));
        merger.ConstructComponent(n, *z->PolySet());
        z->SetLimitsInvalidated(true);
    }
}

// Works on the zones MergeApals made, so it must run after it. The result is held outside fApals,
// and loops over the zone list do not meet it.
void TKthmErgo::FindFinalApal()
{
    std::vector<TPolySet*> sets;
    for (const auto& a : fApals)
        if (a && a->Level() == TApalLevel::apalFrozen)
            sets.push_back(a->PolySet());
    UnionAll(sets, *fFinalApal->PolySet());
    fFinalApal->SetLimitsInvalidated(true);
}

void TKthmErgo::FindFinalEpiv()
{
    std::vector<TPolySet*> sets;
    for (const auto& e : fEpivs)
        if (e)
            sets.push_back(e->PolySet());
    UnionAll(sets, *fFinalEpiv->PolySet());
    fFinalEpiv->SetLimitsInvalidated(true);
}

void TKthmErgo::FindKthmApalRelations()
{
    TPolyIntersector intersector;
    TPolySet common;
    for (const auto& k : fKthmata) {
        if (!k)
            continue;
        // The list is emptied before the self-intersection test, so a parcel that is passed over
        // ends with no roads instead of those of an earlier run.
        k->fRelatedRoads.clear();
        if (k->PolySet()->IsSelfIntersecting())
            continue;
        for (const auto& a : fApals) {
            // The drawn zones are used because each carries the road it was assigned to, while a
            // merged zone may span several roads.
            if (!a || a->Level() != TApalLevel::apalUser)
                continue;
            intersector.Intersect(*a->PolySet(), *k->PolySet(), common, 0);
            // The id is added once for each zone that meets the parcel, so two zones of the same
            // road list it twice.
            if (common.Count() > 0 && intersector.IntersectionsExist())
                k->fRelatedRoads.push_back(a->RoadsetID());
        }
    }
}

// ---- labels ----

void TKthmErgo::RenumberVertices()
{
    // The sources hold plain pointers to outlines owned by the items. They are gathered anew on
    // each call and used within it, so deleting an item later leaves nothing dangling here.
    TVertexLabelSources sources;
    sources.StartNumber = Options.fStartVertexNumberingAt;
    for (const auto& k : fKthmata) {
        if (!k)
            continue;
        sources.Parcels.push_back(k->PolySet());
        for (int32_t i = 0; i < k->ApalPartCount(); ++i)
            if (TKthmaApalPart* a = k->ApalPart(i)) {
                // A part brings four outlines: its own, the burden part, the part common to both
                // and the Trigono. They go in the unfiltered group, apart from the zone outlines
                // gathered below.
                sources.Unfiltered.push_back(a->PolySet());
                sources.Unfiltered.push_back(a->EpivPart()->PolySet());
                sources.Unfiltered.push_back(a->ApalEpivPart()->PolySet());
                sources.Unfiltered.push_back(a->Trigono()->PolySet());
            }
        for (int32_t i = 0; i < k->RemPartCount(); ++i)
            if (TKthmaRemPart* r = k->RemPart(i))
                sources.Unfiltered.push_back(r->PolySet());
    }
    // Drawn and merged zones both go in, whatever their level, followed by the burden zones and
    // the extra points that CalcEpiv collected.
    for (const auto& a : fApals)
        if (a)
            sources.Filtered.push_back(a->PolySet());
    for (const auto& e : fEpivs)
        if (e)
            sources.Filtered.push_back(e->PolySet());
    sources.Filtered.push_back(&fEpivExtraPoints);
    TKthmVertexLabelsFinder finder;
    finder.Refresh(sources, fVertexLabels.Items);
    fVertexLabelsView.SetLimitsInvalidated(true);
}

void TKthmErgo::CalcKthmNamePositions()
{
    TKthmNamePosFinder finder;
    for (const auto& k : fKthmata) {
        if (!k)
            continue;
        // The full search may throw on a difficult outline, and the simple one then takes its
        // place. If that finds nothing either, the parcel keeps the position it had, and the loop
        // goes on with the next parcel.
        try {
            k->SetNamePos(finder.CalcNamePos(*k->PolySet()));
        } catch (const std::exception&) {
            if (std::optional<TVector2> p = TKthmNamePosFinder::CalcNamePosSimple(*k->PolySet()))
                k->SetNamePos(*p);
        }
    }
    fKthmLabelsView.SetLimitsInvalidated(true);
}

void TKthmErgo::InsertApalLabels()
{
    vialtro::TProject* project = Project();
    auto* drawing = project ? dynamic_cast<vialtro::TDrawing*>(project->PlanDrawing.get()) : nullptr;
    const vialtro::THoriz* plan = Plan();
    if (!drawing || !plan)
        return;
    // The markers stand on the stations of a zone's road: a zone tied to
    // none has no markers, and is named to the user. With no zone tied to a
    // road, nothing is drawn and no layer is made.
    std::vector<std::pair<const TApal*, const vialtro::TRoad*>> marked;
    std::string untied;
    for (const auto& a : fApals) {
        if (!a)
            continue;
        if (const vialtro::TRoad* road = plan->RoadByRoadSetID(a->RoadsetID()))
            marked.emplace_back(a.get(), road);
        else
            untied += (untied.empty() ? "" : ", ") + a->Name();
    }
    if (marked.empty()) {
        ShowMessageBox(TranslateTextFmt("Δεν μπήκαν δείκτες ορίων: καμία ζώνη απαλλοτρίωσης δεν αντιστοιχεί σε "
                                        "δρόμο (%s).",
                                        {untied}),
                       TMsgKind::Warning);
        return;
    }
    // One undo step of the command's name: the markers of an earlier run
    // that go, the layer or the markers that come.
    vialtro::TUndo* undo = GetUndo();
    if (undo)
        undo->NewBlock(TranslateText("Εισαγωγή Δεικτών Ορίων"));
    vialtro::TDrawingLayer* layer = drawing->LayerByName(Options.fApalLabelsLayer);
    // Remembered now because the pointer is set in either case, and the undo below records a new
    // layer differently from one that was there.
    const bool newLayer = !layer;
    if (newLayer)
        layer = drawing->NewLayer(Options.fApalLabelsLayer);
    else if (Options.fClearApalLabelsLayer)
        layer->DeleteAll();
    // Taken after the clearing, so it is the index of the first new marker. With 12 items kept and
    // 30 added, items 12 to 41 are recorded as created; after a full clearing the count starts at
    // 0.
    const int32_t kept = layer->Count();
    // Each vertex of each ring is annotated against the road of its own zone, so a point shared by
    // zones of two roads gets markers for both.
    for (const auto& [a, road] : marked)
        for (int32_t i = 0; i < a->PolySet()->Count(); ++i)
            for (const TVertex* v = a->PolySet()->Line(i)->First(); v; v = v->NextV())
                TApalLabelInserter::AnnotateVertex(*road, v->Point, *layer);
    if (undo) {
        if (newLayer)
            undo->AddAction(vialtro::atCreated, layer);  // with its markers
        else
            for (int32_t i = kept; i < layer->Count(); ++i)
                undo->AddAction(vialtro::atCreated, layer->Item(i));
        undo->BlockDone();
    }
    ChangeProject();
    // Some zones were marked and others were not: the user is told which ones were left out, after
    // the step is complete.
    if (!untied.empty())
        ShowMessageBox(TranslateTextFmt("Δεν μπήκαν δείκτες ορίων στις ζώνες απαλλοτρίωσης που δεν αντιστοιχούν σε "
                                        "δρόμο (%s).",
                                        {untied}),
                       TMsgKind::Information);
}

}  // namespace vialtro::parcels
