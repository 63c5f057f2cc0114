#pragma once
// The sample's main window (SampleWindow) with the English interface, the
// plan's road rooms and junction dialogs registered and the clipboard empty
// before and after: the fixture of the tests that drive the plan with the
// pointer in English.
#include "app/tests/road_rooms.h"
#include "app/tests/sample_window_fixture.h"

#include "core/language.h"
#include "core/translate.h"
#include "document/translation_file.h"
#include "graphics/clip_list.h"
#include "junctions/ui/intersection_specs_form.h"
#include "road/intersection_dialogs.h"

#include <filesystem>
#include <string>

namespace vialtro::testing {

struct EnglishPlanWindow : SampleWindow {
    std::string SavedLanguage = CurrentLanguage;
    TIntersectionDialogs SavedDialogs = IntersectionDialogs();

    EnglishPlanWindow()
    {
        RegisterRoadRooms();
        RegisterIntersectionDialogs();
        const TTranslationFile table = ReadTranslationFile(std::filesystem::path(VIALTRO_BINARY_DIR) / "bin" /
                                                           "Resources" / "Common" / "i18n.alf");
        SetTranslations(table.Entries, table.Present);
        SetTranslationLanguages("EL", "EN");
        ClipList().Clear();
    }
    ~EnglishPlanWindow() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        ClipList().Clear();
        SetTranslationLanguages("EL", SavedLanguage);
        FreeTranslations();
        IntersectionDialogs() = SavedDialogs;
    }
};

}  // namespace vialtro::testing
