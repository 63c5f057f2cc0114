/*
 * Short scripts run against a project built by the fixture, and each test compares the text
 * written, the error message and the C++ model left behind. Script text goes through Say, which
 * rewrites writeLn calls with several values and passes the result to the fixture's Run. Say
 * returns an RBindingsRun whose Output keeps what was written before an error ended the script, so
 * many scripts finish with one failing statement on purpose. Successive runs in a test work on the
 * same projects, so later expectations build on earlier scripts. The tests reach the model through
 * FirstRoad and DrawingOf and count its reactions with TCountingPlanView and RChanges.
 */
#include "bindings_fixture.h"

#include "core/codepage.h"
#include "core/translate.h"
#include "document/manager.h"
#include "engine/image.h"
#include "document/project.h"
#include "document/project_models.h"
#include "geometry/kloth_element.h"
#include "graphics/drawing.h"
#include "graphics/drawing_image.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/line_type.h"
#include "plan/grx_oriz.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_set.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::test;

namespace {

// Scripts with this prefix read h from projects[0], so a project must have been added before they
// run.
const std::string Root = "import VialtroRoot\nimport VialtroGraphics\nh = projects[0].horizontal\n";

// writeLn(a, ' ', b) as write(a), write(' '), writeLn(b): the tests show
// several values on one line.
std::string Lines(const std::string& text)
{
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its newline; end then becomes the text's size, and start = end +
        // 1 ends the loop.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // The match is purely textual: a string literal containing this sequence would be split
        // too, and a different spacing around the commas is not recognised.
        const std::string separator = ", ' ', ";
        // Only a call that starts in the first column is rewritten; an indented writeLn passes
        // through unchanged.
        if (line.rfind("writeLn(", 0) == 0 && line.find(separator) != std::string::npos) {
            // Drops the 8 characters of "writeLn(" and the closing parenthesis, so nothing may
            // follow that parenthesis on the line. "writeLn(a, ' ', b)" has 18 characters, and
            // substr(8, 9) leaves "a, ' ', b".
            std::string rest = line.substr(8, line.size() - 9);
            // Each pass moves the first value into a write of its own and keeps the remainder.
            // From "a, ' ', b, ' ', c" it emits a, a space, b and a space, and leaves c for the
            // closing writeLn.
            for (size_t at; (at = rest.find(separator)) != std::string::npos; rest = rest.substr(at + separator.size()))
                out += "write(" + rest.substr(0, at) + ")\nwrite(' ')\n";
            line = "writeLn(" + rest + ")";
        }
        out += line + "\n";
    }
    return out;
}

RBindingsRun Say(TBindingsFixture& f, const std::string& text) { return f.Run(Lines(text)); }

// The cast result is used unchecked, so the project must have a THoriz with at least one road, as
// the sample project does.
TRoad& FirstRoad(TProject& project) { return *dynamic_cast<THoriz*>(project.Horiz.get())->RoadList[0]; }
TDrawing& DrawingOf(TProject& project) { return *dynamic_cast<TDrawing*>(project.PlanDrawing.get()); }

// A plan view that counts its redraws.
class TCountingPlanView : public TGrxOriz {
public:
    using TGrxOriz::TGrxOriz;
    // Counts the call and then lets the base class do its normal work, so the view behaves as
    // usual while being watched.
    void ChangeWorld() override
    {
        ++Redraws;
        TGrxOriz::ChangeWorld();
    }
    int Redraws = 0;
};

// The project's changes while the script runs.
struct RChanges {
    // Takes over the project's OnChange. The handler captures this, so the counter has to stay
    // where it was constructed for as long as it is installed.
    explicit RChanges(TProject& project) : Project(project)
    {
        project.OnChange = [this] { ++Count; };
    }
    // Clears the handler instead of putting an earlier one back, so two counters for one project
    // must not overlap. It also has to run while the project still exists, which is why counters
    // are declared after the fixture or in a block of their own.
    ~RChanges() { Project.OnChange = nullptr; }
    TProject& Project;
    int Count = 0;
};

}  // namespace

