// Two small polygon sets decoded from the bytes on a coarse lattice (so that
// vertices coincide, edges are shared or overlap, edges have zero length and
// rings touch themselves), then intersection, union, merging and the
// position of a segment, then the structure repairs. No crash, no hang, and the operands are as they
// were after every call.
#include "parcels/kernel/error_reports.h"
#include "parcels/kernel/poly_intersect.h"
#include "parcels/kernel/structure_checker.h"
#include "parcels/kernel/structure_checks.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

using namespace vialtro::parcels;

namespace {

struct TReader {
    const uint8_t* Data;
    size_t Size, At = 0;
    uint8_t Next() { return At < Size ? Data[At++] : 0; }
};

double Coordinate(TReader& r)
{
    const uint8_t b = r.Next();
    switch (b) {
    case 250: return std::numeric_limits<double>::quiet_NaN();
    case 251: return std::numeric_limits<double>::infinity();
    case 252: return 1e300;
    case 253: return 480000 + (r.Next() % 8) * 1e-5;  // within the tolerance
    default: return (b % 8) * 1.0 + ((b >> 3) % 4 == 3 ? 0.5 : 0.0);
    }
}

void Decode(TReader& r, TPolySet& s)
{
    const int rings = r.Next() % 3 + 1;
    for (int k = 0; k < rings; ++k) {
        const uint8_t head = r.Next();
        TVertexList* l = s.NewLine((head & 0x80) == 0);
        const int n = head % 7 + 1;
        for (int i = 0; i < n; ++i) {
            const double x = Coordinate(r), y = Coordinate(r);
            l->AddAfterLast(TVector2{x, y});
        }
    }
}

std::string Picture(const TPolySet& s)
{
    std::string out;
    for (int32_t i = 0; i < s.Count(); ++i) {
        const TVertexList* l = s.Line(i);
        out += l->Closed ? "C" : "O";
        for (const TVertex* v = l->First(); v; v = v->NextV()) {
            out += PointText(v->Point, 9);
            if (v->Temporal || v->NotAccessible || v->StartPoint || v->EdgePos != TEdgePos::edgeUndef)
                out += "!";
        }
        out += l->HasIntersections ? "H|" : "|";
    }
    return out;
}

template <class F>
void Checked(TPolySet& a, TPolySet& b, F&& f)
{
    const std::string pa = Picture(a), pb = Picture(b);
    try {
        f();
    } catch (const vialtro::EVialtroError&) {
    }
    if (Picture(a) != pa || Picture(b) != pb)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TReader r{data, size};
    TPolySet a, b;
    Decode(r, a);
    Decode(r, b);
    TPolyIntersector x;
    TPolySet res;
    Checked(a, b, [&] { x.Intersect(a, b, res, r.Next() & 1); });
    Checked(a, b, [&] { x.Union(a, b, res); });
    Checked(a, b, [&] {
        TPolySetMerger m;
        m.Calculate({&a, &b});
        for (int32_t n = 0; n < m.ComponentCount(); ++n)
            m.ConstructComponent(n, res);
    });
    Checked(a, b, [&] {
        TLinePosFinder f;
        TVertexList parts;
        const double x1 = Coordinate(r), y1 = Coordinate(r), x2 = Coordinate(r), y2 = Coordinate(r);
        f.LinePos(TVector2{x1, y1}, TVector2{x2, y2}, b, parts);
    });
    Checked(a, b, [&] {
        TPointPosFinder f;
        f.PointInPolygon(a, TVector2{Coordinate(r), Coordinate(r)});
    });
    // The repairs change the sets on purpose: last, in reporting mode (which
    // must leave them) and then for real.
    Checked(a, b, [&] {
        std::vector<TStructureReport> report;
        TStructureChecker c;
        c.Calculate({&a, &b}, 0.001, &report);
    });
    Checked(a, b, [&] {
        TErrorReportList report;
        TStructureChecker c;
        c.Calculate({&a, &b}, 0.001, &report);
        for (const auto& item : report.Items)
            item->ReCalcLimits();
    });
    try {
        TSelfIntersectingFilter().Find({&a, &b});
        TStructureChecker().Calculate({&a, &b}, 0.001, nullptr);
        NormalizeRings(a, true, true, 0.001);
    } catch (const vialtro::EVialtroError&) {
    }
    return 0;
}
