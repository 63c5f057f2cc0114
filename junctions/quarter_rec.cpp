/*
 * Stores and restores the two corner records as length-delimited stream records. Templates list
 * the shared quarter fields once, and both saving and loading run through them with a different
 * visitor, so the two orders cannot drift apart; the access geometry gets the same effect from two
 * index tables. Reading goes through InRecord, which closes each record it opened, even when the
 * read stops early.
 */
#include "junctions/quarter_rec.h"

#include "junctions/record_fields.h"

namespace vialtro {

using namespace junction_fields;

namespace {

// The per-quarter values of the second and third nested groups, in stored
// order. The third group ends with three values that older records lack;
// on reading, each of them first takes the value it was derived from.
template <class Rec, class P, class D>
void ArcGroup(Rec& q, int i, P&& point, D&& real)
{
    real(q.R[i]);
    real(q.A1[i]);
    real(q.A2[i]);
    point(q.Center[i]);
    real(q.Param1[i]);
    real(q.Param2[i]);
}

template <class Rec, class P, class D, class B>
void CurveGroup(Rec& q, int i, P&& point, D&& real, B&& flag)
{
    // The order of these member lists is the stored format: reordering them would still load, but
    // into the wrong fields.
    for (auto* f : {&q.R1, &q.R2, &q.R3, &q.A11, &q.A12, &q.A23, &q.A33})
        real((*f)[i]);
    for (auto* f : {&q.Main2, &q.Sec2, &q.Center1, &q.Center2, &q.Center3})
        point((*f)[i]);
    real(q.R4[i]);
    real(q.A34[i]);
    point(q.Sec3[i]);
    point(q.Center4[i]);
    point(q.Sec3T[i]);
    real(q.TapLength[i]);
    flag(q.RValid[i]);
}

// The stored field numbers of the access geometry, in order; the flag byte
// comes after the first 28.
constexpr int ConnectedFirst[] = {0, 1, 3, 4, 5, 9, 12, 13, 14, 23, 24, 25, 26, 27,
                                  28, 31, 32, 35, 36, 37, 38, 19, 20, 41, 42, 2, 33, 34};
// Together the tables hold 28 + 12 = 40 distinct numbers; a field in neither table is not written
// and keeps its value on loading.
constexpr int ConnectedSecond[] = {7, 8, 10, 11, 15, 16, 17, 18, 21, 22, 29, 30};

}  // namespace

void TQuarterRec::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    const auto point = [&](const TRealPoint& p) { Point(w, p); };
    const auto real = [&](double v) { w.Double(v); };
    StreamBeginRecord(St);
    // Points go field by field, not quarter by quarter: Cross 1 to 4, then Main 1 to 4, and so on.
    for (auto* f : {&Cross, &Main, &Sec, &Kor})
        for (const TRealPoint& p : f->V)
            point(p);
    for (int i = 1; i <= 4; ++i) {
        StreamBeginRecord(St);
        ArcGroup(*this, i, point, real);
        StreamEndRecord(St);
    }
    for (int i = 1; i <= 4; ++i) {
        StreamBeginRecord(St);
        CurveGroup(*this, i, point, real, [&](bool v) { w.Bool(v); });
        point(MainOrig[i]);
        point(Main2Orig[i]);
        real(A23b[i]);
        StreamEndRecord(St);
    }
    StreamEndRecord(St);
}

bool TQuarterRec::LoadFromStream(TStream& St)
{
    // The returns inside the lambda only end the reading: the result is false only when the outer
    // record is absent, not when a nested one is.
    return InRecord(St, [this, &St](TFieldReader& r) {
        for (auto* f : {&Cross, &Main, &Sec, &Kor})
            for (TRealPoint& p : f->V)
                Point(r, p);
        if (!r.Complete())
            return;
        for (int i = 1; i <= 4; ++i)
            if (!InRecord(St, [&](TFieldReader& g) {
                    ArcGroup(*this, i, [&](TRealPoint& p) { Point(g, p); }, [&](double& v) { Real(g, v); });
                }))
                return;
        for (int i = 1; i <= 4; ++i)
            if (!InRecord(St, [&](TFieldReader& g) {
                    const auto point = [&](TRealPoint& p) { Point(g, p); };
                    const auto real = [&](double& v) { Real(g, v); };
                    CurveGroup(*this, i, point, real, [&](bool& v) { Flag(g, v); });
                    // These defaults need CurveGroup to have run first. If the record ends after
                    // the RValid byte with A23 at 12.5, the reads below change nothing and A23b
                    // stays 12.5.
                    MainOrig[i] = Sec3[i];
                    Main2Orig[i] = Center4[i];
                    A23b[i] = A23[i];
                    point(MainOrig[i]);
                    point(Main2Orig[i]);
                    real(A23b[i]);
                }))
                return;
    });
}

void TConnectedQuarterRec::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    for (int f : ConnectedFirst)
        w.Double(Field[static_cast<size_t>(f)]);
    w.Byte(Flag);
    for (int f : ConnectedSecond)
        w.Double(Field[static_cast<size_t>(f)]);
    StreamEndRecord(St);
}

bool TConnectedQuarterRec::LoadFromStream(TStream& St)
{
    return InRecord(St, [this](TFieldReader& r) {
        for (int f : ConnectedFirst)
            Real(r, Field[static_cast<size_t>(f)]);
        // Kept as the raw byte, so a value of 2 survives loading and saving, unlike RValid, which
        // becomes a bool.
        Byte(r, Flag);
        for (int f : ConnectedSecond)
            Real(r, Field[static_cast<size_t>(f)]);
    });
}

}  // namespace vialtro
