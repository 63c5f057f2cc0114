#include "core/program_globals.h"

#include "core/program_settings.h"

#include <cmath>

namespace vialtro {

char CsvSeparator = ';';
int CurrentOrizSession = 0;
std::array<double, 256> GammaTable{};

void BuildGammaTable()
{
    for (size_t i = 0; i < GammaTable.size(); ++i)
        GammaTable[i] = std::pow(static_cast<double>(i) / 255.0, DisplayGamma);
}

char ListSeparatorFor(char decimalSeparator) { return decimalSeparator == ',' ? ';' : ','; }

}  // namespace vialtro
