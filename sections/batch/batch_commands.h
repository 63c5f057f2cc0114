#pragma once
// The batch dialogs registered as commands of the section window's
// "Μαζικές λειτουργίες" menu.

#include <cstdint>
#include <functional>
#include <string>

class QDialog;

namespace vialtro {

class TCommonForm;
class TDiaForm;
class TSec;

void RegisterBatchSectionCommands();

// Shows a batch dialog of the sections window: its runs, whatever sections,
// wall library, road or diagrams they change, are one step named Name (a
// text of the translation table) in the shown section's history; none when
// nothing changed. The dialog's result.
int ShowBatchDialog(TDiaForm& Window, const char* Name, QDialog& Dialog);

// The batch list of the section window's set for printing (DxfMode 0) or
// for a DXF file (DxfMode 1, the file asked through AskDxfFile).
void ShowSelect4Print(TCommonForm& Form, TSec* Sec, int32_t DxfMode, std::function<std::string()> AskDxfFile = {});

}  // namespace vialtro
