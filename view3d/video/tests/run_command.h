#pragma once
// The standard output of a shell command, for the tests that ask ffprobe.
#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace vialtro::testing {

inline std::string RunCommand(const std::string& Command)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(Command.c_str(), "r"), pclose);
    if (!p)
        return out;
    std::array<char, 512> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p.get()))
        out.append(buf.data(), n);
    return out;
}

}  // namespace vialtro::testing