TEST(ScriptViewModule, PositionAndScaleMoveTheViewOnceForEachWrite)
{
    TBindingsFixture f;
    // Registered before the project is added, so that the plan view fetched below is the counting
    // one; with another view class the reference cast would throw std::bad_cast.
    ProjectModelRegistry().Views[ViewTypePlan] = [](TProject& project, int32_t, bool) -> std::unique_ptr<TProjectView> {
        return std::make_unique<TCountingPlanView>(&project);
    };
    TProject& project = f.AddSampleProject();
    auto& view = dynamic_cast<TCountingPlanView&>(*project.GetGrxByClass(ViewTypePlan));
    // Unequal scales show which one the script reads: 2.0 is the X scale. Writing 0.5 then sets
    // both X and Y.
    view.ViewScaleX = 2;
    view.ViewScaleY = 3;
    // Discards redraws from the setup, so the count below belongs to the script alone.
    view.Redraws = 0;
    RBindingsRun run = Say(f, Root + "v = h.view\nwriteLn(v.scale)\nv.scale = 0.5\n");
    EXPECT_EQ(run.Error, "");
    EXPECT_EQ(run.Output, "2.0\r\n");
    EXPECT_EQ(view.ViewScaleX, 0.5);
    EXPECT_EQ(view.ViewScaleY, 0.5);
    EXPECT_EQ(view.Redraws, 1);

    view.Redraws = 0;
    // The Vector2 is filled in first and belongs to the script, so setting p.x and p.y does not
    // touch the view; only the assignment to h.view.position does.
    run = Say(f, Root + "p = Vector2()\np.x = 10\np.y = 20\nh.view.position = p\n");
    EXPECT_EQ(run.Error, "");
    EXPECT_EQ(view.ViewX, 10);
    EXPECT_EQ(view.ViewY, 20);
    EXPECT_EQ(view.Redraws, 1) << "a whole position moves the view once";
    view.Redraws = 0;
    // Here position is written in place: each component goes through to the view by itself and
    // redraws it. Reading them back gives 1 + 2 = 3.0.
    run = Say(f, Root + "h.view.position.x = 1\nh.view.position.y = 2\nwriteLn(h.view.position.x + h.view.position.y)\n");
    EXPECT_EQ(run.Output, "3.0\r\n");
    EXPECT_EQ(view.Redraws, 2) << "x, then y: twice";
}

TEST(ScriptViewModule, TheViewListsItsItemsAndTheSelectionEachAsItsOwnType)
{
    TBindingsFixture f;
    TProject& project = f.AddSampleProject();
    auto& view = dynamic_cast<TGrx&>(*project.GetGrxByClass(ViewTypePlan));
    TDrawingLayer& notes = *DrawingOf(project).LayerByName("Notes");
    // The list is filled by hand in a known order: a road with three vertices, a line with three
    // points and the text "Sample". The script can then ask each index for a member that only its
    // own type has.
    view.GrxList = {&FirstRoad(project), notes.Item(0), notes.Item(1)};
    const RBindingsRun run = Say(f, Root + "v = h.view\nwriteLn(sizeof v.items, ' ', sizeof v.selected)\n"
                                          "writeLn(sizeof v.items[0].pis, ' ', sizeof v.items[1].points, ' ', v.items[2].text)\n"
                                          "writeLn(v.items[2].select(), ' ', sizeof v.selected, ' ', v.selected[0].text)\n"
                                          "writeLn(v.items[2].selected)\nv.items[2].deselect()\nwriteLn(sizeof v.selected)\n"
                                          "x = v.items[3]\n");
    // select() writes false although the item is selected afterwards, so its result does not tell
    // whether the selection succeeded.
    EXPECT_EQ(run.Output, "3 0\r\n3 3 Sample\r\nfalse 1 Sample\r\ntrue\r\n0\r\n");
    EXPECT_EQ(run.Error, "List index out of bounds [0..2]: 3");
    // A project without a plan view gives a view bound to none.
    f.AddProject();
    EXPECT_EQ(Say(f, "import VialtroRoot\nwriteLn(projects[1].horizontal.view.scale)\n").Error, "No plan view");
}

