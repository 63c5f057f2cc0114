/*
 * Settles the interface language and design country at start from the settings file, the
 * installer's record and the system's nation or locale. SelectLanguage tries the stored codes
 * first and turns to the default functions only when neither is known. The results go into shared
 * globals, and DefaultLanguage reads CountrySpecification, so the country has to be set before it
 * runs. When a stored language is accepted, CountrySpecification is left as it was.
 */
#include "core/language.h"

#include "core/folders.h"
#include "core/my_ini_file.h"
#include "core/registry.h"
#include "core/translate.h"

#include <cstdlib>

namespace vialtro {

std::string CurrentLanguage;
std::string NextLanguage;
std::string CountrySpecification;

const std::vector<std::string> CountryNames = {"International", "Greek"};
const std::vector<std::string> CountryCodes = {"INT", "GR"};

namespace {

// The geographical codes of the nations a user of the program is likely to
// be in; only Greece changes anything.
struct TNation {
    const char* Territory;
    const char* Code;
};
constexpr TNation Nations[] = {
    {"GR", "98"}, {"CY", "59"}, {"FR", "84"}, {"HR", "108"}, {"DE", "94"}, {"GB", "242"}, {"US", "244"},
};

// The territory of a locale name such as "el_GR.UTF-8@euro".
std::string LocaleTerritory(std::string_view locale)
{
    size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos)
        return {};
    std::string_view rest = locale.substr(underscore + 1);
    // Without a suffix end is npos and substr takes the whole rest, so "fr_FR" gives "FR"; a name
    // with no underscore, such as "C", has already given an empty territory.
    size_t end = rest.find_first_of(".@");
    return std::string(rest.substr(0, end));
}

std::string UserLocaleName()
{
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // An empty variable counts as unset, so an empty LC_ALL lets LC_MESSAGES or LANG decide.
        if (v && *v)
            return v;
    }
    return {};
}

}  // namespace

std::string KnownLanguageCode(std::string_view code)
{
    if (auto i = LanguageIndexByCode(code))
        return TranslationLanguages[static_cast<size_t>(*i)].Code;
    return {};
}

std::string InstallerLanguage()
{
    return RegistryReadString("HKEY_CURRENT_USER\\Software\\Kestomar Software", "Installer Language");
}

std::string WindowsNationCode()
{
    std::string stored = RegistryReadString("HKEY_CURRENT_USER\\Control Panel\\International\\Geo", "Nation");
    if (!stored.empty())
        return stored;
    std::string territory = LocaleTerritory(UserLocaleName());
    for (const TNation& n : Nations)
        if (territory == n.Territory)
            return n.Code;
    return {};
}

void DefaultCountrySpecification()
{
    std::string s = InstallerLanguage();
    // Any recorded installer language settles the country: "1033" gives INT even when the nation
    // code is 98.
    if (!s.empty()) {
        CountrySpecification = s == "1032" ? "GR" : "INT";
        return;
    }
    CountrySpecification = WindowsNationCode() == "98" ? "GR" : "INT";
}

void DefaultLanguage()
{
    std::string s = InstallerLanguage();
    if (!s.empty()) {
        CurrentLanguage = s == "1032" ? "EL" : "EN";
        return;
    }
    // DefaultCountrySpecification gives only GR or INT, so EN, FR and HR match here only when the
    // settings file holds them as the country.
    if (CountrySpecification == "GR")
        CurrentLanguage = "EL";
    else if (CountrySpecification == "EN" || CountrySpecification == "FR" || CountrySpecification == "HR")
        CurrentLanguage = CountrySpecification;
    else
        CurrentLanguage = "EN";
}

void SelectLanguage()
{
    const char* section = "Interface Settings";
    {
        auto file = OpenSettingsFile(SettingsFolder / "Vialtro.ini");
        CurrentLanguage = KnownLanguageCode(file->ReadString(section, "Language", ""));
        NextLanguage = KnownLanguageCode(file->ReadString(section, "NextLanguage", ""));
        // An unknown NextLanguage has become empty by now, so it cannot displace a valid Language.
        if (!NextLanguage.empty())
            CurrentLanguage = NextLanguage;
        if (CurrentLanguage.empty()) {
            CountrySpecification = file->ReadString(section, "Country Specifications", "");
            if (CountrySpecification.empty())
                DefaultCountrySpecification();
            DefaultLanguage();
        }
    }
    NextLanguage = CurrentLanguage;
}

}  // namespace vialtro
