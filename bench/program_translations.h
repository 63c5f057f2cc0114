#pragma once
// What the program sets up before its first window, for benchmarks that draw
// what the user sees: the program's folders beside the benchmark's
// executable (as beside a development build), the translation table of the
// English interface and the global texts. Once for the process; false when
// the table could not be read (said on the standard error).
#include "core/folders.h"
#include "core/global_texts.h"
#include "core/resource_files.h"
#include "document/translation_file.h"
#include "core/translate.h"
#include "platform/process_info.h"

#include <cstdio>

namespace vialtro::bench {

inline bool StartTranslatedAsTheProgram()
{
    static const bool loaded = [] {
        TFolderSources sources;
        sources.ExecutablePath = platform::ExecutablePath();
        BuildProgramFolders(sources);
        const bool read = LoadTranslations(CommonResourceFile("i18n.alf"));
        if (!read)
            std::fprintf(stderr, "no translation table at %s\n", CommonResourceFile("i18n.alf").string().c_str());
        SetTranslationLanguages("EL", "EN");
        SetGlobalTexts();
        return read;
    }();
    return loaded;
}

}  // namespace vialtro::bench
