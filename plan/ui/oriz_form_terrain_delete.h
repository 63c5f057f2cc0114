#pragma once
// The plan window's "Διαγραφή Όλων" commands of the Terrain menu: points
// and triangles, all of them or inside or outside a selected boundary,
// terrain lines by kind, contours and volume results; and the emptying of a
// DEM terrain.
#include <QDialog>

#include <cstdint>
#include <functional>

class QGroupBox;
class QMenu;
class QRadioButton;

namespace vialtro {

class TOrizForm;

// The boundary choice: inside, outside or regardless of the selected
// boundary. The commands set the captions.
class TDeleteAllItemsForm : public QDialog {
    Q_OBJECT
public:
    explicit TDeleteAllItemsForm(QWidget* Parent = nullptr);
    QGroupBox* gbDeleteAllItems;
    QRadioButton* rbInsideBoundary;
    QRadioButton* rbOutsideBoundary;
    QRadioButton* rbEverything;
};

// Runs the dialog (true for OK); the modal dialog when not set.
using TDeleteAllItemsDialog = std::function<bool(TDeleteAllItemsForm&)>;

// "Σημείων": with one perimeter, oasis or drawing line selected, the choice
// of the points inside it, outside it (its own points kept) or all; else,
// after a question, all points. A DEM terrain is emptied instead.
// RequireBoundary ("Σημείων εντός/εκτός ορίου"): without such a selection
// only a message.
void DeleteTerrainPoints(TOrizForm& Form, bool RequireBoundary, const TDeleteAllItemsDialog& Run = nullptr);
// "Τριγώνων": with one perimeter or oasis selected, the choice of the
// triangles inside it, outside it (a boundary that crosses triangles or
// breaklines is told in the message tree and deletes nothing) or all; else
// all triangles.
void DeleteTerrainTriangles(TOrizForm& Form, const TDeleteAllItemsDialog& Run = nullptr);
// "Διαγραφή DEM": after a question, the DEM emptied and the terrain a TIN
// with the view's default settings; nothing on a TIN.
void EmptyDem(TOrizForm& Form);
// The submenu and the DEM entry, under the terrain menu.
void AddTerrainDeleteMenu(TOrizForm& Form, QMenu& Terrain);

}  // namespace vialtro
