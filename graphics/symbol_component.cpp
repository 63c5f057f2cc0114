/*
 * Keeps a symbol's items with their base point, measures them and stores them. Saving writes two
 * sibling records, a header and then the items; loading reads them in the same order, and the
 * header's count bounds the item loop. The items keep their own coordinates, and the base point is
 * subtracted while measuring.
 */
#include "graphics/symbol_component.h"

#include "core/translate.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "graphics/drawing_item.h"

#include <algorithm>

namespace vialtro {

TSymbolComponent::TSymbolComponent(TCloneable* aOwner) : TDrawingLayer(aOwner), Name(TranslateText("Σύμβολο")) {}

TSymbolComponent::~TSymbolComponent() = default;

bool TSymbolComponent::AddDrawingItem(std::unique_ptr<TDrawingItem> Item)
{
    // Item is held by value, so a refused one is destroyed on return.
    if (!Item || Items.size() >= MaxSymbolItems)
        return false;
    Item->Owner = this;
    Item->SetLimitsInvalidated(true);
    Items.push_back(std::move(Item));
    return true;
}

void TSymbolComponent::CalcMinMax()
{
    // Without items these start values remain, leaving the minimum above the maximum.
    MinX = MinY = 999999999;
    MaxX = MaxY = -999999999;
    for (const auto& item : Items) {
        item->ReCalcLimits();
        MinX = std::min(MinX, item->GetminX() - BasePointX);
        MinY = std::min(MinY, item->GetminY() - BasePointY);
        MaxX = std::max(MaxX, item->GetmaxX() - BasePointX);
        MaxY = std::max(MaxY, item->GetmaxY() - BasePointY);
    }
}

void TSymbolComponent::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Double(BasePointX);
    w.Double(BasePointY);
    // Capped like the item loop below, so the stored count matches the items written.
    w.Byte(static_cast<uint8_t>(std::min<size_t>(Items.size(), MaxSymbolItems)));
    w.AnsiText(Name);
    StreamEndRecord(St);
    StreamBeginRecord(St);
    for (size_t i = 0; i < Items.size() && i < MaxSymbolItems; ++i) {
        StreamBeginRecord(St);
        w.Int32(Items[i]->ItemType);
        Items[i]->SaveToStream(St);
        StreamEndRecord(St);
    }
    StreamEndRecord(St);
}

bool TSymbolComponent::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    int32_t count = 0;
    {
        TFieldReader r(St, length);
        BasePointX = r.Double();
        BasePointY = r.Double();
        count = r.Byte();
        Name = r.AnsiText();
        // A header cut short yields no items, but loading still goes on to the second record.
        if (!r.Complete())
            count = 0;
        StreamEndRecord(St);
    }
    if (StreamReadRecord(St) < 0)
        return false;
    // The old items stay until the second record has opened; base point and name are replaced
    // before that.
    Items.clear();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t itemLength = StreamReadRecord(St);
        if (itemLength < 0)
            break;
        TFieldReader r(St, itemLength);
        const int32_t kind = r.Int32();
        if (r.Complete())
            if (std::unique_ptr<TDrawingItem> item = NewDrawingItemOfKind(kind, *this)) {
                TDrawingItem* p = item.get();
                Items.push_back(std::move(item));
                p->LoadFromStream(St);
            }
        // Closed even when the kind gave no item, so that the next pass starts at the following
        // record.
        StreamEndRecord(St);
    }
    StreamEndRecord(St);
    return true;
}

}  // namespace vialtro
