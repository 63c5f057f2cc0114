#include "graphics/dxf/dxf_hatch.h"

#include "core/case_fold.h"
#include "core/codepage.h"
#include "geometry/plane_geometry.h"

#include <cmath>
#include <numbers>

namespace vialtro {

namespace {


double FiniteValue(std::string_view s)
{
    const double v = DxfRealValue(s);
    return std::isfinite(v) ? v : 0.0;
}

bool NextValue(std::string_view& rest, bool& more, std::string_view& value)
{
    if (!more)
        return false;
    const size_t comma = rest.find(',');
    if (comma == std::string_view::npos) {
        value = rest;
        rest = {};
        more = false;
    } else {
        value = rest.substr(0, comma);
        rest.remove_prefix(comma + 1);
    }
    return true;
}

}  // namespace

void TDXF_HatchPatern::AsText(TFileStringList& aStrings, double aScale, double aAngle) const
{
    aStrings.AddInt(" 78", static_cast<int64_t>(Lines.size()));
    const double ca = std::cos(aAngle * RadPerDeg), sa = std::sin(aAngle * RadPerDeg);
    for (const TDXF_HatchPaternLine& l : Lines) {
        const double theta = (l.Angle + aAngle) * RadPerDeg;
        const double across = theta + std::numbers::pi / 2;
        aStrings.AddReal(" 53", l.Angle + aAngle);
        aStrings.AddReal("43", (l.X * ca - l.Y * sa) * aScale);
        aStrings.AddReal("44", (l.X * sa + l.Y * ca) * aScale);
        aStrings.AddReal("45", (l.dX * std::cos(theta) + l.dY * std::cos(across)) * aScale);
        aStrings.AddReal("46", (l.dX * std::sin(theta) + l.dY * std::sin(across)) * aScale);
        aStrings.AddReal("79", static_cast<double>(l.Dashes.size()));
        for (double d : l.Dashes)
            aStrings.AddReal("49", d * aScale);
    }
}

bool TDXF_HatchPatern::Finite() const
{
    for (const TDXF_HatchPaternLine& l : Lines) {
        if (!std::isfinite(l.Angle + l.X + l.Y + l.dX + l.dY))
            return false;
        for (double d : l.Dashes)
            if (!std::isfinite(d))
                return false;
    }
    return true;
}

TDXF_HatchPatern& TDXF_HatchesDefinitions::AddHatch()
{
    Paterns.push_back(std::make_unique<TDXF_HatchPatern>());
    return *Paterns.back();
}

TDXF_HatchPatern* TDXF_HatchesDefinitions::FindHatch(std::string_view aName) const
{
    for (const auto& p : Paterns)
        if (SameTextIgnoringCase(p->Name, aName))
            return p.get();
    return nullptr;
}

TDXF_HatchPatern* TDXF_HatchesDefinitions::GetHatch(std::string_view aName) const
{
    if (TDXF_HatchPatern* p = FindHatch(aName))
        return p;
    return Paterns.empty() ? nullptr : Paterns.front().get();
}

void TDXF_HatchesDefinitions::LoadFromFile(const std::filesystem::path& fName)
{
    LoadFromText(ReadDxfTextFile(fName, "pattern file"));
}

void TDXF_HatchesDefinitions::LoadFromText(std::string_view Text)
{
    TDXF_HatchPatern* current = nullptr;
    size_t at = 0;
    while (at < Text.size()) {
        size_t end = Text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = Text.size();
        std::string_view line = Text.substr(at, end - at);
        at = end + 1;
        if (line.empty() || line[0] == ';')
            continue;
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        if (line[0] == '*') {
            current = &AddHatch();
            line.remove_prefix(1);
            current->Name = std::string(line.substr(0, line.find(',')));
            continue;
        }
        if (!current || current->Lines.size() >= MaxHatchLines)
            continue;
        TDXF_HatchPaternLine& l = current->AddLine();
        std::string_view rest = line, value;
        bool more = true;
        double* fields[] = {&l.Angle, &l.X, &l.Y, &l.dX, &l.dY};
        for (double* f : fields)
            if (NextValue(rest, more, value))
                *f = FiniteValue(value);
        while (l.Dashes.size() < MaxHatchDashes && NextValue(rest, more, value)) {
            if (value.find_first_not_of(" \t") == std::string_view::npos)
                break;
            l.AddDash(FiniteValue(value));
        }
    }
}

}  // namespace vialtro
