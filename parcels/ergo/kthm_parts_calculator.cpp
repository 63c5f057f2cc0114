/*
 * Cuts the parcels by the axes of the base lines, separates what lies inside and outside the final
 * Apal polygon, and takes strips out of one parcel's Apal parts that face the remaining part of
 * another. Calculate runs the steps in a fixed order, because the later ones read the pieces,
 * parts and error flags that the earlier ones left in fKthmStructs. That list, fKthmSplitFailed
 * and fKthmBoxes all share the index of fKthmata. Subtraction is done by intersecting with a
 * negated polygon. Most failures inside a step mark just the parcel, piece or part concerned, and
 * ReportFailures turns the marks into messages at the end.
 */
#include "parcels/ergo/kthm_parts_calculator.h"

#include "core/error.h"
#include "core/translate.h"
#include "parcels/kernel/kernel_utils.h"
#include "parcels/ergo/kthm_ergo.h"
#include "road/horiz.h"
#include "road/road.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro::parcels {

namespace {

// The rings of Set taken out of it; Set is left empty and owning.
std::vector<TVertexList*> TakeRings(TPolySet& Set)
{
    std::vector<TVertexList*> rings;
    for (int32_t i = 0; i < Set.Count(); ++i)
        if (Set.Line(i))
            rings.push_back(Set.Line(i));
    // Ownership is switched off around Clear so that the rings survive it. It comes back on
    // because callers reuse the same set as the output of their next intersection.
    Set.SetOwnsObjects(false);
    Set.Clear();
    Set.SetOwnsObjects(true);
    // The rings still point at the set they came from, so that link is cut before a caller adds
    // them to another one.
    for (TVertexList* l : rings)
        l->Owner = nullptr;
    return rings;
}

void CopyRing(const TVertexList& From, TPolySet& To)
{
    TVertexList* l = To.NewLine(From.Closed);
    From.CopyTo(*l);
    l->Closed = From.Closed;
}

// An open one-segment line.
void Segment(TPolySet& Set, const TLine2& Line)
{
    // Clearing first lets the caller use the same set again for the next pair of lines.
    Set.Clear();
    TVertexList* l = Set.NewLine(false);
    l->AddAfterLast(Line.P1);
    l->AddAfterLast(Line.P2);
}

// Coordinates are compared exactly and in stored order, which suits copies of the same rings. The
// same outline started at another vertex or run the other way counts as different, as does a null
// line. Two empty sets are equal, so callers test for content first.
bool SameRings(const TPolySet& A, const TPolySet& B)
{
    if (A.Count() != B.Count())
        return false;
    for (int32_t i = 0; i < A.Count(); ++i) {
        const TVertexList* a = A.Line(i);
        const TVertexList* b = B.Line(i);
        if (!a || !b || a->Count() != b->Count())
            return false;
        for (const TVertex *v = a->First(), *w = b->First(); v && w; v = v->NextV(), w = w->NextV())
            if (v->Point.X != w->Point.X || v->Point.Y != w->Point.Y)
                return false;
    }
    return true;
}

TRect2 Rect(const TBox2& b) { return TRect2{b.P1.X, b.P1.Y, b.P2.X, b.P2.Y}; }

// Boxes that only touch count as apart.
bool BoxesOverlapStrictly(const TBox2& a, const TBox2& b)
{
    return a.P1.X < b.P2.X && b.P1.X < a.P2.X && a.P1.Y < b.P2.Y && b.P1.Y < a.P2.Y;
}

}  // namespace

// Adds the answer for axis k to a side code. NoSide is replaced rather than combined, so its own
// bits don't leak into the result. Starting from NoSide, true for axis 0 gives 1, false for axis 1
// leaves 1, and true for axis 2 gives 5. The remainder keeps the shift below 32, since a wider
// shift of a 32-bit value is undefined.
uint32_t SetSideBit(uint32_t Code, int32_t k, bool b)
{
    const uint32_t bit = (b ? 1u : 0u) << (static_cast<uint32_t>(k) % 32u);
    return Code == NoSide ? bit : (Code | bit);
}

// ---- the split by the axes ----

