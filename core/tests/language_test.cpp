/*
 * Checks how the program picks its language and country at start from the settings file, the
 * recorded registry values and the user's locale. The fixture empties the three global results and
 * sets a neutral locale; each test then writes the sources it needs into the settings folder,
 * calls SelectLanguage and reads the globals. A usable stored choice comes before the installer's
 * value, then the nation, then the locale, with English as the last resort.
 */
#include "core/language.h"
#include "core/my_ini_file.h"
#include "core/program_settings.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;
using namespace vialtro;
using vialtro::testing::PortableInstallation;

namespace {

// A first start: no settings file, the registry view and the locale as given.
struct LanguageChoice : ::testing::Test {
    PortableInstallation Installation;
    std::string SavedLocale;
    LanguageChoice()
    {
        // An unset variable is kept as an empty string, which tells the destructor to remove
        // LC_ALL again. The value is copied because the setenv call that follows may invalidate
        // the pointer.
        const char* v = std::getenv("LC_ALL");
        SavedLocale = v ? v : "";
        ::setenv("LC_ALL", "C", 1);
        CurrentLanguage.clear();
        NextLanguage.clear();
        CountrySpecification.clear();
    }
    ~LanguageChoice() override
    {
        if (SavedLocale.empty())
            ::unsetenv("LC_ALL");
        else
            ::setenv("LC_ALL", SavedLocale.c_str(), 1);
    }
    // Each call replaces the whole file, so no value from an earlier call remains. An empty
    // argument leaves its section out altogether, which stands for a value never recorded.
    void Registry(const std::string& installer, const std::string& nation)
    {
        std::ofstream f(SettingsFolder / "Registry.ini", std::ios::binary);
        if (!installer.empty())
            f << "[HKEY_CURRENT_USER\\Software\\Kestomar Software\\]\nInstaller Language=" << installer << "\n";
        if (!nation.empty())
            f << "[HKEY_CURRENT_USER\\Control Panel\\International\\Geo]\nNation=" << nation << "\n";
    }
    void Settings(const std::string& text) { std::ofstream(SettingsFolder / "Vialtro.ini", std::ios::binary) << text; }
};

}  // namespace

TEST_F(LanguageChoice, FirstStartFollowsInstallerThenNation)
{
    struct Case {
        const char* Installer;
        const char* Nation;
        const char* Language;
        const char* Country;
    };
    // The second row sets the sources against each other: nation 98 alone gives EL, but with
    // installer value 1033 the result is EN, so the installer's value wins.
    const Case cases[] = {
        {"1032", "", "EL", "GR"},
        {"1033", "98", "EN", "INT"},
        {"", "98", "EL", "GR"},
        {"", "84", "EN", "INT"},
        {"", "", "EN", "INT"},
    };
    for (const Case& c : cases) {
        Registry(c.Installer, c.Nation);
        // Emptied for each row so that the country checked below was set by this call and not left
        // by the row before.
        CountrySpecification.clear();
        SelectLanguage();
        EXPECT_EQ(CurrentLanguage, c.Language) << c.Installer << "/" << c.Nation;
        EXPECT_EQ(NextLanguage, c.Language);
        EXPECT_EQ(CountrySpecification, c.Country) << c.Installer << "/" << c.Nation;
    }
}

TEST_F(LanguageChoice, UserLocaleStandsForTheNation)
{
    // No registry file exists yet, so the locale decides. The encoding or "@euro" suffix does not
    // matter, and a French locale gives EN although FR is accepted as a pending language further
    // down.
    for (auto [locale, language] : {std::pair{"el_GR.UTF-8", "EL"}, {"en_US.UTF-8", "EN"}, {"fr_FR@euro", "EN"}}) {
        ::setenv("LC_ALL", locale, 1);
        SelectLanguage();
        EXPECT_EQ(CurrentLanguage, language) << locale;
    }
    // A recorded nation wins over the locale.
    ::setenv("LC_ALL", "el_GR.UTF-8", 1);
    // The locale alone would give EL here, so EN can only come from the recorded nation.
    Registry("", "244");
    SelectLanguage();
    EXPECT_EQ(CurrentLanguage, "EN");
}

TEST_F(LanguageChoice, PendingLanguageWinsAndIsKeptAtExit)
{
    Settings("[Interface Settings]\nLanguage=EL\nNextLanguage=FR\n");
    SelectLanguage();
    EXPECT_EQ(CurrentLanguage, "FR");
    // The settings are read after the choice was made, and the file still says Language=EL.
    // Reading must not bring EL back, or the write that follows would store it again.
    ReadProgramSettings(SettingsFolder / "Vialtro.ini", TScreenSize{});
    WriteProgramSettings(SettingsFolder / "Vialtro.ini");
    TMyIniFile ini(SettingsFolder / "Vialtro.ini");
    EXPECT_EQ(ini.ReadString("Interface Settings", "Language", ""), "FR");
    EXPECT_EQ(ini.ReadString("Interface Settings", "NextLanguage", ""), "FR");
}

TEST_F(LanguageChoice, StoredCountryDecidesWithoutInstallerValue)
{
    Settings("[Interface Settings]\nCountry Specifications=HR\n");
    SelectLanguage();
    EXPECT_EQ(CurrentLanguage, "HR");
}

TEST_F(LanguageChoice, StoredLanguageLeavesTheCountryToTheSettingsReader)
{
    Settings("[Interface Settings]\nLanguage=en\n");
    SelectLanguage();
    EXPECT_EQ(CurrentLanguage, "EN");
    EXPECT_EQ(CountrySpecification, "");
}

TEST_F(LanguageChoice, CodesThatAreNotLanguagesAreIgnored)
{
    // Neither stored code is accepted, so the choice falls through to the installer's value, 1032,
    // which gives EL.
    Registry("1032", "");
    Settings("[Interface Settings]\nLanguage=../../etc\nNextLanguage=DE\n");
    SelectLanguage();
    EXPECT_EQ(CurrentLanguage, "EL");
}

TEST_F(LanguageChoice, UnreadableSettingsFileIsSetAside)
{
    // A folder under the file's name makes reading fail. It is moved to the ".old" name, and the
    // choice goes on from the registry.
    fs::create_directory(SettingsFolder / "Vialtro.ini");
    Registry("1032", "");
    SelectLanguage();
    EXPECT_EQ(CurrentLanguage, "EL");
    EXPECT_TRUE(fs::exists(SettingsFolder / "Vialtro.ini.old"));
}
