#include "bindings_fixture.h"

#include "core/main_thread_call.h"
#include "document/project.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace vialtro;
using namespace vialtro::test;

namespace {

TTerrain& FirstTerrain(TProject& project)
{
    return *dynamic_cast<TTerrainSet*>(project.TerrainSet.get())->Terrains[0];
}

const std::string Terrain = "import VialtroRoot\nt = projects[0].horizontal.terrain.terrains[0]\n";

}  // namespace

// The binding failures name what went wrong, each with its own message.
TEST(ScriptProgramRunTime, BindingFailuresGiveTheirOwnMessages)
{
    TBindingsFixture f;
    FirstTerrain(f.AddProject()).NewPoint();
    struct RCase {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"t.points[0].index = 3", "Cannot write external value"},
        {"p = t.points[1]", "List index out of bounds [0..0]: 1"},
        {"t.points[0].position.z = 'high'", "Expression must evaluate to type System.Real (instead of System.String)"},
        {"t.deletePoint(t)",
         "Argument 'point' must evaluate to type VialtroTerrain.TerrainPoint (instead of VialtroTerrain.Terrain)"},
        // A structure the script made holds no point of the terrain.
        {"import VialtroTerrain\nq: TerrainPoint\nt.deletePoint(q)", "Expected a program object of type TerrainPoint"},
    };
    for (const RCase& c : cases)
        EXPECT_EQ(f.Run(Terrain + c.Text + "\n").Error, c.Error) << c.Text;
}

// Texts that do not match the module: a member no getter answers, an
// external the module does not know.
TEST(ScriptProgramRunTime, TextsThatDoNotMatchTheModuleFailWithTheBindingErrors)
{
    TBindingsFixture f;
    f.AddProject();
    const auto run = [&f](const char* folder, const std::string& text) {
        TVialtroRunTime runTime;
        RBindingsRun result = f.Run(runTime, text, std::string(VIALTRO_BINDINGS_DATA) + folder + "/;");
        return result.Error;
    };
    EXPECT_EQ(run("faulty_branch", "import VialtroHorizontal\nimport VialtroRoot\nwriteLn(projects[0].horizontal.elevation)\n"), "Interface error");
    EXPECT_EQ(run("faulty_root", "import VialtroRoot\n"), "Cannot bind unknown identifier frobnicate");
}

// A model's own exception (here the deletion pass meeting triangles whose
// edges are gone, which it reports as a broken terrain structure) ends the
// run as a run-time error; it does not escape the run into the program.
TEST(ScriptProgramRunTime, AModelsExceptionEndsTheRunAsARunTimeError)
{
    TBindingsFixture f;
    TProject& project = f.AddSampleProject();
    TTerrain& terrain = *dynamic_cast<TTerrainSet&>(*project.TerrainSet).Terrains.at(0);
    for (TTerrainTriangle& triangle : terrain.TriangleList)
        terrain.LinesOf(triangle) = {-1, -1, -1};
    RBindingsRun run;
    EXPECT_NO_THROW(run = f.Run(Terrain + "p = t.points\nt.deletePoint(p[12])\nwriteLn('after')\n"));
    EXPECT_FALSE(run.Error.empty());
    EXPECT_EQ(run.Output, "");
    EXPECT_EQ(run.Line, 4);
}

// A value keeps no plain reference: once its object is gone every use
// fails instead of reading freed memory.
TEST(ScriptProgramRunTime, AValueWhoseObjectIsGoneRaisesAnError)
{
    TBindingsFixture f;
    TTerrain& t = FirstTerrain(f.AddProject());
    for (int i = 0; i < 3; ++i)
        t.NewPoint();
    EXPECT_EQ(f.Run(Terrain + "p = t.points[2]\nt.deletePoint(t.points[0])\nwriteLn(p.position.x)\n").Error,
              "Object no longer exists");
    EXPECT_EQ(f.Run(Terrain + "s = projects[0].horizontal.terrain\nu = s.newTerrain()\ns.deleteTerrain(u)\n"
                              "writeLn(u.name)\n")
                  .Error,
              "Object no longer exists");
    EXPECT_EQ(f.Run("import VialtroRoot\npr = projects[0]\ndeleteProject(pr, false)\nwriteLn(pr.name)\n").Error,
              "Object no longer exists");
    EXPECT_TRUE(f.Application.Projects().empty());
}

// A threaded run does not touch the model from its own thread: every
// module call runs where the registered runner puts it, and a module's
// error still ends the run with its message.
TEST(ScriptProgramRunTime, AThreadedRunCallsTheModulesThroughTheMainThreadRunner)
{
    TBindingsFixture f;
    FirstTerrain(f.AddProject()).NewPoint().FZ = 4;
    std::atomic<int> handedOver{0};
    std::atomic<int> onRunThread{0};
    std::thread::id runThread;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::mutex lock;
    std::condition_variable cv;
    std::function<void()> pending;
    bool done = false;
    const TMainThreadRunner previous = SetMainThreadRunner([&](const std::function<void()>& work) {
        ++handedOver;
        if (std::this_thread::get_id() != mainThread)
            ++onRunThread;
        // A blocking hand-over to the waiting test thread.
        std::unique_lock<std::mutex> guard(lock);
        bool finished = false;
        pending = [&] {
            work();
            finished = true;
        };
        cv.notify_all();
        cv.wait(guard, [&] { return finished; });
    });
    TVialtroRunTime runTime;
    runTime.Threaded = true;
    runTime.SearchPath = BindingsSearchPath();
    std::string output, error;
    runTime.OnStdOut = [&](TRunTime&, const std::string& s) { output += s; };
    runTime.OnStdError = [&](TRunTime&, TRunResults& r) { error = r.ErrorMsg; };
    runTime.OnReset = [&](TRunTime&) {
        std::lock_guard<std::mutex> guard(lock);
        done = true;
        cv.notify_all();
    };
    runTime.Run("", "import VialtroRoot\r\nt = projects[0].horizontal.terrain.terrains[0]\r\n"
                    "writeLn(t.points[0].position.z)\r\np = t.points[3]\r\n");
    {
        std::unique_lock<std::mutex> guard(lock);
        while (!done) {
            cv.wait(guard, [&] { return done || pending; });
            if (pending) {
                auto work = std::move(pending);
                pending = nullptr;
                work();
                cv.notify_all();
            }
        }
    }
    SetMainThreadRunner(previous);
    (void)runThread;
    EXPECT_EQ(output, "4.0\r\n");
    EXPECT_EQ(error, "List index out of bounds [0..0]: 3");
    EXPECT_GT(handedOver.load(), 0);
    EXPECT_EQ(onRunThread.load(), handedOver.load());
}
