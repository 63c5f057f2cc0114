/*
 * Keeps the settings of a profile print job in an INI file, reads them back and picks the files to
 * read and write. Saving writes the options with their counts first and then one section for each
 * style; loading uses the counts to find the numbered sections again. Styles of the job's lists
 * are matched by code, those of ground and grade lines by position. Section and key names must
 * stay the same on both sides.
 */
#include "profile/print/print_defaults.h"

#include "core/my_ini_file.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/print/lektyp.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vialtro {

namespace {

constexpr const char* kOptions = "LsePrintOptions";

std::string Indexed(const char* name, int64_t i)
{
    return std::string(name) + " " + std::to_string(i);
}

// The five band and line styles of a grade line, in the order they are kept.
struct GradeStyles {
    // The pointers lead into the grade line itself, so loading through them changes the line.
    // Their order must match the two name lists below.
    TLineHeader* items[5];
};

GradeStyles StylesOf(TPolyLine& p)
{
    return {{&p.KoryfesProps, &p.CurveProps, &p.SlopeProps, &p.TangentSlopeProps, &p.RealLengthProps}};
}

constexpr const char* kGradeIndexed[5] = {"TangentLine", "RedLine", "Slope", "TangentSlope", "RealLength"};
// The current grade line is kept without a number, and its first section is named PLine here, not
// TangentLine.
constexpr const char* kGradeCurrent[5] = {"PLine", "RedLine", "Slope", "TangentSlope", "RealLength"};

// Reads the sections into scratch one after another (keys missing from a
// section keep the previous section's value) and copies each into the
// style of the list with the same code.
void LoadByCode(const TMyIniFile& ini, const char* name, int count, TLineAxesList& list, TLineHeader& scratch)
{
    for (int i = 0; i < count; ++i) {
        scratch.LoadFromIni(ini, Indexed(name, i));
        // A code that the list lacks is passed over: loading changes styles and adds none.
        if (TLineHeader* target = list.ByCode(scratch.code))
            scratch.CopyTo(*target);
    }
}

// Counts in the file are trusted only as far as sections of that name exist.
int BoundedCount(const TMyIniFile& ini, const char* key, const char* name)
{
    // Counting stops at the first gap: a count of 5 with sections 0, 1 and 3 gives 2. A negative
    // count gives 0.
    int n = std::max(0, ini.ReadInteger(kOptions, key, 0));
    int found = 0;
    while (found < n && ini.SectionExists(Indexed(name, found)))
        ++found;
    return found;
}

}  // namespace

std::filesystem::path LseScaleDefaultsToRead(const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / "VialtroLse.def";
    // The second name is returned unchecked, so the path may lead to no file.
    return std::filesystem::exists(file) ? file : folder / "Pelvo_Lse.def";
}

std::filesystem::path LseScaleDefaultsToWrite(const std::filesystem::path& folder) { return folder / "VialtroLse.def"; }

std::filesystem::path LsePrintDefaultsToWrite(const std::filesystem::path& folder)
{
    return folder / "VialtroPrn.ini";
}

std::filesystem::path LsePrintDefaultsToRead(const std::filesystem::path& folder)
{
    std::error_code ec;
    auto own = LsePrintDefaultsToWrite(folder);
    if (std::filesystem::exists(own, ec))
        return own;
    return folder / "PelvoPrn.ini";
}

void SaveLsePrintDefaults(const TLEktyp& job, TMyIniFile& ini)
{
    TLse& lse = job.Lse();
    ini.WriteFloat(kOptions, "ScaleX", job.PrintScaleX);
    ini.WriteFloat(kOptions, "ScaleY", job.PrintScaleY);
    ini.WriteFloat(kOptions, "Epikl41cm", job.Epikl41cm);
    ini.WriteFloat(kOptions, "cm4MinR", job.Cm4MinRadius);
    ini.WriteInteger(kOptions, "CountDefPrints", static_cast<int>(job.DefPrints.Count()));
    ini.WriteInteger(kOptions, "CountDefAxes", static_cast<int>(job.DefAxes.Count()));
    ini.WriteBool(kOptions, "MLineExists", lse.Fys() != nullptr);
    ini.WriteBool(kOptions, "PLineExists", lse.Tex() != nullptr);
    ini.WriteInteger(kOptions, "TangentLinesCount", static_cast<int>(lse.PLines.Count()));
    ini.WriteInteger(kOptions, "TerrainLinesCount", static_cast<int>(lse.MLines.Count()));

    for (size_t i = 0; i < job.DefPrints.Count(); ++i)
        job.DefPrints.GetItem(static_cast<int64_t>(i))->SaveToIni(ini, Indexed("General elements", static_cast<int64_t>(i)));
    lse.MandatoryPoints.LineHeader.SaveToIni(ini, "Mandatory Points");
    lse.TexnikaProps.SaveToIni(ini, "Structures");
    for (size_t i = 0; i < job.DefAxes.Count(); ++i)
        job.DefAxes.GetItem(static_cast<int64_t>(i))->SaveToIni(ini, Indexed("Default axis", static_cast<int64_t>(i)));
    for (int64_t i = 0; i < lse.MLines.Count(); ++i)
        lse.MLines[i]->Props.SaveToIni(ini, Indexed("TerrainLine", i));
    for (int64_t i = 0; i < lse.PLines.Count(); ++i) {
        GradeStyles s = StylesOf(*lse.PLines[i]);
        for (int k = 0; k < 5; ++k)
            s.items[k]->SaveToIni(ini, Indexed(kGradeIndexed[k], i));
    }
    // The current ground and grade lines are also written without a number, so their styles can be
    // read back into a profile whose lines stand in another order.
    if (TMhkoLine* f = lse.Fys())
        f->Props.SaveToIni(ini, "MLine");
    if (TPolyLine* t = lse.Tex()) {
        GradeStyles s = StylesOf(*t);
        for (int k = 0; k < 5; ++k)
            s.items[k]->SaveToIni(ini, kGradeCurrent[k]);
    }
}

