/*
 * Turns section definitions picked from a drawing into sections of a set. MakeSectionsFromDxf
 * checks the definitions as a whole, then takes them one at a time through the chainage and layer
 * tests, has the set make a section and sends the lines to its curves. Lines of a definition added
 * as a drawing go straight to curves, the others by layer mapping, through JoinCommonEndLines and
 * CurveForWork. DxfLineToCurve does the change of coordinates in both cases. Joining works on
 * clones, so the definitions come out unchanged.
 */
#include "sections/dxf_section_maker.h"

#include <algorithm>

#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/project.h"
#include "road/horiz.h"
#include "road/road.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/dxf_sections.h"
#include "sections/sec_set.h"

#include <cmath>

namespace vialtro {

namespace {

// The tolerance holds for x and y separately, not for the distance. Points 0.000008 apart in both
// directions match, though they lie about 0.0000113 from each other.
bool Same(const TDxfPoint& a, const TDxfPoint& b)
{
    return std::fabs(a.x - b.x) <= DxfJoinTolerance && std::fabs(a.y - b.y) <= DxfJoinTolerance;
}

// The drop counts apply in the order of travel, after any reversal: points A, B, C reversed with
// dropFirst 1 append B, A. A line with fewer points than are to be dropped adds nothing.
void Append(TDxfLine& to, const TDxfLine& from, bool reversed, size_t dropFirst, size_t dropLast)
{
    const size_t n = from.Points.size();
    if (n < dropFirst + dropLast)
        return;
    for (size_t k = dropFirst; k + dropLast < n; ++k) {
        const TDxfPoint& p = *from.Points[reversed ? n - 1 - k : k];
        to.AddPoint(p.x, p.y);
    }
}

// The union of two lines whose ends meet; nothing when none do.
std::unique_ptr<TDxfLine> Joined(const TDxfLine& a, const TDxfLine& b)
{
    // front() and back() below are undefined on an empty vector.
    if (a.Points.empty() || b.Points.empty())
        return nullptr;
    const TDxfPoint &p = *a.Points.front(), &q = *a.Points.back();
    const TDxfPoint &r = *b.Points.front(), &s = *b.Points.back();
    auto out = std::make_unique<TDxfLine>();
    out->LayerName = a.LayerName;
    // The first pair of ends that meets decides, and the second Append drops the shared point so
    // that it appears once. Lines A-B and A-C give C-A-B; A-B and B-C give A-B-C. When both pairs
    // of ends meet, the result is a closed line whose first and last points coincide.
    if (Same(p, r)) {
        Append(*out, b, true, 0, 0);
        Append(*out, a, false, 1, 0);
    } else if (Same(p, s)) {
        Append(*out, b, false, 0, 0);
        Append(*out, a, false, 1, 0);
    } else if (Same(q, r)) {
        Append(*out, a, false, 0, 0);
        Append(*out, b, false, 1, 0);
    } else if (Same(q, s)) {
        Append(*out, a, false, 0, 0);
        Append(*out, b, true, 1, 0);
    } else {
        return nullptr;
    }
    return out;
}

}  // namespace

void JoinCommonEndLines(std::vector<std::unique_ptr<TDxfLine>>& Lines)
{
    // The search starts afresh after a join, because the indices have changed and the union may
    // meet a line already passed over. It ends because a join leaves one line fewer. AB, CD, BC
    // become CD, ABC and then ABCD.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i + 1 < Lines.size() && !joined; ++i)
            for (size_t j = i + 1; j < Lines.size() && !joined; ++j)
                if (std::unique_ptr<TDxfLine> u = Joined(*Lines[i], *Lines[j])) {
                    // j lies after i, so erasing it first leaves i pointing at the right line.
                    Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(j));
                    Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(i));
                    Lines.push_back(std::move(u));
                    joined = true;
                }
    }
}

bool DxfLineToCurve(const TDiatFromDxf& Definition, const TDxfLine& Line, TCurve& Curve)
{
    // Tested before the first point, so a failure leaves the curve as it was. SectionPoint applies
    // the same test to the same scales, so it doesn't stop halfway through a line.
    if (!Definition.CheckScales().empty())
        return false;
    for (const auto& p : Line.Points) {
        double x = 0, y = 0;
        if (!Definition.SectionPoint(p->x, p->y, x, y))
            return false;
        Curve.NewPoint(-1, 1, x, y, 0);
    }
    return true;
}

// Works 1 and 2 use the curve the section supplies, so further lines of those works add their
// points to what is there. Codes without a case get a new curve per call. Callers test the result
// for null.
TCurve* CurveForWork(TDiatomh& Section, int32_t Work)
{
    switch (Work) {
    case 1: return Section.Fys();
    case 2: return Section.Tex();
    case 3:
        if (TCurve* c = Section.Fyt())
            return c;
        return Section.NewCurveByEKS(3, 0, 0);
    default: return Section.NewCurveByEKS(Work, 0, 0);
    }
}