void TAxesSpliter::SplitByAxes(TPolySet& ASet, const std::vector<TPolySet*>& Axes, TAxisSplitList& Res,
                               int32_t Action)
{
    // SplitByAxis reads the axes through this pointer, so the caller's vector must outlive the
    // call. Action 0 empties Res before splitting; action 2 skips the axes and yields an unsplit
    // copy of ASet.
    fAxes = &Axes;
    if (Action == 0)
        Res.clear();
    auto first = std::make_unique<TAxisSplitStruct>();
    // The first record borrows ASet, which puts off copying until it is known whether an axis
    // really cuts it.
    first->PolySet = &ASet;
    first->OwnsPolySet = false;
    Res.push_back(std::move(first));
    if (Action != 2) {
        try {
            for (int32_t k = 0; k < static_cast<int32_t>(Axes.size()); ++k)
                SplitByAxis(Res, k);
        } catch (const std::exception&) {
            // A half-split list would mix pieces that have met different numbers of axes, so the
            // caller gets none of it.
            Res.clear();
            throw;
        }
    }
    // SplitByAxis leaves null slots where it replaced records, and the loop below dereferences
    // every entry.
    std::erase_if(Res, [](const auto& r) { return !r; });
    for (auto& r : Res) {
        // A set that no axis cut is still the caller's own. It is copied here because SplitParcels
        // takes the rings out of the results, which would otherwise empty the parcel itself.
        if (!r->OwnsPolySet) {
            auto copy = std::make_unique<TPolySet>();
            r->PolySet->CopyTo(*copy);
            r->PolySet = copy.release();
            r->OwnsPolySet = true;
        }
        // Without a split the pieces of all parcels get the same side, so the side comparison in
        // FindDebts holds nobody back.
        if (Action == 2)
            r->Side = 1;
    }
}

void TAxesSpliter::SplitByAxis(TAxisSplitList& Res, int32_t k)
{
    // Replaces each record by one or two new ones appended at the back, whose side codes carry the
    // answer for axis k.
    TPolySet& axis = *(*fAxes)[static_cast<size_t>(k)];
    // The count is fixed before the loop, so the records appended for this axis are not tested
    // against it again.
    const size_t present = Res.size();
    for (size_t i = 0; i < present; ++i) {
        std::unique_ptr<TAxisSplitStruct>& rec = Res[i];
        if (!rec)
            continue;
        // A split hands the set over to its record, so a new one is needed afterwards; when
        // nothing was split the old one is reused.
        if (!fLeftPart)
            fLeftPart = std::make_unique<TPolySet>();
        fIntersector.Intersect(*rec->PolySet, axis, *fLeftPart, 0);
        // Both conditions are needed for a split. A non-empty result without intersections means
        // the whole set lies inside, and an empty one means there is no inner piece to make.
        if (fLeftPart->Count() > 0 && fIntersector.IntersectionsExist()) {
            if (!fRightPart)
                fRightPart = std::make_unique<TPolySet>();
            // The negated axis yields the other side. The axis belongs to the caller and serves
            // the following records and parcels too, so it is turned back on success and on
            // failure alike.
            axis.Negate();
            try {
                fIntersector.Intersect(*rec->PolySet, axis, *fRightPart, 0);
            } catch (...) {
                axis.Negate();
                throw;
            }
            axis.Negate();
            auto left = std::make_unique<TAxisSplitStruct>();
            left->PolySet = fLeftPart.release();
            // The inner piece gets the bit and the outer one goes without: a record with side 1
            // cut by axis 1 becomes pieces with sides 3 and 1.
            left->Side = SetSideBit(rec->Side, k, true);
            auto right = std::make_unique<TAxisSplitStruct>();
            right->PolySet = fRightPart.release();
            right->Side = SetSideBit(rec->Side, k, false);
            Res.push_back(std::move(left));
            Res.push_back(std::move(right));
        } else {
            const TVertexList* ring = rec->PolySet->Count() > 0 ? rec->PolySet->Line(0) : nullptr;
            if (!ring || !ring->First())
                throw EGeometricError(TranslateText("Απέτυχε ο διαχωρισμός πολυγώνου από τον άξονα."));
            // The axis doesn't split this set, so its first vertex can speak for all of it. A
            // vertex lying on the axis boundary decides nothing and is treated as a failure.
            const TPointPos pos = fPointPosFinder.PointInPolygon(axis, ring->First()->Point);
            if (pos != TPointPos::pntInner && pos != TPointPos::pntOuter)
                throw EGeometricError(TranslateText("Απέτυχε ο διαχωρισμός πολυγώνου από τον άξονα."));
            auto moved = std::make_unique<TAxisSplitStruct>();
            moved->PolySet = rec->PolySet;
            // The ownership flag travels with the pointer, so a borrowed ASet stays borrowed. The
            // old record is emptied before it is destroyed and can't take the set with it.
            moved->OwnsPolySet = rec->OwnsPolySet;
            moved->Side = SetSideBit(rec->Side, k, pos == TPointPos::pntInner);
            rec->OwnsPolySet = false;
            rec->PolySet = nullptr;
            Res.push_back(std::move(moved));
        }
        // This goes through Res[i] and not rec, because push_back may have moved the vector's
        // storage and left the reference dangling.
        Res[i].reset();
    }
}

