#pragma once
// Small fixtures of the exporter tests: a two-triangle terrain, a road
// model made by hand, file reading, goldens and the outside checkers.
#include "terrain/terrain.h"
#include "view3d/road/road_model.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

namespace vialtro::exporttest {

inline std::string ReadBytes(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream f(p, std::ios::binary);
    f << bytes;
}

inline std::filesystem::path DataDir() { return std::filesystem::path(VIALTRO_TEST_DATA); }

// The file against its committed golden; VIALTRO_UPDATE_GOLDEN=1 rewrites it.
inline void ExpectGolden(const std::filesystem::path& File, const std::string& Golden)
{
    const std::string bytes = ReadBytes(File);
    const auto path = DataDir() / Golden;
    if (const char* u = std::getenv("VIALTRO_UPDATE_GOLDEN"); u && std::string(u) == "1") {
        std::filesystem::create_directories(path.parent_path());
        WriteBytes(path, bytes);
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(bytes == ReadBytes(path)) << File << " differs from " << path;
}

// The exit status of a shell command and what it printed.
inline int RunCommand(const std::string& Command, std::string& Output, const std::filesystem::path& Scratch)
{
    const auto out = Scratch / "command-output.txt";
    const int status = std::system((Command + " >'" + out.string() + "' 2>&1").c_str());
    Output = ReadBytes(out);
    return status;
}

inline bool HaveCommand(const std::string& Command)
{
    return std::system(("command -v " + Command + " >/dev/null 2>&1").c_str()) == 0;
}

// The python that has the module, or empty.
inline std::string PythonWith(const std::string& Module)
{
    for (const char* p : {"/usr/bin/python3", "python3"})
        if (std::system((std::string(p) + " -c 'import " + Module + "' >/dev/null 2>&1").c_str()) == 0)
            return p;
    return {};
}

// Two triangles over a 10 m square at east 1000, north 2000.
inline std::unique_ptr<TTerrain> TwoTriangleTerrain()
{
    auto t = std::make_unique<TTerrain>(nullptr);
    const double pts[4][3] = {{1000, 2000, 50}, {1010, 2000, 51}, {1010, 2010, 52.5}, {1000, 2010, 51.25}};
    for (const auto& p : pts) {
        TTerrainPoint& q = t->NewPoint();
        q.FX = p[0];
        q.FY = p[1];
        q.FZ = p[2];
    }
    t->NewTriangle().Points = {0, 1, 2};
    t->NewTriangle().Points = {0, 2, 3};
    return t;
}

// A road model of a strip of quads along north, one triangle pair per
// step, with the task index of every triangle given in order.
inline std::unique_ptr<TCSectionList> HandRoadModel(double East, std::initializer_list<int32_t> Tasks)
{
    auto L = std::make_unique<TCSectionList>(nullptr, nullptr);
    const size_t n = Tasks.size();
    const size_t steps = (n + 1) / 2;
    for (size_t i = 0; i <= steps; ++i)
        for (int side = 0; side < 2; ++side) {
            TCSectionVertex v;
            v.Pos = {{{East + 3.5 * side, 2000.0 + 5.0 * double(i), 50.0 + 0.01 * double(i)}}};
            L->CSectionVertices.push_back(v);
        }
    size_t k = 0;
    for (int32_t task : Tasks) {
        const int32_t row = int32_t(k / 2) * 2;
        TCSectionTriangle t;
        t.Owner = L.get();
        t.TaskIndex = task;
        if (k % 2 == 0)
            t.V[0] = row, t.V[1] = row + 1, t.V[2] = row + 3;
        else
            t.V[0] = row, t.V[1] = row + 3, t.V[2] = row + 2;
        L->CSectionTriangles.push_back(t);
        ++k;
    }
    return L;
}

}  // namespace vialtro::exporttest
