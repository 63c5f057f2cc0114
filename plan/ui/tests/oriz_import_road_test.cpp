// The plan window's import of a road from another project file.
#include "road/road_pi.h"
#include "road/road.h"
#include "road/horiz.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/message_box.h"
#include "core/tests/test_folders.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "plan/ui/select_road_form.h"

#include <QAction>
#include <QComboBox>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

struct TVertex {
    double X, Y;
};
// The middle point lies off the line between the other two, so the road has a real corner.
// MakeSource writes these points and the first test compares them index by index, so both depend
// on their order and number.
const std::vector<TVertex> SourceVertices{{1000, 2000}, {1200, 2150}, {1450, 2100}};

// Both tests write a second project with MakeSource, put its path in Chosen and trigger
// mi_ImportRoad. The hooks set in SetUp answer for the user, and Boxes, Asked and Offered keep
// what the import said and asked.
class OrizImportRoad : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        // The registry and both sets of hooks are shared by the whole process, so they are copied
        // before anything is overwritten and TearDown can put them back.
        SavedFactory = ProjectModelRegistry().Diagrams;
        SavedProjectHooks = ProjectHooks();
        SavedEditHooks = OrizEditHooks();
        // The road sets get their diagrams, as in the program.
        RegisterDiagrams(ProjectModelRegistry());
        TOrizSampleTest::SetUp();
        // Answering at once keeps a message from blocking the test. The whole request is stored
        // because the refusal test compares its kind as well as its text.
        OldBox = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r);
            return int(mrOk);
        });
        // Chosen is read when the import asks, not when the hook is set, so a test can name
        // another file before each trigger. InUse below works the same way, and while it is empty
        // no real path counts as open.
        Form->ChooseFile = [this](bool, const std::string&, const std::string&) { return Chosen; };
        OrizEditHooks().FileInUse = [this](const std::string& f) { return f == InUse; };
        // The road selection dialog over the other project's roads, as the
        // user answers it.
        ProjectHooks().ChooseImportedRoad = [this](TProject& Source) -> int32_t {
            // Counted before Cancel is looked at, so a cancelled dialog still shows as asked once,
            // while a file refused earlier leaves the count at 0.
            ++Asked;
            TSelectRoadForm form;
            form.FillForm(Source, false);
            Offered = form.ComboBox1->count();
            if (Cancel)
                return -1;
            // The answer is the road set's ID in the source project. A form with no road selected
            // gives -1, the same answer as a cancelled dialog.
            const TRoad* road = form.SelectedRoad().Road;
            return road ? road->RoadSetID : -1;
        };
    }
    void TearDown() override
    {
        SetMessageBoxHandler(OldBox);
        TOrizSampleTest::TearDown();
        OrizEditHooks() = SavedEditHooks;
        ProjectHooks() = SavedProjectHooks;
        ProjectModelRegistry().Diagrams = SavedFactory;
    }

    // A second project file with one road of three vertices whose road set
    // has its own start chainage and a width diagram; without Road none.
    fs::path MakeSource(const std::string& Name, bool Road)
    {
        const fs::path file = Folder.Path / Name;
        // This project ends with the function, so the import can only get the road from the saved
        // file.
        TProject other;
        auto& plan = dynamic_cast<THoriz&>(*other.Horiz);
        if (Road) {
            TRoad& road = *plan.NewRoad(true);
            for (const TVertex& v : SourceVertices) {
                // The first test relies on -1 adding the vertex at the end, since it expects the
                // order of SourceVertices.
                TRoadPI* pi = road.NewPI(-1);
                pi->X = v.X;
                pi->Y = v.Y;
                // Position and KorType are set before DefaultElements runs for the vertex, and the
                // road is calculated once, when all its vertices are there.
                pi->KorType = road.Options.KorType;
                pi->DefaultElements();
            }
            road.Calculate();
            TRoadSet* set = road.GetRoadSet();
            // EXPECT and not ASSERT, because ASSERT leaves with a bare return, which does not
            // compile in a function that returns a path.
            EXPECT_NE(set, nullptr);
            set->Name = "Other road";
            set->Options.StartKilometer = 1500;
            EXPECT_NE(set->Diagrammata, nullptr);
            auto& diagrams = dynamic_cast<TDiagrammata&>(*set->Diagrammata);
            TDiagramma& d = diagrams.NewDiagramma(25, "Imported width");
            d.NewPoint(0, 3);
            d.NewPoint(40, 3.5);
        }
        EXPECT_TRUE(other.SaveToFile(file, true, nullptr));
        return file;
    }

    // What an import must leave alone when it adds nothing.
    struct TState {
        size_t Roads, RoadSets;
        int Blocks;
        bool operator==(const TState&) const = default;
    };
    TState State() const
    {
        // The undo block count is part of the state, so an import that took its road out again but
        // left an undo step would still be noticed.
        return {dynamic_cast<THoriz&>(*Project->Horiz).RoadList.size(), Project->Manager->RoadSets.size(),
                Project->OrizUndo->BlockCount()};
    }

    decltype(ProjectModelRegistry().Diagrams) SavedFactory;
    TProjectHooks SavedProjectHooks;
    TOrizEditHooks SavedEditHooks;
    TMessageBoxHandler OldBox;
    vialtro::testing::TempFolder Folder;
    std::vector<TMessageRequest> Boxes;
    std::string Chosen, InUse;
    bool Cancel = false;
    int Asked = 0, Offered = 0;
};

