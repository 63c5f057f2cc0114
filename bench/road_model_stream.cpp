// The road model's stream, as a scene object keeps it in the project: a
// 10 km road of a section every 10 m with 60 points each written into a
// block of a project file and read back into a fresh model (with the
// links, lanes and segments it derives), beside a plain buffered fwrite and
// fread of the same fields in the same order.
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "thread_clock.h"
#include "view3d/road/road_class_options.h"
#include "view3d/road/road_model.h"
#include "view3d/road/tests/road_model_test_support.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace vialtro;
using TClock = bench::TThreadClock;
double Ms(TClock::duration d) { return bench::ThreadMilliseconds(d); }

constexpr int Sections = 1001;
constexpr int Points = 60;

testing_road::TTestRoad MakeRoad() { return testing_road::MakeLongRoad(Sections, Points); }

// Writes the bytes of V as they lie in memory, so T must be trivially copyable and its width
// becomes part of the format. That is why callers cast counts to int32_t and flags to uint8_t.
template <class T>
void Put(std::FILE* F, const T& V)
{
    std::fwrite(&V, sizeof V, 1, F);
}
// The counterpart of Put: nothing in the file names a type, so T must have the width that was
// written there, or every later field is read from the wrong place. A short read throws instead of
// returning a partly filled value.
template <class T>
T Get(std::FILE* F)
{
    T v{};
    if (std::fread(&v, sizeof v, 1, F) != 1)
        throw std::runtime_error("short read");
    return v;
}

// The same fields the stream holds, without records, text framing aside.
void PlainWrite(const TCSectionList& L, std::FILE* F)
{
    // Every list is preceded by its count, which PlainRead uses to size its vector before reading
    // the elements. The order of the writes is the whole format, so a change here needs the same
    // change there.
    Put(F, int32_t(L.SegmentTasks.size()));
    for (const TCSectionSegmentTask& t : L.SegmentTasks) {
        Put(F, t.Id);
        Put(F, t.Family);
        // The name goes out as its length and then its bytes, with no terminator; an empty name is
        // just the length 0.
        Put(F, int32_t(t.Name.size()));
        std::fwrite(t.Name.data(), 1, t.Name.size(), F);
    }
    Put(F, int32_t(L.CSections.size()));
    for (const auto& s : L.CSections) {
        Put(F, s->Position);
        Put(F, s->Angle);
        // The number of lists is not written; PlainRead expects exactly two point lists and then
        // two side lists per section.
        for (const auto& list : s->Points) {
            Put(F, int32_t(list.size()));
            for (const TCSectionPoint& p : list) {
                // By the widths PlainRead uses, a point takes 4 + 1 + 4 + 8 = 17 bytes, so a list
                // of 60 points takes 1024 with its count.
                Put(F, p.TaskId);
                Put(F, uint8_t(p.Axis));
                Put(F, p.Index);
                Put(F, p.Distance);
            }
        }
        for (const auto& side : s->SidePoints) {
            Put(F, int32_t(side.size()));
            for (const TCSectionSidePoint& p : side) {
                Put(F, p.SideZ);
                Put(F, p.Index);
            }
        }
    }
    Put(F, int32_t(L.T3dFrames.size()));
    // Eleven doubles per frame, 88 bytes. PlainRead lists the same members in the same order, and
    // a swap in just one of the two lists would exchange values without an error.
    for (const TT3dRoadFrame& f : L.T3dFrames)
        for (const double v : {f.PositionHal.X, f.PositionHal.Y, f.PositionHal.Z, f.Angle, f.LimitL, f.LimitR,
                               f.Slope, f.SlopeL, f.SlopeR, f.VisibilityL, f.VisibilityR})
            Put(F, v);
    Put(F, int32_t(L.CSectionVertices.size()));
    for (const TCSectionVertex& v : L.CSectionVertices) {
        Put(F, uint8_t(v.Shared));
        Put(F, v.SharedIndex);
        Put(F, v.Pos.X);
        Put(F, v.Pos.Y);
        Put(F, v.Pos.Z);
    }
    Put(F, int32_t(L.CSectionTriangles.size()));
    for (const TCSectionTriangle& t : L.CSectionTriangles) {
        // The task index comes before the corners, so a triangle is four integers in a row, the
        // shape TPlainModel keeps.
        Put(F, t.TaskIndex);
        for (const int32_t v : t.V)
            Put(F, v);
    }
}

