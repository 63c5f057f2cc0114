// The user's profile print defaults (VialtroPrn.ini) as they may be found
// on disk: the input is the file's bytes. Reading them into a profile with
// two ground and two grade lines never leaves a print scale below 1 and
// never reads more sections than the file holds; what was read, saved and
// read again into a second profile gives the same file.
#include "fuzz_temp_file.h"
#include "core/my_ini_file.h"
#include "profile/model/lse.h"
#include "profile/print/lektyp.h"
#include "profile/print/print_defaults.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Lines(vialtro::TLse& lse)
{
    lse.NewMLine();
    lse.NewMLine();
    lse.NewPLine();
    lse.NewPLine();
}

std::string Saved(const vialtro::TLEktyp& job)
{
    vialtro::TMyIniFile out(vialtro::fuzz::TempFilePath("fuzz_out.ini"), "");
    vialtro::SaveLsePrintDefaults(job, out);
    return out.Text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    RegisterProfilePrintJob();
    try {
        TMyIniFile ini(vialtro::fuzz::TempFilePath("fuzz.ini"), std::string_view(reinterpret_cast<const char*>(data), size));
        TLse lse;
        Lines(lse);
        auto& job = dynamic_cast<TLEktyp&>(lse.Printing);
        if (!LoadLsePrintDefaults(job, ini))
            return 0;
        if (job.PrintScaleX < 1 || job.PrintScaleY < 1)
            std::abort();
        std::string first = Saved(job);
        TMyIniFile again(vialtro::fuzz::TempFilePath("fuzz_again.ini"), first);
        TLse back;
        Lines(back);
        auto& backJob = dynamic_cast<TLEktyp&>(back.Printing);
        if (!LoadLsePrintDefaults(backJob, again) || Saved(backJob) != first)
            std::abort();
    } catch (const EIniFileError&) {
    }
    TLse::NewPrintJob = nullptr;
    return 0;
}
