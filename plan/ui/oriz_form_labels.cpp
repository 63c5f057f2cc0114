/*
 * Makes labels in the plan drawing in two ways. The first offers the named attributes of an item
 * as a menu, and the chosen name goes to the drawing's CreateLabelsFromAttribute. The second puts
 * an xy label in the current layer and starts the insertion that places it, from an entry shown
 * only with the internal features on. Attributes are looked up in the project's ItemAttributes by
 * the item's address.
 */
#include "plan/ui/oriz_form_labels.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_string.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <string>

namespace vialtro {

bool HasItemAttributes(const TOrizForm& Form, const TDrawingItem& Item)
{
    return Form.Project && Form.Project->ItemAttributes.count(&Item) > 0;
}

std::unique_ptr<QMenu> AttributeLabelsMenu(TOrizForm& Form, const TDrawingItem& Item)
{
    // This check guarantees that the at() below finds its key instead of throwing.
    if (!HasItemAttributes(Form, Item))
        return nullptr;
    auto menu = std::make_unique<QMenu>(&Form);
    menu->setObjectName("pmAttributeLabels");
    TOrizForm* form = &Form;
    for (const TAttribute& a : Form.Project->ItemAttributes.at(&Item)) {
        if (a.Name.empty())
            continue;
        QString caption = QString::fromStdString(a.Name);
        // An ampersand in a field name is shown, not taken as a shortcut.
        caption.replace("&", "&&");
        QAction* entry = menu->addAction(caption);
        // The handler keeps its own copy of the name, since the attribute list may have changed by
        // the time of the click.
        const std::string name = a.Name;
        QObject::connect(entry, &QAction::triggered, &Form, [form, name] {
            TDrawing* drawing = form->GetDrawing();
            if (!drawing)
                return;
            drawing->CreateLabelsFromAttribute(name);
            if (form->Project)
                form->Project->Change();
            if (TGrx* grx = form->Grx())
                grx->ChangeWorld();
        });
    }
    return menu;
}

void CreateLabelsFromAttributes(TOrizForm& Form, const TDrawingItem& Item, const std::function<void(QMenu&)>& ShowMenu)
{
    // The menu lives only until this function returns, so ShowMenu must be done with it by then.
    const std::unique_ptr<QMenu> menu = AttributeLabelsMenu(Form, Item);
    if (!menu)
        return;
    if (ShowMenu)
        ShowMenu(*menu);
    else
        menu->exec(QCursor::pos());
}

void InsertCoordinateLabel(TOrizForm& Form)
{
    TDrawing* drawing = Form.GetDrawing();
    TDrawingLayer* layer = drawing ? drawing->CurrentLayer() : nullptr;
    TGrx* grx = Form.Grx();
    if (!layer || !grx)
        return;
    // Mode 401 is one of those PanelInput sends to PlacementInput, so the position can also be
    // typed.
    Form.SetMouseFunc(401);
    Form.ClearAction();
    grx->ClearSelected();
    Form.SelectionChanged();
    auto made = std::make_unique<TDrawingStringXY>(layer);
    // Taken before the move, as made is empty afterwards and the label passes to the layer.
    TDrawingStringXY* label = made.get();
    layer->AddItem(std::move(made));
    label->SetDefaults();
    label->SelectItem();
    // The caption also names the step in the undo list.
    Form.BeginInsertItem(0, TranslateText("Εισαγωγή xy-label"));
}

void AddCoordinateLabelEntry(TOrizForm& Form, QMenu& Parcels)
{
    // Looked up by its object name, so a second call on the same menu reuses the sub-menu.
    QMenu* debug = Parcels.findChild<QMenu*>("m_KDebug");
    if (!debug) {
        debug = Parcels.addMenu("(*)K_Debug");
        debug->setObjectName("m_KDebug");
        debug->menuAction()->setObjectName("m_KDebug");
        // A developer's tool, as Tools' "(*)" entries: shown only with the
        // internal features on, as they are each time the menu opens.
        QAction* shown = debug->menuAction();
        shown->setVisible(InternalFeaturesEnabled);
        QObject::connect(&Parcels, &QMenu::aboutToShow, shown, [shown] { shown->setVisible(InternalFeaturesEnabled); });
    }
    QAction* entry = debug->addAction("K_XYlabel");
    entry->setObjectName("mi_XY");
    TOrizForm* form = &Form;
    QObject::connect(entry, &QAction::triggered, &Form, [form] { InsertCoordinateLabel(*form); });
}

}  // namespace vialtro
