#pragma once
// The section window's commands of the typical-section editing: the typical
// point editor ("Διόρθωση σημείου" button, "Διόρθωση Σημείου" menu entry)
// and the new typical line ("Εισαγωγή γραμμής τυπικής").
namespace vialtro {

void RegisterTypicalSectionCommands();

}  // namespace vialtro
