#pragma once
// TRoadPrintOptions: how a road is printed in plan, and the program-wide
// defaults that new roads copy.
#include "core/print_options.h"

#include <array>
#include <string>
#include <vector>

namespace vialtro {

struct TSymbolGroup {
    std::vector<std::string> lblSymm, lblIn, lblOut;
    std::vector<bool> lblCheck;
};

struct TRoadPrintOptions {
    bool Print = false;
    bool DiaOffRoad = false;
    bool PointsInRoad = false;
    bool IsoInRoad = false;
    bool DiatomesRight = false;
    bool PrintDInCycle = false;
    bool DistInCycle = false;
    bool AddLayerSuffix = false;
    bool LayerSuffixInFront = false;
    bool FilledRoad = false;
    bool BlockTables = false;
    bool DiaVert = false;
    double MaxRadLength = 0;
    double PranhInterval = 0;
    double EkatometraInterval = 0;
    std::array<TLinesPrintOption, 27> LineOptions;
    std::array<TLettersPrintOption, 8> LetterOptions;
    std::array<TSymbolGroup, 3> Symbols;
};

// The program-wide plan print defaults (filled at start-up).
TRoadPrintOptions& GeneralPrintOptions();

}  // namespace vialtro
