/*
 * Joins line A to line B by walking along copies of both and changing from one to the other where
 * they cross. Each public join finds the crossings, thins them out, puts them into both copies
 * under a shared id, and then walks from the start of B. The walk collects references to points in
 * a TJoin, together with the InOut marks for the stretches taken from A. Only after the walk is
 * the target N written, or given B's points when there is no usable result. The order matters,
 * because the walks rely on the inserted ids and on IndexCrossings having run.
 */
#include "sections/curve_join.h"

#include "core/translate.h"
#include "sections/curve.h"
#include "sections/curve_walk.h"
#include "sections/sec_messages.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/section_line_geometry.h"
#include "sections/tomes.h"
#include "sections/works_catalogue.h"

#include <cmath>
#include <string>
#include <vector>

namespace vialtro {

namespace {

// Marks a missing candidate direction. It is compared exactly, so callers have to pass this very
// value, and it must be tested before any angle is measured from it.
inline constexpr double Absent = -98765;

bool Present(double v) { return v != Absent; }

// The three candidates measured from a and compared: greater wins for the
// left-most rule, less for the right-most; ties go to the later candidate.
int32_t Pick(double b, double c, double e, bool hb, bool hc, bool he, bool leftmost)
{
    const auto wins = [leftmost](double x, double y) { return leftmost ? x > y : x < y; };
    // With b and c both 90 and e 10, the left-most rule finds that b does not beat c, then that c
    // beats e, and gives 2.
    if (hb && hc && he) {
        if (wins(b, c))
            return wins(b, e) ? 1 : 3;
        return wins(c, e) ? 2 : 3;
    }
    if (hb && hc)
        return wins(b, c) ? 1 : 2;
    if (hb && he)
        return wins(b, e) ? 1 : 3;
    if (hc && he)
        return wins(c, e) ? 2 : 3;
    if (hb)
        return 1;
    if (hc)
        return 2;
    if (he)
        return 3;
    return 0;
}

// Where the join's messages go: the section of A, whose computation may
// run on a worker of a pass (never a message box there): the words, then
// the fault's code, the routine and the two lines.
void JoinMessage(const TCurve& A, const TCurve& B, const std::string& words, const std::string& code,
                 const char* routine)
{
    const std::string text = words + " " + code + " " + routine + "  A=" + A.GetName() + ",  B=" + B.GetName();
    // Without a host as owner, or without an error list on that host, the message is dropped
    // silently and the join's result is unaffected.
    if (auto* host = dynamic_cast<TCurveHost*>(A.Owner))
        if (TSecErrorList* errors = host->CurveErrors())
            errors->AddMsg(secError, host->CurveMsgOwner(), text, nullptr, -1);
}

void JoinFault(const TCurve& A, const TCurve& B, const std::string& code)
{
    JoinMessage(A, B, TranslateText("Λάθος στην ένωση γραμμών."), code, "JoinAtoBinN");
}

// The wall-top join's fault names the copy of A by its name and id.
void ToixioFault(const TCurve& A, const TCurve& B, const std::string& code)
{
    const char* words = code == "E4" ? "ΛΑΘΟΣ 4 στην JoinAtoBinN - \"%s\" (%s)." : "ΛΑΘΟΣ 3 στην JoinToixio - \"%s\" (%s)";
    JoinMessage(A, B, TranslateTextFmt(words, {A.GetName(), std::to_string(A.id)}), code, "JoinToixioUpper");
}

void NonFiniteMessage(const TCurve& bad)
{
    if (auto* host = dynamic_cast<TCurveHost*>(bad.Owner))
        if (TSecErrorList* errors = host->CurveErrors())
            errors->AddMsg(secError, host->CurveMsgOwner(),
                           TranslateTextFmt("Η γραμμή \"%s\" έχει σημεία με συντεταγμένες που δεν είναι αριθμοί.",
                                            {bad.GetNameId()}),
                           &bad, -1);
}

bool ListsFamily(const TCodeList& list, int32_t fCode) { return list.Find(fCode) != nullptr; }

// The inOut1 of a crossing as B's points tell it.
int32_t InOutFromB(const TTomhPoint& t, const TCurve& b)
{
    // An index outside B counts as InOut 0, so a crossing before B's first point or after its last
    // needs no special case.
    const auto inOut = [&](int32_t i) { return i >= 0 && i < b.Count() ? b.PList.GetItem(i)->InOut : 0; };
    switch (t.s2) {
    case 3: return inOut(t.t2) != 0 || inOut(t.t2 - 1) != 0 ? 1 : 0;
    case 2: return inOut(t.t2);
    case 1: return inOut(t.t2 - 1);
    default: return t.inOut1;
    }
}

// Only the first and the last crossing along B remain.
void KeepOuterAlongB(TTomes& T)
{
    const std::vector<TTomhPoint*> along = CrossingsInOrder(T, swCurve2);
    // Written as i + 1 < size so that the unsigned arithmetic cannot wrap on an empty list; two
    // crossings or fewer are left alone.
    for (size_t i = 1; i + 1 < along.size(); ++i)
        T.Remove(along[i]);
}

// Runs of crossings with lines of a splitting family: of each run of
// crossings on the same element of B only its first and last remain.
void KeepRunEnds(TTomes& T, const TFamilyItem& family)
{
    const std::vector<TTomhPoint*> along = CrossingsInOrder(T, swCurve2);
    bool anyRun = false;
    std::vector<TTomhPoint*> drop;
    for (int32_t i = static_cast<int32_t>(along.size()) - 1; i >= 0; --i) {
        const TSecPoint* p = along[static_cast<size_t>(i)]->p2;
        if (!p || !ListsFamily(family.SplitTomes, p->fCode))
            continue;
        anyRun = true;
        int32_t first = i;
        // Neighbours join the run by element id alone. For family crossings on elements 7, 7, 7, 9
        // the scan from the end leaves 9 as a run of one, then finds the run 0..2 and drops index
        // 1.
        while (first > 0 && along[static_cast<size_t>(first - 1)]->p2 &&
               along[static_cast<size_t>(first - 1)]->p2->eId == p->eId)
            --first;
        for (int32_t k = first + 1; k < i; ++k)
            drop.push_back(along[static_cast<size_t>(k)]);
        i = first;
    }
    // Without a crossing of the splitting family there are no runs to thin, so the outermost pair
    // is kept instead.
    if (!anyRun) {
        KeepOuterAlongB(T);
        return;
    }
    for (TTomhPoint* t : drop)
        T.Remove(t);
}

// One point of a join's result: the point of a copy it repeats, with the
// InOut and side the walk gave it.
struct TOutPoint {
    // Points into one of the walk's copies, so the TJoin must outlive its use and no visited point
    // may be deleted before WriteInto. InOut and Side are held here so they can change without
    // touching the copy.
    const TSecPoint* Src;
    int32_t InOut;
    int32_t Side;
};

// The state of one join walk. The result holds the points it visits by
// reference: they are written into the result line once, at the end.
struct TJoin {
    const TCurve& A;
    const TCurve& B;
    TWalkCurve cA, cB;
    std::vector<TOutPoint> Out;
    // Positions in Out rather than pointers, because N's points do not exist until WriteInto; -1
    // means that end of B was not met.
    int32_t OrgFirstAt = -1, OrgLastAt = -1;
    TTomes T;
    TWalkCurve* cur = nullptr;
    TWalkCurve* oth = nullptr;
    // start and stop bound the stretch of the result taken from A, and SetInOut reads -1 as an
    // open end. flagA and flagB hold the InOut of the crossings where the walk entered and left A.
    int32_t start = -1, stop = -1, flagA = 0, flagB = 0;
    // Whether B is the first curve of the crossings (the wall-top join).
    bool BFirst = false;

