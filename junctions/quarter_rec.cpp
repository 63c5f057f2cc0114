#include "junctions/quarter_rec.h"

#include "junctions/record_fields.h"

namespace vialtro {

using namespace junction_fields;

namespace {

// The fields of TQuarterRec in stored order.
template <class Rec, class P, class D, class B>
void EachField(Rec& q, P&& point, D&& real, B&& flag)
{
    for (auto* f : {&q.Cross, &q.Main, &q.Sec, &q.Kor})
        point(*f);
    for (auto* f : {&q.R, &q.Param1, &q.Param2, &q.A1, &q.A2})
        real(*f);
    point(q.Center);
    flag(q.RValid);
    for (auto* f : {&q.R1, &q.R2, &q.R3, &q.R4, &q.TapLength, &q.A11, &q.A12, &q.A23, &q.A33, &q.A34, &q.A23b})
        real(*f);
    for (auto* f : {&q.Main2, &q.Sec2, &q.Sec3, &q.Sec3T, &q.MainOrig, &q.Main2Orig, &q.Center1, &q.Center2,
                    &q.Center3, &q.Center4})
        point(*f);
}

// The stored field numbers of the access geometry, in order; the flag byte
// comes after the first 28.
constexpr int ConnectedFirst[] = {0, 1, 3, 4, 5, 9, 12, 13, 14, 23, 24, 25, 26, 27,
                                  28, 31, 32, 35, 36, 37, 38, 19, 20, 41, 42, 2, 33, 34};
constexpr int ConnectedSecond[] = {7, 8, 10, 11, 15, 16, 17, 18, 21, 22, 29, 30};

}  // namespace

void TQuarterRec::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    EachField(
        *this,
        [&](const TQuarterArray<TRealPoint>& a) {
            for (const TRealPoint& p : a.V)
                Point(w, p);
        },
        [&](const TQuarterArray<double>& a) {
            for (double v : a.V)
                w.Double(v);
        },
        [&](const TQuarterArray<bool>& a) {
            for (bool v : a.V)
                w.Bool(v);
        });
    StreamEndRecord(St);
}

bool TQuarterRec::LoadFromStream(TStream& St)
{
    return InRecord(St, [this](TFieldReader& r) {
        EachField(
            *this,
            [&](TQuarterArray<TRealPoint>& a) {
                for (TRealPoint& p : a.V)
                    Point(r, p);
            },
            [&](TQuarterArray<double>& a) {
                for (double& v : a.V)
                    Real(r, v);
            },
            [&](TQuarterArray<bool>& a) {
                for (bool& v : a.V)
                    Flag(r, v);
            });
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
        Byte(r, Flag);
        for (int f : ConnectedSecond)
            Real(r, Field[static_cast<size_t>(f)]);
    });
}

}  // namespace vialtro
