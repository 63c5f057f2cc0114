#pragma once
// Shared helpers of the DXF writer tests: a scratch folder, the templates of
// the source tree, and the lines of a written file.
#include "graphics/dxf/dxf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace vialtro::dxftest {

inline std::filesystem::path TemplateOf(TAcadVersion v)
{
    return std::filesystem::path(VIALTRO_DXF_TEMPLATES) / DxfTemplateFileName(v);
}

inline std::filesystem::path ScratchDir(const std::string& name)
{
    auto dir = std::filesystem::temp_directory_path() / ("vialtro_dxf_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string ReadBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines of a CR LF file (the CR LF removed); a line without CR LF at
// the end fails the test.
inline std::vector<std::string> Lines(const std::string& bytes)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "a line without CR LF at byte " << at;
            break;
        }
        out.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// The index of the first line pair (code, value) at or after `from`; -1.
inline long FindPair(const std::vector<std::string>& L, const std::string& code, const std::string& value,
                     size_t from = 0)
{
    for (size_t i = from; i + 1 < L.size(); ++i)
        if (L[i] == code && L[i + 1] == value)
            return static_cast<long>(i);
    return -1;
}

// The lines of one record: from its " 0" line up to the next " 0"/"  0".
inline std::vector<std::string> Record(const std::vector<std::string>& L, long at)
{
    std::vector<std::string> out;
    if (at < 0)
        return out;
    const auto a = static_cast<size_t>(at);
    out.push_back(L[a]);
    if (a + 1 < L.size())
        out.push_back(L[a + 1]);
    for (size_t i = a + 2; i + 1 < L.size(); i += 2) {
        if (L[i] == " 0" || L[i] == "  0")
            break;
        out.push_back(L[i]);
        out.push_back(L[i + 1]);
    }
    return out;
}

// The value after a code line within a record; "<none>" when absent.
inline std::string ValueOf(const std::vector<std::string>& R, const std::string& code, int nth = 0)
{
    for (size_t i = 0; i + 1 < R.size(); ++i)
        if (R[i] == code && nth-- == 0)
            return R[i + 1];
    return "<none>";
}

inline std::vector<std::string> SaveLines(TDXF& d, const std::filesystem::path& file)
{
    d.SaveToFile(file);
    return Lines(ReadBytes(file));
}

}  // namespace vialtro::dxftest