    TJoin(const TCurve& a, const TCurve& b) : A(a), B(b), cA(a), cB(b) {}

    bool OnA() const { return cur == &cA; }
    int32_t Count() const { return static_cast<int32_t>(Out.size()); }
    int32_t LastIndex() const { return Count() - 1; }

    // P into the result, carrying B's former ends.
    void Append(const TSecPoint& P)
    {
        Out.push_back({&P, P.InOut, P.Side});
        const int32_t at = LastIndex();
        if (!OnA()) {
            if (&P == cB->PList.OrgFirst)
                OrgFirstAt = at;
            if (&P == cB->PList.OrgLast)
                OrgLastAt = at;
        }
        if (const TTomhPoint* t = P.Tomh >= 0 ? T.TomhByID(P.Tomh) : nullptr) {
            // The end of B a crossing falls on is stored under B's place in the FindTomes call, so
            // BFirst has to match that order. This records the end even when the walk reaches it
            // along A.
            const int32_t akro = BFirst ? t->akro1 : t->akro2;
            if (akro == 1)
                OrgFirstAt = at;
            else if (akro == 2)
                OrgLastAt = at;
        }
    }

    int32_t InOutOf(int32_t id) const
    {
        const TTomhPoint* t = T.TomhByID(id);
        return t ? t->inOut1 : 0;
    }

