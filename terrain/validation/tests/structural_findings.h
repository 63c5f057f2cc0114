// The structural findings of the last validation as text, for test messages.
#pragma once

#include "terrain/validation/validate_terrain.h"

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

}  // namespace vialtro::testing_validation
