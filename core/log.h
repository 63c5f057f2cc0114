#pragma once
// The program log, VialtroLog.txt in the settings folder: UTF-8 without a
// byte-order mark, lines ended by CR LF. The first line of a run empties the
// file and writes the header ("Kestomar Vialtro log file", the date and time,
// an empty line). The file stays open for the run and each line goes to it
// with its own write, unbuffered, so the log can be read while the program
// runs and holds everything up to a crash.
//
// Logging is safe from any thread and never throws: a line that cannot be
// written is dropped, and a log that could not be started is tried again at
// the next call.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vialtro {

void LogLine(std::string_view text);
// Name=X with X in fixed notation, 8 decimals ("x=1.50000000").
void LogReal(std::string_view name, double x);
// Name=(A,B), the numbers as in LogReal.
void LogRealPair(std::string_view name, double a, double b);
void LogInt(std::string_view name, long long i);
void LogIntPair(std::string_view name, long long a, long long b);

// A line that may come again and again, such as a warning of the drawing
// engine raised by every frame: the first of a run of identical lines is
// written at once, the ones that follow are counted, and the line is
// written again at most once a second, followed by " (N times)" with the
// number of times it came since it was last written. FlushRepeatedLines
// writes the counts still pending (at the end of a run).
void LogRepeatedLine(std::string_view text);
void FlushRepeatedLines();

// The number as LogReal writes it.
std::string FormatLogReal(double x);

// The log file of this run (empty before the folders are known).
std::filesystem::path LogFilePath();

namespace log_internal {
// Makes the next line start a new log, as at the start of a run. For tests.
void Restart();
// The clock of LogRepeatedLine in milliseconds; the steady clock when
// empty. For tests.
void SetRepeatedLineClock(std::function<int64_t()> clock);
}  // namespace log_internal

}  // namespace vialtro