// Receives what PlainRead keeps. The lists of all sections lie in one sequence, two per section,
// so section i has its point lists at 2i and 2i + 1, and its side lists likewise. A triangle is
// its task index followed by its three corners.
struct TPlainModel {
    std::vector<TCSectionSegmentTask> Tasks;
    std::vector<std::vector<TCSectionPoint>> Points;
    std::vector<std::vector<TCSectionSidePoint>> SidePoints;
    std::vector<TT3dRoadFrame> Frames;
    std::vector<TCSectionVertex> Vertices;
    std::vector<std::array<int32_t, 4>> Triangles;
};

TPlainModel PlainRead(std::FILE* F)
{
    TPlainModel m;
    m.Tasks.resize(size_t(Get<int32_t>(F)));
    for (TCSectionSegmentTask& t : m.Tasks) {
        t.Id = Get<int32_t>(F);
        t.Family = Get<int32_t>(F);
        t.Name.resize(size_t(Get<int32_t>(F)));
        if (std::fread(t.Name.data(), 1, t.Name.size(), F) != t.Name.size())
            throw std::runtime_error("short read");
    }
    const int32_t sections = Get<int32_t>(F);
    for (int32_t i = 0; i < sections; ++i) {
        // The section's position and angle are read only to move past them; their values are
        // dropped.
        Get<double>(F);
        Get<double>(F);
        for (int k = 0; k < 2; ++k) {
            // The count makes a vector of that many default points in place. The reference is used
            // up before the next emplace_back, which may move the outer vector's elements.
            auto& list = m.Points.emplace_back(size_t(Get<int32_t>(F)));
            for (TCSectionPoint& p : list) {
                p.TaskId = Get<int32_t>(F);
                p.Axis = Get<uint8_t>(F) != 0;
                p.Index = Get<int32_t>(F);
                p.Distance = Get<double>(F);
            }
        }
        for (int k = 0; k < 2; ++k) {
            auto& side = m.SidePoints.emplace_back(size_t(Get<int32_t>(F)));
            for (TCSectionSidePoint& p : side) {
                p.SideZ = Get<int32_t>(F);
                p.Index = Get<int32_t>(F);
            }
        }
    }
    m.Frames.resize(size_t(Get<int32_t>(F)));
    for (TT3dRoadFrame& f : m.Frames)
        for (double* v : {&f.PositionHal.X, &f.PositionHal.Y, &f.PositionHal.Z, &f.Angle, &f.LimitL, &f.LimitR,
                          &f.Slope, &f.SlopeL, &f.SlopeR, &f.VisibilityL, &f.VisibilityR})
            *v = Get<double>(F);
    m.Vertices.resize(size_t(Get<int32_t>(F)));
    for (TCSectionVertex& v : m.Vertices) {
        v.Shared = Get<uint8_t>(F) != 0;
        v.SharedIndex = Get<int32_t>(F);
        v.Pos.X = Get<double>(F);
        v.Pos.Y = Get<double>(F);
        v.Pos.Z = Get<double>(F);
    }
    m.Triangles.resize(size_t(Get<int32_t>(F)));
    for (auto& t : m.Triangles)
        for (int32_t& v : t)
            v = Get<int32_t>(F);
    return m;
}