TDxfSectionsOutcome MakeSectionsFromDxf(TSec& Set, const std::vector<std::unique_ptr<TDiatFromDxf>>& Definitions,
                                        const TDxfLayerList& Layers)
{
    TDxfSectionsOutcome out;
    // Checked whole first: a fault in any definition makes nothing.
    for (const auto& d : Definitions) {
        // A name made of blanks counts as empty.
        if (TrimBlanks(d->TargetName).empty()) {
            out.Error = TranslateText("Το όνομα της διατομής δεν μπορεί να είναι κενό.");
            return out;
        }
        if (std::string why = d->CheckScales(); !why.empty()) {
            out.Error = d->TargetName + ": " + why;
            return out;
        }
    }
    // The plan's road of the set bounds its chainages; a set whose road the
    // project lacks is not bounded.
    const TProject* project = Set.Project();
    const auto* plan = project ? dynamic_cast<const THoriz*>(project->Horiz.get()) : nullptr;
    // A null road, for want of a project, a plan or a matching road, switches off the bounds test
    // below.
    const TRoad* road = plan ? plan->RoadByRoadSetID(Set.RoadSetId()) : nullptr;
    const double start = Set.SetStartKilometer();
    for (const auto& d : Definitions) {
        constexpr double tolerance = 0.0005;
        // Written as a negated range, so a chainage that is not a number is refused as well. With
        // start 1000 and a road 500 long, about 999.9995 to 1500.0005 is accepted.
        if (road && !(d->TargetKmPos >= start - tolerance && d->TargetKmPos <= start + road->EndXth() + tolerance)) {
            out.Outside.push_back(TranslateTextFmt(
                "Η διατομή %s δεν αποθηκεύτηκε: η Χ.Θ. %s είναι εκτός δρόμου (%s έως %s).",
                {d->TargetName, ChainageText(d->TargetKmPos), ChainageText(start), ChainageText(start + road->EndXth())}));
            continue;
        }
        if (Set.SecIndex.KmPosExist(d->TargetKmPos, tolerance) >= 0) {
            out.Notes.push_back(TranslateTextFmt("Υπάρχει άλλη διατομή στη Χ.Θ. %s.", {ChainageText(d->TargetKmPos)}));
            continue;
        }
        // Layer names must match exactly, including upper and lower case.
        const auto mapped = [&Layers](const TDxfLine& Line) {
            for (int32_t m = 0; m < Layers.Count(); ++m)
                if (const TDxfLayerItem* map = Layers.Layer(m); map && map->LayerName == Line.LayerName)
                    return true;
            return false;
        };
        // A definition added as a drawing needs just one line; otherwise one line on a mapped
        // layer is enough. The test stands before NewDiatByKmPos, so a skipped definition leaves
        // no empty section in the set.
        if (d->AddAsDrawing ? d->LineList.empty()
                            : std::none_of(d->LineList.begin(), d->LineList.end(),
                                           [&](const auto& line) { return mapped(*line); })) {
            out.Empty.push_back(TranslateTextFmt(
                "Η διατομή %s δεν αποθηκεύτηκε: καμία γραμμή της δεν βρίσκεται σε αντιστοιχισμένο επίπεδο.",
                {d->TargetName}));
            continue;
        }
        TDiatomh* section = nullptr;
        if (!Set.NewDiatByKmPos(d->TargetName, d->TargetKmPos, DiaMode::dmIndexed, section) || !section)
            continue;
        // The drawing's section, not the plan's.
        section->HandEdited = true;
        ++out.Made;
        if (d->AddAsDrawing) {
            // Here the lines are neither joined nor matched to layers, and go to separate curves
            // of code 16.
            for (const auto& line : d->LineList)
                if (TCurve* c = section->NewCurveByEKS(16, 0, 0))
                    DxfLineToCurve(*d, *line, *c);
            continue;
        }
        // The outer loop runs over the mappings, so a layer mapped to two works sends its lines to
        // both.
        for (int32_t m = 0; m < Layers.Count(); ++m) {
            const TDxfLayerItem* map = Layers.Layer(m);
            if (!map)
                continue;
            // Clones, because joining destroys the lines it merges, and a later mapping may need
            // the same ones. Since the list holds lines of one layer, lines of different layers
            // are not joined.
            std::vector<std::unique_ptr<TDxfLine>> lines;
            for (const auto& line : d->LineList)
                if (line->LayerName == map->LayerName)
                    lines.emplace_back(line->Clone());
            if (map->JoinEndPoints)
                JoinCommonEndLines(lines);
            for (const auto& line : lines)
                if (TCurve* c = CurveForWork(*section, map->TaskId))
                    DxfLineToCurve(*d, *line, *c);
        }
    }
    return out;
}

}  // namespace vialtro