// ---- the calculator ----

TKthmPartsCalculator::TKthmPartsCalculator() = default;
TKthmPartsCalculator::~TKthmPartsCalculator() = default;

void TKthmPartsCalculator::Step(const std::string& Caption, size_t Parcel)
{
    // Parcel counts from zero, hence the added one: index 2 of four parcels reports 0.75.
    if (Progress)
        Progress(Caption, fKthmata.empty() ? 1.0 : static_cast<double>(Parcel + 1) / static_cast<double>(fKthmata.size()));
}

void TKthmPartsCalculator::Calculate(TKthmErgo& KthmErgo, const vialtro::THoriz* Plan)
{
    fKthmErgo = &KthmErgo;
    fPlan = Plan;
    fKthmata = KthmErgo.Kthmata();
    fKthmSplitFailed.assign(fKthmata.size(), false);
    // Clearing before the resize matters, as resize alone would keep pieces from an earlier run.
    fKthmStructs.clear();
    fKthmStructs.resize(fKthmata.size());
    Report.clear();
    // The negated polygons are copies, because FindApalParts and FindPublicAreas also need the
    // originals the right way round.
    KthmErgo.FinalApal().PolySet()->CopyTo(fApalNeg);
    fApalNeg.Negate();
    KthmErgo.FinalEpiv().PolySet()->CopyTo(fEpivNeg);
    fEpivNeg.Negate();
    try {
        // The caption is set before its step starts, so the handler below can name the step that
        // failed.
        fCaption = TranslateText("Βήμα 1/5");
        SplitParcels();
        fCaption = TranslateText("Βήμα 2/5");
        FindRemParts();
        fCaption = TranslateText("Βήμα 3/5");
        FindApalParts();
        fCaption = TranslateText("Βήμα 4/5");
        FindPublicAreas();
        fCaption = TranslateText("Βήμα 5/5");
        if (KthmErgo.Options.fSkipTrigona) {
            if (Progress)
                Progress(fCaption, 1.0);
        } else {
            FindTrigona();
        }
    } catch (const std::exception& e) {
        // The failures must be reported before the pieces are cleared, since their flags live in
        // the pieces.
        ReportFailures();
        fKthmStructs.clear();
        // The step that failed goes with the reason.
        throw EVialtroError(fCaption + ": " + e.what());
    } catch (...) {
        ReportFailures();
        fKthmStructs.clear();
        throw;
    }
    ReportFailures();
    fKthmStructs.clear();
}

void TKthmPartsCalculator::SplitParcels()
{
    // One list of axes serves all parcels, so a given bit means the same axis in every side code.
    // FindDebts depends on this when it compares pieces of different parcels. Null base lines are
    // left out and take up no bit.
    std::vector<TPolySet*> axes;
    for (int32_t i = 0; i < fKthmErgo->ApalBaseLineCount(); ++i)
        if (TApalBaseLine* b = fKthmErgo->ApalBaseLine(i))
            axes.push_back(b->PolySet());
    TAxesSpliter spliter(fIntersector, fPointPosFinder);
    const int32_t action = fKthmErgo->Options.fSplitonAxis ? 0 : 2;
    for (size_t i = 0; i < fKthmata.size(); ++i) {
        TKthma& k = *fKthmata[i];
        // A self-intersecting parcel gets no pieces. The later steps repeat this test, and
        // ReportFailures names the parcel at the end.
        if (!k.PolySet()->IsSelfIntersecting()) {
            try {
                TAxisSplitList res;
                spliter.SplitByAxes(*k.PolySet(), axes, res, action);
                // Pieces are collected locally and stored once the whole parcel has succeeded, so
                // a failed parcel keeps an empty list.
                std::vector<std::unique_ptr<TKthmaStruct>> pieces;
                for (auto& r : res)
                    for (TVertexList* l : TakeRings(*r->PolySet)) {
                        // Each ring becomes a piece of its own and inherits the side of the record
                        // it came from.
                        auto piece = std::make_unique<TKthmaStruct>();
                        piece->Side = r->Side;
                        piece->PolySet->AddAfterLast(l);
                        pieces.push_back(std::move(piece));
                    }
                fKthmStructs[i] = std::move(pieces);
                fKthmSplitFailed[i] = false;
            } catch (const std::exception&) {
                fKthmSplitFailed[i] = true;
                // FindApalParts passes over a parcel whose split failed and so would not replace
                // old parts; they are removed here.
                k.ClearApalParts();
                k.ClearUniApalParts();
            }
        }
        Step(fCaption, i);
    }
}

