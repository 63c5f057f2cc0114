#pragma once
// The delete, cut and copy commands on a work window's view: the view of
// the delete commands over the window's view object, and the program's
// rules for them (drawing items are what cut and copy take; a road asks the
// plan whether its intersections let it go).
#include "app/delete_commands.h"

namespace vialtro {

class TCommonForm;
class TGrx;

class TWorkWindowDeleteView : public IDeleteView {
public:
    TWorkWindowDeleteView(TCommonForm& Form, TGrx& Grx) : F(Form), G(Grx) {}
    TKind Kind() const override;
    bool PreviewMode() const override;
    std::vector<TGrxItem*> Selection() const override;
    TGrxItem* CurrentItem() const override;
    void ClearSelected() override;
    void DeselectItem(TGrxItem* item) override;
    void ClearZSearchSeed() override;
    void UpdateForms() override;
    TCurrentData* CurrentData() override;
    void ForgetCommandOnCurrentItem() override;
    void StartCalculation() override;
    void EndCalculation() override;

private:
    TCommonForm& F;
    TGrx& G;
};

// Registers the rules of the delete commands (once is enough; again does
// no harm).
void RegisterDeleteRules();

// The project's delete in the window's view through the window's undo
// history (2 cut, 1 delete, -1 the current point); true when the project
// changed. Nothing without a project or a view.
bool DeleteInFormView(TCommonForm& Form, int32_t Mode);
// The window's selection onto the program's clipboard; false without a
// view.
bool CopyFormSelection(TCommonForm& Form, bool BasePointReady);

}  // namespace vialtro
