#include "updates/profile_plan_updates.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/prefs.h"
#include "document/project.h"
#include "document/road_set.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "profile/model/lse.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/poly_line.h"
#include "profile/model/mhko_line.h"
#include "profile/model/section.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "terrain/terrain.h"
#include "terrain/terrain_path.h"
#include "terrain/terrain_set.h"
#include "updates/update_messages.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vialtro {

namespace {

constexpr uint32_t ppGround = 1u << 2, ppGrade = 1u << 5, ppPavementEdges = 1u << 6, ppDeckEdges = 1u << 7,
                   ppStructures = 1u << 10, ppSilent = 1u << 12, ppNewGroundLine = 1u << 16,
                   ppKeepPlaces = 1u << 20;

// The names of an edge line, as its header carries them.
struct TEdgeNames {
    const char* Name;
    const char* AxisName;
    const char* Layer;
    const char* AxisLayer;
};
const TEdgeNames PavementLeft{"Αριστ. Οριογραμμή Οδ.", "Υψόμ. Αριστ. Οριογρ. Οδ.", "ODO_BOUNDARY_L",
                              "ODO_BOUNDARY_L_AXIS"};
const TEdgeNames PavementRight{"Δεξιά Οριογραμμή Οδ.", "Υψόμ. Δεξ. Οριογρ. Οδ.", "ODO_BOUNDARY_R",
                               "ODO_BOUNDARY_R_AXIS"};
const TEdgeNames DeckLeft{"Αριστ. Οριογραμμή Κατ.", "Υψόμ. Αριστ. Οριογρ. Κατ.", "KAT_BOUNDARY_L",
                          "KAT_BOUNDARY_L_AXIS"};
const TEdgeNames DeckRight{"Δεξιά Οριογραμμή Κατ.", "Υψόμ. Δεξ. Οριογρ. Κατ.", "KAT_BOUNDARY_R",
                           "KAT_BOUNDARY_R_AXIS"};

void Name(TMhkoLine& Line, const TEdgeNames& Names)
{
    Line.Props.Name = TranslateText(Names.Name);
    Line.Props.AxisName = TranslateText(Names.AxisName);
    Line.Props.Layer = Names.Layer;
    Line.Props.AxisLayer = Names.AxisLayer;
}

// Deletes every ground line but the new ones whose name is one of the two.
void DeleteNamed(TLse& Lse, const TEdgeNames& A, const TEdgeNames& B, const TMhkoLine* KeepA,
                 const TMhkoLine* KeepB)
{
    const std::string a = TranslateText(A.Name), b = TranslateText(B.Name);
    for (int64_t i = Lse.MLines.Count(); i-- > 0;) {
        TMhkoLine* line = Lse.MLines[i];
        if (line == KeepA || line == KeepB || (line->Props.Name != a && line->Props.Name != b))
            continue;
        Lse.MLines.Delete(i);
        if (Lse.CurrentMhko > i)
            --Lse.CurrentMhko;
        else if (Lse.CurrentMhko == i)
            Lse.CurrentMhko = Lse.MLines.Count() > 0 ? 0 : -1;
    }
}

// A ground line that no terrain gives, with its heights at the old stations.
struct TCarriedLine {
    TMhkoLine* Line = nullptr;
    std::vector<TCarriedHeight> Heights;
};

// The ground of one line at its stations, with the last good height carried
// over a station without terrain.
struct TSampler {
    TTerrain* Terrain = nullptr;
    int32_t SeedTriangle = -1;

    bool AtPoint(double X, double Y, TMhkoLine* Line, double& Carry)
    {
        if (!Line)
            return true;
        double z = 0;
        bool found = false;
        if (Terrain && Terrain->TerrainMode != 0) {
            found = Terrain->DEM2.GetZFromXY(X, Y, z);
        } else if (Terrain) {
            const int32_t t = Terrain->GetTriangleFromXYWithTree(X, Y, SeedTriangle);
            if (t >= 0) {
                SeedTriangle = t;
                z = Terrain->GetZFromTriangle(X, Y, t);
                found = true;
            }
        }
        if (found)
            Carry = z;
        Line->Addpoint(-1, found ? z : Carry, found);
        return found;
    }

