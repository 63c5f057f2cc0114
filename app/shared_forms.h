#pragma once
// The shared modeless dialogs (and the data module of the cross-section
// window) that the program creates at start-up, in a fixed order, between the
// hidden application form and the first main window. Each subsystem that owns
// one registers its factory before start-up; a slot whose subsystem has not
// registered stays empty.
#include <functional>

class QObject;
class QWidget;

namespace vialtro {

enum class TSharedForm {
    SecDataModule,
    CreatePointsOnGridForm,
    BoundariesForm,
    QuickSearchForm,
    PointListForm,
    D_EditPointForm,
    D_EditLineForm,
    TerrainSlopesForm,
    D_SetPointFlagsForm,
    DirectInterForm,
    PiknFromSecForm,
    KoryfhForm,
    TerrainVolumeForm,
    DragPreviewForm,
    Count
};

// Creates the form owned by owner.
using TSharedFormFactory = std::function<QObject*(QWidget* owner)>;

void RegisterSharedForm(TSharedForm slot, TSharedFormFactory factory);

// Creates the registered forms in slot order, logging "Creating boundaries
// form" before the boundaries form and "Creating pi form" before the vertex
// form, as the start-up log has always shown.
void CreateSharedForms(QWidget* owner);

// The created form of a slot, or nullptr.
QObject* SharedForm(TSharedForm slot);

}  // namespace vialtro
