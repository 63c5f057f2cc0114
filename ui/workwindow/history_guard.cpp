#include "ui/workwindow/history_guard.h"

#include "core/command_guard.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/undo.h"
#include "ui/workwindow/common_form.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace vialtro {

namespace {

// Where a history stands: its done acts, all its acts and the newest done
// block's number; apart from them, the number of the first undone block
// (0 without one) and the highest number of its blocks.
struct THistoryPlace {
    int32_t ActPos = -1;
    size_t Acts = 0;
    uint64_t DoneBlock = 0;
    uint64_t FirstUndone = 0;
    uint64_t Newest = 0;
    bool operator==(const THistoryPlace& o) const
    {
        return ActPos == o.ActPos && Acts == o.Acts && DoneBlock == o.DoneBlock;
    }
};

THistoryPlace PlaceOf(const TUndo& Undo)
{
    THistoryPlace place{Undo.ActPos(), Undo.ActList().size(), 0, 0, 0};
    const auto& acts = Undo.ActList();
    for (size_t i = 0; i < acts.size(); ++i) {
        if (acts[i]->ActType != atHeader)
            continue;
        place.Newest = std::max(place.Newest, acts[i]->Id);
        if (static_cast<int32_t>(i) <= Undo.ActPos())
            place.DoneBlock = acts[i]->Id;
        else if (place.FirstUndone == 0)
            place.FirstUndone = acts[i]->Id;
    }
    return place;
}

struct TGuardedState {
    TProject* Project = nullptr;
    uint64_t Serial = 0;
    std::vector<TProject::TSavedBlock> Data, Views, File;
    std::vector<std::pair<const TUndo*, THistoryPlace>> Histories;
    bool Modified = false;
};

std::vector<TGuardedState> TakeStates()
{
    std::vector<TGuardedState> states;
    for (TProject* project : TProject::ExistingOnThisThread()) {
        TGuardedState& s = states.emplace_back();
        s.Project = project;
        s.Serial = project->Serial();
        s.Data = project->SavedBlocks();
        for (const auto& view : project->ListOfGrx)
            for (TProject::TSavedBlock& b : TProject::ViewBlocks(*view))
                s.Views.push_back(std::move(b));
        s.File = project->FileState();
        for (const TUndo* undo : project->Histories())
            s.Histories.emplace_back(undo, PlaceOf(*undo));
        s.Modified = project->Modified();
    }
    return states;
}

// No command is under way in the project: none of its histories has a
// block open, and none of its work windows is in a mouse function, an
// insertion or a drag.
bool Settled(const TProject& Project)
{
    for (const TUndo* undo : Project.Histories())
        if (undo->StartedBlock())
            return false;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* form = qobject_cast<TCommonForm*>(widget);
            form && form->Project == &Project && (form->MouseFunc() != 0 || form->InsertPhase != 0 || form->MouseStat != 0))
            return false;
    return true;
}

// The names of the blocks of one list that the other lacks (a changed
// block is in neither), the first few.
std::string ChangedNames(const std::vector<TProject::TSavedBlock>& Before,
                         const std::vector<TProject::TSavedBlock>& After)
{
    std::string names;
    int n = 0;
    auto add = [&](const std::vector<TProject::TSavedBlock>& From, const std::vector<TProject::TSavedBlock>& Other) {
        for (const TProject::TSavedBlock& b : From)
            if (std::find(Other.begin(), Other.end(), b) == Other.end()) {
                const std::string name = b.Name + " " + std::to_string(b.Index);
                if (names.find("\"" + name + "\"") != std::string::npos)
                    continue;
                if (++n <= 6)
                    names += (names.empty() ? "\"" : ", \"") + name + "\"";
            }
    };
    add(After, Before);
    add(Before, After);
    if (n > 6)
        names += " and " + std::to_string(n - 6) + " more";
    return names;
}

// StepsTakenBack: whether a history that moved stands where it stood with
// a step made since then undone (a command under way, a step taken while it
// ran and an Undo: the data as they were is what that gives).
bool HistoriesMoved(const TGuardedState& Before, const TGuardedState& After, bool StepsTakenBack = false)
{
    for (const auto& [undo, place] : After.Histories) {
        const auto was = std::find_if(Before.Histories.begin(), Before.Histories.end(),
                                      [u = undo](const auto& h) { return h.first == u; });
        if (was == Before.Histories.end() ? place.ActPos < 0 : was->second == place)
            continue;
        if (StepsTakenBack && was != Before.Histories.end() && place.ActPos == was->second.ActPos &&
            place.DoneBlock == was->second.DoneBlock && place.FirstUndone > was->second.Newest)
            continue;
        return true;
    }
    return false;
}

