#include "sections/libraries/lib_curve.h"

#include "core/translate.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "road/record_reader.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

bool TLibPoint::LoadFromStream(TStream& St)
{
    return ReadRecordFields(St, [this](TRecordReader& r) {
        r.Double(X);
        r.Double(Y);
    });
}

void TLibPoint::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Double(X);
    w.Double(Y);
    StreamEndRecord(St);
}

std::string DefaultLibCurveName() { return TranslateText("Νέα γραμμή βιβλιοθήκης"); }

TLibCurve::TLibCurve() : Name(DefaultLibCurveName()) {}

TLibPoint* TLibCurve::GetPoint(int32_t i) const
{
    return i < 0 || i >= Count() ? nullptr : PList[static_cast<size_t>(i)].get();
}

TLibPoint* TLibCurve::NewPoint(int32_t index, double X, double Y)
{
    auto p = std::make_unique<TLibPoint>(TLibPoint{X, Y});
    TLibPoint* at = p.get();
    if (!PList.empty() && index >= 0 && index <= Count() - 1)
        PList.insert(PList.begin() + index, std::move(p));
    else
        PList.push_back(std::move(p));
    return at;
}

void TLibCurve::CopyTo(TLibCurve& aTo) const
{
    if (&aTo == this)
        return;
    aTo.Clear();
    aTo.Name = Name;
    for (const auto& p : PList)
        aTo.NewPoint(-1, p->X, p->Y);
}

void TLibCurve::ReversePointOrder() { std::reverse(PList.begin(), PList.end()); }

bool TLibCurve::Coincide(int32_t i, int32_t j, double t) const
{
    const TLibPoint& a = *PList[static_cast<size_t>(i)];
    const TLibPoint& b = *PList[static_cast<size_t>(j)];
    return t > std::fabs(a.X - b.X) && t > std::fabs(a.Y - b.Y);
}

double TLibCurve::Orientation(double akribeia) const
{
    int32_t n = Count() - 1;
    if (n < 2)
        return 0;
    if (Coincide(0, n, akribeia))
        --n;
    int32_t k = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const TLibPoint& p = *PList[static_cast<size_t>(i)];
        const TLibPoint& e = *PList[static_cast<size_t>(k)];
        if (p.Y < e.Y || (p.Y == e.Y && p.X >= e.X))
            k = i;
    }
    const TLibPoint& A = *PList[static_cast<size_t>(k == 0 ? n : k - 1)];
    const TLibPoint& B = *PList[static_cast<size_t>(k)];
    const TLibPoint& C = *PList[static_cast<size_t>(k == n ? 0 : k + 1)];
    return (B.X - A.X) * (C.Y - A.Y) - (C.X - A.X) * (B.Y - A.Y);
}

void TLibCurve::Orient(double akribeia, bool reverseWhenPositive)
{
    if (Count() < 2)
        return;
    const auto wrong = [&] {
        const double o = Orientation(akribeia);
        return reverseWhenPositive ? o > 0 : o < 0;
    };
    if (Coincide(0, Count() - 1, akribeia)) {
        if (wrong())
            ReversePointOrder();
        return;
    }
    // Closed from far below for the test: the two temporary points lie
    // under the first and the last point.
    const double lastX = PList.back()->X;
    const double firstX = PList.front()->X;
    PList.push_back(std::make_unique<TLibPoint>(TLibPoint{lastX, -1e10}));
    PList.insert(PList.begin(), std::make_unique<TLibPoint>(TLibPoint{firstX, -1e10}));
    if (wrong())
        ReversePointOrder();
    PList.pop_back();
    PList.erase(PList.begin());
}

void TLibCurve::MakeClockWise(double akribeia) { Orient(akribeia, true); }

void TLibCurve::MakeAntiClockWise(double akribeia) { Orient(akribeia, false); }

bool TLibCurve::LoadFromStream(TStream& St, bool* Complete)
{
    int32_t count = 0;
    std::string name = Name;
    if (!ReadRecordFields(St, [&](TRecordReader& r) {
            r.Text(name);
            r.Int32(count);
        }))
        return false;
    Name = std::move(name);
    Clear();
    // Each point is a record of its own: a count beyond the records that
    // follow ends where they do.
    int32_t i = 0;
    for (; i < count; ++i) {
        TLibPoint p;
        if (!p.LoadFromStream(St))
            break;
        NewPoint(-1, p.X, p.Y);
    }
    if (Complete)
        *Complete = i >= count;
    return true;
}

void TLibCurve::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.AnsiText(Name);
    w.Int32(Count());
    StreamEndRecord(St);
    for (const auto& p : PList)
        p->SaveToStream(St);
}

}  // namespace vialtro
