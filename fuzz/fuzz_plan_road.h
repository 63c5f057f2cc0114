#pragma once
// A project with the plan network registered and one new road of its own
// road set in its plan: what the road file readers read into.
#include "document/project.h"
#include "road/horiz.h"
#include "road/road.h"

namespace vialtro::fuzz {

struct TFuzzPlanRoad {
    // The plan network is registered once, before the first project is made.
    static bool RegisterOnce()
    {
        static const bool registered = [] {
            RegisterPlanNetwork(ProjectModelRegistry());
            return true;
        }();
        return registered;
    }
    const bool Registered = RegisterOnce();
    TProject Project;
    THoriz& Plan = static_cast<THoriz&>(*Project.Horiz);
    TRoad& Road = *Plan.NewRoad(true);
};

}  // namespace vialtro::fuzz
