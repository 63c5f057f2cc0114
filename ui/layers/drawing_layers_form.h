#pragma once
// TDrawingLayersForm: the dockable window of the layers of the active work
// window's drawing, one row per layer (the default layer first, the rest
// by name): name, colour, line type, line width, visible and selectable in
// the bound view, printable. The user adds a layer (an undo block of its
// own) and deletes layers with their contents (one undo block, which gives
// them back whole). The active work window binds
// it to its drawing, view and undo history and unbinds it when it goes.
#include "ui/docking/dockable_form_base.h"

#include <functional>
#include <string>
#include <vector>

class QToolButton;

namespace vialtro {

class TDrawing;
class TDrawingLayer;
class TProjectView;
class TPropertyGrid;
class TUndo;

class TDrawingLayersForm : public TDockableForm {
public:
    explicit TDrawingLayersForm(QWidget* parent = nullptr);
    ~TDrawingLayersForm() override;

    // The drawing, its view and undo history shown, or nothing; rebuilds
    // the grid.
    void Bind(TDrawing* drawing, TProjectView* grx, TUndo* undo);
    TDrawing* Drawing() const { return FDrawing; }
    TProjectView* Grx() const { return FGrx; }
    void SetGrx(TProjectView* grx);
    // Rebuilds the layer list and the columns, and the rows when a drawing
    // is bound.
    void FillLayerGrid();
    void BtnNewLayerClick();
    void DelLayerBtnClick();
    // The drawing's index of the layer at a data row (0-based).
    int LayerRowToIndex(int row) const;

    TPropertyGrid& LayerGrid() const { return *FLayerGrid; }
    const std::vector<TDrawingLayer*>& LayerList() const { return FLayerList; }
    QToolButton& NewLayerButton() const { return *FNewLayer; }
    QToolButton& DeleteLayerButton() const { return *FDeleteLayer; }

    // After layers were added or deleted: the work window updates its
    // controls.
    std::function<void()> OnLayersChanged;

    // The width that shows every column of the grid whole.
    int ColumnsWidth() const;

    // ---- the columns' accessors (drawing indexes) ----
    bool GetLayerVisibleInView(int i);
    void SetLayerVisibleInView(int i, bool value);
    bool GetLayerSelectableInView(int i);
    void SetLayerSelectableInView(int i, bool value);

protected:
    // A floating window opens wide enough for its seven columns.
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildLayerList();
    int RegisterLayerColumns();
    // Takes the layer with its items out in the open undo block; without
    // a history deletes its items, then the layer.
    void DeleteLayer(TDrawingLayer& layer);
    void Rebuilt();

    TDrawing* FDrawing = nullptr;
    TProjectView* FGrx = nullptr;
    TUndo* FUndo = nullptr;
    TPropertyGrid* FLayerGrid;
    QToolButton *FNewLayer, *FDeleteLayer;
    std::vector<TDrawingLayer*> FLayerList;
};

}  // namespace vialtro
