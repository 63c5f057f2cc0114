/*
 * Runs the plan window's sight commands on the current road, or on one the user picks, and also
 * removes parallel lines in a fixed id range. Each command checks its preconditions with message
 * boxes, then passes its work as a function to KeepRoadComputation. That function compares the
 * saved form of the road and its diagrams before and after, and records an undo block only for a
 * real difference. The safety table is stored in the road and recomputed on each request.
 * AddSightCommandEntries hangs the commands into submenus of the road menu.
 */
#include "road/dia_place.h"
#include "road/road.h"
#include "road/horiz.h"
#include "road/road_services.h"

#include "plan/ui/sight_commands.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "document/kes_file.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/stream_helpers.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/road_commands.h"
#include "profile/model/lse.h"
#include "profile/model/poly_line.h"
#include "road/sight/safety_table.h"
#include "road/sight/ui/safety_form.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

#include <exception>
#include <string>

namespace vialtro {

namespace {

std::string Tr(const char* Text) { return FinishText(TranslateText(Text)); }

// The road's safety table computed (made first when the road has none);
// nothing when it cannot be made, an error of the computation shown.
sight::TSafetyTable* ComputedSafetyTable(TRoad& Road)
{
    // The factory may be unset, in which case a road without a table yields null. A table made
    // here stays with the road, so later calls reuse the object and only run Calculate again.
    if (!Road.SafetyTable && RoadServices().NewSafetyTable)
        Road.SafetyTable = RoadServices().NewSafetyTable(Road);
    auto* table = dynamic_cast<sight::TSafetyTable*>(Road.SafetyTable.get());
    if (!table)
        return nullptr;
    try {
        table->Calculate();
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return nullptr;
    }
    return table;
}

bool HasGradeLineDiagram(const TRoad& Road)
{
    const TRoadSet* set = Road.GetRoadSet();
    const auto* diagrams = set ? dynamic_cast<const TDiagrammata*>(set->Diagrammata.get()) : nullptr;
    return diagrams && diagrams->DiagrammaByCode(0);
}

void Changed(TOrizForm& Form)
{
    if (Form.Project)
        Form.Project->Change();
    if (Form.Grx())
        Form.Grx()->ChangeWorld();
}

// What the road is saved as, its visibility results with it.
std::string SavedRoad(const TRoad& Road)
{
    // The bytes serve as a fingerprint: two equal strings mean that nothing the road saves has
    // changed. State that neither call writes goes unnoticed.
    return StreamedBytes([&Road](TStream& s) {
        Road.SaveToStream(s);
        Road.SaveVisibility(s);
    });
}

}  // namespace

// Clones and fingerprints are taken before Run and compared after it; true means that saved data
// changed. Nothing is rolled back if Run fails partway.
bool KeepRoadComputation(TOrizForm& Form, TRoad& Road, const char* Caption, const std::function<void()>& Run)
{
    // The road set's diagrams take the free space found besides.
    TRoadSet* set = Road.GetRoadSet();
    auto* diagrams = set ? dynamic_cast<TDiagrammata*>(set->Diagrammata.get()) : nullptr;
    const auto savedDiagrams = [diagrams] {
        return diagrams ? TProject::DigestsOf([diagrams](TKesFile& archive) { diagrams->Save(archive, "Diagrams"); })
                        : std::vector<TProject::TSavedBlock>{};
    };
    TUndo* undo = Form.Project ? Form.Project->GetUndo() : nullptr;
    // Clones have to be taken before Run, since it alters the road and diagrams in place. Without
    // an undo they would have no use and are not made.
    std::unique_ptr<TCloneable> road = undo ? Road.CloneObject(nullptr) : nullptr;
    std::unique_ptr<TCloneable> diagramsBefore = undo && diagrams ? diagrams->CloneObject(nullptr) : nullptr;
    const std::string roadSaved = SavedRoad(Road);
    const auto diagramsSaved = savedDiagrams();
    Run();
    const bool roadChanged = SavedRoad(Road) != roadSaved, diagramsChanged = savedDiagrams() != diagramsSaved;
    if (!roadChanged && !diagramsChanged)
        return false;
    // A missing diagrams clone matters only when the diagrams changed. A road without diagrams
    // still gets its block: diagramsBefore is null, but diagramsChanged is false. If changed
    // diagrams have no clone, no block is made, because undoing the road alone would leave the two
    // out of step.
    if (undo && road && (diagramsBefore || !diagramsChanged)) {
        undo->NewBlock(TranslateText(Caption));
        if (roadChanged)
            undo->AddModified(&Road, std::move(road));
        if (diagramsChanged)
            undo->AddModified(diagrams, std::move(diagramsBefore));
        undo->BlockDone();
    } else if (Form.Project) {
        Form.Project->MarkChanged();
    }
    return true;
}

void NeededFreeSpaceCommand(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    if (!road)
        return;
    // Computed ahead of KeepRoadComputation, so the comparison there spans FindNeededFreeSpace
    // alone.
    sight::TSafetyTable* table = ComputedSafetyTable(*road);
    if (!table)
        return;
    if (!table->V85Line) {
        ShowMessageBox(Tr("Δεν είναι δυνατός ο υπολογισμός της V85"), TMsgKind::Warning);
        return;
    }
    if (!table->LsePoly())
        ShowMessageBox(Tr("Δεν έχει γίνει ενημέρωση της οριζοντιογραφίας από την μηκοτομή.#13Οι κατά μήκος "
                          "κλίσεις θα θεωρηθούν μηδέν."),
                       TMsgKind::Warning);
    // The free space found is kept with the road.
    KeepRoadComputation(Form, *road, "Απαιτούμενος Πλευρικός Ελεύθερος Χώρος", [road] {
        try {
            road->FindNeededFreeSpace();
        } catch (const std::exception& e) {
            ShowMessageBox(e.what(), TMsgKind::Error);
        }
    });
    Changed(Form);
}

void AvailableVisibilityCommand(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    if (!road || !Form.Project)
        return;
    // Ruled out first, because with no stations the test of missing against stations below would
    // hold as 0 == 0 and show the wrong message.
    if (road->DiaPlaceList.empty()) {
        ShowMessageBox(Tr("Ο επιλεγμένος δρόμος δεν έχει διατομές."), TMsgKind::Error);
        return;
    }
    if (!HasGradeLineDiagram(*road)) {
        ShowMessageBox(TranslateTextFmt("Πρέπει να γίνει ενημέρωση του %s από την μηκοτομή", {road->Name()}),
                       TMsgKind::Error);
        return;
    }
    // The sight is bounded by the free space beside each station, which the
    // plan takes from the cross sections: without it nothing would bound
    // the sight and every station would see to the road's end.
    int missing = 0;
    // NaN and infinity count as missing just like the Undefined marker.
    const auto defined = [](double v) { return v != Undefined && std::isfinite(v); };
    for (const auto& s : road->DiaPlaceList)
        if (!defined(s->FreeSpaceL) || !defined(s->FreeSpaceR))
            ++missing;
    const int stations = static_cast<int>(road->DiaPlaceList.size());
    // A station counts as missing when either side is. Of 10 stations, 10 missing ends the
    // command, 3 missing gives a warning and goes on, and 0 passes without a message.
    if (missing == stations) {
        ShowMessageBox(TranslateTextFmt("Οι διατομές του %s δεν έχουν ελεύθερο χώρο ορατότητας. Πρέπει πρώτα να γίνει "
                                        "\"Χάραξη > Ενημέρωση Οριζοντιογραφίας\" από τις διατομές.",
                                        {road->Name()}),
                       TMsgKind::Error);
        return;
    }
    if (missing > 0)
        ShowMessageBox(TranslateTextFmt("%d από τις %d διατομές του %s δεν έχουν ελεύθερο χώρο ορατότητας: σε αυτές η "
                                        "ορατότητα δεν περιορίζεται.",
                                        {missing, stations, road->Name()}),
                       TMsgKind::Warning);
    if (!Form.Project->LseByRoadSetId(road->RoadSetID))
        ShowMessageBox(TranslateTextFmt("Δεν βρέθηκε μηκοτομή του %s. Το ύψος οφθαλμών του οδηγού θα θεωρηθεί 1 μέτρο",
                                        {road->Name()}),
                       TMsgKind::Warning);
    KeepRoadComputation(Form, *road, "Υφιστάμενο Μήκος Ορατότητας", [road] {
        try {
            // An exception skips the remaining steps. It is caught inside the function, so
            // KeepRoadComputation still compares the road and records whatever earlier steps
            // stored.
            road->FindNeededVisLength();
            road->FindOrzAvailableVisLength();
            road->FindLseAvailableVisLength();
            road->FindTtlAvailableVisLength();
        } catch (const std::exception& e) {
            ShowMessageBox(e.what(), TMsgKind::Error);
        }
    });
    Changed(Form);
}

void VisibilityLengthsCommand(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    if (!road || !Form.Project)
        return;
    // The needed lengths the window shows are computed for it and kept
    // with the road.
    KeepRoadComputation(Form, *road, "Μήκη Ορατότητας", [&Form, road] {
        // The window runs modally inside the tracked function, so saved road data changed while it
        // is open lands in the same undo block as the computed lengths.
        sight::TSafetyForm window(nullptr);
        window.Grx = Form.Grx();
        // Stays null without a profile or when CurrentPoly is outside PLines, for instance -1.
        TPolyLine* grade = nullptr;
        if (auto* lse = dynamic_cast<TLse*>(Form.Project->LseByRoadSetId(road->RoadSetID));
            lse && lse->CurrentPoly() >= 0 && lse->CurrentPoly() < lse->PLines.Count())
            grade = lse->PLines[lse->CurrentPoly()];
        if (sight::TSafetyTable* table = ComputedSafetyTable(*road)) {
            if (!table->LsePoly())
                ShowMessageBox(Tr("Δεν έχει γίνει ενημέρωση της οριζοντιογραφίας από την μηκοτομή.#13Οι κατά μήκος "
                                  "κλίσεις θα θεωρηθούν μηδενικές."),
                               TMsgKind::Warning);
            table = ComputedSafetyTable(*road);
            // The window opens even when this test fails; the needed lengths are then not computed
            // anew.
            if (table && table->V85Line) {
                try {
                    road->FindNeededVisLength();
                } catch (const std::exception& e) {
                    ShowMessageBox(e.what(), TMsgKind::Error);
                }
            }
        }
        window.Road = road;
        window.Erythra = grade;
        window.InitForm();
        // Index 3 is the fourth page, so at least 4 must exist before it can be selected.
        if (window.PageControl1 && window.PageControl1->count() > 3) {
            window.PageControl1->setCurrentIndex(3);
            window.PageControl1Change();
        }
        Form.ShowModal(window);
    });
    if (Form.Grx())
        Form.Grx()->ChangeWorld();
}

void DeleteSweptPathsCommand(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    if (!road)
        return;
    if (!road->Calculated) {
        ShowMessageBox(Tr("Ο δρόμος δεν είναι υπολογισμένος."), TMsgKind::Error);
        return;
    }
    KeepRoadComputation(Form, *road, "Διαγραφή Τροχιών", [road] {
        // Covers the 75 ids from 301 to 375 with both signs: 301, then -301, then 302 and so on.
        // Several lines may share an id, so deletion repeats until ParLineByID finds none; the
        // loop relies on DelParLine removing one each time.
        for (int id = 301; id <= 375; ++id)
            for (const int side : {id, -id})
                while (road->ParLineByID(side))
                    road->DelParLine(side);
    });
    if (Form.Grx())
        Form.Grx()->ChangeWorld();
}

void AddSightCommandEntries(TOrizForm& Form, QMenu& Road)
{
    const auto entry = [&Form](QMenu* Menu, const char* Name, const char* Caption, TPlanCommand Command) {
        return AddPlanCommandEntry(Form, *Menu, Name, Caption, Command);
    };
    // findChild looks up the submenus by object name at any depth, so they must be in the menu
    // before this runs. Where one is absent its entries are left out silently.
    if (QMenu* visibility = Road.findChild<QMenu*>("mi_RoadVisibility")) {
        visibility->addSeparator();
        entry(visibility, "mi_CalcVisibilityCurves", "Απαιτούμενος Πλευρικός Ελεύθερος Χώρος", NeededFreeSpaceCommand);
        entry(visibility, "mi_CalcAvailableVisibility", "Υφιστάμενο Μήκος Ορατότητας", AvailableVisibilityCommand);
        entry(visibility, "mi_VisibilityLengths", "Μήκη Ορατότητας", VisibilityLengthsCommand);
    }
    if (QMenu* all = Road.findChild<QMenu*>("mi_RoadDeleteAll")) {
        all->addSeparator();
        entry(all, "mi_delSweptPaths", "Τροχιών", DeleteSweptPathsCommand);
    }
}

}  // namespace vialtro