TEST(ScriptRoadModule, RoadSetsAndTheirAlignmentsAreReadAndARenameMarksTheProjectChanged)
{
    TBindingsFixture f;
    TProject& project = f.AddSampleProject();
    RChanges changes(project);
    RBindingsRun run = Say(f, "import VialtroRoot\nr = projects[0].roads[0]\nwriteLn(sizeof projects[0].roads, ' ', r.name)\n"
                             "r.name = 'Bypass'\nwriteLn(sizeof r.horizontal.pis)\nx = r.horizontal.pis[3]\n");
    // The writes made before the failing index remain in the output, so one run can check both the
    // values and the error that ends it.
    EXPECT_EQ(run.Output, "1 Main road\r\n3\r\n");
    EXPECT_EQ(run.Error, "List index out of bounds [0..2]: 3");
    // The rename outlives the error at pis[3]: a failing script does not take back the changes it
    // has already made.
    EXPECT_EQ(project.Manager->RoadSets[0]->Name, "Bypass");
    // A rename is a change of the project, as in the roads manager.
    EXPECT_EQ(changes.Count, 1);
    EXPECT_TRUE(project.Modified());

    // A new road set has no plan road yet.
    run = Say(f, "import VialtroRoot\nr = projects[0].newRoad()\nwriteLn(sizeof projects[0].roads)\n"
                "writeLn(r.horizontal == nil)\n");
    EXPECT_EQ(run.Error, "");
    // The manager now holds two road sets, but the new one's alignment reads as nil instead of
    // raising an error.
    EXPECT_EQ(run.Output, "2\r\ntrue\r\n");
}

// The program keeps names in UTF-8, a script in the Greek code page's
// bytes: a Greek name read, written and named in an error arrives in each
// side's own encoding (the bytes below written out by hand).
TEST(ScriptRoadModule, GreekNamesCrossTheScriptBoundaryInEachSidesEncoding)
{
    TBindingsFixture f;
    TProject& project = f.AddSampleProject();
    project.Manager->RoadSets[0]->Name = "Κεντρικός άξονας";
    FirstRoad(project).iPI(0)->TopLabel = "Κ1";
    // 'Δοκιμή Α' as a script file holds it.
    const std::string test = "\xC4\xEF\xEA\xE9\xEC\xDE \xC1";
    RBindingsRun run = Say(f, "import VialtroRoot\nr = projects[0].roads[0]\nwriteLn(r.name)\nr.name = '" + test +
                                  "'\nwriteLn(r.name)\nwriteLn(r.horizontal.pis[0].name)\n"
                                  "writeLn(r.horizontal.pis[0].curve.radius)\n");
    // The literal is broken after \xCA because a hex escape takes in every hex digit that follows;
    // without the break, the digit 1 would become part of the escape.
    EXPECT_EQ(run.Output, "\xCA\xE5\xED\xF4\xF1\xE9\xEA\xFC\xF2 \xDC\xEE\xEF\xED\xE1\xF2\r\n" + test + "\r\n\xCA" "1\r\n");
    // The name written by the script as code page bytes is stored in the model as UTF-8.
    EXPECT_EQ(project.Manager->RoadSets[0]->Name, "Δοκιμή Α");
    EXPECT_EQ(run.Error, "Vertex \xCA" "1 has no clothoid-arc-clothoid curve");
}

