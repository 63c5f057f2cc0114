/*
 * Moves the plan print options between a TRoadPrintOptions record and an ini file. Load and Save
 * choose the file and hand the ini object to LoadFrom and SaveTo, which walk the same key tables
 * and numbered sections, so what one writes the other finds. Reading uses the record's present
 * values as fallbacks and its present list lengths as bounds, so the record must hold its defaults
 * before it is loaded. LoadGeneralPrintOptions does this for the shared record at start-up and
 * turns a failure into a log line.
 */
#include "road/road_print_options.h"

#include "core/folders.h"
#include "core/log.h"
#include "core/my_ini_file.h"

#include <string>
#include <system_error>

namespace vialtro {

namespace {

constexpr const char* Section = "Road Printing Options";

// The fifteen switches and values of the main section, in their order.
struct TFlagKey {
    const char* Key;
    // A pointer to member, so that one table serves both loading and saving, applied to whichever
    // record is at hand.
    bool TRoadPrintOptions::* Field;
};
// The key texts are the file format: after a change to one, values saved under the former text are
// no longer found and the fallback is used. The order of the rows does not matter for reading.
constexpr TFlagKey FlagKeys[] = {
    {"Print", &TRoadPrintOptions::Print},
    {"Sections in Road", &TRoadPrintOptions::DiaOffRoad},
    {"Points in Road", &TRoadPrintOptions::PointsInRoad},
    {"Contours in Road", &TRoadPrintOptions::IsoInRoad},
    {"Section on the Right", &TRoadPrintOptions::DiatomesRight},
    {"D on Turns", &TRoadPrintOptions::PrintDInCycle},
    {"Dist on Turns", &TRoadPrintOptions::DistInCycle},
    {"Add Layer Suffix", &TRoadPrintOptions::AddLayerSuffix},
    {"Layer Suffix in Front", &TRoadPrintOptions::LayerSuffixInFront},
    {"Filled Road", &TRoadPrintOptions::FilledRoad},
    {"Vertical Sections", &TRoadPrintOptions::DiaVert},
    {"Block Tables", &TRoadPrintOptions::BlockTables},
};
struct TRealKey {
    const char* Key;
    double TRoadPrintOptions::* Field;
};
constexpr TRealKey RealKeys[] = {
    {"MaxRadLength", &TRoadPrintOptions::MaxRadLength},
    {"PranhInterval", &TRoadPrintOptions::PranhInterval},
    {"Chainage Annotation Interval", &TRoadPrintOptions::EkatometraInterval},
};

// Numbers start at 0 and follow the prefix directly, so a space must be part of it: "Symm " and 3
// give "Symm 3", while the line sections end in "Ln0", "Ln1" and so on.
std::string Numbered(const char* prefix, size_t i) { return prefix + std::to_string(i); }

}  // namespace

std::filesystem::path RoadPrintOptionsFile()
{
    const std::filesystem::path current = SettingsFolder / "VialtroPrn.ini";
    std::error_code ec;
    // With the error code, a failed check does not throw but counts as not existing. The second
    // path is returned without a check, so the file may be absent.
    return std::filesystem::exists(current, ec) ? current : SettingsFolder / "PelvoPrn.ini";
}

void TRoadPrintOptions::LoadFrom(const TMyIniFile& ini)
{
    for (const TFlagKey& k : FlagKeys)
        this->*k.Field = ini.ReadBool(Section, k.Key, this->*k.Field);
    for (const TRealKey& k : RealKeys)
        this->*k.Field = ini.ReadFloat(Section, k.Key, this->*k.Field);
    for (size_t i = 0; i < LineOptions.size(); ++i)
        LoadLinesPrintOption(LineOptions[i], ini, Numbered("Road Printing Options Ln", i));
    for (size_t i = 0; i < LetterOptions.size(); ++i)
        LoadLettersPrintOption(LetterOptions[i], ini, Numbered("Road Printing Options Lt", i));
    for (size_t g = 0; g < Symbols.size(); ++g) {
        TSymbolGroup& s = Symbols[g];
        const std::string section = Numbered("Road Printing Options Sy", g);
        // The list's present length bounds the loop: with 16 labels, "Symm 0" to "Symm 15" are
        // read and a "Symm 16" in the file is ignored.
        for (size_t n = 0; n < s.lblSymm.size(); ++n)
            s.lblSymm[n] = ini.ReadString(section, Numbered("Symm ", n), s.lblSymm[n]);
        for (size_t n = 0; n < s.lblIn.size(); ++n)
            s.lblIn[n] = ini.ReadString(section, Numbered("In ", n), s.lblIn[n]);
        for (size_t n = 0; n < s.lblOut.size(); ++n)
            s.lblOut[n] = ini.ReadString(section, Numbered("Out ", n), s.lblOut[n]);
        for (size_t n = 0; n < s.lblCheck.size(); ++n)
            s.lblCheck[n] = ini.ReadBool(section, Numbered("Check ", n), s.lblCheck[n]);
    }
}

// Writes every value, also those equal to the defaults, so later changes to the built-in defaults
// do not show through a saved file.
void TRoadPrintOptions::SaveTo(TMyIniFile& ini) const
{
    for (const TFlagKey& k : FlagKeys)
        ini.WriteBool(Section, k.Key, this->*k.Field);
    for (const TRealKey& k : RealKeys)
        ini.WriteFloat(Section, k.Key, this->*k.Field);
    for (size_t i = 0; i < LineOptions.size(); ++i)
        SaveLinesPrintOption(LineOptions[i], ini, Numbered("Road Printing Options Ln", i));
    for (size_t i = 0; i < LetterOptions.size(); ++i)
        SaveLettersPrintOption(LetterOptions[i], ini, Numbered("Road Printing Options Lt", i));
    for (size_t g = 0; g < Symbols.size(); ++g) {
        const TSymbolGroup& s = Symbols[g];
        const std::string section = Numbered("Road Printing Options Sy", g);
        for (size_t n = 0; n < s.lblSymm.size(); ++n)
            ini.WriteString(section, Numbered("Symm ", n), s.lblSymm[n]);
        for (size_t n = 0; n < s.lblIn.size(); ++n)
            ini.WriteString(section, Numbered("In ", n), s.lblIn[n]);
        for (size_t n = 0; n < s.lblOut.size(); ++n)
            ini.WriteString(section, Numbered("Out ", n), s.lblOut[n]);
        for (size_t n = 0; n < s.lblCheck.size(); ++n)
            ini.WriteBool(section, Numbered("Check ", n), s.lblCheck[n]);
    }
}

void TRoadPrintOptions::Load()
{
    const std::unique_ptr<TMyIniFile> ini = OpenSettingsFile(RoadPrintOptionsFile());
    LoadFrom(*ini);
}

// Writes to the first-choice name whichever file was read, so the next load finds this one. An
// error in making the folder is not reported here.
void TRoadPrintOptions::Save() const
{
    std::error_code ec;
    std::filesystem::create_directories(SettingsFolder, ec);
    TMyIniFile ini(SettingsFolder / "VialtroPrn.ini");
    SaveTo(ini);
    ini.UpdateFile();
}

void LoadGeneralPrintOptions()
{
    // Start-up goes on when the print settings cannot be read; the exception ends here.
    try {
        GeneralPrintOptions().Load();
    } catch (const std::exception&) {
        LogLine("::Could not load OrizGeneralPrintOptions");
    }
}

}  // namespace vialtro
