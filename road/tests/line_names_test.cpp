// The names the program gives a road's lines and widenings, in the plan's
// "Select object" menu, the inspector and the messages, and the prompts of
// the road commands: whole in the interface's language.
#include "core/translate.h"
#include "document/project.h"
#include "document/translation_file.h"
#include "road/diaplat.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_insert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

using namespace vialtro;

namespace {

struct TInEnglish {
    TInEnglish()
    {
        const TTranslationFile table = ReadTranslationFile(std::filesystem::path(VIALTRO_TEST_DATA) / ".." / ".." /
                                                           ".." / "resources" / "i18n" / "i18n.txt");
        SetTranslations(table.Entries, table.Present);
        SetTranslationLanguages("EL", "EN");
    }
    ~TInEnglish() { FreeTranslations(); }
};

// The swept path's envelopes read "Εξωτερική περιβάλλουσα right", the
// lane axes "Άξονας ρεύματος left" and a widening of the auxiliary axis
// "Μεταβολή βοηθ. άξονα": Greek names with an English side.
TEST(RoadLineNames, InEnglishTheLinesAndWideningsAreNamedInEnglishWhole)
{
    TInEnglish english;
    TProject project;
    TRoad road(&project);
    const std::string of = " (" + road.Name() + ")";
    const std::pair<int32_t, const char*> lines[] = {
        {302, "Outer envelope right"}, {-301, "Inner envelope left"},     {240, "Carriageway axis right"},
        {-240, "Carriageway axis left"}, {121, "Land take right"},       {-131, "Ditch left"},
        {41, "Traffic lanes right"},     {999, "Edge line right"},
    };
    for (const auto& [id, name] : lines) {
        TParLine line(&road, id);
        EXPECT_EQ(line.ObjectName(false, {}), name + of) << id;
    }
    const std::pair<int32_t, const char*> widenings[] = {
        {51, "Pavement widening"},      {-101, "Shoulder widening"}, {240, "Auxiliary axis change"},
        {245, "Speed-change lane change"}, {250, "Island widening"}, {260, "Track change (guidance)"},
    };
    for (const auto& [id, name] : widenings) {
        TDiaplat widening(&road);
        widening.ParID = id;
        EXPECT_EQ(widening.ObjectName(false, {}), name + of) << id;
    }
}

// "New Circular Road" prompted "Δώστε το κέντρο." and "Δώστε ένα σημείο
// στην περιφέρεια." in English: the texts had no entries.
TEST(RoadLineNames, InEnglishTheCircularRoadAsksForItsPointsInEnglish)
{
    TInEnglish english;
    TRoadEditState s;
    s.PreMode = RoadCircle;
    s.PrePhase = 0;
    EXPECT_EQ(RoadPrePrompt(s), "Give the centre.");
    s.PrePhase = 1;
    EXPECT_EQ(RoadPrePrompt(s), "Give a point on the circumference.");
    s.PreMode = RoadAppend;
    EXPECT_EQ(RoadPrePrompt(s), "Give the vertex coordinates.");
}

}  // namespace