// Inspecting a program object reads every member; one the object has none
// of (the first vertex has no curve) shows as nil instead of stopping the
// script, here and in the road and alignment that hold it.
TEST(ScriptRoadModule, InspectShowsAVertexWithoutACurveWithItsCurveAbsent)
{
    TBindingsFixture f;
    f.AddSampleProject();
    const RBindingsRun run = Say(f, "import VialtroRoot\nr = projects[0].roads[0]\ninspect(r.horizontal.pis[0])\n"
                                    "inspect(r)\nwriteLn('done')\n");
    EXPECT_EQ(run.Error, "");
    EXPECT_NE(run.Output.find("curve = CurveKCK: <radius = nil; leading = nil; trailing = nil>"), std::string::npos)
        << run.Output;
    // The first vertex has no radius, so this value shows that inspecting the road goes down to
    // the vertices that do have a curve.
    EXPECT_NE(run.Output.find("radius = Real: 200.0"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("designSpeed = "), std::string::npos) << run.Output;
    // The last six characters are "done" plus the line end, which proves that the script went on
    // after both inspections.
    EXPECT_EQ(run.Output.substr(run.Output.size() - 6), "done\r\n");
}

TEST(ScriptRoadModule, AWholePositionRecalculatesTheRoadOnceAndXThenYTwice)
{
    TBindingsFixture f;
    TProject& project = f.AddSampleProject();
    const std::string pi = "import VialtroRoot\nimport VialtroGraphics\npi = projects[0].roads[0].horizontal.pis[1]\n";
    // Each run keeps the road's state once for its undo step, whose copy
    // tells the project too: the changes of a run that keeps it and
    // changes the project once, without a calculation.
    int kept = 0;
    {
        RChanges changes(project);
        EXPECT_EQ(Say(f, pi + "pi.designSpeed = 70\n").Error, "");
        // Setting designSpeed counts as one change; what is left is the share of the undo copy,
        // which the two later runs have as well.
        kept = changes.Count - 1;
    }
    int whole = 0, apart = 0;
    {
        // The block ends this counter before the next one is installed, because the destructor
        // clears the handler they share.
        RChanges changes(project);
        EXPECT_EQ(Say(f, pi + "p = Vector2()\np.x = 310\np.y = 5\npi.position = p\n").Error, "");
        whole = changes.Count;
    }
    // The reference is read again after the next script, so it relies on the vertex being edited
    // in place and not replaced by a new object.
    TRoadPI& vertex = *FirstRoad(project).PIList[1];
    EXPECT_EQ(vertex.X, 310);
    EXPECT_EQ(vertex.Y, 5);
    {
        RChanges changes(project);
        EXPECT_EQ(Say(f, pi + "pi.position.x = 320\npi.position.y = 6\n").Error, "");
        apart = changes.Count;
    }
    EXPECT_EQ(vertex.X, 320);
    // Without this check, the comparison below would also pass with no recalculation at all, since
    // 0 equals 2 * 0.
    EXPECT_GT(whole - kept, 0);
    // The undo share is taken off both sides first. If kept were 1 and whole 3, one recalculation
    // would count 2 changes, and apart would have to be 5.
    EXPECT_EQ(apart - kept, 2 * (whole - kept));
    // The vertex's station follows the recalculation.
    EXPECT_EQ(Say(f, pi + "writeLn(pi.chainage > 300)\n").Output, "true\r\n");
}

TEST(ScriptRoadModule, TheClothoidsOfACurveAreWrittenOneByOne)
{
    TBindingsFixture f;
    TProject& project = f.AddSampleProject();
    TRoadPI& vertex = *FirstRoad(project).PIList[1];
    // Looks the element up at every call, so values compared after a script come from the curve as
    // it is then. Index 0 is the leading clothoid and index 2 the trailing one.
    const auto clothoid = [&](int i) -> TKlothElement& { return dynamic_cast<TKlothElement&>(*vertex.Element(i)); };
    // Both lengths are copied as plain numbers before the script runs, since the elements
    // themselves are about to change.
    const double leadingLength = clothoid(0).L;
    const double trailingLength = clothoid(2).L;
    const std::string curve = "import VialtroRoot\nc = projects[0].roads[0].horizontal.pis[1].curve\n";
    RBindingsRun run = Say(f, curve + "c.trailing.length = " + std::to_string(trailingLength + 20) + "\n"
                                     "writeLn(c.trailing.length > c.leading.length)\n");
    EXPECT_EQ(run.Error, "");
    EXPECT_EQ(run.Output, "true\r\n");
    // The written clothoid may differ slightly from the length asked for, while the one left alone
    // has to match to 1e-9.
    EXPECT_NEAR(clothoid(2).L, trailingLength + 20, 0.05);
    EXPECT_NEAR(clothoid(0).L, leadingLength, 1e-9) << "the entering clothoid stays";
    // A value no clothoid can have, and a vertex without such a curve.
    run = Say(f, curve + "c.leading.parameter = -5\n");
    EXPECT_EQ(run.Error, "Invalid clothoid parameter: -5.000000");
    run = Say(f, "import VialtroRoot\nwriteLn(projects[0].roads[0].horizontal.pis[0].curve.radius)\n");
    // The label is UTF-8 in the model and the error text is in the script's code page, so the
    // expected message converts it first.
    EXPECT_EQ(run.Error, "Vertex " + Utf8ToCp1253(FirstRoad(project).PIList[0]->TopLabel) + " has no clothoid-arc-clothoid curve");
    // New vertices are appended with the vertex label.
    run = Say(f, "import VialtroRoot\nr = projects[0].roads[0].horizontal\np = r.newPi()\nwriteLn(sizeof r.pis, ' ', p.name)\n");
    EXPECT_EQ(run.Error, "");
    // The sample alignment has three vertices; the new one is the fourth and sits at index 3.
    EXPECT_EQ(run.Output, "4 " + Utf8ToCp1253(FirstRoad(project).PIList[3]->TopLabel) + "\r\n");
}

TEST(ScriptDesignModule, LayersGetUniqueNamesAndReadAsNeitherVisibleNorSelectable)
{
    TBindingsFixture f;
    TProject& project = f.AddSampleProject();
    // The first three names are separated by a bar because the generated ones contain a space
    // themselves.
    const RBindingsRun run = Say(f, Root + "d = h.design\na = d.newLayer('X')\nb = d.newLayer('X')\nc = d.newLayer('X')\n"
                                          "write(a.name)\nwrite('|')\nwrite(b.name)\nwrite('|')\nwriteLn(c.name)\n"
                                          "c.name = 'X'\nwriteLn(c.name)\n"
                                          "writeLn(a.visible, ' ', a.selectable)\na.visible = true\nwriteLn(a.visible)\n"
                                          "writeLn(d.getLayer('Nowhere') == nil, ' ', d.getLayer('Notes').name)\n"
                                          "n = sizeof d.layers\nd.deleteLayer(b)\nwriteLn(n - sizeof d.layers)\n"
                                          "d.deleteLayer(d.layers[0])\n");
    // A taken name gets a number in both cases, but in different forms: newLayer('X') makes "X 1"
    // and "X 2", while renaming c to X gives "X1". Setting visible to true raises no error, yet it
    // still reads false. A name that is not found gives nil.
    EXPECT_EQ(run.Output, "X|X 1|X 2\r\nX1\r\nfalse false\r\nfalse\r\ntrue Notes\r\n1\r\n");
    EXPECT_EQ(run.Error, "Cannot delete the default layer");
    // Checked in the drawing itself, so the deletion is not just a shorter list on the script's
    // side.
    EXPECT_EQ(DrawingOf(project).LayerByName("X 1"), nullptr);
}

TEST(ScriptDesignModule, ItemsAnswerTheMembersOfTheirOwnTypes)
{
    TBindingsFixture f;
    TProject& project = f.AddSampleProject();
    // The line starts with three points. The insert at -1 and the append make five, so points[4]
    // is the appended one with y = 100; deletePoint(1) leaves four, and the x written to point 0
    // is kept.
    RBindingsRun run = Say(f, Root + "l = h.design.getLayer('Notes')\nt = l.items[1]\n"
                                    "writeLn(t.text, ' ', t.fontName, ' ', t.position.x)\nt.fontItalic = true\n"
                                    "t.fontBold = true\nwriteLn(t.fontItalic, ' ', t.fontBold)\n"
                                    "a = l.items[2]\na.radius = 8\nwriteLn(a.radius, ' ', a.center.x, ' ', a.center.y)\n"
                                    "line = l.items[0]\nline.insertPoint(-1, 70, 80)\nline.appendPoint(90, 100)\n"
                                    "writeLn(sizeof line.points, ' ', line.points[4].y)\nline.points[0].x = -1\n"
                                    "line.deletePoint(1)\nwriteLn(sizeof line.points, ' ', line.points[0].x)\n"
                                    "t.position = Vector2()\n");
    EXPECT_EQ(run.Output, "Sample Arial 5.0\r\ntrue true\r\n8.0 20.0 30.0\r\n5 100.0\r\n4 -1.0\r\n");
    // A text's position cannot be replaced as a whole, unlike that of a view or a road vertex; a
    // single component of a new point's position is accepted in the next script.
    EXPECT_EQ(run.Error, "Cannot write external value");

    // New items: an image at the origin with size 5 and its description.
    run = Say(f, Root + "l = h.design.getLayer('Notes')\ni = l.newImage()\n"
                       "writeLn(i.position.x, ' ', i.position.y, ' ', i.size)\np = l.newPoint()\n"
                       "p.position.z = 4\nwriteLn(p.position.z, ' ', sizeof l.items)\n");
    EXPECT_EQ(run.Error, "");
    EXPECT_EQ(run.Output, "0.0 0.0 5.0\r\n4.0 5\r\n");
    // The layer already held three items at indexes 0 to 2, so the image is at 3 and the point
    // made after it brings the count to five.
    auto& image = dynamic_cast<TDrawingImage&>(*DrawingOf(project).LayerByName("Notes")->Item(3));
    EXPECT_FALSE(image.Description.empty());
}

TEST(ScriptGraphicsModule, LineParametersCheckTheLineTypeAndATerrainLineKeepsWidthOne)
{
    TBindingsFixture f;
    TProject& project = f.AddSampleProject();
    TTerrain& terrain = *dynamic_cast<TTerrainSet*>(project.TerrainSet.get())->Terrains[0];
    // Makes sure that lines[0] exists for the terrain case below.
    terrain.NewLine(1);
    // Taken from the program's own table, so the expected message follows the number of line
    // types. Types are numbered from 1, which puts 0 just outside the range.
    const std::string count = std::to_string(LineTypeCount());
    // The texts are std::string because one expected error is put together with the count. In the
    // last case the range [0..3] belongs to a line of three points: an insert position may be one
    // past the last point.
    struct RCase {
        std::string Text;
        std::string Output;
        std::string Error;
    } cases[] = {
        {"line.type = 0", "", "List index out of bounds [1.." + count + "]: 0"},
        {"line.type = 2\nwriteLn(line.type)\nline.width = 3\nwriteLn(line.width)", "2\r\n3\r\n", ""},
        {"l = h.terrain.terrains[0].lines[0]\nwriteLn(l.width)\nl.type = 3\nwriteLn(l.type)\nl.width = 2", "1\r\n3\r\n",
         "Operation not supported"},
        {"d = h.design.layers[0].defaults\nd.line.typeFactor = 2.5\nwriteLn(d.line.typeFactor)", "2.5\r\n", ""},
        {"p = h.terrain.terrains[0].points[0]\nwriteLn(p.selected)", "false\r\n", ""},
        {"line.rotate(0, 0, 90)", "", "Cannot execute external function"},
        {"line.insertPoint(9, 0, 0)", "", "List index out of bounds [0..3]: 9"},
    };
    // The cases share one project and run in order, so what one writes, such as type 2 and width 3
    // on the line, is still there for the next.
    for (const RCase& c : cases) {
        // Every case gets line defined, even those that work on a terrain line, layer defaults or
        // a terrain point.
        const RBindingsRun run = Say(f, Root + "line = h.design.getLayer('Notes').items[0]\n" + c.Text + "\n");
        EXPECT_EQ(run.Output, c.Output) << c.Text;
        EXPECT_EQ(run.Error, c.Error) << c.Text;
    }
}

TEST(ScriptAttachModule, AnAttachedBranchGivesItsDrawingAndTheViewIsNotOffered)
{
    TBindingsFixture f;
    f.AddSampleProject();
    RBindingsRun run = Say(f, "import VialtroRoot\nimport VialtroAttach\nattach(projects[0])\nwriteLn(sizeof design.layers)\n");
    EXPECT_EQ(run.Error, "Not attached to a project branch");
    // Index 0 is the default layer, so the named one is at 1. The design works with a branch
    // attached, while view still raises an error.
    run = Say(f, "import VialtroRoot\nimport VialtroAttach\nattach(projects[0].horizontal)\nwriteLn(design.layers[1].name)\nwriteLn(view.scale)\n");
    EXPECT_EQ(run.Output, "Notes\r\n");
    EXPECT_EQ(run.Error, "Not implemented");
    // No road is attached: the read says so, in the interface's language.
    EXPECT_EQ(Say(f, "import VialtroRoot\nimport VialtroAttach\nwriteLn(road.name)\n").Error,
              Utf8ToCp1253(TranslateText("Η μεταβλητή road δεν είναι διαθέσιμη: με attach συνδέεται μόνο έργο ή "
                                         "οριζοντιογραφία, όχι δρόμος")));
}

TEST(ScriptProgramRunTime, ValuesOfDeletedPlanObjectsRaiseAnError)
{
    TBindingsFixture f;
    TProject& project = f.AddSampleProject();
    // The items of a deleted layer, and the layer itself.
    RBindingsRun run = Say(f, Root + "l = h.design.getLayer('Notes')\nline = l.items[0]\nh.design.deleteLayer(l)\n"
                                     "writeLn(sizeof h.design.layers)\nwriteLn(line.color)\n");
    // Only the default layer is left. The script still holds line, but its object went with the
    // layer, so the next read fails instead of giving an old colour.
    EXPECT_EQ(run.Output, "1\r\n");
    EXPECT_EQ(run.Error, "Object no longer exists");
    run = Say(f, Root + "l = h.design.newLayer('Y')\nh.design.deleteLayer(l)\nwriteLn(l.name)\n");
    EXPECT_EQ(run.Error, "Object no longer exists");
    // A layer of another project's drawing is not this drawing's to delete.
    f.AddSampleProject();
    run = Say(f, Root + "h.design.deleteLayer(projects[1].horizontal.design.layers[1])\n");
    EXPECT_EQ(run.Error, "Layer not owned by design");
    // Both drawings are counted after the refusal: the second keeps its two layers, and the first
    // has only the default one, since the earlier scripts deleted Notes and Y.
    EXPECT_EQ(DrawingOf(*f.Application.Projects()[1]).Count(), 2);
    EXPECT_EQ(DrawingOf(project).Count(), 1);
}

TEST(ScriptDesignModule, AnImagesPictureGoesToABitmapAndComesBackChanged)
{
    TBindingsFixture f;
    TProject& project = f.AddSampleProject();
    // A new image already gives a 32 by 32 picture before one is set. The replacement is 2 by 1,
    // so pixels[1] is its last pixel; the 255 written there reads back as 0xFF0000FF, which a
    // signed 32-bit integer shows as -16776961.
    const RBindingsRun run = Say(f, Root + "l = h.design.getLayer('Notes')\ni = l.newImage()\nb = i.getBitmap()\n"
                                           "writeLn(b.width, ' ', b.height, ' ', b.pixels[0] == -12566464)\n"
                                           "c = Bitmap(2, 1)\nc.pixels[1] = 255\ni.setBitmap(c)\n"
                                           "writeLn(i.getBitmap().width, ' ', i.getBitmap().pixels[1])\n"
                                           "i.setBitmap(l)\n");
    // The engine's picture is opaque: the blue pixel comes back with its
    // alpha byte set.
    EXPECT_EQ(run.Output, "32 32 true\r\n2 " + std::to_string(static_cast<int32_t>(0xFF0000FFu)) + "\r\n");
    EXPECT_EQ(run.Error,
              "Argument 'bitmap' must evaluate to type VialtroGraphics.Bitmap (instead of VialtroDesign.DesignLayer)");
    auto& image = dynamic_cast<TDrawingImage&>(*DrawingOf(project).LayerByName("Notes")->Item(3));
    ASSERT_NE(image.Image, nullptr);
    // The refused setBitmap(l) left the earlier picture in place, still two pixels wide.
    EXPECT_EQ(image.Image->Width, 2);
}

TEST(ScriptGraphicsModule, ATerrainPointIsSelectedThroughTheViewThatShowsIt)
{
    TBindingsFixture f;
    TProject& project = f.AddSampleProject();
    TTerrain& terrain = *dynamic_cast<TTerrainSet*>(project.TerrainSet.get())->Terrains[0];
    auto& view = dynamic_cast<TGrx&>(*project.GetGrxByClass(ViewTypePlan));
    // Only the terrain point at index 3 gets a view item, so pts[3] can be selected and pts[4]
    // cannot. Its name P4 counts from one, the script's index from zero.
    TTerrainElementItem shown(terrain, TTerrainElementKind::tePoint, 3);
    view.GrxList = {&shown};
    const std::string points = Root + "pts = h.terrain.terrains[0].points\n";
    RBindingsRun run = Say(f, points + "writeLn(pts[3].selected)\nwriteLn(pts[3].select())\nwriteLn(pts[3].selected, ' ', "
                                       "sizeof h.view.selected, ' ', h.view.selected[0].name)\npts[3].deselect()\n"
                                       "writeLn(pts[3].selected)\npts[4].select()\n");
    EXPECT_EQ(run.Output, "false\r\nfalse\r\ntrue 1 P4\r\nfalse\r\n");
    EXPECT_EQ(run.Error, "Item not shown in a view");
    // The deselect emptied the selection, and the failed select of pts[4] added nothing to it.
    EXPECT_TRUE(view.SelectedItems.empty());
}