void BM_RoadModelStream(benchmark::State& state)
{
    const testing_road::TTestRoad road = MakeRoad();
    testing_road::TIdentitySpace space;
    TCSectionList model(&road, &space);
    testing_road::Build(model);
    // The process id in the names keeps two benchmark processes running at once from writing over
    // each other's files.
    const std::string tag = std::to_string(::getpid());
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("road_model_stream_" + tag + ".qzw");
    const std::filesystem::path plain = std::filesystem::temp_directory_path() / ("road_model_stream_" + tag + ".bin");
    // The locals fwrite and fread hide the C functions of those names within this function; the
    // calls to those are in PlainWrite and PlainRead.
    TClock::duration save{}, load{}, fwrite{}, fread{};
    int64_t runs = 0;
    size_t triangles = 0;
    for (auto _ : state) {
        auto t0 = TClock::now();
        {
            // The inner block ends before t1, so closing and destroying the stream and the
            // container count as saving, and the file is closed before the load opens it. The
            // stream is closed ahead of the container it writes to.
            auto container = TKesFile::Rewrite(file);
            TRecordStream s = TRecordStream::CreateNew(*container, "Road");
            model.SaveToStream(s);
            s.Close();
            container->Close();
        }
        auto t1 = TClock::now();
        {
            // The loaded model has no road behind it, so its content has to come from the stream.
            // Its construction and destruction fall within the load time.
            TCSectionList back(nullptr, &space);
            auto container = TKesFile::CreateRead(file);
            TRecordStream s(*container, "Road");
            back.LoadFromStream(s);
            triangles = back.CSectionTriangles.size();
        }
        auto t2 = TClock::now();
        {
            std::FILE* f = std::fopen(plain.c_str(), "wb");
            PlainWrite(model, f);
            // fclose comes before t3, so handing the last buffered bytes to the system belongs to
            // the write time.
            std::fclose(f);
        }
        auto t3 = TClock::now();
        {
            std::FILE* f = std::fopen(plain.c_str(), "rb");
            // The model returned is a temporary, freed at the end of this statement, so the read
            // time includes its release, as the load time does for the stream's model.
            benchmark::DoNotOptimize(PlainRead(f));
            std::fclose(f);
        }
        auto t4 = TClock::now();
        save += t1 - t0;
        load += t2 - t1;
        fwrite += t3 - t2;
        fread += t4 - t3;
        ++runs;
    }
    std::filesystem::remove(file);
    std::filesystem::remove(plain);
    const double k = runs > 0 ? double(runs) : 1;
    state.counters["save_ms"] = Ms(save) / k;
    state.counters["fwrite_ms"] = Ms(fwrite) / k;
    // Here the plain file is divided by the stream: 5 ms against 20 ms gives 0.25, so a value
    // below 1 means the plain write is quicker.
    state.counters["fwrite_per_save"] = Ms(save) > 0 ? Ms(fwrite) / Ms(save) : 0;
    state.counters["load_ms"] = Ms(load) / k;
    state.counters["fread_ms"] = Ms(fread) / k;
    state.counters["fread_per_load"] = Ms(load) > 0 ? Ms(fread) / Ms(load) : 0;
    state.counters["vertices"] = double(model.CSectionVertices.size());
    // This count comes from the model read back, whereas the vertices are counted in the model
    // that was saved.
    state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_RoadModelStream)->Unit(benchmark::kMillisecond)->Iterations(3);

// The guard rail runs (a rail on each side of every section, posts every
// 4 m) and the tag runs of the same road, generated as the rendering
// data's rebuild makes them.
void BM_RoadBarrierAndTagRuns(benchmark::State& state)
{
    const testing_road::TTestRoad road = MakeRoad();
    testing_road::TIdentitySpace space;
    TCSectionList model(&road, &space);
    testing_road::Build(model);
    for (auto& s : model.CSections) {
        // The rails are added straight to the finished sections after Build, so they are in place
        // before the first GenerateBarrierRuns.
        s->Barriers.push_back({TCSectionBarrierKind::bkSingleLeft, -14});
        s->Barriers.push_back({TCSectionBarrierKind::bkSingleRight, 14});
    }
    // A copy, not a reference: the loop below changes the shared options, and the copy is what
    // puts them back after the runs.
    const auto options = T3dRoadClassOptions();
    for (auto& o : T3dRoadClassOptions())
        o.BarrierPostSpacing = 1;
    TClock::duration barriers{}, tags{};
    int64_t runs = 0;
    size_t posts = 0, labels = 0;
    for (auto _ : state) {
        auto t0 = TClock::now();
        model.GenerateBarrierRuns();
        auto t1 = TClock::now();
        model.GenerateTagRuns();
        auto t2 = TClock::now();
        barriers += t1 - t0;
        tags += t2 - t1;
        ++runs;
    }
    // Posts and tags are counted after the loop, outside both timings, from the runs the model
    // holds after the last iteration.
    posts = 0;
    for (const auto& r : model.BarrierRuns)
        for (const TCSectionBarrier* b : r->Barriers)
            posts += b->MeshPosts.size();
    for (const auto& r : model.TagRuns)
        labels += r->Tags.size();
    // The options are shared by the whole process, so without this a benchmark run later would see
    // the changed post spacing. It comes after the loop because the runs are generated under the
    // changed value.
    T3dRoadClassOptions() = options;
    const double k = runs > 0 ? double(runs) : 1;
    state.counters["barriers_ms"] = Ms(barriers) / k;
    state.counters["tags_ms"] = Ms(tags) / k;
    state.counters["posts"] = double(posts);
    state.counters["tags"] = double(labels);
}
BENCHMARK(BM_RoadBarrierAndTagRuns)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

