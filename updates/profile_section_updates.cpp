/*
 * Carries data between a road set's cross sections and its profile in both directions, and words
 * the reasons why sections could not be computed. The text functions return an empty string when
 * they have nothing to report, so callers test for that before going on. ComputeSectionsForUser
 * chains them: it checks for a grade line, computes what can be computed, then reports what
 * failed. UpdateSectionsFromProfile makes sections from the profile's stations and ground and
 * copies its grade line into the road set's diagram. UpdateProfileFromSections goes the other way,
 * reading heights out of the sections and closing gaps with FillGroundGaps.
 */
#include "updates/profile_section_updates.h"

#include "core/message_box.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "profile/model/lse.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/mhko_line.h"
#include "profile/model/mhko_point.h"
#include "profile/model/poly_line.h"
#include "profile/model/section.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/pipeline/section_pass.h"
#include "sections/sec_messages.h"
#include "sections/sec_point.h"
#include "sections/sec_set.h"
#include "sections/project/sec_project_model.h"
#include "sections/works/from_sec_update.h"
#include "sections/works/set_defaults.h"
#include "updates/update_messages.h"

#include <algorithm>
#include <array>
#include <memory>

namespace vialtro {

namespace {

// Used inside messages, so a missing manager or road set gives an empty name rather than a
// failure.
std::string RoadSetName(TProject& Project, int32_t RoadSetId)
{
    const TRoadSet* set = Project.Manager ? Project.Manager->RoadSetById(RoadSetId) : nullptr;
    return set ? set->Name : std::string();
}

// Gives the profile's current ground line, or null when the current index is out of range or the
// line has no points. The pointer leads into the profile's own list, so it must not be kept across
// a change of that list.
TMhkoLine* UsableGround(const TLse& Lse)
{
    if (Lse.CurrentMhko < 0 || Lse.CurrentMhko >= Lse.MLines.Count())
        return nullptr;
    TMhkoLine* line = Lse.MLines[Lse.CurrentMhko];
    return line && line->Points.Count() > 0 ? line : nullptr;
}

// A grade line needs two vertices to span any length, so one with a single vertex counts as none.
TPolyLine* UsableGrade(const TLse& Lse)
{
    TPolyLine* line = Lse.Tex();
    return line && line->PIList.Count() > 1 ? line : nullptr;
}

}  // namespace

// An absent profile gives the empty string too: the text is about a profile that exists but has no
// usable grade line.
std::string NoGradeLineText(TProject& Project, int32_t RoadSetId)
{
    const auto* lse = dynamic_cast<const TLse*>(Project.LseByRoadSetId(RoadSetId));
    if (!lse || UsableGrade(*lse))
        return {};
    return TranslateTextFmt("Ο δρόμος \"%s\" δεν έχει πολυγωνική στη μηκοτομή: δεν υπολογίστηκε καμία διατομή.",
                            {RoadSetName(Project, RoadSetId)});
}

// Besides returning the text, this adds it to the set's error list when there is one, so each call
// with a missing grade line leaves another entry there.
std::string NoGradeLineFor(TSecProjectModel& Set)
{
    TProject* project = Set.Project();
    std::string missing = project ? NoGradeLineText(*project, Set.TSec::RoadSetId()) : std::string();
    if (!missing.empty() && Set.Errors)
        Set.Errors->AddMsg(secError, nullptr, missing, nullptr, -1);
    return missing;
}

// The grade line is asked for when at least one section has MeTypikh other than 0. A list made up
// of sections with 0 passes even if the profile has no grade line, and nothing is added to the
// error list.
std::string NoGradeLineFor(TSecProjectModel& Set, const std::vector<TDiatomh*>& Sections)
{
    const bool typical =
        std::any_of(Sections.begin(), Sections.end(), [](const TDiatomh* d) { return d && d->MeTypikh != 0; });
    return typical ? NoGradeLineFor(Set) : std::string();
}

// True for a section with MeTypikh 0, no composite, and a design line that is missing or has fewer
// than two points. With MeTypikh 0 and one design point the answer is true; with two points it is
// false.
bool NothingToCompute(const TDiatomh& Section)
{
    if (Section.MeTypikh != 0 || Section.Composite || Section.CompositeDia)
        return false;
    int32_t at = -1;
    const TCurve* design = Section.CurveByEKS(0, at, 2, 0, 0);
    return !design || design->Count() < 2;
}

// Groups the failed sections by reason, one line per reason. If A and C have no ground and B
// failed otherwise, the text lists "A, C: " with the first reason, then "B: " with the second.
// Null entries, computed sections and those with MeTypikh 3 are passed over.
std::string NotComputedText(TSecProjectModel& Set, const std::vector<TDiatomh*>& Sections)
{
    // The reasons in the order they are first met, each with its sections.
    std::vector<std::pair<std::string, std::string>> reasons;
    for (TDiatomh* d : Sections) {
        if (!d || d->CalcOk || d->MeTypikh == 3)
            continue;
        // The tests run from the most basic cause to the most specific: no ground, then nothing to
        // compute, then the section's own first error that has a text. A section with several
        // causes is thus listed once, under the first that applies.
        std::string reason;
        if (d->HasNoGround())
            reason = TranslateText("δεν υπάρχει έδαφος κάτω από αυτές");
        else if (NothingToCompute(*d))
            reason = TranslateText("δεν ακολουθούν τυπική διατομή και δεν έχουν δική τους γραμμή έργου");
        else
            for (int32_t i = 0; Set.Errors && i < Set.Errors->Count() && reason.empty(); ++i)
                if (const TSecError* e = Set.Errors->Item(i);
                    e->Kind == secError && e->Msg.Owner == static_cast<const TSecMsgOwner*>(d))
                    reason = e->Said;
        // Reached when the set has no error list, or the list holds no worded error owned by this
        // section.
        if (reason.empty())
            reason = TranslateText("ο υπολογισμός τους απέτυχε");
        // A linear search over a vector keeps the reasons in the order they were met; a map keyed
        // by text would sort them.
        auto it = std::find_if(reasons.begin(), reasons.end(), [&](const auto& r) { return r.first == reason; });
        if (it == reasons.end())
            it = reasons.insert(reasons.end(), {reason, std::string()});
        it->second += (it->second.empty() ? "" : ", ") + d->Name();
    }
    if (reasons.empty())
        return {};
    std::string lines;
    for (const auto& [reason, names] : reasons)
        lines += "\n" + names + ": " + reason;
    return TranslateTextFmt("Δεν υπολογίστηκαν οι διατομές: %s", {lines});
}

// Explains an empty print before it happens. The result is empty, meaning go ahead, when no
// section was found, when at least one is computed, or when at least one uncomputed section has
// ground and something to compute.
std::string NothingToPrintText(TSecProjectModel& Set, const std::vector<int32_t>& Indices)
{
    std::vector<TDiatomh*> sections;
    // Indices without an item or without a loaded section are dropped here, which is why the tests
    // below use the pointers without checking them.
    for (int32_t i : Indices)
        if (const TIndexItem* e = Set.SecIndex.GetItem(i); e && e->Diatomh)
            sections.push_back(e->Diatomh.get());
    if (sections.empty() ||
        std::any_of(sections.begin(), sections.end(), [](const TDiatomh* d) { return d->CalcOk; }))
        return {};
    if (std::string missing = NoGradeLineFor(Set, sections); !missing.empty())
        return missing;
    if (std::all_of(sections.begin(), sections.end(),
                    [](const TDiatomh* d) { return d->HasNoGround() || NothingToCompute(*d); }))
        return NotComputedText(Set, sections);
    return {};
}

// Without a needed grade line nothing is computed at all, not even the sections in the list that
// have MeTypikh 0. Otherwise the return value names the sections that still have no result.
std::string ComputeSectionsForUser(TSecProjectModel& Set, const std::vector<TDiatomh*>& Sections)
{
    if (std::string missing = NoGradeLineFor(Set, Sections); !missing.empty())
        return missing;
    std::vector<TDiatomh*> computable;
    for (TDiatomh* d : Sections)
        if (d && !NothingToCompute(*d))
            computable.push_back(d);
    ComputeSetSections(Set, computable);
    // The report runs over the full list, not over computable, so that sections held back from the
    // computation are named with their reason as well.
    return NotComputedText(Set, Sections);
}

// Gives each invalid point a height from its neighbours: the first point takes the first valid
// height, later ones the height before them. Heights ?, 10, ?, 12, ? become 10, 10, 10, 12, 12.
// The Valid flags stay as they were, so filled points can still be told from measured ones. A line
// with no valid point is set to 0 and gives false; an empty line gives true.
bool FillGroundGaps(TMhkoLine& Line)
{
    const int64_t n = Line.Points.Count();
    if (n == 0)
        return true;
    int64_t firstValid = -1;
    for (int64_t i = 0; i < n && firstValid < 0; ++i)
        if (Line.Points[i]->Valid)
            firstValid = i;
    if (firstValid < 0) {
        for (int64_t i = 0; i < n; ++i)
            Line.Points[i]->y = 0;
        return false;
    }
    if (!Line.Points[0]->Valid)
        Line.Points[0]->y = Line.Points[firstValid]->y;
    // The pass must run forwards and after the first point is filled: each gap copies a height
    // that is already settled, so a run of gaps takes the last valid height before it.
    for (int64_t i = 1; i < n; ++i)
        if (!Line.Points[i]->Valid)
            Line.Points[i]->y = Line.Points[i - 1]->y;
    return true;
}

// Create replaces the sections, Grade copies the grade line; the result is true when at least one
// of them was carried out. Answering No to the question skips the replacement but not the grade
// part, whereas a confirmed replacement without ground ends the call. A missing section set is
// made only with Create.
bool UpdateSectionsFromProfile(TProject& Project, int32_t RoadSetId, bool Grade, bool Create)
{
    auto* lse = dynamic_cast<TLse*>(Project.LseByRoadSetId(RoadSetId));
    if (!lse) {
        ShowMessageBox(TranslateTextFmt("Δεν υπάρχει η Μηκοτομή (%s)", {RoadSetName(Project, RoadSetId)}),
                       TMsgKind::Error);
        return false;
    }
    auto* sec = dynamic_cast<TSec*>(Project.SecByRoadSetId(RoadSetId, false));
    if (!sec) {
        if (!Create)
            return false;
        TRoadSet* roadSet = Project.Manager ? Project.Manager->RoadSetById(RoadSetId) : nullptr;
        if (!roadSet) {
            ShowMessageBox(TranslateTextFmt("Δεν βρέθηκε RoadSet με RoadSetid = %s", {std::to_string(RoadSetId)}),
                           TMsgKind::Error);
            return false;
        }
        const TProjectModelRegistry& registry = ProjectModelRegistry();
        if (!registry.SectionSet)
            return false;
        std::unique_ptr<TSectionSetModel> made = registry.SectionSet(Project);
        made->SetRoadSetId(RoadSetId);
        if (auto* fresh = dynamic_cast<TSecProjectModel*>(made.get()))
            LoadDefaults(*fresh);
        // The plain pointer is taken before made is moved into the project's list, because made is
        // empty afterwards. If the cast fails, the new model is destroyed and the road set has not
        // yet been marked as having sections.
        sec = dynamic_cast<TSec*>(made.get());
        if (!sec)
            return false;
        roadSet->SecExists = true;
        Project.SecList.push_back(std::move(made));
    }
    TMhkoLine* ground = UsableGround(*lse);
    TPolyLine* grade = UsableGrade(*lse);
    bool result = false;
    if (Create && ShowMessageBoxEx(TranslateText("Οι διατομές που υπάρχουν ήδη θα διαγραφούν οριστικά. Να "
                                                 "συνεχιστεί η ενημέρωση;"),
                                   TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) == mrYes) {
        // The ground is looked for before the old sections go, so that a
        // profile without ground leaves them as they are.
        if (!ground) {
            ShowMessageBox(TranslateTextFmt("Δεν υπάρχει έδαφος στη Μηκοτομή (%s)", {RoadSetName(Project, RoadSetId)}),
                           TMsgKind::Error);
            return false;
        }
        sec->ClearDiatomesFromMem();
        for (int64_t i = 0; i < lse->Sections.Count(); ++i) {
            const TSection& station = *lse->Sections[i];
            TDiatomh* d = nullptr;
            if (!sec->NewDiatByKmAA(station.Name, station.x, DiaMode::dmIndexed, d) || !d)
                continue;
            TCurve* line = d->Fys();
            line->ClearPoints();
            // Ground points pair with stations by index, also after a station that was skipped. A
            // station beyond the end of the ground line gets 0: with five stations and four
            // points, the fifth section lies at 0.
            const double h = i < ground->Points.Count() ? ground->Points[i]->y : 0;
            // The profile knows one height per station, so the section's ground starts as a level
            // piece from offset 0 to 1. UpdateProfileFromSections reads at offset 0 and so finds
            // the same height again.
            line->NewPoint(-1, spPoint, 0, h, 0);
            line->NewPoint(-1, spPoint, 1, h, 0);
        }
        Project.ForceSave = true;
        result = true;
        // The set's current section is moved to the first new one, as the former one went with the
        // old sections. The id and pointer are set before the reload.
        if (sec->SecIndex.Count() > 0) {
            TIndexItem* first = sec->SecIndex.GetItem(0);
            sec->DiatomhId = first->id;
            sec->Diatomh = first->Diatomh.get();
            sec->ReloadDiatomh();
        }
        sec->SetState(ssSections);
    }
    if (Grade) {
        TRoadSet* roadSet = Project.Manager ? Project.Manager->RoadSetById(RoadSetId) : nullptr;
        auto* diagrams = roadSet ? dynamic_cast<TDiagrammata*>(roadSet->Diagrammata.get()) : nullptr;
        if (!grade) {
            ShowMessageBox(
                TranslateTextFmt("Δεν υπάρχει Πολυγωνική στην Μηκοτομή (%s)", {RoadSetName(Project, RoadSetId)}),
                TMsgKind::Error);
        } else if (diagrams) {
            TDiagramma* diagram = diagrams->DiagrammaByCode(0);
            // The old points are copied before the diagram is cleared, to tell afterwards whether
            // the grade line really changed.
            std::vector<std::array<double, 3>> before;
            if (diagram) {
                for (const TDiagrammaPoint& p : diagram->Points())
                    before.push_back({p.X, p.Y, p.R});
                diagram->ClearPoints();
            } else {
                diagram = &diagrams->NewDiagramma(0, DiagramKindNames(0).Full);
            }
            const int64_t n = grade->PIList.Count();
            for (int64_t i = 0; i < n; ++i) {
                const TLsePolyPI& pi = *grade->PIList[i];
                // The first and last vertices have no grade on one side, so they carry no curve
                // and get radius 0. With three vertices only the middle one keeps its radius.
                const double r = i == 0 || i + 1 == n ? 0 : pi.Radius();
                diagram->AddPoint(-1, pi.x, pi.y, r);
            }
            // The new points are read back from the diagram, so both lists hold values as the
            // diagram stores them. The comparison is exact: an unchanged grade line leaves the
            // computed sections alone, and the smallest difference marks them.
            std::vector<std::array<double, 3>> after;
            for (const TDiagrammaPoint& p : diagram->Points())
                after.push_back({p.X, p.Y, p.R});
            // The sections that take their height from the grade line were
            // computed at the old one: their areas are no longer theirs.
            if (after != before)
                for (const TIndexItem* e : sec->SecIndex)
                    if (TDiatomh* d = e->Diatomh.get(); d && d->CalcOk && d->MeTypikh != 0 && d->MeTypikh != 3) {
                        d->CalcOk = false;
                        d->NeedSave = true;
                    }
            Project.ForceSave = true;
            // The stamp records which build of the profile the section set's grade line came from,
            // so it is written only when the grade line has been copied.
            sec->BuildInfo.LseBuildNo = lse->BuildInfo.LseBuildNo;
            sec->BuildInfo.LseBuildDate = lse->BuildInfo.LseBuildDate;
            result = true;
        }
    }
    return result;
}

// Ground rebuilds the stations and the current ground line and deletes every other ground line;
// AtDistance adds a line read at a place the user chooses. All questions and refusals for an
// existing profile come before its first change, so a cancelled update leaves it untouched.
bool UpdateProfileFromSections(TProject& Project, int32_t RoadSetId, bool Ground, bool AtDistance)
{
    auto* sec = dynamic_cast<TSec*>(Project.SecByRoadSetId(RoadSetId, false));
    if (!sec)
        return false;
    auto* lse = dynamic_cast<TLse*>(Project.LseByRoadSetId(RoadSetId));
    if (!lse && !Ground) {
        ShowMessageBox(TranslateText("Πρέπει να γίνει ενημέρωση εδάφους."), TMsgKind::Error);
        return false;
    }
    if (!Ground && !AtDistance)
        return false;
    std::string question =
        TranslateTextFmt("Θέλετε να γίνει ενημέρωση της Μηκοτομής του δρόμου \"%s\" με", {RoadSetName(Project, RoadSetId)});
    if (Ground)
        question += " " + TranslateText("έδαφος");
    if (AtDistance)
        question += std::string(Ground ? ", " : "") + " " + TranslateText("έδαφος σε απόσταση");
    question += TranslateText(";#Question Mark#");
    if (ShowMessageBoxEx(question, TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return false;
    TFromSecUpdateRec choice;
    if (AtDistance) {
        // The added line has one point per section, so it fits the existing stations only if the
        // counts agree: 12 stations against 11 sections are refused. With Ground the stations are
        // rebuilt from the same sections and the test is not needed.
        if (lse && !Ground && lse->Sections.Count() != sec->SecIndex.Count()) {
            ShowMessageBox(TranslateText("Η Μηκοτομή με τις Διατομές δεν έχουν τον ίδιο αριθμό διατομών.#13Πρέπει να "
                                         "επιλέξετε και την ενημέρωση εδάφους."),
                           TMsgKind::Error);
            return false;
        }
        // A profile made here asks for the point as an existing one does.
        const auto& dialog = UpdateHooks().SecToLseDialog;
        if (!dialog || !dialog(*sec, choice))
            return false;
    }
    // Stays null when only the line at a distance is wanted, and that is what later skips the
    // rebuilding of the stations. A new profile always gets a ground line, since a missing profile
    // without Ground was refused above.
    TMhkoLine* ground = nullptr;
    if (lse) {
        if (Ground) {
            if (lse->CurrentMhko < 0 || lse->CurrentMhko >= lse->MLines.Count()) {
                ground = lse->NewMLine();
                lse->CurrentMhko = static_cast<int32_t>(lse->MLines.Count() - 1);
            } else {
                ground = lse->MLines[lse->CurrentMhko];
                ground->Points.Clear();
            }
            lse->Sections.Clear();
            // Running backwards keeps a deletion from shifting lines not yet visited. Of A, B, C
            // with B current, C goes, B is kept and A goes; B ends at index 0, which is why the
            // current index is then set to 0.
            for (int64_t i = lse->MLines.Count(); i-- > 0;)
                if (lse->MLines[i] != ground)
                    lse->MLines.Delete(i);
            lse->CurrentMhko = 0;
        }
    } else {
        TRoadSet* roadSet = Project.Manager ? Project.Manager->RoadSetById(RoadSetId) : nullptr;
        if (!roadSet) {
            ShowMessageBox(TranslateTextFmt("Δεν βρέθηκε RoadSet με RoadSetid = %s", {std::to_string(RoadSetId)}),
                           TMsgKind::Error);
            return false;
        }
        const TProjectModelRegistry& registry = ProjectModelRegistry();
        if (!registry.Profile)
            return false;
        std::unique_ptr<TProfileModel> made = registry.Profile(Project);
        made->SetRoadSetId(RoadSetId);
        lse = dynamic_cast<TLse*>(made.get());
        if (!lse)
            return false;
        roadSet->LseExists = true;
        Project.LseList.push_back(std::move(made));
        // The profile borrows the road set's diagrams and does not own them, so both work on the
        // same grade diagram.
        lse->Diagrammata = dynamic_cast<ILseDiagrams*>(roadSet->Diagrammata.get());
        ground = lse->NewMLine();
        lse->CurrentMhko = 0;
    }
    for (const auto& view : Project.ListOfGrx)
        if (view && view->ViewType() == ViewTypeProfile && view->RoadSetId() == RoadSetId)
            view->ClearSelected();
    lse->BuildInfo.RoadBuildNo = sec->BuildInfo.RoadBuildNo;
    lse->BuildInfo.RoadBuildDate = sec->BuildInfo.RoadBuildDate;
    // The section set holds these options per side, index 0 for left and 1 for right, while the
    // profile has a field for each.
    lse->Options.PlatosCircLeft = sec->Options.PlatosCirc[0];
    lse->Options.PlatosCircRight = sec->Options.PlatosCirc[1];
    lse->Options.EpNormLeft = sec->Options.EpNorm[0];
    lse->Options.EpNormRight = sec->Options.EpNorm[1];
    lse->Options.EpErismaLeft = sec->Options.EpErisma[0];
    lse->Options.EpErismaRight = sec->Options.EpErisma[1];
    bool complete = true;
    if (ground) {
        // Every index entry yields a station and a point, even one without a section or a height,
        // so that stations and ground points keep matching by index.
        for (TIndexItem* entry : sec->SecIndex) {
            TSection* station = lse->NewSection(-1);
            station->x = entry->KmAA;
            station->Name = entry->Name;
            double h = Undefined;
            int32_t at = 0;
            bool found = false;
            if (entry->Diatomh) {
                TCurve* line = entry->Diatomh->Fys();
                line->ReCalcLimits();
                found = line->YatX(0, h, at, 1) && h != Undefined;
            }
            // The 0 is a placeholder for a height not found; the flag marks the point as a gap for
            // FillGroundGaps to close.
            ground->Addpoint(-1, found ? h : 0, found);
        }
        complete = FillGroundGaps(*ground) && complete;
    }
    // New lines go to the end of the list, so the current index still denotes the ground line.
    if (AtDistance) {
        TMhkoLine* line = lse->NewMLine();
        line->Props.Name = line->Props.AxisName = line->Props.Layer = choice.Name;
        line->Props.AxisLayer = choice.Name + "_AXIS";
        for (TIndexItem* entry : sec->SecIndex) {
            double h = Undefined;
            const bool found = entry->Diatomh && HeightFromSection(*entry->Diatomh, choice, h);
            line->Addpoint(-1, found ? h : Undefined, found);
        }
        // FillGroundGaps stands first so that it runs even when the ground line was already
        // incomplete; the other way round, short-circuiting would leave this line's Undefined
        // heights in place.
        complete = FillGroundGaps(*line) && complete;
    }
    // A line no section gave a height to is flat at 0: the user is told.
    if (!complete)
        ShowMessageBox(TranslateTextFmt("Δεν βρέθηκε έδαφος για %s διατομές.", {std::to_string(sec->SecIndex.Count())}),
                       TMsgKind::Warning);
    // Reached after the warning too: a line without any height still counts as a completed update
    // and is saved.
    Project.ForceSave = true;
    return true;
}

}  // namespace vialtro
