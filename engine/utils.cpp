#include "engine/utils.h"

#include "core/log.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace polyra {

namespace {

vcTDebugOutputHandler& DebugHandler()
{
    static vcTDebugOutputHandler handler;
    return handler;
}

}  // namespace

void vcDebugOutput(std::string_view Text)
{
    vcTDebugOutputHandler& handler = DebugHandler();
    if (handler) {
        handler(Text);
        return;
    }
    // A warning raised by every frame is counted, not written each time.
    vialtro::LogRepeatedLine("Polyra: " + std::string(Text));
}

vcTDebugOutputHandler vcSetDebugOutputHandler(vcTDebugOutputHandler Handler)
{
    return std::exchange(DebugHandler(), std::move(Handler));
}

void vcMoveMemory(const void* Source, void* Destination, uint32_t Count)
{
    if (Count)
        std::memmove(Destination, Source, Count);
}

uint64_t vcTimeStampCounter()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

double vcTime()
{
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<double>(ms.count()) / 1000.0;
}

int64_t vcMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int32_t vcLowestSetBit(uint32_t Value) { return Value == 0 ? 0 : std::countr_zero(Value); }

int32_t vcBitCount(uint32_t Value) { return std::popcount(Value); }

double vcCopySign(double A, double B)
{
    if (A == 0 || std::isnan(A))
        return 0;
    return A < 0 ? -std::fabs(B) : std::fabs(B);
}

int32_t vcToFixed16(double X)
{
    // Beyond 64 bits (or not a number) the processor gives its "integer
    // indefinite", whose low 32 bits are 0.
    double v = std::trunc(X * 65536.0);
    if (!(std::fabs(v) < 9223372036854775808.0))
        return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(v))));
}

double vcFromFixed16(int32_t F)
{
    uint32_t u = static_cast<uint32_t>(F);
    return static_cast<int16_t>(static_cast<uint16_t>(u >> 16)) + (u & 0xFFFF) / 65536.0;
}

double vcDirectionAngle(double X1, double Y1, double X2, double Y2)
{
    double dx = X2 - X1, dy = Y2 - Y1;
    double a;
    if (dx == 0) {
        if (dy > 0)
            return std::numbers::pi / 2;
        if (dy < 0)
            return 3 * std::numbers::pi / 2;
        return 0;
    }
    a = std::atan(dy / dx);
    if (dx < 0)
        a += std::numbers::pi;
    if (a < 0)
        a += 2 * std::numbers::pi;
    return a;
}

}  // namespace polyra
