#pragma once
// The form "Αντιγραφή Στοιχείων Δρόμων": parts of a section set's settings
// (its works catalogue, its earthworks table, its DXF layer table) and
// chosen typical sections copied into the section sets of other roads of
// the project. The user ticks what to copy and where, then presses
// "Αντιγραφή επιλεγμένων"; nothing is recorded in a history.
#include <QDialog>

#include <cstdint>

class QListWidget;
class QPushButton;

namespace vialtro {

class TProject;
class TSecProjectModel;

class TD_DiaxSecErgoForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_DiaxSecErgoForm(QWidget* Parent = nullptr);

    // The three lists for the source set of the project: composite sets
    // are offered only WithComposite, the source itself only WithSource
    // (and then ticked).
    void InitializeForm(TProject& Project, TSecProjectModel& Source, bool WithComposite, bool WithSource);
    // Copies the ticked parts and typical sections into every ticked set;
    // without anything ticked, or without a ticked road, the user is told
    // and nothing is copied.
    void CopyClick();

    TSecProjectModel* aSec = nullptr;
    int32_t ErgasiesIndex = 0, XomPinsIndex = 1, PrintPrefsIndex = 2, LayerListIndex = 3;
    QListWidget* lbParts;
    QListWidget* lbTypikes;
    QListWidget* lbRoads;
    QPushButton* btnCopy;
    QPushButton* btnClose;
};

}  // namespace vialtro
