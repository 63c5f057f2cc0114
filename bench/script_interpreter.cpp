// The script interpreter on seven loop-heavy scripts beside Lua 5.4
// running the same algorithms in the same process: nested integer loops
// with arithmetic and a condition, a sieve over a list of a million
// Booleans, recursive Fibonacci, field updates of a class instance with
// string building, a list built by 20,000 appends, a million calls of a
// two-argument function, and Takeuchi's three-argument recursion. Both
// sides print the same checksum.
#include "script/interpreter/run_time.h"

#include <benchmark/benchmark.h>

#include <lua5.4/lauxlib.h>
#include <lua5.4/lua.hpp>
#include <lua5.4/lualib.h>

#include <chrono>
#include <string>

using namespace vialtro;

namespace {

// One algorithm written twice. Both texts must end in the same checksum, character for character,
// since the results are compared as strings.
struct RCase {
    const char* Name;
    // Prints its result through writeLn, which RunScript collects.
    const char* Script;
    // Returns its result from the chunk as a string, which RunLua takes from the stack.
    const char* Lua;
};

// The Lua sums stay integers, so tostring adds no ".0" that would spoil the comparison: "loops"
// adds 2 for 499,500 pairs and subtracts 1 for the other 9,500,500, giving -8501500. In "sieve" 20
// doublings of one element make 1,048,576, whose square root is 1024, hence the outer bound.
const RCase Cases[] = {
    {"loops",
     "s = 0\r\nfor i in 1..1000 do\r\n  for j in 1..10000 do\r\n    if j < i then\r\n      s += 2\r\n"
     "    else\r\n      s -= 1\r\nwriteLn(s)\r\n",
     "local s = 0\nfor i = 1, 1000 do\n  for j = 1, 10000 do\n    if j < i then s = s + 2 else s = s - 1 end\n"
     "  end\nend\nreturn tostring(s)\n"},
    {"sieve",
     "l = [true]\r\nfor k in 1..20 do\r\n  l = l + l\r\nn = sizeof l\r\nl[0] = false\r\nl[1] = false\r\n"
     "for i in 2..1024 do\r\n  if l[i] then\r\n    j = i * i\r\n    while j < n do\r\n      l[j] = false\r\n"
     "      j += i\r\nc = 0\r\nfor b in l do\r\n  if b then\r\n    c += 1\r\nwriteLn(c)\r\n",
     "local l = {}\nlocal n = 1048576\nfor k = 0, n - 1 do l[k] = true end\nl[0] = false\nl[1] = false\n"
     "for i = 2, 1024 do\n  if l[i] then\n    local j = i * i\n    while j < n do\n      l[j] = false\n"
     "      j = j + i\n    end\n  end\nend\nlocal c = 0\nfor k = 0, n - 1 do if l[k] then c = c + 1 end end\n"
     "return tostring(c)\n"},
    {"fib",
     "def fib(n)\r\n  if n < 2 then\r\n    return n\r\n  return fib(n - 1) + fib(n - 2)\r\nwriteLn(fib(25))\r\n",
     "local function fib(n)\n  if n < 2 then return n end\n  return fib(n - 1) + fib(n - 2)\nend\n"
     "return tostring(fib(25))\n"},
    {"fields",
     "import Strings\r\nclass C\r\n  n: Integer\r\n  s: String\r\nc = C()\r\nc.n = 0\r\nc.s = ''\r\nt = 0\r\n"
     "for i in 1..1000000 do\r\n  c.n = c.n + 1\r\n  c.s = 'item ' + toString(c.n)\r\n  t += sizeof c.s\r\n"
     "writeLn(t)\r\n",
     "local c = {n = 0, s = ''}\nlocal t = 0\nfor i = 1, 1000000 do\n  c.n = c.n + 1\n"
     "  c.s = 'item ' .. tostring(c.n)\n  t = t + #c.s\nend\nreturn tostring(t)\n"},
    {"appends",
     "l = []\r\nfor i in 1..20000 do\r\n  l += [i]\r\ns = 0\r\nfor x in l do\r\n  s += x\r\nwriteLn(sizeof l + s)\r\n",
     "local l = {}\nfor i = 1, 20000 do l[#l + 1] = i end\nlocal s = 0\nfor _, x in ipairs(l) do s = s + x end\n"
     "return tostring(#l + s)\n"},
    {"calls",
     "def add(a, b)\r\n  return a + b\r\ns = 0\r\nfor i in 1..1000000 do\r\n  s = add(s, 3)\r\nwriteLn(s)\r\n",
     "local function add(a, b) return a + b end\nlocal s = 0\nfor i = 1, 1000000 do s = add(s, 3) end\n"
     "return tostring(s)\n"},
    {"tak",
     "def tak(x, y, z)\r\n  if y < x then\r\n    return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y))\r\n"
     "  return z\r\nwriteLn(tak(18, 12, 6))\r\n",
     "local function tak(x, y, z)\n  if y < x then return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y)) end\n"
     "  return z\nend\nreturn tostring(tak(18, 12, 6))\n"},
};

std::string RunScript(const RCase& c)
{
    // A new run time for each call, so no variables carry over from one script to the next; its
    // set-up is part of the measured time.
    TRunTime runTime;
    runTime.SearchPath = VIALTRO_SCRIPT_LIB;
    std::string output;
    std::string error;
    // Output is appended, as a script may write more than once.
    runTime.OnStdOut = [&](TRunTime&, const std::string& s) { output += s; };
    runTime.OnStdError = [&](TRunTime&, TRunResults& r) { error = r.ErrorMsg; };
    runTime.Run("", c.Script);
    if (!error.empty())
        return "error: " + error;
    // writeLn ends its text with a line break and the Lua chunk returns none, so trailing breaks
    // go before the two are compared.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

std::string RunLua(const RCase& c)
{
    lua_State* lua = luaL_newstate();
    // The chunks need tostring and ipairs from the standard libraries.
    luaL_openlibs(lua);
    std::string result;
    // On success the top of the stack holds the chunk's return value, on failure the error
    // message.
    if (luaL_dostring(lua, c.Lua) == LUA_OK)
        result = lua_tostring(lua, -1);
    else
        result = std::string("error: ") + lua_tostring(lua, -1);
    // Closing the state frees the string lua_tostring points to, so the copy into result has to
    // come first.
    lua_close(lua);
    return result;
}

// Keeps the fraction: 1,500,000 ns gives 1.5.
double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_Script(benchmark::State& state)
{
    const RCase& c = Cases[state.range(0)];
    state.SetLabel(c.Name);
    double ours = 0;
    double peer = 0;
    int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::string a = RunScript(c);
        const auto t1 = std::chrono::steady_clock::now();
        const std::string b = RunLua(c);
        const auto t2 = std::chrono::steady_clock::now();
        // Times count only for equal work. Leaving here also skips the division by n, which is
        // still 0 if the first pass differs.
        if (a != b) {
            state.SkipWithError(("checksums differ: " + a + " / " + b).c_str());
            return;
        }
        ours += Ms(t1 - t0);
        peer += Ms(t2 - t1);
        ++n;
    }
    state.counters["script_ms"] = ours / static_cast<double>(n);
    state.counters["lua_ms"] = peer / static_cast<double>(n);
    // Above 1 the script is the faster side: 20 ms against Lua's 30 ms gives 1.5.
    state.counters["lua_per_script"] = ours > 0 ? peer / ours : 0;
}

}  // namespace

// Both ends are included, so 0 to 6 covers the seven entries of Cases; change it together with the
// table. The benchmark's own time spans both interpreters, so compare the counters instead.
BENCHMARK(BM_Script)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(1);
