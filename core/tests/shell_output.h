#pragma once
// Tests that check a written file with an outside tool (qpdf, pdftoppm,
// gdalinfo ...): what a shell command prints, standard error included, and
// its exit status as pclose gives it (-1 when it could not be started).
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace vialtro::testing {

inline std::string Shell(const std::string& command, int& status)
{
    std::string out;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, p))
        out.append(buffer, n);
    status = ::pclose(p);
    return out;
}

// The first Python that can import the module (the system's first: the
// distribution's packages install there), or empty. Asked once a process
// for each module: a Python's start and import cost about a second, and a
// test program asks for its readers again and again.
inline std::string PythonWith(const std::string& module)
{
    static std::mutex guard;
    static std::map<std::string, std::string> found;
    const std::lock_guard<std::mutex> hold(guard);
    if (const auto known = found.find(module); known != found.end())
        return known->second;
    std::string python;
    for (const char* p : {"/usr/bin/python3", "python3"}) {
        int status = 0;
        Shell(std::string(p) + " -c 'import " + module + "'", status);
        if (status == 0) {
            python = p;
            break;
        }
    }
    found[module] = python;
    return python;
}

}  // namespace vialtro::testing
