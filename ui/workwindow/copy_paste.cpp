#include "ui/workwindow/copy_paste.h"

#include "core/log.h"
#include "document/undo.h"
#include "graphics/clip_list.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/grx.h"

namespace vialtro {

void TCopyPaste::Clear() { ClipList().Clear(); }

void TCopyPaste::AddObject(const TGrxItem& Antikeimeno) { ClipList().AddObject(Antikeimeno); }

void TCopyPaste::Paste(TGrx& Grx, TDrawing& Drawing, TUndo* Undo)
{
    Grx.ClearSelected();
    TClipList& clip = ClipList();
    for (size_t i = clip.ItemList.size(); i-- > 0;) {
        TCloneable& c = *clip.ItemList[i];
        TDrawingLayer* l = clip.LayerOf(c);
        if (!l) {
            LogLine("Paste: a copied item without its layer was skipped");
            continue;
        }
        TDrawingLayer* t = Drawing.LayerByName(l->Name);
        if (!t) {
            t = Drawing.NewLayer(l->Name);
            t->SetLType(l->LType);
            t->SetColor(l->Color);
            t->SetLWidth(l->LWidth);
            t->SetPattern(l->Pattern);
        }
        std::unique_ptr<TCloneable> made = c.CloneObject(t);
        auto* item = dynamic_cast<TDrawingItem*>(made.get());
        if (!item) {
            LogLine("Paste: a copied item that is no drawing item was skipped");
            continue;
        }
        made.release();
        item->Owner = t;
        item->Translate(Grx.CurrentData.PreX, Grx.CurrentData.PreY, 0);
        t->List.emplace_back(item);
        if (Undo)
            Undo->AddAction(atCreated, item);
        item->SelectItem();
    }
    Grx.SetCurrentItem(nullptr);
    Grx.CurrentData.Item = -1;
    Grx.CurrentData.Count = -1;
}

}  // namespace vialtro