void TKthmPartsCalculator::FindRemParts()
{
    TPolySet x;
    for (size_t i = 0; i < fKthmata.size(); ++i) {
        TKthma& k = *fKthmata[i];
        if (!k.PolySet()->IsSelfIntersecting() && !fKthmSplitFailed[i])
            for (auto& piece : fKthmStructs[i]) {
                try {
                    // Intersecting with the negated Apal polygon leaves what lies outside it. Each
                    // resulting ring becomes a separate part.
                    fIntersector.Intersect(fApalNeg, *piece->PolySet, x, 0);
                    for (TVertexList* l : TakeRings(x)) {
                        TKthmaRemPart* r = k.NewRemPart();
                        r->SetSide(piece->Side);
                        r->PolySet()->AddAfterLast(l);
                        // RemParts and CriticalPointsError grow together, because FindTrigona uses
                        // one index for both.
                        piece->RemParts.push_back(r);
                        piece->CriticalPointsError.push_back(false);
                    }
                    piece->RemPartFailed = false;
                } catch (const std::exception&) {
                    // The parts of earlier pieces stay: only this piece
                    // is marked.
                    piece->RemPartFailed = true;
                    k.PackRemParts();
                }
            }
        Step(fCaption, i);
    }
}

void TKthmPartsCalculator::FindApalParts()
{
    TPolySet u, x;
    TPolySet& final = *fKthmErgo->FinalApal().PolySet();
    for (size_t i = 0; i < fKthmata.size(); ++i) {
        TKthma& k = *fKthmata[i];
        if (!k.PolySet()->IsSelfIntersecting() && !fKthmSplitFailed[i]) {
            // Not guarded: a failure here ends the calculation.
            fIntersector.Intersect(final, *k.PolySet(), u, 0);
            // These parts come from the whole parcel, ignoring the axis split, and FindPublicAreas
            // draws on them when fCombineApal is set.
            k.ClearUniApalParts();
            // The uncut parcel may span several sides, so its parts take the side of the first
            // piece, or NoSide if there are no pieces.
            const uint32_t side = fKthmStructs[i].empty() ? NoSide : fKthmStructs[i].front()->Side;
            for (TVertexList* l : TakeRings(u)) {
                TKthmaApalPart* a = k.NewUniApalPart();
                a->SetSide(side);
                a->PolySet()->AddAfterLast(l);
            }
            for (auto& piece : fKthmStructs[i]) {
                try {
                    fIntersector.Intersect(final, *piece->PolySet, x, 0);
                    piece->ApalPartFailed = false;
                    // Unlike the remaining parts, all rings of a piece go into a single part here.
                    // A piece that doesn't touch the Apal polygon gets no part, which is not an
                    // error.
                    if (x.Count() > 0) {
                        TKthmaApalPart* a = k.NewApalPart();
                        a->SetSide(piece->Side);
                        for (TVertexList* l : TakeRings(x))
                            a->PolySet()->AddAfterLast(l);
                        piece->ApalParts.push_back(a);
                        // The error byte has the same index as its part, and FindPublicAreas sets
                        // bits in it.
                        piece->ApalPartErrors.push_back(0);
                    }
                } catch (const std::exception&) {
                    piece->ApalPartFailed = true;
                }
            }
        }
        Step(fCaption, i);
    }
}