TEST_F(OrizImportRoad, TheChosenRoadComesInWithItsVerticesOptionsAndDiagramsUnderANewRoadSet)
{
    Chosen = MakeSource("other.qzw", true).string();
    // Taken before the import: if the new road's ID were among these, two roads would share one
    // road set.
    std::vector<int32_t> before = Project->Horiz->RoadSetIds();
    const TState start = State();

    Form->Command("mi_ImportRoad")->trigger();

    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(Offered, 1);
    ASSERT_EQ(Horiz().RoadList.size(), start.Roads + 1);
    TRoad& road = *Horiz().RoadList.back();
    EXPECT_EQ(std::find(before.begin(), before.end(), road.RoadSetID), before.end());
    ASSERT_EQ(road.PICount(), static_cast<int>(SourceVertices.size()));
    for (int i = 0; i < road.PICount(); ++i) {
        EXPECT_DOUBLE_EQ(road.iPI(i)->X, SourceVertices[i].X);
        EXPECT_DOUBLE_EQ(road.iPI(i)->Y, SourceVertices[i].Y);
    }
    // The road was read into another project object, so its owner, and the manager of its road set
    // below, must now belong to this project.
    EXPECT_EQ(road.Owner, static_cast<TCloneable*>(&Horiz()));
    TRoadSet* set = Project->Manager->RoadSetById(road.RoadSetID);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Manager(), Project->Manager.get());
    EXPECT_DOUBLE_EQ(set->Options.StartKilometer, 1500);
    ASSERT_NE(set->Diagrammata, nullptr);
    auto& diagrams = dynamic_cast<TDiagrammata&>(*set->Diagrammata);
    const auto copied = std::find_if(diagrams.Diags.begin(), diagrams.Diags.end(),
                                     [](const auto& d) { return d->Name == "Imported width"; });
    ASSERT_NE(copied, diagrams.Diags.end());
    EXPECT_EQ((*copied)->Count(), 2);

    // One undo block, and the project is changed.
    EXPECT_EQ(Project->OrizUndo->BlockCount(), start.Blocks + 1);
    EXPECT_TRUE(Project->HistoriesModified());
}

// Every refusal leaves the project as it was, with its message.
TEST_F(OrizImportRoad, AFileItCannotTakeARoadFromChangesNothing)
{
    const fs::path noRoads = MakeSource("empty.qzw", false);
    const fs::path notContainer = Folder.Path / "notes.qzw";
    std::ofstream(notContainer, std::ios::binary) << "just some text, not a project";
    const fs::path good = MakeSource("other.qzw", true);
    // Message decides what is expected: null means one box with some text, an empty string means
    // no box at all, and other text must equal the box's text once translated.
    struct TCase {
        const char* What;
        fs::path File;
        bool Open, Cancel;
        int Asked;
        const char* Message;  // nothing: the container's own open error
        TMsgKind Kind;
    };
    // The last two cases use a file that imports well in the first test, so only the open window
    // or the cancelled dialog can be the reason for stopping.
    const std::vector<TCase> cases{
        {"a project without roads", noRoads, false, false, 0, "Δεν βρέθηκαν δρόμοι στο έργο.", TMsgKind::Warning},
        {"a file that is not a container", notContainer, false, false, 0, nullptr, TMsgKind::Error},
        {"a missing file", Folder.Path / "missing.qzw", false, false, 0, nullptr, TMsgKind::Error},
        {"a file open in a main window", good, true, false, 0, "Το αρχείο χρησιμοποιείται", TMsgKind::Error},
        {"the road dialog cancelled", good, false, true, 1, "", TMsgKind::Information},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        Boxes.clear();
        Asked = 0;
        Chosen = c.File.string();
        InUse = c.Open ? Chosen : std::string();
        Cancel = c.Cancel;
        // Taken anew for each case, so a case that did change the project does not make the
        // following ones fail too.
        const TState start = State();
        const bool modified = Project->HistoriesModified();

        Form->Command("mi_ImportRoad")->trigger();

        EXPECT_EQ(State(), start);
        EXPECT_EQ(Project->HistoriesModified(), modified);
        EXPECT_EQ(Asked, c.Asked);
        if (c.Message && !*c.Message) {
            EXPECT_TRUE(Boxes.empty());
            continue;
        }
        // ASSERT, since Boxes[0] is read next; a failure here ends the whole test and not just
        // this case.
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Kind, c.Kind);
        if (c.Message)
            EXPECT_EQ(Boxes[0].Text, TranslateText(c.Message));
        else
            EXPECT_FALSE(Boxes[0].Text.empty());
    }
}

}  // namespace
