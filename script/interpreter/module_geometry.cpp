/*
 * Binds two script functions to native code and does their geometry on plain doubles. The
 * arguments are first read from script structures into a vector of points, which the two
 * calculations then use without touching script values. The hull is returned as positions in the
 * script's list, counted from 0, and not as points.
 */
#include "script/interpreter/module_geometry.h"

#include "script/interpreter/compound_values.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/link.h"
#include "script/interpreter/value.h"

#include <cmath>

namespace vialtro {

namespace {

bool Near(double a, double b, double epsilon) { return std::fabs(a - b) <= epsilon; }

// Gives a number that grows with the direction from a to b, from 0 to below 4, without
// trigonometry. Right is 0, up 1, left 2 and down 3; the step (-1, -1) has t = -0.5 and gives 2.5.
// Coinciding points give 0.
double PseudoAngle(const RHullPoint& a, const RHullPoint& b)
{
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    const double t = dx == 0 && dy == 0 ? 0.0 : dy / (std::fabs(dx) + std::fabs(dy));
    if (dx < 0)
        return 2 - t;
    if (dy < 0)
        return 4 + t;
    return t;
}

struct RBoundaryPoint {
    int32_t Index = 0;
    RHullPoint Position;
};

std::vector<RHullPoint> ReadPoints(TValue* value)
{
    TAsList* list = value->Read()->AsListEx();
    const int32_t count = list->GetCount();
    std::vector<RHullPoint> points;
    points.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        TAsStructure* item = list->GetItem(i)->Read()->AsStructureEx();
        points.push_back({item->GetValue("x")->ToRealEx(), item->GetValue("y")->ToRealEx()});
    }
    return points;
}

}  // namespace

bool PointInPolygon(double x, double y, const std::vector<RHullPoint>& polygon)
{
    bool inside = false;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const RHullPoint& a = polygon[i];
        // The remainder joins the last corner to the first. An empty polygon never enters the
        // loop, so there is no division by zero and the answer is false.
        const RHullPoint& b = polygon[(i + 1) % n];
        // The upper end belongs to an edge and the lower does not, so a corner passed between two
        // rising edges counts once.
        if (!((y > a.Y && y <= b.Y) || (y > b.Y && y <= a.Y)))
            continue;
        if (Near(a.Y, b.Y, 0.00001))
            continue;
        // The place where the edge crosses height y. For the edge (0, 0) to (4, 8) and y = 2 it is
        // 2 / 8 * 4 = 1; only crossings to the left of the point flip the answer.
        const double xc = a.X + (y - a.Y) / (b.Y - a.Y) * (b.X - a.X);
        if (x > xc)
            inside = !inside;
    }
    return inside;
}

std::vector<int32_t> ConvexHullIndexes(const std::vector<RHullPoint>& points)
{
    const size_t n = points.size();
    // The distinct points, by first occurrence.
    std::vector<int32_t> distinct;
    // Stops at the second distinct point, since only fewer than two matter here. Three equal
    // points return just index 0.
    for (size_t i = 0; i < n && distinct.size() < 2; ++i) {
        bool seen = false;
        for (int32_t d : distinct)
            seen = seen || (points[static_cast<size_t>(d)].X == points[i].X && points[static_cast<size_t>(d)].Y == points[i].Y);
        if (!seen)
            distinct.push_back(static_cast<int32_t>(i));
    }
    if (distinct.size() < 2)
        return distinct;
    // The extra slot repeats the start, so the walk can arrive back at it. Placed points are
    // swapped to the front and are not candidates again.
    std::vector<RBoundaryPoint> slots(n + 1);
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        slots[i] = {static_cast<int32_t>(i), points[i]};
        const RHullPoint& s = points[start];
        if (points[i].Y < s.Y || (points[i].Y == s.Y && points[i].X < s.X))
            start = i;
    }
    slots[n] = slots[start];
    std::vector<int32_t> hull;
    double previousAngle = 0;
    size_t candidate = start;
    // Every point is placed at most once; a candidate that cannot be
    // improved on (values that do not compare) closes the hull too.
    for (size_t k = 0; k < n; ++k) {
        std::swap(slots[k], slots[candidate]);
        hull.push_back(slots[k].Index);
        // Larger than any pseudo angle, so it stands for no candidate yet.
        double bestAngle = 360;
        double bestDistance = 1.7976931348623157e308;
        size_t next = n + 1;
        for (size_t j = k + 1; j <= n; ++j) {
            const double a = PseudoAngle(slots[k].Position, slots[j].Position);
            const double dx = slots[j].Position.X - slots[k].Position.X;
            const double dy = slots[j].Position.Y - slots[k].Position.Y;
            const double d = dx * dx + dy * dy;
            // Skips duplicates of the current point, and at the first step the repeated start,
            // whose angle of 0 would otherwise win.
            if (std::fabs(d) <= 1e-12)
                continue;
            bool accept = false;
            // A point straight ahead beats any turn, and the nearest one comes first. From (0, 0)
            // the point (1, 0) is taken before (2, 0).
            if (Near(a, previousAngle, 1e-9))
                accept = !Near(bestAngle, previousAngle, 1e-9) || d < bestDistance;
            else if (a > previousAngle)
                accept = Near(a, bestAngle, 1e-9) ? d < bestDistance : a < bestAngle;
            if (accept) {
                next = j;
                bestAngle = a;
                bestDistance = d;
            }
        }
        // Slot n is the repeated start, so reaching it closes the hull without listing the start
        // twice.
        if (next > n || next == n)
            break;
        previousAngle = bestAngle;
        candidate = next;
    }
    return hull;
}

void TModuleGeometry::BindVariable(TRunTimeServices&, TVariable& variable)
{
    if (variable.Value == nullptr || variable.Value->Form == nullptr || variable.Value->Form->Tag != tgFunction)
        RaiseLangRuntimeErrorFmt(43, {variable.Name});
    if (variable.Name == "pointInPolygon") {
        variable.Value->Form->ExecuteProc = [](TLink& link) -> TValue* {
            const double x = link.GetArgument(0)->Value->ToRealEx();
            const double y = link.GetArgument(1)->Value->ToRealEx();
            return link.CreateBoolean(PointInPolygon(x, y, ReadPoints(link.GetArgument(2)->Value)));
        };
        return;
    }
    if (variable.Name == "getConvexHull") {
        // The procedure captures the module to find the list type, so the module must outlive the
        // bound function.
        variable.Value->Form->ExecuteProc = [this](TLink& link) -> TValue* {
            const std::vector<int32_t> hull = ConvexHullIndexes(ReadPoints(link.GetArgument(0)->Value));
            TAsList* list = link.CreateList(GetListOfType("Integer"));
            // The new list is held against the collection while its items are made, and released
            // just before it is returned.
            list->IncRefCount();
            for (int32_t index : hull)
                list->Add(link.CreateInteger(index));
            list->DecRefCount();
            return list;
        };
        return;
    }
    RaiseLangRuntimeErrorFmt(43, {variable.Name});
}

}  // namespace vialtro
