#pragma once
// What the scale library dialogs share: their one-column name grids and
// tool buttons, the filling of a name grid, the unique names of new and
// copied entries and the delete confirmation.
#include <cstdint>
#include <string>
#include <vector>

class QPushButton;
class QTableWidget;
class QWidget;

namespace vialtro {

// A grid without headers, one row selected at a time, 20-pixel rows.
QTableWidget* ScaleLibraryGrid(QWidget* Parent, const char* Name, int Columns);
QPushButton* ScaleLibraryTool(QWidget* Parent, const char* Name, const char* Caption);
// The grid's single column holds the texts; the row is selected.
void FillScaleLibraryNames(QTableWidget& Grid, const std::vector<std::string>& Names, int32_t Row, bool Editable);
// The base name, else it followed by " (1)", " (2)", ... until no row of the
// grid holds it (ASCII letters compared ignoring case).
std::string UniqueScaleLibraryName(const QTableWidget& Grid, const std::string& Base);
// "Επιβεβαίωση": the question (a translation key) with the quoted name;
// true for Yes.
bool ConfirmScaleLibraryDelete(const std::string& Question, const std::string& Name);

}  // namespace vialtro
