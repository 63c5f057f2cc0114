// A road template file as it may be found on disk: the missing built-in
// templates are added and every template reads without failing, both as a
// template and as the full road options.
#include "core/language.h"
#include "core/my_ini_file.h"
#include "core/road_options.h"
#include "core/road_templates.h"
#include "core/translate.h"

#include <cmath>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    static const bool ready = [] {
        SetTranslations({}, {});  // texts come back as they are, without logging
        CurrentLanguage = "EL";
        return true;
    }();
    (void)ready;
    // A name below a file that is no folder, so a run leaves no files behind.
    TMyIniFile ini("/dev/null/RoadTemplates.ini", std::string_view(reinterpret_cast<const char*>(data), size));
    EnsureRoadTemplatesIn(ini);
    for (const std::string& section : ini.ReadSections()) {
        TRoadTemplateOptions options = DefaultRoadTemplateOptions();
        if (!LoadRoadTemplate(options, ini, section))
            __builtin_trap();
        TRoadOptions full;
        DefaultRoadOptions(full);
        if (!full.LoadFrom(ini, section) || !IsCurveKind(full.KorType))
            __builtin_trap();
        for (double v : {full.DesignSpeed, full.Classic_R, full.NeededVisLengthMul, full.SuperElevation})
            if (!std::isfinite(v))
                __builtin_trap();
    }
    for (const std::string& name : BuiltInRoadTemplateNames())
        if (!ini.SectionExists(name))
            __builtin_trap();
    return 0;
}