void TKthmPartsCalculator::FindPublicAreas()
{
    const TKthmErgoOptions& o = fKthmErgo->Options;
    TPolySet& finalEpiv = *fKthmErgo->FinalEpiv().PolySet();
    for (size_t i = 0; i < fKthmata.size(); ++i) {
        TKthma& k = *fKthmata[i];
        if (k.PolySet()->IsSelfIntersecting() || fKthmSplitFailed[i]) {
            Step(fCaption, i);
            continue;
        }
        // With this option a public parcel's Apal area is copied whole into ApalEpivPart, without
        // being intersected with the Epiv polygon.
        const bool fullPublic = o.fFullApalDimosia && k.IsPublic();
        for (auto& piece : fKthmStructs[i]) {
            if (piece->ApalPartFailed)
                continue;
            for (size_t j = 0; j < piece->ApalParts.size(); ++j) {
                TKthmaApalPart& a = *piece->ApalParts[j];
                if (fullPublic) {
                    if (!o.fCombineApal) {
                        a.PolySet()->CopyTo(*a.ApalEpivPart()->PolySet());
                    } else {
                        // CopyRing appends, so each part of the parcel ends up with the rings of
                        // all the united parts. The duplicates are thinned out below.
                        for (int32_t u = 0; u < k.UniApalPartCount(); ++u)
                            if (const TKthmaApalPart* c = k.UniApalPart(u))
                                for (int32_t r = 0; r < c->PolySet()->Count(); ++r)
                                    CopyRing(*c->PolySet()->Line(r), *a.ApalEpivPart()->PolySet());
                    }
                    a.ApalEpivPart()->SetLimitsInvalidated(true);
                    continue;
                }
                try {
                    // The negated Epiv polygon leaves the portion of the part outside it.
                    fIntersector.Intersect(*a.PolySet(), fEpivNeg, *a.ApalEpivPart()->PolySet(), 0);
                } catch (const std::exception&) {
                    // The target may hold a partial result after a throw. The flag also makes
                    // FindDebts skip this part.
                    a.ApalEpivPart()->Clear();
                    piece->ApalPartErrors[j] |= TKthmaStruct::SelfCompensationFailed;
                }
                try {
                    TPolySet& pub = *a.EpivPart()->PolySet();
                    if (o.fCombineApal) {
                        // The last argument 1 makes Intersect append to the result, so the set is
                        // emptied once here and the united parts then accumulate in it. The other
                        // branch passes 0 and starts afresh.
                        pub.Clear();
                        for (int32_t u = 0; u < k.UniApalPartCount(); ++u)
                            if (TKthmaApalPart* c = k.UniApalPart(u))
                                fIntersector.Intersect(finalEpiv, *c->PolySet(), pub, 1);
                    } else {
                        fIntersector.Intersect(finalEpiv, *a.PolySet(), pub, 0);
                    }
                } catch (const std::exception&) {
                    a.EpivPart()->Clear();
                    piece->ApalPartErrors[j] |= TKthmaStruct::PublicAreasFailed;
                }
                a.ApalEpivPart()->SetLimitsInvalidated(true);
                a.EpivPart()->SetLimitsInvalidated(true);
            }
        }
        if (o.fCombineApal) {
            // With combined parts every expropriated part receives the same
            // rings; the copies are emptied but for the last. Only true
            // copies go: a part whose area merely equals another's stays.
            std::vector<TKthmaApalPart*> parts;
            for (int32_t j = 0; j < k.ApalPartCount(); ++j)
                if (k.ApalPart(j))
                    parts.push_back(k.ApalPart(j));
            for (size_t j = 0; j < parts.size(); ++j)
                for (size_t m = 0; m < parts.size(); ++m) {
                    if (j == m)
                        continue;
                    TPolySet& pj = *parts[j]->EpivPart()->PolySet();
                    // With three equal sets, the first matches the second and is cleared, the
                    // second matches the third and is cleared, and the third meets empty sets and
                    // stays. The count test keeps empty sets from matching one another.
                    if (pj.Count() > 0 && SameRings(pj, *parts[m]->EpivPart()->PolySet()))
                        parts[j]->EpivPart()->Clear();
                    // ApalEpivPart holds shared copies just in the full public case; otherwise it
                    // was computed from the part's own polygon.
                    if (fullPublic) {
                        TPolySet& sj = *parts[j]->ApalEpivPart()->PolySet();
                        if (sj.Count() > 0 && SameRings(sj, *parts[m]->ApalEpivPart()->PolySet()))
                            parts[j]->ApalEpivPart()->Clear();
                    }
                }
        }
        Step(fCaption, i);
    }
}

void TKthmPartsCalculator::FindTrigona()
{
    // Self-intersecting parcels get a box too, which keeps the index in step with fKthmata.
    fKthmBoxes.clear();
    for (const TKthma* k : fKthmata)
        fKthmBoxes.push_back(k->PolySet()->FindBoundingBox());
    for (size_t i = 0; i < fKthmata.size(); ++i) {
        TKthma& d = *fKthmata[i];
        // A failed split needs no test here, because such a parcel has no pieces to loop over.
        if (!d.PolySet()->IsSelfIntersecting()) {
            const TBox2 box = fKthmBoxes[i];
            for (auto& piece : fKthmStructs[i]) {
                if (piece->RemPartFailed)
                    continue;
                for (size_t r = 0; r < piece->RemParts.size(); ++r) {
                    TKthmaRemPart& rem = *piece->RemParts[r];
                    try {
                        // Fills fCriticalPoints, which CutTrigona reads. The clip lines must be
                        // set on all the points before FindDebts starts.
                        FindCriticalPoints(rem);
                        for (TKthmCriticalPoint* c = fCriticalPoints.First(); c;
                             c = static_cast<TKthmCriticalPoint*>(c->Next())) {
                            const double dx = c->Line.P2.X - c->Line.P1.X, dy = c->Line.P2.Y - c->Line.P1.Y;
                            // The line is lengthened by 1000 at both ends so that it can reach
                            // across neighbouring parcels. From (0,0) to (3,4) the length is 5 and
                            // the shift (600,800), giving a clip line from (-600,-800) to
                            // (603,804). A line of zero length is left as it is, avoiding a
                            // division by zero.
                            const double len = std::hypot(dx, dy);
                            const double sx = len > 0 ? dx / len * 1000 : 0, sy = len > 0 ? dy / len * 1000 : 0;
                            c->ClipLine = TLine2{{c->Line.P1.X - sx, c->Line.P1.Y - sy},
                                                 {c->Line.P2.X + sx, c->Line.P2.Y + sy}};
                        }
                        FindDebts(d, rem, box);
                    } catch (const std::exception&) {
                        piece->CriticalPointsError[r] = true;
                    }
                }
            }
        }
        Step(fCaption, i);
    }
}

