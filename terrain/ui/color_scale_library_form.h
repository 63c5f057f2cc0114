#pragma once
// The browser and editor of the program's colour scale library: its
// categories, the colour scales of the selected category and the colours of
// the selected scale, side by side. The dialog works on a copy; OK writes
// the whole copy back. Built-in scales keep their colour list (only a
// colour's own value may be picked anew), built-in categories cannot be
// deleted.
#include "terrain/scale_lists.h"
#include "terrain/ui/scale_library_grids.h"

#include <QDialog>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <string>

class QPushButton;
class QTableWidget;

namespace vialtro {

// Paints a colour row as a swatch: the cell shrunk by 1 pixel at the top and
// bottom and by Inset at the sides (1 on the selected row), outlined black
// and filled with the colour kept in the item's Qt::UserRole (0xRRGGBB).
class TColorSwatchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int Inset = 16;
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
};

// A colour of 0..1 components as shown (each times 255, rounded), and a
// picked colour back (each over 255).
uint32_t SwatchRgb(const polyra::vcTColor3& Color);
polyra::vcTColor3 SwatchColor(uint32_t Rgb);
// The colours of the list as the one column of Grid, row Selected selected.
void FillColorGrid(QTableWidget& Grid, const TListOfColors* List, int32_t Selected);
// The platform's colour dialog without a preset colour; false when
// cancelled.
bool PickColorInDialog(QWidget* Parent, polyra::vcTColor3& Color);

class TColorScaleLibraryForm : public QDialog {
public:
    explicit TColorScaleLibraryForm(QWidget* Parent = nullptr);

    std::unique_ptr<TListOfColorsGroup> ListOfColorsRoot;
    int32_t ListOfColorsGroupIndex = 0, ListOfColorsIndex = 0, ColorIndex = 0;

    QTableWidget* sgListOfColorsGroups = nullptr;
    QTableWidget* sgListsOfColors = nullptr;
    QTableWidget* dgListOfColors = nullptr;
    QPushButton *bnNewGroup, *bnCopyGroup, *bnDeleteGroup;
    QPushButton *bnNewList, *bnCopyList, *bnDeleteList;
    QPushButton *bnInsertColor, *bnDeleteColor, *bnMoveUp, *bnMoveDown, *bnReverse;
    QPushButton *bnOk, *bnCancel;
    // The colour dialog of a double click on the colours grid.
    std::function<bool(polyra::vcTColor3& Color)> PickColor;

    // The working copy becomes a copy of the library, the first category,
    // scale and colour selected.
    void ImportLists();
    // The library becomes a copy of the working copy.
    void ExportLists() const;
    // Of the working copy; none when the selection holds none.
    TListOfColors* GetSelectedScale() const;

    void NewGroupClick();
    void CopyGroupClick();
    void DeleteGroupClick();
    void NewListClick();
    void CopyListClick();
    void DeleteListClick();
    void InsertColorClick();
    void DeleteColorClick();
    void MoveColorClick(int Step);
    void ReverseClick();
    void ColorDoubleClick();

private:
    // The category and scale operations over the working copy.
    TScaleLibrarySelection<TListOfColors> Selection() const;
    TListOfColorsGroup* SelectedGroup() const;
    void Refresh();
    void UpdateButtons();
    bool FRefreshing = false;
};

}  // namespace vialtro
