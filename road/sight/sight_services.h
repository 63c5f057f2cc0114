#pragma once
// Puts the sight-distance kernel at the roads' service: their curves are
// sight::TCurve (read and written in the same stored layout), the total
// sight distance and the ratio of available to needed distance.
namespace vialtro::sight {

void RegisterSightServices();

}  // namespace vialtro::sight