void TKthmPartsCalculator::FindCriticalPoints(TKthmaRemPart& R)
{
    // Walks once round the first ring and records a point wherever the vertices change between
    // owner 'B' and another. Clearing first means that the early returns leave no points from the
    // previous part.
    fCriticalPoints.Clear();
    if (R.PolySet()->Count() == 0 || !R.PolySet()->Line(0))
        return;
    TVertexList& ring = *R.PolySet()->Line(0);
    TVertex* start = nullptr;
    for (TVertex* v = ring.First(); v && !start; v = v->NextV())
        if (v->InitialOwner == u'B')
            start = v;
    if (!start)
        return;
    const std::vector<TApal*> zones = fKthmErgo->Apals();
    // The walk ends at the vertex where it began, so changes into and out of 'B' balance and their
    // number is even. CutTrigona counts on that when it takes the points in pairs.
    TVertex* prev = start;
    TVertex* cur = start;
    do {
        cur = cur->NextV() ? cur->NextV() : ring.First();
        const bool prevB = prev->InitialOwner == u'B', curB = cur->InitialOwner == u'B';
        if (prevB != curB) {
            TKthmCriticalPoint* c = fCriticalPoints.AddAfterLast();
            c->Line.P1 = cur->Point;
            // The first zone with the point on its boundary supplies the road, through its road
            // set id. Without a plan, a zone or a road the point can't be placed, and the whole
            // remaining part fails.
            const TApal* zone = nullptr;
            for (const TApal* z : zones)
                if (fPointPosFinder.PointInPolygon(*z->PolySet(), cur->Point) == TPointPos::pntCoincident) {
                    zone = z;
                    break;
                }
            vialtro::TRoad* road = zone && fPlan ? fPlan->RoadByRoadSetID(zone->RoadsetID()) : nullptr;
            if (!road)
                throw EGeometricError(TranslateText("Απέτυχε η εύρεση των κρίσιμων σημείων."));
            c->Dromos = road;
            double axisDist = 0;
            c->KmPos = road->KmPosOfPoint(vialtro::TRealPoint{cur->X(), cur->Y()}, axisDist);
            c->AxisDist = axisDist;
            // A point the road does not reach has no station.
            if (c->KmPos == -98765 || !std::isfinite(c->KmPos))
                throw EGeometricError(TranslateText("Απέτυχε η εύρεση των κρίσιμων σημείων."));
            vialtro::TRealPoint axisPoint{};
            if (road->ItemsofAxis(c->KmPos, axisPoint) == Undefined)
                throw EGeometricError(TranslateText("Απέτυχε η εύρεση των κρίσιμων σημείων."));
            c->Line.P2 = TVector2{axisPoint.xi, axisPoint.yi};
            // Leaving 'B', the line runs from the ring to the axis; entering it, from the axis to
            // the ring. The two kinds of point thus cut in opposite directions.
            if (!prevB)
                std::swap(c->Line.P1, c->Line.P2);
        }
        prev = cur;
    } while (cur != start);
    // CutTrigona pairs neighbours in this order and, on one road, uses the first station as the
    // lower limit and the second as the upper.
    fCriticalPoints.Sort();
}

