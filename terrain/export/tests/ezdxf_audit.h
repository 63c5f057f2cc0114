#pragma once
// A written DXF file checked by the outside reader ezdxf (python3-ezdxf):
// its audit, and the entity counts per layer and kind of its model space.
#include "core/tests/shell_output.h"

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>

namespace vialtro::dxftest {

struct TEzdxfAudit {
    bool Ran = false;    // python3 with ezdxf was there and read the file
    bool Clean = false;  // the audit found no errors
    std::string Output;
    // (layer, kind) -> count
    std::map<std::pair<std::string, std::string>, int> Counts;
};

// The line that parts the audit's output from the counts.
inline constexpr const char* CountsMark = "== model space counts, the audit ended with";

inline TEzdxfAudit AuditWithEzdxf(const std::filesystem::path& File)
{
    TEzdxfAudit r;
    int status = 0;
    const std::string python = testing::PythonWith("ezdxf");
    if (python.empty()) {
        r.Output = "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
        return r;
    }
    // One Python for both reads (its start and the reader's import cost
    // more than a small file's reads): ezdxf's own audit command, run as
    // "python3 -m ezdxf audit FILE" runs it, then the file read again as a
    // program reads it and its model space counted, after a line of its
    // own.
    const std::string both = testing::Shell(
        python + " -c 'import runpy, sys\n"
        "file = sys.argv[1]\n"
        "sys.argv = [\"ezdxf\", \"audit\", file]\n"
        "code = 0\n"
        "try:\n"
        "    runpy.run_module(\"ezdxf\", run_name=\"__main__\", alter_sys=True)\n"
        "except SystemExit as e:\n"
        "    code = e.code if isinstance(e.code, int) else (0 if e.code is None else 1)\n"
        "sys.stdout.flush()\n"
        "sys.stderr.flush()\n"
        "print(\"\\n" + std::string(CountsMark) + " %d\" % code, flush=True)\n"
        "import ezdxf\n"
        "doc = ezdxf.readfile(file)\n"
        "c = {}\n"
        "for e in doc.modelspace():\n"
        "    k = (e.dxf.layer, e.dxftype())\n"
        "    c[k] = c.get(k, 0) + 1\n"
        "for (l, t), n in sorted(c.items()):\n"
        "    print(n, t, l)\n' '" +
            File.string() + "'",
        status);
    const size_t mark = both.find("\n" + std::string(CountsMark) + " ");
    r.Output = both.substr(0, mark);
    const std::string counts = mark == std::string::npos ? std::string() : both.substr(mark + 1);
    int audited = -1;
    if (mark != std::string::npos)
        std::istringstream(counts.substr(std::string(CountsMark).size())) >> audited;
    r.Ran = true;
    r.Clean = audited == 0 && r.Output.find("No errors found") != std::string::npos;
    std::istringstream in(counts);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        int n = 0;
        std::string kind, layer;
        if (!(l >> n >> kind))
            continue;
        std::getline(l, layer);
        if (!layer.empty() && layer[0] == ' ')
            layer.erase(0, 1);
        r.Counts[{layer, kind}] = n;
    }
    return r;
}

// The segments of the model space's polylines (LWPOLYLINE and POLYLINE) as
// ezdxf reads them: how many polylines, segments shorter than 1e-7, bulges
// not finite or of 1e6 and more, and bulges in all.
struct TEzdxfSegments {
    bool Ran = false;
    std::string Output;
    int Lines = 0, Short = -1, Wild = -1, Arcs = 0;
};

inline TEzdxfSegments PolylineSegmentsWithEzdxf(const std::filesystem::path& File)
{
    TEzdxfSegments r;
    const std::string python = testing::PythonWith("ezdxf");
    if (python.empty()) {
        r.Output = "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
        return r;
    }
    int status = 0;
    r.Output = testing::Shell(
        python + " -c 'import sys, math, ezdxf\n"
                 "doc = ezdxf.readfile(sys.argv[1])\n"
                 "lines = short = wild = arcs = 0\n"
                 "for e in doc.modelspace():\n"
                 "    if e.dxftype() == \"LWPOLYLINE\":\n"
                 "        v = [(p[0], p[1], p[2]) for p in e.get_points(\"xyb\")]\n"
                 "    elif e.dxftype() == \"POLYLINE\":\n"
                 "        v = [(p.dxf.location.x, p.dxf.location.y, p.dxf.bulge) for p in e.vertices]\n"
                 "    else:\n"
                 "        continue\n"
                 "    lines += 1\n"
                 "    for i in range(len(v) - 1):\n"
                 "        if math.hypot(v[i + 1][0] - v[i][0], v[i + 1][1] - v[i][1]) < 1e-7:\n"
                 "            short += 1\n"
                 "        if not (abs(v[i][2]) < 1e6):\n"
                 "            wild += 1\n"
                 "        arcs += v[i][2] != 0\n"
                 "print(lines, short, wild, arcs)\n' '" +
            File.string() + "'",
        status);
    r.Ran = status == 0;
    std::istringstream in(r.Output);
    in >> r.Lines >> r.Short >> r.Wild >> r.Arcs;
    return r;
}

}  // namespace vialtro::dxftest
