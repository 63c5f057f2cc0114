/*
 * Stocks RoadTemplates.ini with the built-in road templates and moves templates between that file
 * and memory. A table row is laid over the default options by BuiltInOptions, completed with
 * computed values where the row asks for it, and stored by SaveRoadTemplate; LoadRoadTemplate
 * reads the same keys back. EnsureRoadTemplates runs the chain on the real file. It reads
 * CommonLibraryFolder and CurrentLanguage and may change RoadTemplate, so folder, language and
 * settings have to be in place first.
 */
#include "core/road_templates.h"

#include "core/folders.h"
#include "core/language.h"
#include "core/log.h"
#include "core/my_ini_file.h"
#include "core/program_settings.h"
#include "core/road_options.h"
#include "core/translate.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// One built-in template: its values on top of the defaults. A template
// without values (Speed 0) is the defaults alone.
struct TBuiltInTemplate {
    const char* Name;
    int RoadType;
    double Speed, Pavement, CircWidth, Shoulder, EmergencyLane, CircLane, R, A;
    // When true, the clothoid length, the shift and the Ds limits are computed from the row; when
    // false they stay at the defaults, although R and A come from the row.
    bool Complete;
};

constexpr TBuiltInTemplate InternationalTemplates[] = {
    {"Type 1", 0, 0, 0, 0, 0, 0, 0, 0, 0, false},
    {"Type 2", 0, 120, 15.45, 11.95, 1.5, 2.2, 3.5, 650, 220, false},
};

// Rows are recognised by name alone. Renaming one adds a new section at the next
// EnsureRoadTemplates and leaves the old section in the file.
constexpr TBuiltInTemplate GreekTemplates[] = {
    {"Τύπος 1", 0, 0, 0, 0, 0, 0, 0, 0, 0, false},
    {"Τύπος α6νσ", 0, 120, 15.45, 11.95, 1.5, 2.2, 3.5, 650, 220, false},
    {"Τύπος α4νσ", 0, 120, 11.95, 8.45, 1.5, 2.2, 3.5, 650, 220, true},
    {"Τύπος α4ν*σ", 0, 120, 11.125, 8.45, 1.5, 2, 3.5, 650, 220, true},
    {"Τύπος β6νσ", 0, 110, 15, 11.7, 1.5, 2, 3.5, 530, 180, true},
    {"Τύπος β4νσ", 0, 110, 11.5, 8.2, 1.5, 2, 3.5, 530, 180, true},
    {"Τύπος β4ν*σ", 0, 110, 10.3, 7.7, 1.5, 2, 3.5, 530, 180, true},
    {"Τύπος β4ν*", 0, 110, 8.5, 7.7, 1.5, 0, 3.5, 530, 180, true},
    {"Τύπος γ4νσ", 0, 110, 11, 7.7, 1.5, 2, 3.25, 530, 180, true},
    {"Τύπος β2σ", 1, 90, 5.5, 3.75, 1.5, 1.5, 3.75, 330, 110, true},
    {"Τύπος β2", 1, 90, 4, 3.75, 2, 0, 3.75, 330, 110, true},
    {"Τύπος γ2", 1, 90, 3.75, 3.5, 1.5, 0, 3.5, 330, 110, true},
    {"Τύπος δ2", 1, 80, 3.5, 3.25, 1.5, 0, 3.25, 250, 80, true},
    {"Τύπος ε2", 1, 80, 3.25, 3, 1.5, 0, 3, 180, 60, true},
    {"Τύπος ζ2", 1, 50, 2.75, 2.75, 0.75, 0, 2.75, 80, 30, true},
    {"Τύπος γ4ν*", 0, 100, 8.05, 7.55, 1.5, 0, 3.25, 420, 140, true},
    {"Τύπος η2", 1, 50, 2.25, 2.25, 0.75, 0, 2.25, 80, 30, true},
    {"Τύπος η1", 1, 50, 1.75, 1.75, 0.75, 0, 1.75, 80, 30, true},
};

TRoadTemplateOptions BuiltInOptions(const TBuiltInTemplate& t, const char* country)
{
    TRoadTemplateOptions o = DefaultRoadTemplateOptions();
    o.CountrySpecs = country;
    // The zeros of a row without a speed must not overwrite the defaults; such a row contributes
    // its name and country alone.
    if (t.Speed > 0) {
        o.RoadType = t.RoadType;
        o.DesignSpeed = o.AllowedSpeed = t.Speed;
        o.PlatosLeft = o.PlatosRight = t.Pavement;
        o.PlatosCircLeft = o.PlatosCircRight = t.CircWidth;
        o.ErismaLeft = o.ErismaRight = t.Shoulder;
        o.LeaLeft = o.LeaRight = t.EmergencyLane;
        o.CircLane = t.CircLane;
        o.Classic_R = t.R;
        o.Classic_A = t.A;
        if (t.Complete) {
            // The result can be ignored: each row marked Complete has A below 2R, so the call does
            // not refuse.
            CompleteReferenceClothoid(o.Classic_R, o.Classic_A, o.Classic_L, o.Classic_e);
            // Reads the circulation widths and the design speed, so it has to follow their
            // assignment above.
            DeriveDsLimits(o);
        }
    }
    o.OptionsName = t.Name;
    return o;
}