    // At parameter T along the projected points of the terrain's path.
    static bool Projected(const TTerrainPath& Path, double T, TMhkoLine* Line, double& Carry)
    {
        if (!Line)
            return true;
        bool found = false;
        double z = 0;
        const int32_t n = Path.PointCount;
        if (n == 1) {
            if (std::fabs(Path.Point[0].U - T) <= 0.00001)
                found = true, z = Path.Point[0].Z;
        } else {
            for (int32_t i = 0; i + 1 < n && !found; ++i) {
                const TTerrainPathPoint& b = Path.Point[size_t(i)];
                const TTerrainPathPoint& c = Path.Point[size_t(i + 1)];
                if (std::fabs(b.U - T) <= 0.00001)
                    found = true, z = b.Z;
                else if (std::fabs(c.U - T) <= 0.00001)
                    found = true, z = c.Z;
                else if (b.U < T && T < c.U)
                    found = true, z = b.Z + (c.Z - b.Z) * (T - b.U) / (c.U - b.U);
            }
        }
        if (found)
            Carry = z;
        Line->Addpoint(-1, found ? z : Carry, found);
        return found;
    }
};

double Radians(double Degrees) { return Degrees * std::numbers::pi / 180.0; }

// The terrain of the set with this name, none when no terrain has it.
TTerrain* TerrainNamed(const TTerrainSet* Terrains, const std::string& Name)
{
    if (!Terrains || Name.empty())
        return nullptr;
    for (const auto& t : Terrains->Terrains)
        if (t && t->Name == Name)
            return t.get();
    return nullptr;
}

// The grade diagram's first point at Start and its last at End: a point
// inside the road moves out along its grade, the points beyond cut at
// the road's end on theirs.
void ReachRoadEnds(TDiagramma& Grade, bool FromStart, double Start, bool ToEnd, double End)
{
    const auto along = [](const TDiagrammaPoint& a, const TDiagrammaPoint& b, double x) {
        return b.X != a.X ? a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X) : a.Y;
    };
    if (FromStart) {
        while (Grade.Count() > 2 && Grade.iPoint(1)->X <= Start)
            Grade.DeletePoint(0);
        TDiagrammaPoint& first = *Grade.Point(0);
        first.Y = along(first, *Grade.iPoint(1), Start);
        first.X = Start;
    }
    if (ToEnd) {
        while (Grade.Count() > 2 && Grade.iPoint(Grade.Count() - 2)->X >= End)
            Grade.DeletePoint(Grade.Count() - 1);
        const int32_t n = Grade.Count();
        TDiagrammaPoint& last = *Grade.Point(n - 1);
        last.Y = along(*Grade.iPoint(n - 2), last, End);
        last.X = End;
    }
}

}  // namespace

double ChainageOnAxis(const std::vector<TAxisPlace>& Axis, double X, double Y)
{
    for (const TAxisPlace& p : Axis)
        if (std::hypot(X - p.X, Y - p.Y) < 1e-6)
            return p.x;
    if (Axis.size() == 1)
        return Axis[0].x;
    double best = std::numeric_limits<double>::infinity(), chainage = 0;
    for (size_t i = 1; i < Axis.size(); ++i) {
        const TAxisPlace &a = Axis[i - 1], &b = Axis[i];
        const double dx = b.X - a.X, dy = b.Y - a.Y, l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((X - a.X) * dx + (Y - a.Y) * dy) / l2, 0.0, 1.0) : 0.0;
        const double d = std::hypot(X - (a.X + dx * t), Y - (a.Y + dy * t));
        if (d < best) {
            best = d;
            chainage = a.x + (b.x - a.x) * t;
        }
    }
    return chainage;
}

std::vector<TCarriedHeight> CarryToStations(const std::vector<TAxisPlace>& OldAxis,
                                            const std::vector<double>& OldStations,
                                            const std::vector<TCarriedHeight>& Heights,
                                            const std::vector<TAxisPlace>& New)
{
    std::vector<TCarriedHeight> result(New.size());
    const size_t n = std::min(OldStations.size(), Heights.size());
    if (n == 0)
        return result;
    // The height of the old line at an old chainage, between its points;
    // at a point its own height, beyond its ends the end heights.
    const auto heightAt = [&](double x) -> TCarriedHeight {
        if (x <= OldStations[0])
            return Heights[0];
        for (size_t i = 1; i < n; ++i) {
            if (x > OldStations[i])
                continue;
            if (x == OldStations[i])
                return Heights[i];
            const double w = (x - OldStations[i - 1]) / (OldStations[i] - OldStations[i - 1]);
            return {Heights[i - 1].y + (Heights[i].y - Heights[i - 1].y) * w,
                    Heights[i - 1].Valid && Heights[i].Valid};
        }
        return Heights[n - 1];
    };
    for (size_t k = 0; k < New.size(); ++k)
        result[k] = heightAt(OldAxis.empty() ? New[k].x : ChainageOnAxis(OldAxis, New[k].X, New[k].Y));
    return result;
}