void TKthmPartsCalculator::FindDebts(TKthma& D, TKthmaRemPart& R, const TBox2& Box)
{
    const TKthmErgoOptions& o = fKthmErgo->Options;
    for (size_t i = 0; i < fKthmata.size(); ++i) {
        TKthma& other = *fKthmata[i];
        // A parcel owes nothing to itself, and public parcels are left out when their full area
        // was already assigned in FindPublicAreas.
        if (&other == &D || (o.fFullApalDimosia && other.IsPublic()) || other.PolySet()->IsSelfIntersecting())
            continue;
        // A cheap test on the boxes of the whole parcels saves the intersections for pairs that
        // lie far apart.
        if (!RectanglesOverlap(Rect(fKthmBoxes[i]), Rect(Box)))
            continue;
        try {
            for (auto& piece : fKthmStructs[i]) {
                // The side codes must be equal in full, so both pieces lie on the same side of
                // every axis.
                if (piece->ApalPartFailed || piece->Side != R.Side())
                    continue;
                for (size_t j = 0; j < piece->ApalParts.size(); ++j)
                    if (!(piece->ApalPartErrors[j] & TKthmaStruct::SelfCompensationFailed))
                        CutTrigona(D, *piece->ApalParts[j], R);
            }
        } catch (const std::exception&) {
            // The failure is reported against this one parcel and the loop goes on. Its remaining
            // pieces are skipped, as the try block encloses them all.
            const std::string text = TranslateText("Απέτυχε η εύρεση πιθανών οφειλών από το ") + "\"" + D.KthmaName() +
                                     "\"" + TranslateText(" προς το ") + "\"" + other.KthmaName() + "\"";
            Report.push_back(text);
            AddPlanMessage(text, PlanMessageError, other.NamePos());
        }
    }
}

void TKthmPartsCalculator::CutTrigona(TKthma& D, TKthmaApalPart& A, TKthmaRemPart& R)
{
    // Strips are removed from this set as they are found, so what one parcel D takes is no longer
    // there for the parcels after it.
    TPolySet& s = *A.ApalEpivPart()->PolySet();
    const TKthmErgoOptions& o = fKthmErgo->Options;
    std::vector<TKthmCriticalPoint*> points;
    for (TKthmCriticalPoint* c = fCriticalPoints.First(); c; c = static_cast<TKthmCriticalPoint*>(c->Next()))
        points.push_back(c);
    const TBox2 rBox = R.PolySet()->FindBoundingBox();
    const TVertexList* rFirst = R.PolySet()->Count() > 0 ? R.PolySet()->Line(0) : nullptr;
    // Remainders are appended to s during the loop; the fixed count keeps them from being cut
    // again for the same R.
    const int32_t present = s.Count();
    TPolySet work, t, x, l1, l2, rest;
    try {
        for (int32_t r = 0; r < present; ++r) {
            const TVertexList* ring = s.Line(r);
            if (!ring)
                continue;
            // Without the axis split the side codes separate nothing, so a ring must share a
            // vertex with R instead. Coordinates within 1e-5 count as equal: 100.000004 matches
            // 100, while 100.00002 doesn't.
            if (!o.fSplitonAxis) {
                bool shared = false;
                for (const TVertex* v = ring->First(); v && !shared; v = v->NextV())
                    for (int32_t q = 0; q < R.PolySet()->Count() && !shared; ++q)
                        for (const TVertex* w = R.PolySet()->Line(q)->First(); w && !shared; w = w->NextV())
                            shared = std::fabs(v->X() - w->X()) < 1e-5 && std::fabs(v->Y() - w->Y()) < 1e-5;
                if (!shared)
                    continue;
            }
            // The cuts work on a copy, so the ring in s stays whole until its remainder is known.
            work.Clear();
            CopyRing(*ring, work);
            t.Clear();
            // Four points give the pairs 0-1 and 2-3. The bound p + 1 also covers an empty list
            // without underflow.
            for (size_t p = 0; p + 1 < points.size(); p += 2) {
                const TKthmCriticalPoint& c = *points[p];
                const TKthmCriticalPoint& e = *points[p + 1];
                Segment(l1, c.ClipLine);
                Segment(l2, e.ClipLine);
                // Strips of earlier pairs already sit in t, so testing starts at the first ring
                // that this pair adds.
                const int32_t n = t.Count();
                fIntersector.Intersect(l1, work, x, 0);
                if (x.Count() > 0)
                    fIntersector.Intersect(l2, x, t, 1);
                for (int32_t q = n; q < t.Count(); ++q) {
                    const TVertexList* tr = t.Line(q);
                    if (!tr)
                        continue;
                    // The range of stations covered by the strip, measured along the road of the
                    // pair's first point.
                    double smin = std::numeric_limits<double>::infinity(), smax = -smin;
                    for (const TVertex* v = tr->First(); v; v = v->NextV()) {
                        const double st = c.Dromos->KmPosOfPoint(vialtro::TRealPoint{v->X(), v->Y()});
                        smin = std::min(smin, st);
                        smax = std::max(smax, st);
                    }
                    bool drop = false;
                    if (c.Dromos == e.Dromos) {
                        // The long clip lines can also catch distant areas, so the strip must lie
                        // between the two stations, give or take 0.001. For stations 100 and 120,
                        // a strip reaching 120.0005 is kept and one reaching 120.5 is dropped.
                        drop = c.KmPos - 0.001 > smin || smax > e.KmPos + 0.001;
                    } else {
                        TBox2 tb{{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()},
                                 {-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}};
                        // Stations on different roads can't be compared, so nearness to R decides:
                        // the boxes must overlap and some pair of vertices must be closer than
                        // 0.1. If R has no first ring, the large start value remains and the strip
                        // is dropped.
                        double nearest = 9999999999;
                        for (const TVertex* v = tr->First(); v; v = v->NextV()) {
                            tb.P1.X = std::min(tb.P1.X, v->X());
                            tb.P1.Y = std::min(tb.P1.Y, v->Y());
                            tb.P2.X = std::max(tb.P2.X, v->X());
                            tb.P2.Y = std::max(tb.P2.Y, v->Y());
                            for (const TVertex* w = rFirst ? rFirst->First() : nullptr; w; w = w->NextV())
                                nearest = std::min(nearest, PointDistance(v->Point, w->Point));
                        }
                        drop = !BoxesOverlapStrictly(tb, rBox) || !(nearest < 0.1);
                    }
                    if (drop)
                        t.DelLine(q);
                }
                // Deleting leaves gaps so that q stays valid in the loop. They are closed here
                // because the next pair takes its start from the count, and the emptiness test
                // below relies on it too.
                t.PackLines();
            }
            if (t.Count() == 0)
                continue;
            // Intersecting with the negated strips leaves the ring without them. They are turned
            // back afterwards, since AddTrigono records them as areas.
            t.Negate();
            try {
                fIntersector.Intersect(work, t, rest, 0);
            } catch (...) {
                t.Negate();
                throw;
            }
            t.Negate();
            // The ring is replaced after the remainder has been computed, so a failed intersection
            // leaves it untouched. The gap keeps the indexes of the following rings valid until
            // PackLines.
            s.DelLine(r);
            for (TVertexList* l : TakeRings(rest))
                s.AddAfterLast(l);
            A.AddTrigono(t, D.ID());
        }
    } catch (...) {
        // Earlier rings may already have been replaced when a later one fails, so the set is
        // packed and its limits are marked stale on this path too.
        s.PackLines();
        A.ApalEpivPart()->SetLimitsInvalidated(true);
        throw;
    }
    s.PackLines();
    A.ApalEpivPart()->SetLimitsInvalidated(true);
}

