// The stages of the section computation that are built, in its table.
#include "sections/pipeline/auto_pavement.h"
#include "sections/pipeline/compute_section.h"
#include "sections/pipeline/design_line.h"

namespace vialtro {

const TSectionStages& DefaultSectionStages()
{
    static const TSectionStages stages = [] {
        TSectionStages s;
        s.CalcTex = CalcTex;
        s.AutoOdostrosiaPranhNew = AutoOdostrosiaPranhNew;
        return s;
    }();
    return stages;
}

}  // namespace vialtro
