#pragma once
// The batch dialogs registered as commands of the section window's
// "Μαζικές λειτουργίες" menu.

#include <cstdint>
#include <functional>
#include <string>

namespace vialtro {

class TCommonForm;
class TSec;

void RegisterBatchSectionCommands();

// The batch list of the section window's set for printing (DxfMode 0) or
// for a DXF file (DxfMode 1, the file asked through AskDxfFile).
void ShowSelect4Print(TCommonForm& Form, TSec* Sec, int32_t DxfMode, std::function<std::string()> AskDxfFile = {});

}  // namespace vialtro