void TKthmPartsCalculator::ReportFailures()
{
    // Puts a message both in Report and on the plan, at the parcel's first vertex. A parcel
    // without vertices gets the default point.
    auto report = [&](const TKthma& k, const char* text) {
        const std::string message = TranslateText("[Κτημα ") + k.KthmaName() + "]: " + TranslateText(text);
        Report.push_back(message);
        TVector2 at;
        if (k.PolySet()->Count() > 0 && k.PolySet()->Line(0) && k.PolySet()->Line(0)->First())
            at = k.PolySet()->Line(0)->First()->Point;
        AddPlanMessage(message, PlanMessageError, at);
    };
    for (const TKthma* k : fKthmata)
        if (k->PolySet()->IsSelfIntersecting())
            report(*k, "Τέμνει τον εαυτό του");
    for (size_t i = 0; i < fKthmata.size(); ++i)
        if (fKthmSplitFailed[i])
            report(*fKthmata[i], "Απέτυχε η διαίρεση από τους άξονες απαλλοτρίωσης");
    for (size_t i = 0; i < fKthmata.size() && i < fKthmStructs.size(); ++i)
        for (const auto& piece : fKthmStructs[i]) {
            if (piece->RemPartFailed)
                report(*fKthmata[i], "Απέτυχε η εύρεση του μη απαλλοτριούμενου τμήματος");
            if (piece->ApalPartFailed)
                report(*fKthmata[i], "Απέτυχε η εύρεση του απαλλοτριούμενου τμήματος");
            // One entry can carry both bits, so they are tested separately and may give two
            // messages for the same part.
            for (uint8_t e : piece->ApalPartErrors) {
                if (e & TKthmaStruct::PublicAreasFailed)
                    report(*fKthmata[i], "Απέτυχε η εύρεση των εμβαδών δημοσίου");
                if (e & TKthmaStruct::SelfCompensationFailed)
                    report(*fKthmata[i], "Απέτυχε η εύρεση των αυτοαποζημιώσεων");
            }
            for (bool e : piece->CriticalPointsError)
                if (e)
                    report(*fKthmata[i], "Απέτυχε η εύρεση των κρίσιμων σημείων για τα εμβαδά παροδίων");
        }
}

}  // namespace vialtro::parcels