bool EnsureTemplates(TMyIniFile& ini, const TBuiltInTemplate* first, const TBuiltInTemplate* last,
                     const char* country)
{
    bool changed = false;
    for (const TBuiltInTemplate* t = first; t != last; ++t) {
        // Existence is the whole test: a section that lacks some keys is not topped up here, and
        // LoadRoadTemplate fills such gaps from the caller's record.
        if (ini.SectionExists(t->Name))
            continue;
        SaveRoadTemplate(BuiltInOptions(*t, country), ini, t->Name);
        changed = true;
    }
    return changed;
}

}  // namespace

std::filesystem::path RoadTemplatesFile() { return CommonLibraryFolder / "RoadTemplates.ini"; }

// Fields are copied one by one, so a new field of TRoadTemplateOptions needs a line here as well
// as in LoadRoadTemplate and SaveRoadTemplate, under the same key in both.
TRoadTemplateOptions DefaultRoadTemplateOptions()
{
    // The built-in road options are the one source of the defaults.
    TRoadOptions d;
    DefaultRoadOptions(d);
    TRoadTemplateOptions o;
    o.OptionsName = d.OptionsName;
    o.RoadDescription = d.RoadDescription;
    o.CountrySpecs = d.CountrySpecs;
    o.RoadType = d.RoadType;
    o.DesignSpeed = d.DesignSpeed;
    o.AllowedSpeed = d.AllowedSpeed;
    o.PlatosLeft = d.PlatosLeft;
    o.PlatosRight = d.PlatosRight;
    o.ErismaLeft = d.ErismaLeft;
    o.ErismaRight = d.ErismaRight;
    o.PlatosCircLeft = d.PlatosCircLeft;
    o.PlatosCircRight = d.PlatosCircRight;
    o.LeaLeft = d.LeaLeft;
    o.LeaRight = d.LeaRight;
    o.CircLane = d.CircLane;
    o.Classic_R = d.Classic_R;
    o.Classic_A = d.Classic_A;
    o.Classic_L = d.Classic_L;
    o.Classic_e = d.Classic_e;
    o.DsMin = d.DsMin;
    o.DsMax = d.DsMax;
    return o;
}

// Each read passes the field's present value as the fallback, so a caller who wants defaults for
// missing keys starts from DefaultRoadTemplateOptions.
bool LoadRoadTemplate(TRoadTemplateOptions& o, const TMyIniFile& ini, std::string_view section)
{
    // Without this test a missing section would look like one with all its keys missing, and the
    // caller would get true with an untouched record.
    if (!ini.SectionExists(section))
        return false;
    o.OptionsName = ini.ReadString(section, "Options Name", o.OptionsName);
    o.RoadDescription = ini.ReadString(section, "Road Description", o.RoadDescription);
    o.CountrySpecs = ini.ReadString(section, "Country Specifications", o.CountrySpecs);
    o.RoadType = ini.ReadInteger(section, "Road Type", o.RoadType);
    o.DesignSpeed = ini.ReadFloat(section, "Design Speed", o.DesignSpeed);
    o.AllowedSpeed = ini.ReadFloat(section, "Allowed Speed", o.AllowedSpeed);
    o.PlatosLeft = ini.ReadFloat(section, "Pavement Width Left", o.PlatosLeft);
    o.PlatosRight = ini.ReadFloat(section, "Pavement Width Right", o.PlatosRight);
    o.ErismaLeft = ini.ReadFloat(section, "Shoulder Width Left", o.ErismaLeft);
    o.ErismaRight = ini.ReadFloat(section, "Shoulder Width Right", o.ErismaRight);
    o.PlatosCircLeft = ini.ReadFloat(section, "Circ. Width Left", o.PlatosCircLeft);
    o.PlatosCircRight = ini.ReadFloat(section, "Circ. Width Right", o.PlatosCircRight);
    o.LeaLeft = ini.ReadFloat(section, "Emerg. Lane Width Left", o.LeaLeft);
    o.LeaRight = ini.ReadFloat(section, "Emerg. Lane Width Right", o.LeaRight);
    o.CircLane = ini.ReadFloat(section, "Circ. Lane", o.CircLane);
    o.Classic_R = ini.ReadFloat(section, "Classic R", o.Classic_R);
    o.Classic_A = ini.ReadFloat(section, "Classic A", o.Classic_A);
    o.Classic_L = ini.ReadFloat(section, "Classic L", o.Classic_L);
    o.Classic_e = ini.ReadFloat(section, "Classic e", o.Classic_e);
    o.DsMin = ini.ReadFloat(section, "Ds Min", o.DsMin);
    o.DsMax = ini.ReadFloat(section, "Ds Max", o.DsMax);
    return true;
}

