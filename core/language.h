#pragma once
// The language of the user interface and the design country. Both are
// settings of Vialtro.ini; on a first start they have no stored value and
// come from what the installer and the system say about the user. The
// language is chosen once per start, before the translation table is loaded;
// a language chosen while the program runs takes effect at the next start.
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

// The interface language code: "EL", "EN", "FR" or "HR". Settings key
// "Language".
extern std::string CurrentLanguage;
// The language for the next start; after a selection it equals
// CurrentLanguage. Settings key "NextLanguage".
extern std::string NextLanguage;
// The design specifications in force: "GR" or "INT" as derived here; the
// settings key "Country Specifications" may hold any text.
extern std::string CountrySpecification;

// The country specifications the options offer, in this order: names
// "International", "Greek" and their codes "INT", "GR".
extern const std::vector<std::string> CountryNames;
extern const std::vector<std::string> CountryCodes;

// The language the installer recorded ("1032" for Greek), empty when none.
std::string InstallerLanguage();
// The user's nation as a geographical code ("98" for Greece): the recorded
// value when there is one, else the territory of the user's locale; empty
// when neither is known.
std::string WindowsNationCode();

// CountrySpecification from the installer language, else from the nation.
void DefaultCountrySpecification();
// CurrentLanguage from the installer language, else from
// CountrySpecification; English when nothing else decides.
void DefaultLanguage();

// The selection at the start of the translation layer: a pending
// "NextLanguage" of Vialtro.ini, else its "Language", else the installer's
// language, else the country (stored, else derived), else English. Reads the
// settings file without writing it (an unreadable one is set aside).
void SelectLanguage();

// Only the four known codes can become the language: the code is part of
// folder names, so any other stored text falls back to the default choice.
// The code in its canonical form ("en" gives "EN"), or empty when the text
// is not one of the four.
std::string KnownLanguageCode(std::string_view code);

}  // namespace vialtro
