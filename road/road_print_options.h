#pragma once
// TRoadPrintOptions: how a road is printed in plan, and the program-wide
// defaults that new roads copy.
#include "core/print_options.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace vialtro {

class TMyIniFile;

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

    // Reads the record from "VialtroPrn.ini" in the settings folder, or from
    // "PelvoPrn.ini" there when the first does not exist; every value falls
    // back to the record's own when its key is missing. The symbol arrays
    // keep their lengths.
    void Load();
    // Writes the record to "VialtroPrn.ini" in the settings folder.
    void Save() const;
    void LoadFrom(const TMyIniFile& ini);
    void SaveTo(TMyIniFile& ini) const;
};

// The built-in plan print defaults in GeneralPrintOptions(): the switches,
// the 27 lines, the 8 texts and the 3 symbol groups; the start-up code sets
// them before it reads the print settings file.
void InitHorizontalLineDefaults();

// The start-up step: GeneralPrintOptions() loaded from the print settings
// file; a failure is logged ("::Could not load OrizGeneralPrintOptions") and
// leaves the defaults.
void LoadGeneralPrintOptions();

// The file the plan print defaults are read from.
std::filesystem::path RoadPrintOptionsFile();

// The program-wide plan print defaults (filled at start-up).
TRoadPrintOptions& GeneralPrintOptions();

}  // namespace vialtro
