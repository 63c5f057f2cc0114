#pragma once
// Small engine-wide helpers: the diagnostic channel, the clock, bit tests,
// swaps, 16.16 fixed point and the direction angle.
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

namespace polyra {

// The engine's diagnostic channel. Conditions the engine tolerates ("State
// stack full", "Texture not found", ...) are reported here and the caller
// carries on: nothing is raised and nothing is shown to the user. The text
// goes to the installed handler; without one it is written to the program
// log as "Polyra: <text>".
void vcDebugOutput(std::string_view Text);
using vcTDebugOutputHandler = std::function<void(std::string_view)>;
// Installs a handler (an empty one restores the log); returns the previous.
vcTDebugOutputHandler vcSetDebugOutputHandler(vcTDebugOutputHandler Handler);

// Copies Count bytes; the areas may overlap.
void vcMoveMemory(const void* Source, void* Destination, uint32_t Count);
// The processor's time-stamp counter.
uint64_t vcTimeStampCounter();
// The engine clock in seconds, with no fixed origin: a monotonic tick count
// in milliseconds divided by 1000 (the processor's counter frequency is
// never taken as valid).
double vcTime();
// The performance counter in microseconds (monotonic, no fixed origin).
int64_t vcMicroseconds();

// True when a context is current and draws with OpenGL.
bool vcIsOpenGLContext();
// A platform colour $00BBGGRR as an opaque pixel $FFRRGGBB.
inline uint32_t vcColorRefToPixel(uint32_t Color)
{
    return 0xFF000000u | ((Color & 0xFF) << 16) | (Color & 0xFF00) | ((Color >> 16) & 0xFF);
}

inline bool vcTestMask(uint32_t Value, uint32_t Mask) { return (Value & Mask) != 0; }
inline bool vcTestBit(uint32_t Value, uint32_t Index) { return ((Value >> (Index & 31)) & 1) != 0; }
// 0 for the value 0, as for 1.
int32_t vcLowestSetBit(uint32_t Value);
int32_t vcBitCount(uint32_t Value);
inline bool vcIsPowerOfTwo(uint32_t Value) { return Value != 0 && (Value & (Value - 1)) == 0; }
// sign(A) * |B| with sign -1, 0 or 1: 0 when A is 0.
double vcCopySign(double A, double B);
inline double vcClamp(double X, double Low, double High) { return X < Low ? Low : (X > High ? High : X); }
// The low 32 bits of X * 65536 truncated toward zero.
int32_t vcToFixed16(double X);
// (F shr 16 as a signed 16-bit integer) + (F and $FFFF) / 65536.
double vcFromFixed16(int32_t F);
// Angle in [0, 2 pi) of the direction from (X1, Y1) to (X2, Y2).
double vcDirectionAngle(double X1, double Y1, double X2, double Y2);

inline void vcSwapByte(uint8_t& A, uint8_t& B) { std::swap(A, B); }
inline void vcSwapLongWord(uint32_t& A, uint32_t& B) { std::swap(A, B); }
inline void vcSwapInteger(int32_t& A, int32_t& B) { std::swap(A, B); }
inline void vcSwapReal(double& A, double& B) { std::swap(A, B); }
inline void vcSwapPointer(void*& A, void*& B) { std::swap(A, B); }
inline void vcSwapInt64(int64_t& A, int64_t& B) { std::swap(A, B); }

}  // namespace polyra