// False means that the options section is missing and nothing was changed. A number that fails its
// test leaves the job's own value in place and does not stop the rest.
bool LoadLsePrintDefaults(TLEktyp& job, const TMyIniFile& ini)
{
    if (!ini.SectionExists(kOptions))
        return false;
    TLse& lse = job.Lse();
    // Scales are read as reals (they are written so) and kept only when the
    // layout can use them.
    double sx = ini.ReadFloat(kOptions, "ScaleX", job.PrintScaleX);
    double sy = ini.ReadFloat(kOptions, "ScaleY", job.PrintScaleY);
    // The clamp comes before the rounding because llround has no usable result for a value such as
    // 1e300, and the finite test comes first because a NaN would pass through the clamp. A kept
    // 999.6 is used as 1000.
    if (std::isfinite(sx) && PrintScaleAccepted(static_cast<int64_t>(std::llround(std::clamp(sx, -1.0, 3e9)))))
        job.PrintScaleX = static_cast<int32_t>(std::llround(sx));
    if (std::isfinite(sy) && PrintScaleAccepted(static_cast<int64_t>(std::llround(std::clamp(sy, -1.0, 3e9)))))
        job.PrintScaleY = static_cast<int32_t>(std::llround(sy));
    double e = ini.ReadFloat(kOptions, "Epikl41cm", job.Epikl41cm);
    if (std::isfinite(e) && e >= 0)
        job.Epikl41cm = e;
    double c = ini.ReadFloat(kOptions, "cm4MinR", job.Cm4MinRadius);
    if (std::isfinite(c) && c >= 0)
        job.Cm4MinRadius = c;

    int prints = BoundedCount(ini, "CountDefPrints", "General elements");
    int axes = BoundedCount(ini, "CountDefAxes", "Default axis");
    // File and profile both limit the loop: 5 kept styles and 2 lines load 2, and lines beyond the
    // kept ones stay as they are.
    int64_t grades = std::min<int64_t>(BoundedCount(ini, "TangentLinesCount", "TangentLine"), lse.PLines.Count());
    int64_t grounds = std::min<int64_t>(BoundedCount(ini, "TerrainLinesCount", "TerrainLine"), lse.MLines.Count());
    bool mline = ini.ReadBool(kOptions, "MLineExists", false);
    bool pline = ini.ReadBool(kOptions, "PLineExists", false);

    // One scratch style serves both lists, so a key missing from the first Default axis section
    // takes the value left by the General elements.
    TLineHeader scratch;
    LoadByCode(ini, "General elements", prints, job.DefPrints, scratch);
    lse.MandatoryPoints.LineHeader.LoadFromIni(ini, "Mandatory Points");
    lse.TexnikaProps.LoadFromIni(ini, "Structures");
    LoadByCode(ini, "Default axis", axes, job.DefAxes, scratch);
    for (int64_t i = 0; i < grounds; ++i)
        lse.MLines[i]->Props.LoadFromIni(ini, Indexed("TerrainLine", i));
    for (int64_t i = 0; i < grades; ++i) {
        GradeStyles s = StylesOf(*lse.PLines[i]);
        for (int k = 0; k < 5; ++k)
            s.items[k]->LoadFromIni(ini, Indexed(kGradeIndexed[k], i));
    }
    // These come after the numbered lines, so where the current line is also one of those, the
    // values read here are the ones that remain.
    if (mline)
        if (TMhkoLine* f = lse.Fys())
            f->Props.LoadFromIni(ini, "MLine");
    if (pline)
        if (TPolyLine* t = lse.Tex()) {
            GradeStyles s = StylesOf(*t);
            for (int k = 0; k < 5; ++k)
                s.items[k]->LoadFromIni(ini, kGradeCurrent[k]);
        }
    return true;
}

}  // namespace vialtro
