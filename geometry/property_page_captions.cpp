/*
 * Translates the captions into one shared record that is empty until the fill runs and after the
 * free; another fill simply translates them all anew.
 */
#include "geometry/property_page_captions.h"

#include "core/translate.h"

namespace vialtro {

TPropertyPageCaptions PropertyPageCaptions;

void FillPropertyPageCaptions()
{
    TPropertyPageCaptions& c = PropertyPageCaptions;
    c.Standard = TranslateText("Γενικά#Standard#");
    c.Additional = TranslateText("Πρόσθετα#Additional#");
    c.Debug = "Debug";
    c.Layer = TranslateText("Ενότητα");
    c.Ground = TranslateText("Έδαφος");
    c.Project = TranslateText("Έργο");
    c.Basic = TranslateText("Βασικά");
    c.Lines = TranslateText("Γραμμές");
    c.Type = TranslateText("Τύπος");
    c.Shapes = TranslateText("Σχήματα");
    c.Geometry = TranslateText("Γεωμετρία");
    c.Miscellaneous = TranslateText("Διάφορα");
    c.Position = TranslateText("Θέση");
}

// Assigning a default-constructed record empties all strings at once, so a new field needs no line
// here.
void FreePropertyPageCaptions() { PropertyPageCaptions = TPropertyPageCaptions{}; }

}  // namespace vialtro
