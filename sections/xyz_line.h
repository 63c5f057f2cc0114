#pragma once
// Plan lines with heights handed back by the section set: a named list of
// X, Y, Z points (TXYZDiat) and a wall line that also knows how far the
// sections reach beyond its ends along the road (TToixioLine).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

struct TXYZPnt {
    double X = 0, Y = 0, Z = 0;
};

class TXYZDiat {
public:
    virtual ~TXYZDiat() = default;

    std::string name;
    std::vector<TXYZPnt> pnt;

    void NewPnt(double ax, double ay, double az) { pnt.push_back({ax, ay, az}); }
    // The point at Index current, the index held between the first and the
    // last point; an empty line has no current point.
    void SetCurPnt(int32_t Index)
    {
        if (pnt.empty()) {
            FCur = -1;
            return;
        }
        FCur = std::clamp<int32_t>(Index, 0, static_cast<int32_t>(pnt.size()) - 1);
    }
    // nullptr while no point is current.
    TXYZPnt* CurPnt() { return FCur >= 0 && FCur < static_cast<int32_t>(pnt.size()) ? &pnt[size_t(FCur)] : nullptr; }

private:
    int32_t FCur = -1;
};

class TToixioLine : public TXYZDiat {
public:
    // Half the station distance to the section before the first point and
    // after the last one; 0 at the set's ends.
    double dxFirst = 0;
    double dxLast = 0;
};

}  // namespace vialtro
