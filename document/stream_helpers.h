#pragma once
// The stream helpers that every model which saves itself calls: how text and
// byte arrays lie inside blocks, and names for the record controls of
// TRecordStream (record_stream.h), which travel as negative counts through
// TStream::Read and TStream::Write and so work on any stream (a stream that
// is not a record stream answers them with 0).
//
// ANSI text in a stream: an int32 length n, then n bytes in the system's ANSI
// code page (Windows-1253), no terminator. A byte array: an int32 size n, then
// the n bytes. Text is UTF-8 on the model's side.
#include "core/memory_stream.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vialtro {

void StreamWriteAnsiText(std::string_view text, TStream& stream);
// Text becomes empty when the length cannot be read; a text cut off by the
// end of its record or block keeps the bytes that came.
void StreamReadAnsiText(std::string& text, TStream& stream);
// The bytes of the second write (the data).
int32_t StreamWriteMemory(const TMemoryStream& memory, TStream& stream);
// Reads the size and that many bytes into memory, left at position 0;
// empty when the size cannot be read. The bytes read.
int32_t StreamReadMemory(TMemoryStream& memory, TStream& stream);

// The bytes that write puts in a stream held in memory (record controls
// answered with 0): what a part of the project is saved as, compared
// before and after an edit to tell whether the edit changed it.
std::string StreamedBytes(const std::function<void(TStream&)>& write);

int32_t StreamBeginRecord(TStream& stream);       // Write -1
int32_t StreamEndRecord(TStream& stream);         // Write -2: the record's result
int32_t StreamBeginMultiRecord(TStream& stream);  // Write -4
int32_t StreamEndMultiRecord(TStream& stream);    // Write -5: the element count, or -1
int32_t StreamReadRecord(TStream& stream);        // Read -3: the data length, or -1
int32_t StreamReadMultiRecord(TStream& stream);   // Read -6: the element count, or -1
int32_t StreamBlockVersion(TStream& stream);      // Read -11
// Count elements of Size bytes, end to end at Data, written into or read
// from the open multi-record at once (Write and Read -13): the elements
// moved, 0 on a stream that is no record stream, when no multi-record is
// open, or (reading) when its elements are of another size. The callers
// take the elements one by one for the rest.
int32_t StreamWriteElements(TStream& stream, const void* data, int32_t count, int32_t size);
int32_t StreamReadElements(TStream& stream, void* data, int32_t count, int32_t size);

}  // namespace vialtro
