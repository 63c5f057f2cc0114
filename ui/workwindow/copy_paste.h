#pragma once
// TCopyPaste: the project's copy-and-paste object over the program's clip
// list. Paste clones the clip list's items back into a drawing, shifted by
// the view's PreX, PreY, recreating layers that the drawing lacks by name
// with the copied style, each new item recorded as created and selected.
namespace vialtro {

class TDrawing;
class TGrx;
class TGrxItem;
class TProject;
class TUndo;

class TCopyPaste {
public:
    explicit TCopyPaste(TProject* AProject) : Project(AProject) {}
    TProject* Project;

    void Clear();
    void AddObject(const TGrxItem& Antikeimeno);
    // Into the drawing of the view (the plan's or the profile's), last
    // item first; an item clone without its layer clone is skipped and
    // logged. The caller holds the undo block.
    void Paste(TGrx& Grx, TDrawing& Drawing, TUndo* Undo);
};

}  // namespace vialtro
