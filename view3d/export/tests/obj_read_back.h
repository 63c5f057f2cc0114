#pragma once
// An OBJ file as assimp reads it (its JSON export of the imported scene):
// per mesh its faces, the corners whose normal lies behind the face's
// winding (counter-clockwise seen from the front), the faces that look
// down (-y), both of faces with an area, and the box of its vertices.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace vialtro::exporttest {

struct TObjMesh {
    int Faces = 0, NormalsBehind = 0, FacingDown = 0, Normals = 0;
    double Min[3]{}, Max[3]{};
};

struct TObjReadBack {
    bool Ran = false;
    std::string Output;
    std::map<std::string, TObjMesh> Meshes;  // by mesh name; meshes of one name merged
};

inline TObjReadBack ReadObjWithAssimp(const std::filesystem::path& Obj, const std::filesystem::path& Scratch)
{
    TObjReadBack r;
    const auto json = Scratch / "assimp-read-back.json", out = Scratch / "assimp-read-back.txt";
    const std::string script =
        "import json, sys\n"
        "d = json.load(open(sys.argv[1]))\n"
        "for m in d['meshes']:\n"
        "    v = m['vertices']; n = m.get('normals', [])\n"
        "    P = lambda i: v[3 * i:3 * i + 3]\n"
        "    behind = down = 0\n"
        "    for f in m['faces']:\n"
        "        a, b, c = P(f[0]), P(f[1]), P(f[2])\n"
        "        u = [b[k] - a[k] for k in range(3)]; w = [c[k] - a[k] for k in range(3)]\n"
        "        fn = (u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0])\n"
        "        if fn == (0, 0, 0):\n"
        "            continue\n"
        "        down += fn[1] < 0\n"
        "        for i in f:\n"
        "            if n and fn[0] * n[3 * i] + fn[1] * n[3 * i + 1] + fn[2] * n[3 * i + 2] <= 0:\n"
        "                behind += 1\n"
        "    print(m['name'].replace(' ', '_'), len(m['faces']), behind, down, len(n) // 3,\n"
        "          min(v[0::3]), max(v[0::3]), min(v[1::3]), max(v[1::3]), min(v[2::3]), max(v[2::3]))\n";
    const auto py = Scratch / "assimp-read-back.py";
    std::ofstream(py) << script;
    // Only the script's own output is read as the table: what the tools and
    // the shell say on the error stream (a warning of a locale that is not
    // installed, say) goes beside it, into the text kept for messages.
    const auto err = Scratch / "assimp-read-back.err";
    std::error_code gone;
    std::filesystem::remove(out, gone);
    const std::string cmd = "assimp export '" + Obj.string() + "' '" + json.string() + "' -fassjson >'" +
                            err.string() + "' 2>&1 && python3 '" + py.string() + "' '" + json.string() + "' >'" +
                            out.string() + "' 2>>'" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    const auto read = [](const std::filesystem::path& File) {
        std::ifstream in(File);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    };
    const std::string table = read(out);
    r.Output = table + read(err);
    r.Ran = status == 0;
    std::istringstream lines(table);
    std::string name;
    TObjMesh m;
    while (lines >> name >> m.Faces >> m.NormalsBehind >> m.FacingDown >> m.Normals >> m.Min[0] >> m.Max[0] >>
           m.Min[1] >> m.Max[1] >> m.Min[2] >> m.Max[2]) {
        auto [at, fresh] = r.Meshes.try_emplace(name, m);
        if (!fresh) {
            TObjMesh& t = at->second;
            t.Faces += m.Faces, t.NormalsBehind += m.NormalsBehind, t.FacingDown += m.FacingDown;
            t.Normals += m.Normals;
            for (int k = 0; k < 3; ++k)
                t.Min[k] = std::min(t.Min[k], m.Min[k]), t.Max[k] = std::max(t.Max[k], m.Max[k]);
        }
    }
    return r;
}

}  // namespace vialtro::exporttest