bool UpdateProfileFromPlan(TProject& Project, int32_t RoadSetId, uint32_t Options, std::vector<std::string>* Messages)
{
    if (Options == 0)
        return false;
    TRoadSet* set = Project.Manager ? Project.Manager->RoadSetById(RoadSetId) : nullptr;
    if (!set) {
        ReportUpdateMessage(TranslateTextFmt("Δεν βρέθηκε RoadSet με RoadSetid = %s", {std::to_string(RoadSetId)}),
                            Messages, TMsgKind::Error);
        return false;
    }
    auto* road = Project.Horiz ? dynamic_cast<TRoad*>(Project.Horiz->RoadByRoadSetId(RoadSetId)) : nullptr;
    if (!road) {
        ReportUpdateMessage(TranslateTextFmt("Δεν βρέθηκε δρόμος με id %s", {std::to_string(RoadSetId)}), Messages,
                            TMsgKind::Error);
        return false;
    }
    if (road->DiaPlaceList.empty()) {
        ReportUpdateMessage(TranslateText("Ο επιλεγμένος δρόμος δεν έχει διατομές."), Messages, TMsgKind::Error);
        return false;
    }
    bool ground = Options & (ppGround | ppNewGroundLine);
    bool grade = Options & ppGrade;
    bool pavement = Options & ppPavementEdges, deck = Options & ppDeckEdges;
    const bool structures = Options & ppStructures, newLine = Options & ppNewGroundLine;

    auto* lse = set->LseExists ? dynamic_cast<TLse*>(Project.LseByRoadSetId(RoadSetId)) : nullptr;
    // Whether the grade line reached the road's start and end before the
    // edit: then it reaches the new ones too.
    bool gradeFromStart = false, gradeToEnd = false;
    if (const TPolyLine* old = lse && lse->CurrentPoly() >= 0 ? lse->Tex() : nullptr;
        old && old->PIList.Count() > 1 && lse->Sections.Count() > 0) {
        gradeFromStart = old->PIList[0]->x <= lse->Sections[0]->x + 0.001;
        gradeToEnd = old->PIList[old->PIList.Count() - 1]->x >= lse->Sections[lse->Sections.Count() - 1]->x - 0.001;
    }
    bool stationsDiffer = true;
    if (lse) {
        stationsDiffer = static_cast<int64_t>(road->DiaPlaceList.size()) != lse->Sections.Count();
        for (size_t i = 0; !stationsDiffer && i < road->DiaPlaceList.size(); ++i) {
            const TDiaPlace& p = *road->DiaPlaceList[i];
            const TSection& s = *lse->Sections[int64_t(i)];
            stationsDiffer = std::fabs(p.KiloPos - s.x) > 0.0005 || p.Name != s.Name;
        }
    } else {
        ground = grade = true;
    }
    if (stationsDiffer && !ground) {
        ReportUpdateMessage(TranslateText("Η Οριζοντιογραφία με την Μηκοτομή δεν έχουν τις ίδιες διατομές.#13Πρέπει "
                                          "να επιλέξετε και την ενημέρωση εδάφους."),
                            Messages, TMsgKind::Error);
        return false;
    }
    if (!(Options & ppSilent)) {
        std::string question =
            TranslateTextFmt("Θέλετε να γίνει ενημέρωση της Μηκοτομής του δρόμου \"%s\" με", {road->Name()});
        const std::pair<bool, const char*> parts[] = {{ground, "έδαφος"},
                                                      {grade, "πολυγωνική"},
                                                      {pavement, "έδαφος οριογρ. οδοστρώματος"},
                                                      {deck, "έδαφος οριογρ. καταστρώματος"},
                                                      {structures, "τεχνικά"}};
        for (const auto& [on, word] : parts)
            if (on)
                question += " " + TranslateText(word) + ",";
        // The language's question mark (";" in Greek) in place of the last
        // character.
        if (!question.empty()) {
            size_t last = question.size() - 1;
            while (last > 0 && (static_cast<unsigned char>(question[last]) & 0xC0) == 0x80)
                --last;
            question.erase(last);
            question += TranslateText(";");
        }
        if (ShowMessageBoxEx(question, TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
            return false;
    }

    auto* terrains = dynamic_cast<TTerrainSet*>(Project.TerrainSet.get());
    TTerrain* terrain = terrains ? terrains->CurrentTerrain : nullptr;
    TMhkoLine* groundLine = nullptr;
    // The profile's stations, and the old axis: the stations the design was
    // made on with their places, when they are the profile's.
    std::vector<double> oldStations;
    std::vector<TAxisPlace> oldAxis;
    if (lse) {
        for (int64_t i = 0; i < lse->Sections.Count(); ++i)
            oldStations.push_back(lse->Sections[i]->x);
        if (const TRoadSetDesign* design = set->Design())
            oldAxis = design->KeptStations();
        bool same = oldAxis.size() == oldStations.size();
        for (size_t i = 0; same && i < oldAxis.size(); ++i)
            same = std::fabs(oldAxis[i].x - oldStations[i]) <= 0.0005;
        if (!same)
            oldAxis.clear();
    }
    // A plan edit changes the ground only where the road moved: the heights
    // every line had, kept for the stations at the same place.
    std::vector<std::pair<TMhkoLine*, std::vector<TCarriedHeight>>> before;
    if (lse && ground && (Options & ppKeepPlaces) && !oldAxis.empty())
        for (int64_t i = 0; i < lse->MLines.Count(); ++i) {
            TMhkoLine* line = lse->MLines[i];
            std::vector<TCarriedHeight>& heights = before.emplace_back(line, std::vector<TCarriedHeight>{}).second;
            for (int64_t k = 0; k < line->Points.Count(); ++k)
                heights.push_back({line->Points[k]->y, line->Points[k]->Valid});
        }
    std::vector<TCarriedLine> carried;
    std::vector<std::pair<TMhkoLine*, TTerrain*>> resampled;
    TMhkoLine *pavementL = nullptr, *pavementR = nullptr, *deckL = nullptr, *deckR = nullptr;
    // A plan edit in a project without a terrain has no ground to sample:
    // the current ground line (one read from a file, typed by hand) keeps
    // its heights, carried to the new stations as a line no terrain gives.
    bool groundKept = false;
    // The heights the current ground line had, for the stations the terrain
    // does not reach: there the line keeps what it had (a ground line read
    // from a file, or typed), carried to the new stations.
    std::vector<TCarriedHeight> groundBefore;
    if (lse) {
        if (ground) {
            if (!newLine || stationsDiffer) {
                if (lse->CurrentMhko < 0 || lse->CurrentMhko >= lse->MLines.Count()) {
                    groundLine = lse->NewMLine();
                    lse->CurrentMhko = static_cast<int32_t>(lse->MLines.Count() - 1);
                } else {
                    groundLine = lse->MLines[lse->CurrentMhko];
                    groundKept = !terrain && (Options & ppKeepPlaces) &&
                                 groundLine->Points.Count() == lse->Sections.Count();
                    if (!groundKept) {
                        if (groundLine->Points.Count() == lse->Sections.Count())
                            for (int64_t k = 0; k < groundLine->Points.Count(); ++k)
                                groundBefore.push_back({groundLine->Points[k]->y, groundLine->Points[k]->Valid});
                        groundLine->Points.Clear();
                    }
                }
            } else {
                groundLine = lse->NewMLine();
                if (terrain)
                    groundLine->Props.Name = terrain->Name;
                lse->CurrentMhko = static_cast<int32_t>(lse->MLines.Count() - 1);
            }
        }
        if (ground && stationsDiffer) {
            // No ground line is lost with the old stations: an edge line is
            // sampled again under its edge, a line named after a terrain
            // from that terrain, any other line carried to the new stations.
            const std::string edges[4] = {TranslateText(PavementLeft.Name), TranslateText(PavementRight.Name),
                                          TranslateText(DeckLeft.Name), TranslateText(DeckRight.Name)};
            for (int64_t i = 0; i < lse->MLines.Count(); ++i) {
                TMhkoLine* line = lse->MLines[i];
                if (line == groundLine && !groundKept)
                    continue;
                const std::string& name = line->Props.Name;
                if (name == edges[0] || name == edges[1]) {
                    pavement = true;
                } else if (name == edges[2] || name == edges[3]) {
                    deck = true;
                } else if (TTerrain* own = TerrainNamed(terrains, name)) {
                    resampled.push_back({line, own});
                } else {
                    TCarriedLine c{line, {}};
                    for (int64_t k = 0; k < line->Points.Count(); ++k)
                        c.Heights.push_back({line->Points[k]->y, line->Points[k]->Valid});
                    carried.push_back(std::move(c));
                }
            }
            lse->Sections.Clear();
            lse->CurrentMhko = static_cast<int32_t>(lse->MLines.IndexOf(groundLine));
            for (int64_t i = 0; i < lse->MLines.Count(); ++i)
                lse->MLines[i]->Points.Clear();
        }
        if (pavement) {
            pavementL = lse->NewMLine();
            pavementR = lse->NewMLine();
            DeleteNamed(*lse, PavementLeft, PavementRight, pavementL, pavementR);
        }
        if (deck) {
            deckL = lse->NewMLine();
            deckR = lse->NewMLine();
            DeleteNamed(*lse, DeckLeft, DeckRight, deckL, deckR);
        }
    } else {
        const TProjectModelRegistry& registry = ProjectModelRegistry();
        if (!registry.Profile)
            return false;
        std::unique_ptr<TProfileModel> made = registry.Profile(Project);
        made->SetRoadSetId(RoadSetId);
        lse = dynamic_cast<TLse*>(made.get());
        if (!lse)
            return false;
        Project.LseList.push_back(std::move(made));
        set->LseExists = true;
        lse->Diagrammata = dynamic_cast<ILseDiagrams*>(set->Diagrammata.get());
        groundLine = lse->NewMLine();
        lse->CurrentMhko = 0;
        if (pavement) {
            pavementL = lse->NewMLine();
            pavementR = lse->NewMLine();
        }
        if (deck) {
            deckL = lse->NewMLine();
            deckR = lse->NewMLine();
        }
    }
    // The edge lines take their names.
    for (const auto& [line, names] : {std::pair{pavementL, &PavementLeft}, std::pair{pavementR, &PavementRight},
                                      std::pair{deckL, &DeckLeft}, std::pair{deckR, &DeckRight}})
        if (line)
            Name(*line, *names);
    for (const auto& view : Project.ListOfGrx)
        if (view->ViewType() == ViewTypeProfile && view->RoadSetId() == RoadSetId)
            view->ClearSelected();

    const TRoadOptions& o = road->Options;
    lse->Options.PlatosCircLeft = o.PlatosCircLeft;
    lse->Options.PlatosCircRight = o.PlatosCircRight;
    lse->Options.EpNormLeft = o.EpNormLeft;
    lse->Options.EpNormRight = o.EpNormRight;
    lse->Options.EpErismaLeft = o.EpErismaLeft;
    lse->Options.EpErismaRight = o.EpErismaRight;
    lse->Options.DesignSpeed = o.DesignSpeed;
    lse->Options.V85Speed = o.DesignSpeed;
    if (lse->Options.CorridorType != o.CorridorType)
        lse->Options.PerMilSlopes = o.CorridorType == 1;
    lse->Options.CorridorType = o.CorridorType;

    int misses = 0;
    if (ground || pavement || deck) {
        double carry[5] = {0, 0, 0, 0, 0};
        TSampler sampler{terrain};
        TMhkoLine* lines[5] = {ground && !groundKept ? groundLine : nullptr, pavementL, pavementR, deckL, deckR};
        const bool triangles = !Project.Prefs || Project.Prefs->UseTriangles || !terrain || terrain->TerrainMode != 0;
        TTerrainPath* path = terrain && !triangles ? terrain->Path.get() : nullptr;
        if (path)
            path->ProjectionBegin();
        for (const auto& place : road->DiaPlaceList) {
            const TDiaPlace& p = *place;
            const double g = p.DiaAngle() - 90 - p.Angle;
            if (stationsDiffer) {
                TSection* s = lse->NewSection(-1);
                s->x = p.KiloPos;
                s->Name = p.Name;
            }
            if (!path) {
                const auto at = [&](double angle, double width, int k) {
                    const double a = Radians(g + angle);
                    sampler.AtPoint(p.X + std::cos(a) * width, p.Y + std::sin(a) * width, lines[k], carry[k]);
                };
                if (lines[0] && !sampler.AtPoint(p.X, p.Y, lines[0], carry[0]))
                    ++misses;
                at(90, p.OdoPlatosLeft, 1);
                at(-90, p.OdoPlatosRight, 2);
                at(90, p.KatPlatosLeft, 3);
                at(-90, p.KatPlatosRight, 4);
            } else {
                const double wl = o.DiaZoneWidthLeft, wr = o.DiaZoneWidthRight, f = wl + wr;
                const double l = Radians(g + 90), r = Radians(g - 90);
                path->ProjectionGetZone(p.X + std::cos(l) * wl, p.Y + std::sin(l) * wl, p.X + std::cos(r) * wr,
                                        p.Y + std::sin(r) * wr, o.DiaZoneLength / 2, o.DiaZoneLength / 2);
                const double ts[5] = {wl / f, (wl - p.OdoPlatosLeft) / f, (wl + p.OdoPlatosRight) / f,
                                      (wl - p.KatPlatosLeft) / f, (wl + p.KatPlatosRight) / f};
                for (int k = 0; k < 5; ++k)
                    if (!TSampler::Projected(*path, f > 0 ? ts[k] : 0.5, lines[k], carry[k]) && k == 0 && lines[0])
                        ++misses;
            }
        }
        if (path)
            path->ProjectionEnd();
    }
    // The lines of the other terrains, at the axis.
    for (const auto& [line, own] : resampled) {
        TSampler sampler{own};
        double carry = 0;
        for (const auto& place : road->DiaPlaceList)
            sampler.AtPoint(place->X, place->Y, line, carry);
    }
    // The lines the terrains give keep their heights at the stations that
    // kept their place, where the terrain still gives them to the
    // millimetre they are kept to: a plan edit does not rewrite a height by
    // its rounding, and a terrain changed since is followed.
    for (const auto& [line, heights] : before) {
        const auto* kept = line;
        const bool sampled = kept == groundLine || std::any_of(resampled.begin(), resampled.end(), [kept](const auto& r) {
                                 return r.first == kept;
                             });
        if (!sampled || heights.size() != oldAxis.size() ||
            line->Points.Count() != static_cast<int64_t>(road->DiaPlaceList.size()))
            continue;
        for (size_t k = 0; k < road->DiaPlaceList.size(); ++k) {
            const TDiaPlace& p = *road->DiaPlaceList[k];
            for (size_t j = 0; j < oldAxis.size(); ++j)
                if (std::hypot(p.X - oldAxis[j].X, p.Y - oldAxis[j].Y) < 1e-6) {
                    TMhkoPoint& now = *line->Points[int64_t(k)];
                    if (now.Valid && heights[j].Valid && std::fabs(now.y - heights[j].y) <= 0.0005 + 1e-9)
                        now.y = heights[j].y;
                    break;
                }
        }
    }
    std::vector<TAxisPlace> now;
    for (const auto& place : road->DiaPlaceList)
        now.push_back({place->KiloPos, place->X, place->Y});
    // A station the terrain does not reach keeps the current ground line's
    // height there, when it had one.
    int kept = 0;
    if (ground && !groundKept && groundLine && !groundBefore.empty() &&
        groundLine->Points.Count() == static_cast<int64_t>(now.size())) {
        const std::vector<TCarriedHeight> heights = CarryToStations(oldAxis, oldStations, groundBefore, now);
        for (size_t k = 0; k < heights.size(); ++k) {
            TMhkoPoint& point = *groundLine->Points[static_cast<int64_t>(k)];
            if (!point.Valid && heights[k].Valid) {
                point.y = heights[k].y;
                point.Valid = true;
                ++kept;
            }
        }
        if (kept > 0) {
            groundLine->SetLimitsInvalidated(true);
            misses = std::max(0, misses - kept);
            ReportUpdateMessage(
                TranslateTextFmt("Το έδαφος δεν φτάνει σε %s διατομές: η γραμμή εδάφους \"%s\" κράτησε εκεί τα "
                                 "υψόμετρά της.",
                                 {std::to_string(kept), groundLine->Props.Name}),
                Messages, TMsgKind::Information);
        }
    }
    if (!carried.empty()) {
        for (const TCarriedLine& c : carried) {
            for (const TCarriedHeight& h : CarryToStations(oldAxis, oldStations, c.Heights, now))
                c.Line->Addpoint(-1, h.y, h.Valid);
            ReportUpdateMessage(
                // clang-format off
                TranslateTextFmt("Η γραμμή εδάφους \"%s\" δεν προέρχεται από έδαφος: τα υψόμετρά της μεταφέρθηκαν στις νέες διατομές.",
                                 {c.Line->Props.Name}),
                // clang-format on
                Messages, TMsgKind::Information);
        }
    }
    // The grade line follows the road set's profile diagram (code 0): a
    // copy of its points is taken first, so that the line is rebuilt from
    // the diagram as it stood; no temporary copy is left among the road
    // set's diagrams.
    if (grade) {
        auto* diagrams = dynamic_cast<TDiagrammata*>(set->Diagrammata.get());
        if (diagrams) {
            for (size_t i = diagrams->Diags.size(); i-- > 0;)
                if (diagrams->Diags[i] && diagrams->Diags[i]->Code == -5000)
                    diagrams->Diags.erase(diagrams->Diags.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // A diagram without points would leave a grade line without vertices:
        // the grade line stays as it is then.
        TDiagramma* profile = diagrams ? diagrams->DiagrammaByCode(0) : nullptr;
        if (profile && profile->Count() > 1 && (gradeFromStart || gradeToEnd)) {
            // The diagram's points followed their places on the axis: the
            // ends are taken to the road's ends along the first and the
            // last grade.
            ReachRoadEnds(*profile, gradeFromStart, road->DiaPlaceList.front()->KiloPos, gradeToEnd,
                          road->DiaPlaceList.back()->KiloPos);
            CalcHorXYOfDiag(*road, 0);
        }
        if (profile && profile->Count() > 0) {
            const std::vector<TDiagrammaPoint> points = profile->Points();
            TPolyLine* line = lse->CurrentPoly() >= 0 ? lse->Tex() : nullptr;
            if (!line) {
                line = lse->NewPLine();
                lse->SetCurrentPoly(static_cast<int32_t>(lse->PLines.Count() - 1));
            } else {
                line->PIList.Clear();
                line->Curve.Clear();
            }
            for (const TDiagrammaPoint& p : points)
                if (TLsePolyPI* pi = line->Addpoint(-1, p.X, p.Y))
                    pi->SetRadius(p.R);
            line->CalcAllPIs();
        }
    }

    lse->BuildInfo.RoadBuildNo = road->BuildInfo.RoadBuildNo;
    lse->BuildInfo.RoadBuildDate = road->BuildInfo.RoadBuildDate;
    road->BuildInfo.LseBuildNo = lse->BuildInfo.LseBuildNo;
    Project.ForceSave = true;
    if (ground && misses == 1)
        ReportUpdateMessage(TranslateText("Δεν βρέθηκε έδαφος για 1 διατομή."), Messages, TMsgKind::Warning);
    else if (ground && misses > 1)
        ReportUpdateMessage(TranslateTextFmt("Δεν βρέθηκε έδαφος για %s διατομές.", {std::to_string(misses)}),
                            Messages, TMsgKind::Warning);
    if (structures)
        if (const auto& sync = UpdateHooks().SyncRoadTexnikaToLse)
            sync(*road);
    return true;
}

bool UpdatePlanFromProfile(TProject& Project, int32_t RoadSetId, bool GradeLine, bool, bool Structures)
{
    auto* road = Project.Horiz ? dynamic_cast<TRoad*>(Project.Horiz->RoadByRoadSetId(RoadSetId)) : nullptr;
    if (!road) {
        ShowMessageBox(TranslateTextFmt("Δεν βρέθηκε δρόμος με id %s", {std::to_string(RoadSetId)}), TMsgKind::Error);
        return false;
    }
    if (road->DiaPlaceList.empty()) {
        ShowMessageBox(TranslateText("Ο επιλεγμένος δρόμος δεν έχει διατομές."), TMsgKind::Error);
        return false;
    }
    TRoadSet* set = Project.Manager ? Project.Manager->RoadSetById(RoadSetId) : nullptr;
    auto* lse = set && set->LseExists ? dynamic_cast<TLse*>(Project.LseByRoadSetId(RoadSetId)) : nullptr;
    if (!lse)
        return false;
    if (GradeLine && !lse->PLines.Empty()) {
        road->BuildInfo.LseBuildNo = lse->BuildInfo.LseBuildNo;
        road->BuildInfo.LseBuildDate = lse->BuildInfo.LseBuildDate;
        Project.ForceSave = true;
    }
    if (Structures)
        if (const auto& sync = UpdateHooks().SyncLseTexnikaToRoad)
            sync(*lse);
    return true;
}

}  // namespace vialtro
