#pragma once
// How much of the calling thread's stack is left. A recursive reader asks
// before it goes a level deeper, so that no input can run the stack out in
// any build (a frame of the unoptimised, sanitized fuzz build is many times
// one of the optimised program) nor on any thread, whatever stack it got.
#include <cstddef>

namespace vialtro::platform {

// The bytes between the caller's frame and the end of its thread's stack;
// the largest size_t when the system cannot tell.
std::size_t StackLeft();

// The room a recursive reader keeps back: the frames between two of its
// checks, an error's message, its throw and the unwinding, in the build
// with the largest frames, with a wide margin.
inline constexpr std::size_t StackReserve = 256 * 1024;

// Whether less than StackReserve is left: the reader stops with its error.
inline bool StackRunningLow() { return StackLeft() < StackReserve; }

}  // namespace vialtro::platform
