#include "core/global_texts.h"

#include "core/translate.h"

namespace vialtro {

std::string PINamePrefix = "Κ";
std::string MustSelectRoadText;
std::string DefaultLayerName;
std::string ByLayerText;
std::array<std::string, 8> CubicParabolaNames;
std::array<std::array<std::string, 2>, 12> StationLabels;
std::array<std::string, 5> PosostaNames;

TResolutionPresets SnapshotResolutions = {{960, 1024, 1280}, {768, 768, 720}};
TResolutionPresets RecorderResolutions = SnapshotResolutions;
TResolutionPresets ProducerResolutions = SnapshotResolutions;

namespace {

constexpr std::array<TVideoStateColumn, VideoStateColumnCount> DefaultVideoStateColumns = {{
    {true, 120}, {true, 36},  {false, 72}, {true, 72},  {false, 36}, {true, 48},  {true, 60},
    {false, 168}, {false, 48}, {false, 60}, {false, 60}, {false, 60}, {true, 60},  {true, 72},
    {true, 72},  {true, 72},  {true, 72},  {false, 48}, {false, 48}, {false, 48},
}};

struct TKorTypeText {
    int Code;
    const char* Text;  // nullptr: no text
};
constexpr TKorTypeText KorTypeTexts[] = {
    {0, nullptr},
    {1, "Κλωθοειδής Κύκλος Κλωθοειδής"},
    {2, "Παραβολή Κύκλος Παραβολή"},
    {10, "Κανιστροειδής"},
    {11, nullptr},
    {20, "Κλωθοειδής Κύκλος Ωοειδής Κύκλος Κλωθοειδής (2 κορυφές)"},
    {21, "Βοηθητική"},
    {22, "Κλωθοειδής Κύκλος Κλωθοειδής (2 κορυφές)"},
    {23, "Κλωθοειδής Κύκλος Κύκλος Κλωθοειδής (2 κορυφές)"},
    {25, nullptr},
};

// The station label keys by kind; nullptr where a kind has no label.
constexpr const char* StationLabelKeys[12] = {
    "Α#Station Name#", "Α'#Station Name#", "Ω#Station Name#",  "Ω'#Station Name#",
    "Δ#Station Name#", "Ε#Station Name#",  "Ε'#Station Name#", "Κ#Station Name#",
    nullptr,           "ΑΑ#Station Name#", "ΑΤ#Station Name#", nullptr,
};

}  // namespace

std::array<TVideoStateColumn, VideoStateColumnCount> VideoStateColumns = DefaultVideoStateColumns;

std::string KorTypeName(int korType)
{
    for (const TKorTypeText& k : KorTypeTexts)
        if (k.Code == korType)
            return k.Text ? TranslateText(k.Text) : std::string();
    return {};
}

void SetGlobalTexts()
{
    CubicParabolaNames = {TranslateText("Κυβική"),
                          TranslateText("Κυβική ΟΣΕ"),
                          TranslateText("Συμμετρική SPTC"),
                          TranslateText("Κυβική διορθωμένη"),
                          TranslateText("4ου Βαθμού"),
                          "-",
                          "-",
                          ""};
    for (size_t i = 0; i < StationLabels.size(); ++i) {
        if (StationLabelKeys[i])
            StationLabels[i] = {TranslateText(StationLabelKeys[i]),
                                TranslateTextTo(StationLabelKeys[i], EnglishLanguageIndex)};
        else
            StationLabels[i] = {"", ""};
    }
    StationLabels[11] = {"I", "I"};
    DefaultLayerName = TranslateText("Βασική");
    ByLayerText = TranslateText("Ενότητας#By Layer#");

    SnapshotResolutions = {{960, 1024, 1280}, {768, 768, 720}};
    RecorderResolutions = SnapshotResolutions;
    ProducerResolutions = SnapshotResolutions;
    VideoStateColumns = DefaultVideoStateColumns;

    PosostaNames = {TranslateText("Γαίες"), TranslateText("Ημίβραχος"), TranslateText("Βράχος"), " - ", " - "};
    MustSelectRoadText = TranslateText("Πρέπει να επιλέξετε ένα δρόμο.");
}

void SetPINamePrefix() { PINamePrefix = TranslateText("Κ#PI#"); }

}  // namespace vialtro