    // InOut of the result's points from..to (-1: the first, the last).
    void SetInOut(int32_t from, int32_t to, int32_t value)
    {
        from = from == -1 ? 0 : std::max(from, 0);
        to = to == -1 ? LastIndex() : std::min(to, LastIndex());
        for (int32_t i = from; i <= to; ++i)
            Out[static_cast<size_t>(i)].InOut = value;
    }

    void MarkStretch(int32_t value)
    {
        SetInOut(start, stop, value);
        start = stop = -1;
    }

    void Swap() { std::swap(cur, oth); }

    // N's points become the result's, its own points reused where the kind
    // allows.
    void WriteInto(TCurve& N) const
    {
        const int32_t n = Count();
        // Cleared before points are deleted, so that neither pointer can refer to a removed point;
        // both are set again from the saved indices once N is complete.
        N.PList.OrgFirst = N.PList.OrgLast = nullptr;
        for (int32_t i = 0; i < n; ++i) {
            const TOutPoint& o = Out[static_cast<size_t>(i)];
            TSecPoint* q = i < N.Count() ? N.PList.GetItem(i) : nullptr;
            if (q && q->Typos() == o.Src->Typos()) {
                o.Src->CopyXY(q);
                o.Src->CopyProperties(q);
            } else {
                // A point of another kind cannot take over the source's data, so it is replaced at
                // the same index and the points after it keep their places.
                if (q)
                    N.DeletePoint(i);
                q = N.NewPoint(i, *o.Src);
            }
            q->InOut = o.InOut;
            q->Side = o.Side;
        }
        while (N.Count() > n)
            N.DeletePoint(N.Count() - 1);
        N.PList.OrgFirst = OrgFirstAt >= 0 ? N.PList.GetItem(OrgFirstAt) : nullptr;
        N.PList.OrgLast = OrgLastAt >= 0 ? N.PList.GetItem(OrgLastAt) : nullptr;
    }
};

// The open walk; false when it broke off (code of the message in fault,
// "E2" with sizeLimit for the runaway result).
bool OpenWalk(TJoin& j, TTurnRule rule, std::string& fault, bool& sizeLimit, bool wallTops = false)
{
    // Bounds a walk that keeps circling: curves of 4 and 6 points allow 110 result points before
    // it is stopped. The wall-top walk does not use this bound.
    const int32_t limit = j.A.Count() + j.B.Count() + 100;
    for (;;) {
        TCurve& cur = **j.cur;
        TCurve& oth = **j.oth;
        TSecPoint* P = cur.NextPoint(cur.MovePos);
        if (!P)
            return true;
        if (!wallTops && j.Count() > limit) {
            fault = "E2";
            sizeLimit = true;
            return false;
        }
        // Append looks up the crossing through P's id, so it has to run before the id is
        // overwritten with the visited mark.
        j.Append(*P);
        const int32_t t = P->Tomh;
        if (wallTops)
            P->Tomh = TomhVisited;
        int32_t at = -1;
        const TSecPoint* Nx = NeighbourNotAt(cur, cur.MovePos, *P, true, at);
        bool switched = false;
        // No distinct neighbour lies ahead. On B that is the normal end of the walk; on A the walk
        // can only go on if this last point is a crossing that leads back to B, whatever the turn
        // rule says.
        if (!Nx) {
            if (!j.OnA())
                return true;
            if (t < 0) {
                fault = "E3";
                return false;
            }
            const int32_t k = j.cB.PointCarrying(t);
            if (k < 0) {
                fault = "E2";
                return false;
            }
            j.cB->MovePos = k;
            j.cB->PList.GetItem(k)->Tomh = TomhVisited;
            j.stop = j.LastIndex();
            j.flagB = j.InOutOf(t);
            switched = true;
        } else if (t >= 0) {
            const int32_t k = j.oth->PointCarrying(t);
            if (k < 0) {
                fault = "E4";
                return false;
            }
            // Placing the other curve on its twin point means the next step moves past it, so the
            // crossing enters the result once only.
            oth.MovePos = k;
            oth.PList.GetItem(k)->Tomh = TomhVisited;
            int32_t answer = TurnAtCrossing(cur, oth, j.oth == &j.cA, *P, *Nx, rule);
            // On a wall top the walk goes back onto B at every crossing.
            if (wallTops && answer == 1 && j.OnA())
                answer = 3;
            // Answers 2 and 3 change curves, and 2 also reverses the direction on the new one. If
            // the crossing entering A is result point 4, start becomes 5; if the one leaving A is
            // point 9, points 5 to 9 form the stretch.
            if (answer == 2 || answer == 3) {
                if (j.oth == &j.cA) {
                    j.start = j.Count();
                    j.flagA = j.InOutOf(t);
                } else {
                    j.stop = j.LastIndex();
                    j.flagB = j.InOutOf(t);
                }
                if (answer == 2)
                    oth.ChangeMoveDirection();
                switched = true;
            }
        }
        if (switched) {
            P->Tomh = TomhVisited;
            if (j.OnA()) {
                // Tested before Swap, while cur is still the curve being left. Leaving A closes
                // its stretch, which gets InOut 1 if either bounding crossing had a nonzero InOut,
                // otherwise 0.
                j.MarkStretch(j.flagA != 0 || j.flagB != 0 ? 1 : 0);
                if (wallTops && j.Count() > 0)
                    j.Out.back().Side = j.A.Side();
            }
            j.Swap();
        }
    }
}

// Whether a point carrying a crossing follows pos on c in its direction.
bool CrossingFollows(const TCurve& c, int32_t pos)
{
    // pos is a local copy, so looking ahead does not move the curve's own MovePos, and the step
    // count ends the search on a curve walked in a circle.
    for (int32_t steps = 0; steps < c.Count(); ++steps) {
        const TSecPoint* q = c.NextPoint(pos);
        if (!q)
            return false;
        if (q->Tomh >= 0)
            return true;
    }
    return false;
}

// The walk of an open shape between its two crossings along B.
bool ClosedShapeWalk(TJoin& j, std::string& fault)
{
    for (;;) {
        TCurve& cur = **j.cur;
        TCurve& oth = **j.oth;
        TSecPoint* P = cur.NextPoint(cur.MovePos);
        // Plain points carry -1 and crossings an id from 0 upwards, so a value below -1 ends the
        // walk.
        if (!P || P->Tomh < -1)
            return true;
        j.Append(*P);
        const int32_t t = P->Tomh;
        P->Tomh = TomhVisited;
        if (t < 0)
            continue;
        j.flagA = j.flagB = -1;
        const int32_t k = j.oth->PointCarrying(t);
        if (k < 0) {
            fault = "E1";
            return false;
        }
        oth.MovePos = k;
        oth.PList.GetItem(k)->Tomh = TomhVisited;
        if (j.oth == &j.cA) {
            // Unlike OpenWalk, the stretch here includes the entry crossing itself, and it is
            // marked 1 whatever the crossings' InOut.
            j.start = j.LastIndex();
            j.flagA = j.InOutOf(t);
            // The walk has to leave A through the other crossing, so if none lies ahead A is
            // followed the other way.
            if (!CrossingFollows(oth, k))
                oth.ChangeMoveDirection();
        } else {
            j.stop = j.LastIndex();
            j.flagB = j.InOutOf(t);
            j.MarkStretch(1);
        }
        j.Swap();
    }
}

// When N is the source itself nothing may be cleared, since that would destroy the points about to
// be copied.
void ReplacePoints(TCurve& N, const TCurve& from)
{
    if (&N == &from)
        return;
    N.ClearPoints();
    N.PList.OrgFirst = N.PList.OrgLast = nullptr;
    from.CopyPointsTo(&N);
}

// Crossing ids have meaning only within one join, so they are reset to -1 before N is used as an
// ordinary curve again.
void FinishN(TCurve& N)
{
    for (TSecPoint* p : N.PList)
        p->Tomh = -1;
    N.SetLimitsInvalidated(true);
    N.Arrange();
}

}  // namespace

int32_t PickLeftmostContinuation(double a, double b, double c, double e)
{
    const bool hb = Present(b), hc = Present(c), he = Present(e);
    // Angles are measured in degrees from a, wrapping past 360: a 350 and b 10 give 20. A b or c
    // equal to a measures 0 and loses to any larger turn.
    const double b1 = a <= b ? b - a : b + 360 - a;
    const double c1 = a <= c ? c - a : c + 360 - a;
    // Here a direction equal to a, within 1e-5, counts as a full turn: a 90 and e 90 measure 360,
    // so e wins where b or c would lose.
    const double e1 = e <= a || std::fabs(e - a) <= 1e-5 ? e + 360 - a : e - a;
    return Pick(b1, c1, e1, hb, hc, he, true);
}

int32_t PickRightmostContinuation(double a, double b, double c, double e)
{
    const bool hb = Present(b), hc = Present(c), he = Present(e);
    // A candidate equal to a measures 360 for all three, which makes it the last choice under this
    // rule, where the smallest measure wins.
    const auto measure = [a](double v) { return a >= v ? v + 360 - a : v - a; };
    return Pick(measure(b), measure(c), measure(e), hb, hc, he, false);
}

bool JoinAtoBinN(TCurve* A, TCurve* B, TCurve* N, int32_t mode)
{
    if (!A || !B || !N || mode < 1 || mode > 4)
        return false;
    // Lines that cannot be walked are refused before anything is copied.
    for (const TCurve* c : {A, B})
        if (!CurveIsFinite(*c)) {
            NonFiniteMessage(*c);
            return false;
        }
    if (A->Count() < 2 || B->Count() < 2)
        return false;

    TJoin j(*A, *B);
    j.cA->FindTomes(*j.cB, j.T);
    if (j.T.GetCount() > 1) {
        const TTomhPoint* first = j.T.GetTomh(0, swCurve1);
        TTomhPoint* last = j.T.GetTomh(j.T.GetCount() - 1, swCurve1);
        // When the first and last crossings along A coincide they are one place met twice; keeping
        // both would make a single contact count as the two crossings a join needs.
        if (SamePoint(first->X, first->Y, last->X, last->Y))
            j.T.Remove(last);
    }
    bool ok = j.T.GetCount() >= 2;
    std::string fault;
    bool sizeLimit = false;
    if (ok) {
        const TFamilyItem& family = A->Catalogue().Family(A->fCode);
        // Refused families go first, so that they cannot serve as the ends of a run or as the
        // outermost pair below. CrossingsInOrder returns a separate list, which allows removal
        // during the loop.
        if (family.InValidTomes.Count() > 0)
            for (TTomhPoint* t : CrossingsInOrder(j.T, swId))
                if (t->p2 && ListsFamily(family.InValidTomes, t->p2->fCode))
                    j.T.Remove(t);
        const bool closedShape = mode == 3 || mode == 4;
        if (closedShape)
            KeepRunEnds(j.T, family);
        // t2 indexes B's points as FindTomes saw them, so the marks are read before
        // InsertCrossings works on the copies.
        for (TTomhPoint* t : CrossingsInOrder(j.T, swId))
            t->inOut1 = InOutFromB(*t, *j.cB);
        const bool closedA = A->isClosed();
        j.cA->MoveInCircle = closedA;
        if (closedShape && !closedA)
            KeepOuterAlongB(j.T);
        // From here the join answers for itself: crossings the catalogue
        // refuses leave the walk fewer to switch at.
        ok = InsertCrossings(j.T, *j.cA, *j.cB);
    }
    if (ok) {
        TCurve& a = *j.cA;
        TCurve& b = *j.cB;
        b.MoveDirection = mdTowardsLast;
        b.MoveInCircle = false;
        b.MovePos = -1;
        a.MoveDirection = mdTowardsLast;
        a.MovePos = -1;
        j.cur = &j.cB;
        j.oth = &j.cA;
        const bool closedA = A->isClosed();
        if ((mode == 1 || mode == 2) || closedA) {
            if (closedA && a.Count() > 1) {
                // A closed A is walked in a circle, so its repeated last point is removed and its
                // crossing id kept. If the last point carries 7 and the first carries none, the
                // first takes 7; if the first already carries 4, B's points with 7 are changed to
                // 4.
                const int32_t lastId = a.PList.Last()->Tomh;
                if (lastId >= 0) {
                    TSecPoint* first = a.PList.First();
                    if (first->Tomh < 0)
                        first->Tomh = lastId;
                    for (TSecPoint* p : b.PList)
                        if (p->Tomh == lastId)
                            p->Tomh = first->Tomh;
                }
                a.DeletePoint(a.Count() - 1);
            }
            j.cA.IndexCrossings();
            j.cB.IndexCrossings();
            // Odd modes turn left-most and even ones right-most. Modes 3 and 4 on an open A take
            // the other branch, where no turn rule is used.
            const TTurnRule rule = mode == 1 || mode == 3 ? TTurnRule::Leftmost : TTurnRule::Rightmost;
            ok = OpenWalk(j, rule, fault, sizeLimit);
        } else {
            j.cA.IndexCrossings();
            j.cB.IndexCrossings();
            ok = ClosedShapeWalk(j, fault);
        }
        // The walk ended with a stretch still open, so everything after its start is marked: start
        // 6 marks from point 7 to the last.
        if (ok && j.start >= 0 && j.stop == -1)
            j.SetInOut(j.start + 1, -1, 1);
        if (!fault.empty())
            JoinFault(*A, *B, fault);
        // A runaway walk returns before N is touched. The other E2 case, a crossing without its
        // twin on B, leaves sizeLimit false and goes on to the fallback below.
        if (sizeLimit)
            return false;
    }
    // A join that did not complete leaves the target as it was.
    if (ok && j.Count() > 2)
        j.WriteInto(*N);
    else
        ReplacePoints(*N, *B);
    FinishN(*N);
    return ok;
}

bool JoinToixioUpper(TCurve* A, TCurve* B, TCurve* N)
{
    if (!A || !B || !N)
        return false;
    for (const TCurve* c : {A, B})
        if (!CurveIsFinite(*c)) {
            NonFiniteMessage(*c);
            return false;
        }
    if (A->Count() < 2 || B->Count() < 2)
        return false;
    TJoin j(*A, *B);
    j.BFirst = true;
    // Here B is the first curve of the crossings.
    j.cB->FindTomes(*j.cA, j.T);
    if (j.T.GetCount() > 1) {
        const TTomhPoint* first = j.T.GetTomh(0, swCurve1);
        TTomhPoint* last = j.T.GetTomh(j.T.GetCount() - 1, swCurve1);
        if (SamePoint(first->X, first->Y, last->X, last->Y))
            j.T.Remove(last);
    }
    {
        const std::vector<TTomhPoint*> along = CrossingsInOrder(j.T, swCurve1);
        for (size_t i = 1; i + 1 < along.size(); ++i)
            j.T.Remove(along[i]);
    }
    std::string fault;
    // Fewer than two crossings skip the walk: N then receives B's points and the result is false,
    // with no message.
    bool ok = j.T.GetCount() >= 2 && InsertCrossings(j.T, *j.cB, *j.cA);
    if (ok) {
        TCurve& a = *j.cA;
        TCurve& b = *j.cB;
        b.MoveDirection = mdTowardsLast;
        b.MoveInCircle = false;
        b.MovePos = -1;
        a.MoveDirection = mdTowardsLast;
        a.MovePos = -1;
        const bool closedA = A->isClosed();
        a.MoveInCircle = closedA;
        if (closedA && a.Count() > 1) {
            // As in JoinAtoBinN, the closing point's crossing moves to the first point before the
            // deletion, and indexing waits until ids and positions are final.
            const int32_t lastId = a.PList.Last()->Tomh;
            if (lastId >= 0) {
                TSecPoint* first = a.PList.First();
                if (first->Tomh < 0)
                    first->Tomh = lastId;
                for (TSecPoint* p : b.PList)
                    if (p->Tomh == lastId)
                        p->Tomh = first->Tomh;
            }
            a.DeletePoint(a.Count() - 1);
        }
        j.cA.IndexCrossings();
        j.cB.IndexCrossings();
        j.cur = &j.cB;
        j.oth = &j.cA;
        bool unused = false;
        // The wall-top flag turns off the size bound, so the size flag stays false and needs no
        // test afterwards.
        ok = OpenWalk(j, TTurnRule::Leftmost, fault, unused, true);
        if (ok && j.start >= 0 && j.stop == -1)
            j.SetInOut(j.start + 1, -1, 1);
        if (!fault.empty())
            ToixioFault(*j.cA, *B, fault);
    }
    if (ok && j.Count() > 2)
        j.WriteInto(*N);
    else
        ReplacePoints(*N, *B);
    FinishN(*N);
    return ok;
}

}  // namespace vialtro
