// The findings of the last validation: their count, and the structural ones
// as text, for test messages.
#pragma once

#include "terrain/validation/validate_terrain.h"

#include <cstdint>
#include <string>

namespace vialtro::testing_validation {

// One line a finding of code 300 or more: the item, the code and where the
// items meet.
inline std::string StructuralFindings()
{
    std::string out;
    TValidationData& d = ValidationData();
    auto list = [&](const char* What, const auto& Records) {
        for (const auto& r : Records)
            for (const tnTEvent& e : r.Event)
                if (e.EventSubClass >= 300)
                    out += std::string(What) + " " + std::to_string(r.Index) + ": " + std::to_string(e.EventSubClass) +
                           " at " + std::to_string(e.EventX) + ", " + std::to_string(e.EventY) + "\n";
    };
    list("point", d.Points);
    list("triangle", d.Triangles);
    list("edge", d.Edges);
    list("line", d.Breaklines);
    list("boundary", d.Boundaries);
    return out;
}

// Every finding of the last validation, of every kind of item.
inline int32_t FindingCount()
{
    const TValidationData& d = ValidationData();
    size_t n = 0;
    for (const auto& r : d.Points) n += r.Event.size();
    for (const auto& r : d.Triangles) n += r.Event.size();
    for (const auto& r : d.Edges) n += r.Event.size();
    for (const auto& r : d.Breaklines) n += r.Event.size();
    for (const auto& r : d.Boundaries) n += r.Event.size();
    return static_cast<int32_t>(n);
}

}  // namespace vialtro::testing_validation
