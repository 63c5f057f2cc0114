#pragma once
// The section window's commands of the typical-section editing: the typical
// point editor ("Διόρθωση σημείου" button; the "Διόρθωση Σημείου" menu
// entry runs it among the typical sections through the section point
// editor's command) and the new typical line ("Εισαγωγή γραμμής τυπικής").
namespace vialtro {

void RegisterTypicalSectionCommands();

}  // namespace vialtro
