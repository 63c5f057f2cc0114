/*
 * Checks the texts and tables built for the user interface: labels, resolution presets, file
 * filters and numbered property types. The fixture holds a portable installation and a small Greek
 * to English table; Load fills that table and picks the language, so it has to run before the
 * builder whose result depends on it. The builders leave their results in globals, which the tests
 * then read, and the fixture frees the table after each test. Words without an entry in the table
 * stay Greek.
 */
#include "core/file_filters.h"
#include "core/global_texts.h"
#include "core/property_types.h"
#include "core/translate.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vialtro;
using vialtro::testing::PortableInstallation;

namespace {

TGroupEntry Entry(std::string el, std::string en)
{
    TGroupEntry e;
    e.Texts[0] = std::move(el);
    e.Texts[1] = std::move(en);
    return e;
}

struct StartupTexts : ::testing::Test {
    PortableInstallation Installation;
    void Load(const char* language)
    {
        // The part between # signs belongs to the entry but not to the shown text: "Κ#PI#" must
        // come out as "Κ", and "Ενότητας#By Layer#" as "Ενότητας".
        SetTranslations({Entry("Κ#PI#", "P#PI#"), Entry("Α'#Station Name#", "TS#Station Name#"),
                         Entry("Αρχεία Vialtro", "Vialtro files"), Entry("Όλα τα αρχεία", "All files"),
                         Entry("Αρχεία DXF", "DXF files"), Entry("Χρώμα", "Colour"),
                         Entry("Περιγραφή", "Description"), Entry("Ενότητας#By Layer#", "By layer")},
                        {true, true, false, false});
        SetTranslationLanguages("EL", language);
    }
    ~StartupTexts() override { FreeTranslations(); }
};

// A filter is a row of caption and pattern pairs with a bar between all parts, so n entries give
// 2n - 1 bars: 1 for one entry, 3 for two, 9 for five.
size_t Bars(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '|')); }

}  // namespace

TEST_F(StartupTexts, GreekTextsLoseTheirTags)
{
    Load("EL");
    SetPINamePrefix();
    SetGlobalTexts();
    EXPECT_EQ(PINamePrefix, "Κ");
    EXPECT_EQ(ByLayerText, "Ενότητας");
    EXPECT_EQ(StationLabels[1][0], "Α'");
    EXPECT_EQ(StationLabels[1][1], "TS");  // always English
    EXPECT_EQ(StationLabels[8][0], "");
    EXPECT_EQ(StationLabels[8][1], "");
    EXPECT_EQ(StationLabels[11][0], "I");
    EXPECT_EQ(StationLabels[11][1], "I");
    EXPECT_EQ(CubicParabolaNames[5], "-");
    EXPECT_EQ(CubicParabolaNames[7], "");
    EXPECT_EQ(KorTypeName(21), "Βοηθητική");
    EXPECT_EQ(KorTypeName(11), "");
    EXPECT_EQ(KorTypeName(99), "");
    EXPECT_EQ(PosostaNames[3], " - ");
}

TEST_F(StartupTexts, PresetsStartFromTheirBuiltInValues)
{
    // Both globals are spoiled first, so the checks below pass only if SetGlobalTexts writes the
    // presets anew and does not rely on their initial values.
    SnapshotResolutions.Widths[0] = 1;
    VideoStateColumns[17].Visible = true;
    SetGlobalTexts();
    EXPECT_EQ(SnapshotResolutions.Widths, (std::array<int, 3>{960, 1024, 1280}));
    EXPECT_EQ(SnapshotResolutions.Heights, (std::array<int, 3>{768, 768, 720}));
    EXPECT_EQ(ProducerResolutions.Widths, SnapshotResolutions.Widths);
    EXPECT_FALSE(VideoStateColumns[17].Visible);
    EXPECT_EQ(VideoStateColumns[7].Width, 168);
    EXPECT_TRUE(VideoStateColumns[16].Visible);
}

TEST_F(StartupTexts, FiltersAreTranslatedButNotTheirPatterns)
{
    Load("EN");
    BuildFileFilters();
    EXPECT_EQ(FilterProject, "Vialtro files (*.qzw)|*.qzw|All files (*.*)|*.*");
    EXPECT_EQ(FilterDxf, "DXF files (Autocad 2007)|*.dxf|DXF files (Autocad 2000)|*.dxf");
    EXPECT_EQ(Bars(FilterDxf), 3u);  // two entries, no all-files entry
    EXPECT_EQ(Bars(FilterPdf), 1u);
    EXPECT_EQ(FilterKml, "Google Earth KML (*.kml) | *.kml|All files (*.*)|*.*");
    EXPECT_NE(FilterSectionGroundPointsCsv.find("διατομή(*.acs)|*.acs;*.grd|Αρχεία CSV (*.csv)"), std::string::npos);
    EXPECT_EQ(Bars(FilterImages), 9u);
}

TEST_F(StartupTexts, PropertyTypesGetIdentitiesInRegistrationOrder)
{
    Load("EN");
    // The counter is a global that outlives a test. Starting it at 0 makes the first identity 1
    // and the last 202, which the fixed numbers below depend on.
    PropertyTypeCounter = 0;
    BuildPropertyTypes();
    EXPECT_EQ(PropertyTypeCounter, 202);
    EXPECT_EQ(PropertyType(1).GUID, 1);
    EXPECT_EQ(PropertyType(1).Name, "Global Id");
    EXPECT_EQ(PropertyType(202).Name, "Δημιουργήθηκε από");
    EXPECT_EQ(PropertyType(ptColor).Name, "Colour");
    EXPECT_EQ(PropertyType(ptColor).NameG, "Χρώματος");  // no entry for the genitive here
    // The table does hold "Περιγραφή" with "Description", so the Greek result shows that this
    // type's name is not looked up.
    EXPECT_EQ(PropertyType(186).Name, "Περιγραφή");      // untranslated
    EXPECT_EQ(PropertyType(58).Name, "Μετατόπιση");      // the tag is removed
    EXPECT_EQ(PropertyType(ptLayerVisible).NameG, "");
    // Four types share one name, so a name cannot serve as a key; only the identity tells them
    // apart.
    for (int id : {15, 20, 172, 190}) {
        EXPECT_EQ(PropertyType(id).Name, "Όνομα");
        EXPECT_EQ(PropertyType(id).GUID, id);
    }
    EXPECT_THROW(PropertyType(203), std::out_of_range);
}