void SaveRoadTemplate(const TRoadTemplateOptions& o, TMyIniFile& ini, std::string_view section)
{
    ini.WriteString(section, "Options Name", o.OptionsName);
    ini.WriteString(section, "Road Description", o.RoadDescription);
    ini.WriteString(section, "Country Specifications", o.CountrySpecs);
    ini.WriteInteger(section, "Road Type", o.RoadType);
    ini.WriteFloat(section, "Design Speed", o.DesignSpeed);
    ini.WriteFloat(section, "Allowed Speed", o.AllowedSpeed);
    ini.WriteFloat(section, "Pavement Width Left", o.PlatosLeft);
    ini.WriteFloat(section, "Pavement Width Right", o.PlatosRight);
    ini.WriteFloat(section, "Shoulder Width Left", o.ErismaLeft);
    ini.WriteFloat(section, "Shoulder Width Right", o.ErismaRight);
    ini.WriteFloat(section, "Circ. Width Left", o.PlatosCircLeft);
    ini.WriteFloat(section, "Circ. Width Right", o.PlatosCircRight);
    ini.WriteFloat(section, "Emerg. Lane Width Left", o.LeaLeft);
    ini.WriteFloat(section, "Emerg. Lane Width Right", o.LeaRight);
    ini.WriteFloat(section, "Circ. Lane", o.CircLane);
    ini.WriteFloat(section, "Classic R", o.Classic_R);
    ini.WriteFloat(section, "Classic A", o.Classic_A);
    ini.WriteFloat(section, "Classic L", o.Classic_L);
    ini.WriteFloat(section, "Classic e", o.Classic_e);
    ini.WriteFloat(section, "Ds Min", o.DsMin);
    ini.WriteFloat(section, "Ds Max", o.DsMax);
}

bool CompleteReferenceClothoid(double r, double a, double& length, double& shift)
{
    // Tested first, because the formulas below divide by r.
    if (r <= 0) {
        length = 0;
        shift = 0;
        return true;
    }
    // At a = 2r the tangent angle a² / 2r² reaches 2, the bound the series below relies on. The
    // negated form also turns away a NaN, for which a plain a >= 2 * r would be false.
    if (!(a < 2 * r))
        return false;
    const double l = a * a / r;
    // The end of the clothoid lies at y(L) = L * sum (-1)^n t^(2n+1) /
    // ((4n+3) (2n+1)!), t = L / 2R the tangent angle; the circle is shifted
    // from the tangent by y(L) - R (1 - cos t). Here t < 2, so the series
    // is done after a few dozen terms.
    const double t = l / (2 * r);
    double term = t;  // t^(2n+1) / (2n+1)!
    double y = 0;
    for (int n = 0; n < 60; ++n) {
        y += (n % 2 ? -term : term) / (4 * n + 3);
        // Steps from t^(2n+1) / (2n+1)! to the next odd power without computing a factorial; at n
        // = 0 the factor is t² / (2 * 3).
        term *= t * t / ((2 * n + 2) * (2 * n + 3));
        if (term < 1e-18)
            break;
    }
    // With r = 180 and a = 60, l is 20 and t is 0.0556; l * y is about 0.370 and the cosine part
    // 0.278, which leaves a shift of about 0.093.
    length = l;
    shift = l * y - r * (1 - std::cos(t));
    return true;
}

void DeriveDsLimits(TRoadTemplateOptions& o)
{
    // A scratch TRoadOptions carries the three inputs to DefaultDsLimits, so the rule for the
    // limits is not repeated here. Its other fields keep their initial values.
    TRoadOptions d;
    d.PlatosCircLeft = o.PlatosCircLeft;
    d.PlatosCircRight = o.PlatosCircRight;
    d.DesignSpeed = o.DesignSpeed;
    DefaultDsLimits(d);
    o.DsMin = d.DsMin;
    o.DsMax = d.DsMax;
}

// Comes from the tables, not from the file, so sections that users added are not listed.
std::vector<std::string> BuiltInRoadTemplateNames()
{
    std::vector<std::string> names;
    for (const TBuiltInTemplate& t : InternationalTemplates)
        names.emplace_back(t.Name);
    for (const TBuiltInTemplate& t : GreekTemplates)
        names.emplace_back(t.Name);
    return names;
}

bool EnsureRoadTemplatesIn(TMyIniFile& ini)
{
    bool changed = EnsureTemplates(ini, std::begin(InternationalTemplates), std::end(InternationalTemplates), "INT");
    // The call stands left of || so that it runs whatever the first one returned; the other way
    // round, a new file would get no Greek templates.
    changed = EnsureTemplates(ini, std::begin(GreekTemplates), std::end(GreekTemplates), "GR") || changed;
    const char* fallback = CurrentLanguage == "EL" ? "Τύπος 1" : "Type 1";
    // Has to come after both tables are written, so that either fallback names an existing
    // section. A change of RoadTemplate alone does not count in the result.
    if (RoadTemplate.empty() || !ini.SectionExists(RoadTemplate))
        RoadTemplate = fallback;
    return changed;
}

void EnsureRoadTemplates()
{
    auto ini = OpenSettingsFile(RoadTemplatesFile());
    EnsureRoadTemplatesIn(*ini);
    ini->UpdateFile();
}

}  // namespace vialtro
