#pragma once
// TRoad::TBuiltLines: while an axis hold is open, each standard line of the
// road as its last rebuild left it, with everything that rebuild read: the
// vertices' stations and angles, the line's default offset and whether it
// is needed, its parent (and which build of the parent), and the valid
// widenings of its id in list order. A rebuild whose inputs are bit for bit
// those of the last one, of a line whose points are still bit for bit those
// it left, makes the same line again: the line is then kept, and given the
// state a rebuild leaves (drawing reset, limits and axis hint as built).
//
// The same for a valid widening's extent and preview points (what
// CalcDiaplatRest finds on the axis). A junction rebuild adds and trims
// the widenings of a few lines of its side; the other lines and widenings
// of the road are kept.
#include "road/diaplat.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vialtro {

struct TRoad::TBuiltLines {
    struct TBuilt {
        std::vector<uint64_t> Inputs;
        std::vector<uint64_t> Points;
        double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
        int Hint = 0;
        double HintXth = 0;
        // Counts the rebuilds of the line: a child is kept only with the
        // parent build it was made on.
        uint64_t Serial = 0;
    };
    std::unordered_map<const TParLine*, TBuilt> Lines;
    uint64_t NextSerial = 1;

    // A valid widening's extent and preview points, with what made them:
    // its own values, its extent before and the offset it starts from.
    struct TRest {
        std::array<uint64_t, 11> Inputs{};
        double Xth1 = 0, Xth2 = 0, X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X3 = 0, Y3 = 0;
    };
    std::unordered_map<const TDiaplat*, TRest> Rests;

    static std::array<uint64_t, 11> RestInputs(const TDiaplat& d, double w0)
    {
        std::array<uint64_t, 11> v{};
        size_t k = 0;
        for (const double x : {d._Xth, d._Length, d._Width, d._R1, d._R2, d.Xth1, d.Xth2, w0})
            v[k++] = std::bit_cast<uint64_t>(x);
        v[k++] = static_cast<uint64_t>(static_cast<int64_t>(d.ParID));
        v[k++] = static_cast<uint64_t>(static_cast<int64_t>(d._DiaplType));
        v[k++] = static_cast<uint64_t>(d.Valid);
        return v;
    }

    // Everything kept belongs to the axis that was.
    void Clear()
    {
        Lines.clear();
        Rests.clear();
    }

    // What a rebuild read, into Scratch (kept from call to call).
    std::vector<uint64_t> Scratch;

    static void Put(std::vector<uint64_t>& v, double d) { v.push_back(std::bit_cast<uint64_t>(d)); }
    static void Put(std::vector<uint64_t>& v, int64_t i) { v.push_back(static_cast<uint64_t>(i)); }

    // Every field of point p, in order, through f.
    template <class F>
    static bool EachField(const TParPoint& p, const TParLine& line, F&& f)
    {
        // A field added to the point must be added here too. (The position
        // a point's station made, and its offset, follow from the fields
        // compared and are not.)
        static_assert(sizeof(TParPoint) == 144, "a field of TParPoint is not compared");
        for (const double d : {p._X, p._Y, p._Xth, p._W, p._R, p._StartW, p._StopW, p._Ld, p.DistFromPrev})
            if (!f(std::bit_cast<uint64_t>(d)))
                return false;
        return f(static_cast<uint64_t>(static_cast<uint32_t>(p.Top)) << 32 | static_cast<uint32_t>(p.lType)) &&
               f(uint64_t{p._FixNext} | uint64_t{p._PenUp} << 8 | uint64_t{p._ID1} << 16 | uint64_t{p._ID2} << 24 |
                 uint64_t{p.idd1} << 32 | uint64_t{p.idd2} << 40 | uint64_t{p.Code} << 48 | uint64_t{p.Color} << 56) &&
               f(uint64_t{p.OldMethod} | uint64_t{p.FollowAxis} << 1 | uint64_t{p.Owner == &line} << 2);
    }

    static std::vector<uint64_t> PointsOf(const TParLine& line)
    {
        std::vector<uint64_t> v;
        v.reserve(static_cast<size_t>(line.Count()) * 12);
        for (const auto& p : line.ParPoints)
            EachField(*p, line, [&v](uint64_t x) {
                v.push_back(x);
                return true;
            });
        return v;
    }

    // Whether the line's points are still those kept.
    static bool SamePoints(const TParLine& line, const std::vector<uint64_t>& kept)
    {
        if (kept.size() != static_cast<size_t>(line.Count()) * 12)
            return false;
        size_t k = 0;
        for (const auto& p : line.ParPoints)
            if (!EachField(*p, line, [&](uint64_t x) { return kept[k++] == x; }))
                return false;
        return true;
    }

    // What the rebuild of line parId reads, into Scratch.
    void InputsOf(const TRoad& road, int parId, const TParLine* parent, bool force)
    {
        std::vector<uint64_t>& v = Scratch;
        v.clear();
        Put(v, int64_t{parId});
        Put(v, static_cast<int64_t>(force));
        Put(v, static_cast<int64_t>(reinterpret_cast<uintptr_t>(parent)));
        if (parent) {
            const auto it = Lines.find(parent);
            Put(v, static_cast<int64_t>(it == Lines.end() ? 0 : it->second.Serial));
        }
        Put(v, road.DefaultParPlatos(parId));
        if (std::abs(parId) == 245)
            Put(v, static_cast<int64_t>(road.NeedsLea(parId)));
        const int n = road.PICount();
        Put(v, int64_t{n});
        for (int i = 0; i < n; ++i) {
            const TRoadPI& pi = *road.iPI(i);
            Put(v, int64_t{pi.KorType});
            for (const double d : {pi.X, pi.Y, pi.KKiloPos, pi.Alpha, pi.Delta, pi.Beta, pi.Lamda})
                Put(v, d);
            Put(v, static_cast<int64_t>(pi.Elements.size()));
            for (const auto& e : pi.Elements) {
                Put(v, e->Kilopos);
                Put(v, e->Length);
            }
        }
        for (const auto& d : road.DiaplatList) {
            if (!d->Valid || d->ParID != parId)
                continue;
            for (const double x : {d->_Xth, d->_Width, d->_Length, d->_R1, d->_R2, d->Xth1, d->Xth2})
                Put(v, x);
            Put(v, int64_t{d->_DiaplType});
        }
    }
};

}  // namespace vialtro
