#include "profile/model/lse_printing.h"

#include "core/translate.h"

#include <memory>

namespace vialtro {

TLsePrinting::TLsePrinting() { DefPrintsDefaults(); }

void TLsePrinting::DefPrintsDefaults()
{
    struct TDefault {
        int code;
        const char* title;
        const char* layer;
        int decs;
    };
    static const TDefault defaults[] = {
        {0, "Υψ.Διαφορές", "DY#Layer Name#", 2},
        {1, "Σημαίες κορυφών", "FLAGS_KORYFWN#Layer Name#", 4},
        {5, "Σημαίες επαφής", "FLAGS_EPAFHS#Layer Name#", 2},
    };
    for (const TDefault& d : defaults) {
        if (DefPrints.ByCode(d.code))
            continue;
        auto h = std::make_unique<TLineHeader>();
        h->code = d.code;
        h->Visible = true;
        h->Name = h->AxisName = TranslateText(d.title);
        h->Layer = h->AxisLayer = TranslateText(d.layer);
        h->Color = 16777215;
        h->AxisFont = "Arial";
        h->AxisFontSize = 0.13;
        h->AxisDecs = d.decs;
        DefPrints.Add(std::move(h));
    }
}

}  // namespace vialtro
