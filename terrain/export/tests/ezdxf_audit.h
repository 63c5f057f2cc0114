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

inline TEzdxfAudit AuditWithEzdxf(const std::filesystem::path& File)
{
    TEzdxfAudit r;
    int status = 0;
    const std::string python = testing::PythonWith("ezdxf");
    if (python.empty()) {
        r.Output = "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
        return r;
    }
    r.Output = testing::Shell(python + " -m ezdxf audit '" + File.string() + "'", status);
    r.Ran = true;
    r.Clean = status == 0 && r.Output.find("No errors found") != std::string::npos;
    const std::string counts = testing::Shell(
        python + " -c 'import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "c = {}\n"
        "for e in doc.modelspace():\n"
        "    k = (e.dxf.layer, e.dxftype())\n"
        "    c[k] = c.get(k, 0) + 1\n"
        "for (l, t), n in sorted(c.items()):\n"
        "    print(n, t, l)\n' '" +
            File.string() + "'",
        status);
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

}  // namespace vialtro::dxftest
