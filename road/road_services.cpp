/*
 * Each accessor returns one function-local static, built on first use, so all callers share the
 * same object.
 */
#include "road/road_services.h"

#include "road/road_print_options.h"

namespace vialtro {

TRoadServices& RoadServices()
{
    static TRoadServices services;
    return services;
}

int32_t PlanSessionCounter = 0;

TRoadPrintOptions& GeneralPrintOptions()
{
    static TRoadPrintOptions options;
    return options;
}

}  // namespace vialtro
