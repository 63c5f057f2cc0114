#pragma once
// The hatch patterns of a DXF document. A HATCH record carries its pattern
// inline, its lines turned and scaled by the hatch's angle and scale; the
// document keeps the definitions by name, read from .pat text (AutoCAD's
// pattern format: "*NAME,description", then one line per line family:
// angle, origin x, y, shift along and across, dashes).
#include "graphics/dxf/dxf_common.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

// Readers keep at most this many dashes per line and lines per pattern;
// a longer definition is cut there.
inline constexpr size_t MaxHatchDashes = 64;
inline constexpr size_t MaxHatchLines = 1024;

struct TDXF_HatchPaternLine {
    double Angle = 0;  // degrees
    double X = 0, Y = 0;
    double dX = 0, dY = 0;
    std::vector<double> Dashes;  // > 0 dash, < 0 gap, 0 dot
    void AddDash(double r) { Dashes.push_back(r); }
};

class TDXF_HatchPatern {
public:
    std::string Name;
    std::vector<TDXF_HatchPaternLine> Lines;  // none: a solid fill

    TDXF_HatchPaternLine& AddLine() { return Lines.emplace_back(); }
    const TDXF_HatchPaternLine& GetLine(size_t i) const { return Lines.at(i); }
    // The pattern part of a HATCH record for that scale and angle (degrees).
    void AsText(TFileStringList& aStrings, double aScale, double aAngle) const;
    // Whether every value is finite.
    bool Finite() const;
};

class TDXF_HatchesDefinitions {
public:
    std::vector<std::unique_ptr<TDXF_HatchPatern>> Paterns;

    TDXF_HatchPatern& AddHatch();
    // By name, case ignored; else the first pattern; null when there is none.
    TDXF_HatchPatern* GetHatch(std::string_view aName) const;
    // Exactly that name, case ignored; null when absent.
    TDXF_HatchPatern* FindHatch(std::string_view aName) const;
    // Appends the patterns of a .pat file (raises EDxfError when it cannot
    // be read) or of its text. Non-finite values are read as 0.
    void LoadFromFile(const std::filesystem::path& fName);
    void LoadFromText(std::string_view Text);
};

}  // namespace vialtro
