#include "road/alignment_elements.h"

#include "core/log.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <cmath>

namespace vialtro {

const std::vector<std::string>& AlignmentPatterns()
{
    static const std::vector<std::string> patterns = {"LSCSL", "LSCL", "LSCS", "LCSL", "LCL", "LCS",
                                                      "SCSL",  "SCL",  "SCS",  "LSC",  "LC",  "SC",
                                                      "CSL",   "CL",   "CS",   "C",    "L"};
    return patterns;
}

namespace {

// The kind letters of the elements from i to i + n - 1 (as many as exist).
std::string Letters(const TAlignmentElements& elements, int i, int n)
{
    std::string out;
    const int count = static_cast<int>(elements.size());
    for (int k = i; k < count && k < i + n; ++k)
        if (const char c = elements[k] ? elements[k]->KindLetter() : 0)
            out += c;
    return out;
}

bool Finite(double v) { return std::isfinite(v); }

// Whether the builder can use the element: finite points, and for an arc a
// finite positive radius and centre, for a spiral a finite positive length
// and a finite tangent point.
bool UsableElement(const TAlignmentBase& e)
{
    if (!Finite(e.StartX) || !Finite(e.StartY) || !Finite(e.EndX) || !Finite(e.EndY))
        return false;
    if (const auto* c = dynamic_cast<const TAlignmentCurve*>(&e))
        return Finite(c->Radius) && c->Radius > 0 && Finite(c->CenterX) && Finite(c->CenterY);
    if (const auto* s = dynamic_cast<const TAlignmentSpiral*>(&e))
        return Finite(s->Length) && s->Length > 0 && Finite(s->PIX) && Finite(s->PIY);
    return true;
}

double RadiusOf(const TAlignmentBase* e)
{
    const auto* c = dynamic_cast<const TAlignmentCurve*>(e);
    return c ? c->Radius : 0;
}

// The outer tangent of a group's first element (P1, P2) or of its last one
// (P3, P4).
void FirstTangent(const TAlignmentBase& e, TRealPoint& p1, TRealPoint& p2)
{
    p1 = {e.StartX, e.StartY};
    if (const auto* c = dynamic_cast<const TAlignmentCurve*>(&e))
        p2 = PolarPoint(p1, c->Radius, PointBearing({c->CenterX, c->CenterY}, p1) + 90);
    else if (const auto* s = dynamic_cast<const TAlignmentSpiral*>(&e))
        p2 = {s->PIX, s->PIY};
    else
        p2 = {e.EndX, e.EndY};
}

void LastTangent(const TAlignmentBase& e, TRealPoint& p3, TRealPoint& p4)
{
    if (const auto* c = dynamic_cast<const TAlignmentCurve*>(&e)) {
        p3 = {e.EndX, e.EndY};
        p4 = PolarPoint(p3, c->Radius, PointBearing({c->CenterX, c->CenterY}, p3) - 90);
    } else if (const auto* s = dynamic_cast<const TAlignmentSpiral*>(&e)) {
        p3 = {e.EndX, e.EndY};
        p4 = {s->PIX, s->PIY};
    } else {
        p3 = {e.StartX, e.StartY};
        p4 = {e.EndX, e.EndY};
    }
}

bool Near(TRealPoint a, TRealPoint b, double tol) { return std::hypot(a.xi - b.xi, a.yi - b.yi) < tol; }

// A vertex with no curve of its own, or the vertex of a curve group whose
// elements are set afterwards: clothoid-arc-clothoid with zeroed elements.
// False when it falls on the previous vertex.
bool AppendVertex(TRoad& road, double x, double y, TRoadPI*& pi)
{
    if (road.PICount() > 0) {
        const TRoadPI* last = road.iPI(road.PICount() - 1);
        if (std::fabs(last->X - x) < 0.001 && std::fabs(last->Y - y) < 0.001)
            return false;
    }
    pi = road.NewPI();
    pi->X = x;
    pi->Y = y;
    pi->KorType = KorClassic;
    pi->ZeroedElements();
    return true;
}

// The radius, spiral lengths and parameters of a group's vertex.
void SetGroupElements(TRoadPI& pi, const TAlignmentElements& elements, int i, int n)
{
    bool afterCurve = false;
    for (int k = i; k < i + n; ++k) {
        const TAlignmentBase* e = elements[k].get();
        if (const auto* c = dynamic_cast<const TAlignmentCurve*>(e)) {
            if (auto* arc = dynamic_cast<TCycleElement*>(pi.Element(1)))
                arc->R = c->Radius;
            afterCurve = true;
        } else if (const auto* s = dynamic_cast<const TAlignmentSpiral*>(e)) {
            const double R = afterCurve ? RadiusOf(k > 0 ? elements[k - 1].get() : nullptr)
                                        : RadiusOf(k + 1 < static_cast<int>(elements.size()) ? elements[k + 1].get()
                                                                                            : nullptr);
            if (auto* kloth = dynamic_cast<TKlothElement*>(pi.Element(afterCurve ? 2 : 0))) {
                kloth->R = R;
                kloth->L = s->Length;
                kloth->A = std::sqrt(s->Length * R);
            }
        }
    }
}

}  // namespace

int MatchAlignmentPattern(const TAlignmentElements& elements, int i)
{
    const auto& patterns = AlignmentPatterns();
    for (int p = 0; p < static_cast<int>(patterns.size()); ++p)
        if (Letters(elements, i, static_cast<int>(patterns[p].size())) == patterns[p])
            return p;
    return -1;
}

int32_t BuildRoadFromAlignmentElements(TProject& project, const TAlignmentElements& elements,
                                       const std::string& roadName, const std::string& description,
                                       double startStation)
{
    auto* plan = dynamic_cast<THoriz*>(project.Horiz.get());
    const int count = static_cast<int>(elements.size());
    TRoad* road = nullptr;

    // The partly built road goes, the message names the letters from i.
    auto refuse = [&](int i, const std::string& why) -> int32_t {
        // A road never made: it goes with its set, as no step of the
        // history and with no question, its set's id given back.
        if (road)
            plan->RemoveRoadAndRoadSet(*road);
        const std::string text = TranslateText("Άγνωστη ακολουθία καμπυλών") + ": " + Letters(elements, i, 4);
        if (RoadServices().ActiveFormMessage)
            RoadServices().ActiveFormMessage(project, text);
        LogLine("Import road from axis problem on " + Letters(elements, i, count) + ", point" + "=" +
                std::to_string(i) + why);
        return -1;
    };

    if (!plan)
        return -1;
    int i = 0;
    while (i < count) {
        const int p = MatchAlignmentPattern(elements, i);
        if (p < 0)
            return refuse(i, "");
        const std::string& pattern = AlignmentPatterns()[p];
        const int n = static_cast<int>(pattern.size());
        for (int k = i; k < i + n; ++k)
            if (!UsableElement(*elements[k]))
                return refuse(i, ", element " + std::to_string(k) + " not usable");
        if (!road) {
            road = plan->NewRoad(true);
            TRoadSet* set = project.Manager ? project.Manager->RoadSetById(road->RoadSetID) : nullptr;
            if (set && !roadName.empty())
                set->Name = roadName;
            if (!description.empty())
                road->Options.RoadDescription = description;
            if (set)
                set->Options.StartKilometer = startStation;
        }
        TRoadPI* pi = nullptr;
        if (pattern.front() == 'L' && !AppendVertex(*road, elements[i]->StartX, elements[i]->StartY, pi))
            return refuse(i, ", coinciding vertices");
        if (n > 1) {
            TRealPoint p1, p2, p3, p4;
            FirstTangent(*elements[i], p1, p2);
            LastTangent(*elements[i + n - 1], p3, p4);
            TRealPoint v = p3;
            if (Near(p1, p2, 1e-5))
                v = p3;
            else if (Near(p3, p4, 1e-5))
                v = p1;
            else
                SegmentsCrossPointXY(p1.xi, p1.yi, p2.xi, p2.yi, p3.xi, p3.yi, p4.xi, p4.yi, 1e-6, v.xi, v.yi);
            // Parallel outer tangents have no crossing: such a vertex would
            // break the road, so the group is refused.
            if (v.xi == Undefined || v.yi == Undefined || !Finite(v.xi) || !Finite(v.yi)) {
                LogLine("AddPI fail");
                return refuse(i, ", parallel tangents");
            }
            if (!AppendVertex(*road, v.xi, v.yi, pi))
                return refuse(i, ", coinciding vertices");
            SetGroupElements(*pi, elements, i, n);
        }
        if (i + n - 1 >= count - 1) {
            const TAlignmentBase& last = *elements[count - 1];
            if (!AppendVertex(*road, last.EndX, last.EndY, pi))
                return refuse(i, ", coinciding vertices");
            road->Calculate();
            return road->RoadSetID;
        }
        i += n;
    }
    return road ? road->RoadSetID : -1;
}

}  // namespace vialtro
