// The profile's editing operations: stations with their ground points,
// merging and mirroring of PIs, the pavement-edge lines and the mandatory
// points.
#include "profile/model/lse.h"

#include "core/log.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "geometry/plane_geometry.h"
#include "profile/model/pi_flag.h"
#include "road/dia_place.h"
#include "road/road.h"

#include <cmath>

namespace vialtro {

namespace {

// Chainages within this are one.
constexpr double SameChainage = 0.0005;

bool EndsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

TMhkoPoint* TLse::AddSecMhkoPoint(bool Add2MLines, TMhkoLine* mmLine, double xth, double h)
{
    const int n = static_cast<int>(Sections.Count());
    const double start = StartKilometer();
    int I = -1;
    for (int i = 0; i < n; ++i) {
        const double xs = Sections[i]->x + start;
        if (std::abs(xs - xth) <= SameChainage)
            return nullptr;
        if (I < 0 && xs > xth)
            I = i;
    }
    const bool appended = I < 0;
    // The neighbours' chainages before the station goes in.
    const double p = !appended && I > 0 ? Sections[I - 1]->x + start : 0;
    const double nx = !appended ? Sections[I]->x + start : 0;
    TSection* s = NewSection(appended ? -1 : I);
    s->x = xth - start;
    const int at = appended ? n : I;
    TMhkoPoint* result = nullptr;
    if (mmLine) {
        result = mmLine->Addpoint(at, h, true);
        mmLine->SetLimitsInvalidated(true);
        mmLine->ReCalcLimits();
    }
    if (Add2MLines)
        for (const auto& line : MLines) {
            if (line.get() == mmLine)
                continue;
            TMhkoPointList& pts = line->Points;
            double y = 0;
            if (appended || at >= pts.Count())
                y = pts.Empty() ? 0 : pts.Last()->y;
            else if (at == 0)
                y = pts[0]->y;
            else {
                const double yp = pts[at - 1]->y, yn = pts[at]->y;
                y = nx == p ? yn : yp + (xth - p) * (yn - yp) / (nx - p);
            }
            line->Addpoint(at, y, true);
            line->SetLimitsInvalidated(true);
            line->ReCalcLimits();
        }
    return result;
}

void TLse::RemoveSecMhkoPoint(int Idx)
{
    if (Idx < 0 || Idx >= Sections.Count())
        return;
    for (const auto& line : MLines)
        if (Idx < line->Points.Count()) {
            line->Points.Delete(Idx);
            line->SetLimitsInvalidated(true);
        }
    Sections.Delete(Idx);
}

void TLse::RemoveSecMhkoPoint(double Xth)
{
    const double start = StartKilometer();
    for (int i = 0; i < Sections.Count(); ++i)
        if (std::abs(Sections[i]->x + start - Xth) <= SameChainage) {
            RemoveSecMhkoPoint(i);
            return;
        }
}

bool TLse::MergePolyPoints(TPolyLine* Poly, int n)
{
    // The tangents arriving at n and leaving n + 1 need PIs n - 1 to n + 2.
    if (!Poly || n < 1 || n + 2 >= Poly->PIList.Count())
        return false;
    const TLsePolyPI& a = *Poly->PIList[n - 1];
    const TLsePolyPI& b = *Poly->PIList[n];
    const TLsePolyPI& c = *Poly->PIList[n + 1];
    const TLsePolyPI& d = *Poly->PIList[n + 2];
    TRealPoint at;
    if (!LinesIntersection({a.x, a.y}, {b.x, b.y}, {d.x, d.y}, {c.x, c.y}, at) || !std::isfinite(at.xi) ||
        !std::isfinite(at.yi))
        return false;
    if (at.xi < b.x || at.xi > c.x)
        return false;
    const double R = (b.Radius() + c.Radius()) / 2;
    TUndo* undo = GetUndo();
    if (undo) {
        undo->NewBlock(TranslateText("Ενοποίηση με επόμενη κορυφή"));
        undo->AddAction(atModified, Poly);
    }
    Poly->PIList.Delete(n + 1);
    TLsePolyPI& pi = *Poly->PIList[n];
    pi.SetX(at.xi);
    pi.SetY(at.yi);
    pi._ArcRadius = R;
    Poly->CalcAllPIs();
    if (undo)
        undo->BlockDone();
    return true;
}

bool TLse::InvertLines(double EndKmPos)
{
    TPolyLine* line = Tex();
    if (!line)
        return false;
    const int32_t current = CurrentPoly();
    TPolyLine* temp = NewPLine();
    for (int64_t i = line->PIList.Count() - 1; i >= 0; --i) {
        const TLsePolyPI& src = *line->PIList[i];
        TLsePolyPI* p = temp->Addpoint(-1, EndKmPos - src.x, src.y);
        src.CloneObject(*p);
        p->x = EndKmPos - src.x;
        p->Flag->SetX(EndKmPos - src.Flag->x());
    }
    line->PIList.Clear();
    for (const auto& pi : temp->PIList) {
        TLsePolyPI* p = line->Addpoint(-1, pi->x, pi->y);
        pi->CloneObject(*p);
    }
    PLines.Delete(PLines.IndexOf(temp));
    // The temporary line never was the current one; the index stands.
    _CurrentPoly = current;
    line->CalcAllPIs();
    return true;
}

namespace {

TRoad* PlanRoadOf(const TProject* project, int32_t roadSetId)
{
    return project && project->Horiz ? dynamic_cast<TRoad*>(project->Horiz->RoadByRoadSetId(roadSetId)) : nullptr;
}

}  // namespace

TPolyLine* TLse::ProjectedPLine(const TRoad& road, const TRoad& other, const std::function<double(double)>& valueAt)
{
    TPolyLine* line = NewPLine();
    for (const auto& place : road.DiaPlaceList) {
        double sign = 0;
        const double s = other.KmPosOfMainRoadDiaplace(*place, sign);
        if (s == Undefined)
            continue;
        const double y = valueAt(s);
        if (y != Undefined)
            line->Addpoint(-1, place->KiloPos, y);
    }
    for (const auto& pi : line->PIList)
        pi->SetRadius(0);
    line->CalcAllPIs();
    return line;
}

TPolyLine* TLse::NewPLineFromLseRoad(TCloneable* ALse)
{
    const TRoad* road = PlanRoadOf(Project(), _RoadSetId);
    if (!road) {
        ShowMessageBox(TranslateText("Δεν βρέθηκε ο τρέχων δρόμος στην οριζοντιογραφία"), TMsgKind::Warning);
        return nullptr;
    }
    auto* other = dynamic_cast<TLse*>(ALse);
    const TRoad* otherRoad = other ? PlanRoadOf(Project(), other->RoadSetId()) : nullptr;
    if (!otherRoad) {
        ShowMessageBox(TranslateText("Δεν βρέθηκε ο δρόμος για την επιλεγμένη Μηκοτομή στην οριζοντιογραφία"),
                       TMsgKind::Warning);
        return nullptr;
    }
    TPolyLine* grade = other->Tex();
    if (!grade) {
        ShowMessageBox(TranslateTextFmt("Δεν υπάρχει τρέχουσα πολυγωνική για τον δρόμο \"%s\"", {otherRoad->Name()}),
                       TMsgKind::Warning);
        return nullptr;
    }
    return ProjectedPLine(*road, *otherRoad, [grade](double s) {
        double y = Undefined;
        return grade->Curve.YatX(s, y) != -1 ? y : Undefined;
    });
}

TPolyLine* TLse::NewPLineFromOrzRoad(TCloneable* Dromos)
{
    const TRoad* road = PlanRoadOf(Project(), _RoadSetId);
    if (!road) {
        ShowMessageBox(TranslateText("Δεν βρέθηκε ο τρέχων δρόμος στην οριζοντιογραφία"), TMsgKind::Warning);
        return nullptr;
    }
    const auto* other = dynamic_cast<const TRoad*>(Dromos);
    const TRoadSet* set = other ? other->GetRoadSet() : nullptr;
    const auto* diagrams = set ? dynamic_cast<const ILseDiagrams*>(set->Diagrammata.get()) : nullptr;
    if (!other || !diagrams || !diagrams->HasDiagram(0)) {
        ShowMessageBox(TranslateTextFmt("Δεν βρέθηκε το διάγραμμα μηκοτομής για το δρόμο \"%s\" στην οριζοντιογραφία",
                                        {other ? other->Name() : std::string()}),
                       TMsgKind::Warning);
        return nullptr;
    }
    return ProjectedPLine(*road, *other, [diagrams](double s) { return diagrams->ValueAt(0, s); });
}

void TLse::UpdateOdostrLinesForHorizRoad(TPolyLine* Poly, TCloneable* Road)
{
    auto* road = dynamic_cast<TRoad*>(Road);
    if (!Poly || !road)
        return;
    TUndo* undo = GetUndo();
    const bool recording = undo && undo->StartedBlock();
    for (int64_t i = MLines.Count() - 1; i >= 0; --i) {
        TMhkoLine* line = MLines[i];
        if (!EndsWith(line->Props.Name, "_Left") && !EndsWith(line->Props.Name, "_Right"))
            continue;
        if (recording)
            undo->AddAction(atDeleted, line);  // taken out, kept by the history
        else
            RemoveItem(line);
    }
    const std::string name = TranslateText("Οδόστρωμα");
    TMhkoLine* left = NewMLine();
    TMhkoLine* right = NewMLine();
    left->Props.Name = name + "_Left";
    right->Props.Name = name + "_Right";
    left->Props.Color = right->Props.Color = 0x808080;
    for (const auto& place : road->DiaPlaceList) {
        double e = 0;
        if (Poly->Curve.YatX(place->KiloPos, e) != -1) {
            left->Addpoint(-1, e + place->OdoUserLeft * place->OdoEpiklLeft / 100, true);
            right->Addpoint(-1, e + place->OdoUserRight * place->OdoEpiklRight / 100, true);
        } else {
            left->Addpoint(-1, -100, false);
            right->Addpoint(-1, -100, false);
        }
    }
    if (recording) {
        undo->AddAction(atCreated, left);
        undo->AddAction(atCreated, right);
    }
}

void TLse::UpdateOdostrLines(TPolyLine* Poly)
{
    TProject* project = Project();
    TCloneable* road = project && project->Horiz ? project->Horiz->RoadByRoadSetId(_RoadSetId) : nullptr;
    if (!road) {
        ShowMessageBox(TranslateText("Δεν βρέθηκε ο τρέχων δρόμος στην οριζοντιογραφία"), TMsgKind::Warning);
        return;
    }
    TUndo* undo = GetUndo();
    if (undo) {
        undo->NewBlock(TranslateText("Γραμμές οδοστρώματος"));
        undo->AddAction(atModified, Poly);
    }
    UpdateOdostrLinesForHorizRoad(Poly, road);
    if (undo)
        undo->BlockDone();
}

TMandatoryPoint* TLse::NewMandatoryPoint()
{
    auto p = std::make_unique<TMandatoryPoint>(this);
    p->fCaption = TranslateTextFmt("Υπ. σημείο %s", {std::to_string(MandatoryPoints.Count() + 1)});
    return MandatoryPoints.Add(std::move(p));
}

void TLse::DelMandatoryPointsWithCaption(const std::string& s)
{
    for (int64_t i = MandatoryPoints.Count() - 1; i >= 0; --i)
        if (MandatoryPoints[i]->fCaption == s)
            MandatoryPoints[i]->DeleteItem();
}

TMandatoryPoint* TLse::ReNewMandatoryPoint(const std::string& s)
{
    DelMandatoryPointsWithCaption(s);
    auto p = std::make_unique<TMandatoryPoint>(this);
    p->fCaption = s;
    return MandatoryPoints.Add(std::move(p));
}

void TLse::DelAllMandatoryPoints()
{
    for (int64_t n = MandatoryPoints.Count(); n > 0; --n)
        MandatoryPoints[0]->DeleteItem();
}

}  // namespace vialtro
