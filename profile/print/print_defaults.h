#pragma once
// The user's print defaults of a profile: the scales, the page item and
// band styles and the styles of the profile's lines, kept in the ini file
// VialtroPrn.ini of the settings folder (PelvoPrn.ini of older
// installations is read when the new one is absent).
#include <cstdint>
#include <filesystem>

namespace vialtro {

class TLEktyp;
class TMyIniFile;

// The defaults file to read in folder: VialtroPrn.ini when it exists, else
// PelvoPrn.ini (which may not exist either).
std::filesystem::path LsePrintDefaultsToRead(const std::filesystem::path& folder);
// The defaults file to write in folder.
std::filesystem::path LsePrintDefaultsToWrite(const std::filesystem::path& folder);
// The file of the scale defaults the profile-type print settings share
// (section "Scales") in folder: VialtroLse.def when it exists, else
// Pelvo_Lse.def for reading; VialtroLse.def for writing.
std::filesystem::path LseScaleDefaultsToRead(const std::filesystem::path& folder);
std::filesystem::path LseScaleDefaultsToWrite(const std::filesystem::path& folder);

// Writes the section "LsePrintOptions" and one section per style of the
// job's profile and of the job.
void SaveLsePrintDefaults(const TLEktyp& job, TMyIniFile& ini);
// Reads the defaults into the profile's styles and its print job. False,
// with nothing changed, when the file has no "LsePrintOptions". Scales
// below 1 in the file keep the current scale (the layout divides by it).
// Only as many ground and grade lines are read as both the file and the
// profile hold; a page item or band section whose code matches no style
// is skipped.
bool LoadLsePrintDefaults(TLEktyp& job, const TMyIniFile& ini);

// A print scale the layout can use: at least 1.
inline bool PrintScaleAccepted(int64_t scale) { return scale >= 1 && scale <= INT32_MAX; }

}  // namespace vialtro
