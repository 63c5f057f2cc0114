#pragma once
// Road templates: named sets of design options (speeds, widths, the reference
// curve) that new roads start from, each a section of RoadTemplates.ini in
// the common library folder. At every start the built-in templates that are
// missing are written with their built-in values; existing sections are left
// exactly as they are, and the "Road Template" setting is made to name an
// existing template.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TMyIniFile;

// The file of the templates: the common library folder + "RoadTemplates.ini".
std::filesystem::path RoadTemplatesFile();

// The design options a template holds, under the keys the road options use.
struct TRoadTemplateOptions {
    std::string OptionsName;      // "Options Name", the section's name
    std::string RoadDescription;  // "Road Description"
    std::string CountrySpecs;     // "Country Specifications"
    int RoadType = 1;             // "Road Type"
    double DesignSpeed = 60, AllowedSpeed = 60;
    double PlatosLeft = 5.25, PlatosRight = 5.25;          // pavement widths
    double ErismaLeft = 0.75, ErismaRight = 0.75;          // shoulder widths
    double PlatosCircLeft = 3.75, PlatosCircRight = 3.75;  // circulation widths
    double LeaLeft = 1.5, LeaRight = 1.5;                  // emergency lane widths
    double CircLane = 3.75;
    // The reference curve: radius, clothoid parameter, clothoid length, shift.
    double Classic_R = 200, Classic_A = 100, Classic_L = 50, Classic_e = 0.52;
    double DsMin = 0.4, DsMax = 1.6;  // edge-slope limits
};

// The default options: the name "Δρόμος" translated, the current country.
TRoadTemplateOptions DefaultRoadTemplateOptions();

// Reads a template; false, with the record unchanged, when the section does
// not exist. Missing keys keep the record's values.
bool LoadRoadTemplate(TRoadTemplateOptions& options, const TMyIniFile& ini, std::string_view section);
void SaveRoadTemplate(const TRoadTemplateOptions& options, TMyIniFile& ini, std::string_view section);

// The reference clothoid from its radius and parameter: length A²/R and the
// shift of the circle. False, with nothing changed, when A is not below 2R;
// a radius of 0 or less gives length and shift 0.
bool CompleteReferenceClothoid(double r, double a, double& length, double& shift);
// The edge-slope limits from the circulation widths and the design speed.
void DeriveDsLimits(TRoadTemplateOptions& options);

// The built-in templates in their order: "Type 1", "Type 2", then the Greek
// ones ("Τύπος 1" ... "Τύπος η1").
std::vector<std::string> BuiltInRoadTemplateNames();

// Writes the missing built-in templates into the file (which may be new) and
// repairs RoadTemplate. True when the file was changed.
bool EnsureRoadTemplatesIn(TMyIniFile& ini);
// The start-up step: the same on RoadTemplatesFile(), opened as a settings
// file (an unreadable one is set aside and written anew).
void EnsureRoadTemplates();

}  // namespace vialtro
