#pragma once
// What a new cross-section set takes from the program's default files: the
// works catalogue, the typical sections, the drawings and the walls; and
// the works catalogue replaced from another works file.
#include <cstdint>
#include <filesystem>

namespace vialtro {

class TCurve;
class TSecProjectModel;

// The works catalogue replaced from the works file (its block
// "_TypErgasies"), or from a project file (.qzw) from the sets of the road
// the user picks (through the registered road pick), the missing defaults
// added and every typical section fitted to it; nothing for a missing
// file. Unless Silent the user confirms a works file first and is told the
// outcome, also when the file held no catalogue and nothing was taken. True
// when a catalogue was read.
bool LoadDefErgasies(TSecProjectModel& set, const std::filesystem::path& FileName, bool Silent);

// The typical sections of a typical-sections file (its list record
// "_Typikh" and a block per listed id) in place of the set's, fitted to the
// set's works, the free typical-section section linked to the last one;
// the set keeps its own when the file gives none. The count taken.
int32_t LoadDefaultTypikes(TSecProjectModel& set, const std::filesystem::path& typicals);

// A new set filled from the default files of the library folder (each
// missing file skipped): works, typical sections (the free typical-section
// section linked to the last one read), drawings appended, walls replaced.
void LoadDefaults(TSecProjectModel& set);

// The section line added to the set's drawing library under a name the
// user types (preset to the line's name), asked again while a drawing of
// that name exists (Latin letters compared in upper case); false when the
// user cancelled or the line has no points.
bool AddLibGfx(TSecProjectModel& set, const TCurve& Curve);

}  // namespace vialtro