// Command: the command's name as a finding gives it.
void Compare(const TGuardedState& Before, const TGuardedState& After, const std::vector<TProject::TSavedBlock>* Unmarked,
             const std::string& Command)
{
    std::vector<std::string> findings;
    const bool data = Before.Data != After.Data;
    const bool views = Before.Views != After.Views;
    const bool moved = HistoriesMoved(Before, After);
    // A change the program marks without a step (ForceSave: a setting, a
    // stored calculation) is told apart from one it leaves unmarked.
    if (data && !moved)
        findings.push_back("changed what Save writes with no step of the history (" +
                           ChangedNames(Before.Data, After.Data) + ")" +
                           (After.Project->ForceSave ? std::string(" " + std::string(MarkedOutsideTheHistory)) : ""));
    if (moved && !data && !views && HistoriesMoved(Before, After, true))
        findings.push_back("moved the history with nothing that Save writes changed");
    // Unmarked, the project holds what it held when it was last seen
    // unmarked (before this command or after an earlier one, a change a
    // test made to the models directly included): an Undo back to the
    // saved step gives back what Save wrote there. A save makes what it
    // wrote the project's unmarked state.
    if (!After.Modified && Unmarked && Before.File == After.File && After.Data != *Unmarked)
        findings.push_back("left the project unmarked with what Save writes not what it was when last unmarked (" +
                           ChangedNames(*Unmarked, After.Data) + ")");
    // (A mark cleared with nothing changed is a save's, of a project marked
    // for a change of a view's settings.)
    if (!data && !views && !moved && Before.File == After.File && !Before.Modified && After.Modified)
        findings.push_back("marked the project with nothing changed");
    const auto& tell = HistoryGuardFinding();
    for (const std::string& f : findings)
        if (tell)
            tell("The history guard: " + Command + " " + f);
}

struct TGuard {
    int Depth = 0;
    // What Save would write when each project (by its number) was last
    // seen unmarked.
    std::map<uint64_t, std::vector<TProject::TSavedBlock>> Unmarked;
    // The states before the first of the commands since the project last
    // had no command under way, and that command's name.
    std::optional<std::vector<TGuardedState>> Pending;
    std::string PendingFrom;
};

TGuard& Guard()
{
    static TGuard guard;
    return guard;
}

void GuardedRun(const std::string& Command, const TGuardedCommand& Run)
{
    TGuard& g = Guard();
    if (g.Depth > 0) {
        Run();
        return;
    }
    if (!g.Pending) {
        g.Pending = TakeStates();
        g.PendingFrom = Command;
        for (const TGuardedState& s : *g.Pending)
            if (!s.Modified)
                g.Unmarked[s.Serial] = s.Data;
    }
    struct TDepth {
        int& D;
        explicit TDepth(int& AD) : D(AD) { ++D; }
        ~TDepth() { --D; }
        TDepth(const TDepth&) = delete;
        TDepth& operator=(const TDepth&) = delete;
    };
    {
        const TDepth depth(g.Depth);
        try {
            Run();
        } catch (...) {
            g.Pending.reset();
            throw;
        }
    }
    std::vector<TProject*> projects = TProject::ExistingOnThisThread();
    if (!std::all_of(projects.begin(), projects.end(), [](const TProject* p) { return Settled(*p); }))
        return;
    const std::vector<TGuardedState> before = std::move(*g.Pending);
    const std::string from = std::move(g.PendingFrom);
    g.Pending.reset();
    const std::string name =
        "\"" + Command + "\"" + (from == Command ? std::string() : " (since \"" + from + "\")");
    std::map<uint64_t, std::vector<TProject::TSavedBlock>> unmarked;
    for (const TGuardedState& after : TakeStates()) {
        const auto last = g.Unmarked.find(after.Serial);
        for (const TGuardedState& was : before)
            if (was.Project == after.Project && was.Serial == after.Serial)
                Compare(was, after, last == g.Unmarked.end() ? nullptr : &last->second, name);
        if (!after.Modified)
            unmarked[after.Serial] = after.Data;
        else if (last != g.Unmarked.end())
            unmarked[after.Serial] = std::move(last->second);
    }
    // Projects gone are forgotten.
    g.Unmarked = std::move(unmarked);
}

[[maybe_unused]] const bool GuardInstalled = [] {
    InstallHistoryGuard();
    return true;
}();

}  // namespace

void InstallHistoryGuard() { CommandGuard() = GuardedRun; }

}  // namespace vialtro
