/*
 * Captures the calling thread's return addresses with backtrace, turns them into text and
 * demangles the C++ names in it. A frame that cannot be demangled keeps its raw text.
 */
#include "platform/stack_trace.h"

#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <memory>

namespace vialtro::platform {

namespace {

// backtrace_symbols gives "module(mangled+offset) [address]"; the mangled
// part is demangled when possible.
std::string DemangleFrame(const char* frame)
{
    std::string s(frame);
    auto open = s.find('(');
    // Searched from the parenthesis on, so the plus signs in a module name such as libstdc++.so
    // are not taken for the offset.
    auto plus = s.find('+', open == std::string::npos ? 0 : open);
    // "prog(+0x1a)" has no name between the two marks and is returned unchanged.
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1)
        return s;
    std::string mangled = s.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                std::free);
    if (status != 0 || !name)
        return s;
    // Example: "prog(_Z3foov+0x1a)" becomes "prog(foo()+0x1a)".
    return s.substr(0, open + 1) + name.get() + s.substr(plus);
}

}  // namespace

std::string CurrentStackTrace(int skipFrames)
{
    void* frames[64];
    int count = ::backtrace(frames, 64);
    // One malloc block holds the array and its strings, so a single free releases both. If it is
    // null, each frame is written as "?".
    std::unique_ptr<char*, void (*)(void*)> symbols(::backtrace_symbols(frames, count), std::free);
    std::string out;
    // Frame 0 is this function, which the default skipFrames of 1 leaves out. At most 64 frames
    // are captured, and a skip past the end gives an empty string.
    for (int i = skipFrames; i < count; ++i) {
        out += symbols ? DemangleFrame(symbols.get()[i]) : std::string("?");
        out += '\n';
    }
    return out;
}

}  // namespace vialtro::platform
